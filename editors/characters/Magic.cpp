/*
 * Runs the dialog that edits spells and potions as one list, spells first, so that a list index is
 * also a record index and those below magicCount are spells. OnInitDialog reads the tables, fills
 * the controls and shows the first entry; LoadValues then copies an entry from the project into
 * the controls and StoreValues copies it back. Target, effect and palette live in members. The
 * out-of-battle ranges take another path: they go into the project as the user changes them.
 * BuildPreview prepares the two frames and Draw paints them as the timer flips blinkFrame.
 */
#include "editors/characters/Magic.h"

#include "editors/characters/DlgPasteTargets.h"
#include "editors/characters/MagicCodec.h"
#include "editors/characters/PasteCaption.h"
#include "editors/maps/TileCanvasDrawing.h"
#include "editors/maps/WepMagGraphic.h"
#include "labels/EntriesLoader.h"
#include "labels/NewLabel.h"
#include "labels/editor_label_functions.h"
#include "labels/ingame_text_functions.h"
#include "platform/gfx/painter.h"
#include "platform/ui/button.h"
#include "platform/ui/combo_box.h"
#include "platform/ui/edit.h"
#include "platform/ui/list_box.h"
#include "platform/ui/prompts.h"
#include "project/VarnholdProject.h"
#include "res/resource.h"
#include "res/resource_editors.h"
#include "res/shared_resids.h"
#include "ui/MagicEditorSettings.h"
#include "ui/MagicEditorSettingsDlg.h"
#include "ui/ui_helpers.h"

#include <QListWidget>
#include <QWidget>

#include <string>

using namespace Characters;

namespace {

constexpr int kTimer = 1;
constexpr int kBlinkMs = 400;
constexpr Gfx::Colorref kBlack = 0;
constexpr int kElementIds[8] = {IDC_ELEM1, IDC_ELEM2, IDC_ELEM3, IDC_ELEM4, IDC_ELEM5, IDC_ELEM6, IDC_ELEM7, IDC_ELEM8};
constexpr int kEffectIds[8] = {IDC_EFFECT1, IDC_EFFECT2, IDC_EFFECT3, IDC_EFFECT4,
                               IDC_EFFECT5, IDC_EFFECT6, IDC_EFFECT7, IDC_EFFECT8};
// Paired by position with kEffectValues, as kTargetRadios is with kTargetValues: moving an id here
// without its value would make a radio set another effect.
constexpr int kEffectRadios[17] = {IDC_EFF1,  IDC_EFF2,  IDC_EFF3,  IDC_EFF4,  IDC_EFF5,  IDC_EFF6,
                                   IDC_EFF7,  IDC_EFF8,  IDC_EFF9,  IDC_EFF10, IDC_EFF11, IDC_EFF12,
                                   IDC_EFF13, IDC_EFF14, IDC_EFF15, IDC_EFF16, IDC_EFF17};
constexpr int kTargetRadios[5] = {IDC_TARGET1, IDC_TARGET2, IDC_TARGET3, IDC_TARGET4, IDC_TARGET5};
constexpr int kUseIds[12] = {IDC_USE1, IDC_USE2, IDC_USE3, IDC_USE4,  IDC_USE5,  IDC_USE6,
                             IDC_USE7, IDC_USE8, IDC_USE9, IDC_USE10, IDC_USE11, IDC_USE12};
constexpr int kOutOfBattleControls[] = {IDC_OUTBATTLELIST,
                                        IDC_OUTMIN,
                                        IDC_OUTMAX,
                                        IDC_OUTMINBOX,
                                        IDC_OUTMAXBOX,
                                        IDC_STATIC_OBMAGIC,
                                        IDC_STATIC_OBMAG_BASE,
                                        IDC_STATIC_OBMAG_PLUS,
                                        IDC_STATIC_OBMAG_RANGE};
// The position is the bit number in the flags given to PasteFields, so the order is fixed: Price
// is bit 9. The null entry, bit 7, gets the user's name for byte 7 when the paste dialog is
// filled.
constexpr const char* kPasteNames[] = {"Accuracy",       "Effectivity",    "Elements",       "Targeting",
                                       "Effect",         "Weapon graphic", "Weapon palette", nullptr,
                                       "Battle Message", "Price",          "Permissions"};

} // namespace

