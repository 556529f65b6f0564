#pragma once
// The blocks open at a line outside every marked place: conditions, repeats, macro bodies and
// structures, whose lines the assembler builds once, many times or not at all. A place inside one
// would be read and written as if built once, so it is refused instead. Only a line's first
// statement is looked at, which costs little more than finding where the line begins.
#include "asmio/SourceReader.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class ControlBlocks {
public:
    // Notes the block that a line outside the places opens or closes; `position` is its start.
    void Track(std::string_view line, std::int64_t position);
    // Throws std::runtime_error naming the file, the line at `position` and the open block when a
    // place begins inside one.
    void RequireOutside(const SourceReader& in, std::int64_t position) const;

private:
    struct Open {
        std::string directive; // as the source writes it, with its '.'
        std::int64_t position;
    };
    std::vector<Open> open_;
};
