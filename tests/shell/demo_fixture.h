#pragma once
// The generated demo projects for the main dialog's and the generator's tests: made once per test
// program with the fixture generator, copied fresh for each test into a scratch folder, with a
// program folder of their own (a copy of tidewell.so, the settings file) so that the assembly
// demo's library is the program's own.
#include "tests/support/ScratchFolder.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

class AppSettings;
class CFFBaseApp;
class PromptHandlers;

namespace DemoFixture {

// One test's world: the program folder (made the program's), the settings, the program's prompt
// handlers, and copies of both demos.
class World {
public:
    // withApp: an application object of the test's own (fonts, resources); false where the test
    // makes the program's application object itself.
    explicit World(bool withApp = true);
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    std::string RomProject() const;
    std::string AsmProject() const;
    std::string ProgramFolder() const { return program_; }
    std::string SettingsFile() const { return program_ + "/tolvane.appsettings"; }
    // A folder of the scratch space for the test's own files.
    std::string Folder(const std::string& name) const;
    AppSettings& Settings() { return *settings_; }

    // Replaces the editor list of the project's editor-settings file.
    static void WriteEditors(const std::string& projectFile, const std::vector<std::string>& sections);
    // "[EDITOR-<name>]", "name=<name>", "modulepath=<path>".
    static std::string Section(const std::string& name, const std::string& modulePath);

    // A copy of the protocol test module in the program folder (trusted there), answering the
    // replies given.
    std::string InstallModule(const std::string& fileName, const std::map<std::string, std::string>& replies);

private:
    TestSupport::ScratchFolder dir_{"demo"};
    std::string program_;
    std::string demos_;
    std::unique_ptr<CFFBaseApp> app_; // the application's fonts and resources
    std::unique_ptr<AppSettings> settings_;
    std::unique_ptr<PromptHandlers> handlers_;
};

} // namespace DemoFixture
