// Marked places that the assembler would build otherwise than the library reads them fail both
// data operations of the built tidewell.so with code 6 and a message naming the source file, the
// line and its text; the image and the source stay as they were. The forms the library reads
// keep reading and writing back.
#include "asm_test_support.h"
#include "tidewell_library.h"
#include "tests/support/RowName.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <utility>
#include <vector>

using namespace asmtest;
using namespace tidewelltest;

namespace {

// Writes small assembly sources to a scratch file, runs both data operations on them and compares
// codes, messages, image and source. Refused rows pair a source with the line, text and reason its
// message must name, and each goes through load and then save. SymbolRow rows go further: they
// load, change one byte, save, and have ca65 and ld65 build the source to confirm that library and
// assembler agree. The remaining tests cover the edges of the accepted forms and names that begin
// alike. The tests share the fixture's path and image, and the source has to be written to that
// path before run() is called.
struct Refused {
    std::string name;
    // The whole text of the source file, line breaks included.
    std::string source;
    std::string payload;
    std::string varmap;
    // Counted from 1 over every line of the source, blank lines and comments too.
    int line;
    // The complete offending line with its indentation and trailing comment but without its break;
    // for a CR LF source the CR is left out as well.
    std::string text;
    // The end of the message, without the full stop, which the test adds.
    std::string reason;
};

// A row is shown by its name in the test's output.
void PrintTo(const Refused& r, std::ostream* os)
{
    *os << r.name;
}

// A mapping lists its type, its name, its image offsets and its symbols. In these tests type 1 is
// an opval, 2 a cond, 3 a marked table, 4 the rows after a label and 6 the single value after a
// label.
const std::string table_payload = "vec<1>[3 T vec<1>[0] vec<0>[]]";
const std::string opval_payload = "vec<1>[1 OP vec<1>[0] vec<0>[]]";
// The values are picked by width: 1 fits a byte, 36864 ($9000) fits a word but no byte, and -1
// fits none of the widths.
const std::string symbols = "map<3>{SYM=1, SYM_NEG=-1, lut_A=36864}";
const std::string operators = "an operator or a parenthesis among the values";

// One row inside a marked table: it stands on line 2.
Refused row(std::string name, std::string text, std::string reason, std::string payload = table_payload)
{
    // The row goes into the source and again into the expected text, so it is copied while the
    // other arguments are moved.
    return {std::move(name),  "; |:table T\n" + text + "\n; |:endtable\n", std::move(payload), symbols, 2, text,
            std::move(reason)};
}
Refused opval(std::string name, std::string text, std::string reason)
{
    return {std::move(name), text + "\n    RTS\n", opval_payload, symbols, 1, text, std::move(reason)};
}
// The word must be given as the source spells it, because the message repeats its letter case:
// ".byte" and ".Byte" are reported as written.
std::string directive(const std::string& word)
{
    return "the data directive " + word + ", which the library does not read (it reads .BYTE, .WORD and .FARADDR)";
}
const std::string not_followed = ", which the library does not follow (it reads a place as assembled once, in order)";
// For a directive standing among the rows of a place. The reported line is the directive's own.
std::string inside(const std::string& word)
{
    return "the directive " + word + " inside the place" + not_followed;
}
// For a place that stands within a block. The reported line is the place's, while `line` is the
// one that opened the block.
std::string around(const std::string& word, int line)
{
    return "a place inside the " + word + " block of line " + std::to_string(line) + not_followed;
}

std::vector<Refused> refused_forms()
{
    // Listing a symbol does not excuse its row: SYM+1 is refused for its operator although SYM
    // itself is listed and known.
    const std::string listed_sym = "vec<1>[3 T vec<1>[0] vec<1>[SYM]]";
    const std::string listed_neg = "vec<1>[3 T vec<1>[0] vec<1>[SYM_NEG]]";
    return {
        row("plus between values", "    .BYTE $10+2, 5", operators),
        row("difference", "    .BYTE 256-1", operators),
        row("low byte of a negative", "    .BYTE <-1", operators),
        row("high byte", "    .BYTE >$1234", operators),
        row("symbol plus one", "    .BYTE SYM+1", operators, listed_sym),
        row("low byte of a symbol in a word", "    .WORD <lut_A", operators),
        row("parentheses", "    .BYTE ($10)", operators),
        row("product", "    .BYTE $10*2", operators),
        row("quotient", "    .BYTE 4/2", operators),
        row("bitwise and", "    .BYTE $F0&$0F", operators),
        row("bitwise or", "    .BYTE 1|2", operators),
        row("string literal", "    .BYTE \"AB\", 1", "a string or character literal"),
        row("character literal", "    .BYTE 'A', 2", "a string or character literal"),
        row("one-letter symbol", "    .BYTE Q, 1", "a value the library does not read among the values"),
        row("0x form", "    .BYTE 0x1F", "values that run together"),
        row("binary running into decimal", "    .BYTE %0001907", "values that run together"),
        row("values without a comma", "    .BYTE 1 2", "values not separated by a comma"),
        row("trailing comma", "    .BYTE 1,", "a list of values that ends in a comma"),
        row("byte in small letters", "    .byte 1", directive(".byte")),
        row("byte in mixed letters", "    .Byte 1, 2", directive(".Byte")),
        row("word in small letters", "    .word $1234", directive(".word")),
        row("faraddr in small letters", "    .faraddr $1234", directive(".faraddr")),
        row("addr", "    .addr $1234", directive(".addr")),
        row("dbyt", "    .DBYT $1234", directive(".DBYT")),
        row("byt", "    .BYT 1", directive(".BYT")),
        row("dword", "    .DWORD 1", directive(".DWORD")),
        row("res", "    .RES 2", directive(".RES")),
        row("lobytes", "    .LOBYTES $1234", directive(".LOBYTES")),
        row("another directive starting like one read", "    .BYTEX 1", "a data directive the library does not read"),
        row("text before the directive", "    foo .BYTE 1", "text before .BYTE that is not a label"),
        row("byte out of range", "    .BYTE 300", "the value 300 does not fit in 1 byte"),
        row("word out of range", "    .WORD $10000", "the value $10000 does not fit in 2 bytes"),
        row("faraddr out of range", "    .FARADDR 16777216", "the value 16777216 does not fit in 3 bytes"),
        row("negative symbol", "    .BYTE SYM_NEG", "the symbol SYM_NEG stands for -1, which does not fit in 1 byte",
            listed_neg),
        row("low byte of a negative symbol", "    .BYTE <SYM_NEG", operators, listed_neg),
        row("symbol too wide for its row", "    .BYTE lut_A",
            "the symbol lut_A stands for 36864, which does not fit in 1 byte"),
        row("row with a local label and an operator", "@l: .BYTE 1, 2+3", operators),
        {"marker on a row with an operator", "    .BYTE 1+1 ; |:table T\n", table_payload, symbols, 1,
         "    .BYTE 1+1 ; |:table T", operators},
        {"row on the label line", "lut_X: .BYTE 1+1\n", "vec<1>[4 lut_X vec<1>[0] vec<0>[]]", symbols, 1,
         "lut_X: .BYTE 1+1", operators},
        {"another directive in a label's rest", "lut_X: .addr 1\n    .BYTE 2\n", "vec<1>[4 lut_X vec<1>[0] vec<0>[]]",
         symbols, 1, "lut_X: .addr 1", directive(".addr")},
        {"a later value of a label value", "lut_V: .BYTE 5, 6+1\n", "vec<1>[6 lut_V vec<1>[0] vec<0>[]]", symbols, 1,
         "lut_V: .BYTE 5, 6+1", operators},
        {"another directive before a label value's row", "lut_V:\n    .byte 5\n    .BYTE 6\n",
         "vec<1>[6 lut_V vec<1>[0] vec<0>[]]", symbols, 2, "    .byte 5", directive(".byte")},
        {"a row far down a table",
         "; |:table T\n    .BYTE 1\n\n    ; comment\n    .BYTE 2 ; |:ignore\n    NOP\n"
         "    .WORD 1, 2, 3\n    .WORD 4, (5)\n; |:endtable\n",
         table_payload, symbols, 8, "    .WORD 4, (5)", operators},
        {"a row in a source with CR LF breaks", "; |:table T\r\n    .BYTE 1\r\n    .BYTE -2\r\n; |:endtable\r\n",
         table_payload, symbols, 3, "    .BYTE -2", operators},
        // Lines the assembler builds other than once, in order and in place.
        {"condition among the rows",
         "; |:table T\n    .BYTE 1\n.IF 0\n    .BYTE 2\n.ENDIF\n    .BYTE 3\n; |:endtable\n", table_payload, symbols, 3,
         ".IF 0", inside(".IF")},
        row("condition in small letters", "  .ifdef SYM", inside(".ifdef")),
        row("else", "  .Else", inside(".Else")),
        row("end of a condition", ".endif", inside(".endif")),
        row("repeat", "    .repeat 2", inside(".repeat")),
        row("end of a repeat", "    .ENDREP", inside(".ENDREP")),
        row("macro", ".MACRO m", inside(".MACRO")),
        row("end of a macro", ".endmacro", inside(".endmacro")),
        row("structure", ".STRUCT s", inside(".STRUCT")),
        row("segment", ".SEGMENT \"DATA\"", inside(".SEGMENT")),
        row("origin", "    .org $8000", inside(".org")),
        row("include", ".include \"more.inc\"", inside(".include")),
        {"condition after a label", "lut_X:\n.if 1\n    .BYTE 2\n.endif\n", "vec<1>[4 lut_X vec<1>[0] vec<0>[]]",
         symbols, 2, ".if 1", inside(".if")},
        {"condition on a label's line", "lut_X: .IF 1\n    .BYTE 2\n.ENDIF\n", "vec<1>[4 lut_X vec<1>[0] vec<0>[]]",
         symbols, 1, "lut_X: .IF 1", inside(".IF")},
        {"repeat before a label value's row", "lut_V:\n  .REPEAT 3\n  .BYTE 2\n  .ENDREP\n",
         "vec<1>[6 lut_V vec<1>[0] vec<0>[]]", symbols, 2, "  .REPEAT 3", inside(".REPEAT")},
        {"opval inside a condition", ".IF 0\n    LDA #1 ; |:opval OP\n.ENDIF\n", opval_payload, symbols, 2,
         "    LDA #1 ; |:opval OP", around(".IF", 1)},
        {"table inside a repeat", ".repeat 2\n; |:table T\n  .BYTE 1\n; |:endtable\n.endrep\n", table_payload, symbols,
         2, "; |:table T", around(".repeat", 1)},
        {"label inside a macro", "  .macro M\nlut_X:\n  .BYTE 1\n  .endmacro\n", "vec<1>[4 lut_X vec<1>[0] vec<0>[]]",
         symbols, 2, "lut_X:", around(".macro", 1)},
        {"cond after a nested block, still inside",
         ".IF 1\nx: .IFDEF SYM\n.ENDIF\n  BNE @s ; |:cond C ?\"BEQ\":\"BNE\"\n.ENDIF\n",
         "vec<1>[2 C vec<1>[0] vec<0>[]]", symbols, 4, "  BNE @s ; |:cond C ?\"BEQ\":\"BNE\"", around(".IF", 1)},
        opval("absolute operand", "    LDA $1234 ; |:opval OP",
              "an operand that is not immediate (#), whose new value could change the instruction's length"),
        opval("zero-page operand", "    LDA $12 ; |:opval OP",
              "an operand that is not immediate (#), whose new value could change the instruction's length"),
        opval("indirect operand", "    LDA ($10),Y ; |:opval OP",
              "an operand that is not immediate (#), whose new value could change the instruction's length"),
        opval("immediate with an operator", "    LDA #$05+1 ; |:opval OP",
              "an operator or a parenthesis in the operand"),
        opval("immediate low byte", "    LDA #<lut_A ; |:opval OP", "an operator or a parenthesis in the operand"),
        opval("indexed immediate", "    LDA #$05,X ; |:opval OP", "text the library does not read in the operand"),
        opval("immediate character", "    LDA #'A' ; |:opval OP", "a string or character literal"),
        opval("immediate out of range", "    LDA #$100 ; |:opval OP", "the value $100 does not fit in 1 byte"),
        opval("immediate symbol out of range", "    CMP #SYM_NEG ; |:opval OP",
              "the symbol SYM_NEG stands for -1, which does not fit in 1 byte"),
        opval("mnemonic in small letters", "    lda #$05 ; |:opval OP",
              "a mnemonic in small letters, which the library does not read"),
        opval("data row", "    .BYTE $05 ; |:opval OP", "no instruction with an immediate operand"),
        opval("immediate without a value", "    LDA # ; |:opval OP", "no value right after the immediate operand's #"),
    };
}

// Holds what the plain tests and both parameterised suites need: a scratch folder, the path of one
// source in it and a small image.
class TidewellRefusals : public ::testing::Test {
protected:
    // Takes only the varmap and payload from the row; the source must already be at `path`.
    // Printed output is captured and dropped, as these tests judge by code, message and files
    // alone.
    Result run(Export which, const char* op, const Refused& c)
    {
        Request request;
        request.asm_path = path;
        request.varmap = c.varmap;
        request.payload = c.payload;
        testing::internal::CaptureStdout();
        testing::internal::CaptureStderr();
        Result r = call(which, op, request, rom.data(), rom.size());
        testing::internal::GetCapturedStdout();
        testing::internal::GetCapturedStderr();
        return r;
    }