void RunMagicGraphicEditor(const MagicGraphicRequest& request)
{
    CWepMagGraphic editor(request.parent);
    editor.m_proj = request.project;
    editor.isWeapon = static_cast<std::uint8_t>(request.isWeapon);
    editor.colorByte = static_cast<std::uint8_t>(request.colorByte);
    editor.graphicIndex = static_cast<std::uint8_t>(request.graphicIndex);
    editor.DoModal();
}

CMagic::CMagic(QWidget* parent, const Gui::ResourceInstance* resources)
    : CEditorWithBackground(IDD_MAGIC, parent, resources), m_settingsButton(IDPNG_GEARSM, "PNG")
{
    On(IDC_SAVE, BN_CLICKED, [this] { OnSave(); });
    On(IDC_MAGICLIST, LBN_SELCHANGE, [this] { OnSelchangeList(); });
    On(IDC_GFX, CBN_SELCHANGE, [this] { OnSelchangeGfx(); });
    for (int k = 0; k < 5; ++k)
        On(kTargetRadios[k], BN_CLICKED, [this, k] { SetTarget(kTargetValues[k]); });
    for (int k = 0; k < 17; ++k)
        On(kEffectRadios[k], BN_CLICKED, [this, k] { SetEffect(kEffectValues[k]); });
    On(IDC_EDITLABEL, BN_CLICKED, [this] { OnEditLabel(); });
    On(IDC_EDITGFX, BN_CLICKED, [this] { OnEditGfx(); });
    On(IDC_OUTBATTLELIST, CBN_SELCHANGE, [this] { OnOutListChange(); });
    On(IDC_OUTMIN, EN_CHANGE, [this] { StoreOutOfBattleValue(0); });
    On(IDC_OUTMINBOX, CBN_EDITCHANGE, [this] { StoreOutOfBattleValue(0); });
    On(IDC_OUTMAX, EN_CHANGE, [this] { StoreOutOfBattleValue(1); });
    On(IDC_OUTMAXBOX, CBN_EDITCHANGE, [this] { StoreOutOfBattleValue(1); });
    On(IDC_OUTMINBOX, CBN_SELCHANGE, [this] { OnRangeComboPick(IDC_OUTMINBOX, 0); });
    On(IDC_OUTMAXBOX, CBN_SELCHANGE, [this] { OnRangeComboPick(IDC_OUTMAXBOX, 1); });
    On(IDC_CLASSES_SETTINGS, BN_CLICKED, [this] { OnSettings(); });
}

bool CMagic::IsRomProject() const
{
    return m_proj->ProjectTypeId == ProjectType::Rom;
}

std::vector<CStrikeCheck*> CMagic::Boxes(std::array<CStrikeCheck, 8>& boxes)
{
    std::vector<CStrikeCheck*> out;
    for (auto& box : boxes)
        out.push_back(&box);
    return out;
}

void CMagic::LoadRom()
{
    // The table offsets come first, since LoadMagicData and the later reads take them.
    m_tables = ReadMagicTables(*m_proj);
    LoadMagicData(*m_proj, m_tables);
    if (!IsRomProject())
        HideOutOfBattleControls();
}

void CMagic::HideOutOfBattleControls()
{
    for (int id : kOutOfBattleControls)
        Get<Gui::Control>(id).ShowWindow(SW_HIDE);
    Get<Gui::Control>(IDC_STATIC_OBMAGICASM).ShowWindow(SW_SHOW);
}

