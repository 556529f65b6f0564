// The sprite dialogue editor's assembly road over the generated prototype, through the real
// tidewell.so, with the saved sources rebuilt by ca65/ld65.
#include "core/FilePathRestorer.h"
#include "core/io_functions.h"
#include "editors/text_items/ProjectTalkLabels.h"
#include "editors/text_items/SpriteDialogueModel.h"
#include "editors/text_items/TalkAsmStore.h"
#include "labels/EntriesLoader.h"
#include "project/AppSettingsCore.h"
#include "project/LibraryTrust.h"
#include "project/VarnholdProject.h"
#include "tests/editors/sprite_dialogue/talk_edits.h"
#include "tests/editors/text_items/text_fixture.h"
#include "tests/support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

using Bytes = std::vector<std::uint8_t>;

// Takes the editor's assembly road from the sources on disk to the bytes of a rebuilt ROM. SetUp
// copies the generated project to a scratch folder and loads it, so each test edits files of its
// own. A test then builds the path guard, labels, model and store in a scope of its own, calls
// LoadRom, and either saves or just lets the scope end. The results are judged against the ROM
// image read in SetUp, the expectations of TalkEdits, or a snapshot of the whole folder.
class SpriteDialogueAsm : public testing::Test {
protected:
    void SetUp() override
    {
        TextFixture::CopyFolder(TextFixture::Generated() + "/DemoAsm", scratch / "DemoAsm");
        folder = scratch / "DemoAsm";
        // Answers no to any question about a library, so the test never waits for a user. The
        // callback is set through the class and not on the project, so TearDown has to clear it.
        LibraryTrust::SetConfirmation([](const std::string&) { return false; });
        const auto loaded = project.LoadProject(folder + "/DemoAsm.do1asm");
        ASSERT_TRUE(loaded.success) << loaded.value;
        // The load steps build on one another: the project first, then its ROM, then the variables
        // and constants. An ASSERT stops SetUp at the first one that fails.
        ASSERT_TRUE(project.LoadRomSize().success);
        ASSERT_TRUE(project.LoadVariablesAndConstants(nullptr));
        project.ApplicationSettings = &settings;
        // Remembered while DialoguePath still names the project's own ini; under a guard it names
        // a working copy.
        realIni = project.DialoguePath;
        original = TextFixture::ReadBytes(TextFixture::Generated() + "/game.nes");
    }
    void TearDown() override { LibraryTrust::SetConfirmation(nullptr); }

    // Takes the bytes of the files in subfolders too, keyed by path, so that two snapshots reveal
    // changed, added and removed files.
    std::map<std::string, Bytes> Sources() const
    {
        std::map<std::string, Bytes> files;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(folder))
            if (entry.is_regular_file())
                files[entry.path().string()] = TextFixture::ReadBytes(entry.path().string());
        return files;
    }
    // Rebuilds the ROM from the sources as they now stand on disk, so it must run after the save.
    Bytes Build() const
    {
        const std::string asmFolder = folder + "/asm";
        // Removes the earlier result, so that a failed build can't pass with an old file.
        std::filesystem::remove(asmFolder + "/do1.nes");
        EXPECT_EQ(Io::RunProgram(asmFolder, "build.sh", "ca65 ld65 do1.nes 262160", 120000), 0);
        return TextFixture::ReadBytes(asmFolder + "/do1.nes");
    }

    TestSupport::ScratchFolder scratch{"talkasm"};
    std::string folder;
    AppSettingsCore settings;
    CVarnholdProject project;
    std::string realIni;
    Bytes original;
};

// Returns the lowest index when several sprites share a routine, and -1 when none uses it.
int FirstSpriteOf(const SpriteDialogueModel& model, const std::string& name)
{
    const auto& names = model.TalkNames();
    for (std::size_t i = 0; i < names.size(); ++i)
        if (names[i] == name)
            return static_cast<int>(i);
    return -1;
}

