#pragma once
// What the coordinates window and the mini-map see of a map editor, and the hand-over between the
// two map editors: an editor that ends with its switch flag set closes to open the other one; an
// editor that starts with it set was opened so, at the project's current coordinate-history entry.

namespace Maps {

// A cell of the map on show; one type for both editors.
struct MapClick {
    int x = -1;
    int y = 0;
    friend bool operator==(const MapClick&, const MapClick&) = default;
};

class ICoordMap {
public:
    virtual ~ICoordMap() = default;

    virtual void UpdateTeleportLabel(int index, int kind) = 0;
    // 0: the coordinates window closed; 1: the mini-map.
    virtual void SubwindowClosed(int which) = 0;
    virtual MapClick GetLastClick() const = 0;
    // The standard map on show, -1 for the overworld.
    virtual int GetCurrentMap() const = 0;
    // Map 255 is the overworld.
    virtual void GoToCoordinate(int map, int x, int y) = 0;
    // The editor's own scroll handlers (SB_* code, position).
    virtual void ScrollHorz(int code, int position) = 0;
    virtual void ScrollVert(int code, int position) = 0;

    bool m_switch = false;
};

} // namespace Maps
