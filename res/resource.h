// resource.h: ids of Tolvane.rc, the shell's dialogs.
#define IDD_VARNHOLD_DIALOG             111
#define IDD_ABOUT                       114
// Shares its number with IDD_ABOUT; it names a help section, not a dialog of its own.
#define IDD_EDIT_RAM                    114
#define IDD_WELCOME                     115
#define IDD_DLG_NEWASM                  116
#define IDD_PROJECTSETTINGS             117
#define IDD_APPSETTINGS                 118
#define IDD_IMPORT                      122
#define IDD_EDITORDIGEST2               230
// Windows looks up a resource by type and number together, so a picture, a string and a dialog may
// share a number, but two dialogs in one module may not.
#define IDPNG_ARROWDOWN                 219
#define IDPNG_ARROWUP                   220
#define IDS_PROGRAMCAPTION              225
#define IDC_ED_BTN_UP                   1834
#define IDC_ED_BTN_DOWN                 1835
#define IDS_RELEASETEXT                 229
// The project settings dialog.
#define IDC_PROJSET_STATIC_PROJTYPE     1700
#define IDC_PROJSET_BUTTON_REVERTPATH   1701
#define IDC_PROJSET_EDIT_REVERTPATH     1702
#define IDC_PROJSET_BUTTON_PUBLISHPATH  1703
#define IDC_PROJSET_XFRAME_MOVEUP       1735
#define IDC_PROJSET_BUTTON_REVERTCLEAR  1852
#define IDC_APPSETTINGS_BTN_ADDLMODFOLDER 1868
#define IDC_APPSETTINGS_EDIT_ADDLMODFOLDER 1869
#define IDC_PROJSTGS_CHECK_SUPPRESSASMWARNING 1899
#define IDC_PROJSTGS_BUTTON_COERCEASM   1900
// The application settings dialog.
#define IDC_APPSET_CHECK_PROMPTONCLOSE  1705
#define IDC_APPSETTINGS_BTN_RUNEXE      1809
#define IDC_APPSETTINGS_EDIT_RUNEXE     1810
#define IDC_APPSET_CHECK_PURGELOGONSTARTUP 1865
#define IDC_BUTTON_LOCALHELP            1892
#define IDC_EDIT_LOCALHELP              1893
// IDC_MFCLINK_VRH has the number 1898 as well. Control numbers need to be unique only within one
// dialog, so this holds as long as the two controls never share one.
#define IDC_COMBO_HELP_TYPES            1898
#define IDC_APPSTGS_STATIC_HELPTYPE     1901
#define IDC_APPSTGS_STATIC_EXECTORUN    1902
#define IDC_APPSETTINGS_EDIT_PARAMS     1903
// The numbers are not in order here, 1903 being followed by 1887, so the last line of a group is
// no guide to the next free number. Search the whole list first.
#define IDC_CHECK6                      1887
#define IDC_CHECK7                      1888
#define IDC_CHECK8                      1889
// The About box.
#define IDC_ABOUT_STATIC_RELEASE        1849
#define IDC_ICONSTATIC                  1886
#define IDC_MFCLINK_7ZIP                1895
#define IDC_MFCLINK_ICONS               1896
#define IDC_ABOUT_STATIC_PROGNAME       1897
#define IDC_MFCLINK_VRH                 1898
