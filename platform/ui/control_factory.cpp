/*
 * Turns a control template into a Qt widget and translates the widget's signals and events into
 * the notices the dialog's handlers expect. Create picks a builder by class name, and the builder
 * sets class-specific behaviour and connects lambdas that hold the dialog and the control's id.
 * Create then applies what is common to the classes: place, identifying properties, focus policy,
 * and disabled or hidden state. Most notices go to the dialog's Notify; scroll bars and up-down
 * controls use DeliverScroll. The lambdas hold the dialog by reference, so it has to outlive the
 * widgets.
 */
#include "platform/ui/control_factory.h"

#include "core/error_lines.h"
#include "platform/ui/dialog.h"
#include "platform/ui/no_toggle_button.h"
#include "platform/ui/notify_filter.h"
#include "platform/ui/notifying_combo_box.h"
#include "platform/ui/qt_text.h"
#include "platform/ui/style_names.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QFrame>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QMouseEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QScrollBar>
#include <QToolButton>

#include <algorithm>
#include <QTreeWidget>

namespace Gui::ControlFactory {

namespace {

// True only when all the given bits are set, which matters for styles made of more than one bit.
bool Has(std::uint32_t style, std::uint32_t bits)
{
    return (style & bits) == bits;
}

// Compares class names without regard to case, so "BUTTON" matches "Button". The casts are needed
// because tolower is undefined for negative char values.
bool ClassIs(const std::string& a, const char* b)
{
    if (a.size() != std::char_traits<char>::length(b))
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

void Filter(Dialog& dlg, int id, QWidget* w, NotifyFilter::Codes codes)
{
    w->installEventFilter(new NotifyFilter(dlg, id, codes, w));
}

QWidget* MakeStatic(Dialog& dlg, const ControlTemplate& c, QWidget* parent)
{
    // The type is a number within the masked bits, not a set of flags, so it is compared as a
    // whole; testing single bits would mix up types that share them.
    const std::uint32_t type = c.style & SS_TYPEMASK;
    if (type == SS_ETCHEDHORZ || type == SS_ETCHEDVERT || type == SS_ETCHEDFRAME || type == SS_BLACKFRAME) {
        auto* f = new QFrame(parent);
        f->setFrameShape(type == SS_ETCHEDHORZ ? QFrame::HLine : type == SS_ETCHEDVERT ? QFrame::VLine : QFrame::Box);
        f->setFrameShadow(type == SS_BLACKFRAME ? QFrame::Plain : QFrame::Sunken);
        // Mouse events pass through to whatever lies under the frame.
        f->setAttribute(Qt::WA_TransparentForMouseEvents);
        return f;
    }
    auto* l = new QLabel(parent);
    // Qt would otherwise guess the format and could render a caption holding tags as rich text.
    l->setTextFormat(Qt::PlainText);
    if (type != SS_ICON && type != SS_BITMAP)
        l->setText(StaticText(c.text, Has(c.style, SS_NOPREFIX)));
    Qt::Alignment a = type == SS_CENTER ? Qt::AlignHCenter : type == SS_RIGHT ? Qt::AlignRight : Qt::AlignLeft;
    a |= Has(c.style, SS_CENTERIMAGE) ? Qt::AlignVCenter : Qt::AlignTop;
    l->setAlignment(a);
    // A vertically centred static stays on one line, as does SS_LEFTNOWORDWRAP; other text wraps
    // at the label's width.
    l->setWordWrap(type != SS_LEFTNOWORDWRAP && !Has(c.style, SS_CENTERIMAGE));
    if (Has(c.style, SS_SUNKEN) || Has(c.exStyle, WS_EX_STATICEDGE)) {
        l->setFrameShape(QFrame::Panel);
        l->setFrameShadow(QFrame::Sunken);
    }
    if (Has(c.style, SS_NOTIFY))
        Filter(dlg, c.id, l, {0, 0, STN_CLICKED, true});
    else
        l->setAttribute(Qt::WA_TransparentForMouseEvents); // clicks reach the dialog, as on a plain static
    return l;
}

// Unchecks the other automatic radio buttons of the button's group (the run of controls from the
// last WS_GROUP before it to the next WS_GROUP), as the window system does on a click.
void UncheckGroup(Dialog& dlg, int id, QAbstractButton* self)
{
    const auto& controls = dlg.Template().controls;
    std::size_t at = controls.size();
    // The button must be the widget the dialog finds under this id. If it is not, nothing matches
    // and the group stays as it is.
    for (std::size_t i = 0; i < controls.size(); ++i)
        if (controls[i].id == id && dlg.Item(id) == self)
            at = i;
    if (at == controls.size())
        return;
    std::size_t first = at;
    // The search starts at the button itself, so one that carries WS_GROUP begins its own group.
    // With WS_GROUP on controls 0 and 3, a click on 2 walks back to 0, unchecks the radio buttons
    // among 0 and 1, and stops at 3.
    while (first > 0 && !Has(controls[first].style, WS_GROUP))
        --first;
    for (std::size_t i = first; i < controls.size(); ++i) {
        if (i > first && Has(controls[i].style, WS_GROUP))
            break;
        // Other controls inside the run, including radio buttons that are not automatic, are
        // passed over without ending it.
        if (i == at || !ClassIs(controls[i].className, "Button") ||
            (controls[i].style & BS_TYPEMASK) != BS_AUTORADIOBUTTON)
            continue;
        if (auto* b = qobject_cast<QAbstractButton*>(dlg.Item(controls[i].id)))
            b->setChecked(false);
    }
}

QWidget* MakeButton(Dialog& dlg, const ControlTemplate& c, QWidget* parent)
{
    const std::uint32_t type = c.style & BS_TYPEMASK;
    const QString text = ToQt(c.text);
    // The group box lies over the area of the controls it surrounds, so it must not take their
    // mouse events.
    if (type == BS_GROUPBOX) {
        auto* g = new QGroupBox(text, parent);
        g->setAttribute(Qt::WA_TransparentForMouseEvents);
        return g;
    }
    const bool pushLike = Has(c.style, BS_PUSHLIKE);
    QAbstractButton* b = nullptr;
    switch (type) {
    // Types that are not automatic use the NoToggleButton form; the automatic ones below use the
    // plain Qt classes, which change their check on a click by themselves.
    case BS_CHECKBOX:
    case BS_3STATE:
        if (pushLike)
            b = new NoToggleButton<QPushButton>(text, parent);
        else
            b = new NoToggleButton<QCheckBox>(text, parent);
        b->setCheckable(true);
        break;
    case BS_AUTOCHECKBOX:
    case BS_AUTO3STATE:
        if (pushLike)
            b = new QPushButton(text, parent);
        else
            b = new QCheckBox(text, parent);
        b->setCheckable(true);
        break;
    // Radio buttons are checkable from the start, so they need no setCheckable. BS_PUSHLIKE has no
    // effect on them here.
    case BS_RADIOBUTTON: b = new NoToggleButton<QRadioButton>(text, parent); break;
    case BS_AUTORADIOBUTTON: b = new QRadioButton(text, parent); break;
    // Every other type becomes a push button; only BS_DEFPUSHBUTTON makes it the one that Enter
    // presses at first.
    default: {
        auto* p = new QPushButton(text, parent);
        p->setDefault(type == BS_DEFPUSHBUTTON);
        p->setAutoDefault(true);
        b = p;
        break;
    }
    }
    // The cast leaves out push-like buttons, since QPushButton has no third state.
    if (auto* cb = qobject_cast<QCheckBox*>(b); cb && (type == BS_3STATE || type == BS_AUTO3STATE))
        cb->setTristate(true);
    // Qt makes sibling radio buttons exclusive by default, and the dialog's controls share a
    // parent, so separate groups would act as one. Qt also refuses to uncheck the checked button
    // of an exclusive group, which would defeat UncheckGroup.
    b->setAutoExclusive(false); // radio groups are the handlers' business, or UncheckGroup's
    const int id = c.id;
    QObject::connect(b, &QAbstractButton::clicked, b, [&dlg, id, b, type] {
        // With exclusivity off, a click on a checked radio button unchecks it, so the check is set
        // again afterwards. Both steps come before the notice, and the handler therefore reads the
        // final state of the group.
        if (type == BS_AUTORADIOBUTTON) {
            UncheckGroup(dlg, id, b);
            b->setChecked(true);
        }
        dlg.Notify(id, BN_CLICKED);
    });
    if (Has(c.style, BS_NOTIFY))
        Filter(dlg, id, b, {BN_SETFOCUS, BN_KILLFOCUS, 0, false});
    return b;
}

QWidget* MakeEdit(Dialog& dlg, const ControlTemplate& c, QWidget* parent)
{
    const int id = c.id;
    const bool frame = Has(c.style, WS_BORDER) || Has(c.exStyle, WS_EX_CLIENTEDGE);
    QWidget* w = nullptr;
    if (Has(c.style, ES_MULTILINE)) {
        auto* e = new QPlainTextEdit(parent);
        e->setLineWrapMode(Has(c.style, ES_AUTOHSCROLL) ? QPlainTextEdit::NoWrap : QPlainTextEdit::WidgetWidth);
        e->setReadOnly(Has(c.style, ES_READONLY));
        // Tab moves on to the next control instead of entering a tab character.
        e->setTabChangesFocus(true);
        if (!frame)
            e->setFrameShape(QFrame::NoFrame);
        // textChanged also fires when the program changes the text, so a handler that edits its
        // own control is called again unless signals are blocked, as Control::SetText does.
        // EN_UPDATE goes before EN_CHANGE in both places.
        QObject::connect(e, &QPlainTextEdit::textChanged, e, [&dlg, id] {
            dlg.Notify(id, EN_UPDATE);
            dlg.Notify(id, EN_CHANGE);
        });
        w = e;
    } else {
        auto* e = new QLineEdit(parent);
        e->setFrame(frame);
        e->setReadOnly(Has(c.style, ES_READONLY));
        if (Has(c.style, ES_PASSWORD))
            e->setEchoMode(QLineEdit::Password);
        // The star lets the field be emptied; with a plus, an empty text would not match.
        if (Has(c.style, ES_NUMBER))
            e->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), e));
        // The alignment is a number in the two lowest style bits, so it is masked out and
        // compared; a value other than centre or right means left.
        const std::uint32_t align = c.style & 3u;
        e->setAlignment((align == ES_CENTER  ? Qt::AlignHCenter
                         : align == ES_RIGHT ? Qt::AlignRight
                                             : Qt::AlignLeft) |
                        Qt::AlignVCenter);
        QObject::connect(e, &QLineEdit::textChanged, e, [&dlg, id] {
            dlg.Notify(id, EN_UPDATE);
            dlg.Notify(id, EN_CHANGE);
        });
        w = e;
    }
    Filter(dlg, id, w, {EN_SETFOCUS, EN_KILLFOCUS, 0, false});
    return w;
}

