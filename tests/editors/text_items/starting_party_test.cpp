// The starting items and party setup editors built offscreen over both demo projects, driven
// through their controls: each edit case of the generator leaves its bytes and nothing else (the
// assembly project rebuilt with ca65/ld65), an unedited save changes no byte, and the refusals keep
// the dialog open with every file as it was.
#include "editors/text_items/PartySetup.h"
#include "editors/text_items/StartingItems.h"

#include "core/ini_functions.h"
#include "item_editor_fixture.h"
#include "labels/ingame_text_functions.h"
#include "text_fixture.h"
#include "platform/ui/button.h"
#include "platform/ui/combo_box.h"
#include "platform/ui/edit.h"
#include "platform/ui/scripted_ui.h"
#include "platform/ui/static.h"
#include "platform/ui/user_input.h"
#include "res/resource_editors.h"
#include "res/shared_resids.h"
#include "tests/platform_ui/ui_test_support.h"

#include <QWidget>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <filesystem>
#include <functional>

using namespace ItemFixture;
using Gui::UserInput::Click;

namespace {

// Indexed by the n of a "vehicle" action, so the order here has to stay in step with the numbers
// used in the edit cases.
constexpr int kVehicleIds[] = {IDC_STARTITEMS_CHECK_HASCANOEFLAG, IDC_STARTITEMS_CHECK_SHIPVIS,
                               IDC_STARTITEMS_CHECK_AIRSHIPVIS, IDC_STARTITEMS_CHECK_BRIDGEVIS,
                               IDC_STARTITEMS_CHECK_CANALVIS};

// Writes bytes into the party setup's places of the source: the operands of op_NewPartyClassInc
// and op_NewPartyClassCount, and the rows of lut_PtyGenBuf.
void SetPartySource(const std::string& path, const std::string& values, const std::map<long long, int>& setup)
{
    // The setup map is keyed by offsets into the ROM image, so these three values serve to
    // recognise which source place each key means.
    const long long step = Ini::ReadHex(values, "NEWPARTYCLASSINC_OFFSET");
    const long long count = Ini::ReadHex(values, "NEWPARTYCLASSCOUNT_OFFSET");
    const long long party = Ini::ReadHex(values, "PTYGEN_OFFSET");
    const Bytes raw = ReadBytes(path);
    std::vector<std::string> lines;
    std::string line;
    // Each line keeps its newline, so joining the pieces again gives back the same text apart from
    // the edited places.
    for (char ch : raw) {
        line += ch;
        if (ch == '\n') {
            lines.push_back(line);
            line.clear();
        }
    }
    // A last line without a newline would otherwise be lost.
    if (!line.empty())
        lines.push_back(line);
    // Finds the first line carrying the place's marker and swaps the text from after '#' up to the
    // next space, tab or semicolon for the value in decimal: "#$01 " with value 0 becomes "#0 ".
    // The marker itself holds a space, so when it follows the operand the search for the end
    // succeeds.
    const auto operand = [&](const std::string& place, int value) {
        for (std::string& l : lines)
            if (l.find("|:opval " + place) != std::string::npos) {
                const std::size_t hash = l.find('#');
                const std::size_t end = l.find_first_of(" \t;", hash);
                l = l.substr(0, hash + 1) + std::to_string(value) + l.substr(end);
                return;
            }
        // Reached only when no line carries the marker; the test is marked as failed but the
        // remaining places are still written.
        ADD_FAILURE() << place;
    };
    for (const auto& [at, b] : setup) {
        if (at == step || at == count) {
            operand(at == step ? "op_NewPartyClassInc" : "op_NewPartyClassCount", b);
            continue;
        }
        // The table has 16 bytes to a row: an offset of 34 past its start is row 2, column 2.
        const long long row = (at - party) / 16, column = (at - party) % 16;
        const auto label = std::find_if(lines.begin(), lines.end(),
                                        [](const std::string& l) { return l.rfind("lut_PtyGenBuf:", 0) == 0; });
        // On a missing label this leaves the function before anything is written, so the source
        // file stays as it was.
        ASSERT_NE(label, lines.end());
        // Row 0 is expected on the line right after the label, with one row per line and nothing
        // in between.
        std::string& l = *(label + 1 + row);
        // Steps to the '$' of the wanted column: for column 2 the loop runs twice and stops at the
        // third '$' of the line. Any other '$' on the line ahead of the data would shift the
        // count.
        std::size_t pos = l.find('$');
        for (long long k = 0; k < column; ++k)
            pos = l.find('$', pos + 1);
        // A byte value gives two digits and a terminator. Two digits replace two, so the columns
        // after this one keep their positions.
        char hex[4];
        std::snprintf(hex, sizeof hex, "%02X", b);
        l.replace(pos + 1, 2, hex);
    }
    std::string text;
    for (const std::string& l : lines)
        text += l;
    WriteBytes(path, Bytes(text.begin(), text.end()));
}

// Holds what the tests share: the unedited image to compare against, the scripted UI that plays
// the user, and helpers that run one editor or one whole edit case. Googletest builds a new
// fixture for each test, so messages gathered in one test are not seen by the next.
class ItemEditors : public ::testing::Test {
protected:
    void SetUp() override
    {
        UiTest::App();
        original = ReadBytes(TextFixture::Generated() + "/game.nes");
    }
    // Runs the editor over the project with the driver; the dialog's result.
    template <class Editor>
    int Run(CVarnholdProject& project, int dialog, const std::function<void(Editor&, Gui::Dialog&)>& drive)
    {
        Editor editor;
        editor.m_proj = &project;
        // The driver has to be registered before DoModal, which does not return until the dialog
        // has ended. The lambda may hold references to locals because it runs while this function
        // is still waiting.
        ui.Drive(dialog, [&](Gui::Dialog& d) { drive(editor, d); });
        return editor.DoModal();
    }
    static void Shot(Gui::Dialog& d, const std::string& name)
    {
        d.Window()->show();
        UiTest::Shoot(d.Window(), name);
    }
    // Turns one action of a case into input on a control. For numbered controls, n is added to the
    // first id, which relies on consecutive resource ids; "class" uses n for the party slot and
    // pick for the entry. Clicks flip a check box, so their outcome depends on the state that was
    // loaded. An unknown action fails the test but does not stop the case.
    static void Act(Gui::Dialog& d, const Action& a)
    {
        if (a.what == "bridge")
            PickItem(d, IDC_STARTITEMS_COMBO_BRIDGE, a.n);
        else if (a.what == "vehicle")
            Click(d, kVehicleIds[a.n]);
        else if (a.what == "keyitem")
            Click(d, IDC_STARTITEMS_CHECK_1 + a.n);
        else if (a.what == "consumable")
            TypeInto(d, IDC_STARTITEMS_EDIT_CONSUM1 + a.n, a.text);
        else if (a.what == "count")
            TypeInto(d, IDC_CLASS_NEWPARTYCLASSCOUNT, a.text);
        else if (a.what == "fixed")
            Click(d, IDC_CLASS_FIXEDPARTYCHECK);
        else if (a.what == "class")
            PickItem(d, IDC_FIXEDPARTY_COMBO1 + a.n, a.pick);
        else
            FAIL() << a.what;
    }
    // Runs one case on a fresh project; the image the save left, the rebuilt ROM for an assembly project.
    Bytes RunCase(const EditCase& c, bool assembly)
    {
        // The case's setup bytes are put in place before the editor opens, so that it loads them
        // as the project's own data.
        DemoProject demo(assembly, [&](const std::string& folder) {
            if (c.setup.empty())
                return;
            if (!assembly) {
                Bytes rom = ReadBytes(folder + "/Demo.work.nes");
                for (const auto& [at, b] : c.setup)
                    rom[at] = static_cast<std::uint8_t>(b);
                WriteBytes(folder + "/Demo.work.nes", rom);
            } else if (c.editor == "startitems") {
                // the starting items lie in bank_00.dat
                const long long bank00 = Ini::ReadHex(folder + "/DemoAsm.values", "BANK00_OFFSET");
                Bytes bank = ReadBytes(folder + "/asm/bank_00.dat");
                // The setup offsets count from the start of the ROM image while the file holds
                // just this bank, so the bank's offset is taken off: BANK00_OFFSET + 5 lands on
                // byte 5 of the file.
                for (const auto& [at, b] : c.setup)
                    bank[at - bank00] = static_cast<std::uint8_t>(b);
                WriteBytes(folder + "/asm/bank_00.dat", bank);
            } else {
                // the party setup's places are lines of bank_0E.asm
                SetPartySource(folder + "/asm/bank_0E.asm", folder + "/DemoAsm.values", c.setup);
            }
        });
        // The message list grows over all the cases of a test; remembering its length lets the
        // check below look at this run's messages alone.
        const std::size_t before = ui.Prompts().MessageTexts().size();
        const auto drive = [&](Gui::Dialog& d) {
            for (const Action& a : c.actions)
                Act(d, a);
            // The answer is queued ahead of the click because the message box opens while the
            // click on OK is still being handled.
            if (!c.refused.empty())
                ui.Prompts().AnswerMessageBox(IDOK);
            Click(d, IDOK);
            EXPECT_EQ(d.IsEnded(), c.refused.empty()) << "a refused count keeps the dialog open";
            // After a refusal the dialog must still be closed, or DoModal would not return; this
            // is also why such a case ends with IDCANCEL.
            if (!d.IsEnded())
                Click(d, IDCANCEL);
        };
        const int result =
            c.editor == "startitems"
                ? Run<CStartingItems>(demo.project, IDD_STARTINGITEMS,
                                      [&](CStartingItems&, Gui::Dialog& d) { drive(d); })
                : Run<CPartySetup>(demo.project, IDD_PARTYSETUP, [&](CPartySetup&, Gui::Dialog& d) { drive(d); });
        EXPECT_EQ(result, c.refused.empty() ? IDOK : IDCANCEL);
        const auto texts = ui.Prompts().MessageTexts();
        const std::vector<std::string> shown(texts.begin() + static_cast<long>(before), texts.end());
        // A refused case must show exactly one message with the expected text, and an accepted one
        // must show none.
        EXPECT_EQ(shown, c.refused.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.refused});
        // Both kinds of project end as a full ROM image, so one prediction serves for both.
        return assembly ? demo.Rebuild() : demo.WorkRom();
    }
    // Builds the whole expected image rather than a list of changes, so a stray byte written
    // anywhere makes the comparison fail. The case's results go in after its setup: an offset
    // named in both ends up with the result.
    Bytes Predicted(const EditCase& c) const
    {
        Bytes p = original;
        for (const auto& [at, b] : c.setup)
            p[at] = static_cast<std::uint8_t>(b);
        for (const Place& place : c.bytes)
            p[place.offset] = static_cast<std::uint8_t>(place.after);
        return p;
    }

