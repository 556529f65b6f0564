// The generated annotated prototype: every mapped place reads the generator's values, and edited
// values written back assemble with the real ca65/ld65 into a ROM that holds them.
#include "asm_test_support.h"

#include "asmio/data_functions.h"
#include "core/io_functions.h"
#include "core/string_functions.h"

#include <gtest/gtest.h>

#include <map>
#include <sstream>

using namespace asmtest;

namespace {

// Runs the fixture generator, reads the annotated sources it wrote, and compares the outcome with
// the listing that came along. generate fills a Prototype from that listing; read_all turns the
// sources into a ROM image, and build assembles the same sources into a ROM. One test checks the
// image against the listed bytes and the refused mappings against their reasons. The other edits
// the image, writes it back, builds again and compares the two ROMs byte by byte, so its first
// build has to come before the write.
struct Place {
    std::string file, name;
    int type = 0;
    std::vector<std::uint32_t> offsets;
    // For a table rom_bytes can be longer than read_bytes, because the assembled bytes include the
    // ignored rows that the reader leaves out.
    std::vector<std::uint8_t> read_bytes, rom_bytes;
    // Byte widths parallel to values: value_bytes uses one index for both, so this list must be at
    // least as long.
    std::vector<int> widths;
    std::vector<std::int64_t> values;
    std::vector<bool> symbol;
};

struct Prototype {
    ScratchFolder dir;
    std::string varmap;
    std::map<std::string, std::string> payloads;
    std::vector<Place> places;
    std::vector<std::array<std::string, 3>> refused; // file, mapping, reason

    std::string asm_dir() const { return dir.file("out/asm"); }
    std::string source(const std::string& file) const { return asm_dir() + "/" + file; }
};

std::vector<std::uint8_t> hex_bytes(const std::string& hex)
{
    std::vector<std::uint8_t> bytes;
    // Two digits make one byte, so "0A1B" gives 0x0A, 0x1B. An odd last digit is dropped.
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2)
        bytes.push_back(static_cast<std::uint8_t>(std::stoul(hex.substr(i, 2), nullptr, 16)));
    return bytes;
}

template <class T>
std::vector<T> numbers(const std::string& list)
{
    std::vector<T> v;
    // stoll throws on a piece without digits, so an empty field is answered here with an empty
    // list.
    if (list.empty())
        return v;
    for (const auto& piece : Strings::Split(list, ","))
        v.push_back(static_cast<T>(std::stoll(piece)));
    return v;
}

void generate(Prototype& p, int scale)
{
    const std::string out = p.dir.file("out");
    ASSERT_EQ(run_tool({TOLVANE_PYTHON, TOLVANE_FIXTUREGEN, "asm", "--out", out, "--seed", "3", "--scale",
                        std::to_string(scale), "--no-zip"},
                       p.dir.path()),
              0)
        << read_file(p.dir / "tool.log");
    ASSERT_EQ(run_tool({TOLVANE_PYTHON, data_dir() + "/../expect_lines.py", out + "/expect.json"}, p.dir.path()), 0);
    // The log is read after expect_lines.py has run. Each record is split at tabs, and its first
    // field decides whether it is the varmap, a file's payload, a refused mapping or a place;
    // other lines are passed over.
    std::istringstream lines(read_file(p.dir / "tool.log"));
    for (std::string line; std::getline(lines, line);) {
        auto f = Strings::Split(line, "\t");
        if (f[0] == "V")
            p.varmap = f[1];
        else if (f[0] == "F")
            p.payloads[f[1]] = f[2];
        else if (f[0] == "D")
            p.refused.push_back({f[1], f[2], f[3]});
        else if (f[0] == "P") {
            Place place;
            place.file = f[1];
            place.type = std::stoi(f[2]);
            place.name = f[3];
            place.offsets = numbers<std::uint32_t>(f[4]);
            place.read_bytes = hex_bytes(f[5]);
            place.rom_bytes = hex_bytes(f[6]);
            place.widths = numbers<int>(f[7]);
            place.values = numbers<std::int64_t>(f[8]);
            for (int s : numbers<int>(f[9]))
                place.symbol.push_back(s != 0);
            p.places.push_back(place);
        }
    }
    // Without places the loops of both tests would compare nothing and pass.
    ASSERT_FALSE(p.places.empty());
}

