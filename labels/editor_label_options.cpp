// The fixed option lists of the sprite-dialogue editor and the helpers that name its items.
#include "labels/editor_label_functions.h"

#include "core/ini_functions.h"
#include "core/string_functions.h"
#include "core/type_support.h"
#include "platform/os/IniFile.h"
#include "project/VarnholdProject.h"

#include <array>
#include <cstdio>
#include <optional>

namespace Editorlabels {

namespace {

// Built at the first call and shared from then on. Each choice's position must equal its value,
// because LoadFanfareLabel uses the index as a position.
const std::array<datanode<int>, 3>& FanfareChoices()
{
    static const std::array<datanode<int>, 3> choices{datanode<int>{"don't play", 0}, datanode<int>{"play", 1},
                                                      datanode<int>{"ignore", 2}};
    return choices;
}

// Each name is also the section of the values file that holds the flag's number. The order is that
// of the list, and it decides which flag LoadMapObjectLabel finds when two share a value.
const std::vector<std::string>& MapObjectFlags()
{
    static const std::vector<std::string> flags{"ship_vis", "airship_vis", "bridge_vis", "canal_vis", "has_canoe"};
    return flags;
}

// A list of one name, as LoadValueLabels takes a vector.
const std::vector<std::string>& CanoeFlag()
{
    static const std::vector<std::string> flag{"has_canoe"};
    return flag;
}

// format holds one conversion of an unsigned number: the callers' "%02X", "%04X", "Item_%04X".
std::string FormatNumber(const std::string& format, int value)
{
    // Results beyond 63 characters are cut. The cast makes a negative value print as its unsigned
    // form: -1 with "%04X" gives "FFFFFFFF".
    char text[64];
    std::snprintf(text, sizeof text, format.c_str(), static_cast<unsigned>(value));
    return text;
}

std::string ValueEntryText(const NamedValue& v, bool showIndex)
{
    // Four digits at least: the value 26 gives "001A: name".
    return showIndex ? FormatNumber("%04X: ", v.value) + v.name : v.name;
}

// The first symbol, in name order, whose number is the value.
const std::string* SymbolOf(const CVarnholdProject& project, int value)
{
    // The result points at the name inside the project's own container, so use it before that
    // container changes. It is null when no symbol has the value.
    for (const auto& [name, number] : project.VariablesAndConstants)
        if (number == value)
            return &name;
    return nullptr;
}

// A symbol's display name from the values file: its "label", else its "desc" (empty when neither).
std::string SymbolText(const IniFile& values, const std::string& symbol)
{
    std::string text = Ini::ReadString(values, symbol, "label", "");
    if (text.empty())
        text = Ini::ReadString(values, symbol, "desc", "");
    return text;
}

} // namespace

datanode<int> LoadFanfareLabel(CVarnholdProject& project, int index)
{
    (void)project;
    // The test keeps the position within the array; the -1 matches none of the choices' values.
    if (index < 0 || index >= static_cast<int>(FanfareChoices().size()))
        return {"", -1};
    return FanfareChoices()[static_cast<std::size_t>(index)];
}

std::vector<NamedValue> ReadNamedValues(CVarnholdProject& project, const std::vector<std::string>& names)
{
    // One load serves all the names, each of which is a section of its own.
    const IniFile values = IniFile::Load(project.ValuesPath);
    std::vector<NamedValue> named;
    named.reserve(names.size());
    for (const auto& name : names) {
        const std::string text = Ini::ReadString(values, name, "value", "");
        // The address form is tested first. A conversion that throws ends the entire read, so one
        // bad entry leaves the caller with no list at all.
        named.push_back({name, Types::is_addr(text) ? Types::addr_to_int(text) : Types::hex_to_int(text)});
    }
    return named;
}

// A count below the number of values cuts the list short. It must not be higher, as the access
// below is unchecked.
Entries MakeValueEntries(const std::vector<NamedValue>& values, int count, bool showIndex)
{
    Entries entries;
    for (int i = 0; i < count; ++i) {
        const NamedValue& v = values[static_cast<std::size_t>(i)];
        entries.emplace_back(ValueEntryText(v, showIndex), v.value);
    }
    return entries;
}

Entries LoadValueLabels(CVarnholdProject& project, bool showIndex, const std::vector<std::string>& names)
{
    return MakeValueEntries(ReadNamedValues(project, names), static_cast<int>(names.size()), showIndex);
}

Entries LoadMapObjectLabels(CVarnholdProject& project, bool showIndex)
{
    return LoadValueLabels(project, showIndex, MapObjectFlags());
}

Entries LoadCanoeLabels(CVarnholdProject& project, bool showIndex)
{
    return LoadValueLabels(project, showIndex, CanoeFlag());
}

datanode<int> LoadMapObjectLabel(CVarnholdProject& project, int value, bool showIndex)
{
    // All the flags are read before the first comparison, so a bad entry throws even if an earlier
    // flag would have matched. The text is built as in the list, so both agree.
    for (const NamedValue& v : ReadNamedValues(project, MapObjectFlags()))
        if (v.value == value)
            return {ValueEntryText(v, showIndex), v.value};
    return {"", -1};
}

int ReadAddressValue(CVarnholdProject& project, const std::string& name)
{
    const std::string text = Ini::ReadString(project.ValuesPath, name, "value", "");
    // Tested first because an empty value means "none" here, whereas ReadNamedValues takes it as
    // address 0.
    if (text.empty())
        return -1;
    if (Types::is_addr(text))
        return Types::addr_to_int(text);
    if (Types::is_hex(text))
        return Types::hex_to_int(text);
    return -1;
}

std::string ResolveValueLabel(CVarnholdProject& project, const std::string& text, int value)
{
    // A text that is not blank returns at once, so the values file is opened only for a blank text
    // whose value has a symbol.
    if (!Strings::IsBlank(text))
        return text;
    const std::string* symbol = SymbolOf(project, value);
    // Without a symbol the blank text comes back as it was; only ResolveItemLabels makes up a
    // name.
    if (!symbol)
        return text;
    const std::string named = SymbolText(IniFile::LoadSection(project.ValuesPath, *symbol), *symbol);
    return named.empty() ? *symbol : named;
}

void ResolveItemLabels(CVarnholdProject& project, Entries& entries, const std::string& format, int offset)
{
    // The values file is read once, and only when an entry needs a symbol's name.
    std::optional<IniFile> values;
    for (auto& entry : entries) {
        // The offset comes first because the symbol search, the "Item_" name and the prefix all
        // use the shifted value: 5 with offset 16 and no symbol becomes "Item_0015". The entry
        // itself is changed, so a second call adds the offset again.
        if (offset != 0)
            entry.value += offset;
        if (Strings::IsBlank(entry.name)) {
            std::string text;
            if (const std::string* symbol = SymbolOf(project, entry.value)) {
                if (!values)
                    values.emplace(IniFile::Load(project.ValuesPath));
                text = SymbolText(*values, *symbol);
                if (text.empty())
                    text = *symbol;
            }
            entry.name = text.empty() ? FormatNumber("Item_%04X", entry.value) : text;
        }
        if (!format.empty()) {
            // Dropping the old prefix keeps repeated calls from stacking prefixes. A name just
            // taken from the values file is cut the same way if it holds a colon.
            if (const auto colon = entry.name.find(':'); colon != std::string::npos) {
                entry.name = Strings::TrimRight(entry.name);
                entry.name.erase(0, entry.name.find(':') + 1);
            }
            entry.name = FormatNumber(format, entry.value) + ": " + entry.name;
        }
    }
}

} // namespace Editorlabels
