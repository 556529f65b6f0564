/*
 * Edits the standard maps: cells, sprites, encounters, palettes, tile properties and chests.
 * OnInitDialog loads the data and the lists; from then on OnMapChange stores the map being left,
 * loads the next one into m_model and has ShowMap fill the controls and images. Map edits wait in
 * the model until StoreValues, while tile properties, chests and prices go to the ROM image when
 * the selection moves on. SaveRom writes out what was stored, so it comes last. The flags
 * m_filling, m_tileEdited and m_switch tell text set by code, unsaved tile edits and jumps apart.
 */
#include "editors/maps/Maps.h"

#include "editors/maps/Coords.h"
#include "editors/maps/Subwindow.h"
#include "editors/maps/CustomTool.h"
#include "editors/maps/Mapman.h"
#include "editors/maps/MapRenderer.h"
#include "editors/maps/MapViewDrawing.h"
#include "editors/maps/NESPalette.h"
#include "editors/maps/StandardMapImages.h"
#include "editors/maps/TileEdit.h"
#include "platform/ui/canvas.h"
#include "platform/ui/scroll_bar.h"
#include "ui/Loading.h"
#include "ui/imaging_helpers.h"

#include "core/error_lines.h"
#include "labels/EntriesLoader.h"
#include "labels/NewLabel.h"
#include "labels/editor_label_functions.h"
#include "core/io_number_text.h"
#include "ui/SpriteDialogueSettings.h"
#include "platform/ui/button.h"
#include "platform/ui/combo_box.h"
#include "platform/ui/edit.h"
#include "platform/ui/list_box.h"
#include "platform/ui/prompts.h"
#include "platform/ui/static.h"
#include "platform/ui/wait_cursor.h"
#include "project/VarnholdProject.h"
#include "res/resource_editors.h"
#include "res/shared_resids.h"
#include "ui/ui_helpers.h"

#include <algorithm>
#include <stdexcept>

using namespace Maps;

namespace {

constexpr int kSlots = 8;
constexpr int kBattleIds[kSlots] = {IDC_BATTLE1, IDC_BATTLE2, IDC_BATTLE3, IDC_BATTLE4,
                                    IDC_BATTLE5, IDC_BATTLE6, IDC_BATTLE7, IDC_BATTLE8};
constexpr int kFormationIds[kSlots] = {IDC_FORMATION1, IDC_FORMATION2, IDC_FORMATION3, IDC_FORMATION4,
                                       IDC_FORMATION5, IDC_FORMATION6, IDC_FORMATION7, IDC_FORMATION8};
constexpr int kProbabilityIds[kSlots] = {IDC_PROBABILITY1, IDC_PROBABILITY2, IDC_PROBABILITY3, IDC_PROBABILITY4,
                                         IDC_PROBABILITY5, IDC_PROBABILITY6, IDC_PROBABILITY7, IDC_PROBABILITY8};

constexpr int kScrollMax = kStandardSide - MapView::kViewCells;
constexpr int kToolCells = 4;
constexpr int kTileImages = 128;

// The order is shared with the arrays of flags in ShowTileData and UpdateTileDataControls and with
// the enabled states of TileControls; all are walked with one index.
constexpr int kFlagIds[kTileFlagCount] = {IDC_MOVE, IDC_FIGHT, IDC_SHOP, IDC_TC, IDC_SPECIAL, IDC_WARP, IDC_TELEPORT};
constexpr int kTileListIds[] = {IDC_FIGHT_LIST, IDC_SHOP_LIST, IDC_SPECIAL_LIST, IDC_TELEPORT_LIST, IDC_TEXT_LIST};

using MapView::CellOutline;
using MapView::kCellPixels;
using MapView::kToolPixels;
using MapView::kViewCells;
using MapView::ToGfx;

// Tool bar cell b gives tool b for the pencil and the rectangle, b + 3 for the smart tools.
int ToolOfCell(int b)
{
    // Cells 2 and 3 become tools 5 and 6, the two numbers SmartRecordNumber accepts. DrawTools
    // does the reverse.
    return b <= 1 ? b : b + 3;
}

} // namespace

CMaps::CMaps(QWidget* parent, const Gui::ResourceInstance* resources)
    : CMapViewEditor(IDD_MAPS, kScrollMax, parent, resources)
{
    // Replaces MapClick's starting x of -1, so the last click names a real cell from the
    // beginning.
    m_lastClick = {0, 0};
    On(IDC_SAVE, BN_CLICKED, [this] { OnSave(); });
    On(IDC_FINDKAB, BN_CLICKED, [this] { UpdateKab(); });
    On(IDC_MAPLIST, LBN_SELCHANGE, [this] { OnMapChange(); });
    On(IDC_TILESET, CBN_SELCHANGE, [this] { OnTilesetChange(); });
    On(IDC_CUSTOMTOOL, BN_CLICKED, [this] { OnCustomizeTool(); });
    for (int id : kFlagIds)
        On(id, BN_CLICKED, [this] { OnTileFlagClick(); });
    for (int id : kTileListIds)
        On(id, CBN_SELCHANGE, [this] { m_tileEdited = true; });
    // Unlike the lists above, this one also moves the item and price controls to another chest,
    // and SelectChest stores the chest being left.
    On(IDC_TC_LIST, CBN_SELCHANGE, [this] {
        m_tileEdited = true;
        SelectChest(Get<Gui::ComboBox>(IDC_TC_LIST).GetCurSel());
    });
    On(IDC_TCITEM_LIST, CBN_SELCHANGE, [this] { OnChestItemChange(); });
    On(IDC_SPRITE_LIST, CBN_SELCHANGE, [this] { ShowSprite(SpriteSlot()); });
    On(IDC_SPRITE, CBN_SELCHANGE, [this] { OnSpriteIdChange(); });
    On(IDC_SPRITEGRAPHIC, CBN_SELCHANGE, [this] { OnSpriteGraphicChange(); });
    On(IDC_INROOM, BN_CLICKED, [this] { OnSpriteFlag(IDC_INROOM); });
    On(IDC_STILL, BN_CLICKED, [this] { OnSpriteFlag(IDC_STILL); });
    On(IDC_SPRITECOORDX, EN_CHANGE, [this] { OnSpriteCoord(false); });
    On(IDC_SPRITECOORDY, EN_CHANGE, [this] { OnSpriteCoord(true); });
    On(IDC_EDITSPRITEGFX, BN_CLICKED, [this] { OnEditMapman(); });
    On(IDC_MAPLABEL, BN_CLICKED, [this] { OnEditLabel(IDC_MAPLABEL); });
    On(IDC_TILESETLABEL, BN_CLICKED, [this] { OnEditLabel(IDC_TILESETLABEL); });
    On(IDC_EDITLABEL, BN_CLICKED, [this] { OnEditLabel(IDC_EDITLABEL); });
    On(IDC_EDIT_SPRITE_LABEL, BN_CLICKED, [this] { OnEditLabel(IDC_EDIT_SPRITE_LABEL); });
    On(IDC_EDITGFXLABEL, BN_CLICKED, [this] { OnEditLabel(IDC_EDITGFXLABEL); });
    On(IDC_SHOWROOMS, BN_CLICKED, [this] {
        DrawPicker();
        DrawMapView();
    });
    On(IDC_SHOWLASTCLICK, BN_CLICKED, [this] {
        m_proj->ShowLastClick = Checked(IDC_SHOWLASTCLICK);
        DrawMapView();
    });
    // the coordinates window
    On(IDC_TELEPORT_LIST, CBN_SELCHANGE, [this] {
        m_tileEdited = true;
        FollowTeleportList();
    });
    On(IDC_VIEWCOORDS, BN_CLICKED, [this] {
        if (m_coordsWindow)
            ShowSubwindow(*m_coordsWindow, *this, Checked(IDC_VIEWCOORDS), SubwindowPlace::Top);
    });
    for (int i = 0; i < kSlots; ++i)
        On(kProbabilityIds[i], EN_CHANGE, [this, i] {
            // Weights that ShowMap fills in arrive here too, and m_filling keeps them from going
            // back to the model as edits. The model itself exists only once OnInitDialog has made
            // it.
            if (!m_filling && m_model)
                m_model->SetWeightCount(i, static_cast<int>(Ui::GetControlUInt(Get<Gui::Edit>(kProbabilityIds[i]))));
        });
}

