// The weapon, armor and special attack editors offscreen over both demo projects, driven through
// their controls: every record shows as the generator wrote it, each edit case leaves its bytes and
// nothing else (the assembly project rebuilt with ca65/ld65), stepping through every record and
// saving changes no file, and the weapon's colour strip, preview, labels and graphic editor hook.
#include "editors/maps/WepMagGraphic.h"
#include "editors/text_items/Armor.h"
#include "editors/text_items/Attack.h"
#include "editors/text_items/Weapon.h"

#include "core/ini_functions.h"
#include "item_editor_fixture.h"
#include "platform/os/ProcessRunner.h"
#include "platform/ui/button.h"
#include "platform/ui/combo_box.h"
#include "platform/ui/edit.h"
#include "platform/ui/list_box.h"
#include "platform/ui/scripted_ui.h"
#include "platform/ui/user_input.h"
#include "project/VarnholdProject.h"
#include "res/resource_editors.h"
#include "res/resource_subeditors.h"
#include "res/shared_resids.h"
#include "tests/platform_ui/ui_test_support.h"
#include "text_fixture.h"

#include <QWidget>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>

using namespace ItemFixture;
using Gui::UserInput::Click;

namespace {

// One user action of a case. Expect() fills it from an E row and Act() turns it into a typed text,
// a list pick or a click. The field name decides which of the two values counts: text for the
// names listed as typed in Expect(), n for the others.
struct Edit {
    std::string field;
    std::string text; // a typed text
    int n = -1;       // a row, a box, a column
};

// A scenario for one dialog: select the record, apply the edits in order, press OK. The keys of
// both maps are offsets into the whole ROM image. setup holds bytes planted before the project
// opens, after the bytes that the save must leave, and RunCase() and Predicted() must apply the
// same setup for the comparison to mean anything.
struct Case {
    std::string editor, name;
    int record = 0;
    std::vector<Edit> edits;
    std::map<long long, int> setup;
    std::map<long long, int> after;
};

// The parsed output of the Python script. The weapon, armor and attack rows keep their tag in
// column 0, so column 1 is the record number and the checks below count their columns from there.
struct Expected {
    std::vector<std::vector<std::string>> weapons, armor, attacks;
    std::vector<Case> cases;
    // Four tiles make one graphic, so quarter q of graphic g is at index 4 * g + q.
    std::vector<std::string> tiles; // 64 pixel digits each
};

// Empty fields between two tabs are kept, but an empty one at the end of the line is dropped, and
// an empty line gives no fields at all. Callers must therefore test for an empty result before
// they look at f[0].
std::vector<std::string> Split(const std::string& line)
{
    std::vector<std::string> f;
    std::istringstream in(line);
    for (std::string x; std::getline(in, x, '\t');)
        f.push_back(x);
    return f;
}

// Decodes pairs of hex digits, so "3432" becomes "42". A lone "-" stands for the empty text,
// because Split() would drop an empty last column. An odd last digit is ignored, and a pair that
// does not start with a hex digit makes stoi throw.
std::string Text(const std::string& hex)
{
    std::string out;
    if (hex == "-")
        return out;
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2)
        out.push_back(static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16)));
    return out;
}

// Runs the script on the first call and hands the same parsed result to every later caller in the
// process. If the script fails, the exception leaves the static uninitialised and the next call
// tries again.
const Expected& Expect()
{
    static const Expected e = [] {
        Expected x;
        const std::string tsv = TextFixture::Generated() + "/equipment_dialogs.tsv";
        Os::ProcessRequest request;
        request.program = TOLVANE_PYTHON;
        request.args = {TOLVANE_SOURCE_DIR "/tests/editors/text_items/expect_equipment.py",
                        TextFixture::Generated() + "/game.json"};
        request.stdout_path = tsv;
        request.timeout_ms = 60000;
        const Os::ProcessResult result = Os::RunProcess(request);
        // Thrown rather than reported with an EXPECT, since the caller needs a reference to real
        // data; with empty lists the loops over cases and records would pass without checking
        // anything.
        if (!result.started || result.timed_out || result.exit_code != 0)
            throw std::runtime_error("expect_equipment.py failed");
        std::ifstream in(tsv);
        for (std::string line; std::getline(in, line);) {
            const auto f = Split(line);
            if (f.empty())
                continue;
            // The order of rows matters: a C row opens a case, and the E, P and D rows after it
            // attach to the last case opened. One of these before the first C row would call
            // back() on an empty vector.
            if (f[0] == "W")
                x.weapons.push_back(f);
            else if (f[0] == "R")
                x.armor.push_back(f);
            else if (f[0] == "T")
                x.attacks.push_back(f);
            else if (f[0] == "C")
                x.cases.push_back({f.at(1), Text(f.at(2)), std::stoi(f.at(3)), {}, {}, {}});
            else if (f[0] == "E") {
                Edit edit{f.at(1), "", -1};
                // These fields carry hex text, the others a decimal number. "mode" belongs here
                // although it ends in a click, because its value is a word that Act() compares
                // with "ailment".
                static const std::vector<std::string> typed = {"hit",     "damage", "crit",     "evade",
                                                               "defense", "price",  "accuracy", "mode"};
                if (std::find(typed.begin(), typed.end(), edit.field) != typed.end())
                    edit.text = Text(f.at(2));
                else
                    edit.n = std::stoi(f.at(2));
                x.cases.back().edits.push_back(edit);
            } else if (f[0] == "P")
                x.cases.back().setup[std::stoll(f.at(1))] = std::stoi(f.at(2));
            else if (f[0] == "D")
                x.cases.back().after[std::stoll(f.at(1))] = std::stoi(f.at(3));
            else if (f[0] == "G")
                x.tiles.push_back(f.at(2));
        }
        return x;
    }();
    return e;
}

