// Reading game data from annotated sources into a ROM image ("asmtorom").
#include "asm_test_support.h"

#include "asmio/asminline_unusedmappingexception.h"
#include "asmio/data_functions.h"

#include <gtest/gtest.h>

using namespace asmtest;
using quarn_functions::data::read_assembly_data;

namespace {

// Feeds small annotated sources, and one sample bank, to read_assembly_data and checks which image
// bytes change, which exception text comes out and what is printed. A Reader owns the scratch
// folder, the image and the captured output of one read; its read writes the source to a file and
// hands over to read_path, which makes the call. what_of turns an exception into text, so failures
// can be compared like values. The last test calls translate_value directly, without a Reader.
struct Reader {
    ScratchFolder dir;
    std::vector<std::uint8_t> image;
    std::string out, err;

    // The fill is a value that the small sources don't produce, so a byte still holding 0x5A was
    // not written.
    explicit Reader(std::size_t size = 64, std::uint8_t fill = 0x5A) : image(size, fill) {}

    // Reads `source` with the mappings; the diagnostic lines are kept for the test.
    void read(const std::string& source, const std::string& varmap, const std::string& payload)
    {
        write_file(dir.file("bank.asm"), source);
        read_path(dir.file("bank.asm"), varmap, payload);
    }
    void read_path(const std::string& path, const std::string& varmap, const std::string& payload)
    {
        testing::internal::CaptureStdout();
        testing::internal::CaptureStderr();
        // The destructor ends both captures on return and on an exception alike. Without it a
        // throwing read would leave a capture open, which googletest doesn't allow to be started
        // twice, and the tests couldn't look at out after a failure.
        struct Restore {
            Reader& r;
            ~Restore()
            {
                r.out = testing::internal::GetCapturedStdout();
                r.err = testing::internal::GetCapturedStderr();
            }
        } restore{*this};
        read_assembly_data(path, varmap, payload, image.data(), image.size());
    }
};

std::string what_of(const std::function<void()>& f)
{
    try {
        f();
    } catch (const std::exception& e) {
        return e.what();
    }
    // This text matches no expected message, so a call that should have thrown makes the
    // comparison fail.
    return "(no exception)";
}

} // namespace

TEST(AsmRead, PrototypeBankFillsEveryMappedPlace)
{
    Reader r(rom_size, 0);
    // FAST_FLAG is expected to read as 0, which a zeroed image would hide if the place were never
    // filled.
    for (auto& b : r.image)
        b = 0x5A;
    r.read_path(data_dir() + "/proto/bank_0B.asm", proto_varmap, proto_payload);

    std::vector<std::uint8_t> expected(rom_size, 0x5A);
    // Expected bytes are laid over the same background, and the whole images are compared, so a
    // stray write outside the places fails too.
    auto put = [&](std::uint32_t offset, std::vector<std::uint8_t> bytes) {
        std::copy(bytes.begin(), bytes.end(), expected.begin() + offset);
    };
    put(proto_offset("HP_GAIN"), {0x0A});
    put(proto_offset("HP_CMP"), {0x23});
    put(proto_offset("BIN_VAL"), {0x05});
    put(proto_offset("FAST_FLAG"), {0x00});
    put(proto_offset("CLASS_STATS"), {1, 2, 3, 4, 5, 6});
    // Words are stored low byte first: 0x1234 becomes 0x34, 0x12. The three bytes of lut_Far below
    // are 0x0A8000 in the same order.
    put(proto_offset("lut_Words"), {0x34, 0x12, 0x00, 0x90, 0x10, 0x00});
    put(proto_offset("lut_Far"), {0x00, 0x80, 0x0A});
    put(proto_offset("lut_Single"), {0x05});
    put(proto_offset("lut_Inline"), {0x07});
    put(proto_offset("NextLabel"), {0x01});
    EXPECT_EQ(r.image, expected);
}

TEST(AsmRead, CrlfSourceReadsLikeLf)
{
    std::string lf = read_file(data_dir() + "/proto/bank_0B.asm");
    std::string crlf;
    for (char c : lf) {
        // Puts a carriage return before each line feed and leaves the rest of the text alone.
        if (c == '\n')
            crlf += '\r';
        crlf += c;
    }
    Reader a(rom_size), b(rom_size);
    a.read(lf, proto_varmap, proto_payload);
    b.read(crlf, proto_varmap, proto_payload);
    EXPECT_EQ(a.image, b.image);
}

