/*
 * Checks the common behaviour of the dialog base classes by running modal dialogs built from a
 * small resource script. Probe classes derive from those bases and record which hooks ran, or make
 * a hook abort or throw on demand. A dialog test queues the message box answers and registers a
 * driver for the template id, then calls DoModal; the driver acts on the open dialog and has to
 * end it. The result code, the logged boxes and the probe's records are compared afterwards. The
 * remaining tests need no dialog and look at title colours, fonts, background painting and the
 * exception type directly.
 */
#include "tests/support/app/ProgramApp.h"
#include "ui/DialogWithBackground.h"
#include "ui/EditorWithBackground.h"
#include "ui/FFBaseApp.h"
#include "ui/FFBaseDlg.h"
#include "ui/DualTitle.h"
#include "ui/GradientTitle.h"
#include "ui/ui_helpers.h"

#include "frame_test_support.h"
#include "platform/ui/canvas.h"
#include "platform/ui/user_input.h"
#include "project/VarnholdProject.h"

#include <QApplication>
#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>
#include <tuple>
#include <vector>

namespace {

// Also the number that opens the template in kScript and the key under which drivers are
// registered, so all of them have to agree.
constexpr int kDialog = 100;
constexpr int kEdit = 10;
// The script repeats this id and the two below as plain numbers; a change here has to be made
// there too.
constexpr int IDHELPBOOK = 57340;
constexpr int IDCANCEL2 = 0xDFFF;
constexpr int IDC_SAVE = 1006;

// The strip to the right of the Save button, which ends at 96 + 40 = 136 of 160 units, must stay
// free of controls, as must the band from 36 to 60 units down: the drag test presses near the
// right edge at half height.
const char* kScript = "// test dialogs\n"
                      "100 DIALOGEX 0, 0, 160, 80\n"
                      "STYLE DS_SETFONT | WS_POPUP | WS_CAPTION | WS_SYSMENU\n"
                      "CAPTION \"Base\"\n"
                      "FONT 8, \"MS Shell Dlg\"\n"
                      "BEGIN\n"
                      "    EDITTEXT 10,4,4,60,14\n"
                      "    PUSHBUTTON \"Help\",57340,4,22,40,14\n"
                      "    PUSHBUTTON \"Close\",0xDFFF,50,22,40,14\n"
                      "    PUSHBUTTON \"Save\",1006,96,22,40,14\n"
                      "    DEFPUSHBUTTON \"OK\",IDOK,4,60,40,14\n"
                      "    PUSHBUTTON \"Cancel\",IDCANCEL,50,60,40,14\n"
                      "END\n";

// Declared first in the tests that use it, so it is destroyed after the dialogs, which are given a
// pointer to its instance.
struct Resources {
    UiTest::Resources r;
    Resources() { r.Add("T.RC", "RES_RC", kScript); }
    const Gui::ResourceInstance& Get() const { return r.Get(); }
};

// An application object that records the help requests it gets.
class HelpRecordingApp : public CFFBaseApp {
public:
    bool InvokeHelp(int dialogId, int controlId, int helpId) override
    {
        requests.emplace_back(dialogId, controlId, helpId);
        return true;
    }
    std::vector<std::tuple<int, int, int>> requests;
};

// A dialog whose start can be told to abort, to throw or to succeed; started becomes true only
// when neither of the first two happened.
class BaseProbe : public CFFBaseDlg {
public:
    BaseProbe(const Gui::ResourceInstance& r, int helpId = 0) : CFFBaseDlg(kDialog, nullptr, helpId, &r) {}
    bool OnInitDialog() override
    {
        CFFBaseDlg::OnInitDialog();
        if (abortWith)
            return AbortInit(*abortWith);
        if (throwText)
            throw std::runtime_error(*throwText);
        started = true;
        return true;
    }
    // Counts the request without calling the base, so a test can see that a drag was asked for
    // while the window stays where it is.
    void StartDragMove() override { ++drags; }

