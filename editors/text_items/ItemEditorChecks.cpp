/*
 * Guards image access by refusing a range that does not fit.
 */
#include "editors/text_items/ItemEditorChecks.h"

#include "core/error_lines.h"

#include <cstdio>
#include <stdexcept>
#include <string>

namespace TextItems {

void CheckEditorRange(std::string_view value, long long offset, long long count, long long size)
{
    // The end may equal the size: in an image of 100 bytes, offset 96 with 4 bytes passes and 97
    // throws.
    if (offset >= 0 && count >= 0 && offset + count <= size)
        return;
    char text[256];
    std::snprintf(text, sizeof text, "The value %.*s (%llX, %lld byte(s)) lies outside the ROM image of %lld bytes.",
                  static_cast<int>(value.size()), value.data(), offset, count, size);
    ErrorLines::Throw<std::runtime_error>("TextItems::CheckEditorRange", text);
}

} // namespace TextItems
