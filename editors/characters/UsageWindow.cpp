/*
 * Keeps a modeless list window beside an editor and fills it with the uses of one id. Create makes
 * the window hidden and places it; until that has worked, Place and Show do nothing and Refresh
 * only runs the query. Refresh never lets a failed query escape: it logs the exception and still
 * updates the window.
 */
#include "editors/characters/UsageWindow.h"

#include "core/error_lines.h"
#include "platform/ui/control.h"
#include "platform/ui/dialog.h"

#include <QDialog>
#include <QGuiApplication>
#include <QScreen>

#include <algorithm>
#include <cstdio>
#include <exception>

namespace Characters {

UsageWindow::UsageWindow(std::string captionForm) : m_captionForm(std::move(captionForm)) {}

std::string UsageWindow::Caption(int id) const
{
    // snprintf cuts a longer caption at 127 characters instead of running over the buffer.
    char text[128];
    std::snprintf(text, sizeof text, m_captionForm.c_str(), static_cast<unsigned>(id));
    return text;
}

bool UsageWindow::Create(Gui::Dialog& editor, int anchorId)
{
    QDialog* owner = editor.Window();
    if (owner == nullptr || !m_window.Create(owner) || m_window.Window() == nullptr)
        return false;
    m_window.Window()->hide();
    Place(editor, anchorId);
    return true;
}

void UsageWindow::Place(Gui::Dialog& editor, int anchorId)
{
    QDialog* owner = editor.Window();
    QDialog* window = m_window.Window();
    if (owner == nullptr || window == nullptr)
        return;
    const QRect frame = owner->frameGeometry();
    const QWidget* anchor = editor.Item(anchorId);
    // An editor without the anchor control gets the window level with its own top edge.
    const int anchorTop = anchor ? editor.Get<Gui::Control>(anchorId).WindowRect().top() : 0;
    // QRect::right() is left + width - 1, hence the + 1: an editor at x 100 and 500 wide has
    // right() 599, and a window 200 wide goes to x 400.
    QPoint at(frame.right() + 1 - window->frameGeometry().width(), frame.top() + anchorTop);
    // a window moved off the screen could never be dragged back
    if (const QScreen* screen = owner->screen() ? owner->screen() : QGuiApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        // The inner max keeps the upper bound from dropping below the lower one, which std::clamp
        // doesn't allow. A window wider than the screen therefore starts at the left edge.
        at.setX(
            std::clamp(at.x(), area.left(), std::max(area.left(), area.right() + 1 - window->frameGeometry().width())));
        at.setY(
            std::clamp(at.y(), area.top(), std::max(area.top(), area.bottom() + 1 - window->frameGeometry().height())));
    }
    window->move(at);
}

bool UsageWindow::IsVisible() const
{
    return m_window.Window() != nullptr && m_window.Window()->isVisible();
}

void UsageWindow::Show()
{
    if (!IsCreated())
        return;
    m_window.ShowWindow(SW_SHOW);
    m_window.Window()->raise();
    m_window.Window()->activateWindow();
}

bool UsageWindow::Refresh(EnemyBattleUsageData& index, int id, const UseDataIncluder& includer,
                          const UseDataFormatter& formatter, const char* function)
{
    bool ok = false;
    // Emptied first, so that a failed query can't leave the previous id's lines under the new
    // caption.
    index.ClearResults();
    try {
        ok = index.UpdateUseData(id, includer, formatter);
    } catch (const std::exception& ex) {
        ErrorLines::Error(__FILE__, __LINE__, function, std::string("Can't calculate use data: ") + ex.what());
    } catch (...) {
        ErrorLines::Error(__FILE__, __LINE__, function, "Can't calculate use data due to an unexpected exception.");
    }
    if (IsCreated()) {
        m_window.SetWindowText(Caption(id));
        std::vector<CDataListDialog::Entry> items;
        items.reserve(index.Lines().size());
        for (const auto& [text, record] : index.Lines())
            items.emplace_back(text, record);
        m_window.SetItems(items);
        // A hidden window is filled all the same but stays hidden, ready for the next Show.
        if (ok && IsVisible())
            Show();
    }
    return ok;
}

} // namespace Characters
