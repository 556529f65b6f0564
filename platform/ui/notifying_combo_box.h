#pragma once

#include <QComboBox>

#include <functional>

namespace Gui {

// A combo box that reports its list opening and closing (the drop-down and close-up notices).
class NotifyingComboBox : public QComboBox {
public:
    using QComboBox::QComboBox;
    std::function<void()> onDropDown;
    std::function<void()> onCloseUp;

    void showPopup() override
    {
        if (onDropDown)
            onDropDown();
        QComboBox::showPopup();
    }
    void hidePopup() override
    {
        QComboBox::hidePopup();
        if (onCloseUp)
            onCloseUp();
    }
};

} // namespace Gui
