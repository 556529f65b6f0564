/*
 * Collects and checks what is needed to create a ROM or assembly project, leaving the answers in
 * members for the caller; it creates nothing itself. OnInitDialog turns m_projectType into m_mode,
 * fills and locks presets, removes the assembly rows for a ROM and binds the browse buttons. OnOK
 * reads the fields back one after another and stops at the first bad one with the dialog still
 * open. For assembly projects it also calls CheckAssemblyLibrary, which relies on m_prototypePath
 * having been read already.
 */
#include "shell/DlgCreateNewProject.h"

#include "shell/ProjectCreator.h"

#include "core/path_functions.h"
#include "platform/ui/button.h"
#include "platform/ui/edit.h"
#include "platform/ui/prompts.h"
#include "project/asmdll_compatibility.h"
#include "res/resource.h"
#include "res/shared_resids.h"
#include "ui/AppSettings.h"
#include "ui/file_prompts.h"
#include "ui/ui_helpers.h"

#include <QWidget>

namespace {

// The three lists drive the attach loops in OnInitDialog: entry i goes to element i of m_statics,
// m_edits or m_buttons, so a list must not grow beyond its member array.
constexpr int kStatics[] = {IDC_STATIC5, IDC_STATIC4, IDC_NEWASM_STATIC_ZIPARCHIVE,
                            IDC_STATIC1, IDC_STATIC3, IDC_STATIC2};
constexpr int kEdits[] = {IDC_NEWASM_EDIT_PARENTFOLDER, IDC_NEWASM_EDIT_PROJECTNAME, IDC_NEWASM_EDIT_ZIPARCHIVE,
                          IDC_NEWASM_EDIT_ASMDLL,       IDC_NEWASM_EDIT_DATFILE,     IDC_EDIT1,
                          IDC_NEWASM_EDIT_PUBLISH};
constexpr int kButtons[] = {IDC_NEWASM_BUTTON_PARENTFOLDER,
                            IDC_NEWASM_BUTTON_ZIPARCHIVE,
                            IDC_CHECK2,
                            IDC_BUTTON1,
                            IDC_CHECK1,
                            IDC_NEWASM_CHECK_IMPORTDAT,
                            IDC_NEWASM_BUTTON_IMPORTDAT,
                            IDC_BUTTON2,
                            IDC_NEWASM_BUTTON_PUBLISH,
                            IDOK,
                            IDCANCEL};

} // namespace

CDlgCreateNewProject::CDlgCreateNewProject(QWidget* parent) : CDialogWithBackground(IDD_DLG_NEWASM, parent) {}

// Mode 2 is an assembly project; every other mode gets the ROM topic.
int CDlgCreateNewProject::GetHelpId() const
{
    return m_mode == 2 ? IDD_DLG_NEWASM : IDD_DLG_NEWROM;
}

bool CDlgCreateNewProject::Checked(int id)
{
    return Get<Gui::Button>(id).GetCheck() == BST_CHECKED;
}

// Selects the whole text, so that typing replaces the rejected value.
void CDlgCreateNewProject::FocusSelect(int id)
{
    auto edit = Get<Gui::Edit>(id);
    edit.SetFocus();
    edit.SetSel(0, -1);
}

