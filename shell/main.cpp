// The program: the window system first (fonts and dialogs need it), then the application object,
// whose start-up runs the whole program.
#include "shell/UnattendedPrompts.h"
#include "shell/Varnhold.h"

#include "platform/ui/prompts.h"
#include "platform/ui/scripted_ui.h"

#include <QApplication>

#include <cstdio>
#include <memory>

int main(int argc, char** argv)
{
    QApplication qt(argc, argv); // takes the window system's own options out of argv
    std::unique_ptr<UnattendedPrompts> unattended;
    std::unique_ptr<Gui::ScriptedUi> undriven;
    if (QGuiApplication::platformName() == QLatin1String("offscreen")) {
        // Nobody can answer a dialog here: each modal run is closed at once, as if cancelled,
        // and said so on standard output.
        undriven = std::make_unique<Gui::ScriptedUi>([](const std::string& message) {
            std::printf("Unattended: %s, closed as cancelled\n", message.c_str());
            std::fflush(stdout);
        });
        unattended = std::make_unique<UnattendedPrompts>();
        Gui::Prompts::SetBackend(unattended.get());
    }
    int result = 0;
    {
        CVarnholdApp app(argc, argv);
        app.InitInstance();
        result = app.ExitInstance();
    }
    Gui::Prompts::SetBackend(nullptr);
    return result;
}
