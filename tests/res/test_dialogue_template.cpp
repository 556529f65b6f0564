// The shipped dialogue template against the game's talk routines as the fixture generator records
// them (tools/fixturegen/talkroutines.py): every routine with its bank address, every element with
// its marker type, offset or talk-data byte and width, each operand inside its routine and inside
// bank 0E, and the generated ROM read through the template's coordinates giving the seeded values.
// The generator's annotated source of the same routines, read with the template by the assembly
// source library, gives every routine with every element.
#include "asmio/dialogue_functions.h"
#include "core/dialogue_helpers.h"
#include "core/ini_functions.h"
#include "core/type_support.h"
#include "platform/os/ProcessRunner.h"
#include "tests/support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace {

// The path leads to the template in the source tree itself, so a test that needs a changed one has
// to work on a copy.
const std::string kTemplate = TOLVANE_SOURCE_DIR "/res/templates/Tolvane.dialogue.template";

// The members stand in the order of columns 1 to 8 of an E line, because the loader fills them by
// position. A value of -1 means "none": index for an operand in the code, opcode for no opcode to
// compare, rom_offset for no place in the ROM to read.
struct Element {
    std::string key, type;
    std::uint32_t offset = 0;
    int index = -1, bits = 0, opcode = -1, value = -1;
    long rom_offset = -1;
};

// The position of an element in this list is its number: the tests compare entry n with the key
// that ElementKey builds for n.
struct Routine {
    std::string name;
    int bankaddr = 0, size = 0;
    std::vector<Element> elements;
};

// What the generator wrote: talk.tsv (its layout of the routines) and talk.nes.
struct Layout {
    std::string jump_label, end_marker;
    long ptradd = 0, bank_offset = 0, bank_size = 0;
    std::map<std::string, int> valuetypes;
    std::vector<Routine> routines;
    std::vector<std::tuple<std::string, int, int>> pairs;
    std::vector<std::string> jump_entries;
    std::vector<std::uint8_t> rom;
    std::string source_path, response;
};

// An empty field between two tabs is kept, so later columns do not shift, but a tab at the very
// end adds no field: "E", tab, tab, "x" gives three fields, "E", tab gives one.
std::vector<std::string> Fields(const std::string& line)
{
    std::vector<std::string> out;
    std::stringstream in(line);
    for (std::string f; std::getline(in, f, '\t');)
        out.push_back(f);
    return out;
}

class DialogueTemplate : public ::testing::Test {
protected:
    // Runs the generator once for the whole suite and parses its output into layout_, which the
    // tests then only read. This saves a Python start for each test.
    static void SetUpTestSuite()
    {
        // The folder must live as long as the suite, since the assembly source in it is opened
        // again by later tests through source_path.
        folder_ = std::make_unique<TestSupport::ScratchFolder>("dialogue-template");
        Os::ProcessRequest request;
        request.program = TOLVANE_PYTHON;
        // The seed is fixed, so the runs ask for the same data and a failure can be repeated.
        request.args = {TOLVANE_FIXTUREGEN, "talk", "--out", folder_->path(), "--seed", "1"};
        request.stdout_path = folder_->file("tool.log");
        request.timeout_ms = 120000;
        const Os::ProcessResult result = Os::RunProcess(request);
        // The exit code is looked at last, after it is known that the process started and ended in
        // time. The tool's output went to a file so that it can be shown here.
        ASSERT_TRUE(result.started && !result.timed_out && result.exit_code == 0)
            << TestSupport::ReadText(folder_->file("tool.log"));

        layout_ = std::make_unique<Layout>();
        Layout& l = *layout_;
        std::stringstream tsv(TestSupport::ReadText(folder_->file("talk.tsv")));
        for (std::string line; std::getline(tsv, line);) {
            // The first column gives the kind of line. Numbers are read as decimal: "0x10" would
            // stop at the x and give 0, so the generator has to write plain decimal numbers.
            const auto f = Fields(line);
            if (f[0] == "M") {
                l.jump_label = f[1];
                l.end_marker = f[2];
                l.ptradd = std::stol(f[3]);
                l.bank_offset = std::stol(f[4]);
                l.bank_size = std::stol(f[5]);
            } else if (f[0] == "V") {
                l.valuetypes[f[1]] = std::stoi(f[2]);
            } else if (f[0] == "R") {
                l.routines.push_back({f[1], std::stoi(f[2]), std::stoi(f[3]), {}});
            } else if (f[0] == "E") {
                // An element belongs to the routine read last, so an R line must come before its E
                // lines; with no routine yet, back() would have nothing to return.
                l.routines.back().elements.push_back({f[1], f[2], static_cast<std::uint32_t>(std::stoul(f[3])),
                                                      std::stoi(f[4]), std::stoi(f[5]), std::stoi(f[6]),
                                                      std::stoi(f[7]), std::stol(f[8])});
            } else if (f[0] == "P") {
                l.pairs.emplace_back(f[1], std::stoi(f[2]), std::stoi(f[3]));
            } else if (f[0] == "J") {
                l.jump_entries.push_back(f[2]);
            }
        }
        l.rom = TestSupport::ReadBytes(folder_->file("talk.nes"));
        l.source_path = folder_->file("talk.asm");
        l.response = TestSupport::ReadText(folder_->file("talk.response"));
        // Exact sizes stop the suite on cut or empty output. Without them the loops over the
        // routines would pass with little or nothing to check.
        ASSERT_EQ(l.routines.size(), 42u);
        ASSERT_EQ(l.rom.size(), 262160u);
    }

