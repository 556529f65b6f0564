/*
 * Turns an array text into list rows, lets the user change them, and builds the text again on OK.
 * Elements splits the text by m_type when the dialog opens, and from then on the list holds the
 * only working copy. Editing goes through a popup whose callback writes back to the cell, for text
 * by way of CommitText. OnOK reads the rows and replaces m_arrayText only when the conversion
 * succeeds, so the owner must set m_type and m_arrayText before the dialog starts.
 */
#include "ui/InplaceArrayEdit.h"

#include "core/type_support.h"
#include "core/value_validation.h"
#include "platform/ui/prompts.h"
#include "platform/ui/win_codes.h"
#include "res/resource_subeditors.h"
#include "res/resource_utils.h"
#include "res/shared_resids.h"
#include "ui/inplace_popup.h"
#include "ui/ui_helpers.h"

#include <QWidget>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <vector>

namespace {

constexpr int kValue = 1;

// Takes each character as unsigned char because std::isspace is undefined for negative values,
// which plain char can give for non-ASCII bytes.
bool HoldsBlank(const std::string& s)
{
    return std::any_of(s.begin(), s.end(), [](unsigned char c) { return std::isspace(c) != 0; });
}

// Gives each element the form its cell shows: strings as they are, flags as "true" or "false", the
// byte 10 as "0x0A". OnOK relies on these forms when it reads the cells back. An unknown type
// throws, which OnInitDialog turns into an aborted start.
std::vector<std::string> Elements(const std::string& type, const std::string& text)
{
    std::vector<std::string> out;
    if (type == Types::strvec_tag) {
        out = Types::mfcstrvec(text);
    } else if (type == Types::boolvec_tag) {
        for (bool b : Types::boolvec(text))
            out.push_back(b ? "true" : "false");
    } else if (type == Types::bytevec_tag) {
        for (std::uint8_t b : Types::bytevec(text)) {
            char buf[8];
            std::snprintf(buf, sizeof buf, "0x%02X", b);
            out.push_back(buf);
        }
    } else {
        throw std::invalid_argument("unknown array type '" + type + "'");
    }
    return out;
}

} // namespace

CInplaceArrayEdit::CInplaceArrayEdit(QWidget* parent)
    : Gui::Dialog(IDD_INPLACEARRAYEDIT, parent), m_check(IDD_INLINEBOOL)
{
    On(IDC_BUTTON3, BN_CLICKED, [this] { OnAppend(); });
    On(IDC_BUTTON1, BN_CLICKED, [this] { OnInsert(); });
    On(IDC_BUTTON2, BN_CLICKED, [this] { OnDelete(); });
    // A double click that hits no row reports item -1 and must not open an editor.
    On(IDC_LIST1, NM_DBLCLK, [this] {
        if (CurrentNotify().item != -1)
            EditElement(CurrentNotify().item);
    });
}

Gui::ListView CInplaceArrayEdit::List()
{
    return Get<Gui::ListView>(IDC_LIST1);
}

// Parses the text before touching any control, so a malformed array or unknown type ends the
// dialog with a message and no half-filled list.
bool CInplaceArrayEdit::OnInitDialog()
{
    Gui::Dialog::OnInitDialog();
    std::vector<std::string> elements;
    try {
        elements = Elements(m_type, m_arrayText);
    } catch (const std::exception& e) {
        return Ui::AbortInitDialog(*this, std::string("Error loading inplace array data:\n") + e.what());
    }
    if (!m_title.empty())
        SetWindowText(m_title);
    Gui::ListView list = List();
    if (Parent())
        list.Widget()->setFont(Parent()->font());
    list.SetExtendedStyle(LVS_EX_GRIDLINES | LVS_EX_FULLROWSELECT);
    list.InsertColumn(0, "Index", 40);
    list.InsertColumn(1, "Value", 80);
    {
        const Ui::RedrawGuard quiet(list.Widget());
        for (std::size_t i = 0; i < elements.size(); ++i) {
            const int row = list.InsertItem(static_cast<int>(i), std::to_string(i + 1));
            list.SetItemText(row, kValue, elements[i]);
        }
        // The widths are fitted after the rows are in, since autosizing measures the contents
        // present at that moment; 40 and 80 are only starting widths.
        for (int c = 0; c < list.GetColumnCount(); ++c)
            list.SetColumnWidth(c, LVSCW_AUTOSIZE_USEHEADER);
    }
    // The popups are made once here; EditElement only places and fills them, so it depends on this
    // step having run.
    m_combo.CreateOver(list.Widget());
    m_edit.CreateOver(list.Widget());
    m_check.CreateOver(list.Widget());
    return true;
}

