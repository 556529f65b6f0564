#include "tests/support/qt/QtTestRun.h"

#include "tests/support/qt/XServer.h"

#include <QApplication>
#include <QByteArray>

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>

namespace TestSupport {

int RunQtTests(int argc, char** argv, const std::function<int()>& withinApp)
{
    ::testing::InitGoogleTest(&argc, argv);
    const bool listing = GTEST_FLAG_GET(list_tests);
    std::unique_ptr<XServer> server;
    // "xvfb" or "xvfb@<scale>": a private X server, at a device scale when one is given.
    const QByteArray display = qgetenv("TOLVANE_TEST_DISPLAY");
    if (!listing && (display == "xvfb" || display.startsWith("xvfb@"))) {
        if (display.startsWith("xvfb@"))
            qputenv("QT_SCALE_FACTOR", display.mid(5));
        try {
            server = std::make_unique<XServer>(1920, 1200);
        } catch (const std::exception& e) {
            std::fprintf(stderr, "%s\n", e.what());
            return 1;
        }
        qputenv("DISPLAY", server->Display().c_str());
        qputenv("XAUTHORITY", server->AuthFile().c_str());
        qputenv("QT_QPA_PLATFORM", "xcb");
        // Keyboard and input-method plugins of a desktop would differ from machine to machine.
        qunsetenv("QT_IM_MODULE");
    } else if (listing || qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        // The same screen as the X server's, so that no dialog is cut to fit it.
        qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" TOLVANE_SOURCE_DIR "/tests/support/offscreen_screen.json");
    }
    int result = 0;
    {
        QApplication app(argc, argv);
        result = withinApp();
    }
    return result;
}

double TestScale()
{
    bool ok = false;
    const double scale = qEnvironmentVariable("QT_SCALE_FACTOR").toDouble(&ok);
    return ok && scale > 0 ? scale : 1.0;
}

} // namespace TestSupport

// The sanitizers' settings of every windowed test program: leaks are reported, but not those the
// X11 platform's system libraries keep by design (the suppressions file of this folder).
extern "C" const char* __lsan_default_options()
{
    return "suppressions=" TOLVANE_SOURCE_DIR "/tests/support/qt/lsan.supp";
}