    // The layout goes first because its source_path points into the folder. Both are released here
    // and not left to the destruction of statics at program end.
    static void TearDownTestSuite()
    {
        layout_.reset();
        folder_.reset();
    }

    // Valid between a successful suite setup and its teardown, as it dereferences the pointer
    // without a check.
    static const Layout& L() { return *layout_; }

    static inline std::unique_ptr<TestSupport::ScratchFolder> folder_;
    static inline std::unique_ptr<Layout> layout_;
};

TEST_F(DialogueTemplate, NamesTheJumpTableAndEndsTheScanAtTheClassChangeLabel)
{
    EXPECT_EQ(Ini::ReadString(kTemplate, "Label_TalkJumpTable", "value", ""), L().jump_label);
    // With its colon: "JSR DoClassChange" inside a routine must not end the scan for handlers.
    EXPECT_EQ(Ini::ReadString(kTemplate, "Label_EndParsingMarker", "value", ""), L().end_marker);
    // The comparison above would also hold if both sides lacked the colon, so the generator's
    // marker is checked on its own.
    EXPECT_EQ(L().end_marker.back(), ':');
}

TEST_F(DialogueTemplate, GivesEveryMarkerTypeItsWidth)
{
    // The loop runs over the generator's types, so a type that only the template has goes
    // unnoticed here. The field valuetype holds a width in bits, which other tests divide by 8 to
    // get bytes.
    for (const auto& [marker, bits] : L().valuetypes) {
        SCOPED_TRACE(marker);
        const valuetype_info info = dialogue_helpers::ReadValuetype(kTemplate, marker);
        EXPECT_EQ(info.valuetype, bits);
        EXPECT_FALSE(info.text.empty());
    }
}

TEST_F(DialogueTemplate, HoldsEveryRoutineInSourceOrderWithItsBankAddress)
{
    std::vector<std::string> sections = Ini::GetSectionNames(kTemplate);
    // These three sections are not routines. Another such section in the template has to be added
    // here, or it is taken for a routine and the comparison fails.
    for (const char* other : {"Label_TalkJumpTable", "Label_EndParsingMarker", "VALUETYPES"})
        sections.erase(std::remove(sections.begin(), sections.end(), other), sections.end());
    std::vector<std::string> expected;
    for (const Routine& r : L().routines)
        expected.push_back(r.name);
    // Comparing whole lists catches a missing, an extra and a misplaced routine at once.
    EXPECT_EQ(sections, expected);

    for (const Routine& r : L().routines) {
        SCOPED_TRACE(r.name);
        EXPECT_EQ(Types::hex_to_int(Ini::ReadString(kTemplate, r.name, "bankaddr", "")), r.bankaddr);
        EXPECT_FALSE(Ini::ReadString(kTemplate, r.name, "desc", "").empty());
    }
    // Every routine the generated jump table uses is one of the template's.
    const std::set<std::string> names(expected.begin(), expected.end());
    // This goes one way: a routine may be in the template without being in the jump table, and an
    // entry may occur there repeatedly.
    for (const std::string& entry : L().jump_entries)
        EXPECT_TRUE(names.count(entry)) << entry;
}

