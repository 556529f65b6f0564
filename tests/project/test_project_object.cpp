// The project object: its defaults, its small members and the checked ROM access.
#include "core/core_exceptions.h"
#include "project/AppSettingsCore.h"
#include "project/IProgress.h"
#include "project/VarnholdProject.h"
#include "project_fixture.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <stdexcept>

namespace {

// Checks CVarnholdProject by setting its public fields directly, calling one method and comparing
// what comes back. The cases share no state: those that need a project build their own. For
// refusals, both the exact message text and the unchanged ROM vector matter, so a method has to
// check its input before it touches the image. The ROM_SIZE case is the one that goes through the
// disk: it writes a values file, has LoadRomSize read it, and compares the result pair, ROMSize
// and ROM.
TEST(ProjectObject, ConstructorPutsTheDefaultsInPlace)
{
    const CVarnholdProject project;
    EXPECT_EQ(project.ProjectTypeId, ProjectType::Unset);
    EXPECT_EQ(project.ApplicationSettings, nullptr);
    EXPECT_EQ(project.ROMSize, 0);
    EXPECT_TRUE(project.ROM.empty());
    EXPECT_EQ(project.TintVariant, 32);
    EXPECT_FALSE(project.ShowLastClick);
    EXPECT_FALSE(project.DrawDomainGrid);
    EXPECT_FALSE(project.SuppressWarnOnAssemblyMismatch);

    // The size check must stop the test on failure, since the loop below indexes 20 entries and
    // would read past the end of a shorter list.
    ASSERT_EQ(project.TextViewInDTE.size(), 20u);
    for (std::size_t i = 0; i < 20; ++i) {
        // Seven views start in DTE mode: 5, 8 and 10 to 14. The other thirteen start without it.
        const bool dte = i == 5 || i == 8 || (i >= 10 && i <= 14);
        EXPECT_EQ(project.TextViewInDTE[i], dte) << "index " << i;
    }
    for (auto tile : project.TintTiles)
        ASSERT_EQ(tile, 0);
    // The extra parentheses around the array are needed: without them the preprocessor would split
    // the macro's arguments at the commas inside the braces.
    for (const auto& entry : project.CoordHistory)
        ASSERT_EQ(entry, (std::array<std::uint8_t, 3>{0, 0, 0}));

    // The smart tools' table, written out independently of the code.
    const char* expected =
        "03 04 05 13 14 15 23 24 25 06 07 08 16 17 18 26 27 28 10 11 12 20 21 22 30 31 33 17 17 17 18 18 "
        "18 1C 1C 1C 17 17 17 18 18 18 1D 1D 1D 00 01 02 03 04 05 06 07 08 00 01 02 03 5E 05 06 07 08 00 "
        "01 02 03 04 05 06 07 08 00 01 02 03 2E 05 06 07 08 00 01 02 03 04 05 06 07 08 00 01 02 03 46 05 "
        "06 07 08 00 01 02 03 04 05 06 07 08 00 01 02 03 2D 05 06 07 08 00 01 02 03 04 05 06 07 08 00 01 "
        "02 03 53 05 06 07 08 00 01 02 03 04 05 06 07 08 00 01 02 03 49 05 06 07 08 00 01 02 03 04 05 06 "
        "07 08 00 01 02 03 55 05 06 07 08";
    std::string actual;
    // The table is compared as one hex string, so a missing or surplus entry fails as surely as a
    // wrong value, and a mismatch prints both tables whole.
    for (auto b : project.SmartTools) {
        char hex[4];
        std::snprintf(hex, sizeof hex, "%02X", b);
        // The separator goes in front of each byte but the first, so the text ends without a
        // trailing space, as the expected string does.
        actual += actual.empty() ? "" : " ";
        actual += hex;
    }
    EXPECT_EQ(actual, expected);
}

TEST(ProjectObject, ParseProjectTypeIsExact)
{
    // Neither case nor surrounding spaces are forgiven: "rom" is known but "ROM" and " rom" are
    // not. Empty text has a result of its own, NoType, apart from the Unset given for unknown
    // text.
    const std::pair<const char*, ProjectType> cases[] = {
        {"rom", ProjectType::Rom},   {"asm", ProjectType::Asm},    {"", ProjectType::NoType},
        {"ROM", ProjectType::Unset}, {" rom", ProjectType::Unset}, {"asm ", ProjectType::Unset},
        {"xyz", ProjectType::Unset},
    };
    for (const auto& [text, type] : cases)
        EXPECT_EQ(ParseProjectType(text), type) << "'" << text << "'";
}

TEST(ProjectObject, ClearROMGivesROMSizeZeroBytes)
{
    CVarnholdProject project;
    project.ROMSize = 16;
    // The image is 40 bytes while ROMSize says 16, so the 16 zero bytes expected below show that
    // the length comes from ROMSize and not from the vector.
    project.ROM.assign(40, 0xAA); // an editor grew it meanwhile
    EXPECT_TRUE(project.ClearROM());
    EXPECT_EQ(project.ROM, std::vector<unsigned char>(16, 0));
}

TEST(ProjectObject, ClearROMRefusesUnusableSizesAndKeepsTheImage)
{
    // Zero has its own wording, while other bad sizes are quoted in decimal. The last row is the
    // first size above the limit: 16777216 + 1 = 16777217.
    const std::pair<std::int64_t, const char*> cases[] = {
        {0, "ROMSize shouldn't be 0"},
        {-1, "ROMSize -1 is not a usable ROM size"},
        {-7, "ROMSize -7 is not a usable ROM size"},
        {CVarnholdProject::MAX_ROM_SIZE + 1, "ROMSize 16777217 is not a usable ROM size"},
    };
    for (const auto& [size, text] : cases) {
        CVarnholdProject project;
        // Three sevens serve as a marker: had ClearROM resized or zeroed the image before
        // throwing, the comparison after the catch would show it.
        project.ROM.assign(3, 7);
        project.ROMSize = size;
        try {
            project.ClearROM();
            ADD_FAILURE() << "no exception for " << size;
        } catch (const std::runtime_error& e) {
            EXPECT_STREQ(e.what(), text);
        }
        EXPECT_EQ(project.ROM, std::vector<unsigned char>(3, 7));
    }
}

TEST(ProjectObject, ContentFolderFollowsTheKind)
{
    CVarnholdProject project;
    project.ProjectFolder = "/home/u/Quest";
    project.ProjectTypeId = ProjectType::Rom;
    EXPECT_EQ(project.GetContentFolder(), "/home/u/Quest");
    // The folder is worked out from ProjectTypeId at the time of the call, so changing the type on
    // the same object changes the answer.
    project.ProjectTypeId = ProjectType::Asm;
    EXPECT_EQ(project.GetContentFolder(), "/home/u/Quest/asm");

    for (auto type : {ProjectType::Unset, ProjectType::NoType}) {
        project.ProjectTypeId = type;
        // The name says ROM while the id does not: the id alone decides, and the name is merely
        // quoted in the message.
        project.ProjectTypeName = "ROM";
        try {
            project.GetContentFolder();
            ADD_FAILURE() << "no exception";
        } catch (const std::runtime_error& e) {
            EXPECT_STREQ(e.what(), "unsupported project type 'ROM' doesn't have a defined content folder");
        }
    }
}

TEST(ProjectObject, AsmMismatchWarningTruthTable)
{
    AppSettingsCore settings;
    EXPECT_TRUE(settings.WarnAssemblyDllCompatibility) << "the setting is on by default";

    CVarnholdProject project;
    // The project holds a pointer to these settings, so the changes made in the loop below are
    // seen by the next call. The settings are declared first and therefore outlive the project.
    project.ApplicationSettings = &settings;
    const struct {
        // The warning needs the application's setting on and the project's suppression off, which
        // leaves one true row out of four.
        bool warn, suppress, expected;
    } cases[] = {{true, false, true}, {true, true, false}, {false, false, false}, {false, true, false}};
    for (const auto& c : cases) {
        settings.WarnAssemblyDllCompatibility = c.warn;
        project.SuppressWarnOnAssemblyMismatch = c.suppress;
        EXPECT_EQ(project.ShouldWarnAsmMismatch(), c.expected) << c.warn << c.suppress;
    }

    project.ApplicationSettings = nullptr;
    try {
        project.ShouldWarnAsmMismatch();
        ADD_FAILURE() << "no exception";
    } catch (const std::exception& e) {
        EXPECT_STREQ(e.what(), "Project can't check Asm Warning without access to App settings.");
    }
}

TEST(ProjectObject, WrongTypeExceptionNamesTheProjectsType)
{
    CVarnholdProject project;
    project.ProjectTypeName = "rom";
    // Anything printed during construction is kept out of the test's output; the captured text
    // itself is not checked.
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    const wrongprojectype_exception e("GameSerializer", 12, "GameSerializer::LoadAsmBin", project, "asm");
    testing::internal::GetCapturedStderr();
    testing::internal::GetCapturedStdout();
    // The text is made from the expected type and ProjectTypeName. The class, line and method
    // arguments do not show up in it.
    EXPECT_STREQ(e.what(), "Wrong project type: expected asm, but the project is rom");
}

// A sink that records what a long operation reports, as the loading dialog would show it.
class RecordingProgress : public IProgress {
public:
    // Ranges add up instead of replacing each other, so several stages can each announce their own
    // steps.
    void AddRange(int count) override { range += count; }
    void SetStatus(const char* text) override { statuses.emplace_back(text); }
    void StepProgress() override { ++steps; }
    int range = 0, steps = 0;
    std::vector<std::string> statuses;
};

TEST(ProjectObject, ProgressSinkIsUsableThroughItsInterface)
{
    RecordingProgress sink;
    IProgress* progress = &sink;
    progress->AddRange(3);
    progress->SetStatus("Loading constants...");
    progress->StepProgress();
    EXPECT_EQ(sink.range, 3);
    EXPECT_EQ(sink.steps, 1);
    EXPECT_EQ(sink.statuses, std::vector<std::string>{"Loading constants..."});
}

// --- checked ROM access ---

TEST(RomAccess, BytesAndLittleEndianWords)
{
    CVarnholdProject project;
    project.ROM = {0x10, 0x32, 0x54, 0x76};
    EXPECT_EQ(project.GetRomByte(0), 0x10);
    EXPECT_EQ(project.GetRomByte(3), 0x76);
    // The low byte comes first: offset 1 holds 0x32 and offset 2 holds 0x54, which gives 0x5432.
    EXPECT_EQ(project.GetRomWord(1), 0x5432);
    // Offset 2 is the last one where a word fits in four bytes.
    EXPECT_EQ(project.GetRomWord(2), 0x7654);

    project.SetRomWord(0, 0xBEEF);
    project.SetRomByte(3, 0x01);
    EXPECT_EQ(project.ROM, (std::vector<unsigned char>{0xEF, 0xBE, 0x54, 0x01}));

    // The span is a view into ROM, not a copy: span[2] is ROM[1 + 2]. Resizing ROM while holding
    // such a span would leave it dangling.
    auto span = project.GetRomBytes(1, 3);
    ASSERT_EQ(span.size(), 3u);
    span[2] = 0x99;
    EXPECT_EQ(project.ROM[3], 0x99);
    EXPECT_TRUE(project.GetRomBytes(4, 0).empty()) << "an empty range at the end is inside";
}

TEST(RomAccess, OutsideTheImageThrowsAndChangesNothing)
{
    CVarnholdProject project;
    project.ROM = {1, 2, 3, 4};
    const auto before = project.ROM;

    // Catches only std::out_of_range, so an exception of another type escapes the lambda and fails
    // the test.
    const auto expectRefused = [&](auto&& access, const char* text) {
        try {
            access();
            ADD_FAILURE() << "no exception, expected: " << text;
        } catch (const std::out_of_range& e) {
            EXPECT_STREQ(e.what(), text);
        }
    };
    expectRefused([&] { project.GetRomByte(4); }, "ROM offset 0x4 lies outside the ROM image of 4 bytes.");
    expectRefused([&] { project.SetRomByte(0x40010, 1); }, "ROM offset 0x40010 lies outside the ROM image of 4 bytes.");
    expectRefused([&] { project.GetRomWord(3); },
                  "ROM range of 2 bytes at offset 0x3 lies outside the ROM image of 4 bytes.");
    // Byte 3 exists but byte 4 does not. The write must be refused as a whole, without storing its
    // low byte first; the comparison with the saved image at the end would reveal that.
    expectRefused([&] { project.SetRomWord(3, 0xFFFF); },
                  "ROM range of 2 bytes at offset 0x3 lies outside the ROM image of 4 bytes.");
    // A negative offset gets a message of its own and is printed in decimal, not in hex.
    expectRefused([&] { project.GetRomByte(-1); }, "ROM offset -1 is negative; the ROM image holds 4 bytes.");
    expectRefused([&] { project.GetRomBytes(2, 3); },
                  "ROM range of 3 bytes at offset 0x2 lies outside the ROM image of 4 bytes.");
    // A count so large that offset + count would wrap must not slip through.
    expectRefused([&] { project.GetRomBytes(1, INT64_MAX); },
                  "ROM range of 9223372036854775807 bytes at offset 0x1 lies outside the ROM image of 4 bytes.");
    expectRefused([&] { project.CheckRomRange(0, -1); },
                  "ROM range of -1 bytes at offset 0x0 lies outside the ROM image of 4 bytes.");

    CVarnholdProject empty;
    expectRefused([&] { empty.GetRomByte(0); }, "ROM offset 0x0 lies outside the ROM image of 0 bytes.");
    EXPECT_EQ(project.ROM, before);
}

// --- ROM_SIZE from the values file ---

TEST(RomSize, ReadFromTheValuesFile)
{
    Fixture::TempFolder folder;
    // The value must be hex with its prefix: plain 262160 counts as unreadable, though 0x40010 is
    // the same number. The upper limit of 0x1000000 is itself allowed, and the type key may be
    // left out.
    const struct {
        const char* values; // text of the values file, or nullptr for no file at all
        bool ok;
        std::int64_t size;
        const char* message;
    } cases[] = {
        {"[ROM_SIZE]\nvalue=0x40010\ntype=hex32\n", true, 0x40010, ""},
        {"[ROM_SIZE]\nvalue=0x1000000\ntype=hex32\n", true, 16 * 1024 * 1024, ""},
        {"[ROM_SIZE]\nvalue=0x1\n", true, 1, ""},
        {nullptr, false, -1, "Could not read ROM_SIZE value, can't initialize ROM buffer."},
        {"[OTHER]\nvalue=0x10\n", false, -1, "Could not read ROM_SIZE value, can't initialize ROM buffer."},
        {"[ROM_SIZE]\nvalue=262160\n", false, -1, "Could not read ROM_SIZE value, can't initialize ROM buffer."},
        {"[ROM_SIZE]\nvalue=0x0\n", false, 0, "ROM_SIZE cannot be zero."},
        {"[ROM_SIZE]\nvalue=-0x5\n", false, -1,
         "ROM_SIZE -0x5 is not a usable ROM size: it must lie between 1 and 16777216 bytes, can't initialize ROM "
         "buffer."},
        {"[ROM_SIZE]\nvalue=0x1000001\n", false, -1,
         "ROM_SIZE 0x1000001 is not a usable ROM size: it must lie between 1 and 16777216 bytes, can't initialize "
         "ROM buffer."},
    };
    int n = 0;
    for (const auto& c : cases) {
        CVarnholdProject project;
        // The counter gives each case a new file name, so the case without a file cannot find one
        // left by an earlier case.
        project.ValuesPath = folder.file("case" + std::to_string(n++) + ".values");
        if (c.values != nullptr)
            Fixture::WriteText(project.ValuesPath, c.values);
        project.ROM.assign(5, 9);
        const auto result = project.LoadRomSize();
        EXPECT_EQ(result.success, c.ok) << (c.values ? c.values : "(no file)");
        EXPECT_EQ(result.value, c.message);
        // ROMSize is written on failure too. A new project starts at 0, so the -1 comes from the
        // load, and callers cannot count on the earlier size being kept.
        EXPECT_EQ(project.ROMSize, c.size);
        if (c.ok)
            EXPECT_EQ(project.ROM, std::vector<unsigned char>(static_cast<std::size_t>(c.size), 0));
        else
            EXPECT_EQ(project.ROM, std::vector<unsigned char>(5, 9)) << "a failed load leaves the image alone";
    }
}

} // namespace
