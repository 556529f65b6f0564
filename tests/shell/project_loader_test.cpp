// Loading a project file into a project object, on projects generated at test time (both kinds,
// with the real tidewell.so and 7za) and on the old projects of the upgrade tests. Every prompt
// goes through the program's own handlers and is answered from the scripted queue. A load that
// fails must leave one message that names the file and the stage, an empty project object and
// the project folder as it was.
#include "shell/ProjectLoader.h"
#include "shell/PromptHandlers.h"

#include "core/ini_functions.h"
#include "core/io_functions.h"
#include "core/path_functions.h"
#include "platform/os/FileSystem.h"
#include "platform/ui/scripted_ui.h"
#include "project/IProgress.h"
#include "project/LibraryHandle.h"
#include "project/VarnholdProject.h"
#include "project/asmdll_compatibility.h"
#include "project/asmdll_impl.h"
#include "project/upgrade_prompt.h"
#include "tests/project/dat_fixture.h"
#include "tests/project/generated_project.h"
#include "tests/project/test_folder.h"
#include "tests/project/upgrade_fixture.h"
#include "ui/AppSettings.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

using Generated::ReadFile;
using Generated::WriteFile;

// Records what a load reports to its progress sink.
class RecordingSink : public IProgress {
public:
    // Keeps the sum for the check that range and steps match, and the call itself for the check of
    // the order.
    void AddRange(int count) override
    {
        range += count;
        calls.push_back("range " + std::to_string(count));
    }
    void SetStatus(const char* text) override { calls.push_back(std::string("status ") + text); }
    void StepProgress() override
    {
        ++steps;
        calls.push_back("step");
    }
    int range = 0;
    int steps = 0;
    std::vector<std::string> calls;
};

// The generated game, the program folder (the values template and a copy of tidewell.so, so
// that the library is the program's own) and the stand-in libraries, made once.
struct Shared {
    // Has to come first, because gen and program are built from it during initialization.
    TestFolder::Scratch dir{"loader"};
    std::string gen = dir / "gen";
    std::string program = dir / "prog";
    Shared()
    {
        Generated::Generate(gen);
        fs::create_directories(program);
        fs::copy_file(TIDEWELL_SO, program + "/tidewell.so");
        // The failed-upgrade row replaces this template in the shared folder, and Loader::TearDown
        // writes it again with the same call.
        UpgradeFixture::write_template(program);
    }
};

Shared& Data()
{
    // One set of files serves both fixtures and the prompt test. Whoever changes something in it
    // has to restore it afterwards.
    static Shared shared;
    return shared;
}

std::string TidewellInProgram()
{
    return Data().program + "/tidewell.so";
}

// One project of one run: its folder, file and the scripted answers.
struct Env {
    // Arrange functions reach the project through this object. The folder, the backups and the
    // outside folder are neighbours under one base folder.
    std::string folder;
    std::string file;
    std::string backups; // an empty folder beside the project for backup zips
    std::string outside; // a folder for files that lie neither in the project nor in the program folder
    // Both pointers refer to objects of the running round and are not owned. A row may set
    // settings to null to load without application settings.
    Gui::QueuedPrompts* prompts = nullptr;
    AppSettings* settings = nullptr;

    // The helpers below rely on the project name "Quest", which MakeProject uses for every kind.
    std::string At(const std::string& name) const { return folder + "/" + name; }
    std::string Values() const { return At("Quest.values"); }
    std::string WorkRom() const { return At("Quest.work.nes"); }
};

// Old10 and Old970 are newly generated ROM projects in which only the version key is changed;
// OldNone is written by the upgrade fixture and stands for a project without a version.
enum class Kind { Rom, Asm, Old10, OldNone, Old970 };

enum class Changes {
    None,      // the project folder stays byte-identical
    ErrorFile, // only the failed upgrade's error file is added
    Upgraded,  // the upgrade the user agreed to stays
};

struct Row {
    using Arrange = std::function<void(Env&)>;
    using Check = std::function<void(const Env&, const CVarnholdProject&)>;
    // The defaults describe the plain case: a row that stops after its text expects no message
    // box, an unchanged project folder and no further check.
    Row(std::string name_, Kind kind_, Arrange arrange_, std::string stage_, std::string text_,
        std::vector<std::string> boxes_ = {}, Changes changes_ = Changes::None, Check check_ = {})
        : name(std::move(name_)),
          kind(kind_),
          arrange(std::move(arrange_)),
          stage(std::move(stage_)),
          text(std::move(text_)),
          boxes(std::move(boxes_)),
          changes(changes_),
          check(std::move(check_))
    {}

    std::string name;
    Kind kind;
    Arrange arrange;                // changes the project, queues the answers
    std::string stage;              // empty: the load succeeds
    std::string text;               // the whole reason after the stage ("$FOLDER" and the like filled in)
    std::vector<std::string> boxes; // the message boxes, in order
    Changes changes;
    Check check;
};

// Turns the marks of a row into the paths of the current round, for example "$BACKUPS/plain" into
// the round's backups folder plus "/plain". A mark not listed here, such as "$REFUSAL", passes
// through unchanged.
std::string Fill(std::string text, const Env& env)
{
    const std::pair<std::string, std::string> fills[] = {
        {"$FILE", env.file}, {"$FOLDER", env.folder}, {"$BACKUPS", env.backups}, {"$OUTSIDE", env.outside}};
    // The search goes on behind the inserted value, so a path that happened to contain the mark
    // would not be replaced again without end.
    for (const auto& [mark, value] : fills)
        for (auto at = text.find(mark); at != std::string::npos; at = text.find(mark, at + value.size()))
            text.replace(at, mark.size(), value);
    return text;
}

// Returns the path of the project file. The kinds differ only in what is on disk; the folder is
// always the one passed in and the name is always Quest.
std::string MakeProject(Kind kind, const std::string& folder)
{
    switch (kind) {
    case Kind::Rom: return Generated::MakeProject(Data().gen, folder, "Quest", false);
    case Kind::Asm: return Generated::MakeProject(Data().gen, folder, "Quest", true);
    case Kind::Old970:
    case Kind::Old10: {
        const std::string file = Generated::MakeProject(Data().gen, folder, "Quest", false);
        // Rewrites the version of a project that is otherwise current, which is enough to make the
        // loader ask for an upgrade.
        Ini::WriteString(file, "PROJECT", "version", kind == Kind::Old10 ? "10" : "970");
        return file;
    }
    case Kind::OldNone: UpgradeFixture::write_old_project(folder, -1); return folder + "/Quest.do1rom";
    }
    return {};
}

