// The standard maps editor's Tile Data group, chests, sprites, rate and weights through real clicks
// and typing on the generated ROM project: what a tile's two bytes show, that an unchanged tile
// keeps them and a changed one is written in the group's form, and the records around it.
#include "core/ini_functions.h"
#include "core/io_process.h"
#include "res/resource_subeditors.h"
#include "platform/ui/combo_box.h"
#include "platform/ui/edit.h"
#include "platform/ui/list_box.h"
#include "res/shared_resids.h"
#include "standard_maps_fixture.h"

#include <filesystem>

using namespace StandardMapsTest;
using Gui::UserInput::Click;
using Gui::UserInput::MouseClick;
using Gui::UserInput::Select;
using Gui::UserInput::Type;
using MapsFixture::Bytes;

namespace {

// Fixture for tests that plant chosen bytes in the working ROM before the editor runs. OpenWith
// fills values, rom and tileset, and TileOffset depends on them, so OpenWith has to come first in
// a test. rom stays a copy in memory: a test that changes it later must write it back itself.
class TileData : public StandardMapsEditor {
protected:
    // Opens the ROM project with the tile records of map 0's tileset patched in its working ROM.
    void OpenWith(const std::vector<std::pair<int, std::array<std::uint8_t, 2>>>& tiles)
    {
        Open();
        values = Maps::ReadStandardMapValues(project->ValuesPath);
        rom = WorkRom();
        tileset = rom[static_cast<std::size_t>(values.tilesetAssignment)];
        for (const auto& [tile, bytes] : tiles) {
            rom[static_cast<std::size_t>(TileOffset(tile))] = bytes[0];
            rom[static_cast<std::size_t>(TileOffset(tile) + 1)] = bytes[1];
        }
        MapsFixture::WriteBytes(project->WorkRomPath, rom);
    }
    // A tileset takes 256 bytes, 128 tiles of two bytes. With tileset 1, tile 5 lies at 256 + 10 =
    // 266 bytes past the start of the table.
    int TileOffset(int tile) const { return values.tilesetTileData + 256 * tileset + 2 * tile; }
    static bool IsChecked(CMaps& e, int id) { return e.Get<Gui::Button>(id).GetCheck() == BST_CHECKED; }
    static int Sel(CMaps& e, int id) { return e.Get<Gui::ComboBox>(id).GetCurSel(); }
    static bool Shown(CMaps& e, int id) { return e.Get<Gui::Control>(id).IsVisible(); }
    static bool Enabled(CMaps& e, int id) { return e.Get<Gui::Button>(id).IsEnabled(); }

