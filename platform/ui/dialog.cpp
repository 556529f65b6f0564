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

#include <exception>

namespace Gui {

Dialog::Dialog(int templateId, QWidget* parent, const ResourceInstance* resources)
    : templateId_(templateId), parent_(parent), resources_(resources ? resources : &ProgramResources())
{
}

Dialog::~Dialog() { Teardown(); }

QDialog* Dialog::Window() const { return window_.get(); }

bool Dialog::Build(QWidget* parent)
{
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
    Qt::WindowFlags flags = Qt::Dialog | Qt::CustomizeWindowHint;
    if ((template_.style & WS_CAPTION) == WS_CAPTION)
        flags |= Qt::WindowTitleHint;
    else
        flags |= Qt::FramelessWindowHint;
    if (template_.style & WS_SYSMENU)
        flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
    w->setWindowFlags(flags);
    const QRect client = units_.ToPixels(0, 0, template_.cx, template_.cy);
    if (template_.style & WS_THICKFRAME) {
        w->resize(client.size());
        w->setMinimumSize(client.size());
    } else {
        w->setFixedSize(client.size());
    }
    if (template_.exStyle & WS_EX_TRANSPARENT)
        w->setProperty(ControlFactory::kExStyle, static_cast<qulonglong>(template_.exStyle));
    for (const ControlTemplate& c : template_.controls)
        items_.emplace_back(c.id, ControlFactory::Create(*this, c, units_, w));
    return true;
}

void Dialog::Teardown()
{
    items_.clear();
    if (window_) {
        // Deleting the window deletes its controls; nothing they send on the way reaches handlers.
        std::unique_ptr<DialogWindow> w = std::move(window_);
        w->hide();
        w.reset();
    }
}

QWidget* Dialog::Item(int id) const
{
    for (const auto& [itemId, w] : items_)
        if (itemId == id)
            return w;
    return nullptr;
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

std::string Dialog::GetWindowText() const { return window_ ? FromQt(window_->windowTitle()) : std::string(); }

void Dialog::On(int id, int code, Handler handler) { handlers_[{id, code}] = std::move(handler); }

void Dialog::OnRange(int first, int last, int code, std::function<void(int)> handler)
{
    ranges_.push_back({first, last, code, std::move(handler)});
}

void Dialog::Notify(int id, int code)
{
    if (!window_)
        return;
    if (auto it = handlers_.find({id, code}); it != handlers_.end()) {
        Handler h = it->second; // a handler may rebind itself
        Guard(h);
        return;
    }
    for (const Range& r : ranges_)
        if (code == r.code && id >= r.first && id <= r.last) {
            auto h = r.handler;
            Guard([&h, id] { h(id); });
            return;
        }
    if (code == BN_CLICKED && id == IDOK)
        Guard([this] { OnOK(); });
    else if (code == BN_CLICKED && id == IDCANCEL)
        Guard([this] { OnCancel(); });
}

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
        TV_ERROR("Dialog::Guard", "a handler of dialog " + std::to_string(templateId_) + " threw a non-standard exception");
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
    ended_ = true;
    if (loop_)
        loop_->quit();
    else if (!modal_ && window_)
        window_->hide();
}

void Dialog::RunModalLoop()
{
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
    modal_ = true;
    ended_ = false;
    escaped_ = false;
    result_ = IDCANCEL;
    abortText_.reset();
    if (!Build(parent_)) {
        modal_ = false;
        return -1;
    }
    Guard([this] { OnInitDialog(); });
    if (!ended_)
        RunModalLoop();
    Teardown();
    modal_ = false;
    if (escaped_) {
        if (abortText_)
            Prompts::MessageBox(*abortText_, MB_OK, {}, parent_);
        return IDABORT;
    }
    return result_;
}

bool Dialog::Create(QWidget* parent)
{
    if (window_)
        return true;
    modal_ = false;
    ended_ = false;
    parent_ = parent;
    if (!Build(parent))
        return false;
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
    default: window_->show(); break;
    }
}

void Dialog::DestroyWindow() { Teardown(); }

} // namespace Gui