// IDC_EFF1 stands apart from IDC_EFF2..IDC_EFF8
int EffectId(int k)
{
    // k = 0 gives IDC_EFF1, k = 1 gives IDC_EFF2 and k = 7 gives IDC_EFF8. Adding k to IDC_EFF1
    // would reach the wrong controls.
    return k == 0 ? IDC_EFF1 : IDC_EFF2 + k - 1;
}

int N(const std::vector<std::string>& f, std::size_t i)
{
    // at() makes a row with too few columns throw, which fails the test instead of reading past
    // the end.
    return std::stoi(f.at(i));
}

// Shared ground of the tests: Run() opens one editor under a script, RunCase() plays a whole case
// on a new project and returns the resulting image, and Predicted() computes the image it should
// equal.
class EquipmentEditors : public ::testing::Test {
protected:
    void SetUp() override
    {
        UiTest::App();
        // The unedited image that Predicted() patches. The dialogs work on the copy in the demo
        // project's folder, so this one stays the baseline.
        original = ReadBytes(TextFixture::Generated() + "/game.nes");
    }
    // The editor lives only for this call, so a script must not keep references to it. prepare
    // runs before the dialog opens and is the place to set hooks; the return value is the dialog's
    // end code.
    template <class Editor>
    int Run(CVarnholdProject& project, int dialog, const std::function<void(Editor&, Gui::Dialog&)>& drive,
            const std::function<void(Editor&)>& prepare = {})
    {
        Editor editor;
        editor.m_proj = &project;
        if (prepare)
            prepare(editor);
        // The script has to be registered first, because DoModal() returns only after the dialog
        // has ended.
        ui.Drive(dialog, [&](Gui::Dialog& d) { drive(editor, d); });
        return editor.DoModal();
    }
    static int DialogOf(const std::string& editor)
    {
        return editor == "weapons" ? IDD_WEAPON : editor == "armor" ? IDD_ARMOR : IDD_ATTACK;
    }
    static int ListOf(const std::string& editor)
    {
        return editor == "weapons" ? IDC_WEAPONLIST : editor == "armor" ? IDC_ARMORLIST : IDC_ATTACKLIST;
    }
    // The user's edit, through the controls.
    static void Act(Gui::Dialog& d, const std::string& editor, const Edit& e, CWeapon* weapon)
    {
        // "crit" and "accuracy" share IDC_UNKNOWN without a clash, since one belongs to the weapon
        // dialog and the other to the attack dialog.
        static const std::map<std::string, int> fields = {
            {"hit", IDC_HIT},     {"crit", IDC_UNKNOWN},     {"evade", IDC_EVADE},  {"defense", IDC_DEF},
            {"price", IDC_PRICE}, {"accuracy", IDC_UNKNOWN}, {"damage", IDC_DAMAGE}};
        if (e.field == "mode")
            Click(d, e.text == "ailment" ? IDC_EFF_EFFECT : IDC_EFF_DAMAGE);
        else if (fields.count(e.field))
            TypeInto(d, fields.at(e.field), e.text);
        else if (e.field == "spell")
            PickItem(d, IDC_SPELLCAST, e.n);
        else if (e.field == "graphic")
            PickItem(d, IDC_GFX, e.n);
        else if (e.field == "colour") {
            ASSERT_NE(weapon, nullptr);
            // The strip has 16 pixels to a column, and the extra 5 puts the press inside the
            // column rather than on its edge: column 2 is pressed at left + 37.
            Gui::UserInput::MouseClick(d,
                                       QPoint(weapon->palettestrip.left + 16 * e.n + 5, weapon->palettestrip.top + 5));
        } else if (e.field == "element")
            Click(d, IDC_ELEM1 + e.n);
        else if (e.field == "category")
            Click(d, IDC_CAT1 + e.n);
        else if (e.field == "resist")
            Click(d, IDC_DEF1 + e.n);
        else if (e.field == "ailment")
            Click(d, EffectId(e.n));
        else if (e.field == "use")
            Click(d, IDC_USE1 + e.n);
        else if (e.field == "target")
            Click(d, IDC_TARGET);
        else
            FAIL() << e.field;
        (void)editor;
    }
    // Where a record byte of a case lies in the assembly project: the include holding it.
    static void SetupAsm(const std::string& folder, const Case& c)
    {
        // The offsets in the values file count from the start of the ROM image and the include
        // starts at its table, so the table's offset is subtracted: a setup byte at WEAPON_OFFSET
        // + 8 is byte 8 of the weapon include. Attacks lie inside the magic include, hence
        // MAGIC_OFFSET as their base.
        const std::string values = folder + "/DemoAsm.values";
        const auto [file, base] =
            c.editor == "weapons" ? std::pair{"/asm/bin/0C_8000_weapondata.bin", Ini::ReadHex(values, "WEAPON_OFFSET")}
            : c.editor == "armor" ? std::pair{"/asm/bin/0C_8140_armordata.bin", Ini::ReadHex(values, "ARMOR_OFFSET")}
                                  : std::pair{"/asm/bin/0C_81E0_magicdata.bin", Ini::ReadHex(values, "MAGIC_OFFSET")};
        Bytes bin = ReadBytes(folder + file);
        for (const auto& [at, b] : c.setup)
            bin.at(at - base) = static_cast<std::uint8_t>(b);
        WriteBytes(folder + file, bin);
    }
    // Plays one case from a new project to the saved image. Every case gets its own DemoProject,
    // so no edit of one case can reach the next.
    Bytes RunCase(const Case& c, bool assembly)
    {
        // The setup goes in through the project's preparation callback, so that the bytes are in
        // the files before the editor loads them.
        DemoProject demo(assembly, [&](const std::string& folder) {
            if (c.setup.empty())
                return;
            if (assembly) {
                SetupAsm(folder, c);
                return;
            }
            // In a ROM project the setup offsets index the working ROM directly, with no base to
            // subtract.
            Bytes rom = ReadBytes(folder + "/Demo.work.nes");
            for (const auto& [at, b] : c.setup)
                rom[at] = static_cast<std::uint8_t>(b);
            WriteBytes(folder + "/Demo.work.nes", rom);
        });
        const auto drive = [&](Gui::Dialog& d, CWeapon* weapon) {
            // The record is selected before the edits, since they act on whatever record the
            // controls show.
            ClickRow(d, ListOf(c.editor), c.record);
            for (const Edit& e : c.edits)
                Act(d, c.editor, e, weapon);
            Click(d, IDOK);
            // A save that fails keeps the dialog open, so this catches it at the click that caused
            // it.
            EXPECT_TRUE(d.IsEnded());
        };
        int result = 0;
        if (c.editor == "weapons")
            result = Run<CWeapon>(demo.project, IDD_WEAPON, [&](CWeapon& w, Gui::Dialog& d) { drive(d, &w); });
        else if (c.editor == "armor")
            result = Run<CArmor>(demo.project, IDD_ARMOR, [&](CArmor&, Gui::Dialog& d) { drive(d, nullptr); });
        else
            result = Run<CAttack>(demo.project, IDD_ATTACK, [&](CAttack&, Gui::Dialog& d) { drive(d, nullptr); });
        EXPECT_EQ(result, IDOK);
        // The assembly editors save into the include files, so the project is built first to get
        // an image that can be compared with the same prediction.
        return assembly ? demo.Rebuild() : demo.WorkRom();
    }
    // The order of the loops matters where both maps name an offset: with 5 in setup and 7 in
    // after, the prediction is 7. As the whole image is compared, a stray write anywhere else
    // fails the case too.
    Bytes Predicted(const Case& c) const
    {
        Bytes p = original;
        for (const auto& [at, b] : c.setup)
            p[at] = static_cast<std::uint8_t>(b);
        for (const auto& [at, b] : c.after)
            p[at] = static_cast<std::uint8_t>(b);
        return p;
    }
    // Maps each path to its contents, so comparing two results finds added and deleted files as
    // well as changed ones.
    static std::map<std::string, Bytes> Files(const std::string& folder)
    {
        std::map<std::string, Bytes> all;
        for (const auto& e : std::filesystem::recursive_directory_iterator(folder))
            if (e.is_regular_file())
                all[e.path().string()] = ReadBytes(e.path().string());
        return all;
    }

