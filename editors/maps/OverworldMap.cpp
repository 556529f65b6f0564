/*
 * Runs the overworld editor's dialog: it decodes the map into m_map, lets the user paint it and
 * edit tiles, battle domains, coordinates and palette, and puts the result back into the ROM image
 * on save. The controls show one current tile and one current domain; their edits are held behind
 * flags and stored when another tile or domain becomes current, or on save. Map, palette and
 * coordinates live in members until DoSave. Drawing goes into m_picture and does nothing before
 * OnInitDialog attaches it. The tile images belong to the project; markers and backdrops are the
 * editor's own.
 */
#include "editors/maps/OverworldMap.h"

#include "editors/maps/Backdrop.h"
#include "editors/maps/CoordHistory.h"
#include "editors/maps/Coords.h"
#include "editors/maps/CustomTool.h"
#include "editors/maps/DomainGrid.h"
#include "editors/maps/MapRenderer.h"
#include "editors/maps/MiniMap.h"
#include "editors/maps/MapViewDrawing.h"
#include "editors/maps/NESPalette.h"
#include "editors/maps/OverworldImages.h"
#include "editors/maps/Subwindow.h"
#include "editors/maps/TileEdit.h"
#include "editors/maps/Tint.h"
#include "platform/ui/canvas.h"
#include "ui/Loading.h"
#include "ui/imaging_helpers.h"

#include "core/error_lines.h"
#include "core/io_functions.h"
#include "core/io_number_text.h"
#include "labels/NewLabel.h"
#include "labels/editor_label_functions.h"
#include "platform/ui/button.h"
#include "platform/ui/combo_box.h"
#include "platform/ui/edit.h"
#include "platform/ui/prompts.h"
#include "platform/ui/scroll_bar.h"
#include "platform/ui/static.h"
#include "platform/ui/wait_cursor.h"
#include "project/VarnholdProject.h"
#include "res/resource_editors.h"
#include "res/shared_resids.h"
#include "ui/file_prompts.h"
#include "ui/ui_helpers.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <vector>

using namespace Maps;

namespace {

// Formats through a 128-byte buffer; longer text is cut off but still terminated. The arguments
// must match the format's conversions, since nothing converts them on the way.
template <class... Args>
std::string Format(const char* format, Args... args)
{
    char buffer[128];
    std::snprintf(buffer, sizeof buffer, format, args...);
    return buffer;
}

// The largest first cell at which 16 cells still fit: scrolled to 240, the view ends at cell 255.
constexpr int kScrollMax = kOverworldSide - 16;

// Index i in this table and in kFormationIds is byte i of the current domain, so both tables must
// keep the same order.
constexpr int kBattleIds[kDomainSlots] = {IDC_BATTLE1, IDC_BATTLE2, IDC_BATTLE3, IDC_BATTLE4,
                                          IDC_BATTLE5, IDC_BATTLE6, IDC_BATTLE7, IDC_BATTLE8};
constexpr int kFormationIds[kDomainSlots] = {IDC_FORMATION1, IDC_FORMATION2, IDC_FORMATION3, IDC_FORMATION4,
                                             IDC_FORMATION5, IDC_FORMATION6, IDC_FORMATION7, IDC_FORMATION8};
constexpr int kProbabilityIds[kWeightSlots] = {IDC_PROBABILITY1, IDC_PROBABILITY2, IDC_PROBABILITY3, IDC_PROBABILITY4,
                                               IDC_PROBABILITY5, IDC_PROBABILITY6, IDC_PROBABILITY7, IDC_PROBABILITY8};
// These four work as one exclusive choice: OnFightClick checks one and clears the others.
constexpr int kFightIds[] = {IDC_FIGHT_NONE, IDC_FIGHT_NORMAL, IDC_FIGHT_RIVER, IDC_FIGHT_OCEAN};
constexpr int kSpecialIds[] = {IDC_CARAVAN, IDC_CHIME, IDC_RAISEAIRSHIP};
constexpr int kTileControlIds[] = {IDC_MOVE_WALK,    IDC_MOVE_CANOE, IDC_MOVE_SHIP,
                                   IDC_MOVE_AIRSHIP, IDC_DOCKSHIP,   IDC_FOREST};

// Limits v to lo..hi, both included; lo must not be above hi.
int Clamp(int v, int lo, int hi)
{
    return v < lo ? lo : v > hi ? hi : v;
}

} // namespace

namespace {

using MapView::CellOutline;
using MapView::kCellPixels;
using MapView::kDragFill;
using MapView::kRed;
using MapView::kToolPixels;
using MapView::kViewCells;
using MapView::ToGfx;

// The blue part is the high byte of a colour value, red the low one.
constexpr Gfx::Colorref kBlue = 0xFF0000;
// Tool 0 paints single cells, tool 1 fills a rectangle, and tools 2 to 4 apply smart-tool records
// 0 to 2.
constexpr int kTools = 5;

} // namespace

// Ties the controls to their handlers. Most edits of tile, backdrop and domain just raise a flag
// here; the bytes are written later by StoreTileData and StoreDomain. The two view options are
// different: they go into the project at once and redraw the map.
COverworldMap::COverworldMap(QWidget* parent, const Gui::ResourceInstance* resources)
    : CMapViewEditor(IDD_OVERWORLDMAP, kScrollMax, parent, resources)
{
    On(IDC_SAVE, BN_CLICKED, [this] { OnSave(); });
    On(IDC_FINDKAB, BN_CLICKED, [this] { UpdateKab(); });
    On(IDC_BUTTON_EXPORT_MAP, BN_CLICKED, [this] { OnExportMap(); });
    On(IDC_BUTTON_IMPORT_MAP, BN_CLICKED, [this] { OnImportMap(); });
    for (int id : kFightIds)
        On(id, BN_CLICKED, [this, id] { OnFightClick(id); });
    On(IDC_TELEPORT, BN_CLICKED, [this] { OnTeleportClick(); });
    On(IDC_TELEPORTBOX, CBN_SELCHANGE, [this] {
        m_tileEdited = true;
        FollowTeleportBox();
    });
    for (int id : kSpecialIds)
        On(id, BN_CLICKED, [this, id] { OnSpecialClick(id); });
    for (int id : kTileControlIds)
        On(id, BN_CLICKED, [this] { m_tileEdited = true; });
    On(IDC_BACKDROP, CBN_SELCHANGE, [this] {
        m_backdropEdited = true;
        DrawBackdrop();
    });
    On(IDC_EDITGRAPHICS, BN_CLICKED, [this] { OnEditGraphics(); });
    On(IDC_CUSTOMIZETOOL, BN_CLICKED, [this] { OnCustomizeTool(); });
    On(IDC_EDITLABEL, BN_CLICKED, [this] { OnEditBackdropLabel(); });
    for (int i = 0; i < kDomainSlots; ++i) {
        On(kBattleIds[i], CBN_SELCHANGE, [this] { m_domainEdited = true; });
        On(kFormationIds[i], BN_CLICKED, [this] { m_domainEdited = true; });
        // A change that arrives while m_filling is set comes from the program, not the user, and
        // must not mark the weights as typed; otherwise StoreDomain would rewrite a table nobody
        // edited.
        On(kProbabilityIds[i], EN_CHANGE, [this] {
            if (!m_filling)
                m_weightsTyped = true;
        });
    }
    On(IDC_MISCCOORDS, CBN_SELCHANGE, [this] { ShowMiscCoord(); });
    On(IDC_MISCX, EN_CHANGE, [this] { OnMiscCoordEdit(false); });
    On(IDC_MISCY, EN_CHANGE, [this] { OnMiscCoordEdit(true); });
    On(IDC_SHOWLASTCLICK, BN_CLICKED, [this] {
        m_proj->ShowLastClick = Checked(IDC_SHOWLASTCLICK);
        DrawMapView();
    });
    On(IDC_VIEWCOORDS, BN_CLICKED, [this] { OnViewCoords(); });
    On(IDC_MINIMAP, BN_CLICKED, [this] { OnViewMiniMap(); });
    On(IDC_DRAWGRID, BN_CLICKED, [this] {
        m_proj->DrawDomainGrid = Checked(IDC_DRAWGRID);
        DrawMapView();
        // the label may have stood on the client edge
        Show(QRect(0, 0, MapViewRect().right() + 1, MapViewRect().bottom() + 1));
    });
}

