/*
 * Runs the dialog that edits the battle records in the ROM, with a live preview of the enemy
 * formation. LoadValues decodes the record of cur_battle for the current m_formation into the
 * controls and members, and StoreValues encodes them back, so it has to run before either of those
 * two changes. Handlers update the members first; BuildPreviewImages then turns them into pictures
 * and Draw lays these out. While m_loading is set, Draw does nothing, which lets a load fill many
 * controls and repaint once.
 */
#include "editors/characters/Battle.h"

#include "editors/characters/FieldText.h"
#include "editors/characters/UsageIncluders.h"
#include "editors/characters/UseDataText.h"
#include "editors/maps/BattlePalettes.h"
#include "editors/maps/BattlePatternTables.h"
#include "editors/maps/NESPalette.h"
#include "labels/NewLabel.h"
#include "labels/editor_label_functions.h"
#include "labels/ingame_text_functions.h"
#include "platform/gfx/painter.h"
#include "platform/ui/button.h"
#include "platform/ui/combo_box.h"
#include "platform/ui/edit.h"
#include "platform/ui/list_box.h"
#include "platform/ui/prompts.h"
#include "platform/ui/wait_cursor.h"
#include "project/VarnholdProject.h"
#include "res/resource.h"
#include "res/resource_editors.h"
#include "res/shared_resids.h"
#include "ui/BattleEditorSettings.h"
#include "ui/BattleEditorSettingsDlg.h"
#include "ui/ui_helpers.h"

#include <QDialog>
#include <QFontMetrics>

#include <cstdio>

using namespace Characters;

namespace {

// The position in these tables carries meaning: the index is the type, slot or view number that
// the handlers pass on and the members keep. Reordering an entry would change what a button
// stores.
constexpr int kTypeIds[5] = {IDC_TYPE1, IDC_TYPE2, IDC_TYPE3, IDC_TYPE4, IDC_TYPE5};
constexpr int kEnemyIds[4] = {IDC_ENEMY1, IDC_ENEMY2, IDC_ENEMY3, IDC_ENEMY4};
constexpr int kMinIds[4] = {IDC_QTYMIN_1, IDC_QTYMIN_2, IDC_QTYMIN_3, IDC_QTYMIN_4};
constexpr int kMaxIds[4] = {IDC_QTYMAX_1, IDC_QTYMAX_2, IDC_QTYMAX_3, IDC_QTYMAX_4};
constexpr int kPalAIds[4] = {IDC_PALA_1, IDC_PALA_2, IDC_PALA_3, IDC_PALA_4};
constexpr int kPalBIds[4] = {IDC_PALB_1, IDC_PALB_2, IDC_PALB_3, IDC_PALB_4};
// First index the slot, second the picture number within it.
constexpr int kPicIds[4][4] = {{IDC_PICA_1, IDC_PICB_1, IDC_PICC_1, IDC_PICD_1},
                               {IDC_PICA_2, IDC_PICB_2, IDC_PICC_2, IDC_PICD_2},
                               {IDC_PICA_3, IDC_PICB_3, IDC_PICC_3, IDC_PICD_3},
                               {IDC_PICA_4, IDC_PICB_4, IDC_PICC_4, IDC_PICD_4}};
constexpr int kViewIds[3] = {IDC_VIEWMIN, IDC_VIEWMEAN, IDC_VIEWMAX};
// Fills the pixels a slot picture leaves empty, and is named as the mask when the image is added
// to its list.
constexpr Gfx::Colorref kSlotMask = 0xFF00FF;
constexpr Gfx::Colorref kBlack = 0;
// Typed quantities are kept up to a byte; the record stores at most 15.
constexpr unsigned kKeptQuantityLimit = 255;

std::string PaletteText(int palette)
{
    char text[16];
    // Pads to two digits: 10 gives [0A] and 16 gives [10].
    std::snprintf(text, sizeof text, palette < 16 ? "[0%X]" : "[%X]", static_cast<unsigned>(palette));
    return text;
}

Gfx::Rect Inflated(const Gfx::Rect& r, int by)
{
    return {r.left - by, r.top - by, r.right + by, r.bottom + by};
}

} // namespace