const char* const kAskUpgrade =
    "Are you sure you want to upgrade this project?\nBe sure to back it up before attemping to upgrade.";
const char* const kAskLibrary = "Assembly projects require an assembly DLL.\nIf you don't select one now, the project "
                                "can't be opened.\n\nSelect an assembly DLL now?";
const char* const kDeclined = "You declined to upgrade at this time.";
// Only the beginning of the question, since the rest depends on the library. The boxes are
// compared with it as a prefix.
const char* const kTrustQuestion = "The project asks to load the library\n";
// Kept as a constant because it has a second use: a row whose text equals it, with the mark not
// yet filled in, is also checked for a special line in the log.
const std::string kUnreadable =
    "An unknown exception was caught while loading the ROM buffer from'\n'$FOLDER/Quest.work.nes.";

// The table is built before any project folder exists. Paths are therefore written as marks, and
// everything that touches the disk sits in lambdas that run once the round's folders are there.
std::vector<Row> Rows()
{
    // The usual consent to an upgrade: OK to the question, then the folder for the backup. Answers
    // are used up in the order they are queued. Rows capture this lambda by copy, because they
    // outlive this function.
    const auto agree = [](Env& e) {
        e.prompts->AnswerMessageBox(IDOK);
        e.prompts->AnswerFolder(e.backups);
    };
    // Returns an arrange function that holds its own copy of the value, since it runs long after
    // the caller's string is gone.
    const auto setRomSize = [](const std::string& value) {
        return [value](Env& e) { Ini::WriteString(e.Values(), "ROM_SIZE", "value", value); };
    };
    std::vector<Row> rows;
    // The ROM must equal the working ROM byte for byte. For the text table it is enough that one
    // of the two entries looked at has a text.
    rows.push_back(
        {"RomProject", Kind::Rom, {}, "", "", {}, Changes::None, [](const Env& e, const CVarnholdProject& p) {
             EXPECT_EQ(p.ROM, TestSupport::ReadBytes(e.WorkRom()));
             EXPECT_EQ(p.ROMSize, 262160);
             EXPECT_EQ(p.ProjectTypeId, ProjectType::Rom);
             EXPECT_FALSE(p.StdTable[0x80].empty() && p.StdTable[0x8A].empty());
             EXPECT_EQ(p.Palettes[0][64], Gfx::Colorref(0xFF00FF));
         }});
    // The same ROM size as in the ROM project, and in addition the constants read from the
    // assembly folder and the library bound from the program folder.
    rows.push_back({"AsmProject", Kind::Asm, {}, "", "", {}, Changes::None, [](const Env&, const CVarnholdProject& p) {
                        EXPECT_EQ(p.ProjectTypeId, ProjectType::Asm);
                        EXPECT_EQ(p.ROM.size(), 262160u);
                        EXPECT_FALSE(p.VariablesAndConstants.empty());
                        EXPECT_EQ(p.AsmDllPath, TidewellInProgram());
                    }});

    // The upgrade.
    rows.push_back({"UpgradeDeclined",
                    Kind::Old970,
                    [](Env& e) { e.prompts->AnswerMessageBox(IDCANCEL); },
                    "upgrading the project",
                    kDeclined,
                    {kAskUpgrade}});
    rows.push_back({"NoVersionAsksAndTheFolderIsCancelled",
                    Kind::OldNone,
                    [](Env& e) {
                        // The user agrees to upgrade but gives no folder. Without a backup the
                        // upgrade must not start, so the folder has to stay as it was.
                        e.prompts->AnswerMessageBox(IDOK);
                        e.prompts->CancelFolder();
                    },
                    "backing up the project",
                    std::string(kDeclined) + "\nA backup must be created before upgrading.",
                    {kAskUpgrade}});
    rows.push_back({"AnExistingBackupIsNotReplaced",
                    Kind::Old10,
                    [agree](Env& e) {
                        // The version being upgraded from is part of the backup's name, which
                        // makes the clash easy to arrange. That the older file keeps its content
                        // is checked by the backups snapshot.
                        TestFolder::write_text(e.backups + "/Quest.v10..backup.zip", "an older backup");
                        agree(e);
                    },
                    "backing up the project",
                    "A file already exists at\n$BACKUPS/Quest.v10..backup.zip\nand is not replaced. Choose another "
                    "folder for the backup.",
                    {kAskUpgrade}});
    rows.push_back({"ABackupsTemporaryNameIsNotTaken",
                    Kind::Old10,
                    [agree](Env& e) {
                        // The backup is written under a temporary name first, so that name must be
                        // free as well, and a file of the user's found there is left alone.
                        TestFolder::write_text(e.backups + "/Quest.v10..backup.zip.tmp", "the user's own file");
                        agree(e);
                    },
                    "backing up the project",
                    "A file already exists at\n$BACKUPS/Quest.v10..backup.zip.tmp\nand is not replaced. Choose another "
                    "folder for the backup.",
                    {kAskUpgrade}});
    // Makes two rows. The empty string picks the project folder itself and gives a name ending in
    // "Itself"; "/asm" picks a folder inside it and gives "Below".
    for (const char* inside : {"", "/asm"})
        rows.push_back({std::string("ABackupInsideTheProjectIsRefused") + (*inside ? "Below" : "Itself"),
                        Kind::Old10,
                        [inside](Env& e) {
                            // A ROM project has no asm folder, so it is made here. It exists
                            // before the first snapshot is taken and so does not count as a change
                            // made by the load.
                            fs::create_directories(e.folder + inside);
                            e.prompts->AnswerMessageBox(IDOK);
                            e.prompts->AnswerFolder(e.folder + inside);
                        },
                        "backing up the project",
                        std::string("The backup can't be created at\n$FOLDER") + inside +
                            "/Quest.v10..backup.zip\nbecause that folder lies inside the project folder, so the "
                            "backup would hold itself. Choose a folder outside the project.",
                        {kAskUpgrade}});
    rows.push_back({"ABackupFolderThatIsAFile",
                    Kind::Old10,
                    [](Env& e) {
                        // The chosen "folder" runs through a plain file, so no backup can be
                        // created below it. The answer ends in a slash, yet the message shows the
                        // path with a single one.
                        TestFolder::write_text(e.backups + "/plain", "a file");
                        e.prompts->AnswerMessageBox(IDOK);
                        e.prompts->AnswerFolder(e.backups + "/plain/");
                    },
                    "backing up the project",
                    "Failed to create a backup at\n$BACKUPS/plain/Quest.v10..backup.zip.",
                    {kAskUpgrade}});
    // The backup is made before the upgrade is tried. When the upgrade then fails and the project
    // is unchanged, the backup has no use, and the comparison of the backups folder shows that it
    // was removed.
    rows.push_back({"AFailingUpgradeRemovesItsBackup",
                    Kind::Old970,
                    agree,
                    "upgrading the project",
                    "Unable to perform conversion from version 10 to 971\nThe project was left as it was.",
                    {kAskUpgrade}});
    rows.push_back({"AnAbortedUpgradeStepKeepsItsErrorFile",
                    Kind::OldNone,
                    [agree](Env& e) {
                        // Writes a different template into the shared program folder so that the
                        // upgrade stops with a question of its own. The fixture restores the usual
                        // template afterwards.
                        UpgradeFixture::write_template(Data().program, {{"bridgescene"}});
                        agree(e);
                        // Has to be queued after agree, because this question comes only when the
                        // upgrade was accepted and the backup folder was chosen.
                        e.prompts->AnswerMessageBox(IDCANCEL); // the upgrade step's own question
                    },
                    "upgrading the project",
                    "You chose to abort the upgrade.\nErrors were written to the project folder file "
                    "'Quest.upgrade-err.txt'.\nThe project was left as it was.\nThe upgrade's errors are in "
                    "$FOLDER/Quest.upgrade-err.txt.",
                    {kAskUpgrade, "$UPGRADE-QUESTION"},
                    Changes::ErrorFile});
    rows.push_back({"AGoodUpgradeKeepsItsBackup",
                    Kind::Old10,
                    agree,
                    "",
                    "",
                    {kAskUpgrade},
                    Changes::Upgraded,
                    [](const Env& e, const CVarnholdProject& p) {
                        // The version is read from the file, not from the project object, so this
                        // shows the upgrade on disk.
                        EXPECT_EQ(CVarnholdProject::ReadProjectVersion(e.file), 971);
                        EXPECT_EQ(p.ROM.size(), 262160u);
                    }});
    rows.push_back({"AStageFailingAfterAGoodUpgrade",
                    Kind::Old10,
                    [agree](Env& e) {
                        // The palette is removed before the load starts, but it is missed only
                        // when the upgraded project is read. By then the upgrade is complete, so
                        // it stays and the message points to the backup.
                        fs::remove(e.At("Quest.pal"));
                        agree(e);
                    },
                    "reading the project file",
                    "Can't find 'nespal' file '$FOLDER/Quest.pal'\n",
                    {kAskUpgrade},
                    Changes::Upgraded});

    // The assembly library.
    rows.push_back({"AMissingLibraryIsReplacedByAValidPick",
                    Kind::Asm,
                    [](Env& e) {
                        // Names a file that does not exist. The loader then goes round twice: the
                        // cancelled file dialog counts as no file and brings the same two boxes
                        // again, and the second pick is accepted.
                        Ini::WriteString(e.file, "REF", "asmdll", "*PRJ*/gone.so");
                        e.prompts->AnswerMessageBox(IDOK); // no file
                        e.prompts->AnswerMessageBox(IDOK); // select one
                        e.prompts->CancelFile();           // no pick: no file, asked again
                        e.prompts->AnswerMessageBox(IDOK);
                        e.prompts->AnswerMessageBox(IDOK);
                        e.prompts->AnswerFile(TidewellInProgram());
                    },
                    "",
                    "",
                    {"No file found at the selected DLL path.", kAskLibrary, "No file found at the selected DLL path.",
                     kAskLibrary},
                    Changes::Upgraded /* the pick is written */,
                    [](const Env& e, const CVarnholdProject& p) {
                        EXPECT_EQ(p.AsmDllPath, TidewellInProgram());
                        EXPECT_EQ(Ini::ReadString(e.file, "REF", "asmdll", ""), "*APP*/tidewell.so");
                    }});
    rows.push_back({"AValidPickIsNotWrittenWhenALaterStageFails",
                    Kind::Asm,
                    [](Env& e) {
                        // The pick is valid, but the constants cannot be read afterwards. The new
                        // reference must be written only after the whole load has worked, which
                        // the unchanged project folder shows.
                        Ini::WriteString(e.file, "REF", "asmdll", "*PRJ*/gone.so");
                        fs::remove(e.At("asm/variables.inc"));
                        e.prompts->AnswerMessageBox(IDOK);
                        e.prompts->AnswerMessageBox(IDOK);
                        e.prompts->AnswerFile(TidewellInProgram());
                    },
                    "loading variables and constants",
                    "Failed to load variables and constants.",
                    {"No file found at the selected DLL path.", kAskLibrary}});
    rows.push_back({"ALibraryWithoutTheExportsThenCancel",
                    Kind::Asm,
                    [](Env& e) {
                        // This library lies outside the program folder, so the question of trust
                        // comes first. Trusting it only allows it to be loaded; without the
                        // exports it is still turned down.
                        Ini::WriteString(e.file, "REF", "asmdll", FAKE_ASMDLL_NOGET);
                        e.prompts->AnswerMessageBox(IDYES); // trust it
                        e.prompts->AnswerMessageBox(IDOK);  // not recognized
                        e.prompts->AnswerMessageBox(IDCANCEL);
                    },
                    "binding the assembly library",
                    "Can't load an assembly project without an assembly DLL",
                    {kTrustQuestion, "The selected file is not recognized as an DO1 assembly DLL.", kAskLibrary}});
    rows.push_back({"AnUntrustedLibraryDeclinedIsRefusedWithItsReason",
                    Kind::Asm,
                    [](Env& e) {
                        // The same library as the program's own, but in another folder. So the
                        // place decides here, not the content, and picking it again brings the
                        // refusal without a second question.
                        fs::create_directories(e.outside);
                        fs::copy_file(TIDEWELL_SO, e.outside + "/tidewell.so");
                        Ini::WriteString(e.file, "REF", "asmdll", e.outside + "/tidewell.so");
                        e.prompts->AnswerMessageBox(IDNO); // not trusted
                        e.prompts->AnswerMessageBox(IDOK); // the refusal
                        e.prompts->AnswerMessageBox(IDOK);
                        e.prompts->AnswerFile(e.outside + "/tidewell.so"); // remembered: no second question
                        e.prompts->AnswerMessageBox(IDOK);
                        e.prompts->AnswerMessageBox(IDCANCEL);
                    },
                    "binding the assembly library",
                    "Can't load an assembly project without an assembly DLL",
                    {kTrustQuestion, "$REFUSAL", kAskLibrary, "$REFUSAL", kAskLibrary}});
    // The test hands this null pointer to the project. The load must end with a message at the
    // library stage and without asking anything.
    rows.push_back({"WithoutApplicationSettings", Kind::Asm, [](Env& e) { e.settings = nullptr; },
                    "binding the assembly library", "Project can't check Asm Warning without access to App settings."});

    // ROM size and image.
    rows.push_back({"NoRomSize", Kind::Rom, [](Env& e) { Ini::DeleteSection(e.Values(), "ROM_SIZE"); },
                    "reading the ROM size", "Could not read ROM_SIZE value, can't initialize ROM buffer."});
    // An entry that is there but empty counts as zero and has its own message, different from the
    // one for a missing section.
    rows.push_back({"AnEmptyRomSize", Kind::Rom, setRomSize(""), "reading the ROM size", "ROM_SIZE cannot be zero."});
    // The message repeats the value as it is written in the file, not the converted number.
    rows.push_back({"ANegativeRomSize", Kind::Rom, setRomSize("-0x5"), "reading the ROM size",
                    "ROM_SIZE -0x5 is not a usable ROM size: it must lie between 1 and 16777216 bytes, can't "
                    "initialize ROM buffer."});
    // 0x1100000 is 17825792, which is 17 MiB and above the limit of 16777216. An assembly project
    // is used here, so the limit is shown to hold for both kinds.
    rows.push_back({"ARomSizeOver16MiB", Kind::Asm, setRomSize("0x1100000"), "reading the ROM size",
                    "ROM_SIZE 0x1100000 is not a usable ROM size: it must lie between 1 and 16777216 bytes, can't "
                    "initialize ROM buffer."});
    rows.push_back(
        {"NoWorkingRom", Kind::Rom, [](Env& e) { fs::remove(e.WorkRom()); }, "reading the ROM image", kUnreadable});
    rows.push_back({"AWorkingRomThatIsAFolder", Kind::Rom,
                    [](Env& e) {
                        // Replaces the ROM with a folder that has something in it. The name
                        // exists, so checking for existence alone would not notice that there is
                        // no image to read.
                        fs::remove(e.WorkRom());
                        fs::create_directories(e.WorkRom() + "/inside");
                        TestFolder::write_text(e.WorkRom() + "/inside/x", "x");
                    },
                    "reading the ROM image", kUnreadable});
    // Grows the file to 17 * 1024 * 1024 = 17825792 bytes, the number in the message. The size is
    // judged before the content is read.
    rows.push_back({"AWorkingRomOver16MiB", Kind::Rom, [](Env& e) { fs::resize_file(e.WorkRom(), 17u * 1024 * 1024); },
                    "reading the ROM image",
                    "The working ROM $FOLDER/Quest.work.nes holds 17825792 bytes, more than the 16777216 bytes a ROM "
                    "image may have; it was not read."});

    // The rest.
    rows.push_back({"NoConstantsInclude", Kind::Asm, [](Env& e) { fs::remove(e.At("asm/constants.inc")); },
                    "loading variables and constants", "Failed to load variables and constants."});
    // The same message as in the upgrade row above, here without the added paragraph about the
    // backup, because nothing was upgraded.
    rows.push_back({"NoPalette", Kind::Rom, [](Env& e) { fs::remove(e.At("Quest.pal")); }, "reading the project file",
                    "Can't find 'nespal' file '$FOLDER/Quest.pal'\n"});
    rows.push_back({"AFilesEntryLeadingOutOfTheProject", Kind::Rom,
                    [](Env& e) {
                        fs::create_directories(e.outside);
                        fs::copy_file(e.Values(), e.outside + "/Quest.values");
                        // The entry "Escape.values" looks like a plain name inside the project,
                        // but the link leads to the folder beside it. Looking at the text of the
                        // entry alone would not reveal that.
                        fs::create_symlink(e.outside + "/Quest.values", e.At("Escape.values"));
                        Ini::WriteString(e.file, "FILES", "values", "Escape.values");
                    },
                    "reading the project file",
                    "The project file's FILES entry 'values' ('Escape.values') leads outside the project folder "
                    "$FOLDER and is refused.\n"});
    return rows;
}

