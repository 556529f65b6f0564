/*
 * Runs a two-part import into the open project, driven by OnOK as a chain of stages that share one
 * error text; a stage starts only while that text is empty. The DAT part loads into the project
 * object first and is then saved to disk, and the files of the other project are copied over
 * afterwards. File names come from the kinds table, which ties each check box to an ini key and to
 * the project member holding the target path. Undoing rests on three helpers: FileBackup for files
 * on disk, ViewSettings for members of the object, and FilePathRestorer for the strings path.
 */
#include "shell/DlgImport.h"

#include "shell/FileBackup.h"
#include "shell/ProjectLoader.h"

#include "core/FilePathRestorer.h"
#include "core/path_functions.h"
#include "platform/os/FileSystem.h"
#include "platform/os/SaveFile.h"
#include "platform/ui/button.h"
#include "platform/ui/edit.h"
#include "platform/ui/prompts.h"
#include "platform/ui/wait_cursor.h"
#include "project/VarnholdProject.h"
#include "res/resource.h"
#include "res/shared_resids.h"
#include "ui/file_prompts.h"
#include "ui/ui_helpers.h"

#include <array>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <vector>

namespace {

// One importable file: the key looks up its path in the other project, checkId is the box that
// selects it, and the member pointer names the target, read as m_proj->*kind.path. A further kind
// needs a row in the table and also its check box in UpdateControls and OnOK, which list the ids
// by hand.
struct Kind {
    const char* key;
    int checkId;
    std::string CVarnholdProject::*path;
};

// The order in which the kinds are checked and copied.
const std::array<Kind, 3> kKinds{{{"values", IDC_CHECK2, &CVarnholdProject::ValuesPath},
                                  {"strings", IDC_CHECK4, &CVarnholdProject::StringsPath},
                                  {"dialogue", IDC_CHECK3, &CVarnholdProject::DialoguePath}}};

// Measures first and writes second: snprintf with a null buffer returns the length without the
// terminator. Both arguments are passed whatever the format holds, and printf ignores surplus
// ones, so a format with a single %s can be given an empty second text.
std::string Format(const char* format, const std::string& a, const std::string& b)
{
    const int n = std::snprintf(nullptr, 0, format, a.c_str(), b.c_str());
    std::string text(static_cast<std::size_t>(n), '\0');
    std::snprintf(text.data(), text.size() + 1, format, a.c_str(), b.c_str());
    return text;
}

// The reason is appended after formatting, so a percent sign in an exception text or path is not
// taken for a conversion.
std::string CannotImport(const std::string& key, const std::string& other, const std::string& why)
{
    return Format("Couldn't import the '%s' file tied to the the project '%s'.\n", key, other) + why + "\n";
}

// An empty file gives an empty string, not nullopt; nullopt means the file could not be opened or
// the stream broke while reading. Binary mode keeps the bytes exact, since ImportProjectFiles
// writes them out unchanged.
std::optional<std::string> ReadBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return std::nullopt;
    std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    if (in.bad())
        return std::nullopt;
    return bytes;
}

// An ini file here is text: a NUL byte means the file is something else.
bool ReadsAsIni(const std::string& path)
{
    const auto bytes = ReadBytes(path);
    return bytes && bytes->find('\0') == std::string::npos;
}

// The view settings a DAT import changes in the project object.
struct ViewSettings {
    std::vector<bool> textViewInDTE;
    bool showLastClick = false;
    bool drawDomainGrid = false;
    std::uint8_t tintVariant = 0;
    std::array<std::uint8_t, CVarnholdProject::TINTTILES_COUNT> tintTiles{};
    std::array<std::uint8_t, CVarnholdProject::SMARTTOOLS_COUNT> smartTools{};