    // Optional because an empty text is a case of its own: it still aborts, while an unset value
    // lets the start go on.
    std::optional<std::string> abortWith;
    std::optional<std::string> throwText;
    bool started = false;
    int drags = 0;
};

// An editor that declares no class name of its own, as most editors.
class EditorProbe : public CEditorWithBackground {
public:
    explicit EditorProbe(const Gui::ResourceInstance& r) : CEditorWithBackground(kDialog, nullptr, &r)
    {
        // Connects the template's Save button to the inherited save path, which ends up in the
        // StoreValues and SaveRom overrides below.
        On(IDC_SAVE, BN_CLICKED, [this] { OnSave(); });
    }
    bool OnInitDialog() override
    {
        CEditorWithBackground::OnInitDialog();
        // The base may already have aborted for want of a project or settings. Its return value is
        // not looked at, so this check is what keeps loading from running after an abort.
        if (InitAborted())
            return true;
        loaded = true;
        return true;
    }
    void StoreValues() override
    {
        // Recorded before the throws, so a failed attempt still shows up in calls.
        calls.push_back("StoreValues");
        if (storeFails)
            throw std::runtime_error("Value 'x' is out of range");
        // An int is not a std::exception, so the save code has no text to show and must fall back
        // to its general message.
        if (storeFailsOddly)
            throw 7;
    }
    void SaveRom() override
    {
        calls.push_back("SaveRom");
        if (saveFails)
            throw std::runtime_error("disk full");
    }

    bool loaded = false;
    bool storeFails = false;
    bool storeFailsOddly = false;
    bool saveFails = false;
    std::vector<std::string> calls;
};

class EnemyProbe : public EditorProbe {
public:
    using EditorProbe::EditorProbe;
    // The name appears in the abort message; EditorProbe without this override is reported as
    // CEditorWithBackground.
    const char* RuntimeClassName() const override { return "CEnemy"; }
};

class ShellProbe : public CDialogWithBackground {
public:
    explicit ShellProbe(const Gui::ResourceInstance& r) : CDialogWithBackground(kDialog, nullptr, &r) {}
};

// With Shift the request names the focused control, without it the control id is -1, as the help
// test expects.
void SendF1(Gui::Dialog& d, bool shift)
{
    Gui::UserInput::PressKey(d, Qt::Key_F1, shift ? MK_SHIFT : 0);
}

} // namespace

TEST(DialogBases, ADialogThatAbortsItsStartShowsItsMessageAndIsNeverShown)
{
    Resources res;
    FrameTest::Scripted scripted; // a modal run without a driver would fail the test
    scripted.Prompts().AnswerMessageBox(IDOK);
    BaseProbe d(res.Get());
    // The percent signs would be altered or misread if the message were used as a format string on
    // its way to the box.
    d.abortWith = "The ROM has no room for 100% of this: %s";
    EXPECT_EQ(d.DoModal(), IDABORT);
    EXPECT_TRUE(d.InitAborted());
    EXPECT_FALSE(d.started);
    EXPECT_EQ(scripted.Prompts().MessageTexts(), std::vector<std::string>{"The ROM has no room for 100% of this: %s"});
    EXPECT_EQ(scripted.Prompts().Log()[0].flags, MB_OK) << "a plain box";

    // An empty message aborts without a box.
    BaseProbe quiet(res.Get());
    quiet.abortWith = "";
    EXPECT_EQ(quiet.DoModal(), IDABORT);
    // The log also holds the box of the first dialog, so a size of 1 means the second added none.
    EXPECT_EQ(scripted.Prompts().Log().size(), 1u);
}

TEST(DialogBases, AnErrorThatEscapesTheStartIsShownUnchangedAndGivesAbort)
{
    Resources res;
    FrameTest::Scripted scripted;
    scripted.Prompts().AnswerMessageBox(IDOK);
    BaseProbe d(res.Get());
    d.throwText = "Bad offset %s %d";
    // The exception thrown in OnInitDialog must not leave DoModal; it becomes one box and the
    // abort result.
    EXPECT_EQ(d.DoModal(), IDABORT);
    EXPECT_EQ(scripted.Prompts().MessageTexts(), std::vector<std::string>{"Bad offset %s %d"});
}

