// Writing game data from a ROM image back into annotated sources ("romtoasm").
#include "asm_test_support.h"

#include "asmio/data_functions.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

using namespace asmtest;
using quarn_functions::data::read_assembly_data;
using quarn_functions::data::write_assembly_data;

namespace {

// Writes image bytes back into annotated sources and compares the new text with the expected one,
// character by character. A Writer holds the image, the source's path and the captured output: set
// places bytes, write stores a source and returns it rewritten, run works on the file already
// there, and failure also checks that a refused write left the source as it was. Tests that read
// and write back call read_assembly_data on the same path first. The last test checks the number
// formatting helpers on their own.
struct Writer {
    ScratchFolder dir;
    std::vector<std::uint8_t> image;
    std::string out, err;
    // Built from dir, so dir must stay declared above it: members are initialized in the order of
    // their declaration.
    std::string path = dir.file("bank.asm");

    explicit Writer(std::size_t size = 64) : image(size, 0) {}

    // The bytes must fit into the image from offset on. Bytes set earlier and not covered stay,
    // which some tests use between two writes.
    void set(std::size_t offset, std::vector<std::uint8_t> bytes)
    {
        std::copy(bytes.begin(), bytes.end(), image.begin() + static_cast<std::ptrdiff_t>(offset));
    }

    // Writes the image into `source` and returns the new source text.
    std::string write(const std::string& source, const std::string& varmap, const std::string& payload)
    {
        // The source is stored afresh on each call, so one Writer can serve several writes in a
        // row; the image carries over.
        write_file(path, source);
        run(varmap, payload);
        return read_file(path);
    }

    void run(const std::string& varmap, const std::string& payload)
    {
        testing::internal::CaptureStdout();
        testing::internal::CaptureStderr();
        // Fills out and err when the scope ends, by return or by exception, so that failure can
        // run this and the captures are closed for the next call.
        struct Restore {
            Writer& w;
            ~Restore()
            {
                w.out = testing::internal::GetCapturedStdout();
                w.err = testing::internal::GetCapturedStderr();
            }
        } restore{*this};
        write_assembly_data(path, varmap, payload, image.data(), image.size());
    }

    // Returns the exception's text, or a fixed text if the write went through, which then fails
    // the caller's comparison.
    std::string failure(const std::string& source, const std::string& varmap, const std::string& payload)
    {
        write_file(path, source);
        try {
            run(varmap, payload);
        } catch (const std::exception& e) {
            // A refused write must be all or nothing: even places handled before the bad one may
            // not reach the file.
            EXPECT_EQ(read_file(path), source) << "the source changed after: " << e.what();
            return e.what();
        }
        return "(no exception)";
    }
};

std::string to_crlf(const std::string& lf)
{
    std::string crlf;
    for (char c : lf) {
        // Expects plain line feeds: a text that already had CRLF would get a second carriage
        // return.
        if (c == '\n')
            crlf += '\r';
        crlf += c;
    }
    return crlf;
}

} // namespace

TEST(AsmWrite, PrototypeBankTakesTheEditedValues)
{
    Writer w(rom_size);
    w.set(proto_offset("HP_GAIN"), {0x1B});
    w.set(proto_offset("HP_CMP"), {35}); // HP_START, unchanged
    w.set(proto_offset("FAST_FLAG"), {1});
    w.set(proto_offset("BIN_VAL"), {0x06});
    w.set(proto_offset("CLASS_STATS"), {0x0A, 0x0B, 0x0C, 0x0D, 0x0E, 0x0F});
    // The words are 0xABCD, 0x9000 and 0x0010, low byte first. The last two are what the bank
    // holds already, so just the first entry changes.
    w.set(proto_offset("lut_Words"), {0xCD, 0xAB, 0x00, 0x90, 0x10, 0x00});
    w.set(proto_offset("lut_Far"), {0x00, 0x90, 0x0B});
    w.set(proto_offset("lut_Single"), {0x08});
    w.set(proto_offset("lut_Inline"), {0x09});
    w.set(proto_offset("NextLabel"), {0x02});
    const std::string source = read_file(data_dir() + "/proto/bank_0B.asm");
    // The second file is the expected outcome, compared as a whole, so lines without a mapping
    // must come through unchanged as well.
    EXPECT_EQ(w.write(source, proto_varmap, proto_payload), read_file(data_dir() + "/proto/bank_0B.romtoasm.asm"));
    // The writer works through a file with ".new" added to the name, which must be gone after a
    // successful write.
    EXPECT_FALSE(fs::exists(w.path + ".new"));
}

