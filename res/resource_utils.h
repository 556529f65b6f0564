// resource_utils.h: ids of DO1-Utils.rc, the small utility dialogs.
#define DUMMY                           106
#define DUMMY1                          108
#define DUMMY2                          110
#define IDD_INPUTLINE                   200
#define IDD_INPLACE_COMBO               201
#define IDD_INPLACE_EDIT                202
#define IDD_INLINEBOOL                  203
#define IDD_INPLACECHECK                204
#define IDD_DATALIST                    208
#define IDD_WAITING                     421
// From here on the numbers belong to controls inside dialogs, not to dialogs. They are looked up
// within their parent window, so they need to differ only from their neighbours there.
#define IDC_INPLACE_EDITBOX             2003
#define IDC_COMBO                       2004
#define IDC_INLINEBOOL_CHECK            2005
#define IDC_LISTBOX                     2009