    // A complaint from the scripted driver becomes a non-fatal failure of the running test.
    Gui::ScriptedUi ui{[](const std::string& m) { ADD_FAILURE() << m; }};
    Bytes original;
};

TEST_F(EquipmentEditors, EachEditCaseSavesTheGeneratorsBytesInTheRomProject)
{
    for (const Case& c : Expect().cases) {
        SCOPED_TRACE(c.editor + ": " + c.name);
        EXPECT_EQ(RunCase(c, false), Predicted(c));
    }
}

TEST_F(EquipmentEditors, EachEditCaseRebuildsToTheGeneratorsBytesInTheAssemblyProject)
{
    for (const Case& c : Expect().cases) {
        SCOPED_TRACE(c.editor + ": " + c.name);
        const Bytes built = RunCase(c, true);
        // A different size ends the whole test here, with the remaining cases left out.
        ASSERT_EQ(built.size(), original.size());
        EXPECT_EQ(built, Predicted(c));
    }
}

// Every record shown as the generator wrote it, then saved: no file changes.
TEST_F(EquipmentEditors, SteppingThroughEveryRecordShowsTheManifestAndSavesNoChange)
{
    const Expected& x = Expect();
    for (bool assembly : {false, true}) {
        SCOPED_TRACE(assembly ? "assembly" : "rom");
        DemoProject demo(assembly);
        // Taken before the first dialog opens and compared after the third closes, so a change by
        // any of the three editors shows.
        const auto before = Files(demo.folder);
        // Box k stands for bit k, lowest bit first: the value 0x05 expects boxes 0 and 2 ticked
        // and the other six clear. The id comes from a function because the ailment boxes do not
        // have consecutive ids.
        const auto checks = [](const std::function<int(int)>& id, int bits, Gui::Dialog& d) {
            for (int k = 0; k < 8; ++k)
                EXPECT_EQ(d.Get<Gui::Button>(id(k)).GetCheck(), (bits >> k) & 1) << "box " << k;
        };
        const auto from = [](int first) { return [first](int k) { return first + k; }; };
        // The permission word runs the other way round and is inverted: class 0 is bit 11, class
        // 11 is bit 0, and a set bit means the class may not use the item. For 0x7FF only bit 11
        // is clear, so only the first box is ticked.
        const auto uses = [](Gui::Dialog& d, int permission) {
            for (int c = 0; c < 12; ++c)
                EXPECT_EQ(d.Get<Gui::Button>(IDC_USE1 + c).GetCheck(), (permission >> (11 - c)) & 1 ? 0 : 1)
                    << "class " << c;
        };
        Run<CWeapon>(demo.project, IDD_WEAPON, [&](CWeapon& e, Gui::Dialog& d) {
            for (const auto& w : x.weapons) {
                SCOPED_TRACE("weapon " + w[1]);
                ClickRow(d, IDC_WEAPONLIST, N(w, 1));
                EXPECT_EQ(e.Get<Gui::Edit>(IDC_HIT).GetText(), w[2]);
                EXPECT_EQ(e.Get<Gui::Edit>(IDC_DAMAGE).GetText(), w[3]);
                EXPECT_EQ(e.Get<Gui::Edit>(IDC_UNKNOWN).GetText(), w[4]);
                EXPECT_EQ(e.Get<Gui::ComboBox>(IDC_SPELLCAST).GetCurSel(), N(w, 5));
                checks(from(IDC_ELEM1), N(w, 6), d);
                checks(from(IDC_CAT1), N(w, 7), d);
                EXPECT_EQ(e.Get<Gui::ComboBox>(IDC_GFX).GetCurSel(), N(w, 8));
                // Row 0 of the graphic list is "--None--", which leaves nothing to edit.
                EXPECT_EQ(e.Get<Gui::Control>(IDC_EDITGFX).IsEnabled(), N(w, 8) > 0);
                EXPECT_EQ(e.palettecolor, N(w, 9));
                EXPECT_EQ(e.Get<Gui::Edit>(IDC_PRICE).GetText(), w[10]);
                uses(d, N(w, 11));
            }
            // Save must keep the dialog open, or the OK after it would have no dialog to act on.
            // Both write, and neither may alter a byte.
            Click(d, IDC_SAVE);
            Click(d, IDOK);
        });
        Run<CArmor>(demo.project, IDD_ARMOR, [&](CArmor& e, Gui::Dialog& d) {
            for (const auto& a : x.armor) {
                SCOPED_TRACE("armor " + a[1]);
                ClickRow(d, IDC_ARMORLIST, N(a, 1));
                EXPECT_EQ(e.Get<Gui::Edit>(IDC_EVADE).GetText(), a[2]);
                EXPECT_EQ(e.Get<Gui::Edit>(IDC_DEF).GetText(), a[3]);
                checks(from(IDC_DEF1), N(a, 4), d);
                EXPECT_EQ(e.Get<Gui::ComboBox>(IDC_SPELLCAST).GetCurSel(), N(a, 5));
                EXPECT_EQ(e.Get<Gui::Edit>(IDC_PRICE).GetText(), a[6]);
                uses(d, N(a, 7));
            }
            Click(d, IDOK);
        });
        Run<CAttack>(demo.project, IDD_ATTACK, [&](CAttack& e, Gui::Dialog& d) {
            for (const auto& t : x.attacks) {
                SCOPED_TRACE("attack " + t[1]);
                ClickRow(d, IDC_ATTACKLIST, N(t, 1));
                EXPECT_EQ(e.Get<Gui::Edit>(IDC_UNKNOWN).GetText(), t[2]);
                // Type 1 shows the damage field and type 3 the ailment boxes. For any other type
                // both radios are clear and both groups hidden.
                const int type = N(t, 6);
                EXPECT_EQ(e.Get<Gui::Button>(IDC_EFF_DAMAGE).GetCheck(), type == 1 ? 1 : 0);
                EXPECT_EQ(e.Get<Gui::Button>(IDC_EFF_EFFECT).GetCheck(), type == 3 ? 1 : 0);
                EXPECT_EQ(e.Get<Gui::Control>(IDC_DAMAGE).Widget()->isVisible(), type == 1);
                EXPECT_EQ(e.Get<Gui::Control>(IDC_EFFECTBOX).Widget()->isVisible(), type == 3);
                if (type == 1) {
                    EXPECT_EQ(e.Get<Gui::Edit>(IDC_DAMAGE).GetText(), t[3]);
                } else {
                    // Column 3 is the same record byte in both modes: a number for type 1, a bit
                    // mask otherwise. The boxes are compared even when the type hides them.
                    checks(EffectId, N(t, 3), d);
                }
                checks(from(IDC_ELEM1), N(t, 4), d);
                EXPECT_EQ(e.Get<Gui::Button>(IDC_TARGET).GetCheck(), N(t, 5));
            }
            Click(d, IDOK);
        });
        // Compared inside EXPECT_TRUE, so a failure does not print the contents of every file.
        EXPECT_TRUE(Files(demo.folder) == before) << "no file changed";
    }
}

