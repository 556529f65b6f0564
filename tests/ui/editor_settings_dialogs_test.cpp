// The editor-settings dialogs built from their templates offscreen and driven through their
// controls: what they show for a file without their keys, what OK writes, the checks that keep
// them open, a failed write, and a start without a project. Each leaves a screenshot.
#include "tests/platform_ui/ui_test_support.h"
#include "ui/BattleEditorSettingsDlg.h"
#include "ui/ClassesEditorSettingsDlg.h"
#include "ui/EnemyEditorSettingsDlg.h"
#include "ui/MagicEditorSettingsDlg.h"
#include "ui/SpriteDialogueSettingsDlg.h"
#include "ui/StrikeCheck.h"
#include "ui/TextEditorSettingsDlg.h"

#include "frame_test_support.h"
#include "platform/ui/button.h"
#include "platform/ui/edit.h"
#include "platform/ui/style_names.h"
#include "platform/ui/user_input.h"
#include "project/VarnholdProject.h"
#include "res/resource_settings.h"
#include "res/shared_resids.h"
#include "tests/support/ScratchFolder.h"

#include <QDir>
#include <QLineEdit>
#include <QPixmap>

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using Gui::BS_AUTOCHECKBOX;
using Gui::BS_DEFPUSHBUTTON;
using Gui::BS_MULTILINE;
using Gui::Dialog;
using Gui::ES_NUMBER;
using Gui::SS_ETCHEDHORZ;
using Gui::SS_TYPEMASK;
using Gui::WS_EX_TRANSPARENT;
using Gui::UserInput::Click;
using Gui::UserInput::Type;

void Shoot(Dialog& d, const std::string& name)
{
    UiTest::Shoot(d, name);
}

bool Checked(Dialog& d, int id)
{
    return d.Get<Gui::Button>(id).GetCheck() == BST_CHECKED;
}

std::string Text(Dialog& d, int id)
{
    return d.Get<Gui::Edit>(id).GetText();
}

// Gives each test its own scratch settings file, project and scripted prompts. Within one test the
// dialogs share them: a later Run reads what an earlier one wrote, and the prompt log keeps
// growing, so several tests look at its last entry.
class SettingsDialogs : public ::testing::Test {
protected:
    void SetUp() override
    {
        UiTest::App();
        project.EditorSettingsPath = dir / "p.editorsettings";
        // Holds none of the sections the dialogs use, so they start from their defaults, and the
        // text shows whether a save keeps foreign sections.
        TestSupport::WriteText(project.EditorSettingsPath, "[EDITOR-armor]\r\nname=armor\r\nmodulepath=*builtin\r\n");
    }

    // Runs the dialog with the driver; answers its result.
    template <class Dlg>
    int Run(std::function<void(Dialog&)> driver, std::function<void(Dlg&)> setup = nullptr)
    {
        // Each call builds a fresh dialog, which has to take its settings from the file again. The
        // project is set before setup runs, and the driver is registered before DoModal, which
        // blocks until the dialog ends.
        Dlg dlg;
        dlg.m_proj = &project;
        if (setup)
            setup(dlg);
        // With a null driver nothing closes the dialog, so that suits only a dialog that ends by
        // itself during its start.
        if (driver)
            scripted.ui.Drive(dlg.TemplateId(), std::move(driver));
        return dlg.DoModal();
    }

    std::string File() const { return TestSupport::ReadText(project.EditorSettingsPath); }

    TestSupport::ScratchFolder dir{"settings"};
    CVarnholdProject project;
    FrameTest::Scripted scripted;
};

