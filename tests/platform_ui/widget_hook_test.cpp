// Classes attached to control widgets see the events first and choose when the control's own
// handling runs; the mouse as UserInput delivers it: the implicit grab, enter and leave, and the
// buttons held.
#include "platform/ui/dialog.h"
#include "platform/ui/mouse_state.h"
#include "platform/ui/style_names.h"
#include "platform/ui/user_input.h"
#include "platform/ui/widget_hook.h"
#include "ui_test_support.h"

#include <QAbstractButton>

#include <gtest/gtest.h>

#include <memory>

using namespace Gui;

namespace {

// The controls end well short of the lower right corner, which leaves Free() an empty spot to rest
// the pointer on. Button 11 alone has WS_BORDER, and the client rectangle test counts on that
// one-pixel frame.
const char* kScript = "// hooks\n"
                      "1 DIALOGEX 0, 0, 200, 100\n"
                      "STYLE DS_SETFONT | WS_POPUP | WS_CAPTION | WS_VISIBLE\n"
                      "FONT 8, \"MS Shell Dlg\"\n"
                      "BEGIN\n"
                      "    PUSHBUTTON \"A\",10,5,5,50,14\n"
                      "    PUSHBUTTON \"B\",11,70,5,50,14,WS_BORDER\n"
                      "    AUTOCHECKBOX \"C\",12,5,30,50,10\n"
                      "END\n";

// When the button's own handling runs relative to the recording: Before calls Default() first,
// After leaves it to follow once the hook returns false, and Never returns true so that it does
// not run.
enum class Order { Before, After, Never };

// Records what it sees, and whether the button was down at that moment.
class Recorder : public WidgetHook {
public:
    explicit Recorder(Order order) : order_(order) {}
    std::vector<std::string> seen;

protected:
    bool OnMouseDown(Qt::MouseButton, QPoint) override { return Step("down"); }
    bool OnMouseUp(Qt::MouseButton, QPoint) override { return Step("up"); }
    bool OnMouseEnter() override
    {
        seen.push_back("enter");
        return false;
    }
    bool OnMouseLeave() override
    {
        seen.push_back("leave");
        return false;
    }

private:
    // Notes the event together with the button's state at that instant, so the text shows on which
    // side of the recording the button's own handling ran. A press reads "down down held" with
    // Before, because Default() has already pushed the button in, and "down up held" with After.
    // Before also returns false although Default() has run; the single click expected of it shows
    // that the handling does not run twice.
    bool Step(const char* what)
    {
        if (order_ == Order::Before)
            Default();
        // The hooked control has to be a QAbstractButton, as the three in the script are, because
        // the result of the cast is used directly.
        auto* b = qobject_cast<QAbstractButton*>(Widget());
        seen.push_back(std::string(what) + (b->isDown() ? " down" : " up") +
                       ((MouseState::Held() & Qt::LeftButton) ? " held" : ""));
        return order_ == Order::Never;
    }
    Order order_;
};

class WidgetHookTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        UiTest::App();
        r_.Add("H.RC", "RES_RC", kScript);
        dlg_ = std::make_unique<Dialog>(1, nullptr, &r_.Get());
        ASSERT_TRUE(dlg_->Create());
        for (int id : {10, 11, 12})
            dlg_->On(id, BN_CLICKED, [this, id] { clicks.push_back(id); });
        // Parks the pointer off the controls, so that the first move onto a button counts as
        // entering it.
        UserInput::MouseMove(*dlg_, Free());
    }
    QPoint Free() const { return QPoint(dlg_->Window()->width() - 2, dlg_->Window()->height() - 2); }
    // geometry() is relative to the parent widget, so the centre is already a position in the
    // dialog, as UserInput takes it here.
    QPoint At(int id) const { return dlg_->Item(id)->geometry().center(); }

    // Declared before the dialog and so destroyed after it, since the dialog is created with a
    // pointer to these resources.
    UiTest::Resources r_;
    std::unique_ptr<Dialog> dlg_;
    std::vector<int> clicks;
};

} // namespace

