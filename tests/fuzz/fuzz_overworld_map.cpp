// The overworld map decoder over any row data: the input is the pointer table and the rows of a
// small image. A decode either fills the map with tiles or reports the row; nothing is read
// outside the image, and what decodes encodes back to the same map.
#include "fuzz_support.h"

#include "editors/maps/OverworldCodec.h"

#include <memory>
#include <stdexcept>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // table at 0, rows from 0x200; the image ends where the input does
    std::vector<std::uint8_t> rom(data, data + size);
    if (rom.size() < 0x201)
        rom.resize(0x201, 0xFF);
    const Maps::OverworldLayout layout{0, -0x8000, 0x200, static_cast<int>(rom.size()), 0};
    auto cells = std::make_unique<Maps::OverworldCells>();
    try {
        Maps::DecodeOverworldMap(rom, layout, *cells);
    } catch (const std::runtime_error&) {
        return 0;
    }
    for (const std::uint8_t t : *cells)
        FUZZ_CHECK(t <= Maps::kOverworldMaxTile);
    // encoded into an area of its own size, it decodes to the same map
    Maps::OverworldLayout out{0, 0, 0x200, 0x200 + Maps::EncodedOverworldSize(*cells), 0};
    std::vector<std::uint8_t> image(static_cast<std::size_t>(out.end), 0);
    Maps::EncodeOverworldMap(image, out, *cells);
    auto back = std::make_unique<Maps::OverworldCells>();
    Maps::DecodeOverworldMap(image, out, *back);
    FUZZ_CHECK(*back == *cells);
    return 0;
}
