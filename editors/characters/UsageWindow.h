#pragma once
// The usage window of the battle and enemy editors: a modeless "Data List" beside the editor,
// made hidden at the start when the editor's View Usage setting is on, shown by "View Usage",
// refilled with the usage index's lines whenever the editor shows another record, and gone with
// the editor.
#include "editors/characters/EnemyBattleUsageData.h"
#include "ui/DataListDialog.h"

#include <string>

namespace Gui {
class Dialog;
}

namespace Characters {

class UsageWindow {
public:
    // captionForm holds one "%02X" for the id shown: "Where is enemy %02X used?".
    explicit UsageWindow(std::string captionForm);
    UsageWindow(const UsageWindow&) = delete;
    UsageWindow& operator=(const UsageWindow&) = delete;

    // Makes the window hidden, with the editor as parent, placed as Place does. False when the
    // window could not be made.
    bool Create(Gui::Dialog& editor, int anchorId);
    // Moves the window (keeping its size) so that its right edge lies on the editor's and its top
    // at the editor's top plus the top of the anchor control in the editor's client area, inside
    // the editor's screen. An editor calls it again once it has placed itself.
    void Place(Gui::Dialog& editor, int anchorId);
    bool IsCreated() const { return m_window.IsWindow(); }
    bool IsVisible() const;
    // "View Usage": shows the window and brings it forward.
    void Show();

    // The uses of one id: empties the index's last results and asks it again; a failure is logged
    // (as `function`) and the result is false. In every case the caption names the id and the list
    // holds the index's lines; a visible window is brought forward only when the query worked.
    bool Refresh(EnemyBattleUsageData& index, int id, const UseDataIncluder& includer,
                 const UseDataFormatter& formatter, const char* function);

    CDataListDialog& Window() { return m_window; }
    std::string Caption(int id) const;

private:
    std::string m_captionForm;
    CDataListDialog m_window;
};

} // namespace Characters
