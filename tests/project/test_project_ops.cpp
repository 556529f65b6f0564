// Compile, publish, revert and clone on projects made from the generated prototype, with the
// real ca65/ld65 and 7za.
#include "generated_project.h"
#include "test_folder.h"

#include "core/ini_functions.h"
#include "platform/os/FileSystem.h"
#include "project/VarnholdProject.h"
#include "project/AppSettingsCore.h"
#include "project/LibraryTrust.h"
#include "project/project_file_keys.h"
#include "project/upgrade_prompt.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <vector>
#include <sys/stat.h>

namespace fs = std::filesystem;

namespace {

using Generated::ReadFile;
using Generated::WriteFile;

// Runs whole project operations on real files in a scratch folder. SetUp generates a prototype
// under gen; Open builds a project from it and loads it into the shared member, and has to run
// before the folder or the project's paths are used. A test then edits files, calls Compile,
// Publish, Revert or Clone, and compares the outcome with the prototype or with a snapshot taken
// just before the call. Tests of refusals also check that the user's files are unchanged. TearDown
// resets the prompt handler and the program path, which would otherwise outlive the test.
class ProjectOps : public ::testing::Test {
protected:
    TestFolder::Scratch dir;
    CVarnholdProject project;
    std::string folder;

    void SetUp() override { Generated::Generate(dir / "gen"); }
    void TearDown() override
    {
        // A handler may capture a test's local variables by reference, so it must not stay
        // installed once that test has returned.
        UpgradePrompt::SetHandler(nullptr);
        Os::SetProgramPath("");
    }