// Answers whether the text was stored; a refused text leaves the cell with its old value. Strings
// need only be non-empty here, so one that the array format cannot hold is first noticed in OnOK.
bool CInplaceArrayEdit::CommitText(int row, const std::string& text)
{
    Gui::ListView list = List();
    if (text.empty()) {
        Gui::Prompts::MessageBox("Blank entries are not allowed.", MB_OK | MB_ICONERROR, {}, Window());
        return false;
    }
    if (m_type != Types::bytevec_tag) {
        list.SetItemText(row, kValue, text);
        return true;
    }
    const bool upper = m_upperHex;
    // The second half of the result has two meanings: the normalized text to store when the first
    // half is true, and the message to show when it is false.
    const auto result = Types::validate_hex_edit(
        "byte", 1, text, [upper](int value) { return Types::normalize_hex(Types::int_to_hex(value, 2), upper); });
    if (result.first)
        list.SetItemText(row, kValue, result.second);
    else
        Gui::Prompts::MessageBox(result.second, MB_OK, {}, Window());
    return result.first;
}

// The commit callback is replaced for each edit because it captures the row. It holds the index,
// not the element, so it writes to whichever row has that index when the popup commits.
void CInplaceArrayEdit::EditElement(int row)
{
    Gui::ListView list = List();
    const QRect cell = InplacePopup::CellOnScreen(list.Widget(), list.GetSubItemRect(row, kValue));
    if (m_type == Types::boolvec_tag) {
        m_check.m_commit = [this, row](bool checked) {
            List().SetItemText(row, kValue, checked ? "true" : "false");
            return true;
        };
        // The empty caption makes the box show its own state as text; a cell that reads anything
        // but exactly "true" starts unchecked.
        m_check.BeginEdit(cell, "", list.GetItemText(row, kValue) == "true");
        return;
    }
    m_edit.m_commit = [this, row](const std::string& text) { return CommitText(row, text); };
    m_edit.BeginEdit(cell, list.GetItemText(row, kValue));
}

// Leaves the given row as the only selected one. It also moves the focus and the selection mark
// there, and OnInsert takes its position from that mark.
void CInplaceArrayEdit::Select(int row)
{
    Gui::ListView list = List();
    // The mask names only LVIS_SELECTED, so this loop changes no focus state; the focus is set
    // separately below.
    for (int i = 0; i < list.GetItemCount(); ++i)
        list.SetItemState(i, i == row ? LVIS_SELECTED | LVIS_FOCUSED : 0, LVIS_SELECTED);
    list.SetItemState(row, LVIS_FOCUSED, LVIS_FOCUSED);
    list.SetSelectionMark(row);
}

void CInplaceArrayEdit::InsertElement(int position)
{
    Gui::ListView list = List();
    // The index text is provisional: it is zero-based, while the column counts from 1, and the
    // rows below have moved down. The renumbering from this row on settles both.
    const int row = list.InsertItem(position, std::to_string(position));
    // The new-element text goes in without CommitText, so an empty one stays in the cell if the
    // edit is cancelled or refused; OnOK skips such rows.
    list.SetItemText(row, kValue, m_newElement);
    {
        const Ui::RedrawGuard quiet(list.Widget());
        Ui::RenumberListCtrl(list, row);
        Select(row);
        list.SetFocus();
    }
    // The edit comes last: the list taking the focus would end it at once.
    EditElement(row);
}

void CInplaceArrayEdit::OnAppend()
{
    InsertElement(List().GetItemCount());
}