bool CMagic::OnInitDialog()
{
    CEditorWithBackground::OnInitDialog();
    if (InitAborted())
        return true;
    m_settingsButton.Attach(*this, IDC_CLASSES_SETTINGS);
    try {
        LoadRom();
        // Kept set while the boxes are filled, so a change notice cannot write range bytes.
        // ShowOutOfBattleValues clears it for a ROM project once the first entry is loaded.
        suppressRangeStore = true;
        auto minBox = Get<Gui::ComboBox>(IDC_OUTMINBOX), maxBox = Get<Gui::ComboBox>(IDC_OUTMAXBOX);
        for (int k = 0; k < 9; ++k) {
            minBox.InsertString(k, baseChoices[k]);
            maxBox.InsertString(k, rangeChoices[k]);
        }
        for (int k = 0; k < 8; ++k) {
            m_elements[k].Attach(*this, kElementIds[k]);
            m_effects[k].Attach(*this, kEffectIds[k]);
        }
        for (int c = 0; c < kMagicClasses; ++c)
            m_uses[c].Attach(*this, kUseIds[c]);
        m_elementLabels = Editorlabels::LoadElementLabels(*m_proj);
        m_ailmentLabels = Editorlabels::LoadAilEffectLabels(*m_proj);
        std::vector<Gui::Control> elements;
        for (int id : kElementIds)
            elements.push_back(Get<Gui::Control>(id));
        Ui::SetControlLabels(elements, m_elementLabels);
        UpdateByte7Label();

        auto list = Get<Gui::ListBox>(IDC_MAGICLIST);
        // Spells and potions are joined in this order because LoadValues and StoreValues tell them
        // apart by comparing the index with magicCount.
        m_entries = Ui::LoadListBox(list, ConcatEntries(Ingametext::LoadMagicEntries(*m_proj, false),
                                                        Ingametext::LoadPotionEntries(*m_proj, false)));
        auto messages = Get<Gui::ComboBox>(IDC_BATTLEMESSAGE);
        m_messages = Ui::LoadCombo(messages, Ingametext::LoadBattleMessageEntries(*m_proj, false));
        auto outList = Get<Gui::ComboBox>(IDC_OUTBATTLELIST);
        if (IsRomProject()) {
            // the list's items pair with the MG_ offsets by position
            auto entries = Ingametext::LoadOutOfBattleMagicEntries(*m_proj, false);
            if (entries.size() > static_cast<std::size_t>(m_tables.oobCount))
                entries.resize(static_cast<std::size_t>(m_tables.oobCount));
            Ui::LoadCombo(outList, entries);
        }
        // Inserted after the load, which moves each use down one row: row 0 is no use and row n is
        // use n - 1. Outside ROM projects it is the one row added here.
        outList.InsertString(0, "--none--");
        // The smaller count keeps the index inside kUseIds; with classCount 6, the boxes from the
        // seventh on keep the text they had.
        const int named = std::min(m_tables.classCount, kMagicClasses);
        std::vector<Gui::Control> uses;
        for (int c = 0; c < named; ++c)
            uses.push_back(Get<Gui::Control>(kUseIds[c]));
        Ui::SetControlLabels(uses, Ingametext::LoadClassEntries(*m_proj, false));
        // at most 32 graphics: 0x80 + 4n must fit a byte
        auto labels = Editorlabels::LoadWepMagLabels(*m_proj);
        if (labels.size() > static_cast<std::size_t>(kMaxMagicGraphics))
            labels.resize(kMaxMagicGraphics);
        auto gfx = Get<Gui::ComboBox>(IDC_GFX);
        // m_graphics is taken before "--None--" goes in at row 0, so row n stands for graphic n -
        // 1 and the value does not count the extra row.
        m_graphics = Ui::LoadCombo(gfx, labels);
        gfx.InsertString(0, "--None--");
        messages.InsertString(0, "--None--");
        CheckMagicTables(m_tables, m_entries, m_graphics, IsRomProject(), static_cast<long long>(m_proj->ROM.size()));

        const QRect e = Get<Gui::Control>(IDC_EDITLABEL).WindowRect();
        // QRect::bottom() is the last row inside the control, so + 1 gives its lower edge and 8
        // more the gap. The strip is 256 wide for 16 colours of 16 pixels, and the marker row lies
        // directly below it.
        const int L = e.left(), T = e.bottom() + 1 + 8;
        stripRect = {L, T, L + 256, T + 16};
        markerRect = {L, T + 16, L + 256, T + 32};
        previewRect = {L + 224, T - 48, L + 256, T - 16};
        // The first area is the strip with a 2-pixel frame plus the marker row. Draw clears these
        // same two areas, so a change of geometry has to be made there too.
        m_picture.Attach(*this, {{L - 2, T - 2, L + 258, T + 32}, previewRect});

        paletteIndex = 0;
        // -1 means no entry: with an empty list it stays so, and StoreValues then returns at once.
        currentIndex = -1;
        if (m_entries > 0) {
            list.SetCurSel(0);
            currentIndex = list.GetCurSel();
            LoadValues();
        }
        m_title.text = "Magic";
        m_title.startColour = 0;
        m_title.endColour = 0xFF4020;
        m_title.Init(Window());
        SetTimer(kTimer, kBlinkMs);
    } catch (const std::exception& ex) {
        return Ui::AbortInitDialog(*this, std::string("Failed to load game data:\n") + ex.what());
    } catch (...) {
        return Ui::AbortInitDialog(*this, "An unexpected exception prevented game data from loading.");
    }
    return true;
}

