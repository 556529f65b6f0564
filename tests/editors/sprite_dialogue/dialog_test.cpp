// The sprite dialogue editor built offscreen from its template over the generated demo projects,
// driven through the sprite list, the routine combo, clicks on the element list, the popups'
// commits and the prompt queue.
#include "editors/text_items/SpriteDialogue2.h"

#include "core/FilePathRestorer.h"
#include "core/ini_functions.h"
#include "core/io_functions.h"
#include "labels/EntriesLoader.h"
#include "platform/ui/button.h"
#include "platform/ui/combo_box.h"
#include "platform/ui/edit.h"
#include "platform/ui/list_box.h"
#include "platform/ui/list_view.h"
#include "platform/ui/static.h"
#include "platform/ui/user_input.h"
#include "project/LibraryTrust.h"
#include "project/VarnholdProject.h"
#include "res/resource_editors.h"
#include "res/resource_settings.h"
#include "res/shared_resids.h"
#include "editors/text_items/ProjectTalkLabels.h"
#include "editors/text_items/SpriteDialogueModel.h"
#include "editors/text_items/TalkAsmStore.h"
#include "tests/editors/sprite_dialogue/element_list_driver.h"
#include "tests/editors/sprite_dialogue/talk_edits.h"
#include "tests/editors/text_items/text_fixture.h"
#include "tests/platform_ui/list_cells.h"
#include "tests/platform_ui/ui_test_support.h"
#include "tests/support/ScratchFolder.h"
#include "ui/AppSettings.h"

#include <QWidget>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <map>

using Gui::UserInput::Click;
using Gui::UserInput::Select;
using Bytes = std::vector<std::uint8_t>;

namespace {

// Rows of the generated routines: the smith's count (typed) and two fanfares, one left alone.
constexpr int kSmithCountRow = 2;
constexpr int kSmithFanfareRow = 4;
// The guard's fanfare plays and offers a choice, while the smith's shows IGNORED and opens no
// popup. The tests need one row of each sort.
constexpr int kGuardFanfareRow = 2;

// Each test copies a generated demo into its scratch folder with Open, then drives the editor with
// Run. Tests compare the files on disk with the generator's ROM, so an edit that stays in memory
// does not count as saved.
class SpriteDialogueEditor : public testing::Test {
protected:
    void SetUp() override
    {
        UiTest::App();
        original = TextFixture::ReadBytes(TextFixture::Generated() + "/game.nes");
    }
    // The handler set in Open is kept outside the fixture, so it is removed here before another
    // test can meet it.
    void TearDown() override { LibraryTrust::SetConfirmation(nullptr); }

