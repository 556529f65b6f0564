// The flat buttons and strike checks on a test dialog: their look in every state, read at chosen
// pixels in the colours of the layer's table, and what they tell the dialog.
#include "ui/ClearButton.h"
#include "ui/CloseButton.h"
#include "ui/HelpbookButton.h"
#include "ui/InfoButton.h"
#include "ui/StrikeCheck.h"
#include "ui/imaging_helpers.h"

#include "controls_test_support.h"
#include "platform/ui/button.h"
#include "platform/ui/style_names.h"
#include "platform/ui/sys_colours.h"
#include "platform/ui/user_input.h"
#include "platform/ui/win_codes.h"

#include <QPushButton>

#include <gtest/gtest.h>

#include <map>
#include <memory>

using namespace Gui;
using namespace ControlsTest;

namespace {

// The resource number of the info picture. Control 101 of the script has the same number, but the
// two are looked up separately.
constexpr unsigned kInfoImage = 101;

// Controls 101 to 103 show an image, an image with text and text alone; 104 to 106 repeat them
// with WS_EX_TRANSPARENT. 107 has a client edge, 201 to 203 are check boxes, and 204 is a button
// whose image will be missing. The tests address the controls by these numbers, so a change here
// must be followed there.
const char* kScript =
    "// buttons\n"
    "1 DIALOGEX 0, 0, 280, 150\n"
    "STYLE DS_SETFONT | WS_POPUP | WS_CAPTION | WS_VISIBLE\n"
    "FONT 8, \"MS Shell Dlg\"\n"
    "BEGIN\n"
    "    CONTROL \"\",101,\"Button\",BS_OWNERDRAW | BS_BITMAP | WS_TABSTOP,5,5,40,24\n"
    "    CONTROL \"Info\",102,\"Button\",BS_OWNERDRAW | WS_TABSTOP,50,5,60,24\n"
    "    CONTROL \"Text\",103,\"Button\",BS_OWNERDRAW | WS_TABSTOP,115,5,60,24\n"
    "    CONTROL \"\",104,\"Button\",BS_OWNERDRAW | BS_BITMAP | WS_TABSTOP,5,35,40,24,WS_EX_TRANSPARENT\n"
    "    CONTROL \"Info\",105,\"Button\",BS_OWNERDRAW | WS_TABSTOP,50,35,60,24,WS_EX_TRANSPARENT\n"
    "    CONTROL \"Text\",106,\"Button\",BS_OWNERDRAW | WS_TABSTOP,115,35,60,24,WS_EX_TRANSPARENT\n"
    "    CONTROL \"Framed\",107,\"Button\",BS_OWNERDRAW | WS_TABSTOP,180,5,60,24,WS_EX_CLIENTEDGE\n"
    "    AUTOCHECKBOX \"Strike me\",201,5,70,80,12\n"
    "    AUTOCHECKBOX \"Normal box\",202,90,70,80,12\n"
    "    AUTOCHECKBOX \"Framed strike\",203,180,70,80,12,WS_BORDER\n"
    "    CONTROL \"No image\",204,\"Button\",BS_OWNERDRAW,5,90,60,24\n"
    "    DEFPUSHBUTTON \"OK\",IDOK,220,125,50,14\n"
    "END\n";

// The test dialog, recording what its controls tell it.
class ButtonsDialog : public Dialog {
public:
    // The 1 is the number of the dialog in the script, and the resource set must outlive the
    // dialog's creation.
    explicit ButtonsDialog(const ResourceInstance& r) : Dialog(1, nullptr, &r)
    {
        // Every notice becomes one line such as "103 BN_CLICKED", so a single comparison covers
        // sender, kind and order. Nothing is filtered, so an unexpected notice fails the
        // comparison as well.
        for (int id : {101, 102, 103, 104, 105, 106, 107, 201, 202, 203, 204, IDOK}) {
            On(id, BN_CLICKED, [this, id] { log.push_back(std::to_string(id) + " BN_CLICKED"); });
            On(id, NM_CLICK, [this, id] { log.push_back(std::to_string(id) + " NM_CLICK"); });
            On(id, NM_RCLICK, [this, id] { log.push_back(std::to_string(id) + " NM_RCLICK"); });
        }
        // The second parameter holds the address of the button that became hot, or 0 when none is
        // any longer.
        OnMessage(CClearButton::WM_BUTTON_HOVER, [this](std::uintptr_t, std::intptr_t l) -> std::intptr_t {
            hovers.push_back(l);
            return 0;
        });
    }
    std::vector<std::string> log;
    std::vector<std::intptr_t> hovers;
};

// Builds a fresh dialog for each test and attaches a button object to nearly every control.
// Members are destroyed in reverse order, so the button objects go before the dialog and the
// dialog before its resources; the last test covers the opposite order.
class ClearButtonTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        UiTest::App();
        r_.Add("B.RC", "RES_RC", kScript);
        dlg_ = std::make_unique<ButtonsDialog>(r_.Get());
        ASSERT_TRUE(dlg_->Create());
        // These four show an image, with or without text; the info button brings its own.
        for (int id : {101, 102, 104, 105})
            buttons_[id] = std::make_unique<CInfoButton>();
        for (int id : {103, 106, 107})
            buttons_[id] = std::make_unique<CClearButton>();
        buttons_[204] = std::make_unique<CClearButton>(999, "PNG");
        for (auto& [id, b] : buttons_)
            ASSERT_TRUE(b->Attach(*dlg_, id)) << id;
        // The switch is read when a control is attached, so its value at that moment decides the
        // kind: 201 and 203 become strike checks, 202 stays an ordinary check box. Attaching them
        // in another order would need the switch set anew before each.
        CStrikeCheck::DisplayAsNormalCheckboxes = false;
        ASSERT_TRUE(strike_.Attach(*dlg_, 201));
        ASSERT_TRUE(framedStrike_.Attach(*dlg_, 203));
        CStrikeCheck::DisplayAsNormalCheckboxes = true;
        ASSERT_TRUE(normal_.Attach(*dlg_, 202));
        // The pointer starts on the dialog's free corner.
        UserInput::MouseMove(*dlg_, Corner());
    }
    // The strike colour is static and outlives the fixture, so it is put back for the tests that
    // follow.
    void TearDown() override
    {
        UserInput::MouseMove(*dlg_, Corner());
        CStrikeCheck::StrikeCheckedColor = 0xFF8040;
    }
    // Two pixels from the right and top edges, clear of all controls. It serves as the pointer's
    // resting place and as the sample of the dialog's own colour.
    QPoint Corner() const { return QPoint(dlg_->Window()->width() - 2, 2); }
    // geometry() is relative to the parent, so this point is already in the dialog's coordinates,
    // as the input helpers are given it.
    QPoint Inside(int id) const { return dlg_->Item(id)->geometry().center(); }
    QWidget* W(int id) const { return dlg_->Item(id); }

    UiTest::Resources r_;
    std::unique_ptr<ButtonsDialog> dlg_;
    std::map<int, std::unique_ptr<CClearButton>> buttons_;
    CStrikeCheck strike_;
    CStrikeCheck framedStrike_;
    CStrikeCheck normal_;
};

