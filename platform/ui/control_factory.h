#pragma once

#include "platform/ui/dialog_template.h"
#include "platform/ui/dialog_units.h"

class QWidget;

namespace Gui {

class Dialog;

// Builds the Qt widget of one template control inside the dialog's window, at its place in
// pixels, and connects the widget's user actions to the dialog's notifications.
namespace ControlFactory {

QWidget* Create(Dialog& dialog, const ControlTemplate& control, const DialogUnits& units, QWidget* parent);

// Properties every control widget carries.
inline constexpr const char* kId = "tvId";
inline constexpr const char* kStyle = "tvStyle";
inline constexpr const char* kExStyle = "tvExStyle";
inline constexpr const char* kClass = "tvClass";
inline constexpr const char* kStep = "tvStep";           // progress bars: the step of StepIt
inline constexpr const char* kSpinLower = "tvSpinLower"; // up-down controls: range and position
inline constexpr const char* kSpinUpper = "tvSpinUpper";
inline constexpr const char* kSpinPos = "tvSpinPos";

// A static's text without its mnemonic marks: "&&" shows one "&", a single "&" none.
QString StaticText(const std::string& text, bool noPrefix);

} // namespace ControlFactory

} // namespace Gui
