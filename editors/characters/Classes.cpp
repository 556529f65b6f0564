/*
 * Edits the game's character classes in a dialog that works on one shared image, m_proj->ROM.
 * LoadRom fills the image from the working ROM or the assembly sources, LoadValues shows one class
 * with a window of level rows, and StoreValues puts the screen back into the image. StoreValues
 * relies on cur_class and m_firstRow still describing what is on screen, so it has to run before
 * either changes. The engine combos take a path of their own: m_engine keeps what was loaded,
 * m_engineChanged what the user touched, and SaveClassEngineData joins the two. SaveRom then
 * writes the image out.
 */
#include "editors/characters/Classes.h"

#include "core/core_exceptions.h"
#include "core/error_lines.h"
#include "core/io_functions.h"
#include "core/io_number_text.h"
#include "editors/characters/ClassPaste.h"
#include "editors/maps/BattlePic.h"
#include "editors/maps/Mapman.h"
#include "labels/ingame_text_functions.h"
#include "platform/ui/button.h"
#include "platform/ui/combo_box.h"
#include "platform/ui/edit.h"
#include "platform/ui/list_box.h"
#include "platform/ui/prompts.h"
#include "platform/ui/scroll_bar.h"
#include "platform/ui/static.h"
#include "platform/ui/wait_cursor.h"
#include "project/GameSerializer.h"
#include "project/VarnholdProject.h"
#include "res/resource.h"
#include "res/resource_editors.h"
#include "res/shared_resids.h"
#include "ui/ClassesEditorSettings.h"
#include "ui/ClassesEditorSettingsDlg.h"
#include "editors/characters/DlgPasteTargets.h"
#include "editors/characters/PasteCaption.h"
#include "ui/WaitingDlg.h"
#include "ui/ui_helpers.h"

#include <algorithm>
#include <cstdio>
#include <vector>

using namespace Characters;

namespace {

// The position here is the index into ClassFields::record, for both FieldsShown and LoadValues. It
// is not the order of the level flags: agility is 3, intelligence 4 and vitality 5.
constexpr int kRecordIds[11] = {IDC_UNKNOWN, IDC_STARTINGHP, IDC_STR, IDC_AGILITY,  IDC_INT,   IDC_VIT,
                                IDC_LUCK,    IDC_BASEDAMAGE, IDC_HIT, IDC_EVADEPCT, IDC_MAGDEF};
// Luc, Vit, Int, Agi, Str, Strong: bits 0-5 of a level entry's flags
constexpr int kStatIds[kLevelRows][6] = {{IDC_LUC1, IDC_VIT1, IDC_INT1, IDC_AGI1, IDC_STR1, IDC_STRONG1},
                                         {IDC_LUC2, IDC_VIT2, IDC_INT2, IDC_AGI2, IDC_STR2, IDC_STRONG2},
                                         {IDC_LUC3, IDC_VIT3, IDC_INT3, IDC_AGI3, IDC_STR3, IDC_STRONG3},
                                         {IDC_LUC4, IDC_VIT4, IDC_INT4, IDC_AGI4, IDC_STR4, IDC_STRONG4}};
// The column is the bit number in a level entry's spell byte, so a checked IDC_3M1 stands for bit
// 2, value 4.
constexpr int kSpellIds[kLevelRows][8] = {{IDC_1M1, IDC_2M1, IDC_3M1, IDC_4M1, IDC_5M1, IDC_6M1, IDC_7M1, IDC_8M1},
                                          {IDC_1M2, IDC_2M2, IDC_3M2, IDC_4M2, IDC_5M2, IDC_6M2, IDC_7M2, IDC_8M2},
                                          {IDC_1M3, IDC_2M3, IDC_3M3, IDC_4M3, IDC_5M3, IDC_6M3, IDC_7M3, IDC_8M3},
                                          {IDC_1M4, IDC_2M4, IDC_3M4, IDC_4M4, IDC_5M4, IDC_6M4, IDC_7M4, IDC_8M4}};
constexpr int kExpIds[kLevelRows] = {IDC_EXP1, IDC_EXP2, IDC_EXP3, IDC_EXP4};
// The columns follow the order of the eight labels RowTotals returns; ShowTotals pairs them by
// position alone.
constexpr int kTotalIds[kLevelRows][8] = {{IDC_LEVEL1, IDC_TOTALHP1, IDC_TOTALSTR1, IDC_TOTALINT1, IDC_TOTALVIT1,
                                           IDC_TOTALAGI1, IDC_TOTALLUC1, IDC_TOTALMAG1},
                                          {IDC_LEVEL2, IDC_TOTALHP2, IDC_TOTALSTR2, IDC_TOTALINT2, IDC_TOTALVIT2,
                                           IDC_TOTALAGI2, IDC_TOTALLUC2, IDC_TOTALMAG2},
                                          {IDC_LEVEL3, IDC_TOTALHP3, IDC_TOTALSTR3, IDC_TOTALINT3, IDC_TOTALVIT3,
                                           IDC_TOTALAGI3, IDC_TOTALLUC3, IDC_TOTALMAG3},
                                          {IDC_LEVEL4, IDC_TOTALHP4, IDC_TOTALSTR4, IDC_TOTALINT4, IDC_TOTALVIT4,
                                           IDC_TOTALAGI4, IDC_TOTALLUC4, IDC_TOTALMAG4}};
// the combos of each engine group, in EngineGroup order
constexpr int kGroupCombos[kEngineGroups][2] = {{IDC_CLASSCOMBO1, 0},
                                                {IDC_CLASSCOMBO2, 0},
                                                {IDC_POSTCOMBO1, 0},
                                                {IDC_POSTCOMBO2, 0},
                                                {IDC_COMBO_MPRANGEMIN, IDC_COMBO_MPRANGEMAX},
                                                {IDC_BBMA1, IDC_2XHITS1},
                                                {IDC_BBMA2, IDC_2XHITS2}};

const char* const kConfirmation =
    "The Classes editor must reload if these settings are saved.\nDo you still want to save these changes?";

// The assembly project's binary includes, in load order, and the order of their save.
struct Include {
    const char* file;
    // A pointer to member, because the table is fixed at compile time while the offsets are known
    // only after ReadClassValues. It is resolved against m_v at each load and save.
    int ClassValues::*offset;
};
const Include kIncludes[] = {{"bank_0A.dat", &ClassValues::BANK0A_OFFSET},
                             {"bank_00.dat", &ClassValues::BANK00_OFFSET},
                             {"bank_02.dat", &ClassValues::BANK02_OFFSET},
                             {"bin/0B_9094_levelupdata.bin", &ClassValues::LEVELUP_OFFSET},
                             {"bin/bank_09_data.bin", &ClassValues::BINBANK09DATA_OFFSET},
                             {"bin/bank_09_gfxdata.bin", &ClassValues::BINBANK09GFXDATA_OFFSET}};
// Indexes into kIncludes: bank_00, bank_02, bank_0A, then the three bin files. A new include needs
// its index here as well, or it would be loaded and never saved.
constexpr int kIncludeSaveOrder[] = {1, 2, 0, 3, 4, 5};

// Makes a mapping with a single image offset; the last member stays empty.
asm_sourcemapping Place(asm_sourcetype type, const char* name, int offset)
{
    return {type, name, {static_cast<std::uint32_t>(offset)}, {}};
}

std::vector<asm_sourcemapping> Bank0B(const ClassValues& v, bool save)
{
    const auto L = asm_sourcetype::label;
    const auto O = asm_sourcetype::opval;
    // The swap below goes by position: the maximum HP must stay at 1 and the experience table at
    // 2.
    std::vector<asm_sourcemapping> m = {Place(L, "lut_LvlUpHitRateBonus", v.HITPCTINCREASE_OFFSET),
                                        Place(L, "data_MaxHPPlusOne", v.HPMAX_OFFSET),
                                        Place(L, "lut_ExpToAdvance", v.EXP_OFFSET),
                                        Place(L, "lut_LvlUpMagDefBonus", v.MAGDEFINCREASE_OFFSET),
                                        Place(O, "op_MpCap", v.MPCAP_OFFSET),
                                        Place(O, "op_HpStrongRangeMin", v.HPRANGEMIN_OFFSET),
                                        Place(O, "op_HpStrongRangeMax", v.HPRANGEMAX_OFFSET)};
    if (save) // the save gives the experience table before the maximum HP
        std::swap(m[1], m[2]);
    return m;
}

// The two palette assignment tables live in different sources, the first in bank 0C and the second
// in bank 0F, so changing a class's battle palettes can involve both.
std::vector<asm_sourcemapping> Bank0C(const ClassValues& v)
{
    return {Place(asm_sourcetype::label, "lut_InBattleCharPaletteAssign", v.CHARBATTLEPALETTE_ASSIGNMENT1)};
}

std::vector<asm_sourcemapping> Bank0F(const ClassValues& v)
{
    return {Place(asm_sourcetype::opval, "op_StartingMp", v.STARTINGMP_OFFSET),
            Place(asm_sourcetype::label, "lut_BattleSpritePalettes", v.CHARBATTLEPALETTE_OFFSET),
            Place(asm_sourcetype::label, "lutClassBatSprPalette", v.CHARBATTLEPALETTE_ASSIGNMENT2)};
}

// The flags must be listed in EngineGroup order, since the result is indexed by group. The
// settings are read anew at each call, so the answer can differ from m_engine.ignored, which
// belongs to the last load.
EngineFlags IgnoredGroups(CVarnholdProject* project)
{
    ClassesEditorSettings s(project);
    s.Read();
    return {s.IgnoreHoldMP1, s.IgnoreHoldMP2, s.IgnoreCapMP1, s.IgnoreCapMP2,
            s.IgnoreMPRange, s.IgnoreBBMA1,   s.IgnoreBBMA2};
}

bool IsIn(int id, const int* ids, int count)
{
    return std::find(ids, ids + count, id) != ids + count;
}

} // namespace