TEST_F(WidgetHookTest, TheControlsOwnHandlingRunsBeforeAfterOrNotAtAll)
{
    struct Row {
        const char* name;
        Order order;
        std::vector<std::string> seen;
        std::vector<int> clicks;
    };
    // With After, the release is recorded while the button is still pressed, hence "up down"; with
    // Before it has already popped up, hence "up up". With Never the button does not go down at
    // all and no click follows, yet the mouse button still counts as held during the press.
    const Row rows[] = {
        {"before", Order::Before, {"enter", "down down held", "up up"}, {10}},
        {"after", Order::After, {"enter", "down up held", "up down"}, {10}},
        {"not at all", Order::Never, {"enter", "down up held", "up up"}, {}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        Recorder hook(r.order);
        ASSERT_TRUE(hook.Attach(*dlg_, 10));
        clicks.clear();
        UserInput::Click(*dlg_, 10);
        EXPECT_EQ(hook.seen, r.seen);
        EXPECT_EQ(clicks, r.clicks);
        // Leaves the button while this row's hook is still attached, so that the next row's hook
        // sees an "enter" first. The "leave" recorded here comes after the comparison and is not
        // part of the expected list.
        UserInput::MouseMove(*dlg_, Free());
    }
}

TEST_F(WidgetHookTest, AfterAPressTheMovesAndTheReleaseGoToThePressedControl)
{
    Recorder a(Order::After), b(Order::After);
    ASSERT_TRUE(a.Attach(*dlg_, 10));
    ASSERT_TRUE(b.Attach(*dlg_, 11));
    UserInput::MouseMove(*dlg_, At(10));
    UserInput::MouseDown(*dlg_, At(10));
    EXPECT_TRUE(MouseState::Held() & Qt::LeftButton);
    // The pointer is now over button 11, but the press on 10 still holds the mouse: 11 sees
    // nothing until the release ends the grab, and then just an "enter", without the "up".
    UserInput::MouseMove(*dlg_, At(11), MK_LBUTTON);
    UserInput::MouseUp(*dlg_, At(11));
    EXPECT_FALSE(MouseState::Held() & Qt::LeftButton) << "nothing held after the release";
    EXPECT_EQ(a.seen, (std::vector<std::string>{"enter", "down up held", "up up", "leave"}))
        << "the move off it popped the button up; the release still went to it, and the pointer left it afterwards";
    EXPECT_EQ(b.seen, (std::vector<std::string>{"enter"}));
    EXPECT_TRUE(clicks.empty()) << "released outside the pressed button: no click";
}

TEST_F(WidgetHookTest, ClickIsARealPressAndRelease)
{
    UserInput::Click(*dlg_, 12);
    EXPECT_EQ(clicks, (std::vector<int>{12}));
    EXPECT_TRUE(qobject_cast<QAbstractButton*>(dlg_->Item(12))->isChecked());
    // Disabled after one successful click, so the list must still hold that single 12 after the
    // second attempt.
    dlg_->Item(12)->setEnabled(false);
    UserInput::Click(*dlg_, 12);
    EXPECT_EQ(clicks, (std::vector<int>{12})) << "a disabled button ignores it";
}

TEST_F(WidgetHookTest, StylesChangeAtRunTimeAndTheClientRectangleFollowsTheFrame)
{
    Recorder b(Order::After);
    ASSERT_TRUE(b.Attach(*dlg_, 11));
    const QRect all = dlg_->Item(11)->rect();
    EXPECT_EQ(b.ClientRect(), all.adjusted(1, 1, -1, -1)) << "inside the WS_BORDER frame";
    // The first argument names the bits to remove and the second the bits to add. The client edge
    // takes two more pixels on each side, which with the border's one makes the inset of 3.
    b.ModifyStyleEx(0, WS_EX_CLIENTEDGE);
    EXPECT_EQ(b.ClientRect(), all.adjusted(3, 3, -3, -3));
    b.ModifyStyle(WS_BORDER, 0);
    b.ModifyStyleEx(WS_EX_CLIENTEDGE, WS_EX_TRANSPARENT);
    EXPECT_EQ(b.ClientRect(), all);
    EXPECT_EQ(b.ExStyle(), WS_EX_TRANSPARENT);
    // The style bit has to reach the widget itself: setting WS_DISABLED turns off Qt's enabled
    // state as well.
    b.ModifyStyle(0, WS_DISABLED);
    EXPECT_FALSE(dlg_->Item(11)->isEnabled());
    EXPECT_TRUE(b.Style() & WS_DISABLED);
}

TEST_F(WidgetHookTest, EitherEndMayGoFirst)
{
    {
        // The hook goes first here: leaving the block destroys it while the dialog lives on, which
        // must free the button for another hook.
        Recorder hook(Order::After);
        ASSERT_TRUE(hook.Attach(*dlg_, 10));
        Recorder second(Order::After);
        EXPECT_FALSE(second.Attach(*dlg_, 10)) << "one class to a window";
    }
    UserInput::Click(*dlg_, 10); // nothing left to call
    Recorder hook(Order::After);
    ASSERT_TRUE(hook.Attach(*dlg_, 10)) << "free again";
    // Now the window goes first, and the surviving hook must forget its widget rather than keep a
    // pointer to a destroyed one.
    dlg_->DestroyWindow();
    EXPECT_FALSE(hook.IsAttached());
    EXPECT_EQ(hook.Widget(), nullptr);
}
