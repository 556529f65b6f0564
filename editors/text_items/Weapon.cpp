/*
 * Edits one weapon at a time directly in the project's ROM image. Opening the dialog loads the
 * image, fills the lists and shows the first weapon; selecting another stores the fields of the
 * old one before loading the new one. The record offset follows from cur_weapon, while prices and
 * permissions lie in tables of their own. The graphic combo and palettecolor together decide the
 * preview, which is rebuilt whenever either changes. Edits stay in the image until SaveRom writes
 * it out.
 */
#include "editors/text_items/Weapon.h"

#include "editors/maps/TileCanvasDrawing.h"
#include "editors/text_items/EquipmentCodec.h"
#include "labels/NewLabel.h"
#include "labels/editor_label_functions.h"
#include "labels/ingame_text_functions.h"
#include "platform/gfx/painter.h"
#include "platform/ui/button.h"
#include "platform/ui/combo_box.h"
#include "platform/ui/edit.h"
#include "platform/ui/list_box.h"
#include "project/VarnholdProject.h"
#include "res/resource_editors.h"
#include "res/shared_resids.h"
#include "ui/ui_helpers.h"

#include <algorithm>
#include <string>
#include <vector>

using namespace TextItems;

namespace {

constexpr int kElementIds[8] = {IDC_ELEM1, IDC_ELEM2, IDC_ELEM3, IDC_ELEM4, IDC_ELEM5, IDC_ELEM6, IDC_ELEM7, IDC_ELEM8};
constexpr int kCategoryIds[8] = {IDC_CAT1, IDC_CAT2, IDC_CAT3, IDC_CAT4, IDC_CAT5, IDC_CAT6, IDC_CAT7, IDC_CAT8};
// One graphic is four NES tiles of 16 bytes each.
constexpr long long kGraphicBytes = 64;
constexpr Gfx::Colorref kBlack = 0;

// The pointers lead into the caller's array, so they hold only as long as that array does. Their
// order is the array order, which the check bit helpers work through.
std::vector<CStrikeCheck*> Boxes(std::array<CStrikeCheck, 8>& boxes)
{
    std::vector<CStrikeCheck*> out;
    for (auto& box : boxes)
        out.push_back(&box);
    return out;
}

} // namespace

CWeapon::CWeapon(QWidget* parent, const Gui::ResourceInstance* resources)
    : CEditorWithBackground(IDD_WEAPON, parent, resources)
{
    On(IDC_SAVE, BN_CLICKED, [this] { OnSave(); });
    On(IDC_WEAPONLIST, LBN_SELCHANGE, [this] { OnSelchangeWeaponlist(); });
    On(IDC_SPELLCAST, CBN_SELCHANGE, [this] { m_equip.spellPicked = true; });
    On(IDC_GFX, CBN_SELCHANGE, [this] { OnSelchangeGfx(); });
    On(IDC_EDITGFX, BN_CLICKED, [this] { OnEditGfx(); });
    On(IDC_EDITLABEL, BN_CLICKED, [this] { OnEditLabel(); });
}

void CWeapon::LoadRom()
{
    // The tables come first because their storage member tells the loader what to bring into the
    // image.
    m_tables = ReadWeaponTables(*m_proj);
    LoadItemEditorData(*m_proj, m_tables.storage, "CWeapon::LoadRom");
}

long long CWeapon::Record() const
{
    // The cast widens the product before it can overflow an int. With 8-byte records, weapon 3
    // starts 24 bytes after the table's start. A cur_weapon of -1 would give an offset before the
    // table, so callers check for it first.
    return m_tables.records + static_cast<long long>(cur_weapon) * m_tables.recordBytes;
}