    ScratchFolder dir;
    // Initialised from `dir`, so it has to stay declared after it: members are initialised in the
    // order of their declaration.
    std::string path = dir.file("bank.asm");
    // The value 0xAA marks bytes that no load has written. The parentheses matter, since braces
    // would make a vector of the two elements 64 and 0xAA.
    std::vector<std::uint8_t> rom = std::vector<std::uint8_t>(64, 0xAA);
};

// Adds the row parameter to the shared fixture, so TEST_P can use run() and GetParam() together.
class TidewellRefusal : public TidewellRefusals, public ::testing::WithParamInterface<Refused> {};

} // namespace

TEST_P(TidewellRefusal, FailsBothOperationsAndChangesNothing)
{
    const Refused& c = GetParam();
    const std::string what = path + " line " + std::to_string(c.line) + ": can't read or write \"" + c.text +
                             "\" as the assembler builds it: " + c.reason + ".";
    write_file(path, c.source);
    // A full copy, because a load that failed halfway could have written any byte before stopping.
    const std::vector<std::uint8_t> before = rom;

    const Result load = run(Export::load, "asmtorom", c);
    EXPECT_EQ(load.code, 6);
    EXPECT_EQ(load.message, "In asmff1_load, an exception occured while attempting to load assembly data, " + what);
    EXPECT_EQ(rom, before);

    // The save starts from the same file and image as the load. Its message differs only in the
    // name of the export.
    const Result save = run(Export::save, "romtoasm", c);
    EXPECT_EQ(save.code, 6);
    EXPECT_EQ(save.message, "In asmff1_save, an exception occured while attempting to load assembly data, " + what);
    // Compares the whole file, so a save that rewrote earlier rows before it met the refused one
    // would fail here.
    EXPECT_EQ(read_file(path), c.source);
}

