// Marked places that the assembler would build otherwise than the library reads them fail both
// data operations of the built tidewell.so with code 6 and a message naming the source file, the
// line and its text; the image and the source stay as they were. The forms the library reads
// keep reading and writing back.
#include "asm_test_support.h"
#include "tidewell_library.h"
#include "tests/support/RowName.h"

#include <gtest/gtest.h>

#include <ostream>

using namespace asmtest;
using namespace tidewelltest;

namespace {

struct Refused {
    std::string name;
    std::string source;
    std::string payload;
    std::string varmap;
    int line;
    std::string text;
    std::string reason;
};

// A row is shown by its name in the test's output.
void PrintTo(const Refused& r, std::ostream* os)
{
    *os << r.name;
}

const std::string table_payload = "vec<1>[3 T vec<1>[0] vec<0>[]]";
const std::string opval_payload = "vec<1>[1 OP vec<1>[0] vec<0>[]]";
const std::string symbols = "map<3>{SYM=1, SYM_NEG=-1, lut_A=36864}";
const std::string operators = "an operator or a parenthesis among the values";

// One row inside a marked table: it stands on line 2.
Refused row(std::string name, std::string text, std::string reason, std::string payload = table_payload)
{
    return {std::move(name),  "; |:table T\n" + text + "\n; |:endtable\n", std::move(payload), symbols, 2, text,
            std::move(reason)};
}
Refused opval(std::string name, std::string text, std::string reason)
{
    return {std::move(name), text + "\n    RTS\n", opval_payload, symbols, 1, text, std::move(reason)};
}
std::string directive(const std::string& word)
{
    return "the data directive " + word + ", which the library does not read (it reads .BYTE, .WORD and .FARADDR)";
}

std::vector<Refused> refused_forms()
{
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
        row("symbol the place does not list", "    .WORD lut_A",
            "the symbol lut_A as value 0 of the place, which the place's symbols do not list, so it could not be "
            "written back"),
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

class TidewellRefusals : public ::testing::Test {
protected:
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
    std::string path = dir.file("bank.asm");
    std::vector<std::uint8_t> rom = std::vector<std::uint8_t>(64, 0xAA);
};

class TidewellRefusal : public TidewellRefusals, public ::testing::WithParamInterface<Refused> {};

} // namespace

TEST_P(TidewellRefusal, FailsBothOperationsAndChangesNothing)
{
    const Refused& c = GetParam();
    const std::string what = path + " line " + std::to_string(c.line) + ": can't read or write \"" + c.text +
                             "\" as the assembler builds it: " + c.reason + ".";
    write_file(path, c.source);
    const std::vector<std::uint8_t> before = rom;

    const Result load = run(Export::load, "asmtorom", c);
    EXPECT_EQ(load.code, 6);
    EXPECT_EQ(load.message, "In asmff1_load, an exception occured while attempting to load assembly data, " + what);
    EXPECT_EQ(rom, before);

    const Result save = run(Export::save, "romtoasm", c);
    EXPECT_EQ(save.code, 6);
    EXPECT_EQ(save.message, "In asmff1_save, an exception occured while attempting to load assembly data, " + what);
    EXPECT_EQ(read_file(path), c.source);
}

INSTANTIATE_TEST_SUITE_P(Forms, TidewellRefusal, ::testing::ValuesIn(refused_forms()),
                         TestSupport::RowNameOf<&Refused::name>());

// The edges of the forms read: labels before a directive or an instruction, blanks and tabs
// around the values, a directive without a blank before its value, either letter case of hex
// digits, the largest value of each width, listed symbols, code among the rows and an operand
// that is not there.
TEST_F(TidewellRefusals, TheFormsReadKeepReadingAndWritingBack)
{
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
    const std::string payload = "vec<5>[1 OP1 vec<1>[0] vec<0>[], 1 OP2 vec<1>[1] vec<1>[SYM], "
                                "1 OP3 vec<1>[2] vec<0>[], 4 lut_T vec<1>[3] vec<6>[, , , , , lut_A], "
                                "6 lut_V vec<1>[20] vec<0>[]]";
    const Refused c{"edges", source, payload, symbols, 0, "", ""};
    write_file(path, source);
    ASSERT_EQ(run(Export::load, "asmtorom", c).code, 0);
    // The opval without an operand is reported and reads nothing.
    const std::vector<std::uint8_t> expected = {0x0A, 0x01, 0xAA, 0xFF, 0x02, 0x03, 0x01,
                                                0xFF, 0xFF, 0x00, 0x90, 0xFF, 0xFF, 0xFF};
    EXPECT_EQ(std::vector<std::uint8_t>(rom.begin(), rom.begin() + 14), expected);
    EXPECT_EQ(rom[20], 7);

    const Result save = run(Export::save, "romtoasm", c);
    ASSERT_EQ(save.code, 0) << save.message.value_or("");
    EXPECT_EQ(read_file(path), source);
}
