/*
 * Runs a dialog from its template: it builds the window and controls, routes their notices to
 * handlers, and ends in a result or a hidden window. DoModal builds, calls OnInitDialog, loops
 * until EndDialog and tears down; Create and CreateOver build a window that stays until it is
 * destroyed. Handlers run through Guard, so an exception in one ends a modal run or is shown as a
 * message. The window owns the controls and timers, and the lists here hold plain pointers, so
 * both must be cleared whenever the window goes.
 */
#include "platform/ui/dialog.h"

#include "core/error_lines.h"
#include "platform/ui/control_factory.h"
#include "platform/ui/dialog_window.h"
#include "platform/ui/prompts.h"
#include "platform/ui/qt_text.h"
#include "platform/ui/scripted_ui.h"
#include "platform/ui/style_names.h"
#include "platform/ui/template_reader.h"

#include <QEventLoop>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QTimer>
#include <QWindow>

#include <algorithm>
#include <exception>

namespace Gui {

namespace {

// The dialogs running modally, the innermost last.
std::vector<Dialog*>& ModalRuns()
{
    static std::vector<Dialog*> runs;
    return runs;
}

} // namespace

QWidget* Dialog::ActiveModalWindow()
{
    const std::vector<Dialog*>& runs = ModalRuns();
    // Searches from the innermost run outwards and passes over dialogs whose window is missing or
    // not shown yet.
    for (auto it = runs.rbegin(); it != runs.rend(); ++it)
        if (QWidget* w = (*it)->Window(); w && w->isVisible())
            return w;
    return nullptr;
}

// Builds no window yet; without resources of its own, the dialog reads the program's.
Dialog::Dialog(int templateId, QWidget* parent, const ResourceInstance* resources)
    : templateId_(templateId), parent_(parent), resources_(resources ? resources : &ProgramResources())
{}

Dialog::~Dialog()
{
    // Removed first, so ActiveModalWindow cannot come upon a dialog that is half destroyed.
    std::erase(ModalRuns(), this);
    Teardown();
}

QDialog* Dialog::Window() const
{
    return window_.get();
}

QWidget* Dialog::ClientArea() const
{
    if (client_)
        return client_;
    return window_ ? window_->Surface() : nullptr;
}

QPoint Dialog::ClientOffset() const
{
    return client_ ? client_->pos() : QPoint(0, 0);
}

QRect Dialog::ClientRect() const
{
    if (client_)
        return client_->rect();
    return window_ ? window_->ClientRect() : QRect();
}

bool Dialog::Build(QWidget* parent)
{
    // Building starts from nothing, so an earlier window and its timers go first; the handlers
    // stay bound.
    Teardown();
    std::optional<DialogTemplate> t = TemplateReader::Find(*resources_, templateId_);
    if (!t) {
        TV_ERROR("Dialog::Build", "dialog template " + std::to_string(templateId_) + " is not embedded");
        return false;
    }
    template_ = std::move(*t);
    const QFont font = TemplateFont(template_);
    units_ = DialogUnits::FromFont(font);

    window_ = std::make_unique<DialogWindow>(*this, parent);
    QDialog* w = window_.get();
    w->setFont(font);
    w->setWindowTitle(ToQt(template_.caption));
    // CustomizeWindowHint turns off Qt's default decorations, leaving just those added below.
    Qt::WindowFlags flags = Qt::Dialog | Qt::CustomizeWindowHint;
    // WS_CAPTION is made of two bits, one of them WS_BORDER, so both must be present; a bordered
    // window alone gets no title bar.
    if ((template_.style & WS_CAPTION) == WS_CAPTION)
        flags |= Qt::WindowTitleHint;
    else
        flags |= Qt::FramelessWindowHint;
    if (template_.style & WS_SYSMENU)
        flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
    w->setWindowFlags(flags);
    const QRect client = units_.ToPixels(0, 0, template_.cx, template_.cy);
    // A menu bar sits above the client area, which keeps its size: the window grows by the bar.
    int barHeight = 0;
    if (!template_.menu.popups.empty()) {
        menuBar_ = new QMenuBar(w);
        for (const MenuPopupTemplate& popup : template_.menu.popups) {
            QMenu* menu = menuBar_->addMenu(ToQt(popup.text));
            for (const MenuItemTemplate& item : popup.items) {
                if (item.separator) {
                    menu->addSeparator();
                    continue;
                }
                QAction* action = menu->addAction(ToQt(item.text));
                action->setData(item.id);
                const int id = item.id;
                // A menu command arrives as a notice with code 0, so its handler is bound with
                // On(id, 0, ...).
                QObject::connect(action, &QAction::triggered, w, [this, id] { Notify(id, 0); });
            }
        }
        barHeight = menuBar_->sizeHint().height();
        menuBar_->setGeometry(0, 0, client.width(), barHeight);
        client_ = new QWidget(w);
        client_->setMouseTracking(true);
        client_->setGeometry(0, barHeight, client.width(), client.height());
    }
    // A client area of 300 by 200 under a bar 22 high needs a window of 300 by 222.
    const QSize windowSize(client.width(), client.height() + barHeight);
    if (template_.style & WS_THICKFRAME) {
        w->resize(windowSize);
        // A resizable dialog can grow from its template size but not shrink below it.
        w->setMinimumSize(windowSize);
    } else {
        w->setFixedSize(windowSize);
    }
    if (template_.exStyle & WS_EX_TRANSPARENT)
        w->setProperty(ControlFactory::kExStyle, static_cast<qulonglong>(template_.exStyle));
    // Items are kept in template order: ApplyLayout pairs them with the layout rows and the
    // initial rectangles by index.
    for (const ControlTemplate& c : template_.controls)
        items_.emplace_back(c.id, ControlFactory::Create(*this, c, units_, ClientArea()));
    initialClient_ = client.size();
    initialRects_.clear();
    // Read back from the widgets because the factory may depart from the template, as it does for
    // the height of combo boxes.
    for (const auto& [id, item] : items_)
        initialRects_.push_back(item->geometry());
    return true;
}

void Dialog::Teardown()
{
    // The timers are children of the window, so they are deleted while it still exists; afterwards
    // these pointers would dangle.
    for (auto& [id, t] : timers_)
        delete t;
    timers_.clear();
    items_.clear();
    client_ = nullptr;
    menuBar_ = nullptr;
    if (window_) {
        // Deleting the window deletes its controls; nothing they send on the way reaches handlers.
        std::unique_ptr<DialogWindow> w = std::move(window_);
        w->hide();
        w.reset();
    }
}

void Dialog::WindowDestroyed(const DialogWindow* window)
{
    // A window that Teardown is deleting has already left window_, so its report is ignored here.
    if (window_.get() != window)
        return;
    (void)window_.release(); // Qt deletes it, with its controls and timers
    client_ = nullptr;
    menuBar_ = nullptr;
    items_.clear();
    timers_.clear();
}

// When ids repeat, the first control in template order is returned.
QWidget* Dialog::Item(int id) const
{
    for (const auto& [itemId, w] : items_)
        if (itemId == id)
            return w;
    return nullptr;
}

QWidget* Dialog::AddControl(const ControlTemplate& control, const QRect& pixels)
{
    if (!window_)
        return nullptr;
    QWidget* w = ControlFactory::Create(*this, control, units_, ClientArea());
    w->setGeometry(pixels);
    // The template, items and rectangles grow together, so their indexes keep matching.
    template_.controls.push_back(control);
    items_.emplace_back(control.id, w);
    initialRects_.push_back(pixels);
    if (window_->isVisible() && !w->isHidden())
        w->show();
    return w;
}

// Scroll notices go straight to the virtual methods and do not look at handlers bound with On.
void DeliverScroll(Dialog& dialog, int controlId, bool vertical, int code, int pos)
{
    dialog.Guard([&] {
        if (vertical)
            dialog.OnVScroll(code, pos, controlId);
        else
            dialog.OnHScroll(code, pos, controlId);
    });
}

const ControlTemplate* Dialog::ControlTemplateOf(int id) const
{
    for (const ControlTemplate& c : template_.controls)
        if (c.id == id)
            return &c;
    return nullptr;
}

void Dialog::SetWindowText(std::string_view text)
{
    if (window_)
        window_->setWindowTitle(ToQt(text));
}

std::string Dialog::GetWindowText() const
{
    return window_ ? FromQt(window_->windowTitle()) : std::string();
}

void Dialog::On(int id, int code, Handler handler)
{
    // A second binding for the same id and code replaces the first.
    handlers_[{id, code}] = std::move(handler);
}

void Dialog::OnRange(int first, int last, int code, std::function<void(int)> handler)
{
    // Ranges are added, not replaced; where they overlap, the one bound first is used.
    ranges_.push_back({first, last, code, std::move(handler)});
}

void Dialog::Notify(int id, int code)
{
    NotifyInfo info;
    info.id = id;
    info.code = code;
    Notify(info);
}

void Dialog::Notify(const NotifyInfo& info)
{
    NotifyForResult(info);
}

std::intptr_t Dialog::NotifyForResult(const NotifyInfo& info)
{
    if (!window_)
        return 0;
    const int id = info.id;
    const int code = info.code;
    // A handler can cause another notice before it returns. Saving the outer one keeps its data
    // and result intact when the inner call is done.
    const NotifyInfo outer = current_;
    current_ = info;
    // An exact binding wins over a range, and a range over the built-in OK and Cancel, so On(IDOK,
    // BN_CLICKED, ...) replaces the call of OnOK.
    if (auto it = handlers_.find({id, code}); it != handlers_.end()) {
        Handler h = it->second; // a handler may rebind itself
        Guard(h);
    } else if (auto r = std::find_if(ranges_.begin(), ranges_.end(),
                                     [&](const Range& x) { return code == x.code && id >= x.first && id <= x.last; });
               r != ranges_.end()) {
        // Copied because the handler may call OnRange, and a growing vector would move the
        // function while it runs.
        auto h = r->handler;
        Guard([&h, id] { h(id); });
    } else if (code == BN_CLICKED && id == IDOK) {
        Guard([this] { OnOK(); });
    } else if (code == BN_CLICKED && id == IDCANCEL) {
        Guard([this] { OnCancel(); });
    }
    // The handler leaves its answer in current_, so it is taken before the outer notice is put
    // back.
    const std::intptr_t result = current_.result;
    current_ = outer;
    return result;
}

void Dialog::OnMessage(unsigned message, MessageHandler handler)
{
    messages_[message] = std::move(handler);
}

std::intptr_t Dialog::SendMessage(unsigned message, std::uintptr_t wParam, std::intptr_t lParam)
{
    auto it = messages_.find(message);
    if (!window_ || it == messages_.end())
        return 0;
    MessageHandler h = it->second;
    // Stays 0 when the handler throws, the same answer as for a message nobody handles.
    std::intptr_t result = 0;
    Guard([&] { result = h(wParam, lParam); });
    return result;
}

void Dialog::PostMessage(unsigned message, std::uintptr_t wParam, std::intptr_t lParam)
{
    if (!window_)
        return;
    QPointer<QDialog> w(window_.get());
    // Runs from the event loop after the current handler returns. The window is the timer's
    // context, so a message still waiting when the window is destroyed is dropped.
    QTimer::singleShot(0, window_.get(), [this, w, message, wParam, lParam] {
        if (w)
            SendMessage(message, wParam, lParam);
    });
}

void Dialog::SetTimer(int id, int milliseconds)
{
    if (!window_)
        return;
    // A new id yields a null entry to fill. For a known id the same timer restarts with the new
    // interval, so OnTimer is not connected twice.
    QTimer*& t = timers_[id];
    if (!t) {
        t = new QTimer(window_.get());
        QObject::connect(t, &QTimer::timeout, window_.get(), [this, id] { Guard([this, id] { OnTimer(id); }); });
    }
    t->start(milliseconds);
}

void Dialog::KillTimer(int id)
{
    auto it = timers_.find(id);
    if (it == timers_.end())
        return;
    delete it->second;
    timers_.erase(it);
}

bool Dialog::HasTimer(int id) const
{
    return timers_.count(id) != 0;
}

void Dialog::FireTimer(int id)
{
    // Calls the handler at once and leaves the timer's own schedule alone; an id without a timer
    // does nothing.
    if (HasTimer(id))
        Guard([this, id] { OnTimer(id); });
}

bool Dialog::DragWindow()
{
    QWindow* handle = window_ ? window_->windowHandle() : nullptr;
    return handle && handle->startSystemMove();
}

void Dialog::InvalidateRect(const QRect& area)
{
    if (QWidget* client = ClientArea())
        client->update(area);
}

int Dialog::ControlIdOf(const QWidget* w) const
{
    // Climbs from inner widgets to the control that holds them, so the edit line inside a combo
    // box gives the combo box's id. Reaching the window without a match gives 0.
    for (; w && w != window_.get(); w = w->parentWidget())
        for (const auto& [id, item] : items_)
            if (item == w)
                return id;
    return 0;
}

void Dialog::ApplyLayout(QSize client)
{
    // Each control moves and grows by its share (in percent) of the dialog's growth.
    const int dx = client.width() - initialClient_.width();
    const int dy = client.height() - initialClient_.height();
    const auto& rows = template_.layout;
    for (std::size_t i = 0; i < items_.size() && i < rows.size() && i < initialRects_.size(); ++i) {
        const auto& [moveX, moveY, sizeX, sizeY] = rows[i];
        // A row of zeros leaves the control untouched, so a position set by code survives
        // resizing.
        if (moveX == 0 && moveY == 0 && sizeX == 0 && sizeY == 0)
            continue;
        // Working from the initial rectangle keeps rounding from adding up over many resizes. With
        // dx 50, moveX 100 shifts by 50 and sizeX 50 widens by 25; the division cuts toward zero.
        const QRect r = initialRects_[i];
        items_[i].second->setGeometry(r.x() + dx * moveX / 100, r.y() + dy * moveY / 100, r.width() + dx * sizeX / 100,
                                      r.height() + dy * sizeY / 100);
    }
}

// Handlers are called from Qt's event processing, which exceptions must not cross, so they stop
// here.
void Dialog::Guard(const std::function<void()>& fn)
{
    try {
        fn();
    } catch (const std::exception& e) {
        Escaped(std::string(e.what()));
    } catch (...) {
        Escaped(std::nullopt);
    }
}

void Dialog::Escaped(const std::optional<std::string>& text)
{
    if (!text)
        TV_ERROR("Dialog::Guard",
                 "a handler of dialog " + std::to_string(templateId_) + " threw a non-standard exception");
    if (modal_) {
        // The first exception ends the run; its text is shown when the window is gone.
        if (!escaped_) {
            escaped_ = true;
            abortText_ = text;
        }
        EndDialog(IDABORT);
        return;
    }
    if (text)
        Prompts::MessageBox(*text, MB_OK, {}, window_.get());
}

void Dialog::EndDialog(int result)
{
    result_ = result;
    // The flag covers a call from OnInitDialog, when no loop exists yet: DoModal sees it and skips
    // the loop.
    ended_ = true;
    if (loop_)
        loop_->quit();
    else if (!modal_ && window_)
        window_->hide();
}

void Dialog::RunModalLoop()
{
    // Under a script no event loop runs: the driver works the dialog directly and has to end it.
    // One left open is reported as a failure, one without a driver is cancelled quietly, and
    // ended_ is set either way.
    if (ScriptedUi* scripted = ScriptedUi::Current()) {
        window_->show();
        ScriptedUi::Driver driver = scripted->TakeDriver(templateId_);
        if (driver)
            Guard([&] { driver(*this); });
        if (!ended_) {
            if (driver)
                scripted->Fail("the driver of dialog " + std::to_string(templateId_) + " left it open");
            EndDialog(IDCANCEL);
        }
        return;
    }
    QEventLoop loop;
    loop_ = &loop;
    // Set before show, since Qt applies modality when the window is shown.
    window_->setWindowModality(Qt::ApplicationModal);
    window_->show();
    loop.exec(QEventLoop::DialogExec);
    loop_ = nullptr;
}

int Dialog::DoModal()
{
    if (modal_ && window_) {
        TV_ERROR("Dialog::DoModal", "dialog " + std::to_string(templateId_) + " is already running");
        return -1;
    }
    // Set before building, because Escaped and EndDialog choose by it already during OnInitDialog.
    modal_ = true;
    ended_ = false;
    escaped_ = false;
    result_ = IDCANCEL;
    abortText_.reset();
    if (!Build(parent_)) {
        modal_ = false;
        return -1;
    }
    ModalRuns().push_back(this);
    Guard([this] { OnInitDialog(); });
    if (!ended_)
        RunModalLoop();
    // Erased by value rather than popped, so the entry goes even if it is not the last.
    std::erase(ModalRuns(), this);
    Teardown();
    modal_ = false;
    if (escaped_) {
        // The message waits until the window is gone and has the parent as its owner. An exception
        // without text still returns IDABORT, whatever result a handler had set.
        if (abortText_)
            Prompts::MessageBox(*abortText_, MB_OK, {}, parent_);
        return IDABORT;
    }
    return result_;
}

bool Dialog::Create(QWidget* parent)
{
    // An existing window is kept as it is, and OnInitDialog does not run again.
    if (window_)
        return true;
    modal_ = false;
    ended_ = false;
    parent_ = parent;
    if (!Build(parent))
        return false;
    Guard([this] { OnInitDialog(); });
    // OnInitDialog may have destroyed or ended the dialog, so both are checked before showing.
    if (window_ && (template_.style & WS_VISIBLE) && !ended_)
        window_->show();
    return window_ != nullptr;
}

bool Dialog::CreateOver(QWidget* host)
{
    if (window_)
        return true;
    modal_ = false;
    ended_ = false;
    parent_ = host;
    if (!Build(host))
        return false;
    // A child of the host rather than a window of its own: no activation of its own, no grab,
    // and it goes where its owner puts it.
    QDialog* w = window_.get();
    // Has to follow Build, which gave the window dialog flags; the size limits below likewise undo
    // the fixed or minimum size set there.
    w->setWindowFlags(Qt::Widget);
    w->setMinimumSize(0, 0);
    w->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    w->setFocusPolicy(Qt::ClickFocus);
    w->setAutoFillBackground(true); // a window's own face, not the cell beneath
    // An explicit hide keeps the child from appearing along with its host before OnInitDialog and
    // the style decide.
    w->hide();
    Guard([this] { OnInitDialog(); });
    if (window_ && (template_.style & WS_VISIBLE) && !ended_)
        window_->show();
    return window_ != nullptr;
}

void Dialog::ShowWindow(int command)
{
    if (!window_)
        return;
    switch (command) {
    case SW_HIDE: window_->hide(); break;
    case SW_MINIMIZE: window_->showMinimized(); break;
    // Every command other than hide and minimize shows the window.
    default: window_->show(); break;
    }
}

void Dialog::DestroyWindow()
{
    // Handlers and ranges stay bound, so the dialog can be created again.
    Teardown();
}

} // namespace Gui
