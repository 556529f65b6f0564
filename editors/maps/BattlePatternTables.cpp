/*
 * Edits a battle picture's 128 tiles and palettes and, where the picture has attributes, its cell
 * layout and block palettes. Two check boxes switch from drawing to the repalette or reshape mode,
 * and turning one on clears the other; ButtonDown and Draw branch on them. m_rows holds four
 * palettes of four bytes (backdrop, two battle palettes, border), and m_rowOffset is the byte
 * offset of the current one. Most edits wait for StoreValues, but reshaping and changing the
 * backdrop write to the ROM image at once.
 */
#include "editors/maps/BattlePatternTables.h"

#include "core/core_exceptions.h"
#include "core/ini_functions.h"
#include "editors/maps/CanvasBitmapCommands.h"
#include "editors/maps/NESPalette.h"
#include "editors/maps/TileCanvasDrawing.h"
#include "labels/editor_label_functions.h"
#include "platform/ui/button.h"
#include "platform/ui/combo_box.h"
#include "platform/ui/control.h"
#include "platform/ui/prompts.h"
#include "platform/ui/win_codes.h"
#include "project/VarnholdProject.h"
#include "res/resource_subeditors.h"
#include "res/shared_resids.h"
#include "ui/ui_helpers.h"

#include <cstdio>
#include <exception>
#include <stdexcept>

namespace {

// Radio k stands for palette row k, which starts at byte 4 * k of m_rows.
constexpr int kRowRadios[4] = {IDC_PAL1, IDC_PAL2, IDC_PAL3, IDC_PAL4};

bool SupportsRomImage(const CVarnholdProject& project)
{
    return project.ProjectTypeId == ProjectType::Rom || project.ProjectTypeId == ProjectType::Asm;
}

} // namespace

CBattlePatternTables::CBattlePatternTables(QWidget* parent) : CCanvasDialog(IDD_BATTLEPATTERNTABLES, parent)
{
    On(IDC_SAVE, BN_CLICKED, [this] { OnSave(); });
    for (int k = 0; k < 4; ++k)
        On(kRowRadios[k], BN_CLICKED, [this, k] { SelectRow(4 * k); });
    On(IDC_BATTLEBACKDROP, CBN_SELCHANGE, [this] { ChangeBackdrop(); });
    On(IDC_REPALETTE, BN_CLICKED, [this] {
        const bool on = Repalette();
        ShowRadios(on);
        // selectedTile is a tile number while drawing but a cell index in the two modes. Without
        // the reset, an old tile number could name a cell the picture doesn't have.
        m_canvas.selectedTile = 0;
        Get<Gui::Button>(IDC_RESHAPE).SetCheck(BST_UNCHECKED);
        Show();
        // In this mode SelectRow also assigns the row to the selected block. Passing the palette
        // that cell 0 already has brings the radios in line without changing the block.
        if (on)
            SelectRow(4 * m_cells[0]);
    });
    On(IDC_RESHAPE, BN_CLICKED, [this] {
        // Reset for the same change of meaning, from tile number to cell index.
        m_canvas.selectedTile = 0;
        Get<Gui::Button>(IDC_REPALETTE).SetCheck(BST_UNCHECKED);
        ShowRadios(false);
        Show();
    });
    On(ID_EXPORTBITMAP, 0, [this] { ExportBitmap(); });
    On(ID_IMPORTBITMAP, 0, [this] { ImportBitmap(); });
}

bool CBattlePatternTables::Repalette()
{
    return Get<Gui::Button>(IDC_REPALETTE).GetCheck() == BST_CHECKED;
}

bool CBattlePatternTables::Reshape()
{
    return Get<Gui::Button>(IDC_RESHAPE).GetCheck() == BST_CHECKED;
}

// Used only for layouts with attributes. Chaos has a table of its own; the other kinds are located
// through FiendTableOffset, with the same shift as their draw table.
std::int64_t CBattlePatternTables::AttributeOffset() const
{
    return pictureKind == kBattlePictureChaos ? CHAOSPALETTE_TABLE
                                              : FiendTableOffset(FIENDPALETTE_TABLE, FIENDDRAW_SHIFT, pictureKind);
}