bool CWeapon::OnInitDialog()
{
    CEditorWithBackground::OnInitDialog();
    if (InitAborted())
        return true;
    try {
        // Everything below reads the image or m_tables, so this has to run first. An exception
        // from any step in this block ends in the abort message below.
        LoadRom();
        for (int k = 0; k < 8; ++k) {
            m_elements[k].Attach(*this, kElementIds[k]);
            m_categories[k].Attach(*this, kCategoryIds[k]);
        }
        std::vector<Gui::Control> elements, categories;
        for (int k = 0; k < 8; ++k) {
            elements.push_back(Get<Gui::Control>(kElementIds[k]));
            categories.push_back(Get<Gui::Control>(kCategoryIds[k]));
        }
        Ui::SetControlLabels(elements, Editorlabels::LoadElementLabels(*m_proj));
        Ui::SetControlLabels(categories, Editorlabels::LoadEnemyCategoryLabels(*m_proj));
        auto list = Get<Gui::ListBox>(IDC_WEAPONLIST);
        const int count = Ui::LoadListBox(list, Ingametext::LoadWeaponEntries(*m_proj, false));
        m_equip.Init(*this, *m_proj, m_tables.classCount);
        // at most 32 graphics: 0x80 + 4n must fit a byte
        auto labels = Editorlabels::LoadWepMagLabels(*m_proj);
        if (labels.size() > static_cast<std::size_t>(kMaxWeaponGraphics))
            labels.resize(kMaxWeaponGraphics);
        auto gfx = Get<Gui::ComboBox>(IDC_GFX);
        Ui::LoadCombo(gfx, labels);
        // Row 0 means no graphic, so graphic n sits in row n + 1 and the code elsewhere uses row -
        // 1. m_graphics is taken from labels and so does not count this extra row.
        gfx.InsertString(0, "--None--");
        m_graphics = static_cast<int>(labels.size());
        CheckWeaponTables(m_tables, count, m_graphics, static_cast<long long>(m_proj->ROM.size()));

        const QRect e = Get<Gui::Control>(IDC_EDITLABEL).WindowRect();
        // The picture hangs from the Edit Label button: the strip starts 9 pixels below its bottom
        // and is 256 wide, 16 colours of 16 pixels. The pointer row lies under it, and the 32 x 32
        // preview ends at the strip's right edge, 16 pixels above it. The attached area is 2
        // pixels wider on the left, right and top to hold the frame.
        const int L = e.left(), T = e.bottom() + 1 + 8;
        palettestrip = {L, T, L + 256, T + 16};
        pointerrow = {L, T + 16, L + 256, T + 32};
        previewsquare = {L + 224, T - 48, L + 256, T - 16};
        palettecolor = 0;
        m_picture.Attach(*this, {{L - 2, T - 2, L + 258, T + 32}, previewsquare});

        // With an empty list this stays -1, which makes StoreValues do nothing. LoadValues ends by
        // drawing, so the rectangles and m_picture must be set up before it is called.
        cur_weapon = -1;
        if (count > 0) {
            list.SetCurSel(0);
            cur_weapon = list.GetCurSel();
            LoadValues();
        }
        m_title.text = "Weapons";
        m_title.startColour = 0;
        m_title.endColour = 0x4020FF;
        m_title.Init(Window());
    } catch (const std::exception& ex) {
        return Ui::AbortInitDialog(*this, std::string("Failed to load game data:\n") + ex.what());
    } catch (...) {
        return Ui::AbortInitDialog(*this, "An unexpected exception prevented game data from loading.");
    }
    return true;
}

void CWeapon::LoadValues()
{
    // Bytes of a record as used here: 0 hit, 1 damage, 2 the unknown field, 3 spell, 4 elements, 5
    // categories, 6 graphic, 7 colour. Price and permission are 16-bit words, hence the 2 *
    // cur_weapon.
    const long long r = Record();
    Get<Gui::Edit>(IDC_HIT).SetText(std::to_string(m_proj->GetRomByte(r)));
    Get<Gui::Edit>(IDC_DAMAGE).SetText(std::to_string(m_proj->GetRomByte(r + 1)));
    Get<Gui::Edit>(IDC_UNKNOWN).SetText(std::to_string(m_proj->GetRomByte(r + 2)));
    Ui::SetCheckBitsAndRedraw(m_proj->GetRomByte(r + 4), Boxes(m_elements));
    Ui::SetCheckBitsAndRedraw(m_proj->GetRomByte(r + 5), Boxes(m_categories));
    const int row = GraphicRow(m_proj->GetRomByte(r + 6), m_graphics);
    Get<Gui::ComboBox>(IDC_GFX).SetCurSel(row);
    // Cleared for each weapon loaded, so a pick made for the previous weapon cannot cause this
    // one's graphic byte to be rewritten.
    m_graphicPicked = false;
    Get<Gui::Control>(IDC_EDITGFX).Enable(row > 0);
    Get<Gui::Control>(IDC_EDITLABEL).Enable(row > 0);
    // Must be set before UpdateGraphicPreview, which takes both the preview palette and the
    // pointer's column from it.
    palettecolor = ColourColumn(m_proj->GetRomByte(r + 7));
    m_equip.Load(m_proj->GetRomByte(r + 3), m_proj->GetRomWord(m_tables.prices + 2LL * cur_weapon),
                 m_proj->GetRomWord(m_tables.permissions + 2LL * cur_weapon));
    UpdateGraphicPreview();
}

