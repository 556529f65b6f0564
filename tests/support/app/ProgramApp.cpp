#include "tests/support/app/ProgramApp.h"

#include "platform/os/FileSystem.h"

#include <QApplication>
#include <QIcon>

namespace TestSupport {

namespace {

ProgramApp* g_instance = nullptr;

// The settings path is taken when the base is made: the program folder must be set before.
const std::string& WithProgramFolder(const ScratchFolder& folder)
{
    Os::SetProgramPath(folder / "tolvane");
    return folder.path();
}

} // namespace

ProgramApp::ProgramApp()
{
    // The base was made against the process's own program folder; the settings come from ours.
    WithProgramFolder(folder_);
    Settings() = AppSettings(AppSettings::GetDefaultPath());
    InitInstance();
    LoadIcons();
    if (LargeIcon())
        QApplication::setWindowIcon(QIcon(*LargeIcon()));
    Os::SetProgramPath({});
    if (!g_instance)
        g_instance = this;
}

ProgramApp::~ProgramApp()
{
    if (g_instance == this)
        g_instance = nullptr;
}

ProgramApp* ProgramApp::Instance()
{
    return g_instance;
}

} // namespace TestSupport
