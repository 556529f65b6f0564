/*
 * Edits one map tile made of four 8 x 8 patterns on private copies of its data. LoadRom must run
 * first, because the offset methods compute from the table addresses it reads; OnInitDialog then
 * copies the pattern numbers, palette group, colour sets and decoded pixels into members. Mouse
 * input changes only those copies and redraws, and the canvas views m_pixels and m_patterns
 * directly, so no second copy has to be kept in step. StoreValues moves the copies into the
 * project's ROM image and the caller's palette sets, and has to precede SaveRom, which writes from
 * that image.
 */
#include "editors/maps/TileEdit.h"

#include "core/core_exceptions.h"
#include "core/error_lines.h"
#include "core/ini_functions.h"
#include "core/io_functions.h"
#include "editors/maps/NESPalette.h"
#include "editors/maps/TileCanvasDrawing.h"
#include "platform/ui/button.h"
#include "platform/ui/control.h"
#include "platform/ui/prompts.h"
#include "project/GameSerializer.h"
#include "project/VarnholdProject.h"
#include "res/resource_subeditors.h"
#include "res/shared_resids.h"
#include "ui/ui_helpers.h"

#include <exception>
#include <stdexcept>
#include <string>

namespace {

// Shown as colour 0 of every group in place of the byte in the set, which itself stays unchanged.
constexpr std::uint8_t kColour0 = 0x0F;

} // namespace

CTileEdit::CTileEdit(QWidget* parent) : CCanvasDialog(IDD_TILEEDIT, parent)
{
    On(IDC_SAVE, BN_CLICKED, [this] { OnSave(); });
    On(IDC_SHOWROOM, BN_CLICKED, [this] { Show(); });
}

// Pattern numbers lie in four runs of 128 bytes, one per quarter, and each tileset has its own 512
// bytes. Tileset 2, tile 5, quarter 3 is 512 + 5 + 384 = 901 bytes past the base. Quarters run
// upper left, upper right, lower left, lower right.
std::int64_t CTileEdit::PatternNumberOffset(int quarter) const
{
    if (tileset)
        return TILESETPATTERNTABLE_ASSIGNMENT + 512 * (tileset - 1) + tile + 128 * quarter;
    return OVERWORLDPATTERNTABLE_ASSIGNMENT + tile + 128 * quarter;
}

std::int64_t CTileEdit::PaletteByteOffset() const
{
    return tileset ? TILESETPALETTE_ASSIGNMENT + 128 * (tileset - 1) + tile : OVERWORLDPALETTE_ASSIGNMENT + tile;
}

// A tileset owns 128 patterns of 16 bytes, hence 2048; the overworld has a single table of 256.
std::int64_t CTileEdit::PatternsOffset() const
{
    return tileset ? TILESETPATTERNTABLE_OFFSET + 2048 * (tileset - 1) : OVERWORLDPATTERNTABLE_OFFSET;
}

// The overworld has only set 0, so the check box is ignored there and m_sets[1] is used only with
// a tileset.
int CTileEdit::SetInUse()
{
    return tileset && Get<Gui::Button>(IDC_SHOWROOM).GetCheck() == BST_CHECKED ? 1 : 0;
}

std::array<std::uint8_t, 16> CTileEdit::ShownSet()
{
    std::array<std::uint8_t, 16> set = m_sets[static_cast<std::size_t>(SetInUse())];
    for (std::size_t g = 0; g < 4; ++g)
        set[4 * g] = kColour0;
    return set;
}