TEST_F(EquipmentEditors, TheWeaponsColourStripPreviewAndGraphicLabels)
{
    DemoProject demo(false, [](const std::string& folder) {
        Bytes rom = ReadBytes(folder + "/Demo.work.nes");
        const long long w = Ini::ReadHex(folder + "/Demo.values", "WEAPON_OFFSET");
        // Gives 0x88. Lists count "--None--" as row 0, so graphic 2 is expected in row 3 below.
        rom[w + 6] = 0x80 + 4 * 2; // graphic 2: the planes 0xF0 / 0xCC and stripes
        // The low digit A is the colour column, 10. The dialog opens on the first weapon, so these
        // two bytes are what it shows without a click in the list.
        rom[w + 7] = 0x2A;
        WriteBytes(folder + "/Demo.work.nes", rom);
    });
    const Expected& x = Expect();
    const long long weapons = Ini::ReadHex(demo.project.ValuesPath, "WEAPON_OFFSET");
    const long long graphics = Ini::ReadHex(demo.project.ValuesPath, "WEAPONMAGICGRAPHIC_OFFSET");
    // Declared outside the dialog's run because the hook fills it by reference while the script
    // reads it.
    std::vector<WeaponGraphicRequest> requests;
    // the finger cursor drawn from the game's graphic, as the main dialog has it after a ROM load
    demo.project.ROM = demo.WorkRom();
    demo.project.LoadFinger();
    ASSERT_EQ(demo.project.FingerIcon.Count(), 2);
    Run<CWeapon>(
        demo.project, IDD_WEAPON,
        [&](CWeapon& e, Gui::Dialog& d) {
            EXPECT_EQ(e.palettecolor, 10);
            // Column 10 taken from three brightness rows, 0x2A, 0x1A and 0x0A, behind the fixed
            // first entry 0x0F.
            EXPECT_EQ(e.PreviewPalette(), (std::array<std::uint8_t, 4>{0x0F, 0x2A, 0x1A, 0x0A}));
            EXPECT_EQ(e.Get<Gui::ComboBox>(IDC_GFX).GetCurSel(), 3);
            // the preview: the manifest's pixels of graphic 2 in the project's colours
            const auto& colours = demo.project.Palettes[0];
            const Gfx::Surface* image = e.PreviewImage();
            ASSERT_NE(image, nullptr);
            const auto pal = e.PreviewPalette();
            // The four tiles form a square, two to a row, and each is drawn at double size, 16 by
            // 16 pixels. Tile 3 therefore starts at (16, 16).
            for (int q = 0; q < 4; ++q) {
                const std::string& tile = x.tiles.at(2 * 4 + q);
                for (int y = 0; y < 16; ++y)
                    for (int px = 0; px < 16; ++px) {
                        // Halving both coordinates undoes the doubling: px = 5, y = 3 reads digit
                        // 1 * 8 + 2 = 10 of the tile. The digit, 0 to 3, picks the entry of the
                        // preview palette.
                        const int v = tile.at((y / 2) * 8 + px / 2) - '0';
                        ASSERT_EQ(image->GetPixel(16 * (q % 2) + px, 16 * (q / 2) + y),
                                  colours[CVarnholdProject::PaletteIndex(pal[v])])
                            << "tile " << q << " at " << px << "," << y;
                    }
            }
            UiTest::Shoot(d, "IDD_WEAPON");
            // a press in the strip at left + 40 picks column 2
            Gui::UserInput::MouseClick(d, QPoint(e.palettestrip.left + 40, e.palettestrip.top + 8));
            EXPECT_EQ(e.palettecolor, 2);
            // The press lands in column 40 / 16 = 2, so the brightest entry moves from 0x2A to
            // 0x22.
            EXPECT_EQ(e.PreviewPalette()[1], 0x22);
            // "Edit Gfx" hands the graphic and the colour over; the driver changes a tile
            Click(d, IDC_EDITGFX);
            // Fatal, because the checks that follow index the first request.
            ASSERT_EQ(requests.size(), 1u);
            EXPECT_EQ(requests[0].isWeapon, 1);
            // The request carries the column, 2, not the colour byte 0x22, and below it the
            // graphic number, not the list row.
            EXPECT_EQ(requests[0].colorByte, 2);
            EXPECT_EQ(requests[0].graphicIndex, 2);
            EXPECT_EQ(e.PreviewImage()->GetPixel(0, 0), colours[CVarnholdProject::PaletteIndex(0x22)])
                << "the changed tile shows";
            // renaming graphic 3 writes label 3 into row 4
            PickItem(d, IDC_GFX, 4);
            // The nested dialog's script is registered before the click, since the click returns
            // only when the rename dialog has closed.
            ui.Drive(IDD_NEWLABEL, [](Gui::Dialog& rename) {
                TypeInto(rename, IDC_LABEL, "Long Sword");
                Click(rename, IDOK);
            });
            Click(d, IDC_EDITLABEL);
            EXPECT_EQ(e.Get<Gui::ComboBox>(IDC_GFX).GetLBText(4), "Long Sword");
            EXPECT_EQ(e.Get<Gui::ComboBox>(IDC_GFX).GetCurSel(), 4);
            // "--None--": no preview, both buttons off
            PickItem(d, IDC_GFX, 0);
            EXPECT_EQ(e.PreviewImage(), nullptr);
            EXPECT_FALSE(e.Get<Gui::Control>(IDC_EDITGFX).IsEnabled());
            EXPECT_FALSE(e.Get<Gui::Control>(IDC_EDITLABEL).IsEnabled());
            UiTest::Shoot(d, "IDD_WEAPON_none");
            Click(d, IDOK);
        },
        [&](CWeapon& e) {
            // Takes the place of the graphic editor: it records the request and changes the
            // project's ROM in memory, which the preview must then pick up.
            e.m_editGraphic = [&](const WeaponGraphicRequest& r) {
                requests.push_back(r);
                // tile 0 of the graphic becomes colour 1 everywhere
                for (int b = 0; b < 8; ++b)
                    r.project->SetRomByte(graphics + 64LL * r.graphicIndex + b, 0xFF);
                // A tile is 16 bytes, eight for the low bit of each row of pixels and then eight
                // for the high bit. 0xFF below and 0x00 here make every pixel 1 + 2 * 0 = 1.
                for (int b = 8; b < 16; ++b)
                    r.project->SetRomByte(graphics + 64LL * r.graphicIndex + b, 0x00);
            };
        });
    EXPECT_EQ(Ini::ReadString(demo.project.StringsPath, "WEPMAGLABELS", "3", ""), "Long Sword");
    const Bytes saved = demo.WorkRom();
    // "--None--" clears only the graphic byte; the colour chosen earlier is still saved in the
    // next one.
    EXPECT_EQ(saved[weapons + 6], 0) << "--None--";
    EXPECT_EQ(saved[weapons + 7], 0x22);
    // Graphic 2 starts at 2 * 64 = 128. The tile change is saved although the weapon itself ended
    // without a graphic.
    for (int b = 0; b < 16; ++b)
        EXPECT_EQ(saved[graphics + 128 + b], b < 8 ? 0xFF : 0x00) << "the changed tile is saved";
}

