#pragma once
// The windows beside the two map editors: a coordinates window for each and the overworld's
// mini-map. The objects live as long as the application object that holds them (so that no
// window object outlives the application); the map launcher hands them to the editors, whose
// starts create their windows. Made while another set lives, a set is the current one until it
// goes.
#include "editors/maps/Coords.h"
#include "editors/maps/MiniMap.h"

class MapWindows {
public:
    MapWindows();
    ~MapWindows();
    MapWindows(const MapWindows&) = delete;
    MapWindows& operator=(const MapWindows&) = delete;

    // The set of the running application, or nullptr.
    static MapWindows* Current();

    CCoords overworldCoords;
    CCoords standardMapsCoords;
    CMiniMap miniMap;

private:
    MapWindows* outer_ = nullptr;
};