    // Copies and loads a demo project. The edit callback runs last, with the paths known and
    // before an editor exists, so a test can change the working ROM or the settings file that the
    // editor will read at its start.
    void Open(bool assembly = false, const std::function<void()>& edit = {})
    {
        const std::string name = assembly ? "DemoAsm" : "Demo";
        TextFixture::CopyFolder(TextFixture::Generated() + "/" + name, scratch / name);
        folder = scratch / name;
        // Answers no to every confirmation about a library, so the assembly tests run without a
        // question on screen and the refused library stays refused.
        if (assembly)
            LibraryTrust::SetConfirmation([](const std::string&) { return false; });
        const auto loaded = project.LoadProject(folder + "/" + name + (assembly ? ".do1asm" : ".do1rom"));
        ASSERT_TRUE(loaded.success) << loaded.value;
        ASSERT_TRUE(project.LoadRomSize().success);
        ASSERT_TRUE(project.LoadSharedData().empty());
        // The variables and constants are needed for an assembly project, where operands are names
        // that have to be turned into numbers.
        if (assembly) {
            ASSERT_TRUE(project.LoadVariablesAndConstants(nullptr));
        }
        project.ApplicationSettings = &settings;
        if (edit)
            edit();
    }
    // Starts a new loader and a new editor on each call, so a second Run sees what the first one
    // wrote to disk and nothing it merely held. The script is registered before DoModal, and the
    // result is the id that closed the dialog.
    int Run(const std::function<void(CSpriteDialogue2&, Gui::Dialog&)>& drive)
    {
        CEntriesLoader entries(&project);
        CSpriteDialogue2 editor(&project, parent);
        editor.m_loader = &entries;
        ui.ui.Drive(IDD_SPRITE_DIALOGUE2, [&](Gui::Dialog& d) { drive(editor, d); });
        return editor.DoModal();
    }
    QWidget* parent = nullptr; // the window the editor opens over
    // The first sprite that uses the routine. An assembly project has the routine names by sprite.
    // Where no name matches, the sprite is found through its routine pointer.
    static int SpriteOf(CSpriteDialogue2& e, const std::string& routine)
    {
        const auto& names = e.Model()->TalkNames();
        for (std::size_t i = 0; i < names.size(); ++i)
            if (names[i] == routine)
                return static_cast<int>(i);
        return SpriteDialogueDriver::FirstSpriteByPointer(e, routine); // a ROM project
    }
    static void ClickCell(Gui::Dialog& d, int row, int column) { SpriteDialogueDriver::ClickCell(d, row, column); }
    // A popup that has not been opened yet may have no window, so the pointer is tested before its
    // visibility.
    static bool Shown(Gui::Dialog& popup) { return popup.Window() && popup.Window()->isVisible(); }
    // Fills the open text popup and commits it directly, without key events. The popup must have
    // been opened by ClickCell, which decides the cell that receives the text.
    static void CommitText(CSpriteDialogue2& e, const std::string& text)
    {
        e.InplaceEdit().EditBox().SetText(text);
        e.InplaceEdit().OnOK();
    }
    // Takes an index in the popup's list, not a value. EditEveryKind therefore looks up the index
    // of a value first.
    static void Choose(CSpriteDialogue2& e, int index)
    {
        e.InplaceCombo().Combo().SetCurSel(index);
        e.InplaceCombo().OnOK();
    }
    static void Shot(Gui::Dialog& d, const std::string& name)
    {
        d.Window()->show();
        UiTest::Shoot(d, name);
    }
    // Every element of every routine is given the generator's new value on the routine's first
    // object: a choice of its popup list or a typed text; a kept row's popup is cancelled; a row
    // that offers nothing opens nothing. Then the routine change.
    static void EditEveryKind(CSpriteDialogue2& e, Gui::Dialog& d)
    {
        const auto& x = TalkEdits::Expect();
        auto list = e.Get<Gui::ListView>(IDC_LIST_TALKELEMENTS);
        // Selecting the next routine's sprite also leaves the previous one, which stores its
        // edited rows. The order of routines is thus the order in which edits reach the image.
        for (const auto& routine : x.RoutineNames()) {
            SCOPED_TRACE(routine);
            Select(d, IDC_LIST, x.firstSprite.at(routine));
            const auto edits = x.EditsOf(routine);
            // One expected edit for each row. The clicks below use the edit's row number, so a
            // missing or extra row must stop the test here.
            ASSERT_EQ(list.GetItemCount(), static_cast<int>(edits.size()));
            for (const auto* edit : edits) {
                SCOPED_TRACE(edit->type);
                // Item data holds a row's numeric value. A row that can be edited or kept must
                // have one, and -1 fails it; a fixed row is exempt.
                if (edit->how != "fixed") {
                    EXPECT_NE(list.GetItemData(edit->row), -1) << list.GetItemText(edit->row, 2);
                }
                // Column 1 holds the value. Column 0 is the type and column 2 the description.
                ClickCell(d, edit->row, 1);
                if (edit->how == "choice") {
                    ASSERT_TRUE(Shown(e.InplaceCombo()));
                    auto choices = e.InplaceCombo().Combo();
                    int index = -1;
                    // The generator gives the new value as a number, so the choice is found by its
                    // item data and not by its text. The loop ends at the first match, and an
                    // index still at -1 means that the popup does not offer the value.
                    for (int i = 0; i < choices.GetCount() && index < 0; ++i)
                        if (choices.GetItemData(i) == edit->value)
                            index = i;
                    ASSERT_GE(index, 0) << "no choice has the value " << edit->value;
                    Choose(e, index);
                    // After the commit the cell must show the very text of the choice.
                    EXPECT_EQ(list.GetItemText(edit->row, 1), choices.GetLBText(index));
                } else if (edit->how == "text") {
                    ASSERT_TRUE(Shown(e.InplaceEdit()));
                    CommitText(e, edit->typed);
                    EXPECT_EQ(list.GetItemText(edit->row, 1), edit->typed);
                } else if (edit->how == "keep") {
                    // Which popup a kept row opens depends on its type, so either will do.
                    // Cancelling must leave the row alone, and a row that opens neither is a
                    // failure.
                    if (Shown(e.InplaceCombo()))
                        e.InplaceCombo().OnCancel();
                    else if (Shown(e.InplaceEdit()))
                        e.InplaceEdit().OnCancel();
                    else
                        ADD_FAILURE() << "row " << edit->row << " opened no popup";
                } else {
                    EXPECT_FALSE(Shown(e.InplaceCombo()) || Shown(e.InplaceEdit()));
                }
                // The displayed text was checked above, and this checks the number behind it. For
                // a typed text it shows that the editor parsed the input to the value the
                // generator expects.
                if (edit->how == "choice" || edit->how == "text") {
                    EXPECT_EQ(list.GetItemData(edit->row), edit->value);
                }
            }
        }
        // The routine change comes after the element edits. Selecting this sprite leaves the last
        // edited routine and so stores its rows too.
        Select(d, IDC_LIST, x.change.sprite);
        auto combo = e.Get<Gui::ComboBox>(IDC_COMBO_TALKROUTINETYPE);
        // The new routine is looked up by name. If the combo lacks it, nothing is selected and the
        // check after the loop fails.
        for (int i = 0; i < combo.GetCount(); ++i)
            if (combo.GetLBText(i) == x.change.to)
                Select(d, IDC_COMBO_TALKROUTINETYPE, i);
        EXPECT_EQ(combo.GetLBText(combo.GetCurSel()), x.change.to);
    }
    // Shown again after the save: every edited row holds its new value, the moved object its routine.
    static void CheckEveryKind(CSpriteDialogue2& e, Gui::Dialog& d)
    {
        const auto& x = TalkEdits::Expect();
        auto list = e.Get<Gui::ListView>(IDC_LIST_TALKELEMENTS);
        for (const auto& routine : x.RoutineNames()) {
            SCOPED_TRACE(routine);
            Select(d, IDC_LIST, x.firstSprite.at(routine));
            // Kept and fixed rows are passed over here. A change to their bytes would still show
            // in the comparison of the whole ROM.
            for (const auto* edit : x.EditsOf(routine)) {
                if (edit->how == "choice" || edit->how == "text") {
                    EXPECT_EQ(list.GetItemData(edit->row), edit->value) << edit->type;
                }
            }
        }
        Select(d, IDC_LIST, x.change.sprite);
        auto combo = e.Get<Gui::ComboBox>(IDC_COMBO_TALKROUTINETYPE);
        EXPECT_EQ(combo.GetLBText(combo.GetCurSel()), x.change.to);
    }
    // Reports every differing byte instead of stopping at the first, which helps when an edit
    // landed at a wrong offset. The sizes are asserted first so that both can be indexed. Once
    // std::hex is set, the two byte values are printed in hexadecimal too.
    static void ExpectSameBytes(const Bytes& actual, const Bytes& predicted)
    {
        ASSERT_EQ(actual.size(), predicted.size());
        for (std::size_t i = 0; i < actual.size(); ++i)
            if (actual[i] != predicted[i])
                ADD_FAILURE() << "byte 0x" << std::hex << i << " is " << int(actual[i]) << ", predicted "
                              << int(predicted[i]);
    }
    // Read from disk on each call, so it shows what a save wrote and not the image in memory.
    Bytes WorkRom() const { return TextFixture::ReadBytes(project.WorkRomPath); }