void PrintTo(const Row& row, std::ostream* os)
{
    *os << row.name;
}

class Loader : public ::testing::TestWithParam<Row> {
protected:
    void SetUp() override
    {
        Data();
        // With the program path in the shared folder, the tidewell.so there counts as the
        // program's own library and binds without a question, and the upgrade finds its template.
        Os::SetProgramPath(Data().program + "/Tolvane");
    }
    void TearDown() override
    {
        // Runs after every row, whether or not the row changed the template, so the rows do not
        // depend on their order.
        UpgradeFixture::write_template(Data().program);
        Os::SetProgramPath("");
    }
    TestFolder::Scratch dir{"load"};
};

TEST_P(Loader, LoadsWholeOrNotAtAll)
{
    const Row& row = GetParam();
    // Each row is run twice from the start, once without and once with a progress sink. Each round
    // has its own base folder, project and answers, because the first one may have upgraded the
    // project or used up the queue.
    for (const bool withSink : {false, true}) {
        SCOPED_TRACE(withSink ? "with a progress sink" : "without a progress sink");
        Env env;
        const std::string base = dir / (withSink ? "sink" : "plain");
        env.folder = base + "/Quest";
        env.backups = base + "/backups";
        env.outside = base + "/elsewhere";
        fs::create_directories(env.backups);
        env.file = MakeProject(row.kind, env.folder);

        AppSettings settings(base + "/unused.appsettings");
        env.settings = &settings;
        Gui::ScriptedUi ui([](const std::string& m) { ADD_FAILURE() << m; });
        env.prompts = &ui.Prompts();
        // Connects the questions of the project layer with the scripted prompts for the length of
        // this round. It is declared after ui and settings, so it is destroyed before them.
        PromptHandlers handlers(&settings);
        if (row.arrange)
            row.arrange(env);
        // Taken after the row has arranged its changes, so the snapshots hold the state the load
        // starts from, and a file removed on purpose is not reported as a loss.
        const auto before = TestFolder::snapshot(env.folder);
        const auto backupsBefore = TestFolder::snapshot(env.backups);

        CVarnholdProject project;
        // Uses the pointer from env and not the local object, because a row may have set it to
        // null.
        project.ApplicationSettings = env.settings;
        RecordingSink sink;
        testing::internal::CaptureStderr();
        const pair_result<std::string> result = ProjectLoader::Load(project, env.file, withSink ? &sink : nullptr);
        const std::string log = testing::internal::GetCapturedStderr();

        // The boxes shown, in order.
        std::vector<std::string> boxes = ui.Prompts().MessageTexts();
        // Stops the round when the counts differ, since the loop below uses one index for both
        // lists.
        ASSERT_EQ(boxes.size(), row.boxes.size()) << ::testing::PrintToString(boxes);
        for (std::size_t i = 0; i < boxes.size(); ++i) {
            // Three kinds of expected text need a looser comparison: the question of trust and the
            // upgrade's own question by their beginning, the refusal by a part in its middle. All
            // other boxes must match exactly.
            const std::string expected = Fill(row.boxes[i], env);
            if (expected == kTrustQuestion || expected == "$UPGRADE-QUESTION") {
                EXPECT_EQ(boxes[i].rfind(expected == kTrustQuestion ? kTrustQuestion : "Encounted ", 0), 0u)
                    << boxes[i];
            } else if (expected == "$REFUSAL") {
                EXPECT_NE(boxes[i].find("' lies outside the program folder and was not allowed to load"),
                          std::string::npos)
                    << boxes[i];
            } else {
                EXPECT_EQ(boxes[i], expected);
            }
        }

        if (withSink) {
            ASSERT_GE(sink.calls.size(), 3u);
            EXPECT_EQ(sink.calls[0], "range 1");
            EXPECT_EQ(sink.calls[1], "status Upgrading Project...");
            EXPECT_EQ(sink.calls[2], "step");
            // The totals are compared only after a success. A failed load stops in the middle and
            // may have announced steps it never reached.
            if (result.first) {
                EXPECT_EQ(sink.range, sink.steps) << "every step added has been taken";
            }
        }

        // Nothing is zipped but by an upgrade that stays; what was there stays as it was.
        auto backups = TestFolder::snapshot(env.backups);
        // Both conditions are needed. For an assembly row, Changes::Upgraded only says that the
        // picked library was written to the project file, and no backup belongs to that.
        if (row.changes == Changes::Upgraded && row.kind == Kind::Old10) {
            ASSERT_TRUE(TestFolder::exists(env.backups + "/Quest.v10..backup.zip"));
            // Opens the backup and compares the project file inside with the snapshot from before
            // the load, so a backup made after the version was changed would be noticed.
            const std::string old = Io::ExtractToTemp(env.backups + "/Quest.v10..backup.zip", "Quest.do1rom");
            ASSERT_FALSE(old.empty());
            EXPECT_EQ(ReadFile(old), before.at("Quest.do1rom")) << "the backup holds the project as it was";
            // With the expected backup taken out, the rest of the folder must equal the earlier
            // state. That covers leftover temporary files and backups of failed upgrades.
            backups.erase("Quest.v10..backup.zip");
        }
        EXPECT_EQ(backups, backupsBefore);

        // The prompts' places and flags.
        for (const Gui::QueuedPrompts::Record& r : ui.Prompts().Log()) {
            if (r.kind == Gui::QueuedPrompts::Kind::Folder) {
                EXPECT_EQ(r.text, "Select a folder to hold the project backup file");
                // The dialog starts in the folder that holds the project, not in the project
                // itself, where a backup would be refused.
                EXPECT_EQ(r.initial, base);
            } else if (r.kind == Gui::QueuedPrompts::Kind::File) {
                EXPECT_EQ(r.initial, Data().program);
            } else if (r.text == kAskUpgrade) {
                // MB_DEFBUTTON2 makes Cancel the default button, so pressing Enter without reading
                // does not start an upgrade. The question of trust uses the same flag to default
                // to No.
                EXPECT_EQ(r.flags, MB_OKCANCEL | MB_DEFBUTTON2);
            } else if (r.text == kAskLibrary) {
                EXPECT_EQ(r.flags, MB_OKCANCEL | MB_ICONERROR);
            } else if (r.text.rfind(kTrustQuestion, 0) == 0) {
                EXPECT_EQ(r.flags, MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2);
            } else if (r.text.rfind("Encounted ", 0) == 0) {
                EXPECT_EQ(r.flags, MB_OKCANCEL | MB_ICONERROR | MB_DEFBUTTON2);
            } else {
                EXPECT_EQ(r.flags, MB_OK) << r.text;
            }
        }

        if (row.stage.empty()) {
            EXPECT_TRUE(result.first) << result.second;
            EXPECT_EQ(result.second, "");
            // A successful load keeps the path it was given, while a failed one leaves it empty,
            // as checked further down.
            EXPECT_EQ(project.ProjectPath, env.file);
            EXPECT_EQ(project.ApplicationSettings, &settings);
            if (row.check)
                row.check(env, project);
            auto after = TestFolder::snapshot(env.folder);
            if (row.changes == Changes::Upgraded && row.kind == Kind::Asm)
                after.erase("Quest.do1asm"); // the picked library, and nothing else
            // An upgraded ROM project is left out of this comparison because the upgrade changes
            // its files. With an assembly project everything is compared except, after a pick, the
            // project file that now holds the new reference.
            if (row.changes == Changes::None || row.kind == Kind::Asm) {
                auto expected = before;
                if (row.changes == Changes::Upgraded)
                    expected.erase("Quest.do1asm");
                EXPECT_EQ(after, expected);
            }
            continue;
        }

        ASSERT_FALSE(result.first);
        // The message is put together in full and compared as a whole: the project file, the
        // stage, then the reason on a new line.
        std::string expected =
            "Unable to load the project " + env.file + " while " + row.stage + ":\n" + Fill(row.text, env);
        if (row.changes == Changes::Upgraded)
            expected += "\n\nThe project had been upgraded before this failure. The upgraded files stay; the backup " +
                        env.backups + "/Quest.v10..backup.zip holds the project as it was.";
        EXPECT_EQ(result.second, expected);
        EXPECT_NE(log.find(expected), std::string::npos) << "the failure is logged";
        // Compares the row's text before the marks are filled in, which picks out the rows that
        // use the shared constant. For these the log also has to name the ROM file.
        if (row.text == kUnreadable) {
            EXPECT_NE(log.find("ProjectLoader::Load - ERROR! Unknown exception caught while trying to load ROM "
                               "buffer (file " +
                               env.WorkRom() + "."),
                      std::string::npos)
                << log;
        }

        // Nothing of the failed load is left.
        EXPECT_EQ(project.ApplicationSettings, env.settings);
        // From here on each field is compared with the value it has in a new project object. Only
        // the settings pointer survives a failure, since the caller had set it.
        EXPECT_EQ(project.ProjectPath, "");
        EXPECT_EQ(project.ProjectTypeId, ProjectType::Unset);
        EXPECT_TRUE(project.ROM.empty());
        EXPECT_EQ(project.ROMSize, 0);
        EXPECT_TRUE(project.VariablesAndConstants.empty());
        EXPECT_EQ(project.AsmDllPath, "");
        EXPECT_EQ(project.StdTable[0x80], "");
        EXPECT_EQ(project.Palettes[0][0], Gfx::Colorref(0));

        auto after = TestFolder::snapshot(env.folder);
        if (row.changes == Changes::ErrorFile) {
            // erase returns how many entries it removed, so this both requires the error file and
            // takes it out before the comparison below.
            EXPECT_EQ(after.erase("Quest.upgrade-err.txt"), 1u);
        }
        if (row.changes == Changes::Upgraded) {
            // The folder has changed for good in this case, so only the new version is checked,
            // which shows that the upgrade was not rolled back.
            EXPECT_EQ(CVarnholdProject::ReadProjectVersion(env.file), 971);
        } else {
            EXPECT_EQ(after, before);
        }
    }
}

