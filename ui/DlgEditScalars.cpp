/*
 * Edits the values of a project's values file, one section per value, in a list of groups and a
 * table. LoadEntries reads the names and groups into m_entries and fills the group list;
 * FillValueList shows one group, reading its texts from the file again. The in-place editors
 * change only the table cell, so StoreValues must write the rows back before FillValueList
 * replaces them. An m_currentGroup of -1 says that no rows are waiting to be stored. OnSave stores
 * the rows and then calls saveCallback.
 */
#include "ui/DlgEditScalars.h"

#include "ui/DlgEditIniValue.h"
#include "ui/InplaceArrayEdit.h"
#include "ui/ValueValidators.h"
#include "ui/inplace_popup.h"
#include "ui/ui_helpers.h"

#include "core/error_lines.h"
#include "core/string_functions.h"
#include "core/type_support.h"
#include "core/value_validation.h"
#include "platform/os/IniFile.h"
#include "platform/ui/button.h"
#include "platform/ui/list_box.h"
#include "platform/ui/list_view.h"
#include "platform/ui/prompts.h"
#include "platform/ui/style_names.h"
#include "platform/ui/sys_colours.h"
#include "platform/ui/wait_cursor.h"
#include "project/VarnholdProject.h"
#include "res/resource_subeditors.h"
#include "res/resource_utils.h"

#include <QAbstractScrollArea>
#include <QDialog>

#include <algorithm>
#include <cstdlib>
#include <stdexcept>
#include <unordered_set>

namespace {

// The numbers are the column positions, so they must match the order of the widths and headings in
// InitColumns.
enum Column { kNumber = 0, kName, kType, kValue, kLabels, kDescription };

constexpr const char* kReservedLists = "RESERVED_LISTS";

// Ignores case, so "Gold" and "GOLD" are the same name.
bool SameName(const std::string& a, const std::string& b)
{
    return Strings::ToLower(a) == Strings::ToLower(b);
}

void ErrorBox(const std::string& text, QWidget* parent)
{
    Gui::Prompts::MessageBox(text, MB_OK | MB_ICONERROR, {}, parent);
}

} // namespace

CDlgEditScalars::CDlgEditScalars(QWidget* parent, int helpId, const Gui::ResourceInstance* resources)
    : CFFBaseDlg(IDD_SCALARS, parent, helpId, resources), m_checkPopup(IDD_INLINEBOOL)
{
    On(IDC_SCALARS_LIST_GROUPS, LBN_SELCHANGE, [this] { ShowSelectedGroup(); });
    On(IDC_SCALARS_LISTELEMENTS, NM_CLICK, [this] { OnListClick(); });
    On(IDC_SCALARS_BUTTON_ADD, BN_CLICKED, [this] { OnAdd(); });
    On(IDC_SCALARS_BUTTON_DEL, BN_CLICKED, [this] { OnRemove(); });
    On(IDC_SCALARS_BUTTON_REVERT, BN_CLICKED, [this] { OnRevert(); });
    On(IDC_SCALARS_BUTTON_SAVE, BN_CLICKED, [this] { OnSave(); });
}

Gui::ListBox CDlgEditScalars::Groups()
{
    return Get<Gui::ListBox>(IDC_SCALARS_LIST_GROUPS);
}
Gui::ListView CDlgEditScalars::Values()
{
    return Get<Gui::ListView>(IDC_SCALARS_LISTELEMENTS);
}
const std::string& CDlgEditScalars::ValuesPath() const
{
    return project->ValuesPath;
}

