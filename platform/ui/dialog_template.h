#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace Gui {

// One control statement of a dialog template, positions and sizes in dialog units.
struct ControlTemplate {
    std::string keyword;   // LTEXT, PUSHBUTTON, CONTROL, ...
    std::string className; // "Static", "Button", "Edit", "ComboBox", "ListBox", "ScrollBar" or the CONTROL's class
    std::string text;
    std::string idName; // as written; a number when the script gives one
    int id = -1;
    std::uint32_t style = 0;
    std::uint32_t exStyle = 0;
    int x = 0;
    int y = 0;
    int cx = 0;
    int cy = 0;
};

// One command of a menu: MENUITEM "text", id; or MENUITEM SEPARATOR (id -1, no text).
struct MenuItemTemplate {
    std::string text;
    std::string idName;
    int id = -1;
    bool separator = false;
};

// One POPUP of a menu bar with its commands; popups nested deeper are not read.
struct MenuPopupTemplate {
    std::string text;
    std::vector<MenuItemTemplate> items;
};

// A MENU resource of a script.
struct MenuTemplate {
    std::string name;
    int id = 0;
    std::vector<MenuPopupTemplate> popups;
};

// One DIALOG or DIALOGEX resource of a script.
struct DialogTemplate {
    std::string name;
    int id = 0;
    std::string script; // the script that holds it
    int x = 0;
    int y = 0;
    int cx = 0;
    int cy = 0;
    std::uint32_t style = 0;
    std::uint32_t exStyle = 0;
    std::string caption;
    int fontSize = 8; // points
    std::string fontFace = "MS Shell Dlg";
    int fontWeight = 400;
    bool fontItalic = false;
    std::vector<ControlTemplate> controls;
    // The dialog's MENU line: the menu bar above its client area (empty name: none). The menu is
    // the script's MENU resource of that name.
    std::string menuName;
    MenuTemplate menu;
    // Per control, in template order: move x, move y, size x, size y as percentages of the
    // dialog's growth (the script's AFX_DIALOG_LAYOUT resource); empty when there is none.
    std::vector<std::array<int, 4>> layout;
};

} // namespace Gui