// The row names become part of the test names, which is why they consist of letters and digits
// only.
INSTANTIATE_TEST_SUITE_P(Rows, Loader, ::testing::ValuesIn(Rows()),
                         [](const ::testing::TestParamInfo<Row>& p) { return p.param.name; });

// A project of one test with the program's prompt handlers answering from the queue.
class Project : public ::testing::Test {
protected:
    void SetUp() override
    {
        Data();
        Os::SetProgramPath(Data().program + "/Tolvane");
        project.ApplicationSettings = &settings;
    }
    void TearDown() override { Os::SetProgramPath(""); }

    std::string Make(bool assembly) { return Generated::MakeProject(Data().gen, dir / "Quest", "Quest", assembly); }
    // Loads without a progress sink. A test may pass a project object of its own in place of the
    // fixture's.
    pair_result<std::string> Load(CVarnholdProject& p, const std::string& file)
    {
        return ProjectLoader::Load(p, file, nullptr);
    }

    // The order of these members matters: settings needs the folder, handlers needs ui and
    // settings, and all of them are destroyed in reverse, so the handlers go before the prompts
    // they show through.
    TestFolder::Scratch dir{"project"};
    AppSettings settings{dir / "unused.appsettings"};
    Gui::ScriptedUi ui{[](const std::string& m) { ADD_FAILURE() << m; }};
    PromptHandlers handlers{&settings};
    CVarnholdProject project;
};

