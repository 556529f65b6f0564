/*
 * Checks what the file and folder prompts ask for and how they report an answer, a cancel or a
 * refusal. A test queues answers in a scripted prompt object, calls the prompt functions, then
 * compares their results and the queue's log of requests, which records title, filter, flags and
 * starting path. Answers are used up in the order they were queued, so the queueing lines and the
 * calls must be kept in step. The prompts that return a pair give success first and the path or
 * message second.
 */
#include "ui/file_prompts.h"

#include "ui/FFBaseApp.h"

#include "frame_test_support.h"

#include <gtest/gtest.h>

using Kind = Gui::QueuedPrompts::Kind;

namespace {

// folder must stay declared before file: members are initialised in declaration order, and file is
// built from folder. The file is really written, because the prompts treat an existing path
// differently from a missing one.
struct Folders {
    std::string folder = FrameTest::NewFolder();
    std::string file = Paths::Combine({folder, "game.do1rom"});
    Folders() { FrameTest::WriteFile(file, "x"); }
};

} // namespace

TEST(FilePrompts, EachPromptAsksWithItsFilterTitleAndFlags)
{
    FrameTest::Scripted scripted;
    auto& q = scripted.Prompts();
    // One cancel for each of the seven prompts below; one more call needs one more queued answer
    // and one more row in expected, at the matching place.
    for (int i = 0; i < 7; ++i)
        q.CancelFile();
    PromptForCloneProjectPath(nullptr, true);
    PromptForCloneProjectPath(nullptr, false);
    PromptForSaveAs(nullptr, "nes", "NES ROM (*.nes)|*.nes||", "/w/out.nes");
    PromptForNesExe(nullptr, "");
    PromptForProject(nullptr, "Open Project containing Values file");
    PromptForAsmDll(nullptr, "", [](const std::string&) { return true; });
    PromptForSaveFilename(nullptr, "Zip|*.do1zip||", "Zip the project", "/w/p.do1zip");

    struct Expect {
        bool save;
        const char* title;
        const char* filter;
        unsigned flags;
        const char* initial;
    };
    const Expect expected[] = {
        {true, "Clone Project As", "DO1 ROM Projects (*.do1rom)|*.do1rom||", 0x806, ""},
        {true, "Clone Project As", "DO1 Assembly Projects (*.do1asm)|*.do1asm||", 0x806, ""},
        {true, "", "NES ROM (*.nes)|*.nes||", 0x806, "/w/out.nes"},
        {false, "", "NES Executable (*)|*||", 0x200100C, ""},
        {false, "Open Project containing Values file",
         "DO1 Projects (*.do1rom;*.do1asm)|*.do1rom;*.do1asm|DO1 ROM Projects (*.do1rom)|*.do1rom|"
         "DO1 Assembly Projects (*.do1asm)|*.do1asm||",
         0x200100C, ""},
        {false, "Locate Tolvane assembly DLL", "Tolvane Assembly parsing DLL (tidewell*.so)|tidewell*.so||", 0x200100C,
         ""},
        {true, "Zip the project", "Zip|*.do1zip||", 0x802, "/w/p.do1zip"},
    };
    const auto& log = q.Log();
    // Stops on a different count, since the loop uses the same index in both arrays.
    ASSERT_EQ(log.size(), std::size(expected));
    for (std::size_t i = 0; i < log.size(); ++i) {
        EXPECT_EQ(log[i].kind, Kind::File) << i;
        EXPECT_EQ(log[i].save, expected[i].save) << i;
        EXPECT_EQ(log[i].text, expected[i].title) << i;
        EXPECT_EQ(log[i].filter, expected[i].filter) << i;
        EXPECT_EQ(log[i].flags, expected[i].flags) << i;
        EXPECT_EQ(log[i].initial, expected[i].initial) << i;
    }
}

TEST(FilePrompts, TheOpenPromptStartsAtAnExistingFileOrFolderAndMapsItsEnd)
{
    Folders f;
    FrameTest::Scripted scripted;
    auto& q = scripted.Prompts();
    q.AnswerFile(f.file);
    q.CancelFile();
    q.CancelFile();
    const pair_result<std::string> chosen = PromptForOpenFilename(nullptr, "All|*.*||", "Pick", f.file);
    EXPECT_TRUE(chosen.first);
    EXPECT_EQ(chosen.second, f.file);
    const pair_result<std::string> cancelled = PromptForOpenFilename(nullptr, "All|*.*||", "Pick", f.folder);
    EXPECT_FALSE(cancelled.first);
    EXPECT_EQ(cancelled.second, "") << "a cancel reports nothing";
    // Only the logged starting path matters for this call; its cancel uses up the third queued
    // answer.
    PromptForOpenFilename(nullptr, "All|*.*||", "Pick", f.folder + "/missing/x.nes");
    EXPECT_EQ(q.Log()[0].initial, f.file) << "an existing file is preselected";
    EXPECT_EQ(q.Log()[1].initial, f.folder) << "an existing folder is where the dialog opens";
    EXPECT_EQ(q.Log()[2].initial, "") << "anything else is the system's choice";

    q.AnswerFile(f.file);
    EXPECT_EQ(PromptForCloneProjectPath(nullptr, true), f.file);
    q.CancelFile();
    EXPECT_EQ(PromptForNesExe(nullptr, "/usr/games/fceux"), "");
}

