#pragma once
// The application object as the program's start makes it, for the tests that build dialogs: the
// four fonts (title, second, third and the dialog font every dialog applies to itself), the
// settings read from the program folder, the dialog index, help and the icons. Its program folder
// is a scratch folder of its own, so no test reads or writes a settings file of the build.
#include "tests/support/ScratchFolder.h"
#include "ui/FFBaseApp.h"

namespace TestSupport {

class ProgramApp : public CFFBaseApp {
public:
    ProgramApp();
    ~ProgramApp() override;

    // The test program's one instance (made by the test main), or nullptr.
    static ProgramApp* Instance();
    const std::string& ProgramFolder() const { return folder_.path(); }

private:
    ScratchFolder folder_{"program"};
};

} // namespace TestSupport
