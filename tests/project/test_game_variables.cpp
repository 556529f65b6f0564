// The symbol map of a project: the include files' definitions that the values file accepts, and
// a ROM project's named values.
#include "project_fixture.h"

#include "core/core_exceptions.h"
#include "core/expression_evaluator.h"
#include "project/GameSerializer.h"
#include "project/IProgress.h"
#include "project/VarnholdProject.h"
#include "tests/support/Deadline.h"

#include <gtest/gtest.h>

#include <ostream>

#include <fcntl.h>
#include <filesystem>
#include <unistd.h>

#include <climits>
#include <sys/stat.h>
#include <string>
#include <vector>

namespace {

using Fixture::TempFolder;
using Fixture::WriteText;
using SymbolMap = GameSerializer::SymbolMap;

// Three ways for a name to be accepted: RAM_NAMES lists whole names, PREFIX_FILTER lists
// beginnings of names, and EDITOR_NAME_FILTER names further sections whose values hold the names.
// The double space before CLS_MAGE is deliberate input: the list must still split into three
// names, as the first test expects all three CLS_ values.
const char* const kValues = "[RAM_NAMES]\r\nvalue=str[]{ ITEM_COUNT SIZE NEG }\r\ntype=str[]\r\n"
                            "[PREFIX_FILTER]\r\nvalue=str[]{ BANK T_ }\r\ntype=str[]\r\n"
                            "[EDITOR_NAME_FILTER]\r\nvalue=str[]{ CLASS_NAMES }\r\ntype=str[]\r\n"
                            "[CLASS_NAMES]\r\nvalue=CLS_FIGHTER CLS_THIEF  CLS_MAGE\r\ntype=str\r\n";

// Gives each test an assembly project in its own folder, with the values file written and an empty
// asm folder. The include files are left to the test, since a missing one is itself a case.
class AsmProject : public ::testing::Test {
protected:
    void SetUp() override
    {
        Fixture::SetProjectKind(project, true, dir.path());
        project.ValuesPath = dir.file("p.values");
        WriteText(project.ValuesPath, kValues);
        ::mkdir(dir.file("asm").c_str(), 0700);
    }
    void Constants(const std::string& text) { WriteText(dir.file("asm/constants.inc"), text); }
    void Variables(const std::string& text) { WriteText(dir.file("asm/variables.inc"), text); }
    // Passing no progress object must work too; only the progress test hands one in.
    bool Load() { return project.LoadVariablesAndConstants(nullptr); }
    const SymbolMap& Map() const { return project.VariablesAndConstants; }