void CWeapon::StoreValues()
{
    if (cur_weapon < 0)
        return;
    const long long r = Record();
    m_proj->SetRomByte(r, DecimalByteFromText(Get<Gui::Edit>(IDC_HIT).GetText()));
    m_proj->SetRomByte(r + 1, DecimalByteFromText(Get<Gui::Edit>(IDC_DAMAGE).GetText()));
    m_proj->SetRomByte(r + 2, DecimalByteFromText(Get<Gui::Edit>(IDC_UNKNOWN).GetText()));
    m_proj->SetRomByte(r + 4, static_cast<std::uint8_t>(Ui::GetCheckBits(Boxes(m_elements))));
    m_proj->SetRomByte(r + 5, static_cast<std::uint8_t>(Ui::GetCheckBits(Boxes(m_categories))));
    // a graphic byte the combo could not show stays until the user picks one
    if (const int row = Get<Gui::ComboBox>(IDC_GFX).GetCurSel(); m_graphicPicked && row >= 0)
        m_proj->SetRomByte(r + 6, GraphicByte(row));
    m_proj->SetRomByte(r + 7, ColourByte(palettecolor));
    // Spell and permission start from what the image holds, so anything Store leaves alone is
    // written back as it was.
    std::uint8_t spell = m_proj->GetRomByte(r + 3);
    std::uint16_t price = 0;
    std::uint16_t permission = m_proj->GetRomWord(m_tables.permissions + 2LL * cur_weapon);
    m_equip.Store(spell, price, permission);
    m_proj->SetRomByte(r + 3, spell);
    m_proj->SetRomWord(m_tables.prices + 2LL * cur_weapon, price);
    m_proj->SetRomWord(m_tables.permissions + 2LL * cur_weapon, permission);
}

void CWeapon::OnSelchangeWeaponlist()
{
    // Runs while cur_weapon still names the old weapon. After the assignment below, the old
    // weapon's fields would land in the new one's record.
    if (cur_weapon != -1)
        StoreValues();
    cur_weapon = Get<Gui::ListBox>(IDC_WEAPONLIST).GetCurSel();
    if (cur_weapon >= 0)
        LoadValues();
}

void CWeapon::OnSelchangeGfx()
{
    m_graphicPicked = true;
    const int row = Get<Gui::ComboBox>(IDC_GFX).GetCurSel();
    Get<Gui::Control>(IDC_EDITGFX).Enable(row > 0);
    Get<Gui::Control>(IDC_EDITLABEL).Enable(row > 0);
    UpdateGraphicPreview();
}

std::array<std::uint8_t, 4> CWeapon::PreviewPalette() const
{
    const auto p = WeaponPreviewPalette(palettecolor);
    return {p.bytes[0], p.bytes[1], p.bytes[2], p.bytes[3]};
}

