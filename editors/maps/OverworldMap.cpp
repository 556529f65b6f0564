#include "editors/maps/OverworldMap.h"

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

template <class... Args>
std::string Format(const char* format, Args... args)
{
    char buffer[128];
    std::snprintf(buffer, sizeof buffer, format, args...);
    return buffer;
}

constexpr int kScrollMax = kOverworldSide - 16;
constexpr int kCellPixels = 16;
constexpr int kViewCells = 16;

constexpr int kBattleIds[kDomainSlots] = {IDC_BATTLE1, IDC_BATTLE2, IDC_BATTLE3, IDC_BATTLE4,
                                          IDC_BATTLE5, IDC_BATTLE6, IDC_BATTLE7, IDC_BATTLE8};
constexpr int kFormationIds[kDomainSlots] = {IDC_FORMATION1, IDC_FORMATION2, IDC_FORMATION3, IDC_FORMATION4,
                                             IDC_FORMATION5, IDC_FORMATION6, IDC_FORMATION7, IDC_FORMATION8};
constexpr int kProbabilityIds[kWeightSlots] = {IDC_PROBABILITY1, IDC_PROBABILITY2, IDC_PROBABILITY3, IDC_PROBABILITY4,
                                               IDC_PROBABILITY5, IDC_PROBABILITY6, IDC_PROBABILITY7, IDC_PROBABILITY8};
constexpr int kFightIds[] = {IDC_FIGHT_NONE, IDC_FIGHT_NORMAL, IDC_FIGHT_RIVER, IDC_FIGHT_OCEAN};
constexpr int kSpecialIds[] = {IDC_CARAVAN, IDC_CHIME, IDC_RAISEAIRSHIP};
constexpr int kTileControlIds[] = {IDC_MOVE_WALK,    IDC_MOVE_CANOE, IDC_MOVE_SHIP,
                                   IDC_MOVE_AIRSHIP, IDC_DOCKSHIP,   IDC_FOREST};

int Clamp(int v, int lo, int hi)
{
    return v < lo ? lo : v > hi ? hi : v;
}

} // namespace

COverworldMap::COverworldMap(QWidget* parent, const Gui::ResourceInstance* resources)
    : CEditorWithBackground(IDD_OVERWORLDMAP, parent, resources)
{
    On(IDC_SAVE, BN_CLICKED, [this] { OnSave(); });
    On(IDC_FINDKAB, BN_CLICKED, [this] { UpdateKab(); });
    On(IDC_BUTTON_EXPORT_MAP, BN_CLICKED, [this] { OnExportMap(); });
    On(IDC_BUTTON_IMPORT_MAP, BN_CLICKED, [this] { OnImportMap(); });
    for (int id : kFightIds)
        On(id, BN_CLICKED, [this, id] { OnFightClick(id); });
    On(IDC_TELEPORT, BN_CLICKED, [this] { OnTeleportClick(); });
    On(IDC_TELEPORTBOX, CBN_SELCHANGE, [this] { m_tileEdited = true; });
    for (int id : kSpecialIds)
        On(id, BN_CLICKED, [this, id] { OnSpecialClick(id); });
    for (int id : kTileControlIds)
        On(id, BN_CLICKED, [this] { m_tileEdited = true; });
    On(IDC_BACKDROP, CBN_SELCHANGE, [this] { m_backdropEdited = true; });
    On(IDC_EDITLABEL, BN_CLICKED, [this] { OnEditBackdropLabel(); });
    for (int i = 0; i < kDomainSlots; ++i) {
        On(kBattleIds[i], CBN_SELCHANGE, [this] { m_domainEdited = true; });
        On(kFormationIds[i], BN_CLICKED, [this] { m_domainEdited = true; });
        On(kProbabilityIds[i], EN_CHANGE, [this] {
            if (!m_filling)
                m_weightsTyped = true;
        });
    }
    On(IDC_MISCCOORDS, CBN_SELCHANGE, [this] { ShowMiscCoord(); });
    On(IDC_MISCX, EN_CHANGE, [this] { OnMiscCoordEdit(false); });
    On(IDC_MISCY, EN_CHANGE, [this] { OnMiscCoordEdit(true); });
    On(IDC_SHOWLASTCLICK, BN_CLICKED, [this] { m_proj->ShowLastClick = Checked(IDC_SHOWLASTCLICK); });
    On(IDC_DRAWGRID, BN_CLICKED, [this] { m_proj->DrawDomainGrid = Checked(IDC_DRAWGRID); });
}

COverworldMap::~COverworldMap() = default;

bool COverworldMap::Checked(int id)
{
    return Get<Gui::Button>(id).GetCheck() == BST_CHECKED;
}

void COverworldMap::Check(int id, bool on)
{
    Get<Gui::Button>(id).SetCheck(on ? BST_CHECKED : BST_UNCHECKED);
}

