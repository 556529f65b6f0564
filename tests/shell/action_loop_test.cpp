/*
 * Runs the loop that passes an action string between two steps, a welcome dialog and a generator,
 * until an action ends it. Scripted fakes take the place of both steps and append to one shared
 * Trace, so a test compares the order of calls as a single vector. The action "prompt" goes to the
 * welcome step; other actions, apart from the empty one and "quit", go to the generator, whose
 * return value is the next action. The later tests use the program's own steps, and then the
 * application object from InitInstance to ExitInstance.
 */
#include "shell/ActionLoop.h"
#include "shell/Varnhold.h"

#include "core/ini_functions.h"
#include "core/path_functions.h"
#include "platform/os/FileSystem.h"
#include "platform/os/TempFolder.h"
#include "platform/ui/scripted_ui.h"
#include "platform/ui/user_input.h"
#include "platform/ui/win_codes.h"
#include "res/resource.h"
#include "ui/AppSettings.h"

#include <gtest/gtest.h>

#include <deque>
#include <fstream>
#include <functional>
#include <memory>
#include <vector>

namespace {

// Both fakes of a test keep a reference to the same Trace, so it must outlive them. Sharing it is
// what shows how welcome and generator calls interleave.
struct Trace {
    std::vector<std::string> steps;
};

// A welcome dialog that closes as it is told, one answer per showing.
class FakeWelcome : public IWelcomeStep {
public:
    struct Answer {
        int result;
        std::string action;
        std::string path;
    };
    FakeWelcome(Trace& trace, std::deque<Answer> answers) : trace_(trace), answers_(std::move(answers)) {}
    int DoModal() override
    {
        trace_.steps.push_back("welcome");
        // Running out of answers fails the test but still returns IDCANCEL, which ends the loop,
        // so a loop that asks too often cannot hang the test program.
        if (answers_.empty()) {
            ADD_FAILURE() << "the welcome dialog was shown once too often";
            return IDCANCEL;
        }
        const Answer a = answers_.front();
        answers_.pop_front();
        // Only IDOK takes over an answer's action and path. After another result the getters go on
        // returning the last accepted choice.
        if (a.result == IDOK) {
            action_ = a.action;
            path_ = a.path;
        }
        return a.result;
    }
    std::string ChosenAction() const override { return action_; }
    std::string ChosenPath() const override { return path_; }

private:
    Trace& trace_;
    std::deque<Answer> answers_;
    std::string action_;
    std::string path_;
};

// A generator that records what it gets and returns the next actions it is given.
class FakeGenerator : public IActionStep {
public:
    FakeGenerator(Trace& trace, std::deque<std::string> next, std::function<void()> onCall = {})
        : trace_(trace), next_(std::move(next)), onCall_(std::move(onCall))
    {}
    std::string ProcessAction(const std::string& action, const std::string& path) override
    {
        trace_.steps.push_back("generator " + action + " [" + path + "]");
        // The callback runs after the call is recorded and before the next action is returned, so
        // a step it adds lands right behind the generator's own entry.
        if (onCall_)
            onCall_();
        // As in the welcome fake, the fallback "quit" stops the loop after the failure is
        // reported.
        if (next_.empty()) {
            ADD_FAILURE() << "the generator was called once too often";
            return "quit";
        }
        std::string n = next_.front();
        next_.pop_front();
        return n;
    }

private:
    Trace& trace_;
    std::deque<std::string> next_;
    std::function<void()> onCall_;
};

std::string NewSettingsPath()
{
    // Only the path is built here and no settings file is created, so a file found there later was
    // written by the code under test.
    return Paths::Combine({Os::TempFolder::CreateFolder("loop"), "tolvane.appsettings"});
}

} // namespace

TEST(ActionLoop, AChoiceInTheWelcomeDialogIsSavedBeforeTheGeneratorRunsIt)
{
    Trace trace;
    AppSettings settings(NewSettingsPath());
    settings.RunExe = "/usr/games/fceux";
    FakeWelcome welcome(trace, {{IDOK, "newrom", ""}, {IDCANCEL, "", ""}});
    // The file is read inside the generator call. A check after Run would also pass if the save
    // came too late.
    FakeGenerator generator(trace, {"prompt"}, [&] {
        EXPECT_EQ(Ini::ReadString(settings.Path(), "RunExe", "value", "(missing)"), "/usr/games/fceux")
            << "the settings file is written before the chosen action starts";
        trace.steps.push_back("checked");
    });
    // "prompt" shows the dialog, IDOK yields "newrom", the generator answers "prompt", and the
    // second showing is cancelled, which makes Run return "quit".
    EXPECT_EQ(ActionLoop(settings, welcome, generator).Run("prompt"), "quit");
    EXPECT_EQ(trace.steps, (std::vector<std::string>{"welcome", "generator newrom []", "checked", "welcome"}));
}

