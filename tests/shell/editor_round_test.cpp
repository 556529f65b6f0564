// A user's whole round, in process through the application object: from the welcome dialog to a new
// ROM project made from the generated game.nes and a new assembly project made from the generated
// prototype archive, through every editor button of the main dialog. First each editor is opened
// and saved without an edit: no file changes. Then each makes its edit case of the generator's e2e
// manifest through its controls: the ROM project's working ROM, and the ROM the program's Compile
// builds from the assembly project with ca65/ld65, equal the generated ROM with every case's bytes.
#include "tests/shell/editor_round.h"

#include "shell/Varnhold.h"
#include "shell/VarnholdDlg.h"
#include "tests/platform_ui/ui_test_support.h"
#include "tests/shell/demo_fixture.h"

#include "core/path_functions.h"
#include "editors/maps/Coords.h"
#include "editors/maps/OverworldMap.h"
#include "platform/ui/scripted_ui.h"
#include "platform/ui/user_input.h"
#include "res/resource.h"
#include "res/resource_editors.h"
#include "res/resource_subeditors.h"
#include "res/shared_resids.h"
#include "tests/support/RowName.h"
#include "tests/support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

namespace fs = std::filesystem;
using Gui::UserInput::Click;
using namespace EditorRound;

namespace {

using Files = std::map<std::string, Bytes>; // path below the project folder -> bytes

std::string Hex(long long n)
{
    std::ostringstream s;
    s << "0x" << std::hex << std::uppercase << n;
    return s.str();
}

Files Snapshot(const std::string& folder, const std::set<std::string>& leaveOut)
{
    Files all;
    for (const auto& e : fs::recursive_directory_iterator(folder)) {
        if (!e.is_regular_file())
            continue;
        const std::string name = fs::relative(e.path(), folder).string();
        // the objects the build script leaves beside the sources
        if (!leaveOut.count(name) && !name.ends_with(".o"))
            all[name] = TestSupport::ReadBytes(e.path().string());
    }
    return all;
}

// Each file that differs, with its first differing offset.
std::vector<std::string> Differences(const Files& before, const Files& after)
{
    std::vector<std::string> out;
    for (const auto& [name, bytes] : after) {
        const auto was = before.find(name);
        if (was == before.end()) {
            out.push_back(name + " made");
            continue;
        }
        if (was->second == bytes)
            continue;
        std::size_t i = 0;
        while (i < bytes.size() && i < was->second.size() && bytes[i] == was->second[i])
            ++i;
        std::string line;
        if (name.ends_with(".asm") || name.ends_with(".inc") || name.ends_with(".ini") || name.ends_with(".dialogue")) {
            // the source line around it, before and after
            const auto lineOf = [i](const Bytes& b) {
                std::size_t from = std::min(i, b.size());
                while (from > 0 && b[from - 1] != '\n')
                    --from;
                std::size_t to = from;
                while (to < b.size() && b[to] != '\n' && b[to] != '\r')
                    ++to;
                return std::string(b.begin() + static_cast<long>(from), b.begin() + static_cast<long>(to));
            };
            line = ": \"" + lineOf(was->second) + "\" became \"" + lineOf(bytes) + "\"";
        }
        out.push_back(name + " changed at " + Hex(static_cast<long long>(i)) +
                      (bytes.size() != was->second.size() ? " (its size too)" : "") + line);
    }
    for (const auto& [name, bytes] : before)
        if (!after.count(name))
            out.push_back(name + " removed");
    return out;
}

std::vector<std::string> SplitLines(const Bytes& bytes)
{
    std::vector<std::string> lines(1);
    for (std::uint8_t b : bytes) {
        if (b == '\n')
            lines.emplace_back();
        else
            lines.back().push_back(static_cast<char>(b));
    }
    return lines;
}

std::string Lines(const std::vector<std::string>& lines)
{
    std::string all;
    for (const std::string& l : lines)
        all += "  " + l + "\n";
    return all;
}

// What one editor did in the round.
struct Outcome {
    bool button = false;                 // the main dialog has its button
    bool opened = false, edited = false; // its dialog ran in each half of the round
    int showings = 0;                    // how often it was shown for its case
    bool handedOver = false;             // the overworld's Followup opened the standard maps editor
    std::vector<std::string> unchanged;  // files its save without an edit changed
    std::vector<std::string> problems;   // what the scripted mode reported while it ran
};

struct Round {
    int buttons = 0;
    std::map<std::string, Outcome> editors;
    Bytes unchanged;                       // the working ROM (or Compile's ROM) after the unchanged half
    std::vector<std::string> compileFiles; // what Compile changed besides its ROM
    std::vector<std::string> compileTexts;
    Bytes edited;                       // after the edit cases
    std::vector<std::string> untouched; // files no editor is meant to write that changed
    Files last;                         // every file of the project at the end
    std::vector<std::string> problems;  // reported outside an editor
};

void InstallGeneratedTemplates(const DemoFixture::World& world)
{
    const std::string gen = Generate().folder;
    const std::string prog = world.ProgramFolder();
    const std::pair<std::string, std::string> files[] = {
        {gen + "/game.values", "values"},
        {gen + "/game.std.tbl", "std.tbl"},
        {gen + "/game.dte.tbl", "dte.tbl"},
        {gen + "/game.pal", "pal"},
        {gen + "/Demo/Demo.strings", "strings"},
        {gen + "/Demo/Demo.dialogue", "dialogue"},
        {TOLVANE_BINARY_DIR "/bin/Tolvane.editorsettings.template", "editorsettings"},
    };
    for (const auto& [from, kind] : files)
        fs::copy_file(from, prog + "/Tolvane." + kind + ".template", fs::copy_options::overwrite_existing);
}

class RoundRunner {
public:
    explicit RoundRunner(bool assembly) : assembly_(assembly) {}

