/*
 * Loads the application settings into controls and copies them back on OK. The constructor binds
 * clicks and selection changes to handlers; OnInitDialog fills the controls from m_pSettings and
 * decides which are shown or enabled. The values wait in the controls, and the colour in
 * m_strikeColour, until OnOK has checked the EXE path and offered the help choice to m_applyHelp.
 * The two recent-files handlers bypass this and change the settings directly.
 */
#include "shell/DlgAppSettings.h"

#include "core/path_functions.h"
#include "platform/ui/button.h"
#include "platform/ui/combo_box.h"
#include "platform/ui/edit.h"
#include "platform/ui/prompts.h"
#include "res/resource.h"
#include "res/shared_resids.h"
#include "ui/AppSettings.h"
#include "ui/file_prompts.h"
#include "ui/ui_helpers.h"

#include <QDialog>
#include <QWidget>

#include <algorithm>
#include <cstdio>

namespace {

// These ids are also positions in HelpTypeNames: 2 is "Folder" and 3 is "Web". The combo carries
// them as item data.
constexpr int kHelpNone = 0;
constexpr int kHelpFolder = 2;
constexpr int kHelpWeb = 3;

} // namespace

const std::array<const char*, 4>& CDlgAppSettings::HelpTypeNames()
{
    static const std::array<const char*, 4> names{"None", "LocalApp", "Folder", "Web"};
    return names;
}

CDlgAppSettings::CDlgAppSettings(QWidget* parent) : CDialogWithBackground(IDD_APPSETTINGS, parent)
{
    On(IDC_APPSETTINGS_BTN_RUNEXE, BN_CLICKED, [this] { OnBrowseExe(); });
    On(IDC_BUTTON_LOCALHELP, BN_CLICKED, [this] { OnBrowseHelp(); });
    On(IDC_BUTTON1, BN_CLICKED, [this] { OnClearMru(); });
    On(IDC_BUTTON2, BN_CLICKED, [this] { OnClearInvalidMru(); });
    // The background is switched and repainted at once, while ShowBackgroundArt itself is stored
    // only by OnOK.
    On(IDC_CHECK2, BN_CLICKED, [this] {
        SetBackgroundEnabled(IsChecked(IDC_CHECK2));
        Window()->update();
    });
    On(IDC_STATIC2, STN_CLICKED, [this] { OnPickColour(); });
    On(IDC_CHECK4, BN_CLICKED, [this] { UpdateStrikeAndWarn(); });
    On(IDC_CHECK7, BN_CLICKED, [this] { UpdateStrikeAndWarn(); });
    On(IDC_COMBO_HELP_TYPES, CBN_SELCHANGE, [this] { ApplyHelpTypeRule(); });
}

bool CDlgAppSettings::IsChecked(int id)
{
    return Get<Gui::Button>(id).GetCheck() == BST_CHECKED;
}

void CDlgAppSettings::SetChecked(int id, bool on)
{
    Get<Gui::Button>(id).SetCheck(on ? BST_CHECKED : BST_UNCHECKED);
}

// Help can be edited only while its rows are visible and m_applyHelp is set. Otherwise OnOK leaves
// HelpTypeId and HelpPath as they were.
bool CDlgAppSettings::HelpRowInUse() const
{
    return !m_helpRowHidden && m_applyHelp;
}

