#pragma once

#include "platform/ui/dialog_template.h"
#include "platform/ui/layout_check.h"
#include "platform/ui/dialog_units.h"
#include "platform/ui/resource_table.h"
#include "platform/ui/win_codes.h"

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <QDialog>
#include <QPoint>

#include <cstdint>

class QEventLoop;
class QMenuBar;
class QTimer;
class QWidget;

namespace Gui {

class Canvas;
class DialogWindow;

// What a notification carries besides its control id and code: the item and sub-item of a list
// view's click (-1 for none) and the point of a mouse notice in the control's coordinates.
struct NotifyInfo {
    int id = 0;
    int code = 0;
    int item = -1;
    int subItem = -1;
    QPoint point;
    // A kill-focus notice: the window that gains the focus (nullptr for none or another program's);
    // a set-focus notice: the window that lost it.
    QWidget* focus = nullptr;
    // What the handler answers (SetNotifyResult); 0 unless it sets one.
    std::intptr_t result = 0;
};

// A dialog built from its template in our resource scripts. Controls are found by their ids;
// handlers are bound per (control id, notification code), as in a message map, and run with the
// window system's rules: selecting or checking from code notifies nobody, setting an edit's text
// from code sends its change notice. No exception leaves a handler: in a modal run it ends the
// dialog with IDABORT and its text is shown once the window is gone; otherwise the text is shown.
//
// Owners build the object, set its inputs and call DoModal (or Create for a modeless window);
// the window exists only during the run, and a second DoModal builds it afresh.
class Dialog {
public:
    using Handler = std::function<void()>;

    explicit Dialog(int templateId, QWidget* parent = nullptr, const ResourceInstance* resources = nullptr);
    virtual ~Dialog();
    Dialog(const Dialog&) = delete;
    Dialog& operator=(const Dialog&) = delete;

    int TemplateId() const { return templateId_; }
    void SetParent(QWidget* parent) { parent_ = parent; }
    QWidget* Parent() const { return parent_; }

    // Modal run: builds the window, OnInitDialog, then the event loop (or, in a test, the driver
    // queued for the template id) until EndDialog. Returns the result given to EndDialog, IDABORT
    // after an exception, or -1 when the template cannot be found.
    virtual int DoModal();
    virtual bool OnInitDialog() { return true; }
    // The default commands of IDOK and IDCANCEL when no handler is bound to them.
    virtual void OnOK() { EndDialog(IDOK); }
    virtual void OnCancel() { EndDialog(IDCANCEL); }
    void EndDialog(int result);
    bool IsEnded() const { return ended_; }
    bool IsModal() const { return modal_; }
    // The window of the innermost modal run whose window is shown, or nullptr.
    static QWidget* ActiveModalWindow();

    // Modeless window: built and initialised; shown when the template says WS_VISIBLE.
    bool Create(QWidget* parent = nullptr);
    // Modeless popup laid over a control (an in-place editor over a list cell): built inside host,
    // frameless and hidden, placed and sized from code; it takes the focus without taking input
    // from the rest of the program, and never closes by itself. Enter and Escape reach it as IDOK
    // and IDCANCEL; ending it hides it for the next use.
    bool CreateOver(QWidget* host);
    void ShowWindow(int command);
    void DestroyWindow();
    bool IsWindow() const { return window_ != nullptr; }

    QDialog* Window() const;
    // The client area: the window itself, or below a menu bar the widget that holds the
    // controls. Paint, mouse points and control rectangles are in its coordinates.
    QWidget* ClientArea() const;
    // Where the client area lies in the window: (0, height of the menu bar), or (0, 0).
    QPoint ClientOffset() const;
    // The menu bar of a template with a MENU line, or nullptr. Its commands reach the message
    // map as (command id, 0), as a menu's WM_COMMAND does.
    QMenuBar* MenuBar() const { return menuBar_; }
    // The whole client area (0, 0, width, height), also in a window cut to fit its screen, whose
    // controls and painting then lie on a scrolled surface of this size.
    QRect ClientRect() const;
    const DialogTemplate& Template() const { return template_; }
    // The resources the template came from.
    const ResourceInstance& Resources() const { return *resources_; }
    // What OnPaint draws on the dialog's face where no control may lie (a title), for the layout
    // check of the dialog as shown.
    virtual std::vector<LayoutCheck::DrawnArea> DrawnAreas() const { return {}; }
    const DialogUnits& Units() const { return units_; }

