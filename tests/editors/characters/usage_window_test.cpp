// The usage window beside an editor: made hidden at the editor's right edge level with the
// anchor control, refilled per id with the index's lines under its caption, brought forward only
// when shown and only when the query worked.
#include "editors/characters/UsageIncluders.h"
#include "editors/characters/UsageWindow.h"
#include "editors/characters/UseDataText.h"
#include "platform/ui/control.h"
#include "platform/ui/list_box.h"
#include "res/resource_utils.h"
#include "tests/platform_ui/ui_test_support.h"
#include "usage_fixture.h"

#include <QDialog>

#include <gtest/gtest.h>

#include <stdexcept>

using namespace Characters;
using namespace UsageFixture;

namespace {

std::vector<std::string> Texts(CDataListDialog& window)
{
    auto list = window.Get<Gui::ListBox>(IDC_LISTBOX);
    std::vector<std::string> texts;
    for (int i = 0; i < list.GetCount(); ++i)
        texts.push_back(list.GetText(i));
    return texts;
}

TEST(UsageWindow, BesideTheEditorRefilledPerIdAndShownOnAsk)
{
    UiTest::App();
    Fixture f;
    EnemyBattleUsageData index;
    index.Load(&f.project, f.values, f.dialogue);

    // the editor: any dialog of the program with a control to line up with
    CDataListDialog editor;
    ASSERT_TRUE(editor.Create(nullptr));
    editor.Window()->move(40, 30);
    UiTest::Activate(editor.Window());

    UsageWindow usage("Where is battle %02X used?");
    ASSERT_TRUE(usage.Create(editor, IDC_LISTBOX));
    UiTest::Settle();
    EXPECT_FALSE(usage.IsVisible()) << "made hidden";
    const QRect owner = editor.Window()->frameGeometry();
    const QRect frame = usage.Window().Window()->frameGeometry();
    EXPECT_EQ(frame.right(), owner.right());
    EXPECT_EQ(frame.top(), owner.top() + editor.Get<Gui::Control>(IDC_LISTBOX).WindowRect().top());

    const UseDataFormatter lines = BattleUseFormatter({{"Map 00", "Castle"}, {"Object 00", "Object 01", "King"}});
    EXPECT_TRUE(usage.Refresh(index, 5, BattleIncluder(), lines, "Test"));
    EXPECT_FALSE(usage.IsVisible()) << "a hidden window stays hidden";
    EXPECT_EQ(usage.Window().GetWindowText(), "Where is battle 05 used?");
    std::vector<std::string> expected;
    for (const auto& [text, record] : index.Lines())
        expected.push_back(text);
    ASSERT_EQ(expected.size(), 9u);
    EXPECT_EQ(Texts(usage.Window()), expected);
    EXPECT_EQ(expected.front(), "Overworld 0,0 \tSlot 1 \tF1");
    EXPECT_EQ(expected[2], "Castle \tSlot 8 \tF1");
    EXPECT_EQ(expected[3], "Map 00 [Tile 0,0] \t \tF1");
    EXPECT_EQ(expected[5], "Sprite 00 Object 00 \tF2");

    usage.Show();
    UiTest::Settle();
    EXPECT_TRUE(usage.IsVisible());
    UiTest::Shoot(usage.Window(), "IDD_DATALIST_usage");

    // a battle used nowhere: an empty list under its own caption
    EXPECT_TRUE(usage.Refresh(index, 6, BattleIncluder(), lines, "Test"));
    EXPECT_EQ(usage.Window().GetWindowText(), "Where is battle 06 used?");
    EXPECT_TRUE(Texts(usage.Window()).empty());
    // a formatter that fails on the third line: logged, the two lines before it shown
    int made = 0;
    const UseDataFormatter failing = [&](CVarnholdProject& p, const sUseData& use) {
        if (++made == 3)
            throw std::runtime_error("no third line");
        return lines(p, use);
    };
    EXPECT_FALSE(usage.Refresh(index, 5, BattleIncluder(), failing, "Test"));
    EXPECT_EQ(usage.Window().GetWindowText(), "Where is battle 05 used?");
    EXPECT_EQ(Texts(usage.Window()), std::vector<std::string>(expected.begin(), expected.begin() + 2));

    // OK hides the window; the next "View Usage" shows it again
    usage.Window().Notify(IDOK, BN_CLICKED);
    EXPECT_FALSE(usage.IsVisible());
    usage.Show();
    EXPECT_TRUE(usage.IsVisible());
    editor.DestroyWindow();
}

TEST(UsageWindow, WithoutAWindowTheQueryStillRuns)
{
    UiTest::App();
    Fixture f;
    EnemyBattleUsageData index;
    index.Load(&f.project, f.values, f.dialogue);
    UsageWindow usage("Where is enemy %02X used?");
    EXPECT_FALSE(usage.IsCreated());
    EXPECT_TRUE(usage.Refresh(index, 5, BattleIncluder(), BattleUseFormatter({{"A", "B"}, {"X", "Y", "Z"}}), "Test"));
    EXPECT_EQ(index.Records().size(), 9u);
    EXPECT_EQ(usage.Caption(0x7F), "Where is enemy 7F used?");
    usage.Show(); // nothing to show
    EXPECT_FALSE(usage.IsVisible());
}

} // namespace
