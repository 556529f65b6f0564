/*
 * Keeps one map's records as an editable copy beside a borrowed ROM image. LoadMap fills the copy,
 * the setters change it and note what was touched, and StoreValues writes it back to the places of
 * the shown map. The map number map_ selects those places and is -1 until a load succeeds, so a
 * load has to come before an edit means anything. Tiles, palette bytes and the weight table are
 * written only when marked as changed, the other values at every store.
 */
#include "editors/maps/StandardMapModel.h"

#include "core/error_lines.h"
#include "editors/maps/OverworldRecords.h"

#include <algorithm>
#include <cstdio>
#include <stdexcept>
#include <string>

namespace Maps {

namespace {

// A domain takes 8 bytes, so the 64 before the standard maps' take 512; map 3's begins at 512 + 24
// = 536 from battleDomain.
constexpr int kDomainBase = 512; // standard map m uses domain 64 + m
constexpr int kWeightBytes = 64;

} // namespace

StandardMapModel::StandardMapModel(std::vector<unsigned char>& rom, const StandardMapValues& values)
    : rom_(rom),
      values_(values),
      layout_(values.Layout()),
      sprites_(static_cast<std::size_t>(std::max(0, values.spriteCount)))
{}

std::span<std::uint8_t> StandardMapModel::Bytes(int offset, int count, const char* what) const
{
    // The signs are tested before the casts, because a negative int would turn into a huge size_t;
    // adding as size_t also avoids the overflow an int sum could have.
    if (offset < 0 || count < 0 || static_cast<std::size_t>(offset) + static_cast<std::size_t>(count) > rom_.size()) {
        char text[200];
        std::snprintf(text, sizeof text, "Standard map %d: the %s at 0x%X lies outside the ROM image.", map_, what,
                      offset);
        ErrorLines::Throw<std::runtime_error>("CMaps::LoadMap", text);
    }
    return {rom_.data() + offset, static_cast<std::size_t>(count)};
}

void StandardMapModel::LoadMap(int m)
{
    const int shown = map_;
    map_ = m; // for the texts
    try {
        if (m < 0 || m >= layout_.count)
            ErrorLines::Throw<std::runtime_error>("CMaps::LoadMap",
                                                  "There is no standard map " + std::to_string(m) + ".");
        const std::string wrong = CheckStandardMap(rom_, layout_, m);
        if (!wrong.empty())
            ErrorLines::Throw<std::runtime_error>("CMaps::LoadMap", wrong);
        // All the spans are taken before any member but map_ changes, so a record outside the
        // image leaves the shown map's values as they were.
        const auto tileset = Bytes(values_.tilesetAssignment + m, 1, "tileset byte");
        const auto palette = Bytes(values_.mapPalette + 48 * m, kMapPaletteBytes, "palette record");
        const auto sprites = Bytes(values_.sprites + 48 * m, 3 * static_cast<int>(sprites_.size()), "sprite records");
        const auto domain = Bytes(values_.battleDomain + kDomainBase + 8 * m, 8, "encounter domain");
        const auto weights = Bytes(values_.battleProbability, kWeightBytes, "weight table");
        // The byte at battleRate itself is skipped: map 0's rate is the one after it.
        const auto rate = Bytes(values_.battleRate + 1 + m, 1, "encounter rate");

        DecodeStandardMap(rom_, m, layout_.pointerTable, layout_.pointerAdd, cells_);
        painted_ = false;
        tileset_ = tileset[0];
        palette_ = ReadMapPalette(std::span<const std::uint8_t, kMapPaletteBytes>(palette.data(), kMapPaletteBytes));
        // The marks belong to the palette being replaced; edits that were not stored before this
        // load are dropped.
        paletteChanged_.reset();
        for (std::size_t k = 0; k < sprites_.size(); ++k)
            sprites_[k] = ReadMapSprite(std::span<const std::uint8_t, 3>(sprites.data() + 3 * k, 3));
        for (std::size_t j = 0; j < domain_.size(); ++j)
            domain_[j] = ReadDomainSlot(domain[j]);
        // The weight table has no map index, so counts stored from one map show on the others too.
        weights_ = CountWeights(std::span<const std::uint8_t, kWeightBytes>(weights.data(), kWeightBytes));
        weightsTyped_ = false;
        rate_ = rate[0];
    } catch (...) {
        // PaletteOffset, SpriteOffset and StoreValues all work from map_, so after a failed load
        // it must name the shown map again.
        map_ = shown;
        throw;
    }
}

void StandardMapModel::StoreValues()
{
    if (map_ < 0)
        return;
    // The tiles first: their refusal (space, a bank start, a layout the move cannot correct)
    // comes before anything is written.
    if (painted_) {
        // If this throws, painted_ stays set and none of the records below has been written, so
        // the edit is still pending.
        CompressStandardMap(rom_, layout_, map_, cells_);
        painted_ = false;
    }
    // The writes from here on lean on the range checks LoadMap made: the image must not shrink,
    // nor sprites_ grow, between load and store.
    rom_[static_cast<std::size_t>(values_.tilesetAssignment + map_)] = static_cast<std::uint8_t>(tileset_);
    StoreMapPalette(palette_, paletteChanged_,
                    std::span<std::uint8_t, kMapPaletteBytes>(rom_.data() + PaletteOffset(), kMapPaletteBytes));
    paletteChanged_.reset();
    for (std::size_t k = 0; k < sprites_.size(); ++k) {
        const auto rec = MapSpriteRecord(sprites_[k]);
        std::copy(rec.begin(), rec.end(), rom_.begin() + SpriteOffset(static_cast<int>(k)));
    }
    for (std::size_t j = 0; j < domain_.size(); ++j)
        rom_[static_cast<std::size_t>(values_.battleDomain + kDomainBase + 8 * map_) + j] = DomainSlotByte(domain_[j]);
    // Eight counts cannot hold the order of the table's 64 bytes, so the table is rebuilt only
    // after a count was typed; otherwise it stays byte for byte.
    if (weightsTyped_) {
        const auto table = WeightTable(weights_);
        std::copy(table.begin(), table.end(), rom_.begin() + values_.battleProbability);
        weightsTyped_ = false;
    }
    rom_[static_cast<std::size_t>(values_.battleRate + 1 + map_)] = rate_;
}

int StandardMapModel::GetMapDataSize(int m, bool stored) const
{
    // Without stored, m is ignored and the cells in memory are measured; the added 1 is the end
    // byte.
    if (!stored)
        return EncodedStandardMapSize(cells_) + 1;
    return StoredStandardMapSize(rom_, layout_, m);
}

int StandardMapModel::Kab() const
{
    return StandardFreeBytes(rom_, layout_, map_, painted_ ? &cells_ : nullptr);
}

void StandardMapModel::Paint(int x, int y, std::uint8_t tile)
{
    if (x < 0 || y < 0 || x >= kStandardSide || y >= kStandardSide)
        return;
    auto& cell = cells_[static_cast<std::size_t>(y * kStandardSide + x)];
    // Painting a tile over itself leaves the map unmarked and so spares the recompression at the
    // store. Painting the old tile back later does not clear the mark.
    if (cell != tile) {
        cell = tile;
        painted_ = true;
    }
}

void StandardMapModel::SetCells(const StandardCells& cells)
{
    if (cells != cells_) {
        cells_ = cells;
        painted_ = true;
    }
}

void StandardMapModel::SetPaletteByte(int editorByte, std::uint8_t colour)
{
    // An unchanged colour must not be marked: bytes 0, 4, 8 and so on up to 28 show the shared
    // colour, and a mark would write it over a record byte that may hold another.
    if (editorByte < 0 || editorByte >= kMapPaletteBytes || palette_[static_cast<std::size_t>(editorByte)] == colour)
        return;
    palette_[static_cast<std::size_t>(editorByte)] = colour;
    paletteChanged_.set(static_cast<std::size_t>(editorByte));
}

void StandardMapModel::SetPaletteColour(const PaletteTarget& target, std::uint8_t colour)
{
    // The qualifier is needed, since the plain name would find this member and not the function of
    // the namespace.
    Maps::SetPaletteColour(palette_, paletteChanged_, target, colour);
}

void StandardMapModel::ReloadSpritePalette()
{
    if (map_ < 0)
        return;
    const MapPalette fresh = ReadMapPalette(
        std::span<const std::uint8_t, kMapPaletteBytes>(rom_.data() + PaletteOffset(), kMapPaletteBytes));
    // Pending edits of these eight bytes give way to the ROM's; the other forty keep their colours
    // and marks.
    for (std::size_t j = 32; j < 40; ++j) {
        palette_[j] = fresh[j];
        paletteChanged_.reset(j);
    }
}

void StandardMapModel::SetWeightCount(int slot, int count)
{
    if (slot < 0 || slot >= 8)
        return;
    // A negative count becomes 0. The table is marked as typed even when the count stays the same.
    weights_[static_cast<std::size_t>(slot)] = std::max(0, count);
    weightsTyped_ = true;
}

} // namespace Maps