COverworldMap::~COverworldMap() = default;

// The values come first because they tell LoadOverworldData where the data lies.
void COverworldMap::LoadRom()
{
    m_values = ReadOverworldValues(m_proj->ValuesPath);
    LoadOverworldData(*m_proj, m_values);
}

void COverworldMap::SaveRom()
{
    SaveOverworldData(*m_proj, m_values);
}

// Fills the dialog in an order that matters: values and data first, then the subwindows and combo
// boxes that ShowTileData and LoadDomain select in, then images and map, and the first drawing
// last. An exception from any of these steps ends in AbortInitDialog with a message.
bool COverworldMap::OnInitDialog()
{
    CEditorWithBackground::OnInitDialog();
    if (InitAborted())
        return true;
    try {
        LoadRom();
        CreateSubwindows();

        auto backdrops = Get<Gui::ComboBox>(IDC_BACKDROP);
        Ui::LoadCombo(backdrops, Editorlabels::LoadBackdropLabels(*m_proj));
        const auto battles = Editorlabels::LoadBattleLabels(*m_proj);
        for (int id : kBattleIds) {
            auto combo = Get<Gui::ComboBox>(id);
            Ui::LoadCombo(combo, battles);
        }
        auto teleports = Get<Gui::ComboBox>(IDC_TELEPORTBOX);
        Ui::LoadCombo(teleports, Editorlabels::LoadONTeleportLabels(*m_proj));
        teleports.SetCurSel(0);

        LoadPalette();
        auto misc = Get<Gui::ComboBox>(IDC_MISCCOORDS);
        Ui::LoadCombo(misc, Editorlabels::LoadMiscCoordLabels(*m_proj));
        LoadCoordinates();
        misc.SetCurSel(0);
        ShowMiscCoord();

        for (int id : {IDC_HSCROLL, IDC_VSCROLL}) {
            auto bar = Get<Gui::ScrollBar>(id);
            bar.SetScrollRange(0, kScrollMax);
            bar.SetScrollPos(0);
        }
        m_scrollX = m_scrollY = 0;
        m_hovered = {-1, 0};
        // No real cell has x = -1, so SetLastClick(0, 0) below does not take its early return and
        // writes the click's text. The domain is already 0,0 by then and SetLastClick would not
        // load it, hence the direct LoadDomain call.
        m_lastClick = {-1, 0};
        m_domainX = m_domainY = 0;
        LoadDomain();
        ShowWeights();
        SetLastClick(0, 0);
        m_tool = 0;
        m_mouseMode = 0;
        m_curTile = 0;
        // This runs before the backdrop images exist. That works because DrawBackdrop returns at
        // once until m_picture is attached further down.
        ShowTileData();

        BuildBackdropImages();
        m_markerImages = Gfx::ImageList(16, 16, true);
        BuildTileImages();
        LoadToolImages(IDB_ADVDRAWINGTOOLS);
        Get<Gui::Button>(IDC_CUSTOMIZETOOL).Enable(false);

        // Fills m_map in place. The mini-map was given a pointer to this array in
        // CreateSubwindows, so it sees the decoded cells without being told.
        DecodeOverworldMap(m_proj->ROM, m_values.Layout(), m_map);
        m_mapEdited = false;
        UpdateKab();

        Check(IDC_SHOWLASTCLICK, m_proj->ShowLastClick);
        Check(IDC_DRAWGRID, m_proj->DrawDomainGrid);
        SetTextQuietly(IDC_OW_LAND_ENCOUNTERRATE, Format("%d", m_proj->GetRomByte(m_values.rateLand)));
        SetTextQuietly(IDC_OW_SEA_ENCOUNTERRATE2, Format("%d", m_proj->GetRomByte(m_values.rateSea)));

        if (m_switch) {
            // Handed over from the standard maps editor: the last click is the history's entry (the
            // fields only), the view scrolls to put it near the middle.
            const auto& entry =
                m_proj->CoordHistory[m_proj->CoordHistoryCurrent % CVarnholdProject::COORDHISTORY_COUNT];
            // Entry 1 is the column and entry 2 the row. For cell (100, 50) the view scrolls to
            // 92, 42, which puts the cell 8 columns and 8 rows into the view; near an edge the
            // clamp keeps the scroll within 0..240.
            const int x = entry[1], y = entry[2];
            m_lastClick = {x, y};
            // the mini-map follows the scroll when it is shown
            OnScroll(false, SB_THUMBTRACK, Clamp(x - 8, 0, kScrollMax));
            OnScroll(true, SB_THUMBTRACK, Clamp(y - 8, 0, kScrollMax));
            m_curTile = m_map[static_cast<std::size_t>(y * kOverworldSide + x)];
            ShowTileData();
            // Cleared once used: the flag set again later means that the user is leaving for the
            // standard maps editor.
            m_switch = false;
        }

        m_title.text = "Overworld Map";
        m_title.startColour = 0;
        m_title.endColour = 0xFF4020;
        m_title.Init(Window());

        // From here on the draw methods take effect. The callback paints the grid's label on the
        // window's canvas, over the picture, because the label can lie outside the map view.
        m_picture.Attach(*this,
                         {ToGfx(MapViewRect()), ToGfx(TilePickerRect()), ToGfx(ToolStripRect()),
                          ToGfx(PaletteStripRect()), ToGfx(BackdropPreviewRect())},
                         [this](Gui::Canvas& canvas) { DrawGridLabel(canvas); });
        DrawAll();
    } catch (const std::exception& e) {
        return Ui::AbortInitDialog(*this, std::string("Failed to load game data:\n") + e.what());
    } catch (...) {
        return Ui::AbortInitDialog(*this, "An unexpected exception prevented game data from loading.");
    }
    return true;
}