// Reading a source and writing the same values back gives the same bytes, whatever its line ends.
TEST(AsmWrite, UnchangedValuesRoundTripByteForByte)
{
    // The bank has to contain "lut_Far: .FARADDR", whose 17 characters are replaced below; if find
    // gave npos, replace would throw out_of_range.
    std::string lf = read_file(data_dir() + "/proto/bank_0B.asm");
    // A row on a table label's own line is the one layout a write changes; keep it on its own line.
    lf.replace(lf.find("lut_Far: .FARADDR"), 17, "lut_Far:\n .FARADDR");
    // Drops the last character, taken to be the final line break, to cover a source whose last
    // line has no end.
    std::string no_break = lf.substr(0, lf.size() - 1);
    for (const std::string& source : {lf, no_break, to_crlf(lf), to_crlf(no_break)}) {
        Writer w(rom_size);
        write_file(w.path, source);
        // The read fills the image with the values the source has now, so the write that follows
        // has nothing to change.
        read_assembly_data(w.path, proto_varmap, proto_payload, w.image.data(), w.image.size());
        w.run(proto_varmap, proto_payload);
        EXPECT_EQ(read_file(w.path), source);
    }
}

TEST(AsmWrite, RewrittenLinesKeepTheirOwnLineEnds)
{
    Writer w;
    w.set(0, {7, 8});
    // Three kinds of line end in one source: CRLF, a lone line feed, and none after the last line.
    // Rewriting with one common line end would pass on a uniform file but fail here.
    const std::string source = "lut_X:\r\n  .BYTE $01 ; one\n  .BYTE $02\r\n; |:endtable\nend";
    EXPECT_EQ(w.write(source, "map<0>{}", "vec<1>[4 lut_X vec<1>[0] vec<0>[]]"),
              "lut_X:\r\n  .BYTE $07 ; one\n  .BYTE $08\r\n; |:endtable\nend");
}

TEST(AsmWrite, TableRowsKeepTheirLayout)
{
    Writer w;
    // Each row takes as many bytes as it has entries, so the six bytes go out in pairs. Tabs,
    // spaces around commas and comments have to stay.
    w.set(0, {1, 2, 3, 4, 5, 6});
    EXPECT_EQ(w.write("; |:table T\n"
                      "    .BYTE $00, $00   ; first\n"
                      "\t.BYTE $00,$00\n"
                      "    .BYTE   $00 ,  $00 ; last\n",
                      "map<0>{}", "vec<1>[3 T vec<1>[0] vec<0>[]]"),
              "; |:table T\n"
              "    .BYTE $01, $02   ; first\n"
              "\t.BYTE $03,$04\n"
              "    .BYTE   $05 ,  $06 ; last\n");
}

TEST(AsmWrite, ValuesKeepTheirNotation)
{
    Writer w;
    // Each entry keeps its own base. $0a has a lower case letter, so 0x1F becomes $1f; $10 has no
    // letter and gets upper case. The last two bytes form the word $1234.
    w.set(0, {0x1F, 0x1F, 0x01, 12, 0x34, 0x12});
    EXPECT_EQ(w.write("lut_N:\n  .BYTE $0a, $10, %00000001, 0\n  .WORD $abcd\n", "map<0>{}",
                      "vec<1>[4 lut_N vec<1>[0] vec<0>[]]"),
              "lut_N:\n  .BYTE $1f, $1F, %00000001, 12\n  .WORD $1234\n");
}

TEST(AsmWrite, SymbolsStayWhileTheirValueMatches)
{
    Writer w;
    // The bytes 0x00, 0x90 are 0x9000, which is 36864, the value of lut_A, so the symbol stays.
    // The second entry was a number and becomes $ABCD.
    w.set(0, {0x00, 0x90, 0xCD, 0xAB});
    const std::string source = "lut_W:\n  .WORD lut_A, $0000\n";
    const std::string payload = "vec<1>[4 lut_W vec<1>[0] vec<2>[lut_A, ]]";
    EXPECT_EQ(w.write(source, "map<1>{lut_A=36864}", payload), "lut_W:\n  .WORD lut_A, $ABCD\n");
    // One more than lut_A. The place lists no other symbol with that value, so the write is
    // refused instead of putting a number where a symbol stood.
    w.set(0, {0x01, 0x90});
    EXPECT_EQ(w.failure(source, "map<1>{lut_A=36864}", payload),
              w.path + " line 2: can't write \"  .WORD lut_A, $0000\" as the assembler builds it: the value $9001 "
                       "replaces the symbol lut_A, and no symbol of the place has that value");
}

