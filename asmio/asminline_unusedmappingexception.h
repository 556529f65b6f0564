/*
 * An exception that keeps its finished message and both counts, so a handler can read the totals
 * without parsing the text.
 */
#pragma once
// Raised when a walk over a source ends with mappings that no line marked.
#include "core/asm_sourcemapping.h"

#include <cstdint>
#include <exception>
#include <string>
#include <vector>

class asminline_unusedmappingexception : public std::exception {
public:
    asminline_unusedmappingexception(const char* file, int line, const char* function,
                                     const std::vector<asm_sourcemapping>& mappings,
                                     const std::vector<std::uint32_t>& counters);

    // The pointer refers to message_, so it is valid only while this exception object lives.
    const char* what() const noexcept override { return message_.c_str(); }
    std::size_t matched_count() const { return matched_; }
    std::size_t total_count() const { return total_; }

private:
    std::string message_;
    std::size_t matched_ = 0;
    std::size_t total_ = 0;
};
