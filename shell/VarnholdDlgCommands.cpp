// The project commands of the main dialog: each handler hands the project, the settings and the
// help object to its command (shell/ProjectCommands.h) with this dialog as parent.
#include "shell/VarnholdDlg.h"

#include "shell/ProjectCommands.h"

#include "res/resource.h"
#include "res/shared_resids.h"
#include "ui/AppSettings.h"
#include "ui/FFBaseApp.h"
#include "ui/Help.h"
#include "ui/ui_helpers.h"

#include <QDialog>

namespace {

// Gives null when no application object is current. The help object stays owned by the
// application; callers here just pass the pointer on.
CHelp* AppHelp()
{
    CFFBaseApp* app = CFFBaseApp::Current();
    return app ? &app->Help() : nullptr;
}

} // namespace

void CVarnholdDlg::OnImport()
{
    ProjectCommands::Import(Window(), m_proj);
}
void CVarnholdDlg::OnRevert()
{
    ProjectCommands::Revert(Window(), m_proj);
}
void CVarnholdDlg::OnArchive()
{
    ProjectCommands::Archive(Window(), m_proj);
}
void CVarnholdDlg::OnClone()
{
    ProjectCommands::Clone(Window(), m_proj);
}
void CVarnholdDlg::OnPublish()
{
    ProjectCommands::Publish(Window(), m_proj);
}
void CVarnholdDlg::OnCompile()
{
    ProjectCommands::Compile(Window(), m_proj);
}

// The command takes the settings by reference, so the pointer is tested before it is dereferenced;
// with no settings set, the click does nothing. The value commands and About below follow the same
// rule.
void CVarnholdDlg::OnRun()
{
    if (m_pSettings)
        ProjectCommands::Run(Window(), m_proj, *m_pSettings);
}

void CVarnholdDlg::OnLabels()
{
    ProjectCommands::Labels(Window(), m_proj);
}

void CVarnholdDlg::OnValues()
{
    if (m_pSettings)
        ProjectCommands::Values(Window(), m_proj, *m_pSettings);
}

void CVarnholdDlg::OnRamValues()
{
    if (m_pSettings)
        ProjectCommands::RamValues(Window(), m_proj, *m_pSettings);
}

void CVarnholdDlg::OnProjectSettings()
{
    ProjectCommands::ProjectSettings(Window(), m_proj, &m_store);
}

// The current entries go out as plain infos, and the chosen ones come back through the callback.
// It captures this dialog, so the dialog must still exist when the callback runs.
void CVarnholdDlg::OnEditors()
{
    ProjectCommands::Editors(Window(), m_proj, Editors2::ToEditorInfos(m_entries),
                             [this](const std::vector<Editors2::sEditorInfo>& chosen) {
                                 // Lives to the end of the callback, so it spans the binding, the
                                 // saving and the reloading of the list.
                                 Ui::RedrawGuard redraw(Window());
                                 // Binding comes first because the bound list is used twice: it is
                                 // converted back and stored, and the dialog is loaded from it, so
                                 // both work from the same entries.
                                 std::vector<Editors2::sEditorEntry> entries = BindEditors(chosen);
                                 m_store.WriteEditors(Editors2::ToEditorInfos(entries));
                                 LoadEditorList(entries);
                             });
}

void CVarnholdDlg::OnAppSettings()
{
    if (!m_pSettings)
        return;
    // Only OK applies the background choice to this window; update() then queues a repaint.
    if (ProjectCommands::AppSettingsDialog(Window(), *m_pSettings, AppHelp()) == IDOK) {
        SetBackgroundEnabled(m_pSettings->ShowBackgroundArt);
        Window()->update();
    }
}

void CVarnholdDlg::OnAbout()
{
    if (m_pSettings)
        ProjectCommands::About(*m_pSettings, AppHelp());
}

void CVarnholdDlg::OnMinimize()
{
    ShowWindow(SW_MINIMIZE);
}