// "Edit Gfx" opens the program's weapon and magic graphic editor on the weapon's graphic, in its
// colour; its Cancel leaves the image as it was.
TEST_F(EquipmentEditors, EditGfxOpensTheGraphicEditorOnTheWeaponsGraphic)
{
    DemoProject demo(false, [](const std::string& folder) {
        Bytes rom = ReadBytes(folder + "/Demo.work.nes");
        const long long w = Ini::ReadHex(folder + "/Demo.values", "WEAPON_OFFSET");
        rom[w + 6] = 0x80 + 4 * 2;
        rom[w + 7] = 0x2A;
        WriteBytes(folder + "/Demo.work.nes", rom);
    });
    demo.project.ROM = demo.WorkRom();
    // A copy of the image in memory, because the graphic editor works on project.ROM and the final
    // check must notice edits that never reached the disk.
    const Bytes before = demo.project.ROM;
    Run<CWeapon>(demo.project, IDD_WEAPON, [&](CWeapon& e, Gui::Dialog& d) {
        // The checks in the inner script run only if the dialog opens. Without this flag, a click
        // that opened nothing could pass them by.
        bool shown = false;
        ui.Drive(IDD_WEPMAG_GRAPHIC, [&](Gui::Dialog& g) {
            shown = true;
            // The cast relies on the dialog shown for IDD_WEPMAG_GRAPHIC being a CWepMagGraphic.
            auto& graphic = static_cast<CWepMagGraphic&>(g);
            EXPECT_EQ(graphic.isWeapon, 1);
            EXPECT_EQ(graphic.graphicIndex, 2);
            EXPECT_EQ(graphic.colorByte, 10) << "the weapon's colour column";
            EXPECT_EQ(CWepMagGraphic::GraphicPalette(graphic.colorByte, true), e.PreviewPalette())
                << "the colours of the weapon editor's preview";
            UiTest::Shoot(g, "IDD_WEPMAG_GRAPHIC_weapon_from_editor");
            Click(g, IDCANCEL);
        });
        Click(d, IDC_EDITGFX);
        EXPECT_TRUE(shown) << "Edit Gfx opens the graphic editor";
        Click(d, IDCANCEL);
    });
    EXPECT_TRUE(demo.project.ROM == before) << "its Cancel changes nothing";
}

