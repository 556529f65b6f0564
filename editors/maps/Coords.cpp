/*
 * Shows one teleport of the list at a time and edits its bytes directly in the ROM image.
 * SelectTeleport turns m_listIndex into m_entry, whose offsets the edit, map and follow-up
 * handlers then use, so a new index must be followed by that call. m_filling tells texts set while
 * showing a teleport from real edits. The history commands first move the project's ring, then
 * GoToHistory refreshes the buttons and sends the owning map editor to the place now current.
 */
#include "editors/maps/Coords.h"

#include "editors/maps/CoordHistory.h"

#include "core/io_number_text.h"
#include "labels/EntriesLoader.h"
#include "labels/NewLabel.h"
#include "labels/editor_label_functions.h"
#include "platform/ui/button.h"
#include "platform/ui/combo_box.h"
#include "platform/ui/edit.h"
#include "platform/ui/prompts.h"
#include "platform/ui/static.h"
#include "project/VarnholdProject.h"
#include "res/resource_subeditors.h"
#include "ui/ui_helpers.h"

#include <QDialog>
#include <QPushButton>

#include <cstdio>

using namespace Maps;

namespace {

std::string Hex(int v)
{
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%X", v);
    return buffer;
}

} // namespace

CCoords::CCoords(const Gui::ResourceInstance* resources) : CFFBaseDlg(IDD_COORDS, nullptr, 0, resources)
{
    On(IDC_TELEPORTLIST, CBN_SELCHANGE, [this] {
        // A teleport chosen by hand ends click mode: the next right click must not give this one
        // the destination meant for the last (an exit has no map byte to write).
        Get<Gui::Button>(IDC_MOUSECLICK).SetCheck(BST_UNCHECKED);
        m_listIndex = Get<Gui::ComboBox>(IDC_TELEPORTLIST).GetCurSel();
        SelectTeleport();
    });
    On(IDC_COORD_L, CBN_SELCHANGE, [this] { OnDestinationChange(); });
    On(IDC_COORD_X, EN_CHANGE, [this] { OnCoordEdit(false); });
    On(IDC_COORD_Y, EN_CHANGE, [this] { OnCoordEdit(true); });
    On(IDC_MOUSECLICK, BN_CLICKED, [this] { OnClick(); });
    On(IDC_EDITLABEL, BN_CLICKED, [this] { OnEditLabel(); });
    On(IDC_FOLLOWUP_BACK, BN_CLICKED, [this] { Back(); });
    On(IDC_FOLLOWUP, BN_CLICKED, [this] { Followup(); });
    On(IDC_FOLLOWUP_FORWARD, BN_CLICKED, [this] { Forward(); });
}

bool CCoords::OnInitDialog()
{
    CFFBaseDlg::OnInitDialog();
    // Enter does nothing here: no button of the window stands in as its default one.
    for (QPushButton* button : Window()->findChildren<QPushButton*>()) {
        // Qt gives push buttons in a dialog autoDefault, which makes a button the default again
        // once it has the focus, so clearing the default flag alone would not last.
        button->setAutoDefault(false);
        button->setDefault(false);
    }
    return true;
}

void CCoords::Init()
{
    m_values = ReadTeleportValues(m_proj->ValuesPath);
    auto teleports = Get<Gui::ComboBox>(IDC_TELEPORTLIST);
    // The joined order has to be the one TeleportAt counts in, because the list index is all it
    // gets to find the entry.
    Ui::LoadCombo(teleports, ConcatEntries(ConcatEntries(Editorlabels::LoadONTeleportLabels(*m_proj),
                                                         Editorlabels::LoadNNTeleportLabels(*m_proj, false)),
                                           Editorlabels::LoadNOTeleportLabels(*m_proj, false)));
    auto maps = Get<Gui::ComboBox>(IDC_COORD_L);
    Ui::LoadCombo(maps, Editorlabels::LoadStdMapLabels(*m_proj));
    Get<Gui::Button>(IDC_MOUSECLICK).SetCheck(BST_UNCHECKED);
    // At -1 the change handlers write nothing, so no ROM byte can change while the first selection
    // is made.
    m_listIndex = -1;
    teleports.SetCurSel(0);
    // Read back from the list instead of taken as 0: with no entry selected it is -1, and
    // SelectTeleport returns at once.
    m_listIndex = teleports.GetCurSel();
    SelectTeleport();
    UpdateHistoryButtons();
}

