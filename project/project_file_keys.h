#pragma once
// The sections and allowed keys of a project file (".do1rom", ".do1asm").
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace ProjectFileKeys {

inline constexpr int CURRENT_VERSION = 971;

inline constexpr const char* PROJECT = "PROJECT";
inline constexpr const char* FILES = "FILES";
inline constexpr const char* REF = "REF";
inline constexpr const char* SETTINGS = "SETTINGS";
inline constexpr const char* STRINGCOUNTS = "STRINGCOUNTS";
// [PROJECT] fromarchive=1: the project was unzipped, so its build script is someone else's code.
inline constexpr const char* FROMARCHIVE = "fromarchive";

// The project's own files: bare file names inside the project folder.
const std::set<std::string>& FilesKeys();
// Places outside the project, stored with folder codes.
const std::set<std::string>& RefKeys();

// Label group -> name of the value holding its entry count, in the order they are written.
const std::vector<std::pair<std::string, std::string>>& StringCounts();

} // namespace ProjectFileKeys

// Writes the label groups' count names into section STRINGCOUNTS of a project file.
bool WriteStringCounts(const std::string& projectFile);