TEST_F(EquipmentEditors, ClassNamesFollowTheClassCountAndTheAttackRadiosSwitchGroups)
{
    DemoProject demo(false, [](const std::string& folder) {
        // A failed write leaves only this callback; the test goes on with the old class count.
        ASSERT_TRUE(Ini::WriteString(folder + "/Demo.values", "CLASS_COUNT", "value", "6"));
    });
    Run<CWeapon>(demo.project, IDD_WEAPON, [&](CWeapon& e, Gui::Dialog& d) {
        // With six classes the names cover indexes 0 to 5, so the seventh box is the first one
        // beyond them. The weapon and armor editors differ here: one keeps the caption, the other
        // writes "Class 6".
        EXPECT_EQ(e.Get<Gui::Button>(IDC_USE7).GetText(), "Knight") << "past CLASS_COUNT: the template's caption";
        EXPECT_NE(e.Get<Gui::Button>(IDC_USE1).GetText(), "Fighter");
        Click(d, IDCANCEL);
    });
    Run<CArmor>(demo.project, IDD_ARMOR, [&](CArmor& e, Gui::Dialog& d) {
        UiTest::Shoot(d, "IDD_ARMOR_six_classes");
        EXPECT_EQ(e.Get<Gui::Button>(IDC_USE7).GetText(), "Class 6") << "the armor names all twelve boxes";
        EXPECT_NE(e.Get<Gui::Button>(IDC_DEF1).GetText(), "Stun") << "the element labels";
        Click(d, IDCANCEL);
    });
    Run<CAttack>(demo.project, IDD_ATTACK, [&](CAttack& e, Gui::Dialog& d) {
        // Qt reports a widget as visible only while its parents are shown too, so this has to be
        // asked while the dialog is open.
        const auto visible = [&](int id) { return e.Get<Gui::Control>(id).Widget()->isVisible(); };
        Click(d, IDC_EFF_DAMAGE);
        EXPECT_TRUE(visible(IDC_DAMAGE));
        EXPECT_FALSE(visible(IDC_EFF1));
        UiTest::Shoot(d, "IDD_ATTACK_damage");
        Click(d, IDC_EFF_EFFECT);
        EXPECT_FALSE(visible(IDC_DAMAGE));
        EXPECT_TRUE(visible(IDC_EFF1));
        EXPECT_TRUE(visible(IDC_EFFECTBOX));
        // Choosing one radio must also clear the other, not just swap the groups.
        EXPECT_EQ(e.Get<Gui::Button>(IDC_EFF_DAMAGE).GetCheck(), 0);
        UiTest::Shoot(d, "IDD_ATTACK_effect");
        Click(d, IDCANCEL);
    });
}