bool CDlgEditScalars::OnInitDialog()
{
    CFFBaseDlg::OnInitDialog();
    // Checked before anything asks for ValuesPath, which reads through the project pointer. The
    // message is already shown here, so AbortInit gets an empty text.
    if (!project) {
        ErrorBox("A project must be provided to the Scalars dialog in order to edit scalar values.", Window());
        return AbortInit({});
    }
    // Without a callback there is nothing to save through, so OK and Save disappear. The
    // default-button style moves to Cancel, so that the default button is one the user can see.
    if (!saveCallback) {
        SetWindowText(GetWindowText() + " (Read-only)");
        Gui::Control done = Get<Gui::Control>(IDOK);
        done.ShowWindow(SW_HIDE);
        done.Enable(false);
        done.ModifyStyle(Gui::BS_DEFPUSHBUTTON, 0);
        Get<Gui::Control>(IDC_SCALARS_BUTTON_SAVE).ShowWindow(SW_HIDE);
        Get<Gui::Control>(IDCANCEL).ModifyStyle(0, Gui::BS_DEFPUSHBUTTON);
        Get<Gui::Control>(IDC_SCALARS_BUTTON_LINKIMPORT).ShowWindow(SW_HIDE);
    }
    Window()->resize(960, 480);
    Ui::CenterOnParent(Window());
    // Each popup is made once over the table and used again for every cell. The columns must exist
    // before LoadEntries, which fills rows by column number.
    m_textPopup.CreateOver(Values().Widget());
    m_checkPopup.CreateOver(Values().Widget());
    InitColumns();
    LoadEntries();
    return true;
}

void CDlgEditScalars::InitColumns()
{
    Gui::ListView list = Values();
    Ui::RedrawGuard redraw(list.Widget());
    list.SetExtendedStyle(list.GetExtendedStyle() | LVS_EX_GRIDLINES | LVS_EX_FULLROWSELECT);
    // Rows and columns are cleared first, so the set-up doesn't add to columns already there.
    // Column 0 is deleted repeatedly because the others move down.
    list.DeleteAllItems();
    while (list.GetColumnCount() > 0)
        list.DeleteColumn(0);
    // Without labels the column stays, with width 0, so the column numbers hold in both cases.
    // Name grows by 80 and Description by 96 in its place.
    const int withLabels[] = {32, 128, 40, 192, 192, 288};
    const int withoutLabels[] = {32, 208, 40, 192, 0, 384};
    const char* headings[] = {"#", "Name", "Type", "Value", "Labels", "Description"};
    for (int c = 0; c < 6; ++c)
        list.InsertColumn(c, headings[c], labels ? withLabels[c] : withoutLabels[c]);
}

// Each key of the reserved-lists section is itself the name of a section, whose "value" is an
// array text of names. A list with no value adds nothing, and a name found in several lists is
// kept once.
std::set<std::string> CDlgEditScalars::ReadRefList(const IniFile& file) const
{
    std::set<std::string> names;
    for (const std::string& list : file.KeyNames(kReservedLists))
        for (std::string& name : Types::mfcstrvec(file.Read(list, "value", "")))
            names.insert(std::move(name));
    return names;
}

