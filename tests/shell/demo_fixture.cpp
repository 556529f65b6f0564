/*
 * Gives a test a scratch program folder and its own copies of two demo projects, which an external
 * Python tool generates once per process. World's constructor lays out the folders and sets the
 * program path before it creates the settings and handlers, and the destructor takes the objects
 * down in reverse.
 */
#include "tests/shell/demo_fixture.h"

#include "tests/shell/module_fixture.h"

#include "core/path_functions.h"
#include "platform/os/FileSystem.h"
#include "platform/os/ProcessRunner.h"
#include "shell/PromptHandlers.h"
#include "ui/AppSettings.h"
#include "ui/FFBaseApp.h"

#include <filesystem>
#include <stdexcept>

namespace fs = std::filesystem;

namespace DemoFixture {

namespace {

// Both demos, generated once.
const std::string& Generated()
{
    static TestSupport::ScratchFolder folder{"demo-gen"};
    // Initialised on the first call only, after folder, which the lambda uses. If the lambda
    // throws, the static stays uninitialised and the next call runs the generator again.
    static const bool made = [] {
        Os::ProcessRequest request;
        request.program = TOLVANE_PYTHON;
        request.args = {TOLVANE_FIXTUREGEN, "demo", "--out", folder.path()};
        // The tool's output goes to a file so that a failure can quote it in the exception.
        request.stdout_path = folder / "tool.log";
        request.timeout_ms = 120000;
        const Os::ProcessResult result = Os::RunProcess(request);
        if (!result.started || result.timed_out || result.exit_code != 0)
            throw std::runtime_error("the demo generator failed: " + TestSupport::ReadText(folder / "tool.log"));
        return true;
    }();
    (void)made;
    return folder.path();
}

} // namespace

// Both paths are built from dir_, which is declared first in the class and so already exists here.
World::World(bool withApp) : program_(dir_ / "prog"), demos_(dir_ / "demos")
{
    fs::create_directories(program_);
    fs::copy_file(TIDEWELL_SO, program_ + "/tidewell.so");
    fs::copy(Generated(), demos_, fs::copy_options::recursive);
    Os::SetProgramPath(program_ + "/tolvane");
    if (withApp)
        app_ = std::make_unique<CFFBaseApp>();
    settings_ = std::make_unique<AppSettings>(SettingsFile());
    handlers_ = std::make_unique<PromptHandlers>(settings_.get());
}

World::~World()
{
    // The handlers were given a raw pointer to the settings, so they go first.
    handlers_.reset();
    settings_.reset();
    app_.reset();
    // The program path is process-wide and must not keep pointing into the scratch folder.
    Os::SetProgramPath({});
}

std::string World::RomProject() const
{
    return demos_ + "/Demo/Demo.do1rom";
}
std::string World::AsmProject() const
{
    return demos_ + "/DemoAsm/DemoAsm.do1asm";
}

std::string World::Folder(const std::string& name) const
{
    const std::string path = dir_ / name;
    fs::create_directories(path);
    return path;
}

std::string World::Section(const std::string& name, const std::string& modulePath)
{
    return "[EDITOR-" + name + "]\r\nname=" + name + "\r\nmodulepath=" + modulePath + "\r\n";
}

void World::WriteEditors(const std::string& projectFile, const std::vector<std::string>& sections)
{
    std::string text = "; editor settings\r\n";
    for (const std::string& s : sections)
        text += s;
    const std::string file =
        Paths::GetDirectory(projectFile) + "/" + Paths::GetFileTitle(projectFile) + ".editorsettings";
    TestSupport::WriteText(file, text);
}

std::string World::InstallModule(const std::string& fileName, const std::map<std::string, std::string>& replies)
{
    return ModuleFixture::Install(ModuleFixture::ProtocolModule(), program_ + "/" + fileName, replies);
}

} // namespace DemoFixture
