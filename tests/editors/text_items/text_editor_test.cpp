// The text editor built offscreen from its template over the generated demo projects, driven
// through its controls and the prompt queue; what it saves is compared with what the fixture
// generator worked out.
#include "editors/text_items/Text.h"

#include "core/ini_functions.h"
#include "core/io_functions.h"
#include "editors/text_items/TextCodec.h"
#include "platform/ui/button.h"
#include "platform/ui/edit.h"
#include "platform/ui/list_box.h"
#include "platform/ui/spin_button.h"
#include "platform/ui/static.h"
#include "platform/ui/user_input.h"
#include "project/LibraryTrust.h"
#include "project/VarnholdProject.h"
#include "res/resource_editors.h"
#include "res/resource_subeditors.h"
#include "res/shared_resids.h"
#include "tests/platform_ui/ui_test_support.h"
#include "tests/support/ScratchFolder.h"
#include "text_fixture.h"
#include "ui/AppSettings.h"

#include <QFontInfo>
#include <QWidget>

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

using namespace TextItems;
using Gui::UserInput::Click;
using Gui::UserInput::Select;
using Gui::UserInput::Type;
using Bytes = std::vector<std::uint8_t>;

namespace {

// The expected lists hold breaks as the escapes \n and \2; the edit boxes hold them as CR LF
// pairs, so expectations pass through the editor's own conversion.
std::string Box(const std::string& listText)
{
    return ToBoxText(listText);
}

// A test calls Open to copy and load a project, then Run to show the editor and drive it, and
// finally compares the file on disk with the original image. The prompt queue and its log belong
// to the fixture, so they carry on over several runs within one test.
class TextEditor : public ::testing::Test {
protected:
    void SetUp() override
    {
        UiTest::App();
        original = TextFixture::ReadBytes(TextFixture::Generated() + "/game.nes");
    }
    // Open(true) sets a confirmation that is global to the program; left in place it would answer
    // in later tests too.
    void TearDown() override { LibraryTrust::SetConfirmation(nullptr); }

    // A fresh copy of a demo project, loaded as the program loads it.
    void Open(bool assembly = false, const std::function<void(const std::string& values)>& edit = {})
    {
        const std::string name = assembly ? "DemoAsm" : "Demo";
        TextFixture::CopyFolder(TextFixture::Generated() + "/" + name, scratch / name);
        folder = scratch / name;
        // The values file is changed before LoadProject, so the project is loaded with the changed
        // values.
        if (edit) {
            edit(folder + "/" + name + ".values");
        }
        // The confirmation is answered with no from code, and it has to be in place before the
        // project is loaded.
        if (assembly)
            LibraryTrust::SetConfirmation([](const std::string&) { return false; });
        const auto loaded = project.LoadProject(folder + "/" + name + (assembly ? ".do1asm" : ".do1rom"));
        // A failed ASSERT leaves Open but not the test that called it, so the test body still runs
        // on after a failed load.
        ASSERT_TRUE(loaded.success) << loaded.value;
        ASSERT_TRUE(project.LoadRomSize().success);
        ASSERT_TRUE(project.LoadSharedData().empty());
        if (assembly) {
            ASSERT_TRUE(project.LoadVariablesAndConstants(nullptr));
        }
        project.ApplicationSettings = &settings;
    }
    // Runs the editor with the driver; returns the dialog's result.
    int Run(const std::function<void(CText&, Gui::Dialog&)>& drive)
    {
        // Each run has its own editor over the fixture's project, so what one run changes in the
        // project in memory is there for the next.
        CText editor;
        editor.m_proj = &project;
        // The driver is registered first because DoModal does not return until the dialog has
        // ended. The driver therefore has to end it, with Cancel or an accepted Done.
        ui.ui.Drive(IDD_TEXT, [&](Gui::Dialog& d) { drive(editor, d); });
        return editor.DoModal();
    }
    // Read from disk at each call, so it shows what was saved and not what the project holds in
    // memory.
    Bytes WorkRom() const { return TextFixture::ReadBytes(project.WorkRomPath); }

    // Rows are looked up by the group number in their item data, since a group that is left out
    // shifts the rows after it. Gives -1 for a group without a row.
    static int Position(CText& e, int group)
    {
        auto list = e.Get<Gui::ListBox>(IDC_MAINLIST);
        for (int i = 0; i < list.GetCount(); ++i)
            if (list.GetItemData(i) == group)
                return i;
        return -1;
    }
    // The intro is a single text whose list is hidden, so there is no entry to select and the
    // entry argument is ignored.
    static void Show(CText& e, Gui::Dialog& d, int group, int entry)
    {
        Select(d, IDC_MAINLIST, Position(e, group));
        if (group != Intro)
            Select(d, IDC_TEXTLIST, entry);
    }
    // Which of the two boxes holds the text depends on the group now on show, so this reads
    // cur_main at the time of the call.
    static std::string BoxText(CText& e)
    {
        return e.Get<Gui::Edit>(IsMultiLine(e.cur_main) ? IDC_DIALOGUEBOX : IDC_TEXTBOX).GetText();
    }
    static void Shot(Gui::Dialog& d, const std::string& name)
    {
        d.Window()->show();
        UiTest::Shoot(d, name);
    }

