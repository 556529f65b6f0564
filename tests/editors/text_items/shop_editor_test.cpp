// The shop editor built offscreen over both demo projects and driven through its controls: every
// shop shows as generated; a scripted run of every command, saved, reads back in the dialog as the
// generator's own decode of the saved ROM (the assembly project rebuilt with ca65/ld65) reads it,
// and that is the manifest with the intended edits; the dialog's own rules and refusals.
#include "editors/text_items/Shop.h"

#include "core/ini_functions.h"
#include "item_editor_fixture.h"
#include "labels/EntriesLoader.h"
#include "platform/ui/button.h"
#include "platform/ui/combo_box.h"
#include "platform/ui/edit.h"
#include "platform/ui/list_box.h"
#include "platform/ui/scripted_ui.h"
#include "platform/ui/static.h"
#include "platform/ui/user_input.h"
#include "res/resource_editors.h"
#include "res/resource_subeditors.h"
#include "res/shared_resids.h"
#include "tests/platform_ui/ui_test_support.h"
#include "text_fixture.h"

#include <QApplication>
#include <QWidget>

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <functional>

using namespace ItemFixture;
using Gui::UserInput::Click;

namespace {

// Tables from row number to control id, so that the code does not rely on the resource ids being
// consecutive.
constexpr int kItemIds[] = {IDC_ITEM1, IDC_ITEM2, IDC_ITEM3, IDC_ITEM4, IDC_ITEM5};
constexpr int kPriceIds[] = {IDC_PRICE1, IDC_PRICE2, IDC_PRICE3, IDC_PRICE4, IDC_PRICE5};
// A row has one button with two uses: it removes the item of a filled row, and on the first empty
// row it is captioned "Add Item".
constexpr int kButtonIds[] = {IDC_REMOVE1, IDC_REMOVE2, IDC_REMOVE3, IDC_REMOVE4, IDC_REMOVE5};

// Capital digits without a prefix, the form in which the pointer field shows an address.
std::string Hex(long long v)
{
    char b[32];
    std::snprintf(b, sizeof b, "%llX", v);
    return b;
}

// What the dialog shows of the shop on show.
struct Shown {
    bool price = false;
    int value = -1;
    Bytes items; // the rows' item bytes (list entry + 1)
    bool add = false;
    bool operator==(const Shown&) const = default;
};

Shown ShownOf(CShop& e)
{
    // A visible price field marks a clinic or inn, and the item rows are then not looked at.
    Shown s;
    s.price = e.Get<Gui::Edit>(IDC_PRICE).IsVisible();
    if (s.price) {
        const std::string t = e.Get<Gui::Edit>(IDC_PRICE).GetText();
        s.value = t.empty() ? -1 : std::stoi(t);
        return s;
    }
    for (int r = 0; r < 5; ++r) {
        // List entry 0 stands for item byte 1. A row without a selection reports -1 and so gives
        // the byte 0.
        if (e.Get<Gui::ComboBox>(kItemIds[r]).IsVisible())
            s.items.push_back(static_cast<std::uint8_t>(e.Get<Gui::ComboBox>(kItemIds[r]).GetCurSel() + 1));
        else if (e.Get<Gui::Button>(kButtonIds[r]).IsVisible())
            s.add = e.Get<Gui::Button>(kButtonIds[r]).GetText() == "Add Item";
    }
    return s;
}

// What a shop of the decode or the manifest should show: five rows at most, Add Item below five.
Shown ShownFor(const Shop& shop)
{
    Shown s;
    s.price = shop.price;
    if (shop.price) {
        s.value = shop.value;
        return s;
    }
    // Items beyond the fifth exist in the ROM but have no row. With five or more items there is no
    // empty row left for "Add Item" either.
    s.items.assign(shop.items.begin(), shop.items.begin() + std::min<std::size_t>(shop.items.size(), 5));
    s.add = shop.items.size() < 5;
    return s;
}

class ShopEditor : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Qt needs its application object before the first widget is created, so this has to come
        // before a dialog is built.
        UiTest::App();
        original = ReadBytes(TextFixture::Generated() + "/game.nes");
    }
    // Opens the editor and runs drive inside it. The script is registered before DoModal, which
    // returns only when the dialog has ended, so drive must finish with a click that ends it, such
    // as Done or Cancel. The loader is declared before the editor and therefore outlives it.
    int Run(DemoProject& demo, const std::function<void(CShop&, Gui::Dialog&)>& drive)
    {
        CEntriesLoader loader(&demo.project);
        CShop editor;
        editor.m_proj = &demo.project;
        editor.m_loader = &loader;
        ui.Drive(IDD_SHOP, [&](Gui::Dialog& d) {
            // The window has to be shown, since visibility checks and mouse positions mean nothing
            // on a hidden one.
            d.Window()->show();
            drive(editor, d);
        });
        return editor.DoModal();
    }
    static void Show(Gui::Dialog& d, int kind, int shop)
    {
        // The kind comes first because the shop row counts within the kind that is selected.
        ClickRow(d, IDC_SHOPTYPE, kind);
        ClickRow(d, IDC_SHOP, shop);
    }
    // Every shop as the dialog shows it, clicked one after another.
    static std::vector<Shown> Walk(CShop& e, Gui::Dialog& d)
    {
        // The result is in flat shop order, ten per kind, so all[43] is kind 4, shop 3 and can be
        // looked up with the manifest's index.
        std::vector<Shown> all;
        for (int k = 0; k < 7; ++k)
            for (int s = 0; s < 10; ++s) {
                Show(d, k, s);
                // Guards against a click that went astray: the editor's own numbers must agree
                // with the clicked rows, or the shops would be compared with the wrong entries.
                EXPECT_EQ(e.m_kind, k);
                EXPECT_EQ(e.m_shop, s);
                all.push_back(ShownOf(e));
            }
        return all;
    }
    static void Shot(Gui::Dialog& d, const std::string& name) { UiTest::Shoot(d.Window(), name); }
    long long Value(const DemoProject& demo, const char* name) const
    {
        return Ini::ReadHex(demo.project.ValuesPath, name);
    }

    // The callback turns whatever the scripted UI reports into a test failure, so such a problem
    // cannot pass unnoticed.
    Gui::ScriptedUi ui{[](const std::string& m) { ADD_FAILURE() << m; }};
    Bytes original;
};