// Copies the 32 palette bytes into m_palette, the copy that the images and the mini-map use. Entry
// 5 is read from byte 5, but entries 0, 4, 8 and so on are read from byte 16.
void COverworldMap::LoadPalette()
{
    // The NES mirrors colour 0 of every sub-palette from entry 16, so those entries show it.
    const int base = m_values.palette;
    for (int i = 0; i < kOverworldPaletteBytes; ++i)
        m_palette[static_cast<std::size_t>(i)] = m_proj->GetRomByte(base + (i % 4 == 0 ? 16 : i));
    // The copy can differ from the ROM image at the colour 0 entries. With no entry marked as
    // changed, a save leaves those bytes alone.
    m_paletteChanged.reset();
}

// Reads the five x, y pairs, in the same order as the marker images and the IDC_MISCCOORDS list.
// Pair 0, the party's start, is stored in another form than it is shown, so it passes through
// StartShown here and StartStored on save.
void COverworldMap::LoadCoordinates()
{
    for (std::size_t i = 0; i < m_coords.size(); ++i) {
        const int at = m_values.coords[i];
        m_coords[i] = {m_proj->GetRomByte(at), m_proj->GetRomByte(at + 1)};
    }
    m_coords[0] = {StartShown(static_cast<std::uint8_t>(m_coords[0].x)),
                   StartShown(static_cast<std::uint8_t>(m_coords[0].y))};
}

// Shows the selected coordinate in hexadecimal. The quiet text setting matters: OnMiscCoordEdit
// listens to both fields, and a half-filled pair must not be stored back.
void COverworldMap::ShowMiscCoord()
{
    const int sel = Get<Gui::ComboBox>(IDC_MISCCOORDS).GetCurSel();
    if (sel < 0 || sel >= static_cast<int>(m_coords.size()))
        return;
    SetTextQuietly(IDC_MISCX, Format("%X", m_coords[static_cast<std::size_t>(sel)].x));
    SetTextQuietly(IDC_MISCY, Format("%X", m_coords[static_cast<std::size_t>(sel)].y));
}

// Takes typed text into the selected coordinate, y or x by the flag. The text is read as
// hexadecimal and capped at 255, so 1FF becomes 255, the last column or row. The ROM image gets
// the value when StoreMiscCoords runs.
void COverworldMap::OnMiscCoordEdit(bool y)
{
    if (m_filling)
        return;
    const int sel = Get<Gui::ComboBox>(IDC_MISCCOORDS).GetCurSel();
    if (sel < 0 || sel >= static_cast<int>(m_coords.size()))
        return;
    const int v = std::min(255, HexTextToInt(Get<Gui::Edit>(y ? IDC_MISCY : IDC_MISCX).GetText()));
    (y ? m_coords[static_cast<std::size_t>(sel)].y : m_coords[static_cast<std::size_t>(sel)].x) = v;
}

// Writes each pair as x, then y, with the start converted back to its stored form first.
void COverworldMap::StoreMiscCoords()
{
    for (std::size_t i = 0; i < m_coords.size(); ++i) {
        int x = m_coords[i].x, y = m_coords[i].y;
        if (i == 0) {
            x = StartStored(x);
            y = StartStored(y);
        }
        m_proj->GetRomBytes(m_values.coords[i], 2)[0] = static_cast<std::uint8_t>(x);
        m_proj->GetRomBytes(m_values.coords[i], 2)[1] = static_cast<std::uint8_t>(y);
    }
    // a start below 7 shows as 7 from now on, as the game will place the party
    m_coords[0] = {StartShown(StartStored(m_coords[0].x)), StartShown(StartStored(m_coords[0].y))};
    ShowMiscCoord();
}

// Fills the tile controls from the ROM image for m_curTile. Any edits of the previous tile must
// have gone through StoreTileData before m_curTile changed, because this overwrites the controls
// and clears both flags.
void COverworldMap::ShowTileData()
{
    const int t = m_curTile;
    // Two bytes per tile: tile 5 has its record at tileData + 10 and + 11. The backdrop comes from
    // a separate table with one byte per tile.
    const auto record = m_proj->GetRomBytes(m_values.tileData + 2 * t, 2);
    const TileProperties p =
        ReadTileProperties(record[0], record[1], m_proj->GetRomByte(m_values.backdropAssignment + t));
    Check(IDC_CARAVAN, p.special == SpecialAction::Caravan);
    Check(IDC_CHIME, p.special == SpecialAction::NeedChime);
    Check(IDC_RAISEAIRSHIP, p.special == SpecialAction::RaiseAirship);
    Check(IDC_DOCKSHIP, p.dockShip);
    Check(IDC_FOREST, p.forest);
    Check(IDC_MOVE_AIRSHIP, p.landAirship);
    Check(IDC_MOVE_SHIP, p.ship);
    Check(IDC_MOVE_CANOE, p.canoe);
    Check(IDC_MOVE_WALK, p.walk);
    Check(IDC_TELEPORT, p.teleport);
    ApplyTeleportRule();
    auto teleports = Get<Gui::ComboBox>(IDC_TELEPORTBOX);
    // A teleport tile has no fight kind to show, so the choice falls back to none while its
    // buttons are disabled.
    if (p.teleport) {
        Check(IDC_FIGHT_NONE, true);
        for (int id : {IDC_FIGHT_NORMAL, IDC_FIGHT_RIVER, IDC_FIGHT_OCEAN})
            Check(id, false);
        teleports.SetCurSel(p.teleportIndex);
    } else {
        Check(IDC_FIGHT_NONE, p.fight == FightKind::None);
        Check(IDC_FIGHT_NORMAL, p.fight == FightKind::Fight);
        Check(IDC_FIGHT_OCEAN, p.fight == FightKind::Ocean);
        Check(IDC_FIGHT_RIVER, p.fight == FightKind::River);
    }
    Get<Gui::ComboBox>(IDC_BACKDROP).SetCurSel(p.backdrop);
    // Keeps an entry selected for tiles without a teleport too, so that checking the teleport box
    // starts from a valid one.
    if (teleports.GetCurSel() < 0)
        teleports.SetCurSel(0);
    // Cleared after the controls are filled, so that a tile merely looked at is not written back.
    m_tileEdited = false;
    m_backdropEdited = false;
    FollowTeleportBox();
    DrawBackdrop();
}

// Writes the controls back for m_curTile, each part only when its flag says that the user touched
// it. An unedited tile therefore keeps its bytes exactly, even where rebuilding them from the
// controls would give others. Call it before m_curTile changes.
void COverworldMap::StoreTileData()
{
    const int t = m_curTile;
    if (m_tileEdited) {
        TileProperties p;
        // One action is stored; should several boxes be checked, raising the airship wins, then
        // the caravan, then the chime.
        p.special = Checked(IDC_RAISEAIRSHIP) ? SpecialAction::RaiseAirship
                    : Checked(IDC_CARAVAN)    ? SpecialAction::Caravan
                    : Checked(IDC_CHIME)      ? SpecialAction::NeedChime
                                              : SpecialAction::None;
        p.dockShip = Checked(IDC_DOCKSHIP);
        p.forest = Checked(IDC_FOREST);
        p.landAirship = Checked(IDC_MOVE_AIRSHIP);
        p.ship = Checked(IDC_MOVE_SHIP);
        p.canoe = Checked(IDC_MOVE_CANOE);
        p.walk = Checked(IDC_MOVE_WALK);
        p.teleport = Checked(IDC_TELEPORT);
        // A box without a selection answers -1, which is stored as teleport 0.
        p.teleportIndex = std::max(0, Get<Gui::ComboBox>(IDC_TELEPORTBOX).GetCurSel());
        p.fight = Checked(IDC_FIGHT_RIVER)    ? FightKind::River
                  : Checked(IDC_FIGHT_OCEAN)  ? FightKind::Ocean
                  : Checked(IDC_FIGHT_NORMAL) ? FightKind::Fight
                                              : FightKind::None;
        const auto [b0, b1] = TileRecordBytes(p);
        auto record = m_proj->GetRomBytes(m_values.tileData + 2 * t, 2);
        record[0] = b0;
        record[1] = b1;
    }
    if (m_backdropEdited) {
        const int backdrop = Get<Gui::ComboBox>(IDC_BACKDROP).GetCurSel();
        // With no backdrop selected the old assignment stays.
        if (backdrop >= 0)
            m_proj->GetRomBytes(m_values.backdropAssignment + t, 1)[0] = static_cast<std::uint8_t>(backdrop);
    }
    m_tileEdited = false;
    m_backdropEdited = false;
}

