#pragma once
// The process's private temporary folder: made once with mkdtemp under $TMPDIR (else /tmp),
// mode 0700, removed with everything in it when the process exits. Names inside keep the
// program's "<n>.<suffix>" form and are created exclusively, so no other process can plant or
// steal a working copy.
#include <string>

namespace Os::TempFolder {

// The folder's path without a trailing separator; empty when it cannot be made.
std::string Path();

// Creates an empty file "<n>.<suffix>" in the folder with O_CREAT|O_EXCL|O_NOFOLLOW, mode 0600,
// and returns its path; empty on failure.
std::string CreateFile(const std::string& suffix);

// Creates a fresh empty folder "<n>.<suffix>" in the folder (mode 0700) and returns its path.
std::string CreateFolder(const std::string& suffix);

} // namespace Os::TempFolder
