#pragma once
// A dialog shown as the user's active window, so that focus moves and is drawn as it is for a user.
#include "platform/ui/dialog.h"

#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

namespace UiTest {

inline void ShowActive(Gui::Dialog& d)
{
    d.Window()->show();
    d.Window()->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(d.Window()));
}

} // namespace UiTest
