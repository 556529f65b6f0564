// The flat labels, edits, combo boxes, lists and list controls on a test dialog: their look in
// each state at chosen pixels, in the colours of the layer's table, and their behaviour.
#include "ui/BackgroundMixin.h"
#include "ui/BorderedEdit.h"
#include "ui/BorderedListBox.h"
#include "ui/ClearComboBox.h"
#include "ui/ClearEdit.h"
#include "ui/ClearListBox.h"
#include "ui/ClearStatic.h"
#include "ui/ColorStatic.h"
#include "ui/ListCtrlHideColumns.h"
#include "ui/ParentBackgroundBrush.h"

#include "controls_test_support.h"
#include "platform/ui/canvas.h"
#include "platform/ui/combo_box.h"
#include "platform/ui/list_box.h"
#include "platform/ui/list_view.h"
#include "platform/ui/style_names.h"
#include "platform/ui/sys_colours.h"
#include "platform/ui/user_input.h"
#include "platform/ui/win_codes.h"

#include <QComboBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPainter>
#include <QTreeWidget>

#include <gtest/gtest.h>

using namespace Gui;
using namespace ControlsTest;

namespace {

// Controls come in pairs that differ in one style, so that one picture holds both looks: 301 and
// 302 are an opaque and a transparent label, 304 and 305 a framed and a transparent edit, 306 and
// 307 a combo box without and with an edit field. 308, 310 and 311 start with a client edge, which
// attaching has to replace with a flat border.
const char* kScript = "// flat controls\n"
                      "1 DIALOGEX 0, 0, 300, 190\n"
                      "STYLE DS_SETFONT | WS_POPUP | WS_CAPTION | WS_VISIBLE\n"
                      "FONT 8, \"MS Shell Dlg\"\n"
                      "BEGIN\n"
                      "    LTEXT \"Left\",301,5,5,60,10\n"
                      "    RTEXT \"Right\",302,70,5,60,10,0,WS_EX_TRANSPARENT\n"
                      "    LTEXT \"\",303,140,5,30,10\n"
                      "    EDITTEXT 304,5,20,80,12,ES_AUTOHSCROLL\n"
                      "    EDITTEXT 305,90,20,80,12,ES_AUTOHSCROLL | NOT WS_BORDER,WS_EX_TRANSPARENT\n"
                      "    COMBOBOX 306,5,40,80,60,CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP\n"
                      "    COMBOBOX 307,90,40,80,60,CBS_DROPDOWN | WS_VSCROLL | WS_TABSTOP\n"
                      "    LISTBOX 308,5,60,80,50,LBS_OWNERDRAWFIXED | LBS_HASSTRINGS | LBS_NOTIFY | WS_VSCROLL | "
                      "WS_TABSTOP,WS_EX_CLIENTEDGE\n"
                      "    CONTROL \"\",309,\"SysListView32\",LVS_REPORT | WS_BORDER | WS_TABSTOP,90,60,160,50\n"
                      "    LISTBOX 310,5,120,80,40,LBS_NOTIFY | WS_VSCROLL,WS_EX_CLIENTEDGE\n"
                      "    EDITTEXT 311,90,120,80,12,ES_AUTOHSCROLL | NOT WS_BORDER,WS_EX_CLIENTEDGE\n"
                      "    DEFPUSHBUTTON \"OK\",IDOK,240,170,50,14\n"
                      "END\n";

// Records the notifications of both combo boxes as "id:code", for example "306:1" for a new
// selection in 306. It listens for opening and closing too, so their absence from the log shows
// that they never reached the dialog.
class FlatDialog : public Dialog {
public:
    explicit FlatDialog(const ResourceInstance& r) : Dialog(1, nullptr, &r)
    {
        for (int code : {CBN_SELCHANGE, CBN_DROPDOWN, CBN_CLOSEUP})
            for (int id : {306, 307})
                On(id, code, [this, id, code] { log.push_back(std::to_string(id) + ":" + std::to_string(code)); });
    }
    std::vector<std::string> log;
};

class TransparentControlsTest : public ::testing::Test {
protected:
    // Attaches each wrapper to its control before the tests run. A failed assertion here is fatal,
    // so a test body does not run on a half-attached dialog.
    void SetUp() override
    {
        // Qt needs its application object before the first widget is made.
        UiTest::App();
        r_.Add("F.RC", "RES_RC", kScript);
        dlg_ = std::make_unique<FlatDialog>(r_.Get());
        ASSERT_TRUE(dlg_->Create());
        ASSERT_TRUE(left_.Attach(*dlg_, 301));
        ASSERT_TRUE(right_.Attach(*dlg_, 302));
        ASSERT_TRUE(swatch_.Attach(*dlg_, 303));
        ASSERT_TRUE(edit_.Attach(*dlg_, 304));
        ASSERT_TRUE(clearEdit_.Attach(*dlg_, 305));
        ASSERT_TRUE(list_.Attach(*dlg_, 306));
        ASSERT_TRUE(editCombo_.Attach(*dlg_, 307));
        ASSERT_TRUE(listBox_.Attach(*dlg_, 308));
        ASSERT_TRUE(columns_.Attach(*dlg_, 309));
        ASSERT_TRUE(borderedList_.Attach(*dlg_, 310));
        ASSERT_TRUE(borderedEdit_.Attach(*dlg_, 311));
        // Sampled near the top right corner, where the template places no control: the topmost
        // ones start at y = 5 and the rightmost ends at x = 290 of 300. The tests compare
        // transparent controls with this colour.
        dialogColour_ = Pixel(Grab(*dlg_), dlg_->Window(), QPoint(dlg_->Window()->width() - 2, 2));
    }
    QWidget* W(int id) const { return dlg_->Item(id); }

