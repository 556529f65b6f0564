/*
 * Edits one class's battle sprite and its palette against the project's ROM image. OnInitDialog
 * finds the offsets, checks every range it will use, picks the palette and decodes the tiles into
 * the canvas. From then on pixel edits stay in the canvas until StoreValues, while colour edits
 * sit in m_palette and reach the ROM image when another palette is picked or in StoreValues.
 * SaveRom copies from the ROM image to the source files, so StoreValues has to run before it.
 */
#include "editors/maps/BattlePic.h"

#include "core/asm_sourcemapping.h"
#include "core/core_exceptions.h"
#include "core/error_lines.h"
#include "core/ini_functions.h"
#include "editors/maps/CanvasBitmapCommands.h"
#include "editors/maps/NESPalette.h"
#include "editors/maps/TileCanvasDrawing.h"
#include "platform/ui/button.h"
#include "project/GameSerializer.h"
#include "project/VarnholdProject.h"
#include "res/resource_subeditors.h"
#include "res/shared_resids.h"
#include "ui/ui_helpers.h"

#include <exception>
#include <stdexcept>
#include <vector>

namespace {

constexpr int kPaletteRadios[4] = {IDC_PALETTE1, IDC_PALETTE2, IDC_PALETTE3, IDC_PALETTE4};
constexpr const char* kBank0C = "bank_0C.asm";
constexpr const char* kBank0F = "bank_0F.asm";
constexpr const char* kBank09Data = "bin/bank_09_data.bin";
constexpr const char* kBank09Gfx = "bin/bank_09_gfxdata.bin";

// Ties an assembly label to the ROM offset of its data. The offset is narrowed to 32 bits here, so
// it must already have been read from the values file.
asm_sourcemapping Label(const char* name, std::int64_t offset)
{
    return {asm_sourcetype::label, name, {static_cast<std::uint32_t>(offset)}, {}};
}

} // namespace

// Columns 0 to 9 hold five poses, each two tiles wide and three high; the last three columns hold
// one pose three wide and two high, under an empty row. The first two poses differ only in their
// bottom row (04 05 against 06 07), so an edit to tiles 00 to 03 shows in both.
const std::array<std::uint8_t, 39> CBattlePic::kPoses = {
    0x00, 0x01, 0x00, 0x01, 0x08, 0x09, 0x0E, 0x0F, 0x14, 0x15, 0xFF, 0xFF, 0xFF, //
    0x02, 0x03, 0x02, 0x03, 0x0A, 0x0B, 0x10, 0x11, 0x16, 0x17, 0x1A, 0x1B, 0x1C, //
    0x04, 0x05, 0x06, 0x07, 0x0C, 0x0D, 0x12, 0x13, 0x18, 0x19, 0x1D, 0x1E, 0x1F};

CBattlePic::CBattlePic(QWidget* parent) : CCanvasDialog(IDD_BATTLEPIC, parent)
{
    On(IDC_SAVE, BN_CLICKED, [this] { OnSave(); });
    for (int k = 0; k < 4; ++k)
        On(kPaletteRadios[k], BN_CLICKED, [this, k] {
            // Set here and not in SelectPalette, because OnInitDialog also calls SelectPalette and
            // that call must not count as a choice by the user.
            m_paletteChosen = true;
            SelectPalette(k);
        });
    On(ID_EXPORTBITMAP, 0, [this] { ExportCanvasBitmap(*this, m_canvas, *m_proj, m_palette); });
    On(ID_IMPORTBITMAP, 0, [this] {
        if (ImportCanvasBitmap(*this, m_canvas, *m_proj, m_palette))
            Show();
    });
}

// LoadRom and SaveRom both ask this, so the dialog writes files only in the cases where it also
// read them.
bool CBattlePic::ReadsFiles() const
{
    return !callerLoads && m_proj->ProjectTypeId != ProjectType::Rom;
}

