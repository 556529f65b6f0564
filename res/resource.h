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
#define IDPNG_ARROWDOWN                 219
#define IDPNG_ARROWUP                   220
#define IDS_PROGRAMCAPTION              225
#define IDC_ED_BTN_UP                   1834
#define IDC_ED_BTN_DOWN                 1835