void CMagic::UpdateByte7Label()
{
    MagicEditorSettings settings(m_proj);
    settings.Read();
    Get<Gui::Control>(IDC_MAGIC_STATIC_BYTE7).SetText(settings.Byte7Name);
}

// Fills the controls from record currentIndex. The order matters near the end: the out-of-battle
// list must be selected before ShowOutOfBattleValues reads it, and the graphic row and
// paletteIndex must be set before BuildPreview uses them.
void CMagic::LoadValues()
{
    const int i = currentIndex;
    const bool spell = i < m_tables.magicCount;
    const MagicEntry e = ReadMagicEntry(*m_proj, m_tables, i);
    Get<Gui::Edit>(IDC_UNKNOWN).SetText(AccuracyText(e.bytes[0]));
    Ui::SetCheckBitsAndRedraw(e.bytes[2], Boxes(m_elements));
    SetTarget(e.bytes[3]);
    m_loadedGraphic = e.bytes[5];
    Get<Gui::ComboBox>(IDC_GFX).SetCurSel(GraphicItem(e.bytes[5], m_graphics));
    SetEffect(e.bytes[4]);
    // only the control of the effect's kind is filled; the other keeps what it showed
    if (IsFlagEffect(e.bytes[4]))
        Ui::SetCheckBitsAndRedraw(e.bytes[1], Boxes(m_effects));
    else
        Get<Gui::Edit>(IDC_DAMAGE).SetText(std::to_string(e.bytes[1]));
    // The palette byte is held relative to 0x20: 0x26 becomes 6. A byte outside the strip survives
    // too, as 0x10 becomes -16 and StoreValues adds 0x20 back.
    paletteIndex = e.bytes[6] - 0x20;
    Get<Gui::Edit>(IDC_MAGIC_EDIT_BYTE7).SetText(std::to_string(e.bytes[7]));
    // a potion has no price, message or permission of its own: its places belong to other tables
    Get<Gui::Edit>(IDC_PRICE).SetText(spell ? std::to_string(e.price) : "");
    for (int c = 0; c < kMagicClasses; ++c) {
        m_uses[c].SetCheck(spell && CanLearn(*m_proj, m_tables, i, c) ? 1 : 0);
        Get<Gui::Control>(kUseIds[c]).Enable(spell);
    }
    m_loadedMessage = e.message;
    Get<Gui::ComboBox>(IDC_BATTLEMESSAGE).SetCurSel(spell ? MessageItem(e.message, m_messages) : -1);
    const bool graphic = Get<Gui::ComboBox>(IDC_GFX).GetCurSel() > 0;
    Get<Gui::Control>(IDC_EDITGFX).Enable(graphic);
    Get<Gui::Control>(IDC_EDITLABEL).Enable(graphic);
    auto outList = Get<Gui::ComboBox>(IDC_OUTBATTLELIST);
    outList.SetCurSel(IsRomProject() && spell ? OutOfBattleItem(*m_proj, m_tables, i) : 0);
    // Cleared after the selection is set by code, so that it stands for a pick by the user on this
    // entry.
    m_outOfBattlePicked = false;
    Get<Gui::Control>(IDC_BATTLEMESSAGE).Enable(spell);
    Get<Gui::Control>(IDC_PRICE).Enable(spell);
    outList.Enable(spell);
    ShowOutOfBattleValues();
    BuildPreview();
}