TEST(DialogBases, AnEditorWithoutAProjectOrSettingsAbortsWithItsClassName)
{
    Resources res;
    FrameTest::Scripted scripted;
    // One answer for the single box of each of the three dialogs below.
    for (int i = 0; i < 3; ++i)
        scripted.Prompts().AnswerMessageBox(IDOK);

    EditorProbe plain(res.Get());
    EXPECT_EQ(plain.DoModal(), IDABORT);
    EXPECT_TRUE(plain.InitAborted());
    EXPECT_FALSE(plain.loaded) << "an aborted editor loads nothing";

    EnemyProbe named(res.Get());
    EXPECT_EQ(named.DoModal(), IDABORT);

    CVarnholdProject project; // no application settings
    EditorProbe noSettings(res.Get());
    // With the project set, the start gets past the first check and stops at the settings.
    noSettings.m_proj = &project;
    EXPECT_EQ(noSettings.DoModal(), IDABORT);
    EXPECT_FALSE(noSettings.loaded);

    EXPECT_EQ(scripted.Prompts().MessageTexts(),
              (std::vector<std::string>{"CEditorWithBackground cannot launch without access to the project.",
                                        "CEnemy cannot launch without access to the project.",
                                        "CEditorWithBackground cannot launch without access to app settings."}));
}

TEST(DialogBases, AShellDialogWithoutSettingsAbortsAndWithThemTakesTheBackgroundSwitch)
{
    Resources res;
    FrameTest::Scripted scripted;
    scripted.Prompts().AnswerMessageBox(IDOK);
    ShellProbe without(res.Get());
    EXPECT_EQ(without.DoModal(), IDABORT);
    EXPECT_EQ(scripted.Prompts().MessageTexts(),
              std::vector<std::string>{"CDialogWithBackground cannot launch without access to app settings."});

    AppSettings settings("unused.appsettings");
    settings.ShowBackgroundArt = true;
    ShellProbe with(res.Get());
    // Set before DoModal, because the start checks for the settings and the background switch is
    // expected to be in force by the time the driver runs.
    with.m_pSettings = &settings;
    scripted.ui.Drive(kDialog, [&](Gui::Dialog& d) {
        EXPECT_TRUE(with.BackgroundEnabled());
        d.EndDialog(IDCANCEL);
    });
    EXPECT_EQ(with.DoModal(), IDCANCEL);
    EXPECT_FALSE(with.InitAborted());
}

TEST(DialogBases, SaveRunsStoreValuesThenSaveRomAndAFailedSaveKeepsTheDialogOpen)
{
    Resources res;
    FrameTest::Scripted scripted;
    AppSettings settings("unused.appsettings");
    CVarnholdProject project;
    // The editor reaches its settings through the project, so both are needed for the start to
    // succeed.
    project.ApplicationSettings = &settings;

    EditorProbe editor(res.Get());
    editor.m_proj = &project;
    // Three answers for three failures: a StoreValues error with text, one without, and a SaveRom
    // error. The successful saves show no box.
    scripted.Prompts().AnswerMessageBox(IDOK);
    scripted.Prompts().AnswerMessageBox(IDOK);
    scripted.Prompts().AnswerMessageBox(IDOK);
    scripted.ui.Drive(kDialog, [&](Gui::Dialog& d) {
        ASSERT_TRUE(editor.loaded);
        Gui::UserInput::Click(d, IDC_SAVE);
        // The second click proves that Save leaves the dialog open and can be repeated.
        Gui::UserInput::Click(d, IDC_SAVE);
        EXPECT_EQ(editor.calls, (std::vector<std::string>{"StoreValues", "SaveRom", "StoreValues", "SaveRom"}));

        editor.calls.clear();
        editor.storeFails = true;
        Gui::UserInput::Click(d, IDOK);
        EXPECT_EQ(editor.calls, std::vector<std::string>{"StoreValues"}) << "SaveRom is not called";
        EXPECT_FALSE(d.IsEnded()) << "a failed save keeps the dialog open";

        editor.storeFails = false;
        editor.storeFailsOddly = true;
        Gui::UserInput::Click(d, IDOK);
        EXPECT_FALSE(d.IsEnded());

        editor.storeFailsOddly = false;
        editor.saveFails = true;
        // Called directly to see its result: StoreValues passes, SaveRom throws, and the failure
        // comes back as false instead of an exception.
        EXPECT_FALSE(editor.DoSave());

        editor.saveFails = false;
        // Drops the four entries left by the failed attempts (one, one and two), so the last
        // comparison sees just the successful save.
        editor.calls.clear();
        Gui::UserInput::Click(d, IDOK);
        EXPECT_EQ(editor.calls, (std::vector<std::string>{"StoreValues", "SaveRom"}));
    });
    EXPECT_EQ(editor.DoModal(), IDOK) << "OK closes after a successful save";
    EXPECT_EQ(scripted.Prompts().MessageTexts(),
              (std::vector<std::string>{"Unable to save ROM:\nValue 'x' is out of range", "Unable to save ROM.",
                                        "Unable to save ROM:\ndisk full"}));
    for (const auto& record : scripted.Prompts().Log())
        EXPECT_EQ(record.flags, MB_OK | MB_ICONERROR) << "an error box";
}

