// The sprite dialogue editor over a ROM project made from the program's templates with the
// generator's talk-routine image (`fixturegen talk`) as its prototype: every routine opens filled with
// the values the generator seeded, and an edit of one element of each kind, saved, changes exactly
// the bytes the generator's layout predicts.
#include "editors/text_items/SpriteDialogue2.h"
#include "tests/editors/sprite_dialogue/element_list_driver.h"

#include "core/dialogue_helpers.h"
#include "labels/EntriesLoader.h"
#include "platform/os/ProcessRunner.h"
#include "platform/ui/combo_box.h"
#include "platform/ui/list_view.h"
#include "platform/ui/user_input.h"
#include "project/VarnholdProject.h"
#include "shell/ProjectCreator.h"
#include "res/resource_editors.h"
#include "res/shared_resids.h"
#include "tests/platform_ui/ui_test_support.h"
#include "tests/support/ScratchFolder.h"
#include "ui/AppSettings.h"

#include <QWidget>

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <map>
#include <set>
#include <sstream>

using Gui::UserInput::Click;
using Gui::UserInput::Select;
using Bytes = std::vector<std::uint8_t>;

namespace {

// SetUp checks that the new project's dialogue file equals this template, so comments read from
// here are also the ones the editor should show.
const std::string kTemplate = TOLVANE_SOURCE_DIR "/res/templates/Tolvane.dialogue.template";

// One element row of a routine. With rom_offset at 0 or above, the value is an operand in the
// routine's code at that place; below 0 it lives in the sprite's talk data record, at byte index.
struct Element {
    std::string key, type;
    int index = -1, bits = 0, value = -1;
    long rom_offset = -1;
};

struct Routine {
    std::string name;
    std::vector<Element> elements;
};

// talk.tsv of the generator: the routines with their seeded operands and the talk data records.
struct Layout {
    std::vector<Routine> routines;
    std::vector<Bytes> records;
    long talkData = 0;
};

// A tab at the end of the line adds no empty last field, so columns can be counted on only up to
// the last filled one.
std::vector<std::string> Fields(const std::string& line)
{
    std::vector<std::string> out;
    std::stringstream in(line);
    for (std::string f; std::getline(in, f, '\t');)
        out.push_back(f);
    return out;
}

Bytes Unhex(const std::string& hex)
{
    Bytes out;
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2)
        out.push_back(static_cast<std::uint8_t>(std::stoi(hex.substr(i, 2), nullptr, 16)));
    return out;
}

// Builds a fresh image and project for each test, so an edit saved by one can't reach another. The
// scratch folder is declared first and thus destroyed last, and settings comes before project
// because the project keeps a pointer to it.
class TemplateRom : public testing::Test {
protected:
    void SetUp() override
    {
        UiTest::App();
        const std::string gen = scratch / "talk";
        Os::ProcessRequest request;
        request.program = TOLVANE_PYTHON;
        request.args = {TOLVANE_FIXTUREGEN, "talk", "--out", gen, "--seed", "1"};
        request.stdout_path = scratch / "tool.log";
        request.timeout_ms = 120000;
        const Os::ProcessResult result = Os::RunProcess(request);
        ASSERT_TRUE(result.started && !result.timed_out && result.exit_code == 0);
        std::stringstream tsv(TestSupport::ReadText(gen + "/talk.tsv"));
        // Order matters in this file: an E row belongs to the latest R row before it, and the D
        // rows are stored in sequence so that a record's position is its sprite number.
        for (std::string line; std::getline(tsv, line);) {
            const auto f = Fields(line);
            if (f[0] == "R")
                layout.routines.push_back({f[1], {}});
            else if (f[0] == "E")
                layout.routines.back().elements.push_back(
                    {f[1], f[2], std::stoi(f[4]), std::stoi(f[5]), std::stoi(f[7]), std::stol(f[8])});
            else if (f[0] == "D")
                layout.records.push_back(Unhex(f[2]));
        }
        // ROM offset of sprite 0's record. Records are 4 bytes long, so byte 1 of sprite 3 is at
        // 0x395E5 + 12 + 1 = 0x395F2.
        layout.talkData = 0x395E5;
        original = TestSupport::ReadBytes(gen + "/talk.nes");
        // A fatal failure in SetUp keeps the test body from running, so the tests can rely on a
        // complete layout.
        ASSERT_EQ(layout.routines.size(), 42u);

        // A new ROM project from the templates the build installs beside the program, with the image as
        // its prototype.
        ProjectCreator creator(&settings);
        creator.showWaiting = false;
        // Accepts the offered editors as they are, in place of a question to the user.
        creator.chooseEditors = [](CVarnholdProject&, std::vector<Editors2::sEditorInfo>&) { return true; };
        NewProjectFields fields;
        fields.parentFolder = scratch.path();
        fields.projectName = "TalkHack";
        fields.prototypePath = gen + "/talk.nes";
        fields.defaultLabels = true;
        const auto made = creator.CreateRomProject(fields);
        ASSERT_TRUE(made.success) << made.value;
        ASSERT_EQ(TestSupport::ReadText(scratch / "TalkHack/TalkHack.dialogue"), TestSupport::ReadText(kTemplate));
        const auto loaded = project.LoadProject(made.value);
        ASSERT_TRUE(loaded.success) << loaded.value;
        // The ROM size and shared data are loaded here, before an editor is constructed on the
        // project.
        ASSERT_TRUE(project.LoadRomSize().success);
        ASSERT_TRUE(project.LoadSharedData().empty());
        project.ApplicationSettings = &settings;
    }