    // The order of these members matters. They are destroyed from the last to the first, so the
    // wrappers go before the dialog, and the dialog goes before the resources it was given by
    // pointer.
    UiTest::Resources r_;
    std::unique_ptr<FlatDialog> dlg_;
    CClearStatic left_, right_;
    CColorStatic swatch_;
    CClearEdit edit_, clearEdit_;
    CClearComboBox list_, editCombo_;
    CClearListBox listBox_;
    CListCtrlHideColumns columns_;
    CBorderedListBox borderedList_;
    CBorderedEdit borderedEdit_;
    std::uint32_t dialogColour_ = 0;
};

// Pixels of a colour inside r of a control.
int Count(const QImage& shot, const QWidget* w, const QRect& r, std::uint32_t colour)
{
    int n = 0;
    // QRect's bottom and right are the last row and column inside it, hence <= in both loops. A
    // rectangle of 2 by 2 looks at 4 pixels.
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            n += Pixel(shot, w, QPoint(x, y)) == colour;
    return n;
}

} // namespace

TEST_F(TransparentControlsTest, LabelsDrawTheirTextOnTheFaceOrOnTheDialog)
{
    const QImage shot = Grab(*dlg_);
    Shoot(W(301), "clear_static");
    Shoot(W(302), "clear_static_transparent");
    // The text is at the left, so the last pixel of the label shows its background alone.
    EXPECT_EQ(Pixel(shot, W(301), QPoint(W(301)->width() - 1, W(301)->height() - 1)), GetSysColor(COLOR_BTNFACE));
    EXPECT_EQ(Pixel(shot, W(302), QPoint(0, W(302)->height() - 1)), dialogColour_);
    // Right-aligned on the dialog: the ink is all in the right half.
    const int half = W(302)->width() / 2;
    // Both halves have the same number of pixels. Fewer than this in the dialog's colour means
    // ink, and exactly this many means none. With an odd width the last column is left out of both
    // counts.
    const int all = half * W(302)->height();
    EXPECT_LT(Count(shot, W(302), QRect(half, 0, half, W(302)->height()), dialogColour_), all);
    EXPECT_EQ(Count(shot, W(302), QRect(0, 0, half, W(302)->height()), dialogColour_), all);

    struct Row {
        const char* name;
        std::uint32_t style;
        unsigned format;
    };
    // The alignment bits choose the DT_ flag. SS_CENTERIMAGE adds DT_VCENTER together with
    // DT_SINGLELINE, because DrawText centres vertically only for a single line.
    const Row rows[] = {
        {"left", SS_LEFT, DT_EXPANDTABS | DT_LEFT},
        {"centre", SS_CENTER, DT_EXPANDTABS | DT_CENTER},
        {"right", SS_RIGHT, DT_EXPANDTABS | DT_RIGHT},
        {"centred image", SS_LEFT | SS_CENTERIMAGE, DT_EXPANDTABS | DT_LEFT | DT_VCENTER | DT_SINGLELINE},
        {"right, centred image", SS_RIGHT | SS_CENTERIMAGE, DT_EXPANDTABS | DT_RIGHT | DT_VCENTER | DT_SINGLELINE},
    };
    for (const Row& r : rows)
        EXPECT_EQ(CClearStatic::TextFormat(r.style), r.format) << r.name;
}