void CDlgEditScalars::LoadEntries()
{
    Ui::RedrawGuard redraw(Window());
    m_entries.clear();
    const IniFile file = IniFile::Load(ValuesPath());
    const std::set<std::string> reserved = ReadRefList(file);
    for (const std::string& name : file.SectionNames()) {
        // The lists of reserved names are bookkeeping, not a value.
        if (SameName(name, kReservedLists) || file.Read(name, "refonly", "") == "true")
            continue;
        // A value is reserved when one of the lists names it or when its own section says so;
        // either is enough.
        m_entries.push_back({name, file.Read(name, "group", ""),
                             reserved.count(name) > 0 || file.Read(name, "reserved", "") == "true"});
    }

    // The groups in the order of their first value; a set keeps it one pass over thousands.
    std::vector<std::string> distinct;
    // The insert succeeds only for a group not seen yet, so the groups B, A, B give B, A.
    std::unordered_set<std::string> seen;
    for (const ScalarEntry& e : m_entries)
        if (seen.insert(e.group).second)
            distinct.push_back(e.group);
    auto inFilter = [this](const std::string& g) {
        return std::find(groupFilter.begin(), groupFilter.end(), g) != groupFilter.end();
    };
    std::vector<std::string> groups;
    // An empty filter shows "All" and then every group. One group without exclude hides the group
    // list. With exclude, the groups outside the filter come first and "All" last. A longer filter
    // shows just its own groups, in the file's order and not the filter's, with no "All".
    if (groupFilter.empty()) {
        groups.push_back("All");
        groups.insert(groups.end(), distinct.begin(), distinct.end());
    } else if (groupFilter.size() == 1 && !exclude) {
        // One group only: no group list, the values list takes its room.
        Gui::ListBox list = Groups();
        // The list is filled and selected even though it gets hidden, because FillValueList takes
        // the group from its selection.
        list.ResetContent();
        list.AddString(groupFilter[0].empty() ? std::string(kUngrouped) : groupFilter[0]);
        list.SetCurSel(0);
        list.ShowWindow(SW_HIDE);
        m_singleGroup = true;
        WidenValuesList();
        SetWindowText(GetWindowText() + " for group " + groupFilter[0]);
        FillValueList();
    } else if (exclude) {
        for (const std::string& g : distinct)
            if (!inFilter(g))
                groups.push_back(g);
        groups.push_back("All");
    } else {
        for (const std::string& g : distinct)
            if (inFilter(g))
                groups.push_back(g);
    }
    // The case of a single group has filled both lists already.
    if (!(groupFilter.size() == 1 && !exclude))
        FillGroupList(groups);
    Gui::ListView values = Values();
    // Done after the rows are in, so the width fits the type names as well as the heading.
    values.SetColumnWidth(kType, LVSCW_AUTOSIZE_USEHEADER);
}

void CDlgEditScalars::WidenValuesList()
{
    const QRect groups = Groups().WindowRect();
    Gui::ListView values = Values();
    QRect r = values.WindowRect();
    // Only the left edge moves, and the right edge stays: a table from 200 to 900 beside a group
    // list starting at 10 becomes 10 to 900. Doing it again changes nothing.
    r.setLeft(groups.left());
    values.MoveWindow(r);
}

void CDlgEditScalars::OnSize(int cx, int cy)
{
    CFFBaseDlg::OnSize(cx, cy);
    // Repeated after the base class has handled the new size, so that the widened position is the
    // one that stays.
    if (m_singleGroup)
        WidenValuesList();
}

void CDlgEditScalars::FillGroupList(const std::vector<std::string>& groups)
{
    Gui::ListBox list = Groups();
    Ui::RedrawGuard redraw(list.Widget());
    list.ResetContent();
    for (const std::string& g : groups) {
        // This group gets no entry of its own, but its values still show under "All".
        if (SameName(g, "VERSION"))
            continue;
        list.AddString(g.empty() ? std::string(kUngrouped) : g);
    }
    if (list.GetCount() >= 1) {
        list.SetCurSel(0);
        Gui::WaitCursor wait;
        // The table still holds the earlier group's rows here. StoreValues goes by the names in
        // the rows, so the new selection doesn't disturb it.
        if (m_currentGroup != -1)
            StoreValues();
        FillValueList();
        list.SetFocus();
    }
    // With no choice of group to make, the focus moves on to the table and its first row.
    if (list.GetCount() <= 1) {
        Gui::ListView values = Values();
        values.SetFocus();
        values.SetSelectionMark(0);
        values.SetItemState(0, LVIS_SELECTED, LVIS_SELECTED);
    }
}

// Gives the name as the list shows it, so values without a group give kUngrouped. An empty result
// means that no group is on display.
std::string CDlgEditScalars::CurrentGroupName()
{
    if (m_currentGroup < 0)
        return {};
    return Groups().GetText(m_currentGroup);
}

