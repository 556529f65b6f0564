/*
 * Exercises CDlgEditScalars, the editor for a project's values, against real files in a scratch
 * folder. ValuesProject writes those files; RunScalars points the project at a working copy,
 * configures the dialog from an EditorSetup and runs a test's driver inside DoModal. The real file
 * is read separately through Real, so a test can tell an edit from a save. Small helpers read the
 * lists and send clicks, and message box answers are queued before the action that opens the box.
 * The last test sends mouse and key events through the widgets, to check what is visible while a
 * cell is edited.
 */
#include "ui/DlgEditIniValue.h"
#include "ui/DlgEditScalars.h"
#include "ui/InplaceArrayEdit.h"

#include "controls_test_support.h"
#include "frame_test_support.h"
#include "core/FilePathRestorer.h"
#include "platform/ui/list_box.h"
#include "platform/ui/list_view.h"
#include "platform/ui/sys_colours.h"
#include "platform/ui/user_input.h"
#include "project/VarnholdProject.h"
#include "res/resource_subeditors.h"
#include "res/resource_utils.h"
#include "tests/platform_ui/list_cells.h"
#include "tests/support/ScratchFolder.h"

#include <QTreeWidget>

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace {

using Gui::UserInput::Click;
using Gui::UserInput::Select;
using Gui::UserInput::Type;
using TestSupport::ReadText;

// Builds one section with CRLF line ends and the keys in the order value, type, group. The extra
// text is appended as it is, so it must bring its own line ends, as in "desc=Most HP\r\n".
std::string Value(const std::string& name, const std::string& value, const std::string& type, const std::string& group,
                  const std::string& extra = "")
{
    return "[" + name + "]\r\nvalue=" + value + "\r\ntype=" + type + "\r\ngroup=" + group + "\r\n" + extra;
}

// Groups "Stats", the empty one, "VERSION" and "Ram Values"; a refonly value; reserved by key and
// by list; bool, rgb, arrays, hex8, byte, int8, uint32.
const std::string kValues =
    "; values\r\n[RESERVED_LISTS]\r\nRESERVED_NAMES=1\r\n" +
    Value("RESERVED_NAMES", "str[]{ HP_MAX }", "str[]", "VERSION") +
    Value("HP_MAX", "999", "uint16", "Stats", "desc=Most HP\r\n") +
    Value("LEVEL_CAP", "50", "int8", "Stats", "reserved=true\r\n") + Value("HIT_BYTE", "0x10", "byte", "Stats") +
    Value("HEX_VAL", "0x10", "hex8", "Stats") + Value("BIG", "4000000000", "uint32", "Stats") +
    Value("HIDDEN", "1", "uint8", "Stats", "refonly=true\r\n") + Value("SHOW_MAP", "true", "bool", "") +
    Value("COLOUR", "0xFF00FF", "rgb", "") + Value("NAMES", "str[]{ A B }", "str[]", "") +
    Value("BYTES", "", "byte[]", "") + Value("ROM_SIZE", "262160", "uint32", "VERSION") +
    Value("RAM_HP", "$6100", "addr", "Ram Values", "label=hp\r\ndesc=Party HP\r\n");

// Column indices of the value list, used both for reading texts and as the subItem of a click. The
// function Column below hides this enum's name, but the enumerators stay usable.
enum Column { kNumber = 0, kName, kType, kValue, kLabels, kDescription };

// A project whose values path the owner points at a working copy, as the main dialog does.
struct ValuesProject {
    // Declared first, so the folder object is destroyed after the project that refers to its
    // files.
    TestSupport::ScratchFolder dir{"scalars"};
    CVarnholdProject project;
    // A copy of the real file's path. It is needed because ValuesPath leads to the working copy
    // while a restorer is active.
    std::string real;
    explicit ValuesProject(const std::string& values = kValues)
    {
        project.ProjectPath = dir / "Hack.do1rom";
        project.ProjectFolder = dir.path();
        real = project.ValuesPath = dir / "Hack.values";
        TestSupport::WriteText(
            project.ProjectPath,
            "[PROJECT]\r\nname=Hack\r\n[FILES]\r\nvalues=Hack.values\r\nrevertvals=Hack.revertvals\r\n");
        TestSupport::WriteText(real, values);
        // The revert file holds HP_MAX alone, with 255 where the values file has 999, so a revert
        // shows both in the cell and in the list's length.
        TestSupport::WriteText(dir / "Hack.revertvals", Value("HP_MAX", "255", "uint16", "Stats"));
    }
    // Reads the disk again on each call, so a result taken before a save does not stand for the
    // state after it.
    std::string Real() const { return ReadText(real); }
};

// The defaults are the setup that hides a group: filter names Ram Values and exclude is true. With
// exclude false the same filter shows that group alone.
struct EditorSetup {
    int helpId = 113;
    std::vector<std::string> filter{"Ram Values"};
    bool exclude = true;
    bool labels = false;
    bool upper = true;
    bool readOnly = false;
};

// Runs the dialog on a working copy with the driver; returns DoModal's result.
int RunScalars(ValuesProject& p, const EditorSetup& s, std::function<void(CDlgEditScalars&)> drive,
               FrameTest::Scripted& scripted)
{
    // Declared before the dialog, so it outlives the saveCallback that holds a reference to it.
    // The working copy is in use until this function returns, and only then do the tests read the
    // real file's final state.
    Paths::FilePathRestorer restorer(p.project.ValuesPath);
    CDlgEditScalars dialog(nullptr, s.helpId);
    dialog.project = &p.project;
    // Leaving the callback unset is what makes the dialog read-only; there is no separate flag for
    // it.
    if (!s.readOnly)
        dialog.saveCallback = [&restorer] { return restorer.Save(); };
    dialog.groupFilter = s.filter;
    dialog.exclude = s.exclude;
    dialog.labels = s.labels;
    dialog.upperHex = s.upper;
    // The driver gets the concrete dialog instead of the Gui::Dialog it is offered, because the
    // tests need members such as TextPopup and CheckPopup.
    scripted.ui.Drive(IDD_SCALARS, [&](Gui::Dialog&) { drive(dialog); });
    return dialog.DoModal();
}

Gui::ListView Values(CDlgEditScalars& d)
{
    return d.Get<Gui::ListView>(IDC_SCALARS_LISTELEMENTS);
}
Gui::ListBox Groups(CDlgEditScalars& d)
{
    return d.Get<Gui::ListBox>(IDC_SCALARS_LIST_GROUPS);
}

// Reads the texts in the list's current order, for the group shown at that moment, so it must be
// called again after a group switch, an add or a removal.
std::vector<std::string> Column(CDlgEditScalars& d, int column)
{
    std::vector<std::string> texts;
    Gui::ListView list = Values(d);
    for (int r = 0; r < list.GetItemCount(); ++r)
        texts.push_back(list.GetItemText(r, column));
    return texts;
}

std::vector<std::string> GroupNames(CDlgEditScalars& d)
{
    std::vector<std::string> names;
    for (int i = 0; i < Groups(d).GetCount(); ++i)
        names.push_back(Groups(d).GetText(i));
    return names;
}

// The match is exact, including case. A missing name records a failure but does not stop the test,
// and the -1 then travels on to the caller's next call.
int RowOf(CDlgEditScalars& d, const std::string& name)
{
    const auto names = Column(d, kName);
    for (std::size_t i = 0; i < names.size(); ++i)
        if (names[i] == name)
            return static_cast<int>(i);
    ADD_FAILURE() << name << " is not listed";
    return -1;
}

// Goes through Select, as a user's choice would, so that the dialog refills its value list. The
// list shown before is gone afterwards, and row numbers taken earlier no longer apply.
void ShowGroup(CDlgEditScalars& d, const std::string& group)
{
    const auto names = GroupNames(d);
    for (std::size_t i = 0; i < names.size(); ++i)
        if (names[i] == group)
            return Select(d, IDC_SCALARS_LIST_GROUPS, static_cast<int>(i));
    ADD_FAILURE() << "no group " << group;
}

// Hands the dialog the click notification directly, without a mouse event, so it does not depend
// on where the cell lies on the screen. When the cell opens a modal dialog, the call returns only
// after that dialog has ended.
void ClickCell(CDlgEditScalars& d, int row, int column)
{
    Gui::NotifyInfo n;
    n.id = IDC_SCALARS_LISTELEMENTS;
    n.code = NM_CLICK;
    n.item = row;
    n.subItem = column;
    d.Notify(n);
}

// Types into the cell's text popup and presses Enter.
void EditCell(CDlgEditScalars& d, int row, int column, const std::string& text)
{
    ClickCell(d, row, column);
    // A fatal check leaves only this helper. The calling driver goes on, so it still reaches the
    // click that ends the dialog.
    ASSERT_TRUE(d.TextPopup().Window()->isVisible()) << "the text popup opened";
    d.TextPopup().EditBox().SetText(text);
    d.TextPopup().OnOK();
}

} // namespace

