#pragma once
// The start-up check of the offsets an editor touches: each must lie inside the ROM image loaded.
#include <string_view>

namespace TextItems {

// Throws std::runtime_error naming the value when [offset, offset + count) leaves an image of `size` bytes.
void CheckEditorRange(std::string_view value, long long offset, long long count, long long size);

} // namespace TextItems
