/*
 * Edits the labels of a strings file one group at a time: picking a group first writes back the
 * changed rows of the previous one, then fills the list from the new group's section. A cell edit
 * changes only the list and records its row in m_edited; StoreValues later carries those rows to
 * the strings file, and OnSave then runs the save callback. m_currentGroup ties the steps
 * together: it is the index of the group whose rows the list holds, and -1 means there is nothing
 * to store.
 */
#include "ui/DlgEditStrings.h"

#include "ui/inplace_popup.h"
#include "ui/ui_helpers.h"

#include "core/error_lines.h"
#include "core/ini_functions.h"
#include "platform/os/IniFile.h"
#include "platform/ui/list_box.h"
#include "platform/ui/list_view.h"
#include "platform/ui/prompts.h"
#include "platform/ui/wait_cursor.h"
#include "project/VarnholdProject.h"
#include "project/label_count.h"
#include "res/resource_subeditors.h"
#include "res/shared_resids.h"

#include <QAbstractScrollArea>
#include <QDialog>

#include <algorithm>
#include <stdexcept>

namespace {
enum Column { kNumber = 0, kDescription = 1 };
constexpr int kHelpId = 112; // IDD_EDIT_LABELS
} // namespace

CDlgEditStrings::CDlgEditStrings(QWidget* parent, const Gui::ResourceInstance* resources)
    : CFFBaseDlg(IDD_STRINGS, parent, kHelpId, resources)
{
    On(IDC_LISTGROUPS, LBN_SELCHANGE, [this] { OnGroupChange(); });
    On(IDC_LISTELEMENTS, NM_CLICK, [this] { OnListClick(); });
    On(IDC_SAVE, BN_CLICKED, [this] { OnSave(); });
}

Gui::ListBox CDlgEditStrings::Groups()
{
    return Get<Gui::ListBox>(IDC_LISTGROUPS);
}
Gui::ListView CDlgEditStrings::Labels()
{
    return Get<Gui::ListView>(IDC_LISTELEMENTS);
}

bool CDlgEditStrings::OnInitDialog()
{
    CFFBaseDlg::OnInitDialog();
    if (!project)
        return AbortInit("A project must be provided to the Labels dialog in order to edit labels.");
    Window()->resize(960, 480);
    Ui::CenterOnParent(Window());
    m_edit.CreateOver(Labels().Widget());
    // Has to be read before the first group loads, because LoadValues overwrites this text and a
    // failed load puts it back.
    m_countTemplate = Get<Gui::Control>(IDC_STATIC1).GetText();

    Gui::ListView list = Labels();
    list.SetExtendedStyle(list.GetExtendedStyle() | LVS_EX_FULLROWSELECT | LVS_EX_GRIDLINES);
    list.DeleteAllItems();
    while (list.GetColumnCount() > 0)
        list.DeleteColumn(0);
    list.InsertColumn(kNumber, "#", 32);
    list.InsertColumn(kDescription, "Description", 576);

    Gui::ListBox groups = Groups();
    for (const std::string& name : Ini::GetSectionNames(project->StringsPath))
        groups.AddString(name);
    if (groups.GetCount() > 0) {
        groups.SetCurSel(0);
        // Called directly to load the first group; m_currentGroup is still -1 here, so nothing is
        // stored beforehand.
        OnGroupChange();
    }
    return true;
}

void CDlgEditStrings::LoadValues()
{
    const std::string group = Groups().GetText(m_currentGroup);
    Gui::ListView list = Labels();
    list.DeleteAllItems();
    // Row numbers in m_edited belong to the old list, so they go before any check below can throw.
    m_edited.clear();
    const std::string countName = Ini::ReadString(project->ProjectPath, "STRINGCOUNTS", group, "");
    if (countName.empty())
        ErrorLines::Throw<std::runtime_error>("CDlgEditStrings::LoadValues",
                                              "no count variable was specified for group " + group);
    // A missing value reads as 0 and so fails the same check as a zero or negative count.
    const int count = Ini::ReadDec(project->ValuesPath, countName, 0);
    if (count <= 0)
        ErrorLines::Throw<std::runtime_error>("CDlgEditStrings::LoadValues",
                                              "group '" + group + "' count variable '" + countName +
                                                  "' must be a positive value (not " + std::to_string(count) + ")");
    if (const std::string refusal = LabelCount::Refusal(*project, group, countName, count); !refusal.empty())
        ErrorLines::Throw<std::runtime_error>("CDlgEditStrings::LoadValues", refusal);
    Get<Gui::Control>(IDC_STATIC1).SetText("Count = " + std::to_string(count) + " (" + countName + ")");
    // One read of the group's section for all its labels.
    const IniFile strings = IniFile::LoadSection(project->StringsPath, group);
    for (int i = 0; i < count; ++i) {
        // The list numbers labels from 1 while the file's keys start at 0: a count of 3 shows 1,
        // 2, 3 for keys 0, 1, 2. The item data keeps the key for StoreValues.
        const int row = list.InsertItem(i, std::to_string(i + 1));
        list.SetItemText(row, kDescription, strings.Read(group, std::to_string(i), ""));
        list.SetItemData(row, i);
    }
}

