#pragma once

#include "ui/FFBaseDlg.h"
#include "ui/InplaceEdit.h"

#include <functional>
#include <set>
#include <string>

class CVarnholdProject;

namespace Gui {
class ListBox;
class ListView;
} // namespace Gui

// "Edit Labels": every section of the project's strings file as a group, its labels edited in
// place. A group's size is the value that the project file's STRINGCOUNTS names for it. The owner
// points the strings path at a working copy and hands a save callback that publishes it.
class CDlgEditStrings : public CFFBaseDlg {
public:
    explicit CDlgEditStrings(QWidget* parent = nullptr, const Gui::ResourceInstance* resources = nullptr);

    const char* RuntimeClassName() const override { return "CDlgEditStrings"; }
    bool OnInitDialog() override;
    void OnOK() override;

    // The labels of the current group into the list; throws when the group has no usable count.
    void LoadValues();
    // The rows the user changed into the current group's section, in one rewrite.
    void StoreValues();
    void BeginTextEdit(int row, int column);

    int CurrentGroup() const { return m_currentGroup; }
    CInplaceEdit& TextPopup() { return m_edit; }

    CVarnholdProject* project = nullptr;
    std::function<bool()> saveCallback;

private:
    Gui::ListBox Groups();
    Gui::ListView Labels();
    void OnGroupChange();
    void OnListClick();
    bool OnSave();

    CInplaceEdit m_edit;
    int m_currentGroup = -1;
    std::set<int> m_edited;      // rows of the current group changed since it was loaded or stored
    std::string m_countTemplate; // the count line as the template has it
};