TEST_F(SpriteDialogueAsm, ReadsEveryRoutineAndItsPointers)
{
    const auto& x = TalkEdits::Expect();
    Paths::FilePathRestorer guard(project.DialoguePath);
    CEntriesLoader entries(&project);
    ProjectTalkLabels labels(project, entries);
    std::vector<std::string> shown;
    SpriteDialogueModel model(project, labels, [&](const std::string& t) { shown.push_back(t); });
    SerializerTalkStore store(project);
    model.LoadRom(&store);

    EXPECT_EQ(model.Routines().size(), x.RoutineNames().size());
    EXPECT_EQ(model.TalkNames().size(), 208u);
    EXPECT_EQ(model.SpriteTexts().size(), 208u);
    for (int i = 0; i < 208; ++i) {
        SCOPED_TRACE(i);
        ASSERT_TRUE(model.IsEditable(i));
        // The pointer table has two bytes a sprite, so sprite 207, the last, has its word at
        // 0x39281.
        const int at = 0x390E3 + 2 * i;
        // The shift binds tighter than the or: the second byte is the high half of the word.
        EXPECT_EQ(model.PointerWord(i), original[at] | original[at + 1] << 8);
    }
    // Every operand is placed where and as wide as the ROM project holds it, so that both kinds
    // show the same rows; a fanfare as the table's word of its flag, an ignored one as 02 00.
    for (const auto& [routine, operands] : x.operands)
        for (const auto& [tag, operand] : operands) {
            SCOPED_TRACE(routine + " " + tag);
            int placed = project.ROM.at(static_cast<std::size_t>(operand.offset));
            // Operands of width 2 lie low byte first; the others are compared as the single byte.
            if (operand.width == 2)
                placed |= project.ROM.at(static_cast<std::size_t>(operand.offset) + 1) << 8;
            // 0x7DA5 is the fanfare shown as IGNORED; the assembly road places the word 2 for it,
            // so its number can't be compared directly.
            EXPECT_EQ(placed, operand.number == 0x7DA5 ? 2 : operand.number);
        }
    model.SelectSprite(x.firstSprite.at("Talk_Smith"));
    ASSERT_EQ(model.Rows().size(), x.EditsOf("Talk_Smith").size());
    // The editor shows its own form of a value, whatever form the source has.
    EXPECT_EQ(model.Rows()[2].text, "$0c");
    EXPECT_EQ(model.Rows()[2].desc, "Count");
    EXPECT_EQ(model.Rows()[3].text, "200");
    EXPECT_EQ(model.Rows()[4].text, "IGNORED");
    model.SelectSprite(x.firstSprite.at("Talk_Guard"));
    EXPECT_EQ(model.Rows()[2].text, "7DE6: play");
    model.SelectSprite(x.firstSprite.at("Talk_Sage"));
    EXPECT_EQ(model.Rows()[3].text, "EAEA: don't play");
    model.SelectSprite(x.firstSprite.at("Talk_Keeper"));
    EXPECT_EQ(model.Rows()[0].text, "6012: has_canoe");
    // Just the address is checked here, as the label after it is left open.
    EXPECT_TRUE(model.Rows()[1].text.starts_with("6031: ")) << model.Rows()[1].text;
    EXPECT_EQ(model.Rows()[2].text, "6008: bridge_vis");
}