// Enforcement, the warning and the project's suppress flag, on a library whose version the
// assembly folder's marker does not name.
TEST_F(Project, LibraryChecksFollowTheSettings)
{
    const std::string file = Make(true);
    ASSERT_TRUE(project.LoadProject(file).first);
    const std::string library = TidewellInProgram();
    const std::string marker = project.GetContentFolder() + "/quarn-annotated.asmtype";
    // Taken while the folder still fits the library, to show that the mismatch below comes from
    // the changed marker alone. Its text is used again at the end of the test.
    const pair_result<std::string> compatible = CheckAsmFolderCompatibility(project.GetContentFolder(), library);
    ASSERT_TRUE(compatible.first) << compatible.second;
    // Gives the assembly folder a version the library does not match. The message this produces,
    // kept in m, is the core of all the texts expected below.
    Ini::WriteString(marker, "ASMTYPE", "ver", "0.0.1.0");
    const pair_result<std::string> mismatch = CheckAsmFolderCompatibility(project.GetContentFolder(), library);
    ASSERT_FALSE(mismatch.first);
    const std::string m = mismatch.second;
    const std::string refused = "Can't use the selected assembly:\n" + m + ".";
    const std::string loadWarning = "Warning:\n" + m +
                                    "\n\nYou can suppress this warning either app-wide (App Settings)\nor "
                                    "per-project (Project Settings).";
    // The check for the settings dialog words its warning a little differently from the load, with
    // a full stop after the message and other spacing. Both are compared exactly, so one cannot be
    // used for the other.
    const std::string settingsWarning = "Warning:\n" + m +
                                        ".\n\nYou can suppress this warning either app - wide(App Settings)\nor per "
                                        "- project(Project Settings).";
    // The fields valid and box describe ValidateAsmDll, which a load uses and which may show a
    // box; checked and checkText describe CheckAsmDll, which only returns its finding.
    struct Case {
        const char* name;
        bool enforce, warn, suppress;
        bool valid;
        std::string box; // empty: none
        bool checked;
        std::string checkText;
    };
    // Enforcing wins over everything, including the project's suppress flag. That flag only
    // removes the box; the settings check still returns the warning. With both settings off the
    // load accepts the library silently, while the settings check reports the bare mismatch as a
    // failure.
    const Case cases[] = {
        {"both off", false, false, false, true, "", false, m},
        {"warn", false, true, false, true, loadWarning, true, settingsWarning},
        {"warn, suppressed by the project", false, true, true, true, "", true, settingsWarning},
        {"enforce", true, false, false, false, refused, false, refused},
        {"enforce over a suppressed warning", true, true, true, false, refused, false, refused},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        settings.EnforceAssemblyDllCompatibility = c.enforce;
        settings.WarnAssemblyDllCompatibility = c.warn;
        project.SuppressWarnOnAssemblyMismatch = c.suppress;
        // The list of shown texts keeps growing over the cases, so each case compares with the
        // count it started from.
        const std::size_t shown = ui.Prompts().MessageTexts().size();
        // An answer is queued only where a box is due, so that none is left over for the next
        // case.
        if (!c.box.empty())
            ui.Prompts().AnswerMessageBox(IDOK);
        EXPECT_EQ(ProjectLoader::ValidateAsmDll(project, library), c.valid);
        const auto texts = ui.Prompts().MessageTexts();
        ASSERT_EQ(texts.size(), shown + (c.box.empty() ? 0 : 1));
        if (!c.box.empty()) {
            EXPECT_EQ(texts.back(), c.box);
        }
        const pair_result<std::string> checked = ProjectLoader::CheckAsmDll(project, library);
        EXPECT_EQ(checked.first, c.checked);
        EXPECT_EQ(checked.second, c.checkText);
        EXPECT_EQ(ui.Prompts().MessageTexts().size(), texts.size()) << "the settings check shows nothing";
    }

    // A library of the folder's own version passes every check without a word.
    Generated::WriteFile(marker, ReadFile(Data().gen + "/asm/quarn-annotated.asmtype"));
    // Uses the strictest setting, so passing here means the library really fits and was not merely
    // let through.
    settings.EnforceAssemblyDllCompatibility = true;
    EXPECT_TRUE(ProjectLoader::ValidateAsmDll(project, library));
    const pair_result<std::string> passed = ProjectLoader::CheckAsmDll(project, library);
    EXPECT_TRUE(passed.first);
    EXPECT_EQ(passed.second, compatible.second);
}

