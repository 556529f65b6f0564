#pragma once
// Exceptions whose texts the program fixes word for word, independent of the runtime library's
// own wording.
#include <filesystem>
#include <ios>
#include <string>
#include <string_view>

namespace SystemErrors {

// A stream failure whose what() reads "<message>: iostream stream error".
std::ios_base::failure StreamFailure(const std::string& message);
// Logs the thrown-error line at the caller's place and throws StreamFailure(message), as
// ErrorLines::Throw does for the exceptions made from their message alone.
[[noreturn]] void ThrowStreamFailure(std::string_view function, const std::string& message,
                                     const char* file = __builtin_FILE(), int line = __builtin_LINE());

// A file-system error whose what() is exactly the text given, for example
// "current_path(): can't get current working directory".
class filesystem_text_error : public std::filesystem::filesystem_error {
public:
    explicit filesystem_text_error(const std::string& text);
    const char* what() const noexcept override;

private:
    std::string text_;
};

} // namespace SystemErrors