void CWeapon::UpdateGraphicPreview()
{
    // Emptying the list first keeps at most one image in it, so image 0 is the current graphic and
    // a count of zero means there is none.
    m_preview.Remove(-1);
    const int row = Get<Gui::ComboBox>(IDC_GFX).GetCurSel();
    if (row > 0) {
        Gfx::Surface image(32, 32);
        Gfx::Painter painter(image);
        // Row 3 is graphic 2, which starts 128 bytes into the graphics. Its tiles are stored top
        // left, top right, bottom left, bottom right, and each is drawn at double size, 16 x 16.
        const long long offset = m_tables.graphics + (row - 1) * kGraphicBytes;
        const auto palette = PreviewPalette();
        DrawNESTile2x(painter, 0, 0, *m_proj, offset, palette);
        DrawNESTile2x(painter, 16, 0, *m_proj, offset + 16, palette);
        DrawNESTile2x(painter, 0, 16, *m_proj, offset + 32, palette);
        DrawNESTile2x(painter, 16, 16, *m_proj, offset + 48, palette);
        m_preview.Add(image, kBlack);
    }
    Draw();
}

void CWeapon::Draw()
{
    // There are no areas until OnInitDialog has attached the picture, so there is nothing to draw
    // on yet.
    if (!m_picture.Areas().size())
        return;
    Gfx::Painter p(m_picture.Clear());
    const auto& colours = m_proj->Palettes[0];
    p.SetPen(kBlack);
    p.SetHollowBrush();
    p.Rectangle({palettestrip.left - 2, palettestrip.top - 2, palettestrip.right + 2, palettestrip.bottom + 2});
    for (int j = 0; j < 16; ++j)
        p.FillRect({palettestrip.left + 16 * j, palettestrip.top, palettestrip.left + 16 * j + 16, palettestrip.bottom},
                   colours[CVarnholdProject::PaletteIndex(static_cast<std::uint8_t>(kGraphicColourBase + j))]);
    // a colour outside the strip has no square to point at
    if (palettecolor >= 0 && palettecolor < 16)
        m_proj->FingerIcon.Draw(p, 1, pointerrow.left + 16 * palettecolor, pointerrow.top);
    if (Get<Gui::ComboBox>(IDC_GFX).GetCurSel() > 0)
        m_preview.Draw(p, 0, previewsquare.left, previewsquare.top);
    else
        p.FillRect(previewsquare, colours[CVarnholdProject::PaletteIndex(0x0F)]);
    m_picture.Invalidate();
}

void CWeapon::OnLButtonDown(unsigned flags, QPoint point)
{
    if (palettestrip.Contains(point.x(), point.y())) {
        // A shift by 4 divides by the 16-pixel column width: a click 37 pixels into the strip
        // picks column 2. The record gets the new colour when StoreValues next runs.
        palettecolor = (point.x() - palettestrip.left) >> 4;
        UpdateGraphicPreview();
    }
    CEditorWithBackground::OnLButtonDown(flags, point);
}

void CWeapon::OnEditGfx()
{
    const int row = Get<Gui::ComboBox>(IDC_GFX).GetCurSel();
    if (row <= 0)
        return;
    WeaponGraphicRequest request;
    request.project = m_proj;
    request.parent = Window();
    request.isWeapon = 1;
    request.colorByte = palettecolor;
    request.graphicIndex = static_cast<std::uint8_t>(row - 1);
    // Calling an empty std::function would throw. The preview is rebuilt afterwards because the
    // graphic's tiles in the image may have changed.
    if (m_editGraphic)
        m_editGraphic(request);
    UpdateGraphicPreview();
}

void CWeapon::OnEditLabel()
{
    const int row = Get<Gui::ComboBox>(IDC_GFX).GetCurSel();
    if (row <= 0)
        return;
    std::string label = Editorlabels::LoadWepMagLabel(*m_proj, row - 1).name;
    auto combo = Get<Gui::ComboBox>(IDC_GFX);
    // The writer ignores the index it is handed and uses the captured row, less one for the
    // "--None--" row.
    const auto writer = [row](CVarnholdProject& project, int, std::string text) {
        Editorlabels::WriteWepMagLabel(project, row - 1, text);
    };
    EditLabelDialog(*m_proj, -1, label, writer, row, nullptr, &combo);
}

void CWeapon::SaveRom()
{
    // Writes the image as it stands. Values still in the controls reach it only through
    // StoreValues, so that has to run beforehand.
    SaveItemEditorData(*m_proj, m_tables.storage, "CWeapon::SaveRom");
}