CClasses::CClasses(QWidget* parent, const Gui::ResourceInstance* resources)
    : CEditorWithBackground(IDD_CLASSES, parent, resources), m_settingsButton(IDPNG_GEARSM, "PNG")
{
    On(IDC_SAVE, BN_CLICKED, [this] { OnSave(); });
    On(IDC_CLASSLIST, LBN_SELCHANGE, [this] { OnSelchangeClassList(); });
    for (int id : {IDC_STARTINGHP, IDC_STR, IDC_VIT, IDC_AGILITY, IDC_LUCK, IDC_INT, IDC_MAGIC,
                   IDC_CLASS_EDIT_HOLDMPMAX, IDC_CLASS_EDIT_MPMAX})
        On(id, EN_CHANGE, [this] { SimulateLevels(); });
    // SimulateLevels replaces the upper bound with 0 in the minimum view, so a change of it cannot
    // alter the totals there.
    On(IDC_HPRANGEMAX, EN_CHANGE, [this] {
        if (m_view != ViewMin)
            SimulateLevels();
    });
    // The maximum view starts no new simulation for the lower bound.
    On(IDC_HPRANGEMIN, EN_CHANGE, [this] {
        if (m_view != ViewMax)
            SimulateLevels();
    });
    // These four combos decide the charge cap, which ShowTotals works out at the end of
    // SimulateLevels. The group number is captured by value because each handler outlives the
    // loop.
    for (int g = HoldMp1; g <= CapMp2; ++g)
        On(kGroupCombos[g][0], CBN_SELCHANGE, [this, g] {
            m_engineChanged[static_cast<std::size_t>(g)] = true;
            SimulateLevels();
        });
    // The two ends of the range have handlers of their own because each may have to move the
    // other.
    On(IDC_COMBO_MPRANGEMIN, CBN_SELCHANGE, [this] { OnRangeStart(); });
    On(IDC_COMBO_MPRANGEMAX, CBN_SELCHANGE, [this] { OnRangeEnd(); });
    // BB/MA choices feed neither the simulation nor the totals, so marking the group as changed is
    // enough.
    for (int g : {BbMa1, BbMa2})
        for (int id : kGroupCombos[g])
            On(id, CBN_SELCHANGE, [this, g] { m_engineChanged[static_cast<std::size_t>(g)] = true; });
    for (int r = 0; r < kLevelRows; ++r) {
        for (int id : kStatIds[r])
            On(id, BN_CLICKED, [this] { OnRowBox(); });
        for (int id : kSpellIds[r])
            On(id, BN_CLICKED, [this] { OnRowBox(); });
    }
    On(IDC_MIN, BN_CLICKED, [this] { OnView(ViewMin); });
    On(IDC_MEAN, BN_CLICKED, [this] { OnView(ViewMean); });
    On(IDC_MAX, BN_CLICKED, [this] { OnView(ViewMax); });
    On(IDC_CLASSES_INFO, BN_CLICKED, [this] { OnInfo(); });
    On(IDC_CLASSES_SETTINGS, BN_CLICKED, [this] { OnSettings(); });
    On(IDC_BATTLEPIC, BN_CLICKED, [this] { OnEditBattlePic(); });
    On(IDC_MAPMANPIC, BN_CLICKED, [this] { OnEditMapmanPic(); });
}

