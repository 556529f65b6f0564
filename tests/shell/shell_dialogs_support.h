#pragma once
// What the tests of the shell's dialogs share: generated projects of both kinds loaded into
// project objects, the program folder with its own tidewell.so, scripted prompts and dialogs, and
// screenshots into the build folder.
#include "platform/ui/dialog.h"
#include "platform/ui/scripted_ui.h"
#include "project/VarnholdProject.h"
#include "shell/PromptHandlers.h"
#include "tests/project/test_folder.h"
#include "ui/AppSettings.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace ShellTest {

// The generated game and the program folder, made once per test program.
struct Shared {
    TestFolder::Scratch dir{"shelldlg"};
    std::string gen = dir / "gen";
    std::string program = dir / "prog";
    Shared();
};
Shared& Data();

void Shoot(Gui::Dialog& dialog, const std::string& name);

// One test's projects and scripted user.
class DialogTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Makes and loads a project titled `title` in its own folder below the test's scratch folder.
    std::string Make(CVarnholdProject& into, const std::string& title, bool assembly);
    Gui::QueuedPrompts& Prompts() { return ui.Prompts(); }
    std::vector<std::string> Boxes() const { return const_cast<Gui::ScriptedUi&>(ui).Prompts().MessageTexts(); }

    TestFolder::Scratch dir{"case"};
    AppSettings settings{dir / "tolvane.appsettings"};
    Gui::ScriptedUi ui{[](const std::string& m) { ADD_FAILURE() << m; }};
    PromptHandlers handlers{&settings};
    CVarnholdProject project;
};

} // namespace ShellTest