QWidget* MakeCombo(Dialog& dlg, const ControlTemplate& c, QWidget* parent)
{
    const int id = c.id;
    auto* b = new NotifyingComboBox(parent);
    const std::uint32_t type = c.style & CBS_TYPEMASK;
    // Must come before the lineEdit() test below, because the edit line exists only in an editable
    // combo box.
    b->setEditable(type == CBS_SIMPLE || type == CBS_DROPDOWN);
    // Pressing Enter in the edit line would otherwise add its text to the list.
    b->setInsertPolicy(QComboBox::NoInsert);
    b->onDropDown = [&dlg, id] { dlg.Notify(id, CBN_DROPDOWN); };
    b->onCloseUp = [&dlg, id] { dlg.Notify(id, CBN_CLOSEUP); };
    // activated is emitted for the user's choice, even of the item already shown, and not when
    // code sets the index; filling or presetting the list therefore sends no CBN_SELCHANGE.
    QObject::connect(b, &QComboBox::activated, b, [&dlg, id](int) { dlg.Notify(id, CBN_SELCHANGE); });
    if (b->lineEdit()) {
        // textEdited reports typing but not setText, so a text set by the program raises no edit
        // notices.
        QObject::connect(b->lineEdit(), &QLineEdit::textEdited, b, [&dlg, id](const QString&) {
            dlg.Notify(id, CBN_EDITUPDATE);
            dlg.Notify(id, CBN_EDITCHANGE);
        });
        Filter(dlg, id, b->lineEdit(), {CBN_SETFOCUS, CBN_KILLFOCUS, 0, false});
    } else {
        Filter(dlg, id, b, {CBN_SETFOCUS, CBN_KILLFOCUS, 0, false});
    }
    return b;
}