    Round Run()
    {
        DemoFixture::World world(false);
        InstallGeneratedTemplates(world);
        const std::string parent = world.Folder("hacks");
        const std::string name = assembly_ ? "AsmRound" : "RomRound";
        Gui::ScriptedUi ui([this](const std::string& m) { Problem(m); });
        prompts_ = &ui.Prompts();
        ui.Drive(IDD_WELCOME,
                 [this](Gui::Dialog& d) { Click(d, assembly_ ? IDC_PROJECTS_BTN_NEWASM : IDC_PROJECTS_BTN_NEWROM); });
        ui.Drive(IDD_DLG_NEWASM, [&](Gui::Dialog& d) {
            Gui::UserInput::Type(d, IDC_NEWASM_EDIT_PARENTFOLDER, parent);
            Gui::UserInput::Type(d, IDC_NEWASM_EDIT_PROJECTNAME, name);
            Gui::UserInput::Type(d, IDC_NEWASM_EDIT_ZIPARCHIVE,
                                 Generate().folder + (assembly_ ? "/asm.zip" : "/game.nes"));
            Click(d, IDOK);
        });
        ui.Drive(IDD_EDITORDIGEST2, [](Gui::Dialog& d) { Click(d, IDOK); });
        ui.Drive(IDD_VARNHOLD_DIALOG, [&](Gui::Dialog& d) {
            MainDialog(static_cast<CVarnholdDlg&>(d), ui, parent + "/" + name);
            Click(d, IDCANCEL);
        });
        ui.Drive(IDD_WELCOME, [](Gui::Dialog& d) { Click(d, IDCANCEL); });
        const char* argv[] = {"tolvane"};
        testing::internal::CaptureStdout();
        {
            CVarnholdApp app(1, argv);
            app.InitInstance();
            app.ExitInstance();
        }
        testing::internal::GetCapturedStdout();
        prompts_ = nullptr;
        return std::move(round_);
    }

private:
    void Problem(const std::string& m)
    {
        (current_.empty() ? round_.problems : round_.editors[current_].problems).push_back(m);
    }

    Bytes Result(CVarnholdDlg& d)
    {
        if (assembly_) {
            prompts_->AnswerMessageBox(IDOK);
            Click(d, IDC_VRH_BTN_COMPILE);
            if (!prompts_->MessageTexts().empty())
                round_.compileTexts.push_back(prompts_->MessageTexts().back());
        }
        return TestSupport::ReadBytes(d.Project().WorkRomPath);
    }