CMaps::~CMaps() = default;

void CMaps::LoadRom()
{
    m_values = ReadStandardMapValues(m_proj->ValuesPath);
    LoadStandardMapData(*m_proj, m_values);
}

void CMaps::SaveRom()
{
    SaveStandardMapData(*m_proj, m_values);
}

bool CMaps::OnInitDialog()
{
    CEditorWithBackground::OnInitDialog();
    // The base class may have given up already; then there is nothing to set up.
    if (InitAborted())
        return true;
    try {
        if (!m_proj)
            throw std::runtime_error("no project was specified for this editor");
        if (!m_loader)
            throw std::runtime_error("No entry loader was specified for this editor");
        // LoadRom comes first, since it fills m_values, which the model and the lists below rely
        // on.
        LoadRom();
        m_model = std::make_unique<StandardMapModel>(m_proj->ROM, m_values);
        CreateCoordsWindow();

        auto maps = Get<Gui::ListBox>(IDC_MAPLIST);
        Ui::LoadListBox(maps, Editorlabels::LoadStdMapLabels(*m_proj));
        auto tilesets = Get<Gui::ComboBox>(IDC_TILESET);
        Ui::LoadCombo(tilesets, Editorlabels::LoadTilesetLabels(*m_proj));
        const auto battles = Editorlabels::LoadBattleLabels(*m_proj);
        for (int id : kBattleIds) {
            auto combo = Get<Gui::ComboBox>(id);
            Ui::LoadCombo(combo, battles);
        }
        auto fights = Get<Gui::ComboBox>(IDC_FIGHT_LIST);
        fights.AddString("--Random Encounters--");
        Ui::LoadCombo(fights, battles);
        auto shops = Get<Gui::ComboBox>(IDC_SHOP_LIST);
        Ui::LoadCombo(shops, Editorlabels::LoadShopLabels(*m_proj));
        auto chests = Get<Gui::ComboBox>(IDC_TC_LIST);
        Ui::LoadCombo(chests, Editorlabels::LoadTreasureLabels(*m_proj));
        auto specials = Get<Gui::ComboBox>(IDC_SPECIAL_LIST);
        Ui::LoadCombo(specials, Editorlabels::LoadSpecialTileLabels(*m_proj));
        auto teleports = Get<Gui::ComboBox>(IDC_TELEPORT_LIST);
        auto teleportLabels = Editorlabels::LoadNNTeleportLabels(*m_proj, false);
        // The exits are appended behind the teleports between maps, so list item nnTeleportCount
        // is the first exit. UpdateTeleportLabel counts on this order.
        for (auto& entry : Editorlabels::LoadNOTeleportLabels(*m_proj, false))
            teleportLabels.push_back(entry);
        Ui::LoadCombo(teleports, teleportLabels);
        SpriteDialogueSettings dialogue(m_proj);
        dialogue.Read();
        auto texts = Get<Gui::ComboBox>(IDC_TEXT_LIST);
        Ui::LoadCombo(texts, dialogue.ShowActualText ? m_loader->LoadDialogueEntries(*m_proj, false)
                                                     : Editorlabels::LoadDialogueLabels(*m_proj, true));
        auto items = Get<Gui::ComboBox>(IDC_TCITEM_LIST);
        Ui::LoadCombo(items, m_loader->LoadTreasureItemEntries(*m_proj, true));
        auto spriteSlots = Get<Gui::ComboBox>(IDC_SPRITE_LIST);
        Ui::LoadCombo(spriteSlots, Editorlabels::LoadMapSpriteLabels(*m_proj));
        spriteSlots.SetCurSel(0);
        auto spriteIds = Get<Gui::ComboBox>(IDC_SPRITE);
        Ui::LoadCombo(spriteIds, Editorlabels::LoadSpriteLabels(*m_proj, true));
        auto graphics = Get<Gui::ComboBox>(IDC_SPRITEGRAPHIC);
        Ui::LoadCombo(graphics, Editorlabels::LoadSpriteGraphicLabels(*m_proj));
        // No chest is chosen yet: StoreChest returns at -1, so the first selection writes nothing
        // back.
        m_curChest = m_curItem = -1;
        Check(IDC_SHOWLASTCLICK, m_proj->ShowLastClick);
        // Each map has two image lists, at 2 * m and 2 * m + 1, and one built flag. The sizes are
        // checked once here because the image methods index them without a test.
        if (m_proj->MapTileImageLists.size() < 2 * static_cast<std::size_t>(m_values.mapCount) ||
            m_proj->MapTilesBuilt.size() < static_cast<std::size_t>(m_values.mapCount))
            throw std::runtime_error("The project holds no tile images for its " + std::to_string(m_values.mapCount) +
                                     " standard maps.");
        m_mouseMode = 0;
        m_tool = 0;
        LoadToolImages(IDB_DRAWINGTOOLS);
        if (m_spriteImages.ImageWidth() == 0)
            m_spriteImages = Gfx::ImageList(16, 16, true);
        m_scrollX = m_scrollY = 0;
        for (int id : {IDC_HSCROLL, IDC_VSCROLL}) {
            auto bar = Get<Gui::ScrollBar>(id);
            bar.SetScrollRange(0, kScrollMax);
            bar.SetScrollPos(0);
        }
        m_hovered = {-1, 0};
        m_curTile = 0;
        tilesets.SetCurSel(0);
        maps.SetCurSel(0);
        if (m_switch) {
            // Handed over from the overworld editor: the map and cell of the history's entry.
            const auto& entry =
                m_proj->CoordHistory[m_proj->CoordHistoryCurrent % CVarnholdProject::COORDHISTORY_COUNT];
            // An entry whose map is not a standard one leaves the first map selected.
            if (entry[0] < m_values.mapCount)
                maps.SetCurSel(entry[0]);
            m_lastClick = {entry[1], entry[2]};
            // The 8 cells put the target near the middle of the 16-cell view; close to an edge the
            // clamp wins.
            m_scrollX = std::clamp(entry[1] - 8, 0, kScrollMax);
            m_scrollY = std::clamp(entry[2] - 8, 0, kScrollMax);
            Get<Gui::ScrollBar>(IDC_HSCROLL).SetScrollPos(m_scrollX);
            Get<Gui::ScrollBar>(IDC_VSCROLL).SetScrollPos(m_scrollY);
        }
        // The picture must be attached before OnMapChange, as the drawing methods return at once
        // without it.
        m_picture.Attach(*this, {ToGfx(MapViewRect()), ToGfx(TilePickerRect()), ToGfx(ToolStripRect()),
                                 ToGfx(PaletteAreaRect(1)), ToGfx(PaletteAreaRect(2))});
        // With no map shown yet this stores nothing, and a failed load is thrown on to the
        // handlers below.
        OnMapChange();

        m_title.text = "Standard Maps";
        m_title.startColour = 0x000000;
        m_title.endColour = 0x20E0FF;
        m_title.Init(Window());
    } catch (const std::exception& e) {
        return Ui::AbortInitDialog(*this, std::string("Failed to load game data:\n") + e.what());
    } catch (...) {
        return Ui::AbortInitDialog(*this, "An unexpected exception prevented game data from loading.");
    }
    return true;
}

