// New projects made from the generated ROM and prototype with the templates the build installs,
// over scratch folders: the files and keys a project gets, the fall-backs, and the clean-up of a
// failed run, which must leave the parent folder byte for byte as it was.
#include "shell/ProjectCreator.h"
#include "shell/ProjectLoader.h"

#include "core/ini_functions.h"
#include "labels/default_labels.h"
#include "platform/os/FileSystem.h"
#include "platform/ui/dialog.h"
#include "platform/ui/scripted_ui.h"
#include "platform/ui/user_input.h"
#include "res/resource.h"
#include "res/shared_resids.h"
#include "project/VarnholdProject.h"
#include "tests/project/dat_fixture.h"
#include "tests/project/generated_project.h"
#include "tests/support/RowName.h"
#include "tests/support/ScratchFolder.h"
#include "ui/AppSettings.h"

#include <QApplication>
#include <QLabel>

#include <gtest/gtest.h>

#include <ostream>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <sys/stat.h>

namespace fs = std::filesystem;
using TestSupport::ScratchFolder;

namespace {

// Install builds "Tolvane." + kind + ".template" from each entry, so "pal" stands for
// Tolvane.pal.template. The missing-template test walks the same list, so a kind added here is
// copied into the program folder and also expected to fail the creation when it is absent;
// "strings" is the one exception.
constexpr const char* kKinds[] = {"values", "std.tbl", "dte.tbl", "dialogue", "editorsettings", "pal", "strings"};

// The generated game and the templates of the build, made once.
struct Shared {
    // Must stay the first member: gen is initialized from it, and members are initialized in the
    // order they are declared.
    ScratchFolder dir{"creator"};
    std::string gen = dir / "gen";
    std::string builtPrograms;
    Shared()
    {
        // Read once, when Data() is first called. At that moment the program path still belongs to
        // the running test program, next to which the build puts the templates; afterwards Install
        // points the path at a scratch folder.
        builtPrograms = fs::path(Os::ProgramPath()).parent_path().string();
        Generated::Generate(gen);
    }
};

Shared& Data()
{
    // Built on the first call and kept until the process ends, because generating the game for
    // every test would be repeated work. The tests read and copy from it but write elsewhere,
    // since a change here would reach the tests that run later.
    static Shared shared;
    return shared;
}

// Every entry below a folder with its bytes (folders as "<dir>"), for before-and-after checks.
std::map<std::string, std::string> Snapshot(const std::string& folder)
{
    // The keys are paths relative to the folder, so trees in two different places can be compared,
    // as the assembly test does with the unzipped folder and the generated one. Names and bytes
    // count; times and permissions do not.
    std::map<std::string, std::string> out;
    for (const auto& e : fs::recursive_directory_iterator(folder)) {
        const std::string rel = fs::relative(e.path(), folder).string();
        out[rel] = e.is_directory() ? "<dir>" : TestSupport::ReadText(e.path().string());
    }
    return out;
}

// Looks at the direct entries only and gives their names without bytes, which is enough to compare
// a flat project folder with a fixed list.
std::set<std::string> Names(const std::string& folder)
{
    std::set<std::string> out;
    for (const auto& e : fs::directory_iterator(folder))
        out.insert(e.path().filename().string());
    return out;
}

// A program folder of the test's own with copies of the templates (less the ones left out).
class CreatorTest : public ::testing::Test {
protected:
    ScratchFolder dir{"create"};
    std::string program = dir / "prog";
    std::string parent = dir / "parent";
    AppSettings settings{dir / "prog/Tolvane.appsettings"};

    void SetUp() override
    {
        // Called first so that the shared data picks up the template folder before Install
        // redirects the program path.
        Data();
        Install({});
        fs::create_directories(parent);
        // With this file in place the snapshots of the parent are not empty, so a clean-up that
        // removed more than its own project folder would show as a difference.
        TestSupport::WriteText(parent + "/keep.txt", "a file of the user's");
    }
    // The program path is not a member of the fixture and would keep naming this test's scratch
    // folder after the test, so it is cleared here.
    void TearDown() override { Os::SetProgramPath({}); }

    void Install(const std::set<std::string>& without)
    {
        fs::create_directories(program);
        for (const char* kind : kKinds) {
            const std::string name = std::string("Tolvane.") + kind + ".template";
            // Removing first lets a test call Install again: copy_file refuses a target that
            // exists, and a kind named in "without" has to vanish even if an earlier call
            // installed it. Removing a file that is not there is no error.
            fs::remove(program + "/" + name);
            if (!without.count(kind))
                fs::copy_file(Data().builtPrograms + "/" + name, program + "/" + name);
        }
        // No program file is made under this name. The path only tells the code under test which
        // folder to search for the templates.
        Os::SetProgramPath(program + "/tolvane");
    }

