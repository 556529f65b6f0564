#pragma once
// Small helpers that the reading and the writing of talk handlers share; not part of the
// library's interface.
#include "asmio/dialogue_log.h"

#include <string>
#include <string_view>

namespace quarn_functions::dialogue_internal {

inline std::string with_colon(std::string label)
{
    if (!label.ends_with(':'))
        label += ':';
    return label;
}

inline std::string without_colon(std::string label)
{
    if (label.ends_with(':'))
        label.pop_back();
    return label;
}

// The text of the line from just after the "|:" of its "|:elem".
inline std::string element_text(std::string_view line)
{
    const std::size_t at = line.find("|:elem");
    return at == std::string_view::npos ? std::string() : std::string(line.substr(at + 2));
}

// Logs the message as thrown, then throws it as an E.
template <class E>
[[noreturn]] void fail(const char* function, const std::string& message)
{
    ErrorLines::Throw<E>(function, message, "dialogue_functions", __LINE__);
}

} // namespace quarn_functions::dialogue_internal
