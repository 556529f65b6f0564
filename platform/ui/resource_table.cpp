/*
 * Keeps resources in a flat list and finds them by linear search. Names and types are put in upper
 * case both when stored and when looked up, so a plain string comparison ignores case. The entries
 * refer to bytes owned elsewhere, and ResourceText decodes such bytes into a separate string of
 * UTF-8 or narrow text with normalized line ends.
 */
#include "platform/ui/resource_table.h"

#include <algorithm>
#include <cstdint>

namespace Gui {

namespace {

// Changes only the ASCII letters, whatever the locale; other bytes, including those of UTF-8
// sequences, pass through as they are.
std::string Upper(std::string_view s)
{
    std::string out(s);
    for (char& c : out)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    return out;
}

// Expects a code point up to 0x10FFFF that is not a surrogate, which the caller ensures. For
// example, 0x20AC takes the three-byte branch and becomes E2 82 AC.
void AppendUtf8(std::string& out, std::uint32_t cp)
{
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

} // namespace

ResourceInstance::ResourceInstance(std::vector<ResourceEntry> entries)
{
    for (ResourceEntry& e : entries)
        Add(e.name, e.type, e.bytes);
}

void ResourceInstance::Add(std::string_view name, std::string_view type, std::span<const unsigned char> bytes)
{
    entries_.push_back({Upper(name), Upper(type), bytes});
}

// With duplicate entries the one added first wins. The pointer leads into the vector, so a later
// Add may invalidate it.
const ResourceEntry* ResourceInstance::Find(std::string_view name, std::string_view type) const
{
    const std::string n = Upper(name);
    const std::string t = Upper(type);
    for (const ResourceEntry& e : entries_)
        if (e.name == n && e.type == t)
            return &e;
    return nullptr;
}

const ResourceEntry* ResourceInstance::Find(unsigned id, std::string_view type) const
{
    // Id 101 is looked up as "#101".
    return Find("#" + std::to_string(id), type);
}

std::vector<std::string> ResourceInstance::Names(std::string_view type) const
{
    const std::string t = Upper(type);
    std::vector<std::string> names;
    // A name added twice under one type is listed once.
    for (const ResourceEntry& e : entries_)
        if (e.type == t && std::find(names.begin(), names.end(), e.name) == names.end())
            names.push_back(e.name);
    std::sort(names.begin(), names.end());
    return names;
}

std::string ResourceText(std::span<const unsigned char> bytes)
{
    std::string text;
    if (bytes.size() <= 4)
        return text;
    // Guesses the encoding. A first byte of 0xFE or 0xFF, as in a UTF-16 byte-order mark, or a
    // zero fourth byte, as in 41 00 42 00 for "AB", selects UTF-16. The size check above makes the
    // fourth byte readable.
    if (bytes[0] < 0xFE && bytes[3] != 0) {
        for (unsigned char b : bytes) {
            if (b == 0)
                break;
            text += static_cast<char>(b);
        }
    } else {
        // UTF-16LE; a lone trailing byte is ignored, unpaired surrogates become U+FFFD.
        const std::size_t n = bytes.size() / 2;
        for (std::size_t i = 0; i < n; ++i) {
            std::uint32_t u = bytes[2 * i] | (static_cast<std::uint32_t>(bytes[2 * i + 1]) << 8);
            if (u == 0)
                break;
            // Joins a surrogate pair: D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
            // The bound on i keeps the second read inside the data, and the extra increment skips
            // the low half.
            if (u >= 0xD800 && u < 0xDC00 && i + 1 < n) {
                const std::uint32_t lo = bytes[2 * i + 2] | (static_cast<std::uint32_t>(bytes[2 * i + 3]) << 8);
                if (lo >= 0xDC00 && lo < 0xE000) {
                    u = 0x10000 + ((u - 0xD800) << 10) + (lo - 0xDC00);
                    ++i;
                } else {
                    // The unit after an unpaired high surrogate is not consumed; the next pass
                    // decodes it on its own.
                    u = 0xFFFD;
                }
            } else if (u >= 0xD800 && u < 0xE000) {
                u = 0xFFFD;
            }
            AppendUtf8(text, u);
        }
    }
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Only a "\r" directly before "\n" is dropped; a lone one stays, so "\r\r\n" becomes
        // "\r\n".
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
            continue;
        out += text[i];
    }
    return out;
}

} // namespace Gui
