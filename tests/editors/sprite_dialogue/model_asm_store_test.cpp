// The assembly road with the store fed by the test: names and handlers of its choosing over the
// small project, so the edges of the jump table and the handlers show.
#include "core/FilePathRestorer.h"
#include "editors/text_items/SpriteDialogueModel.h"
#include "editors/text_items/TalkAsmStore.h"
#include "tests/editors/sprite_dialogue/fake_labels.h"
#include "tests/editors/sprite_dialogue/rom_talk_project.h"

#include <gtest/gtest.h>

namespace {

// Runs the sprite dialogue model on an assembly project whose source parser is replaced by a fake
// store. FakeStore hands the model the names and handlers a test has set and records what comes
// back on saving, so no assembly text is parsed or written. AsmEditor joins it to a small project,
// fake labels and a path guard. A test adjusts the store, calls LoadRom, edits through the
// selected sprite, then calls StoreValues and SaveRom and compares the records.
struct FakeStore : ITalkAsmStore {
    std::vector<std::string> names;
    TalkHandlers handlers;
    std::vector<std::string> savedNames;
    TalkHandlers savedHandlers;
    std::vector<std::string> binSaves;

    void LoadAsmBin(const std::string&, int) override {}
    void SaveAsmBin(const std::string& file, int) override { binSaves.push_back(file); }
    void LoadDialogue(const std::string&, const std::string& label, std::vector<std::string>& n,
                      TalkHandlers& h) override
    {
        // The label comes from the ini's Label_TalkJumpTable section, which AsmEditor appends to
        // the default dialogue.
        EXPECT_EQ(label, "lut_Talk");
        n = names;
        h = handlers;
    }
    void SaveDialogue(const std::string&, const std::string&, const std::vector<std::string>& n,
                      const TalkHandlers& h) override
    {
        savedNames = n;
        savedHandlers = h;
    }
};

talkelement Element(const std::string& type, const std::string& tag, const std::string& value, int bits)
{
    return {type, tag, value, bits, ""};
}

// The order of the members matters: the guard starts from the project's dialogue path, and the
// model is built last on files, labels and the sink over shown. On destruction the model therefore
// goes before the things it was built on.
struct AsmEditor {
    TalkTest::RomTalkProject files{TalkTest::DefaultValues(),
                                   TalkTest::DefaultDialogue() + "[Label_TalkJumpTable]\r\nvalue=lut_Talk\r\n"};
    Paths::FilePathRestorer guard{files.project.DialoguePath};
    TalkTest::FakeLabels labels;
    std::vector<std::string> shown;
    FakeStore store;
    SpriteDialogueModel model{files.project, labels, [this](const std::string& t) { shown.push_back(t); }};

