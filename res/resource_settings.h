// resource_settings.h: ids of DO1-Settings.rc, the editor-settings dialogs.
#define IDD_CLASSES_SETTINGS            301
#define IDD_ENEMY_SETTINGS              302
#define IDD_MAGIC_SETTINGS              303
#define IDD_SPRITE_DIALOGUE_SETTINGS    304
#define IDD_TEXT_SETTINGS               3015
#define IDD_BATTLE_SETTINGS             3017
