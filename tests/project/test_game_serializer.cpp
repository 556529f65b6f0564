// The storage bridge over the generated assembly project and the real tidewell.so: binary
// includes, inline places and talk handlers moved both ways, the talk data rebuilt in the image,
// and edits that survive a build with the real ca65/ld65.
#include "project_fixture.h"
#include "tests/asmio/asm_test_support.h"

#include "core/container_text.h"
#include "core/expression_evaluator.h"
#include "core/ini_functions.h"
#include "core/io_functions.h"
#include "core/string_functions.h"
#include "project/AppSettingsCore.h"
#include "project/GameSerializer.h"
#include "project/LibraryTrust.h"
#include "project/VarnholdProject.h"
#include "project/asmdll_impl.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using asmtest::read_file;
using asmtest::run_tool;
using asmtest::ScratchFolder;
using Bytes = std::vector<unsigned char>;

// Turns two digits into one byte, so "0A42" gives 0x0A, 0x42. A single digit left at the end is
// ignored, empty text gives no bytes, and text that is not hexadecimal makes stoul throw.
Bytes HexBytes(const std::string& hex)
{
    Bytes bytes;
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2)
        bytes.push_back(static_cast<unsigned char>(std::stoul(hex.substr(i, 2), nullptr, 16)));
    return bytes;
}

Bytes FileBytes(const fs::path& path)
{
    const std::string text = read_file(path);
    return Bytes(text.begin(), text.end());
}

// Gives an empty result when the range does not fit, so a comparison with expected bytes fails in
// the test instead of reading past the vector.
Bytes Slice(const Bytes& bytes, std::size_t offset, std::size_t count)
{
    if (offset + count > bytes.size())
        return {};
    return Bytes(bytes.begin() + static_cast<std::ptrdiff_t>(offset),
                 bytes.begin() + static_cast<std::ptrdiff_t>(offset + count));
}

// Reads a container from its text form; the spec names the delimiters and has to suit the
// container, map_delimiters for maps and vector_delimiters for vectors.
template <class Container>
Container Parse(const std::string& text, const char* spec)
{
    Container c;
    std::istringstream in(text);
    read_delimited(in, c, spec);
    return c;
}

// One inline value and the image offsets it is loaded to. The three byte runs belong to different
// moments: read is expected after a load, image is what a test puts into the ROM before saving,
// and rebuilt is expected in the ROM assembled afterwards.
struct Place {
    std::string file, name;
    std::vector<std::size_t> offsets;
    Bytes read, image, rebuilt;
};

// One element of a talk handler, with the image offset of its value, the value as text and the
// byte expected at that offset.
struct Element {
    std::size_t offset;
    std::string type, value;
    int byte;
};

// What the generator says, read once for the whole program.
struct Expectations {
    // Owns the generated folder, so the path from demo() is good only as long as this object
    // lives.
    std::unique_ptr<ScratchFolder> dir;
    std::map<std::string, int> varmap;
    std::vector<std::tuple<std::string, std::size_t, std::size_t>> includes;
    std::map<std::string, std::string> payloads;
    std::vector<Place> places;
    std::string talk_file, talk_label;
    std::size_t table = 0, adder = 0;
    std::vector<std::pair<std::string, int>> entries; // name, bank address (-1: no handler)
    std::vector<Element> elements;
    std::vector<std::string> read_names, write_names;
    GameSerializer::TalkHandlers read_handlers, write_handlers;
    std::vector<std::pair<std::size_t, int>> rebuilt_talk_bytes;
    std::size_t rebuilt_table_offset = 0;
    Bytes rebuilt_table;

    fs::path demo() const { return *dir / "demo/DemoAsm"; }
};

// Null until the whole suite setup has succeeded. The tests share this one object and only read
// from it.
Expectations* g_expect = nullptr;

