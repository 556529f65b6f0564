// The application settings dialog from its template, driven through its controls: what it shows
// and stores, the help row with and without the help choice, the recent-files buttons that change
// the settings even when the dialog is cancelled, and the checks that keep it open.
#include "shell/DlgAppSettings.h"

#include "platform/ui/button.h"
#include "platform/ui/combo_box.h"
#include "platform/ui/control.h"
#include "platform/ui/user_input.h"
#include "res/resource.h"
#include "res/shared_resids.h"
#include "tests/platform_ui/active_window.h"
#include "tests/platform_ui/button_pixels.h"
#include "tests/project/generated_project.h"
#include "tests/shell/shell_dialogs_support.h"

#include <QDialog>
#include <QWidget>

#include <functional>

using Gui::UserInput::Click;
using Gui::UserInput::Type;

namespace {

// Runs one dialog per call on the fixture's settings. What the dialog hands out is kept in
// members, because the dialog object itself is gone when Run returns.
class AppSettingsDialog : public ShellTest::DialogTest {
protected:
    // The driver runs while DoModal is under way, so it is registered for the template id first.
    // The return value is the code the dialog ended with.
    int Run(std::function<void(Gui::Dialog&)> driver, bool withHelp = true)
    {
        CDlgAppSettings dlg;
        dlg.m_pSettings = &settings;
        // Without this callback the dialog has no way to apply help settings, which is a case of
        // its own below.
        if (withHelp)
            dlg.m_applyHelp = [this](int type, const std::string& path) {
                // Records each request and answers with acceptHelp, so a test can play a refusal
                // by setting that flag to false.
                applied.emplace_back(type, path);
                return acceptHelp;
            };
        ui.Drive(IDD_APPSETTINGS, std::move(driver));
        const int result = dlg.DoModal();
        // Must be asked after DoModal and before dlg goes out of scope.
        changed = dlg.RecentFilesChanged();
        return result;
    }
    static bool Checked(Gui::Dialog& d, int id) { return d.Get<Gui::Button>(id).GetCheck() == BST_CHECKED; }

