// The "Coord Editor" window over the generated ROM project, with a test double in place of its map
// editor: the joined teleport list and the bytes each entry edits, the two refusals of "Click",
// "Edit Label" and whom it tells, the history buttons and the close box. Driven with real clicks
// and typing.
#include "editors/maps/Coords.h"

#include "editors/maps/CoordHistory.h"
#include "labels/editor_label_functions.h"
#include "overworld_fixture.h"
#include "platform/ui/combo_box.h"
#include "platform/ui/edit.h"
#include "res/resource_subeditors.h"
#include "tests/support/RowName.h"

#include <gtest/gtest.h>

#include <QDialog>

#include <string>
#include <vector>

using Gui::UserInput::Click;
using Gui::UserInput::Select;
using Gui::UserInput::Type;

namespace {

// What the window asks of its editor, written down.
struct RecordingEditor : Maps::ICoordMap {
    std::vector<std::string> calls;
    // In decimal 21 and 38, which is how these values appear in the recorded "go" calls.
    Maps::MapClick lastClick{0x15, 0x26};
    int currentMap = -1;

    void UpdateTeleportLabel(int index, int kind) override
    {
        calls.push_back("label " + std::to_string(index) + " " + std::to_string(kind));
    }
    void SubwindowClosed(int which) override { calls.push_back("closed " + std::to_string(which)); }
    Maps::MapClick GetLastClick() const override { return lastClick; }
    int GetCurrentMap() const override { return currentMap; }
    void GoToCoordinate(int map, int x, int y) override
    {
        calls.push_back("go " + std::to_string(map) + " " + std::to_string(x) + " " + std::to_string(y));
    }
    // Scrolling is recorded although no test expects it, so an unasked scroll makes the
    // comparisons of `calls` fail.
    void ScrollHorz(int, int) override { calls.push_back("scroll"); }
    void ScrollVert(int, int) override { calls.push_back("scroll"); }
};

class CoordsWindow : public OverworldTest::OverworldEditor {
protected:
    // The window of the overworld editor or of the standard maps editor, shown.
    void Make(bool overworld)
    {
        Open();
        project->ROM = original;
        // The project has to be set before Create and Init, because Init takes the teleports and
        // their bytes from it.
        coords.m_proj = project.get();
        coords.m_windowNumber = 0;
        coords.m_ownerIsOverworld = overworld;
        (overworld ? coords.m_overworld : coords.m_standardMaps) = &editor;
        ASSERT_TRUE(coords.Create(nullptr));
        // Init follows once the owner is known and the controls exist. It fills the teleport list
        // and shows the first entry; until then, typing into the fields changes no byte.
        coords.Init();
        coords.ShowWindow(SW_SHOW);
    }
    int Rom(int offset) const { return project->ROM[static_cast<std::size_t>(offset)]; }
    std::string Text(int id) { return coords.Get<Gui::Edit>(id).GetText(); }
    bool ClickDown() { return coords.Get<Gui::Button>(IDC_MOUSECLICK).GetCheck() == BST_CHECKED; }
    bool Enabled(int id) { return coords.Get<Gui::Button>(id).IsEnabled(); }