// The generator runs once for the suite, but every test works on its own copy of the demo project,
// so saves and builds in one test cannot reach another.
class Bridge : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // Held locally until the end because a failing ASSERT returns from this function at once.
        // g_expect then stays null, and SetUp reports that for each test.
        auto e = std::make_unique<Expectations>();
        e->dir = std::make_unique<ScratchFolder>();
        const fs::path root = e->dir->path();
        fs::create_directories(root / "gen");
        fs::create_directories(root / "flat");
        // Both generator runs use seed 3, since the demo project and the expectations must
        // describe the same data.
        const std::string python = TOLVANE_PYTHON, gen = TOLVANE_FIXTUREGEN;
        ASSERT_EQ(run_tool({python, gen, "demo", "--out", (root / "demo").string(), "--seed", "3"}, root / "gen"), 0)
            << read_file(root / "gen/tool.log");
        ASSERT_EQ(
            run_tool({python, gen, "asm", "--out", (root / "asm").string(), "--seed", "3", "--no-zip"}, root / "gen"),
            0)
            << read_file(root / "gen/tool.log");
        // Runs in a folder of its own because its tool.log is not just a log: the script's output
        // is parsed below as the list of expectations.
        ASSERT_EQ(run_tool({python, std::string(TOLVANE_SOURCE_DIR) + "/tests/project/bridge_expect.py",
                            (root / "asm/expect.json").string()},
                           root / "flat"),
                  0)
            << read_file(root / "flat/tool.log");
        std::istringstream lines(read_file(root / "flat/tool.log"));
        for (std::string line; std::getline(lines, line);) {
            // A line is one record with tab-separated fields, and the first field selects its
            // kind. A line with the fields E, 300, hcitem, 5, 5 becomes an element at offset 300
            // with value "5" and byte 5. Unknown kinds are skipped.
            const auto f = Strings::Split(line, "\t");
            const std::string& k = f[0];
            if (k == "V")
                e->varmap = Parse<std::map<std::string, int>>(f[1], map_delimiters);
            else if (k == "I")
                e->includes.emplace_back(f[1], std::stoul(f[2]), std::stoul(f[3]));
            else if (k == "F")
                e->payloads[f[1]] = f[2];
            else if (k == "P") {
                // The offsets in field 3 are separated by commas, so "16,32" gives a place with
                // two offsets; fields 4 to 6 are the hex runs in the order read, image, rebuilt.
                Place p{f[1], f[2], {}, HexBytes(f[4]), HexBytes(f[5]), HexBytes(f[6])};
                for (const auto& o : Strings::Split(f[3], ","))
                    p.offsets.push_back(std::stoul(o));
                e->places.push_back(std::move(p));
            } else if (k == "L") {
                e->talk_file = f[1];
                e->talk_label = f[2];
                e->table = std::stoul(f[3]);
                e->adder = std::stoul(f[4]);
            } else if (k == "N")
                e->entries.emplace_back(f[2], std::stoi(f[3]));
            else if (k == "E")
                e->elements.push_back({std::stoul(f[1]), f[2], f[3], std::stoi(f[4])});
            else if (k == "R") {
                e->read_names = Parse<std::vector<std::string>>(f[1], vector_delimiters);
                e->read_handlers = Parse<GameSerializer::TalkHandlers>(f[2], map_delimiters);
            } else if (k == "W") {
                // Names and handlers sit one field later here than in an R record.
                e->write_names = Parse<std::vector<std::string>>(f[2], vector_delimiters);
                e->write_handlers = Parse<GameSerializer::TalkHandlers>(f[3], map_delimiters);
            } else if (k == "B")
                e->rebuilt_talk_bytes.emplace_back(std::stoul(f[1]), std::stoi(f[2]));
            else if (k == "T") {
                e->rebuilt_table_offset = std::stoul(f[1]);
                e->rebuilt_table = HexBytes(f[2]);
            }
        }
        // Without these two checks, the loops over places and includes would pass on empty lists
        // without testing anything, and front() would have no element to return.
        ASSERT_FALSE(e->places.empty());
        ASSERT_FALSE(e->includes.empty());
        g_expect = e.release();
    }
    static void TearDownTestSuite()
    {
        // Harmless when the setup failed, as deleting a null pointer does nothing.
        delete g_expect;
        g_expect = nullptr;
    }

    void SetUp() override
    {
        ASSERT_NE(g_expect, nullptr);
        LibraryTrust::SetConfirmation([](const std::string&) { return false; }); // the real library needs no question
        fs::copy(g_expect->demo(), work / "DemoAsm", fs::copy_options::recursive);
        const auto loaded = project.LoadProject(work / "DemoAsm/DemoAsm.do1asm");
        ASSERT_TRUE(loaded.success) << loaded.value;
        ASSERT_TRUE(project.LoadRomSize().success);
        // The image is cleared and not filled from the ROM file, so whatever a test finds in it
        // was put there by that test's own loads. The symbols are loaded last, from the project
        // opened above.
        ASSERT_TRUE(project.ClearROM());
        ASSERT_TRUE(project.LoadVariablesAndConstants(nullptr));
        // Collects the messages instead of showing them. The handler keeps a pointer to this
        // fixture, so it must be removed before the fixture goes.
        asmdll_impl::SetMessageHandler([this](const std::string& text) { shown.push_back(text); });
    }
    // Both hooks are set through static calls and would outlast the test, so they are reset here.
    // A message left in the list fails the test; a test that expects one has to clear the list
    // itself.
    void TearDown() override
    {
        LibraryTrust::SetConfirmation(nullptr);
        asmdll_impl::SetMessageHandler(nullptr);
        EXPECT_TRUE(shown.empty()) << shown.front();
    }

    fs::path asm_dir() const { return work / "DemoAsm/asm"; }
    // Reads the ROM file that comes with the demo project, a reference that does not depend on
    // what project.ROM holds.
    Bytes WorkRom() const { return FileBytes(work / "DemoAsm/DemoAsm.work.nes"); }

    // Parses the payload afresh on each call, so a test may change the result without affecting
    // others. A file without a payload makes at() throw.
    std::vector<asm_sourcemapping> Mappings(const std::string& file) const
    {
        return Parse<std::vector<asm_sourcemapping>>(g_expect->payloads.at(file), vector_delimiters);
    }
    void LoadAllInline()
    {
        for (const auto& [file, payload] : g_expect->payloads)
            serializer.LoadInline(file, Mappings(file));
    }

    // Builds the project's sources with the real ca65/ld65 through their build script.
    Bytes Build()
    {
        const int code = Io::RunProgram(asm_dir().string(), "build.sh", "ca65 ld65 do1.nes 262160", 120000);
        EXPECT_EQ(code, 0);
        return FileBytes(asm_dir() / "do1.nes");
    }

    ScratchFolder work;
    CVarnholdProject project;
    GameSerializer serializer{project};
    std::vector<std::string> shown;
};