TEST_F(EquipmentEditors, BadInputEndsTheStartWithAMessage)
{
    struct Bad {
        const char* name;
        std::function<void(const std::string&)> prepare;
        bool assembly;
        std::string named; // in the message
    };
    // Each entry spoils the data of all three editors at once, because the loop below opens all
    // three on the same project.
    const Bad cases[] = {
        {"a missing value",
         [](const std::string& f) {
             ASSERT_TRUE(Ini::DeleteSection(f + "/Demo.values", "WEAPON_OFFSET"));
             ASSERT_TRUE(Ini::DeleteSection(f + "/Demo.values", "ARMOR_OFFSET"));
             ASSERT_TRUE(Ini::DeleteSection(f + "/Demo.values", "ATTACK_OFFSET"));
         },
         false, "_OFFSET"},
        {"an offset past the image",
         [](const std::string& f) {
             // The three names cover different kinds of table: prices, permissions and the records
             // themselves.
             for (const char* v : {"WEAPONPRICE_OFFSET", "ARMORPERMISSIONS_OFFSET", "ATTACK_OFFSET"})
                 ASSERT_TRUE(Ini::WriteString(f + "/Demo.values", v, "value", "0x40000"));
         },
         false, "_OFFSET"},
        {"record size 2",
         [](const std::string& f) {
             // Two bytes are too few for any of the records, whose fields reach byte 7 for
             // weapons, 3 for armor and 4 for attacks.
             for (const char* v : {"WEAPON_BYTES", "ARMOR_BYTES", "ATTACK_BYTES"})
                 ASSERT_TRUE(Ini::WriteString(f + "/Demo.values", v, "value", "2"));
         },
         false, "_BYTES"},
        {"a missing include", [](const std::string& f) { std::filesystem::remove(f + "/asm/bank_0A.dat"); }, true,
         "bank_0A.dat"},
    };
    // Opens editor 0, 1 or 2 and returns its end code. The answer to the message box is queued
    // first, since the box appears while DoModal() is still starting.
    const auto start = [&](CVarnholdProject& project, int which) {
        ui.Prompts().AnswerMessageBox(IDOK);
        if (which == 0) {
            CWeapon e;
            e.m_proj = &project;
            return e.DoModal();
        }
        if (which == 1) {
            CArmor e;
            e.m_proj = &project;
            return e.DoModal();
        }
        CAttack e;
        e.m_proj = &project;
        return e.DoModal();
    };
    for (const Bad& c : cases) {
        SCOPED_TRACE(c.name);
        DemoProject demo(c.assembly, c.prepare);
        for (int which = 0; which < 3; ++which) {
            SCOPED_TRACE(which);
            EXPECT_EQ(start(demo.project, which), IDABORT);
            // Fatal, so that back() is not called on an empty list. The texts pile up over all
            // runs, and the last one belongs to the editor just opened.
            ASSERT_FALSE(ui.Prompts().MessageTexts().empty());
            const std::string text = ui.Prompts().MessageTexts().back();
            // rfind with position 0 can match only at the start, so this tests for a prefix.
            EXPECT_EQ(text.rfind("Failed to load game data:\n", 0), 0u) << text;
            EXPECT_NE(text.find(c.named), std::string::npos) << text;
        }
    }
    // Declared before the project that points to it, so it is destroyed after it.
    AppSettings settings{"unused.appsettings"};
    CVarnholdProject other;
    other.ValuesPath = TextFixture::Generated() + "/game.values";
    other.ROMSize = 16;
    // Neither of the two project kinds the other tests use, so loading must stop at the type and
    // name it in the message.
    other.ProjectTypeName = "disk";
    other.ApplicationSettings = &settings;
    for (int which = 0; which < 3; ++which) {
        EXPECT_EQ(start(other, which), IDABORT);
        EXPECT_EQ(ui.Prompts().MessageTexts().back().rfind("Failed to load game data:\nUnknown project type disk", 0),
                  0u)
            << ui.Prompts().MessageTexts().back();
    }
}

