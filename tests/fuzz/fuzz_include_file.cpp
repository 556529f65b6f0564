// The include-file reader (constants.inc, variables.inc): every definition of an arbitrary file
// whose name passes the filters is evaluated into the symbol map. Input: the file text, then
// optionally the names the filter lets through, one a line (all names when there is none).
#include "fuzz_support.h"

#include "core/expression_evaluator.h"
#include "project/GameSerializer.h"

#include <set>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    auto parts = FuzzSupport::SplitInput(data, size, 2);
    std::set<std::string> names;
    std::size_t at = 0;
    while (at < parts[1].size()) {
        const std::size_t end = std::min(parts[1].find('\n', at), parts[1].size());
        names.insert(parts[1].substr(at, end - at));
        at = end + 1;
    }
    // An empty prefix lets every name through.
    const std::vector<std::string> prefixes =
        names.empty() ? std::vector<std::string>{""} : std::vector<std::string>{"lut_", "CLS_"};
    const std::string& file = FuzzSupport::ScratchFile("constants.inc");
    FuzzSupport::WriteFile(file, parts[0]);
    GameSerializer::SymbolMap map;
    (void)GameSerializer::read_variables(file, names, prefixes, include_number_pattern, map);
    return 0;
}
