/*
 * Checks the Paths functions in two groups. The PathTexts tables feed in path text and compare the
 * text that comes back, covering joining, splitting, replacing and resolving. The PathFiles tests
 * use a scratch folder and mostly act on real files, checking both the returned value and what is
 * left on disk. Several pin down what counts as success when there is nothing to do, which differs
 * between copy, rename, create and delete.
 */
#include "core/path_functions.h"

#include "platform/os/FileSystem.h"
#include "tests/support/ScratchFolder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using ::testing::HasSubstr;
using TestSupport::ReadText;
using TestSupport::WriteText;

// Sets access and modification time alike with zero nanoseconds, so two files given the same
// second compare as equal. A failed ASSERT leaves only this helper, and the calling test runs on.
void SetTime(const std::string& path, time_t seconds)
{
    timespec times[2] = {{seconds, 0}, {seconds, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
}

struct TextCase {
    std::string input;
    std::string expected;
};

// Each join gets one slash, whether the left part ends in one, the right part starts with one, or
// neither does. Backslashes inside a part become slashes.
TEST(PathTexts, Combine)
{
    struct Case {
        std::vector<std::string> parts;
        std::string expected;
    } cases[] = {
        {{"/data", "sub/file.bin"}, "/data/sub/file.bin"},
        {{"/data/", "x"}, "/data/x"},
        {{"/a", "/b"}, "/a/b"}, // a rooted part is appended, never replaces
        {{"", "x"}, "x"},
        {{"/a", "", "b"}, "/a/b"}, // an empty part adds nothing
        {{"/p", "bin\\0C_8140_armordata.bin"}, "/p/bin/0C_8140_armordata.bin"},
        {{"C:", "x"}, "C:/x"}, // no drive rule: "C:" is a name
        {{"/", "x"}, "/x"},
        {{}, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Paths::Combine(c.parts), c.expected) << ::testing::PrintToString(c.parts);
    // The URL form puts a slash between parts without looking at them, so "b/" and "c" give a
    // double slash.
    EXPECT_EQ(Paths::CombineUrl({"a", "b/", "c"}), "a/b//c");
}

// The extension starts at the last dot and includes it, so a.tar.gz splits into a.tar and .gz, and
// .profile is all extension with an empty title. The names "." and ".." count as titles without
// extension. A trailing slash yields the name ".", root is its own parent, and a bare name has an
// empty parent.
TEST(PathTexts, Splitting)
{
    struct Case {
        std::string path, name, title, extension, parent;
    } cases[] = {
        {"/data/", ".", ".", "", "/data"},
        {"/x/.profile", ".profile", "", ".profile", "/x"},
        {"/x/a.tar.gz", "a.tar.gz", "a.tar", ".gz", "/x"},
        {"/p/game.do1rom", "game.do1rom", "game", ".do1rom", "/p"},
        {"C:\\data\\rom.nes", "rom.nes", "rom", ".nes", "C:/data"},
        {"/home/u/a:b/x", "x", "x", "", "/home/u/a:b"},
        {"/rom.nes", "rom.nes", "rom", ".nes", "/"},
        {"rom.nes", "rom.nes", "rom", ".nes", ""},
        {"/x/..", "..", "..", "", "/x"},
        {"/", "", "", "", "/"},
        {"", "", "", "", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Paths::GetFileName(c.path), c.name) << c.path;
        EXPECT_EQ(Paths::GetFileTitle(c.path), c.title) << c.path;
        EXPECT_EQ(Paths::GetFileExtension(c.path), c.extension) << c.path;
        EXPECT_EQ(Paths::GetParent(c.path), c.parent) << c.path;
    }
}

TEST(PathTexts, Replacing)
{
    // The dot is added when the new extension lacks one. An empty extension still leaves the dot,
    // giving "/p/game.".
    EXPECT_EQ(Paths::ReplaceExtension("/p/game.do1rom", "bak"), "/p/game.bak");
    EXPECT_EQ(Paths::ReplaceExtension("/p/game.do1rom", ".nes"), "/p/game.nes");
    EXPECT_EQ(Paths::ReplaceExtension("/p/game.do1rom", ""), "/p/game.");
    EXPECT_EQ(Paths::ReplaceExtension("game.do1rom", "nes"), "game.nes");
    EXPECT_EQ(Paths::ReplaceFileTitle("/p/game.do1rom", "copy"), "/p/copy.do1rom");
    // The title replaced here ends at the first dot, while GetFileTitle cuts at the last:
    // game.backup.zip keeps .backup.zip.
    EXPECT_EQ(Paths::ReplaceFileTitle("/p/game.backup.zip", "hack"), "/p/hack.backup.zip");
    EXPECT_EQ(Paths::ReplaceFileTitle("/p/game.do1rom", "a.b"), "/p/a.b.do1rom");
    EXPECT_EQ(Paths::ReplaceDirectory("/a/b/rom.nes", "/c"), "/c/rom.nes");
}

TEST(PathTexts, SmallForms)
{
    // Removes a single separator, so "/a//" still ends in one, and root is left whole.
    const TextCase strip[] = {{"/a/", "/a"}, {"/a\\", "/a"}, {"/a//", "/a/"}, {"/a", "/a"}, {"/", "/"}, {"", ""}};
    for (const auto& c : strip)
        EXPECT_EQ(Paths::StripTrailingSeparator(c.input), c.expected) << c.input;
    // Text that already contains a quote comes back unchanged, even if it has blanks.
    const TextCase quote[] = {{"a b", "\"a b\""}, {"", "\"\""}, {"say \"hi\"", "say \"hi\""}};
    for (const auto& c : quote)
        EXPECT_EQ(Paths::Quote(c.input), c.expected) << c.input;
    // Blank, #, % and ? are escaped, since a bare # or ? would start a fragment or query. Text
    // that is already a file URL passes through as it is, blanks included.
    const TextCase url[] = {
        {"/help/index.html", "file:///help/index.html"},
        {"C:\\help\\index.html", "file:///C:/help/index.html"},
        {"file:///x y", "file:///x y"},
        {"/my docs/#1 100%?.html", "file:///my%20docs/%231%20100%25%3F.html"},
    };
    for (const auto& c : url)
        EXPECT_EQ(Paths::ToFileUrl(c.input), c.expected) << c.input;
    EXPECT_EQ(Paths::ToForwardSlashes("a\\b/c\\"), "a/b/c/");
}

// A relative path is appended to the base and then reduced: /Prog/bin with ./../Help/./x loses bin
// to the "..", leaving /Prog/Help/x. A base that is itself relative is taken from the current
// folder.
TEST(PathTexts, RelativeResolution)
{
    const std::string cwd = Paths::GetCurrentFolder();
    struct Case {
        std::string base, path, expected;
    } cases[] = {
        {"/Prog", "./Help", "/Prog/Help"},
        {"/Prog", ".\\Help", "/Prog/Help"},
        {"/Prog", "/Docs/Help", "/Docs/Help"}, // absolute: unchanged
        {"/Prog/bin", "./../Help/./x", "/Prog/Help/x"},
        {"/Prog", ".", "/Prog"},
        {"rel", "./x", cwd + "/rel/x"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Paths::ResolveRelativePath(c.base, c.path), c.expected) << c.base << " + " << c.path;
    EXPECT_EQ(Paths::GetFullPath("/a/./b/../c/"), "/a/c");
}

class PathFiles : public ::testing::Test {
protected:
    // Undoes the program path set by ProgramFolderAndName, so it doesn't carry over into other
    // tests.
    void TearDown() override { Os::SetProgramPath(""); }
    std::string At(const std::string& name) const { return scratch.file(name); }
    TestSupport::ScratchFolder scratch{"paths"};
    // Reads scratch, so it has to be declared after it.
    const std::string dir = scratch.path();
};

// Folder codes such as *PRJ* stay unexpanded and act as the first folder of the path. A bare
// rom.nes comes back unchanged, where GetParent would give an empty text.
TEST_F(PathFiles, FolderCodesAndGetDirectory)
{
    ASSERT_EQ(::mkdir(At("games").c_str(), 0700), 0);
    const TextCase cases[] = {
        {At("games") + "/", At("games")}, // an existing folder: itself
        {At("games") + "\\", At("games")},
        {"*PRJ*\\values", "*PRJ*"},
        {"*APP*/sub/x.so", "*APP*/sub"},
        {"*CWD*", "*CWD*"},
        {"/games/rom.nes", "/games"},
        {"/rom.nes", "/"},
        {"rom.nes", "rom.nes"},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Paths::GetDirectory(c.input), c.expected) << c.input;
    EXPECT_EQ(Paths::GetParentDirectory(At("games")), dir);
    // From a file the result is one level above the folder that holds it: games/rom.nes lies in
    // games, whose parent is dir. The file need not exist.
    EXPECT_EQ(Paths::GetParentDirectory(At("games/rom.nes")), dir);
}

TEST_F(PathFiles, ProgramFolderAndName)
{
    Os::SetProgramPath("/opt/tolvane/bin/./Tolvane");
    EXPECT_EQ(Paths::GetProgramFolder(), "/opt/tolvane/bin");
    EXPECT_EQ(Paths::GetProgramName(), "Tolvane");
    EXPECT_EQ(Paths::ResolveProgramRelativePath("./Help"), "/opt/tolvane/bin/Help");
}

TEST_F(PathFiles, TemporaryNamesAndCopies)
{
    const std::string folder = Paths::GetTempFolder();
    // The temp folder ends in a slash, unlike the program folder, so a name can be appended
    // directly.
    EXPECT_EQ(folder.back(), '/');
    const std::string name = Paths::GetTempFilePath("tmp");
    // Searching backwards from position 0 can match only there, which makes this a test for the
    // prefix.
    EXPECT_EQ(name.rfind(folder, 0), 0u);
    EXPECT_THAT(name, ::testing::EndsWith(".tmp"));
    EXPECT_TRUE(Paths::FileExists(name)) << "drawn names are created, so nobody else can take them";

    WriteText(At("ini"), "[A]\nk=v\n");
    const std::string copy = Paths::CopyToTempFile(At("ini"), "vrh");
    EXPECT_THAT(copy, ::testing::EndsWith(".vrh"));
    EXPECT_EQ(ReadText(copy), "[A]\nk=v\n");
    // An empty name is the sign of failure, so callers must check it before using the copy.
    EXPECT_EQ(Paths::CopyToTempFile(At("missing"), "vrh"), "");
}

TEST_F(PathFiles, TestsAndSizes)
{
    WriteText(At("f"), "12345");
    ASSERT_EQ(::mkdir(At("d").c_str(), 0700), 0);
    EXPECT_TRUE(Paths::IsFile(At("f")));
    EXPECT_FALSE(Paths::FileExists(At("d")));
    EXPECT_TRUE(Paths::DirExists(At("d")));
    EXPECT_TRUE(Paths::DirIsEmpty(At("d")));
    EXPECT_FALSE(Paths::DirIsEmpty(dir));
    // False for a file too, so a false result doesn't prove a folder with content.
    EXPECT_FALSE(Paths::DirIsEmpty(At("f")));
    EXPECT_EQ(Paths::FileSize(At("f")), 5u);
    ::testing::internal::CaptureStderr();
    // A failed query returns 0, the same as an empty file; only the message tells them apart.
    EXPECT_EQ(Paths::FileSize(At("d")), 0u);
    EXPECT_THAT(::testing::internal::GetCapturedStderr(),
                HasSubstr("Paths::FileSize - ERROR! Unable to retrieve size of file " + At("d")));
}

TEST_F(PathFiles, CopyRefusesSelfAndExistingFolderTargets)
{
    WriteText(At("rom.nes"), "ROM");
    ASSERT_EQ(::mkdir(At("sub").c_str(), 0700), 0);
    // Source and target are one file under three spellings, so comparing the text alone would miss
    // two of them. Copying a file onto itself could truncate it before it is read.
    EXPECT_FALSE(Paths::FileCopy(At("rom.nes"), At("rom.nes")));
    EXPECT_FALSE(Paths::FileCopy(At("rom.nes"), At("sub/../rom.nes")));
    EXPECT_FALSE(Paths::FileCopy(At("rom.nes"), dir + "//./rom.nes"));
    EXPECT_EQ(ReadText(At("rom.nes")), "ROM");
    EXPECT_FALSE(Paths::FileCopy(At("sub"), At("x")));
    EXPECT_TRUE(Paths::FileCopy(At("rom.nes"), At("copy.nes")));
    EXPECT_EQ(ReadText(At("copy.nes")), "ROM");

    EXPECT_TRUE(Paths::FileCopyToFolder(At("rom.nes"), At("sub")));
    // Different content makes an overwrite by the second copy visible.
    WriteText(At("sub/rom.nes"), "other");
    EXPECT_FALSE(Paths::FileCopyToFolder(At("rom.nes"), At("sub")));
    EXPECT_EQ(ReadText(At("sub/rom.nes")), "other");
    EXPECT_FALSE(Paths::DirShallowCopy(dir, At("sub")));
}

TEST_F(PathFiles, MoveRenameDelete)
{
    WriteText(At("a"), "A");
    WriteText(At("b"), "B");
    ::testing::internal::CaptureStderr();
    EXPECT_FALSE(Paths::FileMove(At("missing"), At("b")));
    EXPECT_THAT(::testing::internal::GetCapturedStderr(), HasSubstr(At("missing") + " is not a file path."));
    // Moving replaces an existing target, in contrast to FileCopyToFolder, which refuses one.
    EXPECT_TRUE(Paths::FileMove(At("a"), At("b")));
    EXPECT_EQ(ReadText(At("b")), "A");

    WriteText(At("c"), "C");
    // Renaming a file to itself succeeds and keeps it, also under another spelling, whereas
    // FileCopy returns false for the same file.
    EXPECT_TRUE(Paths::FileRename(At("c"), At("c")));
    EXPECT_TRUE(Paths::FileRename(At("c"), dir + "/./c"));
    EXPECT_EQ(ReadText(At("c")), "C");
    // A rename that fails keeps its target: it is never deleted beforehand.
    ASSERT_TRUE(Os::SetReadOnly(At("b")));
    EXPECT_FALSE(Paths::FileRename(At("c"), At("b")));
    EXPECT_EQ(ReadText(At("b")), "A");
    EXPECT_EQ(ReadText(At("c")), "C");
    EXPECT_FALSE(Paths::FileRename(At("c"), At("nofolder/x")));
    EXPECT_EQ(ReadText(At("c")), "C");

    // A read-only file is deleted only when the second argument is true.
    EXPECT_FALSE(Paths::FileDelete(At("b")));
    EXPECT_TRUE(Paths::FileExists(At("b")));
    EXPECT_TRUE(Paths::FileDelete(At("b"), true));
    EXPECT_FALSE(Paths::FileExists(At("b")));
    ASSERT_EQ(::mkdir(At("d").c_str(), 0700), 0);
    // True means that no file is left at the path, not that something was removed: a folder is
    // kept and a missing path counts as done.
    EXPECT_TRUE(Paths::FileDelete(At("d")));
    EXPECT_TRUE(Paths::DirExists(At("d")));
    EXPECT_TRUE(Paths::FileDelete(At("missing")));
}

TEST_F(PathFiles, Folders)
{
    EXPECT_FALSE(Paths::DirCreate(""));
    EXPECT_TRUE(Paths::DirCreate(At("x/y/z")));
    // Missing parents are created, but a folder that already exists gives false, so false doesn't
    // mean that the folder is absent.
    EXPECT_FALSE(Paths::DirCreate(At("x/y/z")));
    WriteText(At("x/y/z/f"), "f");
    EXPECT_TRUE(Paths::DirRecreate(At("x")));
    EXPECT_TRUE(Paths::DirIsEmpty(At("x")));
    EXPECT_TRUE(Paths::DirDelete(At("x")));
    // Deleting a folder that is already gone succeeds, as FileDelete does for a missing file.
    EXPECT_TRUE(Paths::DirDelete(At("x")));
    EXPECT_FALSE(Paths::DirDelete(""));

    ASSERT_TRUE(Paths::DirCreate(At("m")));
    ASSERT_TRUE(Paths::DirCreate(At("n")));
    // An existing target is refused even when empty, although a plain POSIX rename would replace
    // an empty folder.
    EXPECT_FALSE(Paths::DirMove(At("m"), At("n")));
    EXPECT_TRUE(Paths::DirMove(At("m"), At("o")));
    EXPECT_TRUE(Paths::DirExists(At("o")));
}

TEST_F(PathFiles, ShallowUpdateComparesModificationTimes)
{
    ASSERT_TRUE(Paths::DirCreate(At("src")));
    ASSERT_TRUE(Paths::DirCreate(At("dst")));
    ASSERT_TRUE(Paths::DirCreate(At("src/sub")));
    // The content names the side and the file, so a later read shows where the bytes came from.
    for (const char* name : {"equal", "newer", "older", "new"})
        WriteText(At(std::string("src/") + name), std::string("src ") + name);
    WriteText(At("dst/equal"), "dst equal");
    WriteText(At("dst/newer"), "dst newer");
    WriteText(At("dst/older"), "dst older");
    // The times are set after all writes, because writing would move them again. A file is copied
    // when the source is newer (5000 against 4000) or the target is missing; equal times leave the
    // target alone.
    SetTime(At("src/equal"), 5000);
    SetTime(At("dst/equal"), 5000);
    SetTime(At("src/newer"), 5000);
    SetTime(At("dst/newer"), 6000);
    SetTime(At("src/older"), 5000);
    SetTime(At("dst/older"), 4000);

    EXPECT_TRUE(Paths::DirShallowUpdate(At("src"), At("dst")));
    EXPECT_EQ(ReadText(At("dst/equal")), "dst equal");
    EXPECT_EQ(ReadText(At("dst/newer")), "dst newer");
    EXPECT_EQ(ReadText(At("dst/older")), "src older");
    EXPECT_EQ(ReadText(At("dst/new")), "src new");
    // Shallow means that subfolders are skipped.
    EXPECT_FALSE(Paths::DirExists(At("dst/sub")));

    ::testing::internal::CaptureStdout();
    // Updating a folder from itself fails. The message names src/equal, the first of the four
    // files by name, and goes to stdout while other failures here report on stderr.
    EXPECT_FALSE(Paths::DirShallowUpdate(At("src"), At("src")));
    EXPECT_THAT(::testing::internal::GetCapturedStdout(),
                HasSubstr("Paths::DirShallowUpdate - Replace path files for " + At("src/equal") + ": File exists"));
}

TEST_F(PathFiles, ListingsAreSortedAndMatchWildcards)
{
    for (const char* name : {"b.ini", "A.INI", "c.txt", "noext", "a.ini"})
        WriteText(At(name), "");
    ASSERT_TRUE(Paths::DirCreate(At("folder.ini")));
    ASSERT_EQ(::symlink(At("c.txt").c_str(), At("link.txt").c_str()), 0);

    // This filter compares case, so A.INI is left out, and GetFiles returns no folders, so
    // folder.ini is missing as well.
    const auto ini = [](const std::string& p) { return Paths::GetFileExtension(p) == ".ini"; };
    EXPECT_EQ(Paths::GetFiles(dir, ini), (std::vector<std::string>{At("a.ini"), At("b.ini")}));
    // Five written files and the link make six.
    EXPECT_EQ(Paths::GetFiles(dir, [](const std::string&) { return true; }).size(), 6u);

    // Wildcards ignore case and match folders too. The order is by byte value, which puts A.INI
    // before a.ini.
    EXPECT_EQ(Paths::FindFiles(dir, "*.ini"),
              (std::vector<std::string>{At("A.INI"), At("a.ini"), At("b.ini"), At("folder.ini")}));
    // Each pattern adds its own matches and duplicates stay: c.txt fits both. The ? stands for
    // exactly one character, so link.txt fits neither.
    EXPECT_EQ(Paths::FindFiles(dir, "?.txt;c.*"), (std::vector<std::string>{At("c.txt"), At("c.txt")}));
    EXPECT_EQ(Paths::FindFiles(dir, "*.*").size(), 7u) << "*.* matches names without a dot too";

    ::testing::internal::CaptureStderr();
    EXPECT_TRUE(Paths::FindFiles(At("missing"), "*.ini").empty());
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_THAT(err, HasSubstr("Paths::DoGetFiles - WARNING: "));
    // A single newline proves that the missing folder is reported once.
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1);
}

} // namespace
