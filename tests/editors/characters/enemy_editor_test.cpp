// The enemy editor offscreen over both demo projects, driven through its controls: every enemy
// and AI record shows as the generator wrote it, stepping through them all and saving changes no
// file, each edit case leaves its bytes and nothing else (the assembly project rebuilt with
// ca65/ld65), and the Byte 15 forms, the AI controls, Edit Label, Edit Graphic, the settings and
// the usage window behave as a user expects.
#include "editors/characters/Enemy.h"

#include "core/ini_functions.h"
#include "editors/characters/EnemyCodec.h"
#include "editors/characters/UseDataText.h"
#include "editors/maps/BattlePatternTables.h"
#include "labels/editor_label_functions.h"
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

// One step of an edit case. The field name decides which members count: a name found in TextFields
// uses text, a check uses n as its bit, "ai" uses n as the row to pick, and "spell" and "ability"
// use n as the slot and row as the item. A value of -1 means the generator gave none.
struct Edit {
    std::string field;
    std::string text; // a typed text
    int n = -1;       // a check, a row, a combo
    int row = -1;     // the row picked in combo n
};

// One scripted edit of a single enemy together with its expected result. The record is the row in
// the enemy list, and flags opens the editor with Byte 15 shown as checks.
struct Case {
    std::string name;
    int record = 0;
    bool flags = false;
    std::vector<Edit> edits;
    // Bytes patched into the project before the editor opens, keyed by their offset in the ROM
    // image. The assembly run turns the same keys into offsets in its binary file.
    std::map<long long, int> setup;
    // Bytes that must differ once the editor has saved, with the same ROM offsets as keys. A byte
    // that changes without being listed here makes the case fail.
    std::map<long long, int> after;
};

// The enemy and AI rows stay as split text with their tag at index 0, so the first real value is
// at index 1. The tests index the columns directly, which ties them to the column order of the
// script.
struct Expected {
    std::vector<std::vector<std::string>> enemies, ai;
    std::vector<Case> cases;
};

// Splits at tabs and keeps empty fields between two tabs. A trailing empty field is dropped and an
// empty line gives an empty vector, as getline yields nothing once the stream is used up.
std::vector<std::string> Split(const std::string& line)
{
    std::vector<std::string> f;
    std::istringstream in(line);
    for (std::string x; std::getline(in, x, '\t');)
        f.push_back(x);
    return f;
}

// Decodes text written as pairs of hex digits, so that "4135" becomes "A5". A lone "-" stands for
// the empty string, which would otherwise be an empty column. An odd last digit is ignored.
std::string Text(const std::string& hex)
{
    std::string out;
    if (hex == "-")
        return out;
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2)
        out.push_back(static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16)));
    return out;
}

// Serves as the lookup of control ids and also as the test for whether a field is typed. Expect
// uses it to choose how to parse a value and Act to choose how to apply it, so a new typed field
// needs an entry here to be handled the same way in both.
const std::map<std::string, int>& TextFields()
{
    static const std::map<std::string, int> fields = {{"exp", IDC_EXP},
                                                      {"gold", IDC_GOLD},
                                                      {"hp", IDC_HP},
                                                      {"morale", IDC_MORALE},
                                                      {"agility", IDC_AGILITY},
                                                      {"defense", IDC_DEF},
                                                      {"hits", IDC_HITS},
                                                      {"hitpct", IDC_HITPCT},
                                                      {"strength", IDC_STR},
                                                      {"critical", IDC_CRITICAL},
                                                      {"magdef", IDC_MAGDEF},
                                                      {"byte15", IDC_UNKNOWN},
                                                      {"magicrate", IDC_AI_MAGICRATE},
                                                      {"abilityrate", IDC_AI_ABILITYRATE}};
    return fields;
}

// Runs the generator script once and shares its parsed output with all tests in the process. If
// the script fails the exception leaves the static unset, so the next call tries again.
const Expected& Expect()
{
    static const Expected e = [] {
        Expected x;
        const std::string tsv = TextFixture::Generated() + "/enemies.tsv";
        Os::ProcessRequest request;
        request.program = TOLVANE_PYTHON;
        request.args = {TOLVANE_SOURCE_DIR "/tests/editors/characters/expect_enemies.py",
                        TextFixture::Generated() + "/game.json"};
        request.stdout_path = tsv;
        request.timeout_ms = 60000;
        const Os::ProcessResult result = Os::RunProcess(request);
        if (!result.started || result.timed_out || result.exit_code != 0)
            throw std::runtime_error("expect_enemies.py failed");
        std::ifstream in(tsv);
        for (std::string line; std::getline(in, line);) {
            // The first column is the row's tag: N for an enemy, A for an AI record, C for a case,
            // E for an edit, P for a setup byte and D for an expected byte. E, P and D rows attach
            // to the latest case, so a C row has to come before them.
            const auto f = Split(line);
            if (f.empty())
                continue;
            if (f[0] == "N")
                x.enemies.push_back(f);
            else if (f[0] == "A")
                x.ai.push_back(f);
            else if (f[0] == "C")
                x.cases.push_back({Text(f.at(1)), std::stoi(f.at(2)), f.at(3) == "1", {}, {}, {}});
            else if (f[0] == "E") {
                // Both numbers start at -1 and are filled only if the row has them.
                Edit edit{f.at(1), "", -1, -1};
                // Typed values arrive hex encoded because they may be empty or hold characters
                // that would upset the tab layout. The other fields are plain decimal numbers.
                if (TextFields().count(edit.field))
                    edit.text = Text(f.at(2));
                else
                    edit.n = std::stoi(f.at(2));
                // The fourth column is optional; Act reads it for spell and ability picks only.
                if (f.size() > 3)
                    edit.row = std::stoi(f.at(3));
                x.cases.back().edits.push_back(edit);
            } else if (f[0] == "P")
                x.cases.back().setup[std::stoll(f.at(1))] = std::stoi(f.at(2));
            else if (f[0] == "D")
                x.cases.back().after[std::stoll(f.at(1))] = std::stoi(f.at(3));
        }
        return x;
    }();
    return e;
}