void CDlgEditStrings::StoreValues()
{
    // Only the rows the user changed: a label the list cannot show as stored (a NUL byte, quotes
    // that keep its blanks) would lose its bytes if every row went back.
    if (m_edited.empty())
        return;
    const std::string group = Groups().GetText(m_currentGroup);
    Gui::ListView list = Labels();
    // The whole file is loaded, not just the section as in LoadValues, because Save writes this
    // object back and the other groups must stay in it.
    IniFile strings = IniFile::Load(project->StringsPath);
    for (const int row : m_edited) {
        const std::string key = std::to_string(static_cast<unsigned long>(list.GetItemData(row)));
        if (IniStatus status = strings.SetValue(group, key, list.GetItemText(row, kDescription)); !status)
            throw std::runtime_error("Can't store label " + key + " of group " + group + ": " + status.message);
    }
    if (IniStatus status = strings.Save(); !status)
        throw std::runtime_error("Can't store the labels of group " + group + ": " + status.message);
    // Reached only after a successful save; when a step above throws, the rows stay marked and a
    // later call tries them again.
    m_edited.clear();
}

void CDlgEditStrings::OnGroupChange()
{
    Gui::ListView list = Labels();
    Ui::RedrawGuard redraw(list.Widget());
    Gui::WaitCursor wait;
    const int next = Groups().GetCurSel();
    try {
        // Must run before m_currentGroup moves on: StoreValues takes the section name from it, and
        // the list still shows that group's rows.
        if (m_currentGroup != -1)
            StoreValues();
    } catch (const std::exception& e) {
        Gui::Prompts::MessageBox("Caught an exception while loading group " + std::to_string(next) + ":\n" + e.what() +
                                     ".",
                                 MB_OK, {}, Window());
        // The dialog ends without loading the new group, since that would clear the list and the
        // edits that could not be stored.
        EndDialog(IDABORT);
        return;
    }
    m_currentGroup = next;
    try {
        LoadValues();
    } catch (const std::exception& e) {
        // A section that is no label group (or has no usable count) shows nothing and is never
        // stored; the other groups stay reachable.
        Gui::Prompts::MessageBox("Caught an exception while loading group " + std::to_string(next) + ":\n" + e.what() +
                                     ".",
                                 MB_OK, {}, Window());
        // With -1, neither the next group change nor OnSave tries to store the emptied list.
        m_currentGroup = -1;
        list.DeleteAllItems();
        Get<Gui::Control>(IDC_STATIC1).SetText(m_countTemplate);
    }
}

void CDlgEditStrings::OnListClick()
{
    const Gui::NotifyInfo& n = CurrentNotify();
    if (n.item < 0 || n.item >= Labels().GetItemCount() || n.subItem != kDescription)
        return;
    BeginTextEdit(n.item, n.subItem);
}

void CDlgEditStrings::BeginTextEdit(int row, int column)
{
    Gui::ListView list = Labels();
    QRect cell = list.GetSubItemRect(row, column);
    // The description column can reach past the visible area, so the popup's right edge is capped
    // at the last visible pixel: in a viewport 500 wide, a cell ending at 607 is cut to 499.
    if (auto* area = qobject_cast<QAbstractScrollArea*>(list.Widget()))
        cell.setRight(std::min(cell.right(), area->viewport()->width() - 1));
    // Emptied first so that the handler of an earlier cell cannot run for its old row while
    // BeginEdit sets up the new one.
    m_edit.m_commit = {};
    m_edit.BeginEdit(InplacePopup::CellOnScreen(list.Widget(), cell), list.GetItemText(row, column));
    m_edit.m_commit = [this, row, column](const std::string& text) {
        // Text left as it was does not mark the row, so merely opening a cell never causes its
        // label to be rewritten.
        if (Labels().GetItemText(row, column) != text) {
            Labels().SetItemText(row, column, text);
            m_edited.insert(row);
        }
        return true;
    };
}

bool CDlgEditStrings::OnSave()
{
    if (m_currentGroup != -1)
        StoreValues();
    // The edits must already be in the strings file when the callback runs. A missing callback
    // counts as a failed save, and OnOK then keeps the dialog open.
    if (!saveCallback || !saveCallback()) {
        Gui::Prompts::MessageBox("Unable to save the changes.", MB_OK | MB_ICONERROR, {}, Window());
        return false;
    }
    return true;
}

void CDlgEditStrings::OnOK()
{
    if (OnSave())
        EndDialog(IDOK);
}