std::vector<std::uint8_t> read_all(const Prototype& p)
{
    // The calls below share this one image, each adding the places of its own file's payload.
    std::vector<std::uint8_t> image(rom_size, 0);
    for (const auto& [file, payload] : p.payloads)
        quarn_functions::data::read_assembly_data(p.source(file), p.varmap, payload, image.data(), image.size());
    return image;
}

std::vector<std::uint8_t> build(const Prototype& p)
{
    // A failed build gives an empty vector, which the caller's comparison with rom_size turns into
    // a fatal failure.
    if (Io::RunProgram(p.asm_dir(), "build.sh", "ca65 ld65 do1.nes 262160", 60000) != 0)
        return {};
    std::string rom = read_file(p.asm_dir() + "/do1.nes");
    return std::vector<std::uint8_t>(rom.begin(), rom.end());
}

// The bytes of the values, each a little-endian number of its width.
std::vector<std::uint8_t> value_bytes(const Place& place, const std::vector<std::int64_t>& values)
{
    std::vector<std::uint8_t> bytes;
    // The value 0x1234 of width 2 gives 0x34, 0x12. The cast to unsigned before the shift lets a
    // negative value give its two's complement bytes, so -2 of width 1 gives 0xFE.
    for (std::size_t i = 0; i < values.size(); ++i)
        for (int b = 0; b < place.widths[i]; ++b)
            bytes.push_back(static_cast<std::uint8_t>(static_cast<std::uint64_t>(values[i]) >> (8 * b)));
    return bytes;
}

// Where each read byte of a table stands among the assembled bytes (which also hold the ignored rows).
std::vector<std::size_t> align(const std::vector<std::uint8_t>& read, const std::vector<std::uint8_t>& rom)
{
    std::vector<std::size_t> at;
    std::size_t j = 0;
    // Walks both lists forward and takes the earliest match: read {2, 3} in rom {1, 2, 9, 3} gives
    // positions 1 and 3. Moving j past each match keeps two equal bytes from sharing one position.
    for (std::uint8_t b : read) {
        while (j < rom.size() && rom[j] != b)
            ++j;
        at.push_back(j++);
    }
    return at;
}

class AsmPrototype : public testing::TestWithParam<int> {};

} // namespace

TEST_P(AsmPrototype, EveryMappedPlaceReadsTheGeneratorsValues)
{
    Prototype p;
    generate(p, GetParam());
    // A failed ASSERT in generate returns from generate alone, so the test has to stop itself
    // here.
    if (HasFatalFailure())
        return;
    const auto image = read_all(p);
    for (const auto& place : p.places) {
        EXPECT_EQ(value_bytes(place, place.values), place.read_bytes) << place.name;
        for (std::uint32_t offset : place.offsets)
            EXPECT_EQ(
                std::vector<std::uint8_t>(image.begin() + offset, image.begin() + offset + place.read_bytes.size()),
                place.read_bytes)
                << place.name << " at " << offset;
    }
    for (const auto& [file, mapping, reason] : p.refused) {
        // Each refused mapping is tried alone, as a payload of one, and must fail with exactly the
        // listed reason.
        std::vector<std::uint8_t> scratch(rom_size, 0);
        try {
            quarn_functions::data::read_assembly_data(p.source(file), p.varmap, "vec<1>[" + mapping + "]",
                                                      scratch.data(), scratch.size());
            ADD_FAILURE() << mapping;
        } catch (const std::exception& e) {
            EXPECT_EQ(std::string(e.what()), reason);
        }
    }
}

