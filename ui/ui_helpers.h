#pragma once
// Window helpers shared by the dialogs: aborting a start, reading controls, filling and
// searching combo and list boxes, check-box bit sets, control labels, moving windows, repaint
// control, list-view helpers, scaled fonts, notifications to the owner, and the two tint
// images of the owner-drawn controls. Free functions over the window layer's wrappers; they
// keep no state but the tint images.
#include "platform/ui/combo_box.h"
#include "platform/ui/control.h"
#include "platform/ui/item_data.h"
#include "platform/ui/list_box.h"

#include <QRect>

#include <concepts>
#include <cstdint>
#include <exception>
#include <functional>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

class CInplaceCombo;
class QFont;
class QImage;
class QWidget;
struct FontSpec;

namespace Gui {
class Button;
class Canvas;
class Dialog;
class ListView;
} // namespace Gui

namespace Ui {

// A dialog that cannot start. Logs where it was made when it is made, as the common exceptions do.
class ui_exception : public std::exception {
public:
    ui_exception(const std::string& sourceFile, int line, const std::string& function, const std::string& message);
    const char* what() const noexcept override { return message_.c_str(); }

private:
    std::string message_;
};

// Gives up while a dialog starts: it ends with IDABORT and the message shows in an error box
// (a CFFBaseDlg also records that its start was aborted). AbortInitDialog returns true, for an
// OnInitDialog to return; AbortDialog false, for loaders that report success.
bool AbortInitDialog(Gui::Dialog& dialog, const std::string& message);
bool AbortDialog(Gui::Dialog& dialog, const std::string& message);

// Reading controls and resources.
std::string GetControlText(const Gui::Control& control);
// The text read as strtoul reads it: leading blanks, an optional sign, digits up to the first
// other character; no digits give 0, a minus sign wraps around.
unsigned GetControlUInt(const Gui::Control& control);
// The string resource, or the default when it is missing or empty.
std::string LoadStringResource(long id, const std::string& defaultText);

// Combo and list boxes.
// Adds the text where the box puts it (in order when it sorts) and sets the data on that item.
void AddComboItem(Gui::ComboBox& combo, const std::string& text, Gui::ItemData data);
// The first item with the data, or -1.
int FindComboItemByData(const Gui::ComboBox& combo, Gui::ItemData data);
// The selected item's data; -1 without a selection.
Gui::ItemData GetSelectedComboData(const Gui::ComboBox& combo);
// Selects the first item with the data; false (selection unchanged) when there is none.
bool SelectComboItemByData(Gui::ComboBox& combo, Gui::ItemData data);

// An entry of a name list (datanode<int>): the text shown and the value it stands for.
template <class Entry>
concept NameEntry = requires(const Entry e)
{
    {
        e.name
        } -> std::convertible_to<std::string>;
    {
        e.value
        } -> std::convertible_to<Gui::ItemData>;
};

// Empties the box and appends every entry in order, never sorted, with its value as item data;
// returns the item count.
template <NameEntry Entry>
int LoadCombo(Gui::ComboBox& combo, std::vector<Entry> entries);
template <NameEntry Entry>
int LoadListBox(Gui::ListBox& list, std::vector<Entry> entries);

// Check-box bit sets: box i stands for bit (i mod 32). The boxes are wrappers by value or
// pointers to check boxes (the strike checks).
template <class Box>
concept CheckBox = requires(Box b, const Box cb, int state)
{
    b.SetCheck(state);
    {
        cb.GetCheck()
        } -> std::convertible_to<int>;
    {
        cb.Widget()
        } -> std::convertible_to<QWidget*>;
};
template <class Box>
concept CheckBoxOrPointer = CheckBox<Box> ||(std::is_pointer_v<Box>&& CheckBox<std::remove_pointer_t<Box>>);

void SetCheckBits(unsigned bits, std::vector<Gui::Button> boxes);
// The same, then each box repaints (owner-drawn boxes do not repaint when checked from code).
template <CheckBoxOrPointer Box>
void SetCheckBitsAndRedraw(unsigned bits, std::vector<Box> boxes);
template <CheckBoxOrPointer Box>
unsigned GetCheckBits(std::vector<Box> boxes);

// Window i gets the name of entry i, or "Class i" past the end of the names; returns the
// number of windows labelled.
template <NameEntry Entry>
unsigned SetControlLabels(std::vector<Gui::Control> windows, std::vector<Entry> names);
// Window i's fallback label.
std::string ClassLabel(std::size_t i);

// Moving and sizing. Rectangles are window rectangles in the parent's client coordinates (on
// the screen for a window without a parent).
// Centres a window, keeping its size, on its parent's window (on the desktop when it has none),
// truncating half the difference towards zero; nothing for a null window. A top-level window then
// moves inside the screen's available area, its top-left corner on it when it is larger.
void CenterOnParent(QWidget* window);
void MoveControlBy(QWidget* window, int dx, int dy);
void ShrinkControlBy(QWidget* window, int dw, int dh);
// Moves every listed window that has the anchor's parent to the anchor's top-left corner;
// returns the number moved, -1 for a null anchor. Windows of another parent stay.
int MoveControlsTo(QWidget* anchor, const std::vector<QWidget*>& windows);
// Starts moving the dialog with the mouse, as a drag on its caption would.
bool DragWindow(Gui::Dialog& dialog);

// Repainting. The guard turns a window's drawing off while it lives, then back on with a repaint.
class RedrawGuard {
public:
    explicit RedrawGuard(QWidget* window);
    ~RedrawGuard();
    RedrawGuard(const RedrawGuard&) = delete;
    RedrawGuard& operator=(const RedrawGuard&) = delete;

private:
    QWidget* window_;
};
// The control's rectangle grown by 2 pixels on every side, repainted in its parent.
void InvalidateParentArea(QWidget* control);
// The whole control, and its rectangle in its parent; nothing for null.
void InvalidateControl(QWidget* control);

// List views (report style).
// Column 0 of every item from first on gets its position counted from 1.
void RenumberListCtrl(Gui::ListView& list, int first);
// The width that fits the heading and every item's text of the column in the font (the list's
// own for null), plus 8 pixels for the texts.
void AutoSizeColumn(Gui::ListView& list, int column, const QFont* font);
// The custom-draw step of a row: the highlight tint over the list's selection mark (alpha 112
// when selected, else 64), and a focus rectangle 1 pixel inside the row when selected.
void DrawListItemHighlight(const Gui::ListView& list, Gui::Canvas& canvas, int item, const QRect& rect, bool selected);

// Opens the in-place combo over a cell of a report list: the list's font, the cell cut at the
// list's client width, the callback as the popup's commit (a copy), the combo emptied and both
// flags cleared, then the popup placed over the cell and shown. The caller then fills the combo
// and selects the current value.
void BeginInplaceCombo(Gui::ListView& list, int item, int subItem, CInplaceCombo& combo,
                       std::function<bool(int index, Gui::ItemData data)> callback);

// Fonts: the target becomes the source with its height multiplied by the factor, truncated.
bool CreateScaledFont(const FontSpec& source, std::optional<FontSpec>& target, double factor);

// Notifications to the control's dialog; both return the handler's answer.
std::intptr_t NotifyParent(const Gui::Control& control, int code);
// BN_CLICKED with the control's id; 0 without a control.
std::intptr_t SendCommandToParent(const Gui::Control* control);

// The tint images: 1 by 1 pixel, 32 bits, no alpha, in the application palette's highlight and
// link colours, made on first use and kept; empty (and tried again) while no application exists.
const QImage& GetHighlightImage();
const QImage& GetHotlightImage();

// -- templates ----------------------------------------------------------------------------------------------------

void RepaintBox(QWidget* box);

template <NameEntry Entry>
int LoadCombo(Gui::ComboBox& combo, std::vector<Entry> entries)
{
    combo.ResetContent();
    for (const auto& entry : entries) {
        const int at = combo.InsertString(-1, entry.name);
        if (at >= 0)
            combo.SetItemData(at, entry.value);
    }
    return combo.GetCount();
}

template <NameEntry Entry>
int LoadListBox(Gui::ListBox& list, std::vector<Entry> entries)
{
    list.ResetContent();
    for (const auto& entry : entries) {
        const int at = list.InsertString(-1, entry.name);
        if (at >= 0)
            list.SetItemData(at, entry.value);
    }
    return list.GetCount();
}

template <NameEntry Entry>
unsigned SetControlLabels(std::vector<Gui::Control> windows, std::vector<Entry> names)
{
    for (std::size_t i = 0; i < windows.size(); ++i)
        windows[i].SetText(i < names.size() ? std::string(names[i].name) : ClassLabel(i));
    return static_cast<unsigned>(windows.size());
}

template <class Box>
auto& CheckBoxOf(Box& box)
{
    if constexpr (std::is_pointer_v<Box>)
        return *box;
    else
        return box;
}

template <CheckBoxOrPointer Box>
void SetCheckBitsAndRedraw(unsigned bits, std::vector<Box> boxes)
{
    for (std::size_t i = 0; i < boxes.size(); ++i) {
        auto& box = CheckBoxOf(boxes[i]);
        box.SetCheck((bits >> (i % 32)) & 1u ? 1 : 0);
        RepaintBox(box.Widget());
    }
}

template <CheckBoxOrPointer Box>
unsigned GetCheckBits(std::vector<Box> boxes)
{
    unsigned bits = 0;
    for (std::size_t i = 0; i < boxes.size(); ++i)
        if (CheckBoxOf(boxes[i]).GetCheck() == 1)
            bits |= 1u << (i % 32);
    return bits;
}

} // namespace Ui