void CTileEdit::LoadRom()
{
    const std::string& values = m_proj->ValuesPath;
    OVERWORLDPALETTE_ASSIGNMENT = Ini::ReadHex(values, "OVERWORLDPALETTE_ASSIGNMENT");
    OVERWORLDPALETTE_OFFSET = Ini::ReadHex(values, "OVERWORLDPALETTE_OFFSET");
    OVERWORLDPATTERNTABLE_ASSIGNMENT = Ini::ReadHex(values, "OVERWORLDPATTERNTABLE_ASSIGNMENT");
    OVERWORLDPATTERNTABLE_OFFSET = Ini::ReadHex(values, "OVERWORLDPATTERNTABLE_OFFSET");
    TILESETPATTERNTABLE_OFFSET = Ini::ReadHex(values, "TILESETPATTERNTABLE_OFFSET");
    TILESETPALETTE_ASSIGNMENT = Ini::ReadHex(values, "TILESETPALETTE_ASSIGNMENT");
    TILESETPATTERNTABLE_ASSIGNMENT = Ini::ReadHex(values, "TILESETPATTERNTABLE_ASSIGNMENT");
    BANK03_OFFSET = Ini::ReadHex(values, "BANK03_OFFSET");
    if (m_proj->ProjectTypeId == ProjectType::Asm) {
        // The overworld editor loads the banks of its tiles itself (bank 0: the pattern numbers
        // and palette bytes, bank 2: the patterns); the tile editor works on its image and
        // writes those two banks back.
        if (invoker == 1) {
            // Both offsets stay -1 in the other cases; SaveRom uses them under this same
            // condition.
            BANK00_OFFSET = Ini::ReadHex(values, "BANK00_OFFSET");
            BANK02_OFFSET = Ini::ReadHex(values, "BANK02_OFFSET");
        } else if (invoker != 2) {
            ErrorLines::Throw<std::runtime_error>(
                "CTileEdit::LoadRom",
                "Unknown invoker: should only be invoked to load either Overworld or Standard Map tile data.");
        }
    } else if (m_proj->ProjectTypeId != ProjectType::Rom) {
        throw bad_vrhtype_exception("TileEdit", __LINE__, "CTileEdit::LoadRom", operation_mode::reading,
                                    m_proj->ProjectTypeName);
    }
    // A larger number would run into the next quarter: tile 128 of quarter 0 has the address of
    // tile 0 of quarter 1.
    if (tile >= 128)
        throw std::out_of_range("Tile " + std::to_string(tile) + " is not one of the 128 map tiles.");
    // These are the ranges StoreValues writes later, tested here before any editing starts.
    for (int q = 0; q < 4; ++q)
        m_proj->CheckRomRange(PatternNumberOffset(q), 1);
    m_proj->CheckRomRange(PaletteByteOffset(), 1);
    m_proj->CheckRomRange(PatternsOffset(), (tileset ? 128 : 256) * 16);
}

bool CTileEdit::OnInitDialog()
{
    CSaveableDialog::OnInitDialog();
    if (invoker == 0) {
        Gui::Prompts::MessageBox("An invoker must be specified, either OverworldMap or Maps.", MB_OK | MB_ICONERROR, {},
                                 Window());
        EndDialog(IDCANCEL);
        return true;
    }
    try {
        if (!m_proj || !m_paletteSets[0] || (tileset && !m_paletteSets[1]))
            throw std::runtime_error("The tile editor has no project or palettes.");
        LoadRom();
        for (int q = 0; q < 4; ++q)
            m_patterns[static_cast<std::size_t>(q)] = m_proj->GetRomByte(PatternNumberOffset(q));
        m_group = m_proj->GetRomByte(PaletteByteOffset()) & 3;
        m_groupPicked = false;
        for (std::size_t s = 0; s < (tileset ? 2u : 1u); ++s)
            std::copy(m_paletteSets[s], m_paletteSets[s] + 16, m_sets[s].begin());
        // The canvas gets views of the member arrays, so a number put into m_patterns shows in the
        // preview at the next drawing.
        m_canvas.pixels = m_pixels;
        m_canvas.arrangement = m_patterns;
        // No cell groups are needed: Draw passes only the four colours of the tile's group, which
        // the canvas reads as group 0.
        m_canvas.cellPalettes = {};
        m_canvas.colorCount = 4;
        m_canvas.columns = 2;
        m_canvas.rows = 2;
        m_canvas.tileCount = tileset ? 128 : 256;
        m_canvas.swatchRect = kSwatches;
        m_canvas.arrangementRect = kPreview;
        m_canvas.editRect = kEditGrid;
        m_canvas.cursorRect = kColourMarkers;
        m_quarter = 0;
        m_canvas.selectedTile = m_patterns[0];
        m_canvas.currentColor = 1;
        m_canvas.dragMode = 0;
        // Decoding needs the pixel view and tileCount set above. It covers the whole table, since
        // any pattern can be picked and painted.
        DecodeTiles(*m_proj, PatternsOffset(), m_canvas);
    } catch (const std::exception& e) {
        Ui::AbortDialog(*this, std::string("Failed to load game data:\n") + e.what());
        return true;
    } catch (...) {
        Ui::AbortDialog(*this, "An unexpected exception prevented game data from loading.");
        return true;
    }
    Get<Gui::Button>(IDC_SHOWROOM).ShowWindow(tileset ? SW_SHOW : SW_HIDE);
    Get<Gui::Control>(IDC_SMALL).ShowWindow(tileset ? SW_SHOW : SW_HIDE);
    Get<Gui::Control>(IDC_LARGE).ShowWindow(tileset ? SW_HIDE : SW_SHOW);
    // The last area joins the group markers, the swatches and the colour markers into one
    // rectangle, 19, 97 to 83, 177.
    m_picture.Attach(*this, {PatternTable(),
                             kEditGrid,
                             kPreview,
                             {kGroupMarkers.left, kSwatches.top, kSwatches.right, kColourMarkers.bottom}});
    Draw();
    return true;
}

