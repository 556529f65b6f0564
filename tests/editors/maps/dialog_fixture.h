#pragma once
// The graphic dialogs' tests: a fresh copy of a generated demo project (ROM or assembly), loaded
// as the program loads it, with the ROM image filled as the calling editors fill it; the scripted
// window layer answering prompts and running drivers; screenshots with the drawing areas cut out.
#include "platform/gfx/rect.h"
#include "platform/ui/scripted_ui.h"
#include "project/VarnholdProject.h"
#include "tests/support/ScratchFolder.h"
#include "ui/AppSettings.h"

#include <gtest/gtest.h>

#include <QColor>
#include <QPoint>

#include <string>
#include <vector>

namespace Gui {
class Dialog;
}

namespace DialogTest {

// The folder with Demo/ and DemoAsm/ (fixturegen all, seed 1); generated once per program.
const std::string& Demos();

class Fixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    // Copies and opens a demo project; the assembly one's image holds its bank includes.
    void Open(bool assembly);
    std::vector<std::uint8_t> File(const std::string& relative) const;
    std::string Path(const std::string& relative) const { return folder + "/" + relative; }
    // The whole window, and each area enlarged four times, as build/<preset>/screenshots/<name>*.png.
    static void Shoot(Gui::Dialog& d, const std::string& name, const std::vector<Gfx::Rect>& areas = {});
    // The colour of a client pixel as the window shows it.
    static QColor Pixel(Gui::Dialog& d, QPoint client);
    static QColor Colour(Gfx::Colorref c);
    // Every area lies inside the group box of the id (in client pixels) with a margin, and no
    // control but the group boxes around it covers it.
    static void ExpectFramed(Gui::Dialog& d, const Gfx::Rect& area, int groupBoxId, const std::string& what);
    static void ExpectFramedByCaption(Gui::Dialog& d, const Gfx::Rect& area, const std::string& caption);

    TestSupport::ScratchFolder scratch{"tiledialogs"};
    std::string folder;
    bool asmProject = false;
    AppSettings settings{"unused.appsettings"};
    CVarnholdProject project;
    Gui::ScriptedUi ui{[](const std::string& m) { ADD_FAILURE() << m; }};
};

} // namespace DialogTest