    // The control with the id (the first one in template order), or nullptr.
    QWidget* Item(int id) const;
    // A wrapper of the control with the id: Get<Edit>(IDC_LABEL). Throws std::logic_error when
    // the dialog has no such control or it is of another kind.
    template <class T>
    T Get(int id)
    {
        return T(*this, id, Item(id));
    }
    // The template of the control with the id, or nullptr.
    const ControlTemplate* ControlTemplateOf(int id) const;
    // Creates a control while the window exists (the template's rectangle is not used: the
    // control goes to the pixel rectangle given). Returns it, or nullptr without a window.
    QWidget* AddControl(const ControlTemplate& control, const QRect& pixels);

    void SetWindowText(std::string_view text);
    std::string GetWindowText() const;

    // The message map.
    void On(int id, int code, Handler handler);
    void OnRange(int first, int last, int code, std::function<void(int id)> handler);
    // Delivers a notification as the window system would; the default commands of IDOK and
    // IDCANCEL (BN_CLICKED) run OnOK and OnCancel.
    void Notify(int id, int code);
    void Notify(const NotifyInfo& info);
    // As Notify, returning the handler's answer (for notices that ask, like UDN_DELTAPOS).
    std::intptr_t NotifyForResult(const NotifyInfo& info);
    // The notification being handled (valid inside a handler).
    const NotifyInfo& CurrentNotify() const { return current_; }
    // Inside a handler: the answer to the notice (non-zero refuses an up-down change).
    void SetNotifyResult(std::intptr_t result) { current_.result = result; }

    // Messages of the program's own numbers (WM_APP + n, registered messages), sent synchronously
    // to the handler bound to them; a message without a handler answers 0.
    using MessageHandler = std::function<std::intptr_t(std::uintptr_t wParam, std::intptr_t lParam)>;
    void OnMessage(unsigned message, MessageHandler handler);
    std::intptr_t SendMessage(unsigned message, std::uintptr_t wParam = 0, std::intptr_t lParam = 0);
    // Delivered from the event loop later; dropped when the window is gone by then.
    void PostMessage(unsigned message, std::uintptr_t wParam = 0, std::intptr_t lParam = 0);

    // Timers of the window, by id; OnTimer runs at each period while the window exists.
    void SetTimer(int id, int milliseconds);
    void KillTimer(int id);
    bool HasTimer(int id) const;
    // Runs a set timer's OnTimer now (tests drive time this way).
    void FireTimer(int id);

    // Starts moving the window with the mouse, as a drag on its caption would; false when the
    // window system cannot.
    bool DragWindow();
    // Repaints a rectangle of the client area (client pixels) without erasing it first: OnPaint
    // and the drawing layers over it run again for that rectangle only.
    void InvalidateRect(const QRect& area);
    // Runs fn under the handler rule: an exception it throws is dealt with here.
    void Guard(const std::function<void()>& fn);

