/*
 * Helpers the dialogs share: ending a dialog with an error, finding combo items by their data,
 * placing and repainting widgets, sizing and tinting lists, and sending notifications to a
 * control's owner. Placement works in screen coordinates for top-level windows and in the parent's
 * client coordinates for children, a difference the private rectangle functions hide. The two tint
 * images are built on first successful use and shared from then on.
 */
#include "ui/ui_helpers.h"

#include "core/error_lines.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/combo_box.h"
#include "platform/ui/dialog.h"
#include "platform/ui/list_box.h"
#include "platform/ui/list_view.h"
#include "platform/ui/prompts.h"
#include "platform/ui/qt_text.h"
#include "platform/ui/screen_fit.h"
#include "platform/ui/string_table.h"
#include "platform/ui/sys_colours.h"
#include "platform/ui/win_codes.h"
#include "ui/FFBaseDlg.h"
#include "ui/InplaceCombo.h"
#include "ui/inplace_popup.h"
#include "ui/FontSet.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QImage>
#include <QPalette>
#include <QScreen>
#include <QWidget>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <typeinfo>

namespace Ui {

ui_exception::ui_exception(const std::string& sourceFile, int line, const std::string& function,
                           const std::string& message)
    : message_(message)
{
    // Two places are recorded: this constructor and the spot the caller passed in. While this
    // constructor runs, typeid(*this) names ui_exception even if a derived object is being built.
    ErrorLines::ExceptionMade(__FILE__, __LINE__, "Ui::ui_exception::ui_exception", typeid(*this), sourceFile, line,
                              function, message_);
}

namespace {

// A window's rectangle on the screen: a top-level window with its frame, a child where its
// parent shows it.
QRect ScreenRect(const QWidget* w)
{
    if (w->isWindow())
        return w->frameGeometry();
    return QRect(w->parentWidget()->mapToGlobal(w->geometry().topLeft()), w->size());
}

QRect DesktopRect(const QWidget* w)
{
    const QScreen* screen = w->screen() ? w->screen() : QGuiApplication::primaryScreen();
    return screen ? screen->geometry() : QRect();
}

// Moves a window so that its rectangle on the screen starts at the point.
void MoveOnScreen(QWidget* w, QPoint screenPoint)
{
    // For a top-level window move() places the corner of the frame, which matches the
    // frameGeometry that ScreenRect measures.
    if (w->isWindow())
        w->move(screenPoint);
    else
        w->move(w->parentWidget()->mapFromGlobal(screenPoint));
}

// The window rectangle in the parent's client coordinates (on the screen without a parent).
QRect WindowRect(const QWidget* w)
{
    return w->isWindow() ? w->frameGeometry() : w->geometry();
}

void Abort(Gui::Dialog& dialog, const std::string& message)
{
    if (auto* base = dynamic_cast<CFFBaseDlg*>(&dialog)) {
        base->AbortInit(message, MB_OK | MB_ICONERROR);
        return;
    }
    // The dialog is ended before the box opens, so the box belongs to the dialog's parent and not
    // to the dialog itself.
    dialog.EndDialog(IDABORT);
    Gui::Prompts::MessageBox(message, MB_OK | MB_ICONERROR, {}, dialog.Parent());
}

// A 1 by 1 image of one system colour (the layer's table over the application palette, which the
// owner-drawn buttons tint with too), made once there is an application.
const QImage& TintImage(std::optional<QImage>& image, int sysColour)
{
    static const QImage none;
    // Failures are not stored: a call made before the application exists gets the null image, and
    // a later one can still build the real one. Once built, the colour stays, whatever the palette
    // does afterwards.
    if (!image) {
        if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
            return none;
        QImage made(1, 1, QImage::Format_RGB32);
        if (made.isNull())
            return none;
        const std::uint32_t ref = Gui::GetSysColor(sysColour); // 0x00BBGGRR
        // The lowest byte is red: 0x00D77800 gives red 0x00, green 0x78 and blue 0xD7.
        made.setPixel(0, 0, qRgb(ref & 0xFF, (ref >> 8) & 0xFF, (ref >> 16) & 0xFF));
        image = std::move(made);
    }
    return *image;
}

} // namespace

bool AbortInitDialog(Gui::Dialog& dialog, const std::string& message)
{
    Abort(dialog, message);
    // The result is fixed and says nothing about success; it lets a handler that must answer true
    // leave in one statement, as AbortDialog does for false.
    return true;
}

bool AbortDialog(Gui::Dialog& dialog, const std::string& message)
{
    Abort(dialog, message);
    return false;
}

std::string GetControlText(const Gui::Control& control)
{
    return control.GetText();
}

unsigned GetControlUInt(const Gui::Control& control)
{
    const std::string text = control.GetText();
    // Reading stops at the first character that is no digit: "12abc" gives 12. Empty text gives 0,
    // which the caller cannot tell from a typed 0.
    return static_cast<unsigned>(std::strtoul(text.c_str(), nullptr, 10));
}

std::string LoadStringResource(long id, const std::string& defaultText)
{
    return Gui::LoadString(id, defaultText);
}

void AddComboItem(Gui::ComboBox& combo, const std::string& text, Gui::ItemData data)
{
    // The data goes to the index AddString reports, since in a sorted list the new item need not
    // be the last.
    const int at = combo.AddString(text);
    if (at >= 0)
        combo.SetItemData(at, data);
}

int FindComboItemByData(const Gui::ComboBox& combo, Gui::ItemData data)
{
    const int count = combo.GetCount();
    for (int i = 0; i < count; ++i)
        if (combo.GetItemData(i) == data)
            return i;
    return -1;
}

Gui::ItemData GetSelectedComboData(const Gui::ComboBox& combo)
{
    const int at = combo.GetCurSel();
    // With no selection the answer is -1, so -1 is a poor choice for an item's own data.
    return at < 0 ? -1 : combo.GetItemData(at);
}

bool SelectComboItemByData(Gui::ComboBox& combo, Gui::ItemData data)
{
    const int at = FindComboItemByData(combo, data);
    // When no item carries the data, the present selection is left alone.
    if (at < 0)
        return false;
    combo.SetCurSel(at);
    return true;
}

void SetCheckBits(unsigned bits, std::vector<Gui::Button> boxes)
{
    // Box i shows bit i: bits = 5 checks boxes 0 and 2. The remainder keeps the shift below the 32
    // bits of the value, so box 32 shows bit 0 again.
    for (std::size_t i = 0; i < boxes.size(); ++i)
        boxes[i].SetCheck((bits >> (i % 32)) & 1u ? BST_CHECKED : BST_UNCHECKED);
}

void RepaintBox(QWidget* box)
{
    if (box)
        box->update();
}

std::string ClassLabel(std::size_t i)
{
    char text[32];
    std::snprintf(text, sizeof text, "Class %lu", static_cast<unsigned long>(i));
    return text;
}

void CenterOnParent(QWidget* window)
{
    if (!window)
        return;
    const QWidget* parent = window->parentWidget();
    const QRect outer = parent ? ScreenRect(parent) : DesktopRect(window);
    const QRect own = ScreenRect(window);
    // A parent at left 100 and 800 wide puts a 300 wide window at 100 + (800 - 300) / 2 = 350.
    QRect placed(
        QPoint(outer.left() + (outer.width() - own.width()) / 2, outer.top() + (outer.height() - own.height()) / 2),
        own.size());
    // A window stays on the screen, its top-left corner always: a dialog larger than the screen
    // (a large font, a high scale) shows its title and left part rather than its middle.
    if (window->isWindow())
        placed = Gui::PlaceInside(placed, Gui::AvailableArea(window));
    MoveOnScreen(window, placed.topLeft());
    window->update();
}

void MoveControlBy(QWidget* window, int dx, int dy)
{
    if (!window)
        return;
    // For a top-level window this must be the frame's corner, the one move() sets; the inner
    // geometry would add the frame's thickness to every move.
    const QRect r = WindowRect(window);
    window->move(r.left() + dx, r.top() + dy);
}

void ShrinkControlBy(QWidget* window, int dw, int dh)
{
    if (!window)
        return;
    // Negative amounts enlarge the window.
    const QSize size(window->width() - dw, window->height() - dh);
    // A dialog without a sizing border has a fixed size, which resize would not change.
    if (window->minimumSize() == window->maximumSize())
        window->setFixedSize(size);
    else
        window->resize(size);
}

int MoveControlsTo(QWidget* anchor, const std::vector<QWidget*>& windows)
{
    if (!anchor)
        return -1;
    const QPoint corner = WindowRect(anchor).topLeft();
    int moved = 0;
    for (QWidget* w : windows) {
        // The corner is in the coordinates of the anchor's parent, so it means nothing to a widget
        // with another parent; such widgets are left out and not counted.
        if (!w || w->parentWidget() != anchor->parentWidget())
            continue;
        w->move(corner);
        ++moved;
    }
    return moved;
}

bool DragWindow(Gui::Dialog& dialog)
{
    return dialog.DragWindow();
}

// The guard keeps a plain pointer, so the window must outlive it; a null window makes it do
// nothing.
RedrawGuard::RedrawGuard(QWidget* window) : window_(window)
{
    if (window_)
        window_->setUpdatesEnabled(false);
}

RedrawGuard::~RedrawGuard()
{
    if (window_) {
        window_->setUpdatesEnabled(true);
        window_->update();
    }
}

void InvalidateParentArea(QWidget* control)
{
    if (!control || !control->parentWidget())
        return;
    // The margin covers what is drawn just outside the control: one at (10, 10) sized 50 by 20
    // repaints 54 by 24 from (8, 8).
    control->parentWidget()->update(control->geometry().adjusted(-2, -2, 2, 2));
}

void InvalidateControl(QWidget* control)
{
    if (!control)
        return;
    control->update();
    // A top-level window's geometry is in screen coordinates and would mark the wrong area of its
    // parent, so only a child passes it on.
    if (QWidget* parent = control->parentWidget(); parent && !control->isWindow())
        parent->update(control->geometry());
}

void RenumberListCtrl(Gui::ListView& list, int first)
{
    const RedrawGuard guard(list.Widget());
    const int count = list.GetItemCount();
    // Rows count from 0 and labels from 1: with first = 2, row 2 gets "3". A negative first starts
    // at row 0.
    for (int i = std::max(first, 0); i < count; ++i)
        list.SetItemText(i, 0, std::to_string(i + 1));
}

void AutoSizeColumn(Gui::ListView& list, int column, const QFont* font)
{
    // A caller that draws the cells in another font passes it here, or the texts would be measured
    // in the wrong one.
    const QFontMetrics metrics(font ? *font : list.Widget()->font());
    list.SetColumnWidth(column, LVSCW_AUTOSIZE_USEHEADER);
    // The width fitted to the header is the least the column gets; a text 92 pixels wide raises it
    // to 100 with the margin of 8.
    int width = list.GetColumnWidth(column);
    const int count = list.GetItemCount();
    for (int i = 0; i < count; ++i)
        width = std::max(width, metrics.horizontalAdvance(Gui::ToQt(list.GetItemText(i, column))) + 8);
    list.SetColumnWidth(column, width);
}

void DrawListItemHighlight(const Gui::ListView& list, Gui::Canvas& canvas, int item, const QRect& rect, bool selected)
{
    canvas.Save();
    const QImage& tint = GetHighlightImage();
    // The selection mark and the selected state are separate: a selected row without the mark gets
    // only the focus rectangle, a marked but unselected one only the weaker fill.
    if (item == list.GetSelectionMark() && !tint.isNull()) {
        const QRgb c = tint.pixel(0, 0);
        // Back to red in the lowest byte, the reverse of the split made in TintImage.
        const auto colour = static_cast<std::uint32_t>(qRed(c) | (qGreen(c) << 8) | (qBlue(c) << 16));
        canvas.BlendFill(rect, colour, selected ? 112 : 64);
    }
    if (selected)
        canvas.DrawFocusRect(rect.adjusted(1, 1, -1, -1));
    canvas.Restore();
}

void BeginInplaceCombo(Gui::ListView& list, int item, int subItem, CInplaceCombo& combo,
                       std::function<bool(int index, Gui::ItemData data)> callback)
{
    if (!combo.Window())
        return;
    Gui::ComboBox box = combo.Combo();
    box.Widget()->setFont(list.Widget()->font());
    QRect cell = list.GetSubItemRect(item, subItem);
    auto* area = qobject_cast<QAbstractScrollArea*>(list.Widget());
    const int clientWidth = area ? area->viewport()->width() : list.Widget()->width();
    // right() is the last column inside a QRect, so in a view 200 wide a cell spanning 150 to 230
    // is cut to end at 199.
    if (cell.right() >= clientWidth)
        cell.setRight(clientWidth - 1);
    combo.m_commit = std::move(callback);
    // Items and flags left by an earlier edit are cleared before the popup is placed, so the
    // caller must add its items after this call.
    box.ResetContent();
    combo.m_committed = false;
    combo.m_cancelled = false;
    combo.PositionOver(InplacePopup::CellOnScreen(list.Widget(), cell));
}

bool CreateScaledFont(const FontSpec& source, std::optional<FontSpec>& target, double factor)
{
    // The target is emptied before the source is read, so the source must not be the font held in
    // it.
    target.reset();
    FontSpec scaled = source;
    // The cast cuts toward zero: a height of 15 times 1.5 is 22.5 and becomes 22, and -15 becomes
    // -22.
    scaled.height = static_cast<int>(source.height * factor);
    target = std::move(scaled);
    return true;
}

std::intptr_t NotifyParent(const Gui::Control& control, int code)
{
    Gui::NotifyInfo info;
    info.id = control.Id();
    info.code = code;
    return control.Owner().NotifyForResult(info);
}

std::intptr_t SendCommandToParent(const Gui::Control* control)
{
    if (!control)
        return 0;
    // The owner sees the same code as for a pressed button, whatever kind of control sends it.
    return NotifyParent(*control, BN_CLICKED);
}

const QImage& GetHighlightImage()
{
    // Each of the two functions has its own static, so the colours do not overwrite each other and
    // the returned reference stays valid while the program runs.
    static std::optional<QImage> image;
    return TintImage(image, COLOR_HIGHLIGHT);
}

const QImage& GetHotlightImage()
{
    static std::optional<QImage> image;
    return TintImage(image, COLOR_HOTLIGHT);
}

} // namespace Ui