    TempFolder dir;
    CVarnholdProject project;
};

TEST_F(AsmProject, DefinitionLinesThatTheValuesAccept)
{
    // Later lines may use names accepted earlier, so order matters: BANK05_OFFSET is 0x4000 * 5 +
    // 0x10 = 0x14010, and CLS_MAGE is (1 + 1) * 2 = 4.
    Constants("ITEM_COUNT = $10 ; number of items\r\n"
              " SIZE = 3\r\n" // not at the start of the line: passed over
              "BANK05_OFFSET = $4000*5+$10\r\n"
              "BANKSIZE=$4000\r\n"
              "bank_size = 1\r\n" // the prefix compares letter case
              "CLS_FIGHTER = 0\r\n"
              "CLS_THIEF = CLS_FIGHTER + 1\r\n"
              "CLS_MAGE = (CLS_THIEF + 1) * 2\r\n"
              "UNLISTED = 7\r\n"
              "; a comment line\r\n"
              "  .include \"other.inc\"\r\n"
              "T_LAST = BANKSIZE - 1"); // no line end after the last line
    // T_NEG shows that a negative value is put in as one operand: 5 - (-2) = 7. These lines end in
    // a bare line feed, those above in carriage return and line feed.
    Variables("NEG = -2\nT_NEG = 5-NEG\n");
    ASSERT_TRUE(Load());
    // The whole map is compared, so SIZE, bank_size and UNLISTED slipping in would fail the test
    // as surely as a wrong number.
    const SymbolMap expected = {
        {"ITEM_COUNT", 16}, {"BANK05_OFFSET", 0x14010}, {"BANKSIZE", 0x4000}, {"CLS_FIGHTER", 0}, {"CLS_THIEF", 1},
        {"CLS_MAGE", 4},    {"T_LAST", 0x3FFF},         {"NEG", -2},          {"T_NEG", 7}};
    EXPECT_EQ(Map(), expected);
}

TEST_F(AsmProject, LoadingEmptiesTheMapFirst)
{
    project.VariablesAndConstants["STALE"] = 1;
    Constants("SIZE = 3\n");
    // The file has to exist even with nothing in it, because a missing include file makes the load
    // fail.
    Variables("");
    ASSERT_TRUE(Load());
    EXPECT_EQ(Map(), (SymbolMap{{"SIZE", 3}}));
}

// One failing load. Both texts are written to the include files, and the load must return false
// with exactly the kept entries in the map.
struct FailureCase {
    std::string name;
    std::string constants; // empty: no constants.inc
    std::string variables; // empty: no variables.inc
    SymbolMap kept;        // what the map holds afterwards
};

// A row is listed by its name, not by its bytes.
void PrintTo(const FailureCase& row, std::ostream* os)
{
    *os << row.name;
}

class AsmProjectFailure : public AsmProject, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(AsmProjectFailure, FailsKeepingWhatWasRead)
{
    const FailureCase& c = GetParam();
    if (!c.constants.empty())
        Constants(c.constants);
    if (!c.variables.empty())
        Variables(c.variables);
    ::testing::internal::CaptureStderr();
    // The error output is captured around the load only to keep it out of the test log; its
    // wording is checked in ErrorLineNamesTheFailure.
    EXPECT_FALSE(Load());
    ::testing::internal::GetCapturedStderr();
    // A failed load is not rolled back: definitions read before the bad line stay, so callers must
    // go by the return value and not by whether the map has entries.
    EXPECT_EQ(Map(), c.kept);
}

// A single expression of 60,009 characters, nearly all of them plus signs.
const std::string kLongLine = "SIZE = 1" + std::string(60000, '+') + "1\n";

INSTANTIATE_TEST_SUITE_P(
    Files, AsmProjectFailure,
    ::testing::Values(
        FailureCase{"NoConstants", "", "SIZE = 3\n", {}}, FailureCase{"NoVariables", "SIZE = 3\n", "", {{"SIZE", 3}}},
        FailureCase{"DuplicateAcrossFiles", "SIZE = 3\n", "SIZE = 4\n", {{"SIZE", 3}}},
        // A name the filter passed over is not defined for later lines.
        FailureCase{"UsesUnlistedName", "UNLISTED = 2\nSIZE = UNLISTED * 2\n", "NEG = 1\n", {}},
        FailureCase{"DivisionByZero", "SIZE = 3\nNEG = SIZE / 0\n", "T_A = 1\n", {{"SIZE", 3}}},
        FailureCase{"OutOfRange", "SIZE = $100000000\n", "T_A = 1\n", {}},
        // Crafted lines that would trap or exhaust the stack of a recursive matcher.
        FailureCase{"OverLongLine", "SIZE = 3\n", "ITEM_COUNT = 1\n" + kLongLine, {{"SIZE", 3}, {"ITEM_COUNT", 1}}}),
    [](const auto& param_info) { return param_info.param.name; });

TEST_F(AsmProject, CraftedArithmeticIsComputedSafely)
{
    // Results wrap to 32 bits instead of trapping: -2147483648 / -1 and 2147483647 + 1 both give
    // INT_MIN, and 65536 * 65536 = 2^32 gives 0. A literal out of range is an error, but an
    // overflowing operation is not.
    Constants("SIZE = -2147483648 / -1\nNEG = 2147483647 + 1\nITEM_COUNT = 65536 * 65536\n"
              "T_A = 5-(-3)\nT_B = $10 + SIZE\nT_C = -(-3)\n");
    Variables("");
    ASSERT_TRUE(Load());
    const SymbolMap expected = {{"SIZE", INT_MIN}, {"NEG", INT_MIN},      {"ITEM_COUNT", 0},
                                {"T_A", 8},        {"T_B", 16 + INT_MIN}, {"T_C", 3}};
    EXPECT_EQ(Map(), expected);
}

TEST_F(AsmProject, LongCommentsAreNoProblem)
{
    // This line is longer than the one refused as OverLongLine, yet it loads, so the length of a
    // comment must not count against the expression.
    Constants("SIZE = 3 ;" + std::string(100000, 'c') + "\n");
    Variables("");
    ASSERT_TRUE(Load());
    EXPECT_EQ(Map(), (SymbolMap{{"SIZE", 3}}));
}

// Include files a received project may hold in place of text: each is refused at once, without
// reading it to its end (these once blocked or grew memory without end).
TEST_F(AsmProject, SpecialAndEndlessIncludeFilesAreRefusedAtOnce)
{
    // With variables.inc in place, constants.inc is the only thing that can make these loads fail.
    Variables("");
    const std::string constants = dir.file("asm/constants.inc");
    std::filesystem::create_symlink("/dev/zero", constants);
    // The deadline turns a load that hangs into a failed check.
    EXPECT_TRUE(TestSupport::FinishesWithin(std::chrono::seconds(2), [&] {
        ::testing::internal::CaptureStderr();
        const bool loaded = Load();
        ::testing::internal::GetCapturedStderr();
        return !loaded;
    })) << "a link to /dev/zero";

    std::filesystem::remove(constants);
    // Opening a FIFO for reading normally blocks until a writer appears, and none ever does here.
    // The link has to be removed first, as mkfifo fails on an existing path.
    ASSERT_EQ(::mkfifo(constants.c_str(), 0600), 0);
    EXPECT_TRUE(TestSupport::FinishesWithin(std::chrono::seconds(2), [&] { return !Load(); })) << "a FIFO";

    // A regular file that is one endless line (a sparse file reads as zero bytes).
    std::filesystem::remove(constants);
    const int fd = ::open(constants.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0600);
    ASSERT_GE(fd, 0);
    // Sets the length to 4 GiB without writing data. The shift is done in off_t because 4 << 30
    // does not fit a 32-bit int.
    ASSERT_EQ(::ftruncate(fd, off_t{4} << 30), 0);
    ::close(fd);
    EXPECT_TRUE(TestSupport::FinishesWithin(std::chrono::seconds(2), [&] {
        ::testing::internal::CaptureStderr();
        const bool loaded = Load();
        const std::string err = ::testing::internal::GetCapturedStderr();
        // The text is checked as well, so that the load must fail for the length of the line and
        // not for some other reason.
        return !loaded && err.find("more than the") != std::string::npos;
    })) << "a line without end";
}

// Puts all three kinds of callback into one list, so that their order relative to each other can
// be compared.
class RecordingProgress : public IProgress {
public:
    std::vector<std::string> events;
    void AddRange(int count) override { events.push_back("range " + std::to_string(count)); }
    void SetStatus(const char* text) override { events.push_back(text); }
    void StepProgress() override { events.push_back("step"); }
};

TEST_F(AsmProject, ProgressShowsTheThreeStepsInOrder)
{
    Constants("SIZE = 3\n");
    Variables("NEG = -1\n");
    RecordingProgress progress;
    ASSERT_TRUE(project.LoadVariablesAndConstants(&progress));
    // The range is announced once, before any step, and each status text comes before the step
    // that completes it.
    const std::vector<std::string> expected = {"range 3", "Loading constants...", "step", "Loading variables...",
                                               "step",    "Cleaning up...",       "step"};
    EXPECT_EQ(progress.events, expected);
}

TEST_F(AsmProject, ReadVariablesOfAMissingFileWritesNothing)
{
    SymbolMap map;
    ::testing::internal::CaptureStderr();
    // Calls the reader directly: a file that is not there gives false without an error line,
    // unlike a line that fails to evaluate.
    EXPECT_FALSE(GameSerializer::read_variables(dir.file("none.inc"), {"A"}, {}, include_number_pattern, map));
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
}

TEST_F(AsmProject, ErrorLineNamesTheFailure)
{
    // SIZE2 merely begins like the accepted name SIZE. It must be looked up as a whole name, found
    // undefined and named in the error.
    Constants("SIZE = SIZE2 + 1\n");
    ::testing::internal::CaptureStderr();
    EXPECT_FALSE(Load());
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("GameSerializer::read_variables - ERROR! failed with an exception: "), std::string::npos) << err;
    EXPECT_NE(err.find("SIZE2"), std::string::npos) << err;
}