    void Open(bool assembly, const std::string& title = "Quest")
    {
        folder = dir / title;
        const std::string file = Generated::MakeProject(dir / "gen", folder, title, assembly);
        const auto loaded = project.LoadProject(file);
        // ASSERT in a helper returns from the helper alone, so after a failed load the calling
        // test still goes on with its next line.
        ASSERT_TRUE(loaded.first) << loaded.second;
    }
    std::string Asm(const std::string& name) const { return folder + "/asm/" + name; }
    std::string Gen(const std::string& name) const { return dir / ("gen/" + name); }
};

// ---- Compile

TEST_F(ProjectOps, CompileBuildsTheWorkingRomWithTheRealTools)
{
    Open(true);
    // The old content makes the later comparison meaningful: the working ROM can match the
    // prototype only if Compile replaced it.
    WriteFile(project.WorkRomPath, "old working ROM");
    const auto result = project.Compile();
    ASSERT_TRUE(result.first) << result.second;
    EXPECT_EQ(result.second, "");
    EXPECT_EQ(ReadFile(project.WorkRomPath), ReadFile(Gen("game.nes")));
    // The build finds the two text tables in the asm folder under fixed names, whatever the
    // project's own table files are called.
    EXPECT_EQ(ReadFile(Asm("table_standard.tbl")), ReadFile(project.StdTablePath));
    EXPECT_EQ(ReadFile(Asm("table_dte.tbl")), ReadFile(project.DteTablePath));
}

TEST_F(ProjectOps, AFailingBuildFailsEvenWithAnOldRomOfTheRightSize)
{
    struct Case {
        const char* script; // nullptr: no build.sh at all
        std::string message;
    } cases[] = {
        {"exit 3\n", "the build script failed with exit code 3."},
        // A script that leaves a ROM of the right size but reports failure.
        {"head -c \"$4\" /dev/zero > \"$3\"\nexit 1\n", "the build script failed with exit code 1."},
        {nullptr, "expected the compiler ROM to be 262160 bytes, but it's 0 instead."},
    };
    for (const auto& c : cases) {
        Open(true);
        WriteFile(project.WorkRomPath, "old working ROM");
        // The stale ROM has exactly the expected 262160 bytes. In the case without a script the
        // message must still report 0 bytes, which shows that the old file was removed before the
        // build and cannot pass for a new one.
        WriteFile(Asm("do1.nes"), std::string(262160, 'x'));
        if (c.script != nullptr)
            WriteFile(Asm("build.sh"), c.script);
        else
            fs::remove(Asm("build.sh"));
        const auto result = project.Compile();
        EXPECT_FALSE(result.first);
        EXPECT_EQ(result.second, c.message);
        // The working ROM is replaced only after a build that succeeded, so a failure leaves the
        // previous one usable.
        EXPECT_EQ(ReadFile(project.WorkRomPath), "old working ROM");
        // The next round's Open creates the project in the same place, so this round's folder has
        // to go first.
        fs::remove_all(folder);
    }
}

TEST_F(ProjectOps, AnOldRomThatCannotBeDeletedStopsTheCompileBeforeTheBuild)
{
    Open(true);
    WriteFile(project.WorkRomPath, "old working ROM");
    // If this script ran it would leave a file named ran, which the end of the test looks for
    // after both attempts.
    WriteFile(Asm("build.sh"), "touch ran\n");

    WriteFile(Asm("do1.nes"), std::string(262160, 'x'));
    // First way for the deletion to fail: the old ROM is marked read-only, and that mark has to be
    // respected.
    ASSERT_TRUE(Os::SetReadOnly(Asm("do1.nes")));
    auto result = project.Compile();
    EXPECT_FALSE(result.first);
    EXPECT_EQ(result.second,
              "couldn't delete the old compiled ROM '" + Asm("do1.nes") + "', so the build was not started.");

    Os::ClearReadOnly(Asm("do1.nes"));
    fs::remove(Asm("do1.nes"));
    // Second way: a folder lies where the ROM file should be.
    fs::create_directory(Asm("do1.nes"));
    result = project.Compile();
    EXPECT_FALSE(result.first);
    EXPECT_NE(result.second.find("couldn't delete the old compiled ROM"), std::string::npos);

    EXPECT_FALSE(fs::exists(Asm("ran")));
    EXPECT_EQ(ReadFile(project.WorkRomPath), "old working ROM");
}

TEST_F(ProjectOps, ABuildPastItsTimeLimitIsStoppedAndFails)
{
    Open(true);
    WriteFile(project.WorkRomPath, "old working ROM");
    // The full-sized ROM is written before the sleep, so neither a missing file nor a wrong size
    // can explain the failure. Only the 10 second limit can, and the test therefore takes about
    // that long.
    WriteFile(Asm("build.sh"), "head -c \"$4\" /dev/zero > \"$3\"\nsleep 30\n");
    const auto result = project.Compile();
    EXPECT_FALSE(result.first);
    EXPECT_EQ(result.second, "the build script didn't finish within 10 seconds and was stopped.");
    EXPECT_EQ(ReadFile(project.WorkRomPath), "old working ROM");
}

TEST_F(ProjectOps, AnUndefinedRomSizeAsksForTheDefault)
{
    Open(true);
    // The size is zeroed in the file after the project was loaded, so Compile has to consult the
    // file again to notice it.
    ASSERT_TRUE(Ini::WriteString(project.ValuesPath, "ROM_SIZE", "value", "0x0"));
    std::string asked;
    bool answer = false;
    // The handler holds answer by reference, so changing the variable later changes the reply
    // without installing a new handler.
    UpgradePrompt::SetHandler([&](UpgradePrompt::Kind kind, const std::string& text) {
        EXPECT_EQ(kind, UpgradePrompt::Kind::QuestionOkCancel);
        asked = text;
        return answer;
    });
    WriteFile(project.WorkRomPath, "old working ROM");
    auto result = project.Compile();
    EXPECT_FALSE(result.first);
    // Declining gives false with an empty message. A caller should take that as nothing to report,
    // not as an unexplained error.
    EXPECT_EQ(result.second, "");
    EXPECT_EQ(asked, "The ROM size is not defined in th eproject scalars.\nDo you want to continue by using the DO1 "
                     "default size of 262,160 bytes?");
    EXPECT_EQ(ReadFile(project.WorkRomPath), "old working ROM");

    // With consent the default of 262160 bytes is used, and the build gives the same ROM as a
    // project whose size is defined.
    answer = true;
    result = project.Compile();
    ASSERT_TRUE(result.first) << result.second;
    EXPECT_EQ(ReadFile(project.WorkRomPath), ReadFile(Gen("game.nes")));
}

// A project that came from an archive brings its build script from someone else: the first
// compile asks the library question for it, the answer is remembered by its canonical path, and
// nobody to ask (a run without a display) refuses it this once.
TEST_F(ProjectOps, AnUnzippedProjectsBuildScriptRunsOnlyWhenTrusted)
{
    Open(true);
    ASSERT_TRUE(Ini::WriteString(project.ProjectPath, ProjectFileKeys::PROJECT, ProjectFileKeys::FROMARCHIVE, "1"));
    // The question and the refusal both use the canonical path, so the expected text must be
    // resolved in the same way or a symbolic link in the scratch path would break the comparison.
    const std::string script = fs::canonical(Asm("build.sh")).string();
    const std::string refused =
        "the build script '" + script + "' came with an unzipped project and was not allowed to run.";
    AppSettingsCore settings;
    LibraryTrust::SetSettings(&settings);
    std::vector<std::string> asked;
    // Three replies are possible: yes, no, and no value when nobody could be asked.
    std::optional<bool> answer = false;
    LibraryTrust::SetConfirmation([&](const std::string& path) {
        asked.push_back(path);
        return answer;
    });
    WriteFile(project.WorkRomPath, "old working ROM");
    testing::internal::CaptureStderr();
    auto result = project.Compile();
    EXPECT_EQ(result.second, refused);
    result = project.Compile();
    EXPECT_EQ(result.second, refused) << "a no is remembered";
    EXPECT_EQ(asked, std::vector<std::string>{script});
    EXPECT_FALSE(fs::exists(Asm("do1.nes"))) << "the script did not run";
    EXPECT_EQ(ReadFile(project.WorkRomPath), "old working ROM");

    answer = std::nullopt; // nobody could be asked
    // The stored no has to be removed first, since it would settle the matter before the new reply
    // was ever requested.
    settings.TrustedLibraries.clear();
    result = project.Compile();
    EXPECT_EQ(result.second, refused);
    EXPECT_TRUE(settings.TrustedLibraries.empty()) << "no answer is not remembered";
    // Having no confirmation function at all is a different case from a function that returns no
    // value, but both refuse.
    LibraryTrust::SetConfirmation(nullptr);
    result = project.Compile();
    EXPECT_EQ(result.second, refused) << "without a question nothing runs";
    testing::internal::GetCapturedStderr();

    // The unanswered attempts stored nothing, so the question comes up again here. This time the
    // yes is kept, and the second compile in the loop runs without asking.
    answer = true;
    asked.clear();
    LibraryTrust::SetConfirmation([&](const std::string& path) {
        asked.push_back(path);
        return answer;
    });
    for (int i = 0; i < 2; ++i) {
        result = project.Compile();
        ASSERT_TRUE(result.first) << result.second;
    }
    EXPECT_EQ(asked, std::vector<std::string>{script}) << "asked once";
    EXPECT_EQ(ReadFile(project.WorkRomPath), ReadFile(Gen("game.nes")));
    // Both the lambda and the settings object are locals of this test, so they are detached before
    // they go out of scope.
    LibraryTrust::SetConfirmation(nullptr);
    LibraryTrust::SetSettings(nullptr);
}

TEST_F(ProjectOps, OnlyAnAssemblyProjectCompiles)
{
    Open(false);
    const auto result = project.Compile();
    EXPECT_FALSE(result.first);
    // A ROM project gives the same false and empty message as a declined size question, so the
    // pair alone does not tell a caller which of the two happened.
    EXPECT_EQ(result.second, "");
}

// ---- Publish

TEST_F(ProjectOps, PublishCopiesTheWorkingRomButNeverOntoItself)
{
    Open(false);
    const std::string rom = ReadFile(project.WorkRomPath);
    ASSERT_TRUE(project.Publish()); // *PRJ*/Quest.nes
    EXPECT_EQ(ReadFile(folder + "/Quest.nes"), rom);

    // A publish path that is textually the working ROM's path counts as done and returns true.
    project.PublishPath = project.WorkRomPath;
    EXPECT_TRUE(project.Publish());
    fs::create_symlink(project.WorkRomPath, folder + "/link.nes");
    // Other spellings of that same file, through dots, a parent folder or a link, are refused:
    // copying a file onto itself could truncate it. Comparing the path texts would not recognise
    // them.
    for (const std::string& other :
         {folder + "/./Quest.work.nes", folder + "/../Quest/Quest.work.nes", folder + "/link.nes", std::string()}) {
        project.PublishPath = other;
        EXPECT_FALSE(project.Publish()) << other;
    }
    EXPECT_EQ(ReadFile(project.WorkRomPath), rom);
}

// A received project's publish path may name any file of the user's: only a ROM image, or a
// name where nothing lies yet, is written.
TEST_F(ProjectOps, PublishReplacesOnlyARomImage)
{
    Open(false);
    const std::string rom = ReadFile(project.WorkRomPath);
    const std::string notes = dir / "notes.txt";
    WriteFile(notes, "the user's notes");
    fs::create_directory(dir / "folder.nes");
    const std::string link = dir / "link.nes";
    // The link has a ROM's name but points at the notes, so writing through it would destroy them.
    fs::create_symlink(notes, link);
    const std::string fifo = dir / "fifo.nes";
    // Opening a named pipe for reading blocks until a writer appears, so the kind of file has to
    // be checked before its header is read, or this case would hang.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const std::string tiny = dir / "tiny.nes";
    WriteFile(tiny, "NES"); // shorter than the header's first four bytes
    for (const std::string& path : {notes, dir / "folder.nes", link, fifo, tiny}) {
        project.PublishPath = path;
        testing::internal::CaptureStderr();
        EXPECT_FALSE(project.Publish()) << path;
        // Publish returns a plain bool, so the reason for a refusal is found only on stderr.
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_NE(err.find("CVarnholdProject::Publish"), std::string::npos) << err;
        EXPECT_NE(err.find("'" + path + "'"), std::string::npos) << "the refusal names the path: " << err;
    }
    EXPECT_EQ(ReadFile(notes), "the user's notes");
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_TRUE(fs::is_directory(dir / "folder.nes"));
    EXPECT_EQ(ReadFile(tiny), "NES");

    const std::string old_rom = dir / "old.nes";
    // The text after the header is a separate literal because a hex escape takes in every hex
    // digit that follows: joined together, the a of "an" would become part of \x1A.
    WriteFile(old_rom, std::string("NES\x1A", 4) + "an older build");
    project.PublishPath = old_rom;
    EXPECT_TRUE(project.Publish());
    EXPECT_EQ(ReadFile(old_rom), rom);
    project.PublishPath = dir / "fresh.nes";
    EXPECT_TRUE(project.Publish());
    EXPECT_EQ(ReadFile(dir / "fresh.nes"), rom);
}

// ---- Revert

TEST_F(ProjectOps, RevertOfAnAssemblyProjectUnpacksTheArchiveAndTheValues)
{
    Open(true);
    WriteFile(Asm("bank_00.asm"), "edited");
    // A file the archive does not contain. The snapshots compared below match only if it is gone,
    // so the asm folder is replaced as a whole and not merely unpacked over.
    WriteFile(Asm("extra.txt"), "mine");
    WriteFile(project.ValuesPath, "[X]\r\nvalue=1\r\n");
    const auto result = project.Revert();
    ASSERT_TRUE(result.first) << result.second;
    EXPECT_EQ(result.second, "Revert succeeded.");
    EXPECT_EQ(TestFolder::snapshot(folder + "/asm"), TestFolder::snapshot(Gen("asm")));
    // The backup folder exists only during the revert; left behind, it would block the next one.
    EXPECT_FALSE(fs::exists(folder + "/asm-tmp"));
    EXPECT_EQ(ReadFile(project.ValuesPath), ReadFile(project.RevertValuesPath));
}

TEST_F(ProjectOps, ARevertArchiveThatFailsLeavesTheDataAsItWas)
{
    struct Case {
        const char* name;
        std::vector<std::string> make; // a program that writes the archive to {}; empty: garbage bytes
    } cases[] = {
        {"corrupt", {}},
        {"climbing out",
         {TOLVANE_PYTHON, "-c",
          "import sys,zipfile\nz=zipfile.ZipFile(sys.argv[1],'w')\nz.writestr('bank_00.asm','x')\n"
          "z.writestr('../evil.txt','x')\nz.close()"}},
        {"empty", {TOLVANE_PYTHON, "-c", "import sys,zipfile\nzipfile.ZipFile(sys.argv[1],'w').close()"}},
        {"absolute",
         {TOLVANE_PYTHON, "-c",
          "import sys,zipfile\nz=zipfile.ZipFile(sys.argv[1],'w')\nz.writestr('/tmp/tolvane-evil.txt','x')\n"
          "z.close()"}},
    };
    // The climbing archive lists a harmless bank_00.asm before its bad entry, so a partly finished
    // extraction would show up as a changed file. The empty one is a valid zip, but accepting it
    // would leave the project without any sources.
    for (const auto& c : cases) {
        Open(true);
        WriteFile(Asm("bank_00.asm"), "edited");
        WriteFile(project.ValuesPath, "[X]\r\nvalue=1\r\n");
        // The bytes start with the zip signature, so looking at the first four bytes is not enough
        // to reject the file.
        if (c.make.empty())
            WriteFile(project.RevertPath, "PK\x03\x04 this is not a zip archive");
        else {
            std::vector<std::string> args = c.make;
            // The archive path comes last and reaches the Python snippet as sys.argv[1].
            args.push_back(project.RevertPath);
            ASSERT_EQ(Generated::RunTool(args, dir.path()), 0) << c.name;
        }
        // Taken after the edits and after the bad archive is in place: a failed revert must give
        // back the user's edited files, not the prototype's.
        const auto before = TestFolder::snapshot(folder);
        const auto result = project.Revert();
        EXPECT_FALSE(result.first) << c.name;
        EXPECT_EQ(result.second, "Failed to extract reversion data; the original data remains intact.") << c.name;
        EXPECT_EQ(TestFolder::snapshot(folder), before) << c.name;
        EXPECT_FALSE(fs::exists(folder + "/asm-tmp")) << c.name;
        // Unpacked inside asm, the name ../evil.txt would land here, one level up.
        EXPECT_FALSE(fs::exists(folder + "/evil.txt")) << c.name;
        fs::remove_all(folder);
    }
}

TEST_F(ProjectOps, ALeftoverBackupFolderStopsTheRevertAtOnce)
{
    Open(true);
    // An existing backup folder could hold the only copy of someone's data, so Revert neither
    // reuses nor empties it, and the snapshot includes the file inside.
    fs::create_directory(folder + "/asm-tmp");
    WriteFile(folder + "/asm-tmp/old.txt", "left over");
    const auto before = TestFolder::snapshot(folder);
    const auto result = project.Revert();
    EXPECT_FALSE(result.first);
    EXPECT_EQ(result.second, "Unable to prepare temp storage for data extraction.");
    EXPECT_EQ(TestFolder::snapshot(folder), before);
}

TEST_F(ProjectOps, RevertOfARomProjectCopiesTheCleanRomAndTheValues)
{
    Open(false);
    WriteFile(project.WorkRomPath, "edited ROM");
    WriteFile(project.ValuesPath, "[X]\r\nvalue=1\r\n");
    // Copying a file can carry its read-only mark along, which would leave a working ROM that
    // cannot be edited. The check after the revert rules that out.
    ASSERT_TRUE(Os::SetReadOnly(project.RevertPath));
    const auto result = project.Revert();
    ASSERT_TRUE(result.first) << result.second;
    EXPECT_EQ(ReadFile(project.WorkRomPath), ReadFile(Gen("game.nes")));
    EXPECT_FALSE(Os::IsReadOnly(project.WorkRomPath));
    EXPECT_EQ(ReadFile(project.ValuesPath), ReadFile(project.RevertValuesPath));

    // With the source gone the copy has to fail before the working ROM is opened for writing, or
    // the edits would be lost.
    fs::remove(project.RevertPath);
    WriteFile(project.WorkRomPath, "edited ROM");
    const auto missing = project.Revert();
    EXPECT_FALSE(missing.first);
    EXPECT_EQ(missing.second, "Failed to copy the reversion ROM; the original working ROM remains intact.");
    EXPECT_EQ(ReadFile(project.WorkRomPath), "edited ROM");
}

TEST_F(ProjectOps, RevertValuesFallsBackOnTheTemplateAndFailsWithoutEither)
{
    Open(false);
    fs::create_directory(dir / "prog");
    // The program file itself need not exist: its path only tells in which folder to look for the
    // template.
    Os::SetProgramPath(dir / "prog/tolvane");
    fs::remove(project.RevertValuesPath);
    WriteFile(project.ValuesPath, "edited");

    auto result = project.RevertValues();
    EXPECT_FALSE(result.first);
    EXPECT_EQ(result.second, "Unable to locate a values reversion or template source file.");
    EXPECT_EQ(ReadFile(project.ValuesPath), "edited");

    // With the template beside the program the same call succeeds. The copy is byte for byte, so
    // the CRLF line ends survive.
    WriteFile(dir / "prog/Tolvane.values.template", "[TEMPLATE]\r\nvalue=1\r\n");
    result = project.RevertValues();
    ASSERT_TRUE(result.first) << result.second;
    EXPECT_EQ(ReadFile(project.ValuesPath), "[TEMPLATE]\r\nvalue=1\r\n");
}

TEST_F(ProjectOps, RevertValuesAlsoRevertsTheValuesEditorsWorkingCopy)
{
    Open(false);
    const std::string values = project.ValuesPath;
    // ValuesPath now names a working copy while the project's own values file lies elsewhere.
    // RevertValues must still find that original and restore both.
    project.ValuesPath = dir / "working.vrh";
    WriteFile(values, "edited");
    WriteFile(project.ValuesPath, "edited copy");
    auto result = project.RevertValues();
    ASSERT_TRUE(result.first) << result.second;
    EXPECT_EQ(ReadFile(values), ReadFile(project.RevertValuesPath));
    EXPECT_EQ(ReadFile(project.ValuesPath), ReadFile(project.RevertValuesPath));

    WriteFile(project.ValuesPath, "edited copy");
    ASSERT_TRUE(Os::SetReadOnly(project.ValuesPath));
    try {
        // A failure at this stage is thrown instead of returned, since the original has already
        // been reverted and only the copy has not. Callers have to handle the false result as well
        // as std::runtime_error.
        project.RevertValues();
        FAIL() << "no exception";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "The original values file reverted,\nbut the working copy failed to revert due to an "
                               "internal error.\nRestart the values editor to load the reverted values.");
    }
    EXPECT_EQ(ReadFile(project.ValuesPath), "edited copy");
}