// Reads one column as a decimal number. A missing column or a text that is not a number throws, so
// a change in the script's layout shows up as a failed test and not as a wrong value.
int N(const std::vector<std::string>& f, std::size_t i)
{
    return std::stoi(f.at(i));
}

// The position in each of these tables is the bit number or slot number in the record, so the
// order of the ids matters.
constexpr int kAtkElem[8] = {IDC_ATKELEM1, IDC_ATKELEM2, IDC_ATKELEM3, IDC_ATKELEM4,
                             IDC_ATKELEM5, IDC_ATKELEM6, IDC_ATKELEM7, IDC_ATKELEM8};
constexpr int kEffects[8] = {IDC_EFF1, IDC_EFF2, IDC_EFF3, IDC_EFF4, IDC_EFF5, IDC_EFF18, IDC_EFF19, IDC_EFF20};
constexpr int kSpells[8] = {IDC_AI_MAGIC1, IDC_AI_MAGIC2, IDC_AI_MAGIC3, IDC_AI_MAGIC4,
                            IDC_AI_MAGIC5, IDC_AI_MAGIC6, IDC_AI_MAGIC7, IDC_AI_MAGIC8};
constexpr int kAbilities[4] = {IDC_AI_ABILITY1, IDC_AI_ABILITY2, IDC_AI_ABILITY3, IDC_AI_ABILITY4};

// Maps a check group and bit number to a control, with k from 0 to 7. Category, weakness and
// resistance ids must be consecutive in the resource header, since they are computed: bit 3 of
// "weak" is IDC_WEAK1 + 3. A group name not tested above the last line ends up in the resistance
// checks.
int CheckId(const std::string& group, int k)
{
    if (group == "atkelem")
        return kAtkElem[k];
    if (group == "ailment")
        return kEffects[k];
    if (group == "category")
        return IDC_CAT1 + k;
    if (group == "weak")
        return IDC_WEAK1 + k;
    return IDC_RES1 + k;
}

// Finds the settings file by its extension, so callers need not know its name. It returns an empty
// string if the folder has none, and with several it takes whichever the directory iterator meets
// first.
std::string SettingsPath(const std::string& folder)
{
    for (const auto& e : std::filesystem::directory_iterator(folder))
        if (e.path().extension() == ".editorsettings")
            return e.path().string();
    return {};
}