    // Copies the values at construction, so it has to be built before ImportDat runs. A further
    // setting that the DAT import changes must be added both here and in PutBack, or a failed
    // import would leave it altered.
    explicit ViewSettings(const CVarnholdProject& p)
        : textViewInDTE(p.TextViewInDTE),
          showLastClick(p.ShowLastClick),
          drawDomainGrid(p.DrawDomainGrid),
          tintVariant(p.TintVariant),
          tintTiles(p.TintTiles),
          smartTools(p.SmartTools)
    {}
    void PutBack(CVarnholdProject& p) const
    {
        p.TextViewInDTE = textViewInDTE;
        p.ShowLastClick = showLastClick;
        p.DrawDomainGrid = drawDomainGrid;
        p.TintVariant = tintVariant;
        p.TintTiles = tintTiles;
        p.SmartTools = smartTools;
    }
};

} // namespace

CDlgImport::CDlgImport(QWidget* parent) : Gui::Dialog(IDD_IMPORT, parent)
{
    On(IDC_CHECK1, BN_CLICKED, [this] { UpdateControls(); });
    for (int id : {IDC_CHECK2, IDC_CHECK3, IDC_CHECK4})
        On(id, BN_CLICKED, [this] { UpdateControls(); });
    On(IDC_BUTTON1, BN_CLICKED, [this] { OnBrowseDat(); });
    On(IDC_BUTTON2, BN_CLICKED, [this] { OnBrowseProject(); });
}

// The opener must set m_proj before the dialog runs, because the later methods use it without
// testing it. UpdateControls then brings the edits and browse buttons in line with the boxes'
// starting state.
bool CDlgImport::OnInitDialog()
{
    Gui::Dialog::OnInitDialog();
    if (!m_proj)
        return Ui::AbortInitDialog(*this, "A project must be specified before anything can be imported into it.");
    UpdateControls();
    return true;
}

bool CDlgImport::IsChecked(int id)
{
    return Get<Gui::Button>(id).GetCheck() == BST_CHECKED;
}

// The three project boxes share one path field, which stays enabled while at least one of them is
// ticked.
void CDlgImport::UpdateControls()
{
    const bool dat = IsChecked(IDC_CHECK1);
    Get<Gui::Control>(IDC_BUTTON1).Enable(dat);
    Get<Gui::Control>(IDC_EDIT1).Enable(dat);
    const bool project = IsChecked(IDC_CHECK2) || IsChecked(IDC_CHECK3) || IsChecked(IDC_CHECK4);
    Get<Gui::Control>(IDC_BUTTON2).Enable(project);
    Get<Gui::Control>(IDC_EDIT2).Enable(project);
}

void CDlgImport::OnBrowseDat()
{
    const auto chosen =
        PromptForOpenFilename(Window(), "Varnhold DAT files (Varnhold*.dat)|Varnhold*.dat|All files (*.*)|*.*||",
                              "Open an Varnhold Data file", "");
    // The prompt's pair has three outcomes: true with the chosen path, false with an error text to
    // show, and false with an empty text, which ends quietly.
    if (chosen.first) {
        Gui::Edit edit = Get<Gui::Edit>(IDC_EDIT1);
        edit.SetText(chosen.second);
        edit.SetFocus();
    } else if (!chosen.second.empty()) {
        Gui::Prompts::MessageBox(chosen.second, MB_OK | MB_ICONERROR, {}, Window());
    }
}

void CDlgImport::OnBrowseProject()
{
    const auto chosen = PromptForProject(Window(), "Open Project containing Values file");
    if (chosen.first) {
        Gui::Edit edit = Get<Gui::Edit>(IDC_EDIT2);
        edit.SetText(chosen.second);
        edit.SetFocus();
    } else if (!chosen.second.empty()) {
        Gui::Prompts::MessageBox(chosen.second, MB_OK | MB_ICONERROR, {}, Window());
    }
}