void COverworldMap::OnFightClick(int id)
{
    for (int other : kFightIds)
        Check(other, other == id);
    m_tileEdited = true;
}

// Teleport and fight exclude each other in the dialog: a teleport tile shows the teleport box and
// locks the fight buttons, another tile does the reverse. Both ShowTileData and the click handler
// call this, so the controls agree however the box changed.
void COverworldMap::ApplyTeleportRule()
{
    const bool teleport = Checked(IDC_TELEPORT);
    for (int id : kFightIds)
        Get<Gui::Button>(id).Enable(!teleport);
    Get<Gui::ComboBox>(IDC_TELEPORTBOX).ShowWindow(teleport ? SW_SHOW : SW_HIDE);
}

void COverworldMap::OnTeleportClick()
{
    ApplyTeleportRule();
    m_tileEdited = true;
}

void COverworldMap::OnSpecialClick(int id)
{
    // at most the clicked one stays checked; clicking a checked one leaves none
    const bool on = Checked(id);
    for (int other : kSpecialIds)
        Check(other, other == id && on);
    m_tileEdited = true;
}

// Shows the eight bytes of the current domain. The low seven bits select the battle and bit 7 is
// the formation box: 0x85 is battle 5 with the box checked.
void COverworldMap::LoadDomain()
{
    const int base = DomainOffset(m_values.battleDomain, m_domainX, m_domainY);
    const auto domainBytes = m_proj->GetRomBytes(base, kDomainSlots);
    for (int i = 0; i < kDomainSlots; ++i) {
        Get<Gui::ComboBox>(kBattleIds[i]).SetCurSel(domainBytes[static_cast<std::size_t>(i)] & 0x7F);
        Check(kFormationIds[i], domainBytes[static_cast<std::size_t>(i)] & 0x80);
    }
    m_domainEdited = false;
}

// Shows how often each slot occurs in the probability table, as counted by CountWeights. The table
// is shared by all domains, so it is not reloaded when the domain changes.
void COverworldMap::ShowWeights()
{
    const auto table = m_proj->GetRomBytes(m_values.battleProbability, kWeightTableBytes);
    const auto counts = CountWeights(std::span<const std::uint8_t, kWeightTableBytes>(table.data(), kWeightTableBytes));
    for (int i = 0; i < kWeightSlots; ++i)
        SetTextQuietly(kProbabilityIds[i], Format("%d", counts[static_cast<std::size_t>(i)]));
    m_weightsTyped = false;
}

// Stores the domain's battles and the shared weights, each behind its own flag. It writes to the
// domain named by m_domainX and m_domainY, so it must run before those move on.
void COverworldMap::StoreDomain()
{
    if (m_domainEdited) {
        const int base = DomainOffset(m_values.battleDomain, m_domainX, m_domainY);
        auto domainBytes = m_proj->GetRomBytes(base, kDomainSlots);
        for (int i = 0; i < kDomainSlots; ++i) {
            const int formation = Get<Gui::ComboBox>(kBattleIds[i]).GetCurSel();
            // The reverse of LoadDomain: battle 5 with the box checked gives 5 + 0x80 = 0x85. A
            // slot without a selection keeps its old byte.
            if (formation >= 0)
                domainBytes[static_cast<std::size_t>(i)] =
                    static_cast<std::uint8_t>(formation + (Checked(kFormationIds[i]) ? 0x80 : 0));
        }
        m_domainEdited = false;
    }
    if (m_weightsTyped) {
        // the table is written in slot order only after the user typed a count
        std::array<int, kWeightSlots> counts{};
        for (int i = 0; i < kWeightSlots; ++i)
            counts[static_cast<std::size_t>(i)] = DecTextToInt(Get<Gui::Edit>(kProbabilityIds[i]).GetText());
        const auto table = WeightTable(counts);
        std::copy(table.begin(), table.end(),
                  m_proj->GetRomBytes(m_values.battleProbability, kWeightTableBytes).begin());
        // Reads the table back, so the fields show the counts that were really stored, and clears
        // the typed flag.
        ShowWeights();
    }
}

// Records the clicked cell and, when it lies in another domain, switches the domain controls to
// that one. Repeating the same cell does nothing, which keeps a drag within one cell cheap.
void COverworldMap::SetLastClick(int x, int y)
{
    if (m_lastClick == MapClick{x, y})
        return;
    m_lastClick = {x, y};
    // A domain is 32 by 32 cells, so the map has 8 by 8 of them: cell (100, 70) lies in domain
    // 3,2. Domain rows 0 to 3, map rows 0 to 127, are marked N, the others S.
    const int dx = x >> 5, dy = y >> 5;
    if (dx != m_domainX || dy != m_domainY) {
        // The old domain is stored while m_domainX and m_domainY still name it; after the change
        // its edits would land in the new one.
        StoreDomain();
        m_domainX = dx;
        m_domainY = dy;
        LoadDomain();
        const std::string domain = Format("%X,%X - ", dx, dy) + (dy <= 3 ? "N" : "S");
        Get<Gui::Static>(IDC_DOMAIN).SetText(domain);
        Get<Gui::Control>(IDC_RANDOMENCOUNTER).SetText("Domain:  " + domain);
    }
    Get<Gui::Static>(IDC_LASTCLICK).SetText(Format("%X,%X", x, y));
}

// Makes a tile current. The old tile is stored first because StoreTileData writes to whatever
// m_curTile names.
void COverworldMap::SelectTile(int tile)
{
    StoreTileData();
    m_curTile = tile;
    DrawPicker();
    ShowTileData();
}

// Works out the free bytes of the row area for the map as it is now and shows them. A negative
// number means that the map does not fit, which DoSave relies on. Painting does not refresh the
// number; the button and a save do.
int COverworldMap::UpdateKab()
{
    m_kab = OverworldFreeBytes(m_map, m_values.Layout());
    Get<Gui::Static>(IDC_KAB).SetText(Format("%d", m_kab));
    return m_kab;
}