QWidget* MakeList(Dialog& dlg, const ControlTemplate& c, QWidget* parent)
{
    const int id = c.id;
    auto* l = new QListWidget(parent);
    if (!Has(c.style, WS_BORDER) && !Has(c.exStyle, WS_EX_CLIENTEDGE))
        l->setFrameShape(QFrame::NoFrame);
    // The extended style is tested first and wins when both are set; with neither, the list keeps
    // Qt's single selection.
    if (Has(c.style, LBS_EXTENDEDSEL))
        l->setSelectionMode(QAbstractItemView::ExtendedSelection);
    else if (Has(c.style, LBS_MULTIPLESEL))
        l->setSelectionMode(QAbstractItemView::MultiSelection);
    // A list without LBS_NOTIFY reports neither selection nor double clicks; its focus filter is
    // installed all the same.
    if (Has(c.style, LBS_NOTIFY)) {
        // The view moves the current row before the selection; a single-selection list box's
        // selection follows its caret at once, so a handler reading the selection sees the new row.
        QObject::connect(l, &QListWidget::currentRowChanged, l, [&dlg, id, l](int row) {
            // The row is -1 when there is no current item, for example after the list is cleared.
            // It must be tested first, as item(-1) is null. The notice is sent in that case too.
            if (row >= 0 && l->selectionMode() == QAbstractItemView::SingleSelection && !l->item(row)->isSelected()) {
                // Keeps this repair from emitting the list's own signals, so the handler is told
                // once.
                const QSignalBlocker block(l);
                l->setCurrentRow(row, QItemSelectionModel::ClearAndSelect);
            }
            dlg.Notify(id, LBN_SELCHANGE);
        });
        QObject::connect(l, &QListWidget::itemDoubleClicked, l,
                         [&dlg, id](QListWidgetItem*) { dlg.Notify(id, LBN_DBLCLK); });
    }
    Filter(dlg, id, l, {LBN_SETFOCUS, LBN_KILLFOCUS, 0, false});
    return l;
}