bool CDlgCreateNewProject::OnInitDialog()
{
    CDialogWithBackground::OnInitDialog();
    if (InitAborted())
        return true;
    for (std::size_t i = 0; i < std::size(kStatics); ++i)
        m_statics[i].Attach(*this, kStatics[i]);
    for (std::size_t i = 0; i < std::size(kEdits); ++i)
        m_edits[i].Attach(*this, kEdits[i]);
    for (std::size_t i = 0; i < std::size(kButtons); ++i)
        m_buttons[i].Attach(*this, kButtons[i]);
    m_help.Attach(*this, IDHELPBOOK);

    std::string title, label;
    // "editrom" differs from "rom" only in the title. It is folded into "rom" here, so later code
    // has to tell apart just two types.
    if (m_projectType == "rom" || m_projectType == "editrom") {
        SetWindowText("New ROM Project");
        label = "Prototype ROM (also used to revert the ROM to an initial clean state)";
        title = m_projectType == "editrom" ? "Edit ROM" : "New ROM Project";
        m_projectType = "rom";
        m_mode = 1;
    } else if (m_projectType == "asm") {
        SetWindowText("New Assembly Project");
        label = "Prototype assembly archive (also used to revert the source to an initial clean state)";
        title = "New Assembly Project";
        m_mode = 2;
    } else {
        // An unknown type ends the dialog before any preset is shown or handler bound.
        m_mode = 0;
        return AbortInit("Unrecognized project type '" + m_projectType + "' cannot be created.", MB_OK | MB_ICONERROR);
    }

    Get<Gui::Button>(IDC_CHECK1).SetCheck(m_defaultLabels ? BST_CHECKED : BST_UNCHECKED);
    Get<Gui::Control>(IDC_NEWASM_STATIC_ZIPARCHIVE).SetText(label);
    // A remembered prototype that has disappeared is not filled in.
    if (Paths::FileExists(m_prototypePath))
        Get<Gui::Edit>(IDC_NEWASM_EDIT_ZIPARCHIVE).SetText(m_prototypePath);
    // The program's own library is the default, so the edit and browse button for another one
    // start disabled. The IDC_CHECK2 handler below keeps the three in step.
    Get<Gui::Button>(IDC_CHECK2).SetCheck(BST_CHECKED);
    Get<Gui::Control>(IDC_BUTTON1).Enable(false);
    Get<Gui::Control>(IDC_NEWASM_EDIT_ASMDLL).Enable(false);

    if (m_lockPresets) {
        // Shows a preset and disables its edit together with the label and browse button that
        // belong to it. An empty preset leaves its field open for the user. OnOK reads locked
        // fields like the others, so the text has to be set even though it cannot be edited.
        const auto lock = [this](const std::string& preset, int edit, std::initializer_list<int> others) {
            if (preset.empty())
                return;
            Get<Gui::Edit>(edit).SetText(preset);
            Get<Gui::Control>(edit).Enable(false);
            for (int id : others)
                Get<Gui::Control>(id).Enable(false);
        };
        lock(m_parentFolder, IDC_NEWASM_EDIT_PARENTFOLDER, {IDC_STATIC5, IDC_NEWASM_BUTTON_PARENTFOLDER});
        lock(m_projectName, IDC_NEWASM_EDIT_PROJECTNAME, {IDC_STATIC4});
        lock(m_prototypePath, IDC_NEWASM_EDIT_ZIPARCHIVE, {IDC_NEWASM_STATIC_ZIPARCHIVE, IDC_NEWASM_BUTTON_ZIPARCHIVE});
        lock(m_publishPath, IDC_NEWASM_EDIT_PUBLISH, {IDC_STATIC2, IDC_NEWASM_BUTTON_PUBLISH});
    }
    m_title.Init(Window());
    m_title.text = title;
    m_title.startColour = 0x000000;
    m_title.endColour = 0xFF4020;
    // Runs once the controls are attached and m_mode is known; an assembly project keeps the full
    // layout.
    if (m_mode == 1)
        HideAssemblyControls();

    QWidget* w = Window();
    On(IDC_NEWASM_BUTTON_PARENTFOLDER, BN_CLICKED, [this, w] {
        const auto r = PromptForFolder(w, "Select parent folder for the new project.", "");
        if (!r.second.empty())
            Get<Gui::Edit>(IDC_NEWASM_EDIT_PARENTFOLDER).SetText(r.second);
    });
    On(IDC_NEWASM_BUTTON_ZIPARCHIVE, BN_CLICKED, [this, w] {
        // The same field takes a ROM image in mode 1 and a zipped disassembly in mode 2, hence the
        // two filters.
        const auto r = m_mode == 1 ? PromptForOpenFilename(w, "DO1 ROM (*.nes)|*.nes|All files (*.*)|*.*||",
                                                           "Select a clean DO1 file", "")
                                   : PromptForOpenFilename(w, "Zipped Disassembly (*.zip)|*.zip|All files (*.*)|*.*||",
                                                           "Select a zipped DO1 Disassembly archive", "");
        if (r.first && !r.second.empty())
            Get<Gui::Edit>(IDC_NEWASM_EDIT_ZIPARCHIVE).SetText(r.second);
    });
    On(IDC_NEWASM_BUTTON_PUBLISH, BN_CLICKED, [this, w] {
        const auto r = PromptForSaveFilename(w, "DO1 ROM (*.nes)|*.nes||", "Select Destination ROM location", "");
        if (r.first && !r.second.empty())
            Get<Gui::Edit>(IDC_NEWASM_EDIT_PUBLISH).SetText(r.second);
    });
    On(IDC_NEWASM_BUTTON_IMPORTDAT, BN_CLICKED, [this, w] {
        const auto r = PromptForOpenFilename(w, "Varnhold DAT files (Varnhold*.dat)|Varnhold*.dat||",
                                             "Import a Varnhold DAT file", "");
        if (r.first && !r.second.empty())
            Get<Gui::Edit>(IDC_NEWASM_EDIT_DATFILE).SetText(r.second);
    });
    On(IDC_BUTTON2, BN_CLICKED, [this, w] {
        const auto r = PromptForFolder(w, "Select additonal modules folder for the new project.", "");
        if (!r.second.empty())
            Get<Gui::Edit>(IDC_EDIT1).SetText(r.second);
    });
    On(IDC_BUTTON1, BN_CLICKED, [this, w] {
        // The answer has three outcomes: true with a path fills the field, false with a text shows
        // that text as a message, and false with an empty text does nothing.
        const auto r = PromptForAsmDll(w, "", isAsmDll);
        if (r.first && !r.second.empty())
            Get<Gui::Edit>(IDC_NEWASM_EDIT_ASMDLL).SetText(r.second);
        else if (!r.first && !r.second.empty())
            Gui::Prompts::MessageBox(r.second, MB_OK);
    });
    On(IDC_NEWASM_CHECK_IMPORTDAT, BN_CLICKED, [this] {
        const bool on = Checked(IDC_NEWASM_CHECK_IMPORTDAT);
        Get<Gui::Control>(IDC_NEWASM_EDIT_DATFILE).Enable(on);
        Get<Gui::Control>(IDC_NEWASM_BUTTON_IMPORTDAT).Enable(on);
    });
    // Checked means the program's own library, so the custom path is enabled only while the box is
    // clear.
    On(IDC_CHECK2, BN_CLICKED, [this] {
        const bool on = !Checked(IDC_CHECK2);
        Get<Gui::Control>(IDC_BUTTON1).Enable(on);
        Get<Gui::Control>(IDC_NEWASM_EDIT_ASMDLL).Enable(on);
    });
    return true;
}

