/*
 * Shows the open project's paths and assembly options and writes them back when OK is pressed.
 * OnInitDialog fills the controls from the project object and folds away the assembly section for
 * other project types; the browse handlers only put text into the edits. OnOK validates those
 * texts, copies a chosen reversion file, then changes the object and saves it, restoring the
 * members if saving fails. Coercing the asmtype is the exception, as it acts on the project at
 * once and does not wait for OK. The opener has to supply the project before the dialog runs.
 */
#include "shell/DlgProjectSettings.h"

#include "shell/ProjectLoader.h"

#include "core/path_functions.h"
#include "platform/os/FileSystem.h"
#include "platform/ui/button.h"
#include "platform/ui/edit.h"
#include "platform/ui/prompts.h"
#include "project/VarnholdProject.h"
#include "project/asmdll_compatibility.h"
#include "res/resource.h"
#include "res/shared_resids.h"
#include "ui/AppSettings.h"
#include "ui/FFBaseApp.h"
#include "ui/file_prompts.h"
#include "ui/ui_helpers.h"

#include <QDialog>
#include <QWidget>

#include <algorithm>
#include <cctype>

namespace {

// The controls that HideAsmControls hides. They have to lie between IDC_STATIC4 and the first
// control after IDC_EDIT1, because that stretch is what gets closed up.
constexpr int kAsmControls[] = {IDC_STATIC4, IDC_BUTTON1, IDC_EDIT1, IDC_PROJSTGS_CHECK_SUPPRESSASMWARNING,
                                IDC_PROJSTGS_BUTTON_COERCEASM};

// Works byte by byte. The unsigned char parameter matters: toupper is undefined for negative
// values, which a plain char can hold for bytes above 127.
std::string Upper(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return text;
}

} // namespace

CDlgProjectSettings::CDlgProjectSettings(QWidget* parent) : CDialogWithBackground(IDD_PROJECTSETTINGS, parent)
{
    // Kept as a replaceable callable, so the library test can be exchanged without touching the
    // dialog; CheckAsmDll is the one place here that calls it.
    m_isAsmDll = [](const std::string& library) { return IsAsmDll(library); };
    On(IDC_PROJSET_BUTTON_REVERTPATH, BN_CLICKED, [this] { OnSelectRevert(); });
    On(IDC_PROJSET_BUTTON_REVERTCLEAR, BN_CLICKED, [this] { Get<Gui::Edit>(IDC_PROJSET_EDIT_REVERTPATH).SetText(""); });
    On(IDC_PROJSET_BUTTON_PUBLISHPATH, BN_CLICKED, [this] { OnBrowsePublish(); });
    On(IDC_APPSETTINGS_BTN_ADDLMODFOLDER, BN_CLICKED, [this] { OnBrowseModules(); });
    On(IDC_BUTTON1, BN_CLICKED, [this] { OnBrowseAsmDll(); });
    On(IDC_PROJSTGS_BUTTON_COERCEASM, BN_CLICKED, [this] { OnCoerce(); });
}

bool CDlgProjectSettings::IsAsm() const
{
    return m_proj->ProjectTypeId == ProjectType::Asm;
}

// An empty path or an unset callable counts as not recognised. Testing the callable first also
// avoids the exception that calling an empty std::function throws.
bool CDlgProjectSettings::CheckAsmDll(const std::string& library) const
{
    return !library.empty() && m_isAsmDll && m_isAsmDll(library);
}

