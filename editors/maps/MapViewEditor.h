#pragma once
// What the two map editors share around their 16 by 16 cell view: the scroll position and its
// bars, the last click and the hover cell, the tool and mouse mode, the picture of the drawn
// areas, the tile picker's and the view's places, the tool strip's images and the tint dialog.
#include "editors/maps/DialogPicture.h"
#include "editors/maps/MapRenderer.h"
#include "editors/maps/ICoordMap.h"
#include "editors/maps/SmartFill.h"
#include "platform/gfx/image_list.h"
#include "ui/EditorWithBackground.h"

#include <cstdint>
#include <optional>
#include <string>

class CMapViewEditor : public CEditorWithBackground, public Maps::ICoordMap {
public:
    // scrollMax: the map's side less the view's 16 cells.
    CMapViewEditor(int templateId, int scrollMax, QWidget* parent, const Gui::ResourceInstance* resources);

    Maps::MapClick GetLastClick() const override { return m_lastClick; }
    void ScrollHorz(int code, int position) override { OnScroll(false, code, position); }
    void ScrollVert(int code, int position) override { OnScroll(true, code, position); }

    // The areas, in client pixels: the view's 16 by 16 cells in the "Map" frame, the picker's 16
    // by 8 tiles in the "Tiles" frame.
    QRect MapViewRect();
    QRect TilePickerRect();
    // What the areas show, as drawn last.
    const Gfx::Surface& Picture() const { return m_picture.Surface(); }

    int m_scrollX = 0, m_scrollY = 0;
    Maps::MapClick m_lastClick;
    Maps::MapClick m_hovered;
    int m_tool = 0;      // 0 the pencil, 1 the rectangle, then the editor's smart tools
    int m_mouseMode = 0; // 1 a left drag on the map, from 2 on what a right press took
    Maps::CellRect m_drag;
    Gfx::ImageList m_toolImages;

protected:
    void OnHScroll(int code, int pos, int controlId) override;
    void OnVScroll(int code, int pos, int controlId) override;
    void OnRButtonUp(unsigned flags, QPoint point) override;

    // A scroll bar's code moves the view (clamped), puts it on the bar, tells OnViewScrolled and
    // redraws the view.
    void OnScroll(bool vertical, int code, int position);
    // The view moved (the overworld's mini-map follows it).
    virtual void OnViewScrolled() {}
    virtual void DrawMapView() = 0;

    // The map cell under a point of the view, or nullopt outside it.
    std::optional<Maps::MapClick> CellAt(QPoint point);
    // The picker's tile under a point, -1 outside it.
    int PickerTileAt(QPoint point);
    // "Hovering:" follows the pointer: the cell it entered, nullopt when it left the view or stays
    // in the cell it was in.
    std::optional<Maps::MapClick> TrackHover(QPoint point);
    // The tint dialog over a tile's tint byte: after OK the byte and the project's variant (with
    // its tinted palettes) are stored and true is returned.
    bool EditTint(std::uint8_t& tint);
    // What the view at view shows now: the scroll position, a rectangle tool's drag (only a left
    // drag has one), the current tile and, when on show, the last click.
    Maps::CellView ViewState(const Gfx::Rect& view, int currentTile) const;
    // The picker: the 128 tiles of the list, the current one framed in red.
    void DrawPickerArea(const Gfx::ImageList& tiles, int current);
    // The tool strip at area: each tool's image, the selected one's from the second half.
    void DrawToolArea(const QRect& area, int tools, int selected);
    // The tool strip's images from a PNG resource (black is transparent), once.
    void LoadToolImages(unsigned resourceId);

    bool Checked(int id);
    void Check(int id, bool on);
    void SetTextQuietly(int id, const std::string& text);

    bool m_filling = false; // text set from code: its change notice is not the user's
    DialogPicture m_picture;

private:
    int scrollMax_;
};
