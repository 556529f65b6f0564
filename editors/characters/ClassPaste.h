#pragma once
// Pasting parts of one class onto another, straight into the ROM image (the editor's next save
// writes them): the startup data, the level-up flags and spell charges, the battle graphics, the
// map-man graphics and the map-man palette.
#include "editors/characters/ClassValues.h"

#include <string>
#include <vector>

namespace Characters {

enum PasteLevelFlags : int { PasteLevelFlagBytes = 1, PasteSpellChargeBytes = 2 };
enum PasteGraphicsFlags : int { PasteBattleGraphics = 4, PasteMapmanGraphics = 8, PasteMapmanPalette = 16 };

// Record bytes 1 to min(11, CLASS_BYTES - 1) (never the class id, nor the next record) and the two
// per-class gain bytes.
void PasteStartupData(std::vector<unsigned char>& image, const ClassValues& v, int s, int t);
// Byte 0 (flag 1) and byte 1 (flag 2) of each of the 49 entries, from the table of s mod 6 to that of t mod 6.
void PasteLevelData(std::vector<unsigned char>& image, const ClassValues& v, int s, int t, int flags);
// 4: the two palette assignments and the battle sprite; 8: the map-man sprite; 16: the map-man
// palette's two bytes, the target's taken from the source.
void PasteGraphics(std::vector<unsigned char>& image, const ClassValues& v, int s, int t, int flags);

// Why the graphics flags cannot be pasted: the values' tiles per sprite differ from the blocks the
// battle sprite and map-man editors use (512 and 256 bytes a class). Empty when they can.
std::string PasteGraphicsRefusal(const ClassValues& v, int flags);

} // namespace Characters