TEST(ValuesEditor, TheValuesSetupListsEveryGroupButRamAndVersionAndShowsAllLast)
{
    ValuesProject p;
    FrameTest::Scripted scripted;
    const int result = RunScalars(
        p, {},
        [&](CDlgEditScalars& d) {
            EXPECT_EQ(d.GetWindowText(), "Edit Values");
            EXPECT_EQ(d.Window()->size(), QSize(960, 480));
            // VERSION is left out although the filter names only Ram Values. Values with an empty
            // group appear under "(ungrouped)".
            EXPECT_EQ(GroupNames(d), (std::vector<std::string>{"Stats", "(ungrouped)", "All"}));
            EXPECT_EQ(Column(d, kName), (std::vector<std::string>{"HP_MAX", "LEVEL_CAP", "HIT_BYTE", "HEX_VAL", "BIG"}))
                << "refonly values are never listed";
            EXPECT_EQ(Column(d, kNumber), (std::vector<std::string>{"1", "2", "3", "4", "5"}));
            // HP_MAX is reserved indirectly: RESERVED_LISTS names RESERVED_NAMES, and that str[]
            // holds HP_MAX. LEVEL_CAP carries reserved=true itself. Both end up with item data 1.
            EXPECT_EQ(Values(d).GetItemData(RowOf(d, "HP_MAX")), 1) << "reserved by list";
            EXPECT_EQ(Values(d).GetItemData(RowOf(d, "LEVEL_CAP")), 1) << "reserved by key";
            EXPECT_EQ(Values(d).GetItemData(RowOf(d, "BIG")), 0);
            EXPECT_EQ(Values(d).GetColumnWidth(kLabels), 0) << "no labels column";
            // GetSysColor keeps red in the lowest byte, then green, then blue, while QColor takes
            // them as separate arguments, hence the shifts. The mask on both sides drops Qt's
            // alpha byte.
            auto* tree = static_cast<QTreeWidget*>(Values(d).Widget());
            EXPECT_EQ(tree->topLevelItem(0)->foreground(0).color().rgb() & 0xFFFFFF,
                      QColor(Gui::GetSysColor(COLOR_HOTLIGHT) & 0xFF, (Gui::GetSysColor(COLOR_HOTLIGHT) >> 8) & 0xFF,
                             (Gui::GetSysColor(COLOR_HOTLIGHT) >> 16) & 0xFF)
                              .rgb() &
                          0xFFFFFF)
                << "a reserved row in the link colour";
            d.Window()->show();
            ControlsTest::Shoot(d, "IDD_SCALARS");
            ShowGroup(d, "(ungrouped)");
            EXPECT_EQ(Column(d, kName), (std::vector<std::string>{"SHOW_MAP", "COLOUR", "NAMES", "BYTES"}));
            ShowGroup(d, "All");
            const auto all = Column(d, kName);
            // kValues has 13 values and HIDDEN is the refonly one, which leaves 12. RAM_HP is
            // among them, so the group filter hides Ram Values as a group but not its values under
            // All.
            EXPECT_EQ(all.size(), 12u) << "every value but the refonly one and the reserved lists' section";
            EXPECT_EQ(std::count(all.begin(), all.end(), "RESERVED_LISTS"), 0);
            EXPECT_EQ(std::count(all.begin(), all.end(), "ROM_SIZE"), 1) << "VERSION values under All";
            Click(d, IDCANCEL);
        },
        scripted);
    EXPECT_EQ(result, IDCANCEL);
    // Comparing the whole text also covers the comment line at the top, which a rewrite of the
    // file could lose.
    EXPECT_EQ(p.Real(), kValues);
}