// Holds what the tests share: the scripted user interface, the untouched game image that
// predictions start from, and helpers that open the editor and compare files.
class EnemyEditor : public ::testing::Test {
protected:
    void SetUp() override
    {
        UiTest::App();
        original = ReadBytes(TextFixture::Generated() + "/game.nes");
    }
    // Opens the editor on the project and returns how it was closed. The script has to be
    // registered before DoModal, which returns only once the dialog has ended, so each drive must
    // finish by closing it. The editor lives only for this call; anything needed later must be
    // read from the project or its files.
    int Run(CVarnholdProject& project, const std::function<void(CEnemy&, Gui::Dialog&)>& drive)
    {
        CEnemy editor;
        editor.m_proj = &project;
        ui.Drive(IDD_ENEMY, [&](Gui::Dialog& d) { drive(editor, d); });
        return editor.DoModal();
    }
    // Performs one edit through the matching control, as a user would. Fields that are neither
    // typed nor picked from a combo are treated as checks, and a click toggles them, so the result
    // depends on the state the record had before.
    static void Act(Gui::Dialog& d, const Edit& e)
    {
        if (TextFields().count(e.field))
            TypeInto(d, TextFields().at(e.field), e.text);
        else if (e.field == "ai")
            PickItem(d, IDC_AI, e.n);
        else if (e.field == "spell")
            PickItem(d, kSpells[e.n], e.row);
        else if (e.field == "ability")
            PickItem(d, kAbilities[e.n], e.row);
        else
            Click(d, CheckId(e.field, e.n));
    }
    // Plays one case on a fresh demo project and returns the resulting ROM image. Setup and the
    // flag are written to the files in the project folder, so the editor meets them as ordinary
    // project content.
    Bytes RunCase(const Case& c, bool assembly)
    {
        DemoProject demo(assembly, [&](const std::string& folder) {
            if (c.flags)
                Ini::WriteBool(SettingsPath(folder), "ENEMIES", "Byte15AsFlags", true);
            // Leaves the data files exactly as generated when the case needs no preparation.
            if (c.setup.empty())
                return;
            if (assembly) {
                // The enemy binary starts at ENEMY_OFFSET, so a ROM offset minus that base is the
                // index in the file: base + 34 becomes index 34, which is byte 14 of record 1 with
                // 20-byte records. The at() call throws if a setup byte lies outside the enemy
                // table.
                const long long base = Ini::ReadHex(folder + "/DemoAsm.values", "ENEMY_OFFSET");
                Bytes bin = ReadBytes(folder + "/asm/bin/0C_8520_enemydata.bin");
                for (const auto& [at, b] : c.setup)
                    bin.at(at - base) = static_cast<std::uint8_t>(b);
                WriteBytes(folder + "/asm/bin/0C_8520_enemydata.bin", bin);
                return;
            }
            Bytes rom = ReadBytes(folder + "/Demo.work.nes");
            for (const auto& [at, b] : c.setup)
                rom[at] = static_cast<std::uint8_t>(b);
            WriteBytes(folder + "/Demo.work.nes", rom);
        });
        const int result = Run(demo.project, [&](CEnemy&, Gui::Dialog& d) {
            // The record is selected first because the edits act on whichever enemy is on show.
            ClickRow(d, IDC_ENEMYLIST, c.record);
            for (const Edit& e : c.edits)
                Act(d, e);
            // Nothing clicks Save here, so the case also proves that OK alone stores the edits.
            // The check after it catches an OK that was refused and left the dialog open.
            Click(d, IDOK);
            EXPECT_TRUE(d.IsEnded());
        });
        EXPECT_EQ(result, IDOK);
        // The assembly project has to be built to give an image comparable with the prediction;
        // the ROM project already has one in its working file.
        return assembly ? demo.Rebuild() : demo.WorkRom();
    }
    // Builds the whole expected image, so comparing it also catches stray writes far from the
    // enemy table. The expected bytes go in after the setup bytes, so an offset found in both ends
    // with the value from after.
    Bytes Predicted(const Case& c) const
    {
        Bytes p = original;
        for (const auto& [at, b] : c.setup)
            p[at] = static_cast<std::uint8_t>(b);
        for (const auto& [at, b] : c.after)
            p[at] = static_cast<std::uint8_t>(b);
        return p;
    }
    // Takes a snapshot of each regular file below the folder, keyed by path. Two equal snapshots
    // mean that no file was added, removed or altered.
    static std::map<std::string, Bytes> Files(const std::string& folder)
    {
        std::map<std::string, Bytes> all;
        for (const auto& e : std::filesystem::recursive_directory_iterator(folder))
            if (e.is_regular_file())
                all[e.path().string()] = ReadBytes(e.path().string());
        return all;
    }
    // Reads the rows in display order, so a comparison with the index checks the order as well as
    // the texts.
    static std::vector<std::string> ListTexts(CDataListDialog& window)
    {
        auto list = window.Get<Gui::ListBox>(IDC_LISTBOX);
        std::vector<std::string> texts;
        for (int i = 0; i < list.GetCount(); ++i)
            texts.push_back(list.GetText(i));
        return texts;
    }

    // Each problem the scripted interface reports through this callback becomes a test failure,
    // even when the test's own checks pass.
    Gui::ScriptedUi ui{[](const std::string& m) { ADD_FAILURE() << m; }};
    Bytes original;
};

TEST_F(EnemyEditor, EachEditCaseSavesTheGeneratorsBytesInTheRomProject)
{
    // Without this check an empty case list would let the loop below pass with nothing tested.
    ASSERT_FALSE(Expect().cases.empty());
    for (const Case& c : Expect().cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(RunCase(c, false), Predicted(c));
    }
}

TEST_F(EnemyEditor, EachEditCaseRebuildsToTheGeneratorsBytesInTheAssemblyProject)
{
    for (const Case& c : Expect().cases) {
        SCOPED_TRACE(c.name);
        const Bytes built = RunCase(c, true);
        // The sizes are compared first because a wrong length means the build itself went astray;
        // the assertion then ends the test before the remaining cases are rebuilt.
        ASSERT_EQ(built.size(), original.size());
        EXPECT_EQ(built, Predicted(c));
    }
}

