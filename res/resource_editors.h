// resource_editors.h: ids of DO1-Editors.rc, the game-data editors.
#define IDD_TEXT                        501
#define IDD_ARMOR                       502
#define IDD_WEAPON                      503
#define IDD_ENEMY                       504
#define IDD_ATTACK                      505
#define IDD_MAGIC                       506
#define IDD_SHOP                        507
#define IDD_CLASSES                     510
// The run has gaps: 508, 509 and 511 have no name here. Check the resource script before taking
// one, since a dialog is found by its number alone.
#define IDD_STARTINGITEMS               512
#define IDD_BATTLE                      513
#define IDD_OVERWORLDMAP                514
#define IDD_MAPS                        515
#define IDD_PARTYSETUP                  516
#define IDD_SPRITE_DIALOGUE2            528