// A ROM project takes its map from the values file alone, so no include files are made and each
// test writes its own values.
class RomProject : public ::testing::Test {
protected:
    void SetUp() override
    {
        Fixture::SetProjectKind(project, false, dir.path());
        project.ValuesPath = dir.file("p.values");
    }
    TempFolder dir;
    CVarnholdProject project;
};

TEST_F(RomProject, NamedValuesEnterTheMap)
{
    // X is listed by both sections, which is no error here, unlike a duplicate in the include
    // files. Both number forms are read: 0x10 is 16 and $20 is 32.
    WriteText(project.ValuesPath, "[ROMINIT_VARNAMES_SECTIONS]\nvalue=str[]{ SEC_A SEC_B }\n"
                                  "[SEC_A]\nvalue=str[]{ X Y }\n[SEC_B]\nvalue=str[]{ X }\n"
                                  "[X]\nvalue=0x10\ntype=hex8\n[Y]\nvalue=$20\ntype=addr\n");
    // OLD tells the two calls apart: updating adds to the map and keeps it, while loading empties
    // the map first and drops it.
    project.VariablesAndConstants["OLD"] = 5;
    EXPECT_TRUE(project.UpdateVarsAndConstants());
    EXPECT_EQ(project.VariablesAndConstants, (SymbolMap{{"OLD", 5}, {"X", 16}, {"Y", 32}}));
    EXPECT_TRUE(project.LoadVariablesAndConstants(nullptr));
    EXPECT_EQ(project.VariablesAndConstants, (SymbolMap{{"X", 16}, {"Y", 32}}));
}

