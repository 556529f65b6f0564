// The sprite dialogue editor's data over a small ROM project: loading, the rows, storing, saving.
#include "core/FilePathRestorer.h"
#include "core/ini_functions.h"
#include "editors/text_items/SpriteDialogueModel.h"
#include "tests/editors/sprite_dialogue/fake_labels.h"
#include "tests/editors/sprite_dialogue/rom_talk_project.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

using TalkTest::RomTalkProject;

// Drives the sprite dialogue model over a small ROM project, where LoadRom and SaveRom get no
// assembly store. Edits pass through three places: the rows of the selected sprite, then the ROM
// in memory and a working copy of the ini once another sprite is selected or StoreValues is
// called, and the files on disk on SaveRom. Editor keeps the real ini's path next to the guarded
// one, so the tests can look at each place separately. The later tests build the project by hand,
// to start it with altered values.
struct Editor {
    RomTalkProject files;
    // Has to come before the guard, while DialoguePath still names the project's own ini.
    std::string realIni = files.project.DialoguePath;
    Paths::FilePathRestorer guard{files.project.DialoguePath};
    TalkTest::FakeLabels labels;
    std::vector<std::string> shown;
    SpriteDialogueModel model{files.project, labels, [this](const std::string& t) { shown.push_back(t); }};

    Editor() { labels.count = 6; }
    void Load() { model.LoadRom(nullptr); }
    void Save()
    {
        // Hands the copying of the ini to the model, which calls it as part of the save; the test
        // of a failed copy passes false here instead.
        model.SaveRom(nullptr, [this] { return guard.Save(); });
    }
    // Reads the file on disk and not project.ROM, so unsaved edits don't show in it.
    std::vector<std::uint8_t> WorkRom() const { return TestSupport::ReadBytes(files.project.WorkRomPath); }
};

std::vector<int> Keys(const std::vector<TalkRow>& rows)
{
    std::vector<int> keys;
    for (const auto& row : rows)
        keys.push_back(row.key);
    return keys;
}

TEST(SpriteDialogueRom, LoadsRoutinesAndDisablesSpritesWithoutOne)
{
    Editor editor;
    editor.Load();
    ASSERT_EQ(editor.model.Routines().size(), 2u);
    EXPECT_EQ(editor.model.Routines()[0].name, "Talk_Guard");
    EXPECT_EQ(editor.model.Routines()[1].address, 0x80);
    // Sprite 3 points to 0x1234, which no routine has, and sprite 4 has the pointer 0; both are
    // flagged -1.
    EXPECT_EQ(editor.model.SpriteFlags(), (std::vector<int>{0, 0, 0, -1, -1, 0}));
    EXPECT_EQ(editor.shown, std::vector<std::string>{"Disabling 2 sprite(s) due to an invalid handler."});

    editor.model.SelectSprite(3);
    // A pointer other than 0 is named in the message; the pointer 0 of sprite 4 gives the text
    // without an address.
    EXPECT_EQ(editor.model.Message(),
              "Can't edit this sprite because it uses an unmapped routine at bank address $1234");
    EXPECT_TRUE(editor.model.Rows().empty());
    editor.model.SelectSprite(4);
    EXPECT_EQ(editor.model.Message(), "Can't edit this sprite because it uses an unknown routine");
}

TEST(SpriteDialogueRom, RowsShowEachElement)
{
    Editor editor;
    editor.Load();
    editor.model.SelectSprite(0);
    EXPECT_EQ(editor.model.SelectedRoutine(), 0);
    const auto& rows = editor.model.Rows();
    ASSERT_EQ(rows.size(), 3u);
    // The number after "item" is the distance from the items base: 0x6021 is one above 0x6020.
    EXPECT_EQ(rows[0].text, "6021: item 1");
    EXPECT_EQ(rows[0].desc, "Item given");
    EXPECT_EQ(rows[0].value, 0x6021);
    EXPECT_EQ(rows[1].text, "02: dialogue 2");
    EXPECT_EQ(rows[2].text, "7DE6: play");
    editor.model.SelectSprite(2);
    // Sprite 2 has the same routine as sprite 0 but talk data of its own, so the dialogue row
    // differs.
    EXPECT_EQ(editor.model.Rows()[1].text, "03: dialogue 3");
}

