/*
 * Edits 16 sprite tiles and two four-colour palettes as one canvas. OnInitDialog reads the
 * offsets, checks the ROM ranges, decodes the tiles and fills m_palette; drawing and the colour
 * picker work on that state, and StoreValues puts it back into the ROM image. LoadRom and SaveRom
 * touch the bank file only for an invoker other than 1 in an assembly project. The sign of
 * paletteSource decides where the palettes live, and loading and storing must agree on it.
 */
#include "editors/maps/Mapman.h"

#include "core/core_exceptions.h"
#include "core/ini_functions.h"
#include "editors/maps/CanvasBitmapCommands.h"
#include "editors/maps/NESPalette.h"
#include "editors/maps/TileCanvasDrawing.h"
#include "project/GameSerializer.h"
#include "project/VarnholdProject.h"
#include "res/resource_subeditors.h"
#include "res/shared_resids.h"
#include "ui/ui_helpers.h"

#include <exception>
#include <stdexcept>

namespace {

constexpr const char* kBank00 = "bank_00.dat";

} // namespace

CMapman::CMapman(QWidget* parent) : CCanvasDialog(IDD_MAPMAN, parent)
{
    On(IDC_SAVE, BN_CLICKED, [this] { OnSave(); });
    // The bitmap's colour table holds both palettes; the lower row's pixels use indexes 4 to 7.
    On(ID_EXPORTBITMAP, 0, [this] { ExportCanvasBitmap(*this, m_canvas, *m_proj, m_palette); });
    On(ID_IMPORTBITMAP, 0, [this] {
        if (ImportCanvasBitmap(*this, m_canvas, *m_proj, m_palette))
            Show();
    });
}

void CMapman::LoadRom()
{
    OVERWORLDPALETTE_OFFSET = Ini::ReadHex(m_proj->ValuesPath, "OVERWORLDPALETTE_OFFSET");
    MAPMANPALETTE_OFFSET = Ini::ReadHex(m_proj->ValuesPath, "MAPMANPALETTE_OFFSET");
    BANK00_OFFSET = Ini::ReadHex(m_proj->ValuesPath, "BANK00_OFFSET");
    // The offsets are read before this return because the palettes of a class need them whichever
    // editor opened the dialog.
    if (invoker == 1 || m_proj->ProjectTypeId == ProjectType::Rom)
        return;
    // Project types other than Rom and Asm are refused; the exception ends in OnInitDialog's
    // handler, which aborts the dialog.
    if (m_proj->ProjectTypeId != ProjectType::Asm)
        throw bad_vrhtype_exception("Mapman", __LINE__, "CMapman::LoadRom", operation_mode::reading,
                                    m_proj->ProjectTypeName);
    GameSerializer(*m_proj).LoadAsmBin(kBank00, static_cast<int>(BANK00_OFFSET));
}

bool CMapman::OnInitDialog()
{
    CSaveableDialog::OnInitDialog();
    try {
        if (!m_proj)
            throw std::runtime_error("The map-man editor has no project.");
        LoadRom();
        // The ranges are checked before anything is decoded: 16 tiles of 16 bytes, then the
        // palette bytes of the branch in use.
        m_proj->CheckRomRange(graphicOffset, 16 * 16);
        if (ForClass()) {
            m_proj->CheckRomRange(OVERWORLDPALETTE_OFFSET + 16, 8);
            // Two bytes a class: class 3 has the bytes at 6 and 7 of this table.
            m_proj->CheckRomRange(MAPMANPALETTE_OFFSET + 2 * std::int64_t{ClassIndex()}, 2);
        } else {
            m_proj->CheckRomRange(paletteSource, 8);
        }
        // The four tiles of a pose follow each other in the data. The row holds the upper pairs
        // and adding 2 gives the pair below, so cell 2 shows tile 4 and cell 10, right under it,
        // tile 6.
        constexpr std::array<std::uint8_t, 8> row0 = {0x00, 0x01, 0x04, 0x05, 0x08, 0x09, 0x0C, 0x0D};
        for (std::size_t c = 0; c < 8; ++c) {
            m_arrangement[c] = row0[c];
            m_arrangement[8 + c] = static_cast<std::uint8_t>(row0[c] + 2);
            m_cellGroups[c] = 0;
            m_cellGroups[8 + c] = 1;
        }
        m_canvas.pixels = m_pixels;
        m_canvas.arrangement = m_arrangement;
        m_canvas.cellPalettes = m_cellGroups;
        m_canvas.colorCount = 8;
        m_canvas.columns = 8;
        m_canvas.rows = 2;
        m_canvas.tileCount = 16;
        m_canvas.arrangementRect = kArrangement;
        m_canvas.editRect = kEditGrid;
        m_canvas.swatchRect = kSwatches;
        m_canvas.cursorRect = kCursor;
        m_canvas.selectedTile = 0;
        m_canvas.currentColor = 1;
        m_canvas.dragMode = 0;
        DecodeTiles(*m_proj, graphicOffset, m_canvas);
        if (ForClass()) {
            const auto shared = m_proj->GetRomBytes(OVERWORLDPALETTE_OFFSET + 16, 8);
            std::copy(shared.begin(), shared.end(), m_palette.begin());
            const std::int64_t own = MAPMANPALETTE_OFFSET + 2 * std::int64_t{ClassIndex()};
            // The class's own colours replace bytes 2 and 6 of the shared ones, so they must come
            // after the copy.
            m_palette[2] = m_proj->GetRomByte(own);
            m_palette[6] = m_proj->GetRomByte(own + 1);
        } else {
            const auto bytes = m_proj->GetRomBytes(paletteSource, 8);
            std::copy(bytes.begin(), bytes.end(), m_palette.begin());
        }
        // Set after the reads, because both branches also fill bytes 0 and 4 from the ROM image.
        m_palette[0] = kTransparent;
        m_palette[4] = kTransparent;
    } catch (const std::exception& e) {
        return Ui::AbortInitDialog(*this, std::string("Failed to load game data:\n") + e.what());
    } catch (...) {
        return Ui::AbortInitDialog(*this, "An unexpected exception prevented game data from loading.");
    }
    m_picture.Attach(*this,
                     {kArrangement, kEditGrid, {kSwatches.left, kSwatches.top, kSwatches.right, kCursor.bottom}});
    Draw();
    return true;
}