bool CDlgProjectSettings::OnInitDialog()
{
    // Without a project the dialog ends with IDABORT before the base class sets anything up, and
    // the flag records the abort.
    if (!m_proj) {
        EndDialog(IDABORT);
        m_initAborted = true;
        return true;
    }
    if (!m_pSettings)
        m_pSettings = AppSettings::Of(m_proj->ApplicationSettings);
    CDialogWithBackground::OnInitDialog();
    if (InitAborted())
        return true;

    m_type.Attach(*this, IDC_PROJSET_STATIC_PROJTYPE);
    // Each id list is matched to its array by position and the loops run to the array's size, so a
    // list must have at least as many entries as its array.
    const int labels[] = {IDC_STATIC1, IDC_STATIC2, IDC_STATIC3, IDC_STATIC4};
    for (std::size_t i = 0; i < m_labels.size(); ++i)
        m_labels[i].Attach(*this, labels[i]);
    const int buttons[] = {IDC_PROJSET_BUTTON_REVERTPATH,
                           IDC_PROJSET_BUTTON_REVERTCLEAR,
                           IDC_PROJSET_BUTTON_PUBLISHPATH,
                           IDC_APPSETTINGS_BTN_ADDLMODFOLDER,
                           IDC_BUTTON1,
                           IDOK,
                           IDCANCEL,
                           IDC_PROJSTGS_BUTTON_COERCEASM};
    for (std::size_t i = 0; i < m_buttons.size(); ++i) {
        m_buttons[i].Attach(*this, buttons[i]);
    }
    const int edits[] = {IDC_PROJSET_EDIT_REVERTPATH, IDC_EDIT2, IDC_APPSETTINGS_EDIT_ADDLMODFOLDER, IDC_EDIT1};
    for (std::size_t i = 0; i < m_edits.size(); ++i)
        m_edits[i].Attach(*this, edits[i]);
    m_close.Attach(*this, IDCANCEL2);
    m_help.Attach(*this, IDHELPBOOK);

    // The project type is shown at twice the dialog font's size. If the application has no such
    // font or scaling fails, the control's own font is doubled instead. A QFont sized in points
    // reports a pixel size of -1, so the branch doubles whichever unit is in use: 9 points become
    // 18.
    if (CFFBaseApp* app = CFFBaseApp::Current();
        app && app->Fonts().Dialog() && Ui::CreateScaledFont(*app->Fonts().Dialog(), m_typeFont, 2.0))
        Item(IDC_PROJSET_STATIC_PROJTYPE)->setFont(m_typeFont->ToQFont());
    else {
        QFont doubled = Item(IDC_PROJSET_STATIC_PROJTYPE)->font();
        if (doubled.pixelSize() > 0)
            doubled.setPixelSize(doubled.pixelSize() * 2);
        else
            doubled.setPointSizeF(doubled.pointSizeF() * 2);
        Item(IDC_PROJSET_STATIC_PROJTYPE)->setFont(doubled);
    }

    SetWindowText("Project Settings: " + m_proj->ProjectName);
    Get<Gui::Control>(IDC_PROJSET_STATIC_PROJTYPE).SetText(Upper(m_proj->ProjectTypeName) + " Project");
    Get<Gui::Edit>(IDC_EDIT2).SetText(m_proj->PublishPath);
    Get<Gui::Edit>(IDC_APPSETTINGS_EDIT_ADDLMODFOLDER).SetText(m_proj->AdditionalModulesFolder);
    if (IsAsm())
        Get<Gui::Edit>(IDC_EDIT1).SetText(m_proj->AsmDllPath);
    else
        HideAsmControls();
    // Set for every project type, even where the box is hidden, because OnOK reads it back
    // regardless; leaving it out would clear the setting of a ROM project on the next save.
    Get<Gui::Button>(IDC_PROJSTGS_CHECK_SUPPRESSASMWARNING)
        .SetCheck(m_proj->SuppressWarnOnAssemblyMismatch ? BST_CHECKED : BST_UNCHECKED);
    // Coercion is offered only while the project fails the compatibility check against its
    // library.
    if (IsAsm())
        Get<Gui::Control>(IDC_PROJSTGS_BUTTON_COERCEASM).Enable(!CheckProjectAsmDll(*m_proj).first);

    m_title.text = "Project Settings";
    m_title.startColour = 0x000000;
    m_title.endColour = 0xFF4020;
    m_title.Init(Window());
    return true;
}

