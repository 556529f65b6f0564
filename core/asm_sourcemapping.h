#pragma once
// One place in an annotated assembly source and the ROM bytes it holds. The program sends a list
// of them to the assembly source library with every data load and save.
#include <cstdint>
#include <string>
#include <vector>

enum class asm_sourcetype : std::int32_t {
    none = 0,
    opval = 1,    // instruction tagged "|:opval NAME": its operand
    cond = 2,     // instruction tagged "|:cond NAME ?"T":"F"": which of two texts it holds
    table = 3,    // rows after "|:table NAME" (or the label NAME:)
    label = 4,    // rows after the label NAME:
    dlg = 5,      // sprite dialogue, not served by the data operations
    labelval = 6, // the first value after the label NAME:
};

struct asm_sourcemapping {
    asm_sourcetype type = asm_sourcetype::none;
    std::string name;
    std::vector<std::uint32_t> offsets; // readers fill every offset, writers read the first
    std::vector<std::string> symbols;   // per value index: a varmap name to write back when its value matches

    friend bool operator==(const asm_sourcemapping&, const asm_sourcemapping&) = default;
};