    // Declared before the window, so it is destroyed after it and the window's pointer to its
    // editor stays valid for the window's whole life.
    RecordingEditor editor;
    CCoords coords;
};

// Upper case without leading zeros, as the coordinate fields show a byte: 0x0C is "C", not "0C".
std::string Hex(int v)
{
    char b[8];
    std::snprintf(b, sizeof b, "%X", v);
    return b;
}

TEST_F(CoordsWindow, EachEntryShowsAndEditsTheBytesOfItsTeleport)
{
    Open();
    project->ROM = original;
    // before the window shows a teleport, an X or Y change writes nothing
    coords.m_proj = project.get();
    ASSERT_TRUE(coords.Create(nullptr));
    Type(coords, IDC_COORD_X, "7");
    Type(coords, IDC_COORD_Y, "7");
    EXPECT_EQ(project->ROM, original);

    // From here on the window belongs to a standard maps editor. The first part of the test ran on
    // the bare window, without an editor and without Init.
    coords.m_standardMaps = &editor;
    coords.Init();
    coords.ShowWindow(SW_SHOW);
    const Maps::TeleportValues& v = coords.Values();
    // The list joins the three groups in this order: entrances in rows 0 to 31, teleports between
    // standard maps in 32 to 95 and exits in 96 to 111. Row 40 is therefore teleport 40 - 32 = 8,
    // and row 100 is exit 100 - 96 = 4.
    ASSERT_EQ(v.onCount, 32);
    ASSERT_EQ(v.nnCount, 64);
    ASSERT_EQ(v.noCount, 16);
    auto list = coords.Get<Gui::ComboBox>(IDC_TELEPORTLIST);
    EXPECT_EQ(list.GetCount(), 112);
    EXPECT_EQ(list.GetLBText(0), "Entrance 00");
    EXPECT_EQ(list.GetLBText(40), "Teleport 08");
    EXPECT_EQ(list.GetLBText(100), "Exit 04");
    // Init has already selected the first row, so the field shows entrance 0 without a click.
    EXPECT_EQ(Text(IDC_COORD_X), Hex(Rom(v.onOffset)));
    EXPECT_EQ(project->ROM, original) << "showing a teleport writes nothing";

    // entry 40 is teleport 8 between standard maps: x, y 64 bytes on, the map 128 bytes on
    Select(coords, IDC_TELEPORTLIST, 40);
    // A group is stored as separate columns, first all x bytes, then all y bytes, then the maps.
    // Teleport 8 of 64 thus has its three bytes at +8, +72 and +136 from the group's offset.
    const int nn8 = v.nnOffset + 8;
    EXPECT_EQ(coords.Shown().kind, Maps::kTeleportNN);
    EXPECT_EQ(Text(IDC_COORD_X), Hex(Rom(nn8)));
    EXPECT_EQ(Text(IDC_COORD_Y), Hex(Rom(nn8 + 64)));
    // The row selected in the destination list is the map number itself, without a translation
    // between the two.
    EXPECT_EQ(coords.Get<Gui::ComboBox>(IDC_COORD_L).GetCurSel(), Rom(nn8 + 128));
    EXPECT_TRUE(coords.Get<Gui::ComboBox>(IDC_COORD_L).IsVisible());
    UiTest::Shoot(coords, "IDD_COORDS_teleport");
    Type(coords, IDC_COORD_X, "2A");
    Type(coords, IDC_COORD_Y, "x3g");
    Select(coords, IDC_COORD_L, 0x3C);
    EXPECT_EQ(Rom(nn8), 0x2A);
    EXPECT_EQ(Rom(nn8 + 64), 3) << "characters that are not hexadecimal are skipped";
    EXPECT_EQ(Rom(nn8 + 128), 0x3C);

    // entry 100 is exit 4: x and y 16 bytes apart, no destination map
    Select(coords, IDC_TELEPORTLIST, 100);
    const int no4 = v.noOffset + 4;
    EXPECT_EQ(coords.Shown().kind, Maps::kTeleportNO);
    EXPECT_EQ(Text(IDC_COORD_X), Hex(Rom(no4)));
    EXPECT_EQ(Text(IDC_COORD_Y), Hex(Rom(no4 + 16)));
    EXPECT_FALSE(coords.Get<Gui::ComboBox>(IDC_COORD_L).IsVisible());
    EXPECT_FALSE(coords.Get<Gui::Control>(IDC_STATIC_DESTINATION).IsVisible());
    UiTest::Shoot(coords, "IDD_COORDS_exit");
    Type(coords, IDC_COORD_Y, "FF");
    EXPECT_EQ(Rom(no4 + 16), 0xFF);

    // Four bytes were edited, and the exit's x is not among them. Comparing the whole image
    // catches a write into a neighbouring teleport or column, which the single checks above would
    // miss.
    auto expected = original;
    expected[static_cast<std::size_t>(nn8)] = 0x2A;
    expected[static_cast<std::size_t>(nn8 + 64)] = 3;
    expected[static_cast<std::size_t>(nn8 + 128)] = 0x3C;
    expected[static_cast<std::size_t>(no4 + 16)] = 0xFF;
    EXPECT_EQ(project->ROM, expected) << "nothing else changed";
    // Editing coordinates stays between the window and the project; the owning editor is not
    // called for it.
    EXPECT_TRUE(editor.calls.empty());
}

// Which editor owns the window, the row chosen in its list and the message expected when "Click"
// is refused.
struct ClickCase {
    std::string rule;
    bool overworld;
    int entry;
    const char* refusal; // nullptr: "Click" stays down
};

// A destination can be clicked when the owner's map is of the kind the teleport leads to.
// Entrances and teleports lead to a standard map and exits to the overworld, so each owner refuses
// what the other one accepts.
const ClickCase kClickCases[] = {
    {"an entrance on the overworld", true, 3,
     "Can't set Standard Map destination coords by clicking on the Overworld Map."},
    {"a teleport on the overworld", true, 40,
     "Can't set Standard Map destination coords by clicking on the Overworld Map."},
    {"an exit on the overworld", true, 100, nullptr},
    {"an exit on a standard map", false, 100,
     "Can't set Overworld Map destination coords by clicking on a Standard Map."},
    {"a teleport on a standard map", false, 40, nullptr},
    {"an entrance on a standard map", false, 3, nullptr},
};

class CoordsClick : public CoordsWindow, public ::testing::WithParamInterface<ClickCase> {};

TEST_P(CoordsClick, RefusesADestinationTheMapCannotGive)
{
    const ClickCase& c = GetParam();
    Make(c.overworld);
    Select(coords, IDC_TELEPORTLIST, c.entry);
    // The answer has to be waiting before the click, since the message box opens while the click
    // is still being handled.
    if (c.refusal)
        Prompts().AnswerMessageBox(IDOK);
    Click(coords, IDC_MOUSECLICK);
    // The button's state and the window's click mode have to agree, and a refusal must leave both
    // off. A button that stayed down would promise a placement that is not going to happen.
    EXPECT_EQ(ClickDown(), c.refusal == nullptr);
    EXPECT_EQ(coords.ClickMode(), c.refusal == nullptr);
    EXPECT_EQ(Prompts().MessageTexts(), c.refusal ? std::vector<std::string>{c.refusal} : std::vector<std::string>{});
    // The row after c.entry is in the same group in the accepted cases (101, 41 and 4), so the
    // second click on the button is accepted as well.
    if (!c.refusal) {
        // another teleport chosen lets "Click" go: its destination is not the one being placed
        Select(coords, IDC_TELEPORTLIST, c.entry + 1);
        EXPECT_FALSE(ClickDown());
        Click(coords, IDC_MOUSECLICK);
        ASSERT_TRUE(ClickDown());
        // Takes the place of a click on the map. The coordinates go to the teleport shown, which
        // is now the neighbour and no longer c.entry.
        coords.SetCoordinates(0x21, 0x0B);
        EXPECT_FALSE(ClickDown()) << "a destination set ends click mode";
        EXPECT_EQ(Rom(coords.Shown().xOffset), 0x21);
        EXPECT_EQ(Rom(coords.Shown().YOffset()), 0x0B);
    }
}

INSTANTIATE_TEST_SUITE_P(Teleports, CoordsClick, ::testing::ValuesIn(kClickCases),
                         TestSupport::RowNameOf<&ClickCase::rule>());

// `entry` is a row of the joined list, while the number in `told` counts within the row's own
// group.
struct LabelCase {
    std::string rule;
    bool overworld;
    int entry;
    std::string told; // empty: nobody
};

// The call carries the index in the group and the kind: 0 for entrances, 1 for teleports between
// standard maps, 2 for exits. Row 40 is thus reported as "label 8 1". An owner that does not list
// the group hears nothing, though the label is changed all the same.
const LabelCase kLabelCases[] = {
    {"an entrance in the overworlds window", true, 5, "label 5 0"},
    {"a teleport in the overworlds window", true, 40, ""},
    {"a teleport in the standard maps window", false, 40, "label 8 1"},
    {"an exit in the standard maps window", false, 100, "label 4 2"},
    {"an entrance in the standard maps window", false, 5, ""},
};

class CoordsLabel : public CoordsWindow, public ::testing::WithParamInterface<LabelCase> {};

TEST_P(CoordsLabel, RenamesInItsGroupAndTellsTheEditorThatListsIt)
{
    const LabelCase& c = GetParam();
    Make(c.overworld);
    Select(coords, IDC_TELEPORTLIST, c.entry);
    // The script for the rename dialog is set before the click on "Edit Label", because the dialog
    // opens and closes within that click.
    ui.ui.Drive(IDD_NEWLABEL, [](Gui::Dialog& rename) {
        Type(rename, IDC_LABEL, "Cave Mouth");
        Click(rename, IDOK);
    });
    Click(coords, IDC_EDITLABEL);
    auto list = coords.Get<Gui::ComboBox>(IDC_TELEPORTLIST);
    EXPECT_EQ(list.GetLBText(c.entry), "Cave Mouth");
    // Renaming changes the text of a row in the list, and the selection must not be lost over it.
    EXPECT_EQ(list.GetCurSel(), c.entry);
    const Maps::TeleportEntry& shown = coords.Shown();
    // The label is read back from the project through the loader of its own group, with the index
    // in that group. This shows that the new name was stored and did not merely reach the list.
    const std::string stored =
        shown.kind == Maps::kTeleportON   ? Editorlabels::LoadONTeleportLabel(*project, shown.indexInGroup, false).name
        : shown.kind == Maps::kTeleportNN ? Editorlabels::LoadNNTeleportLabel(*project, shown.indexInGroup, false).name
                                          : Editorlabels::LoadNOTeleportLabel(*project, shown.indexInGroup, false).name;
    EXPECT_EQ(stored, "Cave Mouth");
    // Compares all the calls, so a second notification or one of another type would fail too.
    EXPECT_EQ(editor.calls, c.told.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.told});
}