TEST(DialogBases, HelpRequestsReachTheApplicationWithTheDialogControlAndHelpIds)
{
    Resources res;
    FrameTest::Scripted scripted;
    {
        // The inner scope destroys the recording application before the second dialog of this test
        // runs.
        HelpRecordingApp app;
        // A help id different from the template id 100, so that a mix-up of the two would show in
        // the recorded requests.
        BaseProbe d(res.Get(), 231);
        scripted.ui.Drive(kDialog, [&](Gui::Dialog& dialog) {
            dialog.Window()->activateWindow();
            // Shift+F1 reports the focused control, so the focus has to be on the edit before the
            // key is sent.
            dialog.Item(kEdit)->setFocus();
            ASSERT_EQ(dialog.Window()->focusWidget(), dialog.Item(kEdit));
            SendF1(dialog, true);
            SendF1(dialog, false);
            // The help button gives the same request as plain F1: no control, hence -1, which
            // makes the second and third records equal.
            Gui::UserInput::Click(dialog, IDHELPBOOK);
            Gui::UserInput::Click(dialog, IDCANCEL2);
        });
        EXPECT_EQ(d.DoModal(), IDCANCEL) << "the dialog's own close button cancels";
        EXPECT_EQ(app.requests, (std::vector<std::tuple<int, int, int>>{
                                    {kDialog, kEdit, 231}, {kDialog, -1, 231}, {kDialog, -1, 231}}));
        EXPECT_EQ(d.GetHelpId(), 231);
        EXPECT_EQ(BaseProbe(res.Get()).GetHelpId(), kDialog) << "help id 0 stands for the template id";
    }
    // Without an application object the requests are skipped.
    BaseProbe d(res.Get());
    scripted.ui.Drive(kDialog, [&](Gui::Dialog& dialog) {
        SendF1(dialog, false);
        Gui::UserInput::Click(dialog, IDHELPBOOK);
        dialog.EndDialog(IDOK);
    });
    EXPECT_EQ(d.DoModal(), IDOK);
}

TEST(DialogBases, APressOnTheDialogItselfMovesItAndOneOnAControlDoesNot)
{
    Resources res;
    FrameTest::Scripted scripted;
    BaseProbe d(res.Get());
    scripted.ui.Drive(kDialog, [&](Gui::Dialog& dialog) {
        QWidget* w = dialog.Window();
        // Four pixels in from the right edge at half height, where the template has no control.
        Gui::UserInput::MouseClick(dialog, QPoint(w->width() - 4, w->height() / 2));
        EXPECT_EQ(d.drags, 1);
        Gui::UserInput::MouseClick(dialog, dialog.Item(kEdit)->geometry().center());
        EXPECT_EQ(d.drags, 1) << "the edit takes its own clicks";
        dialog.EndDialog(IDCANCEL);
    });
    d.DoModal();
}