    // Queues the driver before DoModal, which blocks until the dialog closes; the driver therefore
    // has to close it itself. The result is the code the dialog ended with. The loader is declared
    // before the editor that points to it and so outlives it.
    int Run(const std::function<void(CSpriteDialogue2&, Gui::Dialog&)>& drive)
    {
        CEntriesLoader entries(&project);
        CSpriteDialogue2 editor(&project);
        editor.m_loader = &entries;
        ui.Drive(IDD_SPRITE_DIALOGUE2, [&](Gui::Dialog& d) { drive(editor, d); });
        return editor.DoModal();
    }
    static int SpriteOf(CSpriteDialogue2& e, const std::string& routine)
    {
        return SpriteDialogueDriver::FirstSpriteByPointer(e, routine);
    }
    static void ClickCell(Gui::Dialog& d, int row, int column) { SpriteDialogueDriver::ClickCell(d, row, column); }
    // What the row shows as its value: the operand the generator seeded, or the sprite's talk data byte.
    int Seeded(const Element& e, int sprite) const
    {
        // For a record element with index 2 on sprite 5 this is records[5][2]. The at() calls
        // throw if the layout has no such record or byte.
        return e.rom_offset >= 0
                   ? e.value
                   : layout.records.at(static_cast<std::size_t>(sprite)).at(static_cast<std::size_t>(e.index));
    }

    TestSupport::ScratchFolder scratch{"templaterom"};
    AppSettings settings{"unused.appsettings"};
    CVarnholdProject project;
    // Turns whatever the scripted UI reports as a problem into a test failure.
    Gui::ScriptedUi ui{[](const std::string& m) { ADD_FAILURE() << m; }};
    Layout layout;
    Bytes original;
};

// Walks through the routines by selecting the first sprite that points to each, then compares the
// combo box and the list, row by row, with the layout.
TEST_F(TemplateRom, EveryRoutineOpensFilledWithTheSeededValues)
{
    // No prompt is queued: a handler check or a disabled sprite would fail the run.
    EXPECT_EQ(Run([&](CSpriteDialogue2& e, Gui::Dialog& d) {
                  EXPECT_EQ(e.Model()->Routines().size(), 42u);
                  for (int flag : e.Model()->SpriteFlags())
                      EXPECT_EQ(flag, 0);
                  auto list = e.Get<Gui::ListView>(IDC_LIST_TALKELEMENTS);
                  auto combo = e.Get<Gui::ComboBox>(IDC_COMBO_TALKROUTINETYPE);
                  for (const Routine& r : layout.routines) {
                      SCOPED_TRACE(r.name);
                      const int sprite = SpriteOf(e, r.name);
                      ASSERT_GE(sprite, 0);
                      Select(d, IDC_LIST, sprite);
                      EXPECT_EQ(combo.GetLBText(combo.GetCurSel()), r.name);
                      // Fatal, because the loop below reads one list row for each element.
                      ASSERT_EQ(list.GetItemCount(), static_cast<int>(r.elements.size()));
                      for (std::size_t n = 0; n < r.elements.size(); ++n) {
                          const Element& el = r.elements[n];
                          const int row = static_cast<int>(n);
                          SCOPED_TRACE(el.key + " " + list.GetItemText(row, 1) + " | " + list.GetItemText(row, 2));
                          EXPECT_EQ(list.GetItemText(row, 0), el.type);
                          // The item data carries the number itself, so this check doesn't depend
                          // on how column 1 words it.
                          EXPECT_EQ(list.GetItemData(row), Seeded(el, sprite));
                          EXPECT_EQ(list.GetItemText(row, 2),
                                    dialogue_helpers::ReadElement(kTemplate, r.name, el.key).comment);
                      }
                      if (r.name == "Talk_Smith") {
                          d.Window()->show();
                          UiTest::Shoot(d, "IDD_SPRITE_DIALOGUE2_template");
                      }
                  }
                  Click(d, IDCANCEL);
              }),
              IDCANCEL);
    // The dialog was left through Cancel, so merely opening it and selecting sprites must leave
    // the working ROM as it was.
    EXPECT_EQ(TestSupport::ReadBytes(project.WorkRomPath), original);
}

