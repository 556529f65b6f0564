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
#define IDS_PROGRAMCAPTION              225
#define IDS_PROGRAMSUBTITLE             226
// The main dialog's controls.
#define IDC_VRH_BTN_IMPORTVRHDAT        1677
#define IDC_VRH_BTN_REVERT              1678
#define IDC_VRH_BTN_PUBLISH             1679
#define IDC_VRH_BTN_COMPILE             1680
#define IDC_VRH_BTN_RUN                 1801
#define IDC_STATIC_EDITORDESC           1805
#define IDC_FRAME_CONTENT               1806
#define IDC_VRH_BTN_VALUES              1824
#define IDC_VRH_BTN_RAM                 1825
#define IDC_VRH_BTN_APPSETTINGS         1826
#define IDC_VRH_BTN_MIN                 1827
#define IDC_VRH_BTN_LABELS              1829
#define IDC_VRH_BTN_PROJSETTINGS        1830
#define IDC_VRH_BTN_EDITORS             1831
#define IDC_VRH_BTN_ARCHIVEPROJECT      1874
#define IDABOUT                         57341
// The main dialog's images, drawn at build time by tools/imagegen.
#define IDPNG_HELPSM                    102
#define IDPNG_MINSM                     103
#define IDPNG_GEARSM                    105
#define IDPNG_GAMEPAD                   201
#define IDPNG_EDITOR                    202
#define IDPNG_SAVEDOWN                  203
#define IDPNG_LABEL                     204
#define IDPNG_REVERT                    206
#define IDPNG_PUBLISH                   207
#define IDPNG_IMPORT                    211
#define IDPNG_CONTROLPANEL              212
#define IDPNG_EDITVALUES                213
#define IDPNG_RAMCHIP                   214
#define IDPNG_ZIP                       223
#define IDPNG_CLONE                     227
