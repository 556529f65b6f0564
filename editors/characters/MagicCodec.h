#pragma once
// The magic editor's entries without windows: the spell record (its first 8 bytes) as the dialog
// shows and stores it, the price, battle message and class permission of an entry, the
// out-of-battle slots and heal amounts, and the copy of chosen fields from one entry to another.
// An item of -1 stands for "the combo has no item for this byte": the editor then keeps the byte.
#include "editors/characters/MagicTables.h"

#include <cstdint>
#include <string>

class CVarnholdProject;

namespace Characters {

// The effect radios' values, radio k for IDC_EFF1 + k; 6 and 11 have none.
inline constexpr int kEffectValues[17] = {0, 1, 2, 3, 4, 5, 7, 8, 9, 10, 12, 13, 14, 15, 16, 17, 18};
// The target radios' values, radio k for IDC_TARGET1 + k.
inline constexpr int kTargetValues[5] = {1, 2, 4, 8, 16};

// What byte 1 holds under an effect: a number, or eight flags named after the ailments (3, 18),
// the ailments cured (8) or the elements (10).
enum class EffectKind { Number, Ailments, Cures, Elements };
EffectKind KindOfEffect(int effect);
bool IsFlagEffect(int effect);
// The radio of a value, -1 for a value without one.
int EffectRadio(int effect);
int TargetRadio(int target);

// Accuracy: two hex digits shown; the hex digits typed (others skipped), 0xFF when larger.
std::string AccuracyText(std::uint8_t accuracy);
std::uint8_t AccuracyFromText(const std::string& text);
// A decimal number typed (other characters skipped), `limit` when larger.
unsigned NumberFromText(const std::string& text, unsigned limit);
// Byte 7: leading spaces and a sign, then digits up to the first other character; the low 8 bits.
std::uint8_t Byte7FromText(const std::string& text);

// The graphic combo lists "--None--", then `graphics` graphics: item 0 for byte 0, item n + 1
// for 0x80 + 4n, -1 for another byte. The byte of an item, `loaded` for -1.
int GraphicItem(std::uint8_t graphicByte, int graphics);
std::uint8_t GraphicItemByte(int item, std::uint8_t loaded);
// The battle message combo lists "--None--", then `messages` messages: the byte is the item.
int MessageItem(std::uint8_t messageByte, int messages);

// The first eight bytes of entry i, its price and its battle message byte.
struct MagicEntry {
    std::uint8_t bytes[kMagicBytesUsed] = {};
    std::uint16_t price = 0;
    std::uint8_t message = 0;
};
MagicEntry ReadMagicEntry(const CVarnholdProject& project, const MagicTables& tables, int entry);

// Class c (0-11) may learn entry i when its bit is clear.
bool CanLearn(const CVarnholdProject& project, const MagicTables& tables, int entry, int cls);
void SetCanLearn(CVarnholdProject& project, const MagicTables& tables, int entry, int cls, bool learn);

// The out-of-battle list: "--none--", then the slots in the order of the MG_ values. The item of
// an entry: 1 + the first slot holding its id, 0 for none.
int OutOfBattleItem(const CVarnholdProject& project, const MagicTables& tables, int entry);
// The entry chosen for `item`: that slot gets its id, every other slot holding it 0xFF.
void StoreOutOfBattleItem(CVarnholdProject& project, const MagicTables& tables, int entry, int item);
// The heal-amount pair an item edits, by name (items 6 and 7 are MG_HEL3 and MG_HEL2); -1 for none.
int RangePairOfItem(int item);

// The paste's fields: bits 0-7 record bytes 0-7, then these.
inline constexpr unsigned kPasteMessage = 0x100, kPastePrice = 0x200, kPastePermissions = 0x400;
// Copies the flagged fields of entry src onto entry dst in the image. A potion (an entry from
// MAGIC_COUNT on) has no price, message or permission of its own: those are never written there.
void PasteFields(CVarnholdProject& project, const MagicTables& tables, int src, int dst, unsigned flags);

} // namespace Characters
