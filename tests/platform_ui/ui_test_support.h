#pragma once

#include "platform/ui/dialog.h"
#include "platform/ui/layout_check.h"
#include "platform/ui/resource_table.h"
#include "platform/ui/scripted_ui.h"
#include "tests/support/qt/QtTestRun.h"
#include "tests/support/qt/TestResources.h"

#include <QApplication>
#include <QListWidget>
#include <QTest>
#include <QTreeWidget>
#include <QDir>
#include <QPixmap>
#include <QWidget>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace UiTest {

// The Qt application object of the test program (made by the Qt test main in tests/support/qt,
// on a private X server under CTest).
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

// Lets the window system catch up: Qt's pending events, a round trip to the display server (its
// answers to maps, moves, resizes and focus changes), and the events that brings.
inline void Settle()
{
    QApplication::processEvents();
    QGuiApplication::sync();
    QApplication::processEvents();
}

// A window shown and made the active one, as a user's click on it would: on a real display the
// window must be mapped before it can take the focus.
inline void Activate(QWidget* window)
{
    const bool onDisplay = QGuiApplication::platformName() != QLatin1String("offscreen");
    window->show();
    if (onDisplay) {
        EXPECT_TRUE(QTest::qWaitForWindowExposed(window));
    }
    window->activateWindow();
    QApplication::setActiveWindow(window);
    if (onDisplay) {
        EXPECT_TRUE(QTest::qWaitForWindowActive(window));
    }
    Settle();
}

// A user's click on a row of a list box or list view: scrolled into view, then a press and a
// release through the platform on the list's viewport, inside the row's rectangle.
inline void ClickRow(QListWidget* list, int row, Qt::KeyboardModifiers modifiers = {})
{
    ASSERT_NE(list, nullptr);
    QListWidgetItem* item = list->item(row);
    ASSERT_NE(item, nullptr) << "row " << row;
    list->scrollToItem(item);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, modifiers, list->visualItemRect(item).center());
}

inline void ClickRow(QTreeWidget* view, int row, int column = 0)
{
    ASSERT_NE(view, nullptr);
    QTreeWidgetItem* item = view->topLevelItem(row);
    ASSERT_NE(item, nullptr) << "row " << row;
    view->scrollToItem(item);
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {},
                      view->visualRect(view->model()->index(row, column)).center());
}

// A widget drawn into an image of its own size, one pixel per logical pixel whatever the device
// scale: for checks of single pixels.
inline QImage Render(QWidget* w)
{
    QImage image(w->size(), QImage::Format_RGB32);
    image.setDevicePixelRatio(1);
    image.fill(Qt::black);
    w->render(&image);
    return image;
}

// Saves a widget (a control or a whole dialog) as the screen shows it to
// build/<preset>/screenshots/<name>.png, at a device scale other than 1 to <name>@<scale>x.png.
inline void Shoot(QWidget* w, const std::string& name)
{
    const QString dir = QStringLiteral(TOLVANE_BINARY_DIR "/screenshots");
    QDir().mkpath(dir);
    const QPixmap shot = w->grab();
    ASSERT_FALSE(shot.isNull()) << name;
    const double scale = TestSupport::TestScale();
    const QString suffix = scale == 1.0 ? QString() : QStringLiteral("@%1x").arg(scale);
    EXPECT_TRUE(shot.save(dir + QLatin1Char('/') + QString::fromStdString(name) + suffix + QStringLiteral(".png")))
        << name;
}

// The layout check of a dialog of the program as it is shown now: controls where they are, their
// captions in the fonts they are drawn in, the areas the dialog paints itself. Dialogs of a test's
// own script are not checked.
inline void ExpectShownLayout(Gui::Dialog& dialog, const std::string& what)
{
    if (&dialog.Resources() != &Gui::ProgramResources() || !dialog.Window())
        return;
    const std::string& templateName = dialog.Template().name;
    const std::vector<std::string> problems = Gui::LayoutCheck::CheckShown(
        dialog, Gui::LayoutCheck::OverlapMarksOf(Gui::ProgramResources(), templateName), dialog.DrawnAreas());
    std::string all;
    for (const std::string& p : problems)
        all += p + "\n";
    EXPECT_TRUE(problems.empty()) << what << " at device scale " << TestSupport::TestScale() << ":\n" << all;
}

// The layout check of a whole dialog as shown, then its screenshot.
inline void Shoot(Gui::Dialog& dialog, const std::string& name)
{
    ExpectShownLayout(dialog, name);
    Shoot(dialog.Window(), name);
}

} // namespace UiTest
