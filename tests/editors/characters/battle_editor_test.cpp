// The battle editor offscreen over both demo projects, driven through its controls: each edit case
// of the generator leaves its bytes and nothing else (the assembly project rebuilt with ca65/ld65),
// browsing every battle and saving changes no file, the formation switch, the preview and its
// sub-editors, the settings messages and the usage window.
#include "editors/characters/Battle.h"
#include "editors/maps/BattlePalettes.h"
#include "editors/maps/BattlePatternTables.h"
#include "editors/maps/NESPalette.h"

#include "core/ini_functions.h"
#include "platform/os/ProcessRunner.h"
#include "platform/ui/button.h"
#include "platform/ui/combo_box.h"
#include "platform/ui/edit.h"
#include "platform/ui/list_box.h"
#include "platform/ui/scripted_ui.h"
#include "platform/ui/user_input.h"
#include "project/VarnholdProject.h"
#include "res/resource_editors.h"
#include "res/resource_settings.h"
#include "res/resource_subeditors.h"
#include "res/resource_utils.h"
#include "res/shared_resids.h"
#include "tests/editors/text_items/item_editor_fixture.h"
#include "tests/editors/text_items/text_fixture.h"
#include "tests/platform_ui/ui_test_support.h"
#include "ui/DataListDialog.h"

#include <QDialog>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>

using namespace ItemFixture;
using Gui::UserInput::Click;