// The suite takes its test names from the rows' name field.
INSTANTIATE_TEST_SUITE_P(Forms, TidewellRefusal, ::testing::ValuesIn(refused_forms()),
                         TestSupport::RowNameOf<&Refused::name>());

// The edges of the forms read: labels before a directive or an instruction, blanks and tabs
// around the values, a directive without a blank before its value, either letter case of hex
// digits, the largest value of each width, listed symbols, code among the rows and an operand
// that is not there.
TEST_F(TidewellRefusals, TheFormsReadKeepReadingAndWritingBack)
{
    // Each line tests one edge. The operator in "LDA #1+2" does no harm here, because an
    // instruction among the rows is no data and is passed over.
    const std::string source = "Start:\n"
                               "@l: LDA\t#$0A ; |:opval OP1\n"
                               ": CMP #SYM   ; |:opval OP2\n"
                               "    RTS ; |:opval OP3\n"
                               "lut_T:\n"
                               "@r: .BYTE\t$ff ,2,\t%00000011 ; comment\n"
                               "    .BYTE$01\n"
                               "    .WORD 65535, lut_A\n"
                               "    .FARADDR $FFFFFF\n"
                               "    LDA #1+2\n"
                               "; |:endtable\n"
                               "lut_V: .BYTE 7, 8 ; the rest stays\n";
    // The six entries of lut_T line up with its first six values: $ff, 2, %00000011, $01, 65535
    // and lut_A. Five are empty and the sixth names the symbol; the .FARADDR value after them has
    // no entry.
    const std::string payload = "vec<5>[1 OP1 vec<1>[0] vec<0>[], 1 OP2 vec<1>[1] vec<1>[SYM], "
                                "1 OP3 vec<1>[2] vec<0>[], 4 lut_T vec<1>[3] vec<6>[, , , , , lut_A], "
                                "6 lut_V vec<1>[20] vec<0>[]]";
    // This test reads only the payload and varmap of the row, so line, text and reason stay empty.
    const Refused c{"edges", source, payload, symbols, 0, "", ""};
    write_file(path, source);
    ASSERT_EQ(run(Export::load, "asmtorom", c).code, 0);
    // The opval without an operand is reported and reads nothing.
    const std::vector<std::uint8_t> expected = {0x0A, 0x01, 0xAA, 0xFF, 0x02, 0x03, 0x01,
                                                0xFF, 0xFF, 0x00, 0x90, 0xFF, 0xFF, 0xFF};
    // OP1 gives 0x0A and OP2 the value 1 of SYM. Offset 2 keeps 0xAA, as the RTS of OP3 has no
    // operand. The table fills offsets 3 to 13 with 3 + 1 + 4 + 3 bytes, low byte first, so lut_A
    // = $9000 becomes 00 90.
    EXPECT_EQ(std::vector<std::uint8_t>(rom.begin(), rom.begin() + 14), expected);
    // lut_V takes only the first value of its row, the 7.
    EXPECT_EQ(rom[20], 7);

    // The image still holds what the load read, so the save has no value to change and must give
    // back the source exactly, with its tabs, its small hex digits and its comments.
    const Result save = run(Export::save, "romtoasm", c);
    ASSERT_EQ(save.code, 0) << save.message.value_or("");
    EXPECT_EQ(read_file(path), source);
}

