// The outer surface of the built tidewell.so, called through dlopen as the program calls it:
// the exported names, the version tag, the asm type, the return codes and their messages, and
// the data operations of the prototype's bank 0B.
#include "asm_test_support.h"
#include "tidewell_library.h"

#include <gtest/gtest.h>

#include <array>
#include <map>
#include <set>
#include <sstream>

using namespace asmtest;
using namespace tidewelltest;

namespace {

// Calls the built shared library from outside and checks what a caller can see: return codes,
// message texts, image bytes and rewritten source files. The first tests call the exports
// directly, with hand-made arguments where the exact pointers matter. The TidewellData tests share
// a request, a zeroed image and a captured log; "asmtorom" carries values from the source into the
// image and "romtoasm" carries them back. The last test generates a whole prototype and loads it,
// saves it and loads it again, so a value lost in either direction shows up as a difference
// between two images.
const char* const load_prefix = "In asmff1_load, ";
const char* const save_prefix = "In asmff1_save, ";
// This text follows both prefixes, so a failed save carries it too. The tests compare messages
// letter for letter, so the spelling here has to equal the library's.
const std::string exception_text = "an exception occured while attempting to load assembly data, ";

TEST(TidewellExports, OnlyTheThreeExportsAreVisible)
{
    ScratchFolder dir;
    // The tool's output is read back from tool.log in the folder passed as the second argument.
    ASSERT_EQ(run_tool({"nm", "-D", "--defined-only", TIDEWELL_SO}, dir.path()), 0);
    std::istringstream lines(read_file(dir / "tool.log"));
    std::set<std::string> names;
    for (std::string line; std::getline(lines, line);) {
        std::istringstream fields(line);
        std::string word, last;
        // A line of nm ends with the symbol's name, after its address and type letter, so the last
        // word is the one to keep.
        while (fields >> word)
            last = word;
        if (!last.empty())
            names.insert(last);
    }
    // Comparing whole sets makes an extra exported symbol fail just as a lost one does.
    EXPECT_EQ(names, (std::set<std::string>{"asmff1_getasmtype", "asmff1_load", "asmff1_save"}));
}

TEST(TidewellExports, VersionIsFoundByReadingTheFile)
{
    // Opening at the end lets tellg give the file's size; the read then has to seek back to the
    // start.
    std::ifstream in(TIDEWELL_SO, std::ios::binary | std::ios::ate);
    std::string file(static_cast<std::size_t>(in.tellg()), '\0');
    in.seekg(0);
    in.read(file.data(), static_cast<std::streamsize>(file.size()));
    // The closing NUL belongs to the comparison: without it a file version that merely begins with
    // the expected one would pass.
    const std::string tagged = std::string(TIDEWELL_VERSION_TAG) + TIDEWELL_FILE_VERSION + '\0';
    const std::size_t at = file.find(TIDEWELL_VERSION_TAG);
    ASSERT_NE(at, std::string::npos);
    EXPECT_EQ(file.compare(at, tagged.size(), tagged), 0);
    // A second tag would make a plain search through the file ambiguous, so the search goes on one
    // byte after the first hit and must find nothing.
    EXPECT_EQ(file.find(TIDEWELL_VERSION_TAG, at + 1), std::string::npos);
}

TEST(TidewellExports, AsmType)
{
    Library library;
    char buffer[32];
    // The filler shows which bytes a call has written.
    std::memset(buffer, '#', sizeof buffer);
    EXPECT_EQ(library.getasmtype(nullptr, 64), -1);
    // "quarn-annotated" has 15 characters and needs 16 bytes with its NUL. A size of 15 is one
    // short, so the call returns the size needed and, as the check of buffer[0] shows, writes
    // nothing.
    EXPECT_EQ(library.getasmtype(buffer, 15), 16);
    EXPECT_EQ(library.getasmtype(buffer, 0), 16);
    EXPECT_EQ(buffer[0], '#');
    EXPECT_EQ(library.getasmtype(buffer, 16), 0);
    EXPECT_EQ(std::string(buffer), "quarn-annotated");
    // With a size of 16 the text and its NUL fill indexes 0 to 15; index 16 must still hold the
    // filler.
    EXPECT_EQ(buffer[16], '#');
}

// The codes show the order of the checks: an unknown operation alone would give 4, but a null
// request gives 1 first, and a request without an allocator gives 2.
TEST(TidewellExports, RequestAndAllocatorAreCheckedBeforeTheOperation)
{
    Library library;
    EXPECT_EQ(library.load("asmtorom", nullptr, nullptr, 0), 1);
    EXPECT_EQ(library.save("nonsense", nullptr, nullptr, 0), 1);
    // Value initialisation leaves the allocator null, which is what the two calls below rely on.
    AsmDllRequest req{};
    char sentinel[] = "caller's";
    req.message = sentinel;
    EXPECT_EQ(library.load("nonsense", &req, nullptr, 0), 2);
    EXPECT_EQ(library.save("romtoasm", &req, nullptr, 0), 2);
    // Both sides are pointers, so this compares addresses: the caller's message field has not been
    // replaced.
    EXPECT_EQ(req.message, sentinel);
}

TEST(TidewellExports, UnsupportedOperations)
{
    // Operation names match exactly, so capitals or a trailing blank make a name unknown, and each
    // export refuses the other's operation. A null name is reported like an empty one.
    struct Case {
        Export which;
        const char* op;
        std::string message;
    } cases[] = {
        {Export::load, "romtoasm", std::string(load_prefix) + "can't process unsupported operation 'romtoasm'."},
        {Export::load, "writedialogue",
         std::string(load_prefix) + "can't process unsupported operation 'writedialogue'."},
        {Export::load, "ASMTOROM", std::string(load_prefix) + "can't process unsupported operation 'ASMTOROM'."},
        {Export::load, "asmtorom ", std::string(load_prefix) + "can't process unsupported operation 'asmtorom '."},
        {Export::load, "", std::string(load_prefix) + "can't process unsupported operation ''."},
        {Export::load, nullptr, std::string(load_prefix) + "can't process unsupported operation ''."},
        {Export::save, "asmtorom", std::string(save_prefix) + "can't process unsupported operation 'asmtorom'."},
        {Export::save, "readdialogue",
         std::string(save_prefix) + "can't process unsupported operation 'readdialogue'."},
    };
    for (const auto& c : cases) {
        // A default request is enough here, because the operation is refused before the paths and
        // payload matter.
        const Result r = call(c.which, c.op, Request{});
        EXPECT_EQ(r.code, 4) << c.message;
        EXPECT_EQ(r.message, c.message);
        EXPECT_FALSE(r.response);
    }
}

// Gives each test its own copy of the prototype, a request for bank 0B and an image of zeros.
// gtest builds a new fixture object for every test, so edits to these members do not reach the
// next one.
class TidewellData : public ::testing::Test {
protected:
    void SetUp() override
    {
        copy_prototype(dir.path());
        // The path points into the scratch copy, because "romtoasm" rewrites the source file in
        // place.
        request.asm_path = dir.file("bank_0B.asm");
        request.varmap = proto_varmap;
        request.payload = proto_payload;
        rom.assign(rom_size, 0);
    }

