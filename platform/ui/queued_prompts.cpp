/*
 * Answers prompts from a single first-in, first-out queue shared by all kinds, so a test must
 * queue its answers in the order the prompts will appear. Each prompt first appends a record to
 * the log and then asks Take for the front answer. When Take fails, the prompt returns its cancel
 * result, so the calling code carries on as if the user had backed out.
 */
#include "platform/ui/queued_prompts.h"

namespace Gui {

namespace {

const char* KindName(QueuedPrompts::Kind k)
{
    switch (k) {
    case QueuedPrompts::Kind::MessageBox: return "message box";
    case QueuedPrompts::Kind::File: return "file prompt";
    case QueuedPrompts::Kind::Folder: return "folder prompt";
    case QueuedPrompts::Kind::Colour: return "colour prompt";
    case QueuedPrompts::Kind::Menu: return "pop-up menu";
    }
    // Reached only for a value outside the enumeration; the switch handles each named kind.
    return "prompt";
}

// Gives the same answers as the Qt backend does for a box closed without a button: Cancel if the
// box has it, else No, else its first button.
int CancelAnswer(unsigned flags)
{
    switch (flags & MB_TYPEMASK) {
    case MB_OKCANCEL:
    case MB_YESNOCANCEL:
    case MB_RETRYCANCEL: return IDCANCEL;
    case MB_YESNO: return IDNO;
    case MB_ABORTRETRYIGNORE: return IDABORT;
    default: return IDOK;
    }
}

} // namespace

QueuedPrompts::QueuedPrompts(FailFn fail) : fail_(std::move(fail)) {}

void QueuedPrompts::AnswerMessageBox(int result)
{
    // The result is later returned as given, without a check that the box has such a button.
    answers_.push_back({Kind::MessageBox, result, {}, 0});
}
void QueuedPrompts::AnswerFile(std::string path)
{
    answers_.push_back({Kind::File, IDOK, std::move(path), 0});
}
void QueuedPrompts::CancelFile()
{
    // A queued cancel is an expected answer: it is consumed like the others and reports no
    // failure, unlike a prompt that finds the queue empty.
    answers_.push_back({Kind::File, IDCANCEL, {}, 0});
}
void QueuedPrompts::AnswerFolder(std::string path)
{
    answers_.push_back({Kind::Folder, IDOK, std::move(path), 0});
}
void QueuedPrompts::CancelFolder()
{
    answers_.push_back({Kind::Folder, IDCANCEL, {}, 0});
}
void QueuedPrompts::AnswerColour(std::uint32_t colour)
{
    answers_.push_back({Kind::Colour, IDOK, {}, colour});
}
void QueuedPrompts::CancelColour()
{
    answers_.push_back({Kind::Colour, IDCANCEL, {}, 0});
}
void QueuedPrompts::AnswerMenu(int id)
{
    answers_.push_back({Kind::Menu, id, {}, 0});
}

std::vector<std::string> QueuedPrompts::MessageTexts() const
{
    std::vector<std::string> texts;
    for (const Record& r : log_)
        if (r.kind == Kind::MessageBox)
            texts.push_back(r.text);
    return texts;
}

// Moves the front answer to out and returns true if it is of the wanted kind; otherwise out is
// left alone. The what text serves only to identify the prompt in the failure message.
bool QueuedPrompts::Take(Kind kind, const std::string& what, Answer& out)
{
    if (answers_.empty()) {
        // The callback may be empty, and calling an empty std::function would throw.
        if (fail_)
            fail_(std::string("unanswered ") + KindName(kind) + ": \"" + what + "\"");
        return false;
    }
    if (answers_.front().kind != kind) {
        if (fail_)
            fail_(std::string("a ") + KindName(kind) + " (\"" + what + "\") got the answer queued for a " +
                  KindName(answers_.front().kind));
        // The mismatched answer is dropped, so each prompt uses up one answer and later ones stay
        // in step. With a file and then a message-box answer queued, a colour prompt fails on the
        // first, and the next message box still gets its own.
        answers_.pop_front();
        return false;
    }
    out = answers_.front();
    answers_.pop_front();
    return true;
}

int QueuedPrompts::MessageBox(const MessageBoxRequest& request, QWidget* parent)
{
    // Logged before the answer is taken, so unanswered prompts are recorded too. The values follow
    // the order of Record's fields; a field inserted there must be inserted in these lists as
    // well.
    log_.push_back({Kind::MessageBox, request.text, request.caption, request.flags, {}, {}, false, 0, {}, {}, parent});
    Answer a{};
    return Take(Kind::MessageBox, request.text, a) ? a.result : CancelAnswer(request.flags);
}

PathAnswer QueuedPrompts::File(const FileRequest& request, QWidget* parent)
{
    log_.push_back({Kind::File,
                    request.title,
                    {},
                    request.flags,
                    request.filter,
                    request.initialPath,
                    request.save,
                    0,
                    {},
                    request.defaultExtension,
                    parent});
    Answer a{};
    if (!Take(Kind::File, request.title, a))
        return {IDCANCEL, {}};
    return {a.result, a.path};
}

PathAnswer QueuedPrompts::Folder(const FolderRequest& request, QWidget* parent)
{
    // A folder record has no flags of its own, so this field holds 1 or 0 for the file-dialog
    // style.
    log_.push_back({Kind::Folder,
                    request.title,
                    {},
                    request.fileDialogStyle ? 1u : 0u,
                    {},
                    request.initialFolder,
                    false,
                    0,
                    {},
                    {},
                    parent});
    Answer a{};
    if (!Take(Kind::Folder, request.title, a))
        return {IDCANCEL, {}};
    return {a.result, a.path};
}

ColourAnswer QueuedPrompts::Colour(const ColourRequest& request, QWidget* parent)
{
    // The record keeps the colour the prompt started with, not the one it is answered with.
    log_.push_back({Kind::Colour, {}, {}, 0, {}, {}, false, request.initial, {}, {}, parent});
    Answer a{};
    // A cancelled prompt returns the initial colour, not the 0 stored in the queued answer.
    if (!Take(Kind::Colour, "colour", a) || a.result != IDOK)
        return {IDCANCEL, request.initial};
    return {IDOK, a.colour};
}

int QueuedPrompts::PopupMenu(const MenuRequest& request, QWidget* parent)
{
    Record r;
    r.kind = Kind::Menu;
    r.owner = parent;
    r.menu = request.items;
    // The item texts joined by "|" identify the menu in the log. A separator adds an empty piece:
    // "Open", a separator and "Close" give "Open||Close".
    std::string what;
    for (const MenuItem& i : request.items)
        what += (what.empty() ? "" : "|") + i.text;
    r.text = what;
    log_.push_back(std::move(r));
    Answer a{};
    return Take(Kind::Menu, what, a) ? a.result : 0;
}

} // namespace Gui