TEST_F(DialogueTemplate, ListsEveryElementWithItsOffsetAndWidthInsideItsRoutineAndBank0E)
{
    const Layout& l = L();
    for (const Routine& r : l.routines) {
        SCOPED_TRACE(r.name);
        std::vector<std::string> keys;
        // A match at position 0 is a prefix test, which passes over keys such as bankaddr and
        // desc.
        for (const std::string& key : Ini::GetSectionKeys(kTemplate, r.name))
            if (key.rfind("elem", 0) == 0)
                keys.push_back(key);
        // Must be fatal, since keys[n] below is indexed up to the length of the generator's list.
        ASSERT_EQ(keys.size(), r.elements.size());
        for (std::size_t n = 0; n < r.elements.size(); ++n) {
            const Element& want = r.elements[n];
            SCOPED_TRACE(want.key);
            EXPECT_EQ(keys[n], dialogue_helpers::ElementKey(static_cast<int>(n))); // elem0, elem1, ... in file order
            const dialogue_element got = dialogue_helpers::ReadElement(kTemplate, r.name, want.key);
            EXPECT_EQ(got.name, want.type);
            EXPECT_EQ(got.offset, want.offset);
            EXPECT_EQ(got.value, want.index);
            EXPECT_FALSE(got.comment.empty());
            const int bits = dialogue_helpers::ReadValuetype(kTemplate, got.name).valuetype;
            EXPECT_EQ(bits, want.bits);
            // Types starting with "hc" are operands inside the routine's code and are placed by
            // offset. The others are placed by an index into the talk data and have offset 0, so
            // an element uses one of the two ways, never both.
            if (got.name.rfind("hc", 0) == 0) {
                EXPECT_EQ(got.value, -1);
                // The sum of bank address, offset and ptradd is the position in the ROM file, the
                // same sum the ROM reading test uses.
                const long first = r.bankaddr + static_cast<long>(got.offset) + l.ptradd;
                const long end = first + bits / 8;
                EXPECT_GE(first, l.bank_offset);
                EXPECT_LE(end, l.bank_offset + l.bank_size);
                // The end is exclusive, so touching the limit is allowed: a 16-bit operand at
                // offset 7 ends at 7 + 2 = 9, which fits a routine of 9 bytes but not one of 8.
                EXPECT_LE(static_cast<long>(got.offset) + bits / 8, r.size) << "operand runs past the routine";
            } else {
                EXPECT_EQ(got.offset, 0u);
                EXPECT_GE(got.value, 0);
                EXPECT_LT(got.value, 4) << "talk data records have four bytes";
            }
        }
    }
}

TEST_F(DialogueTemplate, NamesBothHalvesOfEveryPairedOperand)
{
    // A pair's descriptions say so and name each other ("pair A: tested here, given at elem2"); no other
    // element speaks of a pair.
    std::set<std::pair<std::string, int>> paired;
    // The first pass checks the listed pairs in both directions and collects their halves; the
    // second pass uses that set to check the remaining elements for the opposite.
    for (const auto& [routine, a, b] : L().pairs) {
        SCOPED_TRACE(routine + " elem" + std::to_string(a) + " elem" + std::to_string(b));
        const std::string first =
            dialogue_helpers::ReadElement(kTemplate, routine, dialogue_helpers::ElementKey(a)).comment;
        const std::string second =
            dialogue_helpers::ReadElement(kTemplate, routine, dialogue_helpers::ElementKey(b)).comment;
        // The blank after "pair" is part of the search, so a word such as "paired" does not count.
        EXPECT_NE(first.find("pair "), std::string::npos) << first;
        EXPECT_NE(second.find("pair "), std::string::npos) << second;
        EXPECT_NE(first.find(dialogue_helpers::ElementKey(b)), std::string::npos) << first;
        EXPECT_NE(second.find(dialogue_helpers::ElementKey(a)), std::string::npos) << second;
        paired.insert({routine, a});
        paired.insert({routine, b});
    }
    for (const Routine& r : L().routines) {
        for (std::size_t n = 0; n < r.elements.size(); ++n) {
            // The lookup uses the position n, while the set holds element numbers from the P
            // lines. They agree because the keys are numbered from elem0 without gaps, which the
            // element list test checks.
            if (!paired.count({r.name, static_cast<int>(n)})) {
                EXPECT_EQ(dialogue_helpers::ReadElement(kTemplate, r.name, r.elements[n].key).comment.find("pair "),
                          std::string::npos)
                    << r.name << " " << r.elements[n].key;
            }
        }
    }
}

