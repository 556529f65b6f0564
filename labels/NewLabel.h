#pragma once
// The "New Label" dialog behind every editor's "Edit Label" command, and the function that runs
// it, writes the label and shows the new text in the editor's list at once.
#include "labels/datanode.h"
#include "ui/FFBaseDlg.h"

#include <string>

class CVarnholdProject;

namespace Gui {
class ComboBox;
class ListBox;
} // namespace Gui

class CNewLabel : public CFFBaseDlg {
public:
    explicit CNewLabel(const Gui::ResourceInstance* resources = nullptr);
    ~CNewLabel() override;

    const char* RuntimeClassName() const override { return "CNewLabel"; }
    bool OnInitDialog() override;
    void OnOK() override;

    // The most characters the label may have; -1 for no limit.
    int maxLength = -1;
    // In: the current label. Out, after OK: the text the user accepted.
    std::string label;

protected:
    // Moves the label into the edit box (false) or back, refusing a text over the limit with a
    // message and the focus on the edit box (true; false when refused).
    virtual bool DoDataExchange(bool saveAndValidate);
};

// Asks for a new text of label `index`, writes it with the writer and replaces the item at
// `index` of the list box or combo box (the caller passes one; an index without an item leaves
// the control alone), keeping its item data and the box's selection by position. Returns the
// label as it is afterwards: the new text after OK, the old one after Cancel or when the writer
// failed, whose message the user is shown.
std::string EditLabelDialog(CVarnholdProject& project, int maxLength, std::string& label, LabelWriteFunc writer,
                            int index, Gui::ListBox* listBox, Gui::ComboBox* comboBox);