// Connects every control to its handler. The lambdas capture the loop counters by value, since
// they run long after the loops have ended.
CBattle::CBattle(QWidget* parent, const Gui::ResourceInstance* resources)
    : CEditorWithBackground(IDD_BATTLE, parent, resources), m_settings(IDPNG_GEARSM, "PNG")
{
    On(IDC_SAVE, BN_CLICKED, [this] { OnSave(); });
    On(IDC_BATTLELIST, LBN_SELCHANGE, [this] { OnSelchangeBattleList(); });
    for (int t = 0; t < 5; ++t)
        On(kTypeIds[t], BN_CLICKED, [this, t] { OnTypeClicked(t); });
    On(IDC_FORM1, BN_CLICKED, [this] { SetFormation(0); });
    On(IDC_FORM2, BN_CLICKED, [this] { SetFormation(1); });
    for (int v = 0; v < 3; ++v)
        On(kViewIds[v], BN_CLICKED, [this, v] { SetView(static_cast<PreviewView>(v)); });
    for (int s = 0; s < 4; ++s) {
        // ReadQuantities reads all four slots again, so the handler needs to say only whether a
        // minimum or a maximum changed.
        On(kMinIds[s], EN_CHANGE, [this] { ReadQuantities(true); });
        On(kMaxIds[s], EN_CHANGE, [this] { ReadQuantities(false); });
        On(kPalAIds[s], BN_CLICKED, [this, s] { SetPaletteAssignments(s, 0, true); });
        On(kPalBIds[s], BN_CLICKED, [this, s] { SetPaletteAssignments(s, 1, true); });
        for (int p = 0; p < 4; ++p)
            On(kPicIds[s][p], BN_CLICKED, [this, s, p] { SetPicAssignments(s, p, true); });
    }
    // The order matters: BuildPreviewImages takes its table number from m_patternTable, which
    // UpdatePatternTable has just set, and Draw shows the images built from it.
    On(IDC_PATTERNTABLES, CBN_SELCHANGE, [this] {
        UpdatePatternTable();
        BuildPreviewImages();
        Draw();
    });
    On(IDC_CHANGEPAL1, BN_CLICKED, [this] { OnChangePalette(1); });
    On(IDC_CHANGEPAL2, BN_CLICKED, [this] { OnChangePalette(2); });
    On(IDC_EDITGRAPHIC, BN_CLICKED, [this] { OnEditGraphic(); });
    On(IDC_EDITBATLABEL, BN_CLICKED, [this] { OnEditBattleLabel(); });
    On(IDC_EDITPATLABEL, BN_CLICKED, [this] { OnEditPatternLabel(); });
    On(IDC_BATTLE_SETTINGS, BN_CLICKED, [this] { OnSettings(); });
    On(IDC_ENEMY_VIEW_USAGE, BN_CLICKED, [this] { OnViewUsage(); });
}

CBattle::~CBattle() = default;

// ViewUsage is passed on to the loader, so OnInitDialog reads the settings before it calls this.
void CBattle::LoadRom()
{
    m_values = BattleEditorValues::Read(m_proj->ValuesPath);
    LoadBattleEditorData(*m_proj, m_values, ViewUsage);
}

// Writes what the project holds; edits still in the controls reach it through StoreValues.
void CBattle::SaveRom()
{
    SaveBattleEditorData(*m_proj);
}