// Every enemy and its AI shown as the generator wrote them, then saved: no file changes, the usage
// includes and the talk sources included.
TEST_F(EnemyEditor, SteppingThroughEveryEnemyShowsTheManifestAndSavesNoChange)
{
    const Expected& x = Expect();
    for (bool assembly : {false, true}) {
        SCOPED_TRACE(assembly ? "assembly" : "rom");
        DemoProject demo(assembly);
        // Taken before the editor opens, so a write made while opening or stepping through the
        // list counts as a change too.
        const auto before = Files(demo.folder);
        Run(demo.project, [&](CEnemy& e, Gui::Dialog& d) {
            for (const auto& n : x.enemies) {
                SCOPED_TRACE("enemy " + n[1]);
                ClickRow(d, IDC_ENEMYLIST, N(n, 1));
                // The order follows columns 2 to 12 of the enemy row: entry i is compared with n[2
                // + i], so IDC_HP at index 2 is checked against column 4.
                const int ids[] = {IDC_EXP,  IDC_GOLD,   IDC_HP,  IDC_MORALE,   IDC_AGILITY, IDC_DEF,
                                   IDC_HITS, IDC_HITPCT, IDC_STR, IDC_CRITICAL, IDC_MAGDEF};
                for (std::size_t i = 0; i < std::size(ids); ++i)
                    EXPECT_EQ(e.Get<Gui::Edit>(ids[i]).GetText(), n[2 + i]) << i;
                // Row 0 of the combo means no AI, so a row r above zero belongs to AI record r -
                // 1.
                const int row = N(n, 13);
                EXPECT_EQ(e.Get<Gui::ComboBox>(IDC_AI).GetCurSel(), row);
                EXPECT_EQ(e.Get<Gui::Edit>(IDC_UNKNOWN).GetText(), Characters::Byte15Text(N(n, 14)));
                for (int k = 0; k < 8; ++k) {
                    // Columns 15 to 18 are bit masks in which bit k belongs to check k. A mask of
                    // 5 expects checks 0 and 2 set and the other six clear.
                    EXPECT_EQ(e.Get<Gui::Button>(kEffects[k]).GetCheck(), (N(n, 15) >> k) & 1);
                    EXPECT_EQ(e.Get<Gui::Button>(IDC_CAT1 + k).GetCheck(), (N(n, 16) >> k) & 1);
                    EXPECT_EQ(e.Get<Gui::Button>(IDC_WEAK1 + k).GetCheck(), (N(n, 17) >> k) & 1);
                    EXPECT_EQ(e.Get<Gui::Button>(IDC_RES1 + k).GetCheck(), (N(n, 18) >> k) & 1);
                }
                EXPECT_EQ(e.Get<Gui::Control>(IDC_AI_MAGIC1).IsEnabled(), row > 0);
                EXPECT_EQ(e.Get<Gui::Control>(IDC_EDITLABEL).IsEnabled(), row > 0);
                if (row > 0) {
                    // Here columns 2 and 3 hold the two rates, 4 to 11 the eight spell rows and 12
                    // to 15 the four ability rows.
                    const auto& a = x.ai.at(static_cast<std::size_t>(row - 1));
                    EXPECT_EQ(e.Get<Gui::Edit>(IDC_AI_MAGICRATE).GetText(), a[2]);
                    EXPECT_EQ(e.Get<Gui::Edit>(IDC_AI_ABILITYRATE).GetText(), a[3]);
                    for (int k = 0; k < 8; ++k)
                        EXPECT_EQ(e.Get<Gui::ComboBox>(kSpells[k]).GetCurSel(), N(a, 4 + k)) << "spell " << k;
                    for (int k = 0; k < 4; ++k)
                        EXPECT_EQ(e.Get<Gui::ComboBox>(kAbilities[k]).GetCurSel(), N(a, 12 + k)) << "ability " << k;
                } else {
                    // The edit must be emptied, or the rate of the enemy shown before would stay
                    // visible beside an enemy without AI.
                    EXPECT_EQ(e.Get<Gui::Edit>(IDC_AI_MAGICRATE).GetText(), "");
                }
            }
            // Save and then OK covers both ways of storing in one pass, each with nothing edited.
            Click(d, IDC_SAVE);
            Click(d, IDOK);
        });
        // Comparing inside EXPECT_TRUE keeps a failure from printing the contents of every file.
        EXPECT_TRUE(Files(demo.folder) == before) << "no file changed";
    }
}

