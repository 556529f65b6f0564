/*
 * Attaching trades a sunken client edge for WS_BORDER; other edits stay unchanged.
 */
#include "ui/BorderedEdit.h"

#include "platform/ui/style_names.h"

void CBorderedEdit::OnAttach()
{
    if (ExStyle() & Gui::WS_EX_CLIENTEDGE) {
        ModifyStyleEx(Gui::WS_EX_CLIENTEDGE, 0);
        ModifyStyle(0, Gui::WS_BORDER);
    }
}