// ---- Clone

std::string Key(const std::string& file, const char* section, const char* key)
{
    // The fallback text makes an absent key visible in a failure message, distinct from a key that
    // is present but empty.
    return Ini::ReadString(file, section, key, "<missing>");
}

TEST_F(ProjectOps, CloneCopiesTheFolderAndRenamesExactlyTheTitledFiles)
{
    Open(false);
    // Names at the edge of the renaming rule: here the title is not at the start, and in
    // Quest_notes.txt it is not followed by a dot, so both keep their names. So does
    // sub/Quest.keep, because renaming stays at the top level.
    WriteFile(folder + "/MyQuest.values", "mine");
    WriteFile(folder + "/Quest_notes.txt", "notes");
    fs::create_directory(folder + "/sub");
    WriteFile(folder + "/sub/Quest.keep", "deep");
    fs::create_symlink("/etc/hostname", folder + "/Quest.link"); // links are not copied
    const auto original = TestFolder::snapshot(folder);

    // The clone's folder path itself holds the old title with its dot.
    const std::string target = dir / "Quest.clones/New";
    // Clone takes the path of the new project file: its folder is created along with missing
    // parents, and its name without the extension becomes the new title.
    ASSERT_TRUE(project.Clone(target + "/New.do1rom"));
    EXPECT_EQ(TestFolder::snapshot(folder), original);

    std::set<std::string> names;
    for (const auto& e : fs::directory_iterator(target))
        names.insert(e.path().filename().string());
    // Comparing whole sets also catches surplus entries, such as a copied link or a file left
    // under its old name.
    const std::set<std::string> expected{"New.do1rom",        "New.work.nes", "New.rom.clean",      "New.values",
                                         "New.revert.values", "New.strings",  "New.editorsettings", "New.pal",
                                         "New.std.tbl",       "New.dte.tbl",  "New.dialogue",       "MyQuest.values",
                                         "Quest_notes.txt",   "sub"};
    EXPECT_EQ(names, expected);
    EXPECT_TRUE(fs::exists(target + "/sub/Quest.keep"));
    EXPECT_EQ(ReadFile(target + "/New.work.nes"), ReadFile(project.WorkRomPath));

    const std::string file = target + "/New.do1rom";
    EXPECT_EQ(Key(file, "PROJECT", "name"), "New");
    EXPECT_EQ(Key(file, "PROJECT", "revert"), "New.rom.clean");
    EXPECT_EQ(Key(file, "PROJECT", "workrom"), "New.work.nes");
    EXPECT_EQ(Key(file, "FILES", "values"), "New.values");
    EXPECT_EQ(Key(file, "FILES", "dialogue"), "New.dialogue");
    // The publish path is rewritten as well, although no published ROM exists yet. Otherwise the
    // clone would publish under the original's name.
    EXPECT_EQ(Key(file, "REF", "publish"), "*PRJ*/New.nes");

    CVarnholdProject clone;
    const auto loaded = clone.LoadProject(file);
    EXPECT_TRUE(loaded.first) << loaded.second;
}