    // Declared before the project and so destroyed after it: the folder outlives the project whose
    // files lie in it.
    TestSupport::ScratchFolder scratch{"spritedialogue"};
    std::string folder;
    // The project keeps a pointer to these settings. Declaring them before it makes them outlive
    // it.
    AppSettings settings{"unused.appsettings"};
    CVarnholdProject project;
    // A complaint from the scripted user interface becomes a failure of the running test.
    struct Scripted {
        Gui::ScriptedUi ui{[](const std::string& m) { ADD_FAILURE() << m; }};
    } ui;
    Gui::QueuedPrompts& Prompts() { return ui.ui.Prompts(); }
    Bytes original;
};

TEST_F(SpriteDialogueEditor, RomDemoEditsThroughThePopupsAndSaves)
{
    Open();
    // The editor works on a copy of the dialogue INI, so the project's path is remembered here and
    // must be the same again after the run.
    const std::string realIni = project.DialoguePath;
    const int smith = TalkEdits::Expect().firstSprite.at("Talk_Smith");
    EXPECT_EQ(Run([&](CSpriteDialogue2& e, Gui::Dialog& d) {
                  EXPECT_EQ(d.Window()->size(), QSize(960, 480));
                  auto sprites = e.Get<Gui::ListBox>(IDC_LIST);
                  EXPECT_EQ(sprites.GetCount(), 208);
                  EXPECT_EQ(e.Model()->CurrentSprite(), 0);
                  Select(d, IDC_LIST, smith);
                  auto list = e.Get<Gui::ListView>(IDC_LIST_TALKELEMENTS);
                  EXPECT_EQ(list.GetItemText(kSmithCountRow, 0), "hcbyte");
                  EXPECT_EQ(list.GetItemText(kSmithCountRow, 1), "$0c");
                  EXPECT_EQ(list.GetItemText(kSmithCountRow, 2), "Count");
                  EXPECT_EQ(list.GetItemText(kSmithFanfareRow, 1), "IGNORED");
                  auto combo = e.Get<Gui::ComboBox>(IDC_COMBO_TALKROUTINETYPE);
                  EXPECT_EQ(combo.GetLBText(combo.GetCurSel()), "Talk_Smith");
                  EXPECT_EQ(combo.WindowRect().right(), e.Get<Gui::Button>(IDCANCEL).WindowRect().right());
                  ClickCell(d, kSmithCountRow, 0); // the type column opens nothing
                  EXPECT_FALSE(Shown(e.InplaceEdit()) || Shown(e.InplaceCombo()));
                  // The description column is edited as text, even in a row whose value is a
                  // number.
                  ClickCell(d, kSmithCountRow, 2);
                  ASSERT_TRUE(Shown(e.InplaceEdit()));
                  CommitText(e, "How many");
                  EXPECT_EQ(list.GetItemText(kSmithCountRow, 2), "How many");
                  // The guard's fanfare plays; its choice list offers both words.
                  Select(d, IDC_LIST, TalkEdits::Expect().firstSprite.at("Talk_Guard"));
                  EXPECT_EQ(list.GetItemText(kGuardFanfareRow, 1), "7DE6: play");
                  ClickCell(d, kGuardFanfareRow, 1);
                  ASSERT_TRUE(Shown(e.InplaceCombo()));
                  auto choices = e.InplaceCombo().Combo();
                  ASSERT_EQ(choices.GetCount(), 2);
                  EXPECT_EQ(choices.GetCurSel(), 0);
                  EXPECT_EQ(choices.GetLBText(1), "EAEA: don't play");
                  // Cancelling leaves the fanfare as it was, so EditEveryKind begins from the
                  // generated values.
                  e.InplaceCombo().OnCancel();

                  EditEveryKind(e, d);
                  Select(d, IDC_LIST, TalkEdits::Expect().firstSprite.at("Talk_Keeper"));
                  Shot(d, "IDD_SPRITE_DIALOGUE2_rom");
                  // The save writes the files with the dialog still open. The cancel that follows
                  // ends the run and must not undo it.
                  Click(d, IDC_SAVE);
                  Click(d, IDCANCEL);
              }),
              IDCANCEL);
    // The prediction is the generator's ROM with every edit and the routine change made, so a byte
    // changed by mistake elsewhere fails as well.
    ExpectSameBytes(WorkRom(), TalkEdits::Predicted(original));
    EXPECT_EQ(project.DialoguePath, realIni);
    // In the INI line, the new description is the last field after the bars. The type and the two
    // fields between them are expected beside it.
    EXPECT_EQ(Ini::ReadString(realIni, "Talk_Smith", "elem2", ""), "hcbyte|0x05|-1|How many");

    // A new editor loads the saved files, which shows that the edits can be read back as well as
    // written.
    EXPECT_EQ(Run([&](CSpriteDialogue2& e, Gui::Dialog& d) {
                  CheckEveryKind(e, d);
                  Click(d, IDCANCEL);
              }),
              IDCANCEL);
}

TEST_F(SpriteDialogueEditor, CancelAfterAChoiceLeavesRomAndIniByteIdentical)
{
    Open();
    const std::string iniBefore = TestSupport::ReadText(project.DialoguePath);
    EXPECT_EQ(Run([&](CSpriteDialogue2& e, Gui::Dialog& d) {
                  Select(d, IDC_LIST, SpriteOf(e, "Talk_Smith"));
                  ClickCell(d, kSmithCountRow, 1);
                  // A changed value belongs to the ROM and a changed description to the INI, so
                  // this test and the edit below it touch both files' contents before the cancel.
                  CommitText(e, "99");
                  ClickCell(d, 0, 2);
                  CommitText(e, "Changed");
                  Select(d, IDC_LIST, 0); // stores the smith into the image and the working copy
                  Click(d, IDCANCEL);
              }),
              IDCANCEL);
    EXPECT_EQ(WorkRom(), original);
    EXPECT_EQ(TestSupport::ReadText(project.DialoguePath), iniBefore);
}

TEST_F(SpriteDialogueEditor, APopupCancelledOrRefusedChangesNothing)
{
    Open();
    EXPECT_EQ(Run([&](CSpriteDialogue2& e, Gui::Dialog& d) {
                  Select(d, IDC_LIST, SpriteOf(e, "Talk_Guard"));
                  auto list = e.Get<Gui::ListView>(IDC_LIST_TALKELEMENTS);
                  ClickCell(d, kGuardFanfareRow, 1);
                  // This moves the selection inside the popup. The cell must not take it over
                  // unless OnOK commits it.
                  e.InplaceCombo().Combo().SetCurSel(1);
                  e.InplaceCombo().OnCancel();
                  EXPECT_EQ(list.GetItemText(kGuardFanfareRow, 1), "7DE6: play");
                  Select(d, IDC_LIST, SpriteOf(e, "Talk_Smith"));
                  ClickCell(d, kSmithCountRow, 1);
                  CommitText(e, "many"); // not a number: ignored
                  EXPECT_EQ(list.GetItemText(kSmithCountRow, 1), "$0c");
                  // The row shows IGNORED and must open no popup, unlike the same kind of element
                  // in the guard's routine.
                  ClickCell(d, kSmithFanfareRow, 1); // an ignored fanfare is not edited
                  EXPECT_FALSE(Shown(e.InplaceCombo()));
                  ClickCell(d, 9, 1); // past the rows
                  // Closing with IDOK saves, so both sprites shown above go through the store and
                  // must come out with the same bytes.
                  Click(d, IDOK);
              }),
              IDOK);
    EXPECT_EQ(WorkRom(), original);
}

// Real clicks on the element list's cells: the choice popup and the text popup lie over their cell
// alone, the row's other cells stay in view while they are open, and Enter shows the new value.
TEST_F(SpriteDialogueEditor, TheRowStaysInViewWhileItsCellIsEditedAndShowsTheNewValue)
{
    Open();
    Run([&](CSpriteDialogue2& e, Gui::Dialog& d) {
        UiTest::ShowActive(d);
        Select(d, IDC_LIST, SpriteOf(e, "Talk_Guard"));
        auto list = e.Get<Gui::ListView>(IDC_LIST_TALKELEMENTS);
        constexpr int kType = 0, kValue = 1, kDesc = 2;
        // Looking for an empty text in the description cell would prove nothing, so the row must
        // have one.
        ASSERT_FALSE(list.GetItemText(kGuardFanfareRow, kDesc).empty());

        UiTest::ClickCell(list, kGuardFanfareRow, kValue);
        ASSERT_TRUE(Shown(e.InplaceCombo()));
        Shot(d, "IDD_SPRITE_DIALOGUE2_choice_open");
        // The value cell is left out while the choices lie over it. After the commit the three
        // cells are checked together.
        for (int c : {kType, kDesc})
            EXPECT_TRUE(UiTest::CellShowsText(d, list, kGuardFanfareRow, c)) << "while the choices are open";
        // The keys go to the combo in the popup. Down moves from the first choice, which plays the
        // fanfare, to the second, and Return commits it and closes the popup.
        QWidget* choices = e.InplaceCombo().Combo().Widget();
        QTest::keyClick(choices, Qt::Key_Down);
        QTest::keyClick(choices, Qt::Key_Return);
        EXPECT_FALSE(Shown(e.InplaceCombo()));
        EXPECT_EQ(list.GetItemText(kGuardFanfareRow, kValue), "EAEA: don't play");
        for (int c : {kType, kValue, kDesc})
            EXPECT_TRUE(UiTest::CellShowsText(d, list, kGuardFanfareRow, c)) << "after the choice";

        UiTest::ClickCell(list, kGuardFanfareRow, kDesc);
        ASSERT_TRUE(Shown(e.InplaceEdit()));
        for (int c : {kType, kValue})
            EXPECT_TRUE(UiTest::CellShowsText(d, list, kGuardFanfareRow, c)) << "while the text is edited";
        QWidget* edit = e.InplaceEdit().EditBox().Widget();
        // The old description is not cleared here. The expected text is just what was typed, so
        // the first key has to replace what the popup opened with.
        QTest::keyClicks(edit, QStringLiteral("No fanfare"));
        QTest::keyClick(edit, Qt::Key_Return);
        EXPECT_FALSE(Shown(e.InplaceEdit()));
        EXPECT_EQ(list.GetItemText(kGuardFanfareRow, kDesc), "No fanfare");
        for (int c : {kType, kValue, kDesc})
            EXPECT_TRUE(UiTest::CellShowsText(d, list, kGuardFanfareRow, c)) << "after Enter";
        Shot(d, "IDD_SPRITE_DIALOGUE2_text_committed");
        Click(d, IDCANCEL);
    });
}

TEST_F(SpriteDialogueEditor, AReadOnlyDialogueIniFailsTheSaveAndStaysAsItWas)
{
    // The working copy keeps the file's mode: a changed description is refused while it is stored,
    // before the ROM; a changed value reaches the ROM, and the copy back is refused.
    struct Case {
        const char* rule;
        int column;
        const char* typed;
        std::string message;
        bool romWritten;
    };
    // The two cases fail at different stages. A value of $21 is stored and the ROM written before
    // the INI is refused, while the description already fails when its element is stored, which
    // leaves the ROM untouched.
    const Case cases[] = {
        {"a value", 1, "$21", "Unable to save ROM:\nUnable to save the dialogue INI ", true},
        {"a description", 2, "Lost", "Unable to save ROM:\nRoutine 'Talk_Smith' Element 'elem2' could not be written",
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rule);
        Open();
        const std::string realIni = project.DialoguePath;
        const std::string iniBefore = TestSupport::ReadText(realIni);
        // Takes the owner's write permission from the real INI, which the working copy then
        // inherits.
        std::filesystem::permissions(realIni, std::filesystem::perms::owner_write,
                                     std::filesystem::perm_options::remove);
        // The message log goes on growing through both cases, so the count before the run is kept
        // and exactly one more message is expected.
        const std::size_t shown = Prompts().MessageTexts().size();
        Prompts().AnswerMessageBox(IDOK);
        EXPECT_EQ(Run([&](CSpriteDialogue2& e, Gui::Dialog& d) {
                      Select(d, IDC_LIST, SpriteOf(e, "Talk_Smith"));
                      ClickCell(d, kSmithCountRow, c.column);
                      CommitText(e, c.typed);
                      // The failed save shows its message and leaves the dialog open, so the
                      // script still needs the cancel to end the run.
                      Click(d, IDC_SAVE);
                      Click(d, IDCANCEL);
                  }),
                  IDCANCEL);
        const auto texts = Prompts().MessageTexts();
        ASSERT_EQ(texts.size(), shown + 1);
        EXPECT_TRUE(texts.back().starts_with(c.message)) << texts.back();
        // Write permission comes back before the folder is removed, and so before the next case
        // copies the demo again.
        std::filesystem::permissions(realIni, std::filesystem::perms::owner_write, std::filesystem::perm_options::add);
        EXPECT_EQ(TestSupport::ReadText(realIni), iniBefore);
        EXPECT_EQ(project.DialoguePath, realIni);
        // At most one byte may differ from the generated ROM. In the value case it is the operand
        // of the smith's elem2, which becomes 0x21; in the description case there is no
        // difference.
        Bytes predicted = original;
        if (c.romWritten)
            predicted[static_cast<std::size_t>(TalkEdits::Expect().operands.at("Talk_Smith").at("elem2").offset)] =
                0x21;
        ExpectSameBytes(WorkRom(), predicted);
        // The next case opens the demo under the same folder name and has to start from a new
        // copy.
        std::filesystem::remove_all(folder);
    }
}

TEST_F(SpriteDialogueEditor, RoutineChangeIsSavedWithTheSprite)
{
    Open();
    int sprite = -1, sage = -1;
    EXPECT_EQ(Run([&](CSpriteDialogue2& e, Gui::Dialog& d) {
                  sprite = SpriteOf(e, "Talk_Guard");
                  Select(d, IDC_LIST, sprite);
                  auto combo = e.Get<Gui::ComboBox>(IDC_COMBO_TALKROUTINETYPE);
                  // Keeps the routine's item data, the address expected in the sprite's pointer.
                  // It is read before the selection below changes anything.
                  for (int i = 0; i < combo.GetCount(); ++i)
                      if (combo.GetLBText(i) == "Talk_Sage")
                          sage = static_cast<int>(combo.GetItemData(i));
                  for (int i = 0; i < combo.GetCount(); ++i)
                      if (combo.GetLBText(i) == "Talk_Sage")
                          Select(d, IDC_COMBO_TALKROUTINETYPE, i);
                  // Choosing another routine replaces the rows at once, so the count must be that
                  // of the new routine's elements.
                  EXPECT_EQ(e.Get<Gui::ListView>(IDC_LIST_TALKELEMENTS).GetItemCount(),
                            static_cast<int>(TalkEdits::Expect().EditsOf("Talk_Sage").size()));
                  Click(d, IDOK);
              }),
              IDOK);
    const Bytes rom = WorkRom();
    // The table at 0x390E3 has two bytes for each sprite, low byte first. Sprite 5 is at 0x390ED,
    // and the bytes 34 12 there mean 0x1234. The shift is done before the or, so the expression
    // needs no brackets.
    EXPECT_EQ(rom[0x390E3 + 2 * sprite] | rom[0x390E4 + 2 * sprite] << 8, sage);
}

TEST_F(SpriteDialogueEditor, InvalidSpritesStopTheStartWhenTheSettingSaysSo)
{
    // Points sprite 5 at 0x1234, which no routine uses, and turns on the setting that makes this
    // an error. Both changes are on disk before the editor is created.
    Open(false, [&] {
        Ini::WriteString(project.EditorSettingsPath, "DIALOGUE", "ThrowOnBadSpriteAddr", "1");
        Bytes rom = TextFixture::ReadBytes(project.WorkRomPath);
        rom[0x390E3 + 2 * 5] = 0x34, rom[0x390E4 + 2 * 5] = 0x12;
        TestSupport::WriteBytes(project.WorkRomPath, rom);
    });
    Prompts().AnswerMessageBox(IDOK);
    CEntriesLoader entries(&project);
    CSpriteDialogue2 editor(&project);
    editor.m_loader = &entries;
    // Run is not used because the dialog must not open. The start ends with IDABORT after the one
    // message whose answer is queued above.
    EXPECT_EQ(editor.DoModal(), IDABORT);
    const auto texts = Prompts().MessageTexts();
    ASSERT_EQ(texts.size(), 1u);
    // The list in the message gives the sprite's number first and its address at the end of the
    // line. The text between them is left open.
    EXPECT_TRUE(texts[0].starts_with("Failed to load game data:\nFound one or more sprites with invalid handlers.\n"
                                     "05: "))
        << texts[0];
    EXPECT_NE(texts[0].find(": bank address '1234'\n"), std::string::npos);
}

TEST_F(SpriteDialogueEditor, WithoutTheSettingAnInvalidSpriteIsDisabledAndExplained)
{
    // The same wrong pointer as in the test before, but with the setting as the demo has it, so
    // the start goes on after a message.
    Open(false, [&] {
        Bytes rom = TextFixture::ReadBytes(project.WorkRomPath);
        rom[0x390E3 + 2 * 5] = 0x34, rom[0x390E4 + 2 * 5] = 0x12;
        TestSupport::WriteBytes(project.WorkRomPath, rom);
    });
    Prompts().AnswerMessageBox(IDOK);
    QWidget main; // the project window
    main.show();
    // Run passes this window to the editor. It is a local that lives until the end of the test,
    // past the editor's own life.
    parent = &main;
    EXPECT_EQ(Run([&](CSpriteDialogue2& e, Gui::Dialog& d) {
                  // Item data of -1 marks the disabled sprite. It stays in the list, so the other
                  // sprites keep their numbers.
                  EXPECT_EQ(e.Get<Gui::ListBox>(IDC_LIST).GetItemData(5), -1);
                  Select(d, IDC_LIST, 5);
                  auto message = e.Get<Gui::Static>(IDC_STATIC1);
                  EXPECT_TRUE(message.IsVisible());
                  EXPECT_EQ(message.GetText(),
                            "Can't edit this sprite because it uses an unmapped routine at bank address $1234");
                  // The message takes the place of the element list, so a disabled sprite has no
                  // rows to edit.
                  EXPECT_FALSE(e.Get<Gui::ListView>(IDC_LIST_TALKELEMENTS).IsVisible());
                  Shot(d, "IDD_SPRITE_DIALOGUE2_invalid");
                  Click(d, IDCANCEL);
              }),
              IDCANCEL);
    EXPECT_EQ(Prompts().MessageTexts(), std::vector<std::string>{"Disabling 1 sprite(s) due to an invalid handler."});
    EXPECT_EQ(Prompts().Log().front().owner, &main) << "shown while the editor starts: over the window under it";
}

TEST_F(SpriteDialogueEditor, TheSettingsButtonShowsTheSpriteAgainWithTheNewSettings)
{
    Open();
    // The options dialog turns the dialogue texts into their labels.
    ui.ui.Drive(IDD_SPRITE_DIALOGUE_SETTINGS, [](Gui::Dialog& d) {
        // This script waits until the settings button is clicked inside the editor's script
        // further down, so it is registered before the editor runs.
        Click(d, IDC_CHECK_SHOWACTUALTEXT);
        Click(d, IDOK);
    });
    EXPECT_EQ(Run([&](CSpriteDialogue2& e, Gui::Dialog& d) {
                  auto list = e.Get<Gui::ListView>(IDC_LIST_TALKELEMENTS);
                  Select(d, IDC_LIST, SpriteOf(e, "Talk_Guard"));
                  // The text of row 1 under the old settings, to compare after the change.
                  const std::string text = list.GetItemText(1, 1);
                  // The choice made in row 2 is still an unsaved edit when the settings button is
                  // clicked. Reading the rows again must not lose it.
                  ClickCell(d, 2, 1);
                  Choose(e, 1);
                  Click(d, IDC_SPRITE_DIALOGUE_SETTINGS);
                  // The edit was stored before the rows were read again with the new options.
                  EXPECT_EQ(list.GetItemText(2, 1), "EAEA: don't play");
                  EXPECT_NE(list.GetItemText(1, 1), text);
                  // The first four characters, the value's number, stay the same. The setting
                  // changes what is shown after them.
                  EXPECT_EQ(list.GetItemText(1, 1).substr(0, 4), text.substr(0, 4));
                  Click(d, IDCANCEL);
              }),
              IDCANCEL);
}

// Every regular file below the folder with its bytes. Comparing two such maps finds changed files
// as well as added and removed ones.
std::map<std::string, Bytes> FilesOf(const std::string& folder)
{
    std::map<std::string, Bytes> files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder))
        if (entry.is_regular_file())
            files[entry.path().string()] = TextFixture::ReadBytes(entry.path().string());
    return files;
}