// The offsets are read on every call, even when the caller has loaded the files, since all later
// ROM access is computed from them.
void CBattlePic::LoadRom()
{
    const std::string& values = m_proj->ValuesPath;
    CHARBATTLEPALETTE_ASSIGNMENT1 = Ini::ReadHex(values, "CHARBATTLEPALETTE_ASSIGNMENT1");
    CHARBATTLEPALETTE_ASSIGNMENT2 = Ini::ReadHex(values, "CHARBATTLEPALETTE_ASSIGNMENT2");
    CHARBATTLEPIC_OFFSET = Ini::ReadHex(values, "CHARBATTLEPIC_OFFSET");
    CHARBATTLEPALETTE_OFFSET = Ini::ReadHex(values, "CHARBATTLEPALETTE_OFFSET");
    BINBANK09DATA_OFFSET = Ini::ReadHex(values, "BINBANK09DATA_OFFSET");
    BINBANK09GFXDATA_OFFSET = Ini::ReadHex(values, "BINBANK09GFXDATA_OFFSET");
    if (!ReadsFiles())
        return;
    // ROM projects have already returned above, so this refuses any remaining type that is not
    // assembly. OnInitDialog turns the exception into a failed start of the dialog.
    if (m_proj->ProjectTypeId != ProjectType::Asm)
        throw bad_vrhtype_exception("BattlePic", __LINE__, "CBattlePic::LoadRom", operation_mode::reading,
                                    m_proj->ProjectTypeName);
    GameSerializer serializer(*m_proj);
    serializer.LoadInline(kBank0C, {Label("lut_InBattleCharPaletteAssign", CHARBATTLEPALETTE_ASSIGNMENT1)});
    serializer.LoadInline(kBank0F, {Label("lut_BattleSpritePalettes", CHARBATTLEPALETTE_OFFSET),
                                    Label("lutClassBatSprPalette", CHARBATTLEPALETTE_ASSIGNMENT2)});
    serializer.LoadAsmBin(kBank09Data, static_cast<int>(BINBANK09DATA_OFFSET));
    serializer.LoadAsmBin(kBank09Gfx, static_cast<int>(BINBANK09GFXDATA_OFFSET));
}

bool CBattlePic::OnInitDialog()
{
    CSaveableDialog::OnInitDialog();
    try {
        if (!m_proj)
            ErrorLines::Throw<std::runtime_error>(
                "CBattlePic::OnInitDialog", "A valid VRH2017 project must be specified before editing battle sprites.");
        // -1 is the unset default and gets its own message. Other negative numbers are refused
        // after LoadRom: class -2 would put SpriteOffset 1024 bytes before the table, which a
        // range check alone could accept as a place inside the ROM.
        if (classIndex == -1)
            ErrorLines::Throw<std::runtime_error>("CBattlePic::OnInitDialog",
                                                  "A class most be specified before its battle sprites can be edited.");
        LoadRom();
        if (classIndex < 0)
            throw std::out_of_range("class " + std::to_string(classIndex) + " has no battle sprite");
        // 32 tiles of 16 bytes make 512 bytes a class, so class 3 starts 1536 bytes into the
        // table. These checks also cover the writes in SelectPalette and StoreValues, which make
        // none of their own.
        m_proj->CheckRomRange(SpriteOffset(), 512);
        m_proj->CheckRomRange(CHARBATTLEPALETTE_ASSIGNMENT1 + classIndex, 1);
        m_proj->CheckRomRange(CHARBATTLEPALETTE_ASSIGNMENT2 + classIndex, 1);
        m_proj->CheckRomRange(CHARBATTLEPALETTE_OFFSET, 16);
        m_arrangement = kPoses;
        m_canvas.pixels = m_pixels;
        m_canvas.arrangement = m_arrangement;
        m_canvas.cellPalettes = {};
        m_canvas.colorCount = 4;
        m_canvas.columns = 13;
        m_canvas.rows = 3;
        m_canvas.tileCount = 32;
        m_canvas.arrangementRect = kArrangement;
        m_canvas.editRect = kEditGrid;
        m_canvas.swatchRect = kSwatches;
        m_canvas.cursorRect = kCursor;
        m_canvas.selectedTile = 0;
        m_canvas.currentColor = 1;
        m_canvas.dragMode = 0;
        // Colour 0 is fixed in memory. The loops over the ROM palettes start at 1, so the first
        // byte of each palette there is neither read nor changed.
        m_palette[0] = 0x0F;
        // Only the low two bits choose the palette: a byte of 0x42 shows palette 2. The first
        // assignment table decides; the second is not consulted for display.
        SelectPalette(m_proj->GetRomByte(CHARBATTLEPALETTE_ASSIGNMENT1 + classIndex) & 3);
        DecodeTiles(*m_proj, SpriteOffset(), m_canvas);
    } catch (const std::exception& e) {
        return Ui::AbortInitDialog(*this, std::string("Failed to load game data:\n") + e.what());
    } catch (...) {
        return Ui::AbortInitDialog(*this, "An unexpected exception prevented game data from loading.");
    }
    // Attached after the palette is selected, so the first painting is the explicit Draw below.
    m_picture.Attach(*this,
                     {kArrangement, kEditGrid, {kSwatches.left, kSwatches.top, kSwatches.right, kCursor.bottom}});
    Draw();
    return true;
}

