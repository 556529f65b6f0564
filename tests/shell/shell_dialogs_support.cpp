#include "tests/shell/shell_dialogs_support.h"

#include "platform/os/FileSystem.h"
#include "shell/ProjectLoader.h"
#include "tests/project/generated_project.h"
#include "tests/project/upgrade_fixture.h"

#include <QDir>
#include <QPixmap>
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
    const QString folder = QStringLiteral(TOLVANE_BINARY_DIR "/screenshots");
    QDir().mkpath(folder);
    const QPixmap shot = dialog.Window()->grab();
    ASSERT_FALSE(shot.isNull());
    EXPECT_TRUE(shot.save(folder + QLatin1Char('/') + QString::fromStdString(name) + QStringLiteral(".png")));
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
    EXPECT_TRUE(loaded.first) << loaded.second;
    return file;
}

} // namespace ShellTest