// A list view's clicks, with the row and column under the mouse (-1 off the rows).
class ListViewClicks : public QObject {
public:
    ListViewClicks(Dialog& dlg, int id, QTreeWidget* tree) : QObject(tree), dlg_(dlg), id_(id), tree_(tree) {}

protected:
    // Runs before the view handles the event, so a handler sees the click first.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        const QEvent::Type type = event->type();
        if (type == QEvent::MouseButtonRelease || type == QEvent::MouseButtonDblClick) {
            auto* m = static_cast<QMouseEvent*>(event);
            NotifyInfo info;
            info.id = id_;
            // The filter sits on the viewport, so the position is already in the coordinates
            // indexAt expects.
            info.point = m->position().toPoint();
            const QModelIndex index = tree_->indexAt(info.point);
            // The tree is used as a flat list of top-level items, so the model row is the row of
            // the list.
            info.item = index.isValid() ? index.row() : -1;
            info.subItem = index.isValid() ? index.column() : -1;
            if (type == QEvent::MouseButtonDblClick && m->button() == Qt::LeftButton)
                info.code = NM_DBLCLK;
            else if (type == QEvent::MouseButtonRelease && m->button() == Qt::LeftButton)
                info.code = NM_CLICK;
            else if (type == QEvent::MouseButtonRelease && m->button() == Qt::RightButton)
                info.code = NM_RCLICK;
            // A button or event that fits none of the cases above, such as a double click of the
            // right button, sends nothing.
            if (info.code != 0)
                dlg_.Notify(info);
        }
        // The base class answers false, which lets the view go on with selecting and double
        // clicks.
        return QObject::eventFilter(watched, event);
    }

