/*
 * Checks how AppSettings moves between memory and its ini file. Most tests make a file in a new
 * folder through SettingsFile and Section, read it into an object and compare the members; others
 * write and then inspect the file or read it back with a second object. Tests that expect a
 * message box queue its answer beforehand and look at the recorded text afterwards. The program
 * path is shared by the whole process, so the test that changes it also clears it.
 */
#include "ui/AppSettings.h"

#include "core/ini_functions.h"
#include "frame_test_support.h"
#include "platform/os/FileSystem.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

using FrameTest::ReadFile;
using FrameTest::WriteFile;

namespace {

// An empty text makes no file and only answers the path, which is how a test gets the case of a
// missing file.
std::string SettingsFile(const std::string& text)
{
    const std::string path = Paths::Combine({FrameTest::NewFolder(), "tolvane.appsettings"});
    if (!text.empty())
        WriteFile(path, text);
    return path;
}

// A setting is a section of its own with the one key "value": Section("HelpTypeId", "1") gives
// "[HelpTypeId]" and "value=1" with CRLF ends.
std::string Section(const std::string& name, const std::string& value)
{
    return "[" + name + "]\r\nvalue=" + value + "\r\n";
}

} // namespace

TEST(AppSettings, WithoutAFileEverySettingHasItsDefaultAndTheFirstWriteMakesEverySection)
{
    FrameTest::Scripted scripted;
    const std::string path = SettingsFile("");
    AppSettings s(path);
    s.Read();
    EXPECT_FALSE(s.PromptOnClose);
    EXPECT_TRUE(s.PurgeLogFileOnStartup);
    EXPECT_TRUE(s.SaveHexAsUppercase);
    EXPECT_FALSE(s.ShowBackgroundArt);
    EXPECT_TRUE(s.DisplayStrikeChecksAsNormalCheckboxes);
    EXPECT_EQ(s.StrikeCheckedColor, 0xFF8040u);
    EXPECT_TRUE(s.UseFileDialogToBrowseFolders);
    EXPECT_TRUE(s.WarnAssemblyDllCompatibility);
    EXPECT_EQ(s.HelpTypeId, 1);
    EXPECT_TRUE(s.MRU.empty());
    EXPECT_EQ(s.MruMaxCount, 10u);
    EXPECT_FALSE(Paths::FileExists(path)) << "reading creates nothing";

    // From here on the file exists; two recent paths are enough to show how the list is numbered.
    s.MRU = {"/p/a.do1rom", "/p/b.do1asm"};
    s.Write();
    // Comparing vectors checks the order of the sections too. TrustedLibraries is not among them,
    // because no library answers are set here.
    const std::vector<std::string> expected = {"PromptOnClose",
                                               "PurgeLogFileOnStartup",
                                               "RunExe",
                                               "RunParams",
                                               "SaveHexAsUppercase",
                                               "ShowBackgroundArt",
                                               "ForceNewLabelsForNewProjects",
                                               "DisplayStrikeChecksAsNormalCheckboxes",
                                               "StrikeCheckedColor",
                                               "CompileBeforeRun",
                                               "UseFileDialogToBrowseFolders",
                                               "EnforceAssemblyDllCompatibility",
                                               "WarnAssemblyDllCompatibility",
                                               "HelpTypeId",
                                               "HelpPath",
                                               "EnableHelpChoice",
                                               "MRU",
                                               "MruMaxCount"};
    EXPECT_EQ(Ini::GetSectionNames(path), expected);
    // 0xFF8040 is 255 * 65536 + 128 * 256 + 64 = 16744512.
    EXPECT_EQ(Ini::ReadString(path, "StrikeCheckedColor", "value", ""), "16744512") << "decimal, not hex";
    EXPECT_EQ(Ini::ReadString(path, "PurgeLogFileOnStartup", "value", ""), "true");
    EXPECT_EQ(Ini::GetSectionKeys(path, "MRU"), (std::vector<std::string>{"mru0", "mru1"}));
    EXPECT_EQ(Ini::ReadString(path, "MruMaxCount", "value", ""), "10");

    // A second object proves that the values went through the file and not just through memory.
    AppSettings back(path);
    back.Read();
    EXPECT_EQ(back.MRU, s.MRU);
    EXPECT_EQ(back.StrikeCheckedColor, 0xFF8040u);
}