TEST(AsmRead, FailuresLeaveTheCallersImageUnchanged)
{
    const std::string source = "  LDA #$0A ; |:opval HP\n  JSR x ; |:dlg HP\n; |:table T\n  .BYTE 1, 2\n";
    // The image has 64 bytes. Table T has two, so offset 63 would need byte 64, one past the end;
    // the opval at offset 64 starts there.
    struct Case {
        std::string name, varmap, payload, expected_what;
    } cases[] = {
        {"absent mapping", "map<0>{}", "vec<2>[1 HP vec<1>[1] vec<0>[], 1 GONE vec<1>[2] vec<0>[]]",
         "failed while reading to find a match for 1 of the 2 mapping(s):\n - GONE (type 1)"},
        {"rows past the end", "map<0>{}", "vec<2>[1 HP vec<1>[1] vec<0>[], 3 T vec<1>[63] vec<0>[]]",
         "overwrite extends past the bounds of the vector"},
        {"opval past the end", "map<0>{}", "vec<1>[1 HP vec<1>[64] vec<0>[]]",
         "overwrite extends past the bounds of the vector"},
        {"bad payload", "map<0>{}", "vec<1>[1 HP vec<1>[1] vec<0>[]", "bad closing body symbol"},
        {"bad varmap", "map<1>{K 1}", "vec<1>[1 HP vec<1>[1] vec<0>[]]",
         "missing equal sign between key and value at position 11"},
        {"dlg mapping", "map<0>{}", "vec<1>[5 HP vec<0>[] vec<0>[]]", "mapping HP has unsupported type 5"},
        {"empty list", "map<0>{}", "vec<0>[]", "mappings cannot be empty when calling find_first_mapping"},
    };
    for (const auto& c : cases) {
        Reader r;
        // In the first two cases the HP mapping is good and comes before the bad one, so an
        // unchanged image shows that a partly successful read hands nothing over.
        const auto before = r.image;
        EXPECT_EQ(what_of([&] { r.read(source, c.varmap, c.payload); }), c.expected_what) << c.name;
        EXPECT_EQ(r.image, before) << c.name;
    }
}

TEST(AsmRead, MissingSymbolFailsWithItsName)
{
    Reader r;
    // The row starts with a good number, yet the missing symbol after it fails the whole read.
    EXPECT_EQ(what_of([&] {
                  r.read("lut_X:\n  .WORD $1234, MISSING_SYM\n", "map<1>{OTHER=1}",
                         "vec<1>[4 lut_X vec<1>[0] vec<0>[]]");
              }),
              "'MISSING_SYM' not found in the assembly varmap.");
    // A value in the 0x form is two values for the patterns; it is refused before either is read.
    EXPECT_EQ(
        what_of([&] { r.read("lut_X:\n  .BYTE 0x1F\n", "map<1>{OTHER=1}", "vec<1>[4 lut_X vec<1>[0] vec<0>[]]"); }),
        r.dir.file("bank.asm") +
            " line 2: can't read or write \"  .BYTE 0x1F\" as the assembler builds it: values that run together");
}

TEST(AsmRead, CondReadsWhichTextTheCodeHolds)
{
    // The first text of the cond reads as 1, the second as 0 and neither as 255. The last line
    // holds both texts and reads as 0.
    const char* codes[] = {"    BNE @skip", "    BEQ @skip", "    JMP @skip", "    BEQ BNE"};
    const std::uint8_t values[] = {0, 1, 255, 0};
    for (int i = 0; i < 4; ++i) {
        Reader r;
        r.read(std::string(codes[i]) + " ; |:cond FLAG ?\"BEQ\":\"BNE\"\n", "map<0>{}",
               "vec<1>[2 FLAG vec<2>[3, 9] vec<0>[]]");
        // The mapping lists two offsets, and both must receive the value.
        EXPECT_EQ(r.image[3], values[i]) << codes[i];
        EXPECT_EQ(r.image[9], values[i]) << codes[i];
    }
}

TEST(AsmRead, TablesAndLabelsEndWhereTheSourceSays)
{
    // T skips the ignored row and the LDA line, takes 2 and 3, then 0x0405 as 5, 4, and ends at
    // the label Next. That label's own row counts for Next, which gets 9 and 10 up to lut_V. The
    // end marker right after lut_E keeps 0x33 out.
    const std::string source = "; |:table T\n"
                               "    .BYTE $01 ; |:ignore\n"
                               "    .BYTE $02, 3\n"
                               "    LDA #1\n"
                               "    .WORD $0405\n"
                               "Next: .BYTE 9\n"
                               "    .BYTE 10\n"
                               "lut_V:\n"
                               "    ; first row follows\n"
                               "    .BYTE $05, $06\n"
                               "    .BYTE $07\n"
                               "lut_E:\n"
                               "; |:endtable\n"
                               "    .BYTE $33\n";
    Reader r;
    r.read(source, "map<0>{}",
           "vec<4>[3 T vec<2>[0, 20] vec<0>[], 4 Next vec<1>[10] vec<0>[], 6 lut_V vec<1>[30] vec<0>[], "
           "4 lut_E vec<1>[40] vec<0>[]]");
    const std::vector<std::uint8_t> table = {2, 3, 5, 4};
    // The fifth byte still has its fill, which proves that the table stopped after four.
    EXPECT_EQ(std::vector<std::uint8_t>(r.image.begin(), r.image.begin() + 5),
              std::vector<std::uint8_t>({2, 3, 5, 4, 0x5A}));
    EXPECT_EQ(std::vector<std::uint8_t>(r.image.begin() + 20, r.image.begin() + 24), table);
    EXPECT_EQ(r.image[10], 9);
    EXPECT_EQ(r.image[11], 10);
    EXPECT_EQ(r.image[30], 5);
    // A type 6 mapping takes one value, so $06 on the same row and $07 on the next are left out.
    EXPECT_EQ(r.image[31], 0x5A);
    EXPECT_EQ(r.image[40], 0x5A); // the region of lut_E ends at once
}

