#pragma once

#include "ui/ClearButton.h"
#include "ui/ClearComboBox.h"
#include "ui/ClearEdit.h"
#include "ui/CloseButton.h"
#include "ui/ColorStatic.h"
#include "ui/DialogWithBackground.h"
#include "ui/HelpbookButton.h"

#include <array>
#include <cstdint>
#include <functional>
#include <string>

// Edits the application settings it is given, in place: prompts, the emulator command, the look
// of strike-out check boxes, labels of new projects, compile-before-run, the folder browser, the
// assembly-library switches, the help source and the recent-files list. OK stores the controls
// into the settings; the caller writes the file. The two recent-files buttons change the settings
// at once, even when the dialog is cancelled afterwards (RecentFilesChanged tells the caller).
class CDlgAppSettings : public CDialogWithBackground {
public:
    // The application's help object as the dialog uses it: new help settings are applied through
    // it (false: refused). Null when there is no help object.
    using ApplyHelp = std::function<bool(int typeId, const std::string& path)>;

    explicit CDlgAppSettings(QWidget* parent = nullptr);
    const char* RuntimeClassName() const override { return "CDlgAppSettings"; }
    bool OnInitDialog() override;
    void OnOK() override;

    ApplyHelp m_applyHelp;
    bool RecentFilesChanged() const { return m_mruChanged; }

    // The names of the help types 0 to 3, in id order.
    static const std::array<const char*, 4>& HelpTypeNames();

private:
    bool IsChecked(int id);
    void SetChecked(int id, bool on);
    void HideHelpRows();
    void ApplyHelpTypeRule();
    void OnBrowseExe();
    void OnBrowseHelp();
    void OnClearMru();
    void OnClearInvalidMru();
    void OnPickColour();
    void UpdateStrikeAndWarn();
    bool HelpRowInUse() const;

    bool m_mruChanged = false;
    bool m_helpRowHidden = false;
    std::uint32_t m_strikeColour = 0;
    CColorStatic m_swatch;
    CClearComboBox m_helpTypes;
    std::array<CClearButton, 8> m_buttons;
    std::array<CClearEdit, 3> m_edits;
    CCloseButton m_close;
    CHelpbookButton m_help;
};
