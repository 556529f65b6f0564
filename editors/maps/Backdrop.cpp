/*
 * Edits the 16 tiles and the palette of one battle backdrop. The caller sets m_proj and m_backdrop
 * before opening, because OnInitDialog derives the ROM offsets from them, checks the ranges, and
 * only then decodes the tiles and draws. Palette edits stay in m_palette until StoreValues puts
 * them and the encoded tiles into the ROM image. SaveRom does no storing of its own; it just
 * raises m_saved.
 */
#include "editors/maps/Backdrop.h"

#include "core/core_exceptions.h"
#include "core/ini_functions.h"
#include "editors/maps/CanvasBitmapCommands.h"
#include "editors/maps/NESPalette.h"
#include "editors/maps/TileCanvasDrawing.h"
#include "project/VarnholdProject.h"
#include "res/resource_subeditors.h"
#include "res/shared_resids.h"
#include "ui/ui_helpers.h"

#include <exception>

namespace {

// The palette's colour 0 is the game's black backdrop colour whatever the image holds.
constexpr std::uint8_t kColour0 = 0x0F;

// LoadRom and SaveRom both throw for a project type that fails this test.
bool SupportsRomImage(const CVarnholdProject& project)
{
    return project.ProjectTypeId == ProjectType::Rom || project.ProjectTypeId == ProjectType::Asm;
}

} // namespace

CBackdrop::CBackdrop(QWidget* parent) : CCanvasDialog(IDD_BACKDROPGRAPHIC, parent)
{
    On(IDC_SAVE, BN_CLICKED, [this] { OnSave(); });
    On(ID_EXPORTBITMAP, 0, [this] { ExportCanvasBitmap(*this, m_canvas, *m_proj, m_palette); });
    On(ID_IMPORTBITMAP, 0, [this] {
        if (ImportCanvasBitmap(*this, m_canvas, *m_proj, m_palette))
            Show();
    });
}

void CBackdrop::LoadRom()
{
    if (!SupportsRomImage(*m_proj))
        throw bad_vrhtype_exception("Backdrop", __LINE__, "CBackdrop::LoadRom", operation_mode::reading,
                                    m_proj->ProjectTypeName);
    // Both offsets have to be read before the range checks, which compute their positions from
    // them. For m_backdrop 3 the palette lies 12 bytes and the patterns 6160 bytes (3 * 2048 + 16)
    // past their bases.
    BATTLEBACKDROPPALETTE_OFFSET = Ini::ReadHex(m_proj->ValuesPath, "BATTLEBACKDROPPALETTE_OFFSET");
    BATTLEPATTERNTABLE_OFFSET = Ini::ReadHex(m_proj->ValuesPath, "BATTLEPATTERNTABLE_OFFSET");
    m_proj->CheckRomRange(PaletteOffset(), 4);
    m_proj->CheckRomRange(PatternOffset(), 16 * 16);
}

bool CBackdrop::OnInitDialog()
{
    CSaveableDialog::OnInitDialog();
    try {
        if (!m_proj)
            throw std::runtime_error("The backdrop editor has no project.");
        LoadRom();
        for (int r = 0; r < 4; ++r) {
            // Each row shows its four tiles and then the same four rotated by two: row 1 becomes 4
            // 5 6 7 6 7 4 5.
            const std::uint8_t row[8] = {0, 1, 2, 3, 2, 3, 0, 1};
            for (int c = 0; c < 8; ++c)
                m_arrangement[static_cast<std::size_t>(8 * r + c)] = static_cast<std::uint8_t>(4 * r + row[c]);
        }
        m_canvas.pixels = m_pixels;
        m_canvas.arrangement = m_arrangement;
        m_canvas.cellPalettes = {};
        m_canvas.colorCount = 4;
        m_canvas.columns = 8;
        m_canvas.rows = 4;
        m_canvas.tileCount = 16;
        // The swatches are 48 pixels wide, 16 for each of the colours 1 to 3; colour 0 has none.
        // The arrangement's 128 by 64 pixels are 8 by 4 cells of 16, matching columns and rows
        // above.
        m_canvas.swatchRect = {165, 26, 213, 42};
        m_canvas.cursorRect = {165, 42, 213, 58};
        m_canvas.arrangementRect = {20, 26, 148, 90};
        m_canvas.editRect = {20, 112, 148, 240};
        m_canvas.selectedTile = 0;
        m_canvas.currentColor = 1;
        m_canvas.dragMode = 0;
        const auto palette = m_proj->GetRomBytes(PaletteOffset(), 4);
        std::copy(palette.begin(), palette.end(), m_palette.begin());
        m_palette[0] = kColour0;
        DecodeTiles(*m_proj, PatternOffset(), m_canvas);
    } catch (const std::exception& e) {
        // A failure while loading closes the dialog with the reason, before anything is drawn from
        // half-loaded data.
        return Ui::AbortInitDialog(*this, std::string("Failed to load game data:\n") + e.what());
    } catch (...) {
        return Ui::AbortInitDialog(*this, "An unexpected exception prevented game data from loading.");
    }
    // The last area joins the swatches and the cursor row beneath them into one rectangle.
    m_picture.Attach(*this, {m_canvas.arrangementRect,
                             m_canvas.editRect,
                             {m_canvas.swatchRect.left, m_canvas.swatchRect.top, m_canvas.swatchRect.right,
                              m_canvas.cursorRect.bottom}});
    Draw();
    return true;
}

void CBackdrop::StoreValues()
{
    // Colour 0 shows as 0x0F and goes back as the image held it: no swatch edits it.
    const auto palette = m_proj->GetRomBytes(PaletteOffset(), 4);
    // GetRomBytes gives a view of the ROM image, so these assignments are the store itself.
    for (std::size_t k = 1; k < 4; ++k)
        palette[k] = m_palette[k];
    EncodeTiles(*m_proj, PatternOffset(), m_canvas);
}

void CBackdrop::SaveRom()
{
    if (!SupportsRomImage(*m_proj))
        throw bad_vrhtype_exception("Backdrop", __LINE__, "CBackdrop::SaveRom", operation_mode::writing,
                                    m_proj->ProjectTypeName);
    m_saved = true;
}

void CBackdrop::Draw()
{
    Gfx::Painter p(m_picture.Clear());
    DrawCanvas(p, m_canvas, *m_proj, m_palette);
}

void CBackdrop::OnLButtonDblClk(unsigned, QPoint point)
{
    if (!m_canvas.swatchRect.Contains(point.x(), point.y()))
        return;
    CNESPalette picker(Window());
    picker.m_proj = m_proj;
    // The colour edited is the current one, not one worked out from the click. The mask keeps the
    // index within the four palette entries.
    picker.m_target = &m_palette[m_canvas.currentColor & 3];
    if (picker.DoModal() == IDOK)
        Show();
}