TEST_F(TransparentControlsTest, ColourSwatchShowsItsColourInABlackFrame)
{
    swatch_.SetColor(0x2060C0);
    const QImage shot = Grab(*dlg_);
    Shoot(W(303), "color_static");
    EXPECT_EQ(Pixel(shot, W(303), QPoint(0, 0)), 0u);
    // x = width - 1 is the frame's right side, while (3, 3) below lies inside the frame.
    EXPECT_EQ(Pixel(shot, W(303), QPoint(W(303)->width() - 1, 3)), 0u);
    EXPECT_EQ(Pixel(shot, W(303), QPoint(3, 3)), 0x2060C0u);
    EXPECT_EQ(swatch_.CtlColor(CColorStatic::CTLCOLOR_STATIC), std::optional<std::uint32_t>(0x2060C0));
    // A code other than the one for static controls gets no colour, which leaves the choice to the
    // caller.
    EXPECT_EQ(swatch_.CtlColor(1), std::nullopt);
}

TEST_F(TransparentControlsTest, EditsCentreOneLineOfTextAndDrawAFlatFrame)
{
    // One pixel goes to the frame on each side, so 80 becomes 78, and the 6 rows left over around
    // the line are halved: (20 - 14) / 2 = 3.
    EXPECT_EQ(CClearEdit::CalcClientRect(QRect(0, 0, 80, 20), 14), QRect(1, 3, 78, 14))
        << "a 20-pixel edit with a 14-pixel line starts 3 pixels down";
    // Taken from the control's own font, since the height of a line depends on the fonts of the
    // machine.
    const int line = QFontMetrics(W(304)->font()).height();
    for (const CClearEdit* e : {&edit_, &clearEdit_}) {
        SCOPED_TRACE(e->Id());
        const QRect window = e->Widget()->rect();
        EXPECT_EQ(e->ClientRect(), CClearEdit::CalcClientRect(window, line)) << "an empty edit keeps one line";
        EXPECT_GE(e->ClientRect().height(), line);
    }
    UserInput::Type(*dlg_, 304, "Typed text");
    UserInput::Type(*dlg_, 305, "Clear text");
    const QImage shot = Grab(*dlg_);
    Shoot(W(304), "clear_edit");
    Shoot(W(305), "clear_edit_transparent");
    EXPECT_EQ(Pixel(shot, W(304), QPoint(0, 0)), 0u) << "the frame of WS_BORDER";
    // Column width - 2 and row 1 lie just inside the one-pixel frame and well past the end of the
    // short text, so this reads the fill.
    EXPECT_EQ(Pixel(shot, W(304), QPoint(W(304)->width() - 2, 1)), GetSysColor(COLOR_WINDOW));
    EXPECT_EQ(Pixel(shot, W(305), QPoint(0, 0)), dialogColour_) << "no frame, no fill";
    EXPECT_EQ(Pixel(shot, W(305), QPoint(W(305)->width() - 2, 1)), dialogColour_);
    EXPECT_GT(Count(shot, W(305), W(305)->rect(), GetSysColor(COLOR_WINDOWTEXT)), 0) << "the text";

    // A client edge becomes a 1-pixel frame.
    EXPECT_EQ(borderedEdit_.ExStyle() & WS_EX_CLIENTEDGE, 0u);
    // The template says NOT WS_BORDER, so the border found here comes from attaching and not from
    // the script.
    EXPECT_EQ(borderedEdit_.Style() & WS_BORDER, WS_BORDER);
    EXPECT_TRUE(qobject_cast<QLineEdit*>(W(311))->hasFrame());
}

