#include "editors/maps/SmartFill.h"

#include <algorithm>
#include <utility>

namespace Maps {

namespace {

// The places in the pattern of the tiles that join a neighbour on each side.
using TileSet = std::array<int, 6>;
constexpr TileSet kUpper{0, 1, 2, 3, 4, 5};
constexpr TileSet kLower{3, 4, 5, 6, 7, 8};
constexpr TileSet kLeft{0, 1, 3, 4, 6, 7};
constexpr TileSet kRight{1, 2, 4, 5, 7, 8};

class Grid {
public:
    Grid(std::span<std::uint8_t> cells, int width, int height, const SmartRecord& record)
        : cells_(cells), width_(width), height_(height), record_(record)
    {}

    void Set(int x, int y, int t) { At(x, y) = record_[static_cast<std::size_t>(t)]; }
    // Whether the cell (x, y), which may lie beyond the map's edge, holds a tile of the set.
    bool Joins(int x, int y, const TileSet& set)
    {
        if (x < 0 || y < 0 || x >= width_ || y >= height_)
            return false;
        const std::uint8_t tile = At(x, y);
        return std::any_of(set.begin(), set.end(), [&](int t) { return record_[static_cast<std::size_t>(t)] == tile; });
    }

private:
    std::uint8_t& At(int x, int y)
    {
        return cells_[static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(x)];
    }

    std::span<std::uint8_t> cells_;
    int width_;
    int height_;
    const SmartRecord& record_;
};

// The rectangle normalised and cut to the map; false when nothing of it is left (or the buffer
// is smaller than the map it is said to hold).
bool ClipToMap(CellRect& r, std::size_t cells, int width, int height)
{
    if (width <= 0 || height <= 0 || cells < static_cast<std::size_t>(width) * static_cast<std::size_t>(height))
        return false;
    r = Normalised(r);
    r.x1 = std::max(r.x1, 0);
    r.y1 = std::max(r.y1, 0);
    r.x2 = std::min(r.x2, width - 1);
    r.y2 = std::min(r.y2, height - 1);
    return r.x1 <= r.x2 && r.y1 <= r.y2;
}

} // namespace

CellRect Normalised(CellRect r)
{
    if (r.x1 > r.x2)
        std::swap(r.x1, r.x2);
    if (r.y1 > r.y2)
        std::swap(r.y1, r.y2);
    return r;
}

void FillCells(std::span<std::uint8_t> cells, int width, int height, CellRect r, std::uint8_t tile)
{
    if (!ClipToMap(r, cells.size(), width, height))
        return;
    for (int y = r.y1; y <= r.y2; ++y)
        std::fill_n(cells.begin() + static_cast<std::ptrdiff_t>(y) * width + r.x1, r.x2 - r.x1 + 1, tile);
}

void ApplySmartTool(std::span<std::uint8_t> cells, int width, int height, CellRect r, const SmartRecord& record)
{
    if (!ClipToMap(r, cells.size(), width, height))
        return;
    Grid g(cells, width, height, record);
    for (int y = r.y1; y <= r.y2; ++y)
        for (int x = r.x1; x <= r.x2; ++x)
            g.Set(x, y, 4);
    for (int x = r.x1; x <= r.x2; ++x)
        if (!g.Joins(x, r.y1 - 1, kUpper))
            g.Set(x, r.y1, 1);
    for (int x = r.x1; x <= r.x2; ++x)
        if (!g.Joins(x, r.y2 + 1, kLower))
            g.Set(x, r.y2, 7);
    for (int y = r.y1; y <= r.y2; ++y)
        if (!g.Joins(r.x1 - 1, y, kLeft))
            g.Set(r.x1, y, 3);
    for (int y = r.y1; y <= r.y2; ++y)
        if (!g.Joins(r.x2 + 1, y, kRight))
            g.Set(r.x2, y, 5);
    // Corners: (neither, side only, vertical only, both).
    auto corner = [&](int x, int y, bool side, bool vertical, std::array<int, 4> pick) {
        g.Set(x, y, pick[static_cast<std::size_t>((side ? 1 : 0) + (vertical ? 2 : 0))]);
    };
    corner(r.x1, r.y1, g.Joins(r.x1 - 1, r.y1, kLeft), g.Joins(r.x1, r.y1 - 1, kUpper), {0, 1, 3, 4});
    corner(r.x1, r.y2, g.Joins(r.x1 - 1, r.y2, kLeft), g.Joins(r.x1, r.y2 + 1, kLower), {6, 7, 3, 4});
    corner(r.x2, r.y1, g.Joins(r.x2 + 1, r.y1, kRight), g.Joins(r.x2, r.y1 - 1, kUpper), {2, 1, 5, 4});
    corner(r.x2, r.y2, g.Joins(r.x2 + 1, r.y2, kRight), g.Joins(r.x2, r.y2 + 1, kLower), {8, 7, 5, 4});
}

} // namespace Maps