// Puts all pending edits into the ROM image, then has SaveRom store it, and answers whether that
// worked. Exceptions end in a message box and false, so callers need no handling of their own.
bool COverworldMap::DoSave()
{
    try {
        Gui::WaitCursor wait;
        // A map that was neither painted nor imported keeps its rows and pointers byte for byte.
        if (m_mapEdited && UpdateKab() < 0)
            ErrorLines::Throw<std::runtime_error>("COverworldMap::DoSave",
                                                  "Map is too complex to save.\nDid not save to ROM.");
        for (const auto& [id, offset] : {std::pair{IDC_OW_LAND_ENCOUNTERRATE, m_values.rateLand},
                                         std::pair{IDC_OW_SEA_ENCOUNTERRATE2, m_values.rateSea}})
            m_proj->GetRomBytes(offset, 1)[0] = static_cast<std::uint8_t>(Ui::GetControlUInt(Get<Gui::Edit>(id)));
        StoreMiscCoords();
        StoreTileData();
        StoreDomain();
        if (m_mapEdited)
            EncodeOverworldMap(m_proj->ROM, m_values.Layout(), m_map);
        // Only entries the user changed are written. The others may show byte 16 in place of their
        // own, as LoadPalette sets them, and their bytes must survive.
        for (int k = 0; k < kOverworldPaletteBytes; ++k)
            if (m_paletteChanged.test(static_cast<std::size_t>(k)))
                m_proj->GetRomBytes(m_values.palette + k, 1)[0] = m_palette[static_cast<std::size_t>(k)];
        SaveRom();
        // Reached only when SaveRom did not throw. After a failure the marks stay, and the next
        // save writes map and palette again.
        m_mapEdited = false;
        m_paletteChanged.reset();
        return true;
    } catch (const std::exception& e) {
        Gui::Prompts::MessageBox(std::string("Unable to save ROM:\n") + e.what(), MB_OK | MB_ICONERROR, {}, Window());
    } catch (...) {
        Gui::Prompts::MessageBox("Unable to save ROM.", MB_OK | MB_ICONERROR, {}, Window());
    }
    return false;
}

void COverworldMap::OnEditBackdropLabel()
{
    auto combo = Get<Gui::ComboBox>(IDC_BACKDROP);
    const int index = combo.GetCurSel();
    if (index < 0)
        return;
    // Fetches the label's present text as the dialog's starting value; the combo box is passed
    // along with it.
    std::string label = Editorlabels::LoadBackdropLabel(*m_proj, index).name;
    EditLabelDialog(*m_proj, -1, label, Editorlabels::WriteBackdropLabel, index, nullptr, &combo);
}

// Writes the 65,536 cells as they stand in the editor, painted but unsaved ones included, one byte
// per cell and row after row. This is the size that the import asks for.
void COverworldMap::OnExportMap()
{
    const std::string path = PromptForOverworldMapExport(Window());
    if (path.empty())
        return;
    try {
        Io::save_binary(path, std::vector<std::uint8_t>(m_map.begin(), m_map.end()));
    } catch (const std::exception&) {
        Gui::Prompts::MessageBox("Error saving map", MB_OK | MB_ICONERROR, {}, Window());
    }
}

// Replaces the map with a dump. The file is read into a buffer of its own and checked first, so a
// refused or unreadable file leaves m_map as it was.
void COverworldMap::OnImportMap()
{
    const std::string path = PromptForOverworldMapImport(Window());
    if (path.empty())
        return;
    // read only: a dump on a read-only medium imports as well
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        Gui::Prompts::MessageBox("Error loading map", MB_OK | MB_ICONERROR, {}, Window());
        return;
    }
    std::vector<std::uint8_t> dump;
    dump.reserve(kOverworldCells);
    char buffer[4096];
    // A short last block makes read fail but still leaves its bytes counted, hence the second
    // condition. A dump of the right size takes 16 full blocks; the next read gets 0 bytes and
    // ends the loop.
    while (in.read(buffer, sizeof buffer) || in.gcount() > 0) {
        dump.insert(dump.end(), buffer, buffer + in.gcount());
        if (dump.size() > static_cast<std::size_t>(kOverworldCells))
            break; // too long already; the check names the size read so far
    }
    if (in.bad()) {
        Gui::Prompts::MessageBox("Error loading map", MB_OK | MB_ICONERROR, {}, Window());
        return;
    }
    if (const std::string refusal = CheckOverworldDump(dump); !refusal.empty()) {
        Gui::Prompts::MessageBox(refusal, MB_OK | MB_ICONERROR, {}, Window());
        return;
    }
    std::copy(dump.begin(), dump.end(), m_map.begin());
    // Marks the map for encoding at the next save, even if the dump equals the present map.
    m_mapEdited = true;
}

// This rectangle serves both DrawTools and the hit test in OnLButtonDown, so the drawn tools and
// the clickable ones cannot drift apart. The same goes for the palette strip below.
QRect COverworldMap::ToolStripRect()
{
    const QRect frame = Get<Gui::Control>(IDC_STATIC_TOOLS).WindowRect();
    return {frame.left(), frame.top(), kTools * kToolPixels, kToolPixels};
}

QRect COverworldMap::PaletteStripRect()
{
    const QRect frame = Get<Gui::Control>(IDC_STATIC_MAPPALETTES).WindowRect();
    // Two rows of 16 colours, the 32 palette entries.
    return {frame.left() + 4, frame.top() + 4, 16 * kCellPixels, 2 * kCellPixels};
}

QRect COverworldMap::BackdropPreviewRect()
{
    const QRect frame = Get<Gui::Control>(IDC_STATIC_BACKDROP).WindowRect();
    // Wide enough for the 64-pixel backdrop image twice, side by side.
    return {frame.left() + 8, frame.top() + 18, 128, 32};
}

// Builds the tile images unless the project already holds them, then the markers, behind a
// progress window. The flag lives in the project with the list, so the tiles can be reused without
// being drawn again. The markers belong to this editor and are built on each call.
void COverworldMap::BuildTileImages()
{
    CLoading loading(&Resources());
    loading.Init(Window());
    // The bar runs 0 to 6 from the start: 133 steps for the tiles and markers, 5 for the markers only.
    if (m_proj->OverworldTilesBuilt) {
        loading.AddRange(-1);
    } else {
        loading.AddRange(127);
        m_proj->OverworldTiles = BuildOverworldTileList(*m_proj, m_values, m_palette, [&] { loading.StepProgress(); });
        m_proj->OverworldTilesBuilt = true;
    }
    BuildMarkerImages(&loading);
    loading.ShowWindow(SW_HIDE);
    loading.DestroyWindow();
}

// Draws the markers with the editor's palette copy, unsaved colours included. Progress is optional
// and may be null.
void COverworldMap::BuildMarkerImages(IProgress* progress)
{
    Maps::BuildOverworldMarkerImages(*m_proj, m_values, m_palette, m_markerImages, [&] {
        if (progress)
            progress->StepProgress();
    });
}

void COverworldMap::BuildBackdropImages()
{
    Maps::BuildBackdropImages(*m_proj, m_values, m_backdropImages);
}

// For changes of palette, tint or patterns: it clears the project's list and flag, which makes
// BuildTileImages draw all tiles again. The caller must redraw the views afterwards.
void COverworldMap::RebuildTileImages()
{
    m_proj->OverworldTiles.Remove(-1);
    m_proj->OverworldTilesBuilt = false;
    BuildTileImages();
}