// With both settings off a load takes any library with the three exports, which the settings
// dialog's check still refuses when it does not fit the folder.
TEST_F(Project, WithBothSettingsOffAnyLibraryWithTheExportsLoads)
{
    const std::string file = Make(true);
    Ini::WriteString(file, "REF", "asmdll", FAKE_ASMDLL);
    settings.EnforceAssemblyDllCompatibility = false;
    settings.WarnAssemblyDllCompatibility = false;
    // One answer for the whole test: the two calls after the load meet the same library again and
    // must not repeat the question, as the count at the end shows.
    ui.Prompts().AnswerMessageBox(IDYES); // trust the stand-in once
    ASSERT_TRUE(project.LoadProject(file).first);
    EXPECT_TRUE(ProjectLoader::ValidateAsmDll(project, FAKE_ASMDLL));
    const pair_result<std::string> checked = ProjectLoader::CheckAsmDll(project, FAKE_ASMDLL);
    EXPECT_FALSE(checked.first);
    EXPECT_FALSE(checked.second.empty());
    EXPECT_EQ(ui.Prompts().MessageTexts().size(), 1u) << "only the trust question";
}

TEST_F(Project, ViewSettingsSurviveAReopen)
{
    const std::string file = Make(false);
    ASSERT_TRUE(Load(project, file).first);
    // A project file without SETTINGS opens with the defaults.
    EXPECT_FALSE(Ini::SectionExists(file, "SETTINGS"));
    // The file has no SETTINGS section, so these values can only be the project's own defaults.
    EXPECT_EQ(project.TintVariant, 32);
    EXPECT_FALSE(project.ShowLastClick);
    for (std::size_t i = 0; i < CVarnholdProject::TEXTVIEW_COUNT; ++i)
        EXPECT_EQ(project.TextViewInDTE.at(i), CVarnholdProject::DefaultTextViewInDTE(i)) << i;
    EXPECT_EQ(project.SmartTools, CVarnholdProject::DefaultSmartTools());

    project.ShowLastClick = true;
    project.TintVariant = 20;
    // Two of the views are switched to the opposite of their defaults and the others stay, so a
    // value saved at the wrong index would be noticed when the whole lists are compared.
    project.TextViewInDTE[0] = !project.TextViewInDTE[0];
    project.TextViewInDTE[5] = !project.TextViewInDTE[5];
    project.TintTiles[3] = 7;
    ASSERT_TRUE(ProjectLoader::Save(project));
    EXPECT_TRUE(ui.Prompts().MessageTexts().empty());

    // A new object starts from the defaults, so the values found in it below must have come from
    // the file.
    CVarnholdProject reopened;
    reopened.ApplicationSettings = &settings;
    ASSERT_TRUE(ProjectLoader::Load(&reopened, file, nullptr).first);
    // The variant that takes a pointer must answer a null project with a failure.
    EXPECT_FALSE(ProjectLoader::Load(nullptr, file, nullptr).first);
    EXPECT_TRUE(reopened.ShowLastClick);
    EXPECT_EQ(reopened.TintVariant, 20);
    EXPECT_EQ(reopened.TextViewInDTE, project.TextViewInDTE);
    EXPECT_EQ(reopened.TintTiles[3], 7);
    // The tints are built from the saved variant.
    CVarnholdProject tinted;
    // Builds the expected tints without the loader, from the same values file, the same base
    // palette and variant 20. The reopened project must then agree with this one.
    tinted.ValuesPath = reopened.ValuesPath;
    tinted.Palettes[0] = project.Palettes[0];
    tinted.TintVariant = 20;
    tinted.BuildTintPalettes();
    // Palette 0 is the base and is the same in both projects. Palette 1 must differ, because the
    // first project still holds the tints built for its original variant when it was loaded.
    EXPECT_EQ(reopened.Palettes[0], project.Palettes[0]);
    EXPECT_NE(reopened.Palettes[1], project.Palettes[1]);
    for (std::size_t k = 1; k < CVarnholdProject::PALETTE_COUNT; ++k)
        for (std::size_t i = 0; i < 64; ++i)
            EXPECT_EQ(reopened.Palettes[k][i], tinted.Palettes[k][i]) << k << " " << i;
}