void CTileEdit::StoreValues()
{
    for (int q = 0; q < 4; ++q)
        m_proj->SetRomByte(PatternNumberOffset(q), m_patterns[static_cast<std::size_t>(q)]);
    // The palette byte holds the group in each of its four 2-bit fields; a byte the user left
    // alone goes back as it came.
    if (m_groupPicked)
        m_proj->SetRomByte(PaletteByteOffset(), static_cast<std::uint8_t>(m_group * 0x55));
    // The whole pattern table goes back, so a painted pixel also changes other map tiles that use
    // the same pattern.
    EncodeTiles(*m_proj, PatternsOffset(), m_canvas);
    for (std::size_t s = 0; s < (tileset ? 2u : 1u); ++s)
        std::copy(m_sets[s].begin(), m_sets[s].end(), m_paletteSets[s]);
}

// A ROM project writes the whole image, an assembly project opened from the overworld editor two
// banks. With invoker 2 an assembly project gets no file written here; the changes stay in the
// project's image.
void CTileEdit::SaveRom()
{
    if (m_proj->ProjectTypeId == ProjectType::Rom) {
        Io::save_binary(m_proj->WorkRomPath, m_proj->ROM);
    } else if (m_proj->ProjectTypeId == ProjectType::Asm) {
        if (invoker == 1) {
            GameSerializer serializer(*m_proj);
            serializer.SaveAsmBin("bank_00.dat", static_cast<int>(BANK00_OFFSET));
            serializer.SaveAsmBin("bank_02.dat", static_cast<int>(BANK02_OFFSET));
        } else if (invoker != 2) {
            ErrorLines::Throw<std::runtime_error>(
                "CTileEdit::SaveRom",
                "Unknown invoker: should only be invoked to save either Overworld or Standard Map tile data.");
        }
    } else {
        throw bad_vrhtype_exception("TileEdit", __LINE__, "CTileEdit::SaveRom", operation_mode::writing,
                                    m_proj->ProjectTypeName);
    }
}

