#include "ui/ui_helpers.h"

#include "core/error_lines.h"

#include <typeinfo>

namespace Ui {

ui_exception::ui_exception(const std::string& sourceFile, int line, const std::string& function,
                           const std::string& message)
    : message_(message)
{
    ErrorLines::ExceptionMade(__FILE__, __LINE__, "Ui::ui_exception::ui_exception", typeid(*this), sourceFile, line,
                              function, message_);
}

} // namespace Ui