std::int64_t CBattlePatternTables::DrawOffset() const
{
    return pictureKind == kBattlePictureChaos ? CHAOSDRAW_TABLE
                                              : FiendTableOffset(FIENDDRAW_TABLE, FIENDDRAW_SHIFT, pictureKind);
}

// Reads every offset whatever pictureKind is, and tests the project type only after that.
void CBattlePatternTables::LoadRom()
{
    const std::string& values = m_proj->ValuesPath;
    BATTLEPALETTE_OFFSET = Ini::ReadHex(values, "BATTLEPALETTE_OFFSET");
    BATTLEPATTERNTABLE_OFFSET = Ini::ReadHex(values, "BATTLEPATTERNTABLE_OFFSET");
    CHAOSPALETTE_TABLE = Ini::ReadHex(values, "CHAOSPALETTE_TABLE");
    CHAOSDRAW_TABLE = Ini::ReadHex(values, "CHAOSDRAW_TABLE");
    FIENDPALETTE_TABLE = Ini::ReadHex(values, "FIENDPALETTE_TABLE");
    FIENDDRAW_SHIFT = Ini::ReadHex(values, "FIENDDRAW_SHIFT");
    FIENDDRAW_TABLE = Ini::ReadHex(values, "FIENDDRAW_TABLE");
    BATTLEBACKDROPPALETTE_OFFSET = Ini::ReadHex(values, "BATTLEBACKDROPPALETTE_OFFSET");
    BINBATTLEPALETTES_OFFSET = Ini::ReadHex(values, "BINBATTLEPALETTES_OFFSET");
    BINCHAOSTSA_OFFSET = Ini::ReadHex(values, "BINCHAOSTSA_OFFSET");
    BINFIENDTSA_OFFSET = Ini::ReadHex(values, "BINFIENDTSA_OFFSET");
    BANK00_OFFSET = Ini::ReadHex(values, "BANK00_OFFSET");
    BANK07_OFFSET = Ini::ReadHex(values, "BANK07_OFFSET");
    if (!SupportsRomImage(*m_proj))
        throw bad_vrhtype_exception("BattlePatternTables", __LINE__, "CBattlePatternTables::LoadRom",
                                    operation_mode::reading, m_proj->ProjectTypeName);
}

