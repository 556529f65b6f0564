/*
 * Exports a tile canvas as a 16-colour bitmap laid out like its arrangement, and imports an
 * indexed bitmap back into its tiles. Import reads and parses the whole file before it touches the
 * canvas, then matches colours by closeness to the palette, so the bitmap's own colour order does
 * not matter. Both directions go through the arrangement: a tile shown in several cells is
 * exported once for each, and on import keeps the pixels of the last of them. The two file
 * functions return an empty string on success and a message otherwise.
 */
#include "editors/maps/CanvasBitmap.h"

#include "core/io_functions.h"
#include "editors/maps/TileCanvasDrawing.h"
#include "platform/os/RegularFile.h"
#include "project/VarnholdProject.h"

#include <algorithm>
#include <array>
#include <cstdlib>

namespace {

// The sum of the three channel differences, from 0 for equal colours to 765 for black against
// white. The channels are widened to int first so that a difference can be negative before abs.
unsigned Distance(Gfx::Colorref a, Gfx::Colorref b)
{
    return static_cast<unsigned>(std::abs(static_cast<int>(Gfx::BlueOf(a)) - static_cast<int>(Gfx::BlueOf(b))) +
                                 std::abs(static_cast<int>(Gfx::GreenOf(a)) - static_cast<int>(Gfx::GreenOf(b))) +
                                 std::abs(static_cast<int>(Gfx::RedOf(a)) - static_cast<int>(Gfx::RedOf(b))));
}

bool ReadWholeFile(const std::string& path, std::vector<std::uint8_t>& bytes)
{
    Os::RegularFile file = Os::RegularFile::Open(path);
    // The size limit is checked before the buffer is allocated, so an oversized file costs no
    // memory.
    if (!file.IsOpen() || file.Size() > MaxCanvasBitmapBytes)
        return false;
    bytes.resize(static_cast<std::size_t>(file.Size()));
    std::size_t done = 0;
    // One read may return fewer bytes than asked, so it repeats until the buffer is full. An end
    // of file before that, as when the file shrinks meanwhile, fails like a read error. An empty
    // file succeeds with no bytes and is left to the parser.
    while (done < bytes.size()) {
        const ssize_t n = file.Read(bytes.data() + done, bytes.size() - done);
        if (n <= 0)
            return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

} // namespace

std::vector<std::uint8_t> CanvasBitmapBytes(const sTileCanvas& canvas, const CVarnholdProject& project,
                                            std::span<const std::uint8_t> palette)
{
    // Entries beyond the canvas's colour count or the palette's length stay zero, since the
    // bitmap's table has 16 entries whatever the canvas uses.
    std::array<Gfx::Colorref, 16> table{};
    for (std::size_t k = 0; k < table.size() && k < canvas.colorCount && k < palette.size(); ++k)
        table[k] = CanvasByteColour(project, palette[k]);
    const int width = canvas.columns * 8;
    const int height = canvas.rows * 8;
    // Filled with 0 so that cells without a tile come out in the table's first colour.
    std::vector<std::uint8_t> indexes(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 0);
    for (int cellRow = 0; cellRow < canvas.rows; ++cellRow)
        for (int column = 0; column < canvas.columns; ++column) {
            const int cell = cellRow * canvas.columns + column;
            const std::span<const std::uint8_t> tile = CanvasTilePixels(canvas, CanvasCellTile(canvas, cell));
            if (tile.empty())
                continue;
            // Each group owns four successive table entries: pixel value 3 in a cell of group 2
            // becomes index 8 + 3 = 11. The mask with 15 keeps the result inside the table.
            const int base = 4 * CanvasCellGroup(canvas, cell);
            for (int r = 0; r < 8; ++r)
                for (int c = 0; c < 8; ++c)
                    indexes[static_cast<std::size_t>((cellRow * 8 + r) * width + column * 8 + c)] =
                        static_cast<std::uint8_t>(((tile[static_cast<std::size_t>(r * 8 + c)] & 3) + base) & 15);
        }
    return Gfx::WriteBmp16(width, height, table, indexes);
}

void ApplyCanvasBitmap(sTileCanvas& canvas, const CVarnholdProject& project, std::span<const std::uint8_t> palette,
                       const Gfx::IndexedBmpView& bitmap)
{
    // For each palette group the canvas shows, the nearest of its four colours to each bitmap
    // colour: the first of equal distances wins.
    const std::size_t entries = std::size_t{1} << bitmap.BitCount();
    // Built once so that each pixel costs only a lookup. The 256 entries cover an 8-bit index, and
    // groups beyond the canvas's colours keep a map of zeros.
    std::array<std::array<std::uint8_t, 256>, 4> map{};
    // A canvas of 4 colours fills only group 0, one of 16 fills all four.
    for (int g = 0; g < 4 && 4 * g < canvas.colorCount; ++g) {
        const Gfx::NesTileColours colours = CanvasGroupColours(project, palette, g);
        for (std::size_t i = 0; i < entries; ++i) {
            // Larger than any distance, so the first colour is taken at first and only a strictly
            // nearer one replaces it.
            unsigned best = 0x1000000;
            for (std::size_t j = 0; j < 4; ++j) {
                const unsigned d = Distance(bitmap.Colour(i), colours[j]);
                if (d < best) {
                    best = d;
                    map[static_cast<std::size_t>(g)][i] = static_cast<std::uint8_t>(j);
                }
                // An exact match cannot be beaten, so the search stops there.
                if (d == 0)
                    break;
            }
        }
    }
    // The bitmap is not scaled: what sticks out beyond the canvas is ignored, and a smaller bitmap
    // leaves the remaining pixels as they were.
    const int width = std::min(bitmap.Width(), canvas.columns * 8);
    const int height = std::min(bitmap.Height(), canvas.rows * 8);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            // With 13 columns, pixel x = 19, y = 10 falls in cell 1 x 13 + 2 = 15, at position 2 x
            // 8 + 3 = 19 of its tile.
            const int cell = (y >> 3) * canvas.columns + (x >> 3);
            const std::span<std::uint8_t> tile = CanvasTilePixels(canvas, CanvasCellTile(canvas, cell));
            // Cells without a tile have nowhere to store a pixel, so whatever the bitmap shows
            // there is dropped.
            if (tile.empty())
                continue;
            tile[static_cast<std::size_t>((y & 7) * 8 + (x & 7))] =
                map[static_cast<std::size_t>(CanvasCellGroup(canvas, cell))][bitmap.IndexAt(x, y)];
        }
}

std::string CanvasBitmapMessage(Gfx::BmpReadError error)
{
    switch (error) {
    case Gfx::BmpReadError::None: return {};
    case Gfx::BmpReadError::NotBitmap: return "Not a valid bitmap.";
    case Gfx::BmpReadError::Unsupported: return "Only 16 and 256 color bitmaps are supported.";
    case Gfx::BmpReadError::TopDown: return "Top-down bitmaps are not supported.";
    }
    // Reached only by a value that matches none of the cases above.
    return "Not a valid bitmap.";
}

std::string ExportCanvasBitmapFile(const sTileCanvas& canvas, const CVarnholdProject& project,
                                   std::span<const std::uint8_t> palette, const std::string& path)
{
    try {
        // Building the bytes and writing them share one try block, so a failure in either gives
        // the same message.
        Io::save_binary(path, CanvasBitmapBytes(canvas, project, palette));
    } catch (const std::exception&) {
        return "Unable to create bitmap.";
    }
    return {};
}

std::string ImportCanvasBitmapFile(sTileCanvas& canvas, const CVarnholdProject& project,
                                   std::span<const std::uint8_t> palette, const std::string& path)
{
    std::vector<std::uint8_t> bytes;
    if (!ReadWholeFile(path, bytes))
        return "Unable to load bitmap.";
    Gfx::IndexedBmpView bitmap;
    const Gfx::BmpReadError error = Gfx::ParseIndexedBmp(bytes, bitmap);
    // Leaving here keeps the canvas unchanged when the file is not a bitmap that can be used.
    if (error != Gfx::BmpReadError::None)
        return CanvasBitmapMessage(error);
    ApplyCanvasBitmap(canvas, project, palette, bitmap);
    return {};
}
