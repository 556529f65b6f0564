#pragma once

#include "shell/MapWindows.h"
#include "shell/startup_steps.h"
#include "ui/FFBaseApp.h"

#include <memory>
#include <string>
#include <vector>

// The application object: the start-up sequence and the action loop. The program has no main
// window; it is a chain of modal dialogs driven by the loop, and when the loop ends it ends.
class CVarnholdApp : public CFFBaseApp {
public:
    // The command line as the process got it (the program's own path first).
    CVarnholdApp(int argc, const char* const* argv);

    // Start-up, then the whole action loop; false in every case (there is no message pump to run).
    bool InitInstance() override;
    int ExitInstance() override;

    // The first action from a command line (argv[0] is the program's path and is not counted).
    static std::string GetIniitalAction(int argc, const char* const* argv);

    // The program's title, from the string resources; empty when missing.
    static std::string ProgramTitle();

protected:
    // The welcome dialog and the generator over the loop's settings copy.
    virtual std::unique_ptr<IWelcomeStep> MakeWelcome(AppSettings* settings) { return MakeWelcomeStep(settings); }
    virtual std::unique_ptr<IActionStep> MakeGenerator(AppSettings* settings) { return MakeActionStep(settings); }

private:
    std::vector<std::string> m_args;
    // the coordinates windows and the mini-map of the map editors, for the program's run
    MapWindows m_mapWindows;
};
