#pragma once
// The standard maps editor's dialog tests: the overworld editor's fixture (a fresh demo project)
// with the standard maps editor run through real clicks, and the points of its drawn areas.
#include "editors/maps/Maps.h"

#include "labels/EntriesLoader.h"
#include "overworld_fixture.h"

#include <QListWidget>
#include <QTest>

namespace StandardMapsTest {

class StandardMapsEditor : public OverworldTest::OverworldEditor {
protected:
    int RunMaps(const std::function<void(CMaps&, Gui::Dialog&)>& drive, bool handOver = false)
    {
        CEntriesLoader entries(project.get());
        CMaps editor;
        editor.m_proj = project.get();
        editor.m_loader = &entries;
        editor.m_switch = handOver;
        ui.ui.Drive(IDD_MAPS, [&](Gui::Dialog& d) { drive(editor, d); });
        return editor.DoModal();
    }

public:
    static void ClickMap(Gui::Dialog& d, int row)
    {
        auto* list = qobject_cast<QListWidget*>(d.Item(IDC_MAPLIST));
        ASSERT_NE(list, nullptr);
        QListWidgetItem* item = list->item(row);
        ASSERT_NE(item, nullptr) << "row " << row;
        list->scrollToItem(item);
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(item).center());
    }
    static QPoint CellPoint(CMaps& e, int x, int y)
    {
        return e.MapViewRect().topLeft() + QPoint((x - e.m_scrollX) * 16 + 8, (y - e.m_scrollY) * 16 + 8);
    }
    static QPoint TilePoint(CMaps& e, int tile)
    {
        return e.TilePickerRect().topLeft() + QPoint(tile % 16 * 16 + 8, tile / 16 * 16 + 8);
    }
    // Tool bar cell 0 pencil, 1 rectangle, 2 and 3 the smart tools 5 and 6.
    static void ChooseTool(CMaps& e, Gui::Dialog& d, int cell)
    {
        Gui::UserInput::MouseClick(d, e.ToolStripRect().topLeft() + QPoint(25 * cell + 12, 12));
        ASSERT_EQ(e.m_tool, cell <= 1 ? cell : cell + 3);
    }
    // A click in the scroll bar's trough near its far end: a page (16 cells) on.
    static void PageOnBar(CMaps& e, Gui::Dialog& d, int id)
    {
        const QRect r = e.Get<Gui::ScrollBar>(id).WindowRect();
        const QPoint at = id == IDC_HSCROLL ? QPoint(r.right() - r.height() - 4, r.center().y())
                                            : QPoint(r.center().x(), r.bottom() - r.width() - 4);
        Gui::UserInput::MouseClick(d, at);
    }
    static QPoint PalettePoint(CMaps& e, int area, int row, int column)
    {
        return e.PaletteAreaRect(area).topLeft() + QPoint(16 * column + 8, 16 * row + 8);
    }
};

} // namespace StandardMapsTest