void COverworldMap::SetCell(int x, int y, int tile)
{
    auto& cell = m_map[static_cast<std::size_t>(y * kOverworldSide + x)];
    // painting a cell with the tile it holds leaves the map's encoding as it was
    if (cell != tile) {
        cell = static_cast<std::uint8_t>(tile);
        m_mapEdited = true;
    }
}

void COverworldMap::Show(const QRect& area)
{
    InvalidateRect(area);
}

// Redraws the visible part of the map in layers: cells, then domain lines, then markers, so a
// marker is never hidden by a line. The clip keeps all of it inside the view's area of the
// picture.
void COverworldMap::DrawMapView()
{
    if (!m_picture.IsAttached())
        return;
    const QRect area = MapViewRect();
    const Gfx::Rect view = ToGfx(area);
    Gfx::Painter p(m_picture.Clear(view));
    p.SetClip(view);
    const MapCells cells{m_map, kOverworldSide, kOverworldSide};
    const CellView v = ViewState(view, m_curTile);
    DrawCellView(p, cells, m_proj->OverworldTiles, v);
    if (m_proj->DrawDomainGrid) {
        const DomainGridLines g = DomainGridAt(m_scrollX, m_scrollY, view);
        p.SetPen(kBlue);
        if (g.vertical) {
            p.MoveTo(g.x, view.top);
            p.LineTo(g.x, view.bottom);
        }
        if (g.horizontal) {
            p.MoveTo(view.left, g.y);
            p.LineTo(view.right, g.y);
        }
    }
    for (int i = 0; i < kMarkerCount; ++i) {
        const MapClick c = m_coords[static_cast<std::size_t>(i)];
        // Only markers inside the view are drawn. Scrolled to column 92, with 16 cells in view,
        // columns 92 to 107 pass; a marker at column 100 lands 8 cells from the left edge.
        if (c.x >= m_scrollX && c.x < m_scrollX + kViewCells && c.y >= m_scrollY && c.y < m_scrollY + kViewCells)
            m_markerImages.Draw(p, i, view.left + (c.x - m_scrollX) * kCellPixels,
                                view.top + (c.y - m_scrollY) * kCellPixels);
    }
    Show(area);
    // the grid's label may stand outside the view, on the client edge
    if (m_proj->DrawDomainGrid)
        Show(QRect(0, 0, area.right() + 1, area.bottom() + 1));
}

// Called with the window's canvas through the callback given to m_picture. The label's place
// depends on the scroll position, so it is worked out afresh each time; the canvas state is saved
// and restored around the change of colour and mode.
void COverworldMap::DrawGridLabel(Gui::Canvas& canvas)
{
    if (!m_proj || !m_proj->DrawDomainGrid)
        return;
    const DomainGridLines g = DomainGridAt(m_scrollX, m_scrollY, ToGfx(MapViewRect()));
    if (!g.label)
        return;
    canvas.Save();
    canvas.SetTextColor(kBlue);
    canvas.SetBkMode(TRANSPARENT);
    canvas.TextOut(g.labelX, g.labelY, g.text);
    canvas.Restore();
}

void COverworldMap::DrawPicker()
{
    DrawPickerArea(m_proj->OverworldTiles, m_curTile);
}

void COverworldMap::DrawTools()
{
    DrawToolArea(ToolStripRect(), kTools, m_tool);
}

// Entry 18 stands in the second row, third column, as 18 / 16 = 1 and 18 % 16 = 2. OnLButtonDown
// turns a click back into the same number.
void COverworldMap::DrawPaletteStrip()
{
    if (!m_picture.IsAttached())
        return;
    const QRect area = PaletteStripRect();
    const Gfx::Rect strip = ToGfx(area);
    Gfx::Painter p(m_picture.Clear(strip));
    for (int e = 0; e < kOverworldPaletteBytes; ++e) {
        const int x = strip.left + kCellPixels * (e % 16), y = strip.top + kCellPixels * (e / 16);
        p.FillRect({x, y, x + kCellPixels, y + kCellPixels},
                   m_proj->Palettes[0][CVarnholdProject::PaletteIndex(m_palette[static_cast<std::size_t>(e)])]);
    }
    Show(area);
}

// Shows the selected backdrop twice side by side, the second copy 64 pixels to the right, which
// fills the 128-pixel preview.
void COverworldMap::DrawBackdrop()
{
    if (!m_picture.IsAttached())
        return;
    const QRect area = BackdropPreviewRect();
    const Gfx::Rect preview = ToGfx(area);
    Gfx::Painter p(m_picture.Clear(preview));
    p.SetClip(preview);
    const int backdrop = Get<Gui::ComboBox>(IDC_BACKDROP).GetCurSel();
    m_backdropImages.Draw(p, backdrop, preview.left, preview.top);
    m_backdropImages.Draw(p, backdrop, preview.left + 64, preview.top);
    Show(area);
}

void COverworldMap::DrawAll()
{
    DrawPicker();
    DrawMapView();
    DrawBackdrop();
    DrawTools();
    DrawPaletteStrip();
}

// Finds which area was pressed: map, tile picker, tools or palette, and otherwise the base class.
// m_mouseMode tells the later move and release what is going on: 0 is nothing, 1 a left-button
// action on the map, and 2 + i the dragging of marker i.
void COverworldMap::OnLButtonDown(unsigned flags, QPoint point)
{
    m_mouseMode = 0;
    if (const auto cell = CellAt(point)) {
        m_mouseMode = 1;
        SetLastClick(cell->x, cell->y);
        // The single-cell tool paints at once. The other tools only start a rectangle of one cell
        // here; the map changes on release.
        if (m_tool == 0)
            SetCell(cell->x, cell->y, m_curTile);
        else
            m_drag = {cell->x, cell->y, cell->x, cell->y};
        DrawMapView();
        return;
    }
    const QRect picker = TilePickerRect();
    if (picker.contains(point)) {
        // The picker has 16 tiles of 16 pixels in a row. A press 50 pixels right and 37 down gives
        // (37 & 0xF0) + (50 >> 4) = 32 + 3, tile 35.
        SelectTile(((point.y() - picker.top()) & 0xF0) + ((point.x() - picker.left()) >> 4));
        return;
    }
    const QRect tools = ToolStripRect();
    if (tools.contains(point)) {
        m_tool = (point.x() - tools.left()) / kToolPixels;
        DrawTools();
        // Tools 0 and 1 have no record to customise.
        Get<Gui::Button>(IDC_CUSTOMIZETOOL).Enable(m_tool > 1);
        return;
    }
    const QRect strip = PaletteStripRect();
    if (strip.contains(point)) {
        OnPaletteClick((point.y() - strip.top()) / kCellPixels * 16 + (point.x() - strip.left()) / kCellPixels);
        return;
    }
    CEditorWithBackground::OnLButtonDown(flags, point);
}

