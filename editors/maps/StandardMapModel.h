#pragma once
// The standard maps editor without its window: the shown map's tiles, tileset, palette, sprites,
// domain, weights and rate read from the ROM image, and the store that writes back only what the
// user changed. A painted map is recompressed into the shared map area; the store refuses, with
// the image untouched, when it does not fit or would put a map across a bank start.
#include "editors/maps/StandardMapCodec.h"
#include "editors/maps/StandardMapRecords.h"
#include "editors/maps/StandardMapStorage.h"

#include <array>
#include <cstdint>
#include <vector>

namespace Maps {

class StandardMapModel {
public:
    // The image is borrowed: the project's ROM, filled by LoadStandardMapData.
    StandardMapModel(std::vector<unsigned char>& rom, const StandardMapValues& values);

    // Takes map m; throws std::runtime_error "Standard map %d: ..." for corrupt data (or a
    // record outside the image), keeping the shown map.
    void LoadMap(int m);
    int CurrentMap() const { return map_; }

    // Writes the shown map back (tileset, palette bytes the user changed, sprites, domain, the
    // weight table once a count was typed, rate, and the tiles when painted). Throws
    // std::runtime_error, writing nothing, when the painted tiles cannot be stored.
    void StoreValues();

    // The stored bytes of map m (through its end byte), or for the shown map when painted the
    // encoding of its tiles.
    int GetMapDataSize(int m, bool stored) const;
    // The free bytes of the map area, the shown map counted as painted or stored.
    int Kab() const;

    const StandardCells& Cells() const { return cells_; }
    std::uint8_t Tile(int x, int y) const { return cells_[static_cast<std::size_t>(y * kStandardSide + x)]; }
    void Paint(int x, int y, std::uint8_t tile);
    // The cells after a tool laid out a rectangle; marks the map painted when they differ.
    void SetCells(const StandardCells& cells);
    bool Painted() const { return painted_; }

    int Tileset() const { return tileset_; }
    void SetTileset(int t) { tileset_ = t; }

    const MapPalette& Palette() const { return palette_; }
    void SetPaletteColour(const PaletteTarget& target, std::uint8_t colour);
    // One editor byte, as the tile editor changed it.
    void SetPaletteByte(int editorByte, std::uint8_t colour);
    // After the map-man editor changed the ROM's sprite palettes: editor bytes 32..39 again.
    void ReloadSpritePalette();

    std::vector<MapSprite>& Sprites() { return sprites_; }
    std::array<DomainSlot, 8>& Domain() { return domain_; }
    const std::array<int, 8>& WeightCounts() const { return weights_; }
    void SetWeightCount(int slot, int count);
    std::uint8_t Rate() const { return rate_; }
    void SetRate(std::uint8_t rate) { rate_ = rate; }

    // The record offsets of the shown map.
    int PaletteOffset() const { return values_.mapPalette + 48 * map_; }
    int SpriteOffset(int slot) const { return values_.sprites + 48 * map_ + 3 * slot; }

private:
    std::span<std::uint8_t> Bytes(int offset, int count, const char* what) const;

    std::vector<unsigned char>& rom_;
    StandardMapValues values_;
    StandardMapLayout layout_;
    int map_ = -1;
    StandardCells cells_{};
    bool painted_ = false;
    int tileset_ = 0;
    MapPalette palette_{};
    PaletteChanges paletteChanged_;
    std::vector<MapSprite> sprites_;
    std::array<DomainSlot, 8> domain_{};
    std::array<int, 8> weights_{};
    bool weightsTyped_ = false;
    std::uint8_t rate_ = 0;
};

} // namespace Maps