bool CClasses::OnInitDialog()
{
    CEditorWithBackground::OnInitDialog();
    m_reload = false;
    // The base class has already given up, so the project is left alone.
    if (InitAborted())
        return true;
    try {
        m_title.text = "Classes";
        m_title.startColour = 0x000000;
        m_title.endColour = 0x4020FF;
        m_title.Init(Window());
        m_settingsButton.Attach(*this, IDC_CLASSES_SETTINGS);
        m_infoButton.Attach(*this, IDC_CLASSES_INFO);
        // The boxes must be attached before LoadValues below, which sets their checks.
        for (int r = 0; r < kLevelRows; ++r) {
            for (int b = 0; b < 6; ++b)
                m_statBoxes[r][b].Attach(*this, kStatIds[r][b]);
            for (int b = 0; b < 8; ++b)
                m_spellBoxes[r][b].Attach(*this, kSpellIds[r][b]);
        }
        // Has to come before LoadValues: it sets m_v, fills the image and loads the engine groups
        // whose combos the totals read.
        LoadRom();
        auto list = Get<Gui::ListBox>(IDC_CLASSLIST);
        Ui::LoadListBox(list, Ingametext::LoadClassEntries(*m_proj, false));
        m_view = ViewMean;
        Get<Gui::Button>(IDC_MEAN).SetCheck(BST_CHECKED);
        Get<Gui::Button>(IDC_MIN).SetCheck(BST_UNCHECKED);
        Get<Gui::Button>(IDC_MAX).SetCheck(BST_UNCHECKED);
        m_firstRow = 0;
        auto scroll = Get<Gui::ScrollBar>(IDC_SCROLL);
        scroll.SetScrollRange(0, kFirstRowMax);
        scroll.SetScrollPos(0);
        // -1 means that no class is shown and turns LoadValues, StoreValues and SimulateLevels
        // into no-ops. It stays that way if the list is empty.
        cur_class = -1;
        if (list.GetCount() > 0) {
            list.SetCurSel(0);
            cur_class = list.GetCurSel();
            LoadValues();
        }
        // Refused groups do not stop the editor. Their messages are gathered into one box, with a
        // blank line between them, after the screen has been filled.
        if (!m_engine.messages.empty()) {
            std::string text;
            for (const std::string& m : m_engine.messages)
                text += (text.empty() ? "" : "\n\n") + m;
            Gui::Prompts::MessageBox(text, MB_OK | MB_ICONWARNING, {}, Window());
        }
    } catch (const std::exception& e) {
        // Failures of the load end here as an aborted dialog; no exception leaves OnInitDialog.
        return Ui::AbortInitDialog(*this, std::string("Failed to load game data:\n") + e.what());
    } catch (...) {
        return Ui::AbortInitDialog(*this, "An unexpected exception prevented game data from loading.");
    }
    return true;
}

void CClasses::LoadRom()
{
    Gui::WaitCursor wait;
    m_proj->ClearROM();
    // The values are read again at each load, before anything uses an offset.
    m_v = ReadClassValues(m_proj->ValuesPath);
    GameSerializer ser(*m_proj);
    switch (m_proj->ProjectTypeId) {
    case ProjectType::Rom:
        Io::load_binary(m_proj->WorkRomPath, m_proj->ROM);
        // A file longer than ROM_SIZE is accepted. The tables are then checked against the bytes
        // really read, not against the configured size.
        if (static_cast<long long>(m_proj->ROM.size()) < m_proj->ROMSize)
            throw std::runtime_error("The working ROM is shorter than ROM_SIZE.");
        CheckClassTables(m_v, static_cast<std::int64_t>(m_proj->ROM.size()));
        LoadClassEngineData(ser);
        break;
    case ProjectType::Asm: {
        // Checked before the sources are loaded, so a wrong offset is reported before anything is
        // placed in the image by it.
        CheckClassTables(m_v, static_cast<std::int64_t>(m_proj->ROM.size()));
        CWaitingDlg waiting;
        waiting.Init();
        waiting.SetStatus("Loading classes' data...");
        // Each include is loaded at the offset its table entry points to; the inline places of the
        // three sources follow.
        for (const Include& inc : kIncludes)
            ser.LoadAsmBin(inc.file, m_v.*inc.offset);
        ser.LoadInline("bank_0B.asm", Bank0B(m_v, false));
        ser.LoadInline("bank_0C.asm", Bank0C(m_v));
        ser.LoadInline("bank_0F.asm", Bank0F(m_v));
        waiting.SetStatus("Loading class engine data...");
        LoadClassEngineData(ser);
        break;
    }
    default:
        throw bad_vrhtype_exception(__FILE__, __LINE__, "CClasses::LoadRom", operation_mode::reading,
                                    m_proj->ProjectTypeName);
    }
}

