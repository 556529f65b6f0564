#pragma once
// The project generator: performs the start-up loop's actions (open, open a recent project,
// unzip, edit a ROM, the command-line forms) and runs the main project dialog on the project file
// a step yields, again and again while the dialog asks to be reloaded. It returns the next action;
// a cancelled, refused or failed step gives "prompt". New projects are made by ProjectCreator.
#include "core/pair_result.h"
#include "shell/startup_steps.h"

#include <string>

class AppSettings;

class CVarnholdGenerator : public IActionStep {
public:
    explicit CVarnholdGenerator(AppSettings* settings) : m_pSettings(settings) {}

    std::string ProcessAction(const std::string& action, const std::string& path) override;
    std::string RunAction(const std::string& action, const std::string& text);

    pair_result<std::string> ImmediateRom(const std::string& romPath);
    pair_result<std::string> OpenProject();
    pair_result<std::string> Unzip();
    pair_result<std::string> UnzipProject(const std::string& archive, const std::string& extension);
    pair_result<std::string> OpenRecent(const std::string& path);
    pair_result<std::string> NewRom();
    pair_result<std::string> NewAsm();

    // D/rom.nes belongs to D/rom/rom.do1rom.
    static std::string GetRomProjectPath(const std::string& romPath);

private:
    // A publish path that leaves the unzipped project's folder goes back to *PRJ*/<name>.nes.
    void ConfineUnzippedPublish(const std::string& projectFile);

    AppSettings* m_pSettings;
};
