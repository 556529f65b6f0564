#pragma once
// The elements of talk handlers as the dialogue ini describes them. An element entry is the key
// "elemN" of the handler's section with four fields "type|0xoffset|param|comment"; a value type is
// the marker type's key of section VALUETYPES with "bits|text". Every call reads the file anew.
#include <cstdint>
#include <string>

struct dialogue_element {
    std::string name;         // marker type, e.g. hcitem
    std::uint32_t offset = 0; // operand offset from the handler's bank address
    std::int32_t value = -1;  // parameter index, -1 for none
    std::string comment;

    friend bool operator==(const dialogue_element&, const dialogue_element&) = default;
};

struct valuetype_info {
    std::int32_t valuetype = 0; // width of the value in bits
    std::string text;
};

namespace dialogue_helpers {

// Throws std::runtime_error (after an error line) when the entry has not exactly four fields or
// its offset field holds no hexadecimal digit.
dialogue_element ReadElement(std::string ini_path, std::string routine, std::string key);
// Throws std::invalid_argument when the type or the comment holds a '|', which would make an
// entry that no longer reads back; nothing is written then. Throws std::runtime_error (after an
// error line) when the file refuses the entry (a line break in a field, a read-only file).
void WriteElement(std::string ini_path, std::string routine, std::string key, dialogue_element element);
// Throws std::runtime_error (after an error line) when the entry has not exactly two fields.
valuetype_info ReadValuetype(std::string ini_path, std::string marker_type);

// The key of the element at an index: "elem" and the decimal index.
std::string ElementKey(int index);

} // namespace dialogue_helpers