void CClasses::FillEngineCombos()
{
    const auto classes = Ingametext::LoadClassEntries(*m_proj, false);
    const int cc = m_v.CLASS_COUNT;
    // The first Hold MP class can only be class 0 or switched off: the values give a class byte
    // position for the second test (HOLDMPCLASSID2_OFFSET) but none for the first.
    auto first = Get<Gui::ComboBox>(IDC_CLASSCOMBO1);
    first.ResetContent();
    const auto zero = Ingametext::LoadClassEntry(*m_proj, 0, false);
    Ui::AddComboItem(first, zero.name, 0);
    Ui::AddComboItem(first, "<ignore>", cc);
    for (int id : {IDC_CLASSCOMBO2, IDC_POSTCOMBO1, IDC_POSTCOMBO2, IDC_BBMA1, IDC_BBMA2, IDC_2XHITS1, IDC_2XHITS2}) {
        auto combo = Get<Gui::ComboBox>(id);
        Ui::LoadCombo(combo, classes);
        Ui::AddComboItem(combo, "<ignore>", cc); // placed by sorting in the sorted BB/MA combos
    }
    auto start = Get<Gui::ComboBox>(IDC_COMBO_MPRANGEMIN);
    Ui::LoadCombo(start, classes);
    start.InsertString(-1, "<none>");
    start.SetItemData(start.GetCount() - 1, cc);
    auto end = Get<Gui::ComboBox>(IDC_COMBO_MPRANGEMAX);
    Ui::LoadCombo(end, classes);
}

void CClasses::LoadClassEngineData(GameSerializer& ser)
{
    const EngineFlags ignored = IgnoredGroups(m_proj);
    // Both enabling and disabling are done, so a group switched on again in the settings becomes
    // usable at the next load. The 0 in kGroupCombos marks a group with one combo and is skipped.
    for (int g = 0; g < kEngineGroups; ++g)
        for (int id : kGroupCombos[g])
            if (id)
                Get<Gui::Control>(id).Enable(!ignored[static_cast<std::size_t>(g)]);
    // The items must exist before SelectEngineChoices can select among them.
    FillEngineCombos();
    const bool anyIgnored = std::find(ignored.begin(), ignored.end(), true) != ignored.end();
    Get<Gui::Control>(IDC_CLASSES_INFO).ShowWindow(anyIgnored ? SW_SHOW : SW_HIDE);
    m_engineChanged = {};
    if (m_proj->ProjectTypeId == ProjectType::Rom) {
        m_engine = LoadEngineRom(m_proj->ROM, m_v, ignored, ReadEngineReference(m_proj->ValuesPath));
    } else {
        // The order matters: the preset gives the second Hold MP class byte its value for the case
        // that its place is not loaded, the inline loads bring in the test results and class
        // bytes, and only then can ReadEngineAsm interpret them.
        PresetEngineAsm(m_proj->ROM, m_v);
        const EngineMappings m = EngineLoadMappings(m_v, ignored);
        // A source is opened only if it has places to load; ignoring groups can leave a list
        // empty.
        if (!m.bank0B.empty())
            ser.LoadInline("bank_0B.asm", m.bank0B);
        if (!m.bank0C.empty())
            ser.LoadInline("bank_0C.asm", m.bank0C);
        if (!m.bank0F.empty())
            ser.LoadInline("bank_0F.asm", m.bank0F);
        m_engine = ReadEngineAsm(m_proj->ROM, m_v, ignored, GameSerializer::GetAsmFilePath(*m_proj, "bank_0B.asm"));
    }
    SelectEngineChoices();
}

void CClasses::SelectEngineChoices()
{
    const EngineChoices& c = m_engine.choices;
    // Listed in EngineGroup order, because the loop below uses the group number, 0 to 3, as the
    // index.
    const int tests[4] = {c.holdMp1, c.holdMp2, c.capMp1, c.capMp2};
    for (int g = HoldMp1; g <= CapMp2; ++g) {
        auto combo = Get<Gui::ComboBox>(kGroupCombos[g][0]);
        if (m_engine.refused[static_cast<std::size_t>(g)]) {
            // unknown code: nothing to choose, nothing written
            combo.ResetContent();
            combo.Enable(false);
        } else if (m_engine.Active(g)) {
            Ui::SelectComboItemByData(combo, tests[g]);
        }
    }
    // A loaded byte that matches no item shows the first entry rather than a blank combo. The
    // group is not marked as changed by this, so the fallback alone does not cause a write.
    const auto bbma = [&](int id, int data) {
        auto combo = Get<Gui::ComboBox>(id);
        if (!Ui::SelectComboItemByData(combo, data) && combo.GetCount() > 0)
            combo.SetCurSel(0);
    };
    if (m_engine.Active(BbMa1)) {
        bbma(IDC_BBMA1, c.bbma1);
        bbma(IDC_2XHITS1, c.hits1);
    }
    if (m_engine.Active(BbMa2)) {
        bbma(IDC_BBMA2, c.bbma2);
        bbma(IDC_2XHITS2, c.hits2);
    }
    if (m_engine.Active(MpRange)) {
        // The range is selected by index, not by item data as in the other groups;
        // EngineChoicesShown reads it back the same way, and the two must agree.
        Get<Gui::ComboBox>(IDC_COMBO_MPRANGEMIN).SetCurSel(c.rangeStart);
        Get<Gui::ComboBox>(IDC_COMBO_MPRANGEMAX).SetCurSel(c.rangeEnd);
        // Without a start there is no range, so its end cannot be chosen.
        Get<Gui::Control>(IDC_COMBO_MPRANGEMAX).Enable(c.rangeStart != m_v.CLASS_COUNT);
    }
}