TEST_F(SpriteDialogueEditor, AMissingOrRefusedLibraryOrAnUnreadableOperandStopsTheStartAndChangesNoFile)
{
    // The library callback returns the path to use as the project's library and may first prepare
    // the folder. The reason is the part of the message peculiar to the case.
    struct Case {
        const char* rule;
        std::function<std::string(const std::string& folder)> library;
        std::string reason;
    };
    const Case cases[] = {
        {"missing", [](const std::string& folder) { return folder + "/missing.so"; }, ""},
        {"refused",
         [](const std::string& folder) {
             // The library exists here, unlike in the first case. The start must stop because the
             // confirmation set in Open answers no.
             std::filesystem::copy_file(TOLVANE_BINARY_DIR "/bin/tidewell.so", folder + "/tidewell.so");
             return folder + "/tidewell.so";
         },
         ""},
        {"an operand that names no symbol",
         [this](const std::string& folder) {
             const std::string source = folder + "/asm/bank_0E.asm";
             std::string text = TestSupport::ReadText(source);
             const auto at = text.find("LDA item_herb");
             EXPECT_NE(at, std::string::npos);
             // Both instructions are 13 characters long, so the replacement changes the name and
             // shifts nothing else in the source. No symbol has the new name, and the start fails
             // on translating it.
             text.replace(at, 13, "LDA item_gone");
             TestSupport::WriteText(source, text);
             // The project's own library path is given back unchanged, so the operand is the one
             // thing wrong in this case.
             return project.AsmDllPath;
         },
         "Can't translate item_gone into an index."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rule);
        Open(true);
        project.AsmDllPath = c.library(folder);
        // Taken after the library callback, so the file it copies or the source it edits is not
        // counted as a change by the editor.
        const auto before = FilesOf(folder);
        Prompts().AnswerMessageBox(IDOK);
        CEntriesLoader entries(&project);
        {
            // The editor is gone before the files are compared, so what happens when it is
            // destroyed is covered by the comparison too.
            CSpriteDialogue2 editor(&project);
            editor.m_loader = &entries;
            EXPECT_EQ(editor.DoModal(), IDABORT);
        }
        const auto texts = Prompts().MessageTexts();
        ASSERT_FALSE(texts.empty());
        EXPECT_TRUE(texts.back().starts_with("Failed to load game data:\n")) << texts.back();
        EXPECT_NE(texts.back().find(c.reason), std::string::npos) << texts.back();
        EXPECT_EQ(FilesOf(folder), before);
        std::filesystem::remove_all(folder);
    }
}

