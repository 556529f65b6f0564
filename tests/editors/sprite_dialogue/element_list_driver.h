#pragma once
// What the sprite dialogue tests do to the running editor: a click on a cell of the element list,
// and the first sprite of a routine found by its pointer word (a ROM project has no talk names).
#include "editors/text_items/SpriteDialogue2.h"
#include "editors/text_items/SpriteDialogueModel.h"
#include "platform/ui/dialog.h"
#include "res/resource_editors.h"

#include <string>

namespace SpriteDialogueDriver {

inline void ClickCell(Gui::Dialog& d, int row, int column)
{
    Gui::NotifyInfo info;
    info.id = IDC_LIST_TALKELEMENTS;
    info.code = NM_CLICK;
    info.item = row;
    info.subItem = column;
    d.Notify(info);
}

inline int FirstSpriteByPointer(CSpriteDialogue2& e, const std::string& routine)
{
    for (const auto& r : e.Model()->Routines())
        if (r.name == routine)
            for (std::size_t i = 0; i < e.Model()->SpriteTexts().size(); ++i)
                if (e.Model()->PointerWord(static_cast<int>(i)) == r.address)
                    return static_cast<int>(i);
    return -1;
}

} // namespace SpriteDialogueDriver
