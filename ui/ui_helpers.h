#pragma once
// Window helpers shared by the dialogs.
#include <exception>
#include <string>

class QWidget;

namespace Ui {

// A dialog that cannot start. Logs where it was made when it is made, as the common exceptions do.
class ui_exception : public std::exception {
public:
    ui_exception(const std::string& sourceFile, int line, const std::string& function, const std::string& message);
    const char* what() const noexcept override { return message_.c_str(); }

private:
    std::string message_;
};

// Moves a window, keeping its size, to the middle of its parent's window (of the desktop when it
// has none), truncating half the difference towards zero; nothing for a null window.
void CenterOnParent(QWidget* window);

} // namespace Ui
