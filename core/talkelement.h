#pragma once
// One element of a talk handler as found on a tagged line of the assembly source.
#include <cstdint>
#include <string>

struct talkelement {
    std::string type;           // marker type from the dialogue ini entry, e.g. hcitem
    std::string tag;            // the key written after "|:" on the line, e.g. elem3
    std::string value;          // operand text, fanfare digit or parameter index
    std::int32_t valuetype = 0; // value width in bits
    std::string comment;        // the line's comment without one leading and one trailing ';'

    friend bool operator==(const talkelement&, const talkelement&) = default;
};
