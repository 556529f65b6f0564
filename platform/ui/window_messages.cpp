/*
 * Numbers message names from 0xC000 upwards, in order of first request.
 */
#include "platform/ui/window_messages.h"

#include <map>
#include <string>

namespace Gui {

unsigned RegisterWindowMessage(std::string_view name)
{
    static std::map<std::string, unsigned, std::less<>> numbers;
    if (auto it = numbers.find(name); it != numbers.end())
        return it->second;
    // Entries are never removed, so the size is the next free offset.
    const unsigned n = 0xC000u + static_cast<unsigned>(numbers.size());
    numbers.emplace(std::string(name), n);
    return n;
}

} // namespace Gui