// The two forms of Byte 15, switched through the settings dialog: the value moves between the
// checks and the edit; the View Usage setting is only announced.
TEST_F(EnemyEditor, TheByte15FormsAndTheSettingsMessages)
{
    DemoProject demo(false);
    const Expected& x = Expect();
    const int enemy = 1; // with an AI record
    const int byte = N(x.enemies.at(enemy), 14);
    Run(demo.project, [&](CEnemy& e, Gui::Dialog& d) {
        ClickRow(d, IDC_ENEMYLIST, enemy);
        EXPECT_FALSE(e.byte15Flags);
        EXPECT_TRUE(e.Get<Gui::Control>(IDC_UNKNOWN).IsVisible());
        EXPECT_FALSE(e.Get<Gui::Control>(IDC_ATKELEM1).IsVisible());
        EXPECT_EQ(e.Get<Gui::Control>(IDC_ENEMY_GROUP_BYTE15).GetText(), "Byte 15 (hex)");
        EXPECT_EQ(e.Get<Gui::Control>(IDC_ENEMY_STATIC_BYTE15DETAIL).GetText(), "Attack Elm");
        // the hex form sits on the first check's row
        EXPECT_EQ(e.Get<Gui::Control>(IDC_ENEMY_STATIC_BYTE15DETAIL).WindowRect().top(),
                  e.Get<Gui::Control>(IDC_ATKELEM1).WindowRect().top());
        UiTest::Shoot(d, "IDD_ENEMY_hex");

        // The typed value is not saved before the switch, so the settings change has to carry it
        // over from the edit.
        TypeInto(d, IDC_UNKNOWN, "A5");
        // Scripts for nested dialogs are registered before the click that opens them, because the
        // click does not return until the dialog is closed.
        ui.Drive(IDD_ENEMY_SETTINGS, [](Gui::Dialog& s) {
            Click(s, IDC_PROJSET_CHECK_ENEMYBYTE15);
            Click(s, IDOK);
        });
        Click(d, IDC_CLASSES_SETTINGS);
        EXPECT_TRUE(e.byte15Flags);
        EXPECT_FALSE(e.Get<Gui::Control>(IDC_UNKNOWN).IsVisible());
        EXPECT_TRUE(e.Get<Gui::Control>(IDC_ATKELEM1).IsVisible());
        EXPECT_EQ(e.Get<Gui::Control>(IDC_ENEMY_GROUP_BYTE15).GetText(), "Byte 15: Attack Elm Flags");
        // 0xA5 is 1010 0101 in binary, so checks 0, 2, 5 and 7 must be set.
        for (int k = 0; k < 8; ++k)
            EXPECT_EQ(e.Get<Gui::Button>(kAtkElem[k]).GetCheck(), (0xA5 >> k) & 1) << k;
        UiTest::Shoot(d, "IDD_ENEMY_flags");
        EXPECT_TRUE(ui.Prompts().MessageTexts().empty()) << "View Usage unchanged: no message";
        // another enemy shows its own byte in the checks
        ClickRow(d, IDC_ENEMYLIST, 6);
        for (int k = 0; k < 8; ++k)
            EXPECT_EQ(e.Get<Gui::Button>(kAtkElem[k]).GetCheck(), (N(x.enemies.at(6), 14) >> k) & 1) << k;
        // Toggles bit 1, whichever state it had. This is why the later checks expect the generated
        // byte XOR 2: 0x10 would become 0x12, and 0x12 would become 0x10.
        Click(d, kAtkElem[1]);
        // back to the hex form, View Usage off: the checks go into the edit, and a message
        ui.Drive(IDD_ENEMY_SETTINGS, [](Gui::Dialog& s) {
            Click(s, IDC_PROJSET_CHECK_ENEMYBYTE15);
            Click(s, IDC_ENEMSET_CHK_VIEWUSAGE);
            Click(s, IDOK);
        });
        // The answer is queued ahead of the click, since the message box appears while the click
        // is still being handled.
        ui.Prompts().AnswerMessageBox(IDOK);
        Click(d, IDC_CLASSES_SETTINGS);
        EXPECT_FALSE(e.byte15Flags);
        EXPECT_EQ(e.Get<Gui::Edit>(IDC_UNKNOWN).GetText(),
                  Characters::Byte15Text(static_cast<std::uint8_t>(N(x.enemies.at(6), 14) ^ 2)));
        ASSERT_EQ(ui.Prompts().MessageTexts().size(), 1u);
        EXPECT_EQ(ui.Prompts().MessageTexts().back(), "View Usage will be hidden when you restart the editor.");
        EXPECT_TRUE(e.viewUsage) << "the running editor keeps its usage window";
        // and on again
        ui.Drive(IDD_ENEMY_SETTINGS, [](Gui::Dialog& s) {
            Click(s, IDC_ENEMSET_CHK_VIEWUSAGE);
            Click(s, IDOK);
        });
        ui.Prompts().AnswerMessageBox(IDOK);
        Click(d, IDC_CLASSES_SETTINGS);
        EXPECT_EQ(ui.Prompts().MessageTexts().back(), "View Usage will be available when you restart the editor.");
        // Save writes the edits, so the Cancel after it only closes the editor. Enemy 1 was left
        // long before this point, and its byte reaches the file only if changing rows kept the
        // edit.
        Click(d, IDC_SAVE);
        Click(d, IDCANCEL);
    });
    // the edit of the first enemy and the check of enemy 6 were stored and saved
    const Bytes rom = demo.WorkRom();
    const long long base = Ini::ReadHex(demo.project.ValuesPath, "ENEMY_OFFSET");
    // Records are 20 bytes long and Byte 15 counts from one, so it sits at index 14: offset 34 in
    // the table for enemy 1 and 134 for enemy 6.
    EXPECT_EQ(rom[base + 20 * enemy + 14], 0xA5);
    EXPECT_EQ(rom[base + 20 * 6 + 14], N(x.enemies.at(6), 14) ^ 2);
    (void)byte;
}