TEST_F(SpriteDialogueEditor, TheStartRefusesWhatItCannotServe)
{
    // Each case changes the project or withholds the loader, and gives the beginning of the
    // message that the start must show.
    struct Case {
        const char* rule;
        std::function<void(CVarnholdProject&)> change;
        bool loader;
        std::string text;
    };
    const Case cases[] = {
        {"another kind of project",
         [](CVarnholdProject& p) {
             p.ProjectTypeId = ProjectType::Unset;
             p.ProjectTypeName = "zip";
         },
         true, "This editor doesn't support 'zip'."},
        {"no entries loader", [](CVarnholdProject&) {}, false, "No entry loader was specified for this editor"},
        {"no working copy of the dialogue ini", [](CVarnholdProject& p) { p.DialoguePath += ".gone"; }, true,
         "Failed to load game data:\nA working copy of the dialogue INI "},
    };
    // The cases share one opened project, so the end of each loop pass has to put back what the
    // change altered.
    Open();
    const std::string dialogue = project.DialoguePath;
    const std::string iniBefore = TestSupport::ReadText(dialogue);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rule);
        c.change(project);
        Prompts().AnswerMessageBox(IDOK);
        CEntriesLoader entries(&project);
        {
            CSpriteDialogue2 editor(&project);
            // With no loader set, the editor must report it and not use the null pointer.
            editor.m_loader = c.loader ? &entries : nullptr;
            EXPECT_EQ(editor.DoModal(), IDABORT);
        }
        ASSERT_FALSE(Prompts().MessageTexts().empty());
        EXPECT_TRUE(Prompts().MessageTexts().back().starts_with(c.text)) << Prompts().MessageTexts().back();
        // The project type, its name and the INI path are the fields the cases may change. Left as
        // they were, they would make the next case fail for the wrong reason.
        project.ProjectTypeId = ProjectType::Rom;
        project.ProjectTypeName = "rom";
        project.DialoguePath = dialogue;
    }
    EXPECT_EQ(WorkRom(), original);
    EXPECT_EQ(TestSupport::ReadText(dialogue), iniBefore);
}

