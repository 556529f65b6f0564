/*
 * Translates between ROM bytes, the tables' spelling and the text of an edit box. Reading goes
 * through DecodeBytes and then ToBoxText; writing goes through EncodeText, which first has Spell
 * turn line breaks back into the tables' spelling and then matches entries from left to right.
 * Spell also records where each byte came from, so that a refused character can be reported by its
 * place in the box. The functions keep no state between calls.
 */
#include "editors/text_items/TextCodec.h"

#include <cstdio>

namespace TextItems {

namespace {

// UTF-8 bytes after the first of a character have the form 10xxxxxx; they share that character's
// position.
bool IsContinuation(unsigned char c)
{
    return (c & 0xC0) == 0x80;
}

int HexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// The text with line breaks in the tables' spelling, and for each of its characters the box
// position it came from (counted from 1) and whether it stands for a line break.
struct Spelled {
    std::string text;
    std::vector<int> position;
    std::vector<bool> lineBreak;
};

// The three members grow in step, one position and one flag per byte of text. In "A\r\nB" the A is
// at 1, the break at 2 and B at 3, although the text then holds four bytes.
Spelled Spell(std::string_view box)
{
    Spelled s;
    int pos = 0;
    for (std::size_t i = 0; i < box.size();) {
        if (box[i] == '\r' || box[i] == '\n') {
            // a run of line breaks ("\r\n" or a lone "\n" each; a lone "\r" is no break)
            std::vector<int> breaks;
            while (i < box.size()) {
                if (box[i] == '\r' && i + 1 < box.size() && box[i + 1] == '\n') {
                    breaks.push_back(++pos);
                    i += 2;
                } else if (box[i] == '\n') {
                    breaks.push_back(++pos);
                    i += 1;
                } else {
                    break;
                }
            }
            if (breaks.empty()) { // a lone "\r": an ordinary character
                s.text += box[i++];
                s.position.push_back(++pos);
                s.lineBreak.push_back(false);
                continue;
            }
            // Three breaks in a row become "\2" and then "\n". Both bytes of a code carry the
            // position of the first break it stands for.
            for (std::size_t b = 0; b < breaks.size(); b += 2) {
                const bool pair = b + 1 < breaks.size();
                s.text += pair ? "\\2" : "\\n";
                s.position.insert(s.position.end(), 2, breaks[b]);
                s.lineBreak.insert(s.lineBreak.end(), 2, true);
            }
            continue;
        }
        ++pos;
        s.text += box[i];
        s.position.push_back(pos);
        s.lineBreak.push_back(false);
        ++i;
        while (i < box.size() && IsContinuation(static_cast<unsigned char>(box[i]))) {
            s.text += box[i++];
            s.position.push_back(pos);
            s.lineBreak.push_back(false);
        }
    }
    return s;
}

// The comparison is exact, including case. Callers pass two bytes at most, so a longer entry
// cannot match.
int Lookup(const TextTable& table, std::string_view text)
{
    for (int b = 0; b < 256; ++b)
        if (!table[b].empty() && table[b] == text)
            return b;
    return -1;
}

} // namespace

std::string DecodeBytes(std::span<const std::uint8_t> bytes, const TextTable& table)
{
    std::string out;
    out.reserve(bytes.size());
    for (std::uint8_t b : bytes) {
        if (table[b].empty()) {
            char esc[8];
            std::snprintf(esc, sizeof esc, "{%02X}", b);
            out += esc;
        } else {
            out += table[b];
        }
    }
    return out;
}

std::string ToBoxText(std::string_view decoded)
{
    std::string out;
    out.reserve(decoded.size());
    for (std::size_t i = 0; i < decoded.size(); ++i) {
        // A backslash before any other character, or at the very end, is copied as it stands.
        if (decoded[i] == '\\' && i + 1 < decoded.size() && (decoded[i + 1] == 'n' || decoded[i + 1] == '2')) {
            out += decoded[i + 1] == 'n' ? "\r\n" : "\r\n\r\n";
            ++i;
        } else {
            out += decoded[i];
        }
    }
    return out;
}

Encoded EncodeText(std::string_view boxText, const TextTable& table)
{
    const Spelled s = Spell(boxText);
    const std::string_view text = s.text;
    Encoded result;
    for (std::size_t i = 0; i < text.size();) {
        // Tested before the table, so an entry that begins with "{" is not used for encoding.
        // "{1FF}" gives 0x1FF and is stored as 0xFF; "{}" gives 0.
        if (text[i] == '{') {
            const std::size_t close = text.find('}', i + 1);
            const std::size_t stop = close == std::string_view::npos ? text.size() : close;
            unsigned value = 0;
            for (std::size_t k = i + 1; k < stop; ++k)
                if (const int d = HexDigit(text[k]); d >= 0)
                    value = value * 16 + static_cast<unsigned>(d);
            result.bytes.push_back(static_cast<std::uint8_t>(value & 0xFF));
            i = close == std::string_view::npos ? text.size() : close + 1;
            continue;
        }
        // Two bytes are tried first so that a pair entry wins over two single ones: with entries
        // for "th" and "t", the word "the" starts with the byte of "th". At the last byte substr
        // returns just one, hence the min in the step.
        if (const int b = Lookup(table, text.substr(i, 2)); b >= 0) {
            result.bytes.push_back(static_cast<std::uint8_t>(b));
            i += std::min<std::size_t>(2, text.size() - i);
            continue;
        }
        if (const int b = Lookup(table, text.substr(i, 1)); b >= 0) {
            result.bytes.push_back(static_cast<std::uint8_t>(b));
            ++i;
            continue;
        }
        result.ok = false;
        result.position = s.position[i];
        if (s.lineBreak[i]) {
            result.badCharacter = "line break";
        } else {
            // Gathers the rest of a UTF-8 character so that the message shows it whole, not its
            // first byte alone.
            std::size_t end = i + 1;
            while (end < text.size() && IsContinuation(static_cast<unsigned char>(text[end])))
                ++end;
            result.badCharacter = std::string(text.substr(i, end - i));
        }
        // Cleared so that a refused text leaves no partial encoding behind.
        result.bytes.clear();
        return result;
    }
    // An empty box therefore encodes to a single 0 byte.
    result.bytes.push_back(0);
    return result;
}

} // namespace TextItems