// Prepares the dialog in dependent steps: settings, ROM data, lists, drawing areas, then the first
// battle. An exception on the way aborts the dialog with a message, except for one from the usage
// data, which CreateUsageWindow handles itself.
bool CBattle::OnInitDialog()
{
    CEditorWithBackground::OnInitDialog();
    if (InitAborted())
        return true;
    try {
        BattleEditorSettings settings(m_proj);
        settings.Read();
        ViewUsage = settings.ViewUsage;
        LoadRom();
        const Ui::RedrawGuard quiet(Window());
        m_settings.Attach(*this, IDC_BATTLE_SETTINGS);

        auto list = Get<Gui::ListBox>(IDC_BATTLELIST);
        auto battles = Editorlabels::LoadBattleLabels(*m_proj);
        // Makes the label list exactly battleCount long, so the loop can index it even when fewer
        // labels were loaded. A negative count becomes 0.
        battles.resize(static_cast<std::size_t>(std::max(m_values.battleCount, 0)));
        for (int i = 0; i < m_values.battleCount; ++i)
            list.InsertString(i, battles[i].name);
        auto patterns = Editorlabels::LoadPatternTableLabels(*m_proj);
        auto patternCombo = Get<Gui::ComboBox>(IDC_PATTERNTABLES);
        // Stops at the shorter of the two counts, so the combo can have fewer rows than the ROM
        // has pattern tables.
        for (int i = 0; i < m_values.patternTableCount && i < static_cast<int>(patterns.size()); ++i)
            patternCombo.InsertString(i, patterns[i].name);
        const auto enemies = Ingametext::LoadEnemyEntries(*m_proj, false);
        for (int id : kEnemyIds) {
            auto combo = Get<Gui::ComboBox>(id);
            Ui::LoadCombo(combo, enemies);
        }

        const auto rectOf = [this](int id) {
            // QRect's right and bottom are the last pixels inside the rectangle, while Gfx::Rect
            // is filled here with the edge one past them, hence the + 1.
            const QRect r = Get<Gui::Control>(id).WindowRect();
            return Gfx::Rect{r.left(), r.top(), r.right() + 1, r.bottom() + 1};
        };
        const Gfx::Rect p1 = rectOf(IDC_PALETTE1), p2 = rectOf(IDC_PALETTE2);
        // Each swatch starts 8 pixels right of its palette button and is 48 by 16 pixels.
        // OnLButtonDown divides that width into cells of 16 pixels.
        m_swatch1 = {p1.right + 8, p1.top, p1.right + 8 + 48, p1.top + 16};
        m_swatch2 = {p2.right + 8, p2.top, p2.right + 8 + 48, p2.top + 16};
        const Gfx::Rect group = rectOf(IDC_STATIC_PREVIEW);
        const int textHeight = QFontMetrics(Window()->font()).height();
        m_previewArea = {group.left + 8, group.top + textHeight, group.left + 8 + kPreviewWidth,
                         group.top + textHeight + kPreviewHeight};
        // The swatch areas are 2 pixels larger on each side because Draw puts a frame there;
        // without the margin the frame would lie outside the areas that get cleared.
        m_picture.Attach(*this, {Inflated(m_swatch1, 2), Inflated(m_swatch2, 2), m_previewArea});

        if (ViewUsage)
            CreateUsageWindow();
        // Tested again instead of using an else, because CreateUsageWindow clears ViewUsage when
        // its data fails to load, and the button must be hidden then too.
        if (!ViewUsage)
            Get<Gui::Control>(IDC_ENEMY_VIEW_USAGE).ShowWindow(SW_HIDE);

        // LoadValues and the drawing it sets off read the formation and the view, so both are set
        // first. With no battles cur_battle stays -1, which StoreValues takes as nothing to store.
        cur_battle = -1;
        m_formation = 0;
        m_view = PreviewView::Maximum;
        if (m_values.battleCount > 0) {
            list.SetCurSel(0);
            cur_battle = list.GetCurSel();
            LoadValues();
            if (ViewUsage)
                RefreshUsage();
        }
        Get<Gui::Button>(IDC_FORM1).SetCheck(BST_CHECKED);
        Get<Gui::Button>(IDC_VIEWMAX).SetCheck(BST_CHECKED);
        m_title.text = "Battles";
        m_title.startColour = 0;
        m_title.endColour = 0x4020FF;
        m_title.Init(Window());
    } catch (const std::exception& ex) {
        return Ui::AbortInitDialog(*this, std::string("Failed to load game data:\n") + ex.what());
    } catch (...) {
        return Ui::AbortInitDialog(*this, "An unexpected exception prevented game data from loading.");
    }
    Ui::CenterOnParent(Window());
    return true;
}

