#pragma once
// The kind of an open project, as its project file's PROJECT "type" names it.
#include <cstdint>
#include <string_view>

enum class ProjectType : std::int32_t {
    Unset = -1, // not loaded yet, or a type text that names no kind
    NoType = 0, // the type text is empty
    Rom = 1,    // "rom": edits a working copy of the ROM image
    Asm = 2,    // "asm": edits an annotated assembly source
};

// Exact, case-sensitive: "rom" and "asm" name the two kinds, the empty text NoType,
// anything else Unset.
ProjectType ParseProjectType(std::string_view type);