TEST(ActionLoop, ClosingTheWelcomeDialogWithoutAChoiceEndsTheLoopAndWritesNothing)
{
    // Cancel and abort must end the loop alike. Each round has its own trace, settings and path,
    // so the first cannot influence the second.
    for (int result : {IDCANCEL, IDABORT}) {
        Trace trace;
        AppSettings settings(NewSettingsPath());
        FakeWelcome welcome(trace, {{result, "", ""}});
        // With no next actions queued, a call to this generator would fail the test.
        FakeGenerator generator(trace, {});
        EXPECT_EQ(ActionLoop(settings, welcome, generator).Run("prompt"), "quit");
        EXPECT_EQ(trace.steps, std::vector<std::string>{"welcome"});
        EXPECT_FALSE(Paths::FileExists(settings.Path()));
    }
}

TEST(ActionLoop, OtherActionsGoToTheGeneratorWithTheWelcomeDialogsLastPath)
{
    Trace trace;
    AppSettings settings(NewSettingsPath());
    FakeWelcome welcome(trace, {{IDOK, "recent", "/r/Recent.do1rom"}});
    FakeGenerator generator(trace, {"prompt", "openquit|/p/B.do1asm", "quit"});
    EXPECT_EQ(ActionLoop(settings, welcome, generator).Run("open|/p/A.do1rom"), "quit");
    // The path is empty until the dialog has been accepted once. After that it is passed with
    // every generator call, even for "openquit", which came from the generator and not from the
    // dialog.
    EXPECT_EQ(trace.steps, (std::vector<std::string>{"generator open|/p/A.do1rom []", "welcome",
                                                     "generator recent [/r/Recent.do1rom]",
                                                     "generator openquit|/p/B.do1asm [/r/Recent.do1rom]"}));

    Trace ends;
    FakeWelcome unused(ends, {});
    // The single queued answer is the empty action. The second Run below starts with "quit" and
    // must return without a generator call, or the queue would run dry and fail the test.
    FakeGenerator aborted(ends, {""});
    EXPECT_EQ(ActionLoop(settings, unused, aborted).Run("edit|enemies|/p/A.do1rom"), "")
        << "an empty action ends the loop";
    EXPECT_EQ(ActionLoop(settings, unused, aborted).Run("quit"), "quit");
    EXPECT_EQ(ends.steps, std::vector<std::string>{"generator edit|enemies|/p/A.do1rom []"});
}

TEST(ActionLoop, TheProgramsOwnStepsGoFromTheGeneratorBackToTheWelcomeDialog)
{
    std::vector<std::string> failures;
    // Problems that the scripted UI reports through this callback are collected and must be none
    // at the end.
    Gui::ScriptedUi ui([&](const std::string& m) { failures.push_back(m); });
    ui.Drive(IDD_WELCOME, [](Gui::Dialog& d) { Gui::UserInput::Click(d, IDCANCEL); });
    AppSettings settings(NewSettingsPath());
    const auto welcome = MakeWelcomeStep(&settings);
    const std::unique_ptr<IActionStep> generator = MakeActionStep(&settings);
    // A project file that is not there: the main dialog ends without a word, then the welcome
    // dialog, closed without a choice.
    EXPECT_EQ(ActionLoop(settings, *welcome, *generator).Run("open|/p/Demo.do1rom"), "quit");
    EXPECT_TRUE(ui.Prompts().Log().empty());
    EXPECT_TRUE(failures.empty());
    EXPECT_FALSE(Paths::FileExists(settings.Path()));
}

