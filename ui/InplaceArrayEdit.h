#pragma once

#include "platform/ui/dialog.h"
#include "platform/ui/list_view.h"
#include "ui/InplaceCheck.h"
#include "ui/InplaceCombo.h"
#include "ui/InplaceEdit.h"

#include <string>

// Edits one array value (str[], byte[] or bool[]) element by element: one row per element, a
// double click edits it in place, App, Ins and Del add and remove rows. The owner sets the title,
// type, array text, the text of a new element and the hex case, runs DoModal, and on IDOK reads
// the array text. OK closes only once the rows make an array text; otherwise the dialog stays
// open on the row that could not be stored.
class CInplaceArrayEdit : public Gui::Dialog {
public:
    explicit CInplaceArrayEdit(QWidget* parent = nullptr);

    bool OnInitDialog() override;
    void OnOK() override;

    // Opens the popup of the type over the row's Value cell.
    void EditElement(int row);
    // A row with the new-element text at the position, then its edit.
    void InsertElement(int position);
    Gui::ListView List();

    std::string m_title;
    std::string m_type;
    std::string m_arrayText;
    std::string m_newElement;
    bool m_upperHex = false;
    CInplaceEdit m_edit;
    CInplaceCombo m_combo;
    CInplaceCheck m_check;

private:
    void OnAppend();
    void OnInsert();
    void OnDelete();
    void Select(int row);
    bool CommitText(int row, const std::string& text);
};
