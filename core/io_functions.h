#pragma once
// Io: whole binary files and text files, and clearing read-only attributes. The rest of Io has a
// header per topic, included here so that this header still gives all of it: 7-Zip archives
// (core/io_archive.h), running programs and loaded modules (core/io_process.h), and the
// text-to-number readers (core/io_number_text.h).
#include "core/io_archive.h"
#include "core/io_number_text.h"
#include "core/io_process.h"

#include <cstdint>
#include <string>
#include <sys/types.h>
#include <vector>

namespace Io {

// Throws a stream failure "Can't open the file <path>: iostream stream error"; the vector is then empty.
void load_binary(const std::string& path, std::vector<std::uint8_t>& data);
// Writes a fresh file beside the path (Os::SaveFile), checks every write, the flush and the close,
// then renames it over the path. Throws std::runtime_error; a failed save leaves the old file as it
// was and no temporary file behind.
void save_binary(const std::string& path, const std::vector<std::uint8_t>& data);

// Clears the read-only attribute of the path and, for a folder whose text does not begin with
// '.', of every file and folder below it. Symbolic links inside the tree are never followed.
bool RemoveAttributes(const std::string& path);
bool RemoveReadOnly(const std::string& path);

// Text of the file with CR before LF removed, up to the first byte 0xFF; empty when it cannot be read.
std::string ReadTextFile(const std::string& path);

namespace testing {
// Replaces the write(2) that save_binary (every Os::SaveFile) uses; null restores it. For tests that inject a failure.
using WriteFunction = ssize_t (*)(int fd, const void* data, size_t size);
void SetSaveWriteFunction(WriteFunction function);
} // namespace testing

} // namespace Io