TEST_F(TransparentControlsTest, ComboBoxesPaintTheirClosedState)
{
    ComboBox box = dlg_->Get<ComboBox>(306);
    for (const char* s : {"Alpha", "Beta", "Gamma"})
        box.AddString(s);
    QWidget* w = W(306);
    const int scroll = GetSystemMetrics(SM_CXVSCROLL);
    // The area for the item's text: the inside of the frame, less 4 pixels at the sides, 2 above
    // and below, and the arrow's width. For a control of 120 by 20 and a scroll bar width of 17 it
    // starts at (5, 3) and is 93 by 14.
    const QRect text = QRect(1, 1, w->width() - 2, w->height() - 2).adjusted(4, 2, -4 - scroll, -2);
    // With the same sizes this covers columns 102 to 119. The scans below leave out its first and
    // last column, the last being the control's own edge.
    const QRect arrow(w->width() - 1 - scroll, 0, scroll + 1, w->height());
    // Where the arrow's ink is widest: at the top for an up arrow, at the bottom for a down one.
    auto arrowPointsUp = [&](const QImage& shot) {
        // First and last rows that hold ink of the arrow. Both stay at -1 if there is none, which
        // the check on first reports.
        int first = -1, last = -1;
        for (int y = 0; y < w->height(); ++y)
            if (Count(shot, w, QRect(arrow.left() + 1, y, arrow.width() - 2, 1), GetSysColor(COLOR_BTNTEXT)) > 0) {
                if (first < 0)
                    first = y;
                last = y;
            }
        const int top =
            Count(shot, w, QRect(arrow.left() + 1, first, arrow.width() - 2, 1), GetSysColor(COLOR_BTNTEXT));
        const int bottom =
            Count(shot, w, QRect(arrow.left() + 1, last, arrow.width() - 2, 1), GetSysColor(COLOR_BTNTEXT));
        EXPECT_GE(first, 0) << "an arrow";
        // A triangle pointing up has its tip in the first row, so rows of 1, 3, 5 and 7 pixels
        // compare as 1 < 7 and count as up. The same rows turned over compare as 7 < 1 and count
        // as down.
        return top < bottom;
    };

    QImage shot = Grab(*dlg_);
    Shoot(w, "clear_combo_none_selected");
    // The count must equal the whole area, so a single stray pixel of text or highlight fails the
    // check.
    EXPECT_EQ(Count(shot, w, text, GetSysColor(COLOR_WINDOW)), text.width() * text.height()) << "no text";
    EXPECT_EQ(Pixel(shot, w, QPoint(0, 0)), 0u) << "a black frame";
    EXPECT_FALSE(arrowPointsUp(shot));

    box.SetCurSel(1);
    shot = Grab(*dlg_);
    Shoot(w, "clear_combo_selected");
    EXPECT_GT(CountInk(shot, w, text, GetSysColor(COLOR_WINDOW), GetSysColor(COLOR_WINDOWTEXT)), 0)
        << "the item's text";
    // The box does not have the focus yet, so the selected item is drawn without the highlight.
    EXPECT_EQ(Count(shot, w, text, GetSysColor(COLOR_HIGHLIGHT)), 0);

    Focus(*dlg_, 306);
    shot = Grab(*dlg_);
    Shoot(w, "clear_combo_focused");
    EXPECT_GT(Count(shot, w, text, GetSysColor(COLOR_HIGHLIGHT)), 0) << "focused and closed: on the highlight";

    box.ShowDropDown(true);
    // The rest of this block reads the open state, so there is no point in going on if the list
    // did not open.
    ASSERT_TRUE(box.GetDroppedState());
    shot = Grab(*dlg_);
    Shoot(w, "clear_combo_dropped");
    EXPECT_EQ(Count(shot, w, text, GetSysColor(COLOR_HIGHLIGHT)), 0) << "dropped: in the window text colour";
    EXPECT_GT(CountInk(shot, w, text, GetSysColor(COLOR_WINDOW), GetSysColor(COLOR_WINDOWTEXT)), 0);
    EXPECT_TRUE(arrowPointsUp(shot));
    box.ShowDropDown(false);

    w->setEnabled(false);
    shot = Grab(*dlg_);
    Shoot(w, "clear_combo_disabled");
    // Two checks are needed: no ink in the normal text colour, and some in the grey one. The first
    // alone would also pass for an empty box.
    EXPECT_EQ(CountInk(shot, w, text, GetSysColor(COLOR_WINDOW), GetSysColor(COLOR_WINDOWTEXT)), 0);
    EXPECT_GT(CountInk(shot, w, text, GetSysColor(COLOR_WINDOW), GetSysColor(COLOR_GRAYTEXT)), 0);
    w->setEnabled(true);

    // The dialog hears of a new selection, not of the list opening and closing.
    dlg_->log.clear();
    UserInput::Select(*dlg_, 306, 2);
    box.ShowDropDown(true);
    box.ShowDropDown(false);
    EXPECT_EQ(dlg_->log, (std::vector<std::string>{"306:1"}));
}