void CDlgEditScalars::FillValueList()
{
    // Remembers which group the rows belong to; later calls use this and not the list's selection,
    // which may have moved on.
    m_currentGroup = Groups().GetCurSel();
    std::string g = CurrentGroupName();
    const bool all = g == "All";
    if (g == kUngrouped)
        g.clear();
    Gui::ListView list = Values();
    Ui::RedrawGuard redraw(list.Widget());
    list.DeleteAllItems();
    const IniFile file = IniFile::Load(ValuesPath());
    const std::uint32_t hot = Gui::GetSysColor(COLOR_HOTLIGHT);
    const std::uint32_t back = Gui::GetSysColor(COLOR_HIGHLIGHTTEXT);
    for (const ScalarEntry& e : m_entries) {
        if (!all && e.group != g)
            continue;
        const int row = list.InsertItem(list.GetItemCount(), std::to_string(list.GetItemCount() + 1));
        // OnRemove reads this mark again to refuse deleting a reserved value.
        list.SetItemData(row, e.reserved ? 1 : 0);
        list.SetItemText(row, kName, e.name);
        list.SetItemText(row, kValue, file.Read(e.name, "value", ""));
        list.SetItemText(row, kType, file.Read(e.name, "type", ""));
        if (labels)
            list.SetItemText(row, kLabels, file.Read(e.name, "label", ""));
        list.SetItemText(row, kDescription, file.Read(e.name, "desc", ""));
        if (e.reserved)
            list.SetItemColours(row, hot, back);
    }
}

// Writes the table's labels (when shown), values and descriptions back to the file. Type and group
// are never written, as the table can't change them. A text that can't be set throws before Save
// is reached; Save runs once, after all the rows.
void CDlgEditScalars::StoreValues()
{
    Ui::RedrawGuard redraw(Groups().Widget());
    Gui::ListView list = Values();
    IniFile file = IniFile::Load(ValuesPath());
    auto write = [&file](const std::string& section, const char* key, const std::string& text) {
        // An unchanged text is left as it is stored (quotes included); a missing key that stays
        // empty is not added.
        if (file.Read(section, key, "") == text)
            return;
        if (IniStatus status = file.SetValue(section, key, text); !status)
            throw std::runtime_error("Can't store '" + section + "': " + status.message);
    };
    for (int row = 0; row < list.GetItemCount(); ++row) {
        const std::string name = list.GetItemText(row, kName);
        if (labels)
            write(name, "label", list.GetItemText(row, kLabels));
        write(name, "value", list.GetItemText(row, kValue));
        write(name, "desc", list.GetItemText(row, kDescription));
    }
    if (IniStatus status = file.Save(); !status)
        throw std::runtime_error("Can't store the values: " + status.message);
}

void CDlgEditScalars::ShowSelectedGroup()
{
    // The order matters: FillValueList empties the table and reads from the file, so edits not
    // stored by then would be lost.
    Gui::WaitCursor wait;
    if (m_currentGroup != -1)
        StoreValues();
    FillValueList();
}

void CDlgEditScalars::OnListClick()
{
    const Gui::NotifyInfo& n = CurrentNotify();
    Gui::ListView list = Values();
    // A click beside the rows has no valid item and opens nothing.
    if (n.item < 0 || n.item >= list.GetItemCount())
        return;
    // Number, name and type can't be edited in place. Reserved values can, since their mark only
    // blocks removal.
    switch (n.subItem) {
    case kValue: BeginValueEdit(list.GetItemText(n.item, kType), n.item, kValue); break;
    case kLabels:
    case kDescription: BeginTextEdit(n.item, n.subItem, [](const std::string& s) { return s; }); break;
    default: break;
    }
}

void CDlgEditScalars::BeginValueEdit(const std::string& type, int row, int column)
{
    // The order of the tests matters: rgb has a byte width of its own, which BeginColorEdit uses,
    // so it must be caught before the general number editor.
    if (type == Types::strvec_tag || type == Types::bytevec_tag || type == Types::boolvec_tag)
        BeginArrayEdit(type, row, column);
    else if (type == "rgb")
        BeginColorEdit(row, column);
    else if (type == "str")
        BeginTextEdit(row, column, [](const std::string& s) { return s; });
    else if (type == "bool")
        BeginCheckEdit(row, column);
    else if (Types::has_byte_width(type))
        BeginIntEdit(type, row, column, Types::byte_width(type));
    else
        ErrorBox("No editor was found for the type '" + type + "'.", Window());
}

