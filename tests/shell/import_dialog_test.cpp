// The import dialog from its template, driven through its controls on generated projects: the
// files it should replace compared afterwards, every refusal leaving the project byte-identical,
// and a DAT import that stays when the project part then fails.
#include "shell/DlgImport.h"

#include "core/ini_functions.h"
#include "platform/os/FileSystem.h"
#include "platform/ui/user_input.h"
#include "res/resource.h"
#include "res/shared_resids.h"
#include "tests/project/dat_fixture.h"
#include "tests/project/generated_project.h"
#include "tests/shell/shell_dialogs_support.h"

#include <QWidget>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>

namespace fs = std::filesystem;
using Gui::UserInput::Click;
using Gui::UserInput::Type;

namespace {

// Runs the dialog on a project named Quest with a second project, Other, as the source. Most tests
// compare a snapshot of Quest's folder from before the run with one from after it, so changes in
// files that should not be touched show up too.
class Import : public ShellTest::DialogTest {
protected:
    void SetUp() override
    {
        DialogTest::SetUp();
        file = Make(project, "Quest", false);
        folder = fs::path(file).parent_path().string();
        // The other project: its values and labels differ from the open project's.
        other = Generated::MakeProject(ShellTest::Data().gen, dir / "Other", "Other", false);
        // The source files must differ from the open project's, or a copy that never happened
        // would look like a success. The value 0x6777 is checked again in memory after the import.
        Ini::WriteString(CVarnholdProject::GetIniFilePath(other, "values"), "ITEM_COUNT", "value", "0x99");
        Ini::WriteString(CVarnholdProject::GetIniFilePath(other, "values"), "ship_vis", "value", "0x6777");
        Ini::WriteString(CVarnholdProject::GetIniFilePath(other, "strings"), "WEPMAGLABELS", "0", "Other sword");
        Ini::WriteString(CVarnholdProject::GetIniFilePath(other, "dialogue"), "DIALOGUE", "x", "other");
    }

    // Runs the dialog: ticks the boxes, fills the paths, presses OK; then Cancel when it stayed open.
    int Run(std::vector<int> checks, const std::string& dat, const std::string& source, bool shoot = false,
            int boxes = 0)
    {
        // The boxes appear while the OK click is being handled, so their answers must be queued
        // before the dialog runs.
        for (int i = 0; i < boxes; ++i)
            Prompts().AnswerMessageBox(IDOK);
        CDlgImport dlg;
        dlg.m_proj = &project;
        ui.Drive(IDD_IMPORT, [&](Gui::Dialog& d) {
            // Boxes are ticked before paths are typed because the path fields stay disabled until
            // a box that needs them is ticked.
            for (int id : checks)
                Click(d, id);
            if (!dat.empty())
                Type(d, IDC_EDIT1, dat);
            if (!source.empty())
                Type(d, IDC_EDIT2, source);
            if (shoot)
                ShellTest::Shoot(d, "IDD_IMPORT");
            Click(d, IDOK);
            // A refused import leaves the dialog open, and cancelling it is what lets DoModal
            // return. The result therefore tells the two apart: IDOK for an accepted import,
            // IDCANCEL for a refused one.
            if (!d.IsEnded())
                Click(d, IDCANCEL);
        });
        return dlg.DoModal();
    }

    // Looks the path up through the project file on each call, in the same way as for the source
    // project.
    std::string OwnFile(const std::string& key) const { return CVarnholdProject::GetIniFilePath(file, key); }

