/*
 * Draws a flat button and turns mouse, key and focus events into notices to the owning dialog. The
 * event handlers mostly let the widget act first through Default, then update m_tracking and
 * m_hot, ask for a repaint and notify the owner. OnPaint gathers the current state and passes it
 * to DrawItem, which layers fill, image, text, tint and focus frame. Since a notice can run code
 * that takes the button away, handlers check the attachment or a QPointer before going on.
 */
#include "ui/ClearButton.h"

#include "ui/imaging_helpers.h"

#include "platform/ui/canvas.h"
#include "platform/ui/control.h"
#include "platform/ui/dialog.h"
#include "platform/ui/mouse_state.h"
#include "platform/ui/style_names.h"
#include "platform/ui/sys_colours.h"
#include "platform/ui/win_codes.h"

#include <QAbstractButton>

// The style bits of the window layer.
using namespace Gui;

CClearButton::CClearButton(unsigned imageId, std::string imageType)
    : m_imageId(imageId), m_imageType(std::move(imageType))
{}

CClearButton::~CClearButton() = default;

void CClearButton::LoadButtonImage(const Gui::ResourceInstance& resources, unsigned imageId, std::string_view imageType)
{
    m_image.reset();
    m_imageId = imageId;
    m_imageType = std::string(imageType);
    m_image = Imaging::LoadResourceImage(resources, imageId, imageType);
    Invalidate();
}

unsigned CClearButton::TextFormat(std::uint32_t style)
{
    unsigned f = 0;
    const std::uint32_t h = style & BS_CENTER;
    // BS_CENTER is the BS_LEFT and BS_RIGHT bits together, so the masked value is compared whole
    // instead of bit by bit; BS_VCENTER is built the same way. For example, BS_CENTER with
    // BS_BOTTOM and no BS_MULTILINE gives DT_CENTER, DT_BOTTOM and DT_SINGLELINE. With no
    // horizontal bits the text goes left, and with no vertical bits it stays at the top.
    f |= h == BS_CENTER ? DT_CENTER : h == BS_LEFT ? DT_LEFT : h == BS_RIGHT ? DT_RIGHT : DT_LEFT;
    const std::uint32_t v = style & BS_VCENTER;
    if (v == BS_VCENTER)
        f |= DT_VCENTER;
    else if (v == BS_BOTTOM)
        f |= DT_BOTTOM;
    f |= (style & BS_MULTILINE) ? DT_WORDBREAK : DT_SINGLELINE;
    return f;
}

void CClearButton::PreSubclassWindow()
{
    if ((Style() & 0xB) != 0 && (ExStyle() & (WS_EX_CLIENTEDGE | WS_EX_STATICEDGE))) {
        ModifyStyle(0, WS_BORDER);
        ModifyStyleEx(WS_EX_CLIENTEDGE | WS_EX_STATICEDGE, 0);
        FrameChanged();
    }
    // A default-constructed button has image id 0 and loads nothing here; its image comes from a
    // later LoadButtonImage call.
    if (m_imageId != 0 && !m_imageType.empty())
        LoadButtonImage(Gui::ProgramResources(), m_imageId, m_imageType);
}

void CClearButton::OnCreate()
{
    if (m_imageId != 0 && !m_imageType.empty())
        LoadButtonImage(Gui::ProgramResources(), m_imageId, m_imageType);
}

void CClearButton::OnDestroy()
{
    // A stale m_tracking would keep a window attached later from sending its first hover message.
    m_tracking = false;
    m_hot = false;
}

bool CClearButton::IsOwnerDrawn() const
{
    // The button type is a number within the masked bits, not a flag, so it is compared for
    // equality.
    return (Style() & BS_TYPEMASK) == BS_OWNERDRAW;
}

CClearButton::ItemState CClearButton::CurrentState() const
{
    ItemState s;
    auto* b = qobject_cast<QAbstractButton*>(Widget());
    // A widget that is no QAbstractButton counts as not pressed.
    s.pressed = b && b->isDown();
    s.disabled = !IsWindowEnabled();
    s.focused = HasFocus();
    return s;
}

bool CClearButton::OnPaint(Gui::Canvas& canvas, const QRect& client)
{
    if (!IsOwnerDrawn())
        return false;
    if (IsWindowVisible())
        DrawItem(canvas, client, CurrentState());
    // A hidden owner-drawn button also reports the painting as done, so the default look is not
    // used in its place.
    return true;
}