// With clip, the right edge stops at the visible part of the table: a cell ending at 960 in a
// viewport 700 wide ends at 699, so the editor isn't wider than what can be seen. Scrolled cells
// keep their left edge.
QRect CDlgEditScalars::CellOnScreen(int row, int column, bool clip)
{
    Gui::ListView list = Values();
    QRect cell = list.GetSubItemRect(row, column);
    if (clip)
        if (auto* area = qobject_cast<QAbstractScrollArea*>(list.Widget()))
            cell.setRight(std::min(cell.right(), area->viewport()->width() - 1));
    return InplacePopup::CellOnScreen(list.Widget(), cell);
}

void CDlgEditScalars::BeginTextEdit(int row, int column, Transform transform)
{
    // The commit stays empty until the popup has its new place and text, so nothing that happens
    // while it opens is written to the cell edited before.
    m_textPopup.m_commit = {};
    m_textPopup.BeginEdit(CellOnScreen(row, column, true), Values().GetItemText(row, column));
    // Runs when the popup hands over its text. The transform may refuse a text by throwing: the
    // cell then keeps its old text, the user sees the message, and false goes back to the popup.
    // Row and column are copied, so the commit still knows its cell later.
    m_textPopup.m_commit = [this, row, column, transform](const std::string& text) {
        const std::string where = "BeginTextEdit failed to save the text for item " + std::to_string(row) +
                                  " subitem " + std::to_string(column);
        try {
            Values().SetItemText(row, column, transform(text));
            return true;
        } catch (const std::exception& e) {
            TV_ERROR("CDlgEditScalars::BeginTextEdit", where + ": " + e.what());
            ErrorBox(e.what(), Window());
        } catch (...) {
            TV_ERROR("CDlgEditScalars::BeginTextEdit", where);
            ErrorBox("An unexpected exception prevented the inplace edit.", Window());
        }
        return false;
    };
}

void CDlgEditScalars::BeginCheckEdit(int row, int column)
{
    m_checkPopup.m_commit = {};
    // Only the exact text "true" ticks the box; an empty cell or any other text opens it unticked.
    // The cell isn't clipped, unlike that of a text edit.
    m_checkPopup.BeginEdit(CellOnScreen(row, column, false), "", Values().GetItemText(row, column) == "true");
    m_checkPopup.m_commit = [this, row, column](bool checked) {
        try {
            Values().SetItemText(row, column, checked ? "true" : "false");
            return true;
        } catch (const std::exception& e) {
            TV_ERROR("CDlgEditScalars::BeginCheckEdit", "BeginCheckEdit failed to save the text for item " +
                                                            std::to_string(row) + " subitem " + std::to_string(column) +
                                                            ": " + e.what());
            ErrorBox(std::string("An unexpected exception prevented the inplace check edit.\n") + e.what(), Window());
        }
        return false;
    };
}

void CDlgEditScalars::BeginIntEdit(const std::string& type, int row, int column, int width)
{
    using Validate = pair_result<std::string> (*)(std::string, int, std::string, Types::edit_converter);
    // The type's family picks the validator: addresses first, then decimal, then hex. A type with
    // a byte width but no family gets the message below and no editor.
    Validate validate = nullptr;
    if (Types::addr_types().count(type))
        validate = Types::validate_addr_edit;
    else if (Types::dec_types().count(type))
        validate = Types::validate_dec_edit;
    else if (Types::hex_types().count(type))
        validate = Types::validate_hex_edit;
    if (!validate) {
        ErrorBox("No editor was found for the type '" + type + "'.", Window());
        return;
    }
    const Types::edit_converter convert = Types::value_edit_converter(type, upperHex);
    // A refused number is thrown as an exception, so the commit in BeginTextEdit shows the
    // validator's message and leaves the cell alone. An accepted one goes into the cell in the
    // validator's form, not as typed.
    BeginTextEdit(row, column, [type, width, validate, convert](const std::string& text) {
        const pair_result<std::string> result = validate(type, width, text, convert);
        if (!result.success)
            throw std::invalid_argument(result.value);
        return result.value;
    });
}