// The box of the pixels at least half covered by ink inside r.
QRect Ink(const QImage& shot, const QWidget* control, const QRect& r, std::uint32_t background, std::uint32_t ink)
{
    // An empty box united with a pixel becomes that pixel, so the first hit starts the box.
    // Without a hit it stays empty, which callers read as "no ink".
    QRect box;
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x) {
            // Counting from half coverage upwards leaves out the faint rims of smoothed glyphs.
            if (Coverage(Pixel(shot, control, QPoint(x, y)), background, ink) > 0.5)
                box |= QRect(x, y, 1, 1);
        }
    return box;
}

} // namespace

// Walks six kinds of button through six states. Each round enters a state, takes one picture,
// checks chosen pixels and leaves the state again, so that the next round starts from rest. Normal
// must stay the first state, because its pictures are the reference for the text in all others.
TEST_F(ClearButtonTest, EveryKindLooksRightInEveryState)
{
    enum class State { Normal, Hot, PressedByMouse, PressedBySpace, Focused, Disabled };
    struct Kind {
        const char* name;
        int id;
        bool image;
        bool text;
        bool transparent;
    };
    const Kind kinds[] = {
        {"image", 101, true, false, false},          {"image_text", 102, true, true, false},
        {"text", 103, false, true, false},           {"image_clear", 104, true, false, true},
        {"image_text_clear", 105, true, true, true}, {"text_clear", 106, false, true, true},
    };
    // The order counts: the normal round fills the reference pictures before any other state reads
    // them.
    const std::pair<State, const char*> states[] = {
        {State::Normal, "normal"},
        {State::Hot, "hot"},
        {State::PressedByMouse, "pressed_mouse"},
        {State::PressedBySpace, "pressed_space"},
        {State::Focused, "focused"},
        {State::Disabled, "disabled"},
    };
    const std::unique_ptr<QImage> image = Imaging::LoadResourceImage(ProgramResources(), kInfoImage, "PNG");
    ASSERT_TRUE(image);
    ASSERT_EQ(image->size(), QSize(24, 24));
    // The centre pixel of the picture serves as its mark. It must be fully opaque, as checked
    // next, or the background would shine through and change the expected colour.
    const std::uint32_t marked = Ref(image->pixel(12, 12));
    ASSERT_EQ(qAlpha(image->pixel(12, 12)), 255);
    const std::uint32_t face = GetSysColor(COLOR_BTNFACE);
    // Measured from the picture of the dialog and not looked up, so transparent buttons are
    // compared with what really surrounds them.
    const std::uint32_t dialogColour = Pixel(Grab(*dlg_), dlg_->Window(), Corner());
    std::map<int, QImage> normalShot;
    Shoot(dlg_->Window(), "clear_buttons_dialog");

    for (const auto& [state, stateName] : states) {
        for (const Kind& k : kinds) {
            SCOPED_TRACE(std::string(k.name) + " " + stateName);
            QWidget* w = W(k.id);
            // Into the state.
            switch (state) {
            case State::Normal: break;
            case State::Hot: UserInput::MouseMove(*dlg_, Inside(k.id)); break;
            case State::PressedByMouse: UserInput::MouseDown(*dlg_, Inside(k.id)); break;
            case State::PressedBySpace:
                // The key goes to the control with the focus, so this state shows the focus
                // rectangle too.
                Focus(*dlg_, k.id);
                UserInput::KeyDown(*dlg_, Qt::Key_Space);
                break;
            case State::Focused: Focus(*dlg_, k.id); break;
            case State::Disabled: w->setEnabled(false); break;
            }
            const QImage shot = Grab(*dlg_);
            Shoot(w, std::string("clear_button_") + k.name + "_" + stateName);

            const std::uint32_t base = k.transparent ? dialogColour : face;
            // The colour laid over the button and its alpha: 80 when hot or pressed by the space
            // bar, 128 when pressed by the mouse. It stays unset for normal, focused and disabled
            // buttons.
            std::optional<std::pair<std::uint32_t, int>> tint;
            if (state == State::Hot)
                tint = {{GetSysColor(COLOR_HOTLIGHT), 80}};
            else if (state == State::PressedByMouse)
                tint = {{GetSysColor(COLOR_HIGHLIGHT), 128}};
            else if (state == State::PressedBySpace)
                tint = {{GetSysColor(COLOR_HIGHLIGHT), 80}};
            // The tint lies over everything, so the expected colours of background, image and text
            // all pass through here.
            auto seen = [&](std::uint32_t under) { return tint ? Blend(under, tint->first, tint->second) : under; };

            // Column 2 is left of the focus rectangle and this row is below its bottom line, so
            // only the background and the tint can show here.
            const QPoint freePixel(2, w->height() - 3);
            EXPECT_TRUE(Near(Pixel(shot, w, freePixel), seen(base))) << "the free pixel";
            // With a tint or a transparent background this pixel would not have the plain face
            // colour.
            if (!tint && !k.transparent) {
                EXPECT_EQ(Pixel(shot, w, QPoint(1, 1)), face) << "the face starts inside the outermost pixels";
            }
            if (k.image) {
                // The image is centred, so its own pixel (12, 12) is found 12 pixels in from its
                // edge. On a button 60 wide the edge is at 18 and the mark at 30.
                const QPoint at((w->width() - 24) / 2 + 12, (w->height() - 24) / 2 + 12);
                EXPECT_TRUE(Near(Pixel(shot, w, at), seen(marked))) << "the image's centre, drawn unchanged";
            }
            // The focus rectangle's bottom edge, 3 pixels in.
            bool focusLine = false;
            // One differing pixel is enough, so a dotted line is found as well as a solid one.
            for (int x = 3; x < w->width() - 3; ++x)
                focusLine |= Pixel(shot, w, QPoint(x, w->height() - 4)) != Pixel(shot, w, freePixel);
            EXPECT_EQ(focusLine, state == State::Focused || state == State::PressedBySpace);
            // The text's ink inside the focus rectangle and left of any image, against the same
            // place of the normal look (moved by one pixel each way when pressed).
            const std::uint32_t textColour = seen(GetSysColor(COLOR_BTNTEXT));
            // Kept for each control, as the later states compare their text with it.
            if (state == State::Normal)
                normalShot[k.id] = shot;
            // Stops short of the image, or of the focus rectangle's right side when there is no
            // image. For an image button of 60 by 40 the area below covers columns 4 to 16 and
            // rows 4 to 19, the upper half only.
            const int right = k.image ? (w->width() - 24) / 2 - 1 : w->width() - 5;
            const QRect inner(4, 4, right - 4, w->height() / 2 - 4);
            if (k.text) {
                // Both ways of pressing move the text; hot and focused leave it in place.
                const int shift = state == State::PressedByMouse || state == State::PressedBySpace ? 1 : 0;
                const QRect ink = Ink(shot, w, inner, seen(base), textColour);
                // The reference area moves back by the same shift, so both areas cut the same
                // piece out of the text. Ink that starts at (10, 8) in the normal look must start
                // at (11, 9) when pressed.
                const QRect before =
                    Ink(normalShot[k.id], w, inner.translated(-shift, -shift), base, GetSysColor(COLOR_BTNTEXT));
                // Without this, two empty boxes would compare as equal and prove nothing.
                EXPECT_FALSE(before.isEmpty());
                if (state == State::Disabled)
                    EXPECT_TRUE(ink.isEmpty()) << "grey text, no black ink";
                else
                    EXPECT_EQ(ink, before.translated(shift, shift)) << "pressed text moves by (1, 1)";
            } else {
                EXPECT_TRUE(Ink(shot, w, inner, seen(base), textColour).isEmpty()) << "BS_BITMAP shows no text";
            }
            // Out of the state.
            switch (state) {
            case State::Hot: UserInput::MouseMove(*dlg_, Corner()); break;
            case State::PressedByMouse:
                // The pointer is dragged off with the button held, so the release falls outside
                // and makes no click. The last move, with no button held, brings the pointer back
                // to its resting state.
                UserInput::MouseMove(*dlg_, Corner(), MK_LBUTTON);
                UserInput::MouseUp(*dlg_, Corner());
                UserInput::MouseMove(*dlg_, Corner());
                break;
            case State::PressedBySpace:
                UserInput::KeyUp(*dlg_, Qt::Key_Space);
                // Moving the focus to OK takes the focus rectangle off the button before the next
                // round.
                W(IDOK)->setFocus();
                break;
            case State::Focused: W(IDOK)->setFocus(); break;
            case State::Disabled: w->setEnabled(true); break;
            default: break;
            }
        }
    }
}