void CMaps::StoreControls()
{
    auto& domain = m_model->Domain();
    for (int i = 0; i < kSlots; ++i) {
        const int battle = Get<Gui::ComboBox>(kBattleIds[i]).GetCurSel();
        // A box without a selection leaves the slot's battle and formation in the model as they
        // were.
        if (battle >= 0)
            domain[static_cast<std::size_t>(i)] = {battle, Checked(kFormationIds[i])};
    }
    m_model->SetRate(static_cast<std::uint8_t>(Ui::GetControlUInt(Get<Gui::Edit>(IDC_MAPS_ENCOUNTERRATE))));
}

void CMaps::StoreValues()
{
    if (!m_model || m_model->CurrentMap() < 0)
        return;
    // The model stores the painted tiles first: their refusal leaves the whole image as it was,
    // the tile's properties and its chest included.
    StoreControls();
    m_model->StoreValues();
    StoreTileData();
    UpdateKab();
}

// Fills the controls from the model for the map just loaded. The images are built before DrawAll
// needs them, and the current tile is settled before ShowTileData reads its properties.
void CMaps::ShowMap()
{
    Get<Gui::ComboBox>(IDC_TILESET).SetCurSel(m_model->Tileset());
    {
        // the tile images of a map built before are kept
        CLoading loading(&Resources());
        loading.Init(Window());
        loading.AddRange(kTileImages * 2 + m_values.spriteGraphicCount - 6);
        BuildImages(&loading);
        loading.ShowWindow(SW_HIDE);
        loading.DestroyWindow();
    }
    const auto& domain = m_model->Domain();
    for (int i = 0; i < kSlots; ++i) {
        Get<Gui::ComboBox>(kBattleIds[i]).SetCurSel(domain[static_cast<std::size_t>(i)].battle);
        Check(kFormationIds[i], domain[static_cast<std::size_t>(i)].secondFormation);
        // Set quietly, or the change notice would hand the text back to the model as a new weight.
        SetTextQuietly(kProbabilityIds[i], std::to_string(m_model->WeightCounts()[static_cast<std::size_t>(i)]));
    }
    SetTextQuietly(IDC_MAPS_ENCOUNTERRATE, std::to_string(m_model->Rate()));
    // A list without a selection gives -1, which becomes slot 0.
    ShowSprite(std::max(0, Get<Gui::ComboBox>(IDC_SPRITE_LIST).GetCurSel()));
    if (m_switch) {
        m_switch = false;
        // The target of a jump comes from the history or the coordinates window, so it is tested
        // before the map is read at that cell.
        if (m_lastClick.x >= 0 && m_lastClick.x < kStandardSide && m_lastClick.y >= 0 && m_lastClick.y < kStandardSide)
            m_curTile = Tile(m_lastClick);
    }
    Get<Gui::Static>(IDC_LASTCLICK).SetText(MapView::CellText(m_lastClick.x, m_lastClick.y));
    ShowTileData();
    UpdateKab();
    DrawAll();
}

// Leaves the shown map for the one selected in the list. Storing comes before loading because the
// model holds one map at a time. If the store fails the user chooses between losing the changes
// and staying, and staying puts the list back on the old map.
void CMaps::OnMapChange()
{
    auto list = Get<Gui::ListBox>(IDC_MAPLIST);
    const int next = list.GetCurSel();
    const int shown = m_model->CurrentMap();
    // Selecting the shown map again neither stores nor reloads it, so its edits stay in the model.
    if (next < 0 || next == shown)
        return;
    if (shown >= 0) {
        try {
            StoreValues();
        } catch (const std::exception& e) {
            // the space refusal keeps its own line; any other failure is named in its place
            const std::string what = e.what();
            const std::string line =
                what.find("Not enough KAB") != std::string::npos ? "Not enough KAB to compress map." : what;
            const std::string question = "WARNING!!!\n" + line +
                                         "\nIf you continue, changes you made to this map will NOT be saved.\nAre you "
                                         "sure you want to continue?";
            if (Gui::Prompts::MessageBox(question, MB_YESNO | MB_ICONQUESTION, {}, Window()) != IDYES) {
                list.SetCurSel(shown);
                // The jump was called off, so its flag must not be left for the next map load.
                m_switch = false;
                return;
            }
        }
    }
    try {
        m_model->LoadMap(next);
    } catch (const std::exception& e) {
        // The very first load has no earlier map to go back to, so the exception passes on to
        // OnInitDialog, which aborts the dialog.
        if (shown < 0)
            throw;
        Gui::Prompts::MessageBox(e.what(), MB_OK | MB_ICONERROR, {}, Window());
        list.SetCurSel(shown);
        return;
    }
    ShowMap();
}

int CMaps::UpdateKab()
{
    m_kab = m_model->Kab();
    Get<Gui::Static>(IDC_KAB).SetText(std::to_string(m_kab));
    return m_kab;
}

// Stores into the ROM image and then writes it out. Failures end here in a message box, and the
// false return lets a caller such as OnEditMapman stop before it works on data that was not saved.
bool CMaps::DoSave()
{
    try {
        // Declared inside the try block, so the wait cursor is gone before a handler shows its
        // message.
        Gui::WaitCursor wait;
        StoreValues();
        SaveRom();
        return true;
    } catch (const std::exception& e) {
        Gui::Prompts::MessageBox(std::string("Unable to save ROM:\n") + e.what(), MB_OK | MB_ICONERROR, {}, Window());
    } catch (...) {
        Gui::Prompts::MessageBox("Unable to save ROM.", MB_OK | MB_ICONERROR, {}, Window());
    }
    return false;
}

// The coordinates window ----------------------------------------------------------------------

void CMaps::CreateCoordsWindow()
{
    // The coordinates window is optional; without one its button is disabled and the rest of the
    // editor works alone.
    Get<Gui::Button>(IDC_VIEWCOORDS).Enable(m_coordsWindow != nullptr);
    if (!m_coordsWindow)
        return;
    m_coordsWindow->m_proj = m_proj;
    m_coordsWindow->m_windowNumber = 0;
    m_coordsWindow->m_ownerIsOverworld = false;
    m_coordsWindow->m_standardMaps = this;
    if (!m_coordsWindow->Create(Window()))
        throw std::runtime_error("Unable to create the coordinates window.");
    m_coordsWindow->Init();
    Get<Gui::Button>(IDC_VIEWCOORDS).SetCheck(m_switch ? BST_CHECKED : BST_UNCHECKED);
    // Shown at once only when the other editor handed over; otherwise it exists hidden until the
    // button asks for it.
    ShowSubwindow(*m_coordsWindow, *this, m_switch, SubwindowPlace::Top);
}