// Moving through all 70 shops passes over lists with more than five items, shared blocks and
// prices. The byte comparison after Done shows that viewing them and saving does not normalise
// anything.
TEST_F(ShopEditor, EveryShopShowsAsGeneratedAndDoneLeavesEveryByte)
{
    DemoProject demo(false);
    const ItemFixture::Expected& expect = Expect();
    EXPECT_EQ(Run(demo,
                  [&](CShop& e, Gui::Dialog& d) {
                      EXPECT_EQ(e.Get<Gui::ListBox>(IDC_SHOPTYPE).GetCount(), 7);
                      EXPECT_EQ(e.Get<Gui::Static>(IDC_KAB).GetText(), std::to_string(expect.kab));
                      EXPECT_EQ(e.Get<Gui::ListBox>(IDC_SHOP).GetText(0), "Weapon 1");
                      const auto shown = Walk(e, d);
                      for (const Shop& shop : expect.shops)
                          EXPECT_EQ(shown[shop.index], ShownFor(shop)) << "shop " << shop.index;
                      Show(d, 6, 0);
                      Shot(d, "IDD_SHOP_seven_items");
                      Show(d, 4, 3);
                      Shot(d, "IDD_SHOP_clinic");
                      Click(d, IDOK);
                  }),
              IDOK);
    EXPECT_EQ(demo.WorkRom(), original);
}

// One of every command, then Done.
struct Session {
    // Entry 5 of the list is stored as item byte 6.
    int pickedItem = 5;     // row 0 of Weapon 1 becomes this list entry, priced 1,500
    int addTo = -1;         // a shop with fewer than five items
    long long relinkTo = 0; // Item 2 points at Item 3's block
};