// Button 107 is declared with a client edge, which attaching turns into WS_BORDER. The frame takes
// one pixel on each side from the client area, and its colour depends on whether the control is
// enabled.
TEST_F(ClearButtonTest, TheFrameIsOnePixelInTheTextColourOrGreyWhenDisabled)
{
    QWidget* w = W(107);
    EXPECT_EQ(buttons_[107]->Style() & WS_BORDER, WS_BORDER) << "the client edge became a frame";
    EXPECT_EQ(buttons_[107]->ExStyle() & WS_EX_CLIENTEDGE, 0u);
    EXPECT_EQ(buttons_[107]->ClientRect(), w->rect().adjusted(1, 1, -1, -1));
    for (bool enabled : {true, false}) {
        SCOPED_TRACE(enabled);
        w->setEnabled(enabled);
        const QImage shot = Grab(*dlg_);
        Shoot(w, enabled ? "clear_button_framed" : "clear_button_framed_disabled");
        const std::uint32_t frame = GetSysColor(enabled ? COLOR_WINDOWTEXT : COLOR_GRAYTEXT);
        // Two opposite corners and the middle of the left side stand for the whole frame.
        for (QPoint p : {QPoint(0, 0), QPoint(w->width() - 1, w->height() - 1), QPoint(0, w->height() / 2)})
            EXPECT_EQ(Pixel(shot, w, p), frame) << p.x() << "," << p.y();
        // A pixel inside the frame keeps the face colour in both states, so only the frame turns
        // grey.
        EXPECT_EQ(Pixel(shot, w, QPoint(2, w->height() - 3)), GetSysColor(COLOR_BTNFACE));
    }
}

