#pragma once
// Line operations on assembly sources: the reading side is a SourceReader, the work file a
// SourceWriter. Copying every line until the reader reports its end reproduces the file exactly,
// its line breaks and the presence or absence of a final break included.
#include "asmio/SourceReader.h"
#include "asmio/SourceWriter.h"

#include <string>
#include <string_view>

namespace Io {

// False after an error line when the file cannot be read; the reader is then failed.
bool open_file(const std::string& path, SourceReader& in);
// Throws std::ios_base::failure "Failed to create the file <path>: iostream stream error". The path
// is the work file that SourceWriter::Commit() renames over the target.
bool create_file(const std::string& path, SourceWriter& out, const std::string& target = {});
SourceWriter& create_asmstream(SourceWriter& out, const std::string& path, const std::string& target = {});

void skip_line(SourceReader& in);
// The next line, not consumed; empty (and the reader failed) at the end.
std::string peek_line(SourceReader& in);
std::string_view peek_line_view(SourceReader& in);
SourceWriter& write_line(SourceWriter& out, std::string_view line);
void copy_line(SourceReader& in, SourceWriter& out);

} // namespace Io
