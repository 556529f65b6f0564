/*
 * Exercises the Io calls and the text-to-number parsers against real files, programs and a loaded
 * library. Tests built on IoTest get a scratch folder, write files through Io or WriteText, then
 * compare bytes, modes and messages afterwards. The save tests share one theme: a save that fails
 * must leave the old file as it was. To force such failures they swap in a replacement write
 * function, which stays installed until the fixture clears it. Parsing and splitting are checked
 * by tables of input and expected result.
 */
#include "core/io_functions.h"
#include "core/path_functions.h"

#include "platform/os/FileSystem.h"
#include "tests/support/ScratchFolder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cerrno>
#include <dlfcn.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using ::testing::HasSubstr;
using TestSupport::ReadText;
using TestSupport::WriteText;

// Uses lstat, so a symbolic link reports its own mode and not its target's. The mask drops the
// file type and keeps the permission bits with setuid, setgid and sticky. If lstat fails, the
// zeroed struct makes the result 0.
mode_t ModeOf(const std::string& path)
{
    struct stat st {};
    EXPECT_EQ(::lstat(path.c_str(), &st), 0) << path;
    return st.st_mode & 07777;
}

class IoTest : public ::testing::Test {
protected:
    // Runs even when an ASSERT leaves a test early, so a failing write function can't reach the
    // next test.
    void TearDown() override { Io::testing::SetSaveWriteFunction(nullptr); }
    std::string At(const std::string& name) const { return scratch.file(name); }
    TestSupport::ScratchFolder scratch{"io"};
    // Must stay declared after scratch, because members are initialised in order of declaration.
    const std::string dir = scratch.path();
};

TEST_F(IoTest, BinaryRoundTripAndEmptyFiles)
{
    // Holds each byte value once, from 255 down to 0, so a zero byte or line-end conversion would
    // show up.
    std::vector<std::uint8_t> data(256);
    for (size_t i = 0; i < data.size(); ++i)
        data[i] = static_cast<std::uint8_t>(255 - i);
    Io::save_binary(At("rom.nes"), data);
    // Starts with three bytes to prove that loading replaces the content and doesn't append to it.
    std::vector<std::uint8_t> back{1, 2, 3};
    Io::load_binary(At("rom.nes"), back);
    EXPECT_EQ(back, data);
    EXPECT_FALSE(Paths::FileExists(At("rom.nes.tmp")));

    ASSERT_EQ(::chmod(At("rom.nes").c_str(), 0640), 0);
    Io::save_binary(At("rom.nes"), {});
    EXPECT_EQ(Paths::FileSize(At("rom.nes")), 0u);
    EXPECT_EQ(ModeOf(At("rom.nes")), 0640u) << "the replaced file's permissions stay";
    Io::load_binary(At("rom.nes"), back);
    EXPECT_TRUE(back.empty());
}

TEST_F(IoTest, LoadFailuresThrowTheStreamText)
{
    ASSERT_TRUE(Paths::DirCreate(At("folder")));
    // A folder is a separate case: on Linux it can be opened for reading, and only the read itself
    // fails.
    for (const std::string& path : {At("missing"), At("folder")}) {
        std::vector<std::uint8_t> data{1, 2};
        ::testing::internal::CaptureStderr();
        try {
            Io::load_binary(path, data);
            ADD_FAILURE() << "no exception for " << path;
        } catch (const std::ios_base::failure& e) {
            EXPECT_STREQ(e.what(), ("Can't open the file " + path + ": iostream stream error").c_str());
        }
        EXPECT_THAT(::testing::internal::GetCapturedStderr(), HasSubstr("Io::load_binary - ERROR! io_functions("));
        // The two bytes put in before the call must be gone, so a caller that catches the
        // exception holds no stale data.
        EXPECT_TRUE(data.empty());
    }
}

TEST_F(IoTest, SaveFailuresLeaveTheOldFile)
{
    try {
        Io::save_binary(At("nofolder/rom.nes"), {1});
        ADD_FAILURE();
    } catch (const std::runtime_error& e) {
        // The temp file is a hidden name in the target's own folder, so a missing folder already
        // fails at this first step.
        EXPECT_EQ(std::string(e.what()), "Can't set up write to temp file - " + At("nofolder/.rom.nes.XXXXXX"));
    }

    Io::save_binary(At("ro.nes"), {1, 2, 3});
    // Here the temp file can be set up and the save fails later, at the read-only target, hence
    // the different message.
    ASSERT_TRUE(Os::SetReadOnly(At("ro.nes")));
    ::testing::internal::CaptureStderr();
    try {
        Io::save_binary(At("ro.nes"), {9});
        ADD_FAILURE();
    } catch (const std::runtime_error& e) {
        EXPECT_EQ(std::string(e.what()), "Failed to save working temp file to assembly binary " + At("ro.nes"));
    }
    ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(ReadText(At("ro.nes")), std::string("\1\2\3", 3));
    EXPECT_FALSE(Paths::FileExists(At("ro.nes.tmp")));
}