// TextFormat is static, so no dialog is needed. Each row gives a style and the drawing flags
// expected from the button and from the strike check, which treat the same bits differently.
TEST(ClearButtonFormat, AlignmentBitsGiveTheTextFormat)
{
    struct Row {
        const char* name;
        std::uint32_t style;
        unsigned button;
        unsigned strike;
    };
    // BS_CENTER is BS_LEFT and BS_RIGHT together, and BS_VCENTER is BS_TOP and BS_BOTTOM, so both
    // bits must be compared or a right-aligned text would pass as centred. The button adds
    // DT_SINGLELINE unless the style is multi-line, which gives DT_WORDBREAK. The strike check
    // adds DT_SINGLELINE only with vertical centring, and drops that centring for multi-line text.
    // DT_LEFT is 0 and adds no bit.
    const Row rows[] = {
        {"no alignment bits", 0, DT_LEFT | DT_SINGLELINE, DT_LEFT},
        {"left", BS_LEFT, DT_LEFT | DT_SINGLELINE, DT_LEFT},
        {"right", BS_RIGHT, DT_RIGHT | DT_SINGLELINE, DT_RIGHT},
        {"centre needs both bits", BS_CENTER, DT_CENTER | DT_SINGLELINE, DT_CENTER},
        {"top", BS_TOP, DT_LEFT | DT_SINGLELINE, DT_LEFT},
        {"bottom", BS_BOTTOM, DT_BOTTOM | DT_SINGLELINE, DT_BOTTOM},
        {"vertical centre", BS_VCENTER, DT_VCENTER | DT_SINGLELINE, DT_VCENTER | DT_SINGLELINE},
        {"multi-line", BS_MULTILINE, DT_WORDBREAK, DT_LEFT},
        {"multi-line centred", BS_MULTILINE | BS_VCENTER | BS_CENTER, DT_CENTER | DT_VCENTER | DT_WORDBREAK, DT_CENTER},
        {"right and bottom", BS_RIGHT | BS_BOTTOM, DT_RIGHT | DT_BOTTOM | DT_SINGLELINE, DT_RIGHT | DT_BOTTOM},
    };
    for (const Row& r : rows) {
        EXPECT_EQ(CClearButton::TextFormat(r.style), r.button) << r.name;
        EXPECT_EQ(CStrikeCheck::TextFormat(r.style), r.strike) << r.name;
    }
}