bool CBattlePatternTables::OnInitDialog()
{
    CSaveableDialog::OnInitDialog();
    try {
        if (!m_proj)
            throw std::runtime_error("The battle pattern tables editor has no project.");
        LoadRom();
        // The layout has to be known before the checks below, which take hasAttributes and the
        // cell count from it.
        m_layout = BattlePictureLayout(pictureKind);
        // 128 tiles of 16 bytes each.
        m_proj->CheckRomRange(PatternOffset(), 2048);
        m_proj->CheckRomRange(BATTLEPALETTE_OFFSET + 4 * std::int64_t{palette1}, 4);
        m_proj->CheckRomRange(BATTLEPALETTE_OFFSET + 4 * std::int64_t{palette2}, 4);
        if (m_layout.hasAttributes) {
            // The draw table holds one byte, a tile number, for each cell of the picture.
            m_proj->CheckRomRange(DrawOffset(), m_layout.CellCount());
            m_proj->CheckRomRange(AttributeOffset(), kAttributeBytes);
        }
        // At most 16 backdrops, fewer when the project's label group holds fewer.
        Editorlabels::Entries backdrops = Editorlabels::LoadBackdropLabels(*m_proj);
        if (backdrops.size() > kMaxBackdrops)
            backdrops.resize(kMaxBackdrops);
        if (backdrops.empty())
            throw std::runtime_error("The project names no battle backdrops.");
        // Checked only after the list has been cut, so the range covers just the palettes that can
        // be chosen: 64 bytes for 16 backdrops.
        m_proj->CheckRomRange(BATTLEBACKDROPPALETTE_OFFSET, 4 * static_cast<std::int64_t>(backdrops.size()));
        auto list = Get<Gui::ComboBox>(IDC_BATTLEBACKDROP);
        Ui::LoadCombo(list, std::move(backdrops));
        list.SetCurSel(0);
        // Loads row 0 of m_rows for the entry just selected and notes where it has to be stored
        // again.
        ChangeBackdrop();
        // Row 3 is the constant border palette. It isn't read from the ROM image, and StoreValues
        // doesn't write it back.
        std::copy(kBorderRow.begin(), kBorderRow.end(), m_rows.begin() + 12);
        for (int k = 0; k < 4; ++k) {
            // Bytes 4 to 7 are the palette numbered palette1, bytes 8 to 11 the one numbered
            // palette2.
            m_rows[static_cast<std::size_t>(4 + k)] = m_proj->GetRomByte(BATTLEPALETTE_OFFSET + 4 * palette1 + k);
            m_rows[static_cast<std::size_t>(8 + k)] = m_proj->GetRomByte(BATTLEPALETTE_OFFSET + 4 * palette2 + k);
        }
        m_canvas.pixels = m_pixels;
        m_canvas.tileCount = 128;
        m_canvas.colorCount = 16;
        m_canvas.selectedTile = 0x12;
        m_canvas.currentColor = 1;
        m_canvas.dragMode = 0;
        m_canvas.editRect = kEditGrid;
        m_canvas.swatchRect = kSwatches;
        m_canvas.cursorRect = kCursor;
        // The first battle palette starts as the current row. The checked radio and m_rowOffset
        // have to agree: row 1 is offset 4.
        for (int k = 0; k < 4; ++k)
            Get<Gui::Button>(kRowRadios[k]).SetCheck(k == 1 ? BST_CHECKED : BST_UNCHECKED);
        m_rowOffset = 4;
        SetUpPicture();
        DecodeTiles(*m_proj, PatternOffset(), m_canvas);
    } catch (const std::exception& e) {
        return Ui::AbortInitDialog(*this, std::string("Failed to load game data:\n") + e.what());
    } catch (...) {
        return Ui::AbortInitDialog(*this, "An unexpected exception prevented game data from loading.");
    }
    // The first area is a fixed 14 by 12 cells, while arrangementRect, which decides where clicks
    // count, follows the layout's own size.
    m_picture.Attach(*this, {{kArrangementLeft, kArrangementTop, kArrangementLeft + 16 * 14, kArrangementTop + 16 * 12},
                             kRawView,
                             kEditGrid,
                             {kRowMarkers.left, kSwatches.top, kSwatches.right, kCursor.bottom}});
    Draw();
    return true;
}

void CBattlePatternTables::SetUpPicture()
{
    // Without attributes there is neither a draw table nor a block palette to edit, so both mode
    // boxes are hidden and the dialog stays in drawing mode.
    if (!m_layout.hasAttributes) {
        Get<Gui::Control>(IDC_RESHAPE).ShowWindow(SW_HIDE);
        Get<Gui::Control>(IDC_REPALETTE).ShowWindow(SW_HIDE);
        // Kept in a member because the canvas only views its arrangement, and the view must stay
        // valid after this method returns.
        m_normal = NormalBattleArrangement();
        m_canvas.arrangement = m_normal;
        m_canvas.cellPalettes = {};
    } else {
        // Re-shape changes the ROM image's draw table itself.
        m_canvas.arrangement = m_proj->GetRomBytes(DrawOffset(), m_layout.CellCount());
        // This is a view too, so the unpacking on the next statement and later block changes in
        // m_cells reach the canvas without another assignment.
        m_canvas.cellPalettes =
            std::span<const std::uint8_t>(m_cells).first(static_cast<std::size_t>(m_layout.CellCount()));
        // Unpacks the attribute bytes into one palette number per cell; StoreValues packs them
        // again.
        AttributesToCellPalettes(m_layout, m_proj->GetRomBytes(AttributeOffset(), kAttributeBytes), m_cells);
    }
    m_canvas.columns = m_layout.columns;
    m_canvas.rows = m_layout.rows;
    m_canvas.arrangementRect = {kArrangementLeft, kArrangementTop, kArrangementLeft + 16 * m_layout.columns,
                                kArrangementTop + 16 * m_layout.rows};
    ShowRadios(Repalette());
}

void CBattlePatternTables::ShowRadios(bool show)
{
    for (const int id : kRowRadios)
        Get<Gui::Control>(id).ShowWindow(show ? SW_SHOW : SW_HIDE);
}