TEST_F(SpriteDialogueAsm, SavedSourcesBuildIntoThePredictedBytes)
{
    const auto& x = TalkEdits::Expect();
    const int smith = x.firstSprite.at("Talk_Smith");
    const int sprite = x.change.sprite;
    {
        // The scope ends the guard before the checks below, which expect DialoguePath to name the
        // real ini again.
        Paths::FilePathRestorer guard(project.DialoguePath);
        CEntriesLoader entries(&project);
        ProjectTalkLabels labels(project, entries);
        SpriteDialogueModel model(project, labels, [](const std::string&) {});
        SerializerTalkStore store(project);
        model.LoadRom(&store);
        // The count of the smith's routine, its description, and an object given another routine.
        model.SelectSprite(smith);
        // The dollar sign marks hex, so the byte becomes 0x21, as predicted below.
        ASSERT_TRUE(model.CommitNumber(2, "$21"));
        model.CommitDescription(2, "How many");
        model.SelectSprite(sprite);
        // SelectRoutine takes an index into Routines(), so the name of the new routine has to be
        // looked up first.
        int to = -1;
        for (std::size_t i = 0; i < model.Routines().size(); ++i)
            if (model.Routines()[i].name == x.change.to)
                to = static_cast<int>(i);
        model.SelectRoutine(to);
        model.StoreValues();
        // The callback lets the model decide when the working ini is copied over the real one.
        model.SaveRom(&store, [&] { return guard.Save(); });
    }
    EXPECT_EQ(project.DialoguePath, realIni);
    // The offset and the -1 in the entry stay as they were; the description is the part that
    // changes.
    EXPECT_NE(TestSupport::ReadText(realIni).find("elem2=hcbyte|0x05|-1|How many"), std::string::npos);

    // Starts from the original ROM and changes three bytes: the count and the two halves of one
    // sprite's pointer. Any other difference in the build is an error.
    Bytes predicted = original;
    predicted[static_cast<std::size_t>(x.operands.at("Talk_Smith").at("elem2").offset)] = 0x21;
    predicted[static_cast<std::size_t>(0x390E3 + 2 * sprite)] = static_cast<std::uint8_t>(x.change.address & 0xFF);
    // 0x390E4 is the table's start plus one, the high byte of the sprite's word.
    predicted[static_cast<std::size_t>(0x390E4 + 2 * sprite)] = static_cast<std::uint8_t>(x.change.address >> 8);
    const Bytes built = Build();
    // Must stop the test on a mismatch, since the loop below indexes both images by the size of
    // one.
    ASSERT_EQ(built.size(), predicted.size());
    // Names each differing byte by its offset, which says more than a failed comparison of two
    // whole images.
    for (std::size_t i = 0; i < built.size(); ++i)
        if (built[i] != predicted[i])
            ADD_FAILURE() << "byte 0x" << std::hex << i << " is " << int(built[i]) << ", predicted "
                          << int(predicted[i]);
}

// Every operand keeps its text, whatever the editor's own text of its value would be (another
// symbol of the value, "$" and digits for a binary number), and so does every line around it.
TEST_F(SpriteDialogueAsm, SaveWithoutAnEditLeavesEveryFileByteIdentical)
{
    const auto before = Sources();
    {
        Paths::FilePathRestorer guard(project.DialoguePath);
        CEntriesLoader entries(&project);
        ProjectTalkLabels labels(project, entries);
        SpriteDialogueModel model(project, labels, [](const std::string&) {});
        SerializerTalkStore store(project);
        model.LoadRom(&store);
        // Selecting a sprite loads its rows and stores those of the one before, so this walk takes
        // the routines through both steps without an edit.
        for (const auto& name : TalkEdits::Expect().RoutineNames())
            model.SelectSprite(FirstSpriteOf(model, name));
        model.StoreValues();
        model.SaveRom(&store, [&] { return guard.Save(); });
    }
    const auto after = Sources();
    for (const auto& [path, bytes] : after)
        if (!before.count(path) || before.at(path) != bytes)
            ADD_FAILURE() << path << " changed";
    // The loop walks the files present afterwards and can't notice a lost one; the sizes do.
    EXPECT_EQ(after.size(), before.size());
}

TEST_F(SpriteDialogueAsm, CancelLeavesEveryFileByteIdentical)
{
    const auto before = Sources();
    {
        Paths::FilePathRestorer guard(project.DialoguePath);
        CEntriesLoader entries(&project);
        ProjectTalkLabels labels(project, entries);
        SpriteDialogueModel model(project, labels, [](const std::string&) {});
        SerializerTalkStore store(project);
        model.LoadRom(&store);
        model.SelectSprite(FirstSpriteOf(model, "Talk_Smith"));
        ASSERT_TRUE(model.CommitNumber(2, "7"));
        model.CommitDescription(0, "Changed");
        // Leaving the smith stores the edits in the ROM in memory and in the working ini, so the
        // test covers more than edits still waiting in the rows. SaveRom is never called.
        model.SelectSprite(0);
    }
    EXPECT_EQ(Sources(), before);
}

} // namespace
