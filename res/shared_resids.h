// shared_resids.h: ids shared by every resource script.
#define IDC_SAVE                        1006
#define IDC_PALETTE1                    1007
#define IDC_PALETTE2                    1008
#define IDC_CHECK1                      1010
#define IDC_CHECK2                      1011
#define IDC_CHECK3                      1012
#define IDC_CHECK4                      1013
#define IDC_CHECK5                      1014
#define IDC_EDIT1                       1020
#define IDC_EDIT2                       1021
#define IDC_STATIC1                     1030
#define IDC_STATIC2                     1031
#define IDC_STATIC3                     1032
#define IDC_STATIC4                     1033
#define IDC_STATIC5                     1034
#define IDC_BUTTON1                     1040
#define IDC_BUTTON2                     1041
#define IDC_BUTTON3                     1042
#define IDC_CLASSES_INFO                1100
#define IDC_LIST1                       1200
#define IDHELPBOOK                      57340
// The dialogs' own close button. Written in hexadecimal, so the dialog index gives it no name.
#define IDCANCEL2                       0xDFFF
