#pragma once

#include "platform/ui/button.h"
#include "platform/ui/dialog.h"

#include <functional>
#include <string>

// A check box laid over one list cell. The owner creates it once over its list (CreateOver, from
// IDD_INLINEBOOL or IDD_INPLACECHECK), sets the commit callback and starts each use with
// BeginEdit; the callback gets the state exactly once per use: Enter or the focus moving anywhere
// but the popup commits, Escape cancels. The popup then hides for the next cell.
class CInplaceCheck : public Gui::Dialog {
public:
    using CommitFunc = std::function<bool(bool checked)>;

    explicit CInplaceCheck(int templateId = 0, QWidget* parent = nullptr);

    // Places the popup over the cell (screen coordinates; its own height) with the state. An empty
    // text makes the box read "true" or "false" after its state at every click; any other text stays.
    void BeginEdit(const QRect& cell, const std::string& text, bool value);
    Gui::Button Box();

    bool OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;

    CommitFunc m_commit;
    bool m_committed = false;
    bool m_cancelled = false;
    bool m_autoText = false;
    bool m_value = false; // the last state given or committed

protected:
    void OnSize(int cx, int cy) override;
    void OnSetFocus(QWidget* lost) override;
    void OnKillFocus(QWidget* gaining) override;

private:
    void OnClicked();
    void OnBoxKillFocus();
};
