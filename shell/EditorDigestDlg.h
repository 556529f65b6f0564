#pragma once

#include "shell/EditorDigestListCtrl.h"
#include "shell/Editors2.h"
#include "ui/ClearButton.h"
#include "ui/ClearStatic.h"
#include "ui/CloseButton.h"
#include "ui/EditorWithBackground.h"
#include "ui/HelpbookButton.h"
#include "ui/InplaceCombo.h"

#include <QFont>

#include <vector>

// The Editors dialog: which editors the main dialog shows, in which order and, for an editor
// offered by several sources (the built-in table and editor modules), from which source. One row
// per editor name discovery finds, the current editors first. The caller sets the project and the
// current editor list, runs it modally, and on IDOK reads the chosen list (in row order).
class CEditorDigestDlg : public CEditorWithBackground {
public:
    explicit CEditorDigestDlg(QWidget* parent = nullptr);

    const char* RuntimeClassName() const override { return "CEditorDigestDlg"; }
    bool OnInitDialog() override;
    void OnOK() override;
    void ApplyAppFont() override;

    const std::vector<Editors2::sEditorChoice>& Choices() const { return m_choices; }
    CEditorDigestListCtrl& ListCtrl() { return m_list; }
    const QFont& BoldFont() const { return m_boldFont; }

    std::vector<Editors2::sEditorInfo> m_editors;
    CInplaceCombo m_combo;

    // The row's texts rewritten from its choice.
    void RefreshRow(int row);
    // What a commit of the source drop-down does for the row's choice: a valid source index
    // selects that source; anything else (-1, past the sources) changes nothing.
    bool CommitSource(int row, std::size_t choice, int index);

protected:
    void OnPaint(Gui::Canvas& canvas) override;

private:
    void AppendRow(std::size_t choice);
    void OnListClick();
    void OnMoveUp();
    void OnMoveDown();
    void Swap(int a, int b);
    void OnSelectOnlyBuiltins();
    void SizeColumns(std::initializer_list<int> columns);

    void AttachControls();

    std::vector<Editors2::sEditorChoice> m_choices;
    CEditorDigestListCtrl m_list;
    CClearStatic m_explain, m_reorder;
    CClearButton m_up, m_down, m_builtins, m_ok, m_cancel;
    CHelpbookButton m_help;
    CCloseButton m_close;
    QFont m_boldFont;
};