bool CDlgAppSettings::OnInitDialog()
{
    // Without settings there is nothing to load: the CDialogWithBackground step is bypassed, and
    // the dialog aborts before m_pSettings is dereferenced.
    if (!m_pSettings) {
        CFFBaseDlg::OnInitDialog();
        return AbortInit("App AppStgs editor can't be displayed:\nno app settings were specified to edit.");
    }
    CDialogWithBackground::OnInitDialog();
    if (InitAborted())
        return true;
    AppSettings& s = *m_pSettings;

    m_swatch.Attach(*this, IDC_STATIC2);
    m_helpTypes.Attach(*this, IDC_COMBO_HELP_TYPES);
    // The loop below runs to the size of m_buttons, so this list needs at least as many ids (8),
    // or it would be read past its end. The same holds for the 3 edits.
    const int buttons[] = {IDC_BUTTON_LOCALHELP,
                           IDC_APPSETTINGS_BTN_RUNEXE,
                           IDC_BUTTON1,
                           IDC_BUTTON2,
                           IDOK,
                           IDCANCEL,
                           IDC_CHECK7,
                           IDC_CHECK8};
    for (std::size_t i = 0; i < m_buttons.size(); ++i)
        m_buttons[i].Attach(*this, buttons[i]);
    const int edits[] = {IDC_EDIT_LOCALHELP, IDC_APPSETTINGS_EDIT_RUNEXE, IDC_APPSETTINGS_EDIT_PARAMS};
    for (std::size_t i = 0; i < m_edits.size(); ++i)
        m_edits[i].Attach(*this, edits[i]);
    m_close.Attach(*this, IDCANCEL2);
    m_help.Attach(*this, IDHELPBOOK);

    SetChecked(IDC_APPSET_CHECK_PROMPTONCLOSE, s.PromptOnClose);
    SetChecked(IDC_APPSET_CHECK_PURGELOGONSTARTUP, s.PurgeLogFileOnStartup);
    SetChecked(IDC_CHECK1, s.SaveHexAsUppercase);
    SetChecked(IDC_CHECK2, s.ShowBackgroundArt);
    // The box holds the opposite of the setting, and OnOK inverts it back; change both places
    // together.
    SetChecked(IDC_CHECK4, !s.DisplayStrikeChecksAsNormalCheckboxes);
    SetChecked(IDC_CHECK3, s.ForceNewLabelsForNewProjects);
    SetChecked(IDC_CHECK5, s.CompileBeforeRun);
    SetChecked(IDC_CHECK6, s.UseFileDialogToBrowseFolders);
    SetChecked(IDC_CHECK7, s.EnforceAssemblyDllCompatibility);
    SetChecked(IDC_CHECK8, s.WarnAssemblyDllCompatibility);
    // A working copy: OnPickColour changes this one, so cancelling the dialog keeps the stored
    // colour.
    m_strikeColour = s.StrikeCheckedColor;
    m_swatch.SetColor(m_strikeColour);
    Get<Gui::Edit>(IDC_APPSETTINGS_EDIT_RUNEXE).SetText(s.RunExe);
    Get<Gui::Edit>(IDC_APPSETTINGS_EDIT_PARAMS).SetText(s.RunParams);

    // Three cases: the help choice is switched off and its rows go away; a help object exists and
    // the rows are filled; or there is none, and the path controls are disabled after a message.
    if (!s.EnableHelpChoice) {
        HideHelpRows();
    } else if (m_applyHelp) {
        Gui::ComboBox combo = Get<Gui::ComboBox>(IDC_COMBO_HELP_TYPES);
        for (int id = 0; id < static_cast<int>(HelpTypeNames().size()); ++id)
            Ui::AddComboItem(combo, HelpTypeNames()[static_cast<std::size_t>(id)], id);
        // The type id is used as a list position here, so the items must stay in id order, 0 to 3.
        combo.SetCurSel(s.HelpTypeId);
        ApplyHelpTypeRule();
        Get<Gui::Edit>(IDC_EDIT_LOCALHELP).SetText(s.HelpPath);
    } else {
        Gui::Prompts::MessageBox("App Settings editor can't modify help settings:\nno settings were specified to edit.",
                                 MB_OK, {}, Window());
        Get<Gui::Control>(IDC_BUTTON_LOCALHELP).Enable(false);
        Get<Gui::Control>(IDC_EDIT_LOCALHELP).Enable(false);
    }
    // Has to follow the loading of the check boxes, because it works from their state.
    UpdateStrikeAndWarn();

    m_title.text = "App Settings";
    m_title.startColour = 0;
    m_title.endColour = 0x40FF20;
    m_title.Init(Window());
    return true;
}

// Closes the gap left by the help rows. The template's control order defines the ranges: from the
// help label up to the run-EXE label is hidden, from there through IDCANCEL moves up. With the
// help label at y 200 and the run-EXE label at y 230, dy is 30: the later controls rise by 30 and
// the window becomes 30 shorter.
void CDlgAppSettings::HideHelpRows()
{
    m_helpRowHidden = true;
    const auto& controls = Template().controls;
    std::size_t first = controls.size(), label = controls.size(), cancel = controls.size();
    for (std::size_t i = 0; i < controls.size(); ++i) {
        if (controls[i].id == IDC_APPSTGS_STATIC_HELPTYPE && first == controls.size())
            first = i;
        if (controls[i].id == IDC_APPSTGS_STATIC_EXECTORUN)
            label = i;
        if (controls[i].id == IDCANCEL)
            cancel = i;
    }
    // The ranges make sense only in the order help, run EXE, Cancel; an index still at
    // controls.size() means not found. In that case the layout stays, but m_helpRowHidden is
    // already set, so OnOK skips help all the same.
    if (first >= label || label >= cancel || cancel >= controls.size())
        return;
    const auto at = [this, &controls](std::size_t index) { return Item(controls[index].id); };
    // Taken before any control moves, since moving the label would change the distance.
    const int dy = at(label)->y() - at(first)->y();
    for (std::size_t i = first; i < label; ++i)
        at(i)->hide();
    for (std::size_t i = label; i <= cancel; ++i)
        Ui::MoveControlBy(at(i), 0, -dy);
    Ui::ShrinkControlBy(Window(), 0, dy);
}