TEST_F(Bridge, TheSymbolMapIsTheOneTheValuesLetThrough)
{
    // Comparing the whole maps catches a symbol that should have been filtered out as well as one
    // that is missing.
    EXPECT_EQ(project.VariablesAndConstants, g_expect->varmap);
}

TEST_F(Bridge, BinaryIncludesLoadAtTheirOffsetsAndSaveBackByteIdentical)
{
    const Bytes rom = WorkRom();
    std::map<std::string, Bytes> before;
    for (const auto& [file, offset, size] : g_expect->includes) {
        // Keeps the file's bytes before anything is saved, as the save below writes to the same
        // file.
        before[file] = FileBytes(asm_dir() / file);
        ASSERT_EQ(before[file].size(), size) << file;
        serializer.LoadAsmBin(file, static_cast<int>(offset));
        EXPECT_EQ(Slice(project.ROM, offset, size), Slice(rom, offset, size)) << file;
    }
    // Saving starts only after all the includes have been loaded. One that spilled into another's
    // range would therefore change that other file and fail the comparison below.
    for (const auto& [file, offset, size] : g_expect->includes)
        serializer.SaveAsmBin(file, static_cast<int>(offset));
    for (const auto& [file, offset, size] : g_expect->includes)
        EXPECT_EQ(FileBytes(asm_dir() / file), before[file]) << file;
}

