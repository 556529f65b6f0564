#pragma once
// The overworld editor: the 256 by 256 map (decoded on start, encoded again only once it was
// painted or imported), the properties and backdrops of the 128 tiles, the battle domains with
// the formation weights, the two battle rates and the five fixed coordinates. Saves into the
// working ROM or the assembly project's includes and "bank_0F.asm"; a save writes only what the
// user changed.
#include "editors/maps/MapViewEditor.h"
#include "editors/maps/OverworldCodec.h"
#include "editors/maps/OverworldRecords.h"
#include "editors/maps/OverworldStorage.h"
#include "editors/maps/SmartFill.h"

#include <array>
#include <bitset>
#include <cstdint>
#include <optional>

class CCoords;
class CMiniMap;
class IProgress;
class QWidget;

class COverworldMap : public CMapViewEditor {
public:
    explicit COverworldMap(QWidget* parent = nullptr, const Gui::ResourceInstance* resources = nullptr);
    ~COverworldMap() override;

    const char* RuntimeClassName() const override { return "COverworldMap"; }
    bool OnInitDialog() override;
    // Checks the space first when the map is to be encoded, then stores and saves.
    bool DoSave() override;
    void SaveRom() override;

    // ICoordMap
    void UpdateTeleportLabel(int index, int kind) override;
    void SubwindowClosed(int which) override;
    int GetCurrentMap() const override { return -1; }
    void GoToCoordinate(int map, int x, int y) override;

    // The free bytes the map leaves (IDC_KAB), recounted by "Find KAB" and every save.
    int UpdateKab();

    // The coordinates window and the mini-map, handed over by the map launcher (none: the editor
    // runs without them); each start creates their windows as its children.
    CCoords* m_coordsWindow = nullptr;
    CMiniMap* m_miniMap = nullptr;

    // State on show, read by tests and the windows that come with the map view.
    Maps::OverworldValues m_values;
    Maps::OverworldCells m_map{};
    std::array<std::uint8_t, Maps::kOverworldPaletteBytes> m_palette{};
    std::bitset<Maps::kOverworldPaletteBytes> m_paletteChanged;
    bool m_mapEdited = false; // painted or imported: the save encodes it
    int m_kab = 0;
    int m_curTile = 0;
    int m_domainX = 0, m_domainY = 0;
    std::array<Maps::MapClick, 5> m_coords{}; // start (as the party's cell), ship, airship, bridge, canal

    // m_tool: 0 pencil, 1 rectangle, 2 to 4 the smart tools (records 0 to 2); m_mouseMode: 1 a left
    // drag on the map, 2 to 6 a marker (coordinate mode - 2) dragged
    Gfx::ImageList m_markerImages;
    Gfx::ImageList m_backdropImages;

    // The areas beside the view and the picker, in client pixels: the five tools, the 16 by 2
    // palette entries and the backdrop shown twice.
    QRect ToolStripRect();
    QRect PaletteStripRect();
    QRect BackdropPreviewRect();

    // Builds the project's tile images when its flag is clear, then the markers, behind the
    // loading window.
    void BuildTileImages();
    void BuildMarkerImages(IProgress* progress);
    void BuildBackdropImages();

protected:
    void OnLButtonDown(unsigned flags, QPoint point) override;
    void OnRButtonDown(unsigned flags, QPoint point) override;
    void OnMouseMove(unsigned flags, QPoint point) override;
    void OnLButtonUp(unsigned flags, QPoint point) override;
    void OnLButtonDblClk(unsigned flags, QPoint point) override;
    void OnRButtonDblClk(unsigned flags, QPoint point) override;

private:
    void LoadRom();
    void LoadPalette();
    void LoadCoordinates();
    void ShowTileData();
    void StoreTileData();
    void LoadDomain();
    void StoreDomain();
    void ShowWeights();
    void StoreMiscCoords();
    void SetLastClick(int x, int y);
    void SelectTile(int tile);
    void ShowMiscCoord();
    void OnMiscCoordEdit(bool y);
    void OnFightClick(int id);
    void OnTeleportClick();
    void ApplyTeleportRule();
    void OnSpecialClick(int id);
    void OnEditBackdropLabel();
    void OnExportMap();
    void OnImportMap();
    void SetCell(int x, int y, int tile);
    void OnPaletteClick(int entry);
    void OnCustomizeTool();
    void CreateSubwindows();
    void FollowTeleportBox();
    void OnViewCoords();
    void OnViewMiniMap();
    bool MiniMapShown();
    void OnViewScrolled() override;
    void OnEditGraphics();
    void RebuildTileImages();
    // Drawing into the picture, area by area, and showing it again.
    void DrawMapView() override;
    void DrawPicker();
    void DrawTools();
    void DrawPaletteStrip();
    void DrawBackdrop();
    void DrawGridLabel(Gui::Canvas& canvas);
    void Show(const QRect& area);
    void DrawAll();

    // What the user changed since the tile, the domain and the weights were shown: only that is
    // stored, so a save without edits leaves every byte as it was.
    bool m_tileEdited = false;
    bool m_backdropEdited = false;
    bool m_domainEdited = false;
    bool m_weightsTyped = false;
};
