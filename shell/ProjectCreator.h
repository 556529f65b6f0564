#pragma once
// Makes a new ROM or assembly project from a prototype and the program's templates: a folder named
// after the project inside the parent folder, copies of the prototype, the templates, a label
// file, the project file and the chosen editors. All or nothing: a failure removes only what this
// run made (an existing empty project folder stays), and a publish copy outside the project folder
// is written last, once everything else succeeded.
#include "core/pair_result.h"
#include "shell/Editors2.h"

#include <functional>
#include <string>
#include <vector>

class AppSettings;
class CWaitingDlg;
class CVarnholdProject;

// What the new-project dialog hands back for a ROM project (the assembly road adds the library).
struct NewProjectFields {
    std::string parentFolder;
    std::string projectName;
    std::string prototypePath;
    std::string publishPath; // may be empty: name.nes in the project folder
    std::string datFilePath; // empty when nothing is to be imported
    std::string additionalModulesFolder;
    bool defaultLabels = false;
};

class ProjectCreator {
public:
    // Lets the user choose the editors of the project being made; false when cancelled. The list
    // starts as the built-in editors.
    using EditorChooser = std::function<bool(CVarnholdProject& project, std::vector<Editors2::sEditorInfo>& list)>;

    explicit ProjectCreator(AppSettings* settings);

    // The generator's "newrom", "newasm" and (for a ROM without its project) "immediaterom": the
    // new-project dialog, then the creation. A cancelled dialog gives failure with the empty text;
    // success gives the new project file.
    pair_result<std::string> NewRom();
    pair_result<std::string> NewAsm();
    // The dialog in its "Edit ROM" form, filled in and locked: the project file that belongs to
    // the ROM names the folder and the name, the ROM is the prototype and is published beside it.
    pair_result<std::string> EditRom(const std::string& romPath, const std::string& projectFile);

    pair_result<std::string> CreateRomProject(const NewProjectFields& fields);
    pair_result<std::string> CreateAsmProject(const NewProjectFields& fields, const std::string& asmDllPath);

    // "Tolvane", whatever the program file is called, and "Tolvane.<kind>.template".
    static std::string GetTemplateAppName();
    static std::string GetTemplateFileName(const std::string& kind);
    // Copies a template of the program folder into the folder as name + "." + kind.
    static pair_result<std::string> CopyTemplate(const std::string& kind, const std::string& folder,
                                                 const std::string& name);
    // The label file: the strings template's copy, or (forced, or without the template) the file
    // named after the project holding the built-in default labels.
    static pair_result<std::string> CreateEditorLabels(const std::string& folder, const std::string& name, bool force);
    // Why a project name cannot become a folder inside its parent (empty when it can).
    static std::string CheckProjectName(const std::string& name);
    static constexpr const char* kBadNameMessage =
        "A project name cannot contain '/' or '\\' and cannot be '.' or '..'.";
    static constexpr const char* kNoNameMessage = "A project must have a name.";
    // The project file's reader trims its values: a name with blanks at its edges would name
    // files that its own project file could not find.
    static constexpr const char* kBlankEdgeMessage = "A project name cannot begin or end with a blank or a tab.";

    pair_result<std::string> SelectEditors(const std::string& projectFolder, const std::string& projectFile,
                                           const std::string& additionalModulesFolder,
                                           const std::string& editorSettingsFile);
    static bool SaveEditorList(const CVarnholdProject& project, const std::vector<Editors2::sEditorInfo>& list);

    // In place of the editors dialog (tests that are not about the choice).
    EditorChooser chooseEditors;
    // Shows the waiting window while a project is made (off in tests that need no window).
    bool showWaiting = true;
    // Called after each step with its name; a test throws from it to check the clean-up.
    std::function<void(const std::string& step)> afterStep;

private:
    struct Road;
    pair_result<std::string> RunDialogAndCreate(const std::string& type, const NewProjectFields& presets, bool lock);
    pair_result<std::string> Create(const NewProjectFields& fields, const std::string* asmDllPath);
    pair_result<std::string> Run(Road& road);

    AppSettings* m_pSettings;
    CWaitingDlg* m_waiting = nullptr; // while a creation shows it
};
