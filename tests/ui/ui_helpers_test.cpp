// The window helpers the dialogs share, on real widgets offscreen.
#include "ui/ui_helpers.h"

#include "platform/ui/screen_fit.h"

#include "labels/datanode.h"

#include "ui/FFBaseDlg.h"
#include "ui/int_exchange.h"
#include "ui/FontSet.h"
#include "ui/StrikeCheck.h"
#include "ui_helpers_template.h"

#include "frame_test_support.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/combo_box.h"
#include "platform/ui/dialog.h"
#include "platform/ui/edit.h"
#include "platform/ui/list_box.h"
#include "platform/ui/list_view.h"
#include "platform/ui/sys_colours.h"
#include "platform/ui/win_codes.h"
#include "platform/ui/qt_text.h"
#include "platform/ui/static.h"

#include <QApplication>
#include <QDialog>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPalette>
#include <QScreen>
#include <QWidget>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>

using ::testing::ElementsAre;
using namespace HelperDialog;

namespace {

using Entries = std::vector<datanode<int>>;

// One centring case: the parent's rectangle on the screen, the child's size, and the top-left
// corner the child's frame must end up with.
struct CenterCase {
    const char* name;
    QRect parent;
    QSize own;
    QPoint expected;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// CenterCase; a failure then shows the case's name instead of its raw bytes.
void PrintTo(const CenterCase& c, std::ostream* os)
{
    *os << c.name;
}

class CenterOnParentTest : public ::testing::TestWithParam<CenterCase> {};

TEST_P(CenterOnParentTest, MovesTheWindowToTheMiddleOfItsParent)
{
    // Qt needs an application object before the first QWidget is constructed, so this call comes
    // before the widgets here and in the other tests that build them.
    UiTest::App();
    const CenterCase& c = GetParam();
    QWidget parent;
    parent.setGeometry(c.parent);
    // Qt::Window makes the child a top-level window in spite of its parent, so its position is in
    // screen coordinates and the parent's own position counts.
    QWidget child(&parent, Qt::Window);
    child.resize(c.own);
    Ui::CenterOnParent(&child);
    EXPECT_EQ(child.frameGeometry().topLeft(), c.expected);
    EXPECT_EQ(child.size(), c.own);
}

// The corner is the parent's corner plus half the difference in size. Even: 100 + (400 - 100) / 2
// = 250. Odd: 299 / 2 gives 149, hence 249. Larger: -101 / 2 gives -50, hence 50, where rounding
// downwards would give 49. GoogleTest builds test names from the name field, so it may hold only
// letters, digits and underscores and must be unique.
INSTANTIATE_TEST_SUITE_P(
    Cases, CenterOnParentTest,
    ::testing::Values(CenterCase{"even", {100, 100, 400, 300}, {100, 50}, {250, 225}},
                      CenterCase{"odd_differences_truncate", {100, 100, 400, 300}, {101, 51}, {249, 224}},
                      // A window larger than its parent: half a negative difference truncates
                      // towards zero, not downwards.
                      CenterCase{"larger_than_parent", {100, 100, 100, 100}, {201, 203}, {50, 49}}),
    [](const ::testing::TestParamInfo<CenterCase>& p) { return std::string(p.param.name); });

TEST(CenterOnParent, ChildControlCentresInsideItsParentAndNullIsIgnored)
{
    UiTest::App();
    QWidget parent;
    parent.setGeometry(40, 30, 300, 200);
    QWidget control(&parent);
    control.setGeometry(5, 5, 51, 21);
    // A plain child is placed in its parent's coordinates, so the parent's 40, 30 must not enter
    // the result: (300 - 51) / 2 = 124 and (200 - 21) / 2 = 89.
    Ui::CenterOnParent(&control);
    // The parent's window rectangle, in its own client coordinates, starts at 0, 0.
    EXPECT_EQ(control.geometry(), QRect(124, 89, 51, 21));
    Ui::CenterOnParent(nullptr);
}

TEST(CenterOnParent, WindowWithoutParentCentresOnTheDesktop)
{
    UiTest::App();
    QDialog window;
    window.resize(201, 101);
    Ui::CenterOnParent(&window);
    // The full screen geometry is the reference here, not the available area that the test of
    // windows near the edges uses.
    const QRect desktop = window.screen()->geometry();
    EXPECT_EQ(window.frameGeometry().topLeft(),
              QPoint(desktop.left() + (desktop.width() - 201) / 2, desktop.top() + (desktop.height() - 101) / 2));
}

// Centred over a parent near the screen's edge, or larger than the screen, a window stays on the
// screen's available area, its top-left corner always on it.
TEST(CenterOnParent, AWindowStaysOnTheScreenWithItsTopLeftCornerOnIt)
{
    UiTest::App();
    struct Case {
        const char* name;
        QPoint parentAt; // from the available area's top-left corner
        QSize own;       // added to the area's size
        QPoint expected; // from the area's top-left corner; -1: flush with its right or bottom edge
    };
    // A negative size makes the child smaller than the area, a positive one larger. In the last
    // case the two directions differ: too wide, so flush left, but low enough in height to be
    // pushed up against the bottom edge.
    const Case cases[] = {
        {"parent off the left and top", {-300, -250}, {-500, -400}, {0, 0}},
        {"parent past the right and bottom", {10000, 10000}, {-500, -400}, {-1, -1}},
        {"wider and taller than the screen", {0, 0}, {120, 90}, {0, 0}},
        {"wider than the screen, parent low", {0, 10000}, {120, -400}, {0, -1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QWidget parent;
        const QRect area = Gui::AvailableArea(&parent);
        parent.setGeometry(QRect(area.topLeft() + c.parentAt, QSize(400, 300)));
        QWidget child(&parent, Qt::Window);
        child.resize(area.size() + c.own);
        Ui::CenterOnParent(&child);
        const QRect frame = child.frameGeometry();
        EXPECT_EQ(frame.size(), child.size()) << "a window never shown has no frame";
        // QRect::right() is left + width - 1, so a frame flush with the right edge starts at right
        // - width + 1; the bottom edge works the same way.
        EXPECT_EQ(frame.left(), c.expected.x() < 0 ? area.right() - frame.width() + 1 : area.left() + c.expected.x());
        EXPECT_EQ(frame.top(), c.expected.y() < 0 ? area.bottom() - frame.height() + 1 : area.top() + c.expected.y());
        EXPECT_TRUE(area.contains(frame.topLeft()));
    }
}

// The test dialog, shown modeless for the length of a test.
class UiHelpers : public ::testing::Test {
protected:
    // Loads the script into the resources and creates the dialog from them. A failed ASSERT here
    // keeps the test body from running, so the tests may use d_ without checking it.
    void SetUp() override
    {
        UiTest::App();
        res_.Add("H.RC", "RES_RC", Script());
        d_ = std::make_unique<Gui::Dialog>(kDialog, nullptr, &res_.Get());
        ASSERT_TRUE(d_->Create());
        d_->ShowWindow(SW_SHOW);
    }
    Gui::ComboBox Sorted() { return d_->Get<Gui::ComboBox>(kSortedCombo); }
    Gui::ComboBox Plain() { return d_->Get<Gui::ComboBox>(kPlainCombo); }
    Gui::ListBox List() { return d_->Get<Gui::ListBox>(kList); }
    Gui::ListView View() { return d_->Get<Gui::ListView>(kListView); }
    // The first n check boxes in id order, so that the index in the vector is the box number the
    // bit helpers work with.
    std::vector<Gui::Button> Checks(int n)
    {
        std::vector<Gui::Button> boxes;
        for (int i = 0; i < n; ++i)
            boxes.push_back(d_->Get<Gui::Button>(kFirstCheck + i));
        return boxes;
    }
    // Looks the boxes up again by id, so what is compared is the state in the dialog and not in
    // the handles given to a helper.
    std::vector<int> CheckStates(int n)
    {
        std::vector<int> states;
        for (auto& b : Checks(n))
            states.push_back(b.GetCheck());
        return states;
    }

    // Declared before d_ so that it is destroyed after it: the dialog is given a pointer to these
    // resources.
    UiTest::Resources res_;
    std::unique_ptr<Gui::Dialog> d_;
};

TEST_F(UiHelpers, ComboItemsAreFoundAndSelectedByTheirData)
{
    Gui::ComboBox c = Plain();
    EXPECT_EQ(Ui::FindComboItemByData(c, 5), -1) << "empty";
    EXPECT_EQ(Ui::GetSelectedComboData(c), -1);
    // Data 5 occurs twice to show which index wins, and data -1 once because that value is also
    // the answer for no selection.
    Ui::LoadCombo(c, Entries{{"zero", 7}, {"one", 5}, {"two", 5}, {"three", -1}});
    EXPECT_EQ(Ui::FindComboItemByData(c, 5), 1) << "two items share the data: the lower index";
    EXPECT_EQ(Ui::FindComboItemByData(c, 42), -1);
    EXPECT_EQ(Ui::GetSelectedComboData(c), -1) << "no selection";

    EXPECT_TRUE(Ui::SelectComboItemByData(c, 5));
    EXPECT_EQ(c.GetCurSel(), 1);
    EXPECT_EQ(Ui::GetSelectedComboData(c), 5);
    // A failed search must not clear or move the selection, so a caller can try a value without
    // saving the current one first.
    EXPECT_FALSE(Ui::SelectComboItemByData(c, 42));
    EXPECT_EQ(c.GetCurSel(), 1) << "the selection stays";
    // Selected data -1 reads as no selection.
    EXPECT_TRUE(Ui::SelectComboItemByData(c, -1));
    EXPECT_EQ(Ui::GetSelectedComboData(c), -1);
}

TEST_F(UiHelpers, ASortedComboKeepsDataWithTextButLoadComboNeverSorts)
{
    Gui::ComboBox s = Sorted();
    Ui::AddComboItem(s, "Mace", 3);
    Ui::AddComboItem(s, "axe", 1);
    Ui::AddComboItem(s, "Bow", 2);
    ASSERT_EQ(s.GetCount(), 3);
    // Data is checked against the text found at each index, as sorting moves the items away from
    // the order they were added in; a helper that set the data at the wrong index would fail here.
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const std::string text = s.GetLBText(i);
        EXPECT_EQ(s.GetItemData(i), text == "axe" ? 1 : text == "Bow" ? 2 : 3);
    }
    // The order ignores case: by character codes the lower-case "axe" would come after "Bow" and
    // "Mace".
    EXPECT_EQ(s.GetLBText(0), "axe");

    // Loading keeps the order of the entries even though the combo has CBS_SORT, so Mace stays
    // first. The count of 3 also shows that the earlier items are gone, and an empty list leaves
    // the combo empty.
    EXPECT_EQ(Ui::LoadCombo(s, Entries{{"Mace", 3}, {"axe", 1}, {"Bow", 2}}), 3);
    EXPECT_EQ(s.GetLBText(0), "Mace");
    EXPECT_EQ(s.GetLBText(2), "Bow");
    EXPECT_EQ(s.GetItemData(2), 2);
    EXPECT_EQ(Ui::LoadCombo(s, Entries{}), 0);
    EXPECT_EQ(s.GetCount(), 0);
}

TEST_F(UiHelpers, LoadListBoxReplacesTheItemsInOrder)
{
    Gui::ListBox l = List();
    l.AddString("old");
    // "b" comes before "a" to show that the order given is kept, and the old string must not be
    // counted or remain at index 0.
    EXPECT_EQ(Ui::LoadListBox(l, Entries{{"b", 20}, {"a", 10}}), 2);
    EXPECT_EQ(l.GetText(0), "b");
    EXPECT_EQ(l.GetItemData(1), 10);
    EXPECT_EQ(Ui::LoadListBox(l, Entries{}), 0);
}

TEST_F(UiHelpers, CheckBitsFollowBitIModulo32)
{
    struct Row {
        const char* name;
        unsigned bits;
        int boxes;
        std::vector<int> expected;
    };
    // Box 32 is the first one past the width of a 32-bit mask: 32 modulo 32 is 0, so it shows the
    // same bit as box 0.
    std::vector<int> box32(33, 0);
    box32[0] = box32[32] = 1;
    const std::vector<Row> rows = {
        {"0x05 over four boxes", 0x05, 4, {1, 0, 1, 0}},
        {"box 32 follows bit 0", 0x01, 33, box32},
        {"nothing set", 0, 4, {0, 0, 0, 0}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        // All boxes start out checked, so the expected zeros prove that the helper clears boxes as
        // well as setting them; the same is done again before the redrawing variant.
        for (auto& b : Checks(33))
            b.SetCheck(BST_CHECKED);
        Ui::SetCheckBits(r.bits, Checks(r.boxes));
        EXPECT_EQ(CheckStates(r.boxes), r.expected);
        for (auto& b : Checks(33))
            b.SetCheck(BST_CHECKED);
        Ui::SetCheckBitsAndRedraw(r.bits, Checks(r.boxes));
        EXPECT_EQ(CheckStates(r.boxes), r.expected);
    }

    for (auto& b : Checks(33))
        b.SetCheck(BST_UNCHECKED);
    d_->Get<Gui::Button>(kFirstCheck + 3).SetCheck(BST_CHECKED);
    // Box 3 alone gives 1 << 3 = 8. Checking box 32 as well adds bit 0, which makes 9. With only
    // the first three boxes passed in, neither counts and the result is 0.
    EXPECT_EQ(Ui::GetCheckBits(Checks(4)), 8u);
    EXPECT_EQ(Ui::GetCheckBits(std::vector<Gui::Button>{}), 0u);
    d_->Get<Gui::Button>(kFirstCheck + 32).SetCheck(BST_CHECKED);
    EXPECT_EQ(Ui::GetCheckBits(Checks(33)), 9u) << "box 32 sets bit 0";
    EXPECT_EQ(Ui::GetCheckBits(Checks(3)), 0u);
}

TEST_F(UiHelpers, StrikeChecksTakeTheirBitsThroughPointers)
{
    CStrikeCheck::DisplayAsNormalCheckboxes = false;
    // The owners keep the strike checks alive while the plain pointers in the second vector are
    // used, and the objects stay at their addresses when the vector of owners grows.
    std::vector<std::unique_ptr<CStrikeCheck>> owned;
    std::vector<CStrikeCheck*> strikes;
    for (int i = 0; i < 33; ++i) {
        owned.push_back(std::make_unique<CStrikeCheck>());
        ASSERT_TRUE(owned.back()->Attach(*d_, kFirstCheck + i)) << i;
        strikes.push_back(owned.back().get());
    }
    // The flag belongs to the class and not to an object, so this one assignment counts for the 33
    // boxes already attached.
    CStrikeCheck::DisplayAsNormalCheckboxes = true;
    // 0x80000005 has bits 0, 2 and 31 set, so the top bit of the mask is covered too. Reading back
    // gives the same value, as boxes 0 and 32 both stand for bit 0.
    Ui::SetCheckBitsAndRedraw(0x80000005u, strikes);
    EXPECT_EQ(strikes[0]->GetCheck(), BST_CHECKED);
    EXPECT_EQ(strikes[1]->GetCheck(), BST_UNCHECKED);
    EXPECT_EQ(strikes[2]->GetCheck(), BST_CHECKED);
    EXPECT_EQ(strikes[31]->GetCheck(), BST_CHECKED);
    EXPECT_EQ(strikes[32]->GetCheck(), BST_CHECKED) << "box 32 follows bit 0";
    EXPECT_EQ(Ui::GetCheckBits(strikes), 0x80000005u);
    strikes[2]->SetCheck(BST_UNCHECKED);
    // Only boxes 0 to 3 are passed, and box 2 has just been unchecked, which leaves bit 0.
    EXPECT_EQ(Ui::GetCheckBits(std::vector<CStrikeCheck*>(strikes.begin(), strikes.begin() + 4)), 0x1u);
}

TEST_F(UiHelpers, ControlLabelsFallBackToClassNumbers)
{
    std::vector<Gui::Control> labels;
    for (int i = 0; i < 8; ++i)
        labels.push_back(d_->Get<Gui::Static>(kFirstLabel + i));
    // Six names for eight labels: labels 6 and 7 find no entry and get "Class" with their number,
    // and they still count towards the returned 8.
    const Entries names = {{"Fighter", 0}, {"Thief", 1}, {"Monk", 2}, {"Red", 3}, {"White", 4}, {"Black", 5}};
    EXPECT_EQ(Ui::SetControlLabels(labels, names), 8u);
    EXPECT_EQ(labels[5].GetText(), "Black");
    EXPECT_EQ(labels[6].GetText(), "Class 6");
    EXPECT_EQ(labels[7].GetText(), "Class 7");
}

TEST_F(UiHelpers, ControlTextReadsAsAnUnsignedNumber)
{
    Gui::Edit e = d_->Get<Gui::Edit>(kEdit);
    struct Row {
        const char* text;
        unsigned expected;
    };
    // Leading blanks are skipped and reading stops at the first character that is not a digit, so
    // " 42abc" gives 42; text without a number gives 0. A minus sign wraps round in 32 bits: -1
    // becomes 4294967295. The text itself is left as it was entered.
    for (const Row& r :
         {Row{" 42abc", 42}, Row{"", 0}, Row{"abc", 0}, Row{"+7", 7}, Row{"-1", 4294967295u}, Row{"007", 7}}) {
        e.SetText(r.text);
        EXPECT_EQ(Ui::GetControlUInt(e), r.expected) << '"' << r.text << '"';
        EXPECT_EQ(Ui::GetControlText(e), r.text);
    }
}

TEST_F(UiHelpers, StringResourcesFallBackToTheDefault)
{
    EXPECT_EQ(Ui::LoadStringResource(225, "none"), "Tolvane");
    // No string has this id, so the caller's default comes back instead of an empty text.
    EXPECT_EQ(Ui::LoadStringResource(65000, "none"), "none");
}

TEST_F(UiHelpers, RenumberingStartsAtTheFirstItemGiven)
{
    Gui::ListView v = View();
    v.InsertColumn(0, "#", 40);
    for (int i = 0; i < 5; ++i)
        v.InsertItem(i, "x");
    // The start is an index from 0 while the text is the index plus 1, so item 2 becomes "3"; the
    // items before it keep their "x".
    Ui::RenumberListCtrl(v, 2);
    std::vector<std::string> column;
    for (int i = 0; i < 5; ++i)
        column.push_back(v.GetItemText(i, 0));
    EXPECT_THAT(column, ElementsAre("x", "x", "3", "4", "5"));
    // Drawing must be enabled again after the call, otherwise the list would stay frozen on the
    // screen.
    EXPECT_TRUE(v.Widget()->updatesEnabled());
}

TEST_F(UiHelpers, AutoSizeFitsTheWidestTextPlusEight)
{
    Gui::ListView v = View();
    v.InsertColumn(0, "N", 10);
    v.InsertItem(0, "Short");
    const QString longest = QStringLiteral("A much longer name of a thing");
    v.InsertItem(1, Gui::FromQt(longest));
    // Without a font the list's own font is the measure. The column starts only 10 wide and the
    // longest text is not in the first row, so the width has to come from looking through the
    // items.
    Ui::AutoSizeColumn(v, 0, nullptr);
    const QFontMetrics own(v.Widget()->font());
    EXPECT_GE(v.GetColumnWidth(0), own.horizontalAdvance(longest) + 8);

    QFont big = v.Widget()->font();
    big.setPixelSize(40);
    // With a font given, the width must follow that font even though the list itself still uses
    // its own. The check is a lower bound, so a wider column passes.
    Ui::AutoSizeColumn(v, 0, &big);
    EXPECT_GE(v.GetColumnWidth(0), QFontMetrics(big).horizontalAdvance(longest) + 8);
}

TEST_F(UiHelpers, MovingAndShrinkingControls)
{
    QWidget* a = d_->Item(kEdit);
    QWidget* b = d_->Item(kList);
    QWidget* c = d_->Item(kSortedCombo);
    const QRect ra = a->geometry(), rb = b->geometry();
    Ui::MoveControlBy(a, 5, -2);
    EXPECT_EQ(a->geometry(), ra.translated(5, -2));
    // Shrinking keeps the top-left corner, here already moved by 5, -2, and takes the 10 and 4 off
    // the right and bottom.
    Ui::ShrinkControlBy(a, 10, 4);
    EXPECT_EQ(a->geometry(), QRect(ra.left() + 5, ra.top() - 2, ra.width() - 10, ra.height() - 4));

    // Another dialog's control is left alone, nulls are skipped.
    Gui::Dialog other(kDialog, nullptr, &res_.Get());
    ASSERT_TRUE(other.Create());
    QWidget* foreign = other.Item(kEdit);
    const QRect rf = foreign->geometry();
    // Returns how many controls were moved: only c counts, as the null is skipped and the foreign
    // control has another parent. Without a target the answer is -1 and nothing moves.
    EXPECT_EQ(Ui::MoveControlsTo(b, {c, nullptr, foreign}), 1);
    EXPECT_EQ(c->geometry().topLeft(), rb.topLeft());
    EXPECT_EQ(foreign->geometry(), rf);
    EXPECT_EQ(Ui::MoveControlsTo(nullptr, {c}), -1);
    EXPECT_EQ(c->geometry().topLeft(), rb.topLeft());
}

TEST_F(UiHelpers, RedrawGuardTurnsDrawingOffWhileItLives)
{
    QWidget* w = d_->Item(kList);
    {
        // The guard turns updates back on in its destructor, so the inner block sets how long
        // drawing is off. A guard on null must do nothing, both when made and when destroyed.
        const Ui::RedrawGuard guard(w);
        EXPECT_FALSE(w->updatesEnabled());
        const Ui::RedrawGuard none(nullptr);
    }
    EXPECT_TRUE(w->updatesEnabled());
    // These calls have no result to compare; the test is that they return, with null as well as
    // with a real control.
    Ui::InvalidateControl(nullptr);
    Ui::InvalidateControl(w);
    Ui::InvalidateParentArea(nullptr);
    Ui::InvalidateParentArea(w);
}

TEST_F(UiHelpers, NotificationsReturnTheirHandlersAnswer)
{
    std::vector<std::pair<int, int>> seen;
    // The value a handler passes to SetNotifyResult must come back from the call that sent the
    // notification, so 17 and 23 differ to show which handler answered. The handlers also record
    // the id and code they see as current.
    d_->On(kList, NM_CLICK, [&] {
        seen.emplace_back(d_->CurrentNotify().id, d_->CurrentNotify().code);
        d_->SetNotifyResult(17);
    });
    d_->On(kEdit, BN_CLICKED, [&] {
        seen.emplace_back(d_->CurrentNotify().id, BN_CLICKED);
        d_->SetNotifyResult(23);
    });
    const Gui::ListBox list = List();
    const Gui::Edit edit = d_->Get<Gui::Edit>(kEdit);
    EXPECT_EQ(Ui::NotifyParent(list, NM_CLICK), 17);
    EXPECT_EQ(Ui::NotifyParent(list, NM_RCLICK), 0) << "no handler";
    EXPECT_EQ(Ui::SendCommandToParent(&edit), 23);
    EXPECT_EQ(Ui::SendCommandToParent(nullptr), 0);
    // Exactly two entries, in the order sent: the right click without a handler and the null
    // control must not have reached either handler.
    EXPECT_THAT(seen, ElementsAre(std::make_pair(kList, NM_CLICK), std::make_pair(kEdit, BN_CLICKED)));
}

TEST(UiFonts, ScaledFontHeightsTruncate)
{
    const FontSpec source{"Verdana", -16, 700};
    // The target starts with a different face, height and weight to show that face and weight are
    // copied over while the height is computed.
    std::optional<FontSpec> target = FontSpec{"Old", -99, 400};
    struct Row {
        double factor;
        int height;
    };
    // The scaled height is cut towards zero: -16 * 0.6 = -9.6 gives -9, and -16 * 0.01 = -0.16
    // gives 0, which still counts as success.
    for (const Row& r : {Row{0.6, -9}, Row{1.5, -24}, Row{2.0, -32}, Row{0.01, 0}}) {
        ASSERT_TRUE(Ui::CreateScaledFont(source, target, r.factor));
        ASSERT_TRUE(target);
        EXPECT_EQ(target->height, r.height) << r.factor;
        EXPECT_EQ(target->face, "Verdana");
        EXPECT_EQ(target->weight, 700);
    }
}

TEST(UiTints, TintImagesAreOnePixelOfTheSystemColourAndMadeOnce)
{
    UiTest::App();
    const QImage& highlight = Ui::GetHighlightImage();
    const QImage& hot = Ui::GetHotlightImage();
    ASSERT_EQ(highlight.size(), QSize(1, 1));
    EXPECT_EQ(highlight.format(), QImage::Format_RGB32);
    EXPECT_EQ(QColor(highlight.pixel(0, 0)).rgb(), QApplication::palette().color(QPalette::Highlight).rgb());
    const std::uint32_t hotRef = Gui::GetSysColor(COLOR_HOTLIGHT);
    // A system colour holds red in its lowest byte and blue in its third, the reverse of QRgb, so
    // it is taken apart byte by byte before the comparison.
    EXPECT_EQ(QColor(hot.pixel(0, 0)).rgb(), qRgb(hotRef & 0xFF, (hotRef >> 8) & 0xFF, (hotRef >> 16) & 0xFF));
    // The same address on a second call shows that the image is kept and not built again.
    EXPECT_EQ(&Ui::GetHighlightImage(), &highlight);
}

// The highlight of a row, drawn over white on an image.
TEST_F(UiHelpers, ListItemHighlightBlendsTheSelectionMarkAndFramesTheSelectedRow)
{
    Gui::ListView v = View();
    v.InsertColumn(0, "N", 80);
    for (int i = 0; i < 3; ++i)
        v.InsertItem(i, "row");
    v.SetSelectionMark(1);
    const QRgb tint = Ui::GetHighlightImage().pixel(0, 0);
    const QRect row(2, 2, 40, 12);
    // Paints one row highlight on a fresh white image, so that each result depends only on the
    // item and the selected flag.
    const auto draw = [&](int item, bool selected) {
        QImage image(60, 20, QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        Gui::Canvas canvas(painter);
        Ui::DrawListItemHighlight(v, canvas, item, row, selected);
        // The painter must be finished before the image is returned, because it would otherwise
        // still be active on the image while that is handed over.
        painter.end();
        return image;
    };
    // The colour expected from laying the tint over white at an alpha out of 255, where 127 is
    // added for rounding. A channel of 0 at alpha 112 gives (255 * 143 + 127) / 255 = 143, and at
    // alpha 64 it gives 191.
    const auto blended = [&](int alpha) {
        const auto mix = [&](int c) { return (c * alpha + 255 * (255 - alpha) + 127) / 255; };
        return qRgb(mix(qRed(tint)), mix(qGreen(tint)), mix(qBlue(tint)));
    };
    // Allows a difference of 2 per channel, since the painter may round its blending differently
    // from the formula above.
    const auto near = [](QRgb a, QRgb b) {
        return std::abs(qRed(a) - qRed(b)) <= 2 && std::abs(qGreen(a) - qGreen(b)) <= 2 &&
               std::abs(qBlue(a) - qBlue(b)) <= 2;
    };
    // The row covers x 2 to 41 and y 2 to 13, so these two points lie outside it on opposite sides
    // and must stay white.
    const auto untouchedOutside = [&](const QImage& image) {
        return image.pixel(0, 0) == qRgb(255, 255, 255) && image.pixel(50, 18) == qRgb(255, 255, 255);
    };
    // Whether any pixel of the frame 1 inside the row differs from the row's middle.
    const auto framed = [&](const QImage& image) {
        const QRgb middle = image.pixel(row.center());
        for (int x = row.left() + 1; x < row.right(); ++x)
            if (image.pixel(x, row.top() + 1) != middle)
                return true;
        return false;
    };

    // Item 1 is the selection mark in both of the first two drawings. Selected, it gets the
    // stronger tint of alpha 112 and a frame; as the mark alone it gets alpha 64 and no frame.
    const QImage selected = draw(1, true);
    EXPECT_TRUE(near(selected.pixel(row.center()), blended(112)));
    EXPECT_TRUE(framed(selected));
    EXPECT_TRUE(untouchedOutside(selected));

    const QImage marked = draw(1, false);
    EXPECT_TRUE(near(marked.pixel(row.center()), blended(64)));
    EXPECT_FALSE(framed(marked)) << "no focus rectangle unless selected";
    EXPECT_TRUE(untouchedOutside(marked));

    const QImage other = draw(2, false);
    EXPECT_EQ(other.pixel(row.center()), qRgb(255, 255, 255)) << "nothing off the selection mark";
    EXPECT_FALSE(framed(other));
}

// A dialog that gives up while it starts, through the helpers.
class Aborting : public CFFBaseDlg {
public:
    Aborting(const Gui::ResourceInstance& r, bool asLoader) : CFFBaseDlg(kDialog, nullptr, 0, &r), asLoader_(asLoader)
    {}
    // The base class starts up first and the helper is called afterwards. The helper's answer is
    // kept in result so that the test can read it once DoModal has returned.
    bool OnInitDialog() override
    {
        CFFBaseDlg::OnInitDialog();
        result = asLoader_ ? Ui::AbortDialog(*this, "No entry loader was specified for this editor")
                           : Ui::AbortInitDialog(*this, "No entry loader was specified for this editor");
        return true;
    }
    bool result = false;

private:
    bool asLoader_;
};

TEST(UiAbort, AbortingShowsAnErrorBoxAndEndsWithAbort)
{
    UiTest::App();
    UiTest::Resources res;
    res.Add("H.RC", "RES_RC", Script());
    for (bool asLoader : {false, true}) {
        FrameTest::Scripted scripted;
        // The answer has to be queued before DoModal, because the message box comes up while the
        // dialog is still starting.
        scripted.Prompts().AnswerMessageBox(IDOK);
        Aborting d(res.Get(), asLoader);
        EXPECT_EQ(d.DoModal(), IDABORT);
        EXPECT_TRUE(d.InitAborted());
        // The two helpers differ only in their answer here: AbortInitDialog returns true and
        // AbortDialog returns false, while both end the dialog with IDABORT after one error box.
        EXPECT_EQ(d.result, !asLoader);
        ASSERT_EQ(scripted.Prompts().Log().size(), 1u);
        EXPECT_EQ(scripted.Prompts().Log()[0].text, "No entry loader was specified for this editor");
        EXPECT_EQ(scripted.Prompts().Log()[0].flags, MB_OK | MB_ICONERROR);
    }
}

} // namespace

// The integer exchange of number edits: blanks around an optional sign and digits, nothing else.
TEST(IntExchange, TextsThatHoldAnInteger)
{
    struct Row {
        const char* text;
        bool ok;
        long long value;
    };
    // The whole text has to fit the pattern: "12a" and "0x10" fail although they begin with
    // digits, "1 2" fails on the blank between digits, and a sign alone is not a number.
    const Row rows[] = {{"0", true, 0},    {"255", true, 255}, {" 32 ", true, 32}, {"-7", true, -7},
                        {"+8", true, 8},   {"", false, 0},     {"x", false, 0},    {"12a", false, 0},
                        {"1 2", false, 0}, {"-", false, 0},    {"0x10", false, 0}};
    for (const Row& r : rows) {
        // Starts at a value that no row expects, so a success that failed to store its number
        // would show up. After a failure the content of v is not checked.
        long long v = 99;
        EXPECT_EQ(Ui::ParseIntText(r.text, v), r.ok) << r.text;
        if (r.ok) {
            EXPECT_EQ(v, r.value) << r.text;
        }
    }
}
