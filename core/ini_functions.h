#pragma once
// Ini access: every file of a project and the program's own settings are ini files, read and
// written only through these functions. Each takes the file's full path. Reads of a missing or
// unreadable file give what a missing key gives. Writes rewrite the file in one atomic step and
// keep every line they were not asked to change; a write that would add lines (a CR, LF or NUL
// in a name or value, ']' in a section name, '=' in a key) is refused with an error line and a
// false result, as is a write to a read-only file.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

class IniFile;

namespace Ini {

// The longest text one read can give, in bytes including the end of the text.
inline constexpr std::size_t value_buffer = 16384;      // a value, the existence tests
inline constexpr std::size_t long_value_buffer = 32768; // long values and the array readers
inline constexpr std::size_t names_buffer = 16384;      // all section names, all key names

// Plain reads and writes. The default is returned only when the key is missing; a key present
// with an empty value gives the empty text.
std::string ReadString(const std::string& file, std::string_view section, std::string_view key,
                       std::string_view defaultValue);
std::string ReadLongString(const std::string& file, std::string_view section, std::string_view key,
                           std::string_view defaultValue);
bool WriteString(const std::string& file, std::string_view section, std::string_view key, std::string_view value);
// ReadString from a file already in memory, for callers that read many keys of one file in one
// call and so open it once.
std::string ReadString(const IniFile& ini, std::string_view section, std::string_view key,
                       std::string_view defaultValue);

// Typed reads: an empty or missing value gives the default; any other text is parsed, and the
// parser's exceptions (a word other than true or false, a wrong array tag) pass through.
bool ReadBool(const std::string& file, std::string_view section, std::string_view key, bool defaultValue);
bool WriteBool(const std::string& file, std::string_view section, std::string_view key, bool value);
std::vector<unsigned char> ReadByteVec(const std::string& file, std::string_view section, std::string_view key,
                                       const std::vector<unsigned char>& defaultValue);
std::vector<bool> ReadBoolVec(const std::string& file, std::string_view section, std::string_view key,
                              const std::vector<bool>& defaultValue);
std::vector<std::string> ReadStrVec(const std::string& file, std::string_view section, std::string_view key,
                                    const std::vector<std::string>& defaultValue);
std::vector<std::string> ReadStdStrVec(const std::string& file, std::string_view section, std::string_view key,
                                       const std::vector<std::string>& defaultValue);
bool WriteByteVec(const std::string& file, std::string_view section, std::string_view key,
                  const std::vector<unsigned char>& value);
bool WriteBoolVec(const std::string& file, std::string_view section, std::string_view key,
                  const std::vector<bool>& value);

// Listing and existence. A value counts as present only when its text is not empty.
std::vector<std::string> GetSectionNames(const std::string& file);
std::vector<std::string> GetSectionKeys(const std::string& file, std::string_view section);
std::vector<std::string> GetSectionValues(const std::string& file, std::string_view section);
bool SectionExists(const std::string& file, std::string_view section);
bool KeyExists(const std::string& file, std::string_view section, std::string_view key);

// Deleting, copying, moving, renaming. A section is always moved whole, in one rewrite per file.
bool DeleteSection(const std::string& file, std::string_view section);
bool DeleteKey(const std::string& file, std::string_view section, std::string_view key);
bool CopySection(const std::string& sourceFile, const std::string& targetFile, std::string_view section);
bool MoveSection(const std::string& sourceFile, const std::string& targetFile, std::string_view section);
bool MoveKey(const std::string& file, std::string_view fromSection, std::string_view key, std::string_view toSection);
bool RenameSection(const std::string& file, std::string_view oldSection, std::string_view newSection);
bool RenameKey(const std::string& file, std::string_view section, std::string_view oldKey, std::string_view newKey);
// Writes the new value only when the current one (empty for a missing key) equals the expected
// text exactly; true when it was written.
bool ReplaceValue(const std::string& file, std::string_view section, std::string_view key, std::string_view expected,
                  std::string_view value);

// Label lists: key "0", "1", ... with "prefix: 0A" values, or with the given names. One rewrite.
bool WriteNumberedLabels(const std::string& file, std::string_view section, int count, std::string_view prefix);
bool WriteLabels(const std::string& file, std::string_view section, std::span<const std::string> names, int count,
                 std::string_view prefix);

// Cuts a text at its first ';' and trims what is left on the right; a text without ';' is
// returned as it is.
std::string StripComment(std::string_view text);

// The values file: one section per value, named after it, with the keys "value", "type",
// "group", "desc", "label", "refonly" and "reserved".
//
// Typed reads check the declared "type" first (exactly, case-sensitive): ReadDec wants a decimal
// type, ReadHex a hexadecimal or raw one, ReadRgb "rgb"; otherwise they throw
// std::invalid_argument "Function '...' cannot process key '...' with type '...'.". The value is
// then parsed without a range check; an empty value gives the default, or, without one, throws
// "Function '...' could not provide a default value for key '...' with type '...'.".
int ReadDec(const std::string& file, std::string_view name);
int ReadDec(const std::string& file, std::string_view name, int defaultValue);
int ReadHex(const std::string& file, std::string_view name);
int ReadRgb(const std::string& file, std::string_view name);
int ReadRgb(const std::string& file, std::string_view name, int defaultValue);
// Adds or overwrites a value of a decimal type; any other type is logged and thrown as
// std::invalid_argument, and the file is left alone. False when the write failed.
bool AddDec(const std::string& file, std::string_view name, int value, std::string_view type);
// Writes "value" and "group"; true when the value written is not empty.
bool WriteValueAndGroup(const std::string& file, std::string_view name, std::string_view value, std::string_view group);
// The marks are set exactly when the text is "true" (case-sensitive).
bool IsRefOnly(const std::string& file, std::string_view name);
bool IsReserved(const std::string& file, std::string_view name);
bool SetReserved(const std::string& file, std::string_view name, bool reserved);

} // namespace Ini