TEST(AsmWrite, OpvalOperands)
{
    Writer w;
    // A symbol stays while its value does, whatever the place lists; a changed one becomes the
    // place's symbol, and a number only where the source wrote one.
    w.set(0, {0x1B, 35, 35, 0x06, 0, 36});
    // A2 reads HP_MAX but its byte is 35, so it turns into its listed HP_START. A3 stays HP_START
    // at 35 though it lists HP_MAX. A6 is the number 35 with the byte 36 and becomes HP_MAX, since
    // a listed symbol has that value.
    const std::string varmap = "map<2>{HP_MAX=36, HP_START=35}";
    const std::string payload = "vec<6>[1 A1 vec<1>[0] vec<0>[], 1 A2 vec<1>[1] vec<1>[HP_START], "
                                "1 A3 vec<1>[2] vec<1>[HP_MAX], 1 A4 vec<1>[3] vec<0>[], 1 A5 vec<1>[3] vec<0>[], "
                                "1 A6 vec<1>[5] vec<1>[HP_MAX]]";
    const std::string source = "  LDA #$0a ; |:opval A1\n"
                               "  CMP #HP_MAX   ; |:opval A2\n"
                               "  CMP #HP_START   ; |:opval A3\n"
                               "  LDA #%00000101 ; |:opval A4\n"
                               "  RTS ; |:opval A5\n"
                               "  LDA #35 ; |:opval A6\n";
    EXPECT_EQ(w.write(source, varmap, payload), "  LDA #$1B ; |:opval A1\n"
                                                "  CMP #HP_START   ; |:opval A2\n"
                                                "  CMP #HP_START   ; |:opval A3\n"
                                                "  LDA #%00000110 ; |:opval A4\n"
                                                "  RTS ; |:opval A5\n"
                                                "  LDA #HP_MAX ; |:opval A6\n");
    // A5 stands on RTS, which has no operand. That is printed and the line kept, while the other
    // places are still written.
    EXPECT_NE(w.out.find("quarn_functions::save_opval - no opval matches found"), std::string::npos) << w.out;
    // 37 is neither HP_START, 35, nor the listed HP_MAX, 36, so A3 now fails the write; the
    // message gives it as $25.
    w.set(2, {37});
    EXPECT_EQ(w.failure(source, varmap, payload),
              w.path + " line 3: can't write \"  CMP #HP_START   ; |:opval A3\" as the assembler builds it: the value "
                       "$25 replaces the symbol HP_START, and no symbol of the place has that value");
}

TEST(AsmWrite, CondSwapsTheTextOrLeavesTheLine)
{
    const std::string source = "    BNE @skip       ; |:cond FLAG ?\"BEQ\":\"BNE\"\n";
    const std::string payload = "vec<1>[2 FLAG vec<1>[0] vec<0>[]]";
    // 1 selects the first text and 0 the second. 255 is what the reader stores when it finds
    // neither text, and writing it back leaves the line alone.
    const std::pair<std::uint8_t, const char*> cases[] = {
        {1, "    BEQ @skip       ; |:cond FLAG ?\"BEQ\":\"BNE\"\n"},
        {0, "    BNE @skip       ; |:cond FLAG ?\"BEQ\":\"BNE\"\n"},
        {255, "    BNE @skip       ; |:cond FLAG ?\"BEQ\":\"BNE\"\n"},
    };
    for (const auto& [value, expected] : cases) {
        Writer w;
        w.set(0, {value});
        EXPECT_EQ(w.write(source, "map<0>{}", payload), expected) << int(value);
    }
}