// Runs the commands in one sitting without saving in between, so the later ones work on an area
// that the earlier ones have already moved. Done at the end writes everything at once.
void RunSession(CShop& e, Gui::Dialog& d, const Session& s, Gui::QueuedPrompts& prompts)
{
    // Weapon 1: another item in row 0 and its price
    ClickRow(d, IDC_SHOPTYPE, 0);
    ClickRow(d, IDC_SHOP, 0);
    // The item is picked before its price is typed, because the price belongs to the item the row
    // shows at that moment and not to the shop.
    PickItem(d, IDC_ITEM1, s.pickedItem);
    TypeInto(d, IDC_PRICE1, "1,500");
    // Weapon 2: its first item removed
    ClickRow(d, IDC_SHOP, 1);
    Click(d, IDC_REMOVE1);
    // an item added
    ClickRow(d, IDC_SHOPTYPE, s.addTo / 10);
    // The flat number splits into kind and row: 13 is kind 1, row 3.
    ClickRow(d, IDC_SHOP, s.addTo % 10);
    // m_count is the number of filled rows and so also the index of the first empty one, whose
    // button adds. With three items that is the fourth button.
    Click(d, kButtonIds[e.m_count]);
    // a clinic's price above the word
    ClickRow(d, IDC_SHOPTYPE, 4);
    ClickRow(d, IDC_SHOP, 0);
    // Both numbers are one step or more too large for their fields, so the saved values have to
    // come out as 65535 and 16777215.
    TypeInto(d, IDC_PRICE, "70000");
    TypeInto(d, IDC_STARTINGGOLD, "16,777,216");
    // White 1: a new slot; Black 1: its slot deleted
    ClickRow(d, IDC_SHOPTYPE, 2);
    // No shop is clicked after the kind, so the command applies to the first shop of that kind.
    Click(d, IDC_NEWSLOT);
    ClickRow(d, IDC_SHOPTYPE, 3);
    // The answer is queued before the click, because the message box opens and waits while the
    // click is being handled.
    prompts.AnswerMessageBox(IDYES);
    Click(d, IDC_DELETESLOT);
    // Item 2 relinked to Item 3's block, wherever the moves left it
    ClickRow(d, IDC_SHOPTYPE, 6);
    ClickRow(d, IDC_SHOP, 2);
    // The address is read from the dialog at this point: the earlier commands have moved blocks,
    // so the manifest's address may be out of date.
    const std::string third = e.Get<Gui::Edit>(IDC_POINTER).GetText();
    ClickRow(d, IDC_SHOP, 1);
    TypeInto(d, IDC_POINTER, third);
    Click(d, IDC_CHANGEPTR);
    Click(d, IDOK);
}

class ShopWalk : public ShopEditor, public ::testing::WithParamInterface<bool> {};

