#include "platform/os/FileSystem.h"
#include "platform/os/TempFolder.h"
#include "tests/support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using TestSupport::ReadText;
using TestSupport::WriteText;

class FileSystemTest : public ::testing::Test {
protected:
    std::string At(const std::string& name) const { return scratch.file(name); }
    TestSupport::ScratchFolder scratch{"test"};
    const std::string dir = scratch.path();
};

TEST_F(FileSystemTest, ReadOnlyIsTheOwnerWriteBitEvenForRoot)
{
    WriteText(At("a"), "old");
    ASSERT_TRUE(Os::SetReadOnly(At("a")));
    EXPECT_TRUE(Os::IsReadOnly(At("a")));
    WriteText(At("b"), "new");

    // root could do all of these; the layer refuses them itself.
    EXPECT_FALSE(Os::MoveFile(At("b"), At("a")));
    EXPECT_FALSE(Os::Rename(At("b"), At("a")));
    EXPECT_FALSE(Os::CopyFile(At("b"), At("a")));
    EXPECT_FALSE(Os::DeleteFile(At("a")));
    EXPECT_EQ(ReadText(At("a")), "old");

    ASSERT_TRUE(Os::ClearReadOnly(At("a")));
    EXPECT_FALSE(Os::IsReadOnly(At("a")));
    EXPECT_TRUE(Os::MoveFile(At("b"), At("a")));
    EXPECT_EQ(ReadText(At("a")), "new");
}

TEST_F(FileSystemTest, ClearReadOnlyNeverFollowsALink)
{
    WriteText(At("target"), "x");
    ASSERT_TRUE(Os::SetReadOnly(At("target")));
    ASSERT_EQ(::symlink(At("target").c_str(), At("link").c_str()), 0);
    EXPECT_FALSE(Os::ClearReadOnly(At("link")));
    EXPECT_TRUE(Os::IsReadOnly(At("target")));
}