TEST_F(DialogueTemplate, ReadsTheSeededOperandsOfTheGeneratedRomThroughItsCoordinates)
{
    const Layout& l = L();
    for (const Routine& r : l.routines) {
        const int bankaddr = Types::hex_to_int(Ini::ReadString(kTemplate, r.name, "bankaddr", ""));
        for (const Element& want : r.elements) {
            // No ROM position was recorded for this element, so there is no byte to compare.
            if (want.rom_offset < 0)
                continue;
            SCOPED_TRACE(r.name + " " + want.key);
            const dialogue_element e = dialogue_helpers::ReadElement(kTemplate, r.name, want.key);
            // Both the bank address and the offset come from the template here; the generator's
            // own position serves just as the expected result. An error in either template number
            // shows in the next line.
            const long at = bankaddr + static_cast<long>(e.offset) + l.ptradd;
            ASSERT_EQ(at, want.rom_offset);
            int value = l.rom.at(at);
            // Words are stored low byte first: 0x34 followed by 0x12 gives 0x34 | 0x12 << 8 =
            // 0x1234. An 8-bit operand keeps the single byte.
            if (dialogue_helpers::ReadValuetype(kTemplate, e.name).valuetype == 16)
                value |= l.rom.at(at + 1) << 8;
            EXPECT_EQ(value, want.value);
            // The opcode is the byte directly before its operand. Checking it shows that the
            // position is the operand of the intended instruction and not a byte that happens to
            // hold the same value.
            if (want.opcode >= 0) {
                EXPECT_EQ(l.rom.at(at - 1), want.opcode);
            }
        }
    }
}

TEST_F(DialogueTemplate, LetsTheAssemblyLibraryReadEveryRoutineOfTheAnnotatedSource)
{
    // The library scans the generated source with the template's labels and elements, starting
    // from the same jump table label that the first test compares.
    const std::string got =
        quarn_functions::dialogue::read_dialogue_data(L().source_path, kTemplate, L().jump_label, "map<0>{}");
    // The whole answer is one string, so a lost routine, a lost element or a changed order all
    // fail here.
    EXPECT_EQ(got, L().response);
}

TEST_F(DialogueTemplate, EndMarkerWithoutItsColonWouldStopTheScanInsideTalkBahamut)
{
    // The call "JSR DoClassChange" inside Talk_Bahamut holds the bare name: the scan would end there,
    // losing that routine's fanfare and talk data and every routine after it.
    TestSupport::ScratchFolder dir("dialogue-marker");
    // The marker is changed in a copy, which leaves the shipped template as it is for the other
    // tests.
    const std::string ini = dir.file("bare.dialogue");
    TestSupport::WriteText(ini, TestSupport::ReadText(kTemplate));
    // Fatal, because a failed write would leave the colon in place and the rest would then examine
    // the unchanged marker.
    ASSERT_TRUE(Ini::WriteString(ini, "Label_EndParsingMarker", "value", "DoClassChange"));
    ::testing::internal::CaptureStderr();
    // Error output is captured around this call and thrown away, so the broken scan does not
    // clutter the test log.
    const std::string got =
        quarn_functions::dialogue::read_dialogue_data(L().source_path, ini, L().jump_label, "map<0>{}");
    ::testing::internal::GetCapturedStderr();
    EXPECT_NE(got, L().response);
    // The scan did reach Talk_Bahamut but came back with 3 entries, where the full answer has 7.
    EXPECT_NE(got.find("Talk_Bahamut=vec<3>["), std::string::npos);
    EXPECT_EQ(got.find("Talk_ifvis="), std::string::npos);
    // The full answer must contain both texts. Otherwise the missing Talk_ifvis above could come
    // from a wrong spelling in this test and would prove nothing about the marker.
    EXPECT_NE(L().response.find("Talk_Bahamut=vec<7>["), std::string::npos);
    EXPECT_NE(L().response.find("Talk_ifvis="), std::string::npos);
}

} // namespace