namespace {

// The meaning of a and b depends on what, so both stay text until Act converts them: for "pic" a
// is the slot and b the picture, while for "min" a is the slot and b the text typed.
struct Action {
    std::string what, a, b;
};

// The keys of setup and after are absolute offsets in the ROM image, for the assembly project too.
// setup is put into the project's files before the editor opens, and after holds the bytes its
// save must leave on top of them.
struct Case {
    std::string name;
    int battle = 0;
    std::map<long long, int> setup;
    std::vector<Action> actions;
    std::map<long long, int> after;
};

// A tab at the end of the line yields no empty last field, and an empty line yields no fields at
// all. "A", tab, "norun", tab gives two strings, so a caller that indexes further must pad the
// result.
std::vector<std::string> Split(const std::string& line)
{
    std::vector<std::string> f;
    std::istringstream in(line);
    for (std::string x; std::getline(in, x, '\t');)
        f.push_back(x);
    return f;
}

// Returns the path it was given, so the call can stand inside the constructor of the stream that
// reads the output. A process that did not start, ran over 60 seconds or exited with a code other
// than 0 throws. args needs at least two entries, because the message quotes the second one, the
// generator's subcommand.
std::string Run(const std::vector<std::string>& args, const std::string& out)
{
    Os::ProcessRequest request;
    request.program = TOLVANE_PYTHON;
    request.args = args;
    request.stdout_path = out;
    request.timeout_ms = 60000;
    const Os::ProcessResult result = Os::RunProcess(request);
    if (!result.started || result.timed_out || result.exit_code != 0)
        throw std::runtime_error("fixturegen failed: " + args.at(1));
    return out;
}

// The generator runs once, on the first call, and later calls share the parsed list. A "C" line
// opens a case and the "P", "A" and "D" lines that follow belong to it, so a "C" line must come
// before them. The third field of a "D" line is not read; the fourth is the value expected after
// the save.
const std::vector<Case>& Cases()
{
    static const std::vector<Case> cases = [] {
        const std::string g = TextFixture::Generated();
        std::ifstream in(
            Run({TOLVANE_FIXTUREGEN, "battle-edits", "--rom", g + "/game.nes", "--values", g + "/game.values"},
                g + "/battle_edits.tsv"));
        std::vector<Case> out;
        for (std::string line; std::getline(in, line);) {
            auto f = Split(line);
            if (f.empty())
                continue;
            // Pads with empty strings, so that f[3] exists for an action without a second
            // argument.
            f.resize(4);
            if (f[0] == "C")
                out.push_back({f[1], std::stoi(f[2]), {}, {}, {}});
            else if (f[0] == "P")
                out.back().setup[std::stoll(f[1])] = std::stoi(f[2]);
            else if (f[0] == "A")
                out.back().actions.push_back({f[1], f[2], f[3]});
            else if (f[0] == "D")
                out.back().after[std::stoll(f[1])] = std::stoi(f[3]);
        }
        return out;
    }();
    return cases;
}

// The tables below turn a zero-based index from a case into a control id. Here the index is the
// formation type as it stands in a battle record, so type 3 is IDC_TYPE4.
constexpr int kTypeIds[5] = {IDC_TYPE1, IDC_TYPE2, IDC_TYPE3, IDC_TYPE4, IDC_TYPE5};
constexpr int kEnemyIds[4] = {IDC_ENEMY1, IDC_ENEMY2, IDC_ENEMY3, IDC_ENEMY4};
constexpr int kMinIds[4] = {IDC_QTYMIN_1, IDC_QTYMIN_2, IDC_QTYMIN_3, IDC_QTYMIN_4};
constexpr int kMaxIds[4] = {IDC_QTYMAX_1, IDC_QTYMAX_2, IDC_QTYMAX_3, IDC_QTYMAX_4};
constexpr int kPalAIds[4] = {IDC_PALA_1, IDC_PALA_2, IDC_PALA_3, IDC_PALA_4};
constexpr int kPalBIds[4] = {IDC_PALB_1, IDC_PALB_2, IDC_PALB_3, IDC_PALB_4};
// The first index is the slot and the second the picture A to D, so kPicIds[2][1] is IDC_PICB_3.
constexpr int kPicIds[4][4] = {{IDC_PICA_1, IDC_PICB_1, IDC_PICC_1, IDC_PICD_1},
                               {IDC_PICA_2, IDC_PICB_2, IDC_PICC_2, IDC_PICD_2},
                               {IDC_PICA_3, IDC_PICB_3, IDC_PICC_3, IDC_PICD_3},
                               {IDC_PICA_4, IDC_PICB_4, IDC_PICC_4, IDC_PICD_4}};

// Performs one action through the control a user would use. Indexes are not range checked, so the
// generator must keep them inside the id tables. An unknown action fails the test but returns from
// this function only, and the actions after it still run.
void Act(Gui::Dialog& d, const Action& x)
{
    // std::stoi throws on empty text, so each branch converts just the fields its action fills.
    const auto n = [](const std::string& s) { return std::stoi(s); };
    if (x.what == "type")
        Click(d, kTypeIds[n(x.a)]);
    else if (x.what == "pic")
        Click(d, kPicIds[n(x.a)][n(x.b)]);
    else if (x.what == "pal")
        Click(d, n(x.b) ? kPalBIds[n(x.a)] : kPalAIds[n(x.a)]);
    else if (x.what == "min")
        TypeInto(d, kMinIds[n(x.a)], x.b);
    else if (x.what == "max")
        TypeInto(d, kMaxIds[n(x.a)], x.b);
    else if (x.what == "enemy")
        PickItem(d, kEnemyIds[n(x.a)], n(x.b));
    else if (x.what == "pattern")
        PickItem(d, IDC_PATTERNTABLES, n(x.a));
    else if (x.what == "surprise")
        TypeInto(d, IDC_SUPRISED, x.b);
    else if (x.what == "norun")
        Click(d, IDC_NORUN);
    else if (x.what == "form")
        Click(d, n(x.a) ? IDC_FORM2 : IDC_FORM1);
    else if (x.what == "battle")
        ClickRow(d, IDC_BATTLELIST, n(x.a));
    else
        FAIL() << x.what;
}

// Takes a snapshot of path and content for the whole tree. Two snapshots are equal only if no file
// was added, removed or altered, so a stray new file shows up as well as a changed one.
std::map<std::string, Bytes> Files(const std::string& folder)
{
    std::map<std::string, Bytes> all;
    for (const auto& e : std::filesystem::recursive_directory_iterator(folder))
        if (e.is_regular_file())
            all[e.path().string()] = ReadBytes(e.path().string());
    return all;
}

// The name is the project's file stem, "Demo" or "DemoAsm". A running editor keeps the view it
// started with, so this has to be called before the editor opens.
void SetViewUsage(const std::string& folder, const std::string& name, bool on)
{
    Ini::WriteBool(folder + "/" + name + ".editorsettings", "BATTLE", "ViewUsage", on);
}

// The dialog shows the formation the preview model draws, pixel for pixel, in the project's colours.
void ExpectPreviewShown(CBattle& e, Gui::Dialog& d)
{
    const std::span<const std::uint8_t> rom(e.m_proj->ROM.data(), e.m_proj->ROM.size());
    // The expected picture is drawn afresh from the ROM bytes and the editor's present state, not
    // taken from the dialog, so a preview that was not redrawn after a change differs from it.
    const Characters::NesPicture model = Characters::RenderFormation(rom, e.Values().tables, e.PreviewState());
    const QImage shown = UiTest::Render(d.Window());
    // The rendered image covers the whole window while the preview area counts from the client
    // corner, so the client offset has to be added before pixels are compared.
    const QPoint at = QPoint(e.m_previewArea.left, e.m_previewArea.top) + d.ClientOffset();
    int differ = 0, drawn = 0;
    for (int y = 0; y < model.height; ++y)
        for (int x = 0; x < model.width; ++x) {
            const int c = model.At(x, y);
            // A negative value marks a pixel the model leaves undrawn. Whatever background the
            // dialog shows there is not compared.
            if (c < 0)
                continue;
            ++drawn;
            const Gfx::Colorref rgb =
                e.m_proj->Palettes[0][CVarnholdProject::PaletteIndex(static_cast<std::uint8_t>(c))];
            const QColor want(static_cast<int>(Gfx::RedOf(rgb)), static_cast<int>(Gfx::GreenOf(rgb)),
                              static_cast<int>(Gfx::BlueOf(rgb)));
            // Mismatches are counted rather than expected one by one, so a wrong preview gives a
            // single failure with a total.
            differ += shown.pixelColor(at + QPoint(x, y)) != want;
        }
    // Without this a model that draws nothing would pass the comparison with zero differences.
    EXPECT_GT(drawn, 0);
    EXPECT_EQ(differ, 0) << "of " << drawn << " pixels";
}

// original is the generated ROM as read before each test. The tests change copies inside a
// DemoProject, which leaves original usable as the base of every prediction.
class BattleEditor : public ::testing::Test {
protected:
    void SetUp() override
    {
        UiTest::App();
        original = ReadBytes(TextFixture::Generated() + "/game.nes");
    }
    // Opens the battle editor on the project and returns the code its dialog ended with. The
    // driver is queued before DoModal, because DoModal returns only after the dialog has ended;
    // the drive function must therefore finish by closing it, with OK or Cancel.
    int RunEditor(CVarnholdProject& project, const std::function<void(CBattle&, Gui::Dialog&)>& drive)
    {
        CBattle editor;
        editor.m_proj = &project;
        ui.Drive(IDD_BATTLE, [&](Gui::Dialog& d) { drive(editor, d); });
        return editor.DoModal();
    }
    // Plays one case from the prepared files to the saved result and returns a whole ROM image in
    // both modes: the working ROM as written, or the image rebuilt from the assembly sources. That
    // lets both edit tests compare against the same prediction.
    Bytes RunCase(const Case& c, bool assembly)
    {
        DemoProject demo(assembly, [&](const std::string& folder) {
            if (c.setup.empty())
                return;
            const bool a = assembly;
            const std::string file = a ? folder + "/asm/bin/0B_8400_battleformations.bin" : folder + "/Demo.work.nes";
            // In the assembly project the battle data is a file of its own that starts at this
            // offset of the image. With a base of 0x100, a setup offset of 0x120 would be byte
            // 0x20 of the file. The ROM project needs no shift, hence 0.
            const long long base = a ? Ini::ReadHex(folder + "/DemoAsm.values", "BINBATTLEFORMATIONS_OFFSET") : 0;
            Bytes bytes = ReadBytes(file);
            // at() throws for an offset outside the file. One below the base is caught too, since
            // the negative difference becomes a huge unsigned index.
            for (const auto& [at, b] : c.setup)
                bytes.at(at - base) = static_cast<std::uint8_t>(b);
            WriteBytes(file, bytes);
        });
        const int result = RunEditor(demo.project, [&](CBattle&, Gui::Dialog& d) {
            // The battle is selected first, because the actions work on the battle on show.
            ClickRow(d, IDC_BATTLELIST, c.battle);
            for (const Action& x : c.actions)
                Act(d, x);
            Click(d, IDOK);
            EXPECT_TRUE(d.IsEnded());
        });
        EXPECT_EQ(result, IDOK);
        return assembly ? demo.Rebuild() : demo.WorkRom();
    }
    // Setup goes in first and the expected bytes second, so where both name an offset the saved
    // value wins.
    Bytes Predicted(const Case& c) const
    {
        Bytes p = original;
        for (const auto& [at, b] : c.setup)
            p[at] = static_cast<std::uint8_t>(b);
        for (const auto& [at, b] : c.after)
            p[at] = static_cast<std::uint8_t>(b);
        return p;
    }