TEST(AsmWrite, LabelValuesStayWhereTheyStood)
{
    Writer w;
    w.set(0, {0x07});
    // Type 6 stands for a single value and type 4 for the table after a label; the same source
    // lines are treated differently for each.
    const std::string payload_val = "vec<1>[6 lut_X vec<1>[0] vec<0>[]]";
    // Just the first value of the row is replaced, and $06 stays although the image has a byte
    // after the first.
    EXPECT_EQ(w.write("lut_X:\n    .BYTE $05, $06\n", "map<0>{}", payload_val), "lut_X:\n    .BYTE $07, $06\n");
    EXPECT_EQ(w.write("lut_X: .BYTE $05 ; c\nRTS\n", "map<0>{}", payload_val), "lut_X: .BYTE $07 ; c\nRTS\n");
    // As a table, a row on the label's line moves to a line of its own.
    EXPECT_EQ(w.write("lut_X: .BYTE $05\n", "map<0>{}", "vec<1>[4 lut_X vec<1>[0] vec<0>[]]"), "lut_X:\n .BYTE $07\n");
    // "|:endtable" on the label line ends the place at once, for the reader and the writer.
    w.set(0, {0x07});
    EXPECT_EQ(w.write("lut_X: ; |:endtable\n  .BYTE 1\n", "map<0>{}", "vec<1>[4 lut_X vec<1>[0] vec<0>[]]"),
              "lut_X: ; |:endtable\n  .BYTE 1\n");
    // A separate image with a nonzero fill, read from the file just written: a 1 or 7 in its first
    // byte would mean that the row after the end marker was read.
    std::vector<std::uint8_t> image(4, 0x5A);
    read_assembly_data(w.path, "map<0>{}", "vec<1>[4 lut_X vec<1>[0] vec<0>[]]", image.data(), image.size());
    EXPECT_EQ(image[0], 0x5A);
    // A further label on the label line is a place of its own, as the reader finds it.
    w.set(0, {0x07, 0x09});
    // The row belongs to lut_Y, the label nearest to it, and takes 9 from offset 1. The region of
    // lut_X ends at lut_Y without a value, so its 7 appears nowhere.
    EXPECT_EQ(w.write("lut_X:lut_Y:\n  .BYTE 5\n", "map<0>{}",
                      "vec<2>[6 lut_X vec<1>[0] vec<0>[], 4 lut_Y vec<1>[1] vec<0>[]]"),
              "lut_X:lut_Y:\n  .BYTE 9\n");
    // A label line inside a table ends it.
    w.set(0, {0x07, 0x08, 0x09});
    // Three bytes are ready, but the table has one row before Next, so 8 and 9 are not used.
    EXPECT_EQ(
        w.write("lut_X:\n  .BYTE 1\nNext: .BYTE 1\n  .BYTE 1\n", "map<0>{}", "vec<1>[4 lut_X vec<1>[0] vec<0>[]]"),
        "lut_X:\n  .BYTE 7\nNext: .BYTE 1\n  .BYTE 1\n");
}

// Lines between rows never change places, "|:ignore" rows included.
TEST(AsmWrite, IgnoredRowsKeepTheirPlace)
{
    Writer w;
    // Two bytes for three rows: the ignored row uses none, so 0x0B goes to the third row.
    w.set(0, {0x0A, 0x0B});
    const std::string source = "; |:table T\n"
                               "    .BYTE $01\n"
                               "; the next row is not the table's\n"
                               "    .BYTE $02 ; |:ignore\n"
                               "\n"
                               "    .BYTE $03\n"
                               "; |:endtable\n";
    EXPECT_EQ(w.write(source, "map<0>{}", "vec<1>[3 T vec<1>[0] vec<0>[]]"), "; |:table T\n"
                                                                             "    .BYTE $0A\n"
                                                                             "; the next row is not the table's\n"
                                                                             "    .BYTE $02 ; |:ignore\n"
                                                                             "\n"
                                                                             "    .BYTE $0B\n"
                                                                             "; |:endtable\n");
    // A single value also skips the ignored row and lands on the next one, written as decimal 12
    // like the 1 it replaces.
    w.set(0, {0x0C});
    EXPECT_EQ(
        w.write("lut_V:\n; note\n  .BYTE 1 ; |:ignore\n  .BYTE 2\n", "map<0>{}", "vec<1>[6 lut_V vec<1>[0] vec<0>[]]"),
        "lut_V:\n; note\n  .BYTE 1 ; |:ignore\n  .BYTE 12\n");
}