INSTANTIATE_TEST_SUITE_P(Groups, CoordsLabel, ::testing::ValuesIn(kLabelCases),
                         TestSupport::RowNameOf<&LabelCase::rule>());

TEST_F(CoordsWindow, FollowupRecordsWhereTheEditorIsAndGoesWhereTheTeleportLeads)
{
    Make(false);
    editor.currentMap = 7;
    EXPECT_FALSE(Enabled(IDC_FOLLOWUP_BACK));
    EXPECT_FALSE(Enabled(IDC_FOLLOWUP_FORWARD));
    Select(coords, IDC_TELEPORTLIST, 40);
    const int nn8 = coords.Values().nnOffset + 8;
    Click(coords, IDC_FOLLOWUP);
    // The destination is taken from the ROM's three columns, with the map at +128, x at +0 and y
    // at +64, and is written in decimal as RecordingEditor records it.
    const std::string there =
        "go " + std::to_string(Rom(nn8 + 128)) + " " + std::to_string(Rom(nn8)) + " " + std::to_string(Rom(nn8 + 64));
    EXPECT_EQ(editor.calls, std::vector<std::string>{there});
    // The entry holds map, x and y: the editor's current map 7 and its last click, not anything
    // taken from the teleport.
    EXPECT_EQ(project->CoordHistory[0], (std::array<std::uint8_t, 3>{7, 0x15, 0x26}));
    EXPECT_EQ(project->CoordHistoryCurrent, 1);
    EXPECT_EQ(project->CoordHistoryEnd, 1);
    EXPECT_TRUE(Enabled(IDC_FOLLOWUP_BACK));
    EXPECT_FALSE(Enabled(IDC_FOLLOWUP_FORWARD));

    // an exit leads to the overworld
    Select(coords, IDC_TELEPORTLIST, 100);
    const int no4 = coords.Values().noOffset + 4;
    Click(coords, IDC_FOLLOWUP);
    EXPECT_EQ(editor.calls.back(), "go 255 " + std::to_string(Rom(no4)) + " " + std::to_string(Rom(no4 + 16)));

    // The test editor does not move, so the second Followup again starts from map 7 at 21,38 and
    // puts that over the first destination in entry 1. Entry 2 holds the exit's destination. Two
    // steps back reach entry 0, and two steps forward come back to entry 2.
    Click(coords, IDC_FOLLOWUP_BACK);
    Click(coords, IDC_FOLLOWUP_BACK);
    EXPECT_EQ(editor.calls.back(), "go 7 21 38");
    EXPECT_FALSE(Enabled(IDC_FOLLOWUP_BACK));
    EXPECT_TRUE(Enabled(IDC_FOLLOWUP_FORWARD));
    Click(coords, IDC_FOLLOWUP_FORWARD);
    Click(coords, IDC_FOLLOWUP_FORWARD);
    EXPECT_EQ(editor.calls.back(), "go 255 " + std::to_string(Rom(no4)) + " " + std::to_string(Rom(no4 + 16)));
    EXPECT_FALSE(Enabled(IDC_FOLLOWUP_FORWARD));
}

