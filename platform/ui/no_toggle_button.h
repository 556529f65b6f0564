#pragma once

// A check box or radio button that a click does not change: the plain (not automatic) kinds,
// whose owner sets the check state in its click handler.
namespace Gui {

template <class Base>
class NoToggleButton : public Base {
public:
    using Base::Base;

protected:
    void nextCheckState() override {}
};

} // namespace Gui
