/*
 * Installs header hooks that tie what may be done to a column to its present width. Visible
 * answers for both the width and the tracking hook, and AutoSizeColumn does the fitting for
 * callers, for a double click past the last column and for the keyboard.
 */
#include "ui/ListCtrlHideColumns.h"

#include "platform/ui/list_view.h"
#include "platform/ui/win_codes.h"

void CListCtrlHideColumns::OnAttach()
{
    CBorderedListCtrl::OnAttach();
    Gui::ListView::HeaderHooks hooks;
    hooks.allowWidth = [this](int column) { return Visible(column); };
    hooks.allowTrack = [this](int column) { return Visible(column); };
    hooks.dividerDoubleClick = [this](int column) {
        if (column == -1)
            AutoSizeColumn(-1, false); // past the last column: fit them all
        else
            Gui::ListView(*Owner(), Id(), Widget()).SetColumnWidth(column, LVSCW_AUTOSIZE);
    };
    Gui::ListView(*Owner(), Id(), Widget()).SetHeaderHooks(std::move(hooks));
}

// Reads the width at each call instead of keeping a list of hidden columns, so a column counts as
// hidden from the moment its width is 0.
bool CListCtrlHideColumns::Visible(int column) const
{
    return Gui::ListView(*Owner(), Id(), Widget()).GetColumnWidth(column) > 0;
}

void CListCtrlHideColumns::AutoSizeColumn(int column, bool header)
{
    Gui::ListView list(*Owner(), Id(), Widget());
    const int width = header ? LVSCW_AUTOSIZE_USEHEADER : LVSCW_AUTOSIZE;
    if (column != -1) {
        list.SetColumnWidth(column, width);
        return;
    }
    // Zero-width columns are not skipped here; keeping them hidden is left to the allowWidth hook.
    for (int c = 0; c < list.GetColumnCount(); ++c)
        list.SetColumnWidth(c, width);
}

bool CListCtrlHideColumns::OnKeyDown(int qtKey, Qt::KeyboardModifiers mods)
{
    // Both modifiers are required, so Ctrl with the plus of the main keys is not taken; true marks
    // the key as handled.
    if (qtKey == Qt::Key_Plus && (mods & Qt::ControlModifier) && (mods & Qt::KeypadModifier)) {
        AutoSizeColumn(-1, false);
        return true;
    }
    return false;
}