// Opens five dialogs on a file without their sections and cancels each. The final comparison
// covers all five runs, since nothing resets the file between them.
TEST_F(SettingsDialogs, DefaultsFromAFileWithoutTheirKeys)
{
    const std::string before = File();
    EXPECT_EQ(Run<CBattleEditorSettingsDlg>([](Dialog& d) {
                  EXPECT_EQ(d.GetWindowText(), "Edit Battle Settings");
                  EXPECT_TRUE(Checked(d, IDC_BATTLESTGS_CHECK_VIEWUSAGE));
                  Shoot(d, "IDD_BATTLE_SETTINGS");
                  Click(d, IDCANCEL);
              }),
              IDCANCEL);
    EXPECT_EQ(Run<CClassesEditorSettingsDlg>([](Dialog& d) {
                  EXPECT_EQ(d.GetWindowText(), "Class Editor Settings");
                  for (int id : {IDC_PROJSET_CHECK_NOHOLDMP1, IDC_PROJSET_CHECK_NOHOLDMP2, IDC_PROJSET_CHECK_NOCAPMP1,
                                 IDC_PROJSET_CHECK_NOCAPMP2, IDC_PROJSET_CHECK_NOMPRANGE, IDC_CHECK1, IDC_CHECK2})
                      EXPECT_FALSE(Checked(d, id)) << id;
                  Shoot(d, "IDD_CLASSES_SETTINGS");
                  Click(d, IDCANCEL);
              }),
              IDCANCEL);
    EXPECT_EQ(Run<CEnemyEditorSettingsDlg>([](Dialog& d) {
                  EXPECT_EQ(d.GetWindowText(), "Enemy Editor Settings");
                  EXPECT_FALSE(Checked(d, IDC_PROJSET_CHECK_ENEMYBYTE15));
                  EXPECT_EQ(Text(d, IDC_PROJSET_EDIT_BYTE15VAL), "Attack Elm");
                  EXPECT_TRUE(Checked(d, IDC_ENEMSET_CHK_VIEWUSAGE));
                  Shoot(d, "IDD_ENEMY_SETTINGS");
                  Click(d, IDCANCEL);
              }),
              IDCANCEL);
    EXPECT_EQ(Run<CMagicEditorSettingsDlg>([](Dialog& d) {
                  EXPECT_EQ(d.GetWindowText(), "Magic Editor Settings");
                  EXPECT_EQ(Text(d, IDC_PROJSET_EDIT_MAGICBYTE7), "Byte 7");
                  Shoot(d, "IDD_MAGIC_SETTINGS");
                  Click(d, IDCANCEL);
              }),
              IDCANCEL);
    EXPECT_EQ(Run<CTextEditorSettingsDlg>([](Dialog& d) {
                  EXPECT_EQ(d.GetWindowText(), "Text Editor Settings");
                  EXPECT_TRUE(Checked(d, IDC_TEXTSTGS_INGAME));
                  Shoot(d, "IDD_TEXT_SETTINGS");
                  Click(d, IDCANCEL);
              }),
              IDCANCEL);
    EXPECT_EQ(File(), before) << "Cancel writes nothing";
}

TEST_F(SettingsDialogs, TemplatesMakeOkTheDefaultAndCheckBoxesAutomatic)
{
    Run<CClassesEditorSettingsDlg>([](Dialog& d) {
        EXPECT_TRUE(d.ControlTemplateOf(IDOK)->style & BS_DEFPUSHBUTTON);
        // The low four bits hold the button's kind as a number, not as separate flags, so they are
        // isolated and compared whole; sharing a bit with BS_AUTOCHECKBOX would not be enough.
        for (int id : {IDC_PROJSET_CHECK_NOHOLDMP1, IDC_PROJSET_CHECK_NOMPRANGE, IDC_CHECK1, IDC_CHECK2})
            EXPECT_EQ(d.ControlTemplateOf(id)->style & 0xF, static_cast<unsigned>(BS_AUTOCHECKBOX)) << id;
        EXPECT_TRUE(d.ControlTemplateOf(IDC_PROJSET_CHECK_NOHOLDMP1)->exStyle & WS_EX_TRANSPARENT);
        // The etched line between the two groups.
        const auto* line = d.ControlTemplateOf(IDC_STATIC);
        ASSERT_NE(line, nullptr);
        EXPECT_EQ(line->style & SS_TYPEMASK, static_cast<unsigned>(SS_ETCHEDHORZ));
        Click(d, IDCANCEL);
    });
}