TEST(SpriteDialogueRom, KeysWithGapsOrOutOfOrderKeepTheirElement)
{
    Editor editor;
    editor.Load();
    editor.model.SelectSprite(1);
    const auto& rows = editor.model.Rows();
    // elem0, elem2, elemx (no number), elem1 in file order.
    ASSERT_EQ(Keys(rows), (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(rows[0].text, "$0c");
    EXPECT_EQ(rows[1].type, "battle");
    // The entry's index 9 is beyond a record of 4 bytes, so the row shows an error and its value
    // is -1.
    EXPECT_EQ(rows[1].text, "Error loading 'elem1'");
    EXPECT_EQ(rows[1].value, -1);
    EXPECT_NE(rows[1].desc.find("outside the 4-byte talk data record"), std::string::npos);
    EXPECT_EQ(rows[2].text, "00: sprite 0");
    // An error row has no editor for its value, so its -1 can't be changed there and stored.
    EXPECT_EQ(editor.model.ValueEdit(1), ElementEdit::None);

    // Storing writes elem2 at elem2's place and leaves the error row alone.
    editor.model.CommitChoice(2, "05: sprite 5", 5);
    // Storing happens on leaving the sprite, so the ROM byte is checked after this call.
    editor.model.SelectSprite(0);
    EXPECT_EQ(editor.files.project.ROM[0x304], 0x05);
    EXPECT_EQ(Ini::ReadString(editor.files.project.DialoguePath, "Talk_Sage", "elem1", ""),
              "battle|0x00|9|Past the record");
}

TEST(SpriteDialogueRom, EditsReachTheRomAndTheIniOnSave)
{
    Editor editor;
    editor.Load();
    editor.model.SelectSprite(0);
    editor.model.CommitChoice(0, "6022: item 2", 0x6022);
    editor.model.CommitChoice(2, "EAEA: don't play", 0xEAEA);
    editor.model.CommitDescription(1, "Hello there");
    editor.model.SelectSprite(1);
    // Takes the 0x prefix as hex and shows the value in the editor's own form, $10.
    ASSERT_TRUE(editor.model.CommitNumber(0, "0x10"));
    EXPECT_EQ(editor.model.Rows()[0].text, "$10");
    EXPECT_FALSE(editor.model.CommitNumber(0, "ten"));
    // Text that is not a number is refused and the value entered before stays.
    EXPECT_EQ(editor.model.Rows()[0].value, 0x10);
    // Sprite 0 was stored when sprite 1 was selected; sprite 1 is still open and is stored here.
    editor.model.StoreValues();
    editor.Save();

    auto expected = TalkTest::DefaultRom();
    // Four assignments joined by commas. Going from 0x6021 to 0x6022 changes the low byte alone,
    // the fanfare changes both of its bytes, and the count is one byte.
    expected[0x141] = 0x22, expected[0x144] = 0xEA, expected[0x145] = 0xEA, expected[0x181] = 0x10;
    EXPECT_EQ(editor.WorkRom(), expected);
    // The description is the last field of the entry; type, offset and index stay as they were.
    EXPECT_EQ(Ini::ReadString(editor.realIni, "Talk_Guard", "elem1", ""), "text|0x00|1|Hello there");
}

TEST(SpriteDialogueRom, CancelLeavesRomAndIniByteIdentical)
{
    const auto before = TalkTest::DefaultRom();
    std::string iniBefore;
    std::string iniPath;
    {
        Editor editor;
        iniPath = editor.realIni;
        iniBefore = TestSupport::ReadText(iniPath);
        editor.Load();
        editor.model.SelectSprite(0);
        editor.model.CommitChoice(0, "6022: item 2", 0x6022);
        editor.model.CommitDescription(1, "Changed");
        // Stores the edits of sprite 0 in memory and in the working ini; the two checks below show
        // that the files on disk don't follow.
        editor.model.SelectSprite(2);
        EXPECT_EQ(editor.WorkRom(), before);
        EXPECT_EQ(TestSupport::ReadText(iniPath), iniBefore);
        // The working copy holds the change until the editor goes.
        EXPECT_NE(TestSupport::ReadText(editor.files.project.DialoguePath), iniBefore);
    }
}

TEST(SpriteDialogueRom, RoutineChangeIsStoredWithTheSprite)
{
    Editor editor;
    editor.Load();
    editor.model.SelectSprite(2);
    editor.model.SelectRoutine(1);
    // Talk data of sprite 2, code of Talk_Sage.
    EXPECT_EQ(editor.model.Rows()[0].text, "$0c");
    // The row's kind comes from the new routine, its value 5 from the talk data of sprite 2, which
    // the change of routine leaves alone.
    EXPECT_EQ(editor.model.Rows()[2].text, "05: sprite 5");
    // The pointer still names Talk_Guard while the sprite is open and moves to Talk_Sage at 0x80
    // once it is left.
    EXPECT_EQ(editor.model.PointerWord(2), 0x40);
    editor.model.SelectSprite(0);
    EXPECT_EQ(editor.model.PointerWord(2), 0x80);
}

TEST(SpriteDialogueRom, FailedIniCopyFailsTheSaveAfterTheRom)
{
    Editor editor;
    editor.Load();
    editor.model.SelectSprite(0);
    editor.model.CommitDescription(0, "Lost");
    editor.model.StoreValues();
    const auto iniBefore = TestSupport::ReadText(editor.realIni);
    try {
        // Stands in for a copy that fails: it returns false and touches no file.
        editor.model.SaveRom(nullptr, [] { return false; });
        FAIL();
    } catch (const std::runtime_error& e) {
        // The path in the text is the current DialoguePath, so the working copy is named.
        EXPECT_EQ(std::string(e.what()), "Unable to save the dialogue INI " + editor.files.project.DialoguePath);
    }
    EXPECT_EQ(TestSupport::ReadText(editor.realIni), iniBefore);
}

// One way for LoadRom to fail: the project's values and settings as ini text, and the full text of
// the expected exception. The rule just labels the case in the test's output.
struct StartFailure {
    const char* rule;
    std::string values;
    std::string settings;
    std::string text;
};

TEST(SpriteDialogueRom, StartFailsNamingTheFault)
{
    using TalkTest::Value;
    const std::string base = TalkTest::DefaultValues();
    // Cuts a section from its heading to the next bracket or the end of the text. The section must
    // exist, because erase throws when the heading is not found. Value then appends the section
    // again with another number, so it doesn't appear twice.
    auto without = [&](const std::string& section) {
        auto text = base;
        const auto at = text.find("[" + section + "]");
        const auto end = text.find('[', at + 1);
        return text.erase(at, end == std::string::npos ? std::string::npos : end - at);
    };
    // The two stride cases sit just below their limits: 1 where a pointer needs 2 bytes, and 0
    // where a record needs at least 1. The last case keeps good values and turns on throwing for
    // bad sprites.
    const StartFailure cases[] = {
        {"pointer stride below 2",
         without("TALKROUTINEPTRTABLE_BYTES") + Value("TALKROUTINEPTRTABLE_BYTES", "1", "uint8"), "",
         "TALKROUTINEPTRTABLE_BYTES must be at least 2, not 1."},
        {"data stride below 1", without("TALKROUTINEDATA_BYTES") + Value("TALKROUTINEDATA_BYTES", "0", "uint8"), "",
         "TALKROUTINEDATA_BYTES must be at least 1, not 0."},
        {"items missing", without("items"), "", "The value 'items' is missing or is not an address."},
        {"throw on bad sprites", base, "[DIALOGUE]\r\nThrowOnBadSpriteAddr=1\r\n",
         "Found one or more sprites with invalid handlers.\n03: sprite 3: bank address '1234'\n"
         "04: sprite 4: bank address '0000'\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rule);
        TalkTest::RomTalkProject files(c.values, TalkTest::DefaultDialogue(), c.settings);
        TalkTest::FakeLabels labels;
        labels.count = 6;
        SpriteDialogueModel model(files.project, labels, [](const std::string&) {});
        try {
            model.LoadRom(nullptr);
            FAIL();
        } catch (const std::exception& e) {
            EXPECT_EQ(std::string(e.what()), c.text);
        }
    }
}

TEST(SpriteDialogueRom, MissingFanfareValuesFallBackWithAMessage)
{
    auto values = TalkTest::DefaultValues();
    // Both spellings of zero, 0x0 and 0x0000, have to count as a missing value. Six characters are
    // replaced, the length of the old number.
    values.replace(values.find("0x7DE6"), 6, "0x0");
    values.replace(values.find("0xEAEA"), 6, "0x0000");
    TalkTest::RomTalkProject files(values);
    TalkTest::FakeLabels labels;
    labels.count = 6;
    std::vector<std::string> shown;
    SpriteDialogueModel model(files.project, labels, [&](const std::string& t) { shown.push_back(t); });
    model.LoadRom(nullptr);
    // A lower bound, since LoadRom can show more messages after these two, such as the one on
    // disabled sprites.
    ASSERT_GE(shown.size(), 2u);
    EXPECT_EQ(shown[0], "Can't find the fanfare value talkfanfare: falling back to the DO1 default value.");
    EXPECT_EQ(shown[1], "Can't find the fanfare value notalksnd: falling back to the DO1 default value.");
    // The defaults are the same words the values had before, with 1 for play and 0 for don't play.
    EXPECT_EQ(model.Fanfares(), (FanfareTable{{0x7DE6, 1}, {0xEAEA, 0}}));
}

} // namespace