void CDlgAppSettings::ApplyHelpTypeRule()
{
    // "Folder" allows typing and browsing, "Web" only typing, and the other two types take no
    // path, so both controls are disabled.
    const Gui::ItemData type = Ui::GetSelectedComboData(Get<Gui::ComboBox>(IDC_COMBO_HELP_TYPES));
    Get<Gui::Control>(IDC_EDIT_LOCALHELP).Enable(type == kHelpFolder || type == kHelpWeb);
    Get<Gui::Control>(IDC_BUTTON_LOCALHELP).Enable(type == kHelpFolder);
}

// The colour swatch is shown only while coloured strike checks are on. The warning box is disabled
// while compatibility is enforced, because CDlgCreateNewProject then refuses a mismatch and never
// gets to the warning.
void CDlgAppSettings::UpdateStrikeAndWarn()
{
    Get<Gui::Control>(IDC_STATIC2).ShowWindow(IsChecked(IDC_CHECK4) ? SW_SHOW : SW_HIDE);
    Get<Gui::Control>(IDC_CHECK8).Enable(!IsChecked(IDC_CHECK7));
}

void CDlgAppSettings::OnBrowseExe()
{
    const std::string current = Ui::GetControlText(Get<Gui::Edit>(IDC_APPSETTINGS_EDIT_RUNEXE));
    // A path that no longer exists is not offered as the starting point; the prompt gets an empty
    // one instead.
    const std::string chosen = PromptForNesExe(Window(), Paths::FileExists(current) ? current : std::string());
    if (chosen.empty())
        return;
    if (!Paths::FileExists(chosen)) {
        Gui::Prompts::MessageBox("Please select an existing file.", MB_OK, {}, Window());
        return;
    }
    Gui::Edit edit = Get<Gui::Edit>(IDC_APPSETTINGS_EDIT_RUNEXE);
    edit.SetText(chosen);
    edit.SetFocus();
}

void CDlgAppSettings::OnBrowseHelp()
{
    const std::string folder =
        Paths::ResolveProgramRelativePath(Ui::GetControlText(Get<Gui::Edit>(IDC_EDIT_LOCALHELP)));
    const auto chosen = PromptForOpenFilename(Window(), "*.helpconfig (TolX Help Configuration)|*.helpconfig||",
                                              "Select a .helpconfig to use its folder for Help",
                                              Paths::IsDirectory(folder) ? folder : std::string());
    // Only the folder of the picked file goes into the field. Cancelling keeps the old text.
    if (chosen.first)
        Get<Gui::Edit>(IDC_EDIT_LOCALHELP).SetText(Paths::GetDirectory(chosen.second));
}

void CDlgAppSettings::OnClearMru()
{
    if (Gui::Prompts::MessageBox("This will immediately clear all MRU entries.\nProceed?", MB_YESNO | MB_ICONQUESTION,
                                 {}, Window()) != IDYES)
        return;
    m_pSettings->MRU.clear();
    m_mruChanged = true;
    Get<Gui::Control>(IDC_BUTTON1).Enable(false);
    Get<Gui::Control>(IDC_BUTTON2).Enable(false);
    // The button just clicked is now disabled, so the focus moves to a control that is still
    // usable.
    Get<Gui::Control>(IDC_APPSET_CHECK_PROMPTONCLOSE).SetFocus();
}

