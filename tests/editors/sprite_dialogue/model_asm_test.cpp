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
#include "tests/editors/text_items/text_fixture.h"
#include "tests/support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

using Bytes = std::vector<std::uint8_t>;

class SpriteDialogueAsm : public testing::Test {
protected:
    void SetUp() override
    {
        TextFixture::CopyFolder(TextFixture::Generated() + "/DemoAsm", scratch / "DemoAsm");
        folder = scratch / "DemoAsm";
        LibraryTrust::SetConfirmation([](const std::string&) { return false; });
        const auto loaded = project.LoadProject(folder + "/DemoAsm.do1asm");
        ASSERT_TRUE(loaded.success) << loaded.value;
        ASSERT_TRUE(project.LoadRomSize().success);
        ASSERT_TRUE(project.LoadVariablesAndConstants(nullptr));
        project.ApplicationSettings = &settings;
        realIni = project.DialoguePath;
        original = TextFixture::ReadBytes(TextFixture::Generated() + "/game.nes");
    }
    void TearDown() override { LibraryTrust::SetConfirmation(nullptr); }

    std::map<std::string, Bytes> Sources() const
    {
        std::map<std::string, Bytes> files;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(folder))
            if (entry.is_regular_file())
                files[entry.path().string()] = TextFixture::ReadBytes(entry.path().string());
        return files;
    }
    Bytes Build() const
    {
        const std::string asmFolder = folder + "/asm";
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

int FirstSpriteOf(const SpriteDialogueModel& model, const std::string& name)
{
    const auto& names = model.TalkNames();
    for (std::size_t i = 0; i < names.size(); ++i)
        if (names[i] == name)
            return static_cast<int>(i);
    return -1;
}

int AddressOf(const SpriteDialogueModel& model, const std::string& name)
{
    for (const auto& routine : model.Routines())
        if (routine.name == name)
            return routine.address;
    return -1;
}

TEST_F(SpriteDialogueAsm, ReadsEveryRoutineAndItsPointers)
{
    Paths::FilePathRestorer guard(project.DialoguePath);
    CEntriesLoader entries(&project);
    ProjectTalkLabels labels(project, entries);
    std::vector<std::string> shown;
    SpriteDialogueModel model(project, labels, [&](const std::string& t) { shown.push_back(t); });
    SerializerTalkStore store(project);
    model.LoadRom(&store);

    EXPECT_EQ(model.Routines().size(), 5u);
    EXPECT_EQ(model.TalkNames().size(), 208u);
    EXPECT_EQ(model.SpriteTexts().size(), 208u);
    for (int i = 0; i < 208; ++i) {
        SCOPED_TRACE(i);
        ASSERT_TRUE(model.IsEditable(i));
        const int at = 0x390E3 + 2 * i;
        EXPECT_EQ(model.PointerWord(i), original[at] | original[at + 1] << 8);
    }
    const int smith = FirstSpriteOf(model, "Talk_Smith");
    ASSERT_GE(smith, 0);
    model.SelectSprite(smith);
    ASSERT_EQ(model.Rows().size(), 3u);
    EXPECT_EQ(model.Rows()[1].text, "$0c");
    EXPECT_EQ(model.Rows()[1].desc, "Count");
    EXPECT_EQ(model.Rows()[2].text, "EAEA: don't play");
    const int guard0 = FirstSpriteOf(model, "Talk_Guard");
    model.SelectSprite(guard0);
    EXPECT_EQ(model.Rows()[2].text, "7DE6: play");
}

TEST_F(SpriteDialogueAsm, SavedSourcesBuildIntoThePredictedBytes)
{
    int smith = -1, sprite = -1, sageAddress = -1, smithAddress = -1;
    {
        Paths::FilePathRestorer guard(project.DialoguePath);
        CEntriesLoader entries(&project);
        ProjectTalkLabels labels(project, entries);
        SpriteDialogueModel model(project, labels, [](const std::string&) {});
        SerializerTalkStore store(project);
        model.LoadRom(&store);
        smith = FirstSpriteOf(model, "Talk_Smith");
        sageAddress = AddressOf(model, "Talk_Sage");
        smithAddress = AddressOf(model, "Talk_Smith");
        // The count of the smith's routine, its description, and a guard turned sage.
        model.SelectSprite(smith);
        ASSERT_TRUE(model.CommitNumber(1, "$21"));
        model.CommitDescription(1, "How many");
        sprite = FirstSpriteOf(model, "Talk_Guard");
        model.SelectSprite(sprite);
        int sage = -1;
        for (std::size_t i = 0; i < model.Routines().size(); ++i)
            if (model.Routines()[i].name == "Talk_Sage")
                sage = static_cast<int>(i);
        model.SelectRoutine(sage);
        model.StoreValues();
        model.SaveRom(&store, [&] { return guard.Save(); });
    }
    EXPECT_EQ(project.DialoguePath, realIni);
    EXPECT_NE(TestSupport::ReadText(realIni).find("elem1=hcbyte|0x03|-1|How many"), std::string::npos);

    Bytes predicted = original;
    predicted[static_cast<std::size_t>(smithAddress + 3 + 0x30010)] = 0x21;
    predicted[static_cast<std::size_t>(0x390E3 + 2 * sprite)] = static_cast<std::uint8_t>(sageAddress & 0xFF);
    predicted[static_cast<std::size_t>(0x390E4 + 2 * sprite)] = static_cast<std::uint8_t>(sageAddress >> 8);
    const Bytes built = Build();
    ASSERT_EQ(built.size(), predicted.size());
    for (std::size_t i = 0; i < built.size(); ++i)
        if (built[i] != predicted[i])
            ADD_FAILURE() << "byte 0x" << std::hex << i << " is " << int(built[i]) << ", predicted "
                          << int(predicted[i]);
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
        ASSERT_TRUE(model.CommitNumber(1, "7"));
        model.CommitDescription(0, "Changed");
        model.SelectSprite(0);
    }
    EXPECT_EQ(Sources(), before);
}

} // namespace
