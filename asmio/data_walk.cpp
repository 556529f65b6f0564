/*
 * Decides for each line of a source which mapping marks it and runs the caller's action for that
 * kind of place. The line is only peeked at here; the action consumes it, and the following lines
 * too where the place spans several. Unmarked lines feed the block tracking that marked lines are
 * then checked against.
 */
#include "asmio/data_walk.h"

#include "asmio/ControlBlocks.h"
#include "asmio/MappingIndex.h"
#include "asmio/io_functions.h"
#include "asmio/asm_lines.h"
#include "asmio/std_assembly.h"
#include "core/error_lines.h"

#include <cstdint>
#include <stdexcept>
#include <string>

namespace quarn_functions::data {

void walk_places(SourceReader& in, const std::vector<asm_sourcemapping>& mappings, const place_actions& actions,
                 const char* function)
{
    const MappingIndex index(mappings);
    ControlBlocks blocks;
    std_assembly::process_assembly_source(
        in, mappings,
        [&](SourceReader& stream, std::vector<std::uint32_t>& counters, const std::vector<asm_sourcemapping>&) {
            const std::string_view line = Io::peek_line_view(stream);
            const asm_sourcemapping* mapping = index.find_first(line);
            if (!mapping) {
                // Must come before the action, which consumes the line and moves the position
                // recorded here.
                blocks.Track(line, stream.Tell());
                actions.unmarked(stream);
                return;
            }
            blocks.RequireOutside(stream, stream.Tell());
            switch (mapping->type) {
            case asm_sourcetype::opval: actions.opval(stream, *mapping); break;
            case asm_sourcetype::cond: actions.cond(stream, *mapping); break;
            case asm_sourcetype::table: actions.table(stream, *mapping); break;
            case asm_sourcetype::label:
            case asm_sourcetype::labelval: actions.label(stream, *mapping); break;
            default: {
                const std::string message = "mapping " + mapping->name + " has unsupported type " +
                                            std::to_string(static_cast<std::int32_t>(mapping->type));
                ErrorLines::Throw<std::runtime_error>(function, message);
            }
            }
            // Reached only when the action returns, so a place that throws is not counted. The
            // slot has to be the mapping's own, since the counters run parallel to the mappings.
            ++counters[index.IndexOf(mapping)];
        });
}

} // namespace quarn_functions::data