// A failure here costs only the usage feature: the exception is caught, ViewUsage is turned off
// and the editor still opens.
void CBattle::CreateUsageWindow()
{
    try {
        {
            // The inner block limits the wait cursor to the slow loading, so it is gone before the
            // window is created.
            const Gui::WaitCursor wait;
            m_usage.Load(m_proj);
            m_formatter = BattleUseFormatter(UseLabels::Load(*m_proj));
        }
        m_usageWindow = std::make_unique<UsageWindow>("Where is battle %02X used?");
        m_usageWindow->Create(*this, IDC_BATTLELIST);
    } catch (const std::exception& ex) {
        ViewUsage = false;
        m_usageWindow.reset();
        Gui::Prompts::MessageBox(std::string("Enemy usage data was unable to load an will be unavailable:\n") +
                                     ex.what(),
                                 MB_OK, {}, Window());
    }
}

void CBattle::RefreshUsage()
{
    UpdateUsageData(cur_battle);
}

void CBattle::UpdatePatternTable()
{
    // a nibble without a combo row is drawn from as the game reads it
    const int row = Get<Gui::ComboBox>(IDC_PATTERNTABLES).GetCurSel();
    // Without a selected row the number comes from the low nibble of the record's first byte: 0x2B
    // gives table 11. With no battle either, it is 0.
    m_patternTable =
        row >= 0 || cur_battle < 0 ? std::max(row, 0) : m_proj->GetRomByte(m_values.Record(cur_battle)) & 0x0F;
}

// Copies the members, not the ROM record, so the preview shows edits that have not been stored
// yet.
Characters::PreviewState CBattle::PreviewState() const
{
    Characters::PreviewState s;
    s.type = m_type;
    s.patternTable = m_patternTable;
    s.pictures = m_pictures;
    s.paletteChoices = m_paletteChoices;
    s.quantities = m_quantities;
    s.palette1 = m_palette1;
    s.palette2 = m_palette2;
    s.view = m_view;
    return s;
}

void CBattle::LoadValues()
{
    // the quantity edits' change notices redraw once, at the end
    m_loading = true;
    const auto record = m_proj->GetRomBytes(m_values.Record(cur_battle), kBattleBytesUsed);
    const int enemyRows = Get<Gui::ComboBox>(IDC_ENEMY1).GetCount();
    // The row counts go in with the record because the decoded values are used as combo rows. The
    // enemy combos were all filled from the same list, so the count of the first serves for all
    // four.
    const BattleFields f = DecodeBattle(record, m_formation, m_values.patternTableCount, enemyRows);
    SetBattleType(f.type);
    Get<Gui::ComboBox>(IDC_PATTERNTABLES).SetCurSel(f.patternRow);
    // Has to follow both the new cur_battle and the combo's new row, since it reads one or the
    // other.
    UpdatePatternTable();
    for (int s = 0; s < 4; ++s) {
        SetPicAssignments(s, f.pictures[s], false);
        Get<Gui::ComboBox>(kEnemyIds[s]).SetCurSel(f.enemyRows[s]);
    }
    // Formation 0 uses all the slots and the other one only the first kFormation2Slots, so the
    // remaining quantity edits are left as they are.
    const int shown = m_formation == 0 ? kBattleSlots : kFormation2Slots;
    for (int s = 0; s < shown; ++s) {
        Get<Gui::Edit>(kMinIds[s]).SetText(std::to_string(f.quantities[s].min));
        Get<Gui::Edit>(kMaxIds[s]).SetText(std::to_string(f.quantities[s].max));
        m_quantities[s] = f.quantities[s];
    }
    m_palette1 = f.palette1;
    m_palette2 = f.palette2;
    Get<Gui::Edit>(IDC_SUPRISED).SetText(f.surprise);
    for (int s = 0; s < 4; ++s)
        SetPaletteAssignments(s, f.paletteChoices[s], false);
    Get<Gui::Button>(IDC_NORUN).SetCheck(f.cantRun ? BST_CHECKED : BST_UNCHECKED);
    // Cleared before the last two calls, because UpdatePaletteLabels ends in Draw, which would
    // otherwise return at once. The images are built first so that this one repaint shows the new
    // battle.
    m_loading = false;
    BuildPreviewImages();
    UpdatePaletteLabels();
}

