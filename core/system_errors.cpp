/*
 * Builds exceptions with fixed wording: stream failures get theirs from a private error category,
 * and file-system errors from a stored copy of the text.
 */
#include "core/system_errors.h"

#include "core/error_lines.h"

#include <system_error>

namespace SystemErrors {
namespace {

class StreamCategory : public std::error_category {
public:
    const char* name() const noexcept override { return "iostream"; }
    std::string message(int) const override { return "iostream stream error"; }
};

const std::error_category& Stream()
{
    // Error codes refer to their category by address and categories compare by identity, so one
    // object must serve every failure and outlive them.
    static const StreamCategory category;
    return category;
}

} // namespace

std::ios_base::failure StreamFailure(const std::string& message)
{
    return std::ios_base::failure(message, std::error_code(1, Stream()));
}

void ThrowStreamFailure(std::string_view function, const std::string& message, const char* file, int line)
{
    ErrorLines::ErrorThrown(file, line, function, message);
    throw StreamFailure(message);
}

filesystem_text_error::filesystem_text_error(const std::string& text)
    : std::filesystem::filesystem_error(text, std::make_error_code(std::errc::io_error)), text_(text)
{}

// Overrides the base text, to which the runtime library may add wording of its own.
const char* filesystem_text_error::what() const noexcept
{
    return text_.c_str();
}

} // namespace SystemErrors