    // A creator that runs without any window: no waiting window, and an editors step that accepts
    // the list as it is. A test that wants the real editors dialog sets chooseEditors back to
    // nullptr.
    ProjectCreator Creator()
    {
        ProjectCreator creator(&settings);
        creator.showWaiting = false;
        creator.chooseEditors = [](CVarnholdProject&, std::vector<Editors2::sEditorInfo>&) { return true; };
        return creator;
    }

    // Fields for a ROM project that succeeds. Each test changes only what it is about; the
    // assembly tests swap the prototype for asm.zip and keep the rest.
    NewProjectFields Rom(const std::string& name = "MyHack")
    {
        NewProjectFields f;
        f.parentFolder = parent;
        f.projectName = name;
        f.prototypePath = Data().gen + "/game.nes";
        return f;
    }
};

// The waiting window is up while the project is made, but not under the editors dialog, where
// the program waits for the user.
TEST_F(CreatorTest, TheWaitingWindowIsGoneWhileTheEditorsAreChosen)
{
    // Searches the visible top-level windows for a label that starts with the waiting text. Hidden
    // windows are skipped, so a waiting window that is merely hidden counts as gone.
    const auto waitingShown = [] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible())
                for (const QLabel* label : w->findChildren<QLabel*>())
                    if (label->text().startsWith(QStringLiteral("Creating a new ROM project")))
                        return true;
        return false;
    };
    ProjectCreator creator = Creator();
    creator.showWaiting = true;
    std::vector<std::pair<std::string, bool>> seen;
    // This hook and the chooseEditors one below append to the same list, so the list holds the
    // steps and the editors choice in the order they happened, each with the state of the window
    // at that moment.
    creator.afterStep = [&](const std::string& step) { seen.emplace_back(step, waitingShown()); };
    creator.chooseEditors = [&](CVarnholdProject&, std::vector<Editors2::sEditorInfo>&) {
        seen.emplace_back("choosing the editors", waitingShown());
        return true;
    };
    ASSERT_TRUE(creator.CreateRomProject(Rom()).first);
    const std::vector<std::pair<std::string, bool>> expected = {
        {"projectfile", true}, {"choosing the editors", false}, {"editors", true}};
    // Finds the project file step with the window shown, then compares it and the two entries
    // after it. The steps before and after these three are left open, so adding a step elsewhere
    // does not disturb the test.
    const auto from = std::find(seen.begin(), seen.end(), expected.front());
    ASSERT_NE(from, seen.end());
    const std::vector<std::pair<std::string, bool>> around(from, from + 3);
    EXPECT_EQ(around, expected);
    EXPECT_FALSE(waitingShown()) << "and gone at the end";
}

TEST_F(CreatorTest, RomProjectGetsEveryFileAndKeyAndLoads)
{
    Gui::ScriptedUi ui([](const std::string& m) { ADD_FAILURE() << m; });
    ui.Drive(IDD_EDITORDIGEST2, [](Gui::Dialog& d) { Gui::UserInput::Click(d, IDOK); });
    ProjectCreator creator = Creator();
    // Without a callback the creator opens its own editors dialog, which the script queued above
    // answers with OK.
    creator.chooseEditors = nullptr; // the editors dialog
    const auto r = creator.CreateRomProject(Rom());
    ASSERT_TRUE(r.first) << r.second;
    const std::string folder = parent + "/MyHack";
    EXPECT_EQ(r.second, folder + "/MyHack.do1rom");
    // The sets must be equal, so a file too many fails the test just as a missing one does,
    // including any temporary file left behind.
    EXPECT_EQ(Names(folder),
              (std::set<std::string>{"MyHack.rom.clean", "MyHack.work.nes", "MyHack.nes", "MyHack.dialogue",
                                     "MyHack.dte.tbl", "MyHack.editorsettings", "MyHack.pal", "MyHack.std.tbl",
                                     "MyHack.strings", "MyHack.values", "MyHack.revert.values", "MyHack.do1rom"}));
    const std::string pf = r.second;
    EXPECT_EQ(Ini::ReadString(pf, "PROJECT", "version", ""), "971");
    EXPECT_EQ(Ini::ReadString(pf, "PROJECT", "type", ""), "rom");
    EXPECT_EQ(Ini::ReadString(pf, "PROJECT", "revert", ""), "MyHack.rom.clean");
    EXPECT_EQ(Ini::ReadString(pf, "FILES", "strings", ""), "MyHack.strings");
    EXPECT_EQ(Ini::ReadString(pf, "FILES", "nespal", ""), "MyHack.pal");
    EXPECT_EQ(Ini::ReadString(pf, "REF", "publish", ""), "*PRJ*/MyHack.nes");
    EXPECT_EQ(CVarnholdProject::GetIniRefDir(pf, "publish"), folder + "/MyHack.nes");
    EXPECT_FALSE(Ini::GetSectionKeys(pf, "STRINGCOUNTS").empty());
    EXPECT_EQ(Ini::ReadString(folder + "/MyHack.editorsettings", "EDITOR-armor", "modulepath", ""), "*builtin");
    EXPECT_EQ(Ini::ReadString(folder + "/MyHack.editorsettings", "BATTLE", "ViewUsage", ""), "true");
    EXPECT_EQ(TestSupport::ReadText(folder + "/MyHack.work.nes"), TestSupport::ReadText(Data().gen + "/game.nes"));

    // The last check goes through the real loader, so the keys and files compared above are also
    // shown to be enough to open the project.
    CVarnholdProject project;
    project.ApplicationSettings = &settings;
    const auto loaded = ProjectLoader::Load(project, pf, nullptr);
    EXPECT_TRUE(loaded.first) << loaded.second;
    EXPECT_EQ(project.ROM.size(), 262160u);
}

