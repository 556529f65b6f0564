#pragma once
// The places the coordinates window has visited: a ring of 128 entries {map, x, y} kept by the
// project while it is open (map 255 is the overworld). "Followup" writes where the user is into
// the current entry and where the teleport leads into the next one; "<< Back" and "Fwd >>" step
// through the ring, up to the newest entry and back to the oldest one still held.
#include <array>
#include <cstdint>

class CVarnholdProject;

namespace Maps {

inline constexpr int kOverworldMapNumber = 255;
inline constexpr int kCoordHistoryEntries = 128;

struct CoordPlace {
    int map = 0;
    int x = 0;
    int y = 0;
    friend bool operator==(const CoordPlace&, const CoordPlace&) = default;
};

class CoordHistory {
public:
    using Entries = std::array<std::array<std::uint8_t, 3>, kCoordHistoryEntries>;

    // Over the three fields: the entries, the current index and the end byte (bits 0-6 the
    // newest entry, bit 7 set once the ring has wrapped).
    CoordHistory(Entries& entries, std::uint8_t& current, std::uint8_t& end);
    // Over the project's own fields.
    explicit CoordHistory(CVarnholdProject& project);

    // Records `from` in the current entry, moves on by one (the newest entry with it when the
    // current one was the newest) and records `to` there; returns `to` as stored.
    CoordPlace Followup(const CoordPlace& from, const CoordPlace& to);
    // One entry back or forward; returns the entry then current.
    CoordPlace Back();
    CoordPlace Forward();

    CoordPlace Current() const;
    // What "<< Back" and "Fwd >>" are enabled for.
    bool CanGoBack() const;
    bool CanGoForward() const;

    int CurrentIndex() const { return current_; }
    int End() const { return end_; }

private:
    Entries& entries_;
    std::uint8_t& current_;
    std::uint8_t& end_;
};

} // namespace Maps
