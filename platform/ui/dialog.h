#pragma once

#include "platform/ui/dialog_template.h"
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

class QEventLoop;
class QWidget;

namespace Gui {

class DialogWindow;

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

    // Modeless window: built and initialised; shown when the template says WS_VISIBLE.
    bool Create(QWidget* parent = nullptr);
    void ShowWindow(int command);
    void DestroyWindow();
    bool IsWindow() const { return window_ != nullptr; }

    QDialog* Window() const;
    const DialogTemplate& Template() const { return template_; }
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

    void SetWindowText(std::string_view text);
    std::string GetWindowText() const;

    // The message map.
    void On(int id, int code, Handler handler);
    void OnRange(int first, int last, int code, std::function<void(int id)> handler);
    // Delivers a notification as the window system would; the default commands of IDOK and
    // IDCANCEL (BN_CLICKED) run OnOK and OnCancel.
    void Notify(int id, int code);
    // Runs fn under the handler rule: an exception it throws is dealt with here.
    void Guard(const std::function<void()>& fn);

    // The text of the exception that ended the last modal run, if one did.
    const std::optional<std::string>& AbortText() const { return abortText_; }

private:
    friend class DialogWindow;

    bool Build(QWidget* parent);
    void Teardown();
    void Escaped(const std::optional<std::string>& text);
    void RunModalLoop();

    int templateId_;
    QWidget* parent_;
    const ResourceInstance* resources_;
    DialogTemplate template_;
    DialogUnits units_;
    std::unique_ptr<DialogWindow> window_;
    std::vector<std::pair<int, QWidget*>> items_;
    std::map<std::pair<int, int>, Handler> handlers_;
    struct Range {
        int first, last, code;
        std::function<void(int)> handler;
    };
    std::vector<Range> ranges_;
    QEventLoop* loop_ = nullptr;
    bool modal_ = false;
    bool ended_ = false;
    bool escaped_ = false;
    int result_ = IDCANCEL;
    std::optional<std::string> abortText_;
};

} // namespace Gui