TEST_F(Bridge, InlinePlacesReadTheGeneratorsValuesAndSurviveASave)
{
    LoadAllInline();
    for (const Place& p : g_expect->places)
        for (std::size_t offset : p.offsets)
            EXPECT_EQ(Slice(project.ROM, offset, p.read.size()), p.read) << p.file << " " << p.name;

    for (const auto& [file, payload] : g_expect->payloads)
        serializer.SaveInline(file, Mappings(file));
    // Blanks the image so that the second load has to take the values from the saved sources and
    // cannot pass on leftovers of the first.
    ASSERT_TRUE(project.ClearROM());
    LoadAllInline();
    for (const Place& p : g_expect->places)
        for (std::size_t offset : p.offsets)
            EXPECT_EQ(Slice(project.ROM, offset, p.read.size()), p.read) << p.file << " " << p.name;
}

TEST_F(Bridge, EditsSavedThroughTheBridgeShowUpInTheBuiltRom)
{
    // The whole image as a ROM project holds it, then edits: every inline place gets its write
    // case, and the first binary include is changed throughout.
    project.ROM = WorkRom();
    // Only the first offset of a place receives the new bytes, and the built ROM is checked at
    // that same offset.
    for (const Place& p : g_expect->places)
        std::copy(p.image.begin(), p.image.end(), project.ROM.begin() + static_cast<std::ptrdiff_t>(p.offsets.front()));
    const auto& [include, offset, size] = g_expect->includes.front();
    // XOR with 0x5A changes every byte, for example 0x00 to 0x5A and 0xFF to 0xA5, so no byte of
    // the old include can pass for an edited one.
    for (std::size_t i = 0; i < size; ++i)
        project.ROM[offset + i] = static_cast<unsigned char>(project.ROM[offset + i] ^ 0x5A);
    const Bytes edited_include = Slice(project.ROM, offset, size);

    for (const auto& [file, payload] : g_expect->payloads)
        serializer.SaveInline(file, Mappings(file));
    serializer.SaveAsmBin(include, static_cast<int>(offset));

    const Bytes built = Build();
    ASSERT_EQ(built.size(), 262160u);
    // Compares with the separate rebuilt run and not with the bytes put in above, since the
    // expectations list the two separately.
    for (const Place& p : g_expect->places)
        EXPECT_EQ(Slice(built, p.offsets.front(), p.rebuilt.size()), p.rebuilt) << p.file << " " << p.name;
    EXPECT_EQ(Slice(built, offset, size), edited_include);
}

TEST_F(Bridge, TalkHandlersRoundTrip)
{
    const std::string path = (asm_dir() / g_expect->talk_file).string();
    std::vector<std::string> names;
    GameSerializer::TalkHandlers handlers;
    // Fills the two containers passed in. They are used again, still full, for the second load,
    // which must replace their contents and not add to them.
    serializer.LoadDialogue(path, g_expect->talk_label, names, handlers);
    EXPECT_EQ(names, g_expect->read_names);
    EXPECT_EQ(handlers, g_expect->read_handlers);

    serializer.SaveDialogue(path, g_expect->talk_label, g_expect->write_names, g_expect->write_handlers);
    serializer.LoadDialogue(path, g_expect->talk_label, names, handlers);
    EXPECT_EQ(names, g_expect->write_names);
    EXPECT_EQ(handlers, g_expect->write_handlers);

    // Reading the text back shows only that load and save agree. The build shows that the
    // assembler accepts the saved source and produces the expected table and handler bytes.
    const Bytes built = Build();
    EXPECT_EQ(Slice(built, g_expect->rebuilt_table_offset, g_expect->rebuilt_table.size()), g_expect->rebuilt_table);
    for (const auto& [at, byte] : g_expect->rebuilt_talk_bytes)
        EXPECT_EQ(built.at(at), byte) << at;
}