// A project object that held another project keeps nothing of it but the settings pointer.
TEST_F(Project, ALoadStartsFromAnEmptyProject)
{
    // The assembly project goes first because it fills what a ROM project leaves empty: the
    // constants and the library path. Anything not cleared would still be there after the second
    // load.
    const std::string assembly = Make(true);
    ASSERT_TRUE(Load(project, assembly).first);
    ASSERT_FALSE(project.VariablesAndConstants.empty());
    const std::string rom = Generated::MakeProject(Data().gen, dir / "Other", "Other", false);
    ASSERT_TRUE(Load(project, rom).first);
    EXPECT_TRUE(project.VariablesAndConstants.empty());
    EXPECT_EQ(project.AsmDllPath, "");
    EXPECT_EQ(project.ProjectTypeId, ProjectType::Rom);
    EXPECT_EQ(project.ApplicationSettings, &settings);
}

TEST_F(Project, SavingARead_onlyProjectFileReportsAndFails)
{
    const std::string file = Make(false);
    ASSERT_TRUE(Load(project, file).first);
    // Locked only after the load, so that the load works normally and just the later writes are
    // refused.
    ASSERT_TRUE(Os::SetReadOnly(file));
    const std::string before = ReadFile(file);

    // The view settings cannot be written: the references were (they had not changed).
    project.ShowLastClick = true;
    ui.Prompts().AnswerMessageBox(IDOK);
    EXPECT_FALSE(ProjectLoader::Save(project));
    ASSERT_EQ(ui.Prompts().MessageTexts().size(), 1u);
    // Checks the beginning only, since the message goes on with the name of the entry that could
    // not be written.
    EXPECT_EQ(ui.Prompts().MessageTexts()[0].rfind("Failed to save project:\nUnable to write SETTINGS entry ", 0), 0u)
        << ui.Prompts().MessageTexts()[0];

    // A reference that cannot be written stops the save before the settings.
    project.PublishPath = dir / "Quest/Other.nes";
    ui.Prompts().AnswerMessageBox(IDOK);
    EXPECT_FALSE(ProjectLoader::Save(project));
    EXPECT_EQ(ui.Prompts().MessageTexts().back(), "Failed to save project:\nFailed to save ref paths.\n");
    // Neither of the two failed saves may have changed the file, not even in part.
    EXPECT_EQ(ReadFile(file), before);
    // Takes the lock off again so that it does not get in the way when the scratch folder is
    // cleared.
    Os::ClearReadOnly(file);
}