    AsmEditor()
    {
        // Six sprites, whatever the number of names in the store; the tests use the difference.
        labels.count = 6;
        auto& p = files.project;
        p.ProjectTypeId = ProjectType::Asm;
        p.ProjectTypeName = "asm";
        // ITEM_ONE lies one above items, so the guard's operand text resolves to 0x6021, the
        // address of item 1.
        p.VariablesAndConstants = {{"items", 0x6020}, {"unsram", 0x6000}, {"ITEM_ONE", 0x6021}};
        // The contents are placeholders: the fake store reads none of these files, and its
        // LoadAsmBin leaves the ROM as the project set it up.
        for (const char* file : {"asm/bank_0E.asm", "asm/bank_0A.dat", "asm/bin/0E_95D5_objectdata.bin"})
            TestSupport::WriteText(files.dir / file, "x");
        // The elements stand in the order of the ini's elem numbers, as the model pairs them by
        // index and tag.
        store.handlers["Talk_Guard"] = {Element("hcitem", "elem0", "ITEM_ONE", 16), Element("text", "elem1", "1", 8),
                                        Element("hcfanfare", "elem2", "0", 8)};
        // The tag elemX differs from the ini's elem1 on purpose, and there is no third element,
        // which gives the two kinds of error row.
        store.handlers["Talk_Sage"] = {Element("hcbyte", "elem0", "%00001100", 8), Element("battle", "elemX", "9", 8)};
    }
};

TEST(SpriteDialogueAsmStore, FewerNamesThanSpritesLeaveTheRestInvalid)
{
    AsmEditor editor;
    // Sprite 1 has an empty name, sprite 2 a name without a handler, and sprites 4 and 5 have no
    // name at all; these four are the disabled ones.
    editor.store.names = {"Talk_Guard", "", "Talk_Missing", "Talk_Sage"};
    editor.model.LoadRom(&editor.store);
    EXPECT_EQ(editor.model.SpriteFlags(), (std::vector<int>{0, -1, -1, 0, -1, -1}));
    EXPECT_EQ(editor.shown.back(), "Disabling 4 sprite(s) due to an invalid handler.");
    auto& rom = editor.files.project.ROM;
    // Only the named sprites get pointers; the operands are placed by their value types.
    EXPECT_EQ(editor.model.PointerWord(0), 0x40);
    // 0x80 is the bank address of Talk_Sage, as 0x40 is that of Talk_Guard.
    EXPECT_EQ(editor.model.PointerWord(3), 0x80);
    EXPECT_EQ(editor.model.PointerWord(5), 0);
    // The word 0x6021 is stored low byte first, so 0x21 comes before 0x60.
    EXPECT_EQ(rom[0x141], 0x21);
    EXPECT_EQ(rom[0x142], 0x60);
    // The fanfare's source text is the flag "0", which the fanfare table turns into the word
    // 0xEAEA; it fills two bytes although the element is given as 8 bits wide.
    EXPECT_EQ(rom[0x144], 0xEA);
    EXPECT_EQ(rom[0x145], 0xEA);
    // The binary text %00001100 is 12, or 0x0C.
    EXPECT_EQ(rom[0x181], 0x0C);
}

TEST(SpriteDialogueAsmStore, RowsThatDoNotMatchTheHandlerAreErrorRows)
{
    AsmEditor editor;
    // Each of the six sprites has a known handler, so none is disabled and sprite 1 can be
    // selected.
    editor.store.names = {"Talk_Guard", "Talk_Sage", "Talk_Guard", "Talk_Guard", "Talk_Guard", "Talk_Sage"};
    editor.model.LoadRom(&editor.store);
    editor.model.SelectSprite(1);
    const auto& rows = editor.model.Rows();
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].text, "$0c");
    // The handler's second element exists but is tagged elemX, so the row fails on the tag and not
    // on the index.
    EXPECT_EQ(rows[1].text, "Error loading 'elem1'");
    EXPECT_EQ(rows[1].desc, "Index '1' element doesn't match the element specified in routine 'Talk_Sage'");
    // The handler has two elements, so index 2 is past its end.
    EXPECT_EQ(rows[2].text, "Error loading 'elem2'");
    EXPECT_EQ(rows[2].desc, "Index '2' is out of range for routine 'Talk_Sage', can't load element ");
}

TEST(SpriteDialogueAsmStore, SaveWritesNamesAndOperandTexts)
{
    AsmEditor editor;
    editor.store.names = {"Talk_Guard", "Talk_Sage", "Talk_Guard", "Talk_Guard", "Talk_Guard", "Talk_Sage"};
    editor.model.LoadRom(&editor.store);
    editor.model.SelectSprite(0);
    // The play word 0x7DE6 goes back into the source as the flag 1 of the fanfare table.
    editor.model.CommitChoice(2, "7DE6: play", 0x7DE6);
    editor.model.CommitDescription(0, "Given");
    editor.model.SelectSprite(3);
    // Sprites 0 and 3 share Talk_Guard, so this changes the same operand that sprite 0 showed and
    // the saved handler holds one result for both.
    editor.model.CommitChoice(0, "6020: items", 0x6020);
    editor.model.SelectSprite(2);
    editor.model.SelectRoutine(1); // sprite 2 becomes a sage
    editor.model.SelectSprite(1);
    // The decimal 200 is written back as $c8.
    ASSERT_TRUE(editor.model.CommitNumber(0, "200"));
    // Selecting another sprite stores the edits of the one left behind; the sprite still selected
    // at the end needs this call.
    editor.model.StoreValues();
    editor.model.SaveRom(&editor.store, [&] { return editor.guard.Save(); });

    // Sprite 2's change of routine shows up as a new name in the jump table, while the other five
    // names stay as loaded.
    EXPECT_EQ(editor.store.savedNames, (std::vector<std::string>{"Talk_Guard", "Talk_Sage", "Talk_Sage", "Talk_Guard",
                                                                 "Talk_Guard", "Talk_Sage"}));
    const auto& guard = editor.store.savedHandlers.at("Talk_Guard");
    EXPECT_EQ(guard[0].value, "$6020"); // a symbol outside the item names lists
    EXPECT_EQ(guard[0].comment, "Given");
    EXPECT_EQ(guard[1].value, "1"); // talk data markers keep their texts
    EXPECT_EQ(guard[2].value, "1");
    EXPECT_EQ(editor.store.savedHandlers.at("Talk_Sage")[0].value, "$c8");
    // The paths are relative to the asm folder. The bank_0E.asm source is not among them, as the
    // dialogue goes through SaveDialogue.
    EXPECT_EQ(editor.store.binSaves, (std::vector<std::string>{"bank_0A.dat", "bin/0E_95D5_objectdata.bin"}));
}

