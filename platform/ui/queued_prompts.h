#pragma once

#include "platform/ui/prompt_backend.h"

#include <QPointer>
#include <QWidget>

#include <deque>
#include <functional>
#include <string>
#include <vector>

namespace Gui {

// Prompts answered from a queue, for tests. Every prompt is recorded. A prompt with no answer
// queued, or whose answer is for another kind of prompt, is reported through the failure
// callback and gets the prompt's cancel answer (IDOK for a box that has only OK).
class QueuedPrompts : public PromptBackend {
public:
    enum class Kind { MessageBox, File, Folder, Colour, Menu };

    struct Record {
        Kind kind = Kind::MessageBox;
        std::string text;    // message-box text, or the prompt's title
        std::string caption; // message-box caption
        unsigned flags = 0;
        std::string filter;
        std::string initial; // initial path or folder
        bool save = false;
        std::uint32_t colour = 0;
        std::vector<MenuItem> menu;
        std::string defaultExtension; // of a file prompt
        QPointer<QWidget> owner; // the window the prompt was shown over (nullptr: the screen)
    };

    using FailFn = std::function<void(const std::string&)>;
    explicit QueuedPrompts(FailFn fail);

    void AnswerMessageBox(int result);
    void AnswerFile(std::string path);
    void CancelFile();
    void AnswerFolder(std::string path);
    void CancelFolder();
    void AnswerColour(std::uint32_t colour);
    void CancelColour();
    // The id of the menu item to choose (0: none).
    void AnswerMenu(int id);

    const std::vector<Record>& Log() const { return log_; }
    // The texts of the message boxes shown so far.
    std::vector<std::string> MessageTexts() const;
    std::size_t Pending() const { return answers_.size(); }

    int MessageBox(const MessageBoxRequest& request, QWidget* parent) override;
    PathAnswer File(const FileRequest& request, QWidget* parent) override;
    PathAnswer Folder(const FolderRequest& request, QWidget* parent) override;
    ColourAnswer Colour(const ColourRequest& request, QWidget* parent) override;
    int PopupMenu(const MenuRequest& request, QWidget* parent) override;

private:
    struct Answer {
        Kind kind;
        int result;
        std::string path;
        std::uint32_t colour;
    };
    bool Take(Kind kind, const std::string& what, Answer& out);

    FailFn fail_;
    std::deque<Answer> answers_;
    std::vector<Record> log_;
};

} // namespace Gui
