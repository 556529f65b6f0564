/*
 * Shows the 4 or 8 tiles of one graphic on an editable canvas and puts them back into the
 * project's ROM image. OnInitDialog reads the offsets, checks the request, describes the canvas
 * and decodes the tiles; drawing, bitmap import and export, and StoreValues then work on that same
 * m_canvas. The public inputs must be set before the dialog opens, because the palette, the tile
 * count and the ROM offset are derived from them.
 */
#include "editors/maps/WepMagGraphic.h"

#include "core/core_exceptions.h"
#include "core/ini_functions.h"
#include "editors/maps/CanvasBitmapCommands.h"
#include "editors/maps/TileCanvasDrawing.h"
#include "platform/ui/control.h"
#include "platform/ui/win_codes.h"
#include "project/VarnholdProject.h"
#include "res/resource_subeditors.h"
#include "res/shared_resids.h"
#include "ui/ui_helpers.h"

#include <exception>
#include <stdexcept>

namespace {

bool SupportsRomImage(const CVarnholdProject& project)
{
    return project.ProjectTypeId == ProjectType::Rom || project.ProjectTypeId == ProjectType::Asm;
}

} // namespace

CWepMagGraphic::CWepMagGraphic(QWidget* parent) : CCanvasDialog(IDD_WEPMAG_GRAPHIC, parent)
{
    On(IDC_SAVE, BN_CLICKED, [this] { OnSave(); });
    On(ID_EXPORTBITMAP, 0, [this] { ExportCanvasBitmap(*this, m_canvas, *m_proj, m_palette); });
    On(ID_IMPORTBITMAP, 0, [this] {
        // The picture is refreshed only when the import reports true.
        if (ImportCanvasBitmap(*this, m_canvas, *m_proj, m_palette))
            Show();
    });
}

std::array<std::uint8_t, 4> CWepMagGraphic::GraphicPalette(std::uint8_t colorByte, bool weapon)
{
    // Each sum is cut to eight bits. Colour 0x16 gives 0x0F, 0x36, 0x26 and then 0x16 for a weapon
    // or 0x30 for a spell.
    return {0x0F, static_cast<std::uint8_t>(colorByte + 0x20), static_cast<std::uint8_t>(colorByte + 0x10),
            weapon ? colorByte : std::uint8_t{0x30}};
}

void CWepMagGraphic::LoadRom()
{
    WEAPONMAGICGRAPHIC_OFFSET = Ini::ReadHex(m_proj->ValuesPath, "WEAPONMAGICGRAPHIC_OFFSET");
    BINBANK09GFXDATA_OFFSET = Ini::ReadHex(m_proj->ValuesPath, "BINBANK09GFXDATA_OFFSET");
    if (!SupportsRomImage(*m_proj))
        throw bad_vrhtype_exception("WepMagGraphic", __LINE__, "CWepMagGraphic::LoadRom", operation_mode::reading,
                                    m_proj->ProjectTypeName);
}

bool CWepMagGraphic::OnInitDialog()
{
    CSaveableDialog::OnInitDialog();
    try {
        if (!m_proj)
            throw std::runtime_error("The weapon and magic graphic editor has no project.");
        // Must run before GraphicOffset is used: the base offset is -1 until LoadRom has read it.
        LoadRom();
        // The callers pass "list item - 1" in eight bits: their "none" item arrives as 255.
        if (graphicIndex == kNoGraphic)
            throw std::runtime_error("No graphic is selected.");
        // A tile takes 16 bytes, so a weapon needs 64 and a spell 128, which spans two index steps
        // of GraphicOffset. Index 3 starts 192 bytes into the area.
        m_proj->CheckRomRange(GraphicOffset(), 16 * TileCount());
        const bool weapon = isWeapon != 0;
        Get<Gui::Control>(IDC_MAGIC).ShowWindow(weapon ? SW_HIDE : SW_SHOW);
        Get<Gui::Control>(IDC_WEAPON).ShowWindow(weapon ? SW_SHOW : SW_HIDE);
        m_palette = GraphicPalette(colorByte, weapon);
        // With four columns a spell shows tiles 0 1 4 5 above 2 3 6 7, so tiles 0 to 3 form the
        // left frame and 4 to 7 the right one.
        m_arrangement = weapon ? std::array<std::uint8_t, 8>{0, 1, 2, 3, EmptyCell, EmptyCell, EmptyCell, EmptyCell}
                               : std::array<std::uint8_t, 8>{0, 1, 4, 5, 2, 3, 6, 7};
        m_canvas.pixels = m_pixels;
        // The number of cells must match columns times rows below: 2 x 2 for a weapon, 4 x 2 for a
        // spell.
        m_canvas.arrangement = std::span(m_arrangement).first(weapon ? 4 : 8);
        m_canvas.cellPalettes = {};
        m_canvas.colorCount = 4;
        m_canvas.columns = weapon ? 2 : 4;
        m_canvas.rows = 2;
        m_canvas.tileCount = static_cast<std::int16_t>(TileCount());
        m_canvas.arrangementRect = weapon ? kWeaponArrangement : kSpellArrangement;
        m_canvas.editRect = kEditGrid;
        m_canvas.swatchRect = kSwatches;
        m_canvas.cursorRect = kCursor;
        m_canvas.selectedTile = 0;
        m_canvas.currentColor = 1;
        m_canvas.dragMode = 0;
        DecodeTiles(*m_proj, GraphicOffset(), m_canvas);
        if (!title.empty())
            SetWindowText(title);
    } catch (const std::exception& e) {
        return Ui::AbortInitDialog(*this, std::string("Failed to load game data:\n") + e.what());
    } catch (...) {
        return Ui::AbortDialog(*this, "An unexpected exception prevented game data from loading.");
    }
    // The swatches end at y 96, where the cursor strip starts, and both have the same left and
    // right edges, so one area from 80 to 112 covers them.
    m_picture.Attach(*this, {m_canvas.arrangementRect,
                             m_canvas.editRect,
                             {kSwatches.left, kSwatches.top, kSwatches.right, kCursor.bottom}});
    Draw();
    return true;
}

void CWepMagGraphic::StoreValues()
{
    EncodeTiles(*m_proj, GraphicOffset(), m_canvas);
}

void CWepMagGraphic::SaveRom()
{
    // Only refuses project types without a ROM image; the tiles themselves are written by
    // StoreValues.
    if (!SupportsRomImage(*m_proj))
        throw bad_vrhtype_exception("WepMagGraphic", __LINE__, "CWepMagGraphic::SaveRom", operation_mode::writing,
                                    m_proj->ProjectTypeName);
}

void CWepMagGraphic::Draw()
{
    Gfx::Painter p(m_picture.Clear());
    DrawCanvas(p, m_canvas, *m_proj, m_palette);
}
