/*
 * Fixes the exact wording and the output stream of the project's error reporting, and the copy
 * behaviour of its result pair. Exceptions log as they are constructed, so the tests capture both
 * streams around the construction and compare the location on stderr and the message on stdout.
 * The plain logging functions are checked for the same location shape: file name without folder or
 * extension, line, function. The last tests make sure that the two names for each half of a
 * pair_result stay tied to their own object through copies, assignments and vector growth.
 */
#include "core/core_exceptions.h"
#include "core/error_lines.h"
#include "core/pair_result.h"

#include <gtest/gtest.h>

#include <regex>

namespace {

struct Captured {
    std::string out;
    std::string err;
};

// Runs f with both streams captured and hands back what was printed. f has to deal with its own
// exceptions, since one that escapes would skip the calls that end the capture.
template <typename F>
Captured Capture(F&& f)
{
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    f();
    Captured c;
    c.err = testing::internal::GetCapturedStderr();
    c.out = testing::internal::GetCapturedStdout();
    return c;
}

TEST(OperationMode, Names)
{
    EXPECT_EQ(operation_mode_name(operation_mode::initializing), "initializing");
    EXPECT_EQ(operation_mode_name(operation_mode::reading), "reading");
    EXPECT_EQ(operation_mode_name(operation_mode::writing), "writing");
    // Values outside the enumeration give an empty name instead of failing, which the message
    // texts below rely on for mode 7.
    EXPECT_EQ(operation_mode_name(static_cast<operation_mode>(7)), "");
    EXPECT_EQ(operation_mode_name(static_cast<operation_mode>(-1)), "");
}

TEST(BadVrhtypeException, MessageTexts)
{
    struct Case {
        int mode;
        std::string type, detail, text;
    };
    // A detail is added after a comma and a blank, and without one the comma is left out too. An
    // empty mode name leaves a blank at the end, and an empty type leaves two blanks in a row.
    const std::vector<Case> cases = {
        {1, "xyz", "", "Unknown project type xyz does NOT support reading"},
        {1, "xyz", "extra", "Unknown project type xyz does NOT support reading, extra"},
        {0, "rom", "", "Unknown project type rom does NOT support initializing"},
        {2, "asm", "", "Unknown project type asm does NOT support writing"},
        {7, "xyz", "", "Unknown project type xyz does NOT support "},
        {1, "", "", "Unknown project type  does NOT support reading"},
    };
    for (const auto& c : cases) {
        // The capture only keeps the constructor's output off the console; the texts themselves
        // are compared inside.
        Capture([&] {
            bad_vrhtype_exception e("Enemy.cpp", 12, "CEnemy::LoadRom", static_cast<operation_mode>(c.mode), c.type,
                                    c.detail);
            EXPECT_EQ(std::string(e.what()), c.text);
        });
    }
}

TEST(BadVrhtypeException, LogsCaughtLineAndMessage)
{
    const auto c = Capture([] {
        bad_vrhtype_exception e("/src/editors/Enemy.cpp", 42, "CEnemy::LoadRom", operation_mode::writing, "zip");
        // A copy keeps the text and does not log again.
        bad_vrhtype_exception copy = e;
        EXPECT_STREQ(copy.what(), e.what());
    });
    // The line number inside core_exceptions is matched as any digits, so edits there do not break
    // the test. The log on stderr ends after " - " because the message itself goes to stdout. As
    // regex_match needs the whole text to fit, a second line logged by the copy would fail it.
    const std::regex err(R"(core_exceptions\(\d+\): bad_vrhtype_exception::bad_vrhtype_exception - ERROR! )"
                         R"(Caught bad_vrhtype_exception at\nEnemy\(42\): CEnemy::LoadRom - )");
    EXPECT_TRUE(std::regex_match(c.err, err)) << c.err;
    EXPECT_EQ(c.out, "Unknown project type zip does NOT support writing\n");
}

TEST(BadVrhtypeException, CaughtAsStdException)
{
    Capture([] {
        try {
            throw bad_vrhtype_exception("a.cpp", 1, "f", operation_mode::reading, "q");
        } catch (const std::exception& e) {
            EXPECT_STREQ(e.what(), "Unknown project type q does NOT support reading");
        }
    });
}

// Stands in for a real project; the constructor gets the project's type from this one member.
struct FakeProject {
    std::string ProjectTypeName;
};

TEST(WrongProjectTypeException, FromProjectAndFromTypeText)
{
    const auto c = Capture([] {
        FakeProject project{"rom"};
        wrongprojectype_exception e("GameSerializer.cpp", 77, "GameSerializer::LoadAsmBin", project, "asm");
        EXPECT_STREQ(e.what(), "Wrong project type: expected asm, but the project is rom");
        // The same exception can be built from the type's text alone. The type found comes first
        // and the expected one second, as with the project above.
        wrongprojectype_exception t("x.cpp", 1, "f", std::string("xyz"), "asm");
        EXPECT_STREQ(t.what(), "Wrong project type: expected asm, but the project is xyz");
    });
    // Both exceptions log in turn, and as neither log ends with a line break, the second starts
    // right behind the first one's " - ".
    const std::regex err(R"(core_exceptions\(\d+\): wrongprojectype_exception::wrongprojectype_exception - )"
                         R"(ERROR! Caught wrongprojectype_exception at\nGameSerializer\(77\): )"
                         R"(GameSerializer::LoadAsmBin - )"
                         R"(core_exceptions\(\d+\): .*\nx\(1\): f - )");
    EXPECT_TRUE(std::regex_match(c.err, err)) << c.err;
    EXPECT_EQ(c.out, "Wrong project type: expected asm, but the project is rom\n"
                     "Wrong project type: expected asm, but the project is xyz\n");
}

TEST(LogErrorMessage, ReportsOnStdoutAndReturnsMinusOne)
{
    const auto c = Capture([] {
        EXPECT_EQ(log_error_message("no opval matches found", "/x/data_functions.cpp", 310, "read_opvals"), -1);
        EXPECT_EQ(log_error_message(std::string("second"), "std_assembly.cpp", 5, "load"), -1);
        // Null texts print as empty ones, so only the line number and the fixed punctuation
        // remain.
        EXPECT_EQ(log_error_message(nullptr, nullptr, 0, nullptr), -1);
    });
    EXPECT_EQ(c.out, "data_functions(310): read_opvals - no opval matches found\n"
                     "std_assembly(5): load - second\n"
                     "(0):  - \n");
    EXPECT_EQ(c.err, "");
}

TEST(ErrorLines, ShapesOnBothStreams)
{
    // The first three calls write to stderr and Report writes to stdout. ErrorThrown differs from
    // Error by repeating the location inside the message.
    const auto c = Capture([] {
        ErrorLines::Error("/a/b/ini_functions.cpp", 10, "Ini::AddDec", "bad");
        ErrorLines::ErrorThrown("ini_functions.cpp", 11, "Ini::AddDec", "thrown");
        ErrorLines::Warning("path_functions.cpp", 12, "Paths::FindFiles", "careful");
        ErrorLines::Report("data_functions.cpp", 13, "read", "note");
    });
    EXPECT_EQ(c.err, "ini_functions(10): Ini::AddDec - ERROR! bad\n"
                     "ini_functions(11): Ini::AddDec - ERROR! ini_functions(11): Ini::AddDec - thrown\n"
                     "path_functions(12): Paths::FindFiles - WARNING: careful\n");
    EXPECT_EQ(c.out, "data_functions(13): read - note\n");
}

TEST(ErrorLines, MacrosUseThisFileAndLine)
{
    testing::internal::CaptureStderr();
    // The macro must stay on the very next line; anything put between the two, even a comment,
    // makes the expected number wrong.
    const int line = __LINE__ + 1;
    TV_WARNING("Tests::Macro", "w");
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "test_exceptions(" + std::to_string(line) + "): Tests::Macro - WARNING: w\n");
}

