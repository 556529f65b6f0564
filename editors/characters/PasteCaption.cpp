/*
 * Joins the pieces in order; a non-empty prefix brings its own trailing blank, so the words stay
 * singly spaced either way.
 */
#include "editors/characters/PasteCaption.h"

namespace Characters {

std::string FormatPasteCaption(std::string_view prefix, std::string_view source, std::string_view target)
{
    std::string text = "Paste ";
    if (!prefix.empty()) {
        text += prefix;
        text += ' ';
    }
    text += "from ";
    text += source;
    text += " to ";
    text += target;
    return text;
}

} // namespace Characters