TEST(DialogBases, TheApplicationsDialogFontReachesEveryControl)
{
    Resources res;
    FrameTest::Scripted scripted;
    // Must exist before the dialog runs, since the dialog takes its font from the current
    // application object.
    HelpRecordingApp app;
    ASSERT_TRUE(app.Fonts().Dialog());
    EXPECT_EQ(app.Fonts().Dialog()->face, "Tahoma");
    EXPECT_EQ(app.Fonts().Title()->weight, 700);
    BaseProbe d(res.Get());
    scripted.ui.Drive(kDialog, [&](Gui::Dialog& dialog) {
        const int pixels = -app.Fonts().Dialog()->height;
        // 80 tenths of a point over 720 per inch is 8 points; at 96 dpi that is 10.67, which
        // MulDiv rounds to 11. The stored height is negative, hence the sign change above.
        EXPECT_EQ(pixels, MulDiv(80, FontSet::ScreenDpiY(), 720));
        // The template asks for MS Shell Dlg, so finding Tahoma here shows that the application's
        // font has replaced it.
        for (int id : {kEdit, IDOK, IDC_SAVE}) {
            EXPECT_EQ(dialog.Item(id)->font().family(), QStringLiteral("Tahoma")) << id;
            EXPECT_EQ(dialog.Item(id)->font().pixelSize(), pixels) << id;
        }
        dialog.EndDialog(IDCANCEL);
    });
    d.DoModal();
}

TEST(DialogBases, TheTitleRampStepsEachCharacterAndNeverReachesTheEndColour)
{
    // Black to red 255, green 32, blue 64 over five characters: steps 51, 6.4 and 12.8.
    const auto colours = GradientTitle::CharColours(0, 0x4020FF, 5);
    ASSERT_EQ(colours.size(), 5u);
    EXPECT_EQ(colours[0], 0u);
    // Red sits in the low byte. The fractions are cut off, not rounded: 6.4 gives 6 and 12.8 gives
    // 12.
    EXPECT_EQ(colours[1], (12u << 16) | (6u << 8) | 51u);
    // Four steps from the start: 204, 25.6 and 51.2, cut to 204, 25 and 51. The range is divided
    // by the five characters, not by the four gaps, so the last one stops a step short of the end
    // colour.
    EXPECT_EQ(colours[4], (51u << 16) | (25u << 8) | 204u);
    EXPECT_EQ(GradientTitle().endColour, 0xFF7F00u);
}

TEST(DialogBases, ControlsOverTheBackgroundGetTheWhiteBrushAsNoBrushIsEverMade)
{
    struct Case {
        const char* className;
        bool exTransparent;
        bool transparentMode;
    };
    // The extended transparent style matters for an edit but not for a list box, while statics and
    // buttons get transparent mode without it.
    const Case cases[] = {{"ComboLBox", false, false}, {"LISTBOX", true, false}, {"Edit", false, false},
                          {"Edit", true, true},        {"Static", false, true},  {"Button", false, true},
                          {"", false, false}};
    CBackgroundMixin mixin;
    // The same answers are expected with the background on and off.
    for (bool enabled : {false, true}) {
        mixin.SetBackgroundEnabled(enabled);
        for (const Case& c : cases) {
            const auto answer = mixin.OnCtlColor(c.className, c.exTransparent);
            EXPECT_TRUE(answer.whiteBrush) << c.className;
            EXPECT_EQ(answer.transparentMode, c.transparentMode) << c.className << " " << c.exTransparent;
        }
    }
}

TEST(DialogBases, TheBackgroundIsFilledWithTheWindowColourOnlyWhenSwitchedOn)
{
    CBackgroundMixin mixin;
    for (bool on : {false, true}) {
        QImage image(20, 10, QImage::Format_RGB32);
        // A colour unlike the white fill, so an untouched image can be told from a painted one.
        image.fill(QColor(10, 20, 30));
        {
            // The scope ends the painter before the image is read.
            QPainter painter(&image);
            Gui::Canvas canvas(painter);
            mixin.SetBackgroundEnabled(on);
            mixin.PaintBackground(canvas, image.rect());
        }
        // The last column and row, to show that the fill reaches the far corner.
        EXPECT_EQ(image.pixelColor(19, 9), on ? QColor(255, 255, 255) : QColor(10, 20, 30)) << on;
        EXPECT_EQ(mixin.TransparentBrush(), std::nullopt) << "no brush is ever made";
    }
}