// Ends the action under way. With a rectangle or smart tool the map is changed here, in one go,
// over the dragged area.
void COverworldMap::OnLButtonUp(unsigned flags, QPoint point)
{
    (void)flags, (void)point;
    if (m_mouseMode == 0)
        return;
    if (m_mouseMode == 1 && m_tool > 0) {
        // The drag may have gone up or left, so its corners are put in order before the area is
        // used.
        m_drag = Normalised(m_drag);
        // The copy shows whether the tool changed a cell at all. If not, the map does not count as
        // edited for this drag, and an earlier edit stays marked.
        const auto before = m_map;
        if (m_tool == 1) {
            FillCells(m_map, kOverworldSide, kOverworldSide, m_drag, static_cast<std::uint8_t>(m_curTile));
        } else {
            SmartRecord record{};
            // Each smart tool has a record of 9 bytes: tool 3 is record 1 and takes bytes 9 to 17.
            std::copy_n(m_proj->SmartTools.begin() + 9 * (m_tool - 2), 9, record.begin());
            ApplySmartTool(m_map, kOverworldSide, kOverworldSide, m_drag, record);
        }
        m_mapEdited = m_mapEdited || m_map != before;
    }
    m_mouseMode = 0;
    DrawMapView();
    // The mini-map catches up once per action, at the release, rather than at each painted cell.
    if (MiniMapShown())
        m_miniMap->Repaint(m_miniMap->CurrentView());
}

// On the map this makes the tile under the pointer current and, if a marker stands there, starts
// dragging it. On the picker it does the same as the left button.
void COverworldMap::OnRButtonDown(unsigned flags, QPoint point)
{
    m_mouseMode = 0;
    if (TilePickerRect().contains(point)) {
        OnLButtonDown(flags, point);
        return;
    }
    const auto cell = CellAt(point);
    if (!cell)
        return;
    // picks the tile under the pointer; a smart tool gives way to the rectangle
    StoreTileData();
    m_curTile = m_map[static_cast<std::size_t>(cell->y * kOverworldSide + cell->x)];
    SetLastClick(cell->x, cell->y);
    DrawPicker();
    ShowTileData();
    if (m_tool > 1) {
        m_tool = 1;
        DrawTools();
        Get<Gui::Button>(IDC_CUSTOMIZETOOL).Enable(false);
    }
    if (m_proj->ShowLastClick)
        DrawMapView();
    for (int i = 0; i < kMarkerCount; ++i) {
        // Where markers share a cell, the first in the list is taken. Selecting it in the box as
        // well is needed for the drag, because the coordinate fields write to the selected entry.
        if (m_coords[static_cast<std::size_t>(i)] == *cell) {
            m_mouseMode = i + 2;
            auto misc = Get<Gui::ComboBox>(IDC_MISCCOORDS);
            misc.SetCurSel(i);
            ShowMiscCoord();
            break;
        }
    }
}

// Continues what the button press began, using the cell that TrackHover reports; outside the map
// nothing changes.
void COverworldMap::OnMouseMove(unsigned flags, QPoint point)
{
    (void)flags;
    const auto cell = TrackHover(point);
    if (!cell)
        return;
    if (m_mouseMode == 1) {
        if (m_tool == 0)
            SetCell(cell->x, cell->y, m_curTile);
        else
            m_drag = {m_drag.x1, m_drag.y1, cell->x, cell->y};
        DrawMapView();
        SetLastClick(cell->x, cell->y);
    } else if (m_mouseMode >= 2) {
        SetLastClick(cell->x, cell->y);
        // Mode 2 is marker 0, the start; mode 6 is marker 4, the canal.
        m_coords[static_cast<std::size_t>(m_mouseMode - 2)] = *cell;
        // the edits' change notices store the same values into the selected coordinate
        Get<Gui::Edit>(IDC_MISCX).SetText(Format("%X", cell->x));
        Get<Gui::Edit>(IDC_MISCY).SetText(Format("%X", cell->y));
        DrawMapView();
    }
}

// Opens the tile editor for the current tile, which the first press of the double click has
// already selected. The tile editor works directly on m_palette through a pointer, so a copy taken
// beforehand is needed to find out which entries it changed.
void COverworldMap::OnLButtonDblClk(unsigned flags, QPoint point)
{
    (void)flags;
    // Only the picker takes a double click; elsewhere the second press does nothing.
    if (!TilePickerRect().contains(point))
        return;
    CTileEdit editor(Window());
    editor.m_proj = m_proj;
    editor.invoker = 1;
    editor.tileset = 0;
    editor.tile = static_cast<std::uint8_t>(m_curTile);
    const auto before = m_palette;
    editor.m_paletteSets[0] = m_palette.data();
    DoSave(); // whatever it answers, the tile editor works on what is stored
    if (editor.DoModal() != IDOK)
        return;
    // Only entries that differ are marked, so a later save leaves the other palette bytes alone.
    for (std::size_t k = 0; k < m_palette.size(); ++k)
        if (m_palette[k] != before[k])
            m_paletteChanged.set(k);
    if (m_miniMap) {
        // The mini-map keeps its own table of sub-palettes, unlike map and palette, which it reads
        // through pointers; a changed assignment has to be copied over.
        m_miniMap->m_subPalette[static_cast<std::size_t>(m_curTile)] =
            static_cast<std::uint8_t>(m_proj->GetRomByte(m_values.paletteAssignment + m_curTile) & 3);
        if (MiniMapShown())
            m_miniMap->RepaintAll();
    }
    RebuildTileImages();
    DrawPaletteStrip();
    DrawPicker();
    DrawMapView();
}

// Edits the tint of the tile under the pointer, on the map or in the picker. Elsewhere tile stays
// -1 and nothing opens. A tint belongs to the tile, not the cell, so the tile images are rebuilt
// and both views redrawn.
void COverworldMap::OnRButtonDblClk(unsigned flags, QPoint point)
{
    (void)flags;
    int tile = -1;
    const QRect picker = TilePickerRect();
    if (const auto cell = CellAt(point))
        tile = m_map[static_cast<std::size_t>(cell->y * kOverworldSide + cell->x)];
    else if (picker.contains(point))
        tile = ((point.y() - picker.top()) & 0xF0) + ((point.x() - picker.left()) >> 4);
    if (tile < 0)
        return;
    if (!EditTint(m_proj->TintTiles[static_cast<std::size_t>(tile)]))
        return;
    RebuildTileImages();
    DrawPicker();
    DrawMapView();
}

// Lets the user pick a colour for one palette entry; the picker gets a pointer to the entry in
// m_palette. After OK the entry is marked for saving and everything drawn with the palette is
// renewed.
void COverworldMap::OnPaletteClick(int entry)
{
    CNESPalette picker(Window());
    picker.m_proj = m_proj;
    picker.m_target = &m_palette[static_cast<std::size_t>(entry)];
    if (picker.DoModal() != IDOK)
        return;
    m_paletteChanged.set(static_cast<std::size_t>(entry));
    if (entry % 4 == 0) {
        // colour 0 is shared by every sub-palette, the sprites' too
        for (std::size_t k = 0; k < m_palette.size(); k += 4) {
            m_palette[k] = m_palette[static_cast<std::size_t>(entry)];
            m_paletteChanged.set(k);
        }
    } else if (entry % 4 == 3 && MiniMapShown()) {
        // the mini-map draws every cell in colour 3 of its tile's sub-palette
        m_miniMap->RepaintAll();
    }
    RebuildTileImages();
    DrawPicker();
    DrawMapView();
    DrawPaletteStrip();
}