// No AI, an AI the project has no record for, a rename, and Edit Graphic.
TEST_F(EnemyEditor, AiControlsEditLabelAndEditGraphic)
{
    DemoProject demo(false);
    Run(demo.project, [&](CEnemy& e, Gui::Dialog& d) {
        // enemy 0: no AI; enemy 2: AI 0x50 past the table
        for (int enemy : {0, 2}) {
            SCOPED_TRACE(enemy);
            ClickRow(d, IDC_ENEMYLIST, enemy);
            // Row 0 is a real choice meaning no AI, while -1 means nothing is selected because no
            // row matches the stored value.
            EXPECT_EQ(e.Get<Gui::ComboBox>(IDC_AI).GetCurSel(), enemy == 0 ? 0 : -1);
            for (int id : {IDC_AI_MAGICRATE, IDC_AI_ABILITYRATE, IDC_AI_MAGIC1, IDC_AI_ABILITY4, IDC_EDITLABEL})
                EXPECT_FALSE(e.Get<Gui::Control>(id).IsEnabled()) << id;
            // The AI combo stays usable in both cases, as it is the only way to give such an enemy
            // a valid AI.
            EXPECT_TRUE(e.Get<Gui::Control>(IDC_AI).IsEnabled());
            Click(d, IDC_EDITLABEL); // nothing opens
        }
        // AI row 5 renamed: label 4
        ClickRow(d, IDC_ENEMYLIST, 1);
        PickItem(d, IDC_AI, 5);
        EXPECT_TRUE(e.Get<Gui::Control>(IDC_EDITLABEL).IsEnabled());
        ui.Drive(IDD_NEWLABEL, [](Gui::Dialog& rename) {
            TypeInto(rename, IDC_LABEL, "Wizard Spells");
            Click(rename, IDOK);
        });
        Click(d, IDC_EDITLABEL);
        EXPECT_EQ(e.Get<Gui::ComboBox>(IDC_AI).GetLBText(5), "Wizard Spells");
        // Renaming changes the text of a combo row, and the selection must survive that.
        EXPECT_EQ(e.Get<Gui::ComboBox>(IDC_AI).GetCurSel(), 5);
        // The label is loaded again through the project, which proves that the rename went further
        // than the combo's text. Rows are one above label numbers because row 0 is taken by no AI.
        EXPECT_EQ(Editorlabels::LoadAILabel(demo.project, 4).name, "Wizard Spells");

        // Edit Graphic saves, then opens the pattern tables on the enemy's first battle slot
        const long long battles = e.battleOffset;
        // Finds the first slot holding a listed enemy, battle by battle and then slot by slot. A
        // battle record has 16 bytes with the enemy numbers of its four slots at bytes 2 to 5, so
        // slot 1 of battle 3 is at 48 + 3 = 51. Values of 128 and above are not rows of the enemy
        // list and are passed over.
        int enemy = -1, battle = -1, slot = -1;
        for (int b = 0; b < e.battleCount && enemy < 0; ++b)
            for (int s = 0; s < 4 && enemy < 0; ++s)
                if (demo.project.GetRomByte(battles + 16LL * b + 2 + s) < 128) {
                    enemy = demo.project.GetRomByte(battles + 16LL * b + 2 + s);
                    battle = b;
                    slot = s;
                }
        ASSERT_GE(enemy, 0);
        ClickRow(d, IDC_ENEMYLIST, enemy);
        // Set inside the nested script, so a dialog that never opens fails the test instead of
        // silently skipping the checks within.
        bool opened = false;
        ui.Drive(IDD_BATTLEPATTERNTABLES, [&](Gui::Dialog& t) {
            auto& tables = dynamic_cast<CBattlePatternTables&>(t);
            opened = true;
            // The low four bits of a battle's first byte select the pattern table, so 0x09 gives
            // table 9.
            EXPECT_EQ(tables.patternTable, demo.project.GetRomByte(battles + 16LL * battle) & 0x0F);
            EXPECT_LE(tables.pictureKind, 5);
            (void)slot;
            Click(t, IDCANCEL);
        });
        Click(d, IDC_EDITPIC);
        EXPECT_TRUE(opened);
        // an enemy in no battle
        int unused = -1;
        // Searches downwards for an enemy that no battle slot names. If every enemy is placed
        // somewhere, unused stays at -1 and the message check below is skipped.
        for (int candidate = 127; candidate >= 0 && unused < 0; --candidate) {
            bool found = false;
            for (int b = 0; b < e.battleCount && !found; ++b)
                for (int s = 0; s < 4; ++s)
                    found = found || demo.project.GetRomByte(battles + 16LL * b + 2 + s) == candidate;
            if (!found)
                unused = candidate;
        }
        if (unused >= 0) {
            ClickRow(d, IDC_ENEMYLIST, unused);
            ui.Prompts().AnswerMessageBox(IDOK);
            Click(d, IDC_EDITPIC);
            EXPECT_EQ(ui.Prompts().MessageTexts().back(),
                      "Enemy is not placed in any battles.\nCould not find enemy pic");
        }
        Click(d, IDCANCEL);
    });
}

// The usage window: hidden until View Usage, beside the editor, following the enemy on show;
// with the setting off there is neither window nor button.
TEST_F(EnemyEditor, TheUsageWindowFollowsTheEnemyOnShow)
{
    DemoProject demo(false);
    Run(demo.project, [&](CEnemy& e, Gui::Dialog& d) {
        ASSERT_TRUE(e.viewUsage);
        ASSERT_TRUE(e.m_usageWindow.IsCreated());
        EXPECT_FALSE(e.m_usageWindow.IsVisible());
        EXPECT_TRUE(e.Get<Gui::Control>(IDC_ENEMY_BTN_VIEWUSE).IsVisible());
        const QRect editor = e.Window()->frameGeometry();
        EXPECT_EQ(e.m_usageWindow.Window().Window()->frameGeometry().right(), editor.right());
        // the enemy used most, by the index's own records
        int best = 0;
        std::size_t most = 0;
        for (int enemy = 0; enemy < 128; ++enemy) {
            ClickRow(d, IDC_ENEMYLIST, enemy);
            // Only a strictly larger count replaces the best, so the lowest enemy number wins a
            // tie. The window is still hidden during this loop, yet its list must already keep up
            // with the selected enemy.
            if (e.m_usage.Records().size() > most) {
                most = e.m_usage.Records().size();
                best = enemy;
            }
            EXPECT_EQ(ListTexts(e.m_usageWindow.Window()).size(), e.m_usage.Records().size());
        }
        // With no uses at all the comparison of texts below would pass on two empty lists.
        ASSERT_GT(most, 0u);
        ClickRow(d, IDC_ENEMYLIST, best);
        Click(d, IDC_ENEMY_BTN_VIEWUSE);
        UiTest::Settle();
        EXPECT_TRUE(e.m_usageWindow.IsVisible());
        char caption[64];
        // The number is printed as two hex digits, so enemy 10 appears as 0A.
        std::snprintf(caption, sizeof caption, "Where is enemy %02X used?", best);
        EXPECT_EQ(e.m_usageWindow.Window().GetWindowText(), caption);
        const Characters::UseLabels labels = Characters::UseLabels::Load(demo.project);
        const auto texts = ListTexts(e.m_usageWindow.Window());
        ASSERT_EQ(texts.size(), e.m_usage.Records().size());
        for (std::size_t i = 0; i < texts.size(); ++i)
            EXPECT_EQ(texts[i], Characters::FormatEnemyUse(labels, e.m_usage.Records()[i]));
        UiTest::Shoot(e.m_usageWindow.Window(), "IDD_ENEMY_usage");
        Click(d, IDCANCEL);
    });

    // Written between the two runs: the second run makes a new editor, which has to pick the
    // setting up from the file when it starts.
    Ini::WriteBool(SettingsPath(demo.folder), "ENEMIES", "ViewUsage", false);
    Run(demo.project, [&](CEnemy& e, Gui::Dialog& d) {
        EXPECT_FALSE(e.viewUsage);
        EXPECT_FALSE(e.m_usageWindow.IsCreated());
        EXPECT_FALSE(e.Get<Gui::Control>(IDC_ENEMY_BTN_VIEWUSE).IsVisible());
        EXPECT_TRUE(e.m_usage.Weights().empty()) << "no index built";
        Click(d, IDCANCEL);
    });
}