    // What the scripted interface reports through this callback becomes a test failure.
    Gui::ScriptedUi ui{[](const std::string& m) { ADD_FAILURE() << m; }};
    Bytes original;
};

TEST_F(BattleEditor, EachEditCaseSavesTheGeneratorsBytesInTheRomProject)
{
    // An empty or cut table would let the loop pass without testing much, so a minimum is demanded
    // first.
    ASSERT_GE(Cases().size(), 10u);
    for (const Case& c : Cases()) {
        SCOPED_TRACE(c.name);
        // A case that expects no change would also pass if the save did nothing.
        EXPECT_FALSE(c.after.empty());
        // The whole image is compared, so a byte written beside the right one fails the case.
        EXPECT_EQ(RunCase(c, false), Predicted(c));
    }
}

TEST_F(BattleEditor, EachEditCaseRebuildsToTheGeneratorsBytesInTheAssemblyProject)
{
    for (const Case& c : Cases()) {
        SCOPED_TRACE(c.name);
        const Bytes built = RunCase(c, true);
        // Sizes are checked first, so an image built too long or too short is reported as that and
        // not as a byte difference.
        ASSERT_EQ(built.size(), original.size());
        EXPECT_EQ(built, Predicted(c));
    }
}

// Every battle shown and stored again, then saved: no file of either project changes. One battle
// of each kind of layout is shot on the way.
TEST_F(BattleEditor, BrowsingEveryBattleAndSavingChangesNoFile)
{
    for (bool assembly : {false, true}) {
        SCOPED_TRACE(assembly ? "assembly" : "rom");
        DemoProject demo(assembly);
        // Taken after the project is set up, so files written by the setup do not count as
        // changes.
        const auto before = Files(demo.folder);
        const long long battles = Ini::ReadHex(demo.project.ValuesPath, "BATTLE_OFFSET");
        RunEditor(demo.project, [&](CBattle& e, Gui::Dialog& d) {
            // Keyed by formation type. An entry is erased once its picture is taken, so the
            // preview check and the screenshot happen for the first battle of each listed type
            // only.
            std::map<int, std::string> shots = {
                {0, "IDD_BATTLE_9small"}, {2, "IDD_BATTLE_mix"}, {3, "IDD_BATTLE_fiend"}, {4, "IDD_BATTLE_chaos"}};
            for (int b = 0; b < 128; ++b) {
                ClickRow(d, IDC_BATTLELIST, b);
                ASSERT_EQ(e.cur_battle, b);
                // A battle record has 16 bytes and the high half of the first is the formation
                // type: battle 3 starts 48 bytes into the table, and a first byte of 0x25 means
                // type 2. The untouched ROM is read, so the editor is not checked against itself.
                const int type = original[battles + 16 * b] >> 4;
                for (int t = 0; t < 5; ++t)
                    EXPECT_EQ(e.Get<Gui::Button>(kTypeIds[t]).GetCheck(), t == type ? 1 : 0) << b;
                if (!assembly && shots.count(type)) {
                    ExpectPreviewShown(e, d);
                    UiTest::Shoot(d, shots[type]);
                    shots.erase(type);
                }
            }
            // Save and OK are both pressed, so saving with the dialog left open and saving on the
            // way out are both covered.
            Click(d, IDC_SAVE);
            Click(d, IDOK);
        });
        // The comparison sits inside EXPECT_TRUE, so a failure does not print the content of every
        // file.
        EXPECT_TRUE(Files(demo.folder) == before) << "no file changed";
    }
}

TEST_F(BattleEditor, TheFormationSwitchStoresAndShowsTheFormationsQuantities)
{
    DemoProject demo(false, [](const std::string& folder) {
        Bytes rom = ReadBytes(folder + "/Demo.work.nes");
        const long long b = Ini::ReadHex(folder + "/Demo.values", "BATTLE_OFFSET") + 16 * 20;
        // Each quantity byte holds the minimum in its high half and the maximum in its low half.
        // Bytes 6 to 9 are the four slots of formation 1, bytes 14 and 15 the two slots of
        // formation 2. All twelve digits differ, so a value taken from the wrong place is noticed.
        rom[b + 6] = 0x12;
        rom[b + 7] = 0x34;
        rom[b + 8] = 0x56;
        rom[b + 9] = 0x78;
        rom[b + 14] = 0x9A;
        rom[b + 15] = 0xBC;
        WriteBytes(folder + "/Demo.work.nes", rom);
    });
    const long long b = Ini::ReadHex(demo.project.ValuesPath, "BATTLE_OFFSET") + 16 * 20;
    RunEditor(demo.project, [&](CBattle& e, Gui::Dialog& d) {
        ClickRow(d, IDC_BATTLELIST, 20);
        // Slot 4 of formation 1 is byte 9, 0x78, whose low half is 8.
        EXPECT_EQ(e.Get<Gui::Edit>(IDC_QTYMAX_4).GetText(), "8");
        // Turns byte 6 from 0x12 into 0x32, but only once the formation is stored.
        TypeInto(d, IDC_QTYMIN_1, "3");
        // the formation on show again: nothing stored
        Click(d, IDC_FORM1);
        EXPECT_EQ(e.m_proj->GetRomByte(b + 6), 0x12);
        Click(d, IDC_FORM2);
        EXPECT_EQ(e.m_proj->GetRomByte(b + 6), 0x32) << "formation 1 stored on leaving it";
        // Formation 2 starts with byte 14, 0x9A: minimum 9. Its second slot is byte 15, 0xBC,
        // whose low half 0xC shows as 12.
        EXPECT_EQ(e.Get<Gui::Edit>(IDC_QTYMIN_1).GetText(), "9");
        EXPECT_EQ(e.Get<Gui::Edit>(IDC_QTYMAX_2).GetText(), "12");
        // Formation 2 has no quantities for slots 3 and 4, so their fields must be blank and their
        // controls disabled. Left as they were, they would offer the values of formation 1 for
        // editing.
        for (int s = 2; s < 4; ++s) {
            EXPECT_EQ(e.Get<Gui::Edit>(kMinIds[s]).GetText(), "");
            EXPECT_EQ(e.Get<Gui::Edit>(kMaxIds[s]).GetText(), "");
            for (int id :
                 {kMinIds[s], kMaxIds[s], kEnemyIds[s], kPalAIds[s], kPalBIds[s], kPicIds[s][0], kPicIds[s][3]})
                EXPECT_FALSE(e.Get<Gui::Control>(id).IsEnabled()) << id;
        }
        EXPECT_TRUE(e.Get<Gui::Control>(IDC_QTYMIN_2).IsEnabled());
        UiTest::Shoot(d, "IDD_BATTLE_formation2");
        TypeInto(d, IDC_QTYMAX_1, "20");
        Click(d, IDC_SAVE);
        // A maximum has four bits, so the typed 20 is limited to 15 and 0x9A becomes 0x9F.
        EXPECT_EQ(e.m_proj->GetRomByte(b + 14), 0x9F);
        // The blank fields of slots 3 and 4 must not be stored as zeros while formation 2 is on
        // show.
        EXPECT_EQ(e.m_proj->GetRomByte(b + 8), 0x56) << "bytes 8 and 9 stay";
        EXPECT_EQ(e.m_proj->GetRomByte(b + 9), 0x78);
        Click(d, IDC_FORM1);
        // Byte 8 is still 0x56, so its minimum comes back as 5.
        EXPECT_EQ(e.Get<Gui::Edit>(IDC_QTYMIN_3).GetText(), "5");
        EXPECT_TRUE(e.Get<Gui::Control>(IDC_ENEMY4).IsEnabled());
        Click(d, IDCANCEL);
    });
}

TEST_F(BattleEditor, SwatchesChangePalettesAndPatternTablesOpensTheSubEditors)
{
    DemoProject demo(false, [](const std::string& folder) {
        Bytes rom = ReadBytes(folder + "/Demo.work.nes");
        const long long b = Ini::ReadHex(folder + "/Demo.values", "BATTLE_OFFSET") + 16 * 30;
        rom[b + 0] = 0x05; // 9 Small, pattern table 5; a fiend later
        rom[b + 1] = 0x00;
        rom[b + 13] = 0x00; // every slot on palette 1
        // Bytes 10 and 11 are the numbers of the battle's two palettes, shown in hex between
        // brackets.
        rom[b + 10] = 0x07;
        rom[b + 11] = 0x41; // past the 64 palettes
        WriteBytes(folder + "/Demo.work.nes", rom);
    });
    const long long palettes = Ini::ReadHex(demo.project.ValuesPath, "BATTLEPALETTE_OFFSET");
    RunEditor(demo.project, [&](CBattle& e, Gui::Dialog& d) {
        ClickRow(d, IDC_BATTLELIST, 30);
        EXPECT_EQ(e.Get<Gui::Control>(IDC_PALETTE1).GetText(), "[07]");
        EXPECT_EQ(e.Get<Gui::Control>(IDC_PALETTE2).GetText(), "[41]");
        // x 0, 16 and 47 of swatch 1 pick colours 1, 2 and 3 of palette 7
        const int offsets[3] = {0, 16, 47};
        for (int k = 0; k < 3; ++k) {
            // Stays null if the click opens no picker, which the check after the click then
            // reports.
            std::uint8_t* target = nullptr;
            // Every click that opens a dialog needs its own driver, queued before the click.
            ui.Drive(IDD_NESPALETTE, [&](Gui::Dialog& picker) {
                target = static_cast<CNESPalette&>(picker).m_target;
                *target = static_cast<std::uint8_t>(0x11 + k);
                picker.EndDialog(IDOK);
            });
            Gui::UserInput::MouseClick(d, QPoint(e.m_swatch1.left + offsets[k], e.m_swatch1.top + 3));
            ASSERT_NE(target, nullptr);
            // A palette has 4 bytes and its colour 0 is not offered, so colour 1 of palette 7 is
            // at 4 * 7 + 1 = 29 and the last click, k = 2, must reach 31. The picker gets the
            // address of the ROM byte itself, so what it writes is already in the project.
            EXPECT_EQ(target, &e.m_proj->ROM[palettes + 4 * 7 + 1 + k]);
        }
        // the pictures are rebuilt after a pick only: a cancelled one leaves them, even over a changed byte
        const Gfx::Surface before = e.SlotImages(0).Image(0);
        ui.Drive(IDD_NESPALETTE, [&](Gui::Dialog& picker) {
            // x 20 of the swatch falls on colour 2, so the target points there, and offsets -1, 0
            // and 1 reach all three colours of the palette.
            for (int c = 1; c <= 3; ++c)
                *(static_cast<CNESPalette&>(picker).m_target + c - 2) = 0x30;
            picker.EndDialog(IDCANCEL);
        });
        Gui::UserInput::MouseClick(d, QPoint(e.m_swatch1.left + 20, e.m_swatch1.top + 3));
        EXPECT_TRUE(e.SlotImages(0).Image(0) == before);
        // This picker changes nothing and just ends with OK. The pictures still differ afterwards,
        // because the rebuild now reads the 0x30 bytes the cancelled picker left behind.
        ui.Drive(IDD_NESPALETTE, [&](Gui::Dialog& picker) { picker.EndDialog(IDOK); });
        Gui::UserInput::MouseClick(d, QPoint(e.m_swatch1.left + 20, e.m_swatch1.top + 3));
        EXPECT_FALSE(e.SlotImages(0).Image(0) == before);
        // palette 0x41 names no palette: its swatches open nothing (no driver is queued)
        Gui::UserInput::MouseClick(d, QPoint(e.m_swatch2.left + 5, e.m_swatch2.top + 3));
        Click(d, IDC_TYPE4);

        // Change Palette 1: the picker starts on 7, the choice becomes palette 1
        ui.Drive(IDD_BATTLEPALETTES, [&](Gui::Dialog& picker) {
            auto& p = static_cast<CBattlePalettes&>(picker);
            EXPECT_EQ(p.m_startPalette, 7);
            p.m_chosenPalette = 0x1C;
            picker.EndDialog(IDOK);
        });
        Click(d, IDC_CHANGEPAL1);
        EXPECT_EQ(e.m_palette1, 0x1C);
        EXPECT_EQ(e.Get<Gui::Control>(IDC_PALETTE1).GetText(), "[1C]");

        // Edit Pattern Tables saves first, then opens on the table with the fiend's kind
        const int kinds[4] = {1, 3, 2, 4};
        // The picture kind does not follow the order of the buttons: picture B opens kind 3 and
        // picture C kind 2.
        for (int pic = 0; pic < 4; ++pic) {
            Click(d, kPicIds[0][pic]);
            ui.Drive(IDD_BATTLEPATTERNTABLES, [&, pic](Gui::Dialog& sub) {
                auto& p = static_cast<CBattlePatternTables&>(sub);
                // The low half of the record's first byte, 0x05, is the pattern table.
                EXPECT_EQ(p.patternTable, 5);
                EXPECT_EQ(p.pictureKind, kinds[pic]);
                EXPECT_EQ(p.palette1, 0x1C);
                EXPECT_EQ(p.palette2, 0x41);
                sub.EndDialog(IDCANCEL);
            });
            Click(d, IDC_EDITGRAPHIC);
        }
        // Each sub-editor was cancelled, so the file can match the ROM in memory only through the
        // save made on opening it.
        EXPECT_EQ(ReadBytes(demo.project.WorkRomPath), e.m_proj->ROM) << "saved before the sub-editor opened";
        // The last two layouts have one kind each, whichever picture is selected: 5 for the fifth
        // type and 0 for the first.
        Click(d, IDC_TYPE5);
        ui.Drive(IDD_BATTLEPATTERNTABLES, [&](Gui::Dialog& sub) {
            EXPECT_EQ(static_cast<CBattlePatternTables&>(sub).pictureKind, 5);
            sub.EndDialog(IDCANCEL);
        });
        Click(d, IDC_EDITGRAPHIC);
        Click(d, IDC_TYPE1);
        ui.Drive(IDD_BATTLEPATTERNTABLES, [&](Gui::Dialog& sub) {
            EXPECT_EQ(static_cast<CBattlePatternTables&>(sub).pictureKind, 0);
            sub.EndDialog(IDCANCEL);
        });
        Click(d, IDC_EDITGRAPHIC);
        Click(d, IDCANCEL);
    });
}

TEST_F(BattleEditor, AFailedSaveOpensNoPatternTablesEditorAndKeepsTheEditor)
{
    DemoProject demo(true);
    RunEditor(demo.project, [&](CBattle& e, Gui::Dialog& d) {
        // Removed only after the editor has started, so it is the save that fails and not the
        // load.
        std::filesystem::remove(demo.folder + "/asm/bank_07.dat");
        TypeInto(d, IDC_SUPRISED, "9");
        // Answers the error message. It must be queued before the click, because the message
        // appears while the click is being handled.
        ui.Prompts().AnswerMessageBox(IDOK);
        Click(d, IDC_EDITGRAPHIC); // no driver: the sub-editor must not open
        EXPECT_FALSE(d.IsEnded());
        // The typed value has to survive the failed save, or the user would lose the edit.
        EXPECT_EQ(e.Get<Gui::Edit>(IDC_SUPRISED).GetText(), "9");
        Click(d, IDCANCEL);
    });
}

TEST_F(BattleEditor, SettingsMessagesAndTheUsageView)
{
    for (bool on : {true, false}) {
        SCOPED_TRACE(on ? "usage on" : "usage off");
        DemoProject demo(false, [on](const std::string& folder) { SetViewUsage(folder, "Demo", on); });
        RunEditor(demo.project, [&](CBattle& e, Gui::Dialog& d) {
            EXPECT_EQ(e.ViewUsage, on);
            EXPECT_EQ(e.UsageWin() != nullptr, on);
            EXPECT_EQ(e.Get<Gui::Control>(IDC_ENEMY_VIEW_USAGE).IsVisible(), on);
            if (on) {
                ClickRow(d, IDC_BATTLELIST, 5);
                CDataListDialog& w = e.UsageWin()->Window();
                EXPECT_EQ(w.GetWindowText(), "Where is battle 05 used?");
                // With the view on, the usage window exists from the start but stays hidden until
                // its button is pressed.
                EXPECT_FALSE(w.Window()->isVisible());
                Click(d, IDC_ENEMY_VIEW_USAGE);
                EXPECT_TRUE(w.Window()->isVisible());
                EXPECT_EQ(e.Usage().Lines().size(),
                          static_cast<std::size_t>(w.Get<Gui::ListBox>(IDC_LISTBOX).GetCount()));
                EXPECT_FALSE(e.Usage().Lines().empty());
                UiTest::Shoot(w.Window(), "IDD_BATTLE_usage");
                ClickRow(d, IDC_BATTLELIST, 6);
                // The open window has to follow the selection, or it would show the uses of the
                // battle before.
                EXPECT_EQ(w.GetWindowText(), "Where is battle 06 used?");
            }
            // the setting flips; the message says when it counts
            ui.Drive(IDD_BATTLE_SETTINGS, [](Gui::Dialog& s) {
                Click(s, IDC_BATTLESTGS_CHECK_VIEWUSAGE);
                Click(s, IDOK);
            });
            ui.Prompts().AnswerMessageBox(IDOK);
            Click(d, IDC_BATTLE_SETTINGS);
            const auto texts = ui.Prompts().MessageTexts();
            // Guards the call of back() below, which is not allowed on an empty list.
            ASSERT_FALSE(texts.empty());
            EXPECT_EQ(texts.back(), on ? "View Usage will be hidden when you restart the editor."
                                       : "View Usage will be available when you restart the editor.");
            EXPECT_EQ(e.ViewUsage, on) << "the running editor keeps its view";
            Click(d, IDCANCEL);
        });
    }
}

// A table the editor reads that lies outside the image, or a record too small, ends the start
// naming its value; nothing is read outside the image.
TEST_F(BattleEditor, TablesOutsideTheImageEndTheStartNamingTheValue)
{
    // prepare damages the project's files before they are loaded, and value is the name the error
    // message must contain.
    struct Hostile {
        const char* name;
        std::function<void(const std::string& folder)> prepare;
        const char* value;
    };
    const std::vector<Hostile> cases = {
        {"a short working ROM",
         [](const std::string& folder) {
             Bytes rom = ReadBytes(folder + "/Demo.work.nes");
             // Cuts the image short enough that the battle table no longer fits in it.
             rom.resize(0x2C500);
             WriteBytes(folder + "/Demo.work.nes", rom);
         },
         "BATTLE_OFFSET"},
        {"records of 12 bytes",
         [](const std::string& folder) { Ini::WriteString(folder + "/Demo.values", "BATTLE_BYTES", "value", "0x0C"); },
         "BATTLE_BYTES"},
        {"a fiend table past the end",
         [](const std::string& folder) {
             Ini::WriteString(folder + "/Demo.values", "FIENDDRAW_TABLE", "value", "0x3FFF0");
         },
         "FIENDDRAW_TABLE"},
    };
    for (const Hostile& h : cases) {
        SCOPED_TRACE(h.name);
        DemoProject demo(false, h.prepare);
        ui.Prompts().AnswerMessageBox(IDOK);
        // Started without a driver, since the load fails before there is a dialog to drive.
        CBattle editor;
        editor.m_proj = &demo.project;
        EXPECT_EQ(editor.DoModal(), IDABORT);
        const auto texts = ui.Prompts().MessageTexts();
        ASSERT_FALSE(texts.empty());
        // rfind with position 0 tests how the text begins: it gives 0 for a match at the start and
        // npos otherwise.
        EXPECT_EQ(texts.back().rfind("Failed to load game data:\n", 0), 0u) << texts.back();
        EXPECT_NE(texts.back().find(h.value), std::string::npos) << texts.back();
    }
}

TEST_F(BattleEditor, EditLabelRenamesTheBattleAndThePatternTable)
{
    DemoProject demo(false);
    RunEditor(demo.project, [&](CBattle& e, Gui::Dialog& d) {
        ClickRow(d, IDC_BATTLELIST, 3);
        ui.Drive(IDD_NEWLABEL, [](Gui::Dialog& rename) {
            TypeInto(rename, IDC_LABEL, "Imps at the bridge");
            Click(rename, IDOK);
        });
        Click(d, IDC_EDITBATLABEL);
        EXPECT_EQ(e.Get<Gui::ListBox>(IDC_BATTLELIST).GetText(3), "Imps at the bridge");
        // Replacing the text of a list row must not lose the selection.
        EXPECT_EQ(e.Get<Gui::ListBox>(IDC_BATTLELIST).GetCurSel(), 3);
        PickItem(d, IDC_PATTERNTABLES, 2);
        ui.Drive(IDD_NEWLABEL, [](Gui::Dialog& rename) {
            TypeInto(rename, IDC_LABEL, "Goblins");
            Click(rename, IDOK);
        });
        Click(d, IDC_EDITPATLABEL);
        EXPECT_EQ(e.Get<Gui::ComboBox>(IDC_PATTERNTABLES).GetLBText(2), "Goblins");
        Click(d, IDCANCEL);
    });
    // The editor was left with Cancel, so finding the labels in the file shows that a rename is
    // written at once and does not wait for a save. The key is the row number.
    EXPECT_EQ(Ini::ReadString(demo.project.StringsPath, "BATTLELABELS", "3", ""), "Imps at the bridge");
    EXPECT_EQ(Ini::ReadString(demo.project.StringsPath, "PATTERNTABLELABELS", "2", ""), "Goblins");
}

// The usage regions of an assembly project are read only while the usage view is on.
TEST_F(BattleEditor, WithTheUsageViewOffAnAssemblyProjectReadsNoUsageInclude)
{
    // The two files are removed before the project loads. An editor that still read the usage data
    // would fail to start here.
    DemoProject demo(true, [](const std::string& folder) {
        SetViewUsage(folder, "DemoAsm", false);
        std::filesystem::remove(folder + "/asm/bank_04.dat");
        std::filesystem::remove(folder + "/asm/bin/0B_8000_battledomaindata.bin");
    });
    RunEditor(demo.project, [&](CBattle& e, Gui::Dialog& d) {
        EXPECT_EQ(e.cur_battle, 0);
        EXPECT_FALSE(e.ViewUsage);
        EXPECT_EQ(e.UsageWin(), nullptr);
        EXPECT_FALSE(e.Get<Gui::Control>(IDC_ENEMY_VIEW_USAGE).IsVisible());
        Click(d, IDCANCEL);
    });
    // with the view on, the same project misses them
    SetViewUsage(demo.folder, "DemoAsm", true);
    ui.Prompts().AnswerMessageBox(IDOK);
    CBattle editor;
    editor.m_proj = &demo.project;
    // The same folder now fails, which shows that the files do matter once the view is on.
    EXPECT_EQ(editor.DoModal(), IDABORT);
}

TEST_F(BattleEditor, FormatUseDataWritesTheFourLineFormsAndRefusesOthers)
{
    DemoProject demo(false);
    using Characters::sUseData;
    using Characters::UseDataType;
    // The slot counts from 0 and is printed from 1, so 2 becomes "Slot 3".
    sUseData ow{UseDataType::Overworld, 9, 5, 2, 2, 16, 1, 1};
    EXPECT_EQ(CBattle::FormatUseData(demo.project, ow), "Overworld 1,1 \tSlot 3 \tF2");
    sUseData sprite{UseDataType::SpriteDialogue, 0x1A, 5, -1, 1, 0, 0, 0};
    EXPECT_NE(CBattle::FormatUseData(demo.project, sprite).find("Sprite 1A "), std::string::npos);
    // A slot of -1 leaves its column blank but keeps the tab, so the formation stays in the same
    // column. The tile position is printed in hex.
    sUseData square{UseDataType::SpikedSquare, 0, 5, -1, 1, 0, 0x1F, 0x2A};
    EXPECT_NE(CBattle::FormatUseData(demo.project, square).find(" [Tile 1F,2A] \t \tF1"), std::string::npos);
    // The cast makes a value outside the known types, which must be refused rather than printed as
    // one of them.
    sUseData bad{static_cast<UseDataType>(9), 0, 0, 0, 1, 0, 0, 0};
    try {
        CBattle::FormatUseData(demo.project, bad);
        ADD_FAILURE() << "no throw";
    } catch (const std::runtime_error& ex) {
        EXPECT_STREQ(ex.what(), "Unknown UseData type 9");
    }
}

} // namespace