    // Whatever the scripted UI reports through this callback becomes a test failure.
    Gui::ScriptedUi ui{[](const std::string& m) { ADD_FAILURE() << m; }};
    Bytes original;
};

TEST_F(ItemEditors, EachEditCaseSavesTheGeneratorsBytesInTheRomProject)
{
    for (const EditCase& c : Expect().cases) {
        SCOPED_TRACE(c.editor + ": " + c.name);
        EXPECT_EQ(RunCase(c, false), Predicted(c));
    }
}

TEST_F(ItemEditors, EachEditCaseRebuildsToTheGeneratorsBytesInTheAssemblyProject)
{
    for (const EditCase& c : Expect().cases) {
        SCOPED_TRACE(c.editor + ": " + c.name);
        const Bytes built = RunCase(c, true);
        // A size mismatch stops the test here, before the two images are compared, and leaves the
        // later cases unrun.
        ASSERT_EQ(built.size(), original.size());
        EXPECT_EQ(built, Predicted(c));
    }
}

TEST_F(ItemEditors, OpenedAndSavedUneditedEachLeavesEveryFileAsItWas)
{
    for (bool assembly : {false, true}) {
        SCOPED_TRACE(assembly ? "assembly" : "rom");
        DemoProject demo(assembly);
        // Maps each path to its contents, so a file that was added, removed or altered makes two
        // snapshots differ.
        const auto files = [&] {
            std::map<std::string, Bytes> all;
            for (const auto& e : std::filesystem::recursive_directory_iterator(demo.folder))
                if (e.is_regular_file())
                    all[e.path().string()] = ReadBytes(e.path().string());
            return all;
        };
        const auto before = files();
        EXPECT_EQ(Run<CStartingItems>(demo.project, IDD_STARTINGITEMS,
                                      [&](CStartingItems&, Gui::Dialog& d) {
                                          // Saves twice without an edit, first by the save button
                                          // and then by OK, so both ways of saving are covered.
                                          Click(d, IDC_SAVE);
                                          Click(d, IDOK);
                                      }),
                  IDOK);
        EXPECT_EQ(Run<CPartySetup>(demo.project, IDD_PARTYSETUP,
                                   [&](CPartySetup&, Gui::Dialog& d) {
                                       Click(d, IDC_SAVE);
                                       Click(d, IDOK);
                                   }),
                  IDOK);
        // Compared inside EXPECT_TRUE so that a failure does not print the contents of the files.
        EXPECT_TRUE(files() == before);
    }
}