namespace {

// The application with the steps of a test.
class TestApp : public CVarnholdApp {
public:
    // Swaps the application's two factory methods for functions of the test, which receive the
    // same settings pointer that the application gives to its steps.
    TestApp(int argc, const char* const* argv, std::function<std::unique_ptr<IWelcomeStep>(AppSettings*)> welcome,
            std::function<std::unique_ptr<IActionStep>(AppSettings*)> generator)
        : CVarnholdApp(argc, argv), welcome_(std::move(welcome)), generator_(std::move(generator))
    {}

protected:
    std::unique_ptr<IWelcomeStep> MakeWelcome(AppSettings* s) override { return welcome_(s); }
    std::unique_ptr<IActionStep> MakeGenerator(AppSettings* s) override { return generator_(s); }

private:
    std::function<std::unique_ptr<IWelcomeStep>(AppSettings*)> welcome_;
    std::function<std::unique_ptr<IActionStep>(AppSettings*)> generator_;
};

} // namespace

TEST(Application, StartsReadsItsSettingsRunsTheLoopOnACopyAndWritesIt)
{
    const std::string folder = Os::TempFolder::CreateFolder("app");
    const std::string settingsPath = Paths::Combine({folder, "tolvane.appsettings"});
    // The temporary stream is closed at the end of the statement, so the content is on disk before
    // the application reads it. The MruMaxCount of 2 is deliberately below the 4 expected later,
    // in memory and in the written file.
    std::ofstream(settingsPath) << "[PromptOnClose]\r\nvalue=TRUE\r\n[MruMaxCount]\r\nvalue=2\r\n"
                                   "[MRU]\r\nmru0=/p/A.do1rom\r\n";
    // The settings file is looked for beside the program path, so this must be set before
    // InitInstance. It is process-wide and is emptied again below.
    Os::SetProgramPath(Paths::Combine({folder, "tolvane"}));

    Trace trace;
    AppSettings* seen = nullptr;
    const char* argv[] = {"tolvane"};
    testing::internal::CaptureStdout();
    bool result = true;
    {
        // The inner scope destroys the application before the captured output is read and the
        // program path is reset.
        TestApp app(
            1, argv,
            [&](AppSettings* s) {
                seen = s;
                return std::make_unique<FakeWelcome>(
                    trace, std::deque<FakeWelcome::Answer>{{IDOK, "newasm", ""}, {IDCANCEL, "", ""}});
            },
            [&](AppSettings* s) {
                EXPECT_EQ(s, seen) << "the welcome dialog and the generator share one settings copy";
                return std::make_unique<FakeGenerator>(trace, std::deque<std::string>{"prompt"}, [s] {
                    // This change comes after the save made for "newasm", and the second dialog is
                    // cancelled, so it reaches neither the file nor the application's own
                    // settings.
                    s->RunExe = "/usr/games/fceux"; // as a dialog would; written at the next choice
                });
            });
        ASSERT_EQ(CFFBaseApp::Current(), &app);
        result = app.InitInstance();
        ASSERT_NE(seen, nullptr);
        EXPECT_TRUE(app.Settings().PromptOnClose) << "the settings file was read";
        EXPECT_EQ(app.Settings().MruMaxCount, 4u);
        EXPECT_EQ(app.Settings().MRU, std::vector<std::string>{"/p/A.do1rom"});
        EXPECT_EQ(app.Settings().RunExe, "") << "the loop works on a copy";
        EXPECT_FALSE(app.DialogIndex().empty()) << "the dialog index was built";
        EXPECT_EQ(app.ExitInstance(), 0);
    }
    const std::string out = testing::internal::GetCapturedStdout();
    Os::SetProgramPath("");
    EXPECT_FALSE(result) << "the program ends when the loop ends";
    // rfind with position 0 matches only at the very start, so the output must begin with this
    // line but may go on after it.
    EXPECT_EQ(out.rfind("Starting Tolvane\n", 0), 0u) << out;
    EXPECT_EQ(trace.steps, (std::vector<std::string>{"welcome", "generator newasm []", "welcome"}));
    EXPECT_EQ(Ini::ReadString(settingsPath, "PromptOnClose", "value", ""), "true");
    EXPECT_EQ(Ini::ReadString(settingsPath, "MruMaxCount", "value", ""), "4");
    EXPECT_EQ(Ini::ReadString(settingsPath, "HelpTypeId", "value", ""), "1") << "every setting is written";
    // The default "(missing)" tells a key written with an empty value from a key that was not
    // written at all.
    EXPECT_EQ(Ini::ReadString(settingsPath, "RunExe", "value", "(missing)"), "")
        << "written at the choice, before the generator changed the copy";
}
