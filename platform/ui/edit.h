#pragma once

#include "platform/ui/control.h"

namespace Gui {

// A single- or multi-line edit. Setting its text from code sends EN_UPDATE and EN_CHANGE, as the
// user's typing does. Multi-line text is read and written with "\r\n" line ends.
class Edit : public Control {
public:
    Edit(Dialog& dialog, int id, QWidget* widget);

    // At most n characters (0: the default limit); a longer text is cut.
    void SetLimitText(int n);
    int GetLimitText() const;
    void SetReadOnly(bool on);
    bool IsReadOnly() const;
    // Selects characters [start, end); end -1 selects to the end.
    void SetSel(int start, int end);
    std::pair<int, int> GetSel() const;
    // Replaces the selection (inserts at the caret); sends the change notices.
    void ReplaceSel(std::string_view text);
};

} // namespace Gui