// Closes the gap left by the assembly section. The distance runs from the top of IDC_STATIC4 to
// the top of the control that follows IDC_EDIT1 in the template: with tops at 200 and 260, later
// controls move up 60 and the window loses 60 in height. Template order decides what moves, so a
// control placed below the section must also come after IDC_EDIT1 in the template.
void CDlgProjectSettings::HideAsmControls()
{
    const auto& controls = Template().controls;
    const auto indexOf = [&controls](int id) {
        for (std::size_t i = 0; i < controls.size(); ++i)
            if (controls[i].id == id)
                return i;
        return controls.size();
    };
    // A missing id makes indexOf return the control count, so this bound covers both an absent
    // IDC_EDIT1 and one that is last; in either case nothing is hidden or moved.
    const std::size_t after = indexOf(IDC_EDIT1) + 1;
    if (after >= controls.size())
        return;
    const int dy = Item(controls[after].id)->y() - Item(IDC_STATIC4)->y();
    for (int id : kAsmControls)
        Get<Gui::Control>(id).ShowWindow(SW_HIDE);
    for (std::size_t i = after; i < controls.size(); ++i) {
        const int id = controls[i].id;
        // These two keep their position while the rest of the later controls move.
        if (id == IDCANCEL2 || id == IDHELPBOOK)
            continue;
        Ui::MoveControlBy(Item(id), 0, -dy);
    }
    Ui::ShrinkControlBy(Window(), 0, dy);
}

// Only fills the edit; the file is checked and copied in OnOK. Project types other than ROM and
// assembly get a message and no prompt.
void CDlgProjectSettings::OnSelectRevert()
{
    std::string filter, title;
    if (m_proj->ProjectTypeId == ProjectType::Rom) {
        filter = "DO1 ROM (*.nes)|*.nes|All files (*.*)|*.*||";
        title = "Select a clean DO1 file";
    } else if (IsAsm()) {
        filter = "Zipped Disassembly (*.zip)|*.zip|All files (*.*)|*.*||";
        title = "Select a zipped DO1 Disassembly archive";
    } else {
        Gui::Prompts::MessageBox("Project type " + m_proj->ProjectTypeName + " doesn't support reversion.",
                                 MB_OK | MB_ICONERROR, {}, Window());
        return;
    }
    const auto chosen = PromptForOpenFilename(Window(), filter, title, "");
    if (chosen.first)
        Get<Gui::Edit>(IDC_PROJSET_EDIT_REVERTPATH).SetText(chosen.second);
}

void CDlgProjectSettings::OnBrowsePublish()
{
    std::string initial = Ui::GetControlText(Get<Gui::Edit>(IDC_EDIT2));
    // A blank edit falls back to the stored path, so the prompt still starts from the project's
    // present setting.
    if (initial.empty())
        initial = m_proj->PublishPath;
    const auto chosen =
        PromptForSaveFilename(Window(), "DO1 ROM (*.nes)|*.nes||", "Select Destination ROM location", initial);
    if (chosen.first)
        Get<Gui::Edit>(IDC_EDIT2).SetText(chosen.second);
}

void CDlgProjectSettings::OnBrowseModules()
{
    std::string initial = Ui::GetControlText(Get<Gui::Edit>(IDC_APPSETTINGS_EDIT_ADDLMODFOLDER));
    if (initial.empty())
        initial = m_proj->AdditionalModulesFolder;
    const auto chosen = PromptForFolder(Window(), "Select Additional Modules Folder", initial);
    // Goes by the returned path and not the success flag: the edit changes only if that path names
    // an existing folder.
    if (!chosen.second.empty() && Paths::IsDirectory(chosen.second))
        Get<Gui::Edit>(IDC_APPSETTINGS_EDIT_ADDLMODFOLDER).SetText(chosen.second);
}