// Takes a byte offset into m_rows (0, 4, 8 or 12), not a row number, and makes that row current.
void CBattlePatternTables::SelectRow(int offset)
{
    for (int k = 0; k < 4; ++k)
        Get<Gui::Button>(kRowRadios[k]).SetCheck(4 * k == offset ? BST_CHECKED : BST_UNCHECKED);
    m_rowOffset = offset;
    // While repaletting, choosing a row also gives the selected block that palette: offset 8
    // assigns palette 2. This changes m_cells alone; the attribute bytes follow in StoreValues.
    if (Repalette())
        SetBlockPalette(m_layout, m_cells, m_canvas.selectedTile, offset / 4);
    Show();
}

// Row 0 goes back to its old place before the new backdrop is read over it, or its edits would be
// lost. Moving from entry 2 to entry 5 stores at base + 8 and then loads from base + 20.
void CBattlePatternTables::ChangeBackdrop()
{
    // A position of -1 means that no backdrop has been loaded yet, so row 0 holds nothing worth
    // storing.
    if (m_backdropPosition != -1)
        for (int k = 0; k < 4; ++k)
            m_proj->SetRomByte(m_backdropPosition + k, m_rows[static_cast<std::size_t>(k)]);
    const int s = Get<Gui::ComboBox>(IDC_BATTLEBACKDROP).GetCurSel();
    // With no selection, row 0 and its position stay as they were.
    if (s < 0)
        return;
    m_backdropPosition = BATTLEBACKDROPPALETTE_OFFSET + 4 * s;
    for (int k = 0; k < 4; ++k)
        m_rows[static_cast<std::size_t>(k)] = m_proj->GetRomByte(m_backdropPosition + k);
    Show();
}

void CBattlePatternTables::StoreValues()
{
    // Called for its first half, which stores row 0. The selection hasn't moved, so the second
    // half reads the same four bytes back.
    ChangeBackdrop();
    for (int k = 0; k < 4; ++k)
        m_proj->SetRomByte(BATTLEPALETTE_OFFSET + 4 * palette1 + k, m_rows[static_cast<std::size_t>(4 + k)]);
    // When palette1 equals palette2, this loop writes over the bytes of the one before.
    // OnLButtonDblClk keeps the two rows alike in that case, so no edit is lost.
    for (int k = 0; k < 4; ++k)
        m_proj->SetRomByte(BATTLEPALETTE_OFFSET + 4 * palette2 + k, m_rows[static_cast<std::size_t>(8 + k)]);
    // Only the block palettes need storing; reshaping has already changed the draw table in place.
    if (m_layout.hasAttributes)
        CellPalettesToAttributes(m_layout, m_cells, m_proj->GetRomBytes(AttributeOffset(), kAttributeBytes));
    EncodeTiles(*m_proj, PatternOffset(), m_canvas);
}

void CBattlePatternTables::SaveRom()
{
    if (!SupportsRomImage(*m_proj))
        throw bad_vrhtype_exception("BattlePatternTables", __LINE__, "CBattlePatternTables::SaveRom",
                                    operation_mode::writing, m_proj->ProjectTypeName);
    EncodeTiles(*m_proj, PatternOffset(), m_canvas);
}

// Gives the cell under a point, or -1 outside the picture. With 8 columns, a point 40 pixels right
// and 20 down from the corner is column 2, row 1: cell 10.
int CBattlePatternTables::CellAt(int x, int y) const
{
    if (!m_canvas.arrangementRect.Contains(x, y))
        return -1;
    return ((y - kArrangementTop) >> 4) * m_layout.columns + ((x - kArrangementLeft) >> 4);
}