// Takes the assembly library rows out for a ROM project and closes the gap. With IDC_STATIC1 at
// top 120 and IDC_CHECK1 at top 180, dy is 60: the controls after the library edit rise by 60, and
// a dialog 400 high becomes 340.
void CDlgCreateNewProject::HideAssemblyControls()
{
    // Must be measured first: IDC_CHECK1 may be moved by the loop below.
    const int dy = Get<Gui::Control>(IDC_CHECK1).WindowRect().top() - Get<Gui::Control>(IDC_STATIC1).WindowRect().top();
    for (int id : {IDC_STATIC1, IDC_BUTTON1, IDC_CHECK2, IDC_NEWASM_EDIT_ASMDLL})
        Get<Gui::Control>(id).ShowWindow(SW_HIDE);
    // Template order decides what moves. The flag is set after the test, so the library edit
    // itself stays put and only controls listed behind it move; the help button keeps its place.
    bool after = false;
    for (const auto& control : Template().controls) {
        if (after && control.id != IDHELPBOOK)
            if (QWidget* item = Item(control.id))
                Ui::MoveControlBy(item, 0, -dy);
        if (control.id == IDC_NEWASM_EDIT_ASMDLL)
            after = true;
    }
    // The dialog has a fixed size, which a plain resize would not change.
    QWidget* w = Window();
    // Equal minimum and maximum sizes mark a fixed-size window, whose limits have to change along
    // with its height.
    if (w->minimumSize() == w->maximumSize())
        w->setFixedSize(w->width(), w->height() - dy);
    else
        Ui::ShrinkControlBy(w, 0, dy);
}

// Stores the field's text in the member even when it is empty, so a failed try overwrites the
// earlier value. On failure the message is shown, the field gets the focus, and false tells OnOK
// to stop.
bool CDlgCreateNewProject::Required(int id, std::string& member, const char* message)
{
    member = Ui::GetControlText(Get<Gui::Edit>(id));
    if (!member.empty())
        return true;
    Gui::Prompts::MessageBox(message, MB_OK | MB_ICONERROR);
    FocusSelect(id);
    return false;
}