// Plays each action on a push button, a strike check and a normal check box, then compares the
// notices, the hover messages and the check state. Notice and state are separate matters for the
// check boxes: Space and a release outside set the check without a notice, while Enter sends
// BN_CLICKED and leaves the check alone.
TEST_F(ClearButtonTest, ActionsNotifyTheDialogByClass)
{
    enum class Action { Click, ReleaseOutside, RightClick, Enter, Space, InAndOut };
    constexpr int kFocusCame = -1; // WM_APP + 2 with the button only: the focus came, the mouse never
    struct Row {
        const char* name;
        Action action;
        int id;
        std::vector<std::string> log;
        int hovers; // WM_APP + 2 with the button, then 0
        int check;  // -1: a push button
    };
    // Prefixes as the dialog's log writes them: the control's number and a blank.
    const std::string b = "103 ", s = "201 ", n = "202 ";
    // A push button that reports clicks as NM_CLICK does so for Enter and Space as well.
    const Row rows[] = {
        {"button click", Action::Click, 103, {b + "BN_CLICKED", b + "NM_CLICK"}, 1, -1},
        {"button released outside", Action::ReleaseOutside, 103, {}, 2, -1},
        {"button right click", Action::RightClick, 103, {b + "NM_RCLICK"}, 1, -1},
        {"button Enter", Action::Enter, 103, {b + "BN_CLICKED", b + "NM_CLICK"}, kFocusCame, -1},
        {"button space", Action::Space, 103, {b + "BN_CLICKED", b + "NM_CLICK"}, kFocusCame, -1},
        {"button in and out", Action::InAndOut, 103, {}, 2, -1},
        {"strike click", Action::Click, 201, {s + "BN_CLICKED"}, 1, 1},
        {"strike released outside", Action::ReleaseOutside, 201, {}, 2, 1},
        {"strike right click", Action::RightClick, 201, {s + "NM_RCLICK"}, 1, 0},
        {"strike Enter", Action::Enter, 201, {s + "BN_CLICKED"}, kFocusCame, 0},
        {"strike space", Action::Space, 201, {}, kFocusCame, 1},
        {"strike in and out", Action::InAndOut, 201, {}, 2, 0},
        {"normal click", Action::Click, 202, {n + "BN_CLICKED"}, 1, 1},
        {"normal released outside", Action::ReleaseOutside, 202, {}, 2, 1},
        {"normal right click", Action::RightClick, 202, {n + "NM_RCLICK"}, 1, 0},
        {"normal Enter", Action::Enter, 202, {n + "BN_CLICKED"}, kFocusCame, 0},
        {"normal space", Action::Space, 202, {}, kFocusCame, 1},
        {"normal in and out", Action::InAndOut, 202, {}, 2, 0},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        // The same controls serve all rows, so each row starts unchecked and with the focus on OK.
        strike_.SetCheck(0);
        normal_.SetCheck(0);
        W(IDOK)->setFocus();
        // Cleared only after the focus has moved, so messages caused by the preparation do not
        // count.
        dlg_->log.clear();
        dlg_->hovers.clear();
        switch (r.action) {
        case Action::Click: UserInput::Click(*dlg_, r.id); break;
        case Action::ReleaseOutside:
            UserInput::MouseMove(*dlg_, Inside(r.id));
            UserInput::MouseDown(*dlg_, Inside(r.id));
            // MK_LBUTTON says the button is still held, which makes this a drag off the control
            // and not a plain move.
            UserInput::MouseMove(*dlg_, Corner(), MK_LBUTTON);
            UserInput::MouseUp(*dlg_, Corner());
            break;
        case Action::RightClick: UserInput::MouseClick(*dlg_, Inside(r.id), UserInput::Button::Right); break;
        case Action::Enter:
            Focus(*dlg_, r.id);
            UserInput::PressEnter(*dlg_);
            break;
        case Action::Space:
            Focus(*dlg_, r.id);
            UserInput::PressKey(*dlg_, Qt::Key_Space);
            break;
        case Action::InAndOut:
            UserInput::MouseMove(*dlg_, Inside(r.id));
            UserInput::MouseMove(*dlg_, Corner());
            break;
        }
        // Ends any hovering, which gives the closing 0 after a click. In the keyboard rows the
        // pointer never left the corner, so no 0 follows there.
        UserInput::MouseMove(*dlg_, Corner());
        EXPECT_EQ(dlg_->log, r.log);
        // The message carries the address as a CClearButton, so the strike checks are converted to
        // that base before the address becomes a number.
        const std::intptr_t self =
            reinterpret_cast<std::intptr_t>(r.id == 103   ? static_cast<CClearButton*>(buttons_[103].get())
                                            : r.id == 201 ? static_cast<CClearButton*>(&strike_)
                                                          : static_cast<CClearButton*>(&normal_));
        std::vector<std::intptr_t> hovers;
        // Only the sign matters here: rows with 1 and rows with 2 both expect the button followed
        // by 0. A row with 0 would expect no message at all.
        if (r.hovers > 0)
            hovers = {self, 0};
        else if (r.hovers == kFocusCame)
            hovers = {self};
        EXPECT_EQ(dlg_->hovers, hovers);
        // Push buttons have no check state and are skipped through their -1.
        if (r.check >= 0) {
            const CStrikeCheck& box = r.id == 201 ? strike_ : normal_;
            EXPECT_EQ(box.GetCheck(), r.check);
            EXPECT_EQ(dlg_->Get<Button>(r.id).GetCheck(), r.check) << "the dialog reads the same state";
        }
    }
}