void CMapman::StoreValues()
{
    EncodeTiles(*m_proj, graphicOffset, m_canvas);
    if (ForClass()) {
        // Colours 1 and 3 of both palettes are shared by every class; colour 2 is the class's own.
        for (std::size_t k : {1u, 3u, 5u, 7u})
            m_proj->SetRomByte(OVERWORLDPALETTE_OFFSET + 16 + static_cast<std::int64_t>(k), m_palette[k]);
        const std::int64_t own = MAPMANPALETTE_OFFSET + 2 * std::int64_t{ClassIndex()};
        m_proj->SetRomByte(own, m_palette[2]);
        m_proj->SetRomByte(own + 1, m_palette[6]);
    } else {
        // Bytes 0 and 4 hold kTransparent, which is no colour of the ROM's, so they are left out
        // here as in the class branch.
        for (std::size_t k : {1u, 2u, 3u, 5u, 6u, 7u})
            m_proj->SetRomByte(paletteSource + static_cast<std::int64_t>(k), m_palette[k]);
    }
}

void CMapman::SaveRom()
{
    if (invoker == 1 || m_proj->ProjectTypeId == ProjectType::Rom)
        return;
    if (m_proj->ProjectTypeId != ProjectType::Asm)
        throw bad_vrhtype_exception("Mapman", __LINE__, "CMapman::SaveRom", operation_mode::writing,
                                    m_proj->ProjectTypeName);
    GameSerializer(*m_proj).SaveAsmBin(kBank00, static_cast<int>(BANK00_OFFSET));
}

void CMapman::Draw()
{
    Gfx::Painter p(m_picture.Clear());
    DrawCanvasArrangement(p, m_canvas, *m_proj, m_palette, true);
    // The cursor strip starts at colour 1, since colour 0 has no swatch.
    m_proj->FingerIcon.Draw(p, 1, kCursor.left + 16 * (m_canvas.currentColor - 1), kCursor.top);
    DrawTilePixels(p, kEditGrid.left, kEditGrid.top, CanvasTilePixels(m_canvas, m_canvas.selectedTile),
                   CanvasGroupColours(*m_proj, m_palette, EditGroup()), 16);
    DrawPaletteSwatches(p, kSwatches.left, kSwatches.top, *m_proj, std::span<const std::uint8_t>(m_palette).first(4));
    DrawPaletteSwatches(p, kSwatches.left, kSwatches.top + 16, *m_proj,
                        std::span<const std::uint8_t>(m_palette).subspan(4, 4));
}

void CMapman::OnLButtonDblClk(unsigned, QPoint point)
{
    if (!kSwatches.Contains(point.x(), point.y()))
        return;
    // Each row has three swatches of 16 pixels for colours 1 to 3: a point 20 pixels in on the
    // lower row gives 1 + 1 + 4, byte 6.
    const int byte = ((point.x() - kSwatches.left) >> 4) + 1 + (point.y() >= kSwatches.top + 16 ? 4 : 0);
    CNESPalette picker(Window());
    picker.m_proj = m_proj;
    // The picker's target is the dialog's palette; the ROM image changes only with StoreValues.
    picker.m_target = &m_palette[static_cast<std::size_t>(byte)];
    if (picker.DoModal() == IDOK)
        Show();
}
