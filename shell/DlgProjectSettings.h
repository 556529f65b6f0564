#pragma once

#include "ui/ClearButton.h"
#include "ui/ClearEdit.h"
#include "ui/ClearStatic.h"
#include "ui/CloseButton.h"
#include "ui/DialogWithBackground.h"
#include "ui/FontSet.h"
#include "ui/HelpbookButton.h"

#include <array>
#include <optional>
#include <string>

class CVarnholdProject;

// The settings of the open project kept in its project file: a new reversion file, the publish
// path, the additional modules folder and, for an assembly project, its library and the switch
// that quiets the library mismatch warning. OK checks every field first, then copies the new
// reversion file and saves the project file.
class CDlgProjectSettings : public CDialogWithBackground {
public:
    explicit CDlgProjectSettings(QWidget* parent = nullptr);
    const char* RuntimeClassName() const override { return "CDlgProjectSettings"; }
    bool OnInitDialog() override;
    void OnOK() override;

    CVarnholdProject* m_proj = nullptr; // borrowed from the opener

    // The library check of the Browse button and of OK (IsAsmDll unless a test replaces it).
    std::function<bool(const std::string&)> m_isAsmDll;

private:
    bool IsAsm() const;
    void HideAsmControls();
    void OnSelectRevert();
    void OnBrowsePublish();
    void OnBrowseModules();
    void OnBrowseAsmDll();
    void OnCoerce();
    bool CheckAsmDll(const std::string& library) const;
    // Shows the message in an error box and gives the edit the focus with all its text selected.
    void Refuse(int editId, const std::string& message);

    std::optional<FontSpec> m_typeFont;
    CClearStatic m_type;
    std::array<CClearStatic, 4> m_labels;
    std::array<CClearButton, 8> m_buttons;
    std::array<CClearEdit, 4> m_edits;
    CCloseButton m_close;
    CHelpbookButton m_help;
};