TEST(AppSettings, ReadsEveryKindOfSetting)
{
    FrameTest::Scripted scripted;
    const std::string path =
        SettingsFile(Section("PromptOnClose", "TRUE") + Section("RunExe", "/usr/games/fceux") +
                     Section("RunParams", "") + Section("StrikeCheckedColor", " -1 ") + Section("HelpTypeId", "") +
                     Section("ShowBackgroundArt", "") + Section("HelpPath", "https://help.example/"));
    AppSettings s(path);
    // Set beforehand so that the result shows whether the empty text in the file replaced it.
    s.RunParams = "kept only when the key is missing";
    s.Read();
    EXPECT_TRUE(s.PromptOnClose) << "any letter case";
    EXPECT_EQ(s.RunExe, "/usr/games/fceux");
    EXPECT_EQ(s.RunParams, "") << "a present empty text is empty";
    // The blanks around -1 are ignored, and the number fills all 32 bits.
    EXPECT_EQ(s.StrikeCheckedColor, 0xFFFFFFFFu);
    // The default is 1, so 0 can only come from the file.
    EXPECT_EQ(s.HelpTypeId, 0) << "a present empty number is 0";
    EXPECT_FALSE(s.ShowBackgroundArt) << "an empty flag keeps its value";
    EXPECT_EQ(s.HelpPath, "https://help.example/");
}

TEST(AppSettings, AnUnreadableSettingEndsTheReadingWithItsMessage)
{
    FrameTest::Scripted scripted;
    // The answer has to be queued first, as the box comes up inside Read.
    scripted.Prompts().AnswerMessageBox(IDOK);
    const std::string path = SettingsFile(Section("PromptOnClose", "yes") + Section("PurgeLogFileOnStartup", "false") +
                                          "[MRU]\r\nmru0=/p/a.do1rom\r\n");
    AppSettings s(path);
    s.Read();
    const auto texts = scripted.Prompts().MessageTexts();
    ASSERT_EQ(texts.size(), 1u);
    // rfind with position 0 looks only at the start, so this is a test for the prefix.
    EXPECT_EQ(texts[0].rfind("Unable to read app settings:\n", 0), 0u) << texts[0];
    EXPECT_NE(texts[0].find("yes"), std::string::npos) << "the parser's text follows: " << texts[0];
    EXPECT_EQ(scripted.Prompts().Log()[0].flags, MB_OK);
    EXPECT_FALSE(s.PromptOnClose);
    // The file says false; true shows that reading stopped before this section.
    EXPECT_TRUE(s.PurgeLogFileOnStartup) << "later settings keep their defaults";
    EXPECT_TRUE(s.MRU.empty()) << "the recent list is not read";
}

TEST(AppSettings, TheRecentListIsReadInFileOrderWithoutEmptiesAndCutToItsCount)
{
    struct Case {
        const char* count;
        unsigned expected;
    };
    // The count is held between 4 and 25: "2" is raised to 4, "30" is lowered to 25, and "-1" ends
    // at the upper limit as well.
    const Case cases[] = {{"2", 4}, {"30", 25}, {"-1", 25}, {"10", 10}, {"4", 4}, {"25", 25}};
    for (const Case& c : cases) {
        FrameTest::Scripted scripted;
        // The file holds 30 paths, more than the limit of 25, and one empty entry that must be
        // skipped. The key names play no part, and the count takes effect although its section
        // stands below the list.
        std::string mru = "[MRU]\r\nzz=/p/first\r\nmru0=\r\nanything=/p/second\r\n";
        for (int i = 3; i <= 30; ++i)
            mru += "k" + std::to_string(i) + "=/p/" + std::to_string(i) + "\r\n";
        AppSettings s(SettingsFile(mru + Section("MruMaxCount", c.count)));
        s.Read();
        EXPECT_EQ(s.MruMaxCount, c.expected) << c.count;
        // An assertion, because the lines below index into the list.
        ASSERT_EQ(s.MRU.size(), c.expected) << c.count;
        EXPECT_EQ(s.MRU[0], "/p/first");
        EXPECT_EQ(s.MRU[1], "/p/second");
        EXPECT_EQ(s.MRU[2], "/p/3");
    }
}