    // Runs one operation on the shared image and keeps what the library printed in `log`, for use
    // in failure texts. Both captures must be ended before the next run, since gtest allows one
    // capturer per stream at a time.
    Result run(Export which, const char* op)
    {
        testing::internal::CaptureStdout();
        testing::internal::CaptureStderr();
        Result r = call(which, op, request, rom.data(), rom.size());
        log = testing::internal::GetCapturedStdout() + testing::internal::GetCapturedStderr();
        return r;
    }

    ScratchFolder dir;
    Request request;
    std::vector<std::uint8_t> rom;
    std::string log;
};

// Fills the request by hand instead of using run(), so that the out fields can start with known
// values and be compared after the call.
TEST_F(TidewellData, AsmToRomFillsTheImageAndLeavesTheOutFields)
{
    Library library;
    AsmDllRequest req{};
    req.allocator = &Allocations::allocate;
    req.varmap = request.varmap.c_str();
    req.payload = request.payload.c_str();
    req.asm_path = request.asm_path.c_str();
    req.dialogue_ini = "";
    char response[] = "response", message[] = "message";
    req.response = response;
    req.response_length = 77;
    req.message = message;
    ASSERT_EQ(library.load("asmtorom", &req, rom.data(), rom.size()), 0);
    EXPECT_EQ(req.response, response);
    EXPECT_EQ(req.response_length, 77u);
    EXPECT_EQ(req.message, message);
    // A successful load has nothing to hand back, so no allocated block may be on record.
    EXPECT_TRUE(Allocations::blocks().empty());

    // Pairs of image offset and the bytes expected from there on. Offset 16 lies far from the
    // others and stands among them, so the offsets need not ascend. Bytes outside these ranges are
    // not checked.
    const std::pair<std::uint32_t, std::vector<std::uint8_t>> expected[] = {
        {180241, {0x0A}},
        {180245, {0x23}},
        {180249, {0x05}},
        {16, {0x00}},
        {180254, {1, 2, 3, 4, 5, 6}},
        {180262, {0x34, 0x12, 0x00, 0x90, 0x10, 0x00}},
        {180268, {0x00, 0x80, 0x0A}},
        {180271, {0x05}},
        {180273, {0x07}},
        {180274, {0x01}},
    };
    for (const auto& [offset, bytes] : expected)
        EXPECT_EQ(std::vector<std::uint8_t>(rom.begin() + offset, rom.begin() + offset + bytes.size()), bytes)
            << offset;
}

TEST_F(TidewellData, RomToAsmWritesTheEditedValues)
{
    // The same ten offsets as in the load test, now holding the values to write. Since no load
    // comes first, everything else in the image is zero.
    const std::pair<std::uint32_t, std::vector<std::uint8_t>> edits[] = {
        {180241, {0x1B}},
        {180245, {0x23}}, // HP_START, unchanged
        {16, {0x01}},
        {180249, {0x06}},
        {180254, {0x0A, 0x0B, 0x0C, 0x0D, 0x0E, 0x0F}},
        {180262, {0xCD, 0xAB, 0x00, 0x90, 0x10, 0x00}},
        {180268, {0x00, 0x90, 0x0B}},
        {180271, {0x08}},
        {180273, {0x09}},
        {180274, {0x02}},
    };
    for (const auto& [offset, bytes] : edits)
        std::copy(bytes.begin(), bytes.end(), rom.begin() + offset);
    const Result r = run(Export::save, "romtoasm");
    ASSERT_EQ(r.code, 0) << (r.message ? *r.message : log);
    EXPECT_FALSE(r.message);
    EXPECT_FALSE(r.response);
    // The whole file is compared, so a changed comment or blank fails as well as a wrong value.
    EXPECT_EQ(read_file(request.asm_path), read_file(data_dir() + "/proto/bank_0B.romtoasm.asm"));
    EXPECT_FALSE(fs::exists(request.asm_path + ".new"));
}

// Runs broken payloads, varmaps and paths through both operations. Each must give code 6 and leave
// image and source as they were.
TEST_F(TidewellData, FailuresGiveCodeSixWithTheExceptionText)
{
    // Taken before the first call, as the reference for the two comparisons at the end.
    const std::string source = read_file(request.asm_path);
    const std::string dlg = "vec<1>[5 DLG_PLACE vec<0>[] vec<0>[]]";
    const std::string missing = dir.file("missing.asm");
    // An empty `what` means that only the start of the message is checked. A missing source gives
    // different texts: the save reports that it can't open the file, the load that its mapping
    // found no match.
    struct Case {
        Export which;
        const char* op;
        std::string asm_path, payload, varmap, what;
    } cases[] = {
        // The dialogue place of a data source is no data place.
        {Export::load, "asmtorom", request.asm_path, dlg, proto_varmap, "mapping DLG_PLACE has unsupported type 5"},
        {Export::save, "romtoasm", request.asm_path, dlg, proto_varmap, "mapping DLG_PLACE has unsupported type 5"},
        {Export::load, "asmtorom", request.asm_path, "vec<1>[0 NOTHING vec<1>[16] vec<0>[]]", proto_varmap, ""},
        {Export::load, "asmtorom", request.asm_path, "payload", proto_varmap, "bad type tag"},
        {Export::save, "romtoasm", request.asm_path, "vec<1>[1 HP_GAIN vec<1>[180241] vec<0>[]", proto_varmap,
         "bad closing body symbol"},
        {Export::load, "asmtorom", request.asm_path, proto_payload, "map<1>{HP_START}", ""},
        {Export::save, "romtoasm", missing, proto_payload, proto_varmap,
         "unable to open the input assembly file " + missing},
        {Export::load, "asmtorom", missing, "vec<1>[1 HP_GAIN vec<1>[180241] vec<0>[]]", proto_varmap,
         "failed while reading to find a match for 1 of the 1 mapping(s):\n - HP_GAIN (type 1)"},
    };
    for (const auto& c : cases) {
        // The request is shared by the rows, so all three fields are set anew each time and
        // nothing carries over from the row before.
        request.asm_path = c.asm_path;
        request.payload = c.payload;
        request.varmap = c.varmap;
        std::fill(rom.begin(), rom.end(), 0xAA);
        const Result r = run(c.which, c.op);
        EXPECT_EQ(r.code, 6) << c.payload;
        // This has to stop the test, because the message is dereferenced below.
        ASSERT_TRUE(r.message) << c.payload;
        const std::string prefix = std::string(c.which == Export::load ? load_prefix : save_prefix) + exception_text;
        EXPECT_EQ(r.message->substr(0, prefix.size()), prefix);
        if (!c.what.empty()) {
            EXPECT_EQ(*r.message, prefix + c.what + ".");
        }
        // The image was filled with 0xAA, so one byte changed to another value makes the count
        // smaller than the size.
        EXPECT_EQ(std::count(rom.begin(), rom.end(), 0xAA), static_cast<long>(rom.size())) << "image changed";
    }
    EXPECT_EQ(read_file(data_dir() + "/proto/bank_0B.asm"), source);
    // By now request.asm_path holds the missing path of the last row, so the copy is named afresh.
    EXPECT_EQ(read_file(dir.file("bank_0B.asm")), source);
}

// The null image comes with a size of 100, so the size alone must not make it acceptable. run()
// can't be used, as it passes the fixture's own image.
TEST_F(TidewellData, MissingImageIsRefused)
{
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    const Result load = call(Export::load, "asmtorom", request, nullptr, 100);
    const Result save = call(Export::save, "romtoasm", request, nullptr, 100);
    testing::internal::GetCapturedStdout();
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(load.code, 6);
    EXPECT_EQ(save.code, 6);
    EXPECT_EQ(load.message, std::string(load_prefix) + exception_text + "the ROM image is missing.");
}

// With an allocator that throws or returns null there is no memory for a message. The return code
// must still arrive: 6 for the unreadable payload, 4 for the unknown operation.
TEST_F(TidewellData, AFailingAllocatorLeavesOnlyTheCode)
{
    for (asmdll_allocator_fn allocator : {&Allocations::throwing, &Allocations::null}) {
        request.allocator = allocator;
        request.payload = "payload";
        Result r = run(Export::load, "asmtorom");
        EXPECT_EQ(r.code, 6);
        EXPECT_FALSE(r.message);
        r = run(Export::save, "bogus");
        EXPECT_EQ(r.code, 4);
        EXPECT_FALSE(r.message);
    }
}

} // namespace