// An assembly project reads the usage regions (battle domains, talk data, the weight table) only
// with the usage view on.
TEST_F(EnemyEditor, TheUsageRegionsAreReadOnlyWithTheUsageViewOn)
{
    for (bool on : {true, false}) {
        SCOPED_TRACE(on ? "on" : "off");
        // Each pass gets its own project, so regions read with the view on cannot still be in
        // memory when it is off.
        DemoProject demo(true, [on](const std::string& folder) {
            Ini::WriteBool(SettingsPath(folder), "ENEMIES", "ViewUsage", on);
        });
        const long long domains = Ini::ReadHex(demo.project.ValuesPath, "BATTLEDOMAIN_OFFSET");
        const long long weights = Ini::ReadHex(demo.project.ValuesPath, "BATTLEPROBABILITY_OFFSET");
        Run(demo.project, [&](CEnemy& e, Gui::Dialog& d) {
            EXPECT_EQ(e.viewUsage, on);
            int domainBytes = 0, weightBytes = 0;
            // Counts the bytes that are not zero. A region the editor did not read shows up as all
            // zeros in the project's image, while the generated data has at least some other
            // values.
            for (long long i = 0; i < 0x200; ++i)
                domainBytes += demo.project.GetRomByte(domains + i) != 0;
            for (long long i = 0; i < 64; ++i)
                weightBytes += demo.project.GetRomByte(weights + i) != 0;
            EXPECT_EQ(domainBytes > 0, on);
            EXPECT_EQ(weightBytes > 0, on);
            Click(d, IDCANCEL);
        });
    }
}

// A working ROM shorter than the tables, and a record size below what the editor uses: the start
// fails naming the value, and nothing past the image is read.
TEST_F(EnemyEditor, ShortImagesAndRecordSizesEndTheStart)
{
    // One way to damage a project: a label for the trace, the change made to its files, and a part
    // of the message that the editor must then show.
    struct Spoil {
        const char* what;
        std::function<void(const std::string& folder)> apply;
        const char* text;
    };
    const Spoil spoils[] = {
        {"short working ROM",
         [](const std::string& folder) {
             // The image is cut at 0x30600, which is 198144 bytes, so the enemy table no longer
             // fits and the message has to name ENEMY_OFFSET.
             Bytes rom = ReadBytes(folder + "/Demo.work.nes");
             rom.resize(0x30600);
             WriteBytes(folder + "/Demo.work.nes", rom);
         },
         "ENEMY_OFFSET: "},
        {"enemy record size",
         [](const std::string& folder) { Ini::WriteString(folder + "/Demo.values", "ENEMY_BYTES", "value", "16"); },
         "ENEMY_BYTES is 16"},
    };
    for (const Spoil& s : spoils) {
        SCOPED_TRACE(s.what);
        DemoProject demo(false, s.apply);
        // No script is registered for the editor in this test: the start must stop with a message
        // box and return IDABORT before there is a dialog to drive.
        ui.Prompts().AnswerMessageBox(IDOK);
        CEnemy editor;
        editor.m_proj = &demo.project;
        EXPECT_EQ(editor.DoModal(), IDABORT);
        ASSERT_FALSE(ui.Prompts().MessageTexts().empty());
        // Only a part of the message is compared, which leaves the rest of its wording free to
        // change.
        EXPECT_NE(ui.Prompts().MessageTexts().back().find(s.text), std::string::npos)
            << ui.Prompts().MessageTexts().back();
    }
}