// Writes the controls and the members target, effect and paletteIndex over record currentIndex in
// the project. It depends on currentIndex still naming the entry on show, so it must run before
// the index changes.
void CMagic::StoreValues()
{
    if (currentIndex < 0)
        return;
    const int i = currentIndex;
    const long long r = m_tables.records + static_cast<long long>(i) * m_tables.recordBytes;
    m_proj->SetRomByte(r, AccuracyFromText(Get<Gui::Edit>(IDC_UNKNOWN).GetText()));
    // Byte 1 has two meanings: the bits of the eight boxes for a flag effect, otherwise the typed
    // number. The current effect chooses, not the loaded one, so switching the radio also switches
    // the source.
    m_proj->SetRomByte(r + 1, IsFlagEffect(effect) ? static_cast<std::uint8_t>(Ui::GetCheckBits(Boxes(m_effects)))
                                                   : static_cast<std::uint8_t>(
                                                         NumberFromText(Get<Gui::Edit>(IDC_DAMAGE).GetText(), 255)));
    m_proj->SetRomByte(r + 2, static_cast<std::uint8_t>(Ui::GetCheckBits(Boxes(m_elements))));
    m_proj->SetRomByte(r + 3, static_cast<std::uint8_t>(target));
    m_proj->SetRomByte(r + 4, static_cast<std::uint8_t>(effect));
    m_proj->SetRomByte(r + 5, GraphicItemByte(Get<Gui::ComboBox>(IDC_GFX).GetCurSel(), m_loadedGraphic));
    m_proj->SetRomByte(r + 6, static_cast<std::uint8_t>(paletteIndex + 0x20));
    m_proj->SetRomByte(r + 7, Byte7FromText(Get<Gui::Edit>(IDC_MAGIC_EDIT_BYTE7).GetText()));
    // A potion ends here, with its eight record bytes written; the tables below are indexed by
    // spell.
    if (i >= m_tables.magicCount)
        return;
    m_proj->SetRomWord(m_tables.prices + 2LL * i,
                       static_cast<std::uint16_t>(NumberFromText(Get<Gui::Edit>(IDC_PRICE).GetText(), 0xFFFF)));
    for (int c = 0; c < kMagicClasses; ++c)
        SetCanLearn(*m_proj, m_tables, i, c, m_uses[c].GetCheck() == 1);
    // a message byte past the list stays until the user picks one
    const int message = Get<Gui::ComboBox>(IDC_BATTLEMESSAGE).GetCurSel();
    m_proj->SetRomByte(m_tables.messages + i, message >= 0 ? static_cast<std::uint8_t>(message) : m_loadedMessage);
    // the slots change only when the user picked another use: a spell in two slots keeps both
    if (IsRomProject() && m_outOfBattlePicked)
        StoreOutOfBattleItem(*m_proj, m_tables, i, Get<Gui::ComboBox>(IDC_OUTBATTLELIST).GetCurSel());
}

void CMagic::OnSelchangeList()
{
    // The old entry is stored while currentIndex still names it; the test skips this when nothing
    // was shown.
    if (currentIndex != -1)
        StoreValues();
    currentIndex = Get<Gui::ListBox>(IDC_MAGICLIST).GetCurSel();
    if (currentIndex >= 0)
        LoadValues();
}

// A value that matches no radio leaves all five clear but is still kept in target, so StoreValues
// writes it back unchanged.
void CMagic::SetTarget(int value)
{
    target = value;
    for (int k = 0; k < 5; ++k)
        Get<Gui::Button>(kTargetRadios[k]).SetCheck(kTargetValues[k] == value ? 1 : 0);
}

// Selects the radio and adapts byte 1's controls to the kind of effect: a number field, or eight
// boxes relabelled as ailments, cures or elements. As with target, an unlisted value is kept
// though no radio shows it. It does not fill those controls; LoadValues does that after the call.
void CMagic::SetEffect(int value)
{
    effect = value;
    for (int k = 0; k < 17; ++k)
        Get<Gui::Button>(kEffectRadios[k]).SetCheck(kEffectValues[k] == value ? 1 : 0);
    const EffectKind kind = KindOfEffect(value);
    std::vector<Gui::Control> checks;
    for (int id : kEffectIds)
        checks.push_back(Get<Gui::Control>(id));
    if (kind == EffectKind::Ailments) {
        Ui::SetControlLabels(checks, m_ailmentLabels);
    } else if (kind == EffectKind::Cures) {
        // The prefix goes on a copy, since m_ailmentLabels is used without it for the Ailments
        // kind.
        auto cures = m_ailmentLabels;
        for (auto& label : cures)
            label.name = "Cures " + label.name;
        Ui::SetControlLabels(checks, cures);
    } else if (kind == EffectKind::Elements) {
        Ui::SetControlLabels(checks, m_elementLabels);
    }
    const bool number = kind == EffectKind::Number;
    Get<Gui::Control>(IDC_DAMAGEBOX).ShowWindow(number ? SW_SHOW : SW_HIDE);
    Get<Gui::Control>(IDC_DAMAGE).ShowWindow(number ? SW_SHOW : SW_HIDE);
    Get<Gui::Control>(IDC_EFFECTBOX).ShowWindow(number ? SW_HIDE : SW_SHOW);
    for (int id : kEffectIds)
        Get<Gui::Control>(id).ShowWindow(number ? SW_HIDE : SW_SHOW);
}