    std::string file, folder, other;
};

TEST_F(Import, ValuesAndLabelsFromAnotherProject)
{
    // Not const, because the loop below takes the imported files out of both snapshots before
    // comparing the rest.
    auto before = TestFolder::snapshot(folder);
    // IDC_CHECK2 selects the values file and IDC_CHECK4 the strings file. The dialogue box,
    // IDC_CHECK3, is left out, so the source's different dialogue must not arrive.
    EXPECT_EQ(Run({IDC_CHECK2, IDC_CHECK4}, "", other, true), IDOK);
    EXPECT_TRUE(Boxes().empty());
    EXPECT_EQ(Generated::ReadFile(OwnFile("values")),
              Generated::ReadFile(CVarnholdProject::GetIniFilePath(other, "values")));
    EXPECT_EQ(Generated::ReadFile(OwnFile("strings")),
              Generated::ReadFile(CVarnholdProject::GetIniFilePath(other, "strings")));
    auto after = TestFolder::snapshot(folder);
    // Each imported file must have changed and is then removed from both snapshots; what remains
    // has to be equal, which also catches files added or left behind.
    for (const std::string& changed :
         {fs::path(OwnFile("values")).filename().string(), fs::path(OwnFile("strings")).filename().string()}) {
        EXPECT_NE(before[changed], after[changed]) << changed;
        before.erase(changed);
        after.erase(changed);
    }
    EXPECT_EQ(before, after) << "only the two imported files change";
    // The open project's variables have to be reloaded too, or the program would go on working
    // with the old values although the file holds the new ones.
    EXPECT_EQ(project.VariablesAndConstants.at("ship_vis"), 0x6777) << "the variables follow the new values";
}

TEST_F(Import, TheEnablingRuleFollowsTheChecks)
{
    CDlgImport dlg;
    dlg.m_proj = &project;
    // IDC_CHECK1 controls the DAT path and its browse button, IDC_CHECK3 the project path.
    // Clicking IDC_CHECK3 twice shows that the rule works in both directions.
    ui.Drive(IDD_IMPORT, [](Gui::Dialog& d) {
        EXPECT_FALSE(d.Item(IDC_EDIT1)->isEnabled());
        EXPECT_FALSE(d.Item(IDC_BUTTON2)->isEnabled());
        Click(d, IDC_CHECK1);
        EXPECT_TRUE(d.Item(IDC_BUTTON1)->isEnabled());
        Click(d, IDC_CHECK3);
        EXPECT_TRUE(d.Item(IDC_EDIT2)->isEnabled());
        Click(d, IDC_CHECK3);
        EXPECT_FALSE(d.Item(IDC_EDIT2)->isEnabled());
        Click(d, IDOK);
        EXPECT_FALSE(d.IsEnded()) << "the DAT check without a path is refused";
        Click(d, IDCANCEL);
    });
    // Drive only registers the script; it runs in DoModal below, so this answer is still in time
    // for the box that the OK click brings up.
    Prompts().AnswerMessageBox(IDOK);
    const auto before = TestFolder::snapshot(folder);
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    EXPECT_EQ(Boxes(), std::vector<std::string>{"Can't find the DAT file ''.\n"});
    EXPECT_EQ(TestFolder::snapshot(folder), before);
}

// With no box ticked, OK is not an error: the dialog closes as accepted and no file is written.
TEST_F(Import, NothingCheckedChangesNothing)
{
    const auto before = TestFolder::snapshot(folder);
    EXPECT_EQ(Run({}, "", ""), IDOK);
    EXPECT_EQ(TestFolder::snapshot(folder), before);
}

TEST_F(Import, WithoutAProjectTheDialogAborts)
{
    // No project is assigned to m_proj, so the dialog ends itself with IDABORT after one box and
    // no script for its controls is needed.
    CDlgImport dlg;
    Prompts().AnswerMessageBox(IDOK);
    EXPECT_EQ(dlg.DoModal(), IDABORT);
    EXPECT_EQ(Boxes(),
              std::vector<std::string>{"A project must be specified before anything can be imported into it."});
}

// The DAT data is split over two files: the tint setting goes to the project file and the map
// labels to the strings file. The tint must also reach the open project in memory.
TEST_F(Import, TheDatGoesIntoTheProjectFileAndTheStringsFile)
{
    const std::string dat = dir / "Varnhold.dat";
    DatFixture::write_file(dat, DatFixture::make_dat());
    auto before = TestFolder::snapshot(folder);
    EXPECT_EQ(Run({IDC_CHECK1}, dat, ""), IDOK);
    EXPECT_TRUE(Boxes().empty());
    EXPECT_EQ(project.TintVariant, DatFixture::kTintVariant);
    EXPECT_EQ(Ini::ReadString(file, "SETTINGS", "TintVariant", ""), std::to_string(DatFixture::kTintVariant));
    EXPECT_EQ(Ini::ReadString(OwnFile("strings"), "STDMAPLABELS", "0", ""), DatFixture::label("STDMAPLABELS", 0));
    // The import works on a copy of the strings file, so the project's path has to point at its
    // real file again when it is done.
    EXPECT_EQ(project.StringsPath, OwnFile("strings")) << "the working copy is gone";
    auto after = TestFolder::snapshot(folder);
    // These two files are expected to change and are left out of the comparison; any other
    // difference, such as a leftover working copy, fails the test.
    for (const std::string& changed :
         {fs::path(file).filename().string(), fs::path(OwnFile("strings")).filename().string()}) {
        before.erase(changed);
        after.erase(changed);
    }
    EXPECT_EQ(before, after);
}

// A DAT part that succeeded stays when the project part fails while replacing its files.
TEST_F(Import, ADatImportStaysWhenTheProjectPartFailsLater)
{
    const std::string dat = dir / "Varnhold.dat";
    DatFixture::write_file(dat, DatFixture::make_dat());
    const std::string dialogue = OwnFile("dialogue");
    const std::string dialogueBefore = Generated::ReadFile(dialogue);
    // The read-only dialogue file makes its replacement fail after the values have already been
    // copied. The DAT part does not touch this file and can succeed first.
    ASSERT_TRUE(Os::SetReadOnly(dialogue));
    const std::string valuesBefore = Generated::ReadFile(OwnFile("values"));
    // The dialog stays open and counts as refused, because the project part failed even though the
    // DAT part was done.
    EXPECT_EQ(Run({IDC_CHECK1, IDC_CHECK2, IDC_CHECK3}, dat, other, false, 1), IDCANCEL);
    ASSERT_EQ(Boxes().size(), 1u);
    // One box reports both results, so the user learns that the DAT data is already in the
    // project.
    EXPECT_EQ(Boxes()[0],
              "DAT import succeeded.\nHowever, Couldn't import the 'dialogue' file tied to the the project '" + other +
                  "'.\n");
    // The two parts are undone separately: the DAT data stays, while the project part takes back
    // its own copies.
    EXPECT_EQ(Ini::ReadString(file, "SETTINGS", "TintVariant", ""), std::to_string(DatFixture::kTintVariant));
    EXPECT_EQ(Generated::ReadFile(OwnFile("values")), valuesBefore) << "the values copied first were put back";
    EXPECT_EQ(Generated::ReadFile(dialogue), dialogueBefore);
    // Makes the file writable again before the fixture is torn down.
    Os::ClearReadOnly(dialogue);
}

// One refused import: the boxes to tick, the preparation of the files and the text that must come
// up.
struct Refusal {
    // Also used as the last part of the test's name, so it must be unique among the rows and hold
    // only letters and digits.
    std::string name;
    std::vector<int> checks;
    // Prepares the case and returns the path to type into the dialog. The scratch folder does not
    // exist yet, so a row that wants a file there has to create it.
    std::function<std::string(const std::string& otherFile, const std::string& own, const std::string& scratch)>
        arrange;
    std::string box;  // the box starts with this; "$OTHER" is the other project's path
    bool dat = false; // the path goes into the DAT field
};

// GoogleTest finds this by the argument's type and prints the row's name in its messages instead
// of the raw bytes of the struct.
void PrintTo(const Refusal& r, std::ostream* os)
{
    *os << r.name;
}

// Puts the path in place of the first $OTHER, whose length is the 6 in the replace call. A text
// without the marker comes back unchanged.
std::string Fill(std::string text, const std::string& other)
{
    const auto at = text.find("$OTHER");
    if (at != std::string::npos)
        text.replace(at, 6, other);
    return text;
}

class ImportRefusals : public Import, public ::testing::WithParamInterface<Refusal> {};

// Each refusal leaves every file of the project byte-identical and the dialog open.
TEST_P(ImportRefusals, LeaveTheProjectByteIdentical)
{
    const Refusal& r = GetParam();
    // The row's preparation comes before the snapshot, because some rows change the open project's
    // own folder, and those changes are not the dialog's.
    const std::string source = r.arrange(other, file, dir / "scratch");
    const auto before = TestFolder::snapshot(folder);
    const auto tint = project.TintVariant;
    EXPECT_EQ(Run(r.checks, r.dat ? source : "", r.dat ? "" : source, false, 1), IDCANCEL);
    ASSERT_EQ(Boxes().size(), 1u);
    // The marker is filled with the path that was typed, which for the crossed sources is the
    // extra project file and not Other's. Matching only the start lets a box add details after it.
    EXPECT_EQ(Boxes()[0].rfind(Fill(r.box, source), 0), 0u) << Boxes()[0];
    // Also covers rows where one file had already been replaced when the failure came: it must
    // have been put back.
    EXPECT_EQ(TestFolder::snapshot(folder), before);
    EXPECT_EQ(project.TintVariant, tint);
    EXPECT_EQ(project.StringsPath, OwnFile("strings"));
}

const std::vector<int> kValues{IDC_CHECK2};
const std::vector<int> kAll{IDC_CHECK2, IDC_CHECK4, IDC_CHECK3};

INSTANTIATE_TEST_SUITE_P(
    Rows, ImportRefusals,
    ::testing::
        Values(Refusal{"EntryLeavingItsFolder", kValues,
                       [](const std::string& o, const std::string&, const std::string&) {
                           // The entry climbs two folders up from the project, so it is treated as
                           // a file that cannot be found.
                           Ini::WriteString(o, "FILES", "values", "../../x");
                           return o;
                       },
                       "Couldn't find the 'values' file tied to the the project '$OTHER'.\n"},
               Refusal{"SourceIsAFolder", kAll,
                       [](const std::string& o, const std::string&, const std::string&) {
                           // The entry exists but is a folder, so the box says that it could not
                           // be imported, not that it could not be found.
                           fs::create_directories(fs::path(o).parent_path() / "talk");
                           Ini::WriteString(o, "FILES", "dialogue", "talk");
                           return o;
                       },
                       "Couldn't import the 'dialogue' file tied to the the project '$OTHER'.\n"},
               Refusal{"SourceIsAFifo", kAll,
                       [](const std::string& o, const std::string&, const std::string&) {
                           // Opening a pipe for reading normally waits for a writer, and none ever
                           // comes here. The dialog has to recognise the kind of file first, or
                           // the test would hang.
                           const std::string fifo = (fs::path(o).parent_path() / "pipe").string();
                           EXPECT_EQ(mkfifo(fifo.c_str(), 0600), 0);
                           Ini::WriteString(o, "FILES", "strings", "pipe");
                           return o;
                       },
                       "Couldn't import the 'strings' file tied to the the project '$OTHER'.\n"},
               Refusal{"SourceIsNotText", kValues,
                       [](const std::string& o, const std::string&, const std::string&) {
                           // The length 11 counts the ten characters of [ROM_SIZE] and the zero
                           // byte after them. Without it the string would end before the zero byte
                           // and the file would be plain text.
                           Generated::WriteFile(CVarnholdProject::GetIniFilePath(o, "values"),
                                                std::string("[ROM_SIZE]\0", 11));
                           return o;
                       },
                       "Couldn't import the 'values' file tied to the the project '$OTHER'.\n"},
               Refusal{"ValuesWithoutARomSize", kAll,
                       [](const std::string& o, const std::string&, const std::string&) {
                           // The file itself is readable text, but zz is not a number, so the box
                           // adds a second line that names the value.
                           Ini::WriteString(CVarnholdProject::GetIniFilePath(o, "values"), "ROM_SIZE", "value", "zz");
                           return o;
                       },
                       "Couldn't import the 'values' file tied to the the project '$OTHER'.\nCould not read ROM_SIZE"},
               Refusal{"MissingDialogueCopiesNoValues",
                       {IDC_CHECK2, IDC_CHECK3},
                       [](const std::string& o, const std::string&, const std::string&) {
                           // The values file is fine and would be copied first. All sources
                           // therefore have to be checked before the first copy.
                           fs::remove(CVarnholdProject::GetIniFilePath(o, "dialogue"));
                           return o;
                       },
                       "Couldn't find the 'dialogue' file tied to the the project '$OTHER'.\n"},
               Refusal{"SameProjectText", kAll,
                       [](const std::string&, const std::string& own, const std::string&) { return own; },
                       "Please select a project file that's different from the current project."},
               Refusal{"SameProjectOtherSpelling", kAll,
                       [](const std::string&, const std::string& own, const std::string&) {
                           // Gives the form folder/./file, which differs as text but names the
                           // same file, so comparing the two strings is not enough.
                           const fs::path p(own);
                           return (p.parent_path() / "." / p.filename()).string();
                       },
                       "Please select a project file that's different from the current project."},
               Refusal{"SameProjectThroughALink", kAll,
                       [](const std::string&, const std::string& own, const std::string& scratch) {
                           fs::create_directories(scratch);
                           const std::string link = scratch + "/link.do1rom";
                           // The link has another folder and another name, so the match shows only
                           // once the link is followed.
                           fs::create_symlink(own, link);
                           return link;
                       },
                       "Please select a project file that's different from the current project."},
               Refusal{"MissingProjectFile", kAll,
                       [](const std::string&, const std::string&, const std::string& scratch) {
                           // The scratch folder is never created in this row, so the path cannot
                           // exist.
                           return scratch + "/none.do1rom";
                       },
                       "Project import failed because the specified Project file could not be located."},
               Refusal{"ShortDat",
                       {IDC_CHECK1},
                       [](const std::string&, const std::string&, const std::string& scratch) {
                           fs::create_directories(scratch);
                           DatFixture::Options options;
                           // Cuts 100 bytes off the generated DAT, which brings it below the size
                           // that the box asks for.
                           options.size_change = -100;
                           DatFixture::write_file(scratch + "/Varnhold.dat", DatFixture::make_dat(options));
                           return scratch + "/Varnhold.dat";
                       },
                       "Expected the DAT file to have as least 34713 bytes",
                       true},
               Refusal{"DatOfAnotherFormat",
                       {IDC_CHECK1},
                       [](const std::string& o, const std::string&, const std::string& scratch) {
                           fs::create_directories(scratch);
                           DatFixture::Options options;
                           // Only the format mark is wrong here; the size stays as generated, so
                           // the size check cannot be what refuses it.
                           options.magic = "XXXX";
                           DatFixture::write_file(scratch + "/Varnhold.dat", DatFixture::make_dat(options));
                           (void)o;
                           return scratch + "/Varnhold.dat";
                       },
                       "Varnhold DAT format not recpgnized",
                       true},
               // A project file beside the open one that names the open project's files crosswise:
               // each source is another kind's target, so the copies in turn would leave the
               // dialogue in both files.
               Refusal{"SourcesCrossedWithTheFilesReplaced",
                       {IDC_CHECK4, IDC_CHECK3},
                       [](const std::string& o, const std::string& own, const std::string&) {
                           // The copy has to stand in the open project's folder, because its
                           // entries are bare file names that are resolved beside the project
                           // file.
                           const std::string beside = (fs::path(own).parent_path() / "Beside.do1rom").string();
                           fs::copy_file(o, beside);
                           Ini::WriteString(
                               beside, "FILES", "strings",
                               fs::path(CVarnholdProject::GetIniFilePath(own, "dialogue")).filename().string());
                           Ini::WriteString(
                               beside, "FILES", "dialogue",
                               fs::path(CVarnholdProject::GetIniFilePath(own, "strings")).filename().string());
                           return beside;
                       },
                       "Couldn't import the 'strings' file tied to the the project '$OTHER'.\n"},
               Refusal{"SourceIsAHardLinkToAFileReplaced",
                       {IDC_CHECK4, IDC_CHECK3},
                       [](const std::string& o, const std::string& own, const std::string&) {
                           const std::string link = (fs::path(o).parent_path() / "linked.strings").string();
                           // The link gives the open project's dialogue file a second name in
                           // Other's folder. The paths have nothing in common, so only the
                           // identity of the file on disk shows that a source is also a file to be
                           // replaced.
                           EXPECT_EQ(::link(CVarnholdProject::GetIniFilePath(own, "dialogue").c_str(), link.c_str()),
                                     0);
                           Ini::WriteString(o, "FILES", "strings", "linked.strings");
                           return o;
                       },
                       "Couldn't import the 'strings' file tied to the the project '$OTHER'.\n"},
               Refusal{"FailureOnTheSecondFileReplaced",
                       {IDC_CHECK2, IDC_CHECK4},
                       [](const std::string& o, const std::string& own, const std::string&) {
                           // The values are copied before the strings fail, so the unchanged
                           // snapshot proves that the first copy was rolled back.
                           EXPECT_TRUE(Os::SetReadOnly(CVarnholdProject::GetIniFilePath(own, "strings")));
                           return o;
                       },
                       "Couldn't import the 'strings' file tied to the the project '$OTHER'.\n"}),
    [](const ::testing::TestParamInfo<Refusal>& p) { return p.param.name; });

} // namespace