TEST_F(TransparentControlsTest, TheEditFieldOfAComboIsReadOnlyAndClosesTheList)
{
    ComboBox box = dlg_->Get<ComboBox>(307);
    for (const char* s : {"One", "Two", "Three"})
        box.AddString(s);
    auto* combo = qobject_cast<QComboBox*>(W(307));
    ASSERT_NE(combo->lineEdit(), nullptr);
    // The style CBS_DROPDOWN gives an edit field that could be typed into; the wrapper makes it
    // read-only, so the text can only come from the list.
    EXPECT_TRUE(combo->lineEdit()->isReadOnly());
    EXPECT_TRUE(editCombo_.EmbeddedEdit().IsAttached());
    EXPECT_FALSE(list_.EmbeddedEdit().IsAttached()) << "a drop-down list has no edit field";

    // Keys typed into the edit field while the list is open.
    auto key = [&](int k) {
        QKeyEvent e(QEvent::KeyPress, k, Qt::NoModifier);
        // Sent straight to the edit field and handled before the call returns, so the state of the
        // list can be checked on the next line.
        QApplication::sendEvent(combo->lineEdit(), &e);
    };
    box.SetCurSel(2);
    box.ShowDropDown(true);
    ASSERT_TRUE(box.GetDroppedState());
    key(Qt::Key_Escape);
    EXPECT_FALSE(box.GetDroppedState()) << "Escape closes the list";
    // In a dialog Escape normally means cancel, so the key has to be used up by the edit field
    // while the list is open.
    EXPECT_TRUE(dlg_->IsWindow()) << "and does not cancel the dialog";
    box.ShowDropDown(true);
    key(Qt::Key_Return);
    EXPECT_FALSE(box.GetDroppedState()) << "Enter closes the list";
    // The index was 2 before the list opened, and neither key may change it.
    EXPECT_EQ(box.GetCurSel(), 2) << "keeping the selection";
    Shoot(W(307), "clear_combo_edit_field");
}