TEST_F(CreatorTest, ForcedOrMissingStringsTemplateWritesTheDefaultLabels)
{
    for (const bool forced : {true, false}) {
        SCOPED_TRACE(forced ? "forced" : "no strings template");
        // The order of the two rounds matters. The forced round runs while the strings template is
        // installed, to show that the flag wins over it; only then is the template taken away for
        // the fall-back.
        if (!forced)
            Install({"strings"});
        NewProjectFields f = Rom(forced ? "Forced" : "Missing");
        f.defaultLabels = forced;
        ProjectCreator creator = Creator();
        const auto r = creator.CreateRomProject(f);
        ASSERT_TRUE(r.first) << r.second;
        // The label file has the project's name and no extension: project "Forced" gets
        // Forced/Forced, and its FILES entry holds just "Forced".
        const std::string labels = parent + "/" + f.projectName + "/" + f.projectName;
        EXPECT_EQ(Ini::ReadString(r.second, "FILES", "strings", ""), f.projectName);
        EXPECT_EQ(Ini::GetSectionNames(labels).size(), 20u);
        // The key is decimal and the label text hexadecimal: entry 127 reads 7F.
        EXPECT_EQ(Ini::ReadString(labels, "BATTLELABELS", "127", ""), "Battle: 7F");
    }
}

TEST_F(CreatorTest, EachMissingTemplateFailsAndLeavesTheParentAlone)
{
    for (const char* kind : kKinds) {
        if (std::string(kind) == "strings")
            continue; // falls back to the default labels
        SCOPED_TRACE(kind);
        // Puts back the template the previous round left out, so that exactly one is missing in
        // each round and the message can be tied to it.
        Install({kind});
        const auto before = Snapshot(parent);
        ProjectCreator creator = Creator();
        const auto r = creator.CreateRomProject(Rom());
        EXPECT_FALSE(r.first);
        // rfind with position 0 finds the text only at the very start, so this is a prefix test.
        // It stops after "MyHack." and leaves the rest of the target name open.
        EXPECT_EQ(r.second.rfind(
                      "Failed to copy '" + program + "/Tolvane." + kind + ".template' into the project as 'MyHack.", 0),
                  0u)
            << r.second;
        EXPECT_EQ(Snapshot(parent), before);
    }
}

struct FailRow {
    const char* step;
};

// A row is listed by its name, not by its bytes.
void PrintTo(const FailRow& row, std::ostream* os)
{
    *os << row.step;
}

// Takes its folders and templates from CreatorTest and adds the step as a parameter, so each step
// is a test of its own with a new scratch folder.
class FailureAfterStep : public CreatorTest, public ::testing::WithParamInterface<FailRow> {};

