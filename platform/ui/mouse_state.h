#pragma once

#include <Qt>

namespace Gui {

// The mouse buttons held down at this moment, as the window system's asynchronous key state
// answers it. Qt's own record only follows real input; events that the layer delivers itself
// (UserInput) leave it alone, so the layer keeps its own and answers with both.
namespace MouseState {

Qt::MouseButtons Held();
void Press(Qt::MouseButton button);
void Release(Qt::MouseButton button);

} // namespace MouseState

} // namespace Gui