TEST_F(FileSystemTest, CopyKeepsContentModeAndModificationTime)
{
    WriteText(At("src"), std::string("a\0b", 3));
    timespec times[2] = {{1000000, 5}, {1234567, 891}};
    ASSERT_EQ(::utimensat(AT_FDCWD, At("src").c_str(), times, 0), 0);
    ASSERT_EQ(::chmod(At("src").c_str(), 0640), 0);
    WriteText(At("dst"), "something longer than the source");

    ASSERT_TRUE(Os::CopyFile(At("src"), At("dst")));
    EXPECT_EQ(ReadText(At("dst")), std::string("a\0b", 3));
    timespec mtime{};
    ASSERT_TRUE(Os::ModifiedTime(At("dst"), mtime));
    EXPECT_EQ(mtime.tv_sec, 1234567);
    EXPECT_EQ(mtime.tv_nsec, 891);
    struct stat st {};
    ASSERT_EQ(::stat(At("dst").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0640u);
    std::vector<Os::FolderEntry> entries;
    ASSERT_TRUE(Os::ListFolder(dir, entries));
    EXPECT_EQ(entries.size(), 2u) << "no work file left beside the target";
}

TEST_F(FileSystemTest, CopyOntoItselfIsRefusedAndKeepsTheFile)
{
    WriteText(At("f"), "content");
    ASSERT_EQ(::mkdir(At("sub").c_str(), 0700), 0);
    EXPECT_FALSE(Os::CopyFile(At("f"), At("f")));
    EXPECT_FALSE(Os::CopyFile(At("f"), dir + "/sub/../f"));
    ASSERT_EQ(::link(At("f").c_str(), At("hard").c_str()), 0);
    EXPECT_FALSE(Os::CopyFile(At("f"), At("hard")));
    EXPECT_EQ(ReadText(At("f")), "content");
}

TEST_F(FileSystemTest, MoveFolderRefusesAnExistingTarget)
{
    ASSERT_EQ(::mkdir(At("a").c_str(), 0700), 0);
    ASSERT_EQ(::mkdir(At("b").c_str(), 0700), 0);
    EXPECT_FALSE(Os::MoveFolder(At("a"), At("b")));
    EXPECT_TRUE(Os::MoveFolder(At("a"), At("c")));
    EXPECT_EQ(Os::Kind(At("c")), Os::FileKind::Folder);
}

TEST_F(FileSystemTest, ListingIsSortedAndKindsAreNotFollowed)
{
    for (const char* name : {"b.txt", "A.txt", "c.txt", "a.txt"})
        WriteText(At(name), "");
    ASSERT_EQ(::mkdir(At("B").c_str(), 0700), 0);
    ASSERT_EQ(::symlink("/etc/passwd", At("link").c_str()), 0);
    std::vector<Os::FolderEntry> entries;
    ASSERT_TRUE(Os::ListFolder(dir, entries));
    std::vector<std::string> names;
    for (const auto& e : entries)
        names.push_back(e.name);
    EXPECT_EQ(names, (std::vector<std::string>{"A.txt", "a.txt", "B", "b.txt", "c.txt", "link"}));
    EXPECT_EQ(entries[2].kind, Os::FileKind::Folder);
    EXPECT_EQ(entries[5].kind, Os::FileKind::Other);
}

TEST_F(FileSystemTest, RemoveTreeLeavesLinkTargetsAlone)
{
    WriteText(At("outside"), "keep");
    ASSERT_EQ(::mkdir(At("tree").c_str(), 0700), 0);
    ASSERT_EQ(::symlink(At("outside").c_str(), At("tree/link").c_str()), 0);
    EXPECT_TRUE(Os::RemoveTree(At("tree")));
    EXPECT_EQ(ReadText(At("outside")), "keep");
    EXPECT_TRUE(Os::RemoveTree(At("missing")));
}

TEST(PathForms, AbsolutePathIsLexical)
{
    EXPECT_EQ(Os::AbsolutePath("/a/./b/../c"), "/a/c");
    EXPECT_EQ(Os::AbsolutePath("/a/b/"), "/a/b");
    EXPECT_EQ(Os::AbsolutePath("/"), "/");
    EXPECT_EQ(Os::AbsolutePath("x/y"), Os::CurrentFolder() + "/x/y");
}

TEST(ProgramPath, OverrideAndDefault)
{
    EXPECT_EQ(Os::ProgramPath(), Os::CanonicalPath("/proc/self/exe"));
    Os::SetProgramPath("/opt/x/Tolvane");
    EXPECT_EQ(Os::ProgramPath(), "/opt/x/Tolvane");
    Os::SetProgramPath("");
    ::setenv("TOLVANE_PROGRAM_PATH", "/env/Tolvane", 1);
    EXPECT_EQ(Os::ProgramPath(), "/env/Tolvane");
    ::unsetenv("TOLVANE_PROGRAM_PATH");
}

TEST(TempFolder, PrivateFolderAndExclusiveNames)
{
    const std::string folder = Os::TempFolder::Path();
    ASSERT_FALSE(folder.empty());
    struct stat st {};
    ASSERT_EQ(::lstat(folder.c_str(), &st), 0);
    EXPECT_TRUE(S_ISDIR(st.st_mode));
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    EXPECT_EQ(st.st_uid, ::getuid());

    const std::string a = Os::TempFolder::CreateFile("vrh");
    const std::string b = Os::TempFolder::CreateFile("vrh");
    ASSERT_FALSE(a.empty());
    EXPECT_NE(a, b);
    EXPECT_EQ(a.substr(0, folder.size() + 1), folder + "/");
    const std::string name = a.substr(folder.size() + 1);
    EXPECT_EQ(name.substr(name.size() - 4), ".vrh");
    EXPECT_EQ(name.find_first_not_of("0123456789"), name.size() - 4) << name;
    ASSERT_EQ(::lstat(a.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
}

TEST(SearchPath, OnlyAbsoluteEntriesAreSearched)
{
    const char* old = std::getenv("PATH");
    const std::string saved = old ? old : "";
    ::setenv("PATH", ":.:/usr/bin", 1);
    EXPECT_EQ(Os::FindInSearchPath("7za"), "/usr/bin/7za");
    EXPECT_EQ(Os::FindInSearchPath("no-such-program-here"), "");
    EXPECT_EQ(Os::FindInSearchPath("../7za"), "");
    ::setenv("PATH", saved.c_str(), 1);
}

} // namespace

namespace {

TEST_F(FileSystemTest, NewFileCopiesAndRenamesNeverReplaceAnything)
{
    WriteText(At("source"), "new");
    WriteText(At("file"), "old");
    ASSERT_EQ(::symlink(At("file").c_str(), At("link").c_str()), 0);
    ASSERT_EQ(::symlink(At("nowhere").c_str(), At("dangling").c_str()), 0);
    for (const char* name : {"file", "link", "dangling"}) {
        EXPECT_FALSE(Os::CopyNewFile(At("source"), At(name))) << name;
        EXPECT_EQ(errno, EEXIST) << name;
        EXPECT_FALSE(Os::RenameNoReplace(At("source"), At(name))) << name;
        EXPECT_EQ(errno, EEXIST) << name;
    }
    EXPECT_EQ(ReadText(At("file")), "old");
    EXPECT_EQ(Os::Kind(At("nowhere")), Os::FileKind::Missing) << "a dangling link is not followed";
    EXPECT_TRUE(Os::CopyNewFile(At("source"), At("copy")));
    EXPECT_TRUE(Os::RenameNoReplace(At("copy"), At("moved")));
    EXPECT_EQ(ReadText(At("moved")), "new");
    EXPECT_EQ(ReadText(At("source")), "new");
}

} // namespace