// An operand whose value is left alone keeps its text, symbol or number form, though the editor
// would write another for its value; a value set back to where it was counts as left alone.
TEST(SpriteDialogueAsmStore, SaveKeepsTheTextOfEveryUnchangedOperand)
{
    AsmEditor editor;
    editor.store.names = {"Talk_Guard", "Talk_Sage", "Talk_Guard", "Talk_Guard", "Talk_Guard", "Talk_Sage"};
    editor.model.LoadRom(&editor.store);
    editor.model.SelectSprite(0);
    editor.model.CommitDescription(0, "Given");
    editor.model.SelectSprite(1);
    // Sprites 1 and 5 share Talk_Sage, so the 7 entered here and the 12 entered below go to one
    // operand. Whether it changed has to be judged against the value first loaded, not against the
    // edit before.
    ASSERT_TRUE(editor.model.CommitNumber(0, "7"));
    editor.model.SelectSprite(5);
    ASSERT_TRUE(editor.model.CommitNumber(0, "12")); // the sage's count back to its value
    editor.model.StoreValues();
    editor.model.SaveRom(&editor.store, [&] { return editor.guard.Save(); });

    const auto& guard = editor.store.savedHandlers.at("Talk_Guard");
    // The new description alone must not cause the symbol to be rewritten as a number.
    EXPECT_EQ(guard[0].value, "ITEM_ONE");
    EXPECT_EQ(guard[0].comment, "Given");
    // 12 equals the loaded %00001100, so the binary form stays and does not become $0c.
    EXPECT_EQ(editor.store.savedHandlers.at("Talk_Sage")[0].value, "%00001100");
}

TEST(SpriteDialogueAsmStore, ASpriteWhoseHandlerHasNoBankAddressKeepsItsWord)
{
    AsmEditor editor;
    // The handler exists in the source without elements and has no section in the ini, so the
    // model knows no bank address for it.
    editor.store.handlers["Talk_Quiet"] = {};
    editor.store.names = {"Talk_Quiet", "Talk_Sage", "Talk_Guard", "Talk_Guard", "Talk_Guard", "Talk_Sage"};
    editor.model.LoadRom(&editor.store);
    // The source's handler the ini lacks is reported, and its sprite stays editable.
    ASSERT_FALSE(editor.shown.empty());
    EXPECT_TRUE(editor.shown.back().starts_with("1 routine(s) found in the game but not in the INI:\n"
                                                "ASM routine 'Talk_Quiet' not in the dialogue INI.\n"));
    EXPECT_TRUE(editor.model.IsEditable(0));
    // Goes through a sprite with a known routine first, so that a selection left over from it
    // would show up on sprite 0.
    editor.model.SelectSprite(2);
    editor.model.SelectSprite(0);
    EXPECT_EQ(editor.model.SelectedRoutine(), -1);
    EXPECT_TRUE(editor.model.Rows().empty());
    // Leaving sprite 0 stores it, and that is the moment when a wrong pointer word could be
    // written.
    editor.model.SelectSprite(1);
    EXPECT_EQ(editor.model.PointerWord(0), 0); // not the 0xFFFF of no selection, nor sprite 2's routine
    editor.model.SaveRom(&editor.store, [&] { return editor.guard.Save(); });
    // The name survives the save although no routine was selected for the sprite.
    EXPECT_EQ(editor.store.savedNames[0], "Talk_Quiet");
}

TEST(SpriteDialogueAsmStore, AnUnreadableOperandTextFailsTheStart)
{
    AsmEditor editor;
    editor.store.names = {"Talk_Guard"};
    // FOO is neither a number nor one of the project's symbols, so it has no value to place in the
    // ROM.
    editor.store.handlers["Talk_Guard"][0].value = "FOO";
    EXPECT_THROW(editor.model.LoadRom(&editor.store), std::invalid_argument);
}

} // namespace