// Picks the library, then tests in order that it exists, that it is an assembly library and that
// it suits the prototype archive. A text in message means refusal; m_asmDllPath is set only when
// none of the tests refused.
bool CDlgCreateNewProject::CheckAssemblyLibrary()
{
    const bool fromProgram = Checked(IDC_CHECK2);
    const std::string library =
        fromProgram
            ? Paths::Combine({Paths::GetProgramFolder(), Ui::LoadStringResource(IDS_ASMDLL_DEFAULT, "tidewell.so")})
            : Ui::GetControlText(Get<Gui::Edit>(IDC_NEWASM_EDIT_ASMDLL));
    // After a refusal the focus goes to the control that chose the library, because the path edit
    // is disabled while the box is checked.
    const int focus = fromProgram ? IDC_CHECK2 : IDC_NEWASM_EDIT_ASMDLL;
    std::string message;
    if (!Paths::FileExists(library)) {
        message = "Cannot find the assembly DLL file " + library;
    } else if (!(isAsmDll ? isAsmDll(library) : IsAsmDll(library))) {
        message = "The specified file\n(" + library + ")\nis not recognized as an DO1 assembly DLL.";
    } else {
        const auto check = CheckAsmArchiveCompatibility(m_prototypePath, library);
        if (!check.first) {
            // Enforcing wins over warning: a mismatch is refused if enforced, otherwise reported
            // and accepted if warnings are on, and accepted silently if both are off. The warning
            // leaves message empty, which lets the method go on to success.
            if (m_pSettings->EnforceAssemblyDllCompatibility)
                message =
                    "The specified assembly DLL and clean disassembly ZIP are not compatible:\n" + check.second + ".";
            else if (m_pSettings->WarnAssemblyDllCompatibility)
                Gui::Prompts::MessageBox("Warning:\n" + check.second +
                                             "\n\nYou can suppress this warning either app-wide (App Settings)\n"
                                             "or per-project (Project Settings).",
                                         MB_OK);
        }
    }
    if (!message.empty()) {
        Gui::Prompts::MessageBox(message, MB_OK);
        Get<Gui::Control>(focus).SetFocus();
        return false;
    }
    m_asmDllPath = library;
    return true;
}

void CDlgCreateNewProject::OnOK()
{
    if (!Required(IDC_NEWASM_EDIT_PARENTFOLDER, m_parentFolder, "A parent folder is required."))
        return;
    if (!Required(IDC_NEWASM_EDIT_PROJECTNAME, m_projectName, "A project must have a name."))
        return;
    // The name becomes a path component: it must not lead out of the parent folder.
    if (const std::string bad = ProjectCreator::CheckProjectName(m_projectName); !bad.empty()) {
        Gui::Prompts::MessageBox(bad, MB_OK | MB_ICONERROR);
        FocusSelect(IDC_NEWASM_EDIT_PROJECTNAME);
        return;
    }
    const std::string folder = Paths::Combine({m_parentFolder, m_projectName});
    // Checked only after the name has passed, since the name is part of the path tested here.
    if (Paths::DirExists(folder)) {
        Gui::Prompts::MessageBox(
            "To avoid accidental overwrites,\nyou cannot create a project in an existing project folder\n'" + folder +
                "'",
            MB_OK | MB_ICONERROR);
        FocusSelect(IDC_NEWASM_EDIT_PROJECTNAME);
        return;
    }
    if (!Required(IDC_NEWASM_EDIT_ZIPARCHIVE, m_prototypePath, "A project must specify a prototype file."))
        return;
    // Has to come after the prototype was read: the compatibility check compares the library with
    // m_prototypePath.
    if (m_projectType == "asm" && !CheckAssemblyLibrary())
        return;
    m_defaultLabels = Checked(IDC_CHECK1);
    m_publishPath = Ui::GetControlText(Get<Gui::Edit>(IDC_NEWASM_EDIT_PUBLISH));
    // With the import box clear the path is empty, whatever text is left in the edit, so no DAT
    // file is passed on.
    m_datFilePath = Checked(IDC_NEWASM_CHECK_IMPORTDAT) ? Ui::GetControlText(Get<Gui::Edit>(IDC_NEWASM_EDIT_DATFILE))
                                                        : std::string();
    const std::string modules = Ui::GetControlText(Get<Gui::Edit>(IDC_EDIT1));
    // The modules folder is optional, but one that is given must exist. The members stored above
    // are already changed if this refuses; the next OK reads them all again, so their values count
    // only after IDOK.
    if (!modules.empty() && !Paths::DirExists(modules)) {
        Gui::Prompts::MessageBox("If specified, the addtional modules folder must exist.", MB_OK | MB_ICONERROR);
        FocusSelect(IDC_EDIT1);
        return;
    }
    m_additionalModulesFolder = modules;
    EndDialog(IDOK);
}