// The queue serves three calls in turn: a file that the check refuses, the same file accepted, and
// a cancel. A refusal and a cancel both return false and differ only in the second value, which
// holds the message for a refusal and is empty for a cancel.
TEST(FilePrompts, TheLibraryPromptRefusesAFileThatIsNotAnAssemblyLibrary)
{
    Folders f;
    FrameTest::Scripted scripted;
    auto& q = scripted.Prompts();
    q.AnswerFile(f.file);
    q.AnswerFile(f.file);
    q.CancelFile();
    std::vector<std::string> checked;
    auto refuse = [&](const std::string& p) {
        checked.push_back(p);
        return false;
    };
    const pair_result<std::string> refused = PromptForAsmDll(nullptr, f.folder, refuse);
    EXPECT_FALSE(refused.first);
    EXPECT_EQ(refused.second, "The selected file is not an DO1 Assembly DLL.");
    EXPECT_EQ(checked, std::vector<std::string>{f.file});
    const pair_result<std::string> accepted =
        PromptForAsmDll(nullptr, f.folder, [](const std::string&) { return true; });
    EXPECT_TRUE(accepted.first);
    EXPECT_EQ(accepted.second, f.file);
    // Given the recording check again, so that the count of one afterwards shows it was not
    // called.
    const pair_result<std::string> cancelled = PromptForAsmDll(nullptr, "", refuse);
    EXPECT_FALSE(cancelled.first);
    EXPECT_EQ(cancelled.second, "");
    EXPECT_EQ(checked.size(), 1u) << "a cancel checks nothing";
}

TEST(FilePrompts, TheFolderPromptFollowsTheSettingAndItsCancelDiffers)
{
    Folders f;
    const std::string sub = Paths::Combine({f.folder, "sub"});
    ASSERT_TRUE(Paths::DirCreate(sub));
    FrameTest::Scripted scripted;
    auto& q = scripted.Prompts();

    // No application: the file dialog's folder mode, the setting's default.
    q.CancelFolder();
    const pair_result<std::string> byFileDialog =
        PromptForFolder(nullptr, "Select a folder to hold the project backup file", f.folder);
    EXPECT_FALSE(byFileDialog.first);
    EXPECT_EQ(byFileDialog.second, "");
    EXPECT_EQ(q.Log().back().flags, 1u) << "file-dialog style";
    EXPECT_EQ(q.Log().back().initial, f.folder);

    q.AnswerFolder(sub);
    EXPECT_EQ(PromptForFolder(nullptr, "t", f.folder).second, sub);
    q.AnswerFolder(f.file);
    EXPECT_EQ(BrowseForFolderByFileDialog(nullptr, "t", "/no/such/folder").second, f.folder)
        << "a chosen file gives its folder";
    EXPECT_EQ(q.Log().back().initial, "") << "a missing start folder is not given";

    // From here on an application exists, and its setting switches PromptForFolder to the browser,
    // though no call passes the application in.
    CFFBaseApp app;
    app.Settings().UseFileDialogToBrowseFolders = false;
    q.CancelFolder();
    const pair_result<std::string> byBrowser = PromptForFolder(nullptr, "", f.folder);
    EXPECT_TRUE(byBrowser.first) << "the browser's cancel is a success with no folder";
    EXPECT_EQ(byBrowser.second, "");
    EXPECT_EQ(q.Log().back().flags, 0u) << "the folder browser";
    EXPECT_EQ(q.Log().back().text, "Select a folder.");
    // A folder that does not exist is returned as false together with its path, whereas the
    // browser's cancel is true with an empty path. A caller has to look at both values.
    q.AnswerFolder(f.folder + "/gone");
    const pair_result<std::string> gone = PromptForFolder(nullptr, "t", "");
    EXPECT_FALSE(gone.first);
    EXPECT_EQ(gone.second, f.folder + "/gone");
}