// A strike check draws no box: checked text has the strike colour, unchecked text has a line
// through it, and disabled text is grey in both cases. After the four states come the hot look, a
// change of the shared colour and the frame.
TEST_F(ClearButtonTest, StrikeCheckShowsItsStateInItsText)
{
    struct Row {
        const char* name;
        int check;
        bool enabled;
        std::uint32_t ink; // the text's colour
        bool struck;
    };
    const Row rows[] = {
        {"checked", 1, true, 0xFF8040, false},
        {"unchecked", 0, true, 0x000000, true},
        {"checked_disabled", 1, false, 0x808080, false},
        {"unchecked_disabled", 0, false, 0x808080, true},
    };
    QWidget* w = W(201);
    EXPECT_EQ(strike_.Style() & BS_TYPEMASK, BS_OWNERDRAW) << "the switch was off when it was attached";
    EXPECT_EQ(normal_.Style() & BS_TYPEMASK, BS_AUTOCHECKBOX);
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        strike_.SetCheck(r.check);
        w->setEnabled(r.enabled);
        const QImage shot = Grab(*dlg_);
        Shoot(w, std::string("strike_check_") + r.name);
        // The text sits at the top left; the strike row is the middle of its line.
        const int lineHeight = QFontMetrics(w->font()).height();
        // With a line height of 16 the strike is looked for in row 8.
        const int row = lineHeight / 2;
        const int textWidth = QFontMetrics(w->font()).horizontalAdvance(QStringLiteral("Strike me"));
        // Counts exact matches only. The strike line is solid and fills the whole text width,
        // while glyphs crossing this row reach the full colour in just some of the pixels.
        int strikeInk = 0;
        for (int x = 0; x < textWidth; ++x)
            strikeInk += Pixel(shot, w, QPoint(x, row)) == r.ink ? 1 : 0;
        if (r.struck)
            EXPECT_EQ(strikeInk, textWidth) << "every pixel of the strike row across the text";
        else
            EXPECT_LT(strikeInk, textWidth / 2) << "no line";
        // The strike row is left out, so the line itself cannot pass for glyphs.
        int inText = 0;
        for (int y = 0; y < lineHeight; ++y)
            for (int x = 0; x < textWidth; ++x)
                inText += y != row && Coverage(Pixel(shot, w, QPoint(x, y)), GetSysColor(COLOR_BTNFACE), r.ink) > 0.7;
        EXPECT_GT(inText, 10) << "glyphs in the text colour";
    }
    // The last row left the control disabled, and the hot look needs it enabled.
    w->setEnabled(true);

    // Hot: the tint's alpha is 112; a new colour shows at the next paint.
    strike_.SetCheck(1);
    // This is the same pixel as the one sampled below, near the bottom right corner and away from
    // the text: right() - 2 is column width - 3 and bottom() - 1 is row height - 2.
    UserInput::MouseMove(*dlg_, QPoint(w->geometry().right() - 2, w->geometry().bottom() - 1));
    QImage shot = Grab(*dlg_);
    Shoot(w, "strike_check_hot");
    const QPoint free(w->width() - 3, w->height() - 2);
    EXPECT_TRUE(Near(Pixel(shot, w, free), Blend(GetSysColor(COLOR_BTNFACE), GetSysColor(COLOR_HOTLIGHT), 112)));
    UserInput::MouseMove(*dlg_, Corner());
    // The colour is static, so it acts on every strike check, and no repaint is asked for here.
    // TearDown puts the old value back.
    CStrikeCheck::StrikeCheckedColor = 0x00C000;
    shot = Grab(*dlg_);
    // More than ten strongly green pixels cannot come from the face or from the old colour.
    int green = 0;
    for (int x = 0; x < w->width(); ++x)
        for (int y = 0; y < w->height(); ++y)
            green += Coverage(Pixel(shot, w, QPoint(x, y)), GetSysColor(COLOR_BTNFACE), 0x00C000) > 0.7;
    EXPECT_GT(green, 10);

    // The frame of a framed strike check, and the system look of the normal one.
    shot = Grab(*dlg_);
    Shoot(W(203), "strike_check_framed");
    // The corner pixel belongs to the frame that WS_BORDER gives control 203, here black.
    EXPECT_EQ(Pixel(shot, W(203), QPoint(0, 0)), 0u);
    Shoot(W(202), "strike_check_normal");
}