EngineChoices CClasses::EngineChoicesShown() const
{
    // Get is not const, hence the cast; this method only reads the combos.
    auto& self = const_cast<CClasses&>(*this);
    const auto data = [&](int id) {
        auto combo = self.Get<Gui::ComboBox>(id);
        return static_cast<int>(Ui::GetSelectedComboData(combo));
    };
    EngineChoices c;
    c.holdMp1 = data(IDC_CLASSCOMBO1);
    c.holdMp2 = data(IDC_CLASSCOMBO2);
    c.capMp1 = data(IDC_POSTCOMBO1);
    c.capMp2 = data(IDC_POSTCOMBO2);
    c.rangeStart = self.Get<Gui::ComboBox>(IDC_COMBO_MPRANGEMIN).GetCurSel();
    c.rangeEnd = self.Get<Gui::ComboBox>(IDC_COMBO_MPRANGEMAX).GetCurSel();
    c.bbma1 = data(IDC_BBMA1);
    c.hits1 = data(IDC_2XHITS1);
    c.bbma2 = data(IDC_BBMA2);
    c.hits2 = data(IDC_2XHITS2);
    return c;
}

void CClasses::SaveClassEngineData(GameSerializer& ser)
{
    // the groups of this run's load: settings written since apply at the next opening
    const EngineChoices now = EngineChoicesShown();
    // A ROM project changes the image and the reference code in the values file. An assembly
    // project gets a list of places for each source and saves the lists that are not empty.
    if (m_proj->ProjectTypeId == ProjectType::Rom) {
        SaveEngineRom(m_proj->ROM, m_v, m_engine, now, m_engineChanged, m_proj->ValuesPath);
    } else {
        const EngineMappings m =
            PrepareEngineAsmSave(m_proj->ROM, m_v, m_engine, now, m_engineChanged, m_proj->VariablesAndConstants);
        if (!m.bank0B.empty())
            ser.SaveInline("bank_0B.asm", m.bank0B);
        if (!m.bank0C.empty())
            ser.SaveInline("bank_0C.asm", m.bank0C);
        if (!m.bank0F.empty())
            ser.SaveInline("bank_0F.asm", m.bank0F);
    }
    // what is saved is the new starting point
    for (int g = 0; g < kEngineGroups; ++g)
        if (m_engineChanged[static_cast<std::size_t>(g)] && m_engine.Writable(g)) {
            // Only groups that were both changed and writable take over the shown choices; the
            // others keep what was loaded. A second save in the same session therefore compares
            // with what the first one wrote.
            EngineChoices& c = m_engine.choices;
            switch (g) {
            case HoldMp1: c.holdMp1 = now.holdMp1; break;
            case HoldMp2: c.holdMp2 = now.holdMp2; break;
            case CapMp1: c.capMp1 = now.capMp1; break;
            case CapMp2: c.capMp2 = now.capMp2; break;
            case MpRange: c.rangeStart = now.rangeStart, c.rangeEnd = now.rangeEnd; break;
            case BbMa1: c.bbma1 = now.bbma1, c.hits1 = now.hits1; break;
            case BbMa2: c.bbma2 = now.bbma2, c.hits2 = now.hits2; break;
            }
        }
    // Reached only if nothing above threw. After a failed save the marks remain, so the next
    // attempt still covers the same groups.
    m_engineChanged = {};
    // Read back from the image, so m_engine agrees with the bytes just saved.
    m_engine.capLimit = m_proj->GetRomByte(m_v.CAPMPLIMIT_OFFSET);
}

void CClasses::SaveRom()
{
    GameSerializer ser(*m_proj);
    switch (m_proj->ProjectTypeId) {
    case ProjectType::Rom:
        // The engine groups go into the image first, because the file is written from it. If they
        // throw, the working ROM on disk stays as it was.
        SaveClassEngineData(ser);
        Io::save_binary(m_proj->WorkRomPath, m_proj->ROM);
        return;
    case ProjectType::Asm: {
        CWaitingDlg waiting;
        waiting.Init();
        waiting.SetStatus("Saving class engine data...");
        // bank_0B.asm, bank_0C.asm and bank_0F.asm can each be saved twice: here for the engine
        // places and below for the tables and single values.
        SaveClassEngineData(ser);
        waiting.SetStatus("Saving classes' data...");
        for (int i : kIncludeSaveOrder)
            ser.SaveAsmBin(kIncludes[i].file, m_v.*kIncludes[i].offset);
        ser.SaveInline("bank_0B.asm", Bank0B(m_v, true));
        ser.SaveInline("bank_0C.asm", Bank0C(m_v));
        ser.SaveInline("bank_0F.asm", Bank0F(m_v));
        return;
    }
    default:
        throw bad_vrhtype_exception(__FILE__, __LINE__, "CClasses::SaveRom", operation_mode::writing,
                                    m_proj->ProjectTypeName);
    }
}

// Takes the texts as they stand on screen, without converting them. StoreValues passes them to
// StoreClass together with the texts shown before.
ClassFields CClasses::FieldsShown() const
{
    auto& self = const_cast<CClasses&>(*this);
    const auto text = [&](int id) { return self.Get<Gui::Edit>(id).GetText(); };
    ClassFields f;
    for (int b = 0; b < 11; ++b)
        f.record[static_cast<std::size_t>(b)] = text(kRecordIds[b]);
    f.hitUp = text(IDC_HITPCTUP);
    f.magDefUp = text(IDC_CLASSES_MAGDEFUP);
    f.startMp = text(IDC_MAGIC);
    f.mpMax = text(IDC_CLASS_EDIT_MPMAX);
    f.holdMpMax = text(IDC_CLASS_EDIT_HOLDMPMAX);
    f.hpMax = text(IDC_HPMAX);
    f.rangeMin = text(IDC_HPRANGEMIN);
    f.rangeMax = text(IDC_HPRANGEMAX);
    return f;
}

// Builds the bytes from the boxes, with the column as the bit number. Luc and Strong checked give
// 1 + 32 = 33; the first and third spell boxes give 1 + 4 = 5.
LevelRow CClasses::RowShown(int r) const
{
    LevelRow row;
    for (int b = 0; b < 6; ++b)
        if (m_statBoxes[r][b].GetCheck() == BST_CHECKED)
            row.flags |= static_cast<std::uint8_t>(1u << b);
    for (int b = 0; b < 8; ++b)
        if (m_spellBoxes[r][b].GetCheck() == BST_CHECKED)
            row.spells |= static_cast<std::uint8_t>(1u << b);
    row.exp = const_cast<CClasses&>(*this).Get<Gui::Edit>(kExpIds[r]).GetText();
    return row;
}

