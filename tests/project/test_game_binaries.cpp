// Binary includes of an assembly project moved whole between the ROM image and their files, and
// the bounded copy they use.
#include "project_fixture.h"

#include "core/core_exceptions.h"
#include "project/GameSerializer.h"
#include "project/VarnholdProject.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace {

using Fixture::ReadText;
using Fixture::TempFolder;
using Fixture::WriteText;
using Bytes = std::vector<unsigned char>;

// Byte i is (i * 7 + seed) mod 256, so seed 3 starts 3, 10, 17. Since 7 is odd, the values repeat
// only after 256 bytes, and content misplaced by a few bytes does not match.
std::string Pattern(std::size_t size, unsigned seed)
{
    std::string s(size, '\0');
    for (std::size_t i = 0; i < size; ++i)
        s[i] = static_cast<char>((i * 7 + seed) & 0xFF);
    return s;
}

class Binaries : public ::testing::Test {
protected:
    void SetUp() override
    {
        Fixture::SetProjectKind(project, true, dir.path());
        ::mkdir(dir.file("asm").c_str(), 0700);
        ::mkdir(dir.file("asm/bin").c_str(), 0700);
        // The 4096-byte image is filled with 0xEE so that a write outside the expected range can
        // be seen.
        project.ROM.assign(0x1000, 0xEE);
    }
    TempFolder dir;
    CVarnholdProject project;
    // Works on the project above, so it must stay declared after it: members are constructed in
    // declaration order.
    GameSerializer serializer{project};
};

TEST_F(Binaries, AsmFilePathTakesEitherSlash)
{
    EXPECT_EQ(GameSerializer::GetAsmFilePath(project, "bank_0F.asm"), dir.path() + "/asm/bank_0F.asm");
    // The backslash comes back as a slash. Neither file is created here, so the path is built
    // without needing the file.
    EXPECT_EQ(GameSerializer::GetAsmFilePath(project, "bin\\0C_8140_armordata.bin"),
              dir.path() + "/asm/bin/0C_8140_armordata.bin");
    project.ProjectTypeId = ProjectType::Rom;
    EXPECT_EQ(GameSerializer::GetAsmFilePath(project, "bank_0F.asm"), "");
}

TEST_F(Binaries, LoadPlacesTheFileAtItsOffsetAndSaveWritesTheSameRange)
{
    const std::string content = Pattern(1024, 3);
    WriteText(dir.file("asm/bin/data.bin"), content);
    // 1024 bytes at 0x10 cover 0x10 to 0x40F, so 0x0F and 0x410 are the neighbours that must keep
    // their fill.
    serializer.LoadAsmBin("bin/data.bin", 0x10);
    EXPECT_EQ(project.ROM.size(), 0x1000u);
    EXPECT_EQ(project.ROM[0x0F], 0xEE);
    EXPECT_EQ(std::string(project.ROM.begin() + 0x10, project.ROM.begin() + 0x410), content);
    EXPECT_EQ(project.ROM[0x410], 0xEE);

    // Saved back untouched: byte-identical. After an edit: exactly image bytes 0x10 to 0x40F.
    serializer.SaveAsmBin("bin/data.bin", 0x10);
    EXPECT_EQ(ReadText(dir.file("asm/bin/data.bin")), content);
    // Edits the first and the last byte of the range, so a save that is off by one at either end
    // is caught.
    project.ROM[0x10] = 0x42;
    project.ROM[0x40F] = 0x43;
    serializer.SaveAsmBin("bin\\data.bin", 0x10);
    const std::string saved = ReadText(dir.file("asm/bin/data.bin"));
    EXPECT_EQ(saved, std::string(project.ROM.begin() + 0x10, project.ROM.begin() + 0x410));
    EXPECT_EQ(saved.size(), 1024u);
}

TEST_F(Binaries, AnIncludeEndingAtTheImageEndFitsAndOneByteMoreDoesNot)
{
    WriteText(dir.file("asm/tail.bin"), Pattern(0x100, 1));
    // 0xF00 + 0x100 is 0x1000, exactly the image size.
    serializer.LoadAsmBin("tail.bin", 0xF00);
    serializer.SaveAsmBin("tail.bin", 0xF00);

    // 257 bytes from 3840 would end at 4097, one past the 4096 elements.
    WriteText(dir.file("asm/tail.bin"), Pattern(0x101, 1));
    const Bytes before = project.ROM;
    ::testing::internal::CaptureStdout();
    try {
        serializer.LoadAsmBin("tail.bin", 0xF00);
        ADD_FAILURE() << "no exception";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "overwrite extends past the bounds of the vector");
    }
    EXPECT_EQ(::testing::internal::GetCapturedStdout(),
              "overwrite() can't write 257 entries starting at 3840 since it contains 4096 elements.\n");
    // The refusal comes before any copying: the 256 bytes that would have fitted are not written
    // either.
    EXPECT_EQ(project.ROM, before);
}

