/*
 * Reads uncompressed 4- and 8-bit indexed BMP files and writes 4-bit ones. ParseIndexedBmp checks
 * the header fields against the file's size before it fills a view, and IndexAt then computes
 * pixel positions from that view without further checks. WriteBmp16 lays out its rows and nibbles
 * the way IndexAt reads them.
 */
#include "platform/gfx/bmp_file.h"

#include <stdexcept>

namespace Gfx {
namespace {

constexpr std::size_t FileHeaderBytes = 14;
constexpr std::uint32_t MinInfoHeaderBytes = 40;
constexpr std::int64_t MaxSide = 65535;

// Little-endian, without a bounds check: the caller must know that at + 3 is inside. The casts
// come before the shifts because a byte of 0x80 or more shifted by 24 would not fit an int.
std::uint32_t U32(std::span<const std::uint8_t> b, std::size_t at)
{
    return static_cast<std::uint32_t>(b[at]) | (static_cast<std::uint32_t>(b[at + 1]) << 8) |
           (static_cast<std::uint32_t>(b[at + 2]) << 16) | (static_cast<std::uint32_t>(b[at + 3]) << 24);
}
std::uint16_t U16(std::span<const std::uint8_t> b, std::size_t at)
{
    return static_cast<std::uint16_t>(b[at] | (b[at + 1] << 8));
}
void Put32(std::vector<std::uint8_t>& b, std::size_t at, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        b[at + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(v >> (8 * i));
}

} // namespace

// x and y must lie within the view's width and height. In a view 10 rows high, y 0 is the tenth
// stored row. With 4 bits the even x is the high nibble.
std::uint8_t IndexedBmpView::IndexAt(int x, int y) const
{
    // Rows are stored from the bottom.
    const std::size_t row = pixelOffset_ + static_cast<std::size_t>(height_ - 1 - y) * rowBytes_;
    if (bitCount_ == 8)
        return file_[row + static_cast<std::size_t>(x)];
    const std::uint8_t b = file_[row + static_cast<std::size_t>(x) / 2];
    return (x & 1) ? (b & 0x0F) : (b >> 4);
}

BmpReadError ParseIndexedBmp(std::span<const std::uint8_t> file, IndexedBmpView& out)
{
    // Cleared first and filled only after the last test, so a failed parse leaves an empty view.
    out = IndexedBmpView{};
    if (file.size() < FileHeaderBytes + 4 || file[0] != 'B' || file[1] != 'M')
        return BmpReadError::NotBitmap;
    const std::uint32_t infoBytes = U32(file, 14);
    // From here on the first 54 bytes are known to exist, which covers the fixed offsets read
    // below.
    if (infoBytes < MinInfoHeaderBytes || FileHeaderBytes + infoBytes > file.size())
        return BmpReadError::NotBitmap;
    const int bits = U16(file, 28);
    if ((bits != 4 && bits != 8) || U32(file, 30) != 0)
        return BmpReadError::Unsupported;
    const std::int64_t width = static_cast<std::int32_t>(U32(file, 18));
    const std::int64_t height = static_cast<std::int32_t>(U32(file, 22));
    if (width < 1 || width > MaxSide || height == 0 || height > MaxSide || height < -MaxSide)
        return BmpReadError::NotBitmap;
    if (height < 0)
        return BmpReadError::TopDown;
    const std::uint32_t tableMax = 1u << bits;
    std::uint32_t used = U32(file, 46);
    if (used > tableMax)
        return BmpReadError::NotBitmap;
    // A count of 0 means a full table: 16 colours for 4 bits, 256 for 8.
    if (used == 0)
        used = tableMax;
    const std::uint64_t tableAt = FileHeaderBytes + infoBytes;
    if (tableAt + 4ull * used > file.size())
        return BmpReadError::NotBitmap;
    const std::uint64_t pixelOffset = U32(file, 10);
    // Rows are padded to whole 4-byte units: 9 pixels of 4 bits are 36 bits, which gives 8 bytes.
    const std::uint64_t rowBytes =
        ((static_cast<std::uint64_t>(width) * static_cast<std::uint64_t>(bits) + 31) / 32) * 4;
    if (pixelOffset + rowBytes * static_cast<std::uint64_t>(height) > file.size())
        return BmpReadError::NotBitmap;

    for (std::uint32_t i = 0; i < used; ++i) {
        const std::size_t at = static_cast<std::size_t>(tableAt) + 4 * i;
        // The file stores blue, green, red and a fourth byte that is skipped.
        out.colours_[i] = Rgb(file[at + 2], file[at + 1], file[at]);
    }
    out.file_ = file;
    out.width_ = static_cast<int>(width);
    out.height_ = static_cast<int>(height);
    out.bitCount_ = bits;
    out.pixelOffset_ = static_cast<std::size_t>(pixelOffset);
    out.rowBytes_ = static_cast<std::size_t>(rowBytes);
    return BmpReadError::None;
}

std::vector<std::uint8_t> WriteBmp16(int width, int height, const std::array<Colorref, 16>& table,
                                     std::span<const std::uint8_t> indexes)
{
    if (width < 1 || height < 1 || width > MaxSide || height > MaxSide ||
        indexes.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height))
        throw std::invalid_argument("WriteBmp16: the indexes do not match the size");
    const std::size_t rowBytes = ((static_cast<std::size_t>(width) * 4 + 31) / 32) * 4;
    // The zero fill matters: pixels are ORed in below, and the compression and colour count fields
    // stay 0, which ParseIndexedBmp takes as uncompressed with 16 colours.
    std::vector<std::uint8_t> out(Bmp16HeaderBytes + rowBytes * static_cast<std::size_t>(height), 0);
    out[0] = 'B';
    out[1] = 'M';
    Put32(out, 10, static_cast<std::uint32_t>(Bmp16HeaderBytes));
    Put32(out, 14, MinInfoHeaderBytes);
    Put32(out, 18, static_cast<std::uint32_t>(width));
    Put32(out, 22, static_cast<std::uint32_t>(height));
    out[26] = 1; // planes
    out[28] = 4; // bits per pixel
    for (std::size_t k = 0; k < table.size(); ++k) {
        out[54 + 4 * k] = static_cast<std::uint8_t>(BlueOf(table[k]));
        out[54 + 4 * k + 1] = static_cast<std::uint8_t>(GreenOf(table[k]));
        out[54 + 4 * k + 2] = static_cast<std::uint8_t>(RedOf(table[k]));
    }
    for (int y = 0; y < height; ++y) {
        std::uint8_t* row = out.data() + Bmp16HeaderBytes + static_cast<std::size_t>(height - 1 - y) * rowBytes;
        const std::uint8_t* src = indexes.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(width);
        for (int x = 0; x < width; ++x) {
            // Keeps the low four bits, so an index of 0x1F is written as 0x0F and cannot spill
            // into its neighbour.
            const std::uint8_t v = src[x] & 0x0F;
            row[x / 2] |= (x & 1) ? v : static_cast<std::uint8_t>(v << 4);
        }
    }
    return out;
}

} // namespace Gfx