TEST_F(EquipmentEditors, AReadOnlyWorkingRomIsReportedAndTheDialogKeepsItsEdits)
{
    DemoProject demo(false);
    // Only the owner's write permission is taken away; the file can still be read, so the editor
    // opens normally and fails first at the save.
    std::filesystem::permissions(demo.project.WorkRomPath, std::filesystem::perms::owner_write,
                                 std::filesystem::perm_options::remove);
    const Bytes before = demo.WorkRom();
    Run<CArmor>(demo.project, IDD_ARMOR, [&](CArmor& e, Gui::Dialog& d) {
        TypeInto(d, IDC_EVADE, "42");
        // Queued before OK, because the error box comes up inside that click.
        ui.Prompts().AnswerMessageBox(IDOK);
        Click(d, IDOK);
        EXPECT_FALSE(d.IsEnded());
        EXPECT_EQ(e.Get<Gui::Edit>(IDC_EVADE).GetText(), "42");
        Click(d, IDCANCEL);
    });
    // Exactly one message: the failed OK reports, and the Cancel after it asks nothing. The check
    // is fatal because the next one reads element 0.
    ASSERT_EQ(ui.Prompts().MessageTexts().size(), 1u);
    EXPECT_EQ(ui.Prompts().MessageTexts()[0].rfind("Unable to save ROM:\n", 0), 0u) << ui.Prompts().MessageTexts()[0];
    EXPECT_EQ(demo.WorkRom(), before);
}

} // namespace
