// The first real dialogs of the program, built from the embedded templates and shown offscreen;
// each is grabbed to a PNG in the build folder (screenshots/) for a look.
#include "platform/ui/dialog.h"
#include "platform/ui/edit.h"
#include "platform/ui/progress_bar.h"
#include "platform/ui/static.h"
#include "platform/ui/style_names.h"
#include "platform/ui/user_input.h"
#include "ui_test_support.h"

#include <QDir>
#include <QFontInfo>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>

#include <gtest/gtest.h>

using namespace Gui;

namespace {

// These repeat the numbers of the embedded resource headers. Dialogs are looked up by number, so a
// changed id there has to be changed here too.
constexpr int IDD_NEWLABEL = 400;
constexpr int IDD_LOADING = 403;
constexpr int IDD_WAITING = 421;
constexpr int IDC_LABEL = 4005;
constexpr int IDC_PROGRESS = 4014;
constexpr int IDC_STATIC1 = 1030;

// The grabbed pixmap counts device pixels and the window logical ones, so its size is divided by
// the device scale before comparing: at scale 2 a window 300 wide grabs 600 pixels.
void Shoot(Dialog& d, const char* name)
{
    EXPECT_EQ(d.Window()->grab().deviceIndependentSize().toSize(), d.Window()->size());
    UiTest::Shoot(d, name);
}

// A control's expected rectangle in dialog units as the template writes them, not in pixels.
struct Placed {
    int id;
    int x, y, cx, cy;
};

// Every control sits at its template rectangle converted with the template font's units.
void ExpectPlaced(Dialog& d, std::initializer_list<Placed> controls, int cx, int cy)
{
    // Dialog units depend on the font, so the conversion uses the template's own font; the same
    // numbers give other pixels in another font.
    const DialogUnits u = DialogUnits::FromFont(TemplateFont(d.Template()));
    EXPECT_EQ(d.Window()->size(), u.ToPixels(0, 0, cx, cy).size());
    for (const Placed& p : controls) {
        SCOPED_TRACE(p.id);
        ASSERT_NE(d.Item(p.id), nullptr);
        EXPECT_EQ(d.Item(p.id)->geometry(), u.ToPixels(p.x, p.y, p.cx, p.cy));
    }
}

} // namespace

TEST(ProofDialogsTest, LoadingWindow)
{
    UiTest::App();
    Dialog d(IDD_LOADING);
    ASSERT_TRUE(d.Create());
    d.ShowWindow(SW_SHOWNORMAL);
    EXPECT_EQ(d.Template().name, "IDD_LOADING");
    EXPECT_EQ(d.Template().fontFace, "MS Sans Serif");
    EXPECT_EQ(d.GetWindowText(), "Loading...");
    EXPECT_TRUE(d.Template().style & WS_SYSMENU);
    // The numbers leave a margin of 7 units around the controls: 7 + 173 + 7 = 187 across and 26 +
    // 8 + 7 = 41 down.
    ExpectPlaced(d, {{IDC_PROGRESS, 7, 7, 173, 13}, {IDC_STATIC1, 7, 26, 173, 8}}, 187, 41);
    // Relies on the progress bar being the first control statement of the template.
    EXPECT_TRUE(d.Template().controls[0].style & PBS_SMOOTH);

    ProgressBar bar = d.Get<ProgressBar>(IDC_PROGRESS);
    // Two steps of 1 in a range of 0 to 6 fill about a third of the bar in the screenshot; the
    // position itself is not asserted.
    bar.SetRange32(0, 6);
    bar.SetStep(1);
    bar.StepIt();
    bar.StepIt();
    d.Get<Static>(IDC_STATIC1).SetText("Reading the project file");
    EXPECT_EQ(d.Get<Static>(IDC_STATIC1).GetText(), "Reading the project file");
    Shoot(d, "IDD_LOADING");
}

TEST(ProofDialogsTest, WaitingWindow)
{
    UiTest::App();
    Dialog d(IDD_WAITING);
    ASSERT_TRUE(d.Create());
    d.ShowWindow(SW_SHOWNORMAL);
    EXPECT_EQ(d.GetWindowText(), "Waiting...");
    EXPECT_EQ(d.Template().fontFace, "MS Shell Dlg");
    EXPECT_FALSE(d.Template().style & WS_SYSMENU);
    // The missing WS_SYSMENU has to reach Qt as a missing close button, so the title bar offers no
    // way to close the window during the wait.
    EXPECT_FALSE(d.Window()->windowFlags() & Qt::WindowCloseButtonHint);
    ExpectPlaced(d, {{IDC_STATIC1, 7, 7, 177, 25}}, 191, 39);
    // Two lines of text exercise the height of the 25-unit static in the layout check and the
    // picture.
    d.Get<Static>(IDC_STATIC1).SetText("Creating the project folder...\nCopying the ROM image.");
    Shoot(d, "IDD_WAITING");
}

TEST(ProofDialogsTest, LabelRenameDialog)
{
    UiTest::App();
    UiTest::Failures failures;
    ScriptedUi ui(failures.Collector());
    Dialog d(IDD_NEWLABEL);
    std::string typed;
    ui.Drive(IDD_NEWLABEL, [&](Dialog& dlg) {
        EXPECT_EQ(dlg.GetWindowText(), "New Label");
        ExpectPlaced(dlg, {{IDC_LABEL, 7, 18, 127, 14}, {IDOK, 30, 47, 50, 14}, {IDCANCEL, 84, 47, 50, 14}}, 141, 68);
        auto* ok = qobject_cast<QPushButton*>(dlg.Item(IDOK));
        ASSERT_NE(ok, nullptr);
        EXPECT_TRUE(ok->isDefault());
        EXPECT_EQ(ok->text(), QStringLiteral("OK"));
        EXPECT_EQ(qobject_cast<QPushButton*>(dlg.Item(IDCANCEL))->text(), QStringLiteral("Cancel"));
        // The prompt is the one static, above the edit box.
        const ControlTemplate* prompt = dlg.ControlTemplateOf(IDC_STATIC);
        ASSERT_NE(prompt, nullptr);
        EXPECT_EQ(prompt->text, "Enter a new label:");
        // Less than y + 1 means at most y: the prompt may end exactly where the edit box starts,
        // at 18, but not overlap it.
        EXPECT_LT(prompt->y + prompt->cy, dlg.ControlTemplateOf(IDC_LABEL)->y + 1);
        EXPECT_TRUE(dlg.ControlTemplateOf(IDC_LABEL)->style & ES_AUTOHSCROLL);

        UserInput::Type(dlg, IDC_LABEL, "Garland");
        Shoot(dlg, "IDD_NEWLABEL");
        // Read before the click on OK, which ends the dialog; the value is kept outside the
        // callback to be checked after DoModal.
        typed = dlg.Get<Edit>(IDC_LABEL).GetText();
        // No handler is registered for OK, so this also checks that the dialog by itself ends with
        // IDOK.
        UserInput::Click(dlg, IDOK);
    });
    EXPECT_EQ(d.DoModal(), IDOK);
    EXPECT_EQ(typed, "Garland");
    EXPECT_TRUE(failures.messages.empty());
}