TEST_F(Binaries, SaveNeverReadsPastTheImage)
{
    // The include is longer than what the image holds after the offset: refused, file untouched.
    const std::string content = Pattern(0x200, 9);
    WriteText(dir.file("asm/long.bin"), content);
    ::testing::internal::CaptureStderr();
    // A save outside the image throws out_of_range, while a load throws the runtime_error of the
    // bounded copy; a caller has to expect both types. Here 0xF00 + 0x200 is 0x1100, past the end
    // at 0x1000.
    EXPECT_THROW(serializer.SaveAsmBin("long.bin", 0xF00), std::out_of_range);
    EXPECT_THROW(serializer.SaveAsmBin("long.bin", -1), std::out_of_range);
    ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(ReadText(dir.file("asm/long.bin")), content);
    ::testing::internal::CaptureStdout();
    EXPECT_THROW(serializer.LoadAsmBin("long.bin", -1), std::runtime_error);
    ::testing::internal::GetCapturedStdout();
}

// Passes when the call throws E with exactly this text and also reports "ERROR! " on stderr. An
// exception of another type is not caught here and fails the calling test.
template <class E>
void ExpectMessage(const std::function<void()>& call, const std::string& message)
{
    ::testing::internal::CaptureStderr();
    try {
        call();
        ADD_FAILURE() << "no exception";
    } catch (const E& e) {
        EXPECT_EQ(e.what(), message);
    }
    // The capture must be ended before the next call of this helper, as GoogleTest allows one
    // stderr capture at a time.
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("ERROR! "), std::string::npos) << err;
}

TEST_F(Binaries, EmptyAndMissingFilesAreRefused)
{
    WriteText(dir.file("asm/empty.bin"), "");
    const std::string empty = dir.path() + "/asm/empty.bin";
    const std::string missing = dir.path() + "/asm/missing.bin";
    ExpectMessage<std::runtime_error>([&] { serializer.LoadAsmBin("empty.bin", 0); },
                                      "Not allowed to read from zero-length source binary file " + empty);
    ExpectMessage<std::runtime_error>([&] { serializer.SaveAsmBin("empty.bin", 0); },
                                      "Not allowed to write to zero-length destination binary file " + empty);
    // A save needs an existing destination and does not create one, so nothing can be read under
    // that name afterwards.
    ExpectMessage<std::runtime_error>([&] { serializer.SaveAsmBin("missing.bin", 0); },
                                      "Can't write assembly binary data file " + missing);
    EXPECT_FALSE(Fixture::ReadText(missing).size());
    EXPECT_THROW(serializer.LoadAsmBin("missing.bin", 0), std::exception);
    // The include has one byte, so the empty image is the only thing left to object to.
    project.ROM.clear();
    WriteText(dir.file("asm/one.bin"), "x");
    ExpectMessage<std::invalid_argument>([&] { serializer.SaveAsmBin("one.bin", 16); },
                                         "Can't write assembly binary data into a zero-byte ROM buffer at offset 16");
}

TEST_F(Binaries, OnlyAnAssemblyProjectHasIncludes)
{
    // The kind is changed after SetUp made an assembly project. As a.bin does not exist, the
    // expected exception type also shows that the kind is checked before the file is opened.
    project.ProjectTypeId = ProjectType::Rom;
    project.ProjectTypeName = "rom";
    ::testing::internal::CaptureStderr();
    ::testing::internal::CaptureStdout();
    EXPECT_THROW(serializer.LoadAsmBin("a.bin", 0), wrongprojectype_exception);
    EXPECT_THROW(serializer.SaveAsmBin("a.bin", 0), wrongprojectype_exception);
    ::testing::internal::GetCapturedStdout();
    ::testing::internal::GetCapturedStderr();
}

TEST(Overwrite, CopiesARunAndRefusesRangesOutsideEitherVector)
{
    Bytes dst(8, 0), src = {1, 2, 3, 4, 5};
    // The arguments after the vectors are target offset, count and source start: source elements 1
    // to 3 land at target 2 to 4.
    overwrite(dst, src, 2, 3, 1);
    EXPECT_EQ(dst, (Bytes{0, 0, 2, 3, 4, 0, 0, 0}));
    // A count of zero is accepted even when both positions equal the vector sizes, 8 and 5.
    overwrite(dst, src, 8, 0, 5);
    ::testing::internal::CaptureStdout();
    // 6 + 3 passes the target's 8 and 3 + 3 the source's 5; then come a negative offset, count and
    // start. For INT64_MAX with 2, a bounds check that added the two would overflow.
    for (auto [offset, count, start] : std::vector<std::array<std::int64_t, 3>>{
             {6, 3, 0}, {0, 3, 3}, {-1, 1, 0}, {0, -1, 0}, {0, 1, -1}, {INT64_MAX, 2, 0}})
        EXPECT_THROW(overwrite(dst, src, offset, count, start), std::runtime_error) << offset << " " << count;
    ::testing::internal::GetCapturedStdout();
    EXPECT_EQ(dst, (Bytes{0, 0, 2, 3, 4, 0, 0, 0}));
}

} // namespace