void CClasses::LoadValues()
{
    if (cur_class < 0)
        return;
    // What was shown is kept in m_shown and m_shownRows, because StoreValues needs it later as the
    // state to compare the screen with.
    m_shown = ShowClass(m_proj->ROM, m_v, cur_class);
    for (int r = 0; r < kLevelRows; ++r)
        m_shownRows[static_cast<std::size_t>(r)] = ShowLevelRow(m_proj->ROM, m_v, cur_class, m_firstRow + r);
    for (int b = 0; b < 11; ++b)
        Get<Gui::Edit>(kRecordIds[b]).SetText(m_shown.record[static_cast<std::size_t>(b)]);
    Get<Gui::Edit>(IDC_HITPCTUP).SetText(m_shown.hitUp);
    Get<Gui::Edit>(IDC_CLASSES_MAGDEFUP).SetText(m_shown.magDefUp);
    Get<Gui::Edit>(IDC_MAGIC).SetText(m_shown.startMp);
    Get<Gui::Edit>(IDC_HPMAX).SetText(m_shown.hpMax);
    Get<Gui::Edit>(IDC_HPRANGEMIN).SetText(m_shown.rangeMin);
    Get<Gui::Edit>(IDC_HPRANGEMAX).SetText(m_shown.rangeMax);
    Get<Gui::Edit>(IDC_CLASS_EDIT_MPMAX).SetText(m_shown.mpMax);
    Get<Gui::Edit>(IDC_CLASS_EDIT_HOLDMPMAX).SetText(m_shown.holdMpMax);
    for (int r = 0; r < kLevelRows; ++r) {
        const LevelRow& row = m_shownRows[static_cast<std::size_t>(r)];
        // The pointers are collected in column order, so the first box gets bit 0, matching
        // RowShown.
        std::vector<CStrikeCheck*> stats, spells;
        for (auto& box : m_statBoxes[r])
            stats.push_back(&box);
        for (auto& box : m_spellBoxes[r])
            spells.push_back(&box);
        Ui::SetCheckBitsAndRedraw(row.flags, stats);
        Ui::SetCheckBitsAndRedraw(row.spells, spells);
        Get<Gui::Edit>(kExpIds[r]).SetText(row.exp);
    }
    // Draws from m_progression as it stands. It holds more levels than the four on screen, so a
    // scroll needs no new simulation.
    ShowTotals();
}

void CClasses::StoreValues()
{
    if (cur_class < 0)
        return;
    const ClassFields now = FieldsShown();
    // StoreClass gets both the earlier texts and the present ones. The present ones become the new
    // basis only after it returns, so an exception leaves the old basis in place.
    StoreClass(m_proj->ROM, m_v, cur_class, m_shown, now);
    m_shown = now;
    for (int r = 0; r < kLevelRows; ++r) {
        const LevelRow row = RowShown(r);
        // The entry is found from cur_class and m_firstRow, not from the screen; if either had
        // already moved on, these rows would land in another class or level.
        StoreLevelRow(m_proj->ROM, m_v, cur_class, m_firstRow + r, m_shownRows[static_cast<std::size_t>(r)], row);
        m_shownRows[static_cast<std::size_t>(r)] = row;
    }
}

void CClasses::SimulateLevels()
{
    // A field can report a change before a class is selected, or before the values are read, while
    // LEVELUP_OFFSET still has its initial -1.
    if (cur_class < 0 || m_v.LEVELUP_OFFSET < 0)
        return;
    const auto dec = [&](int id) { return DecTextToInt(Get<Gui::Edit>(id).GetText()); };
    LevelUpInputs in;
    in.startHp = dec(IDC_STARTINGHP);
    in.str = dec(IDC_STR);
    in.agi = dec(IDC_AGILITY);
    in.intel = dec(IDC_INT);
    in.vit = dec(IDC_VIT);
    in.luck = dec(IDC_LUCK);
    in.startMp = dec(IDC_MAGIC);
    in.view = m_view;
    in.rangeMin = dec(IDC_HPRANGEMIN);
    // The minimum view needs no upper bound, so whatever is in that field is not read.
    in.rangeMax = m_view == ViewMin ? 0 : dec(IDC_HPRANGEMAX);
    // With the MP range ignored, the two selections below are still passed on, but marked as not
    // in force.
    in.mpRangeActive = m_engine.Active(MpRange);
    in.mpRangeStart = Get<Gui::ComboBox>(IDC_COMBO_MPRANGEMIN).GetCurSel();
    in.mpRangeEnd = Get<Gui::ComboBox>(IDC_COMBO_MPRANGEMAX).GetCurSel();
    in.classIndex = cur_class;
    // The level table comes from the image, not from the check boxes. A changed box must therefore
    // be stored before this runs, as OnRowBox does.
    const auto table = m_proj->GetRomBytes(LevelEntryOffset(m_v, cur_class, 0), kLevelTableBytes);
    // The namespace is spelled out because the member of the same name would otherwise hide the
    // function.
    m_progression = Characters::SimulateLevels(in, table);
    ShowTotals();
}

void CClasses::ShowTotals()
{
    // The class comes from the list's selection here, not from cur_class.
    const int s = Get<Gui::ListBox>(IDC_CLASSLIST).GetCurSel();
    const auto data = [&](int id) {
        auto combo = Get<Gui::ComboBox>(id);
        return static_cast<int>(Ui::GetSelectedComboData(combo));
    };
    // The cap is worked out from what the combos and fields show now, so the totals follow choices
    // that are not saved yet.
    const int cap =
        ChargeCap(s, data(IDC_CLASSCOMBO1), data(IDC_CLASSCOMBO2), data(IDC_POSTCOMBO1), data(IDC_POSTCOMBO2),
                  Get<Gui::Edit>(IDC_CLASS_EDIT_HOLDMPMAX).GetText(), Get<Gui::Edit>(IDC_CLASS_EDIT_MPMAX).GetText());
    const long long hp = LenientSigned(Get<Gui::Edit>(IDC_HPMAX).GetText());
    // Limited before it is narrowed to int: a typed 5000000000 becomes 100000 instead of some
    // cut-off value.
    const int hpCap = static_cast<int>(std::clamp<long long>(hp, -100000, 100000));
    for (int r = 0; r < kLevelRows; ++r) {
        // The row is counted from the start of the table: with m_firstRow 10, the third line on
        // screen is row 12.
        const auto labels = RowTotals(m_progression, m_firstRow + r, hpCap, cap);
        for (int i = 0; i < 8; ++i)
            Get<Gui::Static>(kTotalIds[r][i]).SetText(labels[static_cast<std::size_t>(i)]);
    }
}