void CDlgEditScalars::BeginArrayEdit(const std::string& type, int row, int column)
{
    Gui::ListView list = Values();
    CInplaceArrayEdit editor(Window());
    // An empty cell opens on an empty array.
    editor.m_arrayText = list.GetItemText(row, column);
    // The text a newly added element starts with, chosen to suit the element type: a string, a
    // byte or a bool.
    editor.m_newElement = type == Types::strvec_tag ? "NewItem" : type == Types::bytevec_tag ? "0x00" : "false";
    editor.m_type = type;
    editor.m_title = "Edit " + list.GetItemText(row, kName);
    editor.m_upperHex = upperHex;
    // The editor works on its own copy of the text, so leaving it without OK changes nothing in
    // the table.
    if (editor.DoModal() != IDOK)
        return;
    // The whole array is checked again after OK. If the check fails, the edited text is dropped
    // and the cell keeps what it had.
    const pair_result<std::string> checked = ValidateArrayValue(type, editor.m_arrayText);
    if (!checked.success) {
        ErrorBox(checked.value, Window());
        return;
    }
    Values().SetItemText(row, column, checked.value);
}

void CDlgEditScalars::BeginColorEdit(int row, int column)
{
    const std::string text = Values().GetItemText(row, column);
    // Reads hex with or without a 0x prefix, so "FF" and "0xFF" both give 255; an empty or
    // unreadable text gives 0.
    const auto initial = static_cast<std::uint32_t>(std::strtoul(text.c_str(), nullptr, 16));
    const Gui::ColourAnswer answer = Gui::Prompts::Colour({initial}, Window());
    if (answer.result == IDOK)
        Values().SetItemText(row, column, FormatHex(static_cast<int>(answer.colour), Types::byte_width("rgb")));
}

std::string CDlgEditScalars::FormatHex(int value, int width) const
{
    // Width counts bytes and each byte takes two hex digits, so a width of 3 asks for 6 digits.
    return Types::normalize_hex(Types::int_to_hex(value, 2 * width), upperHex);
}

std::string CDlgEditScalars::FormatAddr(int value, int width) const
{
    return Types::normalize_addr(Types::int_to_addr(value, 2 * width), upperHex);
}

void CDlgEditScalars::OnAdd()
{
    const std::string shown = CurrentGroupName();
    // "All" is no group: a value added while every value is on display gets the group typed.
    const bool all = shown == "All";
    CDlgEditIniValue entry;
    entry.labelText = "Fill in details for the new value";
    // A group on display is passed on and locked, so the new value lands among the rows shown.
    // Under "All" the field starts empty and open.
    entry.group = all ? std::string() : shown;
    entry.lockFlags = all ? 0 : CDlgEditIniValue::LockGroup;
    entry.upperHex = upperHex;
    if (entry.DoModal() != IDOK)
        return;
    const std::string key = entry.keyName;
    IniFile file = IniFile::Load(ValuesPath());
    // Sections compare as the file compares them, hidden (refonly) values included.
    for (const std::string& section : file.SectionNames()) {
        if (!SameName(section, key))
            continue;
        // The message names the group because the existing value may not be among the rows on
        // display.
        const std::string group = file.Read(section, "group", "");
        ErrorBox("The node " + key + " can't be added, it aleady exists in group '" +
                     (group.empty() ? std::string(kUngrouped) : group) + "'",
                 Window());
        return;
    }
    const std::string group = entry.group == kUngrouped ? std::string() : entry.group;
    // FillValueList takes this name to mean every value, so a real group called "All" could never
    // be shown alone.
    if (group == "All") {
        ErrorBox("The group 'All' lists every value; choose another group for " + key + ".", Window());
        return;
    }
    // Label and description are not written; they join the section once the user fills them in and
    // the rows are stored.
    for (const auto& [k, v] :
         {std::pair<const char*, std::string>{"value", entry.valueText}, {"group", group}, {"type", entry.typeName}})
        if (IniStatus status = file.SetValue(key, k, v); !status)
            throw std::runtime_error("Can't add '" + key + "': " + status.message);
    // Saved before the table is stored and filled below, because both of those load the file from
    // disk and must find the new section there.
    if (IniStatus status = file.Save(); !status)
        throw std::runtime_error("Can't add '" + key + "': " + status.message);
    // Added at the end, which makes it the last row of the refilled table; the selection below
    // relies on that.
    m_entries.push_back({key, group, false});
    {
        Gui::WaitCursor wait;
        if (m_currentGroup != -1)
            StoreValues();
        FillValueList();
    }
    Gui::ListView list = Values();
    list.SetFocus();
    const int last = list.GetItemCount() - 1;
    if (last >= 0) {
        list.SetSelectionMark(last);
        list.SetItemState(last, LVIS_SELECTED, LVIS_SELECTED);
        list.EnsureVisible(last);
    }
}

