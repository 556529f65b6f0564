/*
 * Draws the rows of the editor list and supplies their texts. Attach ties the object to a list
 * view of the dialog and installs the callbacks for drawing and row height. Row looks up the
 * choice behind a row through its item data and derives texts, colour and font marks from the
 * selected source; Refresh and DrawRow both start from that model, so a changed selection shows at
 * the next paint. The dialog, the project and the choices are borrowed and must outlive this
 * object.
 */
#include "shell/EditorDigestListCtrl.h"

#include "core/path_functions.h"
#include "platform/ui/canvas.h"
#include "platform/ui/dialog.h"
#include "platform/ui/owner_drawn_rows.h"
#include "platform/ui/win_codes.h"
#include "project/VarnholdProject.h"
#include "ui/ui_helpers.h"

#include <QApplication>
#include <QFontMetrics>
#include <QFrame>
#include <QPalette>
#include <QWidget>

#include <cstdlib>

namespace {

// Packs a colour with red in the lowest byte, as Windows colour values are: red 1, green 2, blue 3
// gives 0x030201. The colour constants in this file use the same order.
std::uint32_t Ref(const QColor& c)
{
    return static_cast<std::uint32_t>(c.red()) | (static_cast<std::uint32_t>(c.green()) << 8) |
           (static_cast<std::uint32_t>(c.blue()) << 16);
}

std::uint32_t WindowColour()
{
    return Ref(QApplication::palette().color(QPalette::Active, QPalette::Base));
}
std::uint32_t WindowTextColour()
{
    return Ref(QApplication::palette().color(QPalette::Active, QPalette::Text));
}

constexpr std::uint32_t kShadow = 0x404040;

} // namespace

void CEditorDigestListCtrl::Attach(Gui::Dialog& dialog, int id, const CVarnholdProject* project,
                                   const std::vector<Editors2::sEditorChoice>* choices)
{
    m_dialog = &dialog;
    m_id = id;
    m_project = project;
    m_choices = choices;
    if (auto* frame = qobject_cast<QFrame*>(dialog.Item(id))) {
        // The thin border in place of the sunken edge.
        frame->setFrameShape(QFrame::Box);
        frame->setFrameShadow(QFrame::Plain);
        frame->setLineWidth(1);
    }
    Gui::ListView list = List();
    // Both callbacks capture this, so the object has to stay at its address once attached.
    Gui::OwnerDrawnRows::Install(
        list, [this](Gui::Canvas& canvas, const Gui::RowDrawInfo& row) { DrawRow(canvas, row); },
        [this] { return RowHeight(); });
    // Lets the selection mark follow the item that last changed. DrawRow highlights the marked row
    // and the dialog's Up and Down buttons move it.
    dialog.On(id, LVN_ITEMCHANGED, [this] {
        const int item = m_dialog->CurrentNotify().item;
        if (item >= 0)
            List().SetSelectionMark(item);
    });
}

Gui::ListView CEditorDigestListCtrl::List() const
{
    return m_dialog->Get<Gui::ListView>(m_id);
}

void CEditorDigestListCtrl::SetFont(const QFont& font)
{
    m_normal = font;
    m_bold = font;
    m_bold.setWeight(QFont::Bold);
    // Set before Remeasure, since RowHeight uses m_normal only once this is true.
    m_hasFont = true;
    Gui::ListView list = List();
    list.Widget()->setFont(font);
    Gui::OwnerDrawnRows::Remeasure(list);
}

int CEditorDigestListCtrl::RowHeight() const
{
    if (!m_hasFont)
        return QFontMetrics(List().Widget()->font()).height() + 4;
    // Four pixels are added to the font height, so a 16-pixel font gives rows of 20.
    return std::abs(QFontMetrics(m_normal).height()) + 4;
}

// Red is the low byte here, so 0x000099 is a dark red and 0xC90000, for labels not named above it,
// a blue.
std::uint32_t CEditorDigestListCtrl::ColourOf(const std::string& label)
{
    if (label == "Missing" || label == "Excluded")
        return 0x000099;
    if (label == "Custom")
        return 0xB0CC80;
    if (label == "Built-in")
        return WindowTextColour();
    return 0xC90000;
}

CEditorDigestListCtrl::RowModel CEditorDigestListCtrl::Row(int item) const
{
    RowModel model;
    const Gui::ListView list = List();
    model.choice = static_cast<std::size_t>(list.GetItemData(item));
    // An index without a choice, or a selection past the sources below, returns the model before
    // its texts and colour are filled in.
    if (!m_choices || model.choice >= m_choices->size())
        return model;
    const Editors2::sEditorChoice& choice = (*m_choices)[model.choice];
    if (choice.selected >= choice.sources.size())
        return model;
    const Editors2::sEditorInfo& s = choice.sources[choice.selected];
    model.label = Editors2::GetSourceLabel(s.modulepath, m_project ? m_project->ProjectPath : std::string());
    // The order is that of the dialog's column headings: editor, status, display name, source, and
    // the module's file name and directory.
    model.texts = {s.name,      Editors2::GetStatusText(s.flag),  s.displayname,
                   model.label, Paths::GetFileName(s.modulepath), Paths::GetDirectory(s.modulepath)};
    model.colour = ColourOf(model.label);
    model.shadow = model.label != "Built-in";
    // Bold marks an editor with more than one source, the same condition under which a click on
    // the Source column opens the drop-down.
    model.boldSource = choice.sources.size() > 1;
    return model;
}

void CEditorDigestListCtrl::Refresh(int item)
{
    const RowModel model = Row(item);
    Gui::ListView list = List();
    // Column 0 is left out; it gets its text when the row is inserted. DrawRow paints from the
    // model and doesn't read these item texts.
    for (int c = 1; c < kColumns; ++c)
        list.SetItemText(item, c, model.texts[static_cast<std::size_t>(c)]);
}

void CEditorDigestListCtrl::DrawRow(Gui::Canvas& canvas, const Gui::RowDrawInfo& row) const
{
    const Gui::ListView list = List();
    const RowModel model = Row(row.item);
    canvas.Save();
    canvas.FillRect(row.rect, WindowColour());
    canvas.SetBkMode(TRANSPARENT);
    canvas.SetTextColor(WindowTextColour());
    const int columns = list.GetColumnCount();
    for (int c = 0; c < columns; ++c) {
        const QRect sub = list.GetSubItemRect(row.item, c);
        // Leaves one pixel free on the left and two on the right: a column at 112 that is 112 wide
        // gives a cell from 113 to 221.
        QRect cell(sub.left() + 1, row.rect.top(), sub.width() - 3, row.rect.height());
        canvas.SelectFont(c == kSourceColumn && model.boldSource ? m_bold : m_normal);
        const std::string& text = c < kColumns ? model.texts[static_cast<std::size_t>(c)] : std::string("<error>");
        const unsigned flags = DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS;
        // The shadow is drawn first, one pixel right and down, so that the coloured text lies on
        // top of it.
        if (model.shadow) {
            canvas.SetTextColor(kShadow);
            QRect shadow = cell.translated(1, 1);
            canvas.DrawText(text, shadow, flags);
        }
        canvas.SetTextColor(model.colour);
        canvas.DrawText(text, cell, flags);
    }
    // The highlight follows the selection mark, not the selected state. It counts as focused only
    // when both the row and the list widget have the focus.
    if (row.item == list.GetSelectionMark()) {
        const bool focused = (row.state & LVIS_FOCUSED) && list.Widget()->hasFocus();
        Ui::DrawListItemHighlight(list, canvas, row.item, row.rect.adjusted(0, 0, 0, 1), focused);
    }
    canvas.Restore();
}