void CDlgProjectSettings::OnBrowseAsmDll()
{
    std::string initial = Ui::GetControlText(Get<Gui::Edit>(IDC_EDIT1));
    if (initial.empty())
        initial = m_proj->AsmDllPath;
    QWidget* mainWindow = Parent() ? Parent()->window() : Window();
    const auto chosen = PromptForOpenFilename(mainWindow, "Tolvane Assembly parsing DLL (*.so)|*.so||",
                                              "Locate Tolvane assembly DLL", initial);
    if (!chosen.first)
        return;
    // A library that fails the test leaves the edit as it was. OnOK tests again, since a path can
    // also be typed in.
    if (CheckAsmDll(chosen.second))
        Get<Gui::Edit>(IDC_EDIT1).SetText(chosen.second);
    else
        Gui::Prompts::MessageBox("The selected DLL is not suported.", MB_OK, {}, Window());
}

// Works on the project object, so a library path just typed into the edit is not passed along.
// Cancel is the default button, which keeps a stray Enter from starting the change.
void CDlgProjectSettings::OnCoerce()
{
    if (Gui::Prompts::MessageBox(
            "Do want to try to coerce the assembly's asmtype to match the ASM DLL's?\n"
            "This does ***NOT*** change the assembly source, just the asmtype stored in it.\n"
            "If successful, it eliminates the compatibility warnings, but the source might still be incompatible. "
            "This feature is mostly used bringing in projects from older assembly versions.",
            MB_OKCANCEL | MB_ICONERROR | MB_DEFBUTTON2, {}, Window()) != IDOK)
        return;
    const auto coerced = CoerceProjectAsmType(*m_proj);
    if (!coerced.first) {
        Gui::Prompts::MessageBox(coerced.second, MB_OK, {}, Window());
        return;
    }
    // A coercion that reports success is checked again, and this second result decides both the
    // message and whether the button stays enabled for another try.
    const auto check = CheckProjectAsmDll(*m_proj);
    Get<Gui::Control>(IDC_PROJSTGS_BUTTON_COERCEASM).Enable(!check.first);
    Gui::Prompts::MessageBox(check.first
                                 ? std::string("Succeeded.")
                                 : "Coercion apparently failed despite returning no initial errors: " + check.second,
                             MB_OK, {}, Window());
}

// Selects the whole text and moves the focus there, so typing replaces the refused entry. OnOK
// returns this call's void result to report and leave in one statement.
void CDlgProjectSettings::Refuse(int editId, const std::string& message)
{
    Gui::Prompts::MessageBox(message, MB_OK | MB_ICONERROR, {}, Window());
    Gui::Edit edit = Get<Gui::Edit>(editId);
    edit.SetSel(0, -1);
    edit.SetFocus();
}

