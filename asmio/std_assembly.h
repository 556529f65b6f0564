#pragma once
// The walk over one source that every operation of the library shares.
#include "asmio/SourceReader.h"
#include "core/asm_sourcemapping.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace std_assembly {

// Called with the reader at the start of a line; it consumes at least that line and adds 1 to the
// counter of the mapping it served.
using line_handler =
    std::function<void(SourceReader&, std::vector<std::uint32_t>&, const std::vector<asm_sourcemapping>&)>;

// Feeds every line to the handler. Throws when a handler does not move on, and
// asminline_unusedmappingexception when, at the end, a mapping was never met.
void process_assembly_source(SourceReader& in, const std::vector<asm_sourcemapping>& mappings,
                             const line_handler& handler);

} // namespace std_assembly
