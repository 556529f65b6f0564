#pragma once
// The starting items editor: when the bridge scene shows, the vehicles and features visible or
// usable from the start, the key items held and the consumables carried by a new game. Each
// setting is one byte; a byte whose control the user leaves alone is saved as it was loaded.
#include "editors/text_items/ItemEditorStorage.h"
#include "ui/EditorWithBackground.h"

#include <array>
#include <string>
#include <vector>

class QWidget;

class CStartingItems : public CEditorWithBackground {
public:
    static constexpr int kKeyItems = 17;
    static constexpr int kConsumables = 6;
    static constexpr int kVehicles = 5;

    explicit CStartingItems(QWidget* parent = nullptr, const Gui::ResourceInstance* resources = nullptr);

    const char* RuntimeClassName() const override { return "CStartingItems"; }
    bool OnInitDialog() override;
    void StoreValues() override;
    void SaveRom() override;

protected:
    void OnPaint(Gui::Canvas& canvas) override;

private:
    void LoadRom();

    TextItems::ItemEditorStorage m_storage;
    long long m_bridge = 0, m_items = 0, m_consumables = 0;
    std::array<long long, kVehicles> m_vehicle{};
    // the three lists of control ids, built at start
    std::vector<int> m_keyItemIds, m_consumableIds, m_consumableNameIds;
    // what the user changed: a pick in the bridge list, a click on a box, a field's text
    bool m_bridgePicked = false;
    std::array<bool, kVehicles> m_vehicleClicked{};
    std::array<bool, kKeyItems> m_keyItemClicked{};
    std::array<std::string, kConsumables> m_consumableShown;
};