namespace {

// The generated prototype through the exports: every file's mapping list read into a ROM image and
// written back unchanged, and its refused dialogue place.
TEST(TidewellPrototype, EveryFileReadsAndWritesBack)
{
    ScratchFolder dir;
    const std::string out = dir.file("out");
    // The fixed seed makes the generator's input the same on each run; its log is added to the
    // failure text.
    ASSERT_EQ(
        run_tool({TOLVANE_PYTHON, TOLVANE_FIXTUREGEN, "asm", "--out", out, "--seed", "2", "--no-zip"}, dir.path()), 0)
        << read_file(dir / "tool.log");
    fs::create_directory(dir / "expect");
    // Run in a folder of its own, so that its tool.log, which is parsed below, is separate from
    // the generator's.
    ASSERT_EQ(run_tool({TOLVANE_PYTHON, data_dir() + "/../expect_lines.py", out + "/expect.json"}, dir / "expect"), 0);
    std::string varmap;
    std::map<std::string, std::string> payloads;
    std::vector<std::pair<std::uint32_t, std::string>> bytes; // offset, expected bytes (hex)
    std::vector<std::array<std::string, 3>> refused;
    std::istringstream lines(read_file(dir / "expect/tool.log"));
    for (std::string line; std::getline(lines, line);) {
        std::vector<std::string> f;
        std::istringstream fields(line);
        for (std::string field; std::getline(fields, field, '\t');)
            f.push_back(field);
        // The first field tells the kind of line: V carries the varmap, F a file and its payload,
        // D a file, a mapping and the reason for its refusal, P a list of offsets and the bytes
        // expected there.
        if (f[0] == "V")
            varmap = f[1];
        else if (f[0] == "F")
            payloads[f[1]] = f[2];
        else if (f[0] == "D")
            refused.push_back({f[1], f[2], f[3]});
        else if (f[0] == "P") {
            // One P line can name several offsets for the same bytes: "16,32" with "0A0B" gives
            // two entries, one for 16 and one for 32.
            std::istringstream offsets(f[4]);
            for (std::string o; std::getline(offsets, o, ',');)
                bytes.emplace_back(static_cast<std::uint32_t>(std::stoul(o)), f[5]);
        }
    }
    // With empty lists the loops below would pass without checking anything.
    ASSERT_FALSE(payloads.empty());
    ASSERT_FALSE(refused.empty());

    // Drops the library's output and takes the image as a parameter, because two images are in
    // use.
    auto quiet_call = [](Export which, const char* op, const Request& r, std::vector<std::uint8_t>& image) {
        testing::internal::CaptureStdout();
        testing::internal::CaptureStderr();
        Result result = call(which, op, r, image.data(), image.size());
        testing::internal::GetCapturedStdout();
        testing::internal::GetCapturedStderr();
        return result;
    };
    auto request = [&](const std::string& file, const std::string& payload) {
        Request r;
        r.asm_path = out + "/asm/" + file;
        r.varmap = varmap;
        r.payload = payload;
        return r;
    };
    // Read, written back, read again: the same image.
    std::vector<std::uint8_t> rom(rom_size, 0), again(rom_size, 0);
    // The files are loaded into one image, and the loads finish before the first save, so the
    // saves write from a complete image.
    for (const auto& [file, payload] : payloads) {
        const Result load = quiet_call(Export::load, "asmtorom", request(file, payload), rom);
        EXPECT_EQ(load.code, 0) << file << ": " << load.message.value_or("");
    }
    for (const auto& [file, payload] : payloads) {
        const Result save = quiet_call(Export::save, "romtoasm", request(file, payload), rom);
        EXPECT_EQ(save.code, 0) << file << ": " << save.message.value_or("");
    }
    // Reads the rewritten sources into the second image, which is still zero; a value that the
    // save garbled would differ from `rom`.
    for (const auto& [file, payload] : payloads)
        EXPECT_EQ(quiet_call(Export::load, "asmtorom", request(file, payload), again).code, 0) << file;
    EXPECT_TRUE(again == rom);
    for (const auto& [file, mapping, reason] : refused) {
        // The refused mapping comes bare, so it is wrapped here as a list of one.
        const Result load = quiet_call(Export::load, "asmtorom", request(file, "vec<1>[" + mapping + "]"), again);
        EXPECT_EQ(load.code, 6);
        EXPECT_EQ(load.message, std::string(load_prefix) + exception_text + reason + ".");
    }
    // Two hex digits make one byte: "0A0B" at offset 16 expects 0x0A in rom[16] for i = 0 and 0x0B
    // in rom[17] for i = 2.
    for (const auto& [offset, hex] : bytes)
        for (std::size_t i = 0; i + 1 < hex.size(); i += 2)
            ASSERT_EQ(rom[offset + i / 2], std::stoul(hex.substr(i, 2), nullptr, 16)) << "offset " << offset;
}

} // namespace
