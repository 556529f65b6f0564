#pragma once
// What a user does to and sees in a cell of a report list view: a real click on the cell, and
// whether the cell shows anything in the dialog's pixels.
#include "platform/ui/dialog.h"
#include "platform/ui/list_view.h"
#include "tests/platform_ui/active_window.h"

#include <QApplication>
#include <QImage>
#include <QTest>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace UiTest {

// A press and release of the left button on the list's viewport at the cell's centre.
inline void ClickCell(Gui::ListView list, int row, int column)
{
    auto* tree = static_cast<QTreeWidget*>(list.Widget());
    const QRect cell = list.GetSubItemRect(row, column);
    ASSERT_FALSE(cell.isEmpty()) << "row " << row << " column " << column;
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, cell.center());
    QApplication::processEvents();
}

// The cell as the dialog shows it, inside its grid lines and the list's client area: a cell whose text is drawn has more than
// one colour; one painted in its text's own colour, or not at all, has one.
inline ::testing::AssertionResult CellShowsText(Gui::Dialog& d, Gui::ListView list, int row, int column)
{
    QApplication::processEvents();
    const QImage shot = d.Window()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    auto* tree = static_cast<QTreeWidget*>(list.Widget());
    const QRect cell = list.GetSubItemRect(row, column).intersected(tree->viewport()->rect()).adjusted(2, 2, -2, -2);
    const double scale = shot.devicePixelRatio();
    const QPoint at = tree->viewport()->mapTo(d.Window(), cell.topLeft());
    const QRect pixels(QPoint(int(at.x() * scale), int(at.y() * scale)), cell.size() * scale);
    std::set<QRgb> colours;
    for (int y = pixels.top(); y <= pixels.bottom(); ++y)
        for (int x = pixels.left(); x <= pixels.right(); ++x)
            colours.insert(shot.pixel(x, y));
    if (colours.size() > 1)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "row " << row << " column " << column << " (\""
                                         << list.GetItemText(row, column) << "\") shows one colour only";
}

} // namespace UiTest