TEST_F(Bridge, TalkDataLoadRebuildsThePointerTableAndTheHandlersValues)
{
    const Bytes rom = WorkRom();
    serializer.LoadTalkDataIntoRom(g_expect->talk_file);
    const std::size_t table = g_expect->table;
    for (std::size_t i = 0; i < g_expect->entries.size(); ++i) {
        const auto& [name, bankaddr] = g_expect->entries[i];
        // -1 would mean an entry without a handler; the loaded table is expected to have a handler
        // for every entry.
        ASSERT_GE(bankaddr, 0) << name;
        // Entries are two bytes wide, so entry 3 lies at table + 6. The word is checked as a
        // number first, then its bytes against the demo's ROM file, which also settles the byte
        // order.
        EXPECT_EQ(project.GetRomWord(static_cast<std::int64_t>(table + 2 * i)), bankaddr) << name;
        EXPECT_EQ(Slice(project.ROM, table + 2 * i, 2), Slice(rom, table + 2 * i, 2)) << name;
    }
    for (const Element& e : g_expect->elements) {
        // Only types starting with "hc" have their value written into the image. At the offsets of
        // the others the cleared image must still be zero.
        if (e.type.compare(0, 2, "hc") != 0) {
            EXPECT_EQ(project.ROM.at(e.offset), 0) << e.offset << " " << e.type;
            continue;
        }
        // A fanfare's value is its flag, not the opcode the ROM holds there.
        const int expected = e.type == "hcfanfare" ? std::stoi(e.value) : e.byte;
        EXPECT_EQ(project.ROM.at(e.offset), expected) << e.offset << " " << e.type;
    }
}

TEST_F(Bridge, TalkDataOutsideTheImageIsRefusedNamingTheHandler)
{
    ::testing::internal::CaptureStderr();
    // 0x4000F is 262159, the last position of a 262160-byte image, so the second byte of the first
    // pointer would fall outside.
    Ini::WriteString(project.ValuesPath, "TALKROUTINEPTRTABLE_OFFSET", "value", "0x4000F");
    try {
        serializer.LoadTalkDataIntoRom(g_expect->talk_file);
        ADD_FAILURE() << "no exception";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("The talk routine pointer of '" + g_expect->entries[0].first + "'"),
                  std::string::npos)
            << e.what();
    }
    // The pointer is refused as a whole, so its first byte, which would have fitted, is not
    // written.
    EXPECT_EQ(project.ROM.back(), 0);

    // With the table back inside the image the pointers pass, and the huge adder now puts the
    // first element's value out of range. Even with a bank address of 0xFFFF the sum is
    // 0x7FFFFFFF, which still fits a signed 32-bit integer.
    Ini::WriteString(project.ValuesPath, "TALKROUTINEPTRTABLE_OFFSET", "value", "0x0");
    Ini::WriteString(project.ValuesPath, "TALKROUTINEPTRTABLE_PTRADD", "value", "0x7FFF0000");
    try {
        serializer.LoadTalkDataIntoRom(g_expect->talk_file);
        ADD_FAILURE() << "no exception";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("The value of elem0 of '"), std::string::npos) << e.what();
    }
    ::testing::internal::GetCapturedStderr();
}

TEST_F(Bridge, AnEmptyDialogueLabelIsRefusedBeforeTheLibraryLoads)
{
    Ini::WriteString(project.DialoguePath, "Label_TalkJumpTable", "value", "");
    // There is no library at this path, so an attempt to load it would fail differently. Getting
    // the message about the label shows that the label is checked first.
    project.AsmDllPath = work / "never.so";
    ::testing::internal::CaptureStderr();
    try {
        serializer.LoadTalkDataIntoRom(g_expect->talk_file);
        ADD_FAILURE() << "no exception";
    } catch (const std::invalid_argument& e) {
        EXPECT_STREQ(e.what(), "can't load dialogue with an empty mapping label");
    }
    const std::string err = ::testing::internal::GetCapturedStderr();
    // The usual "failed due to" report must be absent, as the refusal comes before the part that
    // writes it.
    EXPECT_EQ(err.find("failed due to"), std::string::npos) << err;
}