std::string CDlgImport::CheckProjectPart(const std::string& other)
{
    // Every file this import replaces: a source that is one of them (under any name, a hard link
    // included) would be overwritten before it is read, or copy one kind over another.
    std::vector<std::string> replaced;
    for (const Kind& kind : kKinds)
        if (IsChecked(kind.checkId))
            replaced.push_back(m_proj->*kind.path);
    // The DAT part writes the project file and the strings file even when the strings box is
    // clear. With only the DAT and values boxes ticked, a values source that is really this
    // project's strings file is therefore still refused.
    if (IsChecked(IDC_CHECK1)) {
        replaced.push_back(m_proj->ProjectPath);
        replaced.push_back(m_proj->StringsPath);
    }
    for (const Kind& kind : kKinds) {
        if (!IsChecked(kind.checkId))
            continue;
        std::string source;
        try {
            source = CVarnholdProject::GetIniFilePath(other, kind.key);
        } catch (const std::exception& e) {
            return CannotImport(kind.key, other, e.what());
        }
        const Os::FileKind found = Os::Kind(source);
        if (found == Os::FileKind::Missing)
            return Format("Couldn't find the '%s' file tied to the the project '%s'.\n", kind.key, other);
        if (found != Os::FileKind::File)
            return CannotImport(kind.key, other, "'" + source + "' is not a regular file.");
        if (!ReadsAsIni(source))
            return CannotImport(kind.key, other, "'" + source + "' cannot be read as a settings file.");
        // The loop below would catch this case too, as a ticked kind's own path is in the list;
        // testing it first gives the more exact message.
        if (Os::SameFile(source, m_proj->*kind.path))
            return CannotImport(kind.key, other, "'" + source + "' is the project's own file.");
        for (const std::string& target : replaced)
            if (Os::SameFile(source, target))
                return CannotImport(kind.key, other, "'" + source + "' is one of the files this import replaces.");
        // A throwaway project object with just its values path set tries to read the ROM size, so
        // an unusable values file is refused while the open project is still untouched.
        if (std::string(kind.key) == "values") {
            CVarnholdProject probe;
            probe.ValuesPath = source;
            const auto size = probe.LoadRomSize();
            if (!size.first)
                return CannotImport(kind.key, other, size.second);
        }
    }
    return {};
}

std::string CDlgImport::ImportProjectFiles(const std::string& other)
{
    std::vector<std::unique_ptr<FileBackup>> replaced;
    // Restores in reverse order of replacement. A backup joins the list only after its file was
    // saved, so this touches just the files already replaced.
    auto putBack = [&replaced] {
        for (auto it = replaced.rbegin(); it != replaced.rend(); ++it)
            (*it)->Restore();
    };
    // Every source is read before the first file is replaced.
    std::vector<std::pair<const Kind*, std::string>> sources;
    for (const Kind& kind : kKinds) {
        if (!IsChecked(kind.checkId))
            continue;
        auto bytes = ReadBytes(CVarnholdProject::GetIniFilePath(other, kind.key));
        if (!bytes)
            return Format("Couldn't import the '%s' file tied to the the project '%s'.\n", kind.key, other);
        sources.emplace_back(&kind, std::move(*bytes));
    }
    bool valuesCopied = false;
    for (const auto& [kindOf, bytes] : sources) {
        const Kind& kind = *kindOf;
        const std::string& target = m_proj->*kind.path;
        // The backup must be made before the save, and the save is skipped when no backup could be
        // kept, since the old content could not then be brought back.
        auto backup = std::make_unique<FileBackup>(target);
        if (!backup->Kept() || !Os::SaveFile::Save(target, bytes)) {
            putBack();
            return Format("Couldn't import the '%s' file tied to the the project '%s'.\n", kind.key, other);
        }
        replaced.push_back(std::move(backup));
        valuesCopied = valuesCopied || std::string(kind.key) == "values";
    }
    if (valuesCopied) {
        // The project's variables follow the new values, as after a values-editor save.
        try {
            m_proj->UpdateVarsAndConstants();
        } catch (const std::exception& e) {
            // The files go back first, then the variables are computed again from them; in the
            // other order the object would keep following the rejected values. The message still
            // reports the first exception.
            putBack();
            try {
                m_proj->UpdateVarsAndConstants();
            } catch (const std::exception&) {
                // The project's own values were as unreadable before the import.
            }
            return CannotImport("values", other, e.what());
        }
    }
    return {};
}