// Gathers the members and the controls that have no member of their own, such as enemy rows,
// surprise and the no-run box, and encodes them into the ROM bytes of cur_battle. No file is
// written here.
void CBattle::StoreValues()
{
    if (cur_battle < 0)
        return;
    BattleFields f;
    f.type = m_type;
    f.patternRow = Get<Gui::ComboBox>(IDC_PATTERNTABLES).GetCurSel();
    f.pictures = m_pictures;
    for (int s = 0; s < 4; ++s)
        f.enemyRows[s] = Get<Gui::ComboBox>(kEnemyIds[s]).GetCurSel();
    f.quantities = m_quantities;
    f.palette1 = m_palette1;
    f.palette2 = m_palette2;
    f.surprise = Get<Gui::Edit>(IDC_SUPRISED).GetText();
    f.paletteChoices = m_paletteChoices;
    f.cantRun = Get<Gui::Button>(IDC_NORUN).GetCheck() == BST_CHECKED;
    StoreBattle(m_proj->GetRomBytes(m_values.Record(cur_battle), kBattleBytesUsed), f, m_formation);
}

void CBattle::OnSelchangeBattleList()
{
    // The list box already shows the new row, so cur_battle is the only thing that still names the
    // battle being left. It must be stored before the next line overwrites it.
    if (cur_battle != -1)
        StoreValues();
    cur_battle = Get<Gui::ListBox>(IDC_BATTLELIST).GetCurSel();
    if (cur_battle < 0)
        return;
    LoadValues();
    if (ViewUsage)
        RefreshUsage();
}

void CBattle::SetBattleType(int type)
{
    m_type = type;
    for (int t = 0; t < 5; ++t)
        Get<Gui::Button>(kTypeIds[t]).SetCheck(t == type ? BST_CHECKED : BST_UNCHECKED);
}

void CBattle::OnTypeClicked(int type)
{
    if (type == m_type) {
        // a plain radio clears itself on a click: show it checked again
        Get<Gui::Button>(kTypeIds[type]).SetCheck(BST_CHECKED);
        return;
    }
    const int previous = m_type;
    // Set before the rebuild, because BuildPreviewImages picks boss or slot pictures by m_type.
    SetBattleType(type);
    // the small and large pictures stay built between types 0 to 2; a boss picture replaces them
    const bool wasBoss = previous == static_cast<int>(BattleType::Fiend) ||
                         previous == static_cast<int>(BattleType::Chaos) || previous > 4;
    if (type >= static_cast<int>(BattleType::Fiend) || wasBoss)
        BuildPreviewImages();
    Draw();
}

void CBattle::SetFormation(int formation)
{
    // The buttons are set even when the formation stays the same, so a click on the active one
    // leaves it checked.
    Get<Gui::Button>(IDC_FORM1).SetCheck(formation == 0 ? BST_CHECKED : BST_UNCHECKED);
    Get<Gui::Button>(IDC_FORM2).SetCheck(formation == 1 ? BST_CHECKED : BST_UNCHECKED);
    if (formation == m_formation)
        return;
    // Stores under the old formation, and before the edits of slots 2 and 3 are emptied below:
    // emptying them fires ReadQuantities, which overwrites their values in m_quantities.
    StoreValues();
    m_formation = formation;
    const bool on = formation == 0;
    for (int s = 2; s < 4; ++s) {
        for (int id : {kMinIds[s], kMaxIds[s], kEnemyIds[s], kPalAIds[s], kPalBIds[s]})
            Get<Gui::Control>(id).Enable(on);
        for (int id : kPicIds[s])
            Get<Gui::Control>(id).Enable(on);
        if (!on) {
            Get<Gui::Edit>(kMinIds[s]).SetText("");
            Get<Gui::Edit>(kMaxIds[s]).SetText("");
        }
    }
    if (cur_battle >= 0)
        LoadValues();
}