void CMagic::OnSelchangeGfx()
{
    BuildPreview();
    const bool graphic = Get<Gui::ComboBox>(IDC_GFX).GetCurSel() > 0;
    Get<Gui::Control>(IDC_EDITGFX).Enable(graphic);
    Get<Gui::Control>(IDC_EDITLABEL).Enable(graphic);
}

// With paletteIndex 6 the palette is 0x0F, 0x26, 0x16, 0x30: the chosen colour and the one a row
// darker between two fixed ends. The mask keeps the sums inside the 64 NES colours. An index of
// -16 becomes 0xF0, and 0x110 & 0x3F gives 0x10, the stored byte again.
std::array<std::uint8_t, 4> CMagic::PreviewPalette() const
{
    const auto p = static_cast<std::uint8_t>(paletteIndex);
    return {0x0F, static_cast<std::uint8_t>((0x20 + p) & 0x3F), static_cast<std::uint8_t>((0x10 + p) & 0x3F), 0x30};
}

// Renders both frames into one 64 by 32 strip, replaces the old images with it and repaints.
// Callers set the graphic row and paletteIndex first, as both are read here.
void CMagic::BuildPreview()
{
    m_preview.Remove(-1);
    Gfx::Surface strip(64, 32);
    Gfx::Painter painter(strip);
    const int item = Get<Gui::ComboBox>(IDC_GFX).GetCurSel();
    if (item > 0) {
        // graphic g's four tiles, then the next graphic's: the two frames
        const long long at = m_tables.graphics + kGraphicBytes * (item - 1);
        const auto palette = PreviewPalette();
        // Cells of 16 pixels, as tiles are drawn doubled: tiles 0-3 fill the left 32 pixels and
        // 4-7 the right, each group row by row. Tile 5 goes to x 48, y 0.
        static constexpr int kCells[8][2] = {{0, 0}, {16, 0}, {0, 16}, {16, 16}, {32, 0}, {48, 0}, {32, 16}, {48, 16}};
        for (int t = 0; t < 8; ++t)
            DrawNESTile2x(painter, kCells[t][0], kCells[t][1], *m_proj, at + 16LL * t, palette);
    } else {
        painter.FillRect({0, 0, 64, 32}, m_proj->Palettes[0][CVarnholdProject::PaletteIndex(0x0F)]);
    }
    m_preview.Add(strip, kBlack);
    Draw();
}

void CMagic::Draw()
{
    if (!m_picture.IsAttached())
        return;
    // only the strip, marker and preview are drawn: clear just those
    const Gfx::Rect frame{stripRect.left - 2, stripRect.top - 2, stripRect.right + 2, markerRect.bottom};
    m_picture.Clear(frame);
    Gfx::Painter p(m_picture.Clear(previewRect));
    const auto& colours = m_proj->Palettes[0];
    p.SetPen(kBlack);
    p.SetHollowBrush();
    p.Rectangle({stripRect.left - 2, stripRect.top - 2, stripRect.right + 2, stripRect.bottom + 2});
    for (int j = 0; j < 16; ++j)
        p.FillRect({stripRect.left + 16 * j, stripRect.top, stripRect.left + 16 * j + 16, stripRect.bottom},
                   colours[CVarnholdProject::PaletteIndex(static_cast<std::uint8_t>(0x20 + j))]);
    // An index below 0 puts the finger on the first column without changing paletteIndex; above 15
    // no finger is drawn. Byte 0x35 gives 21, so the marker row stays empty.
    const int column = paletteIndex < 0 ? 0 : paletteIndex;
    if (column < 16)
        m_proj->FingerIcon.Draw(p, 1, markerRect.left + 16 * column, markerRect.top);
    m_preview.Draw(p, blinkFrame ? 1 : 0, previewRect.left, previewRect.top);
    m_picture.Invalidate();
}

void CMagic::OnTimer(int id)
{
    if (id != kTimer)
        return;
    blinkFrame = !blinkFrame;
    Draw();
}

void CMagic::OnLButtonDown(unsigned flags, QPoint point)
{
    if (stripRect.Contains(point.x(), point.y())) {
        // A click 37 pixels in picks column 2. The byte reaches the project later, through
        // StoreValues; BuildPreview repaints, so the finger moves too.
        paletteIndex = (point.x() - stripRect.left) / 16;
        BuildPreview();
    }
    CEditorWithBackground::OnLButtonDown(flags, point);
}