void CBattlePic::SelectPalette(int number)
{
    // The write back must come before m_paletteNumber changes, or the old colours would land in
    // the new palette. Picking the palette already on show writes its colours and reads the same
    // ones again, so edits survive. With kNoPalette, as on the first call, there is nothing to
    // write back.
    if (m_paletteNumber != kNoPalette)
        for (int k = 1; k < 4; ++k)
            m_proj->SetRomByte(ColourOffset(m_paletteNumber) + k, m_palette[static_cast<std::size_t>(k)]);
    m_paletteNumber = static_cast<std::uint8_t>(number);
    for (int k = 0; k < 4; ++k)
        Get<Gui::Button>(kPaletteRadios[k]).SetCheck(k == number ? BST_CHECKED : BST_UNCHECKED);
    for (int k = 1; k < 4; ++k)
        m_palette[static_cast<std::size_t>(k)] = m_proj->GetRomByte(ColourOffset(number) + k);
    // OnInitDialog selects a palette before the picture is attached; the redraw waits until there
    // is a surface to draw on.
    if (m_picture.Surface().Width() > 0)
        Show();
}

void CBattlePic::StoreValues()
{
    EncodeTiles(*m_proj, SpriteOffset(), m_canvas);
    // The number goes into both tables only once the user chose a palette: a class whose byte holds
    // more than the low two bits, or whose two tables differ, keeps them through an unedited save.
    if (m_paletteChosen) {
        m_proj->SetRomByte(CHARBATTLEPALETTE_ASSIGNMENT1 + classIndex, m_paletteNumber);
        m_proj->SetRomByte(CHARBATTLEPALETTE_ASSIGNMENT2 + classIndex, m_paletteNumber);
    }
    // Only the palette on show can hold unwritten colours, as SelectPalette stored the others when
    // they were left. For palette 2 this writes bytes 9 to 11 of the table.
    for (int k = 1; k < 4; ++k)
        m_proj->SetRomByte(ColourOffset(m_paletteNumber) + k, m_palette[static_cast<std::size_t>(k)]);
}

// Writes the same two sources and two binary includes that LoadRom reads, taking their contents
// from the ROM image and not from the canvas or m_palette.
void CBattlePic::SaveRom()
{
    if (!ReadsFiles())
        return;
    if (m_proj->ProjectTypeId != ProjectType::Asm)
        throw bad_vrhtype_exception("BattlePic", __LINE__, "CBattlePic::SaveRom", operation_mode::writing,
                                    m_proj->ProjectTypeName);
    GameSerializer serializer(*m_proj);
    serializer.SaveInline(kBank0C, {Label("lut_InBattleCharPaletteAssign", CHARBATTLEPALETTE_ASSIGNMENT1)});
    serializer.SaveInline(kBank0F, {Label("lut_BattleSpritePalettes", CHARBATTLEPALETTE_OFFSET),
                                    Label("lutClassBatSprPalette", CHARBATTLEPALETTE_ASSIGNMENT2)});
    serializer.SaveAsmBin(kBank09Data, static_cast<int>(BINBANK09DATA_OFFSET));
    serializer.SaveAsmBin(kBank09Gfx, static_cast<int>(BINBANK09GFXDATA_OFFSET));
}

void CBattlePic::Draw()
{
    Gfx::Painter p(m_picture.Clear());
    DrawCanvas(p, m_canvas, *m_proj, m_palette);
}

void CBattlePic::OnLButtonDblClk(unsigned, QPoint point)
{
    if (!kSwatches.Contains(point.x(), point.y()))
        return;
    CNESPalette picker(Window());
    picker.m_proj = m_proj;
    // The picker works on the entry in m_palette itself, so OK needs only a redraw here. The
    // canvas's current colour decides which entry is edited, not the point clicked, and the mask
    // keeps the index within the four entries.
    picker.m_target = &m_palette[m_canvas.currentColor & 3];
    if (picker.DoModal() == IDOK)
        Show();
}