// Symbols in a row are read from the varmap whether or not the place lists them. A write keeps a
// symbol while its value stays, takes the place's symbol for a value it has, writes a number only
// where the source wrote one, and refuses a change it cannot write, naming the line, with nothing
// written. Every source written builds with ca65/ld65 into the image written.
namespace {

// One load followed by one save with a new last byte. Either half can be expected to fail: a
// filled read_error stands for a refused load, an empty `written` for a refused save.
struct SymbolRow {
    std::string name;
    std::string code;   // the place's line, after its label, at binary offset 0
    std::string listed; // the place's symbols
    // The two bytes the assembler builds. For an operand the first is the opcode, which the load
    // does not put into the image.
    std::vector<std::uint8_t> read;
    std::string read_error; // instead of `read`
    std::uint8_t write = 0; // the new value of the place's last byte
    std::string written;    // the line after the write; empty when the write is refused
    // A text that begins with " line" gets the source's path put before it; any other is used as
    // it stands.
    std::string write_error;
};

void PrintTo(const SymbolRow& r, std::ostream* os)
{
    *os << r.name;
}

// The assembler takes the symbols from these lines and the library from symbol_varmap below, so
// both must give the same values. NEG and BIG are there because neither fits a byte.
const std::string definitions = "STAT_MAX = 99\nITEM_A = 5\nNEG = -1\nBIG = 300\n_US = 7\n";
const std::string symbol_varmap = "map<5>{BIG=300, ITEM_A=5, NEG=-1, STAT_MAX=99, _US=7}";
const std::string head = definitions + ".SEGMENT \"CODE\"\nlut_T:\n";
const int place_line = 8; // the line after `head`

// The value is given as the message spells it, in hex: writing 100 is reported as $64, and writing
// 98 as $62.
std::string unwritable(const std::string& code, const std::string& value, const std::string& symbol)
{
    return " line " + std::to_string(place_line) + ": can't write \"" + code +
           "\" as the assembler builds it: the value " + value + " replaces the symbol " + symbol +
           ", and no symbol of the place has that value";
}
// The load and the save refuse such a symbol with the same text, so one row uses this for both
// errors.
std::string out_of_range(const std::string& code, const std::string& symbol, int value)
{
    return " line " + std::to_string(place_line) + ": can't read or write \"" + code +
           "\" as the assembler builds it: the symbol " + symbol + " stands for " + std::to_string(value) +
           ", which does not fit in 1 byte";
}

// Builds the rows for the symbol suite. A new value of 5 over STAT_MAX becomes ITEM_A when that is
// listed, while 100 matches no symbol and is refused. Writing 99 over a plain 7 takes the listed
// STAT_MAX. A changed number keeps its form, so $07 becomes $08.
std::vector<SymbolRow> symbol_rows()
{
    const std::string row = "    .BYTE 5, STAT_MAX";
    // The operand counterpart of the row above: the same symbol, but in an instruction with a
    // marker.
    const std::string op = "    CMP #STAT_MAX ; |:opval OP";
    return {
        {"listed symbol unchanged", row, ", STAT_MAX", {5, 99}, "", 99, row, ""},
        {"listed symbol for a new value", "    .BYTE 5, 7", ", STAT_MAX", {5, 7}, "", 99, "    .BYTE 5, STAT_MAX", ""},
        {"symbol changed to the listed one", row, ", ITEM_A", {5, 99}, "", 5, "    .BYTE 5, ITEM_A", ""},
        {"unlisted symbol unchanged", row, "", {5, 99}, "", 99, row, ""},
        {"unchanged symbol whatever is listed", row, ", ITEM_A", {5, 99}, "", 99, row, ""},
        {"unlisted symbol changed", row, "", {5, 99}, "", 100, "", unwritable(row, "$64", "STAT_MAX")},
        {"listed symbol of another value changed",
         row,
         ", ITEM_A",
         {5, 99},
         "",
         100,
         "",
         unwritable(row, "$64", "STAT_MAX")},
        {"number changed", "    .BYTE 5, $07", "", {5, 7}, "", 8, "    .BYTE 5, $08", ""},
        {"name beginning with _", "    .BYTE 5, _US", "", {5, 7}, "", 7, "    .BYTE 5, _US", ""},
        {"symbol missing from the varmap",
         "    .BYTE 5, GONE",
         "",
         {},
         "'GONE' not found in the assembly varmap.",
         5,
         "",
         "'GONE' not found in the assembly varmap."},
        {"negative symbol",
         "    .BYTE 5, NEG",
         "",
         {},
         out_of_range("    .BYTE 5, NEG", "NEG", -1),
         5,
         "",
         out_of_range("    .BYTE 5, NEG", "NEG", -1)},
        {"symbol over 255 in a byte row",
         "    .BYTE 5, BIG",
         ", BIG",
         {},
         out_of_range("    .BYTE 5, BIG", "BIG", 300),
         5,
         "",
         out_of_range("    .BYTE 5, BIG", "BIG", 300)},
        {"operand symbol unchanged", op, "", {0xC9, 99}, "", 99, op, ""},
        {"operand symbol to the listed one", op, "ITEM_A", {0xC9, 99}, "", 5, "    CMP #ITEM_A ; |:opval OP", ""},
        {"operand symbol changed", op, "", {0xC9, 99}, "", 98, "", unwritable(op, "$62", "STAT_MAX")},
    };
}

// Reuses the fixture and run() with SymbolRow as the parameter.
class TidewellSymbolRow : public TidewellRefusals, public ::testing::WithParamInterface<SymbolRow> {};

} // namespace