// A failure (an exception) after any step removes what the run made, an existing empty project
// folder keeps existing, and a publish file outside the project folder is never written.
TEST_P(FailureAfterStep, LeavesTheParentByteForByte)
{
    for (const bool assembly : {false, true}) {
        for (const bool emptyTarget : {false, true}) {
            SCOPED_TRACE(std::string(assembly ? "asm" : "rom") + (emptyTarget ? " empty target" : ""));
            if (emptyTarget)
                fs::create_directories(parent + "/MyHack");
            // Taken after the empty target folder is made, so in those rounds the folder itself is
            // part of what must still be there after the failure.
            const auto before = Snapshot(parent);
            ProjectCreator creator = Creator();
            bool reached = false;
            creator.afterStep = [&](const std::string& step) {
                if (step == GetParam().step) {
                    reached = true;
                    // The exception travels out of the Create call into the catch below. The
                    // snapshot is compared right after that, so the creator must have cleaned up
                    // by the time the exception leaves it.
                    throw std::runtime_error("injected");
                }
            };
            NewProjectFields f = Rom();
            f.publishPath = dir / "outside.nes";
            if (assembly)
                f.prototypePath = Data().gen + "/asm.zip";
            try {
                if (assembly)
                    creator.CreateAsmProject(f, dir / "prog/tidewell.so");
                else
                    creator.CreateRomProject(f);
            } catch (const std::runtime_error&) {
            }
            if (!reached)
                continue; // a step of the other road
            EXPECT_EQ(Snapshot(parent), before);
            EXPECT_FALSE(fs::exists(dir / "outside.nes"));
            fs::remove_all(parent + "/MyHack");
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Steps, FailureAfterStep,
                         ::testing::Values(FailRow{"folder"}, FailRow{"revert"}, FailRow{"workrom"}, FailRow{"publish"},
                                           FailRow{"unzip"}, FailRow{"dialogue"}, FailRow{"pal"}, FailRow{"strings"},
                                           FailRow{"values"}, FailRow{"projectfile"}, FailRow{"editors"},
                                           FailRow{"stringcounts"}, FailRow{"dat"}),
                         [](const ::testing::TestParamInfo<FailRow>& row) {
                             return TestSupport::RowName(row.param.step);
                         });

TEST_F(CreatorTest, RefusedStartsChangeNothing)
{
    // The message field holds the beginning of the expected reason; some reasons go on with a
    // path.
    struct Row {
        const char* what;
        std::string name;
        std::string prototype;
        const char* message;
    };
    // One file inside is what makes this target unusable. An existing but empty project folder is
    // accepted, as the failure tests rely on.
    TestSupport::WriteText(parent + "/Full/inside.txt", "x");
    fs::create_directories(dir / "afolder");
    // The rows also fix which reason is given. Only the empty name counts as no name; " \t "
    // consists of blanks alone and is reported for its blank edge. Blanks inside a name are
    // allowed, as the name test further down shows with "Lead Hack".
    const Row rows[] = {
        {"non-empty target", "Full", Data().gen + "/game.nes", "Can't create new ROM parent folder "},
        {"slash in the name", "a/b", Data().gen + "/game.nes", ProjectCreator::kBadNameMessage},
        {"backslash in the name", "a\\b", Data().gen + "/game.nes", ProjectCreator::kBadNameMessage},
        {"dot dot", "..", Data().gen + "/game.nes", ProjectCreator::kBadNameMessage},
        {"dot", ".", Data().gen + "/game.nes", ProjectCreator::kBadNameMessage},
        {"no name", "", Data().gen + "/game.nes", ProjectCreator::kNoNameMessage},
        {"leading blank", " Lead", Data().gen + "/game.nes", ProjectCreator::kBlankEdgeMessage},
        {"trailing blank", "Lead ", Data().gen + "/game.nes", ProjectCreator::kBlankEdgeMessage},
        {"leading tab", "\tLead", Data().gen + "/game.nes", ProjectCreator::kBlankEdgeMessage},
        {"trailing tab", "Lead\t", Data().gen + "/game.nes", ProjectCreator::kBlankEdgeMessage},
        {"blanks only", " \t ", Data().gen + "/game.nes", ProjectCreator::kBlankEdgeMessage},
        {"missing prototype", "P", dir / "nothing.nes", "Can't create clean reversion ROM "},
        {"prototype is a folder", "P", dir / "afolder", "Can't create clean reversion ROM "},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        // Taken anew for each row. It includes Full/inside.txt, so the non-empty target is shown
        // to keep its content as well.
        const auto before = Snapshot(parent);
        NewProjectFields f = Rom(row.name);
        f.prototypePath = row.prototype;
        ProjectCreator creator = Creator();
        const auto r = creator.CreateRomProject(f);
        EXPECT_FALSE(r.first);
        EXPECT_EQ(r.second.rfind(row.message, 0), 0u) << r.second;
        EXPECT_EQ(Snapshot(parent), before);
    }
}

// Names the project file's reader takes literally (blanks inside, comment and key characters,
// quotes, bytes above ASCII): each is created and loads.
TEST_F(CreatorTest, EveryNameItCreatesLoads)
{
    for (const std::string name : {"Lead Hack", "a;b", "#1=x", "[x]", "'q'", "\"q", "\xC3\xA4pfel"}) {
        SCOPED_TRACE(name);
        ProjectCreator creator = Creator();
        const auto r = creator.CreateRomProject(Rom(name));
        ASSERT_TRUE(r.first) << r.second;
        CVarnholdProject project;
        project.ApplicationSettings = &settings;
        const auto loaded = ProjectLoader::Load(project, r.second, nullptr);
        EXPECT_TRUE(loaded.first) << loaded.second;
        // Compares the whole path, so a name that came back shortened or changed from the project
        // file is noticed: "a;b" must not end at the semicolon, and "'q'" must keep its quotes.
        EXPECT_EQ(project.ValuesPath, parent + "/" + name + "/" + name + ".values");
    }
}

// A publish path outside the project folder follows the Publish command's rule: a missing name is
// created and only an iNES image is replaced. Anything else is refused before anything is made.
TEST_F(CreatorTest, APublishPathOutsideIsCreatedOrReplacesOnlyAnImage)
{
    // The arrange function puts something, or nothing, at the publish path before the run; created
    // says whether the project is then expected to be made.
    struct Row {
        const char* what;
        std::function<void(const std::string&)> arrange;
        bool created;
    };
    const std::string game = TestSupport::ReadText(Data().gen + "/game.nes");
    // The explicit length 8 takes the four bytes "NES" and 1A that open an iNES image plus " old".
    // The short file has only the three letters, lacks the fourth byte and so does not pass for an
    // image.
    const Row rows[] = {
        {"a missing name", [](const std::string&) {}, true},
        {"an older image", [](const std::string& p) { TestSupport::WriteText(p, std::string("NES\x1A old", 8)); },
         true},
        {"a file of the user's", [](const std::string& p) { TestSupport::WriteText(p, "my notes"); }, false},
        {"a short file", [](const std::string& p) { TestSupport::WriteText(p, "NES"); }, false},
        {"a folder", [](const std::string& p) { fs::create_directories(p); }, false},
        {"a link to an image",
         [this](const std::string& p) {
             // The link points at a proper image, so the refusal can only come from the path being
             // a link and not from what lies behind it.
             TestSupport::WriteText(dir / "target.nes", std::string("NES\x1A old", 8));
             fs::create_symlink(dir / "target.nes", p);
         },
         false},
    };
    int n = 0;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        // Every row publishes into a folder of its own (other1, other2 and so on), so nothing a
        // row arranged or created is met by the next one.
        const std::string publish = dir / ("other" + std::to_string(++n) + "/MyOtherHack.nes");
        fs::create_directories(fs::path(publish).parent_path());
        row.arrange(publish);
        // Files are read through links here, so in the link row a write that followed the link to
        // target.nes would show up in the comparison at the end.
        const auto outside = Snapshot(fs::path(publish).parent_path().string());
        const auto before = Snapshot(parent);
        NewProjectFields f = Rom();
        f.publishPath = publish;
        ProjectCreator creator = Creator();
        const auto r = creator.CreateRomProject(f);
        if (row.created) {
            ASSERT_TRUE(r.first) << r.second;
            EXPECT_EQ(TestSupport::ReadText(publish), game);
            // All rows use the project name MyHack, and a non-empty target is refused, so a
            // project that was made has to go before the next row.
            fs::remove_all(parent + "/MyHack");
            continue;
        }
        EXPECT_FALSE(r.first);
        EXPECT_EQ(r.second.rfind("Can't create publish ROM " + publish, 0), 0u) << r.second;
        EXPECT_EQ(Snapshot(parent), before);
        EXPECT_EQ(Snapshot(fs::path(publish).parent_path().string()), outside);
    }
}

// Failures reported as such: a project file that refuses the write, and a label file the writer
// could not write although something of that name exists.
TEST_F(CreatorTest, RefusedWritesAreFailures)
{
    for (const bool assembly : {false, true}) {
        SCOPED_TRACE(assembly ? "asm" : "rom");
        ProjectCreator creator = Creator();
        const std::string file = parent + "/MyHack/MyHack" + (assembly ? ".do1asm" : ".do1rom");
        creator.afterStep = [&](const std::string& step) {
            if (step == "values") {
                // Puts an empty file under the project file's name while the project is still
                // being made, then takes away its write permission, so the later write of the
                // project file is refused.
                TestSupport::WriteText(file, "");
                ::chmod(file.c_str(), 0444);
            }
        };
        const auto before = Snapshot(parent);
        NewProjectFields f = Rom();
        if (assembly)
            f.prototypePath = Data().gen + "/asm.zip";
        const auto r = assembly ? creator.CreateAsmProject(f, program + "/tidewell.so") : creator.CreateRomProject(f);
        EXPECT_FALSE(r.first);
        EXPECT_EQ(r.second,
                  std::string("Failed to create new ") + (assembly ? "Asm" : "ROM") + " project file " + file);
        // The file planted by the hook lies in the project folder, so the clean-up has to remove
        // it too although it is read-only.
        EXPECT_EQ(Snapshot(parent), before);
    }

    // A folder takes the name the label file should get, so the path exists while no label file
    // can be written there.
    fs::create_directories(parent + "/labels/L");
    // Captured and thrown away, to keep the expected error output out of the test's log.
    testing::internal::CaptureStderr();
    const auto labels = ProjectCreator::CreateEditorLabels(parent + "/labels", "L", true);
    testing::internal::GetCapturedStderr();
    EXPECT_FALSE(labels.first);
    EXPECT_EQ(labels.second, parent + "/labels/L could not be created.");
}

TEST_F(CreatorTest, CancelledEditorsRemoveTheProject)
{
    Gui::ScriptedUi ui([](const std::string& m) { ADD_FAILURE() << m; });
    ui.Drive(IDD_EDITORDIGEST2, [](Gui::Dialog& d) { Gui::UserInput::Click(d, IDCANCEL); });
    ProjectCreator creator = Creator();
    creator.chooseEditors = nullptr;
    // The editors are chosen after the project file step, so by the time of the cancel there are
    // files on disk, and the equal snapshot at the end shows that they were removed.
    const auto before = Snapshot(parent);
    const auto r = creator.CreateRomProject(Rom());
    EXPECT_FALSE(r.first);
    EXPECT_EQ(r.second, "Editors must be selected before a project can be created");
    EXPECT_EQ(Snapshot(parent), before);
}

TEST_F(CreatorTest, ReadOnlyPrototypeGivesWritableCopiesAndTheDatPathMayNameNothing)
{
    const std::string proto = dir / "ro.nes";
    fs::copy_file(Data().gen + "/game.nes", proto);
    ::chmod(proto.c_str(), 0444);
    NewProjectFields f = Rom();
    f.prototypePath = proto;
    // Names a file that does not exist. The creation still succeeds, so a missing DAT file is
    // passed over, unlike one that is there but cannot be imported, which the next test covers.
    f.datFilePath = dir / "nothing.dat";
    f.publishPath = dir / "outside.nes";
    ProjectCreator creator = Creator();
    const auto r = creator.CreateRomProject(f);
    ASSERT_TRUE(r.first) << r.second;
    for (const std::string& file :
         {parent + "/MyHack/MyHack.rom.clean", parent + "/MyHack/MyHack.work.nes", dir / "outside.nes"}) {
        struct stat st {};
        ASSERT_EQ(::stat(file.c_str(), &st), 0) << file;
        // Looks at the owner's write bit instead of trying to open the file, so the result does
        // not depend on the rights of the user who runs the test.
        EXPECT_TRUE(st.st_mode & S_IWUSR) << file;
    }
    EXPECT_EQ(CVarnholdProject::GetIniRefDir(r.second, "publish"), dir / "outside.nes");
}

TEST_F(CreatorTest, AnOlderEditorsDatIsImportedAndABadOneUndoesTheProject)
{
    const std::string dat = dir / "Varnhold.dat";
    DatFixture::write_file(dat, DatFixture::make_dat());
    NewProjectFields f = Rom();
    f.datFilePath = dat;
    ProjectCreator creator = Creator();
    auto r = creator.CreateRomProject(f);
    ASSERT_TRUE(r.first) << r.second;
    EXPECT_EQ(Ini::ReadString(r.second, "SETTINGS", "TintVariant", ""), std::to_string(DatFixture::kTintVariant));
    // The second run uses the same fields and so needs the target folder gone. The snapshot below
    // is taken after this, with only the user's file left in the parent.
    fs::remove_all(parent + "/MyHack");

    // This DAT file is refused for its length. The import works on a project that already exists
    // on disk, so the failure has to undo the whole folder.
    DatFixture::write_file(dat, DatFixture::make_dat({"VRH1", -1}));
    const auto before = Snapshot(parent);
    r = creator.CreateRomProject(f);
    EXPECT_FALSE(r.first);
    EXPECT_EQ(r.second.rfind("Expected the DAT file to have as least ", 0), 0u) << r.second;
    EXPECT_EQ(Snapshot(parent), before);
}

TEST_F(CreatorTest, DottedNameGivesEachTableItsOwnFile)
{
    // The dot in the name must not be taken for the start of an extension: "My.Hack" keeps both
    // parts, and ".std.tbl" and ".dte.tbl" are added behind them.
    ProjectCreator creator = Creator();
    const auto r = creator.CreateRomProject(Rom("My.Hack"));
    ASSERT_TRUE(r.first) << r.second;
    EXPECT_EQ(Ini::ReadString(r.second, "FILES", "stdtable", ""), "My.Hack.std.tbl");
    EXPECT_EQ(Ini::ReadString(r.second, "FILES", "dtetable", ""), "My.Hack.dte.tbl");
    // Comparing the contents as well shows that neither table was copied over the other.
    EXPECT_NE(TestSupport::ReadText(parent + "/My.Hack/My.Hack.std.tbl"),
              TestSupport::ReadText(parent + "/My.Hack/My.Hack.dte.tbl"));
}

TEST_F(CreatorTest, AssemblyProjectUnzipsThePrototypeAndMakesNoRoms)
{
    NewProjectFields f = Rom();
    f.prototypePath = Data().gen + "/asm.zip";
    ProjectCreator creator = Creator();
    // Install copies only templates, so there is no library at this path. The creation does not
    // need one; it records the path, which is read back below.
    const auto r = creator.CreateAsmProject(f, program + "/tidewell.so");
    ASSERT_TRUE(r.first) << r.second;
    const std::string folder = parent + "/MyHack";
    EXPECT_EQ(r.second, folder + "/MyHack.do1asm");
    EXPECT_EQ(Ini::ReadString(r.second, "PROJECT", "type", ""), "asm");
    EXPECT_EQ(Ini::ReadString(r.second, "PROJECT", "revert", ""), "MyHack.revert.zip");
    EXPECT_FALSE(fs::exists(folder + "/MyHack.work.nes"));
    EXPECT_FALSE(fs::exists(folder + "/MyHack.nes"));
    // The publish path is recorded although the file does not exist yet, as the check just above
    // shows.
    EXPECT_EQ(CVarnholdProject::GetIniRefDir(r.second, "publish"), folder + "/MyHack.nes");
    EXPECT_EQ(CVarnholdProject::GetIniRefDir(r.second, "asmdll"), program + "/tidewell.so");
    EXPECT_EQ(Snapshot(folder + "/asm"), Snapshot(Data().gen + "/asm"));
}

TEST_F(CreatorTest, HostileArchivesAreRefusedAndRemoved)
{
    struct Row {
        const char* what;
        const char* script;
    };
    // The second script makes a symbolic link entry: a zip keeps the Unix mode in the upper 16
    // bits of external_attr, and 0o120777 is the link type 0o120000 with permissions 0777.
    const Row rows[] = {
        {"an entry above the folder", "z.writestr('../evil.txt', 'x')"},
        {"a link", "i = zipfile.ZipInfo('link'); i.external_attr = 0o120777 << 16; z.writestr(i, '/etc/passwd')"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        const std::string zip = dir / "hostile.zip";
        fs::remove(zip);
        // Runs a small Python script that writes the row's entry followed by a harmless ok.txt, so
        // the archive also holds an entry that could be unpacked. The refusal must cover the
        // archive as a whole.
        ASSERT_EQ(Generated::RunTool({TOLVANE_PYTHON, "-c",
                                      std::string("import sys, zipfile; z = zipfile.ZipFile(sys.argv[1], 'w'); ") +
                                          row.script + "; z.writestr('ok.txt', 'y'); z.close()",
                                      zip},
                                     dir.path()),
                  0);
        NewProjectFields f = Rom();
        f.prototypePath = zip;
        const auto before = Snapshot(parent);
        ProjectCreator creator = Creator();
        const auto r = creator.CreateAsmProject(f, program + "/tidewell.so");
        EXPECT_FALSE(r.first);
        EXPECT_EQ(r.second.rfind("Can't create Asm folder " + parent + "/MyHack/asm", 0), 0u) << r.second;
        // The snapshot covers everything below the parent, so an entry that climbed out of the asm
        // folder would be seen: "../evil.txt" unpacked in MyHack/asm would land in MyHack.
        EXPECT_EQ(Snapshot(parent), before);
        EXPECT_FALSE(fs::exists(parent + "/evil.txt"));
    }
}

} // namespace

namespace {

// The generator's three ways to a new project, through the new-project dialog and the editors
// dialog as a user fills them in.
class ThroughTheDialogs : public CreatorTest {
protected:
    // Declared before ui, whose callback adds to it, so it exists before the first message can
    // arrive and outlives the object that reports them.
    std::vector<std::string> failures;
    Gui::ScriptedUi ui{[this](const std::string& m) { failures.push_back(m); }};
    void TearDown() override
    {
        for (const auto& f : failures)
            ADD_FAILURE() << f;
        CreatorTest::TearDown();
    }
    // Queued before each of the three successful creations, because each of them asks for the
    // editors.
    void OkEditors()
    {
        ui.Drive(IDD_EDITORDIGEST2, [](Gui::Dialog& d) { Gui::UserInput::Click(d, IDOK); });
    }
};

TEST_F(ThroughTheDialogs, NewRomNewAsmAndEditRom)
{
    using Gui::UserInput::Click;
    using Gui::UserInput::Type;
    // The script has to be registered before the creator is called, since the call opens the
    // dialog and does not return until the dialog is answered.
    ui.Drive(IDD_DLG_NEWASM, [&](Gui::Dialog& d) {
        EXPECT_EQ(d.GetWindowText(), "New ROM Project");
        Type(d, IDC_NEWASM_EDIT_PARENTFOLDER, parent);
        Type(d, IDC_NEWASM_EDIT_PROJECTNAME, "MyHack");
        Type(d, IDC_NEWASM_EDIT_ZIPARCHIVE, Data().gen + "/game.nes");
        Click(d, IDOK);
    });
    OkEditors();
    ProjectCreator creator(&settings);
    auto r = creator.NewRom();
    ASSERT_TRUE(r.first) << r.second;
    EXPECT_EQ(r.second, parent + "/MyHack/MyHack.do1rom");

    fs::copy_file(TIDEWELL_SO, program + "/tidewell.so");
    ui.Drive(IDD_DLG_NEWASM, [&](Gui::Dialog& d) {
        EXPECT_EQ(d.GetWindowText(), "New Assembly Project");
        Type(d, IDC_NEWASM_EDIT_PARENTFOLDER, parent);
        Type(d, IDC_NEWASM_EDIT_PROJECTNAME, "AsmHack");
        Type(d, IDC_NEWASM_EDIT_ZIPARCHIVE, Data().gen + "/asm.zip");
        Click(d, IDOK);
    });
    OkEditors();
    r = creator.NewAsm();
    ASSERT_TRUE(r.first) << r.second;
    EXPECT_EQ(Ini::ReadString(r.second, "REF", "asmdll", ""), "*APP*/tidewell.so");
    EXPECT_EQ(Ini::ReadString(r.second, "REF", "publish", ""), "*PRJ*/AsmHack.nes");
    EXPECT_FALSE(fs::exists(parent + "/AsmHack/AsmHack.work.nes"));

    const std::string rom = parent + "/do1.nes";
    fs::copy_file(Data().gen + "/game.nes", rom);
    // Nothing is typed here. The fields come from the two arguments of EditRom, so accepting the
    // dialog as it opens must give the project file that was asked for.
    ui.Drive(IDD_DLG_NEWASM, [&](Gui::Dialog& d) { Click(d, IDOK); });
    OkEditors();
    r = creator.EditRom(rom, parent + "/do1/do1.do1rom");
    ASSERT_TRUE(r.first) << r.second;
    EXPECT_EQ(r.second, parent + "/do1/do1.do1rom");
    EXPECT_EQ(Ini::ReadString(r.second, "REF", "publish", ""), "*PRJ*/do1.nes");
    EXPECT_TRUE(fs::exists(parent + "/do1/do1.nes"));

    // A cancelled dialog gives a failure with an empty reason, which sets it apart from the
    // failures that carry a message.
    ui.Drive(IDD_DLG_NEWASM, [&](Gui::Dialog& d) { Click(d, IDCANCEL); });
    r = creator.NewRom();
    EXPECT_FALSE(r.first);
    EXPECT_EQ(r.second, "");
}

} // namespace
