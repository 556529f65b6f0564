#pragma once
// The whole-project commands of the main dialog: each asks, prompts and reports with message
// boxes, and leaves the work to the project model and the dialogs. The main dialog's handlers
// call these with itself as parent.
#include "shell/Editors2.h"

#include <functional>
#include <string>
#include <vector>

class AppSettings;
class CHelp;
class CVarnholdProject;
class EditorSettingsStore;
class QWidget;

namespace ProjectCommands {

// Starts a program without waiting for it: (started, reason when not).
struct Start {
    bool started = false;
    std::string reason;
};
using Starter =
    std::function<Start(const std::string& program, const std::vector<std::string>& args, const std::string& folder)>;

// The emulator's arguments: RunParams ("%1" when empty) split into arguments, then every "%1"
// inside an argument replaced by the working ROM path, which stays within that one argument.
std::vector<std::string> EmulatorArguments(const std::string& runParams, const std::string& workRom);

void Import(QWidget* parent, CVarnholdProject& project);
void Revert(QWidget* parent, CVarnholdProject& project);
void Archive(QWidget* parent, CVarnholdProject& project);
void Clone(QWidget* parent, CVarnholdProject& project);
void Publish(QWidget* parent, CVarnholdProject& project);
void Compile(QWidget* parent, CVarnholdProject& project);
// The default starter is the process start without waiting.
void Run(QWidget* parent, CVarnholdProject& project, const AppSettings& settings, const Starter& start = {});

// The working-copy editors: the real file is replaced only through the editor's save.
void Labels(QWidget* parent, CVarnholdProject& project);
void Values(QWidget* parent, CVarnholdProject& project, const AppSettings& settings);
void RamValues(QWidget* parent, CVarnholdProject& project, const AppSettings& settings);

// The project settings dialog; after OK the store takes the project's modules folder again.
// Returns the dialog's result.
int ProjectSettings(QWidget* parent, CVarnholdProject& project, EditorSettingsStore* store);

// The application settings dialog over the settings (the help object may be null). OK writes the
// settings file and reads it back; any other end writes the recent-files list when the dialog
// changed it. Either way the strike-check look is published again from the settings. Returns the
// dialog's result; the caller switches its background after IDOK.
int AppSettingsDialog(QWidget* parent, AppSettings& settings, CHelp* help);
// The About box (the main dialog gives it no parent); its links open through the help object
// (may be null).
void About(AppSettings& settings, CHelp* help, QWidget* parent = nullptr);
// The help object's part the settings dialog uses.
std::function<bool(int typeId, const std::string& path)> ApplyHelpOf(CHelp* help);
// Publishes the strike-check look of the settings to every strike check.
void PublishStrikeLook(const AppSettings& settings);

// The Editors dialog over the current editor list. On IDOK the chosen list goes to `rebuild`
// (which binds it, writes it to the project and makes the buttons anew); an exception it throws
// is shown as "An error occurred while recreating the editor buttons.". Returns the result.
int Editors(QWidget* parent, CVarnholdProject& project, std::vector<Editors2::sEditorInfo> current,
            const std::function<void(const std::vector<Editors2::sEditorInfo>&)>& rebuild);

// The help ids of the two values editors.
inline constexpr int kValuesHelpId = 113;
inline constexpr int kRamHelpId = 114;
inline constexpr const char* kRamGroup = "Ram Values";

} // namespace ProjectCommands