// Checks the saved result by a route that does not use the editor: the generator decodes the ROM,
// and its reading must equal the manifest with the same edits applied by hand. The shops that the
// session left alone must equal the manifest too, which proves that no relink damaged them.
TEST_P(ShopWalk, EveryCommandSavedReadsBackAsTheGeneratorsDecodeOfTheSavedRom)
{
    const bool assembly = GetParam();
    DemoProject demo(assembly);
    const ItemFixture::Expected& expect = Expect();
    Session s;
    // Takes the first shop of kind 1 with a free row. The session edits no other shop of that
    // kind, so the added item does not mix with another edit.
    for (const Shop& shop : expect.shops)
        if (s.addTo < 0 && !shop.price && shop.items.size() < 5 && shop.index >= 10 && shop.index < 20)
            s.addTo = shop.index;
    ASSERT_GE(s.addTo, 0);
    // The edits below write to items[0] and erase the first element, which would be undefined on
    // an empty list.
    ASSERT_FALSE(expect.shops[0].items.empty());
    ASSERT_FALSE(expect.shops[1].items.empty());
    EXPECT_EQ(Run(demo, [&](CShop& e, Gui::Dialog& d) { RunSession(e, d, s, ui.Prompts()); }), IDOK);
    EXPECT_EQ(ui.Prompts().MessageTexts(), std::vector<std::string>{"Really delete this slot?"});

    // the intended result: the manifest with the edits
    std::vector<Shop> intended = expect.shops;
    // These lines mirror RunSession step by step, so a change to the session needs the same change
    // here. Add Item appends item byte 1, a new slot and a deleted list slot both read as empty,
    // and 61 now reads the block of 62.
    intended[0].items[0] = static_cast<std::uint8_t>(s.pickedItem + 1);
    intended[1].items.erase(intended[1].items.begin());
    intended[s.addTo].items.push_back(1);
    intended[40].value = 65535;
    intended[20].items.clear();
    intended[30].items.clear();
    intended[61].items = expect.shops[62].items;

    // the saved ROM, decoded by the generator
    const std::string saved = demo.folder + "/saved.nes";
    // An assembly project keeps its data in source files, so its ROM has to be built before it can
    // be decoded.
    const Bytes rom = assembly ? demo.Rebuild() : demo.WorkRom();
    // Also catches a failed build, for which Rebuild returns no bytes.
    ASSERT_EQ(rom.size(), original.size());
    WriteBytes(saved, rom);
    const Decoded decoded = DecodeShops(saved);
    ASSERT_EQ(decoded.shops.size(), 70u);
    for (int i = 0; i < 70; ++i) {
        // Contents are compared but not pointers or targets, since the relinks are free to move
        // the blocks.
        EXPECT_EQ(decoded.shops[i].items, intended[i].items) << "shop " << i;
        EXPECT_EQ(decoded.shops[i].value, intended[i].value) << "shop " << i;
    }
    EXPECT_EQ(decoded.gold, 16777215);
    const long long priceAt = Value(demo, "ITEMPRICE_OFFSET") + 2LL * s.pickedItem;
    // Prices are words with the low byte first: 1500 is 0x5DC, stored as DC 05. The shift binds
    // tighter than the bitwise or, so no parentheses are needed.
    EXPECT_EQ(rom[priceAt] | rom[priceAt + 1] << 8, 1500);

    // and the dialog shows every shop so
    Run(demo, [&](CShop& e, Gui::Dialog& d) {
        EXPECT_EQ(e.Get<Gui::Static>(IDC_KAB).GetText(), std::to_string(decoded.kab));
        EXPECT_EQ(e.Get<Gui::Edit>(IDC_STARTINGGOLD).GetText(), "16777215");
        const auto shown = Walk(e, d);
        for (int i = 0; i < 70; ++i)
            EXPECT_EQ(shown[i], ShownFor(decoded.shops[i])) << "shop " << i;
        Click(d, IDCANCEL);
    });
}
INSTANTIATE_TEST_SUITE_P(BothProjects, ShopWalk, ::testing::Bool(),
                         [](const auto& row) { return std::string(row.param ? "Assembly" : "Rom"); });

TEST_F(ShopEditor, AKindSwitchStoresTheShopOnShowFirst)
{
    DemoProject demo(false);
    // Number 43 is kind 4, shop 3, the row clicked below.
    const Shop& clinic = Expect().shops[43];
    Run(demo, [&](CShop& e, Gui::Dialog& d) {
        Show(d, 4, 3);
        TypeInto(d, IDC_PRICE, "1,500");
        // Clicking another kind takes the typed price into the project's ROM in memory. The file
        // is not written until a save, which is why Cancel can still leave it untouched.
        ClickRow(d, IDC_SHOPTYPE, 5);
        EXPECT_EQ(demo.project.GetRomWord(clinic.target), 1500);
        Show(d, 4, 3);
        // The field is filled again from the stored number, so the typed comma is gone.
        EXPECT_EQ(e.Get<Gui::Edit>(IDC_PRICE).GetText(), "1500");
        Click(d, IDCANCEL);
    });
    EXPECT_EQ(demo.WorkRom(), original) << "Cancel writes nothing";
}