    std::vector<std::pair<int, std::string>> applied;
    bool acceptHelp = true;
    bool changed = false;
};

TEST_F(AppSettingsDialog, ShowsTheSettingsAndStoresEveryBoxOnOk)
{
    const std::string emulator = dir / "emu";
    // OK refuses a run EXE that does not exist, so the path typed below needs a real file behind
    // it.
    Generated::WriteFile(emulator, "#!/bin/sh\n");
    settings.EnableHelpChoice = true;
    settings.HelpTypeId = 2;
    settings.HelpPath = "/help";
    // Differs from the colour queued on the next line, so the 0x00FF00 stored at the end can only
    // come from the click on the swatch.
    settings.StrikeCheckedColor = 0x123456;
    // The answer has to wait in the queue before the driver clicks the swatch, because the colour
    // is asked for during that click.
    Prompts().AnswerColour(0x00FF00);
    EXPECT_EQ(Run([&](Gui::Dialog& d) {
                  EXPECT_TRUE(Checked(d, IDC_APPSET_CHECK_PURGELOGONSTARTUP));
                  EXPECT_TRUE(Checked(d, IDC_CHECK1));
                  EXPECT_FALSE(Checked(d, IDC_CHECK4)) << "normal check boxes by default";
                  EXPECT_FALSE(d.Item(IDC_STATIC2)->isVisibleTo(d.Window())) << "no swatch without strike-outs";
                  EXPECT_EQ(d.Get<Gui::ComboBox>(IDC_COMBO_HELP_TYPES).GetLBText(2), "Folder");
                  EXPECT_EQ(d.Get<Gui::Control>(IDC_EDIT_LOCALHELP).GetText(), "/help");
                  EXPECT_TRUE(d.Item(IDC_BUTTON_LOCALHELP)->isEnabled());
                  // Each box is flipped once, so a stored value is the opposite of what was shown.
                  // The box for SaveHexAsUppercase, for example, starts checked and is stored as
                  // false.
                  for (int id : {IDC_APPSET_CHECK_PROMPTONCLOSE, IDC_APPSET_CHECK_PURGELOGONSTARTUP, IDC_CHECK1,
                                 IDC_CHECK4, IDC_CHECK3, IDC_CHECK5, IDC_CHECK6})
                      Click(d, id);
                  // The swatch follows its check box at once, without waiting for OK.
                  EXPECT_TRUE(d.Item(IDC_STATIC2)->isVisibleTo(d.Window()));
                  d.Notify(IDC_STATIC2, STN_CLICKED);
                  Type(d, IDC_APPSETTINGS_EDIT_RUNEXE, emulator);
                  Type(d, IDC_APPSETTINGS_EDIT_PARAMS, "--rom %1");
                  ShellTest::Shoot(d, "IDD_APPSETTINGS");
                  Click(d, IDOK);
              }),
              IDOK);
    EXPECT_TRUE(settings.PromptOnClose);
    EXPECT_FALSE(settings.PurgeLogFileOnStartup);
    EXPECT_FALSE(settings.SaveHexAsUppercase);
    // This box has the opposite sense of its setting: IDC_CHECK4 was shown unchecked, and checking
    // it stores false.
    EXPECT_FALSE(settings.DisplayStrikeChecksAsNormalCheckboxes);
    EXPECT_TRUE(settings.ForceNewLabelsForNewProjects);
    EXPECT_FALSE(settings.CompileBeforeRun);
    EXPECT_FALSE(settings.UseFileDialogToBrowseFolders);
    EXPECT_EQ(settings.StrikeCheckedColor, 0x00FF00u);
    EXPECT_EQ(settings.RunExe, emulator);
    EXPECT_EQ(settings.RunParams, "--rom %1");
    // OK passes the help type and path to the callback exactly once, even though the driver
    // changed neither of them.
    EXPECT_EQ(applied, (std::vector<std::pair<int, std::string>>{{2, "/help"}}));
    EXPECT_EQ(settings.HelpTypeId, 2);
}

// The flat push buttons draw their frame and their text inside it, enabled and disabled.
TEST_F(AppSettingsDialog, EveryPushButtonShowsItsFrameWithItsTextInside)
{
    settings.EnableHelpChoice = true;
    for (int helpType : {2, 3}) { // Folder: the help browse button on; Web: off
        SCOPED_TRACE(helpType);
        settings.HelpTypeId = helpType;
        Run([&](Gui::Dialog& d) {
            UiTest::ShowActive(d);
            // The same list is expected for both help types, so a disabled browse button still
            // counts and has its frame checked too.
            EXPECT_EQ(UiTest::OwnerDrawnTextButtons(d),
                      (std::vector<int>{IDC_BUTTON_LOCALHELP, IDC_APPSETTINGS_BTN_RUNEXE, IDC_BUTTON1, IDC_BUTTON2,
                                        IDOK, IDCANCEL}));
            EXPECT_EQ(d.Item(IDC_BUTTON_LOCALHELP)->isEnabled(), helpType == 2);
            for (int id : UiTest::OwnerDrawnTextButtons(d))
                EXPECT_TRUE(UiTest::FramedWithItsTextInside(d, id));
            // One round takes the picture, as both would save it under the same name.
            if (helpType == 2)
                ShellTest::Shoot(d, "IDD_APPSETTINGS_buttons");
            Click(d, IDCANCEL);
        });
    }
}

TEST_F(AppSettingsDialog, CancelLeavesEverySettingAsItWas)
{
    EXPECT_EQ(Run([](Gui::Dialog& d) {
                  Click(d, IDC_CHECK1);
                  Type(d, IDC_APPSETTINGS_EDIT_PARAMS, "x");
                  Click(d, IDCANCEL);
              }),
              IDCANCEL);
    // The setting starts as true and the driver cleared its box, so true here means the click was
    // dropped.
    EXPECT_TRUE(settings.SaveHexAsUppercase);
    EXPECT_EQ(settings.RunParams, "");
    // Neither edit touches the recent files, so no change to them is reported.
    EXPECT_FALSE(changed);
}

TEST_F(AppSettingsDialog, EnforceTurnsWarnOffAndOn)
{
    EXPECT_EQ(Run([](Gui::Dialog& d) {
                  EXPECT_TRUE(d.Item(IDC_CHECK8)->isEnabled());
                  // Enforce is clicked twice and ends as it began, unchecked. Warn becomes
                  // available again and its own single click then clears it, which is why both
                  // settings are stored as false.
                  Click(d, IDC_CHECK7);
                  EXPECT_FALSE(d.Item(IDC_CHECK8)->isEnabled());
                  Click(d, IDC_CHECK7);
                  EXPECT_TRUE(d.Item(IDC_CHECK8)->isEnabled());
                  Click(d, IDC_CHECK8);
                  Click(d, IDOK);
              }),
              IDOK);
    EXPECT_FALSE(settings.EnforceAssemblyDllCompatibility);
    EXPECT_FALSE(settings.WarnAssemblyDllCompatibility) << "Warn stores what its box shows";
}

TEST_F(AppSettingsDialog, WithoutTheHelpChoiceTheRowsGoAndTheHelpSettingsStay)
{
    settings.EnableHelpChoice = false;
    // A type and a path that differ from an empty setup, so a reset on OK would show.
    settings.HelpTypeId = 3;
    settings.HelpPath = "https://example.invalid/";
    EXPECT_EQ(Run([](Gui::Dialog& d) {
                  for (int id : {IDC_APPSTGS_STATIC_HELPTYPE, IDC_COMBO_HELP_TYPES, IDC_STATIC4, IDC_BUTTON_LOCALHELP,
                                 IDC_EDIT_LOCALHELP})
                      EXPECT_FALSE(d.Item(id)->isVisibleTo(d.Window())) << id;
                  const auto units = d.Units();
                  // With the help rows hidden, the controls below move up by 54 dialog units, the
                  // distance from 200 to 146. The run EXE label lands on 146, and Cancel goes from
                  // 272 to 218.
                  EXPECT_EQ(d.Item(IDC_APPSTGS_STATIC_EXECTORUN)->y(), units.ToPixels(0, 146, 0, 0).y());
                  EXPECT_EQ(d.Item(IDCANCEL)->y(), units.ToPixels(0, 272 - 54, 0, 0).y());
                  // The lost height is the difference of two converted positions. Converting 54
                  // units in one go could round to another pixel count.
                  EXPECT_EQ(d.Window()->height(),
                            units.ToPixels(0, 0, 358, 292).height() -
                                (units.ToPixels(0, 200, 0, 0).y() - units.ToPixels(0, 146, 0, 0).y()));
                  ShellTest::Shoot(d, "IDD_APPSETTINGS_nohelp");
                  Click(d, IDOK);
              }),
              IDOK);
    // Run supplied the callback, so an empty list means the dialog chose not to call it.
    EXPECT_TRUE(applied.empty());
    EXPECT_EQ(settings.HelpTypeId, 3);
    EXPECT_EQ(settings.HelpPath, "https://example.invalid/");
}

// One help type with the state expected of the path edit and of its browse button once it is
// selected.
struct HelpType {
    const char* name;
    int index;
    bool edit;
    bool browse;
};

// A row is listed by its name, not by its bytes.
void PrintTo(const HelpType& row, std::ostream* os)
{
    *os << row.name;
}

class HelpTypeRule : public AppSettingsDialog, public ::testing::WithParamInterface<HelpType> {};

TEST_P(HelpTypeRule, EnablesThePathAndItsBrowseButton)
{
    settings.EnableHelpChoice = true;
    settings.HelpTypeId = GetParam().index == 0 ? 3 : 0; // start elsewhere, so the choice notifies
    EXPECT_EQ(Run([](Gui::Dialog& d) {
                  // The two controls must follow the selection right away, since the states are
                  // read before the dialog is closed.
                  Gui::UserInput::Select(d, IDC_COMBO_HELP_TYPES, GetParam().index);
                  EXPECT_EQ(d.Item(IDC_EDIT_LOCALHELP)->isEnabled(), GetParam().edit);
                  EXPECT_EQ(d.Item(IDC_BUTTON_LOCALHELP)->isEnabled(), GetParam().browse);
                  Click(d, IDCANCEL);
              }),
              IDCANCEL);
}

// Folder enables both controls, Web only the path, and the other two neither. The names become
// part of the test names, so they must be unique and contain only letters and digits.
INSTANTIATE_TEST_SUITE_P(Rows, HelpTypeRule,
                         ::testing::Values(HelpType{"None", 0, false, false}, HelpType{"LocalApp", 1, false, false},
                                           HelpType{"Folder", 2, true, true}, HelpType{"Web", 3, true, false}),
                         [](const ::testing::TestParamInfo<HelpType>& p) { return std::string(p.param.name); });

TEST_F(AppSettingsDialog, AMissingEmulatorIsRefusedAndAnEmptyOneAccepted)
{
    // A non-empty start value shows that the empty string at the end was really stored by the
    // second OK.
    settings.RunExe = "/old";
    // One answer is enough: the missing file brings up a message, the empty path does not.
    Prompts().AnswerMessageBox(IDOK);
    EXPECT_EQ(Run([&](Gui::Dialog& d) {
                  Type(d, IDC_APPSETTINGS_EDIT_RUNEXE, dir / "none");
                  Click(d, IDOK);
                  // The refused OK leaves the dialog running, so the second attempt is made in the
                  // same showing.
                  EXPECT_FALSE(d.IsEnded());
                  Type(d, IDC_APPSETTINGS_EDIT_RUNEXE, "");
                  Click(d, IDOK);
              }),
              IDOK);
    EXPECT_EQ(Boxes(), std::vector<std::string>{"If the run EXE is specified, then the file must exist."});
    EXPECT_EQ(settings.RunExe, "");
}

TEST_F(AppSettingsDialog, RefusedHelpSettingsAskAndCancelKeepsTheDialogOpen)
{
    settings.EnableHelpChoice = true;
    acceptHelp = false;
    // IDCANCEL declines to go on without the help settings, which takes the user back to the
    // dialog.
    Prompts().AnswerMessageBox(IDCANCEL);
    EXPECT_EQ(Run([](Gui::Dialog& d) {
                  Click(d, IDC_CHECK1);
                  Click(d, IDOK);
                  EXPECT_FALSE(d.IsEnded());
                  Click(d, IDCANCEL);
              }),
              IDCANCEL);
    EXPECT_EQ(Boxes(), std::vector<std::string>{"Unable to set new help settings; continue saving anyway?"});
    // IDC_CHECK1 was cleared before OK, yet the setting is still true, so an OK that was declined
    // does not leave this edit behind.
    EXPECT_TRUE(settings.SaveHexAsUppercase);
}

TEST_F(AppSettingsDialog, WithoutAHelpObjectTheHelpRowIsOff)
{
    settings.EnableHelpChoice = true;
    Prompts().AnswerMessageBox(IDOK);
    EXPECT_EQ(Run(
                  [](Gui::Dialog& d) {
                      // EnableHelpChoice is on, so the disabled edit is due to the missing
                      // callback alone. OK still works afterwards.
                      EXPECT_FALSE(d.Item(IDC_EDIT_LOCALHELP)->isEnabled());
                      Click(d, IDOK);
                  },
                  false),
              IDOK);
    EXPECT_EQ(Boxes(), std::vector<std::string>{
                           "App Settings editor can't modify help settings:\nno settings were specified to edit."});
}

TEST_F(AppSettingsDialog, WithoutSettingsTheDialogAborts)
{
    // Built by hand because Run would set m_pSettings. No driver is registered, since the dialog
    // gives up with IDABORT after its message.
    CDlgAppSettings dlg;
    Prompts().AnswerMessageBox(IDOK);
    EXPECT_EQ(dlg.DoModal(), IDABORT);
    EXPECT_EQ(Boxes(), std::vector<std::string>{
                           "App AppStgs editor can't be displayed:\nno app settings were specified to edit."});
}

TEST_F(AppSettingsDialog, ClearingTheRecentListHoldsEvenWhenCancelled)
{
    settings.MRU = {"/a", "/b"};
    // Clearing asks for confirmation first, so the yes must be queued before the click.
    Prompts().AnswerMessageBox(IDYES);
    EXPECT_EQ(Run([](Gui::Dialog& d) {
                  Click(d, IDC_BUTTON1);
                  // With the list empty there is nothing left to clear or to check, so both
                  // buttons go off.
                  EXPECT_FALSE(d.Item(IDC_BUTTON1)->isEnabled());
                  EXPECT_FALSE(d.Item(IDC_BUTTON2)->isEnabled());
                  Click(d, IDCANCEL);
              }),
              IDCANCEL);
    EXPECT_TRUE(settings.MRU.empty());
    EXPECT_TRUE(changed);
}

// One case of the clean-up: of total listed paths, missing have no file, and box is the message
// expected after the confirmation.
struct Invalid {
    const char* name;
    int missing;
    int total;
    const char* box; // empty: no box
};

// A row is listed by its name, not by its bytes.
void PrintTo(const Invalid& row, std::ostream* os)
{
    *os << row.name;
}

class ClearInvalid : public AppSettingsDialog, public ::testing::WithParamInterface<Invalid> {};

TEST_P(ClearInvalid, RemovesTheMissingFilesInOrder)
{
    const Invalid& row = GetParam();
    std::vector<std::string> kept;
    for (int i = 0; i < row.total; ++i) {
        const std::string path = dir / ("p" + std::to_string(i) + ".do1rom");
        // Missing files sit at odd positions, so they lie between kept ones. With 2 of 5, entries
        // 1 and 3 are missing and 0, 2 and 4 stay; with 1 of 5, only entry 1 is missing. A row
        // therefore needs total to be at least twice missing.
        if (i % 2 == 1 && (i / 2) < row.missing) {
            settings.MRU.push_back(path + ".gone");
        } else {
            Generated::WriteFile(path, "x");
            settings.MRU.push_back(path);
            kept.push_back(path);
        }
    }
    // The first answer is for the confirmation. The second, for the result message, is queued only
    // when the row expects one.
    Prompts().AnswerMessageBox(IDYES);
    if (*row.box)
        Prompts().AnswerMessageBox(IDOK);
    EXPECT_EQ(Run([](Gui::Dialog& d) {
                  Click(d, IDC_BUTTON2);
                  // The button goes off after one use even though valid paths remain in the list.
                  EXPECT_FALSE(d.Item(IDC_BUTTON2)->isEnabled());
                  Click(d, IDCANCEL);
              }),
              IDCANCEL);
    EXPECT_EQ(settings.MRU, kept);
    // This holds for the None row as well, where the check ran but removed nothing.
    EXPECT_TRUE(changed);
    const auto boxes = Boxes();
    // An assertion and not an expectation, because boxes[1] is read below.
    ASSERT_EQ(boxes.size(), *row.box ? 2u : 1u);
    if (*row.box) {
        EXPECT_EQ(boxes[1], row.box);
    }
}

// A single removed path has its own wording, and no removed path means no message after the
// confirmation.
INSTANTIATE_TEST_SUITE_P(Rows, ClearInvalid,
                         ::testing::Values(Invalid{"TwoOfFive", 2, 5, "Removed 2 of 5 paths."},
                                           Invalid{"One", 1, 5, "Removed one path."}, Invalid{"None", 0, 3, ""}),
                         [](const ::testing::TestParamInfo<Invalid>& p) { return std::string(p.param.name); });

} // namespace