TEST_F(Bridge, AFailedSaveReachesTheCallerWithTheOperationsText)
{
    std::vector<asm_sourcemapping> mappings = Mappings(g_expect->payloads.begin()->first);
    mappings.front().offsets.clear(); // a write needs an offset: the library fails the call
    const std::string file = g_expect->payloads.begin()->first;
    const Bytes before = FileBytes(asm_dir() / file);
    ::testing::internal::CaptureStderr();
    ::testing::internal::CaptureStdout();
    try {
        serializer.SaveInline(file, mappings);
        ADD_FAILURE() << "no exception";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "the call to save ROM data to assembly source failed");
    }
    ::testing::internal::GetCapturedStdout();
    const std::string err = ::testing::internal::GetCapturedStderr();
    // The library's return code and its own text go to stderr, while the exception carries only
    // the general sentence about the call. Both are checked, because a caller sees just the
    // exception.
    EXPECT_NE(err.find("Operation 'romtoasm' failed with return code 6: Generic/unspecified failure. In asmff1_save, "),
              std::string::npos)
        << err;
    EXPECT_NE(err.find("GameSerializer::SaveInline - ERROR! GameSerializer::SaveInline failed due to an exception: "
                       "the call to save ROM data to assembly source failed"),
              std::string::npos)
        << err;
    // The failure also reached the message handler once. The list is cleared because TearDown
    // fails on any message left in it.
    ASSERT_EQ(shown.size(), 1u);
    shown.clear();
    // A failed save must leave the source file byte for byte as it was.
    EXPECT_EQ(FileBytes(asm_dir() / file), before);
}

// Talk data through a stand-in library whose answer the test writes: elements are found in the
// dialogue ini by their tags, whatever their order.
class TalkData : public ::testing::Test {
protected:
    void SetUp() override
    {
        LibraryTrust::SetConfirmation([](const std::string&) { return true; });
        Fixture::SetProjectKind(project, true, dir.path());
        project.AsmDllPath = FAKE_ASMDLL;
        project.ValuesPath = dir.file("p.values");
        project.DialoguePath = dir.file("p.dialogue");
        project.ROM.assign(0x400, 0);
        // Puts the pointer table at 0x100 and the adder at 0x200. An element's value goes to adder
        // + bank address + element offset, so elem2 of Talk_b lands at 0x200 + 0x10 + 0x03 =
        // 0x213.
        Fixture::WriteText(project.ValuesPath, "[TALKROUTINEPTRTABLE_OFFSET]\nvalue=0x100\ntype=hex16\n"
                                               "[TALKROUTINEPTRTABLE_PTRADD]\nvalue=0x200\ntype=hex16\n"
                                               "[RAM_NAMES]\nvalue=str[]{ ITEM_X }\n");
        // The second field of an element is its offset inside the handler. Talk_a has no section
        // here, which is fine as long as the library reports no handler for it.
        Fixture::WriteText(project.DialoguePath, "[Label_TalkJumpTable]\nvalue=lut_Talk\n"
                                                 "[Talk_b]\nbankaddr=0x10\n"
                                                 "elem0=hcitem|0x01|-1|first\nelem1=text|0x02|1|second\n"
                                                 "elem2=hcitem|0x03|-1|third\n");
        ::mkdir(dir.file("asm").c_str(), 0700);
        Fixture::WriteText(dir.file("asm/constants.inc"), "ITEM_X = $21\n");
        Fixture::WriteText(dir.file("asm/variables.inc"), "");
    }
    // The answer is passed in an environment variable, which belongs to the process and would
    // otherwise still be set for the next test.
    void TearDown() override
    {
        ::unsetenv("FAKE_ASMDLL_RESPONSE");
        LibraryTrust::SetConfirmation(nullptr);
    }
    Fixture::TempFolder dir;
    CVarnholdProject project;
};

TEST_F(TalkData, ElementsAreFoundByTheirTags)
{
    ::setenv("FAKE_ASMDLL_RESPONSE",
             "vec<2>[Talk_a, Talk_b]\nmap<1>{Talk_b=vec<3>[hcitem 8 `elem2` `5` ``, text 8 `elem1` `9` ``, "
             "hcitem 8 `elem0` `ITEM_X` ``]}",
             1);
    // The answer lists elem2 first and elem0 last. Matching by position would put 5 at 0x211 and
    // 0x21 at 0x213, the wrong way round.
    GameSerializer(project).LoadTalkDataIntoRom("bank_0E.asm");
    // The whole image is compared, so this also shows that the text element and Talk_a, which has
    // no handler, write nothing.
    Bytes expected(0x400, 0);
    expected[0x102] = 0x10;               // only Talk_b, the second entry, has a handler
    expected[0x200 + 0x10 + 0x03] = 5;    // elem2 at its own offset
    expected[0x200 + 0x10 + 0x01] = 0x21; // elem0, a symbol
    EXPECT_EQ(project.ROM, expected);
}