TEST_F(Project, ImportDatSavesOnlyAWholeImport)
{
    const std::string file = Make(false);
    const std::string dat = dir / "old.dat";
    const std::string before = ReadFile(file);

    // A short file is refused before anything is read; the view settings as loaded (defaults:
    // the file has no SETTINGS) are not written either.
    DatFixture::write_file(dat, DatFixture::make_dat({"VRH1", -1}));
    // The import loads the project itself and takes only the two paths, so its result can be
    // judged from the files alone.
    const pair_result<std::string> shortDat = ProjectLoader::ImportDat(file, dat);
    EXPECT_FALSE(shortDat.first);
    EXPECT_EQ(shortDat.second.rfind("Expected the DAT file to have as least ", 0), 0u) << shortDat.second;
    EXPECT_EQ(ReadFile(file), before);

    // Without a strings file the project cannot be read for the import: nothing is saved.
    DatFixture::write_file(dat, DatFixture::make_dat());
    const std::string strings = dir / "Quest/Quest.strings";
    fs::remove(strings);
    EXPECT_FALSE(ProjectLoader::ImportDat(file, dat).first);
    EXPECT_EQ(ReadFile(file), before);

    // An empty strings file is enough for the project to be read. The shop label found at the end
    // must therefore have come from the DAT file.
    Generated::WriteFile(strings, "");
    const pair_result<std::string> imported = ProjectLoader::ImportDat(file, dat);
    ASSERT_TRUE(imported.first) << imported.second;
    EXPECT_EQ(imported.second, "");
    // The import has two targets, and both are checked: the view settings go to the project file,
    // the labels to the strings file.
    EXPECT_EQ(Ini::ReadString(file, "SETTINGS", "TintVariant", ""), std::to_string(DatFixture::kTintVariant));
    EXPECT_FALSE(Ini::ReadString(strings, "SHOPLABELS", "0", "").empty());
}

TEST(PromptHandlersTest, TheProjectLayersQuestionsShowThroughThePromptsForTheirLifeOnly)
{
    Gui::ScriptedUi ui([](const std::string& m) { ADD_FAILURE() << m; });
    {
        // Created in a block of its own, because its end is part of the test. No settings are
        // needed for the questions asked here.
        PromptHandlers handlers(nullptr);
        struct Case {
            UpgradePrompt::Kind kind;
            unsigned flags;
            int answer;
            bool ok;
        };
        // Each kind of question has its own buttons and icon. OK gives true and Cancel gives
        // false; the error question is asked with both answers and has Cancel as its default
        // button.
        const Case cases[] = {
            {UpgradePrompt::Kind::Information, MB_OK, IDOK, true},
            {UpgradePrompt::Kind::ErrorOkCancel, MB_OKCANCEL | MB_ICONERROR | MB_DEFBUTTON2, IDCANCEL, false},
            {UpgradePrompt::Kind::ErrorOkCancel, MB_OKCANCEL | MB_ICONERROR | MB_DEFBUTTON2, IDOK, true},
            {UpgradePrompt::Kind::QuestionOkCancel, MB_OKCANCEL | MB_ICONQUESTION, IDOK, true},
        };
        for (const Case& c : cases) {
            ui.Prompts().AnswerMessageBox(c.answer);
            EXPECT_EQ(UpgradePrompt::Ask(c.kind, "question"), c.ok);
            EXPECT_EQ(ui.Prompts().Log().back().flags, c.flags);
        }

        // A failed library call is reported in an OK box.
        Os::SetProgramPath(Data().program + "/Tolvane");
        CVarnholdProject owner;
        // Loaded from the program's own folder, so no question of trust comes up and one answer
        // for the failure box is enough.
        const LibraryHandle library(TidewellInProgram());
        const asmdll_impl::AsmDllModule module(library, owner);
        ui.Prompts().AnswerMessageBox(IDOK);
        testing::internal::CaptureStderr();
        // Reports a failure without calling the library: code 6 and the operation name are passed
        // in and must appear in the text of the box.
        module.ReportFailure(6, "asmtorom", "in the library");
        testing::internal::GetCapturedStderr();
        EXPECT_EQ(ui.Prompts().Log().back().flags, MB_OK);
        EXPECT_NE(ui.Prompts().Log().back().text.find("Operation 'asmtorom' failed with return code 6"),
                  std::string::npos);
        Os::SetProgramPath("");
    }
    // Gone with the object: the defaults answer again, and nothing is shown.
    testing::internal::CaptureStderr();
    // No answer is queued here. With the handlers gone an OK or Cancel question counts as
    // cancelled.
    EXPECT_FALSE(UpgradePrompt::Ask(UpgradePrompt::Kind::ErrorOkCancel, "unseen"));
    testing::internal::GetCapturedStderr();
    // Five is the four questions from the table plus the box for the failed library call, so the
    // last question was not shown.
    EXPECT_EQ(ui.Prompts().MessageTexts().size(), 5u);
}

} // namespace