void COverworldMap::SetTextQuietly(int id, const std::string& text)
{
    const bool was = m_filling;
    m_filling = true;
    Get<Gui::Edit>(id).SetText(text);
    m_filling = was;
}

void COverworldMap::LoadRom()
{
    m_values = ReadOverworldValues(m_proj->ValuesPath);
    LoadOverworldData(*m_proj, m_values);
}

void COverworldMap::SaveRom()
{
    SaveOverworldData(*m_proj, m_values);
}

bool COverworldMap::OnInitDialog()
{
    CEditorWithBackground::OnInitDialog();
    if (InitAborted())
        return true;
    try {
        LoadRom();
        // The coordinates window and the mini-map come with their own windows; until then their
        // buttons, the tool settings and the backdrop graphics stay disabled in the template.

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
        m_lastClick = {-1, 0};
        m_domainX = m_domainY = 0;
        LoadDomain();
        ShowWeights();
        SetLastClick(0, 0);
        m_curTile = 0;
        ShowTileData();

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
            const int x = entry[1], y = entry[2];
            m_lastClick = {x, y};
            OnScroll(false, SB_THUMBTRACK, Clamp(x - 8, 0, kScrollMax));
            OnScroll(true, SB_THUMBTRACK, Clamp(y - 8, 0, kScrollMax));
            m_curTile = m_map[static_cast<std::size_t>(y * kOverworldSide + x)];
            ShowTileData();
            m_switch = false;
        }

        m_title.text = "Overworld Map";
        m_title.startColour = 0;
        m_title.endColour = 0xFF4020;
        m_title.Init(Window());
    } catch (const std::exception& e) {
        return Ui::AbortInitDialog(*this, std::string("Failed to load game data:\n") + e.what());
    } catch (...) {
        return Ui::AbortInitDialog(*this, "An unexpected exception prevented game data from loading.");
    }
    return true;
}

void COverworldMap::LoadPalette()
{
    // The NES mirrors colour 0 of every sub-palette from entry 16, so those entries show it.
    const int base = m_values.palette;
    for (int i = 0; i < kOverworldPaletteBytes; ++i)
        m_palette[static_cast<std::size_t>(i)] = m_proj->GetRomByte(base + (i % 4 == 0 ? 16 : i));
    m_paletteChanged.reset();
}

void COverworldMap::LoadCoordinates()
{
    for (std::size_t i = 0; i < m_coords.size(); ++i) {
        const int at = m_values.coords[i];
        m_coords[i] = {m_proj->GetRomByte(at), m_proj->GetRomByte(at + 1)};
    }
    m_coords[0] = {StartShown(static_cast<std::uint8_t>(m_coords[0].x)),
                   StartShown(static_cast<std::uint8_t>(m_coords[0].y))};
}

void COverworldMap::ShowMiscCoord()
{
    const int sel = Get<Gui::ComboBox>(IDC_MISCCOORDS).GetCurSel();
    if (sel < 0 || sel >= static_cast<int>(m_coords.size()))
        return;
    SetTextQuietly(IDC_MISCX, Format("%X", m_coords[static_cast<std::size_t>(sel)].x));
    SetTextQuietly(IDC_MISCY, Format("%X", m_coords[static_cast<std::size_t>(sel)].y));
}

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

void COverworldMap::ShowTileData()
{
    const int t = m_curTile;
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
    if (teleports.GetCurSel() < 0)
        teleports.SetCurSel(0);
    m_tileEdited = false;
    m_backdropEdited = false;
}

