/*
 * Supplies dialog tests with loaded projects and a program folder. Data() generates the game and
 * fills that folder on first use, and later tests share both. SetUp points the program path there,
 * Make generates and loads a project from the shared game, and TearDown resets the path.
 */
#include "tests/shell/shell_dialogs_support.h"

#include "platform/os/FileSystem.h"
#include "shell/ProjectLoader.h"
#include "tests/project/generated_project.h"
#include "tests/platform_ui/ui_test_support.h"
#include "tests/project/upgrade_fixture.h"

#include <QDialog>

#include <filesystem>

namespace fs = std::filesystem;

namespace ShellTest {

Shared::Shared()
{
    Generated::Generate(gen);
    fs::create_directories(program);
    fs::copy_file(TIDEWELL_SO, program + "/tidewell.so");
    UpgradeFixture::write_template(program);
}

Shared& Data()
{
    static Shared shared;
    return shared;
}

void Shoot(Gui::Dialog& dialog, const std::string& name)
{
    UiTest::Shoot(dialog, name);
}

void DialogTest::SetUp()
{
    Data();
    Os::SetProgramPath(Data().program + "/Tolvane");
    project.ApplicationSettings = &settings;
}

void DialogTest::TearDown()
{
    Os::SetProgramPath("");
}

std::string DialogTest::Make(CVarnholdProject& into, const std::string& title, bool assembly)
{
    const std::string file = Generated::MakeProject(Data().gen, dir / title, title, assembly);
    into.ApplicationSettings = &settings;
    const auto loaded = ProjectLoader::Load(into, file, nullptr);
    // EXPECT and not ASSERT, because ASSERT needs a function returning void.
    EXPECT_TRUE(loaded.first) << loaded.second;
    return file;
}

} // namespace ShellTest
