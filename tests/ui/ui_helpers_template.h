/*
 * Builds the test dialog's resource script as text at run time, with the constants matching the
 * ids in that text, so that tests can load the dialog and fetch its controls by constant.
 */
#pragma once
// The test dialog of the window helpers: a sorted and a plain combo box, a list box, a report
// list view, an edit, eight labels and 33 check boxes.
#include <string>

namespace HelperDialog {

// The fixed part of the script spells the ids 300 and 10 to 14 as plain digits, so a change to one
// of these constants needs the same change in the text.
inline constexpr int kDialog = 300;
inline constexpr int kSortedCombo = 10;
inline constexpr int kPlainCombo = 11;
inline constexpr int kList = 12;
inline constexpr int kListView = 13;
inline constexpr int kEdit = 14;
inline constexpr int kFirstLabel = 200; // 200 .. 207
inline constexpr int kFirstCheck = 100; // 100 .. 132
inline constexpr int kChecks = 33;

inline std::string Script()
{
    std::string s = "// helper test dialog\n"
                    "300 DIALOGEX 0, 0, 330, 200\n"
                    "STYLE DS_SETFONT | WS_POPUP | WS_CAPTION | WS_SYSMENU\n"
                    "CAPTION \"Window helpers\"\n"
                    "FONT 8, \"MS Shell Dlg\"\n"
                    "BEGIN\n"
                    "    COMBOBOX 10,4,4,100,80,CBS_DROPDOWNLIST | CBS_SORT | WS_VSCROLL\n"
                    "    COMBOBOX 11,110,4,100,80,CBS_DROPDOWNLIST | WS_VSCROLL\n"
                    "    EDITTEXT 14,216,4,60,12\n"
                    "    LISTBOX 12,4,22,100,72,WS_VSCROLL\n"
                    "    CONTROL \"\",13,\"SysListView32\",LVS_REPORT | LVS_SINGLESEL | WS_BORDER,110,22,216,72\n";
    for (int i = 0; i < 8; ++i)
        s += "    LTEXT \"label\"," + std::to_string(kFirstLabel + i) + "," + std::to_string(4 + 40 * i) + ",98,38,8\n";
    // Six boxes to a row, 54 units apart, with rows 12 units apart: box 32 has id 132 and falls in
    // column 2 of row 5, at 112, 170.
    for (int i = 0; i < kChecks; ++i)
        s += "    AUTOCHECKBOX \"Bit " + std::to_string(i) + "\"," + std::to_string(kFirstCheck + i) + "," +
             std::to_string(4 + 54 * (i % 6)) + "," + std::to_string(110 + 12 * (i / 6)) + ",50,10\n";
    s += "END\n";
    return s;
}

} // namespace HelperDialog
