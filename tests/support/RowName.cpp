/*
 * Turns a description into a test name in one pass, with `upper` remembering that the next letter
 * starts a word.
 */
#include "tests/support/RowName.h"

namespace TestSupport {

std::string RowName(std::string_view text)
{
    std::string name;
    bool upper = true;
    for (const char c : text) {
        const char* word = nullptr;
        switch (c) {
        case '[': word = "OpenBracket"; break;
        case ']': word = "CloseBracket"; break;
        case '=': word = "Equals"; break;
        case ';': word = "Semicolon"; break;
        default: break;
        }
        if (word) {
            name += word;
            upper = true;
            continue;
        }
        const bool alnum = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
        if (!alnum) {
            // Runs of separators collapse, as the flag is merely set again: "a  b" gives "AB".
            upper = true;
            continue;
        }
        // A digit also uses up the flag: "4th" stays "4th".
        name += upper && c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
        upper = false;
    }
    return name;
}

} // namespace TestSupport