// Names the save once wrote through: whatever lies there stays as it is.
TEST_F(IoTest, SaveNeverWritesThroughAFileBesideTheTarget)
{
    Io::save_binary(At("rom.nes"), {1, 2, 3});
    WriteText(At("other.txt"), "someone else's file");
    // Both names now share one inode, so writing through rom.nes.tmp would change other.txt as
    // well.
    ASSERT_EQ(::link(At("other.txt").c_str(), At("rom.nes.tmp").c_str()), 0);
    Io::save_binary(At("rom.nes"), {4, 5, 6, 7});
    EXPECT_EQ(ReadText(At("other.txt")), "someone else's file");
    EXPECT_EQ(ReadText(At("rom.nes.tmp")), "someone else's file") << "a user's own file of that name stays";
    EXPECT_EQ(ReadText(At("rom.nes")), std::string("\4\5\6\7", 4));
    EXPECT_EQ(Os::LinkCount(At("rom.nes")), 1u);
}

// Simulates a disk that fills up midway: given 8192 bytes, the first call writes 4096 and the next
// fails with ENOSPC. That failure also resets the flag, so the function is ready for another save.
ssize_t HalfThenDiskFull(int fd, const void* data, size_t size)
{
    static bool first = true;
    if (first && size > 1) {
        first = false;
        return ::write(fd, data, size / 2);
    }
    first = true;
    errno = ENOSPC;
    return -1;
}

// Reports no progress and no error; a loop that checks only for -1 would never end.
ssize_t WritesNothing(int, const void*, size_t)
{
    return 0;
}

TEST_F(IoTest, InterruptedSaveLeavesTheOldFileByteIdentical)
{
    // Old and new content differ in both length and value, so even a partial overwrite would be
    // noticed.
    std::vector<std::uint8_t> old_rom(4096, 0xA5);
    old_rom[17] = 0;
    Io::save_binary(At("rom.nes"), old_rom);
    const std::string before = ReadText(At("rom.nes"));

    for (Io::testing::WriteFunction failing : {&HalfThenDiskFull, &WritesNothing}) {
        Io::testing::SetSaveWriteFunction(failing);
        ::testing::internal::CaptureStderr();
        EXPECT_THROW(Io::save_binary(At("rom.nes"), std::vector<std::uint8_t>(8192, 0x11)), std::runtime_error);
        EXPECT_THAT(::testing::internal::GetCapturedStderr(), HasSubstr("Io::save_binary - ERROR!"));
        EXPECT_EQ(ReadText(At("rom.nes")), before);
        EXPECT_FALSE(Paths::FileExists(At("rom.nes.tmp")));
    }
}

TEST_F(IoTest, ReadTextFile)
{
    // CR LF becomes LF, a lone CR stays, and reading ends at the 0xFF byte, so "tail" is lost.
    WriteText(At("t"), "a\r\nb\rc\n\xFFtail");
    EXPECT_EQ(Io::ReadTextFile(At("t")), "a\nb\rc\n");
    EXPECT_EQ(Io::ReadTextFile(At("missing")), "");
}