    TestSupport::ScratchFolder scratch{"texteditor"};
    std::string folder;
    // Declared before the project, which keeps a pointer to it: members are destroyed in reverse
    // order, so the settings outlive the project.
    AppSettings settings{"unused.appsettings"};
    CVarnholdProject project;
    // What the scripted UI reports through this callback becomes a test failure with its message.
    struct Scripted {
        Gui::ScriptedUi ui{[](const std::string& m) { ADD_FAILURE() << m; }};
    } ui;
    Gui::QueuedPrompts& Prompts() { return ui.ui.Prompts(); }
    // The generator's image before any edit, the base that predictions are patched onto.
    Bytes original;
};

TEST_F(TextEditor, EveryGroupDecodesAsTheGeneratorWroteItAndCancelLeavesTheRomAlone)
{
    Open();
    const auto& expect = TextFixture::Expect();
    EXPECT_EQ(Run([&](CText& e, Gui::Dialog& d) {
                  EXPECT_EQ(e.cur_main, Items);
                  EXPECT_EQ(e.cur_text, 0);
                  EXPECT_EQ(e.Get<Gui::ListBox>(IDC_MAINLIST).GetCount(), kGroupCount);
                  for (int g = 0; g < kGroupCount; ++g) {
                      SCOPED_TRACE(GroupName(g));
                      const auto& texts = expect.lists.at(g);
                      Select(d, IDC_MAINLIST, Position(e, g));
                      ASSERT_EQ(e.cur_main, g);
                      auto list = e.Get<Gui::ListBox>(IDC_TEXTLIST);
                      // The intro has no rows to compare, so its text is checked through the box
                      // and the rest of the loop is skipped.
                      if (g == Intro) {
                          EXPECT_FALSE(list.IsVisible());
                          EXPECT_EQ(BoxText(e), Box(texts[0]));
                          continue;
                      }
                      ASSERT_EQ(list.GetCount(), static_cast<int>(texts.size()));
                      for (int k = 0; k < list.GetCount(); ++k)
                          ASSERT_EQ(list.GetText(k), texts[k]) << k;
                      // The rows are all compared above; selecting the first and the last is
                      // enough to check the box and the caption, which counts from 1.
                      for (int k : {0, static_cast<int>(texts.size()) - 1}) {
                          Select(d, IDC_TEXTLIST, k);
                          EXPECT_EQ(BoxText(e), Box(texts[k])) << k;
                          EXPECT_EQ(e.Get<Gui::Static>(IDC_STATIC_TEXTLISTINDEX).GetText(),
                                    std::string(GroupName(g)) + " # " + std::to_string(k + 1));
                      }
                      EXPECT_EQ(e.Get<Gui::Button>(IDC_EDITLABEL).IsVisible(), g == Dialogue);
                      EXPECT_EQ(e.Get<Gui::SpinButton>(IDC_TEXT_SPIN_PROLOGUE).IsVisible(), g == Story);
                  }
                  Click(d, IDCANCEL);
              }),
              IDCANCEL);
    EXPECT_EQ(WorkRom(), original);
}

TEST_F(TextEditor, EachEditCaseSavesTheBytesTheGeneratorPredicts)
{
    for (const TextFixture::EditCase& c : TextFixture::Expect().edits) {
        SCOPED_TRACE(c.name);
        // The project is destroyed and built again at the same address, so nothing loaded or
        // edited in one case reaches the next while the fixture's references stay good. Nothing
        // may touch it between these two lines. The folder goes as well, so that Open copies a
        // fresh one.
        project.~CVarnholdProject();
        new (&project) CVarnholdProject();
        std::filesystem::remove_all(scratch / "Demo");
        Open();
        const bool refused = c.refused != "-";
        // The message log grows over all the cases; this mark lets the checks below take just the
        // messages of the current case.
        const std::size_t shownBefore = Prompts().MessageTexts().size();
        // The controls are gone once the dialog has ended, so what they show is copied out inside
        // the driver and compared afterwards.
        std::string kabShown, listShown;
        Run([&](CText& e, Gui::Dialog& d) {
            Show(e, d, c.group, c.entry);
            if (c.action == "type") {
                Type(d, IsMultiLine(c.group) ? IDC_DIALOGUEBOX : IDC_TEXTBOX, c.arg);
                // The answer is queued before the click, because the message box opens and wants
                // its answer while the click is still being handled.
                if (refused)
                    Prompts().AnswerMessageBox(IDOK);
                Click(d, IDC_UPDATE);
            } else if (c.action == "deleteslot") {
                // A refused deletion shows a plain message to be closed with OK; an allowed one
                // asks first and needs a yes.
                Prompts().AnswerMessageBox(refused ? IDOK : IDYES);
                Click(d, IDC_DELETESLOT);
            } else if (c.action == "newslot") {
                Click(d, IDC_NEWSLOT);
                // The new slot's pointer is expected in the pointer box straight away, without a
                // click on the change button.
                EXPECT_EQ(e.Get<Gui::Edit>(IDC_POINTER).GetText(), c.arg);
            } else {
                Type(d, IDC_POINTER, c.arg);
                EXPECT_TRUE(e.Get<Gui::Button>(IDC_CHANGEPTR).IsEnabled());
                Click(d, IDC_CHANGEPTR);
            }
            kabShown = e.Get<Gui::Static>(IDC_KAB).GetText();
            // The row is read after the action and before the save, so it shows the list as the
            // edit itself left it.
            listShown = c.group == Dialogue ? "" : e.Get<Gui::ListBox>(IDC_TEXTLIST).GetText(c.entry);
            if (refused && c.action == "type") {
                // the refused text stays in the box, and a save stops before any file
                EXPECT_EQ(BoxText(e), c.arg);
                // Update has already refused this text once. Save tries to store it again and
                // raises a second message, which needs an answer of its own.
                Prompts().AnswerMessageBox(IDOK);
                Click(d, IDC_SAVE);
            } else {
                Click(d, IDC_SAVE);
            }
            Click(d, IDCANCEL);
        });
        const auto all = Prompts().MessageTexts();
        const std::vector<std::string> texts(all.begin() + static_cast<long>(shownBefore), all.end());
        if (c.refused == "space") {
            // After a refusal for space the counter goes below zero by the missing bytes: a text
            // three bytes too long shows -3.
            EXPECT_EQ(kabShown, std::to_string(-c.over));
            ASSERT_FALSE(texts.empty());
            // The front message is the one from Update. Entries are counted from 0 in the code and
            // from 1 in the message, so entry 4 reads as #5.
            EXPECT_EQ(texts.front(), "Not enough free space in ROM.\n" + std::string(GroupName(c.group)) + " #" +
                                         std::to_string(c.entry + 1) + " is " + std::to_string(c.over) +
                                         " byte(s) over the free space of its block.");
        } else if (c.refused == "character") {
            ASSERT_FALSE(texts.empty());
            EXPECT_EQ(texts.front(), std::string(GroupName(c.group)) + " #" + std::to_string(c.entry + 1) +
                                         ": the character '" + c.character + "' at position " +
                                         std::to_string(c.position) +
                                         " has no entry in the standard table.\nWrite its byte as {XX}.");
        } else if (c.refused == "last") {
            // Exactly one message: after a refused deletion nothing is pending, so the save that
            // follows raises none.
            EXPECT_EQ(texts, std::vector<std::string>{"This is the last slot.\nCannot delete the last slot."});
        } else {
            // Of the accepted actions, deletion alone brings up a box, its question.
            EXPECT_EQ(texts.size(), c.action == "deleteslot" ? 1u : 0u);
        }
        if (!refused) {
            EXPECT_EQ(kabShown, std::to_string(c.kab));
            if (c.name == "an escape") {
                // The row is decoded from the stored bytes, so a byte without an entry reads back
                // as an escape of two digits.
                EXPECT_EQ(listShown, "Hit{0A}{04}x");
            }
        }
        const Bytes rom = WorkRom();
        if (refused) {
            EXPECT_EQ(rom, original);
            continue;
        }
        // The prediction is the original with the case's text block and pointer table laid over
        // it. Comparing the whole file also catches a write anywhere else.
        Bytes predicted = original;
        std::copy(c.block.begin(), c.block.end(), predicted.begin() + c.blockOffset);
        std::copy(c.table.begin(), c.table.end(), predicted.begin() + c.tableOffset);
        EXPECT_EQ(rom, predicted);
    }
}

TEST_F(TextEditor, APlainDoneKeepsAnUneditedEntryAndEditsOnlyStoreWhenMade)
{
    Open();
    // gold names hold the seeded blank 0xFF; encoding them back would give 0xC1
    EXPECT_EQ(Run([&](CText& e, Gui::Dialog& d) {
                  Show(e, d, Gold, 3);
                  // Makes sure that the name really holds a blank; without one, encoding it again
                  // would change nothing and the test would prove nothing.
                  ASSERT_NE(BoxText(e).find(' '), std::string::npos);
                  // Leaving an entry and pressing Done are both moments at which an edit is
                  // stored, so both are passed here with nothing typed.
                  Show(e, d, Story, 2);
                  Click(d, IDOK);
              }),
              IDOK);
    EXPECT_EQ(WorkRom(), original);
}

TEST_F(TextEditor, ARefusedStoreKeepsTheEntryOnShowWithItsText)
{
    Open();
    Run([&](CText& e, Gui::Dialog& d) {
        Show(e, d, Items, 2);
        // The text has a character without an entry, so each attempt to leave the entry below is
        // refused with a message. Each needs its own queued answer.
        Type(d, IDC_TEXTBOX, "Ab~c");
        Prompts().AnswerMessageBox(IDOK);
        Select(d, IDC_TEXTLIST, 5);
        EXPECT_EQ(e.cur_text, 2);
        // The list had already moved its selection to row 5 when the store was refused, so the
        // editor has to set it back to match cur_text.
        EXPECT_EQ(e.Get<Gui::ListBox>(IDC_TEXTLIST).GetCurSel(), 2);
        Prompts().AnswerMessageBox(IDOK);
        Select(d, IDC_MAINLIST, Position(e, Enemies));
        EXPECT_EQ(e.cur_main, Items);
        EXPECT_EQ(e.Get<Gui::ListBox>(IDC_MAINLIST).GetCurSel(), Position(e, Items));
        EXPECT_EQ(BoxText(e), "Ab~c");
        // and a hit of Find does not take the entry away either
        Type(d, IDC_TEXT_EDIT_FIND, TextFixture::Expect().lists.at(Items)[7]);
        Prompts().AnswerMessageBox(IDOK);
        Click(d, IDC_TEXT_BTN_FIND);
        EXPECT_EQ(e.cur_text, 2);
        EXPECT_EQ(e.Get<Gui::ListBox>(IDC_TEXTLIST).GetCurSel(), 2);
        // Done is refused too and the dialog stays open
        Prompts().AnswerMessageBox(IDOK);
        Click(d, IDOK);
        EXPECT_FALSE(d.IsEnded());
        Click(d, IDCANCEL);
    });
    // One message each for the other entry, the other group, Find and Done. Cancel drops the text
    // without asking.
    EXPECT_EQ(Prompts().MessageTexts().size(), 4u);
    EXPECT_EQ(WorkRom(), original);
}

TEST_F(TextEditor, ViewWithDteRedecodesTheListButNotTheBox)
{
    Open();
    Run([&](CText& e, Gui::Dialog& d) {
        Show(e, d, Shop, 1);
        const std::string box = BoxText(e);
        const std::string before = e.Get<Gui::ListBox>(IDC_TEXTLIST).GetText(1);
        ASSERT_TRUE(e.usedte);
        // The button flips the view for the group on show, and the choice is kept per group in the
        // project.
        Click(d, IDC_DTE);
        EXPECT_FALSE(e.usedte);
        EXPECT_FALSE(project.TextViewInDTE[Shop]);
        const std::string after = e.Get<Gui::ListBox>(IDC_TEXTLIST).GetText(1);
        EXPECT_NE(after, before);
        EXPECT_NE(after.find('{'), std::string::npos) << "pair bytes have no standard entry";
        EXPECT_EQ(BoxText(e), box);
        EXPECT_EQ(e.Get<Gui::ListBox>(IDC_TEXTLIST).GetCurSel(), 1);
        // Update encodes the box with the table now chosen: every character alone
        Click(d, IDC_UPDATE);
        // Stored without pairs, every byte now has an entry in the standard table, so the row
        // reads the same as it did when pairs were decoded.
        EXPECT_EQ(e.Get<Gui::ListBox>(IDC_TEXTLIST).GetText(1), before);
        Click(d, IDCANCEL);
    });
}

TEST_F(TextEditor, FindWrapsAndEnterInTheFindBoxSearches)
{
    Open();
    const auto& items = TextFixture::Expect().lists.at(Items);
    // a piece of two item names, searched in upper case
    const std::string needle = items[4].substr(0, 2);
    std::vector<int> hits;
    for (int k = 0; k < static_cast<int>(items.size()); ++k) {
        std::string lower = items[k];
        for (char& ch : lower)
            ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
        std::string n = needle;
        for (char& ch : n)
            ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
        if (lower.find(n) != std::string::npos)
            hits.push_back(k);
    }
    ASSERT_FALSE(hits.empty());
    std::string upper = needle;
    for (char& ch : upper)
        ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    EXPECT_EQ(Run([&](CText& e, Gui::Dialog& d) {
                  Type(d, IDC_TEXT_EDIT_FIND, upper);
                  Click(d, IDC_TEXT_BTN_FIND);
                  // The search begins after the current entry, which is 0 at the start. With hits
                  // 0 and 4 the first find goes to 4; if 0 is the sole hit, it wraps round and
                  // comes back to 0.
                  EXPECT_EQ(e.cur_text, hits.front() == 0 && hits.size() > 1 ? hits[1] : hits.front());
                  Select(d, IDC_TEXTLIST, hits.back());
                  Click(d, IDC_TEXT_BTN_FIND);
                  EXPECT_EQ(e.cur_text, hits.front()) << "wraps to the first";
                  Select(d, IDC_TEXTLIST, hits.back());
                  // Enter acts on the focused control: in the find box it has to search, and the
                  // dialog must not close as it would for Done.
                  e.Get<Gui::Edit>(IDC_TEXT_EDIT_FIND).SetFocus();
                  Gui::UserInput::PressEnter(d);
                  EXPECT_FALSE(d.IsEnded());
                  EXPECT_EQ(e.cur_text, hits.front());
                  Click(d, IDCANCEL);
              }),
              IDCANCEL);
}

TEST_F(TextEditor, FindInTheIntroSelectsInTheBoxAndWraps)
{
    Open();
    const std::string intro = TextFixture::Expect().lists.at(Intro)[0];
    const std::string needle = intro.substr(5, 4);
    // These offsets come from the list form of the intro. They match the box just where the
    // conversion has changed no length before the hit; a \2, for example, is two characters here
    // and two CR LF pairs in the box.
    const std::size_t first = intro.find(needle);
    const std::size_t second = intro.find(needle, first + 1);
    Run([&](CText& e, Gui::Dialog& d) {
        Show(e, d, Intro, 0);
        auto box = e.Get<Gui::Edit>(IDC_DIALOGUEBOX);
        // The search goes on from the selection, so it is put at the start to make the first
        // occurrence the first hit.
        box.SetSel(0, 0);
        Type(d, IDC_TEXT_EDIT_FIND, needle);
        Click(d, IDC_TEXT_BTN_FIND);
        EXPECT_EQ(box.GetSel(), std::make_pair(static_cast<int>(first), static_cast<int>(first + needle.size())));
        Click(d, IDC_TEXT_BTN_FIND);
        // A second occurrence is the next hit; without one the search wraps and selects the first
        // again. The selection's end is exclusive, so it is the start plus the needle's length.
        const std::size_t next = second == std::string::npos ? first : second;
        EXPECT_EQ(box.GetSel(), std::make_pair(static_cast<int>(next), static_cast<int>(next + needle.size())));
        Click(d, IDCANCEL);
    });
}

TEST_F(TextEditor, ThePrologueSpinKeepsItsRangeAndReachesTheRomOnlyWithTheStory)
{
    Open();
    const int pageAt = Ini::ReadHex(project.ValuesPath, "PROLOGUELASTPAGE_OFFSET");
    EXPECT_EQ(Run([&](CText& e, Gui::Dialog& d) {
                  Show(e, d, Story, 0);
                  auto spin = e.Get<Gui::SpinButton>(IDC_TEXT_SPIN_PROLOGUE);
                  // The upper limit is the count of story texts itself, not the count less one.
                  EXPECT_EQ(spin.GetRange32(), std::make_pair(0, Ini::ReadDec(project.ValuesPath, "STORYTEXT_COUNT")));
                  EXPECT_EQ(spin.GetPos32(), original[pageAt]);
                  spin.PressArrow(-1);
                  EXPECT_EQ(e.Get<Gui::Static>(IDC_TEXT_STATIC_PROLOGUE).GetText(),
                            "Prologue Last Page: " + std::to_string(original[pageAt] - 1));
                  // Saved while the story is on show, so the lowered page number reaches the file
                  // here.
                  Click(d, IDC_SAVE);
                  spin.SetPos32(0);
                  Show(e, d, Items, 0); // no edit: the page byte is not stored
                  Click(d, IDOK);
              }),
              IDOK);
    Bytes predicted = original;
    // The file keeps the value of the first save, one below the original. A 0 here would mean that
    // the later spin position had been stored although the story was left without an edit.
    predicted[pageAt] = static_cast<std::uint8_t>(original[pageAt] - 1);
    EXPECT_EQ(WorkRom(), predicted);
}

TEST_F(TextEditor, AnEmptyGroupShowsNoSelectionAndStoresNothing)
{
    Open(false,
         [](const std::string& values) { ASSERT_TRUE(Ini::WriteString(values, "SHOPTEXT_COUNT", "value", "0")); });
    EXPECT_EQ(Run([&](CText& e, Gui::Dialog& d) {
                  Select(d, IDC_MAINLIST, Position(e, Shop));
                  EXPECT_EQ(e.Get<Gui::ListBox>(IDC_TEXTLIST).GetCount(), 0);
                  EXPECT_EQ(e.cur_text, -1);
                  EXPECT_EQ(e.Get<Gui::Static>(IDC_STATIC_TEXTLISTINDEX).GetText(), "No selection");
                  // Text can still be typed with no entry selected, but cur_text is -1, so Done
                  // has nowhere to store it. It closes without a message, and none is queued.
                  Type(d, IDC_DIALOGUEBOX, "Nothing to store");
                  Click(d, IDOK);
              }),
              IDOK);
    EXPECT_EQ(WorkRom(), original);
}

TEST_F(TextEditor, TheIntroIsShownFromItsOffsetAndWrittenAtItsStart)
{
    int start = 0;
    Open(false, [&](const std::string& values) {
        // Taken from the values file before the project is loaded; INTROTEXT_START itself stays as
        // it is, so it still tells where the edit must land.
        start = Ini::ReadHex(values, "INTROTEXT_START");
        // The string comes out as 0x037F40, the offset that the driver reads the expected text
        // from.
        ASSERT_TRUE(Ini::WriteString(values, "INTROTEXT_OFFSET", "value", "0x" + std::to_string(0) + "37F40"));
    });
    Bytes predicted = original;
    Run([&](CText& e, Gui::Dialog& d) {
        Show(e, d, Intro, 0);
        Bytes from;
        // The expected text is decoded from the original bytes at the changed offset up to their
        // 0, not from the block at start.
        for (int at = 0x37F40; original[at] != 0; ++at)
            from.push_back(original[at]);
        EXPECT_EQ(BoxText(e), ToBoxText(DecodeBytes(from, project.DteTable)));
        EXPECT_FALSE(e.Get<Gui::ListBox>(IDC_TEXTLIST).IsVisible());
        EXPECT_FALSE(e.Get<Gui::Button>(IDC_NEWSLOT).IsEnabled());
        Type(d, IDC_DIALOGUEBOX, "ab");
        Click(d, IDC_SAVE);
        Click(d, IDCANCEL);
    });
    const Bytes rom = WorkRom();
    const int end = Ini::ReadHex(project.ValuesPath, "INTROTEXT_END");
    // The block is cleared from start to end and then gets the two bytes for "ab". The long intro
    // is gone entirely, and the zero behind the second byte ends the new text.
    std::fill(predicted.begin() + start, predicted.begin() + end, 0);
    predicted[start] = 0xA4;
    predicted[start + 1] = 0xA5;
    EXPECT_EQ(rom, predicted);
}

TEST_F(TextEditor, TextsOutsideTheImageShowEmptyAndAreNotStored)
{
    Open(false, [](const std::string& values) {
        // The adder is large enough to carry the enemy texts past the end of the image; the stored
        // pointers are unchanged.
        ASSERT_TRUE(Ini::WriteString(values, "ENEMYTEXT_PTRADD", "value", "0x40000"));
    });
    Run([&](CText& e, Gui::Dialog& d) {
        Show(e, d, Enemies, 3);
        EXPECT_EQ(BoxText(e), "");
        EXPECT_EQ(e.Get<Gui::ListBox>(IDC_TEXTLIST).GetText(3), "");
        Type(d, IDC_TEXTBOX, "Orc");
        // Two refusals follow, one for Update and one for the deletion, each with its own message.
        // The deletion is refused before its question is asked, so an OK is enough.
        Prompts().AnswerMessageBox(IDOK);
        Click(d, IDC_UPDATE);
        Prompts().AnswerMessageBox(IDOK);
        Click(d, IDC_DELETESLOT);
        Click(d, IDCANCEL);
    });
    const auto texts = Prompts().MessageTexts();
    ASSERT_EQ(texts.size(), 2u);
    // rfind with position 0 can match at the very start alone, which makes this a test of the
    // prefix; the offset that follows is left open.
    EXPECT_EQ(texts[0].rfind("Enemies #4: the text at offset ", 0), 0u) << texts[0];
    EXPECT_NE(texts[0].find("outside the ROM image"), std::string::npos) << texts[0];
    EXPECT_EQ(texts[1], "The slot is not in the standard text boundaries.\nCannot remove slot.");
    EXPECT_EQ(WorkRom(), original);
}

// A count whose table cannot lie in the image leaves out its group with the message at start.
TEST_F(TextEditor, AHugeCountLeavesOutItsGroupAndTheRestOpens)
{
    // 1073741824 is 2 to the power of 30. At two bytes a pointer the table would take 2 to the
    // power of 31 bytes, one more than a signed 32-bit int can hold, so a size check that
    // multiplies in int would overflow.
    Open(false, [](const std::string& values) {
        ASSERT_TRUE(Ini::WriteString(values, "DIALOGUE_COUNT", "value", "1073741824"));
        ASSERT_TRUE(Ini::WriteString(values, "ITEM_COUNT", "value", "1073741824"));
    });
    // The message comes while the editor starts, before the driver runs, so its answer has to be
    // queued ahead of Run.
    Prompts().AnswerMessageBox(IDOK);
    Run([&](CText& e, Gui::Dialog& d) {
        EXPECT_EQ(Position(e, Dialogue), -1);
        EXPECT_EQ(Position(e, Items), -1);
        Show(e, d, Enemies, 0);
        EXPECT_FALSE(BoxText(e).empty());
        Click(d, IDCANCEL);
    });
    const auto texts = Prompts().MessageTexts();
    // Both groups are reported in a single message at the start, not in one message each.
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_NE(texts[0].find("These text groups are left out:"), std::string::npos) << texts[0];
    EXPECT_NE(texts[0].find("Dialogue"), std::string::npos) << texts[0];
    EXPECT_EQ(WorkRom(), original);
}

TEST_F(TextEditor, AMissingCountLeavesOutItsGroupsAndTheRestSaves)
{
    Open(false, [](const std::string& values) { ASSERT_TRUE(Ini::DeleteSection(values, "WEAPON_COUNT")); });
    Prompts().AnswerMessageBox(IDOK);
    Run([&](CText& e, Gui::Dialog& d) {
        // Five groups depend on this one value, so a single missing section takes all five out of
        // the list.
        EXPECT_EQ(e.Get<Gui::ListBox>(IDC_MAINLIST).GetCount(), kGroupCount - 5);
        EXPECT_EQ(Position(e, Weapons), -1);
        Show(e, d, Enemies, 0);
        Type(d, IDC_TEXTBOX, "Orc");
        Click(d, IDOK);
    });
    const auto texts = Prompts().MessageTexts();
    ASSERT_FALSE(texts.empty());
    EXPECT_NE(texts[0].find("WEAPON_COUNT"), std::string::npos) << texts[0];
    EXPECT_NE(texts[0].find("Classes"), std::string::npos) << texts[0];
    // The group that is still there can be edited and saved although others were left out.
    EXPECT_NE(WorkRom(), original);
}

TEST_F(TextEditor, TheStartFailsWithNoGroupLeftOrAProjectOfAnotherKind)
{
    Open(false, [](const std::string& values) {
        for (const char* v : {"BASICTEXT_OFFSET", "ATTACKTEXT_OFFSET", "ENEMYTEXT_OFFSET", "DIALOGUE_OFFSET",
                              "BATTLEMESSAGETEXT_OFFSET", "INTROTEXT_OFFSET", "SHOPTEXTPTR_OFFSET",
                              "STATUSMENUTEXTPTR_OFFSET", "STORYTEXTPTR_OFFSET"})
            ASSERT_TRUE(Ini::DeleteSection(values, v));
    });
    Prompts().AnswerMessageBox(IDOK);
    // No driver is registered for these two editors: the start is expected to fail, and DoModal
    // returns IDABORT with nothing to drive.
    CText editor;
    editor.m_proj = &project;
    EXPECT_EQ(editor.DoModal(), IDABORT);
    ASSERT_EQ(Prompts().MessageTexts().size(), 1u);
    EXPECT_EQ(Prompts().MessageTexts()[0].rfind("Failed to load game data:\nNo text group can be shown.", 0), 0u)
        << Prompts().MessageTexts()[0];

    // This project is not loaded from a file; just the fields set here are given, so the start is
    // refused for its type name.
    CVarnholdProject other;
    other.ValuesPath = TextFixture::Generated() + "/game.values";
    other.ROMSize = 16;
    other.ProjectTypeName = "disk";
    other.ApplicationSettings = &settings;
    Prompts().AnswerMessageBox(IDOK);
    CText second;
    second.m_proj = &other;
    EXPECT_EQ(second.DoModal(), IDABORT);
    // The log still holds the message of the first editor, so the second one is at index 1.
    ASSERT_EQ(Prompts().MessageTexts().size(), 2u);
    EXPECT_EQ(Prompts().MessageTexts()[1].rfind("Failed to load game data:\nUnknown project type disk", 0), 0u)
        << Prompts().MessageTexts()[1];
}

TEST_F(TextEditor, DialogueShowsLabelsWhenTheSettingSaysSo)
{
    Open();
    // Written after the project is loaded but before the editor is made, so the setting takes
    // effect when the editor starts.
    ASSERT_TRUE(Ini::WriteString(project.EditorSettingsPath, "TEXT", "ShowActualText", "false"));
    Run([&](CText& e, Gui::Dialog& d) {
        Show(e, d, Dialogue, 2);
        EXPECT_EQ(e.Get<Gui::ListBox>(IDC_TEXTLIST).GetText(2), "Dialogue 02");
        EXPECT_TRUE(e.Get<Gui::Button>(IDC_EDITLABEL).IsVisible());
        // the screen-width guide holds only in a fixed-width face: every character as wide as any
        // (measured, since a face's fixed-pitch flag is not always set where it is fixed)
        for (int id : {IDC_DIALOGUEBOX, IDC_TEXTBOX}) {
            const QFontMetrics m(d.Item(id)->font());
            for (const char c : {'i', 'm', '.', ' ', '0'})
                EXPECT_EQ(m.horizontalAdvance(QLatin1Char(c)), m.horizontalAdvance(QLatin1Char('W'))) << id << c;
        }
        Shot(d, "IDD_TEXT_dialogue");
        // Edit Label through the rename dialog: the label is written and the row shows it
        ui.ui.Drive(IDD_NEWLABEL, [](Gui::Dialog& rename) {
            Type(rename, IDC_LABEL, "Innkeeper greets");
            Click(rename, IDOK);
        });
        Click(d, IDC_EDITLABEL);
        EXPECT_EQ(e.Get<Gui::ListBox>(IDC_TEXTLIST).GetText(2), "Innkeeper greets");
        EXPECT_EQ(e.Get<Gui::ListBox>(IDC_TEXTLIST).GetCurSel(), 2);
        Show(e, d, Weapons, 1);
        Shot(d, "IDD_TEXT_weapons");
        Click(d, IDCANCEL);
    });
    // The label is in the strings file although the editor was cancelled: a rename is written at
    // once and does not wait for a save. The key is the row number counted from 0.
    EXPECT_EQ(Ini::ReadString(project.StringsPath, "DIALOGUELABELS", "2", ""), "Innkeeper greets");
}

// The labels are read once for the whole list: a label group counted shorter than the dialogue
// texts shows its labels and leaves the rows beyond it empty.
TEST_F(TextEditor, DialogueLabelsOfAShorterGroupLeaveTheRestEmpty)
{
    Open();
    ASSERT_TRUE(Ini::WriteString(project.EditorSettingsPath, "TEXT", "ShowActualText", "false"));
    // Sets up a count of 2 under a new value name, then makes the project file use that name as
    // the count of the dialogue labels.
    ASSERT_TRUE(Ini::WriteString(project.ValuesPath, "TWO_LABELS", "value", "2"));
    ASSERT_TRUE(Ini::WriteString(project.ValuesPath, "TWO_LABELS", "type", "uint8"));
    ASSERT_TRUE(Ini::WriteString(project.ProjectPath, "STRINGCOUNTS", "DIALOGUELABELS", "TWO_LABELS"));
    Run([&](CText& e, Gui::Dialog& d) {
        Show(e, d, Dialogue, 0);
        auto list = e.Get<Gui::ListBox>(IDC_TEXTLIST);
        // The number of rows still follows the dialogue count; the label count decides just how
        // many of them get a text.
        EXPECT_EQ(list.GetCount(), Ini::ReadDec(project.ValuesPath, "DIALOGUE_COUNT"));
        EXPECT_EQ(list.GetText(1), "Dialogue 01");
        EXPECT_EQ(list.GetText(2), "");
        Click(d, IDCANCEL);
    });
    EXPECT_EQ(WorkRom(), original);
}

// One edit in every group, made one after another, and the prologue page; then Done.
void EditEveryGroup(CText& e, Gui::Dialog& d)
{
    // Selecting the next group stores the edit typed before it, so the edits build on each other
    // in this order. The last one is stored by Done.
    for (const auto& s : TextFixture::Expect().session) {
        // The row is searched for here again because the fixture's Position is a protected member
        // that this free function cannot reach.
        Select(d, IDC_MAINLIST, [&] {
            auto list = e.Get<Gui::ListBox>(IDC_MAINLIST);
            for (int i = 0; i < list.GetCount(); ++i)
                if (list.GetItemData(i) == s.group)
                    return i;
            return -1;
        }());
        if (s.group != Intro)
            Select(d, IDC_TEXTLIST, s.entry);
        Type(d, IsMultiLine(s.group) ? IDC_DIALOGUEBOX : IDC_TEXTBOX, s.text);
    }
    // Set after the loop, while the last entry of the session is still on show with its edit not
    // yet stored.
    e.Get<Gui::SpinButton>(IDC_TEXT_SPIN_PROLOGUE).SetPos32(3);
    Click(d, IDOK);
}

TEST_F(TextEditor, TheRomProjectSavesAnEditInEveryGroupAsPredicted)
{
    Open();
    EXPECT_EQ(Run(EditEveryGroup), IDOK);
    Bytes predicted = original;
    // The regions hold the outcome of the whole session, not of single edits, and are laid over
    // the original at their offsets.
    for (const auto& r : TextFixture::Expect().regions)
        std::copy(r.bytes.begin(), r.bytes.end(), predicted.begin() + r.offset);
    EXPECT_EQ(WorkRom(), predicted);
}

TEST_F(TextEditor, TheAssemblyProjectSavesEveryGroupIntoSourcesThatBuildAsPredicted)
{
    Open(true);
    const auto& expect = TextFixture::Expect();
    EXPECT_EQ(Run(EditEveryGroup), IDOK);
    Bytes predicted = original;
    for (const auto& r : expect.regions)
        std::copy(r.bytes.begin(), r.bytes.end(), predicted.begin() + r.offset);
    const std::string asmFolder = folder + "/asm";
    // The old build result is removed first, so that a build which writes nothing cannot pass on a
    // leftover file.
    std::filesystem::remove(asmFolder + "/do1.nes");
    ASSERT_EQ(Io::RunProgram(asmFolder, "build.sh", "ca65 ld65 do1.nes 262160", 120000), 0);
    const Bytes built = TextFixture::ReadBytes(asmFolder + "/do1.nes");
    // The slices below are cut at offsets taken from the predicted image, so a shorter build must
    // stop the test here and not be read past its end.
    ASSERT_EQ(built.size(), predicted.size());
    // Compared region by region first, so that a failure names the offset of the region that is
    // wrong; the comparison of the whole image follows.
    for (const auto& r : expect.regions)
        EXPECT_EQ(Bytes(built.begin() + r.offset, built.begin() + r.offset + static_cast<long>(r.bytes.size())),
                  r.bytes)
            << r.offset;
    EXPECT_EQ(built, predicted) << "the original build elsewhere";
}

TEST_F(TextEditor, WithoutTheCreditsOffsetTheCreditsIncludeIsNotTouched)
{
    Open(true, [](const std::string& values) { ASSERT_TRUE(Ini::DeleteSection(values, "CREDITTEXTPTR_OFFSET")); });
    const std::string credits = folder + "/asm/bin/0D_BB00_credittext.bin";
    // The files are dated one hour back, so a rewrite changes the time clearly even where file
    // times are coarse.
    const auto stamp = std::filesystem::last_write_time(credits) - std::chrono::hours(1);
    std::filesystem::last_write_time(credits, stamp);
    const std::string menu = folder + "/asm/bin/0E_8500_menutext.bin";
    std::filesystem::last_write_time(menu, stamp);
    // Done without any edit still writes the includes of an assembly project, which is what makes
    // the time of the menu include change.
    EXPECT_EQ(Run([&](CText&, Gui::Dialog& d) { Click(d, IDOK); }), IDOK);
    EXPECT_EQ(std::filesystem::last_write_time(credits), stamp);
    EXPECT_NE(std::filesystem::last_write_time(menu), stamp) << "the other includes are saved";
}

TEST_F(TextEditor, AnAssemblySaveWithAnIncludeGoneTouchesNoFile)
{
    Open(true);
    const std::string asmFolder = folder + "/asm";
    const std::string gone = asmFolder + "/bin/0E_8500_menutext.bin";
    const std::string bank = asmFolder + "/bank_0A.dat";
    // A file time back in the past and a copy of a source's bytes show later whether the failed
    // save wrote to either of them.
    const auto stamp = std::filesystem::last_write_time(bank) - std::chrono::hours(1);
    std::filesystem::last_write_time(bank, stamp);
    const Bytes sourceBefore = TextFixture::ReadBytes(asmFolder + "/bank_0D.asm");
    Run([&](CText& e, Gui::Dialog& d) {
        Show(e, d, Items, 1);
        Type(d, IDC_TEXTBOX, "Rope");
        // The include is taken away while the editor is open, so it is the save that finds it
        // missing and not the loading of the project.
        std::filesystem::remove(gone);
        Prompts().AnswerMessageBox(IDOK);
        Click(d, IDOK);
        EXPECT_FALSE(d.IsEnded()) << "Done stays open";
        Click(d, IDCANCEL);
    });
    const auto texts = Prompts().MessageTexts();
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0],
              "Unable to save ROM:\nThe include bin/0E_8500_menutext.bin is missing or empty; nothing was saved.");
    // The check for the includes has to come before the first write: neither the bank file nor the
    // source may have been touched when the message appears.
    EXPECT_EQ(std::filesystem::last_write_time(bank), stamp);
    EXPECT_EQ(TextFixture::ReadBytes(asmFolder + "/bank_0D.asm"), sourceBefore);
}