// A new view needs no new pictures, so only Draw runs and the images already built are used again.
void CBattle::SetView(PreviewView view)
{
    m_view = view;
    for (int v = 0; v < 3; ++v)
        Get<Gui::Button>(kViewIds[v]).SetCheck(v == static_cast<int>(view) ? BST_CHECKED : BST_UNCHECKED);
    Draw();
}

// Checks one of the slot's four picture buttons and clears the others. LoadValues passes false for
// redraw, as it builds the images once after all slots are set.
void CBattle::SetPicAssignments(int slot, int picture, bool redraw)
{
    m_pictures[slot] = picture;
    for (int p = 0; p < 4; ++p)
        Get<Gui::Button>(kPicIds[slot][p]).SetCheck(p == picture ? BST_CHECKED : BST_UNCHECKED);
    if (redraw) {
        BuildPreviewImages();
        Draw();
    }
}

void CBattle::SetPaletteAssignments(int slot, int choice, bool redraw)
{
    m_paletteChoices[slot] = choice;
    // Refreshes the buttons of all four slots on each call. During LoadValues the later slots
    // therefore show their old choice until their own turn comes.
    for (int s = 0; s < 4; ++s) {
        Get<Gui::Button>(kPalAIds[s]).SetCheck(m_paletteChoices[s] == 0 ? BST_CHECKED : BST_UNCHECKED);
        Get<Gui::Button>(kPalBIds[s]).SetCheck(m_paletteChoices[s] == 1 ? BST_CHECKED : BST_UNCHECKED);
    }
    if (redraw) {
        BuildPreviewImages();
        Draw();
    }
}

void CBattle::ReadQuantities(bool minimum)
{
    for (int s = 0; s < 4; ++s) {
        const int value = static_cast<int>(
            DecimalFieldValue(Get<Gui::Edit>(minimum ? kMinIds[s] : kMaxIds[s]).GetText(), kKeptQuantityLimit));
        (minimum ? m_quantities[s].min : m_quantities[s].max) = value;
    }
    // The Minimum view shows only minimums and the Maximum view only maximums, while the mean
    // depends on both. Typing a maximum in the Minimum view thus updates m_quantities but skips
    // the repaint.
    const bool shown = minimum ? m_view != PreviewView::Maximum : m_view != PreviewView::Minimum;
    if (shown)
        Draw();
}

// Also repaints, so callers that changed a palette rebuild the images first; otherwise the old
// colours would be drawn.
void CBattle::UpdatePaletteLabels()
{
    Get<Gui::Control>(IDC_PALETTE1).SetText(PaletteText(m_palette1));
    Get<Gui::Control>(IDC_PALETTE2).SetText(PaletteText(m_palette2));
    Draw();
}

// Rebuilds the preview pictures from the ROM and the current choices. It does not paint; callers
// follow it with Draw or UpdatePaletteLabels.
void CBattle::BuildPreviewImages()
{
    const Characters::PreviewState state = PreviewState();
    const auto& colours = m_proj->Palettes[0];
    const auto toSurface = [&](const NesPicture& picture, Gfx::Colorref mask) {
        Gfx::Surface surface(picture.width, picture.height, mask);
        for (int y = 0; y < picture.height; ++y)
            for (int x = 0; x < picture.width; ++x)
                if (const int c = picture.At(x, y); c >= 0)
                    surface.SetPixel(x, y, colours[CVarnholdProject::PaletteIndex(static_cast<std::uint8_t>(c))]);
        return surface;
    };
    const std::span<const std::uint8_t> rom(m_proj->ROM.data(), m_proj->ROM.size());
    if (state.type == static_cast<int>(BattleType::Fiend) || state.type == static_cast<int>(BattleType::Chaos)) {
        const NesPicture boss = BuildBossPicture(rom, m_values.tables, state);
        // A boss uses only m_images[0] and leaves the other three lists as they were. Going back
        // to an ordinary type therefore needs a rebuild, which OnTypeClicked requests.
        m_images[0] = Gfx::ImageList(boss.width, boss.height, true);
        m_images[0].Add(toSurface(boss, static_cast<Gfx::Colorref>(m_values.transparentColour)),
                        static_cast<Gfx::Colorref>(m_values.transparentColour));
        return;
    }
    const auto pictures = BuildSlotPictures(rom, m_values.tables, state);
    for (int s = 0; s < 4; ++s) {
        m_images[s] = Gfx::ImageList(pictures[s].width, pictures[s].height, true);
        m_images[s].Add(toSurface(pictures[s], kSlotMask), kSlotMask);
    }
}