TEST_P(AsmPrototype, EditedValuesAssembleIntoTheRom)
{
    Prototype p;
    generate(p, GetParam());
    if (HasFatalFailure())
        return;
    const auto original_rom = build(p);
    ASSERT_EQ(original_rom.size(), rom_size);
    auto image = read_all(p);

    // New values everywhere a value is written as a number; symbols keep theirs.
    auto expected_rom = original_rom;
    std::vector<std::uint32_t> cond_bytes;
    for (const auto& place : p.places) {
        // Edits go to the first offset alone; the image's other offsets of the place keep their
        // old bytes.
        const std::uint32_t at = place.offsets.front();
        if (place.type == 2) { // cond: the other text
            image[at] = image[at] == 0 ? 1 : 0;
            cond_bytes.push_back(at);
            continue;
        }
        std::vector<std::int64_t> values = place.values;
        for (std::size_t i = 0; i < values.size(); ++i) {
            if (i < place.symbol.size() && place.symbol[i])
                continue;
            // Width 1 gives the mask 0xFF and width 2 gives 0xFFFF. The shift needs a width below
            // 8 bytes.
            const std::uint64_t mask = (std::uint64_t{1} << (8 * place.widths[i])) - 1;
            // Adding the index gives equal neighbours different new values, so swapped entries
            // show up. With width 1, 0xF0 at index 2 becomes 0x127, masked to 0x27.
            values[i] = static_cast<std::int64_t>((static_cast<std::uint64_t>(values[i]) + 0x35 + i) & mask);
        }
        const auto bytes = value_bytes(place, values);
        std::copy(bytes.begin(), bytes.end(), image.begin() + at);
        if (place.type == 3) {
            // The positions come from the old bytes of both lists, since rom_bytes describes the
            // ROM before the edit. Ignored rows between them keep their original bytes in
            // expected_rom.
            const auto positions = align(place.read_bytes, place.rom_bytes);
            for (std::size_t i = 0; i < bytes.size(); ++i)
                expected_rom[at + positions[i]] = bytes[i];
        } else {
            std::copy(bytes.begin(), bytes.end(), expected_rom.begin() + at);
        }
    }
    for (const auto& [file, payload] : p.payloads)
        quarn_functions::data::write_assembly_data(p.source(file), p.varmap, payload, image.data(), image.size());

    const auto rom = build(p);
    ASSERT_EQ(rom.size(), rom_size) << "the rewritten prototype no longer assembles";
    // A cond swaps a two-byte instruction (a branch and its displacement, or a two-byte skip).
    for (std::uint32_t at : cond_bytes) {
        EXPECT_NE(rom[at], original_rom[at]) << "cond at " << at;
        // The listing doesn't give the swapped instruction's bytes, so they are taken from the new
        // build. The check above has already shown that the first one changed.
        expected_rom[at] = rom[at];
        expected_rom[at + 1] = rom[at + 1];
    }
    std::size_t differences = 0;
    // The increment runs on each mismatch, so the count is complete although just the first ten
    // are printed.
    for (std::size_t i = 0; i < rom_size; ++i)
        if (rom[i] != expected_rom[i] && ++differences <= 10)
            ADD_FAILURE() << "ROM byte " << i << " is " << int(rom[i]) << ", expected " << int(expected_rom[i]);
    EXPECT_EQ(differences, 0u);

    // The rewritten sources read back as the edited image at every mapped place.
    const auto again = read_all(p);
    // Each offset is compared with the edited bytes at the first one, because a read copies the
    // value to all offsets of its place.
    for (const auto& place : p.places)
        for (std::uint32_t offset : place.offsets)
            for (std::size_t i = 0; i < place.read_bytes.size(); ++i)
                EXPECT_EQ(again[offset + i], image[place.offsets.front() + i]) << place.name;
}

// The parameter is the generator's --scale value and also ends the test's name, as in Scale0 and
// Scale2.
INSTANTIATE_TEST_SUITE_P(Scales, AsmPrototype, testing::Values(0, 2),
                         [](const testing::TestParamInfo<int>& p) { return "Scale" + std::to_string(p.param); });