// Assembly project: a picture in pattern table 9 lies in bank 08, which the editor loads and saves
// too; painting it through Edit Graphic changes that table in bank_08.dat and no other file.
TEST_F(EnemyEditor, EditGraphicReachesBank08InTheAssemblyProject)
{
    // Declared ahead of the project because the preparation callback fills it in by reference.
    int enemy = -1;
    DemoProject demo(true, [&](const std::string& folder) {
        const std::string values = folder + "/DemoAsm.values";
        // The battle table starts some way into its binary file, and the difference of the two ROM
        // offsets gives that position. The search uses at(), so if no slot held a listed enemy it
        // would end with an exception at the end of the file.
        const long long at = Ini::ReadHex(values, "BATTLE_OFFSET") - Ini::ReadHex(values, "BINBATTLEFORMATIONS_OFFSET");
        Bytes bin = ReadBytes(folder + "/asm/bin/0B_8400_battleformations.bin");
        // the first slot that holds a listed enemy: its battle becomes a normal one on table 9
        for (long long b = 0; enemy < 0; ++b)
            for (int slot = 0; slot < 4 && enemy < 0; ++slot)
                if (bin.at(at + 16 * b + 2 + slot) < 128) {
                    enemy = bin.at(at + 16 * b + 2 + slot);
                    // Low digit 9 selects pattern table 9 and high digit 0 leaves picture kind 0;
                    // both are checked once the pattern tables open.
                    bin.at(at + 16 * b) = 0x09;
                }
        WriteBytes(folder + "/asm/bin/0B_8400_battleformations.bin", bin);
    });
    ASSERT_GE(enemy, 0);
    // Taken after the battle file was patched, so that preparation does not count as a change made
    // by the editor.
    const auto before = Files(demo.folder);
    const std::string bank08 = demo.folder + "/asm/bank_08.dat";
    // Pattern tables are 2048 bytes each, so table 9 begins 18432 bytes after the first.
    // Subtracting BANK08_OFFSET turns the ROM offset into an index in bank_08.dat.
    const long long table = Ini::ReadHex(demo.project.ValuesPath, "BATTLEPATTERNTABLE_OFFSET") + 2048LL * 9 -
                            Ini::ReadHex(demo.project.ValuesPath, "BANK08_OFFSET");
    Run(demo.project, [&](CEnemy& e, Gui::Dialog& d) {
        ClickRow(d, IDC_ENEMYLIST, enemy);
        bool opened = false;
        ui.Drive(IDD_BATTLEPATTERNTABLES, [&](Gui::Dialog& t) {
            auto& tables = dynamic_cast<CBattlePatternTables&>(t);
            opened = true;
            EXPECT_EQ(tables.patternTable, 9);
            EXPECT_EQ(tables.pictureKind, 0);
            using Gui::UserInput::MouseClick;
            // Cells of the edit grid are 16 pixels wide, and adding 8 aims at the middle: row 3,
            // column 3 is clicked 56 pixels right of and below the grid's corner.
            const auto square = [](int row, int column) {
                return QPoint(CBattlePatternTables::kEditGrid.left + 16 * column + 8,
                              CBattlePatternTables::kEditGrid.top + 16 * row + 8);
            };
            // the raw view's tile 0, painted in colour 3 of palette row 1
            MouseClick(t, {CBattlePatternTables::kRawView.left + 5, CBattlePatternTables::kRawView.top + 5});
            MouseClick(
                t, {CBattlePatternTables::kSwatches.left + 16 * 2 + 5, CBattlePatternTables::kSwatches.top + 16 + 5});
            // Paints the diagonal, one pixel in each of the tile's eight rows.
            for (int k = 0; k < 8; ++k)
                MouseClick(t, square(k, k));
            Click(t, IDOK);
        });
        Click(d, IDC_EDITPIC);
        EXPECT_TRUE(opened);
        Click(d, IDC_SAVE);
        Click(d, IDCANCEL);
        (void)e;
    });
    const auto after = Files(demo.folder);
    // Equal counts, together with before.at() throwing on an unknown path, prove that the set of
    // files is the same.
    ASSERT_EQ(after.size(), before.size());
    for (const auto& [path, bytes] : after) {
        if (path == bank08) {
            const Bytes& old = before.at(path);
            ASSERT_EQ(bytes.size(), old.size());
            int changed = 0;
            for (std::size_t i = 0; i < bytes.size(); ++i)
                if (bytes[i] != old[i]) {
                    ++changed;
                    // An NES tile takes 16 bytes, two bit planes of eight rows each, so tile 0
                    // covers the first 16 bytes of the table and a change outside them would
                    // belong to another tile.
                    EXPECT_GE(static_cast<long long>(i), table) << i;
                    EXPECT_LT(static_cast<long long>(i), table + 16) << "tile 0 of pattern table 9 only";
                }
            EXPECT_GT(changed, 0) << "the painted tile reached bank_08.dat";
        } else {
            EXPECT_TRUE(bytes == before.at(path)) << path;
        }
    }
}

// A usage index that cannot be built (a malformed talk element): the message, and the editor goes
// on without the usage view.
TEST_F(EnemyEditor, AUsageIndexThatFailsSwitchesTheUsageViewOff)
{
    DemoProject demo(false, [](const std::string& folder) {
        // The section is appended, so the generated dialogue stays in place and the index meets a
        // single bad element after it.
        std::ofstream(folder + "/Demo.dialogue", std::ios::app)
            << "\r\n[talkBroken]\r\nbankaddr=0x8123\r\nelem0=battle|0x00|1\r\n";
    });
    // Queued before the editor starts, because the message comes up while it is still opening.
    ui.Prompts().AnswerMessageBox(IDOK);
    Run(demo.project, [&](CEnemy& e, Gui::Dialog& d) {
        EXPECT_FALSE(e.viewUsage);
        EXPECT_FALSE(e.Get<Gui::Control>(IDC_ENEMY_BTN_VIEWUSE).IsVisible());
        // The first enemy is selected, which shows that the start carried on after the message.
        EXPECT_EQ(e.currentIndex, 0);
        Click(d, IDCANCEL);
    });
    ASSERT_EQ(ui.Prompts().MessageTexts().size(), 1u);
    // Searching backwards from position 0 can match only at the very start, so this tests the
    // prefix and leaves the reason after the line break open.
    EXPECT_EQ(ui.Prompts().MessageTexts()[0].rfind("Enemy usage data was unable to load an will be unavailable:\n", 0),
              0u)
        << ui.Prompts().MessageTexts()[0];
}

} // namespace
