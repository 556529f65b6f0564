// 7za's technical listing of an archive the user opens: its entry names and sizes come from the
// archive. Whatever the listing holds, the checks end in a refusal or a clean pass, and a listing
// that passes names entries that stay inside the target folder.
// Input: the listing text.
#include "fuzz_support.h"

#include "core/io_archive.h"

#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string listing(reinterpret_cast<const char*>(data), size);
    const std::vector<std::string> paths = Io::ListingEntryPaths(listing);
    const std::string refusal = Io::ListingRefusal("fuzz.zip", listing);
    if (refusal.empty()) {
        FUZZ_CHECK(!paths.empty());
        for (const std::string& path : paths) {
            FUZZ_CHECK(path.empty() || (path[0] != '/' && path[0] != '\\'));
            FUZZ_CHECK(path != ".." && path.rfind("../", 0) != 0 && path.find("/../") == std::string::npos);
        }
    }
    return 0;
}
