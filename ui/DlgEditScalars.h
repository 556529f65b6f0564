#pragma once

#include "ui/FFBaseDlg.h"
#include "ui/InplaceCheck.h"
#include "ui/InplaceEdit.h"

#include <functional>
#include <set>
#include <string>
#include <vector>

class CVarnholdProject;
class IniFile;

namespace Gui {
class ListBox;
class ListView;
} // namespace Gui

// One value of the values file as the editor lists it.
struct ScalarEntry {
    std::string name;  // the value's section
    std::string group; // its "group" key, empty when missing
    bool reserved = false;
};

// "Edit Values": the project's typed values, group by group, edited in place; values are added,
// removed and reverted to the project's initial set. The owner points the project's values path at
// a working copy and hands a save callback that publishes it; without a callback the dialog is
// read-only. The same dialog edits the RAM values (one group, with their labels).
class CDlgEditScalars : public CFFBaseDlg {
public:
    using Transform = std::function<std::string(const std::string&)>;

    CDlgEditScalars(QWidget* parent, int helpId, const Gui::ResourceInstance* resources = nullptr);

    const char* RuntimeClassName() const override { return "CDlgEditScalars"; }
    bool OnInitDialog() override;
    void OnOK() override;

    CVarnholdProject* project = nullptr;
    std::function<bool()> saveCallback;
    std::vector<std::string> groupFilter;
    bool exclude = false; // the filter names the groups to leave out
    bool labels = false;  // the Labels column is shown and each value's "label" is kept
    bool upperHex = true; // SaveHexAsUppercase
    static constexpr const char* kUngrouped = "(ungrouped)";

    std::set<std::string> ReadRefList(const IniFile& file) const;
    void LoadEntries();
    void FillGroupList(const std::vector<std::string>& groups);
    void InitColumns();
    void FillValueList();
    void StoreValues();
    void BeginValueEdit(const std::string& type, int row, int column);
    void BeginTextEdit(int row, int column, Transform transform);
    void BeginCheckEdit(int row, int column);
    void BeginIntEdit(const std::string& type, int row, int column, int width);
    void BeginArrayEdit(const std::string& type, int row, int column);
    void BeginColorEdit(int row, int column);
    std::string FormatHex(int value, int width) const;
    std::string FormatAddr(int value, int width) const;

    const std::vector<ScalarEntry>& Entries() const { return m_entries; }
    int CurrentGroup() const { return m_currentGroup; }
    CInplaceEdit& TextPopup() { return m_textPopup; }
    CInplaceCheck& CheckPopup() { return m_checkPopup; }

protected:
    // The layout moves the controls back to their template places; a widened list stays widened.
    void OnSize(int cx, int cy) override;

private:
    Gui::ListBox Groups();
    Gui::ListView Values();
    const std::string& ValuesPath() const;
    std::string CurrentGroupName();
    void ShowSelectedGroup();
    void OnListClick();
    void OnAdd();
    void OnRemove();
    void OnRevert();
    bool OnSave();
    QRect CellOnScreen(int row, int column, bool clip);
    void WidenValuesList();

    std::vector<ScalarEntry> m_entries;
    int m_currentGroup = -1;
    bool m_singleGroup = false;
    CInplaceEdit m_textPopup;
    CInplaceCheck m_checkPopup;
};
