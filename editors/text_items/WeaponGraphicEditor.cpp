// The weapon and magic graphic editor as "Edit Gfx" of the weapon editor opens it.
#include "editors/maps/WepMagGraphic.h"
#include "editors/text_items/Weapon.h"

void RunWeaponGraphicEditor(const WeaponGraphicRequest& request)
{
    CWepMagGraphic editor(request.parent);
    editor.m_proj = request.project;
    editor.isWeapon = static_cast<std::uint8_t>(request.isWeapon);
    editor.colorByte = static_cast<std::uint8_t>(request.colorByte);
    editor.graphicIndex = request.graphicIndex;
    editor.DoModal();
}
