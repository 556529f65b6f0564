// The mapping list and symbol map texts of a request, over the prototype bank or a source of the
// input's own: parsed, then "asmtorom" and "romtoasm" through the library's file operations on a
// scratch copy of the source. Input: the varmap text, the mapping list text, then optionally a
// source (the prototype bank when empty).
#include "asm_fixture.h"
#include "fuzz_support.h"

#include "asmio/data_functions.h"
#include "core/AsmDllRequest.h"

#include <exception>
#include <stdexcept>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const std::string proto = FuzzSupport::ReadFile(TOLVANE_SOURCE_DIR "/tests/asmio/data/proto/bank_0B.asm");
    if (proto.empty())
        FuzzSupport::Fail("the prototype bank is missing");
    auto parts = FuzzSupport::SplitInput(data, size, 3);
    const std::string& varmap = parts[0];
    const std::string& payload = parts[1];
    const std::string& source = parts[2].empty() ? proto : parts[2];

    try {
        (void)quarn_functions::parse_varmap(varmap);
    } catch (const std::exception&) {
    }
    try {
        (void)quarn_functions::parse_mappings(payload);
    } catch (const std::exception&) {
    }

    // "asmtorom" and "romtoasm" as the program calls them, through the library's exports, on a
    // scratch copy of the source: into an image of the game's size, then into one that every
    // offset may lie past.
    const std::string& file = FuzzSupport::ScratchFile("bank.asm");
    FuzzSupport::WriteFile(file, source);
    FuzzSupport::LibraryRequest request(varmap, payload, file, "");
    for (std::size_t image_size : {AsmFixture::image_size, std::size_t{64}}) {
        std::vector<unsigned char> image(image_size, 0xA5);
        (void)asmff1_load("asmtorom", request.Block(), image.data(), image.size());
        (void)asmff1_save("romtoasm", request.Block(), image.data(), image.size());
    }
    return 0;
}