void CMagic::OnEditGfx()
{
    const int item = Get<Gui::ComboBox>(IDC_GFX).GetCurSel();
    if (item <= 0)
        return;
    // Blinking stops while the editor is open and resumes afterwards; the preview is rebuilt in
    // between because the tiles may have changed.
    KillTimer(kTimer);
    MagicGraphicRequest request;
    request.project = m_proj;
    request.parent = Window();
    request.isWeapon = 0;
    request.colorByte = paletteIndex;
    request.graphicIndex = item - 1;
    if (m_editGraphic)
        m_editGraphic(request);
    BuildPreview();
    SetTimer(kTimer, kBlinkMs);
}

void CMagic::OnEditLabel()
{
    const int item = Get<Gui::ComboBox>(IDC_GFX).GetCurSel();
    if (item <= 0)
        return;
    std::string label = Editorlabels::LoadWepMagLabel(*m_proj, item - 1).name;
    auto combo = Get<Gui::ComboBox>(IDC_GFX);
    // The writer ignores the index it is handed and uses the captured item - 1, because row 0 of
    // the combo is no graphic.
    const auto writer = [item](CVarnholdProject& project, int, std::string text) {
        Editorlabels::WriteWepMagLabel(project, item - 1, text);
    };
    EditLabelDialog(*m_proj, -1, label, writer, item, nullptr, &combo);
}

void CMagic::OnSettings()
{
    CMagicEditorSettingsDlg settings(Window());
    settings.m_proj = m_proj;
    if (settings.DoModal() == IDOK)
        UpdateByte7Label();
}

void CMagic::OnOutListChange()
{
    m_outOfBattlePicked = true;
    ShowOutOfBattleValues();
}

// Shows the range bytes of the selected use in one of two control pairs: combo boxes for pairs
// below kPotionPair, plain edits otherwise, blank and disabled when there is no pair.
// StoreOutOfBattleValue chooses its control by the same test, so the two must change together.
void CMagic::ShowOutOfBattleValues()
{
    if (!IsRomProject())
        return;
    // Setting the texts can raise the change handlers, which would write the numbers back, or a
    // blank as a number; the flag blocks this until the end.
    suppressRangeStore = true;
    auto min = Get<Gui::Edit>(IDC_OUTMIN), max = Get<Gui::Edit>(IDC_OUTMAX);
    auto minBox = Get<Gui::ComboBox>(IDC_OUTMINBOX), maxBox = Get<Gui::ComboBox>(IDC_OUTMAXBOX);
    min.SetText("");
    max.SetText("");
    const int item = Get<Gui::ComboBox>(IDC_OUTBATTLELIST).GetCurSel();
    const int pair = RangePairOfItem(item);
    const auto byteText = [this](long long at) { return std::to_string(m_proj->GetRomByte(at)); };
    const auto show = [this](int id, bool on) { Get<Gui::Control>(id).ShowWindow(on ? SW_SHOW : SW_HIDE); };
    if (pair >= 0 && pair < kPotionPair) {
        show(IDC_OUTMINBOX, true);
        show(IDC_OUTMAXBOX, true);
        show(IDC_OUTMIN, false);
        show(IDC_OUTMAX, false);
        minBox.SetText(byteText(m_tables.oobRanges[pair].first));
        maxBox.SetText(byteText(m_tables.oobRanges[pair].second));
    } else {
        show(IDC_OUTMINBOX, false);
        show(IDC_OUTMAXBOX, false);
        show(IDC_OUTMIN, true);
        show(IDC_OUTMAX, true);
        if (pair >= 0) {
            // Enabled explicitly, since an earlier entry may have left them disabled.
            min.Enable(true);
            max.Enable(true);
            min.SetText(byteText(m_tables.oobRanges[pair].first));
            max.SetText(byteText(m_tables.oobRanges[pair].second));
        } else if (currentIndex == m_tables.magicCount) {
            // the first potion heals by the CUREP base alone
            min.Enable(true);
            max.Enable(false);
            min.SetText(byteText(m_tables.oobRanges[kPotionPair].first));
        } else {
            min.Enable(false);
            max.Enable(false);
        }
    }
    suppressRangeStore = false;
}

