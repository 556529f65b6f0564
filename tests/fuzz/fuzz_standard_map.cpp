// The standard map decoder, the corrupt-stream check, the stored sizes and the free-byte count
// over any image: the input is a table of four map pointers followed by the map area. Nothing is
// read outside the image; a map the check accepts decodes whole and encodes back to itself, and
// its recompression keeps every other accepted map as it was.
#include "fuzz_support.h"

#include "editors/maps/StandardMapCodec.h"

#include <stdexcept>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // table at 0 (pointers are offsets from 8), area from 8 to the input's end
    std::vector<std::uint8_t> rom(data, data + size);
    if (rom.size() < 9)
        rom.resize(9, 0xFF);
    const Maps::StandardMapLayout layout{0, 8, 8, static_cast<int>(rom.size()), 4, 8, 0x100};
    const int free = Maps::StandardFreeBytes(rom, layout);
    FUZZ_CHECK(free <= layout.end - layout.start);
    std::vector<Maps::StandardCells> before(4);
    std::vector<bool> good(4);
    for (int m = 0; m < 4; ++m) {
        const int stored = Maps::StoredStandardMapSize(rom, layout, m);
        FUZZ_CHECK(stored >= 0 && stored <= layout.end - layout.start);
        Maps::StandardCells& cells = before[static_cast<std::size_t>(m)];
        cells.fill(0xEE);
        const Maps::StandardDecode d = Maps::DecodeStandardMap(rom, m, layout.pointerTable, layout.pointerAdd, cells);
        FUZZ_CHECK(d.cells >= 0 && d.cells <= Maps::kStandardCells);
        good[static_cast<std::size_t>(m)] = Maps::CheckStandardMap(rom, layout, m).empty();
        if (good[static_cast<std::size_t>(m)]) {
            FUZZ_CHECK(d.cells == Maps::kStandardCells);
            Maps::StandardCells back;
            const auto encoded = Maps::EncodeStandardMap(cells);
            FUZZ_CHECK(static_cast<int>(encoded.size()) == Maps::EncodedStandardMapSize(cells) + 1);
            std::vector<std::uint8_t> image(2 + encoded.size());
            image[0] = 0;
            image[1] = 0;
            std::copy(encoded.begin(), encoded.end(), image.begin() + 2);
            const Maps::StandardMapLayout one{0, 2, 2, static_cast<int>(image.size()), 1, 2, 0x10000};
            FUZZ_CHECK(Maps::CheckStandardMap(image, one, 0).empty());
            Maps::ReadStandardMap(image, one, 0, back);
            FUZZ_CHECK(back == cells);
        }
    }
    // recompress map 1 as all tile 1: refused, or every accepted map decodes as before
    std::vector<std::uint8_t> edited = rom;
    Maps::StandardCells ones;
    ones.fill(1);
    try {
        Maps::CompressStandardMap(edited, layout, 1, ones);
    } catch (const std::runtime_error&) {
        FUZZ_CHECK(edited == rom);
        return 0;
    }
    FUZZ_CHECK(edited.size() == rom.size());
    for (int m = 0; m < 4; ++m) {
        Maps::StandardCells cells;
        Maps::ReadStandardMap(edited, layout, m, cells);
        FUZZ_CHECK(cells == (m == 1 ? ones : before[static_cast<std::size_t>(m)]));
    }
    return 0;
}