void CMaps::GoToCoordinate(int map, int x, int y)
{
    if (map == 255) {
        // to the overworld: save and close for the launcher to open the overworld editor; a
        // failed save keeps the editor open with the flag set
        m_switch = true;
        OnOK();
        return;
    }
    auto maps = Get<Gui::ListBox>(IDC_MAPLIST);
    if (map < 0 || map >= maps.GetCount())
        return;
    // Set before scrolling, because each scroll redraws the view and with it the frame of the last
    // click.
    m_lastClick = {x, y};
    // The thumb code carries an absolute position and ScrollTarget clamps it: x = 3 asks for -5
    // and gets 0.
    ScrollHorz(SB_THUMBTRACK, x - 8);
    ScrollVert(SB_THUMBTRACK, y - 8);
    if (map == m_model->CurrentMap()) {
        // on the map shown: no load to take the cell's tile, and no flag left set for a later OK
        if (x >= 0 && x < kStandardSide && y >= 0 && y < kStandardSide)
            SelectTile(Tile(m_lastClick));
        Get<Gui::Static>(IDC_LASTCLICK).SetText(MapView::CellText(x, y));
        DrawMapView();
        return;
    }
    maps.SetCurSel(map);
    // the flag tells the map's load to take the tile at the last click; it is used up there
    m_switch = true;
    OnMapChange();
    // OnMapChange can return before ShowMap has used the flag, for instance when the load fails,
    // so it is cleared here as well.
    m_switch = false;
}

void CMaps::UpdateTeleportLabel(int index, int kind)
{
    // the list holds the teleports between maps, then the exits
    auto list = Get<Gui::ComboBox>(IDC_TELEPORT_LIST);
    // Kind 1 is a teleport between maps, otherwise an exit: if there are 64 of the former, exit 2
    // is item 66.
    const int item = kind == 1 ? index : index + m_values.nnTeleportCount;
    if (item < 0 || item >= list.GetCount())
        return;
    const std::string text = kind == 1 ? Editorlabels::LoadNNTeleportLabel(*m_proj, index, false).name
                                       : Editorlabels::LoadNOTeleportLabel(*m_proj, index, false).name;
    // An item is renamed by deleting it and inserting it again, which would lose its data and the
    // selection; both are taken first and put back.
    const int selection = list.GetCurSel();
    const Gui::ItemData data = list.GetItemData(item);
    list.DeleteString(item);
    list.InsertString(item, text);
    list.SetItemData(item, data);
    list.SetCurSel(selection);
}

void CMaps::SubwindowClosed(int which)
{
    // This editor owns window number 0 only. It is hidden, not destroyed, so that the button can
    // show it again.
    if (which != 0 || !m_coordsWindow)
        return;
    Get<Gui::Button>(IDC_VIEWCOORDS).SetCheck(BST_UNCHECKED);
    m_coordsWindow->ShowWindow(SW_HIDE);
}

bool CMaps::TeleportClickMode()
{
    return m_coordsWindow && m_coordsWindow->ClickMode();
}

// -- images ----------------------------------------------------------------------------------

const Gfx::ImageList& CMaps::ShownTiles()
{
    const int m = std::max(0, m_model->CurrentMap());
    // The even list is the plain set and the odd one the set for shown rooms: map 3 uses lists 6
    // and 7.
    return *m_proj->MapTileImageLists[static_cast<std::size_t>(2 * m + (Checked(IDC_SHOWROOMS) ? 1 : 0))];
}

// Makes the tile images of the current map, unless they were built before, and the sprite images.
// Progress may be null, in which case the steps do nothing.
void CMaps::BuildImages(IProgress* progress)
{
    const int m = m_model->CurrentMap();
    if (m < 0)
        return;
    const auto step = [progress] {
        if (progress)
            progress->StepProgress();
    };
    if (m_proj->MapTilesBuilt[static_cast<std::size_t>(m)]) {
        // Kept images are still counted as 256 steps, so the range the caller gave the progress
        // window fits both cases.
        for (int i = 0; i < 2 * kTileImages; ++i)
            step();
    } else {
        for (int set = 0; set < 2; ++set)
            *m_proj->MapTileImageLists[static_cast<std::size_t>(2 * m + set)] =
                BuildStandardTileList(*m_proj, m_values, m_model->Palette(), set, m_model->Tileset(), step);
        // Set only after both lists are assigned: if building throws, the map still counts as not
        // built and is tried again.
        m_proj->MapTilesBuilt[static_cast<std::size_t>(m)] = true;
    }
    // There is one sprite list for all the maps and it is coloured with the current palette, so it
    // is built anew each time.
    BuildStandardSpriteImages(*m_proj, m_values, m_model->Palette(), m_spriteImages, step);
}

void CMaps::DropTileImages()
{
    const int m = m_model->CurrentMap();
    if (m < 0)
        return;
    // The flag goes together with the lists; left set, BuildImages would keep the empty lists and
    // nothing would be drawn.
    m_proj->MapTilesBuilt[static_cast<std::size_t>(m)] = false;
    for (int set = 0; set < 2; ++set)
        *m_proj->MapTileImageLists[static_cast<std::size_t>(2 * m + set)] = Gfx::ImageList();
}

// For changes that can reach all the images. Dropping the tile images first is what makes
// BuildImages build them again, since it otherwise keeps those of a map built before.
void CMaps::RebuildImages()
{
    DropTileImages();
    CLoading loading(&Resources());
    loading.Init(Window());
    loading.AddRange(kTileImages * 2 + m_values.spriteGraphicCount - 6);
    BuildImages(&loading);
    loading.ShowWindow(SW_HIDE);
    loading.DestroyWindow();
    DrawAll();
}

void CMaps::BuildTileImagesBehindLoading()
{
    // the tile images only: the sprites do not change with a tile or its tint
    DropTileImages();
    const int m = m_model->CurrentMap();
    CLoading loading(&Resources());
    loading.Init(Window());
    loading.AddRange(kTileImages * 2 - 6);
    for (int set = 0; set < 2; ++set)
        *m_proj->MapTileImageLists[static_cast<std::size_t>(2 * m + set)] = BuildStandardTileList(
            *m_proj, m_values, m_model->Palette(), set, m_model->Tileset(), [&] { loading.StepProgress(); });
    m_proj->MapTilesBuilt[static_cast<std::size_t>(m)] = true;
    loading.ShowWindow(SW_HIDE);
    loading.DestroyWindow();
}

// -- areas -----------------------------------------------------------------------------------

QRect CMaps::ToolStripRect()
{
    const QRect box = Get<Gui::Control>(IDC_SHOWLASTCLICK).WindowRect();
    // QRect's bottom is the last row inside the rectangle, so + 1 reaches its edge and the 3 is
    // the gap to the strip.
    return {box.left(), box.bottom() + 1 + 3, kToolCells * kToolPixels, kToolPixels};
}

QRect CMaps::PaletteAreaRect(int area)
{
    const QRect frame = Get<Gui::Control>(IDC_STATIC_MAPPALETTES).WindowRect();
    if (area == 1)
        return {frame.left() + 4, frame.top() + 4, 16 * kCellPixels, 2 * kCellPixels};
    // The second area lies right under the two rows of the first and is half as wide.
    // OnLButtonDown finds the clicked colour from these same rectangles.
    return {frame.left() + 4, frame.top() + 4 + 2 * kCellPixels, 8 * kCellPixels, 2 * kCellPixels};
}

std::uint8_t CMaps::Tile(MapClick cell) const
{
    return m_model->Tile(cell.x, cell.y);
}

int CMaps::SmartRecordNumber() const
{
    if (m_tool != 5 && m_tool != 6)
        return -1;
    // Tools 5 and 6 have a pair of records for each tileset: tileset 0 uses records 3 and 4,
    // tileset 1 uses 5 and 6.
    const int record = m_tool + 2 * m_model->Tileset() - 2;
    // A record is 9 bytes and must fit as a whole: record 3 needs 36 bytes. Otherwise -1 tells the
    // callers to leave everything alone.
    return record >= 0 && 9 * (record + 1) <= static_cast<int>(CVarnholdProject::SMARTTOOLS_COUNT) ? record : -1;
}

