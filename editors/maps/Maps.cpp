#include "editors/maps/Maps.h"

#include "core/error_lines.h"
#include "labels/EntriesLoader.h"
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

void CMaps::GoToCoordinate(int map, int x, int y)
{
    if (map == 255) {
        m_switch = true;
        OnOK();
        return;
    }
    m_lastClick = {x, y};
    Get<Gui::ListBox>(IDC_MAPLIST).SetCurSel(map);
    m_switch = true;
    OnMapChange();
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