TEST(DialogBases, AUiExceptionLogsWhereItWasMadeAndKeepsItsText)
{
    // Capturing has to start before the exception is built, because the constructor itself writes
    // the log.
    testing::internal::CaptureStderr();
    testing::internal::CaptureStdout();
    const Ui::ui_exception e("Loading.cpp", 42, "CLoading::Init", "The loading window could not start.");
    const std::string err = testing::internal::GetCapturedStderr();
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_STREQ(e.what(), "The loading window could not start.");
    // Searching backwards from position 0 can match only at the start, so this is a prefix test;
    // the line number that follows is left open.
    EXPECT_EQ(err.rfind("ui_helpers(", 0), 0u) << err;
    // The file name is logged without its extension: Loading.cpp and 42 become Loading(42).
    EXPECT_NE(err.find("): Ui::ui_exception::ui_exception - ERROR! Caught Ui::ui_exception at\n"
                       "Loading(42): CLoading::Init - "),
              std::string::npos)
        << err;
    EXPECT_EQ(out, "The loading window could not start.\n");
    const Ui::ui_exception copy = e;
    EXPECT_STREQ(copy.what(), e.what());
}

TEST(DialogBases, TitleBannersTakeTheApplicationsTitleFont)
{
    {
        HelpRecordingApp app;
        ASSERT_TRUE(app.Fonts().Title());
        const int height = app.Fonts().Title()->height;
        // 36 points at 96 dpi give 48 pixels, stored as -48.
        EXPECT_EQ(height, -MulDiv(36, FontSet::ScreenDpiY(), 72));
        // The banners pick up their fonts on construction, so they are created while the
        // application object exists.
        GradientTitle banner;
        ASSERT_TRUE(banner.font);
        // For -48 this is -2880 / 100 = -28, as integer division cuts towards zero.
        EXPECT_EQ(banner.font->height, height * 60 / 100) << "60 % of the title font, truncated";
        EXPECT_EQ(banner.font->weight, 700);
        DualTitle dual;
        ASSERT_TRUE(dual.titleFont && dual.subtitleFont);
        EXPECT_EQ(dual.titleFont->height, height) << "full size";
        EXPECT_EQ(dual.subtitleFont->height, app.Fonts().Second()->height);
    }
    // Once the test's own application object is gone, the one around it is current again.
    EXPECT_EQ(CFFBaseApp::Current(), TestSupport::ProgramApp::Instance());
}

TEST(DialogBases, TheTwoLineBannerMeasuresWithoutDrawingAndAnEmptyTitleLeavesTheRectangle)
{
    QImage image(400, 200, QImage::Format_RGB32);
    image.fill(Qt::white);
    // The copy shares its pixels with image until something paints there; painting then gives
    // image its own data and leaves this one as it was.
    const QImage before = image;
    QPainter painter(&image);
    Gui::Canvas canvas(painter);
    DualTitle banner;
    // Arbitrary values that would reveal a write to the rectangle.
    QRect out(1, 2, 3, 4);
    banner.Paint(canvas, 30, false, out);
    EXPECT_EQ(out, QRect(1, 2, 3, 4)) << "an empty title draws nothing";

    banner.title = "Tolvane";
    banner.subtitle = "Demo";
    banner.Paint(canvas, 30, true, out);
    // Ends painting before the image is compared.
    painter.end();
    EXPECT_EQ(image, before) << "measuring draws nothing";
    EXPECT_EQ(out.left(), 18);
    EXPECT_LT(out.top(), 30) << "moved up by a fifth of its height";
    EXPECT_GT(out.height(), 0);
}