TEST_F(ShopEditor, SevenItemsShowFiveRowsWithoutAddItemAndASaveRewritesTheFirstFiveOnly)
{
    DemoProject demo(false);
    const Shop& seven = Expect().shops[60];
    ASSERT_EQ(seven.items.size(), 7u);
    Run(demo, [&](CShop& e, Gui::Dialog& d) {
        Show(d, 6, 0);
        EXPECT_EQ(e.m_count, 5);
        for (int r = 0; r < 5; ++r) {
            EXPECT_TRUE(e.Get<Gui::ComboBox>(kItemIds[r]).IsVisible());
            EXPECT_EQ(e.Get<Gui::Button>(kButtonIds[r]).GetText(), "Remove Item");
        }
        // Row 5 is the item at offset 4 of the block, and entry 3 is stored as byte 4.
        PickItem(d, IDC_ITEM5, 3);
        Click(d, IDOK);
    });
    // Saving overwrites the shown items in place and writes no 0 after the fifth, which would cut
    // the list short and lose the other two.
    Bytes predicted = original;
    predicted[seven.target + 4] = 4;
    EXPECT_EQ(demo.WorkRom(), predicted) << "the sixth and seventh items stay";
}

TEST_F(ShopEditor, AnItemBytePastTheTreasureListShowsNoSelectionAndStaysUnlessPicked)
{
    const Shop& shop = Expect().shops[3];
    ASSERT_GE(shop.items.size(), 2u);
    DemoProject demo(false, [&](const std::string& folder) {
        Bytes rom = ReadBytes(folder + "/Demo.work.nes");
        // Neither byte has an entry in the combo box, so both rows come up without a selection.
        // The patch is made before the project is loaded, so the editor meets these bytes as
        // existing data.
        rom[shop.target] = 0xF5;
        rom[shop.target + 1] = 0xF6;
        WriteBytes(folder + "/Demo.work.nes", rom);
    });
    // Taken after the patch, because the comparison must start from the altered ROM and not from
    // the generated one.
    const Bytes before = demo.WorkRom();
    Run(demo, [&](CShop& e, Gui::Dialog& d) {
        Show(d, 0, 3);
        EXPECT_EQ(e.Get<Gui::ComboBox>(IDC_ITEM1).GetCurSel(), -1);
        EXPECT_EQ(e.Get<Gui::ComboBox>(IDC_ITEM2).GetCurSel(), -1);
        PickItem(d, IDC_ITEM2, 7);
        Click(d, IDOK);
    });
    Bytes predicted = before;
    // Entry 7 is stored as 8. The first row was not picked, so its 0xF5 must survive the save
    // instead of turning into the 0 that "no selection" plus one would give.
    predicted[shop.target + 1] = 8;
    EXPECT_EQ(demo.WorkRom(), predicted);
}

TEST_F(ShopEditor, NumbersAreReadDigitByDigitAndClampedToTheirField)
{
    DemoProject demo(false);
    const Shop& clinic = Expect().shops[41];
    const long long gold = Value(demo, "STARTINGGOLD_OFFSET");
    Run(demo, [&](CShop&, Gui::Dialog& d) {
        Show(d, 4, 1);
        TypeInto(d, IDC_PRICE, "70000");
        TypeInto(d, IDC_STARTINGGOLD, "16,777,216");
        // Save writes the file and leaves the dialog open; the Cancel after it does not take the
        // saved values back.
        Click(d, IDC_SAVE);
        Click(d, IDCANCEL);
    });
    Bytes predicted = original;
    predicted[clinic.target] = 0xFF;
    predicted[clinic.target + 1] = 0xFF;
    // 16777216 is one more than three bytes can hold and is held at 16777215, which is three bytes
    // of 0xFF.
    predicted[gold] = predicted[gold + 1] = predicted[gold + 2] = 0xFF;
    EXPECT_EQ(demo.WorkRom(), predicted);
}

