#pragma once
// The standard maps editor: the map list over the standard map model, each map drawn with its
// sprites and painted with the pencil, the rectangle and the two smart tools, its tileset and
// palettes, battle domain, the shared encounter weights and the map's encounter rate, with the
// free bytes of the map area (KAB). Saves into the working ROM or the assembly project's includes
// and "bank_0F.asm"; a save writes only what the user changed.
#include "editors/maps/MapViewEditor.h"
#include "editors/maps/StandardMapModel.h"
#include "editors/maps/StandardMapStorage.h"

#include <memory>
#include <optional>
#include <string>

class CCoords;
class CEntriesLoader;
class IProgress;
class QWidget;

class CMaps : public CMapViewEditor {
public:
    explicit CMaps(QWidget* parent = nullptr, const Gui::ResourceInstance* resources = nullptr);
    ~CMaps() override;

    const char* RuntimeClassName() const override { return "CMaps"; }
    bool OnInitDialog() override;
    bool DoSave() override;
    void SaveRom() override;
    // Writes the shown map's controls into the model and the model into the ROM image; throws,
    // with the image untouched, when the painted map does not fit.
    void StoreValues() override;

    // ICoordMap and the coordinates window --------------------------------------------------
    // The window is handed over by the map launcher (none: the editor runs without it); each
    // start creates it as this dialog's child, shown when the user came from the overworld.
    CCoords* m_coordsWindow = nullptr;
    void UpdateTeleportLabel(int index, int kind) override;
    void SubwindowClosed(int which) override;
    int GetCurrentMap() const override { return m_model ? m_model->CurrentMap() : -1; }
    void GoToCoordinate(int map, int x, int y) override;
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
    int m_kab = 0;
    int m_curTile = 0;
    // m_tool: 0 pencil, 1 rectangle, 5 and 6 the smart tools; m_mouseMode: 1 a left drag on the
    // map, k + 2 sprite slot k dragged
    Gfx::ImageList m_spriteImages;

    // The areas beside the view and the picker, in client pixels: the four tools, the "Standard"
    // and "In Room" colours, and below them the "Sprite" and "Control" colours.
    QRect ToolStripRect();
    QRect PaletteAreaRect(int area);
    // The shown map's tile images: set 1 with "Show Rooms" checked.
    const Gfx::ImageList& ShownTiles();
    // The smart tool record of a smart tool with the shown tileset (tool + 2t - 2), -1 for none.
    int SmartRecordNumber() const;

    // Builds the shown map's tile images when its built bit is clear, then the sprite images.
    void BuildImages(IProgress* progress);
    // The same behind the loading window, the tile images first dropped.
    void RebuildImages();

protected:
    void DrawMapView() override;
    void OnLButtonDown(unsigned flags, QPoint point) override;
    void OnRButtonDown(unsigned flags, QPoint point) override;
    void OnMouseMove(unsigned flags, QPoint point) override;
    void OnLButtonUp(unsigned flags, QPoint point) override;
    void OnLButtonDblClk(unsigned flags, QPoint point) override;
    void OnRButtonDblClk(unsigned flags, QPoint point) override;

private:
    void LoadRom();
    void OnMapChange();
    void ShowMap();
    void StoreControls();

    void ShowTileData();
    void StoreTileData();
    void SelectTile(int tile);
    void OnTilesetChange();
    void SetLastClick(int x, int y);
    void OnPaletteClick(int area, int row, int column);
    void OnCustomizeTool();
    void DropTileImages();
    void BuildTileImagesBehindLoading();
    std::uint8_t Tile(Maps::MapClick cell) const;
    void ShowSprite(int slot);
    int SpriteSlot();
    void OnSpriteIdChange();
    void OnSpriteGraphicChange();
    void OnSpriteFlag(int id);
    void OnSpriteCoord(bool y);
    void OnEditMapman();

    // The Tile Data group: the controls as the tile's flags and list selections, and back.
    Maps::StandardTileData TileDataShown();
    void UpdateTileDataControls();
    void OnTileFlagClick();
    void SelectChest(int chest);
    void StoreChest();
    void StorePrice();
    void ShowPrice();
    void OnChestItemChange();
    void RelabelCombo(int id, int index, const std::string& text);
    void OnEditLabel(int kind);

    void DrawPicker();
    void DrawTools();
    void DrawPalettes();
    void DrawAll();

    bool m_tileEdited = false; // the Tile Data controls changed since the tile was shown
    int m_curChest = -1, m_curItem = -1;

    // the coordinates window's part of the start
    void CreateCoordsWindow();
};