TEST_F(TransparentControlsTest, ListBoxPaintsItsRowsInTheStateColours)
{
    ListBox list = dlg_->Get<ListBox>(308);
    QWidget* viewport = qobject_cast<QListWidget*>(W(308))->viewport();
    const QRect client = listBox_.ClientRect();
    QImage shot = Grab(*dlg_);
    Shoot(W(308), "clear_list_empty");
    // ClientRect is used with the viewport's pixels, so the flat frame around it does not count
    // against the background.
    EXPECT_EQ(Count(shot, viewport, client, GetSysColor(COLOR_WINDOW)), client.width() * client.height())
        << "an empty list paints only its background";
    EXPECT_EQ(listBox_.Style() & WS_BORDER, WS_BORDER);
    EXPECT_EQ(listBox_.ExStyle() & WS_EX_CLIENTEDGE, 0u);

    for (const char* s : {"First", "Second", "Third", "Fourth"})
        list.AddString(s);
    // A row is as high as a line of the font, but at least 10 pixels. The leading can be negative
    // in Qt and then counts as 0. With a font height of 13 and no leading a row is 13 high, and
    // row 2 starts at 26.
    const int height =
        std::max(10, QFontMetrics(W(308)->font()).height() + std::max(0, QFontMetrics(W(308)->font()).leading()));
    EXPECT_EQ(list.GetItemHeight(0), height);
    EXPECT_EQ(list.GetItemRect(2), QRect(0, 2 * height, viewport->width(), height));
    list.SetCurSel(1);
    const QRect selected = list.GetItemRect(1);
    const QRect other = list.GetItemRect(2);

    struct Row {
        const char* name;
        bool focused;
        bool enabled;
        std::uint32_t fill;
        std::uint32_t otherText;
    };
    // The selected row uses the highlight only while the list has the focus; without it or when
    // disabled it falls back to the inactive caption colour. Disabling shows in the text of the
    // other rows, which turns grey.
    const Row rows[] = {
        {"focused", true, true, GetSysColor(COLOR_HIGHLIGHT), GetSysColor(COLOR_WINDOWTEXT)},
        {"unfocused_dim", false, true, GetSysColor(COLOR_INACTIVECAPTION), GetSysColor(COLOR_WINDOWTEXT)},
        {"disabled", false, false, GetSysColor(COLOR_INACTIVECAPTION), GetSysColor(COLOR_GRAYTEXT)},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        // Set before the focus, because a disabled widget cannot take it. When the list should be
        // without focus, the OK button takes it instead.
        W(308)->setEnabled(r.enabled);
        if (r.focused)
            Focus(*dlg_, 308);
        else
            W(IDOK)->setFocus();
        shot = Grab(*dlg_);
        Shoot(W(308), std::string("clear_list_") + r.name);
        // The selected row's right end is free of text and of the focus rectangle's dots.
        EXPECT_EQ(Pixel(shot, viewport, QPoint(selected.right() - 3, selected.center().y())), r.fill);
        EXPECT_EQ(Pixel(shot, viewport, QPoint(other.right() - 3, other.center().y())), GetSysColor(COLOR_WINDOW));
        EXPECT_GT(CountInk(shot, viewport, other, GetSysColor(COLOR_WINDOW), r.otherText), 0) << "the other rows' text";
        // Where the row expects grey text, the normal text colour must be gone as well; in the
        // other rows of the table it is the expected colour.
        if (!r.enabled) {
            EXPECT_EQ(CountInk(shot, viewport, other, GetSysColor(COLOR_WINDOW), GetSysColor(COLOR_WINDOWTEXT)), 0);
        }
        EXPECT_EQ(listBox_.Dim(), true);
    }
    W(308)->setEnabled(true);
}

TEST_F(TransparentControlsTest, HiddenColumnsStayHidden)
{
    ListView lv = dlg_->Get<ListView>(309);
    lv.InsertColumn(0, "Name", 50);
    // Width 0 at insertion is what makes a column hidden. The checks below try each way of
    // widening it: by call, by dragging, by double click and by the keyboard.
    lv.InsertColumn(1, "Hidden", 0);
    lv.InsertColumn(2, "Value", 40);
    lv.InsertItem(0, "A fairly long name");
    lv.SetItemText(0, 1, "secret");
    lv.SetItemText(0, 2, "A longer value text");
    ASSERT_EQ(lv.GetColumnWidth(1), 0);

    EXPECT_FALSE(lv.SetColumnWidth(1, 40)) << "refused";
    EXPECT_EQ(lv.GetColumnWidth(1), 0);
    EXPECT_TRUE(lv.SetColumnWidth(0, 60));
    EXPECT_EQ(lv.GetColumnWidth(0), 60);

    // Dragging the hidden column's divider (at the end of column 0, where it sits) does nothing.
    auto* tree = qobject_cast<QTreeWidget*>(W(309));
    QHeaderView* header = tree->header();
    QWidget* hv = header->viewport();
    // A move reports no changed button and gives the held ones separately, as Qt does for real
    // input. The release is sent with nothing held.
    auto mouse = [&](QEvent::Type type, int x, Qt::MouseButtons held) {
        const QPointF p(x, header->height() / 2);
        QMouseEvent e(type, p, hv->mapToGlobal(p), type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, held,
                      Qt::NoModifier);
        QApplication::sendEvent(hv, &e);
    };
    // Column 0 is 60 wide and column 1 is 0, so both end at x = 60, where column 2 starts. The
    // press lands one pixel to the right of that, and neither width may change.
    const int edge = header->sectionViewportPosition(2);
    mouse(QEvent::MouseButtonPress, edge + 1, Qt::LeftButton);
    mouse(QEvent::MouseMove, edge + 30, Qt::LeftButton);
    mouse(QEvent::MouseButtonRelease, edge + 30, Qt::NoButton);
    EXPECT_EQ(lv.GetColumnWidth(1), 0) << "no drag of a hidden column";
    EXPECT_EQ(lv.GetColumnWidth(0), 60);
    // A visible column's divider still drags.
    const int end = header->sectionViewportPosition(2) + header->sectionSize(2);
    mouse(QEvent::MouseButtonPress, end - 1, Qt::LeftButton);
    mouse(QEvent::MouseMove, end + 20, Qt::LeftButton);
    mouse(QEvent::MouseButtonRelease, end + 20, Qt::NoButton);
    EXPECT_GT(lv.GetColumnWidth(2), 40) << "a visible column's divider drags";

    // A double click on a divider fits that column only when it is visible.
    emit header->sectionHandleDoubleClicked(1);
    EXPECT_EQ(lv.GetColumnWidth(1), 0);
    // Narrowed below its text first, so that fitting has to make it wider to pass.
    lv.SetColumnWidth(2, 10);
    emit header->sectionHandleDoubleClicked(2);
    EXPECT_GT(lv.GetColumnWidth(2), 10);

    // Ctrl and the keypad's plus fit every visible column.
    lv.SetColumnWidth(0, 10);
    lv.SetColumnWidth(2, 10);
    // The key is aimed at the dialog and not at a control, so the list needs the focus first.
    Focus(*dlg_, 309);
    // The KEYPAD flag marks this as the plus of the number pad; the key code alone is the same as
    // for the main keyboard.
    UserInput::PressKey(*dlg_, Qt::Key_Plus, MK_CONTROL | UserInput::KEYPAD);
    EXPECT_GT(lv.GetColumnWidth(0), 10);
    EXPECT_GT(lv.GetColumnWidth(2), 10);
    EXPECT_EQ(lv.GetColumnWidth(1), 0);
    Shoot(W(309), "list_hidden_columns");

    // The plain bordered list lost its client edge for a flat frame.
    EXPECT_EQ(borderedList_.Style() & WS_BORDER, WS_BORDER);
    EXPECT_EQ(borderedList_.ExStyle() & WS_EX_CLIENTEDGE, 0u);
}