void CClasses::OnSelchangeClassList()
{
    // The list has already moved to the new class, while cur_class still names the one whose
    // fields are on screen. Storing first sends the edits to their own class.
    if (cur_class != -1)
        StoreValues();
    cur_class = Get<Gui::ListBox>(IDC_CLASSLIST).GetCurSel();
    LoadValues();
}

void CClasses::OnRangeStart()
{
    m_engineChanged[MpRange] = true;
    auto start = Get<Gui::ComboBox>(IDC_COMBO_MPRANGEMIN);
    auto end = Get<Gui::ComboBox>(IDC_COMBO_MPRANGEMAX);
    // Keeps the start from passing the end: with a range of 2 to 4, choosing 5 as the start moves
    // the end to 5 as well. This happens before the simulation, which reads both.
    if (end.GetCurSel() < start.GetCurSel())
        end.SetCurSel(start.GetCurSel());
    SimulateLevels();
    end.Enable(Ui::GetSelectedComboData(start) != m_v.CLASS_COUNT);
}

void CClasses::OnRangeEnd()
{
    m_engineChanged[MpRange] = true;
    auto start = Get<Gui::ComboBox>(IDC_COMBO_MPRANGEMIN);
    auto end = Get<Gui::ComboBox>(IDC_COMBO_MPRANGEMAX);
    // The mirror of OnRangeStart: with a range of 5 to 7, choosing 3 as the end pulls the start
    // down to 3.
    if (end.GetCurSel() < start.GetCurSel())
        start.SetCurSel(end.GetCurSel());
    SimulateLevels();
}

void CClasses::OnView(int view)
{
    m_view = view;
    // Indexed by the view number, so the order here must match ViewMin, ViewMean and ViewMax. Only
    // the two other buttons are cleared; the clicked one is left alone.
    const int ids[3] = {IDC_MIN, IDC_MEAN, IDC_MAX};
    for (int v = 0; v < 3; ++v)
        if (v != view)
            Get<Gui::Button>(ids[v]).SetCheck(BST_UNCHECKED);
    SimulateLevels();
}

void CClasses::OnRowBox()
{
    // Stored first, because the simulation reads the level table from the image. LoadValues then
    // shows the boxes again as the image now has them.
    StoreValues();
    LoadValues();
    SimulateLevels();
}

void CClasses::ScrollLevels(int step)
{
    // Must come before m_firstRow moves, or the edited rows would be written to the levels
    // scrolled into view.
    StoreValues();
    // The limit keeps all four rows inside the table, so callers may ask for any step, even at the
    // ends.
    m_firstRow = std::clamp(m_firstRow + step, 0, kFirstRowMax);
    Get<Gui::ScrollBar>(IDC_SCROLL).SetScrollPos(m_firstRow);
    LoadValues();
}

void CClasses::OnVScroll(int code, int pos, int controlId)
{
    if (controlId != IDC_SCROLL)
        return;
    int step = 0;
    switch (code) {
    case SB_LINEUP: step = -1; break;
    case SB_LINEDOWN: step = 1; break;
    case SB_PAGEUP: step = -kLevelRows; break;
    case SB_PAGEDOWN: step = kLevelRows; break;
    // The thumb reports a position, which is turned into a step: at row 10, dragging to 14 gives
    // 4. The other codes are steps already.
    case SB_THUMBTRACK: step = pos - m_firstRow; break;
    default: break;
    }
    ScrollLevels(step);
}

void CClasses::OnMouseWheel(unsigned flags, int delta, QPoint point)
{
    (void)flags, (void)point;
    // A wheel notch is 120. Turning it up by two notches, 240, moves two rows back; a movement
    // smaller than one notch divides to 0 and is ignored.
    const int steps = delta / 120;
    if (steps != 0)
        ScrollLevels(-steps);
}

void CClasses::OnInfo()
{
    const std::string text = DisabledGroupsText(IgnoredGroups(m_proj));
    if (!text.empty())
        Gui::Prompts::MessageBox(text, MB_OK | MB_ICONWARNING, {}, Window());
}

void CClasses::OnSettings()
{
    try {
        CClassesEditorSettingsDlg settings(Window());
        settings.m_proj = m_proj;
        settings.m_confirmation = kConfirmation;
        if (settings.DoModal() != IDOK)
            return;
        // the settings are written; they take effect when the editor shows again after a good save
        m_reload = true;
        // m_reload stays true only if the save succeeds. A refused save and both exception paths
        // set it back to false and leave the dialog open.
        if (DoSave())
            EndDialog(IDCANCEL);
        else
            m_reload = false;
    } catch (const std::exception& e) {
        m_reload = false;
        Gui::Prompts::MessageBox(std::string("Unable to save ROM.\n") + e.what(), MB_OK | MB_ICONERROR, {}, Window());
    } catch (...) {
        m_reload = false;
        Gui::Prompts::MessageBox("Unable to save ROM.", MB_OK | MB_ICONERROR, {}, Window());
    }
}

void CClasses::OnEditBattlePic()
{
    if (cur_class < 0)
        return;
    CBattlePic editor(Window());
    {
        // The inner block ends the wait cursor before the sub-editor opens, which can stay on
        // screen for a long time.
        Gui::WaitCursor wait;
        editor.m_proj = m_proj;
        editor.classIndex = cur_class;
        editor.callerLoads = 1; // this editor has filled the image and saves it
    }
    editor.DoModal();
}

