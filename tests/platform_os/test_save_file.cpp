// Every way a save can end: the target holds the new bytes, or it is byte-identical and nothing
// is left beside it.
#include "platform/os/FileSystem.h"
#include "platform/os/SaveFile.h"
#include "tests/support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <ostream>

#include <cerrno>
#include <filesystem>
#include <functional>
#include <set>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

using Step = Os::SaveFile::Step;
using TestSupport::ReadText;
using TestSupport::WriteText;

constexpr std::string_view kOld = "old bytes\n";
// 36 bytes against 10 in kOld, so a partial overwrite or a short write shows in the comparison.
constexpr std::string_view kNew = "new bytes, longer than the old ones\n";

// Directory order is unspecified; a set makes two listings comparable.
std::set<std::string> Names(const std::string& folder)
{
    std::set<std::string> names;
    for (const auto& e : fs::directory_iterator(folder))
        names.insert(e.path().filename().string());
    return names;
}

unsigned ModeOf(const std::string& path)
{
    struct stat st {};
    EXPECT_EQ(::stat(path.c_str(), &st), 0) << path;
    // Keeps the setuid, setgid and sticky bits besides the permissions, so a change in those is
    // noticed too.
    return st.st_mode & 07777;
}

ssize_t HalfThenDiskFull(int fd, const void* data, size_t size)
{
    // The state lives across calls. Asked for 10 bytes, the first call writes 5 and says so; the
    // next writes nothing, sets ENOSPC and rearms the pair for later use. A single byte cannot be
    // halved and fails at once.
    static bool first = true;
    if (first && size > 1) {
        first = false;
        return ::write(fd, data, size / 2);
    }
    first = true;
    errno = ENOSPC;
    return -1;
}

// Filled by position in the test, so the order of the fields matters.
struct Scene {
    std::string folder;
    std::string target;  // "data.bin" in the folder, holding kOld with mode 0640
    std::string outside; // "outside.txt" in the folder, which no save may change
};

// One row of the table. What prepare puts into the folder is there before the listing is taken, so
// it counts as part of the old state.
struct Case {
    const char* name;
    bool fixed_work_name;                      // the "<target>.new" work file, else a fresh name
    std::function<void(const Scene&)> prepare; // sets the scene up before the save
    Step fails_at;                             // Step::None: the save succeeds
    // Undoes marks that would hinder the removal of the scratch folder; left empty where there is
    // nothing to undo.
    std::function<void(const Scene&)> restore = {};
};

// A read-only target is expected to stop the save only at Rename, a read-only folder already at
// Create. Links planted under ".tmp" must survive a successful save, while those under ".new" are
// used up by it. A folder under ".new" makes Create fail and stays where it is.
const Case kCases[] = {
    {"Succeeds", false, [](const Scene&) {}, Step::None},
    {"SucceedsThroughAFixedWorkName", true, [](const Scene&) {}, Step::None},
    {"WriteFailsHalfway", false, [](const Scene&) { Os::testing::SetSaveFileWrite(&HalfThenDiskFull); }, Step::Write},
    {"FlushFails", false, [](const Scene&) { Os::testing::FailSaveFileAt(Step::Flush, EIO); }, Step::Flush},
    {"RenameFails", true, [](const Scene&) { Os::testing::FailSaveFileAt(Step::Rename, EXDEV); }, Step::Rename},
    {"ReadOnlyTargetIsRefusedEvenForRoot", false, [](const Scene& s) { ASSERT_TRUE(Os::SetReadOnly(s.target)); },
     Step::Rename, [](const Scene& s) { Os::ClearReadOnly(s.target); }},
    {"ReadOnlyFolderIsRefusedEvenForRoot", false, [](const Scene& s) { ASSERT_TRUE(Os::SetReadOnly(s.folder)); },
     Step::Create, [](const Scene& s) { Os::ClearReadOnly(s.folder); }},
    // Names a save once used or must use: whatever lies there is never written through.
    {"LinkAtTheOldFixedTemporaryName", false, [](const Scene& s) { fs::create_symlink(s.outside, s.target + ".tmp"); },
     Step::None},
    {"HardLinkAtTheOldFixedTemporaryName", false,
     [](const Scene& s) { fs::create_hard_link(s.outside, s.target + ".tmp"); }, Step::None},
    {"LinkAtTheFixedWorkName", true, [](const Scene& s) { fs::create_symlink(s.outside, s.target + ".new"); },
     Step::None},
    {"HardLinkAtTheFixedWorkName", true, [](const Scene& s) { fs::create_hard_link(s.outside, s.target + ".new"); },
     Step::None},
    {"FolderAtTheFixedWorkName", true, [](const Scene& s) { fs::create_directory(s.target + ".new"); }, Step::Create},
};

