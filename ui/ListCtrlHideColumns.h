#pragma once

#include "ui/BorderedListCtrl.h"

// A list control whose zero-width columns stay hidden: nobody can give them a width, by code or by
// dragging their divider. A double click on a divider fits that column to its contents, and
// Ctrl with the keypad's plus fits every column.
class CListCtrlHideColumns : public CBorderedListCtrl {
public:
    // Column -1: every column of the header. Fits to the contents, and to the heading as well
    // when header is true.
    void AutoSizeColumn(int column, bool header);

protected:
    void OnAttach() override;
    bool OnKeyDown(int qtKey, Qt::KeyboardModifiers mods) override;

private:
    bool Visible(int column) const;
};
