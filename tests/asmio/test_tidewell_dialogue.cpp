// Talk handlers read and written through the built tidewell.so ("readdialogue", "writedialogue"),
// on the hand-made bank of the worked example, on small sources for each rule, and on the
// generated prototype.
#include "asm_test_support.h"
#include "tidewell_library.h"

#include "core/container_text.h"
#include "core/string_functions.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <map>
#include <sstream>

using namespace asmtest;
using namespace tidewelltest;

namespace {

// Drives the readdialogue and writedialogue operations of the built library through fixtures that
// work on scratch copies of the sources. In the first fixture each test gets a fresh bank and ini,
// sends a request through run(), then compares the reply, the error text and the source file on
// disk. Reading returns the jump table's names and a map of handlers to elements, and writing
// takes that same text with the table label in front, so one reply can be fed straight back. The
// second fixture generates a whole prototype, edits its handlers in bulk and checks the bytes of
// the ROM built from them.
const std::string worked_response =
    "vec<3>[Talk_None, Talk_Guard, Talk_Sage]\n"
    "map<3>{Talk_Guard=vec<3>[hcitem 8 `elem0` `ITEM_HERB` ` item given `, text 8 `elem1` `1` ` text shown `, "
    "hcfanfare 8 `elem2` `1` ` fanfare `], Talk_None=vec<0>[], Talk_Sage=vec<1>[hcitem 8 `elem0` `$0A` ``]}";

// A write payload is the table label, the name list and the handler map. An element is its type,
// its width in bits, then its tag, value and comment in backquotes. Against worked_response this
// swaps the last two names, turns ITEM_HERB into ITEM_KEY and $0A into $0B, and sets the fanfare
// from 1 to 0. Names stand in table order, while the handlers are listed by label, so the two
// orders differ.
const std::string worked_payload =
    "lut_MapObjTalkJumpTbl\n"
    "vec<3>[Talk_None, Talk_Sage, Talk_Guard]\n"
    "map<3>{Talk_Guard=vec<3>[hcitem 8 `elem0` `ITEM_KEY` ` item given `, text 8 `elem1` `1` ` text shown `, "
    "hcfanfare 8 `elem2` `0` ` fanfare `], Talk_None=vec<0>[], Talk_Sage=vec<1>[hcitem 8 `elem0` `$0B` ``]}";

// The spelling has to match the library's message exactly, because failure() compares it character
// by character.
const std::string exception_prefix = "an exception occured while attempting to load assembly data, ";

// Replaces the matches from left to right; from must not be empty, since an empty text matches at
// any position.
std::string replace_all(std::string text, const std::string& from, const std::string& to)
{
    // The search goes on behind the inserted text. Turning "\n" into "\r\n" would otherwise find
    // the new "\n" again and never end.
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

// Holds one bank and one ini in a scratch folder. The member original mirrors what the source
// should still contain after a read or a failed write, so a test that changes the source on
// purpose goes through use().
class TalkSource : public ::testing::Test {
protected:
    void SetUp() override
    {
        source = dir.file("bank_0E.asm");
        ini = dir.file("dialogue.ini");
        // Tests rewrite both files, so they work on copies and the shared data folder stays as it
        // is.
        original = read_file(data_dir() + "/dialogue/bank_0E.asm");
        write_file(source, original);
        write_file(ini, read_file(data_dir() + "/dialogue/dialogue.ini"));
    }

    // Sends one request on the current source and ini. The paths are taken from the members at
    // call time, so a test can point source at another file and simply call again. Output is
    // captured around the call and kept in log, which the assertions print when they fail.
    Result run(Export which, const std::string& payload, const std::string& varmap = "map<0>{}")
    {
        Request r;
        r.asm_path = source;
        r.dialogue_ini = ini;
        r.payload = payload;
        r.varmap = varmap;
        testing::internal::CaptureStdout();
        testing::internal::CaptureStderr();
        Result result = call(which, which == Export::load ? "readdialogue" : "writedialogue", r);
        log = testing::internal::GetCapturedStdout() + testing::internal::GetCapturedStderr();
        return result;
    }
    // For a read the payload is just the label of the jump table.
    Result read() { return run(Export::load, "lut_MapObjTalkJumpTbl"); }
    Result write(const std::string& payload) { return run(Export::save, payload); }

    // The message of a failed call, without the export's prefix and the closing full stop.
    static std::string failure(const Result& r, const char* export_name)
    {
        const std::string prefix = std::string("In ") + export_name + ", " + exception_prefix;
        if (r.code != 6 || !r.message || r.message->compare(0, prefix.size(), prefix) != 0)
            return "code " + std::to_string(r.code) + ": " + r.message.value_or("(no message)");
        // The extra 1 drops the closing full stop.
        return r.message->substr(prefix.size(), r.message->size() - prefix.size() - 1);
    }
    std::string read_failure() { return failure(read(), "asmff1_load"); }
    std::string write_failure(const std::string& payload) { return failure(write(payload), "asmff1_save"); }

    // Sets the file and the expected content together, so later comparisons with original refer to
    // the new text.
    void use(const std::string& text) { write_file(source, original = text); }
    // Appends to the ini and keeps the sections already there, among them the end-of-parsing text
    // that reading and writing both require.
    void add_ini(const std::string& text) { write_file(ini, read_file(ini) + text); }

    ScratchFolder dir;
    std::string source, ini, original, log;
};

TEST_F(TalkSource, ReadGivesTheNamesAndHandlersOfTheWorkedExample)
{
    const Result r = read();
    ASSERT_EQ(r.code, 0) << r.message.value_or(log);
    EXPECT_EQ(r.response, worked_response);
    EXPECT_EQ(r.response_length, worked_response.size());
    EXPECT_FALSE(r.message);
    // Reading must not touch the source.
    EXPECT_EQ(read_file(source), original);
}

TEST_F(TalkSource, WriteTakesTheWorkedPayloadAndAssembles)
{
    const Result r = write(worked_payload);
    ASSERT_EQ(r.code, 0) << r.message.value_or(log);
    EXPECT_FALSE(r.message);
    EXPECT_FALSE(r.response);
    std::string expected = original;
    // The expected file is the original with four texts exchanged. ITEM_KEY is one letter shorter
    // than ITEM_HERB and gets one more blank, so the comment stays in its column. The fanfare
    // value 0 turns INC into LDA.
    for (const auto& [from, to] : std::vector<std::pair<std::string, std::string>>{
             {"    .WORD Talk_None, Talk_Guard\n    .WORD Talk_Sage\n",
              "    .WORD Talk_None, Talk_Sage\n    .WORD Talk_Guard\n"},
             {"    LDA #ITEM_HERB   ; item given ;|:elem0", "    LDA #ITEM_KEY    ; item given ;|:elem0"},
             {"    INC dlg_sfx      ; fanfare", "    LDA dlg_sfx      ; fanfare"},
             {"    LDA #$0A         ;|:elem0", "    LDA #$0B         ;|:elem0"}})
        expected = replace_all(expected, from, to);
    EXPECT_EQ(read_file(source), expected);
    // The .talk file is the work file beside the source; it must be gone after a successful write.
    EXPECT_FALSE(fs::exists(source + ".talk"));

    // The rewritten bank assembles, and the ROM holds the new table and operands.
    copy_prototype(dir.path());
    const std::vector<std::uint8_t> rom = build_rom(dir.path(), {"header", "bank_0E", "bank_0F"});
    ASSERT_EQ(rom.size(), rom_size) << read_file(dir / "tool.log");
    // File offset of bank 0E: a 16-byte header plus 14 banks of 16384 bytes, 16 + 229376 = 229392.
    const std::size_t bank = 229392;
    // Three little-endian addresses: $8006 for Talk_None, $800E for Talk_Sage and $8007 for
    // Talk_Guard. The table fills the first six bytes, Talk_None takes one, and Talk_Guard starts
    // at offset 7. The handlers stay where they were; just the table order changes.
    EXPECT_EQ(std::vector<std::uint8_t>(rom.begin() + bank, rom.begin() + bank + 6),
              (std::vector<std::uint8_t>{0x06, 0x80, 0x0E, 0x80, 0x07, 0x80}));
    EXPECT_EQ(rom[bank + 7 + 1], 0x11);  // LDA #ITEM_KEY
    EXPECT_EQ(rom[bank + 7 + 4], 0xA5);  // LDA zero page in place of INC
    EXPECT_EQ(rom[bank + 14 + 1], 0x0B); // LDA #$0B
}

TEST_F(TalkSource, WritingBackWhatWasReadChangesNothing)
{
    // The tab variant keeps the width of the gap: two blanks, a tab and six blanks make the same
    // nine characters as before.
    const std::vector<std::string> sources = {
        original, replace_all(original, "\n", "\r\n"),              // line ends kept
        original.substr(0, original.size() - 1),                    // no final line break
        replace_all(original, "#$0A         ;", "#$0A  \t      ;"), // a tab in the code's trailing blanks
    };
    for (const std::string& text : sources) {
        use(text);
        const Result first = read();
        ASSERT_EQ(first.code, 0) << log;
        // The reply lacks the table label, so it is put in front to make a payload.
        ASSERT_EQ(write("lut_MapObjTalkJumpTbl\n" + *first.response).code, 0) << log;
        // White space at the end of a rewritten code part becomes spaces.
        EXPECT_EQ(read_file(source), replace_all(text, "\t", " "));
        EXPECT_EQ(read().response, first.response);
    }
}

// The operand and the blanks behind it share 13 columns in this line. $0A with its # takes 4 and
// leaves 9 blanks, 7 leaves 11 and %0101 leaves 7. A_MUCH_LONGER_NAME needs 19 with its #, so no
// blank remains and the comment moves right.
TEST_F(TalkSource, OperandsKeepTheCommentColumnWhenTheyCan)
{
    const std::string sage = "Talk_Sage=vec<1>[hcitem 8 `elem0` `";
    // Puts another value into Talk_Sage's element and leaves the rest of the reply alone. Each
    // write starts from the file the previous one left, so the column must survive repeated edits.
    auto payload = [&](const std::string& value) {
        return replace_all(worked_response, sage + "$0A`", sage + value + "`").insert(0, "lut_MapObjTalkJumpTbl\n");
    };
    ASSERT_EQ(write(payload("7")).code, 0) << log;
    EXPECT_NE(read_file(source).find("    LDA #7           ;|:elem0\n"), std::string::npos);
    ASSERT_EQ(write(payload("%0101")).code, 0) << log;
    EXPECT_NE(read_file(source).find("    LDA #%0101       ;|:elem0\n"), std::string::npos);
    ASSERT_EQ(write(payload("A_MUCH_LONGER_NAME")).code, 0) << log;
    EXPECT_NE(read_file(source).find("    LDA #A_MUCH_LONGER_NAME;|:elem0\n"), std::string::npos);
}

TEST_F(TalkSource, ReadingRules)
{
    // In an entry the first field is the type and the third is the number a text element reports.
    // elem3 has an empty type, to show that such a line is skipped without an error.
    add_ini("[Talk_X]\nelem0=hcfanfare|0x01|-1|F\nelem1=hcitem|0x02|-1|I\nelem2=text|0x03|-1|T\n"
            "elem3=|0x04|-1|no type\nelem4=text|0x05|4|T\n");
    // Talk_Y stands in a comment and Talk_X appears twice, yet the expected list has all three
    // names: a .WORD line is read past its semicolon and duplicates are kept.
    const std::string head = "lut_MapObjTalkJumpTbl:\n    .WORD Talk_X ; Talk_Y\n    .WORD Talk_X\n";
    struct Case {
        std::string body, expected;
    } cases[] = {
        // Both fanfare texts give 0, neither 2; only the space separates a tag's name from the rest.
        {"    INC LDA ;|:elem0 ?\"INC\":\"LDA\"\n", "hcfanfare 8 `elem0` `0` ``"},
        {"    RTS ;|:elem0 ?\"INC\":\"LDA\"\n", "hcfanfare 8 `elem0` `2` ``"},
        {"    LDA #$0a ; x ;|:elem1\n", "hcitem 8 `elem1` `$0a` ` x `"},
        {"    LDA tmp,X ;|:elem1\n", "hcitem 8 `elem1` `tmp` ``"},
        {"    LDX tmp+1 ;|:elem4\n", "text 8 `elem4` `4` ``"},
        // Lines without code and lines whose entry has no type are passed over.
        {";   LDA #$00 ;|:elem1\n    LDA #1 ;|:elem3\n    LDX #2 ;|:elem4\n", "text 8 `elem4` `4` ``"},
        // A local label stays inside the handler; the next label ends it.
        {"@here:\n    LDX #2 ;|:elem4\nOther:\n    LDA #1 ;|:elem1\n", "text 8 `elem4` `4` ``"},
    };
    // For elem4 the reply is 4 both with tmp+1 and with #2, so a text element's value does not
    // come from the operand. In the last case the line below Other is dropped, as it no longer
    // belongs to Talk_X.
    for (const auto& c : cases) {
        use(head + "Talk_X:\n" + c.body);
        const Result r = read();
        EXPECT_EQ(r.code, 0) << c.body << log;
        EXPECT_EQ(r.response, "vec<3>[Talk_X, Talk_Y, Talk_X]\nmap<1>{Talk_X=vec<1>[" + c.expected + "]}") << c.body;
    }
    // Two labels in a row give two handlers, and the first is listed with no elements instead of
    // being left out.
    use(head + "Talk_X:\nTalk_Z:\n    RTS\n");
    add_ini("[Talk_Z]\n");
    EXPECT_EQ(read().response, "vec<3>[Talk_X, Talk_Y, Talk_X]\nmap<2>{Talk_X=vec<0>[], Talk_Z=vec<0>[]}");
}

// Reading treats an absent source as an empty one and succeeds. Writing differs: there a missing
// source is an error.
TEST_F(TalkSource, MissingSourceReadsAsNothing)
{
    source = dir.file("missing.asm");
    const Result r = read();
    EXPECT_EQ(r.code, 0);
    EXPECT_EQ(r.response, "vec<0>[]\nmap<0>{}");
}

TEST_F(TalkSource, ReadingFailures)
{
    // Each added entry has one purpose: elem2 has -1 where a text needs its number, and elem5
    // names a type with no value type entry. elem9 is deliberately not defined.
    add_ini("[Talk_X]\nelem0=hcfanfare|0x01|-1|F\nelem1=hcitem|0x02|-1|I\nelem2=text|0x03|-1|T\nelem5=odd|0x01|1|\n");
    struct Case {
        std::string text, what;
    } cases[] = {
        {"Talk_X:\n    RTS\nTalk_X:\n    RTS\n", "Can't add duplicate talk routine handler label Talk_X"},
        {"lut_MapObjTalkJumpTbl:\n    .WORD Talk_X\nlut_MapObjTalkJumpTbl:\n    .WORD Talk_X\nTalk_X:\n    RTS\n",
         "Can't read a second talk jump table labelled lut_MapObjTalkJumpTbl"},
        {"Talk_X:\n    lda #$0A ;|:elem1\n", "no marker match found on line:     lda #$0A ;|:elem1"},
        {"Talk_X:\n    LDA #1 ;|:elem0 \"INC\":\"LDA\"\n",
         "no fanfare match found on line:     LDA #1 ;|:elem0 \"INC\":\"LDA\""},
        {"Talk_X:\n    LDA #1 ;|:elem2\n", "unable to get param index from tag elem2 on line:     LDA #1 ;|:elem2"},
        {"Talk_X:\n    LDA #1 ;|:elem1\t?\n",
         "Routine 'Talk_X' read Element 'elem1\t?' contained 0 parts instead of the expected 4."},
        {"Talk_X:\n    LDA #1 ;|:elem9\n",
         "Routine 'Talk_X' read Element 'elem9' contained 0 parts instead of the expected 4."},
        {"Talk_X:\n    LDA #1 ;|:elem5\n", "Marker 'odd' valuetype info contained 0 parts instead of the expected 2."},
    };
    // In the case with a tab, the tag runs on to the end of the line because just a space ends it.
    // The lookup then uses 'elem1\t?' and finds nothing.
    for (const auto& c : cases) {
        use(c.text);
        EXPECT_EQ(read_failure(), c.what) << c.text;
    }
    use("Talk_X:\n    RTS\n");
    // The variable map is parsed on a read as well. Its single entry has no equal sign, and the
    // fault is reported at position 9, the closing brace of map<1>{A}.
    EXPECT_EQ(failure(run(Export::load, "lut_MapObjTalkJumpTbl", "map<1>{A}"), "asmff1_load"),
              "missing equal sign between key and value at position 9");
    // Without the end-of-parsing text the very first line fails, even in a source without handlers.
    write_file(ini, "[VALUETYPES]\n");
    use("    RTS\n");
    EXPECT_EQ(read_failure(), "Label_EndParsingMarker not defined in the dialogueini file");
}

// Talk_Late is not in the payload, which for a handler ahead of the marker would be an error. Here
// the write succeeds and the line comes out unchanged, so lines behind the marker are copied
// without a lookup.
TEST_F(TalkSource, HandlersAfterTheEndMarkerStayAsTheyAre)
{
    const std::string payload = "lut_MapObjTalkJumpTbl\n" + worked_response;
    use(original + "Talk_Late:\n    LDA #$0A         ;|:elem0\n");
    ASSERT_EQ(write(payload).code, 0) << log;
    EXPECT_EQ(read_file(source), original);
}

TEST_F(TalkSource, WritingRules)
{
    // A skipped line after the last element, and a fanfare line that holds neither text, still save.
    add_ini("[Talk_X]\nelem0=hcfanfare|0x01|-1|F\nelem1=hcitem|0x02|-1|I\nelem2=|0x04|-1|\n");
    struct Case {
        std::string body, elements, expected;
    } cases[] = {
        {"    LDA #1 ;|:elem1\n;   LDA #$00 ;|:elem1\n    LDA #2 ;|:elem2\n", "hcitem 8 `elem1` `9` ``",
         "    LDA #9 ;|:elem1\n;   LDA #$00 ;|:elem1\n    LDA #2 ;|:elem2\n"},
        {"    RTS ;|:elem0 ?\"INC\":\"LDA\"\n", "hcfanfare 8 `elem0` `2` ``", "    RTS ;|:elem0 ?\"INC\":\"LDA\"\n"},
        {"    INC $10 ;|:elem0 ?\"INC\":\"LDA\"\n", "hcfanfare 8 `elem0` `0` ``",
         "    LDA $10 ;|:elem0 ?\"INC\":\"LDA\"\n"},
        {"    LDA $10 ;|:elem0 ?\"INC\":\"LDA\"\n", "hcfanfare 8 `elem0` `1` ``",
         "    INC $10 ;|:elem0 ?\"INC\":\"LDA\"\n"},
    };
    // Value 1 selects the INC text and 0 the LDA text, while 2 leaves the line alone. That makes
    // 2, which a read gives for a line with neither text, acceptable when written back. The
    // payload parts are separated by blanks here, so line breaks are not required.
    for (const auto& c : cases) {
        use("lut_MapObjTalkJumpTbl:\n    .WORD Talk_X\nTalk_X:\n" + c.body);
        const Result r = write("lut_MapObjTalkJumpTbl vec<1>[Talk_X] map<1>{Talk_X=vec<1>[" + c.elements + "]}");
        EXPECT_EQ(r.code, 0) << c.body << r.message.value_or("") << log;
        EXPECT_EQ(read_file(source), "lut_MapObjTalkJumpTbl:\n    .WORD Talk_X\nTalk_X:\n" + c.expected);
    }
    // Extra names are left unused; handlers the source does not hold are ignored.
    use("lut_MapObjTalkJumpTbl:\n    .WORD Talk_X ; was Talk_X\n    .BYTE 1\n    ; Talk_Q\nTalk_X:\n");
    ASSERT_EQ(
        write("lut_MapObjTalkJumpTbl vec<3>[Talk_A, Talk_B, Talk_C] map<2>{Talk_Gone=vec<0>[], Talk_X=vec<0>[]}").code,
        0)
        << log;
    EXPECT_EQ(read_file(source),
              "lut_MapObjTalkJumpTbl:\n    .WORD Talk_A ; was Talk_B\n    .BYTE 1\n    ; Talk_Q\nTalk_X:\n");
}

TEST_F(TalkSource, WritingFailuresLeaveTheSourceUnchanged)
{
    const std::string names = "vec<3>[Talk_None, Talk_Sage, Talk_Guard]";
    const std::string guard_rest = "text 8 `elem1` `1` ` text shown `, hcfanfare 8 `elem2` `0` ` fanfare `";
    // Builds the worked payload with chosen parts replaced, so each case departs from a good one
    // in a single place. Talk_Guard always gets three elements, the given one and the two in
    // guard_rest.
    auto payload = [&](const std::string& guard_elem0, const std::string& sage = "hcitem 8 `elem0` `$0B` ``",
                       const std::string& name_list = "") {
        return "lut_MapObjTalkJumpTbl\n" + (name_list.empty() ? names : name_list) + "\nmap<3>{Talk_Guard=vec<3>[" +
               guard_elem0 + ", " + guard_rest + "], Talk_None=vec<0>[], Talk_Sage=vec<" +
               std::to_string(std::count(sage.begin(), sage.end(), '`') / 6) + ">[" + sage + "]}";
    };
    const std::string elem0 = "hcitem 8 `elem0` `ITEM_KEY` ``";
    // The cases cover three kinds of failure: elements that do not fit the source lines, lists
    // that are too short or incomplete, and values that are not plain operands or names. With
    // NoSuchTable no name is replaced, so the first error is the handler missing from the empty
    // map.
    struct Case {
        std::string payload, what;
    } cases[] = {
        {payload("hcitem 8 `elem0` `` ``"), "found 3 elements, but processed 1"},
        {payload(elem0, "hcitem 8 `elem1` `$0B` ``"), "elem elem1 does not match the expected type elem0"},
        {payload(elem0, "hcitem 8 `elem0` `$0B` ``, hcitem 8 `elem1` `$0C` ``"), "found 2 elements, but processed 1"},
        {payload(elem0, "hcitem 8 `elem0` `$0B` ``", "vec<2>[Talk_None, Talk_Sage]"),
         "talkroutine name can't write to index 2 because it's beyond the end of the list of names"},
        {"lut_MapObjTalkJumpTbl\n" + names + "\nmap<2>{Talk_Guard=vec<0>[], Talk_None=vec<0>[]}",
         "index 0 exceeds element list count 0"},
        {"lut_MapObjTalkJumpTbl\n" + names + "\nmap<2>{Talk_None=vec<0>[], Talk_Sage=vec<0>[]}",
         "can't save talk handler Talk_Guard: it's not in the handler mapping collection"},
        {"NoSuchTable\n" + names + "\nmap<0>{}",
         "can't save talk handler Talk_None: it's not in the handler mapping collection"},
        {"lut_MapObjTalkJumpTbl\n" + names, "bad type tag"},
        {"", "the dialogue payload holds no jump-table label"},
        // Texts from the editor that would add, end or comment out source lines.
        {payload("hcitem 8 `elem0` `$0B\n    JMP $0000` ``"),
         "the value '$0B\n    JMP $0000' of element elem0 of routine Talk_Guard is not a number or a symbol"},
        {payload("hcitem 8 `elem0` `ITEM_KEY ; gone` ``"),
         "the value 'ITEM_KEY ; gone' of element elem0 of routine Talk_Guard is not a number or a symbol"},
        {payload("hcitem 8 `elem0` `#$0B` ``"),
         "the value '#$0B' of element elem0 of routine Talk_Guard is not a number or a symbol"},
        {payload(elem0, "hcitem 8 `elem0` `$0B` ``", "vec<3>[Talk_None, Talk_Sage\n    BRK, Talk_Guard]"),
         "talkroutine name 'Talk_Sage\n    BRK' at index 1 is not a talk handler name"},
        {payload(elem0, "hcitem 8 `elem0` `$0B` ``", "vec<3>[Talk_None;, Talk_Sage, Talk_Guard]"),
         "talkroutine name 'Talk_None;' at index 0 is not a talk handler name"},
    };
    // A failure may come after earlier lines have been processed, so the source must stay
    // untouched until the whole result is ready. Checking after each case also ensures that the
    // next one starts from the same bank.
    for (const auto& c : cases) {
        EXPECT_EQ(write_failure(c.payload), c.what) << c.payload;
        EXPECT_EQ(read_file(source), original) << c.payload;
        EXPECT_FALSE(fs::exists(source + ".talk")) << c.payload;
    }
    // A second table would get the first one's names.
    use("lut_MapObjTalkJumpTbl:\n    .WORD Talk_None\nlut_MapObjTalkJumpTbl:\n    .WORD Talk_Sage\n");
    EXPECT_EQ(write_failure("lut_MapObjTalkJumpTbl\nvec<1>[Talk_None]\nmap<0>{}"),
              "Can't write a second talk jump table labelled lut_MapObjTalkJumpTbl");
    EXPECT_EQ(read_file(source), original);
    EXPECT_FALSE(fs::exists(source + ".talk"));
    // The two-table source replaced both the file and original, so the bank is loaded again before
    // the next checks.
    use(read_file(data_dir() + "/dialogue/bank_0E.asm"));
    // Both inputs besides the payload can stop a write too: first a variable map whose entry has
    // no value, then an ini without the end-of-parsing text.
    EXPECT_EQ(run(Export::save, worked_payload, "map<1>{A=}").code, 6);
    EXPECT_EQ(read_file(source), original);
    write_file(ini, "[VALUETYPES]\n");
    EXPECT_EQ(write_failure(worked_payload), "Label_EndParsingMarker not defined in the dialogueini file");
    const std::string missing = dir.file("missing.asm");
    // run() reads this member, so the next write goes to a file that does not exist. It must not
    // create one, nor leave a work file.
    source = missing;
    EXPECT_EQ(write_failure(worked_payload), "unable to open the input assembly file " + missing);
    EXPECT_FALSE(fs::exists(missing + ".talk"));
}

TEST_F(TalkSource, TheSourceIsReplacedWholeAndKeepsItsPermissions)
{
    ::chmod(source.c_str(), 0640);
    // A hard link is a second name for the same file. If the write changed the contents in place,
    // old.asm would change too; if a new file takes over the name, old.asm keeps the old text.
    const std::string old_link = dir.file("old.asm");
    ASSERT_EQ(::link(source.c_str(), old_link.c_str()), 0);
    ASSERT_EQ(write(worked_payload).code, 0) << log;
    struct stat st {};
    ASSERT_EQ(::stat(source.c_str(), &st), 0);
    // The mask removes the file type bits and leaves the permissions, which the new file has to
    // take over from the one it replaces.
    EXPECT_EQ(st.st_mode & 07777, 0640u);
    // A new file took the source's name: the old one was not written over.
    EXPECT_EQ(read_file(old_link), original);
    EXPECT_NE(read_file(source), original);
    // A work file left by an earlier run is not followed or kept.
    ASSERT_EQ(::symlink(old_link.c_str(), (source + ".talk").c_str()), 0);
    // Writing the first reply over the edited bank undoes the edits, which is why the source
    // equals original again.
    ASSERT_EQ(write("lut_MapObjTalkJumpTbl\n" + worked_response).code, 0) << log;
    EXPECT_EQ(read_file(old_link), original);
    EXPECT_EQ(read_file(source), original);
    EXPECT_FALSE(fs::exists(source + ".talk"));
}

// --- the generated prototype -------------------------------------------------------------------

struct TalkElementPlace {
    std::string handler, tag, type;
    std::size_t rom_offset = 0;
    int bits = 8;
};

// Generates the prototype with a fixed seed and takes the expected reply from a separate script,
// so the library is not checked against its own output.
class TalkPrototype : public ::testing::Test {
protected:
    void SetUp() override
    {
        const std::string out = dir.file("out");
        ASSERT_EQ(
            run_tool({TOLVANE_PYTHON, TOLVANE_FIXTUREGEN, "asm", "--out", out, "--seed", "1", "--no-zip"}, dir.path()),
            0)
            << read_file(dir / "tool.log");
        // The script's output is read from tool.log, so it runs in its own folder, apart from the
        // generator's log.
        fs::create_directory(dir / "expect");
        ASSERT_EQ(
            run_tool({TOLVANE_PYTHON, data_dir() + "/../expect_dialogue.py", out + "/expect.json"}, dir / "expect"), 0);
        std::istringstream lines(read_file(dir / "expect/tool.log"));
        // Tab-separated lines: R holds the expected reply with its line breaks written as \n, L
        // the source, the ini and the table label, and E one element with handler, tag, type, ROM
        // offset and width.
        for (std::string line; std::getline(lines, line);) {
            const auto f = Strings::Split(line, "\t");
            if (f[0] == "R")
                response = replace_all(f[1], "\\n", "\n");
            else if (f[0] == "L") {
                request.asm_path = out + "/asm/" + f[1];
                request.dialogue_ini = out + "/asm/" + f[2];
                label = f[3];
            } else if (f[0] == "E")
                places.push_back({f[1], f[2], f[3], std::stoul(f[4]), std::stoi(f[5])});
        }
        // Without an R line the expected reply would stay empty, so setup stops here.
        ASSERT_FALSE(response.empty());
    }

    // The paths in request stay as SetUp left them; just the payload changes from call to call.
    Result run(Export which, const char* op, const std::string& payload)
    {
        request.payload = payload;
        testing::internal::CaptureStdout();
        testing::internal::CaptureStderr();
        Result r = call(which, op, request);
        log = testing::internal::GetCapturedStdout() + testing::internal::GetCapturedStderr();
        return r;
    }

    ScratchFolder dir;
    Request request;
    std::string response, label, log;
    std::vector<TalkElementPlace> places;
};

TEST_F(TalkPrototype, EveryHandlerRoundTrips)
{
    const Result first = run(Export::load, "readdialogue", label);
    ASSERT_EQ(first.code, 0) << first.message.value_or(log);
    EXPECT_EQ(first.response, response);

    // Written back unchanged, the source stays byte for byte.
    const std::string source = read_file(request.asm_path);
    ASSERT_EQ(run(Export::save, "writedialogue", label + "\n" + response).code, 0) << log;
    EXPECT_EQ(read_file(request.asm_path), source);

    // Every handler edited: other names, every operand and every fanfare the source states changed. A word
    // operand stays a word, so that no instruction changes its length.
    std::istringstream is(response);
    std::vector<std::string> names;
    talkelement_map handlers;
    read_delimited(is, names, vector_delimiters);
    is >> std::ws;
    read_delimited(is, handlers, map_delimiters);
    // Moves the first name to the end, so a, b, c becomes b, c, a. The number of names still fits
    // the table.
    std::rotate(names.begin(), names.begin() + 1, names.end());
    std::map<std::string, std::string> edited; // handler/tag -> new value
    for (auto& [name, elements] : handlers)
        for (auto& e : elements) {
            if (e.type == "hcfanfare") {
                // A 2 means the source has neither text, so there is nothing to switch; it stays 2
                // in the expected reply.
                if (e.value != "2")
                    e.value = e.value == "1" ? "0" : "1";
            } else if (e.type.starts_with("hc") && e.valuetype == 16)
                e.value = e.value == "$6031" ? "$6030" : "$6031";
            else if (e.type.starts_with("hc"))
                e.value = e.value == "$3F" ? "$3E" : "$3F";
            // The key joins handler and tag because tags such as elem0 recur in different
            // handlers.
            edited[name + "/" + e.tag] = e.value;
        }
    std::ostringstream os;
    os << label << '\n';
    write_delimited(os, names, vector_delimiters);
    os << '\n';
    write_delimited(os, handlers, map_delimiters);
    const Result saved = run(Export::save, "writedialogue", os.str());
    ASSERT_EQ(saved.code, 0) << saved.message.value_or(log);
    EXPECT_FALSE(fs::exists(request.asm_path + ".talk"));

    // The expected reply is the edited payload without its label line.
    std::ostringstream expected;
    write_delimited(expected, names, vector_delimiters);
    expected << '\n';
    write_delimited(expected, handlers, map_delimiters);
    const Result again = run(Export::load, "readdialogue", label);
    ASSERT_EQ(again.code, 0) << log;
    EXPECT_EQ(again.response, expected.str());

    // The edited prototype still builds, with the new operands and fanfare opcodes in place.
    const fs::path asm_dir = fs::path(request.asm_path).parent_path();
    ASSERT_EQ(run_tool({"/bin/sh", "build.sh", "ca65", "ld65", "do1.nes", "262160"}, asm_dir), 0)
        << read_file(asm_dir / "tool.log");
    const std::string rom = read_file(asm_dir / "do1.nes");
    ASSERT_EQ(rom.size(), rom_size);
    for (const auto& p : places) {
        // at() throws when the script names an element that the library did not report, so a
        // missing one cannot slip through.
        const std::string& value = edited.at(p.handler + "/" + p.tag);
        const auto byte = static_cast<std::uint8_t>(rom[p.rom_offset]);
        if (p.type == "hcfanfare") {
            // INC zero page, the first NOP of SKP, or the instruction of a fanfare left alone
            EXPECT_EQ(byte, value == "1" ? 0xE6 : value == "0" ? 0xEA : 0xA5) << p.handler << " " << p.tag;
        } else if (p.type.starts_with("hc")) {
            // Drops the $ and reads the rest as hexadecimal. A word is stored low byte first, so
            // $6031 must appear as 31 60.
            const unsigned long number = std::stoul(value.substr(1), nullptr, 16);
            EXPECT_EQ(byte, number & 0xFF) << p.handler << " " << p.tag;
            if (p.bits == 16) {
                EXPECT_EQ(static_cast<std::uint8_t>(rom[p.rom_offset + 1]), number >> 8) << p.handler << " " << p.tag;
            }
        }
    }
}

} // namespace
