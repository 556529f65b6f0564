// The editor registry without modules: the reply grammar, the text form of records, the built-in
// table, the bound entry of a built-in editor, the grouping of sources and where a module lies.
#include "shell/Editors2.h"

#include "module_fixture.h"

#include "tests/support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

using Editors2::sEditorChoice;
using Editors2::sEditorEntry;
using Editors2::sEditorInfo;

// Searching resumes one character past each hit, so overlapping matches count separately: "aaa"
// holds "aa" twice.
int Count(const std::string& text, const std::string& what)
{
    int n = 0;
    for (auto at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
        ++n;
    return n;
}

// One reply and what each of the two steps makes of it. A missing optional stands for a null
// pointer, which is tested apart from the empty string although both end in code 6.
struct ReplyRow {
    const char* name;
    std::optional<std::string> reply;
    std::uint32_t code;
    // For a malformed reply this is the parser's own text; nothing of the reply is kept.
    std::string message;
    std::string toReply; // what an editor launch answers
};

// Each row goes through ParseResponse and then ToReply. Code 0 answers with an empty string even
// when a message came along, code 1 turns any message into "reload", and other codes answer with
// their message, or with a sentence built from the code when the message is empty.
TEST(EditorReplies, ParseAndAnswer)
{
    const std::string bad = "bad response format, can't determine the return code";
    const std::string none = "no response was provided";
    const ReplyRow rows[] = {
        {"null", std::nullopt, 6, none, none},
        {"empty", "", 6, none, none},
        {"one digit zero", "EC0x0:", 0, "", ""},
        {"zero with a message", "EC0x0:all fine", 0, "all fine", ""},
        {"reload with any message", "EC0x00000001:any", 1, "any", "reload"},
        {"letter after the digits", "EC0x1x", 7, bad, bad},
        {"wrong head", "XX0x0:", 7, bad, bad},
        {"nine digits", "EC0x000000001:", 7, bad, bad},
        {"no digits", "EC0x:", 7, bad, bad},
        {"bad hex", "EC0xZZ:", 7, bad, bad},
        {"hex code without text", "EC0x0000000A:", 10, "",
         "the editor module 'm.so' failed with code 10 (unknown error code) and gave no message"},
        {"code 2 without a message", "EC0x00000002:", 2, "",
         "the editor module 'm.so' failed with code 2 (no module specified) and gave no message"},
        {"message after the first colon", "EC0x5:a:b", 5, "a:b", "a:b"},
        {"lower-case digits", "EC0xff:x", 255, "x", "x"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // Only the row without a value passes a null pointer; the other pointers stay valid
        // because the rows outlive the call.
        const auto response = Editors2::ParseResponse(row.reply ? row.reply->c_str() : nullptr);
        EXPECT_EQ(response.code, row.code);
        EXPECT_EQ(response.message, row.message);
        // The module name turns up only in the answers for a failure code that came without a
        // message.
        EXPECT_EQ(Editors2::ToReply(response, "m.so"), row.toReply);
    }
}

TEST(EditorReplies, FormatWritesEightDigitsAndTheCodeText)
{
    EXPECT_EQ(Editors2::FormatResponse(0, ""), "EC0x00000000:");
    // Code 7 has a text of its own, so the detail follows it in brackets; code 5 has none, so on
    // the next line the detail stands alone.
    EXPECT_EQ(Editors2::FormatResponse(7, "line 3"), "EC0x00000007:bad response format (line 3)");
    EXPECT_EQ(Editors2::FormatResponse(5, "only the detail"), "EC0x00000005:only the detail");
    EXPECT_EQ(Editors2::FormatResponse(11, ""), "EC0x0000000B:general failure");
    // The largest 32-bit code fills all eight digits, and with neither text nor detail nothing
    // follows the colon.
    EXPECT_EQ(Editors2::FormatResponse(0xFFFFFFFFu, ""), "EC0xFFFFFFFF:");
    // Only the code is compared on the way back, since the message returns with the code's own
    // text merged into it where there is one.
    for (std::uint32_t code : {0u, 1u, 4u, 11u, 0x7FFFFFFFu}) {
        const auto text = Editors2::FormatResponse(code, "d");
        EXPECT_EQ(Editors2::ParseResponse(text.c_str()).code, code) << text;
    }
    // An unknown code gives an empty ErrorCodeText, which FormatResponse needs to leave the text
    // out, while ErrorCodeMessage puts a phrase for readers in its place.
    EXPECT_EQ(Editors2::ErrorCodeText(5), "");
    EXPECT_EQ(Editors2::ErrorCodeMessage(5), "unknown error code");
    EXPECT_EQ(Editors2::ErrorCodeMessage(3), "no Invoke function found");
    EXPECT_EQ(Editors2::ErrorCodeMessage(8), "a resource wasn't found");
}

TEST(EditorRecords, TextFormLinesAndFields)
{
    ::testing::internal::CaptureStderr();
    const auto trailing = Editors2::TextToEditorInfos("t|a|A|m.so|first\n");
    // Five lines give four records: the one with four fields is dropped, so index 2 below is the
    // "d" line and index 3 the "e" line. Lines are split at the line feed alone, which leaves a
    // carriage return in the last field.
    const auto mixed = Editors2::TextToEditorInfos("f|b|B|m.so|hidden\nT|c|C|m.so|capital\n"
                                                   "t|short|S|m.so\n"
                                                   "t|d|D|m.so|desc|extra|more\r\n"
                                                   "t|e|E|m.so|ends in CR\r");
    // The capture ends before the first ASSERT, because a failing ASSERT returns at once and would
    // leave stderr captured.
    const std::string log = ::testing::internal::GetCapturedStderr();

    ASSERT_EQ(trailing.size(), 1u);
    EXPECT_EQ(trailing[0], (sEditorInfo{true, "a", "A", "m.so", "first"}));
    ASSERT_EQ(mixed.size(), 4u);
    EXPECT_FALSE(mixed[0].flag);
    EXPECT_FALSE(mixed[1].flag) << "only \"t\" is true";
    EXPECT_EQ(mixed[2].description, "desc") << "fields after the fifth are ignored";
    EXPECT_EQ(mixed[3].description, "ends in CR\r");
    // The empty last line of the first text and the short line.
    EXPECT_EQ(Count(log, "unable to create EditorInfo from line "), 2);
    EXPECT_EQ(Count(log, "Editors2::TextToEditorInfos"), 2);
    EXPECT_NE(log.find("unable to create EditorInfo from line t|short|S|m.so\n"), std::string::npos);
}

TEST(EditorRecords, BuiltinTableAndPlaceholder)
{
    auto builtins = Editors2::GetBuiltinEditorInfos();
    // The order is checked along with the names, because other checks pick entries by index: 2 is
    // battles, 7 weapons and 10 dialogue.
    const std::vector<std::string> names = {"armor",    "attacks", "battles",   "classes",   "enemies",
                                            "shops",    "magic",   "weapons",   "text",      "startitems",
                                            "dialogue", "stdmaps", "overworld", "partysetup"};
    // This has to stop the test on a mismatch, as the loop indexes both lists by the same number.
    ASSERT_EQ(builtins.size(), names.size());
    for (std::size_t i = 0; i < names.size(); ++i) {
        EXPECT_EQ(builtins[i].name, names[i]);
        EXPECT_TRUE(builtins[i].flag);
        EXPECT_EQ(builtins[i].modulepath, "*builtin");
    }
    EXPECT_EQ(builtins[10].displayname, "Sprite Dialogue");
    EXPECT_EQ(builtins[7].description, "Edit weapon attiribyes, prices, graphics, and permissions.");
    builtins[0].name = "changed";
    EXPECT_EQ(Editors2::GetBuiltinEditorInfos()[0].name, "armor") << "every request gets its own copy";

    // The placeholder carries a false flag and shows the editor's name with two dashes before it.
    EXPECT_EQ(Editors2::ExcludedSource("armor"),
              (sEditorInfo{false, "armor", "--armor", "*excluded", "Remove this editor"}));
    EXPECT_TRUE(Editors2::ContainsEditorNamed(builtins, "magic"));
    EXPECT_FALSE(Editors2::ContainsEditorNamed(builtins, "Magic"));
    EXPECT_EQ(Editors2::GetStatusText(true), "show");
    EXPECT_EQ(Editors2::GetStatusText(false), "hide");
}

TEST(EditorEntries, BuiltinCallsGoToTheOwnersFunction)
{
    sEditorEntry entry(Editors2::GetBuiltinEditorInfos()[2]);
    std::vector<std::string> calls;
    // The lambda captures this by reference, so changing it later changes what the following calls
    // return.
    bool result = true;
    entry.invoke = [&](const std::string& command, const std::string& name, const std::string& parameter) {
        calls.push_back(command + "|" + name + "|" + parameter);
        return result;
    };
    EXPECT_TRUE(entry.valid);
    // Init succeeds without reaching the owner's function: it leaves no entry in the list of calls
    // checked at the end.
    EXPECT_EQ(entry.Init("/p/x.do1rom"), "");
    EXPECT_EQ(entry.Edit("/p/x.do1rom"), "");
    result = false;
    EXPECT_EQ(entry.Edit("/p/x.do1rom"), "the internal editor failed.");
    // A right click answers in the reply grammar and reports code 0 even though the owner's
    // function returns false here.
    EXPECT_EQ(entry.RClick("/p/x.do1rom", 0x123456789ABCDEF0ull, 10, -20), "EC0x00000000:");
    // The 64-bit handle is cut to its low 32 bits, so 0x123456789ABCDEF0 is passed on as
    // 0x9ABCDEF0. The project path isn't handed over in any of the three calls.
    EXPECT_EQ(calls, (std::vector<std::string>{"edit|battles|", "edit|battles|", "rclick|battles|0x9ABCDEF0 10 -20"}));
}

TEST(EditorEntries, ValidOnlyForBuiltinsAndExistingModules)
{
    TestSupport::ScratchFolder dir("entries");
    TestSupport::WriteText(dir / "there.so", "x");
    const sEditorEntry there({true, "a", "A", dir / "there.so", "d"});
    const sEditorEntry gone({true, "b", "B", dir / "gone.so", "d"});
    // The path exists but is a folder, which doesn't count as a module.
    const sEditorEntry folder({true, "c", "C", dir.path(), "d"});
    EXPECT_TRUE(there.valid);
    EXPECT_FALSE(gone.valid);
    EXPECT_FALSE(folder.valid);
    // Both entries went in with a true flag; the one whose module is missing comes back with
    // false.
    const auto back = Editors2::ToEditorInfos({there, gone});
    EXPECT_TRUE(back[0].flag);
    EXPECT_EQ(back[1], (sEditorInfo{false, "b", "B", dir / "gone.so", "d"}));
}

// The name serves as the display name too, since these tests tell sources apart by path and flag
// only.
sEditorInfo Source(const std::string& name, const std::string& path, bool flag = true)
{
    return {flag, name, name, path, ""};
}

struct ChoiceRow {
    const char* name;
    // The records in use, which decide the selection; the next field holds what is on offer.
    std::vector<sEditorInfo> current;
    std::vector<sEditorInfo> available;
    std::vector<std::string> sources; // modulepaths of the one choice
    std::string selected;             // modulepath of the selected source
};

TEST(EditorChoices, GroupAndSelect)
{
    const auto builtin = Source("armor", "*builtin");
    // The rows show when "*excluded" is added as the last source: for an editor in use that has no
    // built-in source, and for one not in use that has no hidden source. A hidden source takes the
    // selection itself, so "/m/b.so" is selected with nothing added. A current path that is no
    // longer offered falls back to "*excluded".
    const ChoiceRow rows[] = {
        {"built-in in use", {builtin}, {builtin, Source("armor", "/m/a.so")}, {"*builtin", "/m/a.so"}, "*builtin"},
        {"module in use over a built-in",
         {Source("armor", "/m/a.so")},
         {builtin, Source("armor", "/m/a.so")},
         {"*builtin", "/m/a.so"},
         "/m/a.so"},
        {"module-only editor in use",
         {Source("ed", "/m/a.so")},
         {Source("ed", "/m/a.so")},
         {"/m/a.so", "*excluded"},
         "/m/a.so"},
        {"module-only, two sources, in use",
         {Source("ed", "/m/b.so")},
         {Source("ed", "/m/a.so"), Source("ed", "/m/b.so")},
         {"/m/a.so", "/m/b.so", "*excluded"},
         "/m/b.so"},
        {"not in use, a hidden source",
         {},
         {Source("ed", "/m/a.so"), Source("ed", "/m/b.so", false)},
         {"/m/a.so", "/m/b.so"},
         "/m/b.so"},
        {"not in use, no hidden source", {}, {builtin}, {"*builtin", "*excluded"}, "*excluded"},
        {"duplicate module paths kept once",
         {},
         {Source("ed", "/m/a.so", false), Source("ed", "/m/a.so")},
         {"/m/a.so"},
         "/m/a.so"},
        {"in use from a source no longer offered",
         {Source("ed", "/m/old.so")},
         {Source("ed", "/m/a.so")},
         {"/m/a.so", "*excluded"},
         "*excluded"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // Not const, because SelectChoices changes the choices in place.
        auto choices = Editors2::GroupEditorInfos(row.available);
        ASSERT_EQ(choices.size(), 1u);
        Editors2::SelectChoices(row.current, choices);
        std::vector<std::string> paths;
        for (const auto& source : choices[0].sources)
            paths.push_back(source.modulepath);
        EXPECT_EQ(paths, row.sources);
        // The selection is an index into the sources, so its range is checked before it is used.
        ASSERT_LT(choices[0].selected, choices[0].sources.size());
        EXPECT_EQ(choices[0].sources[choices[0].selected].modulepath, row.selected);
    }
}

TEST(EditorChoices, GroupingKeepsFirstAppearanceOrder)
{
    // The path shared by "a" and "b" doesn't merge them, since grouping goes by name; within "a"
    // the repeated path counts once.
    const auto choices = Editors2::GroupEditorInfos(
        {Source("b", "*builtin"), Source("a", "/m/x.so"), Source("b", "/m/x.so"), Source("a", "/m/x.so")});
    ASSERT_EQ(choices.size(), 2u);
    EXPECT_EQ(choices[0].name, "b");
    EXPECT_EQ(choices[0].sources.size(), 2u);
    EXPECT_EQ(choices[1].name, "a");
    EXPECT_EQ(choices[1].sources.size(), 1u);
}

TEST(EditorSources, LabelSaysWhereTheModuleLies)
{
    TestSupport::ScratchFolder dir("labels");
    for (const char* file : {"app/m.so", "cwd/m.so", "proj/m.so", "addl/m.so", "other/m.so"})
        TestSupport::WriteText(dir / file, "x");
    const std::string project = dir / "proj/p.do1rom";
    // The project file itself names the additional folder, so the label for it depends on this
    // text being read.
    TestSupport::WriteText(project, "[REF]\naddlmodpath=" + dir / "addl" + "\n");
    // Sets the application and current folders for the labels; the object lives until the loop
    // below is done.
    ModuleFixture::Folders folders(dir / "app", dir / "cwd");

    // Existence comes before place: missing.so would lie in the project folder, yet it is labelled
    // "Missing". The spaces at the end of two labels are part of the compared text.
    const std::pair<std::string, std::string> rows[] = {
        {"*builtin", "Built-in"},
        {"*excluded", "Excluded"},
        {dir / "proj/missing.so", "Missing"},
        {dir / "app/m.so", "App "},
        {dir / "cwd/m.so", "Cwd"},
        {dir / "proj/m.so", "Project "},
        {dir / "addl/m.so", "ProjExtFolder"},
        {dir / "other/m.so", "Custom"},
    };
    for (const auto& [path, label] : rows)
        EXPECT_EQ(Editors2::GetSourceLabel(path, project), label) << path;
}

} // namespace
