#pragma once

#include "platform/ui/resource_table.h"
#include "platform/ui/scripted_ui.h"
#include "tests/support/qt/TestResources.h"

#include <QApplication>
#include <QDir>
#include <QPixmap>
#include <QWidget>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace UiTest {

// The application object of the test program (made by the Qt test main in tests/support/qt;
// offscreen platform, set by CTest).
inline QApplication& App()
{
    return *static_cast<QApplication*>(QApplication::instance());
}

// A resource set made of texts held by the object.
using Resources = TestSupport::TestResources;

// Collects what the scripted mode reports, for tests that expect a failure.
struct Failures {
    std::vector<std::string> messages;
    Gui::ScriptedUi::FailFn Collector()
    {
        return [this](const std::string& m) { messages.push_back(m); };
    }
};

// Saves a widget (a control or a whole dialog) to build/<preset>/screenshots/<name>.png.
inline void Shoot(QWidget* w, const std::string& name)
{
    const QString dir = QStringLiteral(TOLVANE_BINARY_DIR "/screenshots");
    QDir().mkpath(dir);
    const QPixmap shot = w->grab();
    ASSERT_FALSE(shot.isNull()) << name;
    EXPECT_TRUE(shot.save(dir + QLatin1Char('/') + QString::fromStdString(name) + QStringLiteral(".png"))) << name;
}

} // namespace UiTest