// A marker line that is itself a row belongs to the table for the reader and the writer alike.
TEST(AsmWrite, AMarkerRowBelongsToItsTable)
{
    const std::string source = "  .BYTE $01, $02 ; |:table T1\n  .BYTE $03\n; |:endtable\n";
    const std::string payload = "vec<1>[3 T1 vec<1>[0] vec<0>[]]";
    Writer w;
    write_file(w.path, source);
    read_assembly_data(w.path, "map<0>{}", payload, w.image.data(), w.image.size());
    // The zero in fourth place shows that the read ended at the marker after three bytes.
    EXPECT_EQ(std::vector<std::uint8_t>(w.image.begin(), w.image.begin() + 4), std::vector<std::uint8_t>({1, 2, 3, 0}));
    w.set(0, {7, 8, 9});
    EXPECT_EQ(w.write(source, "map<0>{}", payload), "  .BYTE $07, $08 ; |:table T1\n  .BYTE $09\n; |:endtable\n");
}

TEST(AsmWrite, FailuresLeaveTheSourceUnchanged)
{
    // HP is the first line, and in the payloads that pair it with a bad mapping its own entry is
    // good. The write could change that line before it meets the error, so an unchanged source
    // means nothing was saved halfway.
    const std::string source = "  LDA #1 ; |:opval HP\n  JSR x ; |:dlg HP\nlut_L:\n  .BYTE $01, $02\n  .BYTE ; none\n";
    struct Case {
        std::string payload, expected_what;
    } cases[] = {
        {"vec<2>[1 HP vec<1>[0] vec<0>[], 1 GONE vec<1>[0] vec<0>[]]",
         "failed while reading to find a match for 1 of the 2 mapping(s):\n - GONE (type 1)"},
        {"vec<2>[1 HP vec<1>[0] vec<0>[], 4 lut_L vec<0>[] vec<0>[]]",
         "do_table_save expects the mapping 'lut_L 'to have at least one offset"},
        {"vec<2>[1 HP vec<1>[0] vec<0>[], 6 lut_L vec<0>[] vec<0>[]]",
         "do_table_save expects the mapping 'lut_L 'to have at least one offset"},
        {"vec<2>[1 HP vec<1>[0] vec<0>[], 4 lut_L vec<1>[63] vec<0>[]]",
         "can't read 1 bytes at offset 64 of a ROM image of 64 bytes"},
        {"vec<1>[1 HP vec<0>[] vec<0>[]]", "mapping 'HP' has no offset to take its value from"},
        {"vec<1>[1 HP vec<1>[64] vec<0>[]]",
         "the offset 64 of mapping 'HP' lies beyond the end of the ROM image of 64 bytes"},
        {"vec<1>[5 HP vec<1>[0] vec<0>[]]", "mapping HP has unsupported type 5"},
        {"vec<2>[1 HP vec<1>[0] vec<0>[], 4 lut_L vec<1>[0] vec<0>[]]",
         "unable to find any data on datarow line:   .BYTE ; none"},
    };
    for (const auto& c : cases) {
        Writer w;
        EXPECT_EQ(w.failure(source, "map<0>{}", c.payload), c.expected_what) << c.payload;
    }
    Writer w;
    // The payload lacks its last closing bracket, so it is refused as malformed before the places
    // matter.
    EXPECT_EQ(w.failure(source, "map<0>{}", "vec<1>[1 HP vec<1>[0] vec<0>[]"), "bad closing body symbol");
    // Values without a separator: written in another length they would read back as other values.
    for (const std::string row : {"  .BYTE 14, %00001907", "  .BYTE 12AB"}) {
        Writer v;
        EXPECT_EQ(v.failure("lut_L:\n" + row + "\n", "map<0>{}", "vec<1>[4 lut_L vec<1>[0] vec<0>[]]"),
                  v.path + " line 2: can't read or write \"" + row +
                      "\" as the assembler builds it: values that run together")
            << row;
    }
}