TEST_F(ShopEditor, ChangePtrIsOffAfterShowingAndOnAfterTypingAndARefusalRestoresTheField)
{
    DemoProject demo(false);
    const Shop& shop = Expect().shops[12];
    Run(demo, [&](CShop& e, Gui::Dialog& d) {
        Show(d, 1, 2);
        EXPECT_FALSE(e.Get<Gui::Button>(IDC_CHANGEPTR).IsEnabled());
        EXPECT_EQ(e.Get<Gui::Edit>(IDC_POINTER).GetText(), Hex(shop.target));
        // Read without the Z this is 0x2F0, far below the lowest address allowed here, 0x30010.
        // Typing alone enables the button; the number is judged when the button is clicked.
        TypeInto(d, IDC_POINTER, "2ZF0");
        EXPECT_TRUE(e.Get<Gui::Button>(IDC_CHANGEPTR).IsEnabled());
        ui.Prompts().AnswerMessageBox(IDOK);
        Click(d, IDC_CHANGEPTR);
        // After a refusal the dialog is back in its state before typing: the field shows the real
        // address, the button is off, and the focus is in the field for another try.
        EXPECT_EQ(e.Get<Gui::Edit>(IDC_POINTER).GetText(), Hex(shop.target));
        EXPECT_FALSE(e.Get<Gui::Button>(IDC_CHANGEPTR).IsEnabled());
        EXPECT_EQ(d.Window()->focusWidget(), d.Item(IDC_POINTER));
        Click(d, IDCANCEL);
    });
    EXPECT_EQ(ui.Prompts().MessageTexts(),
              std::vector<std::string>{"Pointer is out of range.\nMust be between 30010-4000F."});
}

TEST_F(ShopEditor, EditLabelWritesTheShopsLabel)
{
    DemoProject demo(false);
    Run(demo, [&](CShop& e, Gui::Dialog& d) {
        Show(d, 5, 3);
        // The script for the inner dialog is registered before the click that opens it, because
        // that click does not return until the inner dialog has closed.
        ui.Drive(IDD_NEWLABEL, [](Gui::Dialog& rename) {
            TypeInto(rename, IDC_LABEL, "Harbour Inn");
            Click(rename, IDOK);
        });
        Click(d, IDC_EDITLABEL);
        EXPECT_EQ(e.Get<Gui::ListBox>(IDC_SHOP).GetText(3), "Harbour Inn");
        // Cancel closes the editor, yet the label is in the file afterwards: it is written when
        // the rename is confirmed and does not wait for Done.
        Click(d, IDCANCEL);
    });
    // The key is the flat shop number: kind 5, shop 3 gives 53.
    EXPECT_EQ(Ini::ReadString(demo.project.StringsPath, "SHOPLABELS", "53", ""), "Harbour Inn");
}

TEST_F(ShopEditor, ARefusedChangeNamesItsReasonAndChangesNoByte)
{
    DemoProject demo(false);
    const ItemFixture::Expected& expect = Expect();
    Run(demo, [&](CShop& e, Gui::Dialog& d) {
        // the shared block of Item 9 and Item 10 is the last one: it cannot be deleted
        Show(d, 6, 8);
        ui.Prompts().AnswerMessageBox(IDOK);
        Click(d, IDC_DELETESLOT);
        // a pointer into the middle of Weapon 3's list, then an item removed there: Weapon 4 would change
        Show(d, 0, 3);
        // Weapon 4 now reads Weapon 3's list from its second item on. Removing that second item
        // would change both shops, so the editor has to refuse it.
        TypeInto(d, IDC_POINTER, Hex(expect.shops[2].target + 1));
        Click(d, IDC_CHANGEPTR);
        Show(d, 0, 2);
        ui.Prompts().AnswerMessageBox(IDOK);
        Click(d, IDC_REMOVE2);
        // The rows must still show the full list after the refusal, so the dialog has not run
        // ahead of the data.
        EXPECT_EQ(ShownOf(e), ShownFor(expect.shops[2]));
        Click(d, IDCANCEL);
    });
    EXPECT_EQ(ui.Prompts().MessageTexts(),
              (std::vector<std::string>{"This is the last slot.\nCannot delete the last slot.",
                                        "The change would alter shop 'Weapon 4' as well; nothing was changed."}));
}

TEST_F(ShopEditor, OpenedAndSavedUneditedTheAssemblyProjectKeepsEveryFile)
{
    DemoProject demo(true);
    // Contents are keyed by path, so a file that was added or deleted makes the maps differ as
    // well as one that was changed.
    std::map<std::string, Bytes> before;
    for (const auto& f : std::filesystem::recursive_directory_iterator(demo.folder))
        if (f.is_regular_file())
            before[f.path().string()] = ReadBytes(f.path().string());
    EXPECT_EQ(Run(demo,
                  [&](CShop&, Gui::Dialog& d) {
                      // Save and Done both write, so this covers two saves in a row without an
                      // edit.
                      Click(d, IDC_SAVE);
                      Click(d, IDOK);
                  }),
              IDOK);
    std::map<std::string, Bytes> after;
    for (const auto& f : std::filesystem::recursive_directory_iterator(demo.folder))
        if (f.is_regular_file())
            after[f.path().string()] = ReadBytes(f.path().string());
    // Comparing inside EXPECT_TRUE keeps a failure from printing the contents of whole files.
    EXPECT_TRUE(after == before);
}