// A row is listed by its name, not by its bytes.
void PrintTo(const Case& row, std::ostream* os)
{
    *os << row.name;
}

class SaveFileTable : public ::testing::TestWithParam<Case> {
protected:
    void TearDown() override
    {
        // The hooks are set through free functions and outlive the row that set them; without this
        // reset the next save would fail as well. TearDown also runs after a failed ASSERT.
        Os::testing::SetSaveFileWrite(nullptr);
        Os::testing::FailSaveFileAt(Step::None, 0);
    }
    TestSupport::ScratchFolder scratch{"savefile"};
};

TEST_P(SaveFileTable, TheTargetIsNewOrUnchangedAndNothingIsLeftBehind)
{
    const Case& c = GetParam();
    const Scene scene{scratch.path(), scratch.file("data.bin"), scratch.file("outside.txt")};
    WriteText(scene.target, kOld);
    // chmod ignores the umask, so the mode is exactly 0640 and differs from the 0644 a new file
    // would usually get.
    ASSERT_EQ(::chmod(scene.target.c_str(), 0640), 0);
    WriteText(scene.outside, "not ours");
    c.prepare(scene);
    // Must follow prepare, or its planted files would look like leftovers of the save.
    const std::set<std::string> before = Names(scene.folder);

    bool saved = false;
    Step failed = Step::None;
    {
        // The inner scope destroys the SaveFile before the folder is listed, so anything its
        // destructor removes is gone by then. The step and the error have to be read inside it.
        Os::SaveFile file =
            c.fixed_work_name ? Os::SaveFile(scene.target, scene.target + ".new") : Os::SaveFile(scene.target);
        // The chain stops at the first failing step. The text goes in as 10 and 26 bytes, so the
        // second write has to continue where the first ended.
        saved = file.Open() && file.Write(kNew.substr(0, 10)) && file.Write(kNew.substr(10)) && file.Commit();
        failed = file.FailedStep();
        if (!saved) {
            EXPECT_NE(file.Error(), 0);
        }
    }
    if (c.restore)
        c.restore(scene);

    EXPECT_EQ(saved, c.fails_at == Step::None);
    EXPECT_EQ(failed, c.fails_at);
    EXPECT_EQ(ReadText(scene.outside), "not ours");
    EXPECT_EQ(ModeOf(scene.target), 0640u) << "the replaced file's permissions stay";
    std::set<std::string> expected = before;
    if (saved) {
        EXPECT_EQ(ReadText(scene.target), kNew);
        // If the save had reused a planted hard link as its work file, the target would share its
        // data with outside.txt and count 2.
        EXPECT_EQ(Os::LinkCount(scene.target), 1u);
        expected.erase("data.bin.new"); // a fixed work name is consumed by the rename
    } else {
        EXPECT_EQ(ReadText(scene.target), kOld);
    }
    EXPECT_EQ(Names(scene.folder), expected);
}

// The row names become part of the test names, so they must be unique and use only letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(SaveFile, SaveFileTable, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& p) { return std::string(p.param.name); });

TEST(SaveFile, ANewTargetGetsTheUsualModeAndNoReplaceKeepsAnExistingOne)
{
    TestSupport::ScratchFolder scratch{"savefile"};
    const std::string target = scratch.file("fresh.bin");
    // With this mask the usual 0666 becomes 0666 & ~022 = 0644. The mask belongs to the whole
    // process, so the old one is put back below.
    const mode_t mask = ::umask(022);
    ASSERT_TRUE(Os::SaveFile::Save(target, "one"));
    EXPECT_EQ(ModeOf(target), 0644u);
    ::umask(mask);

    Os::SaveFile again(target);
    again.SetNoReplace();
    EXPECT_FALSE(again.Open() && again.Write(std::string_view("two")) && again.Commit());
    // Opening and writing went through; the existing target is noticed only when the new file is
    // to take its name.
    EXPECT_EQ(again.FailedStep(), Step::Rename);
    EXPECT_EQ(again.Error(), EEXIST);
    EXPECT_EQ(ReadText(target), "one");
    // Checked while again is still alive, so the failed Commit must already have cleaned up
    // without waiting for the destructor.
    EXPECT_EQ(Names(scratch.path()), std::set<std::string>{"fresh.bin"});
}

TEST(SaveFile, AnUncommittedSaveLeavesNothing)
{
    TestSupport::ScratchFolder scratch{"savefile"};
    {
        Os::SaveFile file(scratch.file("never.bin"));
        ASSERT_TRUE(file.Open());
        ASSERT_TRUE(file.Write(std::string_view("lost")));
        // Even flushed bytes must not appear under any name without a Commit.
        ASSERT_TRUE(file.Flush());
    }
    EXPECT_TRUE(Names(scratch.path()).empty());
}

} // namespace
