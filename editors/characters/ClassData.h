#pragma once
// The class data codec: the texts the classes editor shows for a class and for a level row, and the
// store back into the ROM image. A store writes only the fields whose text differs from the one
// shown, so the editor's own writes into its controls are no change: a stored maximum of 0, level
// flag bits 6 and 7, or any byte a field's rule would alter stay as loaded until the user edits
// that field.
#include "editors/characters/ClassValues.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace Characters {

using Image = std::vector<unsigned char>;

constexpr int kLevelEntries = 49;
constexpr int kLevelRows = 4;
constexpr int kFirstRowMax = kLevelEntries - kLevelRows; // 45
constexpr int kLevelTableBytes = 2 * kLevelEntries;      // 98

// The fields of one class and the values all classes share, as their edits show them.
struct ClassFields {
    std::array<std::string, 11> record; // byte 0 "%02X", bytes 1-10 decimal
    std::string hitUp, magDefUp;        // the class's bytes of the two gain tables
    std::string startMp, mpMax, holdMpMax, hpMax, rangeMin, rangeMax;

    friend bool operator==(const ClassFields&, const ClassFields&) = default;
};

// One level row: the stat flags (bits 0-5: luck, vitality, intelligence, agility, strength,
// strong), the spell-charge bits and the experience text.
struct LevelRow {
    std::uint8_t flags = 0, spells = 0;
    std::string exp;

    friend bool operator==(const LevelRow&, const LevelRow&) = default;
};

// The offset of level entry e (0-48) of class c: the table of c mod 6.
std::int64_t LevelEntryOffset(const ClassValues& v, int c, int e);

ClassFields ShowClass(const Image& image, const ClassValues& v, int c);
void StoreClass(Image& image, const ClassValues& v, int c, const ClassFields& shown, const ClassFields& now);

LevelRow ShowLevelRow(const Image& image, const ClassValues& v, int c, int e);
// The flag byte keeps bits 6 and 7 as the image holds them.
void StoreLevelRow(Image& image, const ClassValues& v, int c, int e, const LevelRow& shown, const LevelRow& now);

// The field rules: digits only (others skipped), then limited to the field.
std::uint8_t ByteField(const std::string& text);     // 0..255
std::uint8_t ClassIdField(const std::string& text);  // hexadecimal, 0..255
std::uint16_t HpMaxWord(const std::string& text);    // limited to 65,535, then one more below it
std::uint8_t MpMaxByte(const std::string& text);     // the number + 1, at most 255
std::uint8_t HoldMpMaxByte(const std::string& text); // signed, limited to 0..254, then + 1
std::uint32_t ExpField(const std::string& text);     // at most 16,777,215
// A signed decimal number read leniently: blanks, a sign, then digits up to the first other
// character; no digits give 0. It never throws (change handlers read with it).
long long LenientSigned(const std::string& text);

} // namespace Characters
