// The project file reader: an arbitrary project file (and values file) in a scratch project
// folder is loaded with its settings and ROM size; settings saved and loaded again stay equal.
// Input: the project file text, then the values file text.
#include "fuzz_support.h"

#include "project/VarnholdProject.h"
#include "project/project_upgrade.h"

#include <exception>
#include <stdexcept>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    auto parts = FuzzSupport::SplitInput(data, size, 2);
    const std::string& folder = FuzzSupport::ScratchFolder("project");
    const std::string file = folder + "/Quest.vrhproj";
    FuzzSupport::WriteFile(file, parts[0]);
    FuzzSupport::WriteFile(folder + "/Quest.values", parts[1]);

    try {
        (void)CVarnholdProject::ReadProjectVersion(file);
        (void)NeedsProjectUpgrade(file);
    } catch (const std::exception&) {
        // a version that is not a number
    }

    CVarnholdProject project;
    try {
        (void)project.LoadProject(file);
    } catch (const std::exception&) {
        return 0;
    }
    (void)project.GetIniRefDir("publish");
    try {
        (void)project.GetContentFolder();
    } catch (const std::runtime_error&) {
        // a project type without a content folder
    }
    try {
        if (project.LoadRomSize().success) {
            FUZZ_CHECK(project.ROMSize > 0 && project.ROMSize <= CVarnholdProject::MAX_ROM_SIZE);
            FUZZ_CHECK(project.ROM.size() == static_cast<std::size_t>(project.ROMSize));
            (void)project.ClearROM();
        }
    } catch (const std::exception&) {
    }
    try {
        project.LoadSettings();
    } catch (const std::exception&) {
        return 0; // a settings value that does not parse
    }

    // Saved and loaded again, the settings read back unchanged.
    try {
        project.SaveSettings();
    } catch (const std::runtime_error&) {
        return 0;
    }
    CVarnholdProject again;
    again.ProjectPath = project.ProjectPath;
    again.LoadSettings();
    FUZZ_CHECK(again.SuppressWarnOnAssemblyMismatch == project.SuppressWarnOnAssemblyMismatch);
    FUZZ_CHECK(again.TextViewInDTE == project.TextViewInDTE);
    FUZZ_CHECK(again.ShowLastClick == project.ShowLastClick);
    FUZZ_CHECK(again.DrawDomainGrid == project.DrawDomainGrid);
    FUZZ_CHECK(again.TintVariant == project.TintVariant);
    FUZZ_CHECK(again.TintTiles == project.TintTiles);
    FUZZ_CHECK(again.SmartTools == project.SmartTools);
    return 0;
}