// Saves five dialogs in turn into the one file and then compares it whole. Each appends its own
// section after a blank line, in the order saved, and writes all its settings, so boxes left alone
// appear too: in Classes three clicks give true and the other four keys are false.
TEST_F(SettingsDialogs, OkWritesWhatTheUserSet)
{
    EXPECT_EQ(Run<CBattleEditorSettingsDlg>([](Dialog& d) {
                  Click(d, IDC_BATTLESTGS_CHECK_VIEWUSAGE);
                  Click(d, IDOK);
              }),
              IDOK);
    EXPECT_EQ(Run<CClassesEditorSettingsDlg>([](Dialog& d) {
                  Click(d, IDC_PROJSET_CHECK_NOHOLDMP1);
                  Click(d, IDC_PROJSET_CHECK_NOMPRANGE);
                  Click(d, IDC_CHECK2);
                  Click(d, IDOK);
              }),
              IDOK);
    EXPECT_EQ(Run<CEnemyEditorSettingsDlg>([](Dialog& d) {
                  // The blanks reach the file as typed and are dropped on reading, so the later
                  // run shows the name without them.
                  Type(d, IDC_PROJSET_EDIT_BYTE15VAL, " Element ");
                  Click(d, IDC_PROJSET_CHECK_ENEMYBYTE15);
                  Click(d, IDOK);
              }),
              IDOK);
    EXPECT_EQ(Run<CMagicEditorSettingsDlg>([](Dialog& d) {
                  Type(d, IDC_PROJSET_EDIT_MAGICBYTE7, "  Spell Power");
                  Click(d, IDOK);
              }),
              IDOK);
    EXPECT_EQ(Run<CTextEditorSettingsDlg>([](Dialog& d) {
                  Click(d, IDC_TEXTSTGS_INGAME);
                  Click(d, IDOK);
              }),
              IDOK);
    EXPECT_EQ(File(), "[EDITOR-armor]\r\nname=armor\r\nmodulepath=*builtin\r\n\r\n"
                      "[BATTLE]\r\nViewUsage=false\r\n\r\n"
                      "[Classes]\r\nIgnoreHoldMP1=true\r\nIgnoreHoldMP2=false\r\nIgnoreCapMP1=false\r\n"
                      "IgnoreCapMP2=false\r\nIgnoreMPRange=true\r\nIgnoreBBMA1=false\r\nIgnoreBBMA2=true\r\n\r\n"
                      "[ENEMIES]\r\nByte15AsFlags=true\r\nByte $0E Name= Element \r\nViewUsage=true\r\n\r\n"
                      "[MAGIC]\r\nByte7Name=  Spell Power\r\n\r\n"
                      "[TEXT]\r\nShowActualText=false\r\n");

    // The dialogs show what they wrote.
    Run<CClassesEditorSettingsDlg>([](Dialog& d) {
        EXPECT_TRUE(Checked(d, IDC_PROJSET_CHECK_NOHOLDMP1));
        EXPECT_FALSE(Checked(d, IDC_CHECK1));
        EXPECT_TRUE(Checked(d, IDC_CHECK2));
        Click(d, IDCANCEL);
    });
    Run<CEnemyEditorSettingsDlg>([](Dialog& d) {
        EXPECT_EQ(Text(d, IDC_PROJSET_EDIT_BYTE15VAL), "Element") << "the ini reader trims";
        EXPECT_TRUE(Checked(d, IDC_PROJSET_CHECK_ENEMYBYTE15));
        Click(d, IDCANCEL);
    });
}

// The first OK is answered with Cancel in the question, which must leave the dialog open with its
// ticked box and the file untouched; the second OK is confirmed and saves. The answers are queued
// in that order.
TEST_F(SettingsDialogs, CancelledClassesConfirmationKeepsTheDialogAndWritesNothing)
{
    const std::string question =
        "The Classes editor must reload if these settings are saved.\nDo you still want to save these changes?";
    const std::string before = File();
    scripted.Prompts().AnswerMessageBox(IDCANCEL);
    scripted.Prompts().AnswerMessageBox(IDOK);
    EXPECT_EQ(Run<CClassesEditorSettingsDlg>(
                  [&](Dialog& d) {
                      Click(d, IDC_PROJSET_CHECK_NOCAPMP2);
                      Click(d, IDOK);
                      EXPECT_FALSE(d.IsEnded());
                      EXPECT_TRUE(Checked(d, IDC_PROJSET_CHECK_NOCAPMP2));
                      EXPECT_EQ(File(), before);
                      Click(d, IDOK);
                  },
                  [&](CClassesEditorSettingsDlg& dlg) { dlg.m_confirmation = question; }),
              IDOK);
    ASSERT_EQ(scripted.Prompts().Log().size(), 2u);
    EXPECT_EQ(scripted.Prompts().Log()[0].text, question);
    EXPECT_EQ(scripted.Prompts().Log()[0].flags, MB_OKCANCEL | MB_ICONQUESTION);
    EXPECT_NE(File().find("IgnoreCapMP2=true"), std::string::npos);
}