TEST_P(TidewellSymbolRow, ReadsAndWritesAsTheAssemblerBuilds)
{
    const SymbolRow& c = GetParam();
    // The marker in the line decides the kind of place: with it the payload names the opval,
    // without it the label lut_T.
    const bool opval_place = c.code.find("|:opval") != std::string::npos;
    // The payload must state the length of its list, and empty entries count: ", STAT_MAX" has one
    // comma and so two entries, "ITEM_A" has one, and an empty text has none.
    const std::size_t count = c.listed.empty() ? 0 : 1 + std::count(c.listed.begin(), c.listed.end(), ',');
    // A row's two bytes stand at image offset 0, an operand's after its opcode, as in the binary.
    const std::string payload = (opval_place ? "vec<1>[1 OP vec<1>[1] vec<" : "vec<1>[4 lut_T vec<1>[0] vec<") +
                                std::to_string(count) + ">[" + c.listed + "]]";
    // The place comes right after the label line of `head`, so its code begins at offset 0 of the
    // built binary.
    const std::string source = head + c.code + "\n";
    // Only a carrier for payload and varmap, which is what run() reads from it.
    const Refused request{c.name, source, payload, symbol_varmap, 0, "", ""};
    const std::string prefix = "an exception occured while attempting to load assembly data, ";
    // Completes an expected error with the path, where it names a line, and with the closing full
    // stop.
    auto located = [&](const std::string& error) { return (error.starts_with(" line") ? path : "") + error + "."; };
    // Places the CODE segment alone in the output, with no fill up to the size of the area, so the
    // binary holds just the bytes of the place.
    write_file(dir / "link.cfg", "MEMORY { ROM: start=$8000, size=$8000, file=%O; }\n"
                                 "SEGMENTS { CODE: load=ROM, type=ro; }\n");
    // Assembles and links the source as it is on disk at that moment. A failure returns the tool's
    // log behind "(no build)", which can't equal the expected bytes and so shows up in the
    // comparison. ld65 is not started when ca65 has failed.
    auto build = [&] {
        if (run_tool({"ca65", "bank.asm", "-o", "bank.o"}, dir.path()) != 0 ||
            run_tool({"ld65", "-C", "link.cfg", "-o", "bank.bin", "bank.o"}, dir.path()) != 0)
            return std::string("(no build) ") + read_file(dir / "tool.log");
        return read_file(dir / "bank.bin");
    };
    // The bytes the load should have written: both values of a row, but only the operand of an
    // instruction, at image offset 1.
    auto place_bytes = [&] {
        return opval_place ? std::vector<std::uint8_t>{rom[1]} : std::vector<std::uint8_t>{rom[0], rom[1]};
    };

    write_file(path, source);
    const std::vector<std::uint8_t> before = rom;
    const Result load = run(Export::load, "asmtorom", request);
    if (c.read_error.empty()) {
        ASSERT_EQ(load.code, 0) << load.message.value_or("");
        // Builds the untouched source first, so the expected bytes are confirmed by the assembler
        // before the library's image is compared with them.
        EXPECT_EQ(build(), std::string(c.read.begin(), c.read.end()));
        EXPECT_EQ(place_bytes(), opval_place ? std::vector<std::uint8_t>{c.read[1]} : c.read);
    } else {
        EXPECT_EQ(load.code, 6);
        EXPECT_EQ(load.message, "In asmff1_load, " + prefix + located(c.read_error));
        // A refused load must not have written the 5 that stands before the bad symbol in the row.
        EXPECT_EQ(rom, before);
    }

    // Offset 1 is the last byte of the place in both layouts: the second value of a row, or the
    // operand after its opcode.
    rom[1] = c.write;
    const Result save = run(Export::save, "romtoasm", request);
    // For a refused save the source must be unchanged and no ".new" file left beside it. There is
    // nothing new to build, so the test ends here.
    if (c.written.empty()) {
        EXPECT_EQ(save.code, 6);
        EXPECT_EQ(save.message, "In asmff1_save, " + prefix + located(c.write_error));
        EXPECT_EQ(read_file(path), source);
        EXPECT_FALSE(fs::exists(path + ".new"));
        return;
    }
    ASSERT_EQ(save.code, 0) << save.message.value_or("");
    // Only the place's line may differ; the definitions and the label before it must come back as
    // they were.
    EXPECT_EQ(read_file(path), head + c.written + "\n");
    const std::string bin = build();
    // Stops before bin[1] is read if the build failed or gave another length, and prints the build
    // log in that case.
    ASSERT_EQ(bin.size(), 2u) << bin;
    // The cast is needed because char may be signed, which would turn a byte above 127 into a
    // negative number.
    EXPECT_EQ(static_cast<std::uint8_t>(bin[1]), c.write);
}

