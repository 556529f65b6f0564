#pragma once
// How the data reader and writer report a place they cannot use: the report line at the caller's
// place, and -1 for the walk to count. Errors that stop the walk go through ErrorLines::Throw.
#include "core/core_exceptions.h"

#include <string>

namespace quarn_functions {

inline int log_problem(const char* function, const std::string& message, const char* file = __builtin_FILE(),
                       int line = __builtin_LINE())
{
    return log_error_message(message, file, line, function);
}

} // namespace quarn_functions
