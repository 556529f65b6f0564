// The weapon and magic graphic editor as "Edit Gfx" of the weapon editor opens it.
#include "editors/text_items/Weapon.h"

void RunWeaponGraphicEditor(const WeaponGraphicRequest& request)
{
    // Connected to CWepMagGraphic when that editor is part of the build.
    (void)request;
}