    // Runs the editor of the row from its button with the driver given; false when it has none.
    bool Launch(CVarnholdDlg& d, Gui::ScriptedUi& ui, const Row& row, Gui::ScriptedUi::Driver driver)
    {
        const auto& entries = d.Entries();
        for (std::size_t i = 0; i < entries.size(); ++i)
            if (entries[i].name == row.name) {
                round_.editors[row.name].button = true;
                current_ = row.name;
                ui.Drive(row.dialog, std::move(driver));
                Click(d, CVarnholdDlg::kFirstEditorId + static_cast<int>(i));
                current_.clear();
                return true;
            }
        return false;
    }

    void MainDialog(CVarnholdDlg& d, Gui::ScriptedUi& ui, const std::string& folder)
    {
        round_.buttons = static_cast<int>(d.EditorButtons().size());
        const std::string projectFile = Paths::GetFileName(d.m_projectPath);
        // Compile's own files: its ROM, the working ROM it copies
        const std::set<std::string> leaveOut = {projectFile, "asm/do1.nes",
                                                Paths::GetFileName(d.Project().WorkRomPath)};
        const Files created = Snapshot(folder, {projectFile});
        const Bytes projectAtStart = TestSupport::ReadBytes(d.m_projectPath);
        Files before = Snapshot(folder, leaveOut);

        // Opened and saved without an edit: no file changes.
        for (const Row& row : Rows()) {
            if (!row.notBuilt.empty())
                continue;
            Outcome& outcome = round_.editors[row.name];
            const Bytes rom = TestSupport::ReadBytes(d.Project().WorkRomPath);
            Launch(d, ui, row, [&](Gui::Dialog& e) {
                outcome.opened = true;
                Click(e, IDC_SAVE);
                if (row.name != "overworld") {
                    Click(e, IDOK);
                    return;
                }
                // the hand-over: an overworld teleport followed in the coordinates window saves and
                // closes the overworld, and its launcher opens the standard maps on the destination
                auto& overworld = static_cast<COverworldMap&>(e);
                Click(e, IDC_VIEWCOORDS);
                ASSERT_NE(overworld.m_coordsWindow, nullptr);
                ui.Drive(IDD_MAPS, [&](Gui::Dialog& maps) {
                    outcome.handedOver = true;
                    Click(maps, IDCANCEL);
                });
                Gui::UserInput::Select(*overworld.m_coordsWindow, IDC_TELEPORTLIST, 2);
                Click(*overworld.m_coordsWindow, IDC_FOLLOWUP);
                EXPECT_TRUE(e.IsEnded()) << "the overworld did not close for the standard maps";
            });
            Files after = Snapshot(folder, leaveOut);
            outcome.unchanged = Differences(before, after);
            const Bytes now = TestSupport::ReadBytes(d.Project().WorkRomPath);
            if (!assembly_ && now != rom)
                outcome.unchanged.push_back(Differences({{"working ROM", rom}}, {{"working ROM", now}}).at(0));
            before = std::move(after);
        }
        round_.unchanged = Result(d);
        round_.compileFiles = Differences(before, Snapshot(folder, leaveOut));

        // The edit cases, one after the other.
        const std::string kind = assembly_ ? "asm" : "rom";
        for (const Row& row : Rows()) {
            const auto c = Generate().cases.find(row.name);
            if (!row.notBuilt.empty() || c == Generate().cases.end())
                continue;
            Outcome& outcome = round_.editors[row.name];
            Context context{*prompts_, Generate().folder, [&](Gui::Dialog& e) {
                                Click(e, IDC_SAVE);
                                UiTest::Shoot(e, "e2e-" + kind + "-" + row.name);
                                Click(e, IDOK);
                            }};
            Launch(d, ui, row, [&](Gui::Dialog& e) {
                outcome.edited = true;
                SCOPED_TRACE(row.name + " on the " + kind + " project");
                row.edit(e, c->second, context);
                if (!e.IsEnded())
                    context.finish(e);
            });
            outcome.showings = context.showings;
        }
        round_.edited = Result(d);

        // Files no editor writes: the values, the tables, the palette, the editor settings; the
        // labels (no case renames one); the project file beyond its settings.
        const Files now = Snapshot(folder, {projectFile});
        round_.last = now;
        const auto beyondSettings = [](const Bytes& file) {
            std::vector<std::string> kept;
            bool settings = false;
            for (const std::string& line : SplitLines(file)) {
                if (line.starts_with("["))
                    settings = line.starts_with("[SETTINGS]");
                if (!settings)
                    kept.push_back(line);
            }
            return kept;
        };
        if (beyondSettings(projectAtStart) != beyondSettings(TestSupport::ReadBytes(d.m_projectPath)))
            round_.untouched.push_back(projectFile + " changed outside its [SETTINGS]");
        Files kept, keptNow;
        for (const auto& [name, bytes] : created)
            if (name.find(".values") != std::string::npos || name.find(".tbl") != std::string::npos ||
                name.find(".pal") != std::string::npos || name.find(".editorsettings") != std::string::npos ||
                name.find(".strings") != std::string::npos || name.find(".clean") != std::string::npos ||
                name.find(".zip") != std::string::npos) {
                kept[name] = bytes;
                if (now.count(name))
                    keptNow[name] = now.at(name);
            }
        round_.untouched = Differences(kept, keptNow);
    }