// Tool 2 edits record 0, tool 3 record 1 and tool 4 record 2, the same numbering that OnLButtonUp
// uses to apply them.
void COverworldMap::OnCustomizeTool()
{
    if (m_tool < 2)
        return;
    CCustomTool dialog(Window());
    dialog.m_record = m_tool - 2;
    dialog.m_proj = m_proj;
    dialog.m_tileImages = &m_proj->OverworldTiles;
    dialog.DoModal();
}

// Opens the graphics editor for the selected backdrop and renews the pictures if it saved
// anything.
void COverworldMap::OnEditGraphics()
{
    const int backdrop = Get<Gui::ComboBox>(IDC_BACKDROP).GetCurSel();
    if (backdrop < 0)
        return;
    CBackdrop editor(Window());
    editor.m_proj = m_proj;
    editor.m_backdrop = static_cast<std::uint8_t>(backdrop);
    editor.DoModal();
    if (!editor.m_saved)
        return;
    // BuildBackdropImages appends, so without this the old pictures would keep the low indexes and
    // still be the ones drawn.
    m_backdropImages.Remove(-1);
    BuildBackdropImages();
    DrawAll();
}

// Keeps the mini-map's frame on the visible part while it is shown; when hidden it falls behind,
// and OnViewMiniMap catches up.
void COverworldMap::OnViewScrolled()
{
    if (m_miniMap && Checked(IDC_MINIMAP))
        m_miniMap->SetView(m_scrollX, m_scrollY);
}

// Sets up the two optional windows. Their members are set before Create, and a failed Create
// throws, which OnInitDialog turns into an aborted dialog. Window numbers 0 and 1 are the ones
// SubwindowClosed receives.
void COverworldMap::CreateSubwindows()
{
    // The coordinates window shows at once when the user came from the standard maps editor.
    if (m_coordsWindow) {
        m_coordsWindow->m_proj = m_proj;
        m_coordsWindow->m_windowNumber = 0;
        m_coordsWindow->m_ownerIsOverworld = true;
        m_coordsWindow->m_overworld = this;
        if (!m_coordsWindow->Create(Window()))
            throw std::runtime_error("Unable to create the coordinates window.");
        m_coordsWindow->Init();
        Check(IDC_VIEWCOORDS, m_switch);
        ShowSubwindow(*m_coordsWindow, *this, m_switch, SubwindowPlace::Top);
    }
    if (m_miniMap) {
        m_miniMap->m_proj = m_proj;
        m_miniMap->m_windowNumber = 1;
        m_miniMap->m_editor = this;
        if (!m_miniMap->Create(Window()))
            throw std::runtime_error("Unable to create the mini-map window.");
        m_miniMap->ShowWindow(SW_HIDE);
        // The mini-map shares the editor's arrays instead of copying them: it sees each edit at
        // its next repaint, and must not draw after the editor is gone.
        m_miniMap->m_map = m_map.data();
        m_miniMap->m_palette = m_palette.data();
        for (int t = 0; t < kMiniMapTiles; ++t)
            m_miniMap->m_subPalette[static_cast<std::size_t>(t)] =
                static_cast<std::uint8_t>(m_proj->GetRomByte(m_values.paletteAssignment + t) & 3);
        m_miniMap->ResetView(0, 0);
        Check(IDC_MINIMAP, false);
    }
    // Without a window its button is disabled.
    Get<Gui::Button>(IDC_VIEWCOORDS).Enable(m_coordsWindow != nullptr);
    Get<Gui::Button>(IDC_MINIMAP).Enable(m_miniMap != nullptr);
}

// Keeps the coordinates window on the entry chosen in the teleport box. It is also called for each
// newly shown tile, so the window may be absent or not created, and is then left alone.
void COverworldMap::FollowTeleportBox()
{
    // In click mode the window keeps the teleport the user is placing.
    if (!m_coordsWindow || !m_coordsWindow->IsWindow() || m_coordsWindow->ClickMode())
        return;
    const int teleport = Get<Gui::ComboBox>(IDC_TELEPORTBOX).GetCurSel();
    if (teleport >= 0)
        m_coordsWindow->SelectEntry(teleport); // the entrances come first in its list
}

void COverworldMap::OnViewCoords()
{
    if (m_coordsWindow)
        ShowSubwindow(*m_coordsWindow, *this, Checked(IDC_VIEWCOORDS), SubwindowPlace::Top);
}

void COverworldMap::OnViewMiniMap()
{
    if (!m_miniMap)
        return;
    const bool on = Checked(IDC_MINIMAP);
    if (on) {
        // Scrolling and painting done while the window was hidden did not reach it, so place and
        // picture are renewed before it appears.
        m_miniMap->ResetView(m_scrollX, m_scrollY);
        m_miniMap->RepaintAll();
    }
    ShowSubwindow(*m_miniMap, *this, on, SubwindowPlace::Below);
}

bool COverworldMap::MiniMapShown()
{
    return m_miniMap && m_miniMap->IsWindow() && Checked(IDC_MINIMAP);
}

// Renews one label by deleting and reinserting its entry. Deleting loses the item data and can
// move the selection, so both are saved first and put back.
void COverworldMap::UpdateTeleportLabel(int index, int kind)
{
    (void)kind; // the box lists the entrances only
    auto teleports = Get<Gui::ComboBox>(IDC_TELEPORTBOX);
    if (index < 0 || index >= teleports.GetCount())
        return;
    const int selection = teleports.GetCurSel();
    const Gui::ItemData data = teleports.GetItemData(index);
    teleports.DeleteString(index);
    teleports.InsertString(index, Editorlabels::LoadONTeleportLabel(*m_proj, index, false).name);
    teleports.SetItemData(index, data);
    teleports.SetCurSel(selection);
}

// Hides the window instead of destroying it, so the check box can bring it back with its state.
void COverworldMap::SubwindowClosed(int which)
{
    if (which == 0 && m_coordsWindow) {
        Check(IDC_VIEWCOORDS, false);
        m_coordsWindow->ShowWindow(SW_HIDE);
    } else if (which == 1 && m_miniMap) {
        Check(IDC_MINIMAP, false);
        m_miniMap->ShowWindow(SW_HIDE);
    }
}

// Shows a coordinate chosen elsewhere: on this map it scrolls there and makes the tile under it
// current; for another map it leaves the editor.
void COverworldMap::GoToCoordinate(int map, int x, int y)
{
    if (map != kOverworldMapNumber) {
        // to a standard map: save and close for the launcher to open the standard maps editor;
        // a failed save keeps the editor open with the flag set
        m_switch = true;
        OnOK();
        return;
    }
    // Keeps the index into m_map below within the array: a column of 300 becomes 255.
    x = Clamp(x, 0, kOverworldSide - 1);
    y = Clamp(y, 0, kOverworldSide - 1);
    // the tile on show is stored first, as every click stores it, before another one is current
    StoreTileData();
    m_lastClick = {x, y};
    ScrollHorz(SB_THUMBTRACK, x - 8);
    ScrollVert(SB_THUMBTRACK, y - 8);
    m_curTile = m_map[static_cast<std::size_t>(y * kOverworldSide + x)];
    DrawPicker();
    ShowTileData();
}
