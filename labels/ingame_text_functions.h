#pragma once
// The game's own texts decoded from the ROM image: pointer tables of 2-byte little-endian
// entries, each pointing (plus the table's pointer adder) at a text that runs up to its first 0
// byte; each byte is looked up in the project's standard or DTE table, chosen per text category
// by the project's TextViewInDTE flags. Lists and single entries are datanode<int> entries in
// table order, optionally with the "%02X: " prefix of the entry's value.
//
// Every value is read from the values file on every call, and Ini's exceptions for a missing or
// mistyped value pass through. The ROM is read through the project's checked accessors only: a
// pointer slot or text address outside the image, or a text without its 0 before the image
// ends, gives one error line and the entry "<!error!>" (behind any prefix) with its own value,
// so lists keep their length and numbering; a pointer slot past the end of the image ends a
// list there with one error line, so a wild count cannot fill memory.
//
// No Qt here; the list-box filler of the text editor is in ingame_text_listbox.h.
#include "labels/datanode.h"

#include <array>
#include <string>
#include <vector>

class CVarnholdProject;

namespace Ingametext {

using Entries = std::vector<datanode<int>>;
using TextTable = std::array<std::string, 256>;

// The text of a marked entry: a negative index, or a text the ROM image cannot hold.
inline constexpr char ErrorText[] = "<!error!>";

// Text transforms.
std::string FullText(int number, std::string text);
// A text of 20 or more characters becomes its first 17 and "...".
std::string ShortText(int number, std::string text);
// The limit of the truncated dialogue: a text of at least limit characters becomes its first
// limit - 3 (none below 1) and "...".
TextTransformFunc TruncatedText(int limit);

// Building blocks. Lists: for k = 0 .. count-1 the text of pointer entry k at offset + 2k, with
// value first + k (one-based: first + k + 1, while the transform still gets first + k); a count
// of 0 or below gives an empty list. Single entries: a negative index gives {"<!error!>", -1};
// otherwise the text of pointer entry index (one-based: index - 1, so index 0 reads the two
// bytes in front of the table) with value index. No upper bound on the index.
Entries LoadTextEntries(const CVarnholdProject& project, int offset, int ptrAdd, int first, int count,
                        const TextTable& table, bool showIndex, TextTransformFunc transform);
Entries LoadOneBasedTextEntries(const CVarnholdProject& project, int offset, int ptrAdd, int first, int count,
                                const TextTable& table, bool showIndex, TextTransformFunc transform);
datanode<int> LoadTextEntry(const CVarnholdProject& project, int index, int offset, int ptrAdd, const TextTable& table,
                            bool showIndex, TextTransformFunc transform);
datanode<int> LoadOneBasedTextEntry(const CVarnholdProject& project, int index, int offset, int ptrAdd,
                                    const TextTable& table, bool showIndex, TextTransformFunc transform);

// Categories. Items, weapons and armor are one-based (entry k has value k + 1); the rest zero-based.
Entries LoadItemEntries(const CVarnholdProject& project, bool showIndex);
Entries LoadWeaponEntries(const CVarnholdProject& project, bool showIndex);
Entries LoadArmorEntries(const CVarnholdProject& project, bool showIndex);
Entries LoadGoldItemEntries(const CVarnholdProject& project, bool showIndex);
Entries LoadMagicEntries(const CVarnholdProject& project, bool showIndex);
Entries LoadClassEntries(const CVarnholdProject& project, bool showIndex);
Entries LoadAttackEntries(const CVarnholdProject& project, bool showIndex);
Entries LoadEnemyEntries(const CVarnholdProject& project, bool showIndex);
Entries LoadBattleMessageEntries(const CVarnholdProject& project, bool showIndex);
Entries LoadDialogueEntries(const CVarnholdProject& project, bool showIndex);
Entries LoadShortDialogueEntries(const CVarnholdProject& project, bool showIndex);
// The limit is maxLength, plus 5 when the prefix is shown.
Entries LoadTruncatedDialogueEntries(const CVarnholdProject& project, int maxLength, bool showIndex);
Entries LoadPotionEntries(const CVarnholdProject& project, bool showIndex);

datanode<int> LoadItemEntry(const CVarnholdProject& project, int index, bool showIndex);
datanode<int> LoadWeaponEntry(const CVarnholdProject& project, int index, bool showIndex);
datanode<int> LoadArmorEntry(const CVarnholdProject& project, int index, bool showIndex);
datanode<int> LoadGoldItemEntry(const CVarnholdProject& project, int index, bool showIndex);
datanode<int> LoadMagicEntry(const CVarnholdProject& project, int index, bool showIndex);
datanode<int> LoadClassEntry(const CVarnholdProject& project, int index, bool showIndex);
datanode<int> LoadAttackEntry(const CVarnholdProject& project, int index, bool showIndex);
datanode<int> LoadEnemyEntry(const CVarnholdProject& project, int index, bool showIndex);
datanode<int> LoadBattleMessageEntry(const CVarnholdProject& project, int index, bool showIndex);
datanode<int> LoadDialogueEntry(const CVarnholdProject& project, int index, bool showIndex);
datanode<int> LoadShortDialogueEntry(const CVarnholdProject& project, int index, bool showIndex);
datanode<int> LoadTruncatedDialogueEntry(const CVarnholdProject& project, int index, int maxLength, bool showIndex);
datanode<int> LoadPotionEntry(const CVarnholdProject& project, int index, bool showIndex);

// Out-of-battle spells, one per name of OOBMAGIC_SYMNAMES. A ROM project resolves each name as
// a value (the ROM index of the byte holding the spell's number), an assembly project through
// its symbol map (the spell's number); any other kind of project gives an empty list.
Entries LoadOutOfBattleMagicEntries(const CVarnholdProject& project, bool showIndex);
// The spell at position index of OOBMAGIC_SYMNAMES; an index outside the count or the names
// (negative included) logs and gives {"", -1}.
datanode<int> LoadOutOfBattleMagicEntry(const CVarnholdProject& project, int index, bool showIndex);

} // namespace Ingametext
