/*
 * Adds the shared dialog behaviour on top of Gui::Dialog: the constructor wires the two extra
 * buttons, OnInitDialog applies the application font, and DoModal turns a standard exception into
 * a box. Help requests go to the current application object and are dropped when there is none.
 */
#include "ui/FFBaseDlg.h"

#include "ui/FFBaseApp.h"

#include "platform/ui/prompts.h"
#include "res/shared_resids.h"

#include <QDialog>
#include <QGuiApplication>

#include <exception>

CFFBaseDlg::CFFBaseDlg(int templateId, QWidget* parent, int helpId, const Gui::ResourceInstance* resources)
    : Gui::Dialog(templateId, parent, resources), m_helpId(helpId == 0 ? templateId : helpId)
{
    On(IDHELPBOOK, BN_CLICKED, [this] { OnHelpBook(); });
    On(IDCANCEL2, BN_CLICKED, [this] { OnCancel(); });
}

void CFFBaseDlg::ApplyAppFont()
{
    CFFBaseApp* app = CFFBaseApp::Current();
    QDialog* w = Window();
    if (!app || !w || !app->Fonts().Dialog())
        return;
    const QFont font = app->Fonts().Dialog()->ToQFont();
    w->setFont(font);
    // findChildren also reaches nested widgets. Each gets the font itself, since a widget with a
    // font of its own does not inherit the window's.
    for (QWidget* child : w->findChildren<QWidget*>())
        child->setFont(font);
    w->update();
}

bool CFFBaseDlg::AbortInit(const std::string& message, unsigned boxFlags)
{
    // Set before the box appears, so code running meanwhile already sees the aborted state.
    m_initAborted = true;
    EndDialog(IDABORT);
    if (!message.empty())
        Gui::Prompts::MessageBox(message, boxFlags, {}, Parent());
    return true;
}

bool CFFBaseDlg::OnInitDialog()
{
    Gui::Dialog::OnInitDialog();
    ApplyAppFont();
    return true;
}

int CFFBaseDlg::DoModal()
{
    // Cleared so that the same object can run again after an aborted start.
    m_initAborted = false;
    try {
        return Gui::Dialog::DoModal();
    } catch (const std::exception& e) {
        Gui::Prompts::MessageBox(e.what(), MB_OK, {}, Parent());
        EndDialog(IDABORT);
        return IDABORT;
    }
}

void CFFBaseDlg::OnHelpInfo(int controlId)
{
    // With control 1005 focused, F1 asks for -1 and Shift+F1 for 1005; a control id of 0 also
    // becomes -1.
    const bool shiftDown = QGuiApplication::keyboardModifiers().testFlag(Qt::ShiftModifier);
    if (CFFBaseApp* app = CFFBaseApp::Current())
        app->InvokeHelp(TemplateId(), shiftDown && controlId != 0 ? controlId : -1, GetHelpId());
}

void CFFBaseDlg::OnHelpBook()
{
    if (CFFBaseApp* app = CFFBaseApp::Current())
        app->InvokeHelp(TemplateId(), -1, GetHelpId());
}

void CFFBaseDlg::OnLButtonDown(unsigned flags, QPoint point)
{
    Gui::Dialog::OnLButtonDown(flags, point);
    StartDragMove();
}

void CFFBaseDlg::StartDragMove()
{
    DragWindow();
}