TEST(ErrorLines, ThrowLogsAtTheCallersLineAndThrowsTheSameText)
{
    testing::internal::CaptureStderr();
    // Counts two lines down, past the try, to the Throw call, so those lines must stay together.
    // Throw is called like a plain function and still has to log the caller's file and line, not
    // its own.
    const int line = __LINE__ + 2;
    try {
        ErrorLines::Throw<std::out_of_range>("Tests::Throw", "past the end");
    } catch (const std::out_of_range& e) {
        EXPECT_STREQ(e.what(), "past the end");
    }
    const std::string where = "test_exceptions(" + std::to_string(line) + "): Tests::Throw - ";
    EXPECT_EQ(testing::internal::GetCapturedStderr(), where + "ERROR! " + where + "past the end\n");
}

TEST(PairResult, CopyIsIndependentAndBoundToItself)
{
    pair_result<std::string> a(true, "value");
    pair_result<std::string> b = a;
    // first and success are two names for one object, as are second and value. A copy that took
    // over the references of a would pass the value checks at first, but would point into a;
    // comparing addresses shows the difference.
    EXPECT_EQ(&b.first, &b.success);
    EXPECT_EQ(&b.second, &b.value);
    b.second = "changed";
    b.first = false;
    // The writes through the copy's references must not have reached the original.
    EXPECT_TRUE(a.success);
    EXPECT_EQ(a.value, "value");
    EXPECT_EQ(b.value, "changed");
}

TEST(PairResult, AssignmentWritesThroughOwnReferences)
{
    pair_result<std::string> a(false, "message");
    pair_result<std::string> b(true, "other");
    // References cannot be bound anew, so assignment has to carry the values over into b's own
    // fields.
    b = a;
    EXPECT_EQ(&b.second, &b.value);
    EXPECT_FALSE(b.first);
    EXPECT_EQ(b.second, "message");
    // A later change to a must not show in b, which proves that the text was copied rather than
    // shared.
    a.second = "later";
    EXPECT_EQ(b.value, "message");

    auto& self = b;
    // Assigning an object to itself must leave both halves as they were.
    b = self;
    EXPECT_FALSE(b.success);
    EXPECT_EQ(b.value, "message");
}

TEST(PairResult, ReturnedAndStoredByValue)
{
    auto make = [](bool ok) -> pair_result<> { return {ok, ok ? "path" : "failed"}; };
    std::vector<pair_result<>> results;
    results.push_back(make(true));
    results.push_back(make(false));
    results.reserve(64); // reallocation copies; the references must follow
    // References still tied to the old storage would dangle after the move to a larger buffer, so
    // each element is checked against its own fields.
    for (auto& r : results) {
        EXPECT_EQ(&r.first, &r.success);
        EXPECT_EQ(&r.second, &r.value);
    }
    EXPECT_EQ(results[0].second, "path");
    EXPECT_FALSE(results[1].first);
}

} // namespace