TEST_F(ItemEditors, TheStartingItemsShowTheBytesAndNamesAndKeepTheTemplateCaptionForAnEmptyName)
{
    // item 1's name emptied: its box keeps the template's caption
    DemoProject demo(false, [](const std::string& folder) {
        const std::string values = folder + "/Demo.values";
        Bytes rom = ReadBytes(folder + "/Demo.work.nes");
        const int table = Ini::ReadHex(values, "BASICTEXT_OFFSET");
        // The first table entry is a little-endian pointer: bytes 34 12 (hex) give 0x1234, and
        // BASICTEXT_PTRADD turns that into a file offset. A zero at the first character ends the
        // name at once.
        rom[(rom[table] | rom[table + 1] << 8) + Ini::ReadHex(values, "BASICTEXT_PTRADD")] = 0;
        WriteBytes(folder + "/Demo.work.nes", rom);
    });
    const std::string values = demo.project.ValuesPath;
    const int items = Ini::ReadHex(values, "STARTINGITEMS_OFFSET");
    const int consumables = Ini::ReadHex(values, "STARTINGCONSUMABLES_OFFSET");
    const int bridge = Ini::ReadHex(values, "BRIDGESCENE_OFFSET");
    // Read after the name was emptied, so the expected values come from the same file the editor
    // loads.
    const Bytes rom = demo.WorkRom();
    Run<CStartingItems>(demo.project, IDD_STARTINGITEMS, [&](CStartingItems& e, Gui::Dialog& d) {
        EXPECT_EQ(e.Get<Gui::ComboBox>(IDC_STARTITEMS_COMBO_BRIDGE).GetCount(), 3);
        EXPECT_EQ(e.Get<Gui::ComboBox>(IDC_STARTITEMS_COMBO_BRIDGE).GetCurSel(), rom[bridge] == 1 ? 1 : 0);
        EXPECT_EQ(e.Get<Gui::Button>(IDC_STARTITEMS_CHECK_1).GetText(), "Key Item 1");
        for (int k = 0; k < 17; ++k) {
            EXPECT_EQ(e.Get<Gui::Button>(IDC_STARTITEMS_CHECK_1 + k).GetCheck(), rom[items + k] != 0 ? 1 : 0);
            // Box 0 belongs to the item whose name was emptied and was checked above against the
            // template caption.
            if (k > 0) {
                // Item entries count from one, so box k shows entry k + 1. Trailing spaces are cut
                // because the caption is expected without them.
                std::string name = Ingametext::LoadItemEntry(demo.project, k + 1, false).name;
                while (!name.empty() && name.back() == ' ')
                    name.pop_back();
                EXPECT_EQ(e.Get<Gui::Button>(IDC_STARTITEMS_CHECK_1 + k).GetText(), name) << "key item " << k;
            }
        }
        for (int k = 0; k < 6; ++k) {
            EXPECT_EQ(e.Get<Gui::Edit>(IDC_STARTITEMS_EDIT_CONSUM1 + k).GetText(),
                      std::to_string(rom[consumables + k]));
            // A consumable's item number follows from its distance to the first starting item: if
            // the two offsets were 25 apart, the first label would show entry 26.
            EXPECT_EQ(e.Get<Gui::Static>(IDC_STARTITEMS_STATIC_CONSUM1 + k).GetText(),
                      Ingametext::LoadItemEntry(demo.project, consumables - items + k + 1, false).name);
        }
        Shot(d, "IDD_STARTINGITEMS");
        Click(d, IDCANCEL);
    });
}

