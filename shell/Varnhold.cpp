/*
 * Starts the program and feeds the action loop. InitInstance brings up the base application,
 * imaging, icons and settings, turns the command line into a first action text such as open|path,
 * and stays in ActionLoop until that returns. ExitInstance shuts imaging down before the base
 * application.
 */
#include "shell/Varnhold.h"

#include "core/error_lines.h"
#include "core/path_functions.h"
#include "shell/ActionLoop.h"
#include "shell/PromptHandlers.h"
#include "ui/imaging_helpers.h"

#include "platform/ui/string_table.h"

#include <QApplication>
#include <QIcon>

#include <cstdlib>
#include <ctime>
#include <iostream>

namespace {

constexpr long IDS_PROGRAMCAPTION = 225;

} // namespace

CVarnholdApp::CVarnholdApp(int argc, const char* const* argv)
{
    for (int i = 0; i < argc && argv; ++i)
        m_args.emplace_back(argv[i] ? argv[i] : "");
}

std::string CVarnholdApp::ProgramTitle()
{
    return Gui::LoadString(IDS_PROGRAMCAPTION);
}

bool CVarnholdApp::InitInstance()
{
    std::cout << "Starting " << ProgramTitle() << std::endl;
    if (!CFFBaseApp::InitInstance())
        return false;
    std::srand(static_cast<unsigned>(std::time(nullptr)));
    if (!Imaging::InitGdiplus()) {
        TV_ERROR("CVarnholdApp::InitInstance", "InitGdiPlus failed");
        return false;
    }
    LoadIcons();
    if (LargeIcon())
        QApplication::setWindowIcon(QIcon(*LargeIcon()));

    AppSettings settings(Settings());
    // The handlers and the two steps are given a pointer to settings, so settings is declared
    // before them and destroyed after them.
    PromptHandlers handlers(&settings);
    std::unique_ptr<IWelcomeStep> welcome = MakeWelcome(&settings);
    std::unique_ptr<IActionStep> generator = MakeGenerator(&settings);

    // The pointers refer to the strings in m_args, which must not change while argv is in use.
    std::vector<const char*> argv;
    for (const std::string& a : m_args)
        argv.push_back(a.c_str());
    const std::string action = GetIniitalAction(static_cast<int>(argv.size()), argv.data());
    ActionLoop(settings, *welcome, *generator).Run(action);
    return false;
}

int CVarnholdApp::ExitInstance()
{
    if (Imaging::GdiplusToken() != 0)
        Imaging::ShutdownGdiplus();
    return CFFBaseApp::ExitInstance();
}

std::string CVarnholdApp::GetIniitalAction(int argc, const char* const* argv)
{
    // The program's path is not counted. A single existing file gives open|file; two arguments
    // give command|file if the file exists, so "run" and "a.x" become run|a.x. A leading -ignore
    // goes to the prompt whatever follows it.
    const int count = argc - 1;
    auto arg = [&](int i) { return std::string(argv[i + 1] ? argv[i + 1] : ""); };
    if (count >= 1 && arg(0) == "-ignore")
        return "prompt";
    if (count == 1) {
        if (Paths::FileExists(arg(0)))
            return "open|" + arg(0);
        TV_ERROR("CVarnholdApp::GetIniitalAction", "Cannot find the file " + arg(0));
        std::cout << "    the file cannot be launched in the editor." << std::endl;
        return "prompt";
    }
    if (count == 2) {
        if (Paths::FileExists(arg(1)))
            return arg(0) + "|" + arg(1);
        TV_ERROR("CVarnholdApp::GetIniitalAction", "Cannot find the file " + arg(1));
        std::cout << "    the command " << arg(0) << "  cannot be executed." << std::endl;
        return "prompt";
    }
    if (count == 3)
        return "edit|" + arg(1) + "|" + arg(2);
    return "prompt";
}
