/*
 * Places equal buttons left to right in rows, then shifts the finished block sideways as one.
 */
#include "shell/editor_button_layout.h"

namespace EditorButtons {

std::vector<QRect> Layout(const QRect& frame, int clientWidth, QSize text, int count)
{
    std::vector<QRect> rects;
    if (count <= 0)
        return rects;
    const int w = text.width() + 16;
    const int h = text.height() + 16;
    const int left = frame.left() + 4;
    int x = left;
    int y = frame.top() + 4;
    for (int i = 0; i < count; ++i) {
        // The first button of a row stays even when it alone passes the frame.
        if (x != left && x + w > frame.right() + 1) {
            x = left;
            // Button height plus the 4 pixel gap, since h is text.height() + 16.
            y += text.height() + 20;
        }
        rects.emplace_back(x, y, w, h);
        x += w + 4;
    }
    QRect all;
    for (const QRect& r : rects)
        all |= r;
    // With clientWidth 300, a block 200 wide and left 14, shift is 36 and the block starts at 50.
    const int shift = (clientWidth - all.width()) / 2 - left;
    for (QRect& r : rects)
        r.translate(shift, 0);
    return rects;
}

} // namespace EditorButtons