TEST(ValuesEditor, TheRamSetupShowsOneGroupWithItsLabelsAndTheReadOnlyTitle)
{
    for (bool readOnly : {false, true}) {
        SCOPED_TRACE(readOnly ? "read-only" : "with a save callback");
        ValuesProject p;
        FrameTest::Scripted scripted;
        // The filter stays at its default, Ram Values; turning exclude off makes it the one group
        // shown, which the title then names.
        EditorSetup s;
        s.helpId = 114;
        s.exclude = false;
        s.labels = true;
        s.readOnly = readOnly;
        RunScalars(
            p, s,
            [&](CDlgEditScalars& d) {
                EXPECT_EQ(d.GetWindowText(), readOnly ? "Edit Values (Read-only) for group Ram Values"
                                                      : "Edit Values for group Ram Values");
                // With one group there is nothing to choose, so the group list is hidden and the
                // value list starts at its left edge.
                EXPECT_FALSE(Groups(d).IsVisible());
                EXPECT_EQ(Values(d).WindowRect().left(), Groups(d).WindowRect().left()) << "the list takes its room";
                EXPECT_EQ(Column(d, kName), std::vector<std::string>{"RAM_HP"});
                EXPECT_EQ(Column(d, kLabels), std::vector<std::string>{"hp"});
                EXPECT_EQ(Values(d).GetColumnWidth(kLabels), 192);
                EXPECT_EQ(d.Get<Gui::Control>(IDOK).IsVisible(), !readOnly);
                EXPECT_EQ(d.Get<Gui::Control>(IDC_SCALARS_BUTTON_SAVE).IsVisible(), !readOnly);
                if (!readOnly) {
                    EditCell(d, 0, kLabels, "party_hp");
                    // Typed in lower case and expected as $61AB below, since upper is true by
                    // default.
                    EditCell(d, 0, kValue, "$61ab");
                    d.Window()->show();
                    ControlsTest::Shoot(d, "IDD_SCALARS_ram");
                    Click(d, IDOK);
                } else {
                    Click(d, IDCANCEL);
                }
            },
            scripted);
        // The search text spans five lines in a row, so it proves that both edits were saved, that
        // the other keys were kept and that the label was replaced in its place. OK alone saves;
        // no click on Save comes before it.
        if (!readOnly)
            EXPECT_NE(p.Real().find("[RAM_HP]\r\nvalue=$61AB\r\ntype=addr\r\ngroup=Ram Values\r\nlabel=party_hp\r\n"),
                      std::string::npos)
                << p.Real();
        else
            EXPECT_EQ(p.Real(), kValues);
    }
}

