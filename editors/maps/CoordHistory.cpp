#include "editors/maps/CoordHistory.h"

#include "project/VarnholdProject.h"

namespace Maps {

namespace {

constexpr int kIndexMask = kCoordHistoryEntries - 1;
constexpr int kWrapped = 0x80;

std::array<std::uint8_t, 3> Stored(const CoordPlace& p)
{
    return {static_cast<std::uint8_t>(p.map), static_cast<std::uint8_t>(p.x), static_cast<std::uint8_t>(p.y)};
}

} // namespace

CoordHistory::CoordHistory(Entries& entries, std::uint8_t& current, std::uint8_t& end)
    : entries_(entries), current_(current), end_(end)
{
    // the index is a byte: keep it inside the ring whatever was stored
    current_ &= kIndexMask;
}

CoordHistory::CoordHistory(CVarnholdProject& project)
    : CoordHistory(project.CoordHistory, project.CoordHistoryCurrent, project.CoordHistoryEnd)
{}

CoordPlace CoordHistory::Followup(const CoordPlace& from, const CoordPlace& to)
{
    entries_[current_] = Stored(from);
    if ((end_ & kIndexMask) == current_)
        end_ = end_ == 0xFF ? kWrapped : static_cast<std::uint8_t>(end_ + 1);
    current_ = static_cast<std::uint8_t>((current_ + 1) & kIndexMask);
    entries_[current_] = Stored(to);
    return Current();
}

CoordPlace CoordHistory::Back()
{
    current_ = static_cast<std::uint8_t>(current_ == 0 ? kIndexMask : current_ - 1);
    return Current();
}

CoordPlace CoordHistory::Forward()
{
    current_ = static_cast<std::uint8_t>((current_ + 1) & kIndexMask);
    return Current();
}

CoordPlace CoordHistory::Current() const
{
    const auto& e = entries_[current_];
    return {e[0], e[1], e[2]};
}

bool CoordHistory::CanGoBack() const
{
    // The entry after the newest is the oldest one held once the ring has wrapped; before that,
    // entry 0 is the first.
    return current_ != ((end_ + 1) & kIndexMask) && (current_ != 0 || (end_ & kWrapped) != 0);
}

bool CoordHistory::CanGoForward() const
{
    return (end_ & kIndexMask) != current_;
}

} // namespace Maps