void CInplaceArrayEdit::OnInsert()
{
    Gui::ListView list = List();
    const int mark = list.GetSelectionMark();
    // The new row goes before the marked one: with three rows and mark 1, it becomes row 1 and the
    // old row 1 becomes row 2. With no mark, or one past the end, it is appended.
    InsertElement(mark < 0 || mark > list.GetItemCount() ? list.GetItemCount() : mark);
}

void CInplaceArrayEdit::OnDelete()
{
    Gui::ListView list = List();
    std::vector<int> selected;
    for (int i = list.GetNextSelectedItem(-1); i != -1; i = list.GetNextSelectedItem(i))
        selected.push_back(i);
    if (selected.empty()) {
        Gui::Prompts::MessageBox("Please select an item to remove.", MB_OK | MB_ICONWARNING, {}, Window());
        return;
    }
    const Ui::RedrawGuard quiet(list.Widget());
    // Deletes from the bottom up so that the remaining indices stay valid. With rows 1 and 3
    // selected, deleting row 1 first would turn row 3 into row 2.
    for (auto it = selected.rbegin(); it != selected.rend(); ++it)
        list.DeleteItem(*it);
    const int lowest = selected.front();
    Ui::RenumberListCtrl(list, lowest);
    // Selects the row that moved up into the lowest gap, or the new last row: deleting rows 3 and
    // 4 of five leaves three, so min(3, 2) selects row 2.
    if (list.GetItemCount() > 0)
        Select(std::min(lowest, list.GetItemCount() - 1));
    list.SetFocus();
}

void CInplaceArrayEdit::OnOK()
{
    Gui::ListView list = List();
    std::vector<std::string> texts;
    // Grows in step with texts, because skipped blank rows make an element's position in texts
    // differ from its row in the list.
    std::vector<int> rows; // the row of each text kept
    unsigned long blanks = 0;
    for (int i = 0; i < list.GetItemCount(); ++i) {
        std::string t = list.GetItemText(i, kValue);
        if (t.empty()) {
            ++blanks;
            continue;
        }
        texts.push_back(std::move(t));
        rows.push_back(i);
    }
    if (blanks) {
        char buf[64];
        std::snprintf(buf, sizeof buf, "Removed %lu blank entries.", blanks);
        Gui::Prompts::MessageBox(buf, MB_OK | MB_ICONINFORMATION, {}, Window());
    }
    try {
        std::string built;
        if (m_type == Types::strvec_tag) {
            built = Types::mfcstrvec(texts);
        } else if (m_type == Types::boolvec_tag) {
            std::vector<bool> flags;
            for (const std::string& t : texts)
                flags.push_back(t == "true");
            built = Types::boolvec(flags);
        } else {
            std::vector<std::uint8_t> bytes;
            // Base 16 accepts the "0x" prefix, so "0x0A" gives 10; the mask keeps the low eight
            // bits.
            for (const std::string& t : texts)
                bytes.push_back(static_cast<std::uint8_t>(std::strtoul(t.c_str(), nullptr, 16) & 0xFFu));
            built = Types::bytevec(bytes);
        }
        // Assigned only after the whole conversion, so an exception leaves the previous array text
        // in place.
        m_arrayText = built;
    } catch (const std::exception& e) {
        // What the user typed stays: the dialog remains open on the element that cannot be stored.
        std::string message = std::string("Unable to save the array:\n") + e.what();
        // The exception does not say which element failed, so the first text with white space is
        // taken as the one to show. Without such a text, only the message appears.
        const auto bad = std::find_if(texts.begin(), texts.end(), HoldsBlank);
        if (bad != texts.end()) {
            // For the rows "a", blank and "b c", the bad text is number 1 in texts; rows[1] is 2,
            // and the message says Row 3.
            const int row = rows[static_cast<std::size_t>(bad - texts.begin())];
            message += "\nRow " + std::to_string(row + 1) + ": " + *bad;
            Select(row);
            list.EnsureVisible(row);
        }
        Gui::Prompts::MessageBox(message, MB_OK | MB_ICONERROR, {}, Window());
        return;
    }
    EndDialog(IDOK);
}