// Applies each edit twice, once through the dialog and once to a copy of the original image, then
// compares the two. Only the first element met of each type is edited.
TEST_F(TemplateRom, EditingOneElementOfEachKindChangesExactlyThoseBytes)
{
    Bytes predicted = original;
    std::set<std::string> edited;
    EXPECT_EQ(Run([&](CSpriteDialogue2& e, Gui::Dialog& d) {
                  auto list = e.Get<Gui::ListView>(IDC_LIST_TALKELEMENTS);
                  for (const Routine& r : layout.routines) {
                      const int sprite = SpriteOf(e, r.name);
                      ASSERT_GE(sprite, 0);
                      Select(d, IDC_LIST, sprite);
                      for (std::size_t n = 0; n < r.elements.size(); ++n) {
                          const Element& el = r.elements[n];
                          // insert() reports false in second when the type is already in the set,
                          // so later elements of that type are passed over.
                          if (!edited.insert(el.type).second)
                              continue;
                          SCOPED_TRACE(r.name + " " + el.key + " " + el.type);
                          const int row = static_cast<int>(n);
                          int value = 0;
                          ClickCell(d, row, 1);
                          if (el.type == "hcbyte") {
                              // Two candidates guarantee a change: 0x5A is typed unless it is the
                              // seeded value, and then 0xA5 is.
                              value = Seeded(el, sprite) == 0x5A ? 0xA5 : 0x5A;
                              char text[8];
                              std::snprintf(text, sizeof text, "$%02x", value);
                              e.InplaceEdit().EditBox().SetText(text);
                              e.InplaceEdit().OnOK();
                          } else {
                              auto choices = e.InplaceCombo().Combo();
                              ASSERT_GT(choices.GetCount(), 1);
                              // Takes the next choice and wraps at the end: with 3 choices and the
                              // last one selected, (2 + 1) % 3 gives 0. Having at least two
                              // choices makes the pick differ from the current one.
                              const int pick = (choices.GetCurSel() + 1) % choices.GetCount();
                              value = static_cast<int>(choices.GetItemData(pick));
                              choices.SetCurSel(pick);
                              e.InplaceCombo().OnOK();
                          }
                          // An edit that leaves the value unchanged would let the byte comparison
                          // pass even if nothing were saved.
                          ASSERT_NE(value, Seeded(el, sprite));
                          EXPECT_EQ(list.GetItemData(row), value);
                          // An operand is patched in the routine's code, and a record element in
                          // the sprite's own 4 bytes.
                          const long at = el.rom_offset >= 0 ? el.rom_offset : layout.talkData + 4L * sprite + el.index;
                          predicted.at(static_cast<std::size_t>(at)) = static_cast<std::uint8_t>(value & 0xFF);
                          // 16-bit operands are stored low byte first, so 0x6021 becomes 0x21,
                          // 0x60. Record elements are one byte whatever their bits say.
                          if (el.rom_offset >= 0 && el.bits == 16)
                              predicted.at(static_cast<std::size_t>(at + 1)) = static_cast<std::uint8_t>(value >> 8);
                      }
                  }
                  Click(d, IDC_SAVE);
                  // Saving leaves the dialog open, so it still has to be cancelled, and the run
                  // ends with IDCANCEL.
                  Click(d, IDCANCEL);
              }),
              IDCANCEL);
    // Pins the kinds that were reached. If the templates or the image lost one, the byte
    // comparison alone would not notice.
    EXPECT_EQ(edited, (std::set<std::string>{"hcobj", "hcevent", "hcmap", "hcfanfare", "hcbattle", "hcnntele", "hcitem",
                                             "hcbyte", "hcweapon", "hctext", "hcitemorcanoe", "text", "obj", "event",
                                             "battle", "item"}));
    const Bytes saved = TestSupport::ReadBytes(project.WorkRomPath);
    ASSERT_EQ(saved.size(), predicted.size());
    // Covers the whole ROM, so a stray write outside the edited elements fails too, with its
    // address.
    for (std::size_t i = 0; i < saved.size(); ++i)
        EXPECT_EQ(saved[i], predicted[i]) << "at 0x" << std::hex << i;
}

} // namespace