    Maps::StandardMapValues values;
    Bytes rom;
    int tileset = 0;
};

// The order has to match TileCase::flags, because the test compares the two by index.
constexpr int kFlags[] = {IDC_MOVE, IDC_FIGHT, IDC_SHOP, IDC_TC, IDC_SPECIAL, IDC_WARP, IDC_TELEPORT};

// One tile to show: the planted bytes p and q, what the dialog must make of them, and the bytes
// expected in the ROM once the tile has been changed. The case's index in the table is also its
// tile number.
struct TileCase {
    std::uint8_t p, q;
    std::array<bool, 7> flags; // Move, Fight, Shop, Treasure, Special, Warp, Teleport
    int list, selection;       // the list shown with its selection (0: none but the text list)
    int toggle;                // the box clicked twice to change the tile
    std::uint8_t storedP, storedQ;
};

TEST_F(TileData, TheTwoBytesShowAsFlagsAndListsAndAreWrittenInTheGroupsFormOnlyOnceChanged)
{
    const int nn = 64; // NNTELEPORT_COUNT of the demo
    // The battle list starts with the random encounters, which shifts the stored numbers by one: q
    // = 7 selects (7 + 1) mod 129 = 8, and q = 128 selects 129 mod 129 = 0. An overworld teleport
    // comes after the 64 NN entries, so q = 0 selects 64.
    const TileCase cases[] = {
        // teleport to the overworld: entry NN of the list, written back as it was
        {0xC0, 0, {true, false, false, false, false, false, true}, IDC_TELEPORT_LIST, nn, IDC_TELEPORT, 0xC0, 0},
        // 0x0B is no fight (only 0x0A is): no flag at all, written as 0x01 with the text's parameter
        {0x0B, 5, {false, false, false, false, false, false, false}, IDC_TEXT_LIST, 5, IDC_MOVE, 0x01, 5},
        // p = 2 with q = 0 reads as Special 0, which is code 3
        {0x02, 0, {true, false, false, false, true, false, false}, IDC_SPECIAL_LIST, 0, IDC_SPECIAL, 0x03, 0},
        // code 3 with a parameter is a shop: shop q - 1
        {0x03, 4, {true, false, true, false, false, false, false}, IDC_SHOP_LIST, 3, IDC_SHOP, 0x02, 4},
        // a fight: battle (q + 1) mod 129, 128 the random encounters
        {0x0A, 7, {true, true, false, false, false, false, false}, IDC_FIGHT_LIST, 8, IDC_FIGHT, 0x0A, 7},
        {0x0A, 128, {true, true, false, false, false, false, false}, IDC_FIGHT_LIST, 0, IDC_FIGHT, 0x0A, 128},
        {0x48, 3, {true, false, false, true, false, true, false}, IDC_TC_LIST, 3, IDC_WARP, 0x48, 3},
    };
    std::vector<std::pair<int, std::array<std::uint8_t, 2>>> tiles;
    for (std::size_t i = 0; i < std::size(cases); ++i)
        tiles.push_back({static_cast<int>(i), {cases[i].p, cases[i].q}});
    OpenWith(tiles);
    const Bytes patched = rom;

    // The pass that only looks must come first: it leaves the planted bytes in place, and the
    // second pass starts from them, as the project is not opened anew.
    for (const bool change : {false, true}) {
        SCOPED_TRACE(change ? "changed" : "shown only");
        RunMaps([&](CMaps& e, Gui::Dialog& d) {
            ASSERT_EQ(e.m_values.nnTeleportCount, nn);
            for (std::size_t i = 0; i < std::size(cases); ++i) {
                const TileCase& c = cases[i];
                SCOPED_TRACE("tile " + std::to_string(i));
                MouseClick(d, TilePoint(e, static_cast<int>(i)));
                ASSERT_EQ(e.m_curTile, static_cast<int>(i));
                for (std::size_t f = 0; f < 7; ++f)
                    EXPECT_EQ(IsChecked(e, kFlags[f]), c.flags[f]) << "flag " << f;
                EXPECT_TRUE(Shown(e, c.list));
                EXPECT_EQ(Sel(e, c.list), c.selection);
                // Fight, Shop, Treasure, Warp and Teleport hide the text list. Move and Special do
                // not, so the Special tile shows two lists at once, its own and the text list.
                EXPECT_EQ(Shown(e, IDC_TEXT_LIST),
                          !(c.flags[1] || c.flags[2] || c.flags[3] || c.flags[5] || c.flags[6]));
                // what the set flags leave enabled
                EXPECT_EQ(Enabled(e, IDC_MOVE), !(c.flags[1] || c.flags[2] || c.flags[4] || c.flags[5] || c.flags[6]));
                EXPECT_EQ(Enabled(e, IDC_WARP), !(c.flags[1] || c.flags[2] || c.flags[3] || c.flags[6]));
                if (change) {
                    // The second click restores the box, so what is left is a tile with the same
                    // flags that counts as changed. The shop planted as 0x03, 4 is then stored as
                    // 0x02, 4.
                    Click(d, c.toggle);
                    Click(d, c.toggle);
                }
                if (i == 0 && !change)
                    UiTest::Shoot(d, "IDD_MAPS_tile_data");
            }
            Click(d, IDOK);
        });
        const Bytes saved = WorkRom();
        for (std::size_t i = 0; i < std::size(cases); ++i) {
            const auto at = static_cast<std::size_t>(TileOffset(static_cast<int>(i)));
            EXPECT_EQ(saved[at], change ? cases[i].storedP : cases[i].p) << i;
            EXPECT_EQ(saved[at + 1], change ? cases[i].storedQ : cases[i].q) << i;
        }
        if (!change) {
            EXPECT_EQ(saved, patched);
        }
    }
}

TEST_F(TileData, AChestsItemAndItsPriceAreStoredAndAChestWithoutAnItemShowsNone)
{
    // 0x08 in the first byte makes the tile a chest and the second byte is the chest number, so
    // tile 0 opens chest 2 and tile 1 chest 3.
    OpenWith({{0, {0x08, 2}}, {1, {0x08, 3}}});
    const int chest2 = values.treasure + 2, chest3 = values.treasure + 3;
    rom[static_cast<std::size_t>(chest3)] = 0; // no item
    // A chest stores its item plus one, leaving 0 for none: 6 is list entry 5.
    rom[static_cast<std::size_t>(chest2)] = 6;
    const int item = 5;
    // OpenWith wrote the ROM before the chest bytes were set, so it is written a second time.
    MapsFixture::WriteBytes(project->WorkRomPath, rom);
    const int next = item - 1;
    RunMaps([&](CMaps& e, Gui::Dialog& d) {
        // The chest without an item is only looked at. Its byte is checked after the save to show
        // that the empty selection is not stored as an item.
        MouseClick(d, TilePoint(e, 1));
        EXPECT_EQ(Sel(e, IDC_TC_LIST), 3);
        EXPECT_EQ(Sel(e, IDC_TCITEM_LIST), -1);
        EXPECT_EQ(e.Get<Gui::Edit>(IDC_TCITEM_PRICE).GetText(), "");
        MouseClick(d, TilePoint(e, 0));
        EXPECT_EQ(Sel(e, IDC_TC_LIST), 2);
        EXPECT_EQ(Sel(e, IDC_TCITEM_LIST), item);
        EXPECT_EQ(e.Get<Gui::Edit>(IDC_TCITEM_PRICE).GetText(),
                  std::to_string(e.m_proj->GetRomWord(values.itemPrice + 2 * item)));
        Type(d, IDC_TCITEM_PRICE, "99999"); // at most 65,535
        Select(d, IDC_TCITEM_LIST, next);   // the typed price goes to the item shown before
        Type(d, IDC_TCITEM_PRICE, "1234");
        Click(d, IDOK);
    });
    const Bytes saved = WorkRom();
    EXPECT_EQ(saved[static_cast<std::size_t>(chest2)], next + 1);
    EXPECT_EQ(saved[static_cast<std::size_t>(chest3)], 0);
    // Prices are two bytes, low byte first, and the shift binds tighter than the |. 1234 is 0x04D2
    // and is stored as D2 04.
    auto word = [&](int at) {
        return saved[static_cast<std::size_t>(at)] | saved[static_cast<std::size_t>(at) + 1] << 8;
    };
    EXPECT_EQ(word(values.itemPrice + 2 * item), 65535);
    EXPECT_EQ(word(values.itemPrice + 2 * next), 1234);
    // the tile records stay: only the chest changed
    EXPECT_EQ(saved[static_cast<std::size_t>(TileOffset(0))], 0x08);
    EXPECT_EQ(saved[static_cast<std::size_t>(TileOffset(0) + 1)], 2);
}

TEST_F(TileData, TheSpriteControlsTheRateAndTheWeightsAreStoredAndAGraphicIsWrittenAtOnce)
{
    OpenWith({});
    RunMaps([&](CMaps& e, Gui::Dialog& d) {
        Select(d, IDC_SPRITE_LIST, 2);
        const int id = e.m_model->Sprites()[2].id;
        EXPECT_EQ(Sel(e, IDC_SPRITE), id);
        Type(d, IDC_SPRITECOORDX, "3z0"); // other characters are skipped: 0x30
        Type(d, IDC_SPRITECOORDY, "7F");  // at most 63
        // Both boxes are clicked once and both flag bits are expected set below, so the test
        // counts on this sprite starting with them clear.
        Click(d, IDC_INROOM);
        Click(d, IDC_STILL);
        EXPECT_EQ(e.m_model->Sprites()[2].x, 0x30);
        EXPECT_EQ(e.m_model->Sprites()[2].y, 63);
        // Moves to the next graphic, 29 wrapping to 0, so the expected byte differs from the one
        // already in the ROM.
        const int graphic = (e.m_proj->GetRomByte(values.spritePicAssignment + id) + 1) % 30;
        Select(d, IDC_SPRITEGRAPHIC, graphic);
        EXPECT_EQ(e.m_proj->GetRomByte(values.spritePicAssignment + id), graphic) << "before any save";
        Type(d, IDC_MAPS_ENCOUNTERRATE, "300");
        Type(d, IDC_PROBABILITY1, "70"); // slot 0 fills the table, cut at entry 63
        Click(d, IDOK);
    });
    const Bytes saved = WorkRom();
    // A sprite record is three bytes, so slot 2 starts at 6. The byte at 1 holds x in its low six
    // bits and the two flags above them, here 0x30 + 0x80 + 0x40 = 0xF0.
    const auto sprite = static_cast<std::size_t>(values.sprites + 3 * 2);
    EXPECT_EQ(saved[sprite + 1], 0x30 | 0x80 | 0x40);
    EXPECT_EQ(saved[sprite + 2], 63);
    // The rate is a single byte, so the 300 typed is stored as 300 - 256 = 44. Map 0's entry is
    // the second of the table.
    EXPECT_EQ(saved[static_cast<std::size_t>(values.battleRate + 1)], 44);
    // A table entry holds a slot number. A count of 70 for the first slot is more than the 64
    // entries there are, so the whole table becomes 0.
    for (int k = 0; k < 64; ++k)
        EXPECT_EQ(saved[static_cast<std::size_t>(values.battleProbability + k)], 0) << k;
}

} // namespace