// Characters that aren't digits of the base are skipped and don't end the number: "1-2" gives hex
// 0x12 = 18 and decimal 12, and the sign of "-15" is dropped. Nine hex digits lose the top one,
// since only 32 bits are kept.
TEST(TextToInt, Table)
{
    struct Case {
        const char* text;
        int hex, dec;
    } cases[] = {
        {"1F", 31, 1},
        {"0x1F", 31, 1},
        {"$A0", 160, 0},
        {"-15", 21, 15},
        {"1-2", 18, 12},
        {"FFFFFFF-", 0x0FFFFFFF, 0},
        {"123456789", 0x23456789, 123456789},
        {"", 0, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(HexTextToInt(c.text), c.hex) << c.text;
        EXPECT_EQ(DecTextToInt(c.text), c.dec) << c.text;
    }
    EXPECT_EQ(DecTextToInt("4294967295"), -1); // 32 bits kept, no overflow
}

TEST_F(IoTest, RunProgramWithArgumentVector)
{
    // Writes each argument on its own line to a relative path, which also shows that the program
    // runs inside dir.
    WriteText(At("build.sh"), "for a in \"$@\"; do echo \"[$a]\"; done > args.txt\nexit 3\n");
    // No shell expands the text: $(touch pwned) arrives as two plain arguments split at the blank.
    EXPECT_EQ(Io::RunProgram(dir, "build.sh", "\"ca65\" \"ld65\" do1.nes 262160 \"a b\" $(touch pwned)"), 3);
    EXPECT_EQ(ReadText(At("args.txt")), "[ca65]\n[ld65]\n[do1.nes]\n[262160]\n[a b]\n[$(touch]\n[pwned)]\n");
    EXPECT_FALSE(Paths::FileExists(At("pwned")));

    WriteText(At("slow.sh"), "sleep 30\n");
    // The sleep outlasts the limit of 200. The result 259 lies above the 0 to 255 of a POSIX exit
    // status, so it can't be mistaken for one.
    EXPECT_EQ(Io::RunProgram(dir, "slow.sh", "", 200), 259);
    EXPECT_EQ(Io::RunProgram(dir, "missing-program", ""), -1);
}

// Quotes group and are then dropped, so "a b"c becomes the single argument a bc. A quoted empty
// text counts as one empty argument, while empty input gives none.
TEST(SplitParameters, Table)
{
    struct Case {
        std::string text;
        std::vector<std::string> args;
    } cases[] = {
        {"", {}},
        {"  a   b ", {"a", "b"}},
        {"\"ca65.exe\" \"ld65.exe\" do1.nes 262160", {"ca65.exe", "ld65.exe", "do1.nes", "262160"}},
        {"\"a b\"c d", {"a bc", "d"}},
        {"\"\"", {""}},
        {"x;y|z", {"x;y|z"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Io::SplitParameters(c.text), c.args) << c.text;
}

TEST(ModulePath, OfALoadedLibrary)
{
    void* handle = ::dlopen("libm.so.6", RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(handle, nullptr);
    const std::string path = Io::GetModulePath(handle);
    EXPECT_EQ(path.front(), '/');
    EXPECT_THAT(path, ::testing::EndsWith("libm.so.6"));
    // Sets the caller's handle to null, so the second call receives null.
    FreeModuleHandle(handle);
    EXPECT_EQ(handle, nullptr);
    FreeModuleHandle(handle); // a second release does nothing
    EXPECT_EQ(Io::GetModulePath(nullptr), "");
}

// These run as root in CI: the layer tests the owner-write bit itself.
TEST_F(IoTest, RemoveAttributesClearsTheTreeButNeverLeavesIt)
{
    ASSERT_TRUE(Paths::DirCreate(At("proj/asm/bin")));
    WriteText(At("proj/asm/bin/data.bin"), "d");
    WriteText(At("proj/top.ini"), "t");
    WriteText(At("outside.nes"), "o");
    ASSERT_EQ(::symlink(At("outside.nes").c_str(), At("proj/asm/link.nes").c_str()), 0);
    for (const char* p : {"proj/asm/bin/data.bin", "proj/top.ini", "outside.nes", "proj/asm/bin", "proj/asm"})
        ASSERT_TRUE(Os::SetReadOnly(At(p)));

    EXPECT_TRUE(Io::RemoveReadOnly(At("proj")));
    for (const char* p : {"proj/asm/bin/data.bin", "proj/top.ini", "proj/asm/bin", "proj/asm"})
        EXPECT_FALSE(Os::IsReadOnly(At(p))) << p;
    EXPECT_TRUE(Os::IsReadOnly(At("outside.nes"))) << "the link's target lies outside the tree";
    // Both files were created and made read-only alike, so equal group and other bits show that
    // clearing touched only the owner's.
    EXPECT_EQ(ModeOf(At("proj/top.ini")) & 0077, ModeOf(At("outside.nes")) & 0077) << "other bits kept";

    WriteText(At("plain"), "p");
    const mode_t before = ModeOf(At("plain"));
    EXPECT_TRUE(Io::RemoveAttributes(At("plain")));
    EXPECT_EQ(ModeOf(At("plain")), before);

    // A link given as the path itself is refused, whereas one met inside the tree is passed over
    // and the call still succeeds.
    ASSERT_EQ(::symlink(At("outside.nes").c_str(), At("top_link").c_str()), 0);
    EXPECT_FALSE(Io::RemoveAttributes(At("top_link")));
    EXPECT_TRUE(Os::IsReadOnly(At("outside.nes")));
    EXPECT_TRUE(Paths::FileDelete(At("top_link"), true));
    EXPECT_TRUE(Os::IsReadOnly(At("outside.nes"))) << "deleting a link clears nothing behind it";
    EXPECT_TRUE(Paths::FileExists(At("outside.nes")));

    ::testing::internal::CaptureStderr();
    EXPECT_FALSE(Io::RemoveAttributes(At("missing")));
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
    ::chmod(At("outside.nes").c_str(), 0600);
}

TEST_F(IoTest, RemoveAttributesOfADotPathChangesOnlyThePath)
{
    ASSERT_TRUE(Paths::DirCreate(At("tree")));
    WriteText(At("tree/f"), "f");
    ASSERT_TRUE(Os::SetReadOnly(At("tree/f")));
    ASSERT_TRUE(Os::SetReadOnly(At("tree")));
    // The current folder belongs to the whole process, so it is saved here and restored before the
    // checks.
    const std::string cwd = Paths::GetCurrentFolder();
    ASSERT_EQ(::chdir(dir.c_str()), 0);
    // Only the folder itself becomes writable; the file inside stays read-only, unlike the tree
    // cleared by RemoveReadOnly above.
    EXPECT_TRUE(Io::RemoveAttributes("./tree"));
    ASSERT_EQ(::chdir(cwd.c_str()), 0);
    EXPECT_FALSE(Os::IsReadOnly(At("tree")));
    EXPECT_TRUE(Os::IsReadOnly(At("tree/f")));
}

} // namespace
