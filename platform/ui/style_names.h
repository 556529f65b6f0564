/*
 * Gives the bit values for window and control styles, plus the lookup that turns a name from a
 * script into its number. The WS_ values (WS_EX_ apart) fill the upper 16 bits and apply to
 * windows in general. Dialog and control styles use the lower 16, where each class gives the bits
 * its own meaning: 1 is SS_CENTER, BS_DEFPUSHBUTTON and LBS_NOTIFY. A style is therefore read
 * together with the control's class. The script parser asks StyleValue when its defines hold no
 * entry for a name.
 */
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

// The window and control style names our resource scripts use, with the values the dialogs were
// designed with (the program tests and masks these bits, so the numbers matter).
namespace Gui {

// Window styles.
inline constexpr std::uint32_t WS_POPUP = 0x80000000u;
inline constexpr std::uint32_t WS_CHILD = 0x40000000u;
inline constexpr std::uint32_t WS_MINIMIZE = 0x20000000u;
inline constexpr std::uint32_t WS_VISIBLE = 0x10000000u;
inline constexpr std::uint32_t WS_DISABLED = 0x08000000u;
inline constexpr std::uint32_t WS_CLIPSIBLINGS = 0x04000000u;
inline constexpr std::uint32_t WS_CLIPCHILDREN = 0x02000000u;
// The bits of WS_BORDER and WS_DLGFRAME together. Test for a caption with (style & WS_CAPTION) ==
// WS_CAPTION, since a plain border also makes the bare & nonzero.
inline constexpr std::uint32_t WS_CAPTION = 0x00C00000u;
inline constexpr std::uint32_t WS_BORDER = 0x00800000u;
inline constexpr std::uint32_t WS_DLGFRAME = 0x00400000u;
inline constexpr std::uint32_t WS_VSCROLL = 0x00200000u;
inline constexpr std::uint32_t WS_HSCROLL = 0x00100000u;
inline constexpr std::uint32_t WS_SYSMENU = 0x00080000u;
inline constexpr std::uint32_t WS_THICKFRAME = 0x00040000u;
inline constexpr std::uint32_t WS_GROUP = 0x00020000u;
inline constexpr std::uint32_t WS_TABSTOP = 0x00010000u;
// This and the next are the same bits as WS_GROUP and WS_TABSTOP: on a top-level window they are
// caption buttons, on a control in a dialog they mark groups and tab stops.
inline constexpr std::uint32_t WS_MINIMIZEBOX = 0x00020000u;
inline constexpr std::uint32_t WS_MAXIMIZEBOX = 0x00010000u;

// Extended styles go in a separate word and must not be mixed with the ordinary ones:
// WS_EX_STATICEDGE is 0x20000, which in the style word is WS_GROUP.
inline constexpr std::uint32_t WS_EX_DLGMODALFRAME = 0x1u;
inline constexpr std::uint32_t WS_EX_TRANSPARENT = 0x20u;
inline constexpr std::uint32_t WS_EX_TOOLWINDOW = 0x80u;
inline constexpr std::uint32_t WS_EX_CLIENTEDGE = 0x200u;
inline constexpr std::uint32_t WS_EX_STATICEDGE = 0x20000u;
inline constexpr std::uint32_t WS_EX_APPWINDOW = 0x40000u;

// Dialog styles.
inline constexpr std::uint32_t DS_SETFONT = 0x40u;
inline constexpr std::uint32_t DS_MODALFRAME = 0x80u;
inline constexpr std::uint32_t DS_CENTER = 0x800u;

// Static styles.
inline constexpr std::uint32_t SS_LEFT = 0x0u;
inline constexpr std::uint32_t SS_CENTER = 0x1u;
inline constexpr std::uint32_t SS_RIGHT = 0x2u;
// Equals SS_CENTER | SS_RIGHT, because the static types are numbers and not single bits.
inline constexpr std::uint32_t SS_ICON = 0x3u;
inline constexpr std::uint32_t SS_BLACKFRAME = 0x7u;
inline constexpr std::uint32_t SS_LEFTNOWORDWRAP = 0xCu;
inline constexpr std::uint32_t SS_BITMAP = 0xEu;
inline constexpr std::uint32_t SS_ETCHEDHORZ = 0x10u;
inline constexpr std::uint32_t SS_ETCHEDVERT = 0x11u;
inline constexpr std::uint32_t SS_ETCHEDFRAME = 0x12u;
// Cuts out the type before a comparison: 0x50020002 & 0x1F is 2, SS_RIGHT.
inline constexpr std::uint32_t SS_TYPEMASK = 0x1Fu;
inline constexpr std::uint32_t SS_NOPREFIX = 0x80u;
inline constexpr std::uint32_t SS_NOTIFY = 0x100u;
inline constexpr std::uint32_t SS_CENTERIMAGE = 0x200u;
inline constexpr std::uint32_t SS_SUNKEN = 0x1000u;

// Button styles.
inline constexpr std::uint32_t BS_PUSHBUTTON = 0x0u;
inline constexpr std::uint32_t BS_DEFPUSHBUTTON = 0x1u;
inline constexpr std::uint32_t BS_CHECKBOX = 0x2u;
inline constexpr std::uint32_t BS_AUTOCHECKBOX = 0x3u;
inline constexpr std::uint32_t BS_RADIOBUTTON = 0x4u;
inline constexpr std::uint32_t BS_3STATE = 0x5u;
inline constexpr std::uint32_t BS_AUTO3STATE = 0x6u;
inline constexpr std::uint32_t BS_GROUPBOX = 0x7u;
inline constexpr std::uint32_t BS_AUTORADIOBUTTON = 0x9u;
inline constexpr std::uint32_t BS_OWNERDRAW = 0xBu;
// Testing one type as a bit misleads: 3, 6, 7 and 0xB all contain BS_CHECKBOX (2), so mask first
// and compare with ==.
inline constexpr std::uint32_t BS_TYPEMASK = 0xFu;
inline constexpr std::uint32_t BS_LEFTTEXT = 0x20u;
inline constexpr std::uint32_t BS_BITMAP = 0x80u;
inline constexpr std::uint32_t BS_LEFT = 0x100u;
inline constexpr std::uint32_t BS_RIGHT = 0x200u;
// Both side bits at once, so a test for the BS_LEFT bit alone is true for centred text too.
// BS_VCENTER does the same with BS_TOP and BS_BOTTOM.
inline constexpr std::uint32_t BS_CENTER = 0x300u;
inline constexpr std::uint32_t BS_TOP = 0x400u;
inline constexpr std::uint32_t BS_BOTTOM = 0x800u;
inline constexpr std::uint32_t BS_VCENTER = 0xC00u;
inline constexpr std::uint32_t BS_PUSHLIKE = 0x1000u;
inline constexpr std::uint32_t BS_MULTILINE = 0x2000u;
inline constexpr std::uint32_t BS_NOTIFY = 0x4000u;
inline constexpr std::uint32_t BS_FLAT = 0x8000u;

// Edit styles.
inline constexpr std::uint32_t ES_LEFT = 0x0u;
// ES_LEFT is 0 and cannot be tested with &; text is left-aligned when this bit and ES_RIGHT are
// both clear.
inline constexpr std::uint32_t ES_CENTER = 0x1u;
inline constexpr std::uint32_t ES_RIGHT = 0x2u;
inline constexpr std::uint32_t ES_MULTILINE = 0x4u;
inline constexpr std::uint32_t ES_UPPERCASE = 0x8u;
inline constexpr std::uint32_t ES_LOWERCASE = 0x10u;
inline constexpr std::uint32_t ES_PASSWORD = 0x20u;
inline constexpr std::uint32_t ES_AUTOVSCROLL = 0x40u;
inline constexpr std::uint32_t ES_AUTOHSCROLL = 0x80u;
inline constexpr std::uint32_t ES_NOHIDESEL = 0x100u;
inline constexpr std::uint32_t ES_READONLY = 0x800u;
inline constexpr std::uint32_t ES_WANTRETURN = 0x1000u;
inline constexpr std::uint32_t ES_NUMBER = 0x2000u;

// Combo-box styles.
inline constexpr std::uint32_t CBS_SIMPLE = 0x1u;
inline constexpr std::uint32_t CBS_DROPDOWN = 0x2u;
inline constexpr std::uint32_t CBS_DROPDOWNLIST = 0x3u;
// A masked result of 0 means that no type was given, which the script parser uses to keep a
// COMBOBOX statement's default.
inline constexpr std::uint32_t CBS_TYPEMASK = 0x3u;
inline constexpr std::uint32_t CBS_OWNERDRAWFIXED = 0x10u;
inline constexpr std::uint32_t CBS_AUTOHSCROLL = 0x40u;
inline constexpr std::uint32_t CBS_SORT = 0x100u;
inline constexpr std::uint32_t CBS_HASSTRINGS = 0x200u;
inline constexpr std::uint32_t CBS_NOINTEGRALHEIGHT = 0x400u;

// List-box styles.
inline constexpr std::uint32_t LBS_NOTIFY = 0x1u;
// The bits differ from the combo box's for the same idea: sorting is 0x2 here and 0x100 in
// CBS_SORT.
inline constexpr std::uint32_t LBS_SORT = 0x2u;
inline constexpr std::uint32_t LBS_NOREDRAW = 0x4u;
inline constexpr std::uint32_t LBS_MULTIPLESEL = 0x8u;
inline constexpr std::uint32_t LBS_OWNERDRAWFIXED = 0x10u;
inline constexpr std::uint32_t LBS_OWNERDRAWVARIABLE = 0x20u;
inline constexpr std::uint32_t LBS_HASSTRINGS = 0x40u;
inline constexpr std::uint32_t LBS_USETABSTOPS = 0x80u;
inline constexpr std::uint32_t LBS_NOINTEGRALHEIGHT = 0x100u;
inline constexpr std::uint32_t LBS_EXTENDEDSEL = 0x800u;

// Scroll-bar, progress-bar and list-view styles.
inline constexpr std::uint32_t SBS_HORZ = 0x0u;
// Horizontal is 0, so the direction is read from this bit.
inline constexpr std::uint32_t SBS_VERT = 0x1u;
inline constexpr std::uint32_t PBS_SMOOTH = 0x1u;
inline constexpr std::uint32_t PBS_VERTICAL = 0x4u;
inline constexpr std::uint32_t LVS_REPORT = 0x1u;
inline constexpr std::uint32_t LVS_SINGLESEL = 0x4u;
inline constexpr std::uint32_t LVS_SHOWSELALWAYS = 0x8u;
inline constexpr std::uint32_t LVS_OWNERDRAWFIXED = 0x400u;
inline constexpr std::uint32_t LVS_NOCOLUMNHEADER = 0x4000u;
inline constexpr std::uint32_t LVS_NOSORTHEADER = 0x8000u;
inline constexpr std::uint32_t UDS_SETBUDDYINT = 0x2u;
inline constexpr std::uint32_t UDS_ALIGNRIGHT = 0x4u;
inline constexpr std::uint32_t UDS_AUTOBUDDY = 0x10u;
inline constexpr std::uint32_t UDS_ARROWKEYS = 0x20u;
inline constexpr std::uint32_t UDS_HORZ = 0x40u;

// The value of a style name, or nothing for a name the table does not hold.
std::optional<std::uint32_t> StyleValue(std::string_view name);

} // namespace Gui