// Looks pictures up by number and type, then checks that a button without its picture falls back
// to its text without printing anything, and last that two ready-made buttons bring their own
// pictures.
TEST_F(ClearButtonTest, ImagesAreFoundByIdAndAMissingOneLeavesTheText)
{
    // 101 is the info picture; 104 and 106 are those of the close and help-book buttons made
    // below.
    for (unsigned id : {101u, 104u, 106u}) {
        const std::unique_ptr<QImage> image = Imaging::LoadResourceImage(ProgramResources(), id, "PNG");
        ASSERT_TRUE(image) << id;
        EXPECT_EQ(image->size(), QSize(24, 24));
        EXPECT_TRUE(image->hasAlphaChannel());
    }
    // An unknown number and a known number under another type both give null, since both parts
    // must match.
    EXPECT_FALSE(Imaging::LoadResourceImage(ProgramResources(), 199u, "PNG"));
    EXPECT_FALSE(Imaging::LoadResourceImage(ProgramResources(), 101u, "ICON"));
    EXPECT_NE(buttons_[101]->Image(), nullptr);

    // SetUp has already attached an object to control 204, so a second one must be refused.
    CClearButton second;
    EXPECT_FALSE(second.Attach(*dlg_, 204)) << "one class to a window";
    // Both streams are captured across the load and the painting, so a complaint from either step
    // would show.
    testing::internal::CaptureStderr();
    testing::internal::CaptureStdout();
    buttons_[204]->LoadButtonImage(ProgramResources(), 998, "PNG");
    const QImage shot = Grab(*dlg_);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(buttons_[204]->Image(), nullptr);
    // The area leaves out the outermost pixel on each side, so dark ink found inside it must be
    // the caption.
    EXPECT_FALSE(Ink(shot, W(204), QRect(1, 1, W(204)->width() - 2, W(204)->height() - 2), GetSysColor(COLOR_BTNFACE),
                     GetSysColor(COLOR_BTNTEXT))
                     .isEmpty())
        << "the text instead";
    Shoot(W(204), "clear_button_no_image");

    // The close and help-book buttons carry their own images.
    CCloseButton close;
    CHelpbookButton help;
    // Describes a control in code and not in the script; 301 and 302 are numbers the script does
    // not use. The same description serves both buttons, with only the number changed in between.
    ControlTemplate c;
    c.keyword = "CONTROL";
    c.className = "Button";
    c.id = 301;
    c.style = BS_OWNERDRAW | WS_VISIBLE | WS_CHILD;
    ASSERT_NE(close.Create(*dlg_, c, QRect(300, 200, 30, 30)), nullptr);
    c.id = 302;
    ASSERT_NE(help.Create(*dlg_, c, QRect(340, 200, 30, 30)), nullptr);
    // The numbers show that each class chose its picture itself, as the description names none.
    EXPECT_EQ(close.ImageId(), 104u);
    EXPECT_EQ(help.ImageId(), 106u);
    EXPECT_NE(close.Image(), nullptr);
    EXPECT_NE(help.Image(), nullptr);
}

// Turns the fixture's order round: the window is destroyed while its button object lives on. The
// object must notice this, and its own end afterwards must cope without a window.
TEST_F(ClearButtonTest, TheWindowCanGoFirstAndTheObjectAfter)
{
    auto button = std::make_unique<CClearButton>();
    // A second dialog from the same script, so the fixture's own dialog and buttons stay
    // untouched.
    auto d = std::make_unique<ButtonsDialog>(r_.Get());
    ASSERT_TRUE(d->Create());
    ASSERT_TRUE(button->Attach(*d, 103));
    // Makes the button hot first, so that the destruction also has a hover state to clear.
    UserInput::MouseMove(*d, d->Item(103)->geometry().center());
    d->DestroyWindow();
    EXPECT_FALSE(button->IsAttached());
    EXPECT_FALSE(button->IsHot());
    // Destroyed by hand at this point, while the dialog object still exists but its window does
    // not.
    button.reset();
}