TEST_F(TextEditor, TheLauncherSavesTheProjectSettingsWhenTheEditorEndsWithOk)
{
    Open();
    // The launcher makes its own editor, so the driver is registered directly and Run is not used.
    ui.ui.Drive(IDD_TEXT, [](Gui::Dialog& d) {
        Click(d, IDINFO);
        Click(d, IDC_DTE);
        Click(d, IDOK);
    });
    // Answers the info box that the driver's first click opens; queued before the launch because
    // the launch returns after the dialog has ended.
    Prompts().AnswerMessageBox(IDOK);
    EXPECT_EQ(LaunchTextEditor(project, nullptr, nullptr), IDOK);
    EXPECT_EQ(Prompts().MessageTexts(), std::vector<std::string>{CText::GetInfoText()});
    // A second project object reads the settings back from disk, so the check does not see the
    // state that the first one holds in memory.
    CVarnholdProject reread;
    ASSERT_TRUE(reread.LoadProject(project.ProjectPath).success);
    reread.LoadSettings();
    // Stops the test before the element below is read from an empty container.
    ASSERT_GT(reread.TextViewInDTE.size(), 0u);
    EXPECT_TRUE(reread.TextViewInDTE[Items]);
    EXPECT_EQ(WorkRom(), original) << "nothing was edited";

    ui.ui.Drive(IDD_TEXT, [](Gui::Dialog& d) {
        // This flips the saved choice back to false in memory. Since the run ends with Cancel, the
        // copy on disk must still say true.
        Click(d, IDC_DTE);
        Click(d, IDCANCEL);
    });
    EXPECT_EQ(LaunchTextEditor(project, nullptr, nullptr), IDCANCEL);
    CVarnholdProject again;
    ASSERT_TRUE(again.LoadProject(project.ProjectPath).success);
    again.LoadSettings();
    EXPECT_TRUE(again.TextViewInDTE[Items]) << "Cancel saves no settings";
}

} // namespace
