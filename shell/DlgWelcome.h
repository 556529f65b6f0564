#pragma once

#include "shell/startup_steps.h"

#include "ui/ClearButton.h"
#include "ui/ClearStatic.h"
#include "ui/CloseButton.h"
#include "ui/DialogWithBackground.h"
#include "ui/HelpbookButton.h"

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

// What the user sees at start and after every project: the five ways in, the recent projects
// (a right click on the Open button or its text), the application settings and the About box.
// A choice stores an action and, where it needs one, a path, and ends the dialog with IDOK.
class CDlgWelcome : public CDialogWithBackground, public IWelcomeStep {
public:
    CDlgWelcome();
    ~CDlgWelcome() override;
    const char* RuntimeClassName() const override { return "CDlgWelcome"; }
    bool OnInitDialog() override;
    // Enter: acts on the control with the focus.
    void OnOK() override;

    int DoModal() override { return CDialogWithBackground::DoModal(); }
    std::string ChosenAction() const override { return m_action; }
    std::string ChosenPath() const override { return m_path; }

    // The recent menu's items as shown (shortened paths), in list order.
    const std::vector<std::string>& RecentMenuTexts() const { return m_menuTexts; }
    // The longest a menu entry may be drawn, in pixels.
    int RecentMenuWidthLimit() const;

    void OnEditRom();
    void OnNewRom();
    void OnNewAsm();
    void OnOpenProject();
    void OnUnzip();
    void OnAppSettings();
    void OnAbout();
    void ShowRecentMenu();

protected:
    void OnContextMenu(int controlId, QPoint screenPoint) override;
    void PaintForeground(Gui::Canvas& canvas, const QRect& client) override;

private:
    void LoadRecentMenu();
    void Choose(const std::string& action, const std::string& path = {});

    std::string m_action;
    std::string m_path;
    std::vector<std::string> m_recent;
    std::vector<std::string> m_menuTexts;
    std::vector<std::unique_ptr<CClearButton>> m_buttons;
    std::array<CClearStatic, 6> m_statics;
};
