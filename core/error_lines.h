#pragma once
// Diagnostic lines shared by the program and the assembly source library:
//   source(line): function - ERROR! message            (standard error)
//   source(line): function - ERROR! source(line): function - message   (logged on its way to a throw)
//   source(line): function - WARNING: message          (standard error)
//   source(line): function - message                   (report: standard output)
// A common exception, when made, logs where it was made and where it was thrown from:
//   own_source(line): Class::Class - ERROR! Caught Class at\n
//   caller_source(line): caller_function -              (standard error, no line end)
//   message\n                                           (standard output)
// "source" is the issuing file's name without folder or extension; "function" is the qualified
// name given by the caller, because the compiler's own names are unqualified.
#include <string>
#include <string_view>
#include <typeinfo>

namespace ErrorLines {

std::string SourceName(std::string_view file);
std::string Location(std::string_view file, int line, std::string_view function);

void Error(std::string_view file, int line, std::string_view function, std::string_view message);
void ErrorThrown(std::string_view file, int line, std::string_view function, std::string_view message);
void Warning(std::string_view file, int line, std::string_view function, std::string_view message);
void Report(std::string_view file, int line, std::string_view function, std::string_view message);

// Logs the thrown-error line at the caller's place, then throws E(message): the one way an error is
// both logged and thrown, so the log line and the exception text cannot drift apart.
//   ErrorLines::Throw<std::runtime_error>("GameSerializer::LoadAsmBin", message);
// The caller's place comes from the builtins that std::source_location is made of: clang with
// libstdc++ 12 (the fuzz build) has no std::source_location.
template <class E>
[[noreturn]] void Throw(std::string_view function, const std::string& message, const char* file = __builtin_FILE(),
                        int line = __builtin_LINE())
{
    ErrorThrown(file, line, function, message);
    throw E(message);
}

// Readable class name of a run-time type ("bad_vrhtype_exception", "Ui::ui_exception").
std::string TypeName(const std::type_info& type);
void ExceptionMade(std::string_view file, int line, std::string_view function, const std::type_info& type,
                   std::string_view caller_file, int caller_line, std::string_view caller_function,
                   std::string_view message);

} // namespace ErrorLines

#define TV_ERROR(function, message) ::ErrorLines::Error(__FILE__, __LINE__, function, message)
#define TV_WARNING(function, message) ::ErrorLines::Warning(__FILE__, __LINE__, function, message)
#define TV_REPORT(function, message) ::ErrorLines::Report(__FILE__, __LINE__, function, message)