void CBattlePatternTables::ButtonDown(unsigned flags, QPoint point, bool right)
{
    const int x = point.x();
    const int y = point.y();
    // Both modes return before the canvas sees the click, so no pixel can be drawn while one of
    // them is on.
    if (Repalette()) {
        const int cell = CellAt(x, y);
        if (cell < 0)
            return;
        // Any cell of a block leads to the one that stands for the block. It must be selected
        // before SelectRow, which writes to the selected block; given the block's own palette, it
        // changes nothing. A click therefore only selects, and the radios do the changing.
        m_canvas.selectedTile = static_cast<std::uint8_t>(PictureBlockCell(m_layout, cell));
        SelectRow(4 * m_cells[m_canvas.selectedTile]);
        return;
    }
    if (Reshape()) {
        const int cell = CellAt(x, y);
        // Reshaping takes two steps: a click in the picture selects a cell, then a click in the
        // tile sheet puts a tile there.
        if (cell >= 0) {
            m_canvas.selectedTile = static_cast<std::uint8_t>(cell);
            Show();
        } else if (kRawView.Contains(x, y)) {
            // The sheet has 16 tiles of 16 pixels to a row, so the masked y is already row * 16:
            // 35 pixels right and 40 down give 2 + 32, tile 0x22. The assignment goes straight
            // into the ROM image's draw table.
            m_canvas.arrangement[m_canvas.selectedTile] =
                static_cast<std::uint8_t>(((x - 260) >> 4) + ((y - 27) & 0xF0));
            // Moves on to the next cell, so that clicks in the sheet can fill the picture one
            // after another.
            m_canvas.selectedTile = static_cast<std::uint8_t>(NextPictureCell(m_layout, m_canvas.selectedTile));
            Show();
        }
        return;
    }
    const std::uint8_t result = CanvasMouseDown(m_canvas, x, y, right);
    const bool swatch = (result & CanvasColourChanged) != 0;
    // A swatch click picks a row as well as a colour: 20 pixels down is row 1, offset 4. SelectRow
    // redraws, so Show is needed only for the other results.
    if (swatch)
        SelectRow(((y - kSwatches.top) >> 4) * 4);
    else if (result != CanvasNothing)
        Show();
    if (kRawView.Contains(x, y)) {
        // While drawing, a click in the sheet chooses the tile to edit, by the same arithmetic as
        // in reshape mode.
        m_canvas.selectedTile = static_cast<std::uint8_t>(((x - 260) >> 4) + ((y - 27) & 0xF0));
        Show();
    } else if (!right && (flags & MK_CONTROL)) {
        // Ctrl with the left button shows where the click fell; on a swatch, y counts from the top
        // of the swatches.
        char text[32];
        std::snprintf(text, sizeof text, "%d,%d", x, swatch ? y - kSwatches.top : y);
        Gui::Prompts::MessageBox(text, MB_OK, {}, Window());
    }
}

void CBattlePatternTables::OnLButtonDown(unsigned flags, QPoint point)
{
    ButtonDown(flags, point, false);
}

void CBattlePatternTables::OnRButtonDown(unsigned flags, QPoint point)
{
    // In the two modes the right button acts as the left.
    ButtonDown(flags & ~MK_CONTROL, point, !(Repalette() || Reshape()));
}

void CBattlePatternTables::OnLButtonDblClk(unsigned, QPoint point)
{
    if (!kSwatches.Contains(point.x(), point.y()))
        return;
    const int row = (point.y() - kSwatches.top) >> 4;
    if (row == 3)
        return; // the border palette is fixed
    // The swatches start at colour 1, hence the + 1. Row 1 with its second swatch is entry 4 + 2 =
    // 6 of m_rows.
    const int colour = ((point.x() - kSwatches.left) >> 4) + 1;
    auto& target = m_rows[static_cast<std::size_t>(4 * row + colour)];
    CNESPalette picker(Window());
    picker.m_proj = m_proj;
    // The picker gets a pointer into m_rows, so the ROM image is untouched until StoreValues or,
    // for row 0, ChangeBackdrop.
    picker.m_target = &target;
    if (picker.DoModal() != IDOK)
        return;
    // Both rows show the same ROM palette when the battle uses one palette twice.
    if (palette1 == palette2 && (row == 1 || row == 2)) {
        // One of these two entries is target itself; assigning both saves asking which.
        m_rows[static_cast<std::size_t>(4 + colour)] = target;
        m_rows[static_cast<std::size_t>(8 + colour)] = target;
    }
    Show();
}

