#pragma once

#include "ui/ClearButton.h"
#include "ui/ClearEdit.h"
#include "ui/ClearStatic.h"
#include "ui/DialogWithBackground.h"
#include "ui/HelpbookButton.h"

#include <array>
#include <functional>
#include <string>

// Asks for everything a new ROM or assembly project needs and checks it; creates nothing. The
// "editrom" form comes with its fields filled in and, with the lock, disabled.
class CDlgCreateNewProject : public CDialogWithBackground {
public:
    explicit CDlgCreateNewProject(QWidget* parent = nullptr);
    const char* RuntimeClassName() const override { return "CDlgCreateNewProject"; }
    int GetHelpId() const override;
    bool OnInitDialog() override;
    void OnOK() override;

    std::string m_projectType; // "rom", "editrom" or "asm"; "rom" or "asm" after IDOK
    bool m_lockPresets = false;
    std::string m_parentFolder;
    std::string m_projectName;
    std::string m_prototypePath;
    std::string m_asmDllPath;
    std::string m_publishPath;
    std::string m_datFilePath;
    std::string m_additionalModulesFolder;
    bool m_defaultLabels = false;
    int m_mode = 0; // 1 ROM project, 2 assembly project

    // The program folder's default library check (tests give their own).
    std::function<bool(const std::string&)> isAsmDll;

private:
    void HideAssemblyControls();
    bool Checked(int id);
    void FocusSelect(int id);
    // Copies the edit's text into the member; an empty text shows the message and answers false.
    bool Required(int id, std::string& member, const char* message);
    bool CheckAssemblyLibrary();

    std::array<CClearStatic, 6> m_statics;
    std::array<CClearEdit, 7> m_edits;
    std::array<CClearButton, 11> m_buttons;
    CHelpbookButton m_help;
};