namespace {

// A dialog that paints its background (the window colour) as the program's background dialogs do.
class PaintedDialog : public Dialog, public CBackgroundMixin {
public:
    explicit PaintedDialog(const ResourceInstance& r) : Dialog(1, nullptr, &r) {}

protected:
    // Fills the whole window, so whatever a transparent control leaves unpainted shows this
    // colour.
    void OnPaint(Canvas& canvas) override { PaintBackground(canvas, Window()->rect()); }
};

} // namespace

TEST(TransparentControlsOnABackground, ShowTheDialogsPaintedBackgroundWithoutABrushOfTheirOwn)
{
    UiTest::App();
    UiTest::Resources r;
    r.Add("F.RC", "RES_RC", kScript);
    PaintedDialog d(r.Get());
    ASSERT_TRUE(d.Create());
    d.SetBackgroundEnabled(true);
    // Declared after the dialog, so the wrappers are destroyed before the window they are attached
    // to.
    CClearStatic label, opaque;
    CClearEdit edit;
    CClearListBox list;
    ASSERT_TRUE(label.Attach(d, 302));
    ASSERT_TRUE(opaque.Attach(d, 301));
    ASSERT_TRUE(edit.Attach(d, 305));
    ASSERT_TRUE(list.Attach(d, 308));
    {
        // A small image gives the call a canvas to work with. The painter is declared after the
        // image and so ends before the image is destroyed.
        QImage scratch(4, 4, QImage::Format_RGB32);
        QPainter painter(&scratch);
        Canvas canvas(painter);
        // Without a brush the controls cannot fill their own area, so the window colour found in
        // them below must come from the dialog's painting.
        EXPECT_EQ(GetParentBackgroundBrush(label, canvas), std::nullopt) << "the dialogs give no brush";
    }
    const QImage shot = Grab(d);
    Shoot(d.Window(), "transparent_controls_on_background");
    // The label is right-aligned, so its bottom left pixel is free of text.
    EXPECT_EQ(Pixel(shot, d.Item(302), QPoint(0, d.Item(302)->height() - 1)), CBackgroundMixin::kWindowColour);
    EXPECT_EQ(Pixel(shot, d.Item(305), QPoint(d.Item(305)->width() - 2, 1)), CBackgroundMixin::kWindowColour);
    EXPECT_EQ(Pixel(shot, d.Item(301), QPoint(0, 0)), GetSysColor(COLOR_BTNFACE)) << "an opaque label keeps its face";
}
