#pragma once

#include "platform/ui/dialog.h"
#include "platform/ui/edit.h"

#include <functional>
#include <string>

// A text box laid over one list cell. The owner creates it once over its list (CreateOver), sets
// the commit callback, and starts each use with BeginEdit; the callback gets the text exactly once
// per use: Enter or the focus moving anywhere but the popup commits, Escape cancels. The popup
// then hides for the next cell.
class CInplaceEdit : public Gui::Dialog {
public:
    // The answer is not used: a refused text leaves the cell to the owner.
    using CommitFunc = std::function<bool(const std::string& text)>;

    explicit CInplaceEdit(QWidget* parent = nullptr);

    // Places the popup over the cell (screen coordinates; the popup's own height), shows it with
    // the text, all of it selected, and arms it for one commit.
    void BeginEdit(const QRect& cell, const std::string& text);
    std::string GetText() const;
    Gui::Edit EditBox();

    bool OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;

    CommitFunc m_commit;
    bool m_committed = false;
    bool m_cancelled = false;

protected:
    void OnSize(int cx, int cy) override;
    void OnSetFocus(QWidget* lost) override;
    void OnKillFocus(QWidget* gaining) override;

private:
    void OnEditKillFocus();
};
