#pragma once
// The window of an open project. While it is up it holds the project file's lock (so a second
// instance keeps off it), loads the project behind a loading window, shows the project commands
// and one button per editor of the project's editor list, starts the editors, and saves the
// project's references and view settings when it closes. In edit mode it loads the project, runs
// the one named editor and ends, building no buttons and saving nothing.
//
// The generator sets the settings pointer, the project file, for the edit actions the editor name
// and for "openquit" the next action "quit", runs DoModal, and reads back the next action, the
// reload flag (it runs the dialog again while the flag is set) and whether the start was aborted.
#include "labels/EntriesLoader.h"
#include "platform/os/ProjectLock.h"
#include "project/VarnholdProject.h"
#include "shell/EditorSettingsStore.h"
#include "shell/Editors2.h"
#include "ui/ClearButton.h"
#include "ui/ClearStatic.h"
#include "ui/CloseButton.h"
#include "ui/DialogWithBackground.h"
#include "ui/DualTitle.h"
#include "ui/HelpbookButton.h"

#include <QFont>

#include <array>
#include <memory>
#include <string>
#include <vector>

class CVarnholdDlg : public CDialogWithBackground {
public:
    static constexpr int kFirstEditorId = 2000;
    static constexpr int kLastEditorId = 2100;
    static constexpr int kLockWaitMs = 2000;

    explicit CVarnholdDlg(const std::string& editorName = {}, QWidget* parent = nullptr);
    ~CVarnholdDlg() override;

    const char* RuntimeClassName() const override { return "CVarnholdDlg"; }

    std::string m_editorName;
    std::string m_projectPath;
    std::string m_nextAction;
    bool m_reload = false;

    // The lock and the editor buttons go when the window goes.
    int DoModal() override;
    bool OnInitDialog() override;
    void OnCancel() override;
    void ApplyAppFont() override;
    void PaintTitle(Gui::Canvas& canvas) override;
    std::vector<Gui::LayoutCheck::DrawnArea> DrawnAreas() const override;
    void PaintForeground(Gui::Canvas& canvas, const QRect& client) override;

    // The editor side.
    bool LoadEditorList(const std::vector<Editors2::sEditorEntry>& entries);
    void CreateEditorButtons(const std::vector<Editors2::sEditorEntry>& entries);
    void DestroyEditorButtons();
    Editors2::sEditorEntry BindEditor(const Editors2::sEditorInfo& info);
    std::vector<Editors2::sEditorEntry> BindEditors(const std::vector<Editors2::sEditorInfo>& infos);
    bool InvokeBuiltinEditor(const std::string& command, const std::string& name, const std::string& parameter);
    bool EditBuiltinEditor(const std::string& name);
    bool ShowBuiltinEditorSettings(const std::string& name, const std::string& parameter);
    void LaunchEditor(const Editors2::sEditorEntry& entry);
    void OnEditorButton(int id);
    void OnEditorButtonRClick(int id);
    bool StartEditor();

    CVarnholdProject& Project() { return m_proj; }
    const std::vector<Editors2::sEditorEntry>& Entries() const { return m_entries; }
    const std::vector<std::unique_ptr<CClearButton>>& EditorButtons() const { return m_editorButtons; }
    EditorSettingsStore& Store() { return m_store; }
    const Os::ProjectLock* Lock() const { return m_lock.get(); }

    // The project commands (VarnholdDlgCommands.cpp).
    void OnImport();
    void OnRevert();
    void OnArchive();
    void OnClone();
    void OnPublish();
    void OnCompile();
    void OnRun();
    void OnLabels();
    void OnValues();
    void OnRamValues();
    void OnProjectSettings();
    void OnEditors();
    void OnAppSettings();
    void OnAbout();
    void OnMinimize();

    // The text of the hovered button (WM_APP + 2).
    std::intptr_t OnShowDescription(std::intptr_t lParam);

private:
    void EndStart(int result);
    bool LoadProject(class CLoading& loading);
    bool LoadProjectEditors();
    void SetUpCommandButtons();
    void ArrangeRomProject();
    std::string DisplayNameOf(const std::string& name) const;
    // What a command or editor button does: its tool tip, or its editor's description.
    std::string DescriptionOf(const QWidget* button) const;
    void Release();

    CEntriesLoader m_loader;
    CVarnholdProject m_proj;
    std::vector<Editors2::sEditorEntry> m_entries;
    EditorSettingsStore m_store;
    std::unique_ptr<Os::ProjectLock> m_lock;
    CClearStatic m_frame;
    CClearStatic m_description;
    std::array<CClearButton, 14> m_commands; // the thirteen commands and About, in table order
    CHelpbookButton m_help;
    CClearButton m_minimise;
    CCloseButton m_close;
    DualTitle m_banner;
    std::vector<std::unique_ptr<CClearButton>> m_editorButtons;
    QFont m_smallFont;
    QFont m_largeFont;
};