TEST_F(SettingsDialogs, EmptyNamesAreRefusedAndFocused)
{
    const std::string before = File();
    // Hides the dialog type behind one callable, because Run takes it as a template argument and
    // the loop needs a single type for both rows.
    struct Row {
        const char* name;
        int edit;
        std::string message;
        std::function<int(std::function<void(Dialog&)>)> run;
    };
    const Row rows[] = {
        {"enemy", IDC_PROJSET_EDIT_BYTE15VAL, "Enemy byte 15 must have an in-editor name.",
         [this](auto driver) { return Run<CEnemyEditorSettingsDlg>(driver); }},
        {"magic", IDC_PROJSET_EDIT_MAGICBYTE7, "Magic byte 7 must have an in-editor name.",
         [this](auto driver) { return Run<CMagicEditorSettingsDlg>(driver); }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        scripted.Prompts().AnswerMessageBox(IDOK);
        EXPECT_EQ(row.run([&](Dialog& d) {
            // Shown and activated so that the refusal can move the keyboard focus, which the check
            // below reads from the window.
            d.Window()->show();
            d.Window()->activateWindow();
            // Only the enemy dialog has this box; for the magic dialog Item gives null. Ticking it
            // adds a change of its own, which must be held back together with the empty name.
            if (d.Item(IDC_PROJSET_CHECK_ENEMYBYTE15))
                Click(d, IDC_PROJSET_CHECK_ENEMYBYTE15);
            Type(d, row.edit, "");
            Click(d, IDOK);
            EXPECT_FALSE(d.IsEnded());
            auto* edit = qobject_cast<QLineEdit*>(d.Item(row.edit));
            ASSERT_NE(edit, nullptr);
            EXPECT_EQ(d.Window()->focusWidget(), edit);
            Click(d, IDCANCEL);
        }),
                  IDCANCEL);
        EXPECT_EQ(scripted.Prompts().MessageTexts().back(), row.message);
        EXPECT_EQ(scripted.Prompts().Log().back().flags, MB_OK | MB_ICONERROR);
        EXPECT_EQ(File(), before) << "nothing written, not even the check boxes";
    }
}

// Makes saving fail in two ways: a read-only file for six dialogs, then an empty path. Each time
// OK must leave the dialog open, and the driver's Cancel ends it.
TEST_F(SettingsDialogs, FailedWritesKeepTheDialogOpenAndTheFileUnchanged)
{
    TestSupport::WriteText(project.EditorSettingsPath, "[BATTLE]\nViewUsage=true\n[TEXT]\nShowActualText=true\n");
    const std::string before = File();
    // The file stays readable, so the dialogs still start; only writing is refused. This relies on
    // the tests running as a user bound by permission bits, which root is not.
    ASSERT_EQ(::chmod(project.EditorSettingsPath.c_str(), 0444), 0);
    // Builds a driver that clicks the given control, or none for 0, then OK and Cancel. The inner
    // lambda copies toggle because it runs after this call has returned.
    const auto failing = [](int toggle) {
        return [toggle](Dialog& d) {
            if (toggle)
                Click(d, toggle);
            Click(d, IDOK);
            EXPECT_FALSE(d.IsEnded());
            Click(d, IDCANCEL);
        };
    };
    // The enemy and magic rows pass 0: OK writes even when nothing was changed, so they fail like
    // the others.
    const std::vector<std::pair<const char*, std::function<int()>>> rows = {
        {"battle", [&] { return Run<CBattleEditorSettingsDlg>(failing(IDC_BATTLESTGS_CHECK_VIEWUSAGE)); }},
        {"classes", [&] { return Run<CClassesEditorSettingsDlg>(failing(IDC_CHECK1)); }},
        {"enemy", [&] { return Run<CEnemyEditorSettingsDlg>(failing(0)); }},
        {"magic", [&] { return Run<CMagicEditorSettingsDlg>(failing(0)); }},
        {"text", [&] { return Run<CTextEditorSettingsDlg>(failing(IDC_TEXTSTGS_INGAME)); }},
        {"sprite dialogue", [&] { return Run<CSpriteDialogueSettingsDlg>(failing(IDC_STGS_SPRDLG_THROWONBADADDR)); }},
    };
    ::testing::internal::CaptureStderr();
    for (const auto& [name, run] : rows) {
        SCOPED_TRACE(name);
        scripted.Prompts().AnswerMessageBox(IDOK);
        EXPECT_EQ(run(), IDCANCEL);
        EXPECT_EQ(scripted.Prompts().MessageTexts().back(), EditorSettingsDialog::kWriteFailure);
        EXPECT_EQ(scripted.Prompts().Log().back().flags, MB_OK | MB_ICONERROR);
        EXPECT_EQ(File(), before);
    }
    // A project without an editor-settings file to write.
    project.EditorSettingsPath.clear();
    // File() has no path to read any more, so only the result and the message are checked.
    // IDCANCEL rather than IDABORT shows that a project without a settings path still opens the
    // dialog.
    scripted.Prompts().AnswerMessageBox(IDOK);
    EXPECT_EQ(Run<CTextEditorSettingsDlg>(failing(IDC_TEXTSTGS_INGAME)), IDCANCEL);
    EXPECT_EQ(scripted.Prompts().MessageTexts().back(), EditorSettingsDialog::kWriteFailure);
    ::testing::internal::GetCapturedStderr();
}

// Runs the text settings dialog with its box owner-drawn and follows one state from file to file:
// false is read as unticked, the click ticks it, and OK stores true.
TEST_F(SettingsDialogs, TheStrikeCheckKeepsItsOwnStateWhenOwnerDrawn)
{
    // The flag is static and so shared with the other tests in the process; it is saved here and
    // put back after the run. A failed EXPECT does not return, so the restore is still reached.
    const bool normal = CStrikeCheck::DisplayAsNormalCheckboxes;
    CStrikeCheck::DisplayAsNormalCheckboxes = false;
    TestSupport::WriteText(project.EditorSettingsPath, "[TEXT]\r\nShowActualText=false\r\n");
    EXPECT_EQ(Run<CTextEditorSettingsDlg>([](Dialog& d) {
                  // The type bits hold one kind only, so an owner-drawn button is no automatic
                  // check box and does not keep a tick by itself; Checked works here because the
                  // control tracks the state.
                  EXPECT_EQ(d.Get<Gui::Button>(IDC_TEXTSTGS_INGAME).Style() & Gui::BS_TYPEMASK, Gui::BS_OWNERDRAW);
                  EXPECT_FALSE(Checked(d, IDC_TEXTSTGS_INGAME));
                  Click(d, IDC_TEXTSTGS_INGAME);
                  Shoot(d, "IDD_TEXT_SETTINGS-strike");
                  Click(d, IDOK);
              }),
              IDOK);
    CStrikeCheck::DisplayAsNormalCheckboxes = normal;
    EXPECT_EQ(File(), "[TEXT]\r\nShowActualText=true\r\n");
}

// Creates the dialogs directly, since Run would give them a project. No driver is registered: each
// has to end in its start, after a message that begins with its class name.
TEST_F(SettingsDialogs, WithoutAProjectTheyAbortAtStart)
{
    const std::vector<std::pair<std::string, std::function<int()>>> rows = {
        {"CBattleEditorSettingsDlg", [] { return CBattleEditorSettingsDlg().DoModal(); }},
        {"CClassesEditorSettingsDlg", [] { return CClassesEditorSettingsDlg().DoModal(); }},
        {"CEnemyEditorSettingsDlg", [] { return CEnemyEditorSettingsDlg().DoModal(); }},
        {"CMagicEditorSettingsDlg", [] { return CMagicEditorSettingsDlg().DoModal(); }},
        {"CTextEditorSettingsDlg", [] { return CTextEditorSettingsDlg().DoModal(); }},
        {"CSpriteDialogueSettingsDlg", [] { return CSpriteDialogueSettingsDlg().DoModal(); }},
    };
    for (const auto& [name, run] : rows) {
        SCOPED_TRACE(name);
        scripted.Prompts().AnswerMessageBox(IDOK);
        EXPECT_EQ(run(), IDABORT);
        EXPECT_EQ(scripted.Prompts().MessageTexts().back(), name + " cannot launch without access to the project.");
    }
}

// The value maybe is neither true nor false, and the dialog refuses to start instead of falling
// back to the default a missing key gets. The driver is null because no dialog opens.
TEST_F(SettingsDialogs, AnUnreadableValueEndsTheStartWithAMessage)
{
    TestSupport::WriteText(project.EditorSettingsPath, "[BATTLE]\nViewUsage=maybe\n");
    scripted.Prompts().AnswerMessageBox(IDOK);
    EXPECT_EQ(Run<CBattleEditorSettingsDlg>(nullptr), IDABORT);
    EXPECT_EQ(scripted.Prompts().MessageTexts().size(), 1u);
    EXPECT_EQ(File(), "[BATTLE]\nViewUsage=maybe\n");
}

// Three runs on the same file: the first shows the defaults and cancels, the second adds the
// DIALOGUE section, the third changes that section in place.
TEST_F(SettingsDialogs, SpriteDialogueOptions)
{
    const std::string before = File();
    EXPECT_EQ(Run<CSpriteDialogueSettingsDlg>([&](Dialog& d) {
                  EXPECT_EQ(d.GetWindowText(), "Sprite Dialogue Editor Options");
                  EXPECT_TRUE(Checked(d, IDC_CHECK_SHOWACTUALTEXT));
                  EXPECT_EQ(Text(d, IDC_EDIT_SHORTTEXTLENGTH), "50");
                  EXPECT_FALSE(Checked(d, IDC_STGS_SPRDLG_THROWONBADADDR));
                  EXPECT_TRUE(d.ControlTemplateOf(IDC_EDIT_SHORTTEXTLENGTH)->style & ES_NUMBER);
                  EXPECT_TRUE(d.ControlTemplateOf(IDC_STGS_SPRDLG_THROWONBADADDR)->style & BS_MULTILINE);
                  Shoot(d, "IDD_SPRITE_DIALOGUE_SETTINGS");
                  Click(d, IDCANCEL);
              }),
              IDCANCEL);
    EXPECT_EQ(File(), before);

    EXPECT_EQ(Run<CSpriteDialogueSettingsDlg>([](Dialog& d) {
                  Click(d, IDC_STGS_SPRDLG_THROWONBADADDR);
                  Type(d, IDC_EDIT_SHORTTEXTLENGTH, "72");
                  Click(d, IDOK);
              }),
              IDOK);
    // The earlier text ends with one line break, so the extra one makes the blank line before the
    // new section. The throw option is stored as 1, unlike ShowActualText, which is stored as a
    // word.
    EXPECT_EQ(File(),
              before + "\r\n[DIALOGUE]\r\nShowActualText=true\r\nShortTextLength=72\r\nThrowOnBadSpriteAddr=1\r\n");

    EXPECT_EQ(Run<CSpriteDialogueSettingsDlg>([](Dialog& d) {
                  EXPECT_TRUE(Checked(d, IDC_STGS_SPRDLG_THROWONBADADDR));
                  // An emptied length is stored as 0, not as the default 50, and is not refused as
                  // the empty names of the enemy and magic dialogs are.
                  Type(d, IDC_EDIT_SHORTTEXTLENGTH, "");
                  Click(d, IDC_CHECK_SHOWACTUALTEXT);
                  Click(d, IDOK);
              }),
              IDOK);
    EXPECT_EQ(File(),
              before + "\r\n[DIALOGUE]\r\nShowActualText=false\r\nShortTextLength=0\r\nThrowOnBadSpriteAddr=1\r\n");
}

} // namespace
