/*
 * Builds the failure text for mappings whose counter is zero or absent, and prints it while the
 * exception is being constructed, before any handler runs. The constructor walks the mappings to
 * collect the unmatched names, composes message_ from the counts, and then writes the report to
 * the standard streams.
 */
#include "asmio/asminline_unusedmappingexception.h"

#include "core/error_lines.h"

#include <cstdio>

asminline_unusedmappingexception::asminline_unusedmappingexception(const char* file, int line, const char* function,
                                                                   const std::vector<asm_sourcemapping>& mappings,
                                                                   const std::vector<std::uint32_t>& counters)
    : total_(mappings.size())
{
    std::string unmatched;
    for (std::size_t i = 0; i < mappings.size(); ++i) {
        // A mapping beyond the end of counters counts as unmatched: three mappings with counters
        // {2, 0} give matched_ 1 and "2 of the 3".
        if (i < counters.size() && counters[i] != 0) {
            ++matched_;
            continue;
        }
        unmatched += "\n - " + mappings[i].name + " (type " +
                     std::to_string(static_cast<long>(static_cast<std::int32_t>(mappings[i].type))) + ")";
    }
    // The walk is the same for reading and writing; the text says "reading" for both.
    message_ = "failed while reading to find a match for " + std::to_string(total_ - matched_) + " of the " +
               std::to_string(total_) + " mapping(s):" + unmatched;

    const std::string head =
        ErrorLines::Location(__FILE__, __LINE__, "asminline_unusedmappingexception::asminline_unusedmappingexception") +
        "ERROR! Caught asminline_unusedmappingexception at\n" + ErrorLines::Location(file, line, function);
    // The location lines go to stderr and are flushed before the message goes to stdout.
    std::fwrite(head.data(), 1, head.size(), stderr);
    std::fflush(stderr);
    std::fwrite(message_.data(), 1, message_.size(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}