void CClearButton::OnNcPaint(Gui::Canvas& canvas, const QRect& window)
{
    if (!(Style() & WS_BORDER) || !IsOwnerDrawn())
        return;
    canvas.Save();
    canvas.SetHollowBrush();
    canvas.SetPen(Gui::GetSysColor(IsWindowEnabled() ? COLOR_WINDOWTEXT : COLOR_GRAYTEXT));
    canvas.Rectangle(window);
    canvas.Restore();
}

void CClearButton::DrawTint(Gui::Canvas& canvas, const QRect& client, bool pressed, int alpha) const
{
    if (pressed)
        canvas.BlendFill(client, Gui::GetSysColor(COLOR_HIGHLIGHT), alpha);
    else if (m_hot)
        canvas.BlendFill(client, Gui::GetSysColor(COLOR_HOTLIGHT), alpha);
}

void CClearButton::DrawItem(Gui::Canvas& canvas, const QRect& r, const ItemState& state)
{
    canvas.Save();
    const std::uint32_t style = Style();
    const bool transparent = (ExStyle() & WS_EX_TRANSPARENT) != 0;
    const unsigned format = TextFormat(style);
    canvas.SetTextColor(Gui::GetSysColor(COLOR_BTNTEXT));
    canvas.SetBkColor(Gui::GetSysColor(COLOR_BTNFACE));
    // The fill stays one pixel inside the client rectangle on each side. A transparent button
    // skips it and leaves the dialog's background showing.
    if (!transparent)
        canvas.FillRect(r.adjusted(1, 1, -1, -1), Gui::GetSysColor(COLOR_BTNFACE));
    bool text = true;
    if (m_image && !m_image->isNull()) {
        // The image is centred at its own size: 32 pixels in a client width of 100 start 34 from
        // the left. A larger image gets a negative offset and extends past both sides.
        canvas.DrawImage(r.left() + (r.width() - m_image->width()) / 2, r.top() + (r.height() - m_image->height()) / 2,
                         *m_image);
        // BS_BITMAP makes the image replace the caption; without it the caption is drawn over the
        // image.
        text = !(style & BS_BITMAP);
    }
    if (text) {
        QRect t = r.adjusted(1, 1, -1, -1);
        if (state.pressed)
            t.translate(1, 1);
        if (transparent)
            canvas.SetBkMode(TRANSPARENT);
        if (state.disabled)
            canvas.SetTextColor(Gui::GetSysColor(COLOR_GRAYTEXT));
        const std::string caption = Gui::Control(*Owner(), Id(), Widget()).GetText();
        // DT_VCENTER works for single-line text only, so wrapped text is measured first and moved
        // down by half the spare height. With 40 pixels available and 26 measured, it moves by 7.
        if (!(format & DT_SINGLELINE) && (format & DT_VCENTER)) {
            QRect measured = t;
            canvas.DrawText(caption, measured, format | DT_CALCRECT);
            t.translate(0, (t.height() - measured.height()) / 2);
        }
        canvas.DrawText(caption, t, format);
    }
    if (!state.disabled) {
        // This asks about the mouse buttons themselves, not state.pressed: holding the right one
        // over a hot button gives the hot-track colour at alpha 128 instead of 80. The tint goes
        // on last so that it covers image and text.
        const bool held = (Gui::MouseState::Held() & (Qt::LeftButton | Qt::RightButton)) != 0;
        DrawTint(canvas, r, state.pressed, held ? 128 : 80);
        if (state.focused)
            canvas.DrawFocusRect(r.adjusted(3, 3, -3, -3));
    }
    canvas.Restore();
}

void CClearButton::NotifyClick()
{
    if (!IsAttached())
        return;
    if (m_notifyByWmNotify) {
        Gui::NotifyInfo info;
        info.id = Id();
        info.code = NM_CLICK;
        Owner()->Notify(info);
    } else {
        Owner()->Notify(Id(), BN_CLICKED);
    }
}

bool CClearButton::OnMouseDown(Qt::MouseButton button, QPoint point)
{
    (void)point;
    Default();
    if (button == Qt::LeftButton || button == Qt::RightButton)
        Invalidate();
    return true;
}

