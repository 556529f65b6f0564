// "asmtorom" and "romtoasm" over an arbitrary source with a fixed mapping list: the source is
// read into an image, and the image is written back into the source; the rewritten source is
// read once more. Input: the source text.
#include "asm_fixture.h"
#include "fuzz_support.h"

#include "asmio/SourceReader.h"
#include "asmio/SourceWriter.h"
#include "asmio/data_functions.h"

#include <cstdio>
#include <exception>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

bool Read(const std::string& source, const asm_varmap& varmap, const std::vector<asm_sourcemapping>& mappings,
          std::vector<std::uint8_t>& image)
{
    SourceReader in(source);
    try {
        quarn_functions::data::read_assembly_source(in, varmap, mappings, image);
    } catch (const std::exception&) {
        return false;
    }
    return true;
}

bool Save(const std::string& source, const asm_varmap& varmap, const std::vector<asm_sourcemapping>& mappings,
          const std::vector<std::uint8_t>& image, std::string& result)
{
    SourceReader in(source);
    SourceWriter out;
    out.Bind(&in);
    try {
        quarn_functions::data::save_assembly_source(in, out, varmap, mappings, image);
    } catch (const std::exception&) {
        return false;
    }
    result = out.Text();
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const asm_varmap varmap = quarn_functions::parse_varmap(AsmFixture::varmap);
    static const std::vector<asm_sourcemapping> mappings = quarn_functions::parse_mappings(AsmFixture::payload);
    const std::string source(reinterpret_cast<const char*>(data), size);

    std::vector<std::uint8_t> image(AsmFixture::image_size, 0x5A);
    const bool read = Read(source, varmap, mappings, image);
    FUZZ_CHECK(image.size() == AsmFixture::image_size);

    // Written back from what was read (or from the untouched image), then read again.
    std::string rewritten;
    if (Save(source, varmap, mappings, image, rewritten)) {
        std::vector<std::uint8_t> again(AsmFixture::image_size, 0x5A);
        const bool reread = Read(rewritten, varmap, mappings, again);
        // A source that read, rewritten with its own values, reads to the same image.
        if (read && reread && again != image) {
            for (std::size_t i = 0; i < image.size(); ++i)
                if (again[i] != image[i])
                    std::fprintf(stderr, "offset %zu: read %02x, read after the write %02x\n", i, image[i], again[i]);
            std::fprintf(stderr, "the source as written:\n");
            std::fwrite(rewritten.data(), 1, rewritten.size(), stderr);
            std::fprintf(stderr, "\n");
            FuzzSupport::Fail("a source rewritten with its own values reads to the same image");
        }
    }
    return 0;
}