// A line whose rewrite would read back as other values, or as another kind of line, fails the save.
TEST(AsmWrite, RewritesThatWouldReadOtherwiseAreRefused)
{
    // In the fourth case the code holds BNE twice. Swapping one leaves both texts on the line,
    // which reads as 0, not as the wanted 1. In the last case the new text would turn an
    // instruction into a data row.
    struct Case {
        std::string source, varmap, payload;
        std::uint8_t value;
        std::string expected_what;
    } cases[] = {
        // "%2165" reads as 2165 after a stray '%'; 1 written there would read as binary. Such lines
        // are not read as the assembler reads them, so they are refused before any rewrite.
        {"lut_L:\n  .BYTE %2165\n", "map<0>{}", "vec<1>[4 lut_L vec<1>[0] vec<0>[]]", 1,
         " line 2: can't read or write \"  .BYTE %2165\" as the assembler builds it: "
         "a value the library does not read among the values"},
        {"  CMP #35x ; |:opval HP\n", "map<1>{HP_START=35}", "vec<1>[1 HP vec<1>[0] vec<1>[HP_START]]", 35,
         " line 1: can't read or write \"  CMP #35x ; |:opval HP\" as the assembler builds it: "
         "a value the library does not read in the operand"},
        {"  D ITEM: ; |:opval HP\n", "map<1>{ITEM=4}", "vec<1>[1 HP vec<1>[0] vec<0>[]]", 4,
         " line 1: can't read or write \"  D ITEM: ; |:opval HP\" as the assembler builds it: "
         "an operand that is not immediate (#), whose new value could change the instruction's length"},
        {"    BNE x BNE ; |:cond FLAG ?\"BEQ\":\"BNE\"\n", "map<0>{}", "vec<1>[2 FLAG vec<1>[0] vec<0>[]]", 1,
         "can't rewrite the condition in \"    BNE x BNE \" so that it reads back as 1"},
        {"    BNE x ; |:cond FLAG ?\".BYTE\":\"BNE\"\n", "map<0>{}", "vec<1>[2 FLAG vec<1>[0] vec<0>[]]", 1,
         "can't rewrite the line \"    BNE x ; |:cond FLAG ?\".BYTE\":\"BNE\"\" without changing how it reads: "
         "\"    .BYTE x ; |:cond FLAG ?\".BYTE\":\"BNE\"\""},
    };
    for (const auto& c : cases) {
        // Each case has its own scratch folder, so the path can't be part of the table and is
        // added below.
        Writer w;
        w.set(0, {c.value});
        // A refused line is named with the source's path.
        const std::string expected = c.expected_what.starts_with(" line ") ? w.path + c.expected_what : c.expected_what;
        EXPECT_EQ(w.failure(c.source, c.varmap, c.payload), expected) << c.source;
    }
}

TEST(AsmWrite, MissingSourceIsRefused)
{
    Writer w;
    testing::internal::CaptureStderr();
    try {
        // The mapping list is empty, yet the missing file is an error here; the reader accepts the
        // same pair without a word.
        write_assembly_data(w.path, "map<0>{}", "vec<0>[]", w.image.data(), w.image.size());
        ADD_FAILURE();
    } catch (const std::runtime_error& e) {
        EXPECT_EQ(std::string(e.what()), "unable to open the input assembly file " + w.path);
    }
    testing::internal::GetCapturedStderr();
    // The refusal must come without leaving a work file beside the missing source.
    EXPECT_FALSE(fs::exists(w.path + ".new"));
}

// A source that may not be replaced (read-only) stays as it was, and its work file is removed.
TEST(AsmWrite, AFailedMoveKeepsTheSourceAndLeavesNoWorkFile)
{
    Writer w;
    // 9 differs from the 1 in the source, so a write that did get through would be visible in the
    // comparison at the end.
    w.set(0, {9});
    const std::string source = "  LDA #1 ; |:opval HP\n";
    // Stored before the chmod, because mode 0444 takes away the owner's right to write.
    write_file(w.path, source);
    ::chmod(w.path.c_str(), 0444);
    testing::internal::CaptureStderr();
    try {
        write_assembly_data(w.path, "map<0>{}", "vec<1>[1 HP vec<1>[0] vec<0>[]]", w.image.data(), w.image.size());
        ADD_FAILURE() << "no exception";
    } catch (const std::ios_base::failure& e) {
        // An ios_base::failure is a system_error, so its text ends with the message of the error
        // code. That last part is the standard library's wording and can differ between libraries.
        EXPECT_STREQ(e.what(), "Can't save inline assembly changes: unable to overwrite the project assembly with the "
                               "working temp file.: iostream stream error");
    }
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(read_file(w.path), source);
    struct stat st {};
    // lstat doesn't follow links, so even a dangling link of that name would count as a leftover.
    EXPECT_NE(::lstat((w.path + ".new").c_str(), &st), 0) << "no work file is left";
}

