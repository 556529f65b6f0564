#pragma once

#include <cstdint>
#include <string>

namespace Gui {

// The integer a list or combo item carries beside its text (0 until set).
using ItemData = std::int64_t;

// Where a sorted list puts a new text: after every item that compares less than or equal to it,
// comparing without regard to ASCII case, so equal texts keep the order they came in.
template <class TextAt>
int SortedPosition(int count, const std::string& text, TextAt textAt)
{
    auto lower = [](unsigned char c) { return (c >= 'A' && c <= 'Z') ? c - 'A' + 'a' : c; };
    auto less = [&](const std::string& a, const std::string& b) {
        const std::size_t n = a.size() < b.size() ? a.size() : b.size();
        for (std::size_t i = 0; i < n; ++i) {
            const int x = lower(static_cast<unsigned char>(a[i]));
            const int y = lower(static_cast<unsigned char>(b[i]));
            if (x != y)
                return x < y;
        }
        return a.size() < b.size();
    };
    int pos = count;
    while (pos > 0 && less(text, textAt(pos - 1)))
        --pos;
    return pos;
}

} // namespace Gui