// The user's own files in the clone's folder are never replaced, and never renamed.
TEST_F(ProjectOps, CloneIntoAFolderWithAFileItWouldReplaceIsRefusedBeforeAnythingIsWritten)
{
    Open(false);
    const std::string target = dir / "New";
    fs::create_directory(target);
    WriteFile(target + "/MainQuest.txt", "main");
    WriteFile(target + "/SideQuest.notes", "side");
    // No source file has this name; it clashes only once Quest.values has been renamed. The check
    // therefore has to work with the final names before the first file is copied.
    WriteFile(target + "/New.values", "the user's own values");
    const auto before = TestFolder::snapshot(target);
    const auto original = TestFolder::snapshot(folder);
    testing::internal::CaptureStderr();
    EXPECT_FALSE(project.Clone(target + "/New.do1rom"));
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find(target + "/New.values"), std::string::npos) << "the refusal names the file: " << err;
    EXPECT_EQ(TestFolder::snapshot(target), before);
    EXPECT_EQ(std::distance(fs::directory_iterator(target), fs::directory_iterator()), 3);
    EXPECT_EQ(TestFolder::snapshot(folder), original);

    // The same for a file the copy itself would land on.
    fs::remove(target + "/New.values");
    // This name is not changed by the renaming, so here the clash is with the plain copy.
    WriteFile(target + "/Quest_notes.txt", "theirs");
    WriteFile(folder + "/Quest_notes.txt", "ours");
    const auto again = TestFolder::snapshot(target);
    testing::internal::CaptureStderr();
    EXPECT_FALSE(project.Clone(target + "/New.do1rom"));
    EXPECT_NE(testing::internal::GetCapturedStderr().find(target + "/Quest_notes.txt"), std::string::npos);
    EXPECT_EQ(TestFolder::snapshot(target), again);
}

