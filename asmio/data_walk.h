#pragma once
// The walk that reading and writing the game data share: which mapping marks a line, which action
// its kind of place takes, and the count of each mapping's uses.
#include "asmio/SourceReader.h"
#include "core/asm_sourcemapping.h"

#include <functional>
#include <vector>

namespace quarn_functions::data {

// What one direction does at a line; each action consumes at least the line it is given.
struct place_actions {
    using place_action = std::function<void(SourceReader&, const asm_sourcemapping&)>;
    std::function<void(SourceReader&)> unmarked; // a line that no mapping marks
    place_action opval;
    place_action cond;
    place_action table;
    place_action label; // label and labelval places
};

// Throws std::runtime_error, logged under `function`, at a mapping of a kind the data operations
// do not serve; otherwise as std_assembly::process_assembly_source does.
void walk_places(SourceReader& in, const std::vector<asm_sourcemapping>& mappings, const place_actions& actions,
                 const char* function);

} // namespace quarn_functions::data
