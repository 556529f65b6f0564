#pragma once
// Paletted Windows bitmaps over bytes: a reader of 16- and 256-colour files and a writer of
// 16-colour ones. No file access here; callers load and save the bytes.
#include "platform/gfx/colour.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace Gfx {

enum class BmpReadError {
    None,
    NotBitmap,   // not "BM", a header or colour table cut short, sizes out of range, rows past the end
    Unsupported, // neither 4 nor 8 bits per pixel, or compressed
    TopDown,     // a negative height: rows stored from the top
};

// A parsed 4- or 8-bit bitmap that reads its indexes straight from the file's bytes, which must
// outlive it. Coordinates count from the image's top-left corner.
class IndexedBmpView {
public:
    int Width() const { return width_; }
    int Height() const { return height_; }
    int BitCount() const { return bitCount_; }
    // Entries past the file's colour count are black.
    Colorref Colour(std::size_t index) const { return index < colours_.size() ? colours_[index] : 0; }
    const std::array<Colorref, 256>& Colours() const { return colours_; }
    std::uint8_t IndexAt(int x, int y) const;

private:
    friend BmpReadError ParseIndexedBmp(std::span<const std::uint8_t> file, IndexedBmpView& out);

    std::span<const std::uint8_t> file_;
    int width_ = 0;
    int height_ = 0;
    int bitCount_ = 0;
    std::size_t pixelOffset_ = 0;
    std::size_t rowBytes_ = 0;
    std::array<Colorref, 256> colours_{};
};

// Checks the whole file before anything is read from it: the colour table lies at 14 plus the
// information header's size and holds the colours-used count (0 meaning 2^bits), the rows lie at
// the pixel offset. Widths 1 to 65,535, heights 1 to 65,535 (bottom-up).
BmpReadError ParseIndexedBmp(std::span<const std::uint8_t> file, IndexedBmpView& out);

inline constexpr std::size_t Bmp16HeaderBytes = 118;

// A 16-colour bottom-up bitmap with a 40-byte information header, the pixel rows at 118, and the
// file size, image size, resolutions and colour counts all 0. indexes holds width x height values
// 0 to 15, the top row first; rows are padded to four bytes with zeros.
std::vector<std::uint8_t> WriteBmp16(int width, int height, const std::array<Colorref, 16>& table,
                                     std::span<const std::uint8_t> indexes);

} // namespace Gfx
