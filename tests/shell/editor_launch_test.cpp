// How the built-in editors are launched, over stand-in editors that answer as the real ones
// promise: the map editors' hand-over, the classes editor shown again while it asks, the text
// editor's settings saved only after IDOK, the guard around a launcher, and the layout of the
// editor buttons.
#include "shell/BuiltinEditors.h"
#include "shell/editor_button_layout.h"
#include "shell/editor_launchers.h"

#include "core/ini_functions.h"
#include "platform/ui/scripted_ui.h"
#include "project/VarnholdProject.h"
#include "tests/support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <deque>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace {

using EditorLaunch::MapEditor;

// A map editor that answers its showings from a script of (result, switch flag left set).
struct ScriptedMap {
    std::string name;
    // The front pair answers the next showing: first is the dialog result, second the switch flag
    // the editor leaves behind.
    std::deque<std::pair<int, bool>> answers;
    std::vector<std::string>* shown;
    bool switchFlag = false;

    // The callbacks capture this, so the ScriptedMap must stay alive and in place for as long as
    // the returned MapEditor is used.
    MapEditor Editor()
    {
        return {[this](bool on) { switchFlag = on; },
                {[this] {
                     // Recorded before the script overwrites the flag, so a "+" tells what the
                     // launcher had set just ahead of this showing.
                     shown->push_back(name + (switchFlag ? "+" : ""));
                     // An exhausted script cancels instead of reading an empty deque, which ends
                     // the hand-over; the surplus showing is already in the list and fails the
                     // comparison.
                     if (answers.empty())
                         return IDCANCEL;
                     const auto [result, flag] = answers.front();
                     answers.pop_front();
                     switchFlag = flag;
                     return result;
                 },
                 [this] { return switchFlag; }}};
    }
};

} // namespace

// An IDOK saves once, and the flag is followed only after IDOK. In "maps to overworld and back"
// maps answers OK with the flag (save 1), overworld is shown with its flag set and does the same
// (save 2), then maps closes with OK and no flag (save 3) and the loop ends.
TEST(EditorLaunch, TheMapEditorsHandTheUserOverUntilOneClosesWithoutAJump)
{
    struct Row {
        const char* name;
        bool overworldFirst;
        std::deque<std::pair<int, bool>> overworld, maps;
        std::vector<std::string> shown; // "+": shown with its switch flag set (the user came from the other)
        int saves;
    };
    const Row rows[] = {
        {"overworld cancelled", true, {{IDCANCEL, false}}, {}, {"overworld"}, 0},
        {"overworld closed with OK", true, {{IDOK, false}}, {}, {"overworld"}, 1},
        {"overworld jumps, maps cancelled", true, {{IDOK, true}}, {{IDCANCEL, false}}, {"overworld", "maps+"}, 1},
        {"maps closed with OK", false, {}, {{IDOK, false}}, {"maps"}, 1},
        {"maps to overworld and back",
         false,
         {{IDOK, true}},
         {{IDOK, true}, {IDOK, false}},
         {"maps", "overworld+", "maps+"},
         3},
        {"a flag left set after a cancel does not go on", false, {}, {{IDCANCEL, true}}, {"maps"}, 0},
        {"overworld, maps, overworld",
         true,
         {{IDOK, true}, {IDOK, false}},
         {{IDOK, true}},
         {"overworld", "maps+", "overworld+"},
         3},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        std::vector<std::string> shown;
        // The scripts are copied out of the const row, because each showing pops its answer.
        ScriptedMap overworld{"overworld", row.overworld, &shown};
        ScriptedMap maps{"maps", row.maps, &shown};
        int saves = 0;
        EditorLaunch::EditMaps(
            overworld.Editor(), maps.Editor(), [&] { ++saves; }, row.overworldFirst);
        EXPECT_EQ(shown, row.shown);
        EXPECT_EQ(saves, row.saves);
    }
}

// Each showing returns IDCANCEL, so only the flag can cause another one. The script true, true,
// false gives two repeats and then a stop.
TEST(EditorLaunch, TheClassesEditorIsShownAgainWhileItAsksForIt)
{
    std::deque<bool> reloads = {true, true, false};
    int showings = 0;
    bool flag = false;
    // The flag has to be read after a showing, not before: it starts false, yet the editor must
    // appear at least once.
    EditorLaunch::ShowWhileReloading({[&] {
                                          ++showings;
                                          flag = reloads.front(); // the editor clears and may set it
                                          reloads.pop_front();
                                          return IDCANCEL;
                                      },
                                      [&] { return flag; }});
    EXPECT_EQ(showings, 3);
}