TEST_F(ItemEditors, PartySetupShowsTheClassesAndAClassByteOutsideTheListAsClassZero)
{
    DemoProject demo(false, [](const std::string& folder) {
        Bytes rom = ReadBytes(folder + "/Demo.work.nes");
        // 32 is two rows of 16, so this is the first byte of the third party slot, which the third
        // combo box shows.
        rom[Ini::ReadHex(folder + "/Demo.values", "PTYGEN_OFFSET") + 32] = 0xFF;
        WriteBytes(folder + "/Demo.work.nes", rom);
    });
    const std::string values = demo.project.ValuesPath;
    const int classCount = Ini::ReadDec(values, "CLASS_COUNT");
    const int step = Ini::ReadHex(values, "NEWPARTYCLASSINC_OFFSET");
    const int count = Ini::ReadHex(values, "NEWPARTYCLASSCOUNT_OFFSET");
    Run<CPartySetup>(demo.project, IDD_PARTYSETUP, [&](CPartySetup& e, Gui::Dialog& d) {
        for (int k = 0; k < 4; ++k)
            EXPECT_EQ(e.Get<Gui::ComboBox>(IDC_FIXEDPARTY_COMBO1 + k).GetCount(), classCount);
        EXPECT_EQ(e.Get<Gui::ComboBox>(IDC_FIXEDPARTY_COMBO3).GetCurSel(), 0);
        // A step of zero is what the editor shows as a fixed party. The unedited image can supply
        // the expected values here, since the preparation changed only a byte of the party table.
        EXPECT_EQ(e.Get<Gui::Button>(IDC_CLASS_FIXEDPARTYCHECK).GetCheck(), original[step] == 0 ? 1 : 0);
        EXPECT_EQ(e.Get<Gui::Edit>(IDC_CLASS_NEWPARTYCLASSCOUNT).GetText(), std::to_string(original[count]));
        Shot(d, "IDD_PARTYSETUP");
        Click(d, IDCANCEL);
    });
}

