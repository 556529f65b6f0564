#pragma once
// The standard maps editor: the map list over the standard map model, each map's tileset, battle
// domain, the shared encounter weights and the map's encounter rate, with the free bytes of the
// map area (KAB). Saves into the working ROM or the assembly project's includes and "bank_0F.asm";
// a save writes only what the user changed.
#include "editors/maps/ICoordMap.h"
#include "editors/maps/StandardMapModel.h"
#include "editors/maps/StandardMapStorage.h"
#include "ui/EditorWithBackground.h"

#include <memory>
#include <string>

class CEntriesLoader;
class QWidget;

class CMaps : public CEditorWithBackground, public Maps::ICoordMap {
public:
    explicit CMaps(QWidget* parent = nullptr, const Gui::ResourceInstance* resources = nullptr);
    ~CMaps() override;

    const char* RuntimeClassName() const override { return "CMaps"; }
    bool OnInitDialog() override;
    bool DoSave() override;
    void SaveRom() override;
    // Writes the shown map's controls into the model and the model into the ROM image; throws,
    // with the tiles unstored, when the painted map does not fit.
    void StoreValues();

    // ICoordMap
    void UpdateTeleportLabel(int, int) override {}
    void SubwindowClosed(int) override {}
    Maps::MapClick GetLastClick() const override { return m_lastClick; }
    int GetCurrentMap() const override { return m_model ? m_model->CurrentMap() : -1; }
    void GoToCoordinate(int map, int x, int y) override;
    void ScrollHorz(int, int) override {}
    void ScrollVert(int, int) override {}

    int UpdateKab();

    CEntriesLoader* m_loader = nullptr; // borrowed from the launcher
    Maps::StandardMapValues m_values;
    std::unique_ptr<Maps::StandardMapModel> m_model;
    Maps::MapClick m_lastClick;
    int m_kab = 0;

private:
    void LoadRom();
    void OnMapChange();
    void ShowMap();
    void StoreControls();
    void SetTextQuietly(int id, const std::string& text);
    bool Checked(int id);

    bool m_filling = false; // text set from code: its change notice is not the user's
};
