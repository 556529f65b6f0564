/*
 * Decides whether a label count read from outside is believable. Refusal tests the count against
 * two upper bounds, first the one from its value's type and then TableLimit, and returns the text
 * of the first one exceeded.
 */
#include "project/label_count.h"

#include "core/ini_functions.h"
#include "core/type_support.h"
#include "project/VarnholdProject.h"

#include <algorithm>

namespace LabelCount {

namespace {

constexpr std::int64_t kGameRomSize = 262160;

// The largest value of a decimal type of the values file; 0 when the type names no width.
std::int64_t TypeMaximum(const std::string& type)
{
    if (!Types::has_byte_width(type))
        return 0;
    // Widths above four bytes count as four. One signed byte gives 2^7 - 1 = 127, two unsigned
    // bytes give 65535; the 64-bit shift keeps the 32-bit case from overflowing.
    const int bits = 8 * std::min(4, Types::byte_width(type));
    const bool isSigned = Types::signed_dec_set().count(type) != 0;
    return (std::int64_t{1} << (isSigned ? bits - 1 : bits)) - 1;
}

} // namespace

std::int64_t TableLimit(const CVarnholdProject& project)
{
    std::int64_t size = static_cast<std::int64_t>(project.ROM.size());
    if (size <= 0)
        size = project.ROMSize > 0 ? project.ROMSize : kGameRomSize;
    // With the default size this is 262160 / 2 = 131080 entries.
    return size / 2;
}

std::string Refusal(const CVarnholdProject& project, const std::string& group, const std::string& countName,
                    std::int64_t count)
{
    const std::string start =
        "group '" + group + "' specfied a count name '" + countName + "' of " + std::to_string(count);
    const std::string type = Ini::ReadString(project.ValuesPath, countName, "type", "");
    // A maximum of 0 means the type sets no bound, so the count goes on to the table test alone.
    if (const std::int64_t most = TypeMaximum(type); most > 0 && count > most)
        return start + ", more than its type " + type + " holds (" + std::to_string(most) + ")";
    if (const std::int64_t most = TableLimit(project); count > most)
        return start + ", more labels than a table of the ROM image can hold (" + std::to_string(most) + ")";
    return {};
}

} // namespace LabelCount