TEST_F(CoordsWindow, TheOverworldsPlaceIsMap255AtItsLastClick)
{
    Make(true);
    editor.lastClick = {0x92, 0xA5};
    Select(coords, IDC_TELEPORTLIST, 2);
    Click(coords, IDC_FOLLOWUP);
    EXPECT_EQ(project->CoordHistory[0], (std::array<std::uint8_t, 3>{255, 0x92, 0xA5}));
    // The entrances' columns are 32 bytes long, so x is at +0, y at +32 and the map at +64. The
    // history stores the map first, which is why the offsets below are out of order.
    const int on2 = coords.Values().onOffset + 2;
    EXPECT_EQ(project->CoordHistory[1], (std::array<std::uint8_t, 3>{static_cast<std::uint8_t>(Rom(on2 + 64)),
                                                                     static_cast<std::uint8_t>(Rom(on2)),
                                                                     static_cast<std::uint8_t>(Rom(on2 + 32))}));
}

TEST_F(CoordsWindow, EscapeAndTheCloseBoxHideItAndTellTheEditorWhileEnterDoesNothing)
{
    Make(true);
    // The number the window hands to its editor on closing, seen below as "closed 0".
    coords.m_windowNumber = 0;
    UiTest::Activate(coords.Window());
    coords.Get<Gui::Edit>(IDC_COORD_X).SetFocus();
    // Focus arrives through the event loop some time after it is asked for. The keys below need
    // the window active, so the test waits instead of pressing them at once.
    ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::focusWidget() == coords.Item(IDC_COORD_X); }));
    Gui::UserInput::PressEnter(coords);
    EXPECT_TRUE(coords.Window()->isVisible());
    EXPECT_TRUE(editor.calls.empty());
    Gui::UserInput::PressEscape(coords);
    EXPECT_FALSE(coords.Window()->isVisible());
    EXPECT_EQ(editor.calls, std::vector<std::string>{"closed 0"});
    // Shown again so that the close box has a visible window to hide. Both ways of closing have to
    // send their own notification.
    coords.ShowWindow(SW_SHOW);
    coords.Window()->close(); // what the close box asks
    EXPECT_FALSE(coords.Window()->isVisible());
    EXPECT_EQ(editor.calls, (std::vector<std::string>{"closed 0", "closed 0"}));
    EXPECT_TRUE(coords.IsWindow()) << "hidden, not gone";
}

} // namespace