// -- drawing ---------------------------------------------------------------------------------

void CMaps::DrawMapView()
{
    if (!m_picture.IsAttached() || m_model->CurrentMap() < 0)
        return;
    const QRect area = MapViewRect();
    const Gfx::Rect view = ToGfx(area);
    Gfx::Painter p(m_picture.Clear(view));
    const auto& cells = m_model->Cells();
    const CellView v = ViewState(view, m_curTile);
    const auto& tiles = ShownTiles();
    DrawCellView(p, {cells, kStandardSide, kStandardSide}, tiles, v);
    // Sprites are drawn last, so they lie over the cells, the drag preview and the frame of the
    // last click.
    DrawStandardSprites(p, *m_proj, m_values, m_model->Sprites(), m_spriteImages, m_scrollX, m_scrollY, view,
                        Checked(IDC_SHOWROOMS));
    InvalidateRect(area);
}

void CMaps::DrawPicker()
{
    if (m_model->CurrentMap() >= 0)
        DrawPickerArea(ShownTiles(), m_curTile);
}

void CMaps::DrawTools()
{
    // tool bar cell b stands for tool b, or b + 3 for the smart tools
    DrawToolArea(ToolStripRect(), kToolCells, m_tool <= 1 ? m_tool : m_tool - 3);
}

void CMaps::DrawPalettes()
{
    if (!m_picture.IsAttached() || m_model->CurrentMap() < 0)
        return;
    const auto& palette = m_model->Palette();
    const auto& base = m_proj->Palettes[0];
    for (int area = 1; area <= 2; ++area) {
        const QRect r = PaletteAreaRect(area);
        const Gfx::Rect a = ToGfx(r);
        Gfx::Painter p(m_picture.Clear(a));
        const int columns = area == 1 ? 16 : 8;
        for (int row = 0; row < 2; ++row)
            for (int c = 0; c < columns; ++c) {
                // The palette holds 32 tile colours and then 16 sprite colours: row 1, column 2 of
                // the second area is byte 42.
                const int j = area == 1 ? 16 * row + c : 32 + 8 * row + c;
                if (j == 32 || j == 36)
                    continue; // the sprites' transparent colour 0
                const int x = a.left + kCellPixels * c, y = a.top + kCellPixels * row;
                p.FillRect({x, y, x + kCellPixels, y + kCellPixels},
                           base[CVarnholdProject::PaletteIndex(palette[static_cast<std::size_t>(j)])]);
            }
        InvalidateRect(r);
    }
}

void CMaps::DrawAll()
{
    DrawPicker();
    DrawMapView();
    DrawPalettes();
    DrawTools();
}

// -- mouse -----------------------------------------------------------------------------------

void CMaps::SetLastClick(int x, int y)
{
    m_lastClick = {x, y};
    Get<Gui::Static>(IDC_LASTCLICK).SetText(MapView::CellText(x, y));
}

void CMaps::SelectTile(int tile)
{
    // Must run before m_curTile changes, because it writes the state of the controls to the tile
    // that m_curTile names.
    StoreTileData();
    m_curTile = tile;
    DrawPicker();
    ShowTileData();
}

void CMaps::OnLButtonDown(unsigned flags, QPoint point)
{
    // A new press ends whatever an earlier one began, even if its release never arrived here.
    m_mouseMode = 0;
    if (m_model->CurrentMap() < 0)
        return;
    if (const auto cell = CellAt(point)) {
        // While the coordinates window waits for a target, a left press picks the destination as a
        // right press does, and nothing is painted.
        if (TeleportClickMode()) {
            OnRButtonDown(flags, point);
            return;
        }
        m_mouseMode = 1;
        SetLastClick(cell->x, cell->y);
        // The pencil paints at once. The other tools only note the corner; the cells change when
        // the button is released.
        if (m_tool == 0)
            m_model->Paint(cell->x, cell->y, static_cast<std::uint8_t>(m_curTile));
        else
            m_drag = {cell->x, cell->y, cell->x, cell->y};
        DrawMapView();
        return;
    }
    if (const int tile = PickerTileAt(point); tile >= 0) {
        SelectTile(tile);
        return;
    }
    for (int area = 1; area <= 2; ++area) {
        const QRect r = PaletteAreaRect(area);
        if (r.contains(point)) {
            OnPaletteClick(area, (point.y() - r.top()) / kCellPixels, (point.x() - r.left()) / kCellPixels);
            return;
        }
    }
    const QRect tools = ToolStripRect();
    if (tools.contains(point)) {
        m_tool = ToolOfCell((point.x() - tools.left()) / kToolPixels);
        DrawTools();
        // Only the smart tools, numbered 5 and 6, have a record that the dialog can edit.
        Get<Gui::Button>(IDC_CUSTOMTOOL).Enable(m_tool >= 5);
        return;
    }
    CEditorWithBackground::OnLButtonDown(flags, point);
}

void CMaps::OnLButtonUp(unsigned flags, QPoint point)
{
    (void)flags, (void)point;
    if (m_mouseMode == 0)
        return;
    if (m_mouseMode == 1 && m_tool != 0) {
        m_drag = Normalised(m_drag);
        // A copy is changed and then handed to the model whole, so the model never holds a
        // half-filled rectangle.
        StandardCells cells = m_model->Cells();
        if (m_tool == 1) {
            FillCells(cells, kStandardSide, kStandardSide, m_drag, static_cast<std::uint8_t>(m_curTile));
        } else if (const int record = SmartRecordNumber(); record >= 0) {
            SmartRecord tiles{};
            // Nine tile numbers a record: record 3 starts at byte 27.
            std::copy_n(m_proj->SmartTools.begin() + 9 * record, 9, tiles.begin());
            ApplySmartTool(cells, kStandardSide, kStandardSide, m_drag, tiles);
        }
        m_model->SetCells(cells);
    }
    // Cleared before the redraw, because ViewState shows the drag preview as long as the mode is
    // 1.
    m_mouseMode = 0;
    DrawMapView();
}

void CMaps::OnRButtonDown(unsigned flags, QPoint point)
{
    m_mouseMode = 0;
    if (m_model->CurrentMap() < 0)
        return;
    // On the picker a right press selects a tile just as a left press does.
    if (PickerTileAt(point) >= 0) {
        OnLButtonDown(flags, point);
        return;
    }
    const auto cell = CellAt(point);
    if (!cell)
        return;
    StoreTileData();
    SetLastClick(cell->x, cell->y);
    DrawPicker();
    // Only the frame has moved so far, so the view needs drawing only if the frame is on show.
    if (Checked(IDC_SHOWLASTCLICK))
        DrawMapView();
    // In this mode the press sets a destination and nothing else: the current tile, the tool and
    // the sprites stay as they are.
    if (TeleportClickMode()) {
        // the teleport the coordinates window shows leads to this map and cell (its map byte too)
        SetTeleportDestination(cell->x, cell->y);
        return;
    }
    m_curTile = Tile(*cell);
    DrawPicker();
    ShowTileData();
    // Smart tools paint from their own record and not the current tile, so picking a tile from the
    // map changes over to the rectangle, which does use it.
    if (m_tool >= 5) {
        m_tool = 1;
        Get<Gui::Button>(IDC_CUSTOMTOOL).Enable(false);
        DrawTools();
    }
    const auto& sprites = m_model->Sprites();
    for (std::size_t k = 0; k < sprites.size(); ++k) {
        // also a sprite of the other room, which is not drawn
        if (sprites[k].id != 0 && sprites[k].x == cell->x && sprites[k].y == cell->y) {
            // Modes 0 and 1 are taken, so mode k + 2 drags sprite k and OnMouseMove subtracts the
            // 2 again. If several sprites stand on the cell, the lowest slot is taken; slots with
            // id 0 are passed over.
            m_mouseMode = static_cast<int>(k) + 2;
            Get<Gui::ComboBox>(IDC_SPRITE_LIST).SetCurSel(static_cast<int>(k));
            ShowSprite(static_cast<int>(k));
            break;
        }
    }
}

