/*
 * Builds diagnostic lines and writes them to the standard streams. Location makes the prefix from
 * a shortened file name, the line and the caller's function name; the logging functions add a
 * marker and the message and hand the finished line to Emit. No state is kept between calls.
 */
#include "error_lines.h"

#include <cstdio>
#include <cstdlib>
#include <cxxabi.h>
#include <memory>

namespace ErrorLines {

std::string SourceName(std::string_view file)
{
    auto slash = file.find_last_of("/\\");
    if (slash != std::string_view::npos)
        file.remove_prefix(slash + 1);
    // Only the last extension goes: "core/a.b.cpp" gives "a.b". A dot in first place is kept, so
    // ".rc" does not become an empty name.
    auto dot = file.rfind('.');
    if (dot != std::string_view::npos && dot > 0)
        file = file.substr(0, dot);
    return std::string(file);
}

std::string Location(std::string_view file, int line, std::string_view function)
{
    std::string s = SourceName(file);
    s += '(';
    s += std::to_string(line);
    s += "): ";
    s += function;
    s += " - ";
    return s;
}

namespace {
void Emit(std::FILE* stream, const std::string& line)
{
    std::fwrite(line.data(), 1, line.size(), stream);
    std::fputc('\n', stream);
    // Flushed at once, so the line is out even if the throw that follows ends the program.
    std::fflush(stream);
}
} // namespace

void Error(std::string_view file, int line, std::string_view function, std::string_view message)
{
    Emit(stderr, Location(file, line, function) + "ERROR! " + std::string(message));
}

void ErrorThrown(std::string_view file, int line, std::string_view function, std::string_view message)
{
    auto where = Location(file, line, function);
    Emit(stderr, where + "ERROR! " + where + std::string(message));
}

void Warning(std::string_view file, int line, std::string_view function, std::string_view message)
{
    Emit(stderr, Location(file, line, function) + "WARNING: " + std::string(message));
}

void Report(std::string_view file, int line, std::string_view function, std::string_view message)
{
    Emit(stdout, Location(file, line, function) + std::string(message));
}

std::string TypeName(const std::type_info& type)
{
    int status = 0;
    // __cxa_demangle returns memory from malloc, so the pointer has to release it with free, not
    // delete.
    std::unique_ptr<char, decltype(&std::free)> name(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status),
                                                     &std::free);
    return status == 0 && name ? std::string(name.get()) : std::string(type.name());
}

void ExceptionMade(std::string_view file, int line, std::string_view function, const std::type_info& type,
                   std::string_view caller_file, int caller_line, std::string_view caller_function,
                   std::string_view message)
{
    std::string where = Location(file, line, function) + "ERROR! Caught " + TypeName(type) + " at\n" +
                        Location(caller_file, caller_line, caller_function);
    // Flushed before the message goes to the other stream, so the two parts keep their order on a
    // shared terminal.
    std::fwrite(where.data(), 1, where.size(), stderr);
    std::fflush(stderr);
    Emit(stdout, std::string(message));
}

} // namespace ErrorLines
