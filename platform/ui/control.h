#pragma once

#include <QRect>

#include <cstdint>
#include <string>
#include <string_view>

class QWidget;

namespace Gui {

class Dialog;

// A template control of a dialog, addressed by its id. Wrappers are small values that live
// while the dialog's window does; they carry the operations every control has.
class Control {
public:
    // Throws std::logic_error when the dialog has no control with the id.
    Control(Dialog& dialog, int id, QWidget* widget);

    int Id() const { return id_; }
    QWidget* Widget() const { return widget_; }
    Dialog& Owner() const { return *dialog_; }
    std::uint32_t Style() const;
    std::uint32_t ExStyle() const;
    // Run-time style changes: the bits of remove are cleared, then those of add set. WS_VISIBLE
    // and WS_DISABLED show, hide, enable or disable the widget; a change of the frame styles
    // (WS_BORDER, WS_EX_CLIENTEDGE, WS_EX_STATICEDGE) gives a widget that draws its own frame the
    // new one at once (a 1-pixel plain frame for WS_BORDER).
    void ModifyStyle(std::uint32_t remove, std::uint32_t add);
    void ModifyStyleEx(std::uint32_t remove, std::uint32_t add);

    void Enable(bool on = true);
    bool IsEnabled() const;
    // SW_HIDE, SW_SHOW or SW_SHOWNORMAL.
    void ShowWindow(int command);
    // The control's own visible flag (WS_VISIBLE), whether or not the dialog is shown.
    bool IsVisible() const;
    void SetFocus();

    // The window text: a static's or button's caption, an edit's text (setting it sends EN_CHANGE),
    // a combo box's edit text or shown item.
    void SetText(std::string_view text);
    std::string GetText() const;

    // The tooltip shown while the mouse rests on the control; an empty text shows none.
    void SetToolTip(std::string_view text);
    std::string ToolTip() const;

    // Position in the dialog's client area, in pixels.
    QRect WindowRect() const;
    void MoveWindow(const QRect& r);

    // The pixels the frame styles take at each edge of the widget: 1 for WS_BORDER, 2 for
    // WS_EX_CLIENTEDGE, 1 for WS_EX_STATICEDGE, added up.
    static int FrameWidth(std::uint32_t style, std::uint32_t exStyle);

protected:
    [[noreturn]] void WrongKind(const char* kind) const;

    Dialog* dialog_;
    int id_;
    QWidget* widget_;
};

} // namespace Gui