TEST_F(TalkData, AZeroBankAddressIsRefused)
{
    ::setenv("FAKE_ASMDLL_RESPONSE", "vec<1>[Talk_c]\nmap<1>{Talk_c=vec<0>[]}", 1);
    // The dialogue ini has no Talk_c section, so no bank address is found for it. That counts as
    // zero and is refused by name, even though the handler has no elements.
    try {
        GameSerializer(project).LoadTalkDataIntoRom("bank_0E.asm");
        ADD_FAILURE() << "no exception";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "Element 'Talk_c' has a zero bankaddr, the element is invalid.");
    }
}

TEST_F(TalkData, HardCodedValuesFromSymbolsAndNumberTexts)
{
    GameSerializer serializer(project);
    // The valuetype is the width in bits: 8 writes one byte, 24 writes three.
    struct Case {
        std::string value;
        int valuetype;
        Bytes bytes;
    };
    const GameSerializer::SymbolMap map = {{"SYM", 0x1234}};
    // "$1F", "0x1F" and "31" are the same number, empty text counts as 0, and "%" starts a binary
    // number. Bytes are stored lowest first: 0x1234 becomes 34 12, -2 in 16 bits is 0xFFFE and
    // becomes FE FF, and a symbol in 32 bits is padded with zeros.
    for (const Case& c : {Case{"$1F", 8, {0x1F}}, Case{"0x1F", 8, {0x1F}}, Case{"31", 8, {0x1F}}, Case{"", 8, {0}},
                          Case{"%00000101", 8, {5}}, Case{"SYM", 16, {0x34, 0x12}}, Case{"-2", 16, {0xFE, 0xFF}},
                          Case{"0x123456", 24, {0x56, 0x34, 0x12}}, Case{"SYM", 32, {0x34, 0x12, 0, 0}}}) {
        // The fill of 0xAA on both sides of offset 2 reveals a write that is wider than the value
        // type.
        project.ROM.assign(8, 0xAA);
        talkelement element{"hcitem", "elem0", c.value, c.valuetype, ""};
        serializer.WriteHcValue(2, map, element);
        Bytes expected(8, 0xAA);
        std::copy(c.bytes.begin(), c.bytes.end(), expected.begin() + 2);
        EXPECT_EQ(project.ROM, expected) << c.value << " " << c.valuetype;
    }
    project.ROM.assign(8, 0xAA);
    ::testing::internal::CaptureStderr();
    // "%2" fails because 2 is not a binary digit.
    EXPECT_THROW(serializer.WriteHcValue(0, map, talkelement{"hcitem", "elem0", "%2", 8, ""}), std::exception);
    // A 16-bit value at offset 7 needs positions 7 and 8, but the image ends at 7.
    EXPECT_THROW(serializer.WriteHcValue(7, map, talkelement{"hcitem", "elem0", "SYM", 16, ""}), std::out_of_range);
    EXPECT_THROW(serializer.WriteHcValue(-1, map, talkelement{"hcitem", "elem0", "1", 8, ""}), std::out_of_range);
    // The widths accepted above are 8, 16, 24 and 32; less than a byte or more than 32 bits is
    // refused.
    for (int width : {0, 4, 40, 64})
        EXPECT_THROW(serializer.WriteHcValue(0, map, talkelement{"hcitem", "elem0", "1", width, ""}),
                     std::runtime_error);
    ::testing::internal::GetCapturedStderr();
    // One check after all the refused calls is enough: if any had written a byte before throwing,
    // the fill would be broken.
    EXPECT_EQ(project.ROM, Bytes(8, 0xAA));
}

} // namespace