TEST(EditorLaunch, TheTextEditorsSettingsAreSavedOnlyAfterOk)
{
    TestSupport::ScratchFolder dir("launch");
    CVarnholdProject project;
    project.ProjectPath = dir / "P.do1rom";
    TestSupport::WriteText(project.ProjectPath, "[PROJECT]\r\nname=P\r\n");
    // The cancel has to come first. The file starts without a SETTINGS section, and once the OK
    // pass has written one, nothing could show that cancelling saved nothing.
    EXPECT_FALSE(EditorLaunch::ShowAndSaveOnOk([] { return IDCANCEL; }, project));
    EXPECT_EQ(Ini::ReadString(project.ProjectPath, "SETTINGS", "ShowLastClick", "<none>"), "<none>");
    EXPECT_TRUE(EditorLaunch::ShowAndSaveOnOk([] { return IDOK; }, project));
    EXPECT_NE(Ini::ReadString(project.ProjectPath, "SETTINGS", "ShowLastClick", "<none>"), "<none>");
}

TEST(EditorLaunch, TheGuardTurnsAnEscapingErrorIntoOneBox)
{
    Gui::ScriptedUi ui([](const std::string& m) { ADD_FAILURE() << m; });
    // One answer for each of the two throwing calls below; the third call returns normally and
    // needs no box.
    ui.Prompts().AnswerMessageBox(IDOK);
    ui.Prompts().AnswerMessageBox(IDOK);
    // The explicit bool is needed because a lambda that only throws would deduce void. An
    // exception yields true, whereas the false of the last call passes through unchanged.
    EXPECT_TRUE(EditorLaunch::Guarded([]() -> bool { throw std::runtime_error("no tiles"); }));
    // An int carries no what() text, so the second box has no detail line.
    EXPECT_TRUE(EditorLaunch::Guarded([]() -> bool { throw 42; }));
    EXPECT_FALSE(EditorLaunch::Guarded([] { return false; }));
    EXPECT_EQ(ui.Prompts().MessageTexts(),
              (std::vector<std::string>{"An exception prevented the edit from completing:\nno tiles",
                                        "An unknown exception prevented the operation from completing."}));
}

TEST(BuiltinEditors, TheTableHoldsTheFourteenNamesInTheirOrderWithTheirSettings)
{
    std::vector<std::string> names, withSettings;
    for (const auto& row : BuiltinEditors::Table()) {
        names.push_back(row.name);
        if (row.settings)
            withSettings.push_back(row.name);
    }
    EXPECT_EQ(names, (std::vector<std::string>{"armor", "attacks", "battles", "classes", "enemies", "shops", "magic",
                                               "weapons", "text", "startitems", "dialogue", "stdmaps", "overworld",
                                               "partysetup"}));
    // These names follow the table's order too, so moving a row can break both comparisons.
    EXPECT_EQ(withSettings, (std::vector<std::string>{"battles", "classes", "enemies", "magic", "text", "dialogue"}));
    EXPECT_EQ(BuiltinEditors::Find("Armor"), nullptr) << "names compare exactly";
}

TEST(EditorButtonLayout, ButtonsOfOneSizeWrapAtTheFrameAndAreCentred)
{
    struct Row {
        const char* name;
        QRect frame;
        int clientWidth;
        QSize text;
        int count;
        std::vector<QRect> expected;
    };
    // Buttons of 40 by 26 (text 24 by 10); rows 30 apart (text height + 20).
    const QRect frame(10, 100, 100, 60); // right edge at 109
    // The block is centred in the client width, not in the frame. Two buttons with a gap of 4 take
    // 84, so they start at (200 - 84) / 2 = 58 and 102. A third would end far beyond 109 and wraps
    // to y 134, under the first column rather than centred by itself. With text 120 wide a button
    // is 136, and (300 - 136) / 2 = 82.
    const Row rows[] = {
        {"none", frame, 200, {24, 10}, 0, {}},
        {"one, centred", frame, 200, {24, 10}, 1, {{80, 104, 40, 26}}},
        {"two fit in a row", frame, 200, {24, 10}, 2, {{58, 104, 40, 26}, {102, 104, 40, 26}}},
        {"the third wraps", frame, 200, {24, 10}, 3, {{58, 104, 40, 26}, {102, 104, 40, 26}, {58, 134, 40, 26}}},
        {"rows pass the frame's height",
         frame,
         200,
         {24, 10},
         7,
         {{58, 104, 40, 26},
          {102, 104, 40, 26},
          {58, 134, 40, 26},
          {102, 134, 40, 26},
          {58, 164, 40, 26},
          {102, 164, 40, 26},
          {58, 194, 40, 26}}},
        {"a button wider than the frame keeps a row to itself",
         frame,
         300,
         {120, 10},
         2,
         {{82, 104, 136, 26}, {82, 134, 136, 26}}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(EditorButtons::Layout(row.frame, row.clientWidth, row.text, row.count), row.expected);
    }
}