    // The text of the exception that ended the last modal run, if one did.
    const std::optional<std::string>& AbortText() const { return abortText_; }

protected:
    // Messages of the dialog's own surface (not of its controls). Mouse points are in client
    // pixels; flags are MK_* of the keys and buttons held. All run under the handler rule.
    virtual void OnPaint(Canvas& canvas) { (void)canvas; }
    virtual void OnLButtonDown(unsigned flags, QPoint point) { (void)flags, (void)point; }
    virtual void OnLButtonUp(unsigned flags, QPoint point) { (void)flags, (void)point; }
    virtual void OnLButtonDblClk(unsigned flags, QPoint point) { (void)flags, (void)point; }
    virtual void OnRButtonDown(unsigned flags, QPoint point) { (void)flags, (void)point; }
    virtual void OnRButtonUp(unsigned flags, QPoint point) { (void)flags, (void)point; }
    // The second press of a right double click; a dialog that does not handle it sees a press.
    virtual void OnRButtonDblClk(unsigned flags, QPoint point) { OnRButtonDown(flags, point); }
    virtual void OnMouseMove(unsigned flags, QPoint point) { (void)flags, (void)point; }
    // delta in multiples of WHEEL_DELTA; the point is in screen pixels.
    virtual void OnMouseWheel(unsigned flags, int delta, QPoint point) { (void)flags, (void)delta, (void)point; }
    // A right click or the menu key over the dialog or one of its controls (0 for the dialog).
    virtual void OnContextMenu(int controlId, QPoint screenPoint) { (void)controlId, (void)screenPoint; }
    // F1: the id of the control that has the focus (0 for none).
    virtual void OnHelpInfo(int controlId) { (void)controlId; }
    // After the client area changed size and the controls moved by the dialog's layout.
    virtual void OnSize(int cx, int cy) { (void)cx, (void)cy; }
    virtual void OnTimer(int id) { (void)id; }
    // The dialog's own window takes or loses the keyboard focus (not its controls): the window
    // that lost it, or the one gaining it (nullptr for none). A combo box's drop-down list or a
    // context menu taking the focus for a while is no loss.
    virtual void OnSetFocus(QWidget* lost) { (void)lost; }
    virtual void OnKillFocus(QWidget* gaining) { (void)gaining; }
    // A scroll bar's action (SB_* code); pos is the thumb's place for SB_THUMBTRACK and
    // SB_THUMBPOSITION, else the bar's position. The bar does not move by itself: the handler
    // sets its position.
    virtual void OnHScroll(int code, int pos, int controlId) { (void)code, (void)pos, (void)controlId; }
    virtual void OnVScroll(int code, int pos, int controlId) { (void)code, (void)pos, (void)controlId; }

private:
    friend class DialogWindow;
    friend void DeliverScroll(Dialog& dialog, int controlId, bool vertical, int code, int pos);

    bool Build(QWidget* parent);
    void Teardown();
    // The window went with its parent (a popup inside another dialog's control).
    void WindowDestroyed(const DialogWindow* window);
    void Escaped(const std::optional<std::string>& text);
    void RunModalLoop();
    void ApplyLayout(QSize client);
    int ControlIdOf(const QWidget* w) const;

    int templateId_;
    QWidget* parent_;
    const ResourceInstance* resources_;
    DialogTemplate template_;
    DialogUnits units_;
    std::unique_ptr<DialogWindow> window_;
    QWidget* client_ = nullptr; // owned by the window; only with a menu bar
    QMenuBar* menuBar_ = nullptr;
    std::vector<std::pair<int, QWidget*>> items_;
    std::map<std::pair<int, int>, Handler> handlers_;
    struct Range {
        int first, last, code;
        std::function<void(int)> handler;
    };
    std::vector<Range> ranges_;
    std::map<unsigned, MessageHandler> messages_;
    std::map<int, QTimer*> timers_;
    std::vector<QRect> initialRects_;
    QSize initialClient_;
    NotifyInfo current_;
    QEventLoop* loop_ = nullptr;
    bool modal_ = false;
    bool ended_ = false;
    bool escaped_ = false;
    int result_ = IDCANCEL;
    std::optional<std::string> abortText_;
};

// Hands a scroll bar's action to its dialog (used by the scroll bars the dialog builds).
void DeliverScroll(Dialog& dialog, int controlId, bool vertical, int code, int pos);

} // namespace Gui