void CDlgAppSettings::OnClearInvalidMru()
{
    if (Gui::Prompts::MessageBox("This will immediately remove all invalid MRU entries.\nProceed?",
                                 MB_YESNO | MB_ICONQUESTION, {}, Window()) != IDYES)
        return;
    auto& mru = m_pSettings->MRU;
    const std::size_t before = mru.size();
    // remove_if moves the existing paths to the front in their old order, and erase cuts off the
    // rest. With 5 entries of which 2 are missing, before is 5, removed is 2 and the message reads
    // "Removed 2 of 5 paths."; with none missing no message appears.
    mru.erase(std::remove_if(mru.begin(), mru.end(), [](const std::string& p) { return !Paths::FileExists(p); }),
              mru.end());
    const std::size_t removed = before - mru.size();
    if (removed == 1) {
        Gui::Prompts::MessageBox("Removed one path.", MB_OK, {}, Window());
    } else if (removed > 1) {
        char text[64];
        std::snprintf(text, sizeof text, "Removed %u of %u paths.", static_cast<unsigned>(removed),
                      static_cast<unsigned>(before));
        Gui::Prompts::MessageBox(text, MB_OK, {}, Window());
    }
    m_mruChanged = true;
    Get<Gui::Control>(IDC_BUTTON2).Enable(false);
    Get<Gui::Control>(IDC_APPSET_CHECK_PROMPTONCLOSE).SetFocus();
}

void CDlgAppSettings::OnPickColour()
{
    Gui::ColourRequest request;
    request.initial = m_strikeColour;
    const Gui::ColourAnswer answer = Gui::Prompts::Colour(request, Window());
    if (answer.result != IDOK)
        return;
    m_strikeColour = answer.colour;
    m_swatch.SetColor(m_strikeColour);
}

void CDlgAppSettings::OnOK()
{
    Gui::Edit exe = Get<Gui::Edit>(IDC_APPSETTINGS_EDIT_RUNEXE);
    const std::string runExe = Ui::GetControlText(exe);
    // An empty path is accepted. This check stands before all the stores below, so a refusal keeps
    // the dialog open, with the path selected for retyping and those settings unchanged.
    if (!runExe.empty() && !Paths::FileExists(runExe)) {
        Gui::Prompts::MessageBox("If the run EXE is specified, then the file must exist.", MB_OK | MB_ICONERROR, {},
                                 Window());
        exe.SetSel(0, -1);
        exe.SetFocus();
        return;
    }
    AppSettings& s = *m_pSettings;
    int helpType = kHelpNone;
    std::string helpPath;
    const bool helpRow = s.EnableHelpChoice && HelpRowInUse();
    if (helpRow) {
        Gui::ComboBox combo = Get<Gui::ComboBox>(IDC_COMBO_HELP_TYPES);
        // Without a selection the defaults stand: type "None" and an empty path.
        if (combo.GetCurSel() >= 0) {
            helpType = static_cast<int>(Ui::GetSelectedComboData(combo));
            helpPath = Ui::GetControlText(Get<Gui::Edit>(IDC_EDIT_LOCALHELP));
        }
        // The help object is asked before anything is stored. If it refuses and the user does not
        // confirm, the dialog stays open with the settings below untouched; if the user goes on,
        // the refused type and path are still saved with the rest.
        if (!m_applyHelp(helpType, helpPath) &&
            Gui::Prompts::MessageBox("Unable to set new help settings; continue saving anyway?",
                                     MB_OKCANCEL | MB_ICONEXCLAMATION, {}, Window()) != IDOK)
            return;
    }

    s.PromptOnClose = IsChecked(IDC_APPSET_CHECK_PROMPTONCLOSE);
    s.PurgeLogFileOnStartup = IsChecked(IDC_APPSET_CHECK_PURGELOGONSTARTUP);
    s.SaveHexAsUppercase = IsChecked(IDC_CHECK1);
    s.ShowBackgroundArt = IsChecked(IDC_CHECK2);
    s.DisplayStrikeChecksAsNormalCheckboxes = !IsChecked(IDC_CHECK4);
    s.ForceNewLabelsForNewProjects = IsChecked(IDC_CHECK3);
    s.CompileBeforeRun = IsChecked(IDC_CHECK5);
    s.UseFileDialogToBrowseFolders = IsChecked(IDC_CHECK6);
    s.EnforceAssemblyDllCompatibility = IsChecked(IDC_CHECK7);
    s.WarnAssemblyDllCompatibility = IsChecked(IDC_CHECK8);
    s.StrikeCheckedColor = m_strikeColour;
    s.RunExe = runExe;
    s.RunParams = Ui::GetControlText(Get<Gui::Edit>(IDC_APPSETTINGS_EDIT_PARAMS));
    if (helpRow) {
        s.HelpTypeId = helpType;
        s.HelpPath = helpPath;
    }
    EndDialog(IDOK);
}