// Writes one range byte straight into the project, without waiting for StoreValues: column 0 is
// the first offset of the pair, column 1 the second. The first potion takes kPotionPair whatever
// the list shows.
void CMagic::StoreOutOfBattleValue(int column)
{
    if (suppressRangeStore || !IsRomProject())
        return;
    const int pair = currentIndex == m_tables.magicCount
                         ? kPotionPair
                         : RangePairOfItem(Get<Gui::ComboBox>(IDC_OUTBATTLELIST).GetCurSel());
    if (pair < 0)
        return;
    const int id =
        pair < kPotionPair ? (column == 0 ? IDC_OUTMINBOX : IDC_OUTMAXBOX) : (column == 0 ? IDC_OUTMIN : IDC_OUTMAX);
    const auto value = static_cast<std::uint8_t>(NumberFromText(Get<Gui::Control>(id).GetText(), 255));
    const auto& offsets = m_tables.oobRanges[pair];
    m_proj->SetRomByte(column == 0 ? offsets.first : offsets.second, value);
}

void CMagic::OnRangeComboPick(int id, int column)
{
    auto combo = Get<Gui::ComboBox>(id);
    const int item = combo.GetCurSel();
    if (item < 0)
        return;
    // The text is set before the store because StoreOutOfBattleValue reads the control's text, not
    // its selected row. The row indexes the same table the box was filled from.
    combo.SetText((column == 0 ? baseChoices : rangeChoices).at(static_cast<std::size_t>(item)));
    StoreOutOfBattleValue(column);
}

void CMagic::OnContextMenu(int controlId, QPoint screenPoint)
{
    if (controlId == IDC_MAGICLIST)
        ShowCopyMenu(screenPoint);
}

void CMagic::ShowCopyMenu(QPoint screenPoint)
{
    auto* widget = qobject_cast<QListWidget*>(Item(IDC_MAGICLIST));
    auto list = Get<Gui::ListBox>(IDC_MAGICLIST);
    if (!widget || list.GetCount() == 0)
        return;
    // the item at the point, or the nearest one
    const QPoint at = widget->viewport()->mapFromGlobal(screenPoint);
    // Row rectangles are in viewport coordinates, which is why the screen point was mapped there
    // first.
    int r = -1, best = 0;
    for (int k = 0; k < list.GetCount(); ++k) {
        const QRect row = widget->visualItemRect(widget->item(k));
        // The distance is vertical and 0 inside a row: for a row from 10 to 25, y 30 gives 5. On a
        // tie the strict < below keeps the upper row.
        const int d = at.y() < row.top() ? row.top() - at.y() : at.y() > row.bottom() ? at.y() - row.bottom() : 0;
        if (r < 0 || d < best) {
            r = k;
            best = d;
        }
    }
    const std::string caption =
        copySource >= 0 ? FormatPasteCaption("", list.GetText(copySource), list.GetText(r)) : std::string();
    int command = 0;
    {
        Ui::RedrawGuard guard(Window());
        Gui::MenuRequest menu;
        menu.screenPoint = screenPoint;
        menu.items.push_back({1, "&Copy " + list.GetText(r)});
        if (copySource != -1 && copySource != r)
            menu.items.push_back({2, "&" + caption + "..."});
        command = Gui::Prompts::PopupMenu(menu, Window());
    }
    if (command == 1) {
        copySource = r;
    } else if (command == 2) {
        MagicEditorSettings settings(m_proj);
        settings.Read();
        CDlgPasteTargets paste(Window());
        paste.title = caption;
        for (const char* name : kPasteNames)
            paste.targets.push_back({name ? name : settings.Byte7Name, true, {}});
        if (paste.DoModal() != IDOK)
            return;
        // Choice k becomes bit k: choices 0 and 2 give 1 | 4 = 5.
        unsigned flags = 0;
        for (std::size_t k = 0; k < paste.resultFlags.size(); ++k)
            if (paste.resultFlags[k])
                flags |= 1u << k;
        PasteFields(copySource, r, flags);
    }
}

void CMagic::PasteFields(int src, int dst, unsigned flags)
{
    Characters::PasteFields(*m_proj, m_tables, src, dst, flags);
    // Without the reload the controls would still hold the old values, and the next StoreValues
    // would write them over the pasted bytes.
    if (dst == currentIndex)
        LoadValues();
}

void CMagic::SaveRom()
{
    // Saves what the project holds; values still in the controls get there through StoreValues,
    // which this does not call.
    SaveMagicData(*m_proj, m_tables);
}
