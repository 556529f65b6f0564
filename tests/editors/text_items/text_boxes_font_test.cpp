// The text editor's two text boxes on a machine whose fonts turn the template's face into a
// proportional one (the font set-up of this program, fonts/proportional-template-face.conf): they
// still show a fixed-pitch face, at the template's size, so the screen-width guide holds.
#include "editors/text_items/Text.h"

#include "editors/text_items/TextGroupTable.h"
#include "platform/ui/list_box.h"
#include "platform/ui/dialog_units.h"
#include "platform/ui/user_input.h"
#include "project/VarnholdProject.h"
#include "res/resource_editors.h"
#include "tests/platform_ui/ui_test_support.h"
#include "tests/support/ScratchFolder.h"
#include "text_fixture.h"
#include "ui/AppSettings.h"

#include <QFontInfo>
#include <QFontMetrics>
#include <QWidget>

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

// Made before the test main starts the application, which is when the fonts are looked up.
const bool kFontSetUp = [] {
    return setenv("FONTCONFIG_FILE",
                  TOLVANE_SOURCE_DIR "/tests/editors/text_items/fonts/proportional-template-face.conf", 1) == 0;
}();

TEST(TextEditorFonts, BothTextBoxesAreFixedPitchAtTheTemplatesSizeWhateverItsFaceResolvesTo)
{
    UiTest::App();
    ASSERT_TRUE(kFontSetUp);
    TestSupport::ScratchFolder scratch{"textfonts"};
    TextFixture::CopyFolder(TextFixture::Generated() + "/Demo", scratch / "Demo");
    AppSettings settings{"unused.appsettings"};
    CVarnholdProject project;
    ASSERT_TRUE(project.LoadProject(scratch / "Demo/Demo.do1rom").success);
    ASSERT_TRUE(project.LoadRomSize().success);
    ASSERT_TRUE(project.LoadSharedData().empty());
    project.ApplicationSettings = &settings;

    Gui::ScriptedUi ui{[](const std::string& m) { ADD_FAILURE() << m; }};
    CText editor;
    editor.m_proj = &project;
    ui.Drive(IDD_TEXT, [&](Gui::Dialog& d) {
        QFont face = Gui::TemplateFont(d.Template());
        face.setStyleHint(QFont::TypeWriter);
        face.setFixedPitch(true);
        const QFontMetrics faceMetrics(face);
        ASSERT_NE(faceMetrics.horizontalAdvance(QLatin1Char('i')), faceMetrics.horizontalAdvance(QLatin1Char('W')))
            << "the set-up gives the template's face " << QFontInfo(face).family().toStdString() << ", fixed-pitch";
        auto groups = d.Get<Gui::ListBox>(IDC_MAINLIST);
        for (int i = 0; i < groups.GetCount(); ++i)
            if (groups.GetItemData(i) == TextItems::Dialogue)
                Gui::UserInput::Select(d, IDC_MAINLIST, i);
        EXPECT_TRUE(d.Item(IDC_DIALOGUEBOX)->isVisibleTo(d.Window())) << "the dialogue's box is shown";
        for (int id : {IDC_TEXTBOX, IDC_DIALOGUEBOX}) {
            SCOPED_TRACE(id);
            const QFont font = d.Item(id)->font();
            // Every character as wide as any, measured: a face's fixed-pitch flag is not always set
            // where it is fixed.
            const QFontMetrics m(font);
            for (const char c : {'i', 'm', '.', ' ', '0'})
                EXPECT_EQ(m.horizontalAdvance(QLatin1Char(c)), m.horizontalAdvance(QLatin1Char('W')))
                    << QFontInfo(font).family().toStdString() << " " << c;
            EXPECT_EQ(QFontInfo(font).pixelSize(), Gui::TemplateFont(d.Template()).pixelSize());
        }
        d.Window()->show();
        UiTest::Shoot(d.Window(), "IDD_TEXT_fixed_boxes");
        Gui::UserInput::Click(d, IDCANCEL);
    });
    EXPECT_EQ(editor.DoModal(), IDCANCEL);
}

} // namespace