// The editor must stop before its dialog opens: DoModal returns IDABORT after one message. Run is
// not used because there is no dialog to drive.
TEST_F(ShopEditor, BadInputEndsTheStartWithAMessage)
{
    struct Case {
        const char* name;
        bool assembly;
        std::function<void(const std::string&)> prepare;
        std::string text; // the message begins so
    };
    const Case cases[] = {
        {"a missing value", false,
         [](const std::string& f) { ASSERT_TRUE(Ini::DeleteSection(f + "/Demo.values", "SHOP_END")); },
         "Failed to load game data:\n"},
        {"the area past the image", false,
         [](const std::string& f) {
             // 0x40020 lies 16 bytes past the end of an image of 262160 bytes, which is 0x40010.
             ASSERT_TRUE(Ini::WriteString(f + "/Demo.values", "SHOP_END", "value", "0x40020"));
         },
         "Failed to load game data:\nThe value SHOP_START"},
        {"a missing include", true,
         [](const std::string& f) { std::filesystem::remove(f + "/asm/bin/0E_8300_shopdata.bin"); },
         "Failed to load game data:\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DemoProject demo(c.assembly, c.prepare);
        CEntriesLoader loader(&demo.project);
        CShop editor;
        editor.m_proj = &demo.project;
        editor.m_loader = &loader;
        // The answer is queued first, because the message box appears inside DoModal.
        ui.Prompts().AnswerMessageBox(IDOK);
        EXPECT_EQ(editor.DoModal(), IDABORT);
        // The prompts collect the texts of all cases, so the one of this case is the last.
        const std::string text = ui.Prompts().MessageTexts().back();
        // rfind with position 0 tests for a prefix, which leaves the rest of the message free to
        // vary.
        EXPECT_EQ(text.rfind(c.text, 0), 0u) << text;
    }
    // The last case has sound files and leaves m_loader unset, so the missing loader is the one
    // thing that can be reported.
    DemoProject demo(false);
    CShop editor;
    editor.m_proj = &demo.project;
    ui.Prompts().AnswerMessageBox(IDOK);
    EXPECT_EQ(editor.DoModal(), IDABORT);
    EXPECT_EQ(ui.Prompts().MessageTexts().back(),
              "Failed to load game data:\nNo entry loader was specified for this editor");
}

TEST_F(ShopEditor, AReadOnlyWorkingRomIsReportedAndTheDialogKeepsItsEdits)
{
    DemoProject demo(false);
    // Removes the owner's right to write from the working ROM, after the project has loaded it, so
    // that the failure comes at the save.
    std::filesystem::permissions(demo.project.WorkRomPath, std::filesystem::perms::owner_write,
                                 std::filesystem::perm_options::remove);
    Run(demo, [&](CShop& e, Gui::Dialog& d) {
        Show(d, 4, 0);
        TypeInto(d, IDC_PRICE, "123");
        ui.Prompts().AnswerMessageBox(IDOK);
        Click(d, IDOK);
        // A failed save must not close the dialog, or the typed price would be lost. The user can
        // try again or cancel.
        EXPECT_FALSE(d.IsEnded());
        EXPECT_EQ(e.Get<Gui::Edit>(IDC_PRICE).GetText(), "123");
        Click(d, IDCANCEL);
    });
    ASSERT_EQ(ui.Prompts().MessageTexts().size(), 1u);
    EXPECT_EQ(ui.Prompts().MessageTexts()[0].rfind("Unable to save ROM:\n", 0), 0u);
    // The file must be byte for byte as before, so the failed save has not shortened or half
    // written it.
    EXPECT_EQ(demo.WorkRom(), original);
}

} // namespace
