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

class CCoords;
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

    // ICoordMap and the coordinates window --------------------------------------------------
    // The window is handed over by the map launcher (none: the editor runs without it); each
    // start creates it as this dialog's child, shown when the user came from the overworld.
    CCoords* m_coordsWindow = nullptr;
    void UpdateTeleportLabel(int index, int kind) override;
    void SubwindowClosed(int which) override;
    Maps::MapClick GetLastClick() const override { return m_lastClick; }
    int GetCurrentMap() const override { return m_model ? m_model->CurrentMap() : -1; }
    void GoToCoordinate(int map, int x, int y) override;
    // The map view's scroll handlers (SB_* code, position).
    void ScrollHorz(int code, int position) override;
    void ScrollVert(int code, int position) override;
    // The destination click: the teleport the coordinates window shows now leads to the current
    // map at (x, y) (its map byte, x and y), and click mode ends.
    void SetTeleportDestination(int x, int y);
    // "Click" is down in the coordinates window: the next right click on the map is a destination.
    bool TeleportClickMode();
    // IDC_TELEPORT_LIST's selection shown in the coordinates window (its exits and teleports come
    // after the overworld's entrances), unless click mode keeps the window's own teleport.
    void FollowTeleportList();
    // --------------------------------------------------------------------------------------------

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

    // the coordinates window's part of the start, and "Edit Label" of the map list
    void CreateCoordsWindow();
    void StartFromHandOver();
    void OnMapLabel();
};
