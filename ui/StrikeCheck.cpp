/*
 * Draws a check box as coloured or struck-through text and handles its mouse and keyboard input.
 * PreSubclassWindow decides at attachment between this look and a system check box; from then on
 * GetCheck and SetCheck pick where the state lives, in m_check or in the widget. Input goes
 * through Toggle, and DrawItem reads the state back through GetCheck at each paint.
 */
#include "ui/StrikeCheck.h"

#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/control.h"
#include "platform/ui/dialog.h"
#include "platform/ui/style_names.h"
#include "platform/ui/sys_colours.h"
#include "platform/ui/win_codes.h"

#include <QAbstractButton>

// The style bits of the window layer.
using namespace Gui;

// A COLORREF holds blue above green above red, so 0xFF8040 is red 0x40, green 0x80 and blue 0xFF,
// a light blue.
std::uint32_t CStrikeCheck::StrikeCheckedColor = 0xFF8040;
bool CStrikeCheck::DisplayAsNormalCheckboxes = true;

namespace {

// Keys the dialog handles before any control would see them: moving the focus, cancelling.
bool DialogKey(int qtKey)
{
    return qtKey == Qt::Key_Tab || qtKey == Qt::Key_Backtab || qtKey == Qt::Key_Escape;
}

} // namespace

CStrikeCheck::CStrikeCheck()
{
    m_notifyByWmNotify = false;
}

void CStrikeCheck::PreSubclassWindow()
{
    // The owner-draw bit goes in before the base class's hook runs, so that hook already sees the
    // final style.
    if ((Style() & 0x2) && !DisplayAsNormalCheckboxes)
        ModifyStyle(0, BS_OWNERDRAW);
    CClearButton::PreSubclassWindow();
}

int CStrikeCheck::GetCheck() const
{
    if (!IsAttached())
        return m_check;
    if (IsOwnerDrawn())
        return m_check;
    return Gui::Button(*Owner(), Id(), Widget()).GetCheck();
}

void CStrikeCheck::SetCheck(int state)
{
    if (!IsAttached()) {
        m_check = state;
        return;
    }
    if (IsOwnerDrawn()) {
        m_check = state;
        Invalidate();
    }
    // The widget keeps the state as well, so the dialog's own reading of the box agrees.
    Gui::Button(*Owner(), Id(), Widget()).SetCheck(state);
}

void CStrikeCheck::Toggle()
{
    SetCheck(GetCheck() == BST_CHECKED ? BST_UNCHECKED : BST_CHECKED);
}

// BS_CENTER is BS_LEFT and BS_RIGHT together, and BS_VCENTER is BS_TOP and BS_BOTTOM together, so
// each masked value is compared whole. DT_VCENTER works only on a single line: BS_RIGHT with
// BS_VCENTER gives DT_RIGHT, DT_VCENTER and DT_SINGLELINE, but adding BS_MULTILINE leaves just
// DT_RIGHT.
unsigned CStrikeCheck::TextFormat(std::uint32_t style)
{
    unsigned f = 0;
    const std::uint32_t h = style & BS_CENTER;
    f |= h == BS_CENTER ? DT_CENTER : h == BS_RIGHT ? DT_RIGHT : DT_LEFT;
    const std::uint32_t v = style & BS_VCENTER;
    if (v == BS_VCENTER && !(style & BS_MULTILINE))
        f |= DT_VCENTER | DT_SINGLELINE;
    else if (v == BS_BOTTOM)
        f |= DT_BOTTOM;
    return f;
}

void CStrikeCheck::DrawItem(Gui::Canvas& canvas, const QRect& r, const ItemState& state)
{
    canvas.Save();
    const std::uint32_t style = Style();
    const bool transparent = (ExStyle() & WS_EX_TRANSPARENT) != 0;
    const unsigned format = TextFormat(style);
    canvas.SetBkColor(Gui::GetSysColor(COLOR_BTNFACE));
    if (!transparent)
        canvas.FillRect(r.adjusted(1, 1, -1, -1), Gui::GetSysColor(COLOR_BTNFACE));
    QRect t = r;
    if (state.pressed)
        t.translate(1, 1);
    const std::uint32_t oldText = canvas.GetTextColor();
    const int check = GetCheck();
    if (transparent)
        canvas.SetBkMode(TRANSPARENT);
    const std::uint32_t c = state.disabled ? 0x808080u : check == BST_CHECKED ? StrikeCheckedColor : 0x000000u;
    const std::string caption = Gui::Control(*Owner(), Id(), Widget()).GetText();
    QRect e = t;
    // This pass only measures, fitting e to the text, so the strike line below spans the words and
    // not the control.
    canvas.DrawText(caption, e, format | DT_CALCRECT);
    int oldMode = -1;
    if (!state.disabled && check == BST_CHECKED)
        oldMode = canvas.SetBkMode(TRANSPARENT);
    canvas.SetTextColor(c);
    canvas.DrawText(caption, e, format);
    canvas.SetTextColor(oldText);
    if (oldMode >= 0)
        canvas.SetBkMode(oldMode);
    // Tests the state and not the colour, so a disabled box still shows it: grey text with a line
    // is unchecked, without one checked. With top 4 and height 13 the line is at 4 + 6 = 10.
    if (check != BST_CHECKED) {
        const int m = e.top() + e.height() / 2;
        canvas.SetPen(c);
        canvas.MoveTo(e.left(), m);
        canvas.LineTo(e.left() + e.width(), m);
    }
    if (!state.disabled) {
        DrawTint(canvas, r, state.pressed, 112);
        if (state.focused)
            canvas.DrawFocusRect(t);
    }
    if ((style & WS_BORDER) || (ExStyle() & (WS_EX_CLIENTEDGE | WS_EX_STATICEDGE))) {
        canvas.SetHollowBrush();
        canvas.SetPen(state.disabled ? 0x808080u : 0x000000u);
        canvas.Rectangle(r);
    }
    canvas.Restore();
}

bool CStrikeCheck::OnMouseDown(Qt::MouseButton button, QPoint point)
{
    if (button != Qt::LeftButton)
        return CClearButton::OnMouseDown(button, point);
    // Only the focus: no capture and no pushed look.
    if (Widget())
        Widget()->setFocus(Qt::MouseFocusReason);
    return true;
}

bool CStrikeCheck::OnMouseUp(Qt::MouseButton button, QPoint point)
{
    // The state flips before the base class handles the release, so a handler it calls reads the
    // new state.
    if (button == Qt::LeftButton) {
        Toggle();
        Invalidate();
    }
    return CClearButton::OnMouseUp(button, point);
}

bool CStrikeCheck::OnKeyDown(int qtKey, Qt::KeyboardModifiers mods)
{
    (void)mods;
    // Pressing the space bar changes nothing yet; the flip waits for OnKeyUp.
    return !DialogKey(qtKey);
}

bool CStrikeCheck::OnKeyUp(int qtKey, Qt::KeyboardModifiers mods)
{
    (void)mods;
    if (DialogKey(qtKey))
        return false;
    if (qtKey == Qt::Key_Space) {
        Toggle();
        Invalidate();
    }
    return true;
}
