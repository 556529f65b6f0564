#pragma once
// The sprite dialogue editor: which talk routine each map sprite uses and the values of the
// routine's elements, edited in place in a list. The data live in SpriteDialogueModel; this
// dialog mirrors them into its controls. The project's dialogue ini is held behind a working copy
// for the editor's whole life: Save copies it back, closing without saving drops it.
#include "editors/text_items/SpriteDialogueModel.h"
#include "editors/text_items/TalkLabelSource.h"
#include "ui/BorderedListBox.h"
#include "ui/BorderedListCtrl.h"
#include "ui/ClearComboBox.h"
#include "ui/EditorWithBackground.h"
#include "ui/InplaceCombo.h"
#include "ui/InplaceEdit.h"

#include <functional>
#include <memory>
#include <string>

class CEntriesLoader;
class ITalkAsmStore;
class QWidget;

namespace Paths {
class FilePathRestorer;
}

class CSpriteDialogue2 : public CEditorWithBackground {
public:
    CSpriteDialogue2(CVarnholdProject* project, QWidget* parent = nullptr,
                     const Gui::ResourceInstance* resources = nullptr);
    ~CSpriteDialogue2() override;

    const char* RuntimeClassName() const override { return "CSpriteDialogue2"; }
    bool OnInitDialog() override;
    void StoreValues() override;
    void SaveRom() override;
    virtual void LoadRom();

    CEntriesLoader* m_loader = nullptr; // borrowed from the launcher

    // The popups over a row's cell, created over the element list at start.
    CInplaceCombo& InplaceCombo() { return m_combo; }
    CInplaceEdit& InplaceEdit() { return m_edit; }

    SpriteDialogueModel* Model() { return m_model.get(); }
    // The assembly store a test may put in place of the real one before the start.
    void SetAsmStore(std::unique_ptr<ITalkAsmStore> store);

    void EditElementValue(int row);
    void EditElementComment(int row);

protected:
    void OnPaint(Gui::Canvas& canvas) override;
    void OnSize(int cx, int cy) override;

private:
    void SetupDialogLayout();
    void SetupElementColumns();
    void OnSelchangeSprite();
    void OnSelchangeRoutine();
    void OnClickElements();
    void OnSettings();
    void ShowSprite();
    void FillRows();
    void FillRow(int row);
    void ShowMessage(const std::string& text);
    void CancelPopups();

    std::string m_realDialoguePath;
    std::unique_ptr<Paths::FilePathRestorer> m_guard;
    std::unique_ptr<ITalkLabelSource> m_labels;
    std::unique_ptr<ITalkAsmStore> m_store;
    std::unique_ptr<SpriteDialogueModel> m_model;
    CInplaceCombo m_combo;
    CInplaceEdit m_edit;
    CBorderedListBox m_spriteList;
    CBorderedListCtrl m_elementList;
    CClearComboBox m_routineCombo;
    CClearButton m_settings;
};

// Runs the editor over the project as the main dialog's launcher does, saving the project's
// settings when it ends with OK. Returns the dialog's result.
int LaunchSpriteDialogueEditor(CVarnholdProject& project, CEntriesLoader* loader, QWidget* parent);