private:
    Dialog& dlg_;
    int id_;
    QTreeWidget* tree_;
};

QWidget* MakeListView(Dialog& dlg, const ControlTemplate& c, QWidget* parent)
{
    const int id = c.id;
    auto* t = new QTreeWidget(parent);
    t->setRootIsDecorated(false);
    t->setUniformRowHeights(true);
    // QTreeWidget starts with one column; the list has none until its owner adds them.
    t->setColumnCount(0);
    t->setHeaderHidden(Has(c.style, LVS_NOCOLUMNHEADER));
    t->header()->setSectionsClickable(!Has(c.style, LVS_NOSORTHEADER));
    t->header()->setStretchLastSection(false);
    t->setSelectionMode(Has(c.style, LVS_SINGLESEL) ? QAbstractItemView::SingleSelection
                                                    : QAbstractItemView::ExtendedSelection);
    if (!Has(c.style, WS_BORDER) && !Has(c.exStyle, WS_EX_CLIENTEDGE))
        t->setFrameShape(QFrame::NoFrame);
    // In a scroll area the viewport receives the mouse events; a filter on the tree itself would
    // miss them.
    t->viewport()->installEventFilter(new ListViewClicks(dlg, id, t));
    // One notice covers a whole change of selection, however many rows it touches. It names the
    // current row, which need not be among those that changed, or -1 when there is none.
    QObject::connect(t, &QTreeWidget::itemSelectionChanged, t, [&dlg, id, t] {
        NotifyInfo info;
        info.id = id;
        info.code = LVN_ITEMCHANGED;
        info.item = t->currentItem() ? t->indexOfTopLevelItem(t->currentItem()) : -1;
        dlg.Notify(info);
    });
    return t;
}

QWidget* MakeScrollBar(Dialog& dlg, const ControlTemplate& c, QWidget* parent)
{
    const bool vertical = Has(c.style, SBS_VERT);
    auto* bar = new QScrollBar(vertical ? Qt::Vertical : Qt::Horizontal, parent);
    // Nothing can be scrolled until the owner sets a range.
    bar->setRange(0, 0);
    bar->setPageStep(0);
    const int id = c.id;
    // Qt moves the thumb for each action; the window system leaves that to the owner, so the
    // thumb is put back and the owner told the action.
    QObject::connect(bar, &QAbstractSlider::actionTriggered, bar, [&dlg, bar, id, vertical](int action) {
        // At this point Qt has moved the slider position but not yet the value, so resetting the
        // position cancels the move. With value 10 and a step of 1, proposed is 11, the thumb
        // returns to 10, and the owner gets SB_LINEDOWN with 10. It must then set the new value
        // itself.
        const int proposed = bar->sliderPosition();
        bar->setSliderPosition(bar->value());
        int code = -1;
        switch (action) {
        case QAbstractSlider::SliderSingleStepAdd: code = SB_LINEDOWN; break;
        case QAbstractSlider::SliderSingleStepSub: code = SB_LINEUP; break;
        case QAbstractSlider::SliderPageStepAdd: code = SB_PAGEDOWN; break;
        case QAbstractSlider::SliderPageStepSub: code = SB_PAGEUP; break;
        case QAbstractSlider::SliderToMinimum: code = SB_TOP; break;
        case QAbstractSlider::SliderToMaximum: code = SB_BOTTOM; break;
        case QAbstractSlider::SliderMove: code = SB_THUMBTRACK; break;
        default: break;
        }
        // Only a drag passes the proposed position; the other actions pass the unchanged value,
        // and an action without a code is dropped.
        if (code >= 0)
            DeliverScroll(dlg, id, vertical, code, code == SB_THUMBTRACK ? proposed : bar->value());
    });
    QObject::connect(bar, &QAbstractSlider::sliderReleased, bar, [&dlg, bar, id, vertical] {
        DeliverScroll(dlg, id, vertical, SB_THUMBPOSITION, bar->sliderPosition());
        // The end notice follows the final position, so an owner can finish its work there.
        DeliverScroll(dlg, id, vertical, SB_ENDSCROLL, bar->value());
    });
    return bar;
}