TEST(AsmRead, AtableWithoutItsMarkerStopsTheWalk)
{
    Reader r;
    // T1 is asked for as type 3, which needs a table marker, but the source has just a label of
    // that name. The handler can't advance, and the walk throws instead of looping on the line.
    EXPECT_EQ(what_of([&] { r.read("T1: .BYTE 1\n", "map<0>{}", "vec<1>[3 T1 vec<1>[0] vec<0>[]]"); }),
              "process_assembly_source handler must move the file pointer");
    EXPECT_NE(r.out.find("can't find table marker '|:table T1' on line T1: .BYTE 1"), std::string::npos) << r.out;
}

TEST(AsmRead, PlacesInsideARegionAreNeverSeen)
{
    Reader r;
    // The type 4 region of Start runs on to the end of the source, since no label or end marker
    // follows. It takes the HP line with it, and HP counts as unmatched.
    EXPECT_EQ(what_of([&] {
                  r.read("Start:\n  LDA #1 ; |:opval HP\n  RTS\n", "map<0>{}",
                         "vec<2>[4 Start vec<1>[0] vec<0>[], 1 HP vec<1>[1] vec<0>[]]");
              }),
              "failed while reading to find a match for 1 of the 2 mapping(s):\n - HP (type 1)");
}

TEST(AsmRead, LoggedProblemsDoNotFailTheRead)
{
    Reader r;
    // Each place is found but has nothing usable: no operand, no second cond text, and a row
    // without values. The mappings count as matched, so the problems are printed and nothing is
    // thrown.
    r.read("  RTS ; |:opval HP\n"
           "  BNE x ; |:cond C ?\"A\"\n"
           "; |:table T\n"
           "  .BYTE ; nothing here\n",
           "map<0>{}", "vec<3>[1 HP vec<1>[0] vec<0>[], 2 C vec<1>[1] vec<0>[], 3 T vec<1>[2] vec<0>[]]");
    EXPECT_EQ(r.image, std::vector<std::uint8_t>(64, 0x5A));
    EXPECT_NE(r.out.find("quarn_functions::read_opval - no opval matches found"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("no cond matches were found"), std::string::npos);
    EXPECT_NE(r.out.find("no data on datarow   .BYTE ; nothing here"), std::string::npos);
}

TEST(AsmRead, AnUnreadableSourceFailsOnlyWithMappings)
{
    Reader r;
    // With an existing source the same empty list throws, as the "empty list" case shows; with a
    // missing file the read ends quietly.
    r.read_path(r.dir.file("missing.asm"), "map<0>{}", "vec<0>[]");
    EXPECT_EQ(r.image, std::vector<std::uint8_t>(64, 0x5A));
    EXPECT_EQ(what_of([&] { r.read_path(r.dir.file("missing.asm"), "map<0>{}", "vec<1>[1 HP vec<1>[0] vec<0>[]]"); }),
              "failed while reading to find a match for 1 of the 1 mapping(s):\n - HP (type 1)");
}

TEST(AsmValues, TranslatesValueTexts)
{
    const asm_varmap varmap = {{"HP", 35}, {"NEG", -2}};
    struct Case {
        const char* text;
        // Results wrap to 32 bits: $ffffffff becomes -1, and 4294967296, which is 2 to the power
        // 32, becomes 0.
        std::int32_t value;
    } cases[] = {{"$1F", 31}, {"$ffffffff", -1}, {"%101", 5}, {"0x10", 16}, {"42", 42},
                 {"-3", -3},  {"-$10", -16},     {"HP", 35},  {"-HP", -35}, {"4294967296", 0}};
    for (const auto& c : cases)
        EXPECT_EQ(translate_value(c.text, varmap), c.value) << c.text;
    EXPECT_THROW(translate_value("", varmap), std::invalid_argument);
    EXPECT_THROW(translate_value("_under", varmap), std::invalid_argument);
    EXPECT_THROW(translate_value("$", varmap), std::invalid_argument);
    // Twenty digits exceed even 64 bits, so this is a range error and not a wrapped value.
    EXPECT_THROW(translate_value("99999999999999999999", varmap), std::out_of_range);
    // Captured and dropped, so that messages from the two failing lookups don't mix with the test
    // output.
    testing::internal::CaptureStderr();
    EXPECT_THROW(translate_value("MISSING", varmap), std::invalid_argument);
    EXPECT_THROW(translate_value("HP", {}), std::invalid_argument);
    testing::internal::GetCapturedStderr();
}