TEST(AsmWrite, TheNewSourceKeepsThePermissions)
{
    Writer w;
    w.set(0, {9});
    write_file(w.path, "  LDA #1 ; |:opval HP\n");
    ::chmod(w.path.c_str(), 0640);
    // Calls run and not write, so that between chmod and stat the library alone touches the file.
    w.run("map<0>{}", "vec<1>[1 HP vec<1>[0] vec<0>[]]");
    struct stat st {};
    // Fatal on failure, since the mode compared next would otherwise be the zeroed one of st.
    ASSERT_EQ(::stat(w.path.c_str(), &st), 0);
    // The mask keeps the permission bits and drops the file type, which st_mode also holds.
    EXPECT_EQ(st.st_mode & 07777, 0640u);
    EXPECT_EQ(read_file(w.path), "  LDA #9 ; |:opval HP\n");
}

TEST(AsmWrite, VeryLongLinesAreCopiedAndRewritten)
{
    const std::string long_comment = "; " + std::string(200000, 'x');
    std::string row = "  .BYTE $00";
    // Each round adds five characters, which makes one line of about 200000 characters with tens
    // of thousands of entries.
    while (row.size() < 200000)
        row += ", $00";
    // The prefix has 8 characters and n entries take 5n - 2, because the first has no comma and
    // space. The division rounds down to n - 1, so this is one less than the number of entries:
    // 200001 characters give 39998 for 39999 entries.
    const std::size_t values = (row.size() - 8) / 5;
    // The extra byte belongs to the last entry, which the loop leaves at 0. Without it the row
    // would need a byte past the end of the image.
    Writer w(values + 1);
    for (std::size_t i = 0; i < values; ++i)
        w.image[i] = static_cast<std::uint8_t>(i);
    // The long comments stand before and after the table, and the last one has no line break, so
    // both copied and rewritten lines are put to the test.
    const std::string source = long_comment + "\nlut_Long:\n" + row + "\n" + long_comment;
    const std::string result = w.write(source, "map<0>{}", "vec<1>[4 lut_Long vec<1>[0] vec<0>[]]");
    // Each entry stays a dollar sign with two digits, so the length may not change.
    ASSERT_EQ(result.size(), source.size());
    EXPECT_EQ(result.substr(0, long_comment.size() + 1), long_comment + "\n");
    EXPECT_NE(result.find(".BYTE $00, $01, $02, $03"), std::string::npos);
    EXPECT_TRUE(result.ends_with(long_comment));
}

TEST(AsmValueTexts, NumbersInTheSourcesNotation)
{
    using namespace std_assembly::shared;
    struct Case {
        std::int64_t value;
        // The width counts bytes and sets the least number of digits: two per byte in hex, eight
        // in binary. 5 at width 3 becomes $000005, while 300 at width 1 keeps its nine binary
        // digits instead of being cut. The sign goes before the prefix, and decimal has no
        // padding.
        int base, width;
        const char* text;
    } cases[] = {{0x1B, 16, 1, "$1B"},     {0x1234, 16, 2, "$1234"},   {5, 16, 3, "$000005"},
                 {-16, 16, 1, "-$10"},     {0x12345, 16, 1, "$12345"}, {5, 2, 1, "%00000101"},
                 {-3, 2, 1, "-%00000011"}, {300, 2, 1, "%100101100"},  {42, 10, 1, "42"},
                 {-7, 10, 1, "-7"}};
    for (const auto& c : cases)
        EXPECT_EQ(int_to_string(c.value, c.base, c.width), c.text) << c.text;
    testing::internal::CaptureStderr();
    EXPECT_THROW(int_to_string(42, 8, 1), std::invalid_argument);
    testing::internal::GetCapturedStderr();

    EXPECT_EQ(get_numeric_base("$0a"), 16);
    EXPECT_EQ(get_numeric_base("%01"), 2);
    EXPECT_EQ(get_numeric_base("7"), 10);
    // An empty text counts as decimal, but a symbol has no base and throws.
    EXPECT_EQ(get_numeric_base(""), 10);
    EXPECT_THROW(get_numeric_base("lut_A"), std::invalid_argument);

    // The second text takes the letter case of the first. Without hex letters, or with mixed case
    // as in 0xAb, the result is upper case; the X of a 0X prefix doesn't count as a letter.
    EXPECT_EQ(match_hex_case("$0a", "$1F"), "$1f");
    EXPECT_EQ(match_hex_case("$10", "$1f"), "$1F");
    EXPECT_EQ(match_hex_case("-0xAb", "$1F"), "$1F");
    EXPECT_EQ(match_hex_case("0Xff", "$1F"), "$1f");
    EXPECT_EQ(match_hex_case("%0101", "%1111"), "%1111");
}
