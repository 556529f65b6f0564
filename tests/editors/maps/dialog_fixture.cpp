/*
 * Gives dialog tests a loaded demo project and ways to look at what a dialog draws. The demo
 * projects are generated once per process; Open copies one of them into the test's own folder and
 * loads it, either from a ROM image or from assembly sources whose binary parts are placed into
 * the image buffer. A test calls Open before it builds a dialog that needs the project. The
 * drawing helpers take areas in client coordinates and move them by the dialog's client offset
 * wherever they read a picture of the whole window.
 */
#include "dialog_fixture.h"

#include "core/ini_functions.h"

#include "platform/os/ProcessRunner.h"
#include "platform/ui/dialog.h"
#include "project/GameSerializer.h"
#include "project/LibraryTrust.h"
#include "tests/platform_ui/ui_test_support.h"

#include <QGroupBox>
#include <QImage>
#include <QWidget>

#include <filesystem>
#include <memory>
#include <stdexcept>

namespace DialogTest {

const std::string& Demos()
{
    // The first call runs the generator and later calls reuse its folder, which stays until the
    // process ends. If the generator fails, the exception leaves the static uninitialised, so the
    // next call tries again.
    static const std::unique_ptr<TestSupport::ScratchFolder> folder = [] {
        auto f = std::make_unique<TestSupport::ScratchFolder>("tiledemos");
        Os::ProcessRequest request;
        request.program = TOLVANE_PYTHON;
        request.args = {TOLVANE_FIXTUREGEN, "all", "--out", f->path(), "--seed", "1"};
        request.working_folder = f->path();
        // The tool's output goes to a file so that the exception below can quote it.
        request.stdout_path = f->file("tool.log");
        request.timeout_ms = 300000;
        const Os::ProcessResult result = Os::RunProcess(request);
        // Not starting, running longer than five minutes and a non-zero exit code are all treated
        // alike, so no test goes on with half-made demos.
        if (!result.started || result.timed_out || result.exit_code != 0)
            throw std::runtime_error("fixturegen all failed:\n" + TestSupport::ReadText(f->file("tool.log")));
        return f;
    }();
    return folder->path();
}

void Fixture::SetUp()
{
    UiTest::App();
}

void Fixture::TearDown()
{
    // The confirmation is set for the whole process and not for this fixture, so one left in place
    // by Open would answer for later tests as well.
    LibraryTrust::SetConfirmation(nullptr);
}

void Fixture::Open(bool assembly)
{
    asmProject = assembly;
    const std::string name = assembly ? "DemoAsm" : "Demo";
    folder = scratch / name;
    // Tests may change the project's files, so each works on a copy and the shared demos stay as
    // they were generated.
    std::filesystem::copy(Demos() + "/" + name, folder, std::filesystem::copy_options::recursive);
    // The callback answers no to whatever it is asked. It has to be in place before LoadProject,
    // so that loading does not ask a user who is not there.
    if (assembly)
        LibraryTrust::SetConfirmation([](const std::string&) { return false; });
    const auto loaded = project.LoadProject(folder + "/" + name + (assembly ? ".do1asm" : ".do1rom"));
    ASSERT_TRUE(loaded.success) << loaded.value;
    project.ApplicationSettings = &settings;
    ASSERT_TRUE(project.LoadRomSize().success);
    // As the program loads a project: a ROM project's image first, then the shared data (the
    // finger images come from the image, or from an assembly project's sources).
    ASSERT_TRUE(project.ClearROM());
    if (!assembly) {
        const std::vector<std::uint8_t> rom = TestSupport::ReadBytes(project.WorkRomPath);
        project.ROM.assign(rom.begin(), rom.end());
    }
    ASSERT_TRUE(project.LoadSharedData().empty());
    if (assembly) {
        // As the map editors fill it: the banks of the tiles and backdrops.
        GameSerializer serializer(project);
        // The two hexadecimal digits after "bank_" give the bank's place in the image:
        // "bank_07.dat" goes to 0x10 + 0x4000 * 7 = 0x1C010.
        for (const char* bank : {"bank_00.dat", "bank_02.dat", "bank_03.dat", "bank_07.dat"})
            serializer.LoadAsmBin(bank,
                                  static_cast<int>(0x10 + 0x4000 * std::stoi(std::string(bank + 5, 2), nullptr, 16)));
        // As the battle, enemy, class and item editors fill it: the battle tables and graphics.
        for (const auto& [file, value] : {std::pair{"bin/0B_92E0_fiendtsa.bin", "BINFIENDTSA_OFFSET"},
                                          std::pair{"bin/0B_9420_chaostsa.bin", "BINCHAOSTSA_OFFSET"},
                                          std::pair{"bin/0C_8F20_battlepalettes.bin", "BINBATTLEPALETTES_OFFSET"},
                                          std::pair{"bin/bank_09_data.bin", "BINBANK09DATA_OFFSET"},
                                          std::pair{"bin/bank_09_gfxdata.bin", "BINBANK09GFXDATA_OFFSET"}})
            serializer.LoadAsmBin(file, static_cast<int>(Ini::ReadHex(project.ValuesPath, value)));
    }
    // The finger images come from data loaded above, so a wrong order of loading would show up
    // here and not later in some dialog's picture.
    ASSERT_EQ(project.FingerIcon.Count(), 2);
}

std::vector<std::uint8_t> Fixture::File(const std::string& relative) const
{
    return TestSupport::ReadBytes(Path(relative));
}

// Saves the whole dialog and, for each area, an enlarged cut named after the area's index, such as
// name_area0.png.
void Fixture::Shoot(Gui::Dialog& d, const std::string& name, const std::vector<Gfx::Rect>& areas)
{
    d.Window()->show();
    UiTest::Shoot(d, name);
    const QImage whole = UiTest::Render(d.Window());
    const QPoint offset = d.ClientOffset();
    for (std::size_t i = 0; i < areas.size(); ++i) {
        const Gfx::Rect& a = areas[i];
        // The areas are relative to the client area while the picture includes the window's frame,
        // hence the offset. Scaling by 4 without smoothing turns a pixel into a 4 x 4 block of its
        // exact colour.
        const QImage cut = whole.copy(a.left + offset.x(), a.top + offset.y(), a.Width(), a.Height())
                               .scaled(a.Width() * 4, a.Height() * 4, Qt::IgnoreAspectRatio, Qt::FastTransformation);
        const QString path = QStringLiteral(TOLVANE_BINARY_DIR "/screenshots/") + QString::fromStdString(name) +
                             QStringLiteral("_area%1.png").arg(i);
        EXPECT_TRUE(cut.save(path)) << name;
    }
}

// Renders the window anew on each call, so a test sees the colour as it is after its latest
// change.
QColor Fixture::Pixel(Gui::Dialog& d, QPoint client)
{
    d.Window()->show();
    const QImage whole = UiTest::Render(d.Window());
    return whole.pixelColor(client + d.ClientOffset());
}

QColor Fixture::Colour(Gfx::Colorref c)
{
    return QColor(static_cast<int>(Gfx::RedOf(c)), static_cast<int>(Gfx::GreenOf(c)), static_cast<int>(Gfx::BlueOf(c)));
}

namespace {

QRect ToQt(const Gfx::Rect& r)
{
    return QRect(r.left, r.top, r.Width(), r.Height());
}

// Checks that the group box leaves room around the area and that no other control lies over it.
// The area is in client coordinates and a widget's geometry is relative to its parent, so the box
// has to sit directly in the client area.
void ExpectInside(Gui::Dialog& d, const Gfx::Rect& area, QWidget* box, const std::string& what)
{
    ASSERT_NE(box, nullptr) << what;
    // right() and bottom() of a QRect name the last pixel inside, one less than left plus width.
    // Both rectangles are converted alike, so an area ending at pixel 29 in a frame ending at 33
    // has a margin of exactly 4.
    const QRect a = ToQt(area);
    const QRect frame = box->geometry();
    // Room for the frame and, above, the caption.
    const int caption = box->fontMetrics().height();
    // The font decides how many pixels a dialog unit takes, so a failure reports the units the
    // layout was made with.
    SCOPED_TRACE("dialog units " + std::to_string(d.Units().baseX) + " x " + std::to_string(d.Units().baseY));
    EXPECT_GE(a.left() - frame.left(), 4) << what;
    EXPECT_GE(frame.right() - a.right(), 4) << what;
    EXPECT_GE(a.top() - frame.top(), caption) << what;
    EXPECT_GE(frame.bottom() - a.bottom(), 4) << what;
    // isHidden() is true for a child that was hidden itself, not for one whose window has not been
    // shown yet, so the check also works before the dialog is shown. Comparing the meta-object
    // matches a plain QWidget exactly; classes derived from it are still checked.
    for (QWidget* w : d.ClientArea()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        // The group boxes frame the area; the picture's own layer (a plain widget) shows it.
        if (w->isHidden() || qobject_cast<QGroupBox*>(w) || w->metaObject() == &QWidget::staticMetaObject)
            continue;
        EXPECT_FALSE(w->geometry().intersects(a)) << what << " is covered by " << w->metaObject()->className();
    }
}

} // namespace

void Fixture::ExpectFramed(Gui::Dialog& d, const Gfx::Rect& area, int groupBoxId, const std::string& what)
{
    ExpectInside(d, area, d.Item(groupBoxId), what);
}

// For group boxes found by their title, which must match exactly. With several of the same title
// the last one found is used; with none the pointer stays null and ExpectInside reports the
// caption.
void Fixture::ExpectFramedByCaption(Gui::Dialog& d, const Gfx::Rect& area, const std::string& caption)
{
    QWidget* found = nullptr;
    for (QGroupBox* b : d.ClientArea()->findChildren<QGroupBox*>())
        if (b->title() == QString::fromStdString(caption))
            found = b;
    ExpectInside(d, area, found, caption);
}

} // namespace DialogTest
