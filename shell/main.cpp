// The program: the window system first (fonts and dialogs need it), then the application object,
// whose start-up runs the whole program.
#include "shell/UnattendedPrompts.h"
#include "shell/Varnhold.h"

#include "platform/ui/prompts.h"

#include <QApplication>

#include <memory>

int main(int argc, char** argv)
{
    QApplication qt(argc, argv); // takes the window system's own options out of argv
    std::unique_ptr<UnattendedPrompts> unattended;
    if (QGuiApplication::platformName() == QLatin1String("offscreen")) {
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
