#pragma once
// The start of the test programs that need Qt: GoogleTest's flags, the display, one application
// object for the whole run (made before any test, gone before static destruction begins).
#include <functional>

namespace TestSupport {

// With TOLVANE_TEST_DISPLAY=xvfb (CTest sets it; "xvfb@1.5" for device scale 1.5) the tests run on
// the X11 platform of a private Xvfb, as a user's windows do; otherwise on QT_QPA_PLATFORM,
// offscreen when unset. Listing the
// tests never starts a server. withinApp runs the tests inside the Qt application object and
// answers their result.
int RunQtTests(int argc, char** argv, const std::function<int()>& withinApp);

// The device scale the tests run at (QT_SCALE_FACTOR; 1 when unset).
double TestScale();

} // namespace TestSupport
