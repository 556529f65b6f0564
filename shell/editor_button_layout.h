#pragma once
// Where the main dialog puts its editor buttons: all of one size (the widest and tallest name plus
// 16 pixels), in rows from the content frame's top left, 4 pixels apart, a new row whenever the
// next button would pass the frame's right edge (rows are not limited to the frame's height),
// and the whole block then centred in the dialog's client width. Pure, so the rules are tested
// without windows.
#include <QRect>
#include <QSize>

#include <vector>

namespace EditorButtons {

// text: the widest and the tallest display name; count: the number of buttons.
std::vector<QRect> Layout(const QRect& frame, int clientWidth, QSize text, int count);

} // namespace EditorButtons