TEST(AppSettings, AddAndRemoveChangeTheRecentListInMemory)
{
    AppSettings s("unused.appsettings");
    // Each addition goes to the front, so adding 9 down to 0 leaves /p/0 first and /p/9 last, with
    // the default limit of ten just reached.
    for (int i = 9; i >= 0; --i)
        s.AddMru("/p/" + std::to_string(i));
    ASSERT_EQ(s.MRU.size(), 10u);
    EXPECT_EQ(s.MRU.front(), "/p/0");

    // A path already listed moves to the front and is not added twice: the list is now 2, 0, 1, 3
    // and so on to 9.
    s.AddMru("/p/2");
    EXPECT_EQ(s.MRU.size(), 10u);
    EXPECT_EQ(s.MRU[0], "/p/2");
    EXPECT_EQ(s.MRU[1], "/p/0");
    EXPECT_EQ(s.MRU[2], "/p/1");

    // The list is full, so the new path pushes out the last one, /p/9.
    s.AddMru("/p/new");
    EXPECT_EQ(s.MRU.size(), 10u);
    EXPECT_EQ(s.MRU.front(), "/p/new");
    EXPECT_EQ(s.MRU.back(), "/p/8") << "the tenth was dropped";

    // Every exact match goes, while "/A" stays because letter case counts.
    s.MRU = {"/a", "/b", "/a", "/A"};
    s.RemoveMru("/a");
    EXPECT_EQ(s.MRU, (std::vector<std::string>{"/b", "/A"}));
    s.RemoveMru("/missing");
    EXPECT_EQ(s.MRU, (std::vector<std::string>{"/b", "/A"}));
    EXPECT_FALSE(Paths::FileExists("unused.appsettings"));
}

TEST(AppSettings, AWriteThatDoesNotReachTheFileIsReported)
{
    FrameTest::Scripted scripted;
    scripted.Prompts().AnswerMessageBox(IDOK);
    const std::string path = SettingsFile(Section("PromptOnClose", "false"));
    // Without write permission the file can still be read, but Write cannot change it in place.
    ASSERT_EQ(::chmod(path.c_str(), 0444), 0);
    AppSettings s(path);
    s.PromptOnClose = true;
    s.Write();
    const auto texts = scripted.Prompts().MessageTexts();
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0].rfind("Unable to write app settings:\n", 0), 0u) << texts[0];
    EXPECT_NE(texts[0].find(path), std::string::npos) << texts[0];
    ::chmod(path.c_str(), 0644);
    // The object holds true, yet the file still has its old content.
    EXPECT_EQ(Ini::ReadString(path, "PromptOnClose", "value", ""), "false");
}

TEST(AppSettings, TheFileIsNamedAfterTheProgramAndThePathMustNotBeEmpty)
{
    // An extension is replaced, and a name without one just gets the suffix, as the second path
    // shows.
    Os::SetProgramPath("/opt/games/X.exe");
    EXPECT_EQ(AppSettings::GetDefaultPath(), "/opt/games/X.appsettings");
    Os::SetProgramPath("/opt/tolvane/bin/tolvane");
    EXPECT_EQ(AppSettings::GetDefaultPath(), "/opt/tolvane/bin/tolvane.appsettings");
    // Cleared again so that later tests in this process do not inherit the path.
    Os::SetProgramPath("");

    try {
        // The path is trimmed before the check, so blanks alone count as empty.
        AppSettings s(" \t ");
        FAIL() << "an empty path is refused";
    } catch (const std::exception& e) {
        EXPECT_STREQ(e.what(), "App settings must receive a non-empty settings path.");
    }
    AppSettings trimmed("  /x/y.appsettings \n");
    EXPECT_EQ(trimmed.Path(), "/x/y.appsettings");
    AppSettings copy = trimmed;
    copy.MRU.push_back("/p");
    EXPECT_TRUE(trimmed.MRU.empty()) << "copies are independent";
    EXPECT_EQ(copy.Path(), trimmed.Path());
}

TEST(AppSettings, LibraryAnswersAreKeptAndSurviveASettingThatFailsToRead)
{
    FrameTest::Scripted scripted;
    const std::string path = SettingsFile("");
    AppSettings s(path);
    // The second path contains the bar that separates answer and path in the file, so a line must
    // be split at its first bar only.
    s.TrustedLibraries = {{"/home/u/mods/tidewell.so", true}, {"/tmp/x|y.so", false}};
    s.Write();
    AppSettings back(path);
    back.Read();
    EXPECT_EQ(back.TrustedLibraries, s.TrustedLibraries);

    // Only line a is well formed: b has an answer that is neither true nor false, c has no path
    // and d has no bar. The "yes" above them makes the ordinary settings fail.
    FrameTest::WriteFile(path,
                         Section("PromptOnClose", "yes") +
                             "[TrustedLibraries]\r\na=true|/lib/a.so\r\nb=maybe|/lib/b.so\r\nc=false|\r\nd=false\r\n");
    scripted.Prompts().AnswerMessageBox(IDOK);
    AppSettings odd(path);
    odd.Read();
    EXPECT_EQ(odd.TrustedLibraries, (std::map<std::string, bool>{{"/lib/a.so", true}}))
        << "read although a setting failed; malformed lines are passed over";
}
