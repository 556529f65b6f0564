/*
 * Converts operands between their source text and their number, in both directions. TextToValue
 * tries the assembly's symbols first and number formats after them. ValueToText lets the marker
 * choose: a marker in the lookup table goes through FindSymbolName, the others become plain
 * numbers. read_names_vector fits the needs of a NamesReader, which supplies the symbol names
 * behind a Names lookup. The symbol map is passed in and never changed.
 */
#include "editors/text_items/HardcodedValueText.h"

#include "core/error_lines.h"
#include "core/ini_functions.h"
#include "core/string_functions.h"
#include "core/type_support.h"
#include "project/VarnholdProject.h"

#include <cctype>
#include <stdexcept>

namespace SpriteDialogueText {

namespace {

// The cast is needed because std::isalpha is undefined for negative char values, which bytes above
// 0x7F can be.
bool StartsWithLetter(const std::string& text)
{
    return !text.empty() && std::isalpha(static_cast<unsigned char>(text[0])) != 0;
}

// For Prefix the list holds beginnings of symbol names; for Names it holds names of values whose
// contents are the symbol names.
struct Lookup {
    LookupKind kind;
    const char* list;
};

// The symbol family of each marker that names game things; the other "hc" markers are numbers.
const std::map<std::string, Lookup, std::less<>>& Lookups()
{
    // Built once, on the first call. A new marker that should be written as a symbol needs a row
    // here, or ValueToText writes it as a number.
    static const std::map<std::string, Lookup, std::less<>> table = {
        {"hcspr", {LookupKind::Prefix, "OBJID_"}},
        {"hcobj", {LookupKind::Prefix, "OBJID_"}},
        {"hcevent", {LookupKind::Prefix, "OBJID_"}},
        {"hctext", {LookupKind::Prefix, "DLGID_"}},
        {"hcmap", {LookupKind::Names, "MAPOBJ_NAMES"}},
        {"hcbattle", {LookupKind::Prefix, "BTL_"}},
        {"hcitem", {LookupKind::Names, "KEYITEM_NAMES PROVISION_NAMES ORB_NAMES"}},
        {"hcweapon", {LookupKind::Prefix, "WPNID_"}},
        {"hcitemorcanoe", {LookupKind::Names, "KEYITEM_NAMES PROVISION_NAMES ORB_NAMES CANOE_NAMES"}},
        {"hcitemormap", {LookupKind::Names, "KEYITEM_NAMES PROVISION_NAMES ORB_NAMES CANOE_NAMES MAPOBJ_NAMES"}},
        {"hcnntele", {LookupKind::Prefix, "NORMTELE_"}},
        {"hcnotele", {LookupKind::Prefix, "NOUTTELE_"}},
    };
    return table;
}

// Empty words must go: as a prefix, an empty string would match every symbol name.
std::vector<std::string> Words(const std::string& text)
{
    std::vector<std::string> words;
    for (auto& word : Strings::Split(text, " "))
        if (!word.empty())
            words.push_back(word);
    return words;
}

} // namespace

int TextToValue(const SymbolMap& symbols, const std::string& text)
{
    if (auto it = symbols.find(text); it != symbols.end())
        return it->second;
    // Stands before the number tests, so hexadecimal without a mark is not accepted when it begins
    // with a letter: "FF" throws unless a symbol has that name.
    if (StartsWithLetter(text))
        ErrorLines::Throw<std::invalid_argument>("CSpriteDialogue2::TextToValue",
                                                 "Can't translate " + text + " into an index.");
    if (text.empty())
        return 0;
    if (Types::is_dec(text))
        return Types::dec_to_int(text);
    if (Types::is_addr(text))
        return Types::addr_to_int(text);
    if (Types::is_hex(text))
        return Types::hex_to_int(text);
    if (Types::is_bin(text))
        return Types::bin_to_int(text);
    ErrorLines::Throw<std::invalid_argument>("CSpriteDialogue2::TextToValue",
                                             "The type of '" + text + "' is unknown and can't be converted.");
}

std::string FindSymbolName(const SymbolMap& symbols, const NamesReader& names, LookupKind kind,
                           const std::string& listText, int value)
{
    const auto words = Words(listText);
    if (kind == LookupKind::Prefix) {
        // The map runs in name order and that order decides, not the order of the prefixes. If
        // OBJID_A and OBJID_B are both 5, the value 5 gives OBJID_A.
        for (const auto& [name, symbolValue] : symbols) {
            if (symbolValue != value)
                continue;
            for (const auto& prefix : words)
                if (name.starts_with(prefix))
                    return name;
        }
    } else {
        // An empty reader counts as an empty list, so the result falls through to the hexadecimal
        // form instead of calling a null function.
        const auto listed = names ? names(words) : std::vector<std::string>{};
        for (const auto& [name, symbolValue] : symbols) {
            if (symbolValue != value)
                continue;
            for (const auto& candidate : listed)
                if (name == candidate)
                    return name;
        }
    }
    return byte_to_dollar_hex(value);
}

std::string ValueToText(const SymbolMap& symbols, const NamesReader& names, const std::string& marker, int value)
{
    constexpr std::string_view function = "CSpriteDialogue2::ValueToText";
    if (!marker.starts_with("hc"))
        ErrorLines::Throw<std::runtime_error>(function, "can't write value to asm text because marker '" + marker +
                                                            "' is not a hardcoded marker");
    // The lookup compares the whole value with the symbols; only the plain number forms below are
    // cut to a byte.
    if (auto it = Lookups().find(marker); it != Lookups().end())
        return FindSymbolName(symbols, names, it->second.kind, it->second.list, value);
    // A flag outside 0 and 1 throws instead of being written, so a wrong operand does not reach
    // the source.
    if (marker == "hcfanfare") {
        if (value == 0 || value == 1)
            return value == 0 ? "0" : "1";
        ErrorLines::Throw<std::runtime_error>(function, "marker " + marker + "' has invalid conditional value '" +
                                                            std::to_string(value) + "'");
    }
    // Only the low byte is written: 0x105 becomes "5".
    if (marker == "hcuint8")
        return Types::int_to_dec(value & 0xFF);
    return Types::int_to_addr(value & 0xFF);
}

} // namespace SpriteDialogueText

namespace SpriteDialogue_Helpers {

// Any standard exception while a value is read is replaced by one naming that value, and the names
// gathered so far are discarded.
std::vector<std::string> read_names_vector(const CVarnholdProject& project, const std::vector<std::string>& valueNames)
{
    std::vector<std::string> result;
    for (const auto& valueName : valueNames) {
        try {
            for (auto& name : Ini::ReadStrVec(project.ValuesPath, valueName, "value", {}))
                result.push_back(std::move(name));
        } catch (const std::exception&) {
            ErrorLines::Throw<std::invalid_argument>(
                "SpriteDialogue_Helpers::read_names_vector",
                valueName + " is not a str[], and therefore cannot be uded\nto retrieve varmap values.");
        }
    }
    return result;
}

} // namespace SpriteDialogue_Helpers
