// The checks of the game's talk routines against the dialogue ini.
#include "editors/text_items/HandlerChecks.h"
#include "tests/support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <stdexcept>

using namespace SpriteHandlerChecks;

namespace {

// Pins the wording, the order and the throw-or-warn choice of the checks that compare sprites and
// talk routines with the dialogue ini. Shown collects what a check sends to its message sink, so a
// test can tell a shown warning from a thrown error. The functions that look for missing routines
// return finished lines, and CheckHandlerSync reports those lines along with the two handler
// counts. The last test gives the ini readers a small file in a scratch folder.
struct Shown {
    std::vector<std::string> texts;
    // The sink holds a pointer to this object, so the Shown must stay in place and outlive the
    // check that uses it.
    MessageSink sink()
    {
        return [this](const std::string& text) { texts.push_back(text); };
    }
};

// The bad sprites come first, so with (25, 2) indexes 0 to 24 are bad and 25 and 26 are good.
std::vector<SpriteHandler> BadSprites(int bad, int good)
{
    std::vector<SpriteHandler> sprites;
    for (int i = 0; i < bad; ++i)
        sprites.push_back({false, RomSpriteLine("s" + std::to_string(i), 0x9000 + i)});
    for (int i = 0; i < good; ++i)
        sprites.push_back({true, ""});
    return sprites;
}

TEST(DisableInvalidSprites, TwentyFiveBadSpritesThrowTheFirstTwenty)
{
    Shown shown;
    try {
        DisableInvalidSprites(BadSprites(25, 2), true, shown.sink());
        FAIL();
    } catch (const std::runtime_error& e) {
        std::string expected = "Found one or more sprites with invalid handlers.\n";
        // Builds the lines for s0 at 9000 up to s19 at 9013; s20 to s24 must be left out of the
        // text.
        for (int i = 0; i < 20; ++i) {
            char line[64];
            std::snprintf(line, sizeof line, "s%d: bank address '%04X'\n", i, 0x9000 + i);
            expected += line;
        }
        expected += "Only displaying the first 20 of them here.";
        EXPECT_EQ(e.what(), expected);
    }
    // With throwing on, the exception is the sole report and the sink gets nothing.
    EXPECT_TRUE(shown.texts.empty());
}

TEST(DisableInvalidSprites, WithoutThrowTheyAreCountedAndFlagged)
{
    Shown shown;
    const auto flags = DisableInvalidSprites(BadSprites(25, 2), false, shown.sink());
    ASSERT_EQ(flags.size(), 27u);
    EXPECT_EQ(flags[0], -1);
    EXPECT_EQ(flags[24], -1);
    EXPECT_EQ(flags[25], 0);
    // The shown count is the full 25; the limit of 20 applies to the listed lines, not to the
    // number.
    EXPECT_EQ(shown.texts, std::vector<std::string>{"Disabling 25 sprite(s) due to an invalid handler."});
    Shown none;
    // Throwing is on here, yet without a bad sprite there is neither an exception nor a message.
    DisableInvalidSprites(BadSprites(0, 3), true, none.sink());
    EXPECT_TRUE(none.texts.empty());
}

TEST(CheckHandlerSync, RomRoutineWithZeroBankAddressIsReported)
{
    // Address 0 is a routine like the others here: it is absent from the ini's list, so it is
    // reported as '0000', while 0x9000 is found and passes.
    const std::map<std::string, int> routines = {{"Talk_A", 0x9000}, {"Talk_Zero", 0}};
    const auto lines = RomRoutinesMissingFromIni(routines, {0x9000});
    EXPECT_EQ(lines, std::vector<std::string>{"ROM routine addr '0000' not in the dialogue INI.\n"});
    Shown shown;
    // The counts agree at 2 and 2, so the one message comes from the missing routine alone.
    CheckHandlerSync(2, 2, lines, false, shown.sink());
    ASSERT_EQ(shown.texts.size(), 1u);
    EXPECT_EQ(shown.texts[0], "1 routine(s) found in the game but not in the INI:\n"
                              "ROM routine addr '0000' not in the dialogue INI.\n"
                              "\n\nWARNING: be careful editing, it's advised to ensure that all routines defined in "
                              "the game are also specified in the dialogue INI file before continuing.");
    EXPECT_THROW(CheckHandlerSync(2, 2, lines, true, shown.sink()), std::runtime_error);
}

TEST(CheckHandlerSync, AsmHandlerTheIniLacksWarnsAndGoesOn)
{
    const auto lines = AsmRoutinesMissingFromIni({"Talk_A", "Talk_New"}, {"Talk_A"});
    Shown shown;
    // The counts 1 and 2 differ and a routine is missing, which gives two messages, the count
    // first.
    CheckHandlerSync(1, 2, lines, false, shown.sink());
    ASSERT_EQ(shown.texts.size(), 2u);
    EXPECT_EQ(shown.texts[0], "Dialogue INI defines 1 handlers, but the game only defines 2.\n\nWARNING: be careful "
                              "editing, it's advised to ensure the handlers are synchronized between the INI and the "
                              "game before continuing.");
    // The first of the three line breaks ends the routine's line, the other two belong to the
    // warning.
    EXPECT_TRUE(shown.texts[1].starts_with("1 routine(s) found in the game but not in the INI:\n"
                                           "ASM routine 'Talk_New' not in the dialogue INI.\n\n\nWARNING:"));
    try {
        CheckHandlerSync(1, 2, lines, true, shown.sink());
        FAIL();
    } catch (const std::runtime_error& e) {
        // The count is checked first, so its exception hides the missing routine, and the thrown
        // text carries no warning about editing.
        EXPECT_STREQ(e.what(), "Dialogue INI defines 1 handlers, but the game only defines 2.");
    }
}

TEST(CheckHandlerSync, ListsTwentyOfMoreMissingRoutines)
{
    std::vector<std::string> lines(22, "line\n");
    try {
        CheckHandlerSync(3, 3, lines, true, [](const std::string&) {});
        FAIL();
    } catch (const std::runtime_error& e) {
        std::string text = e.what();
        EXPECT_TRUE(text.starts_with("22 routine(s) found in the game but not in the INI:\n"));
        EXPECT_TRUE(text.ends_with("line\nOnly the first 20 will display here."));
        // One line break after the heading and one for each of the 20 listed lines make 21; the
        // closing sentence adds none.
        EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 21);
    }
}

TEST(GetIniTalkRoutines, TakesTalkSectionsInFileOrderAnyCase)
{
    TestSupport::ScratchFolder dir("talkini");
    const auto ini = dir / "d.ini";
    // Talk sections are those whose name starts with "talk" in either case: Label_TalkJumpTable
    // has it too late in the name and Tal is too short.
    TestSupport::WriteText(ini, "[VALUETYPES]\r\nhcitem=16|x\r\n[TALK_b]\r\nbankaddr=0x10\r\n[Label_TalkJumpTable]\r\n"
                                "value=t\r\n[talk_a]\r\n[Tal]\r\n[TalkC]\r\nbankaddr=0x9ABC\r\n");
    EXPECT_EQ(GetIniTalkRoutines(ini), (std::vector<std::string>{"TALK_b", "talk_a", "TalkC"}));
    EXPECT_EQ(IniBankAddress(ini, "TalkC"), 0x9ABC);
    // A section without a bankaddr key reads as 0.
    EXPECT_EQ(IniBankAddress(ini, "talk_a"), 0);
}

} // namespace