namespace {

// The generator's write case (stdedits.py) made through the dialog's controls.
void EditAll(CMaps& e, Gui::Dialog& d, Gui::ScriptedUi& ui)
{
    // The edits take their numbers from the expected data by name, and that data also predicts the
    // resulting ROM. Order matters: map and tileset are settled first, as the tiles and cells
    // clicked later belong to them. A failed ASSERT leaves this function only, not the test that
    // called it.
    const auto& x = MapsFixture::Expect();
    auto step = [&](const char* name) { return x.StandardStep(name); };
    StandardMapsEditor::ClickMap(d, step("map"));
    ASSERT_EQ(e.GetCurrentMap(), step("map"));
    Select(d, IDC_TILESET, step("tileset"));
    ASSERT_EQ(e.m_model->Tileset(), step("tileset"));
    MouseClick(d, StandardMapsEditor::TilePoint(e, step("teleport_tile")));
    // Two clicks keep the flag and still make the tile count as changed, so its bytes are written
    // again.
    Click(d, IDC_TELEPORT);
    Click(d, IDC_TELEPORT);
    MouseClick(d, StandardMapsEditor::TilePoint(e, step("treasure_tile")));
    ASSERT_TRUE(e.Get<Gui::Button>(IDC_TC).GetCheck() == BST_CHECKED);
    Select(d, IDC_TC_LIST, step("chest"));
    // The item goes before the price, because a typed price is stored for the item on show.
    Select(d, IDC_TCITEM_LIST, step("item"));
    Type(d, IDC_TCITEM_PRICE, std::to_string(step("price")));
    Select(d, IDC_SPRITE_LIST, step("sprite"));
    char hex[8];
    std::snprintf(hex, sizeof hex, "%X", step("sprite_x"));
    Type(d, IDC_SPRITECOORDX, hex);
    Click(d, IDC_INROOM);
    constexpr int battles[] = {IDC_BATTLE1, IDC_BATTLE2, IDC_BATTLE3, IDC_BATTLE4,
                               IDC_BATTLE5, IDC_BATTLE6, IDC_BATTLE7, IDC_BATTLE8};
    constexpr int formations[] = {IDC_FORMATION1, IDC_FORMATION2, IDC_FORMATION3, IDC_FORMATION4,
                                  IDC_FORMATION5, IDC_FORMATION6, IDC_FORMATION7, IDC_FORMATION8};
    constexpr int counts[] = {IDC_PROBABILITY1, IDC_PROBABILITY2, IDC_PROBABILITY3, IDC_PROBABILITY4,
                              IDC_PROBABILITY5, IDC_PROBABILITY6, IDC_PROBABILITY7, IDC_PROBABILITY8};
    Select(d, battles[step("battle_slot")], step("battle"));
    Click(d, formations[step("battle_slot")]);
    // Eight slots of 8 fill the 64 entries of the probability table exactly.
    for (int id : counts)
        Type(d, id, "8");
    Type(d, IDC_MAPS_ENCOUNTERRATE, "300");
    const int colour = step("colour");
    // The answer is set up before the click that opens the picker. Colours lie in rows of 16
    // squares, 16 pixels wide, from (12, 40), and the 8 aims at the middle. Colour 0x2D is column
    // 13, row 2, so the click would go to (228, 80).
    ui.Drive(IDD_NESPALETTE, [colour](Gui::Dialog& picker) {
        MouseClick(picker, QPoint(12 + 16 * (colour & 15) + 8, 40 + 16 * (colour >> 4) + 8));
    });
    MouseClick(d, StandardMapsEditor::PalettePoint(e, 1, 0, step("colour_column")));
    // the pencil along a row, then the rectangle
    MouseClick(d, StandardMapsEditor::TilePoint(e, step("pencil_tile")));
    const int y = step("pencil_y");
    Gui::UserInput::MouseDown(d, StandardMapsEditor::CellPoint(e, step("pencil_x0"), y));
    for (int cx = step("pencil_x0") + 1; cx <= step("pencil_x1"); ++cx)
        Gui::UserInput::MouseMove(d, StandardMapsEditor::CellPoint(e, cx, y), MK_LBUTTON);
    Gui::UserInput::MouseUp(d, StandardMapsEditor::CellPoint(e, step("pencil_x1"), y));
    StandardMapsEditor::ChooseTool(e, d, 1);
    MouseClick(d, StandardMapsEditor::TilePoint(e, step("rect_tile")));
    Gui::UserInput::MouseDown(d, StandardMapsEditor::CellPoint(e, step("rect_x0"), step("rect_y0")));
    Gui::UserInput::MouseMove(d, StandardMapsEditor::CellPoint(e, step("rect_x1"), step("rect_y1")), MK_LBUTTON);
    Gui::UserInput::MouseUp(d, StandardMapsEditor::CellPoint(e, step("rect_x1"), step("rect_y1")));
    // Compared before OK, so a difference in the drawing shows apart from one in storing the map.
    EXPECT_EQ(Bytes(e.m_model->Cells().begin(), e.m_model->Cells().end()),
              MapsFixture::Unhex(x.standardSteps.at("grid")));
    Click(d, IDOK);
}

Bytes Predicted(const Bytes& original)
{
    return MapsFixture::WithRegions(original, MapsFixture::Expect().standardRegions);
}

TEST_F(StandardMapsEditor, TheWriteCaseGivesThePredictedBytesInBothKindsOfProject)
{
    // With no regions the prediction would equal the original ROM, and the comparison below would
    // no longer say anything about the edits.
    ASSERT_FALSE(MapsFixture::Expect().standardRegions.empty());
    for (const bool assembly : {false, true}) {
        SCOPED_TRACE(assembly ? "assembly project" : "ROM project");
        Open(assembly);
        EXPECT_EQ(RunMaps([&](CMaps& e, Gui::Dialog& d) { EditAll(e, d, ui.ui); }), IDOK);
        EXPECT_TRUE(Prompts().MessageTexts().empty());
        std::string built = project->WorkRomPath;
        if (assembly) {
            const std::string asmFolder = folder + "/asm";
            // An image left from an earlier build must not pass for the new one.
            std::filesystem::remove(asmFolder + "/do1.nes");
            ASSERT_EQ(Io::RunProgram(asmFolder, "build.sh", "ca65 ld65 do1.nes 262160", 120000), 0);
            built = asmFolder + "/do1.nes";
        }
        const Bytes rom = MapsFixture::ReadBytes(built);
        EXPECT_TRUE(rom == Predicted(original));
        const auto reading = MapsFixture::ReadMaps(built, project->ValuesPath);
        EXPECT_TRUE(reading.standardReports.empty());
        const int m = MapsFixture::Expect().StandardStep("map");
        ASSERT_GT(reading.standard.size(), static_cast<std::size_t>(m));
        EXPECT_EQ(reading.standard[static_cast<std::size_t>(m)].grid,
                  MapsFixture::Unhex(MapsFixture::Expect().standardSteps.at("grid")));
        // reopened: the edits show as saved
        RunMaps([&](CMaps& e, Gui::Dialog& d) {
            StandardMapsEditor::ClickMap(d, m);
            EXPECT_EQ(e.Get<Gui::Edit>(IDC_MAPS_ENCOUNTERRATE).GetText(), "44");
            EXPECT_EQ(e.Get<Gui::Edit>(IDC_PROBABILITY8).GetText(), "8");
            EXPECT_EQ(Bytes(e.m_model->Cells().begin(), e.m_model->Cells().end()),
                      MapsFixture::Unhex(MapsFixture::Expect().standardSteps.at("grid")));
            Click(d, IDCANCEL);
        });
    }
}

} // namespace