// An up-down control: two arrow buttons over a position in a range. An arrow asks the owner
// (UDN_DELTAPOS with the position and the step; a non-zero answer refuses), then moves the
// position within the range and tells the owner by a scroll notice (SB_THUMBPOSITION).
QWidget* MakeSpin(Dialog& dlg, const ControlTemplate& c, QWidget* parent)
{
    const bool horizontal = Has(c.style, UDS_HORZ);
    auto* box = new QWidget(parent);
    // Range and position are properties of the box, so other code can change them without knowing
    // the lambda below, which reads them anew on each click.
    box->setProperty(kSpinLower, 0);
    box->setProperty(kSpinUpper, 100);
    box->setProperty(kSpinPos, 0);
    // The +1 button is added first: right to left puts it on the right, top to bottom puts it on
    // top.
    auto* layout = new QBoxLayout(horizontal ? QBoxLayout::RightToLeft : QBoxLayout::TopToBottom, box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    const int id = c.id;
    for (int delta : {+1, -1}) {
        auto* b = new QToolButton(box);
        b->setArrowType(horizontal ? (delta > 0 ? Qt::RightArrow : Qt::LeftArrow)
                                   : (delta > 0 ? Qt::UpArrow : Qt::DownArrow));
        // Holding an arrow down repeats clicked, and each repeat asks the owner again.
        b->setAutoRepeat(true);
        b->setObjectName(delta > 0 ? QStringLiteral("up") : QStringLiteral("down"));
        // Lets the two buttons share whatever size the template gives, however small.
        b->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
        // Clicking an arrow leaves the focus where it was, for example in an edit beside it.
        b->setFocusPolicy(Qt::NoFocus);
        layout->addWidget(b);
        QObject::connect(b, &QToolButton::clicked, box, [&dlg, box, id, delta, horizontal] {
            const int pos = box->property(kSpinPos).toInt();
            NotifyInfo info;
            info.id = id;
            info.code = UDN_DELTAPOS;
            info.item = pos;
            info.subItem = delta;
            if (dlg.NotifyForResult(info) != 0)
                return;
            // The range is read after the owner has answered, so a handler may still adjust it;
            // the position is the one from before the question.
            const int lo = box->property(kSpinLower).toInt();
            const int hi = box->property(kSpinUpper).toInt();
            // clamp needs its bounds in order, and a range may be given reversed, such as 100 to
            // 0. At position 100 in 0 to 100, +1 stays at 100, and the scroll notices are still
            // sent.
            const int next = std::clamp(pos + delta, std::min(lo, hi), std::max(lo, hi));
            box->setProperty(kSpinPos, next);
            DeliverScroll(dlg, id, !horizontal, SB_THUMBPOSITION, next);
            DeliverScroll(dlg, id, !horizontal, SB_ENDSCROLL, next);
        });
    }
    return box;
}

} // namespace