void CBattle::Draw()
{
    // Controls can trigger a repaint before OnInitDialog has attached the picture, or halfway
    // through LoadValues when the members are a mix of two battles.
    if (!m_picture.IsAttached() || m_loading)
        return;
    // only the drawn areas: the rest of the surface is never shown
    for (const Gfx::Rect& area : m_picture.Areas())
        m_picture.Clear(area);
    Gfx::Painter p(m_picture.Clear(m_previewArea));
    const auto& colours = m_proj->Palettes[0];
    const std::span<const std::uint8_t> rom(m_proj->ROM.data(), m_proj->ROM.size());
    for (int k = 0; k < 2; ++k) {
        const Gfx::Rect& swatch = k == 0 ? m_swatch1 : m_swatch2;
        p.SetPen(kBlack);
        p.SetHollowBrush();
        p.Rectangle(Inflated(swatch, 2));
        const auto palette = BattlePaletteColours(rom, m_values.tables, k == 0 ? m_palette1 : m_palette2);
        // Starts at 1, so the palette's entry 0 is not shown: the first cell holds entry 1.
        // OnLButtonDown adds the same 1 when it turns a click into an address.
        for (int c = 1; c <= kSwatchCells; ++c) {
            const int left = swatch.left + kSwatchCellWidth * (c - 1);
            p.FillRect({left, swatch.top, left + kSwatchCellWidth, swatch.bottom},
                       colours[CVarnholdProject::PaletteIndex(palette[c])]);
        }
    }
    // Placements are relative to the preview area and painted in the order given, so a later
    // picture covers an earlier one where they overlap.
    for (const PreviewPlacement& place : LayoutFormation(PreviewState()))
        m_images[place.slot].Draw(p, 0, m_previewArea.left + place.x, m_previewArea.top + place.y);
    m_picture.Invalidate();
}

void CBattle::OnLButtonDown(unsigned flags, QPoint point)
{
    for (int k = 0; k < 2; ++k) {
        const Gfx::Rect& swatch = k == 0 ? m_swatch1 : m_swatch2;
        const int palette = k == 0 ? m_palette1 : m_palette2;
        // a number past the table names no palette to edit
        if (!swatch.Contains(point.x(), point.y()) || palette >= kBattlePaletteCount)
            continue;
        // Each palette takes 4 bytes, and the shift turns pixels into a cell number. A click 20
        // pixels into palette 5 gives 4 * 5 + (20 >> 4) + 1 = 22 bytes past the table's start,
        // which is entry 2 of that palette.
        const std::int64_t target =
            m_values.tables.battlePalettes + 4LL * palette + ((point.x() - swatch.left) >> 4) + 1;
        CNESPalette picker(Window());
        picker.m_proj = m_proj;
        // The picker gets the address of the ROM byte itself, so the buffer must stay in place
        // while it is open. at() throws if the computed offset lies beyond the ROM.
        picker.m_target = &m_proj->ROM.at(static_cast<std::size_t>(target));
        if (picker.DoModal() == IDOK) {
            BuildPreviewImages();
            Draw();
        }
    }
    CEditorWithBackground::OnLButtonDown(flags, point);
}

void CBattle::OnChangePalette(int which)
{
    // A reference, so the assignment after the picker closes lands in the right member. Only the
    // battle's palette number changes here; the record receives it with the next StoreValues.
    int& palette = which == 1 ? m_palette1 : m_palette2;
    CBattlePalettes picker(Window());
    picker.m_proj = m_proj;
    picker.m_startPalette = palette;
    if (picker.DoModal() != IDOK)
        return;
    palette = picker.m_chosenPalette;
    BuildPreviewImages();
    UpdatePaletteLabels();
}