void CDlgEditScalars::OnRemove()
{
    const std::string g = CurrentGroupName();
    if (g.empty())
        return;
    Gui::ListView list = Values();
    const int mark = list.GetSelectionMark();
    if (mark < 0 || mark >= list.GetItemCount()) {
        ErrorBox("Please select a value from the list to the right.", Window());
        return;
    }
    const std::string name = list.GetItemText(mark, kName);
    // The 1 was set by FillValueList for a reserved value.
    if (list.GetItemData(mark) == 1) {
        Gui::Prompts::MessageBox("Can't delete reserved value '" + name + "'.", MB_OK, {}, Window());
        return;
    }
    if (Gui::Prompts::MessageBox("Remove the value " + name + " from group " + g + "?", MB_OKCANCEL | MB_ICONQUESTION,
                                 {}, Window()) != IDOK)
        return;
    // The row must leave the table before ShowSelectedGroup runs, as that stores every row still
    // there and would write the deleted section back.
    list.DeleteItem(mark);
    IniFile file = IniFile::Load(ValuesPath());
    // Save runs only when the section was deleted, and status holds whichever step failed, so the
    // message fits.
    if (IniStatus status = file.DeleteSection(name); !status || !(status = file.Save()))
        throw std::runtime_error("Can't remove '" + name + "': " + status.message);
    // Without this, FillValueList would list the removed name again with empty texts.
    m_entries.erase(
        std::remove_if(m_entries.begin(), m_entries.end(), [&name](const ScalarEntry& e) { return e.name == name; }),
        m_entries.end());
    ShowSelectedGroup();
}

void CDlgEditScalars::OnRevert()
{
    if (Gui::Prompts::MessageBox("Do you really want to revert all values to their initial states?\nYou will lose all "
                                 "customizations you've made to them.",
                                 MB_OKCANCEL | MB_ICONQUESTION, {}, Window()) != IDOK)
        return;
    // A reported failure leaves the dialog open with its rows as they were, while an exception
    // closes it with IDABORT.
    try {
        const pair_result<std::string> result = project->RevertValues();
        if (!result.success) {
            ErrorBox("The attempt to revert the project values failed:\n" + result.value, Window());
            return;
        }
    } catch (const std::exception& e) {
        Gui::Prompts::MessageBox(e.what(), MB_OK, {}, Window());
        EndDialog(IDABORT);
        return;
    }
    // The rows on display are not stored over the reverted file.
    m_currentGroup = -1;
    Groups().SetCurSel(-1);
    // Builds the groups and rows anew from the reverted file; with m_currentGroup at -1,
    // FillGroupList skips its storing step.
    LoadEntries();
}

bool CDlgEditScalars::OnSave()
{
    if (!saveCallback)
        return false;
    // The rows go into the values file first, so the callback finds the latest edits there.
    if (m_currentGroup != -1)
        StoreValues();
    if (!saveCallback()) {
        ErrorBox("Unable to save the changes.", Window());
        return false;
    }
    return true;
}

void CDlgEditScalars::OnOK()
{
    // Without a callback OK just closes and stores nothing. With one, a failed save keeps the
    // dialog open so the user can try again.
    if (!saveCallback || OnSave())
        EndDialog(IDOK);
}