QString StaticText(const std::string& text, bool noPrefix)
{
    if (noPrefix)
        return ToQt(text);
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // A pair gives one "&" and skips its second half; a single one, even at the end, vanishes.
        // "A && &B" becomes "A & B".
        if (text[i] == '&') {
            if (i + 1 < text.size() && text[i + 1] == '&') {
                out += '&';
                ++i;
            }
            continue;
        }
        out += text[i];
    }
    return ToQt(out);
}

QWidget* Create(Dialog& dialog, const ControlTemplate& c, const DialogUnits& units, QWidget* parent)
{
    QWidget* w = nullptr;
    const std::string& cls = c.className;
    if (ClassIs(cls, "Static"))
        w = MakeStatic(dialog, c, parent);
    else if (ClassIs(cls, "Button"))
        w = MakeButton(dialog, c, parent);
    else if (ClassIs(cls, "Edit"))
        w = MakeEdit(dialog, c, parent);
    else if (ClassIs(cls, "ComboBox"))
        w = MakeCombo(dialog, c, parent);
    else if (ClassIs(cls, "ListBox"))
        w = MakeList(dialog, c, parent);
    else if (ClassIs(cls, "SysListView32"))
        w = MakeListView(dialog, c, parent);
    else if (ClassIs(cls, "msctls_progress32")) {
        auto* p = new QProgressBar(parent);
        p->setTextVisible(false);
        p->setRange(0, 100);
        p->setValue(0);
        p->setOrientation(Has(c.style, PBS_VERTICAL) ? Qt::Vertical : Qt::Horizontal);
        // The step is kept as a property because QProgressBar has none of its own.
        p->setProperty(kStep, 10);
        w = p;
    } else if (ClassIs(cls, "MfcLink")) {
        // A link shown as underlined text; a click is the button's BN_CLICKED.
        auto* b = new QPushButton(ToQt(c.text), parent);
        b->setFlat(true);
        b->setCursor(Qt::PointingHandCursor);
        b->setStyleSheet(QStringLiteral("QPushButton { color: #0066cc; text-decoration: underline; border: none; "
                                        "text-align: left; }"));
        const int id = c.id;
        QObject::connect(b, &QAbstractButton::clicked, b, [&dialog, id] { dialog.Notify(id, BN_CLICKED); });
        w = b;
    } else if (ClassIs(cls, "msctls_updown32")) {
        w = MakeSpin(dialog, c, parent);
    } else if (ClassIs(cls, "ScrollBar")) {
        w = MakeScrollBar(dialog, c, parent);
    } else {
        // An unknown class does not fail the dialog: the placeholder keeps the id findable and the
        // later controls at their index, on which the layout rows depend.
        TV_WARNING("ControlFactory::Create", "control class \"" + cls + "\" is shown as an empty area");
        w = new QWidget(parent);
    }
    QRect r = units.ToPixels(c.x, c.y, c.cx, c.cy);
    if (ClassIs(cls, "ComboBox"))
        r.setHeight(w->sizeHint().height()); // the template's height is that of the open list
    w->setGeometry(r);
    w->setObjectName(ToQt(c.idName));
    w->setProperty(kId, c.id);
    // Control reads and rewrites these two words; without them its style queries would return
    // little but the live bits.
    w->setProperty(kStyle, static_cast<qulonglong>(c.style));
    w->setProperty(kExStyle, static_cast<qulonglong>(c.exStyle));
    w->setProperty(kClass, ToQt(cls));
    // Widgets that take no focus by nature, such as labels, stay that way. Without WS_TABSTOP a
    // control is skipped by Tab but can still be clicked into.
    if (w->focusPolicy() != Qt::NoFocus)
        w->setFocusPolicy(Has(c.style, WS_TABSTOP) ? Qt::StrongFocus : Qt::ClickFocus);
    if (Has(c.style, WS_DISABLED))
        w->setEnabled(false);
    // An explicit hide survives the showing of the dialog, whereas the other children appear along
    // with it.
    if (!Has(c.style, WS_VISIBLE))
        w->setHidden(true);
    return w;
}

} // namespace Gui::ControlFactory