void CCoords::SelectEntry(int listIndex)
{
    Get<Gui::ComboBox>(IDC_TELEPORTLIST).SetCurSel(listIndex);
    m_listIndex = Get<Gui::ComboBox>(IDC_TELEPORTLIST).GetCurSel();
    SelectTeleport();
}

void CCoords::SelectTeleport()
{
    if (m_listIndex < 0)
        return;
    // The entry must be replaced before the fields are filled, since every offset below comes from
    // it.
    m_entry = TeleportAt(m_values, m_listIndex);
    const int show = m_entry.HasMap() ? SW_SHOW : SW_HIDE;
    Get<Gui::ComboBox>(IDC_COORD_L).ShowWindow(show);
    Get<Gui::Static>(IDC_STATIC_DESTINATION).ShowWindow(show);
    // Setting the texts sets off EN_CHANGE, and OnCoordEdit would write them to the ROM again. The
    // previous value is put back afterwards, not plain false, so a caller that is itself filling
    // stays protected.
    const bool was = m_filling;
    m_filling = true;
    Get<Gui::Edit>(IDC_COORD_X).SetText(Hex(m_proj->GetRomByte(m_entry.xOffset)));
    Get<Gui::Edit>(IDC_COORD_Y).SetText(Hex(m_proj->GetRomByte(m_entry.YOffset())));
    // The map byte is used as the list index as it stands, so the map list has to stay in
    // map-number order: byte 0x12 selects item 18.
    if (m_entry.HasMap())
        Get<Gui::ComboBox>(IDC_COORD_L).SetCurSel(m_proj->GetRomByte(m_entry.MapOffset()));
    m_filling = was;
}

void CCoords::OnCoordEdit(bool y)
{
    // Nothing is written before a teleport is on show, nor for the texts that show it.
    if (m_filling || m_listIndex < 0)
        return;
    // Runs at each change of the text, so typing 1A stores 0x01 and then 0x1A. Only the low byte
    // is kept: a value of 0x1FF would be stored as 0xFF.
    const int value = HexTextToInt(Get<Gui::Edit>(y ? IDC_COORD_Y : IDC_COORD_X).GetText());
    m_proj->GetRomBytes(y ? m_entry.YOffset() : m_entry.xOffset, 1)[0] = static_cast<std::uint8_t>(value);
}

void CCoords::OnDestinationChange()
{
    const int map = Get<Gui::ComboBox>(IDC_COORD_L).GetCurSel();
    // Without a selection map is -1, which the cast below would turn into map byte 0xFF.
    if (m_listIndex < 0 || !m_entry.HasMap() || map < 0)
        return;
    m_proj->GetRomBytes(m_entry.MapOffset(), 1)[0] = static_cast<std::uint8_t>(map);
}

void CCoords::SetCoordinates(int x, int y)
{
    // m_filling is left alone here on purpose: the change notices of these two texts are what
    // carry x and y into the ROM through OnCoordEdit.
    Get<Gui::Edit>(IDC_COORD_X).SetText(Hex(x));
    Get<Gui::Edit>(IDC_COORD_Y).SetText(Hex(y));
    Get<Gui::Button>(IDC_MOUSECLICK).SetCheck(BST_UNCHECKED);
}

void CCoords::SetDestinationMap(int map)
{
    Get<Gui::ComboBox>(IDC_COORD_L).SetCurSel(map);
    // Called directly because in Win32 a selection set from code sends no CBN_SELCHANGE, and the
    // map byte would keep its old value.
    OnDestinationChange();
}

bool CCoords::ClickMode()
{
    // The object outlives its window, so the window is checked before the button is asked.
    return IsWindow() && Get<Gui::Button>(IDC_MOUSECLICK).GetCheck() == BST_CHECKED;
}

void CCoords::UpdateMapLabel(int map, const std::string& text)
{
    auto maps = Get<Gui::ComboBox>(IDC_COORD_L);
    if (map < 0 || map >= maps.GetCount())
        return;
    // The entry is deleted and inserted anew, which loses its item data and may lose the
    // selection, so both are read first and put back last.
    const int selection = maps.GetCurSel();
    const Gui::ItemData data = maps.GetItemData(map);
    maps.DeleteString(map);
    maps.InsertString(map, text);
    maps.SetItemData(map, data);
    maps.SetCurSel(selection);
}

