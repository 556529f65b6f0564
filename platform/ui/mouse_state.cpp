/*
 * Merges one program-wide button mask, changed by Press and Release, with Qt's; a button in either
 * counts as held.
 */
#include "platform/ui/mouse_state.h"

#include <QGuiApplication>

namespace Gui::MouseState {

namespace {
Qt::MouseButtons g_held;
}

Qt::MouseButtons Held()
{
    return g_held | QGuiApplication::mouseButtons();
}

void Press(Qt::MouseButton button)
{
    g_held |= button;
}

void Release(Qt::MouseButton button)
{
    g_held &= ~Qt::MouseButtons(button);
}

} // namespace Gui::MouseState
