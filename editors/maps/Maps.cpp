#include "editors/maps/Maps.h"

#include "editors/maps/Coords.h"
#include "editors/maps/Subwindow.h"

#include "core/error_lines.h"
#include "labels/EntriesLoader.h"
#include "labels/NewLabel.h"
#include "labels/editor_label_functions.h"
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

} // namespace

CMaps::CMaps(QWidget* parent, const Gui::ResourceInstance* resources)
    : CEditorWithBackground(IDD_MAPS, parent, resources)
{
    On(IDC_SAVE, BN_CLICKED, [this] { OnSave(); });
    On(IDC_FINDKAB, BN_CLICKED, [this] { UpdateKab(); });
    On(IDC_MAPLIST, LBN_SELCHANGE, [this] { OnMapChange(); });
    // the coordinates window
    On(IDC_TELEPORT_LIST, CBN_SELCHANGE, [this] { FollowTeleportList(); });
    On(IDC_MAPLABEL, BN_CLICKED, [this] { OnMapLabel(); });
    On(IDC_VIEWCOORDS, BN_CLICKED, [this] {
        if (m_coordsWindow)
            ShowSubwindow(*m_coordsWindow, *this, Checked(IDC_VIEWCOORDS), SubwindowPlace::Top);
    });
    for (int i = 0; i < kSlots; ++i)
        On(kProbabilityIds[i], EN_CHANGE, [this, i] {
            if (!m_filling && m_model)
                m_model->SetWeightCount(i, static_cast<int>(Ui::GetControlUInt(Get<Gui::Edit>(kProbabilityIds[i]))));
        });
}

CMaps::~CMaps() = default;

bool CMaps::Checked(int id)
{
    return Get<Gui::Button>(id).GetCheck() == BST_CHECKED;
}

void CMaps::SetTextQuietly(int id, const std::string& text)
{
    const bool was = m_filling;
    m_filling = true;
    Get<Gui::Edit>(id).SetText(text);
    m_filling = was;
}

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
    if (InitAborted())
        return true;
    try {
        if (!m_proj)
            throw std::runtime_error("no project was specified for this editor");
        if (!m_loader)
            throw std::runtime_error("No entry loader was specified for this editor");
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
        Get<Gui::Button>(IDC_SHOWLASTCLICK).SetCheck(m_proj->ShowLastClick ? BST_CHECKED : BST_UNCHECKED);
        maps.SetCurSel(0);
        StartFromHandOver();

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
        if (battle >= 0)
            domain[static_cast<std::size_t>(i)] = {battle, Checked(kFormationIds[i])};
    }
    m_model->SetRate(static_cast<std::uint8_t>(Ui::GetControlUInt(Get<Gui::Edit>(IDC_MAPS_ENCOUNTERRATE))));
}

void CMaps::StoreValues()
{
    if (!m_model || m_model->CurrentMap() < 0)
        return;
    StoreControls();
    m_model->StoreValues();
    UpdateKab();
}

void CMaps::ShowMap()
{
    Get<Gui::ComboBox>(IDC_TILESET).SetCurSel(m_model->Tileset());
    const auto& domain = m_model->Domain();
    for (int i = 0; i < kSlots; ++i) {
        Get<Gui::ComboBox>(kBattleIds[i]).SetCurSel(domain[static_cast<std::size_t>(i)].battle);
        Get<Gui::Button>(kFormationIds[i])
            .SetCheck(domain[static_cast<std::size_t>(i)].secondFormation ? BST_CHECKED : BST_UNCHECKED);
        SetTextQuietly(kProbabilityIds[i], std::to_string(m_model->WeightCounts()[static_cast<std::size_t>(i)]));
    }
    SetTextQuietly(IDC_MAPS_ENCOUNTERRATE, std::to_string(m_model->Rate()));
    UpdateKab();
}