TEST(ValuesEditor, CellEditsValidateByTypeAndKeepTheOldValueWhenRefused)
{
    struct Row {
        const char* name;
        const char* value;
        const char* typed;
        const char* cell; // the cell afterwards
        const char* box;  // the error box, or ""
    };
    // hex8 is signed, so 0x80, which is 128, lies above 127, while the same text fits a byte.
    // 4000000001 is above 2^31 but below 2^32 and must not pass through a signed 32-bit number. In
    // refused rows the cell column repeats the value from kValues.
    const Row rows[] = {
        {"hex8 0x80 is out of its signed range", "HEX_VAL", "0x80", "0x10", "range"},
        {"byte 0x80 is accepted", "HIT_BYTE", "0x80", "0x80", ""},
        {"int8 200", "LEVEL_CAP", "200", "50", "Value can't be above the [-128, 127] range."},
        {"int8 in range", "LEVEL_CAP", "-5", "-5", ""},
        {"uint32 above 2^31", "BIG", "4000000001", "4000000001", ""},
        {"uint16 unreadable", "HP_MAX", "12x", "999", "12x"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        ValuesProject p;
        FrameTest::Scripted scripted;
        // Rows without a box queue no answer, so the answer script matches what the row expects.
        if (*row.box)
            scripted.Prompts().AnswerMessageBox(IDOK);
        // A refused edit also logs to stderr, which is checked below. Google Test allows one
        // capture at a time, so each pass has to collect its text before the next one starts.
        testing::internal::CaptureStderr();
        RunScalars(
            p, {},
            [&](CDlgEditScalars& d) {
                // The row is looked up by name again after the edit, so the check does not rely on
                // the row keeping its number.
                EditCell(d, RowOf(d, row.value), kValue, row.typed);
                EXPECT_EQ(Values(d).GetItemText(RowOf(d, row.value), kValue), row.cell);
                Click(d, IDCANCEL);
            },
            scripted);
        const std::string errors = testing::internal::GetCapturedStderr();
        const auto boxes = scripted.Prompts().MessageTexts();
        if (*row.box) {
            ASSERT_EQ(boxes.size(), 1u);
            EXPECT_NE(boxes[0].find(row.box), std::string::npos) << boxes[0];
            EXPECT_NE(errors.find("BeginTextEdit failed to save the text for item"), std::string::npos);
        } else {
            EXPECT_TRUE(boxes.empty());
        }
    }
}

TEST(ValuesEditor, CheckColourAndArrayCells)
{
    for (bool upper : {true, false}) {
        ValuesProject p;
        FrameTest::Scripted scripted;
        // The colour arrives in the cell digit for digit: the answer 0x0000FF becomes the text
        // 0x0000FF, with only the letters' case following upperHex.
        scripted.Prompts().AnswerColour(0x0000FF); // pure red
        EditorSetup s;
        s.upper = upper;
        // Registered before the editor runs, because the click on BYTES opens this dialog from
        // within the editor's own driver. BYTES has an empty value in kValues, which must open as
        // an array of no elements.
        scripted.ui.Drive(IDD_INPLACEARRAYEDIT, [](Gui::Dialog& d) {
            auto& a = static_cast<CInplaceArrayEdit&>(d);
            EXPECT_EQ(a.List().GetItemCount(), 0) << "an empty cell opens on an empty array";
            EXPECT_EQ(a.GetWindowText(), "Edit BYTES");
            // The new element's text is then entered through m_edit. It is typed as 0x7f and comes
            // back as 0x7F in both passes, unlike the colour, which follows the upper setting.
            a.InsertElement(0);
            a.m_edit.EditBox().SetText("0x7f");
            a.m_edit.OnOK();
            Click(d, IDOK);
        });
        RunScalars(
            p, s,
            [&](CDlgEditScalars& d) {
                ShowGroup(d, "(ungrouped)");
                ClickCell(d, RowOf(d, "SHOW_MAP"), kValue);
                EXPECT_TRUE(d.CheckPopup().Box().GetCheck()) << "the cell reads exactly true";
                // The box starts checked, so one click clears it, and OnOK writes false to the
                // cell.
                Click(d.CheckPopup(), IDC_INLINEBOOL_CHECK);
                d.CheckPopup().OnOK();
                EXPECT_EQ(Values(d).GetItemText(RowOf(d, "SHOW_MAP"), kValue), "false");
                ClickCell(d, RowOf(d, "COLOUR"), kValue);
                // The last entry of the prompt log is the colour dialog just answered; it holds
                // the colour the dialog was opened with, taken from the cell's 0xFF00FF.
                EXPECT_EQ(scripted.Prompts().Log().back().colour, 0xFF00FFu) << "the colour dialog opens on magenta";
                EXPECT_EQ(Values(d).GetItemText(RowOf(d, "COLOUR"), kValue), upper ? "0x0000FF" : "0x0000ff");
                ClickCell(d, RowOf(d, "BYTES"), kValue);
                EXPECT_EQ(Values(d).GetItemText(RowOf(d, "BYTES"), kValue), "byte[]{ 0x7F }");
                // Save has already written the real file, so the Cancel after it discards nothing
                // and the searches below find all three edits.
                Click(d, IDC_SCALARS_BUTTON_SAVE);
                Click(d, IDCANCEL);
            },
            scripted);
        const std::string real = p.Real();
        EXPECT_NE(real.find("[SHOW_MAP]\r\nvalue=false\r\n"), std::string::npos);
        EXPECT_NE(real.find(upper ? "value=0x0000FF" : "value=0x0000ff"), std::string::npos);
        EXPECT_NE(real.find("[BYTES]\r\nvalue=byte[]{ 0x7F }\r\n"), std::string::npos);
    }
}

TEST(ValuesEditor, AddRefusesCaseTwinsAndHiddenNamesAndNeverStoresTheGroupAll)
{
    ValuesProject p;
    FrameTest::Scripted scripted;
    // Prepares the entry dialog for the next click on Add, so it has to be called before each one.
    // The inner driver captures by copy, since it runs after this lambda has returned and its
    // arguments are gone. The group argument is ignored when groupLocked is true.
    auto add = [&](const std::string& key, const std::string& group, bool groupLocked, int typeIndex) {
        scripted.ui.Drive(IDD_EDITINIVALUE, [=](Gui::Dialog& d) {
            EXPECT_EQ(d.Get<Gui::Control>(IDC_INI_EDIT_GROUP).IsEnabled(), !groupLocked);
            if (!groupLocked) {
                EXPECT_EQ(d.Get<Gui::Control>(IDC_INI_EDIT_GROUP).GetText(), "") << "All is not offered as a group";
                Type(d, IDC_INI_EDIT_GROUP, group);
            }
            Type(d, IDC_INI_EDIT_LABEL, key);
            Select(d, IDC_COMBO1, typeIndex);
            Click(d, IDOK);
        });
    };
    // Three of the six adds are refused, each with one box: rom_size, hidden and ALL_GROUP.
    for (int i = 0; i < 3; ++i)
        scripted.Prompts().AnswerMessageBox(IDOK);
    RunScalars(
        p, {},
        [&](CDlgEditScalars& d) {
            // While a real group is shown the entry dialog's group is locked to it, so the new
            // value lands in Stats without being typed there.
            add("NEW_STAT", "", true, 13); // byte, into "Stats"
            Click(d, IDC_SCALARS_BUTTON_ADD);
            EXPECT_EQ(Column(d, kName).back(), "NEW_STAT");
            EXPECT_EQ(Values(d).GetSelectionMark(), Values(d).GetItemCount() - 1) << "the new value is selected";
            EXPECT_EQ(Column(d, kValue).back(), "0x00");
            // Names are compared without regard to case and across all groups: ROM_SIZE lies in
            // VERSION, which is not the group shown. The next add does the same with HIDDEN, which
            // is refonly and so is not listed at all.
            add("rom_size", "", true, 0);
            Click(d, IDC_SCALARS_BUTTON_ADD);
            add("hidden", "", true, 0);
            Click(d, IDC_SCALARS_BUTTON_ADD);
            ShowGroup(d, "(ungrouped)");
            add("LOOSE", "", true, 20); // bool into the empty group
            Click(d, IDC_SCALARS_BUTTON_ADD);
            EXPECT_EQ(Column(d, kName).back(), "LOOSE");
            // All is not a group of its own, so here the group box is open and starts empty. Index
            // 19 is str, whose default text is empty.
            ShowGroup(d, "All");
            add("FROM_ALL", "Misc", false, 19);
            Click(d, IDC_SCALARS_BUTTON_ADD);
            add("ALL_GROUP", "All", false, 19);
            Click(d, IDC_SCALARS_BUTTON_ADD);
            Click(d, IDOK);
        },
        scripted);
    EXPECT_EQ(scripted.Prompts().MessageTexts(),
              (std::vector<std::string>{"The node rom_size can't be added, it aleady exists in group 'VERSION'",
                                        "The node hidden can't be added, it aleady exists in group 'Stats'",
                                        "The group 'All' lists every value; choose another group for ALL_GROUP."}));
    const std::string real = p.Real();
    // An added section has its keys in the order value, group, type, unlike the sections that
    // Value builds, so the search text cannot come from Value. LOOSE is stored with an empty group
    // and not with the text "(ungrouped)".
    EXPECT_NE(real.find("[NEW_STAT]\r\nvalue=0x00\r\ngroup=Stats\r\ntype=byte\r\n"), std::string::npos) << real;
    EXPECT_NE(real.find("[LOOSE]\r\nvalue=false\r\ngroup=\r\ntype=bool\r\n"), std::string::npos);
    EXPECT_NE(real.find("[FROM_ALL]\r\nvalue=\r\ngroup=Misc\r\ntype=str\r\n"), std::string::npos);
    EXPECT_EQ(real.find("ALL_GROUP"), std::string::npos);
    EXPECT_EQ(real.find("[rom_size]"), std::string::npos);
    EXPECT_NE(real.find("[ROM_SIZE]\r\nvalue=262160\r\n"), std::string::npos) << "the case twin is untouched";
}

TEST(ValuesEditor, RemoveAsksAndKeepsReservedValues)
{
    ValuesProject p;
    FrameTest::Scripted scripted;
    scripted.Prompts().AnswerMessageBox(IDOK); // no selection
    scripted.Prompts().AnswerMessageBox(IDOK); // reserved
    scripted.Prompts().AnswerMessageBox(IDOK); // the question
    RunScalars(
        p, {},
        [&](CDlgEditScalars& d) {
            // The mark -1 means no row, which is the state the first message needs.
            Values(d).SetSelectionMark(-1);
            Click(d, IDC_SCALARS_BUTTON_DEL);
            Values(d).SetSelectionMark(RowOf(d, "LEVEL_CAP"));
            Click(d, IDC_SCALARS_BUTTON_DEL);
            // Only this third removal reaches the question. Its IDOK answer is the consent, and
            // the row leaves the list at once, while the file changes with the OK below.
            Values(d).SetSelectionMark(RowOf(d, "BIG"));
            Click(d, IDC_SCALARS_BUTTON_DEL);
            EXPECT_EQ(Column(d, kName), (std::vector<std::string>{"HP_MAX", "LEVEL_CAP", "HIT_BYTE", "HEX_VAL"}));
            Click(d, IDOK);
        },
        scripted);
    EXPECT_EQ(scripted.Prompts().MessageTexts(),
              (std::vector<std::string>{"Please select a value from the list to the right.",
                                        "Can't delete reserved value 'LEVEL_CAP'.",
                                        "Remove the value BIG from group Stats?"}));
    EXPECT_EQ(p.Real().find("[BIG]"), std::string::npos);
    EXPECT_NE(p.Real().find("[LEVEL_CAP]"), std::string::npos);
}

TEST(ValuesEditor, TheRealFileChangesOnlyOnSaveOrRevert)
{
    // One way through the editor. answers is the number of message boxes it opens, and check gets
    // the real file's text after the dialog has ended. Each drive finishes with Cancel, so a
    // change in the file has to come from Save or Revert.
    struct Case {
        const char* name;
        std::function<void(CDlgEditScalars&)> drive;
        int answers;
        std::function<void(const std::string& real)> check;
    };
    const Case cases[] = {
        {"edits and a group switch, then Cancel",
         [](CDlgEditScalars& d) {
             EditCell(d, RowOf(d, "HP_MAX"), kDescription, "changed");
             ShowGroup(d, "(ungrouped)");
             Click(d, IDCANCEL);
         },
         0, [](const std::string& real) { EXPECT_EQ(real, kValues); }},
        {"Save without an edit rewrites nothing",
         [](CDlgEditScalars& d) {
             // Switching groups without an edit must not count as a change. The check compares the
             // whole file, so a mere reformatting would fail too.
             ShowGroup(d, "All");
             Click(d, IDC_SCALARS_BUTTON_SAVE);
             Click(d, IDCANCEL);
         },
         0, [](const std::string& real) { EXPECT_EQ(real, kValues); }},
        {"Save, then more edits and Cancel",
         [](CDlgEditScalars& d) {
             // The value goes from 999 to 500, is saved, and then goes to 600. Finding 500 shows
             // that the save took effect and that Cancel dropped only the later edit.
             EditCell(d, RowOf(d, "HP_MAX"), kValue, "500");
             Click(d, IDC_SCALARS_BUTTON_SAVE);
             EditCell(d, RowOf(d, "HP_MAX"), kValue, "600");
             Click(d, IDCANCEL);
         },
         0, [](const std::string& real) { EXPECT_NE(real.find("[HP_MAX]\r\nvalue=500\r\n"), std::string::npos); }},
        {"Revert, then Cancel",
         [](CDlgEditScalars& d) {
             // Revert asks first, which uses the case's one answer. It then reloads both lists
             // from the revert file, so only Stats and All remain. The real file is replaced as
             // well, and Cancel does not bring the old values back.
             Click(d, IDC_SCALARS_BUTTON_REVERT);
             EXPECT_EQ(GroupNames(d), (std::vector<std::string>{"Stats", "All"}));
             EXPECT_EQ(Column(d, kValue), std::vector<std::string>{"255"});
             Click(d, IDCANCEL);
         },
         1, [](const std::string& real) { EXPECT_EQ(real, Value("HP_MAX", "255", "uint16", "Stats")); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Built anew for each case, since a save or a revert changes the files on disk.
        ValuesProject p;
        FrameTest::Scripted scripted;
        for (int i = 0; i < c.answers; ++i)
            scripted.Prompts().AnswerMessageBox(IDOK);
        EXPECT_EQ(RunScalars(p, {}, c.drive, scripted), IDCANCEL);
        c.check(p.Real());
    }
}

TEST(ValuesEditor, AFailedSaveKeepsTheRealFileAndTheEdits)
{
    ValuesProject p;
    FrameTest::Scripted scripted;
    // Save and Done each try to write and each report the failure, so two answers are needed.
    scripted.Prompts().AnswerMessageBox(IDOK);
    scripted.Prompts().AnswerMessageBox(IDOK);
    testing::internal::CaptureStderr();
    const int result = RunScalars(
        p, {},
        [&](CDlgEditScalars& d) {
            ::chmod(p.real.c_str(), 0444);
            // The real file became read-only one step earlier, inside the driver, when the working
            // copy was already in place. The edit itself therefore succeeds and only the write
            // back to the real file fails.
            EditCell(d, RowOf(d, "HP_MAX"), kValue, "500");
            Click(d, IDC_SCALARS_BUTTON_SAVE);
            Click(d, IDOK);
            EXPECT_FALSE(d.IsEnded()) << "Done stays open when the save fails";
            EXPECT_EQ(Values(d).GetItemText(RowOf(d, "HP_MAX"), kValue), "500") << "the edit is kept";
            Click(d, IDCANCEL);
        },
        scripted);
    // Ends the capture started above; the text is dropped, as the boxes already show the failure.
    testing::internal::GetCapturedStderr();
    ::chmod(p.real.c_str(), 0644);
    EXPECT_EQ(result, IDCANCEL);
    EXPECT_EQ(scripted.Prompts().MessageTexts(),
              (std::vector<std::string>{"Unable to save the changes.", "Unable to save the changes."}));
    EXPECT_EQ(p.Real(), kValues);
}

TEST(ValuesEditor, ABrokenReservedListOrNoProjectEndsTheDialog)
{
    // LIST is named as a list of reserved names but has type byte[], whereas the working case uses
    // a str[]. The editor must refuse to open on it.
    const std::string broken = "[RESERVED_LISTS]\r\nLIST=1\r\n" + Value("LIST", "byte[]{ 0x01 }", "byte[]", "") +
                               Value("A", "1", "uint8", "Stats");
    ValuesProject p(broken);
    FrameTest::Scripted scripted;
    scripted.Prompts().AnswerMessageBox(IDOK);
    testing::internal::CaptureStderr();
    // Set up by hand instead of through RunScalars, because the restorer has to stay alive after
    // DoModal for the check of the working copy below. No driver is registered, as the dialog ends
    // on its own with IDABORT.
    Paths::FilePathRestorer restorer(p.project.ValuesPath);
    CDlgEditScalars dialog(nullptr, 113);
    dialog.project = &p.project;
    dialog.saveCallback = [&restorer] { return restorer.Save(); };
    EXPECT_EQ(dialog.DoModal(), IDABORT);
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(p.Real(), broken);
    EXPECT_EQ(ReadText(p.project.ValuesPath), broken) << "nothing written to the working copy either";

    scripted.Prompts().AnswerMessageBox(IDOK);
    // No project is assigned here, and that is checked before anything can be listed.
    CDlgEditScalars orphan(nullptr, 113);
    EXPECT_EQ(orphan.DoModal(), IDABORT);
    EXPECT_EQ(scripted.Prompts().MessageTexts().back(),
              "A project must be provided to the Scalars dialog in order to edit scalar values.");
}

TEST(ValuesEditor, OnlyRamValuesGiveJustAllWithTheFirstRowSelectedAndACapitalTrueOpensUnchecked)
{
    // The default setup excludes Ram Values, and both values belong to it, so no group is left
    // beside All.
    ValuesProject p(Value("RAM_HP", "$6100", "addr", "Ram Values") + Value("RAM_FLAG", "True", "bool", "Ram Values"));
    FrameTest::Scripted scripted;
    RunScalars(
        p, {},
        [&](CDlgEditScalars& d) {
            EXPECT_EQ(GroupNames(d), std::vector<std::string>{"All"});
            EXPECT_EQ(Column(d, kName), (std::vector<std::string>{"RAM_HP", "RAM_FLAG"}));
            EXPECT_EQ(Values(d).GetSelectionMark(), 0);
            EXPECT_NE(Values(d).GetItemState(0, LVIS_SELECTED), 0u);
            ClickCell(d, 1, kValue);
            EXPECT_FALSE(d.CheckPopup().Box().GetCheck()) << "the compare is case-sensitive";
            // Enter without touching the box still writes its state, so True becomes false in the
            // cell and, after OK, in the file.
            d.CheckPopup().OnOK();
            EXPECT_EQ(Values(d).GetItemText(1, kValue), "false");
            ClickCell(d, 0, kNumber);
            ClickCell(d, 0, kType);
            EXPECT_FALSE(d.TextPopup().Window()->isVisible()) << "#, Name and Type cells are not edited";
            Click(d, IDOK);
        },
        scripted);
    EXPECT_NE(p.Real().find("[RAM_FLAG]\r\nvalue=false\r\n"), std::string::npos);
}

// A user's click on a cell opens its popup over that cell alone: the row's other cells stay in
// view while it is open, and the row shows the new value as soon as Enter commits it.
TEST(ValuesEditor, TheRowStaysInViewWhileItsCellIsEditedAndShowsTheNewValue)
{
    ValuesProject p;
    FrameTest::Scripted scripted;
    RunScalars(
        p, {},
        [&](CDlgEditScalars& d) {
            // Key presses and clicks sent through the widgets need a window that is shown and
            // active, unlike the notifications ClickCell builds.
            UiTest::ShowActive(d);
            Gui::ListView list = Values(d);
            const int hp = RowOf(d, "HP_MAX");
            UiTest::ClickCell(list, hp, kValue);
            ASSERT_TRUE(d.TextPopup().Window()->isVisible());
            ControlsTest::Shoot(d.Window(), "IDD_SCALARS_text_cell_open");
            // The value cell is left out because the popup covers it, and the labels column
            // because its width is 0 in this setup.
            for (int c : {kNumber, kName, kType, kDescription})
                EXPECT_TRUE(UiTest::CellShowsText(d, list, hp, c)) << "while the popup is open";
            QWidget* edit = d.TextPopup().EditBox().Widget();
            // The keys are typed without clearing the box, and the cell must end up as 123 and not
            // as 999123, so typing has to replace the old text.
            QTest::keyClicks(edit, QStringLiteral("123"));
            QTest::keyClick(edit, Qt::Key_Return);
            EXPECT_FALSE(d.TextPopup().Window()->isVisible());
            EXPECT_EQ(list.GetItemText(hp, kValue), "123");
            for (int c : {kNumber, kName, kType, kValue, kDescription})
                EXPECT_TRUE(UiTest::CellShowsText(d, list, hp, c)) << "after Enter";
            ControlsTest::Shoot(d.Window(), "IDD_SCALARS_text_cell_committed");

            ShowGroup(d, "(ungrouped)");
            const int flag = RowOf(d, "SHOW_MAP");
            UiTest::ClickCell(list, flag, kValue);
            ASSERT_TRUE(d.CheckPopup().Window()->isVisible());
            for (int c : {kNumber, kName, kType})
                EXPECT_TRUE(UiTest::CellShowsText(d, list, flag, c)) << "while the check popup is open";
            QWidget* box = d.CheckPopup().Box().Widget();
            // Space toggles the box from true to false and Return commits it, the same path a
            // keyboard user takes.
            QTest::keyClick(box, Qt::Key_Space);
            QTest::keyClick(box, Qt::Key_Return);
            EXPECT_FALSE(d.CheckPopup().Window()->isVisible());
            EXPECT_EQ(list.GetItemText(flag, kValue), "false");
            // The value cell is included now that the popup has closed. The description is not,
            // because SHOW_MAP has none to show.
            for (int c : {kNumber, kName, kType, kValue})
                EXPECT_TRUE(UiTest::CellShowsText(d, list, flag, c)) << "after Enter in the check popup";
            ControlsTest::Shoot(d.Window(), "IDD_SCALARS_check_cell_committed");
            Click(d, IDCANCEL);
        },
        scripted);
}