void CCoords::OnClick()
{
    auto click = Get<Gui::Button>(IDC_MOUSECLICK);
    if (click.GetCheck() != BST_CHECKED)
        return;
    // A click on the overworld can only serve a teleport without a map byte, and a click on a
    // standard map only one with it. The two mismatched pairs release the button again.
    if (m_entry.HasMap() && m_ownerIsOverworld) {
        click.SetCheck(BST_UNCHECKED);
        Gui::Prompts::MessageBox("Can't set Standard Map destination coords by clicking on the Overworld Map.",
                                 MB_OK | MB_ICONERROR, {}, Window());
    } else if (!m_entry.HasMap() && !m_ownerIsOverworld) {
        click.SetCheck(BST_UNCHECKED);
        Gui::Prompts::MessageBox("Can't set Overworld Map destination coords by clicking on a Standard Map.",
                                 MB_OK | MB_ICONERROR, {}, Window());
    }
}

void CCoords::OnEditLabel()
{
    if (m_listIndex < 0)
        return;
    const int kind = m_entry.kind;
    const int index = m_entry.indexInGroup;
    std::string label;
    void (*write)(CVarnholdProject&, int, const std::string&) = nullptr;
    switch (kind) {
    case kTeleportON:
        label = Editorlabels::LoadONTeleportLabel(*m_proj, index, false).name;
        write = Editorlabels::WriteONTeleportLabel;
        break;
    case kTeleportNN:
        label = Editorlabels::LoadNNTeleportLabel(*m_proj, index, false).name;
        write = Editorlabels::WriteNNTeleportLabel;
        break;
    default:
        label = Editorlabels::LoadNOTeleportLabel(*m_proj, index, false).name;
        write = Editorlabels::WriteNOTeleportLabel;
        break;
    }
    auto combo = Get<Gui::ComboBox>(IDC_TELEPORTLIST);
    // the list holds the three groups one after the other: the item is the list index, the label
    // the index in its own group
    const LabelWriteFunc writer = [write, index](CVarnholdProject& project, int, std::string text) {
        // The number passed in is ignored in favour of the captured group index: list item 10 may
        // be label 2 of its group, and label 2 is the one to write.
        write(project, index, text);
    };
    EditLabelDialog(*m_proj, -1, label, writer, m_listIndex, nullptr, &combo);
    // Each editor shows the labels of its own teleports: the overworld its entrances, the
    // standard maps their teleports and exits.
    if (m_ownerIsOverworld && kind == kTeleportON && m_overworld)
        m_overworld->UpdateTeleportLabel(index, kind);
    else if (!m_ownerIsOverworld && kind != kTeleportON && m_standardMaps)
        m_standardMaps->UpdateTeleportLabel(index, kind);
}

void CCoords::Followup()
{
    ICoordMap* owner = Owner();
    if (!owner || m_listIndex < 0)
        return;
    const MapClick at = owner->GetLastClick();
    const CoordPlace from{m_ownerIsOverworld ? kOverworldMapNumber : owner->GetCurrentMap(), at.x, at.y};
    // A teleport without a map byte leads to the overworld, recorded as 255. With map byte 3, x
    // 0x0F and y 0x10 the place is {3, 15, 16}.
    const CoordPlace to{m_entry.HasMap() ? m_proj->GetRomByte(m_entry.MapOffset()) : kOverworldMapNumber,
                        m_proj->GetRomByte(m_entry.xOffset), m_proj->GetRomByte(m_entry.YOffset())};
    // The history object only refers to the project's fields, so a temporary is enough and the
    // position survives it.
    CoordHistory(*m_proj).Followup(from, to);
    GoToHistory();
}

void CCoords::Back()
{
    // The ring steps without checking for its oldest entry; the enabled state set by
    // UpdateHistoryButtons is what keeps the user within the entries held.
    CoordHistory(*m_proj).Back();
    GoToHistory();
}

void CCoords::Forward()
{
    CoordHistory(*m_proj).Forward();
    GoToHistory();
}

void CCoords::GoToHistory()
{
    UpdateHistoryButtons();
    const CoordPlace place = CoordHistory(*m_proj).Current();
    if (ICoordMap* owner = Owner())
        owner->GoToCoordinate(place.map, place.x, place.y);
}

void CCoords::UpdateHistoryButtons()
{
    const CoordHistory history(*m_proj);
    Get<Gui::Button>(IDC_FOLLOWUP_FORWARD).Enable(history.CanGoForward());
    Get<Gui::Button>(IDC_FOLLOWUP_BACK).Enable(history.CanGoBack());
}

void CCoords::OnCancel()
{
    // The window is hidden, not destroyed, so its teleport is still selected when it is shown
    // again.
    ShowWindow(SW_HIDE);
    if (ICoordMap* owner = Owner())
        owner->SubwindowClosed(m_windowNumber);
}