TEST_F(RomProject, EmptyValueThrowsAfterTheEntriesBeforeIt)
{
    // X has no type entry and is still accepted; only the empty value of Y stops the run.
    WriteText(project.ValuesPath, "[ROMINIT_VARNAMES_SECTIONS]\nvalue=str[]{ SEC_A }\n"
                                  "[SEC_A]\nvalue=str[]{ X Y }\n[X]\nvalue=0x10\n[Y]\nvalue=\n");
    ::testing::internal::CaptureStderr();
    try {
        project.UpdateVarsAndConstants();
        ADD_FAILURE() << "no exception";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "Value 'Y' is either missing or has an empty value property.");
    }
    ::testing::internal::GetCapturedStderr();
    // Entries are added as they are read, so X stays in the map after the exception.
    EXPECT_EQ(project.VariablesAndConstants, (SymbolMap{{"X", 16}}));
}

TEST_F(RomProject, WithoutTheSectionListNothingChanges)
{
    // Having no ROMINIT_VARNAMES_SECTIONS counts as nothing to add, so the call succeeds.
    WriteText(project.ValuesPath, "[OTHER]\nvalue=1\n");
    project.VariablesAndConstants["OLD"] = 5;
    EXPECT_TRUE(project.UpdateVarsAndConstants());
    EXPECT_EQ(project.VariablesAndConstants, (SymbolMap{{"OLD", 5}}));
}

TEST(UnknownProject, LoadingThrows)
{
    // The project is never given a type, so there is no way to choose between include files and
    // named values.
    CVarnholdProject project;
    ::testing::internal::CaptureStderr();
    ::testing::internal::CaptureStdout();
    EXPECT_THROW(project.LoadVariablesAndConstants(nullptr), bad_vrhtype_exception);
    ::testing::internal::GetCapturedStdout();
    ::testing::internal::GetCapturedStderr();
}

} // namespace
