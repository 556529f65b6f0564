#pragma once
// The text editor: every group of game text, decoded with the project's standard or DTE table,
// edited one entry at a time and stored back into its block (TextBlock), saved into the working
// ROM or the assembly project's includes.
#include "editors/text_items/TextCodec.h"
#include "editors/text_items/TextGroupTable.h"
#include "ui/EditorWithBackground.h"

#include <string>
#include <vector>

class CEntriesLoader;
class QWidget;

class CText : public CEditorWithBackground {
public:
    explicit CText(QWidget* parent = nullptr, const Gui::ResourceInstance* resources = nullptr);
    ~CText() override;

    const char* RuntimeClassName() const override { return "CText"; }
    bool OnInitDialog() override;
    void OnOK() override;
    // Stores the entry on show when it was edited (and the Story group's page byte), then saves.
    bool DoSave() override;
    // The store of Update: the entry on show whether edited or not. Throws when it is refused.
    void StoreValues() override;
    void SaveRom() override;
    virtual bool HasEntryNumbers() const;

    CEntriesLoader* m_loader = nullptr; // borrowed from the launcher; the editor decodes by itself

    // State of the group and entry on show (-1: none).
    int cur_main = -1;
    int cur_text = -1;
    bool usedte = false;
    int ptrtbl = -1, ptradd = -1, textcount = -1;
    int textstart = -1, textend = -1, ptrtblstart = -1, ptrtblend = -1;
    int kab = -1;
    bool textchanged = false;

    static std::string GetInfoText();

protected:
    void OnPaint(Gui::Canvas& canvas) override;

private:
    enum class StoreWhen { Edited, Always };

    void LoadRom();
    void OnSelchangeMainlist();
    void OnSelchangeTextlist();
    void LoadValues();
    void FillTextList();
    void RefreshListEntry();
    void UpdateFreeSpace();
    void ShowPrologueLastPage(int page);
    // Stores the entry on show; false (after its message) when refused, nothing then written.
    bool Store(StoreWhen when);
    void OnUpdate();
    void OnViewWithDte();
    void OnEditLabel();
    void OnChangePointer();
    void OnNewSlot();
    void OnDeleteSlot();
    void OnPrologueSpin();
    void OnInfo();
    void OnFind();
    void ShowEntryCaption();
    int PageByte(int offset) const;
    const TextItems::TextTable& Table() const;
    std::string EntryName() const;
    int BoxId() const;

    TextItems::GroupTable m_table;
    std::vector<int> m_groupNumbers; // list position -> group
    std::vector<std::string> m_groupNames;
};

// Runs the editor over the project as the main dialog's launcher does, saving the project's
// settings when it ends with OK. Returns the dialog's result.
int LaunchTextEditor(CVarnholdProject& project, CEntriesLoader* loader, QWidget* parent);