void COverworldMap::StoreTileData()
{
    const int t = m_curTile;
    if (m_tileEdited) {
        TileProperties p;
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

void COverworldMap::ShowWeights()
{
    const auto table = m_proj->GetRomBytes(m_values.battleProbability, kWeightTableBytes);
    const auto counts = CountWeights(std::span<const std::uint8_t, kWeightTableBytes>(table.data(), kWeightTableBytes));
    for (int i = 0; i < kWeightSlots; ++i)
        SetTextQuietly(kProbabilityIds[i], Format("%d", counts[static_cast<std::size_t>(i)]));
    m_weightsTyped = false;
}

void COverworldMap::StoreDomain()
{
    if (m_domainEdited) {
        const int base = DomainOffset(m_values.battleDomain, m_domainX, m_domainY);
        auto domainBytes = m_proj->GetRomBytes(base, kDomainSlots);
        for (int i = 0; i < kDomainSlots; ++i) {
            const int formation = Get<Gui::ComboBox>(kBattleIds[i]).GetCurSel();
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
        ShowWeights();
    }
}

void COverworldMap::SetLastClick(int x, int y)
{
    if (m_lastClick == MapClick{x, y})
        return;
    m_lastClick = {x, y};
    const int dx = x >> 5, dy = y >> 5;
    if (dx != m_domainX || dy != m_domainY) {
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

void COverworldMap::SelectTile(int tile)
{
    StoreTileData();
    m_curTile = tile;
    ShowTileData();
}

int COverworldMap::UpdateKab()
{
    m_kab = OverworldFreeBytes(m_map, m_values.Layout());
    Get<Gui::Static>(IDC_KAB).SetText(Format("%d", m_kab));
    return m_kab;
}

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
        for (int k = 0; k < kOverworldPaletteBytes; ++k)
            if (m_paletteChanged.test(static_cast<std::size_t>(k)))
                m_proj->GetRomBytes(m_values.palette + k, 1)[0] = m_palette[static_cast<std::size_t>(k)];
        SaveRom();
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
    std::string label = Editorlabels::LoadBackdropLabel(*m_proj, index).name;
    EditLabelDialog(*m_proj, -1, label, Editorlabels::WriteBackdropLabel, index, nullptr, &combo);
}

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
    m_mapEdited = true;
}

QRect COverworldMap::MapViewRect()
{
    const QRect frame = Get<Gui::Control>(IDC_STATIC_MAPS).WindowRect();
    return {frame.left() + 8, frame.top() + 16, kViewCells * kCellPixels, kViewCells * kCellPixels};
}

QRect COverworldMap::TilePickerRect()
{
    const QRect frame = Get<Gui::Control>(IDC_STATIC_TILES).WindowRect();
    return {frame.left() + 8, frame.top() + 16, 16 * kCellPixels, 8 * kCellPixels};
}

void COverworldMap::OnLButtonDown(unsigned flags, QPoint point)
{
    const QRect view = MapViewRect();
    if (view.contains(point)) {
        SetLastClick(m_scrollX + (point.x() - view.left()) / kCellPixels,
                     m_scrollY + (point.y() - view.top()) / kCellPixels);
        return;
    }
    const QRect picker = TilePickerRect();
    if (picker.contains(point)) {
        SelectTile((point.y() - picker.top()) / kCellPixels * 16 + (point.x() - picker.left()) / kCellPixels);
        return;
    }
    CEditorWithBackground::OnLButtonDown(flags, point);
}

void COverworldMap::OnRButtonDown(unsigned flags, QPoint point)
{
    (void)flags;
    const QRect view = MapViewRect();
    if (!view.contains(point))
        return;
    // picks the tile under the pointer
    const int x = m_scrollX + (point.x() - view.left()) / kCellPixels;
    const int y = m_scrollY + (point.y() - view.top()) / kCellPixels;
    StoreTileData();
    m_curTile = m_map[static_cast<std::size_t>(y * kOverworldSide + x)];
    SetLastClick(x, y);
    ShowTileData();
}

void COverworldMap::OnMouseMove(unsigned flags, QPoint point)
{
    (void)flags;
    const QRect view = MapViewRect();
    auto hovering = Get<Gui::Static>(IDC_HOVERING);
    if (view.contains(point)) {
        const MapClick cell{m_scrollX + (point.x() - view.left()) / kCellPixels,
                            m_scrollY + (point.y() - view.top()) / kCellPixels};
        if (cell != m_hovered) {
            m_hovered = cell;
            hovering.SetText(Format("%X,%X", cell.x, cell.y));
        }
    } else if (m_hovered.x != -1) {
        hovering.SetText("");
        m_hovered.x = -1;
    }
}

void COverworldMap::OnScroll(bool vertical, int code, int position)
{
    int& at = vertical ? m_scrollY : m_scrollX;
    int next = at;
    switch (code) {
    case SB_LINELEFT: next = at - 1; break;
    case SB_LINERIGHT: next = at + 1; break;
    case SB_PAGELEFT: next = at - kViewCells; break;
    case SB_PAGERIGHT: next = at + kViewCells; break;
    case SB_THUMBTRACK: next = position; break;
    default: return;
    }
    at = Clamp(next, 0, kScrollMax);
    Get<Gui::ScrollBar>(vertical ? IDC_VSCROLL : IDC_HSCROLL).SetScrollPos(at);
}

void COverworldMap::OnHScroll(int code, int pos, int controlId)
{
    (void)controlId;
    OnScroll(false, code, pos);
}

void COverworldMap::OnVScroll(int code, int pos, int controlId)
{
    (void)controlId;
    OnScroll(true, code, pos);
}

void COverworldMap::UpdateTeleportLabel(int index, int kind)
{
    (void)index, (void)kind; // comes with the coordinates window
}

void COverworldMap::SubwindowClosed(int which)
{
    (void)which; // comes with the coordinates window and the mini-map
}

void COverworldMap::GoToCoordinate(int map, int x, int y)
{
    (void)map, (void)x, (void)y; // comes with the coordinates window
}