void CMaps::OnMouseMove(unsigned flags, QPoint point)
{
    (void)flags;
    if (m_model->CurrentMap() < 0)
        return;
    const auto cell = TrackHover(point);
    // There is no cell outside the view either, so a drag that leaves it holds at the last cell it
    // entered.
    if (!cell)
        return;
    if (m_mouseMode == 1) {
        if (m_tool == 0)
            m_model->Paint(cell->x, cell->y, static_cast<std::uint8_t>(m_curTile));
        else
            m_drag = {m_drag.x1, m_drag.y1, cell->x, cell->y};
        DrawMapView();
        SetLastClick(cell->x, cell->y);
    } else if (m_mouseMode >= 2) {
        SetLastClick(cell->x, cell->y);
        const int k = m_mouseMode - 2;
        // A reference into the model: the sprite moves there at once, but reaches the ROM image
        // only with the next store.
        auto& sprite = m_model->Sprites()[static_cast<std::size_t>(k)];
        sprite.x = cell->x;
        sprite.y = cell->y;
        ShowSprite(k);
        DrawMapView();
    }
}

void CMaps::OnLButtonDblClk(unsigned flags, QPoint point)
{
    (void)flags;
    // Only the picker takes a double click; the first click has made its tile the current one.
    if (PickerTileAt(point) < 0 || m_model->CurrentMap() < 0)
        return;
    OnSave(); // whatever it answers, the tile editor works on what is stored
    std::array<std::array<std::uint8_t, 16>, 2> sets{};
    const auto& palette = m_model->Palette();
    // The first 32 palette bytes go to the tile editor as two separate sets of 16, so cancelling
    // leaves the model's palette alone.
    for (int s = 0; s < 2; ++s)
        std::copy_n(palette.begin() + 16 * s, 16, sets[static_cast<std::size_t>(s)].begin());
    CTileEdit editor(Window());
    editor.m_proj = m_proj;
    editor.invoker = 2;
    editor.tileset = static_cast<std::uint8_t>(m_model->Tileset() + 1);
    editor.tile = static_cast<std::uint8_t>(m_curTile);
    editor.m_paletteSets[0] = sets[0].data();
    editor.m_paletteSets[1] = sets[1].data();
    if (editor.DoModal() != IDOK)
        return;
    // Byte j comes back from set j / 16, place j % 16: byte 20 is place 4 of set 1.
    for (int j = 0; j < 32; ++j)
        m_model->SetPaletteByte(j, sets[static_cast<std::size_t>(j / 16)][static_cast<std::size_t>(j % 16)]);
    BuildTileImagesBehindLoading();
    DrawPalettes();
    DrawPicker();
    DrawMapView();
}

void CMaps::OnRButtonDblClk(unsigned flags, QPoint point)
{
    (void)flags;
    if (m_model->CurrentMap() < 0)
        return;
    int tile = PickerTileAt(point);
    // A double click on the map stands for the tile in that cell; outside both areas tile stays -1
    // and nothing happens.
    if (const auto cell = CellAt(point))
        tile = Tile(*cell);
    if (tile < 0)
        return;
    // Each tileset has 128 tint bytes, and the standard ones begin with the second block: tileset
    // 2, tile 5 is byte 389.
    const std::size_t at = 128 * static_cast<std::size_t>(m_model->Tileset() + 1) + static_cast<std::size_t>(tile);
    if (at >= m_proj->TintTiles.size())
        return;
    if (!EditTint(m_proj->TintTiles[at]))
        return;
    BuildTileImagesBehindLoading();
    DrawPicker();
    DrawMapView();
}

void CMaps::OnPaletteClick(int area, int row, int column)
{
    const PaletteTarget target = PaletteClick(area, row, column);
    if (target.count == 0)
        return; // the sprites' colours 0 are not edited
    // The picker edits a copy: the colour reaches the ROM image with the store, in every place the
    // click stands for, and nowhere else.
    std::uint8_t colour = m_model->Palette()[static_cast<std::size_t>(target.editorBytes[0])];
    CNESPalette picker(Window());
    picker.m_proj = m_proj;
    picker.m_target = &colour;
    if (picker.DoModal() != IDOK)
        return;
    m_model->SetPaletteColour(target, colour);
    // A colour can appear in tiles and in sprites, so both kinds of image are rebuilt.
    RebuildImages();
}

void CMaps::OnCustomizeTool()
{
    const int record = SmartRecordNumber();
    if (record < 0)
        return;
    CCustomTool dialog(Window());
    dialog.m_record = record;
    dialog.m_proj = m_proj;
    // The dialog borrows the list on show by pointer; being modal, it is finished before this
    // editor can replace the list.
    dialog.m_tileImages = &ShownTiles();
    dialog.DoModal();
}

void CMaps::OnTilesetChange()
{
    const int t = Get<Gui::ComboBox>(IDC_TILESET).GetCurSel();
    if (t < 0 || m_model->CurrentMap() < 0 || t == m_model->Tileset())
        return;
    // Stored while the model still gives the old tileset, because the address of the tile's bytes
    // is computed from it.
    StoreTileData();
    m_model->SetTileset(t);
    RebuildImages();
    ShowTileData();
}

void CMaps::SetTeleportDestination(int x, int y)
{
    if (!m_coordsWindow || !m_coordsWindow->IsWindow() || !m_model || m_model->CurrentMap() < 0)
        return;
    m_coordsWindow->SetDestinationMap(m_model->CurrentMap());
    m_coordsWindow->SetCoordinates(x, y);
}

void CMaps::FollowTeleportList()
{
    // In click mode the window waits for a destination for the entry it shows, so it must not be
    // moved to another one.
    if (!m_coordsWindow || !m_coordsWindow->IsWindow() || m_coordsWindow->ClickMode())
        return;
    const int teleport = Get<Gui::ComboBox>(IDC_TELEPORT_LIST).GetCurSel();
    if (teleport >= 0)
        m_coordsWindow->SelectEntry(m_values.onTeleportCount + teleport);
}

// -- scrolling -------------------------------------------------------------------------------

// -- tile data and sprites -------------------------------------------------------------------

StandardTileData CMaps::TileDataShown()
{
    StandardTileData t;
    t.move = Checked(IDC_MOVE);
    t.fight = Checked(IDC_FIGHT);
    t.shop = Checked(IDC_SHOP);
    t.treasure = Checked(IDC_TC);
    t.special = Checked(IDC_SPECIAL);
    t.warp = Checked(IDC_WARP);
    t.teleport = Checked(IDC_TELEPORT);
    t.sel.fight = Get<Gui::ComboBox>(IDC_FIGHT_LIST).GetCurSel();
    t.sel.shop = Get<Gui::ComboBox>(IDC_SHOP_LIST).GetCurSel();
    t.sel.treasure = Get<Gui::ComboBox>(IDC_TC_LIST).GetCurSel();
    t.sel.special = Get<Gui::ComboBox>(IDC_SPECIAL_LIST).GetCurSel();
    t.sel.teleport = Get<Gui::ComboBox>(IDC_TELEPORT_LIST).GetCurSel();
    t.sel.text = Get<Gui::ComboBox>(IDC_TEXT_LIST).GetCurSel();
    return t;
}