void CBattle::OnEditGraphic()
{
    // the files hold the battle on show before the sub-editor opens; a failed save opens nothing
    if (!DoSave())
        return;
    const int row = Get<Gui::ComboBox>(IDC_PATTERNTABLES).GetCurSel();
    if (row < 0)
        return;
    // Maps the first slot's picture number to the editor's picture kind: picture 1 gives kind 3
    // and picture 2 gives kind 2. The & 3 keeps the index inside the table.
    static constexpr std::uint8_t kFiendKinds[4] = {1, 3, 2, 4};
    CBattlePatternTables editor(Window());
    editor.m_proj = m_proj;
    editor.patternTable = static_cast<std::uint8_t>(row);
    editor.pictureKind = m_type == static_cast<int>(BattleType::Chaos)   ? 5
                         : m_type == static_cast<int>(BattleType::Fiend) ? kFiendKinds[m_pictures[0] & 3]
                                                                         : 0;
    editor.palette1 = static_cast<std::uint8_t>(m_palette1);
    editor.palette2 = static_cast<std::uint8_t>(m_palette2);
    editor.DoModal();
    // Done however the editor was closed, as it worked on the same project and the graphics may
    // differ now.
    BuildPreviewImages();
    UpdatePaletteLabels();
}

void CBattle::OnEditBattleLabel()
{
    auto list = Get<Gui::ListBox>(IDC_BATTLELIST);
    const int index = list.GetCurSel();
    if (index < 0)
        return;
    // The text to edit is read from the project again instead of being taken from the list row.
    std::string label = Editorlabels::LoadBattleLabel(*m_proj, index).name;
    const auto writer = [](CVarnholdProject& project, int i, std::string text) {
        Editorlabels::WriteBattleLabel(project, i, text);
    };
    EditLabelDialog(*m_proj, -1, label, writer, index, &list, nullptr);
}

void CBattle::OnEditPatternLabel()
{
    auto combo = Get<Gui::ComboBox>(IDC_PATTERNTABLES);
    const int index = combo.GetCurSel();
    if (index < 0)
        return;
    std::string label = Editorlabels::LoadPatternTableLabel(*m_proj, index).name;
    const auto writer = [](CVarnholdProject& project, int i, std::string text) {
        Editorlabels::WritePatternTableLabel(project, i, text);
    };
    // Here the combo is passed and the list is null, the reverse of OnEditBattleLabel.
    EditLabelDialog(*m_proj, -1, label, writer, index, nullptr, &combo);
}

// Reads the settings before and after the dialog and reports only a real change of ViewUsage. The
// member ViewUsage is left alone, so the open editor goes on as it started.
void CBattle::OnSettings()
{
    BattleEditorSettings before(m_proj);
    before.Read();
    CBattleEditorSettingsDlg dlg(Window());
    dlg.m_proj = m_proj;
    if (dlg.DoModal() != IDOK)
        return;
    BattleEditorSettings after(m_proj);
    after.Read();
    if (before.ViewUsage && !after.ViewUsage)
        Gui::Prompts::MessageBox("View Usage will be hidden when you restart the editor.", MB_OK, {}, Window());
    else if (!before.ViewUsage && after.ViewUsage)
        Gui::Prompts::MessageBox("View Usage will be available when you restart the editor.", MB_OK, {}, Window());
}

void CBattle::OnViewUsage()
{
    // There is no window when usage was switched off or failed to load; the click then does
    // nothing.
    if (m_usageWindow)
        m_usageWindow->Show();
}

bool CBattle::UpdateUsageData(int battle)
{
    // Gives false without a usage window, and the && keeps Refresh from being called on a null
    // pointer.
    return m_usageWindow &&
           m_usageWindow->Refresh(m_usage, battle, BattleIncluder(), m_formatter, "CBattle::UpdateUsageData");
}

std::string CBattle::FormatUseData(CVarnholdProject& project, const sUseData& use)
{
    // Loads the labels anew on each call and works only from its arguments, not from m_formatter,
    // which was built once when the usage window was created.
    return FormatBattleUse(UseLabels::Load(project), use);
}