    bool assembly_;
    Round round_;
    std::string current_;
    Gui::QueuedPrompts* prompts_ = nullptr;
};

const char* KindName(bool assembly)
{
    return assembly ? "Assembly" : "Rom";
}

// Each byte of a ROM that differs from the prediction, with the editor whose case lies there.
std::vector<std::string> RomDifferences(const Bytes& actual, const Bytes& predicted,
                                        const std::map<long long, std::string>& owner)
{
    std::vector<std::string> out;
    if (actual.size() != predicted.size()) {
        out.push_back("size " + std::to_string(actual.size()) + ", predicted " + std::to_string(predicted.size()));
        return out;
    }
    for (std::size_t i = 0; i < actual.size() && out.size() < 40; ++i)
        if (actual[i] != predicted[i]) {
            const auto o = owner.find(static_cast<long long>(i));
            out.push_back(Hex(static_cast<long long>(i)) + " is " + Hex(actual[i]) + ", predicted " +
                          Hex(predicted[i]) + " (" + (o == owner.end() ? "no editor's case" : o->second + "'s case") +
                          ")");
        }
    return out;
}

class EditorRound : public ::testing::TestWithParam<bool> {
protected:
    void SetUp() override { UiTest::App(); }
};

// The whole round on one kind of project: the welcome dialog to a new project, its fourteen
// buttons, every working editor opened and saved unedited (no file changes, the ROM or Compile's
// ROM stays the generated one), then each editor's case (the ROM becomes the generated one with
// every case's bytes put in), and the files no editor writes kept.
TEST_P(EditorRound, EveryWorkingEditorSavesUneditedUnchangedAndMakesItsCase)
{
    const bool assembly = GetParam();
    const Round r = RoundRunner(assembly).Run();
    EXPECT_EQ(r.buttons, 14);
    EXPECT_TRUE(r.problems.empty()) << Lines(r.problems);
    if (assembly) {
        EXPECT_EQ(r.compileTexts, (std::vector<std::string>{"Compilation successful.", "Compilation successful."}));
    }

    Bytes predicted = TestSupport::ReadBytes(Generate().folder + "/game.nes");
    {
        SCOPED_TRACE("opened and saved without an edit");
        const auto wrong = RomDifferences(r.unchanged, predicted, {});
        EXPECT_TRUE(wrong.empty()) << (assembly ? "Compile's ROM" : "the working ROM") << ":\n" << Lines(wrong);
        EXPECT_TRUE(r.compileFiles.empty()) << "Compile changed:\n" << Lines(r.compileFiles);
    }

    std::map<long long, std::string> owner;
    for (const Row& row : Rows()) {
        if (!row.notBuilt.empty())
            continue;
        SCOPED_TRACE(row.name);
        const auto found = r.editors.find(row.name);
        ASSERT_NE(found, r.editors.end());
        const Outcome& o = found->second;
        EXPECT_TRUE(o.button) << "no button for " << row.name;
        EXPECT_TRUE(o.opened) << row.name << "'s dialog did not open";
        if (row.name == "overworld") {
            EXPECT_TRUE(o.handedOver) << "the overworld's Followup did not open the standard maps";
        }
        EXPECT_TRUE(o.unchanged.empty()) << row.name << "'s save without an edit changed:\n" << Lines(o.unchanged);
        EXPECT_TRUE(o.problems.empty()) << Lines(o.problems);
        const auto c = Generate().cases.find(row.name);
        if (c == Generate().cases.end()) {
            ADD_FAILURE() << "the generator's e2e manifest has no case for " << row.name;
            continue;
        }
        EXPECT_TRUE(o.edited) << row.name << "'s dialog did not open for its case";
        // each "settings" step closes the editor for its launcher to show it again
        const auto reloads = std::count_if(c->second.steps.begin(), c->second.steps.end(),
                                           [](const Step& s) { return s.verb == "settings"; });
        EXPECT_EQ(o.showings, 1 + reloads) << row.name << " was not shown again by its launcher";
        for (const Change& b : c->second.bytes) {
            predicted.at(static_cast<std::size_t>(b.offset)) = static_cast<std::uint8_t>(b.after);
            owner[b.offset] = row.name + " \"" + c->second.name + "\"";
        }
    }
    if (assembly) {
        // every binary include holds the predicted ROM bytes: an untouched one its generated bytes
        std::vector<std::string> wrong;
        for (const IncludeFile& inc : Generate().includes) {
            const auto file = r.last.find("asm/" + inc.file);
            if (file == r.last.end()) {
                wrong.push_back(inc.file + " is missing");
                continue;
            }
            const Bytes slice(predicted.begin() + inc.offset, predicted.begin() + inc.offset + inc.size);
            if (file->second == slice)
                continue;
            std::size_t i = 0;
            while (i < slice.size() && i < file->second.size() && slice[i] == file->second[i])
                ++i;
            const auto o = owner.find(inc.offset + static_cast<long long>(i));
            wrong.push_back(inc.file + " differs at " + Hex(static_cast<long long>(i)) + " (ROM " +
                            Hex(inc.offset + static_cast<long long>(i)) + ", " +
                            (o == owner.end() ? "no editor's case" : o->second + "'s case") + ")");
        }
        EXPECT_TRUE(wrong.empty()) << "binary includes:\n" << Lines(wrong);
    }
    {
        SCOPED_TRACE("after every case");
        const auto wrong = RomDifferences(r.edited, predicted, owner);
        EXPECT_TRUE(wrong.empty()) << (assembly ? "Compile's ROM" : "the working ROM") << ":\n" << Lines(wrong);
        EXPECT_TRUE(r.untouched.empty()) << "files no editor writes:\n" << Lines(r.untouched);
    }
}

INSTANTIATE_TEST_SUITE_P(Projects, EditorRound, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& p) { return std::string(KindName(p.param)); });

// The rows of editors not built yet: listed, and skipped with their reason until they are turned on.
class EditorRoundPending : public ::testing::TestWithParam<std::string> {};

TEST_P(EditorRoundPending, WaitsForItsEditor)
{
    GTEST_SKIP() << "the " << GetParam() << " row of the editor round: " << RowOf(GetParam()).notBuilt;
}

std::vector<std::string> PendingRows()
{
    std::vector<std::string> names;
    for (const Row& row : Rows())
        if (!row.notBuilt.empty())
            names.push_back(row.name);
    return names;
}

GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(EditorRoundPending);
INSTANTIATE_TEST_SUITE_P(Editors, EditorRoundPending, ::testing::ValuesIn(PendingRows()),
                         [](const ::testing::TestParamInfo<std::string>& p) { return p.param; });

} // namespace