void CMaps::UpdateTileDataControls()
{
    StandardTileData t = TileDataShown();
    // StoreTileData applies the same rule before it makes the bytes, so what the buttons show and
    // what is stored agree.
    ForceMove(t);
    const std::array<bool, kTileFlagCount> on{t.move, t.fight, t.shop, t.treasure, t.special, t.warp, t.teleport};
    const TileControlState state = TileControls(t);
    for (int f = 0; f < kTileFlagCount; ++f) {
        Check(kFlagIds[f], on[static_cast<std::size_t>(f)]);
        Get<Gui::Button>(kFlagIds[f]).Enable(state.enabled[static_cast<std::size_t>(f)]);
    }
    const auto show = [this](int id, bool shown) { Get<Gui::Control>(id).ShowWindow(shown ? SW_SHOW : SW_HIDE); };
    show(IDC_FIGHT_LIST, state.fightList);
    show(IDC_SHOP_LIST, state.shopList);
    // The item, the price and the label button belong to the chest, so they come and go with its
    // list.
    for (int id : {IDC_TC_LIST, IDC_TCITEM_LIST, IDC_TCITEM_PRICE, IDC_EDITLABEL})
        show(id, state.treasureList);
    show(IDC_SPECIAL_LIST, state.specialList);
    show(IDC_TELEPORT_LIST, state.teleportList);
    show(IDC_TEXT_LIST, state.textList);
}

void CMaps::OnTileFlagClick()
{
    m_tileEdited = true;
    UpdateTileDataControls();
}

void CMaps::ShowTileData()
{
    if (m_model->CurrentMap() < 0)
        return;
    // Two bytes a tile and 128 tiles a tileset: tileset 1, tile 3 lies 262 bytes into the table.
    const int offset = m_values.tilesetTileData + 256 * m_model->Tileset() + 2 * m_curTile;
    const auto bytes = m_proj->GetRomBytes(offset, 2);
    const auto count = [this](int id) { return Get<Gui::ComboBox>(id).GetCount(); };
    TileLists sizes;
    sizes.fight = count(IDC_FIGHT_LIST);
    sizes.shop = count(IDC_SHOP_LIST);
    sizes.treasure = count(IDC_TC_LIST);
    sizes.special = count(IDC_SPECIAL_LIST);
    sizes.teleport = count(IDC_TELEPORT_LIST);
    sizes.text = count(IDC_TEXT_LIST);
    const StandardTileData t = ReadStandardTile(bytes[0], bytes[1], m_values.nnTeleportCount, sizes);
    Get<Gui::ComboBox>(IDC_FIGHT_LIST).SetCurSel(t.sel.fight);
    Get<Gui::ComboBox>(IDC_SHOP_LIST).SetCurSel(t.sel.shop);
    Get<Gui::ComboBox>(IDC_TC_LIST).SetCurSel(t.sel.treasure);
    Get<Gui::ComboBox>(IDC_SPECIAL_LIST).SetCurSel(t.sel.special);
    Get<Gui::ComboBox>(IDC_TELEPORT_LIST).SetCurSel(t.sel.teleport);
    Get<Gui::ComboBox>(IDC_TEXT_LIST).SetCurSel(t.sel.text);
    const std::array<bool, kTileFlagCount> on{t.move, t.fight, t.shop, t.treasure, t.special, t.warp, t.teleport};
    for (int f = 0; f < kTileFlagCount; ++f)
        Check(kFlagIds[f], on[static_cast<std::size_t>(f)]);
    if (t.teleport)
        FollowTeleportList(); // the coordinates window shows the tile's teleport
    // Forgets the old chest so that SelectChest does not store it: the callers have stored it
    // before or the user has given it up, and the controls already belong to the new tile.
    m_curChest = -1;
    SelectChest(Get<Gui::ComboBox>(IDC_TC_LIST).GetCurSel());
    UpdateTileDataControls();
    // Showing a tile is no edit. This comes last so that nothing set while filling the controls
    // counts as one.
    m_tileEdited = false;
}

void CMaps::StoreTileData()
{
    // Runs before the test below, since m_tileEdited does not cover a chest's item or price; those
    // are compared with the ROM image instead.
    StoreChest();
    if (!m_tileEdited || m_model->CurrentMap() < 0)
        return;
    StandardTileData t = TileDataShown();
    ForceMove(t);
    const auto [p, q] = StandardTileBytes(t, m_values.nnTeleportCount);
    auto bytes = m_proj->GetRomBytes(m_values.tilesetTileData + 256 * m_model->Tileset() + 2 * m_curTile, 2);
    bytes[0] = p;
    bytes[1] = q;
    m_tileEdited = false;
}

// -- treasure chests -------------------------------------------------------------------------

void CMaps::ShowPrice()
{
    const bool listed = m_curItem >= 0 && m_curItem < Get<Gui::ComboBox>(IDC_TCITEM_LIST).GetCount();
    // Prices are words, so item 5 has its price at byte 10 of the table.
    const int at = listed ? m_values.itemPrice + 2 * m_curItem : -1;
    // an empty chest has no price: nothing is read
    SetTextQuietly(IDC_TCITEM_PRICE, at < 0 ? "" : std::to_string(m_proj->GetRomWord(at)));
}

void CMaps::StorePrice()
{
    if (m_curItem < 0 || m_curItem >= Get<Gui::ComboBox>(IDC_TCITEM_LIST).GetCount())
        return;
    const int price = PriceValue(Get<Gui::Edit>(IDC_TCITEM_PRICE).GetText());
    const int at = m_values.itemPrice + 2 * m_curItem;
    // An unchanged price causes no write, which matters because this runs on each change of tile,
    // chest or item.
    if (m_proj->GetRomWord(at) != price)
        m_proj->SetRomWord(at, static_cast<std::uint16_t>(price));
}

void CMaps::StoreChest()
{
    if (m_curChest < 0)
        return;
    StorePrice();
    const int at = m_values.treasure + m_curChest;
    // The byte is the item's number plus 1: item 0 is stored as 1, and -1, no item, as 0.
    // SelectChest subtracts the 1 again.
    if (m_proj->GetRomByte(at) != m_curItem + 1)
        m_proj->SetRomByte(at, static_cast<std::uint8_t>(m_curItem + 1));
}

void CMaps::SelectChest(int chest)
{
    // The chest being left is stored first, as StoreChest writes to the one m_curChest names.
    StoreChest();
    m_curChest = chest;
    m_curItem = chest < 0 ? -1 : m_proj->GetRomByte(m_values.treasure + chest) - 1;
    auto items = Get<Gui::ComboBox>(IDC_TCITEM_LIST);
    // an item the list does not hold shows as none and keeps its byte
    items.SetCurSel(m_curItem < items.GetCount() ? m_curItem : -1);
    ShowPrice();
}

void CMaps::OnChestItemChange()
{
    // The text still shows the old item's price, so it is stored before m_curItem changes.
    StorePrice();
    m_curItem = Get<Gui::ComboBox>(IDC_TCITEM_LIST).GetCurSel();
    ShowPrice();
}

// -- sprites ---------------------------------------------------------------------------------

int CMaps::SpriteSlot()
{
    const int slot = Get<Gui::ComboBox>(IDC_SPRITE_LIST).GetCurSel();
    // Anything outside the model's sprites becomes -1, so the callers need to test only for a
    // negative slot.
    return slot >= 0 && slot < static_cast<int>(m_model->Sprites().size()) ? slot : -1;
}

