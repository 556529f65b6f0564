#pragma once
// The party setup editor: how many classes a new game offers, whether the party is fixed, and the
// class each of the four characters starts with. A class count above the number of classes is
// refused, and the save with it: the dialog stays open with every edit.
#include "editors/text_items/ItemEditorStorage.h"
#include "ui/EditorWithBackground.h"

#include <array>
#include <string>

class QWidget;

class CPartySetup : public CEditorWithBackground {
public:
    static constexpr int kCharacters = 4;

    explicit CPartySetup(QWidget* parent = nullptr, const Gui::ResourceInstance* resources = nullptr);

    const char* RuntimeClassName() const override { return "CPartySetup"; }
    bool OnInitDialog() override;
    // A refused class count has shown its message: false, and nothing is written.
    bool DoSave() override;
    void StoreValues() override;
    void SaveRom() override;

protected:
    void OnPaint(Gui::Canvas& canvas) override;

private:
    void LoadRom();

    TextItems::ItemEditorStorage m_storage;
    int m_classCount = 0;
    long long m_countOffset = 0, m_stepOffset = 0, m_partyOffset = 0;
    std::string m_countShown;
    bool m_fixedClicked = false;
    std::array<bool, kCharacters> m_classPicked{};
};
