#pragma once

#include "platform/ui/dialog.h"

#include <string>

// The base of nearly every dialog of the program: the help id, the application's dialog font,
// context help on F1 and on the help-book button, the dialog's own close button, moving the
// window by dragging anywhere on it, an orderly abort while the dialog starts, and a modal run
// that turns an escaping error into a message box and IDABORT.
class CFFBaseDlg : public Gui::Dialog {
public:
    // A help id of 0 stands for the template id. Tests pass their own resources.
    CFFBaseDlg(int templateId, QWidget* parent = nullptr, int helpId = 0,
               const Gui::ResourceInstance* resources = nullptr);

    virtual int GetHelpId() const { return m_helpId; }
    // The application's dialog font on the dialog and on every window inside it.
    virtual void ApplyAppFont();
    // Gives up while starting: the dialog ends with IDABORT, then the message (when there is one)
    // is shown in a box of the given MB_* flags. Returns true, so OnInitDialog can return its result.
    bool AbortInit(const std::string& message, unsigned boxFlags = MB_OK);
    bool InitAborted() const { return m_initAborted; }

    // The class name that messages about the dialog use: the nearest class that declares one.
    virtual const char* RuntimeClassName() const { return "CFFBaseDlg"; }

    bool OnInitDialog() override;
    int DoModal() override;

protected:
    // F1: the focused control goes to help only while Shift is held down, else -1.
    void OnHelpInfo(int controlId) override;
    // A press on the dialog itself (not on a control): the user moves the dialog by dragging
    // anywhere on it.
    void OnLButtonDown(unsigned flags, QPoint point) override;
    // The help-book button: the same request as F1, without a control.
    void OnHelpBook();
    // Hands the window to the window manager's move, as a drag on the caption would.
    virtual void StartDragMove();

    bool m_initAborted = false;

private:
    int m_helpId;
};