TEST_F(ProjectOps, CloneRenamesOnlyTheFilesItCopiedWhereTheTitleStartsTheName)
{
    Open(false);
    WriteFile(folder + "/MainQuest.txt", "ours, titled inside");
    const std::string target = dir / "New";
    fs::create_directory(target);
    // A target folder that already holds files is accepted as long as none of them has a name the
    // clone needs.
    WriteFile(target + "/SideQuest.notes", "theirs");
    WriteFile(target + "/Quest.mine", "theirs, titled");
    ASSERT_TRUE(project.Clone(target + "/New.do1rom"));
    EXPECT_EQ(ReadFile(target + "/SideQuest.notes"), "theirs");
    EXPECT_EQ(ReadFile(target + "/Quest.mine"), "theirs, titled") << "not copied by the clone, so not renamed";
    EXPECT_EQ(ReadFile(target + "/MainQuest.txt"), "ours, titled inside");
    EXPECT_FALSE(fs::exists(target + "/MainNew.txt"));
    EXPECT_EQ(ReadFile(target + "/New.work.nes"), ReadFile(project.WorkRomPath));
}

TEST_F(ProjectOps, RenamingProjectFilesNeverReplacesAFile)
{
    Open(false);
    // Renaming Quest.values to the new title would land on this file. Both must keep their
    // contents, so neither is overwritten or lost.
    WriteFile(folder + "/New.values", "kept");
    const auto before = TestFolder::snapshot(folder);
    testing::internal::CaptureStderr();
    EXPECT_FALSE(CVarnholdProject::RenameProjectFiles(folder, project.ProjectPath, "Quest", "New"));
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(ReadFile(folder + "/New.values"), "kept");
    EXPECT_EQ(ReadFile(folder + "/Quest.values"), before.at("Quest.values"));
}

TEST_F(ProjectOps, CloneRefusesTheProjectFolderAndFoldersInsideIt)
{
    Open(false);
    const auto before = TestFolder::snapshot(folder);
    // A copy placed inside its own source would take itself in. The third path leads back to the
    // project folder through x/.., so paths must be normalised before they are compared.
    for (const std::string& target :
         {folder + "/New.do1rom", folder + "/clones/New.do1rom", folder + "/./x/../New.do1rom"}) {
        EXPECT_FALSE(project.Clone(target)) << target;
        EXPECT_EQ(TestFolder::snapshot(folder), before) << target;
    }
    // The refusal comes before any folder is created, so not even an empty one remains.
    EXPECT_FALSE(fs::exists(folder + "/clones"));
}

} // namespace
