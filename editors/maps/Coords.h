#pragma once
// The "Coord Editor" window beside each map editor: the game's teleports listed by label, the
// one on show edited in place (its destination map, x and y go into the ROM image at once), and
// "Followup", "<< Back" and "Fwd >>" over the project's history of visited places. It drives
// its editor only through ICoordMap. The object lives as long as the program; each editor start
// creates the window anew as its child, and the window goes with the editor's window.
#include "editors/maps/ICoordMap.h"
#include "editors/maps/TeleportTables.h"
#include "ui/FFBaseDlg.h"

#include <string>

class CVarnholdProject;

class CCoords : public CFFBaseDlg {
public:
    explicit CCoords(const Gui::ResourceInstance* resources = nullptr);

    const char* RuntimeClassName() const override { return "CCoords"; }
    bool OnInitDialog() override;

    // Set by the owner before it creates the window.
    CVarnholdProject* m_proj = nullptr;
    int m_windowNumber = 0; // handed to ICoordMap::SubwindowClosed
    bool m_ownerIsOverworld = false;
    Maps::ICoordMap* m_overworld = nullptr;
    Maps::ICoordMap* m_standardMaps = nullptr;

    // Fills the window right after the owner created it: the values (a missing one throws and so
    // fails the owner's start), the teleport list (ON, then NN, then NO labels), the map list, and
    // the first teleport on show.
    void Init();
    // Shows the teleport at the list index.
    void SelectTeleport();
    // Selects entry i of the teleport list and shows it (the owners follow their own teleport
    // lists so).
    void SelectEntry(int listIndex);
    int ListIndex() const { return m_listIndex; }
    const Maps::TeleportEntry& Shown() const { return m_entry; }
    const Maps::TeleportValues& Values() const { return m_values; }

    // The teleport on show leads to the cell: its x and y, and "Click" let go.
    void SetCoordinates(int x, int y);
    // The teleport on show leads to the standard map (its map byte and the map list).
    void SetDestinationMap(int map);
    // "Click" is down: the standard maps editor takes its next right click as the destination.
    bool ClickMode();
    // The map list's entry of a renamed map, its selection kept.
    void UpdateMapLabel(int map, const std::string& text);
    // "Followup", "<< Back" and "Fwd >>" as the buttons do them.
    void Followup();
    void Back();
    void Forward();

    void OnOK() override {} // Enter does nothing in a window beside an editor
    // The close box and Escape hide the window and tell the owner.
    void OnCancel() override;

private:
    Maps::ICoordMap* Owner() const { return m_ownerIsOverworld ? m_overworld : m_standardMaps; }
    void OnCoordEdit(bool y);
    void OnDestinationChange();
    void OnClick();
    void OnEditLabel();
    void GoToHistory();
    void UpdateHistoryButtons();

    Maps::TeleportValues m_values;
    Maps::TeleportEntry m_entry;
    int m_listIndex = -1;
    bool m_filling = false; // texts set from code while a teleport is shown: nothing to write
};
