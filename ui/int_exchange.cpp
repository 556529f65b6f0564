/*
 * Turns an edit's text into an int in two steps: the text is parsed as a long long, and the result
 * is narrowed only after it has passed the field's limits.
 */
#include "ui/int_exchange.h"

#include "platform/ui/dialog.h"
#include "platform/ui/edit.h"
#include "platform/ui/prompts.h"
#include "platform/ui/win_codes.h"

#include <cctype>

namespace Ui {

bool ParseIntText(const std::string& text, long long& value)
{
    std::size_t i = 0;
    // The cast matters: isspace and isdigit are undefined for negative values, which a plain char
    // can hold for non-ASCII text.
    auto blank = [&](std::size_t at) { return at < text.size() && std::isspace(static_cast<unsigned char>(text[at])); };
    while (blank(i))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '-' || text[i] == '+'))
        negative = text[i++] == '-';
    const std::size_t digits = i;
    long long v = 0;
    while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]))) {
        // Digits past this point are read but not added, so v cannot overflow; it has then reached
        // at least 10^12, beyond a 32-bit int, and the range test still refuses it.
        if (v < 1'000'000'000'000LL)
            v = v * 10 + (text[i] - '0');
        ++i;
    }
    // Blank text and a lone sign stop here, having no digit.
    if (i == digits)
        return false;
    while (blank(i))
        ++i;
    if (i != text.size())
        return false;
    value = negative ? -v : v;
    return true;
}

bool ExchangeIntFromEdit(Gui::Dialog& dialog, int editId, int& value, int minimum, int maximum)
{
    auto edit = dialog.Get<Gui::Edit>(editId);
    long long v = 0;
    std::string message;
    if (!ParseIntText(edit.GetText(), v))
        message = "Please enter an integer.";
    else if (v < minimum || v > maximum)
        message =
            "Please enter an integer between " + std::to_string(minimum) + " and " + std::to_string(maximum) + ".";
    if (message.empty()) {
        value = static_cast<int>(v);
        return true;
    }
    Gui::Prompts::MessageBox(message, MB_OK | MB_ICONEXCLAMATION, {}, dialog.Window());
    edit.SetFocus();
    edit.SetSel(0, -1);
    return false;
}

} // namespace Ui