void CMaps::OnMapChange()
{
    auto list = Get<Gui::ListBox>(IDC_MAPLIST);
    const int next = list.GetCurSel();
    const int shown = m_model->CurrentMap();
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
                m_switch = false;
                return;
            }
        }
    }
    try {
        m_model->LoadMap(next);
    } catch (const std::exception& e) {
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

bool CMaps::DoSave()
{
    try {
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
    ShowSubwindow(*m_coordsWindow, *this, m_switch, SubwindowPlace::Top);
}

void CMaps::StartFromHandOver()
{
    if (!m_switch) {
        OnMapChange();
        return;
    }
    // Handed over from the overworld: the map and cell of the history's current entry, the cell
    // near the middle of the view.
    const auto& entry = m_proj->CoordHistory[m_proj->CoordHistoryCurrent % CVarnholdProject::COORDHISTORY_COUNT];
    const int x = entry[1], y = entry[2];
    auto maps = Get<Gui::ListBox>(IDC_MAPLIST);
    if (entry[0] < maps.GetCount())
        maps.SetCurSel(entry[0]);
    m_lastClick = {x, y};
    OnMapChange();
    m_switch = false;
    ScrollHorz(SB_THUMBTRACK, x - 8);
    ScrollVert(SB_THUMBTRACK, y - 8);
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
    m_lastClick = {x, y};
    ScrollHorz(SB_THUMBTRACK, x - 8);
    ScrollVert(SB_THUMBTRACK, y - 8);
    maps.SetCurSel(map);
    // the flag tells the map's load to take the tile at the last click; it is used up there
    m_switch = true;
    OnMapChange();
    m_switch = false;
}

void CMaps::ScrollHorz(int code, int position)
{
    OnHScroll(code, position, IDC_HSCROLL);
}

void CMaps::ScrollVert(int code, int position)
{
    OnVScroll(code, position, IDC_VSCROLL);
}

void CMaps::UpdateTeleportLabel(int index, int kind)
{
    // the list holds the teleports between maps, then the exits
    auto list = Get<Gui::ComboBox>(IDC_TELEPORT_LIST);
    const int item = kind == 1 ? index : index + m_values.nnTeleportCount;
    if (item < 0 || item >= list.GetCount())
        return;
    const std::string text = kind == 1 ? Editorlabels::LoadNNTeleportLabel(*m_proj, index, false).name
                                       : Editorlabels::LoadNOTeleportLabel(*m_proj, index, false).name;
    const int selection = list.GetCurSel();
    const Gui::ItemData data = list.GetItemData(item);
    list.DeleteString(item);
    list.InsertString(item, text);
    list.SetItemData(item, data);
    list.SetCurSel(selection);
}

void CMaps::SubwindowClosed(int which)
{
    if (which != 0 || !m_coordsWindow)
        return;
    Get<Gui::Button>(IDC_VIEWCOORDS).SetCheck(BST_UNCHECKED);
    m_coordsWindow->ShowWindow(SW_HIDE);
}

bool CMaps::TeleportClickMode()
{
    return m_coordsWindow && m_coordsWindow->ClickMode();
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
    if (!m_coordsWindow || !m_coordsWindow->IsWindow() || m_coordsWindow->ClickMode())
        return;
    const int teleport = Get<Gui::ComboBox>(IDC_TELEPORT_LIST).GetCurSel();
    if (teleport >= 0)
        m_coordsWindow->SelectEntry(m_values.onTeleportCount + teleport);
}

void CMaps::OnMapLabel()
{
    auto maps = Get<Gui::ListBox>(IDC_MAPLIST);
    const int index = maps.GetCurSel();
    if (index < 0)
        return;
    std::string label = Editorlabels::LoadStdMapLabel(*m_proj, index).name;
    const std::string after =
        EditLabelDialog(*m_proj, -1, label, Editorlabels::WriteStdMapLabel, index, &maps, nullptr);
    if (m_coordsWindow && m_coordsWindow->IsWindow())
        m_coordsWindow->UpdateMapLabel(index, after);
}