// Runs the load and save test once for each entry of symbol_rows(), named after the row.
INSTANTIATE_TEST_SUITE_P(Symbols, TidewellSymbolRow, ::testing::ValuesIn(symbol_rows()),
                         TestSupport::RowNameOf<&SymbolRow::name>());

// Marker and label names match whole: a place whose name begins another's reads and writes its own
// line, whichever stands first in the source and in the list.
TEST_F(TidewellRefusals, NamesMatchWhole)
{
    // Three pairs of names where one begins the other: lut_A and lut_AB, op_A and op_AB, tb_A and
    // tb_AB. The shorter name's line comes first here, the longer one's in the next source.
    const std::string shorter_first = "lut_A: .BYTE 1\nlut_AB: .BYTE 2\n  LDA #3 ; |:opval op_A\n"
                                      "  LDA #4 ; |:opval op_AB\n; |:table tb_A\n  .BYTE 5\n; |:endtable\n"
                                      "; |:table tb_AB\n  .BYTE 6\n; |:endtable\n";
    const std::string longer_first = "lut_AB: .BYTE 2\nlut_A: .BYTE 1\n  LDA #4 ; |:opval op_AB\n"
                                     "  LDA #3 ; |:opval op_A\n; |:table tb_AB\n  .BYTE 6\n; |:endtable\n"
                                     "; |:table tb_A\n  .BYTE 5\n; |:endtable\n";
    // The offsets belong to the names and not to their order, so lut_A is at 0 and tb_AB at 5 in
    // both lists, and every combination gives the bytes 1 to 6.
    const std::string shorter_listed = "vec<6>[6 lut_A vec<1>[0] vec<0>[], 6 lut_AB vec<1>[1] vec<0>[], "
                                       "1 op_A vec<1>[2] vec<0>[], 1 op_AB vec<1>[3] vec<0>[], "
                                       "3 tb_A vec<1>[4] vec<0>[], 3 tb_AB vec<1>[5] vec<0>[]]";
    const std::string longer_listed = "vec<6>[6 lut_AB vec<1>[1] vec<0>[], 6 lut_A vec<1>[0] vec<0>[], "
                                      "1 op_AB vec<1>[3] vec<0>[], 1 op_A vec<1>[2] vec<0>[], "
                                      "3 tb_AB vec<1>[5] vec<0>[], 3 tb_A vec<1>[4] vec<0>[]]";
    // Tries both sources with both lists, since a match on the beginning of a name could go
    // unnoticed in one order and fail in another.
    for (const std::string* source : {&shorter_first, &longer_first})
        for (const std::string* payload : {&shorter_listed, &longer_listed}) {
            SCOPED_TRACE(*source + *payload);
            // No symbols occur in these sources, so an empty varmap will do.
            const Refused c{"whole names", *source, *payload, "map<0>{}", 0, "", ""};
            // The save of the round before changed the file and the image was overwritten, so both
            // are set up again.
            write_file(path, *source);
            std::fill(rom.begin(), rom.end(), 0xAA);
            ASSERT_EQ(run(Export::load, "asmtorom", c).code, 0);
            EXPECT_EQ(std::vector<std::uint8_t>(rom.begin(), rom.begin() + 6),
                      (std::vector<std::uint8_t>{1, 2, 3, 4, 5, 6}));
            // Gives the six places the values 17, 34, 51, 68, 85 and 102. They differ from each
            // other and from the old ones, so a value written to the wrong line can't pass.
            for (std::uint8_t i = 0; i < 6; ++i)
                rom[i] = static_cast<std::uint8_t>(0x11 * (i + 1));
            ASSERT_EQ(run(Export::save, "romtoasm", c).code, 0);
            std::string expected = *source;
            // Each search text occurs once when its turn comes, because no number already put in
            // begins with a digit still to be searched for after the same prefix. For example,
            // ".BYTE 1" becomes ".BYTE 17", which the later search for ".BYTE 2" does not hit.
            for (const auto& [from, to] : std::vector<std::pair<std::string, std::string>>{{".BYTE 1", ".BYTE 17"},
                                                                                           {".BYTE 2", ".BYTE 34"},
                                                                                           {"#3", "#51"},
                                                                                           {"#4", "#68"},
                                                                                           {".BYTE 5", ".BYTE 85"},
                                                                                           {".BYTE 6", ".BYTE 102"}})
                expected.replace(expected.find(from), from.size(), to);
            EXPECT_EQ(read_file(path), expected);
        }
}