void CBattlePatternTables::ExportBitmap()
{
    if (m_layout.hasAttributes) {
        ExportCanvasBitmap(*this, m_canvas, *m_proj, m_rows);
        return;
    }
    // Without block palettes the bitmap has just the four colours of the current row, so
    // m_rowOffset 8 exports in the second battle palette. The count is 4 for this call only, since
    // the dialog otherwise works with all 16.
    m_canvas.colorCount = 4;
    ExportCanvasBitmap(*this, m_canvas, *m_proj, std::span<const std::uint8_t>(m_rows).subspan(m_rowOffset, 4));
    m_canvas.colorCount = 16;
}

void CBattlePatternTables::ImportBitmap()
{
    bool changed = false;
    if (m_layout.hasAttributes) {
        changed = ImportCanvasBitmap(*this, m_canvas, *m_proj, m_rows);
    } else {
        m_canvas.colorCount = 4;
        changed =
            ImportCanvasBitmap(*this, m_canvas, *m_proj, std::span<const std::uint8_t>(m_rows).subspan(m_rowOffset, 4));
        // Put back before Show, so that the redraw already finds the usual count.
        m_canvas.colorCount = 16;
    }
    if (changed)
        Show();
}

void CBattlePatternTables::Draw()
{
    Gfx::Painter p(m_picture.Clear());
    const std::span<const std::uint8_t> rows(m_rows);
    const std::span<const std::uint8_t> current = rows.subspan(static_cast<std::size_t>(m_rowOffset), 4);
    const bool repalette = Repalette();
    const bool reshape = Reshape();
    // With attributes each cell picks its own row through its palette number, so all four are
    // passed; otherwise the whole picture uses the current one.
    DrawCanvasArrangement(p, m_canvas, *m_proj, m_layout.hasAttributes ? rows : current, !repalette && !reshape);
    const int cell = m_canvas.selectedTile;
    // Useful in the two modes only, where selectedTile is a cell: with 8 columns, cell 10 lies 32
    // pixels right and 16 down. The drawing branch ignores both values.
    const int cellX = kArrangementLeft + 16 * (cell % m_layout.columns);
    const int cellY = kArrangementTop + 16 * (cell / m_layout.columns);
    if (repalette) {
        // A palette belongs to a block of 2 by 2 cells, so the frame spans 32 pixels, 0 to 31,
        // from the selected cell.
        p.SetPen(CanvasFrameColour);
        p.MoveTo(cellX, cellY);
        p.LineTo(cellX + 31, cellY);
        p.LineTo(cellX + 31, cellY + 31);
        p.LineTo(cellX, cellY + 31);
        p.LineTo(cellX, cellY);
    } else if (reshape) {
        DrawCellFrame(p, cellX, cellY);
        DrawTileSheet(p, m_canvas, *m_proj, current, kRawView.left, kRawView.top, 128, false);
        // Marks the selected cell's tile in the sheet: tile 0x22 is framed 32 pixels right and 32
        // down. A negative result has no place there and gets no frame.
        const int tile = CanvasCellTile(m_canvas, cell);
        if (tile >= 0)
            DrawCellFrame(p, kRawView.left + (tile & 15) * 16, kRawView.top + (tile & 0xF0));
    } else {
        DrawTileSheet(p, m_canvas, *m_proj, current, kRawView.left, kRawView.top, 128, true);
        DrawTilePixels(p, kEditGrid.left, kEditGrid.top, CanvasTilePixels(m_canvas, m_canvas.selectedTile),
                       CanvasGroupColours(*m_proj, current, 0), 16);
    }
    // All four rows are shown in every mode, each 16 pixels below the last.
    for (int r = 0; r < 4; ++r)
        DrawPaletteSwatches(p, kSwatches.left, kSwatches.top + 16 * r, *m_proj,
                            rows.subspan(static_cast<std::size_t>(4 * r), 4));
    // Colours count from 1, so colour 1 puts the finger under the first swatch.
    m_proj->FingerIcon.Draw(p, 1, kCursor.left + 16 * (m_canvas.currentColor - 1), kCursor.top);
    // Four pixels for each byte of offset make 16 for each row: m_rowOffset 8 marks the third row,
    // 32 pixels down.
    m_proj->FingerIcon.Draw(p, 0, kRowMarkers.left, kRowMarkers.top + 4 * m_rowOffset);
}
