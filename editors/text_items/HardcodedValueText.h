#pragma once
// The text form of the talk routines' hard-coded operands in an assembly project's source: a
// symbol of the assembly (an item variable, an object id, a battle constant) or a number. Reading
// turns such a text into the number placed in the ROM image; writing picks a symbol of the family
// that fits the marker type, so that saved sources keep their symbolic names.
#include <functional>
#include <map>
#include <string>
#include <vector>

class CVarnholdProject;

namespace SpriteDialogueText {

using SymbolMap = std::map<std::string, int>;
// Turns value names (such as "KEYITEM_NAMES") into the symbol names they list.
using NamesReader = std::function<std::vector<std::string>(const std::vector<std::string>& valueNames)>;

enum class LookupKind { Prefix = 2, Names = 3 };

// A symbol's value; else a number in decimal, "$", "0x" or "%" binary form (the bridge reads
// binary operands too); an empty text is 0. A text that begins with a letter and names no symbol
// throws std::invalid_argument "Can't translate <text> into an index."; another unreadable text
// "The type of '<text>' is unknown and can't be converted.".
int TextToValue(const SymbolMap& symbols, const std::string& text);

// The operand text for a hard-coded marker's value. A marker without "hc" throws
// std::runtime_error; "hcfanfare" takes the flags 0 and 1 only.
std::string ValueToText(const SymbolMap& symbols, const NamesReader& names, const std::string& marker, int value);

// The first symbol in name order of that value whose name begins with one of the blank-separated
// prefixes (Prefix) or is one of the names the listed values hold (Names); else "$" and the value
// in upper-case hexadecimal, at least two digits.
std::string FindSymbolName(const SymbolMap& symbols, const NamesReader& names, LookupKind kind,
                           const std::string& listText, int value);

} // namespace SpriteDialogueText

namespace SpriteDialogue_Helpers {

// The str[] values of those names in the values file, in order, joined into one list. A value
// that is not a str[] throws std::invalid_argument.
std::vector<std::string> read_names_vector(const CVarnholdProject& project, const std::vector<std::string>& valueNames);

} // namespace SpriteDialogue_Helpers