void CMaps::ShowSprite(int slot)
{
    if (slot < 0 || slot >= static_cast<int>(m_model->Sprites().size()) || m_model->CurrentMap() < 0)
        return;
    const MapSprite& s = m_model->Sprites()[static_cast<std::size_t>(slot)];
    Check(IDC_INROOM, s.inRoom);
    Check(IDC_STILL, s.still);
    char text[16];
    std::snprintf(text, sizeof text, "%X", s.x);
    // Quietly, or OnSpriteCoord would take the text for the user's and write it to the sprite
    // again.
    SetTextQuietly(IDC_SPRITECOORDX, text);
    std::snprintf(text, sizeof text, "%X", s.y);
    SetTextQuietly(IDC_SPRITECOORDY, text);
    Get<Gui::ComboBox>(IDC_SPRITE).SetCurSel(s.id);
    // The graphic is looked up by the sprite's id, not its slot, so sprites with the same id share
    // one.
    Get<Gui::ComboBox>(IDC_SPRITEGRAPHIC).SetCurSel(m_proj->GetRomByte(m_values.spritePicAssignment + s.id));
}

void CMaps::OnSpriteIdChange()
{
    const int slot = SpriteSlot();
    const int id = Get<Gui::ComboBox>(IDC_SPRITE).GetCurSel();
    if (slot < 0 || id < 0)
        return;
    m_model->Sprites()[static_cast<std::size_t>(slot)].id = id;
    // The graphic belongs to the new id, so its list has to follow.
    Get<Gui::ComboBox>(IDC_SPRITEGRAPHIC).SetCurSel(m_proj->GetRomByte(m_values.spritePicAssignment + id));
    DrawMapView();
}

void CMaps::OnSpriteGraphicChange()
{
    const int slot = SpriteSlot();
    const int graphic = Get<Gui::ComboBox>(IDC_SPRITEGRAPHIC).GetCurSel();
    if (slot < 0 || graphic < 0)
        return;
    // a property of the sprite id, shared by every map: written at once
    m_proj->SetRomByte(m_values.spritePicAssignment + m_model->Sprites()[static_cast<std::size_t>(slot)].id,
                       static_cast<std::uint8_t>(graphic));
    DrawMapView();
}

void CMaps::OnSpriteFlag(int id)
{
    const int slot = SpriteSlot();
    if (slot < 0)
        return;
    auto& s = m_model->Sprites()[static_cast<std::size_t>(slot)];
    (id == IDC_INROOM ? s.inRoom : s.still) = Checked(id);
    // Which sprites are drawn depends on this flag and the rooms shown, so the view is redrawn for
    // it.
    if (id == IDC_INROOM)
        DrawMapView();
}

void CMaps::OnSpriteCoord(bool y)
{
    const int slot = SpriteSlot();
    if (m_filling || slot < 0)
        return;
    // The text is hexadecimal and capped at 63: 4A is 74 and becomes 63.
    const int v = std::min(63, HexTextToInt(Get<Gui::Edit>(y ? IDC_SPRITECOORDY : IDC_SPRITECOORDX).GetText()));
    auto& s = m_model->Sprites()[static_cast<std::size_t>(slot)];
    (y ? s.y : s.x) = v;
    DrawMapView();
}

void CMaps::OnEditMapman()
{
    const int graphic = Get<Gui::ComboBox>(IDC_SPRITEGRAPHIC).GetCurSel();
    if (graphic < 0 || m_model->CurrentMap() < 0)
        return;
    // The map-man editor works on the ROM image and, in an assembly project, reloads its bank:
    // it opens only over what was saved.
    if (!DoSave())
        return;
    CMapman editor(Window());
    editor.m_proj = m_proj;
    editor.invoker = 0;
    // A graphic is 16 tiles of 16 bytes: graphic 3 starts 768 bytes in.
    editor.graphicOffset = m_values.spriteGraphics + 256 * graphic;
    // An offset that is not negative makes CMapman take both palettes from there and not from a
    // class.
    editor.paletteSource = m_model->PaletteOffset() + 24;
    editor.DoModal();
    // what it saved of the sprite palettes is the map's now
    m_model->ReloadSpritePalette();
    // The sprite images are built whatever the dialog answered; the tile images do not use these
    // colours and are kept.
    BuildStandardSpriteImages(*m_proj, m_values, m_model->Palette(), m_spriteImages);
    DrawPalettes();
    DrawMapView();
}

// -- labels ----------------------------------------------------------------------------------

void CMaps::RelabelCombo(int id, int index, const std::string& text)
{
    auto combo = Get<Gui::ComboBox>(id);
    // The selection and the item's data are taken before the delete and restored after the insert,
    // as in UpdateTeleportLabel.
    const int sel = combo.GetCurSel();
    const auto data = combo.GetItemData(index);
    combo.DeleteString(index);
    combo.InsertString(index, text);
    combo.SetItemData(index, data);
    combo.SetCurSel(sel);
}

void CMaps::OnEditLabel(int kind)
{
    using Loader = datanode<int> (*)(CVarnholdProject&, int);
    using Writer = void (*)(CVarnholdProject&, int, const std::string&);
    struct Labels {
        int button, control;
        Loader load;
        Writer write;
    };
    // Each row ties a label button to its list and to the functions that load and write that
    // label, so the loop below serves these three kinds alike.
    static constexpr Labels kCombos[] = {
        {IDC_TILESETLABEL, IDC_TILESET, Editorlabels::LoadTilesetLabel, Editorlabels::WriteTilesetLabel},
        {IDC_EDITLABEL, IDC_TC_LIST, Editorlabels::LoadTreasureLabel, Editorlabels::WriteTreasureLabel},
        {IDC_EDITGFXLABEL, IDC_SPRITEGRAPHIC, Editorlabels::LoadSpriteGraphicLabel,
         Editorlabels::WriteSpriteGraphicLabel},
    };
    if (kind == IDC_MAPLABEL) {
        auto list = Get<Gui::ListBox>(IDC_MAPLIST);
        const int index = list.GetCurSel();
        if (index < 0)
            return;
        std::string label = Editorlabels::LoadStdMapLabel(*m_proj, index).name;
        const std::string after =
            EditLabelDialog(*m_proj, -1, label, Editorlabels::WriteStdMapLabel, index, &list, nullptr);
        // the coordinates window lists the maps as destinations
        if (m_coordsWindow && m_coordsWindow->IsWindow())
            m_coordsWindow->UpdateMapLabel(index, after);
        return;
    }
    if (kind == IDC_EDIT_SPRITE_LABEL) {
        const int index = Get<Gui::ComboBox>(IDC_SPRITE).GetCurSel();
        if (index < 0)
            return;
        std::string label = Editorlabels::LoadSpriteLabel(*m_proj, index, false).name;
        // No list is passed, because this label is the bare name while the list's text carries the
        // index; RelabelCombo puts in the full text.
        EditLabelDialog(*m_proj, -1, label, Editorlabels::WriteSpriteLabel, index, nullptr, nullptr);
        // the list shows the labels with their index
        RelabelCombo(IDC_SPRITE, index, Editorlabels::LoadSpriteLabel(*m_proj, index, true).name);
        return;
    }
    for (const Labels& l : kCombos) {
        if (l.button != kind)
            continue;
        auto combo = Get<Gui::ComboBox>(l.control);
        const int index = combo.GetCurSel();
        if (index < 0)
            return;
        // The name is loaded afresh and not taken from the list's text, so the user edits the
        // stored label.
        std::string label = l.load(*m_proj, index).name;
        EditLabelDialog(*m_proj, -1, label, l.write, index, nullptr, &combo);
    }
}