void CDlgImport::OnOK()
{
    Gui::WaitCursor wait;
    std::string errors;
    const bool datChecked = IsChecked(IDC_CHECK1);
    const bool projectChecked = IsChecked(IDC_CHECK2) || IsChecked(IDC_CHECK3) || IsChecked(IDC_CHECK4);

    std::string dat;
    if (datChecked) {
        dat = Ui::GetControlText(Get<Gui::Edit>(IDC_EDIT1));
        if (Os::Kind(dat) != Os::FileKind::File)
            errors += Format("Can't find the DAT file '%s'.\n", dat, "");
    }

    std::string other;
    // The other project is examined only if the DAT check raised no error, so a missing DAT file
    // is reported alone.
    if (errors.empty() && projectChecked) {
        other = Ui::GetControlText(Get<Gui::Edit>(IDC_EDIT2));
        if (Os::Kind(other) != Os::FileKind::File) {
            errors += "Project import failed because the specified Project file could not be located.";
        } else if (other == m_proj->ProjectPath || Os::SameFile(other, m_proj->ProjectPath)) {
            errors += "Please select a project file that's different from the current project.";
            Get<Gui::Control>(IDC_BUTTON2).SetFocus();
        } else {
            errors += CheckProjectPart(other);
        }
    }

    // The DAT goes into the project object and a working copy of the strings file; a failure puts
    // the object's view settings back and drops the copy.
    std::unique_ptr<Paths::FilePathRestorer> strings;
    std::unique_ptr<ViewSettings> before;
    // Taken before the working copy exists, because FilePathRestorer redirects
    // m_proj->StringsPath. A path that is unchanged afterwards is the sign that no copy was made.
    const std::string realStringsPath = m_proj->StringsPath;
    if (errors.empty() && datChecked) {
        before = std::make_unique<ViewSettings>(*m_proj);
        if (Paths::FileExists(realStringsPath)) {
            strings = std::make_unique<Paths::FilePathRestorer>(m_proj->StringsPath);
            if (m_proj->StringsPath == realStringsPath)
                errors += "Unable to make a working copy of the strings file '" + realStringsPath + "'.\n";
        }
        if (errors.empty()) {
            // Starts out as a failure, and an exception is turned into the same pair, so both ways
            // of failing meet in one test.
            pair_result<std::string> imported{false, ""};
            try {
                imported = m_proj->ImportDat(dat);
            } catch (const std::exception& e) {
                imported = {false, e.what()};
            }
            if (!imported.first)
                errors += imported.second + "\n";
        }
        if (!errors.empty()) {
            strings.reset();
            before->PutBack(*m_proj);
        }
    }

    bool datImported = false;
    if (errors.empty() && datChecked) {
        // The strings file and the project file change together or not at all.
        FileBackup projectFile(m_proj->ProjectPath);
        std::unique_ptr<FileBackup> realStrings;
        bool saved = projectFile.Kept();
        if (saved && strings) {
            realStrings = std::make_unique<FileBackup>(realStringsPath);
            saved = realStrings->Kept() && strings->Save();
        }
        // Must come before ProjectLoader::Save, which would otherwise run while the project's
        // strings path still names the working copy.
        strings.reset(); // the project's path names the real file again
        saved = saved && ProjectLoader::Save(*m_proj);
        if (!saved) {
            if (realStrings)
                realStrings->Restore();
            projectFile.Restore();
            before->PutBack(*m_proj);
            errors += "The DAT file was imported, but it could not be saved: the changes will be lost.\n";
        }
        datImported = saved;
    }
    strings.reset();

    // Runs after the DAT part is on disk, so with both the DAT and strings boxes ticked the other
    // project's strings file is the one that remains. A failure here does not undo the DAT import,
    // and the message says so.
    if (errors.empty() && projectChecked) {
        const std::string failed = ImportProjectFiles(other);
        if (!failed.empty())
            errors += (datImported ? std::string("DAT import succeeded.\nHowever, ") : std::string()) + failed;
    }

    // Any error leaves the dialog open with its fields as they are, so the user can correct them
    // and press OK again.
    if (!errors.empty()) {
        Gui::Prompts::MessageBox(errors, MB_OK | MB_ICONERROR, {}, Window());
        return;
    }
    EndDialog(IDOK);
}
