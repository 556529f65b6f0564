/*
 * Passes assembly text line by line from a SourceReader to a SourceWriter and gives failures two
 * forms. An unreadable source is logged and reported as false, while a work file that cannot be
 * created throws. The string form of the peek copies the view form, so its result does not depend
 * on the reader.
 */
#include "asmio/io_functions.h"

#include "core/system_errors.h"
#include "core/error_lines.h"

namespace Io {

bool open_file(const std::string& path, SourceReader& in)
{
    if (in.Open(path))
        return true;
    TV_ERROR("Io::open_file", "Unable to open file " + path);
    return false;
}

bool create_file(const std::string& path, SourceWriter& out, const std::string& target)
{
    if (out.Create(path, target))
        return true;
    SystemErrors::ThrowStreamFailure("Io::create_file", "Failed to create the file " + path);
}

SourceWriter& create_asmstream(SourceWriter& out, const std::string& path, const std::string& target)
{
    // The result needs no check: create_file returns true or throws.
    create_file(path, out, target);
    return out;
}

void skip_line(SourceReader& in)
{
    in.ReadLine();
}

std::string_view peek_line_view(SourceReader& in)
{
    if (in.Eof())
        return {};
    if (in.Peek() < 0) {
        in.Get(); // asking past the end leaves the reader at its end and failed
        return {};
    }
    return in.PeekLine();
}

std::string peek_line(SourceReader& in)
{
    return std::string(peek_line_view(in));
}

SourceWriter& write_line(SourceWriter& out, std::string_view line)
{
    out.WriteLine(line);
    return out;
}

void copy_line(SourceReader& in, SourceWriter& out)
{
    std::string_view line = in.ReadLine();
    out.WriteLine(line);
}

} // namespace Io