void CDlgProjectSettings::OnOK()
{
    const std::string revert = Ui::GetControlText(Get<Gui::Edit>(IDC_PROJSET_EDIT_REVERTPATH));
    const std::string modules = Ui::GetControlText(Get<Gui::Edit>(IDC_APPSETTINGS_EDIT_ADDLMODFOLDER));
    const std::string publish = Ui::GetControlText(Get<Gui::Edit>(IDC_EDIT2));
    const std::string library = Ui::GetControlText(Get<Gui::Edit>(IDC_EDIT1));

    // Empty reversion, modules and publish fields are accepted; a filled one must point to
    // something that exists, which for the publish path means its folder and not the file itself.
    if (!revert.empty() && !Paths::FileExists(revert))
        return Refuse(IDC_PROJSET_EDIT_REVERTPATH, "If the reversion file is specified, then it must exist.");
    if (!modules.empty() && !Paths::IsDirectory(modules))
        return Refuse(IDC_APPSETTINGS_EDIT_ADDLMODFOLDER,
                      "If the additional modules folder is specified, then the folder must exist.");
    // A bare file name has no folder part to test.
    const std::string publishFolder =
        publish.find('/') == std::string::npos ? std::string() : Paths::GetDirectory(publish);
    if (!publishFolder.empty() && !Paths::IsDirectory(publishFolder))
        return Refuse(IDC_EDIT2, "If the publish path folder is specified, then the folder must exist.");
    if (IsAsm()) {
        if (!library.empty() && !Paths::FileExists(library))
            return Refuse(IDC_EDIT1, "The assembly DLL must exist.");
        // An assembly project cannot be saved without a library: an empty path passes the
        // existence test above but is refused here.
        if (!CheckAsmDll(library))
            return Refuse(IDC_EDIT1, "The specified DLL is not recognized as an DO1 assembly DLL.");
        // Confirmation and the loader's check apply only when one library replaces a different
        // one. A project that had none takes its first library without being asked.
        if (!m_proj->AsmDllPath.empty() && m_proj->AsmDllPath != library) {
            if (Gui::Prompts::MessageBox("Are you sure you want to change the assembly DLL from\n" +
                                             m_proj->AsmDllPath + "\nto\n" + library + "?",
                                         MB_OKCANCEL | MB_ICONQUESTION, {}, Window()) != IDOK) {
                Get<Gui::Control>(IDC_EDIT1).SetFocus();
                return;
            }
            const auto checked = ProjectLoader::CheckAsmDll(*m_proj, library);
            // The loader can return a text along with success, so the message is shown first and
            // the flag alone decides whether saving goes on.
            if (!checked.second.empty())
                Gui::Prompts::MessageBox(checked.second, MB_OK, {}, Window());
            if (!checked.first) {
                Get<Gui::Control>(IDC_EDIT1).SetFocus();
                return;
            }
        }
    }

    // The project's own reversion file chosen again is nothing to import: a copy onto itself
    // would be refused anyway.
    if (!revert.empty() && !Os::SameFile(revert, m_proj->RevertPath) && !Paths::FileCopy(revert, m_proj->RevertPath)) {
        if (Gui::Prompts::MessageBox("The reversion file copuld not be updated.\n"
                                     "Continue saving the other project settings?",
                                     MB_OKCANCEL | MB_ICONQUESTION, {}, Window()) != IDOK)
            return;
    }

    // A project file that cannot be written keeps the dialog open and the project object as it was.
    const bool oldSuppress = m_proj->SuppressWarnOnAssemblyMismatch;
    const std::string oldPublish = m_proj->PublishPath, oldModules = m_proj->AdditionalModulesFolder,
                      oldLibrary = m_proj->AsmDllPath;
    m_proj->SuppressWarnOnAssemblyMismatch =
        Get<Gui::Button>(IDC_PROJSTGS_CHECK_SUPPRESSASMWARNING).GetCheck() == BST_CHECKED;
    m_proj->PublishPath = publish;
    m_proj->AdditionalModulesFolder = modules;
    // A project that is not assembly gets an empty library path, since its hidden edit was never
    // filled.
    m_proj->AsmDllPath = IsAsm() ? library : std::string();
    std::string failure;
    // The new values must already be in the object, as both saves are called on it and take no
    // arguments. One failure arrives as an exception and the other as a false result; both end up
    // in the same text.
    try {
        m_proj->SaveSettings();
        if (!m_proj->SaveRefPaths())
            failure = "Unable to save the project's paths to '" + m_proj->ProjectPath + "'.";
    } catch (const std::exception& e) {
        failure = e.what();
    }
    // Puts back all four members changed above, so the object does not keep settings that were
    // reported as unsaved. The edits keep the user's entries for another attempt.
    if (!failure.empty()) {
        m_proj->SuppressWarnOnAssemblyMismatch = oldSuppress;
        m_proj->PublishPath = oldPublish;
        m_proj->AdditionalModulesFolder = oldModules;
        m_proj->AsmDllPath = oldLibrary;
        Gui::Prompts::MessageBox(failure, MB_OK | MB_ICONERROR, {}, Window());
        return;
    }
    EndDialog(IDOK);
}
