// The bitmap reader of the tile editors' Import Bitmap: any file is either refused or every
// pixel the canvas can take (up to 256 by 256) reads from inside the file.
// Input: the bitmap file.
#include "fuzz_support.h"

#include "platform/gfx/bmp_file.h"

#include <algorithm>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    Gfx::IndexedBmpView view;
    const Gfx::BmpReadError error = Gfx::ParseIndexedBmp({data, size}, view);
    if (error != Gfx::BmpReadError::None) {
        FUZZ_CHECK(view.Width() == 0);
        return 0;
    }
    FUZZ_CHECK(view.Width() >= 1 && view.Height() >= 1);
    FUZZ_CHECK(view.BitCount() == 4 || view.BitCount() == 8);
    unsigned sum = 0;
    const int w = std::min(view.Width(), 256);
    const int h = std::min(view.Height(), 256);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const std::uint8_t i = view.IndexAt(x, y);
            FUZZ_CHECK(view.BitCount() == 8 || i < 16);
            sum += view.Colour(i);
        }
    (void)sum;
    return 0;
}