void CClasses::OnEditMapmanPic()
{
    if (cur_class < 0)
        return;
    CMapman editor(Window());
    {
        Gui::WaitCursor wait;
        editor.m_proj = m_proj;
        editor.invoker = 1;
        // Each class has a block of 256 bytes, so class 3 starts 768 bytes into the graphics.
        editor.graphicOffset = m_v.MAPMANGRAPHIC_OFFSET + cur_class * 256;
        // The complement makes the number negative for every class, including the first: class 0
        // gives -1 and class 3 gives -4.
        editor.paletteSource = ~cur_class;
    }
    editor.DoModal();
}

std::string CClasses::ClassName(int c) const
{
    return Ingametext::LoadClassEntry(*m_proj, c, false).name;
}

void CClasses::OnContextMenu(int controlId, QPoint screenPoint)
{
    if (controlId == IDC_CLASSLIST) {
        OnClassListMenu(screenPoint);
        return;
    }
    OnRowMenu(controlId, screenPoint);
}

void CClasses::OnRowMenu(int controlId, QPoint screenPoint)
{
    bool spells = false;
    int row = -1;
    // Finds the row and kind of the box that was clicked and stops at the first match. Other
    // controls get no menu.
    for (int r = 0; r < kLevelRows && row < 0; ++r) {
        if (IsIn(controlId, kSpellIds[r], 8))
            row = r, spells = true;
        else if (IsIn(controlId, kStatIds[r], 6))
            row = r;
    }
    if (row < 0)
        return;
    Gui::MenuRequest menu;
    menu.screenPoint = screenPoint;
    menu.items = spells ? std::vector<Gui::MenuItem>{{1, "&Check All Spells"}, {2, "&Uncheck All Spells"}}
                        : std::vector<Gui::MenuItem>{{1, "&Check All SAIVL"}, {2, "&Uncheck All SAIVL"}};
    const int chosen = Gui::Prompts::PopupMenu(menu, Window());
    // Closing the menu without a choice changes nothing.
    if (chosen != 1 && chosen != 2)
        return;
    const int state = chosen == 1 ? BST_CHECKED : BST_UNCHECKED;
    if (spells)
        for (auto& box : m_spellBoxes[row])
            box.SetCheck(state);
    else
        for (int b = 0; b < 5; ++b) // "Strong" stays as it is
            m_statBoxes[row][b].SetCheck(state);
    // The boxes were set in code, so the steps of OnRowBox are repeated here, once for the whole
    // row.
    StoreValues();
    LoadValues();
    SimulateLevels();
}

void CClasses::OnClassListMenu(QPoint screenPoint)
{
    // The menu concerns the class under the pointer, which need not be the selected one.
    const int t = Get<Gui::ListBox>(IDC_CLASSLIST).ItemFromScreenPoint(screenPoint);
    if (t < 0)
        return;
    // Copying remembers only the class index. The bytes are taken when pasting, so changes made to
    // the source's image data after the copy are included.
    const int s = m_copySource;
    const std::string target = ClassName(t);
    Gui::MenuRequest menu;
    menu.screenPoint = screenPoint;
    menu.items.push_back({1, "&Copy " + target});
    std::string caption;
    // Pasting is offered only when a source was chosen and it is not the target itself. Otherwise
    // the caption stays empty, which the test after the menu uses as well.
    if (s >= 0 && s != t) {
        caption = FormatPasteCaption("", ClassName(s), target);
        menu.items.push_back({2, "&" + caption + "..."});
    }
    const int chosen = Gui::Prompts::PopupMenu(menu, Window());
    if (chosen == 1) {
        m_copySource = t;
        return;
    }
    if (chosen != 2 || caption.empty())
        return;
    CDlgPasteTargets dlg(Window());
    dlg.title = caption;
    // The position of each entry is the number given to flag below, so a reordering here must be
    // repeated there.
    dlg.targets = {
        {"Startup data", true, ""},
        {"SAIVL/Strong level data", true, ""},
        {"Spell charge level data", true, ""},
        {"Battle graphics", false, ""},
        {"Mapman graphics", false, "Copies only the image; select the palette entry below to also copy the palette."},
        {"Mapman palette", false,
         "The overwritten mapman palette can't be restored by simply importing a saved bitmap."}};
    if (dlg.DoModal() != IDOK)
        return;
    // An index past the end of the results counts as not chosen.
    const auto flag = [&](std::size_t i) { return i < dlg.resultFlags.size() && dlg.resultFlags[i]; };
    // Choosing both level parts gives 1 + 2 = 3; choosing all three graphics parts gives 4 + 8 +
    // 16 = 28.
    const int level = (flag(1) ? PasteLevelFlagBytes : 0) | (flag(2) ? PasteSpellChargeBytes : 0);
    const int graphics =
        (flag(3) ? PasteBattleGraphics : 0) | (flag(4) ? PasteMapmanGraphics : 0) | (flag(5) ? PasteMapmanPalette : 0);
    // Asked before the first paste, so a refusal of the graphics leaves the startup and level data
    // untouched too.
    if (const std::string refused = PasteGraphicsRefusal(m_v, graphics); !refused.empty()) {
        Gui::Prompts::MessageBox(refused, MB_OK | MB_ICONERROR, {}, Window());
        return;
    }
    try {
        if (flag(0))
            PasteStartupData(m_proj->ROM, m_v, s, t);
        // With no part chosen, this call and the next one change nothing, so neither needs a
        // condition.
        PasteLevelData(m_proj->ROM, m_v, s, t, level);
        PasteGraphics(m_proj->ROM, m_v, s, t, graphics);
    } catch (const std::exception& e) {
        Gui::Prompts::MessageBox(std::string("Unable to paste:\n") + e.what(), MB_OK | MB_ICONERROR, {}, Window());
        return;
    }
    // Shown again even if the target is not the class on screen: there are six level tables,
    // chosen by class index modulo 6, so a paste onto class 7 also changes the levels of class 1.
    if (flag(0) || level || graphics)
        LoadValues();
}