TEST_F(SpriteDialogueEditor, AssemblyDemoSavesSourcesThatBuildAsPredicted)
{
    Open(true);
    const auto& x = TalkEdits::Expect();
    EXPECT_EQ(Run([&](CSpriteDialogue2& e, Gui::Dialog& d) {
                  // In the assembly demo the combo offers exactly the routines that the generator
                  // has edits for.
                  EXPECT_EQ(e.Get<Gui::ComboBox>(IDC_COMBO_TALKROUTINETYPE).GetCount(),
                            static_cast<int>(x.RoutineNames().size()));
                  Select(d, IDC_LIST, x.firstSprite.at("Talk_Guard"));
                  auto list = e.Get<Gui::ListView>(IDC_LIST_TALKELEMENTS);
                  EXPECT_EQ(list.GetItemText(kGuardFanfareRow, 1), "7DE6: play");
                  EditEveryKind(e, d);
                  Select(d, IDC_LIST, x.firstSprite.at("Talk_Smith"));
                  // A description edit on top of the value edits. It belongs to the INI and must
                  // leave the built ROM as predicted.
                  ClickCell(d, kSmithCountRow, 2);
                  CommitText(e, "Coins");
                  Select(d, IDC_LIST, x.firstSprite.at("Talk_Captain"));
                  Shot(d, "IDD_SPRITE_DIALOGUE2_asm");
                  Click(d, IDOK);
              }),
              IDOK);
    // The line is searched for in the file's raw text, so its exact spelling is checked, not just
    // what a reader makes of it.
    EXPECT_NE(TestSupport::ReadText(project.DialoguePath).find("elem2=hcbyte|0x05|-1|Coins"), std::string::npos);
    const std::string asmFolder = folder + "/asm";
    // The old ROM is removed so that the comparison cannot pass on it. What is compared was
    // assembled from the sources the editor has just saved.
    std::filesystem::remove(asmFolder + "/do1.nes");
    ASSERT_EQ(Io::RunProgram(asmFolder, "build.sh", "ca65 ld65 do1.nes 262160", 120000), 0);
    ExpectSameBytes(TextFixture::ReadBytes(asmFolder + "/do1.nes"), TalkEdits::Predicted(original));

    // The source read back: an edited operand holds the text the editor makes of its value, another its own.
    Paths::FilePathRestorer guard(project.DialoguePath);
    // The model is used directly from here on, without a dialog. The guard above puts the
    // project's INI path back should loading move it to a working copy.
    CEntriesLoader entries(&project);
    ProjectTalkLabels labels(project, entries);
    SpriteDialogueModel model(project, labels, [](const std::string&) {});
    SerializerTalkStore store(project);
    // The store gives the model its operands from the assembly sources, so this reads the text
    // that the save put there.
    model.LoadRom(&store);
    for (const auto& [routine, texts] : x.texts)
        for (const auto& [tag, text] : texts) {
            // Throws if the routine is missing, which fails the test. Within a routine an element
            // is found by its tag, such as elem2, and not by its position.
            const auto& elements = model.Handlers().at(routine);
            const auto found =
                std::find_if(elements.begin(), elements.end(), [&](const talkelement& el) { return el.tag == tag; });
            // Must stop the test when the tag is missing, because the next line reads through the
            // iterator.
            ASSERT_NE(found, elements.end()) << routine << " " << tag;
            EXPECT_EQ(found->value, text) << routine << " " << tag;
        }
    // The sprite that was moved to another routine has the new name in the sources as well.
    EXPECT_EQ(model.TalkNames().at(static_cast<std::size_t>(x.change.sprite)), x.change.to);
}

} // namespace