bool CClearButton::OnMouseUp(Qt::MouseButton button, QPoint point)
{
    Default(); // a press that began on the button has reported its BN_CLICKED by now
    // The click handler run by Default may have detached the button. A release outside the client
    // area sends no notice from here.
    if (!IsAttached() || !ClientRect().contains(point))
        return true;
    if (button == Qt::LeftButton) {
        // The repaint is asked for before the notice, because the button may be gone when the
        // handler returns.
        Invalidate();
        NotifyClick();
    } else if (button == Qt::RightButton) {
        Invalidate();
        Gui::NotifyInfo info;
        info.id = Id();
        info.code = NM_RCLICK;
        Owner()->Notify(info);
    }
    return true;
}

void CClearButton::StartTracking()
{
    // The leave notice is always there to have, so tracking always starts.
    m_tracking = true;
    Invalidate();
    Owner()->SendMessage(WM_BUTTON_HOVER, 0, reinterpret_cast<std::intptr_t>(this));
}

bool CClearButton::OnMouseMove(QPoint point)
{
    Default();
    if (!IsAttached())
        return true;
    // Only the first move after a leave announces the hover; once OnMouseEnter or an earlier move
    // has set m_tracking, further moves just keep m_hot up to date. While a press holds the mouse,
    // the pointer can be outside the rectangle with tracking still on.
    if (!m_tracking)
        StartTracking();
    const bool hot = ClientRect().contains(point);
    if (hot != m_hot) {
        m_hot = hot;
        Invalidate();
    }
    return true;
}

bool CClearButton::OnMouseEnter()
{
    // Qt announces the pointer coming in; the window system's first mouse move inside does that.
    Default();
    if (!IsAttached() || m_tracking)
        return true;
    StartTracking();
    if (!m_hot) {
        m_hot = true;
        Invalidate();
    }
    return true;
}

bool CClearButton::OnMouseLeave()
{
    Default();
    if (!m_tracking && !m_hot)
        return true; // no leave was asked for
    Invalidate();
    m_tracking = false;
    m_hot = false;
    Owner()->SendMessage(WM_BUTTON_HOVER, 0, 0);
    return true;
}

// A button that reports its clicks as NM_CLICK does so for the keyboard too: Enter and Space
// activate it as they do any push button, on top of the BN_CLICKED the button sends itself.
void CClearButton::NotifyKeyClick(const QPointer<QWidget>& widget)
{
    // The QPointer turns null when the widget is deleted, so testing it first avoids reading
    // members after that.
    if (widget && IsAttached() && m_notifyByWmNotify)
        NotifyClick();
}

bool CClearButton::PreTranslateKeyDown(int qtKey, Qt::KeyboardModifiers mods)
{
    (void)mods;
    if (qtKey != Qt::Key_Return && qtKey != Qt::Key_Enter)
        return false;
    const QPointer<QWidget> widget = Widget(); // a handler may take the button away
    Owner()->Notify(Id(), BN_CLICKED);
    NotifyKeyClick(widget);
    return true;
}

bool CClearButton::OnKeyUp(int qtKey, Qt::KeyboardModifiers mods)
{
    (void)mods;
    auto* b = qobject_cast<QAbstractButton*>(Widget());
    // Space counts only if the button is down, so a release whose press went elsewhere is left to
    // the default handling.
    if (qtKey != Qt::Key_Space || !b || !b->isDown())
        return false;
    const QPointer<QWidget> widget = Widget();
    Default(); // the button's own click: released after a press, not an automatic repeat
    // b is the same widget, and the QPointer test must come before it is used. A button still down
    // has not clicked yet and sends no notice.
    if (widget && !b->isDown())
        NotifyKeyClick(widget);
    return true;
}

// The focus arriving says so as the mouse coming does, so the dialog's description of the
// button under the mouse also follows the keyboard.
bool CClearButton::OnSetFocus(QWidget* lost)
{
    Default();
    Invalidate();
    if (lost)
        lost->update();
    if (IsAttached() && !m_tracking) // under the mouse, the button has said so already
        Owner()->SendMessage(WM_BUTTON_HOVER, 0, reinterpret_cast<std::intptr_t>(this));
    return true;
}

bool CClearButton::OnKillFocus(QWidget* gaining)
{
    Default();
    Invalidate();
    if (gaining)
        gaining->update();
    return true;
}

void CClearButton::OnEnable(bool enabled)
{
    (void)enabled;
    // Being disabled greys the caption and the frame and drops the tint and focus rectangle, so a
    // change needs a repaint.
    Invalidate();
}