TEST_F(ItemEditors, BadInputEndsTheStartWithAMessage)
{
    struct Case {
        const char* name;
        std::function<void(const std::string& folder)> prepare;
        bool assembly;
        std::string start; // the message begins so
    };
    const Case cases[] = {
        {"a missing value",
         [](const std::string& f) {
             // Both editors run on the same prepared project, so the value each of them needs is
             // taken away together.
             ASSERT_TRUE(Ini::DeleteSection(f + "/Demo.values", "STARTINGITEMS_OFFSET"));
             ASSERT_TRUE(Ini::DeleteSection(f + "/Demo.values", "PTYGEN_OFFSET"));
         },
         false, "Failed to load game data:\n"},
        {"an offset past the image",
         [](const std::string& f) {
             ASSERT_TRUE(Ini::WriteString(f + "/Demo.values", "STARTINGITEMS_OFFSET", "value", "0x40000"));
             ASSERT_TRUE(Ini::WriteString(f + "/Demo.values", "PTYGEN_OFFSET", "value", "0x40000"));
         },
         false, "Failed to load game data:\nThe value "},
        {"a missing include", [](const std::string& f) { std::filesystem::remove(f + "/asm/bank_0A.dat"); }, true,
         "Failed to load game data:\n"},
    };
    // Opens one editor that is expected to fail while starting. The answer to its message is
    // queued first, and no driver is registered because there should be no dialog to drive.
    const auto start = [&](CVarnholdProject& project, bool party) {
        ui.Prompts().AnswerMessageBox(IDOK);
        if (party) {
            CPartySetup e;
            e.m_proj = &project;
            return e.DoModal();
        }
        CStartingItems e;
        e.m_proj = &project;
        return e.DoModal();
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DemoProject demo(c.assembly, c.prepare);
        for (bool party : {false, true}) {
            SCOPED_TRACE(party ? "party setup" : "starting items");
            EXPECT_EQ(start(demo.project, party), IDABORT);
            // Guards the call to back(), which is undefined on an empty list.
            ASSERT_FALSE(ui.Prompts().MessageTexts().empty());
            const std::string text = ui.Prompts().MessageTexts().back();
            // Only the beginning is compared, as the rest of the message depends on the failure.
            EXPECT_EQ(text.rfind(c.start, 0), 0u) << text;
            // The missing include is not tied to a value, so only the other cases must name the
            // one at fault.
            if (std::string(c.name) != "a missing include") {
                EXPECT_NE(text.find(party ? "PTYGEN_OFFSET" : "STARTINGITEMS_OFFSET"), std::string::npos) << text;
            }
        }
    }
    // a project of another kind
    AppSettings settings{"unused.appsettings"};
    // Filled in by hand instead of through DemoProject, with a type name that the editors are
    // expected to reject. The settings object is declared first and so outlives the project that
    // points to it.
    CVarnholdProject other;
    other.ValuesPath = TextFixture::Generated() + "/game.values";
    other.ROMSize = 16;
    other.ProjectTypeName = "disk";
    other.ApplicationSettings = &settings;
    for (bool party : {false, true}) {
        EXPECT_EQ(start(other, party), IDABORT);
        EXPECT_EQ(ui.Prompts().MessageTexts().back().rfind("Failed to load game data:\nUnknown project type disk", 0),
                  0u)
            << ui.Prompts().MessageTexts().back();
    }
}

