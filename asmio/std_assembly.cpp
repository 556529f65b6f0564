/*
 * Runs a line handler over a source until the reader ends or fails, comparing positions around
 * each call so that a handler that stays put cannot loop for ever.
 */
#include "asmio/std_assembly.h"

#include "asmio/asminline_unusedmappingexception.h"

#include <algorithm>
#include <stdexcept>

namespace std_assembly {

void process_assembly_source(SourceReader& in, const std::vector<asm_sourcemapping>& mappings,
                             const line_handler& handler)
{
    std::vector<std::uint32_t> counters(mappings.size(), 0);
    while (!in.Fail() && !in.Eof()) {
        const std::int64_t before = in.Tell();
        handler(in, counters, mappings);
        if (in.Eof())
            break;
        if (in.Tell() <= before)
            throw std::runtime_error("process_assembly_source handler must move the file pointer");
    }
    // An empty mapping list gives an empty counter list, so nothing is thrown for it.
    if (std::find(counters.begin(), counters.end(), 0u) != counters.end())
        throw asminline_unusedmappingexception(__FILE__, __LINE__, "std_assembly::process_assembly_source", mappings,
                                               counters);
}

} // namespace std_assembly
