#pragma once
// The battle editor's formation preview without windows: the enemies' pictures cut from the
// battle's pattern table and coloured with its palettes, repeated by their quantities and laid out
// by the battle type ("9 Small" in columns of three, "4 Large" and "Mix (2-6)" in columns of two
// large ones, small ones beside them), or the single picture of a fiend or of Chaos; and the two
// palette swatches. Pixels are NES colour indexes, -1 where nothing is drawn. Every read of the
// ROM image is checked: a byte outside it reads as 0, so drawing never fails.
#include "editors/characters/BattleCodec.h"

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace Characters {

inline constexpr int kPreviewWidth = 144;
inline constexpr int kPreviewHeight = 96;
inline constexpr int kSwatchCells = 3;
inline constexpr int kSwatchCellWidth = 16;
// Battle palettes the table holds: a higher number is shown as the game reads it, but names no
// palette to edit.
inline constexpr int kBattlePaletteCount = 64;

enum class PreviewView { Minimum = 0, Mean = 1, Maximum = 2 };

struct PreviewTables {
    std::int64_t battlePalettes = 0; // palette p: 4 bytes at + 4p
    std::int64_t patternTables = 0;  // table t: 2,048 bytes at + 2048t
    std::int64_t chaosDraw = 0, chaosPalette = 0;
    std::int64_t fiendDraw = 0, fiendPalette = 0, fiendShift = 0;
};

// What the preview shows of a battle: the editor's state, not the record.
struct PreviewState {
    int type = 0;
    int patternTable = 0;
    std::array<int, kBattleSlots> pictures{};
    std::array<int, kBattleSlots> paletteChoices{};
    std::array<SlotQuantity, kBattleSlots> quantities{};
    int palette1 = 0;
    int palette2 = 0;
    PreviewView view = PreviewView::Maximum;
};

// The tables from the project's values file; throws on a missing or mistyped value.
PreviewTables ReadPreviewTables(const std::string& valuesPath);
// The preview state of a battle's fields; `patternTable` is the table drawn from.
PreviewState PreviewStateOf(const BattleFields& fields, int patternTable, PreviewView view);

// A picture of NES colour indexes, row by row; -1 draws nothing.
struct NesPicture {
    int width = 0;
    int height = 0;
    std::vector<int> pixels;

    NesPicture() = default;
    NesPicture(int w, int h) : width(w), height(h), pixels(static_cast<std::size_t>(w) * h, -1) {}
    int At(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
    int& At(int x, int y) { return pixels[static_cast<std::size_t>(y) * width + x]; }
};

// Where one slot's picture (or, for a fiend or Chaos, the boss picture: slot 0) is drawn, relative
// to the preview's top-left corner.
struct PreviewPlacement {
    int slot = 0;
    int x = 0;
    int y = 0;
    friend bool operator==(const PreviewPlacement&, const PreviewPlacement&) = default;
};

// The four colour bytes of battle palette p, as the game reads them.
std::array<std::uint8_t, 4> BattlePaletteColours(std::span<const std::uint8_t> rom, const PreviewTables& tables,
                                                 int palette);

// The quantity a slot shows in the view: its minimum, ((maximum - minimum) >> 1) + minimum, or its
// maximum.
int ShownQuantity(const SlotQuantity& quantity, PreviewView view);

// Picture 0 and 1 are 32 x 32 (4 x 4 tiles from 0x120 and 0x220 of the table), 2 and 3 are 48 x 48
// (6 x 6 tiles from 0x320 and 0x560).
bool IsLargePicture(int picture);
// Each slot's picture in its chosen palette.
std::array<NesPicture, kBattleSlots> BuildSlotPictures(std::span<const std::uint8_t> rom, const PreviewTables& tables,
                                                       const PreviewState& state);
// A fiend's (8 x 8 tiles; fiend {0, 2, 1, 3}[slot 1's picture]) or Chaos's (14 x 12 tiles)
// picture, each 2 x 2 tiles in the palette its attribute names. Tiles from 128 up draw nothing.
NesPicture BuildBossPicture(std::span<const std::uint8_t> rom, const PreviewTables& tables, const PreviewState& state);
int FiendNumber(int slot1Picture);

// The pictures the type draws, in drawing order; none for a type above 4.
std::vector<PreviewPlacement> LayoutFormation(const PreviewState& state);

// The whole formation, kPreviewWidth x kPreviewHeight.
NesPicture RenderFormation(std::span<const std::uint8_t> rom, const PreviewTables& tables, const PreviewState& state);

} // namespace Characters