TEST_F(ItemEditors, AReadOnlyWorkingRomIsReportedAndTheDialogKeepsItsEdits)
{
    DemoProject demo(false);
    // Takes away only the owner's write permission; the file can still be read, so the editor
    // loads normally and fails when it saves.
    std::filesystem::permissions(demo.project.WorkRomPath, std::filesystem::perms::owner_write,
                                 std::filesystem::perm_options::remove);
    const Bytes before = demo.WorkRom();
    Run<CStartingItems>(demo.project, IDD_STARTINGITEMS, [&](CStartingItems& e, Gui::Dialog& d) {
        TypeInto(d, IDC_STARTITEMS_EDIT_CONSUM1, "42");
        ui.Prompts().AnswerMessageBox(IDOK);
        Click(d, IDOK);
        // A failed save must leave the dialog open with the typed value, so the user can try again
        // without entering it anew.
        EXPECT_FALSE(d.IsEnded());
        EXPECT_EQ(e.Get<Gui::Edit>(IDC_STARTITEMS_EDIT_CONSUM1).GetText(), "42");
        Click(d, IDCANCEL);
    });
    // No starting count is needed as in RunCase, because this test runs a single dialog. Exactly
    // one message also shows that cancelling added none.
    ASSERT_EQ(ui.Prompts().MessageTexts().size(), 1u);
    EXPECT_EQ(ui.Prompts().MessageTexts()[0].rfind("Unable to save ROM:\n", 0), 0u) << ui.Prompts().MessageTexts()[0];
    EXPECT_EQ(demo.WorkRom(), before);
}

} // namespace