void CTileEdit::Draw()
{
    // The palette span below points into this local copy, so the copy has to live until drawing
    // ends.
    const std::array<std::uint8_t, 16> set = ShownSet();
    const std::span<const std::uint8_t> palette =
        std::span<const std::uint8_t>(set).subspan(4 * static_cast<std::size_t>(m_group), 4);
    Gfx::Painter p(m_picture.Clear());
    const Gfx::Rect table = PatternTable();
    DrawTileSheet(p, m_canvas, *m_proj, palette, table.left, table.top, m_canvas.tileCount, true);
    for (int g = 0; g < 4; ++g)
        DrawPaletteSwatches(p, kSwatches.left, kSwatches.top + 16 * g, *m_proj,
                            std::span<const std::uint8_t>(set).subspan(4 * static_cast<std::size_t>(g), 4));
    m_proj->FingerIcon.Draw(p, 1, kColourMarkers.left + 16 * m_canvas.currentColor - 16, kColourMarkers.top);
    DrawTilePixels(p, kEditGrid.left, kEditGrid.top, CanvasTilePixels(m_canvas, m_canvas.selectedTile),
                   CanvasGroupColours(*m_proj, palette, 0), 16);
    // Frames are off because they would mark every quarter showing the selected pattern; the last
    // line outlines just the quarter being edited.
    DrawCanvasArrangement(p, m_canvas, *m_proj, palette, false);
    m_proj->FingerIcon.Draw(p, 0, kGroupMarkers.left, kGroupMarkers.top + 16 * m_group);
    // m_quarter & 2 is 0 or 2, so times 8 it gives 0 or 16: quarter 3 is framed at +16, +16.
    DrawCellFrame(p, kPreview.left + 16 * (m_quarter & 1), kPreview.top + 8 * (m_quarter & 2));
}

void CTileEdit::ButtonDown(QPoint point, bool right)
{
    const int x = point.x();
    const int y = point.y();
    if (kSwatches.Contains(x, y)) {
        // One click picks both group and colour: at (60, 130) the group is 33 >> 4 = 2 and the
        // colour (25 >> 4) + 1 = 2. Setting m_groupPicked makes StoreValues rewrite the palette
        // byte, even if the same group was clicked.
        m_group = (y - kSwatches.top) >> 4;
        m_groupPicked = true;
        m_canvas.currentColor = static_cast<std::uint8_t>(((x - kSwatches.left) >> 4) + 1);
    } else if (kEditGrid.Contains(x, y)) {
        // Only the edit grid is passed on, which also starts the drag. Swatches and preview are
        // handled here because the canvas knows nothing of m_group or m_quarter.
        if (CanvasMouseDown(m_canvas, x, y, right) == CanvasNothing)
            return;
    } else if (kPreview.Contains(x, y)) {
        m_quarter = ((x - kPreview.left) >> 4) + 2 * ((y - kPreview.top) >> 4);
        m_canvas.selectedTile = m_patterns[static_cast<std::size_t>(m_quarter)];
    } else if (PatternTable().Contains(x, y)) {
        const Gfx::Rect table = PatternTable();
        // A click 40 pixels right and 20 down in the table is 16 * 1 + 2 = pattern 18. It is
        // selected for painting and also assigned to the current quarter.
        const int pattern = 16 * ((y - table.top) >> 4) + ((x - table.left) >> 4);
        m_canvas.selectedTile = static_cast<std::uint8_t>(pattern);
        m_patterns[static_cast<std::size_t>(m_quarter)] = static_cast<std::uint8_t>(pattern);
    } else {
        return;
    }
    Show();
}

void CTileEdit::OnLButtonDown(unsigned, QPoint point)
{
    ButtonDown(point, false);
}

void CTileEdit::OnRButtonDown(unsigned, QPoint point)
{
    ButtonDown(point, true);
}

void CTileEdit::OnLButtonDblClk(unsigned, QPoint point)
{
    if (!kSwatches.Contains(point.x(), point.y()))
        return;
    CNESPalette picker(Window());
    picker.m_proj = m_proj;
    // The first press of the double click has already set group and colour through ButtonDown.
    // Group 1, colour 3 is byte 7; as currentColor starts at 1, the byte of colour 0 is not
    // offered. The target lies in m_sets, so the caller's set keeps its value until StoreValues.
    picker.m_target =
        &m_sets[static_cast<std::size_t>(SetInUse())][static_cast<std::size_t>(4 * m_group + m_canvas.currentColor)];
    if (picker.DoModal() == IDOK)
        Show();
}
