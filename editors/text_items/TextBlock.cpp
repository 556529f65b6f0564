/*
 * Reads, rewrites, repoints and deletes the texts of one group directly in the project's ROM
 * bytes. An entry number becomes a ROM offset through its pointer slot, LengthAt finds where the
 * text ends, and Store or DeleteSlot shifts the bytes behind it while MovePointers corrects the
 * relocation range. Offsets, lengths and free space are worked out from the ROM on each call, so
 * they have to be taken before bytes or pointers move. The group's numbers are a copy made at
 * construction; the project is held by reference and must outlive the object.
 */
#include "editors/text_items/TextBlock.h"

#include "project/VarnholdProject.h"

#include <algorithm>
#include <cstring>

namespace TextItems {

TextBlock::TextBlock(CVarnholdProject& project, const TextGroup& group) : project_(project), group_(group) {}

// The Intro has no pointer slot: its ptrtbl is the offset itself and index is ignored. For other
// groups a slot holding 0x8123 with a ptradd of 0x10000 gives 0x18123. The result is not compared
// with the image size; TextAt and Store do that themselves.
long long TextBlock::ShownOffset(int index) const
{
    if (group_.IsIntro())
        return group_.ptrtbl;
    const long long slot = group_.ptrtbl + 2LL * index;
    if (index < 0 || slot < 0 || slot + 2 > static_cast<long long>(project_.ROM.size()))
        return -1;
    return project_.GetRomWord(slot) + static_cast<long long>(group_.ptradd);
}

long long TextBlock::StoreOffset(int index) const
{
    return group_.IsIntro() ? group_.textstart : ShownOffset(index);
}

// If no 0 comes before the bound, the count is that of the bytes up to the bound, with no
// terminator in it.
int TextBlock::LengthAt(long long offset) const
{
    const long long size = static_cast<long long>(project_.ROM.size());
    if (offset < 0 || offset >= size)
        return 0;
    const long long bound = InBlock(offset) ? std::min<long long>(group_.textend, size) : size;
    const auto bytes = project_.GetRomBytes(offset, bound - offset);
    const auto zero = std::find(bytes.begin(), bytes.end(), 0);
    return static_cast<int>(zero == bytes.end() ? bytes.size() : zero - bytes.begin() + 1);
}

std::optional<std::vector<std::uint8_t>> TextBlock::TextAt(long long offset) const
{
    if (offset < 0 || offset >= static_cast<long long>(project_.ROM.size()))
        return std::nullopt;
    const int length = LengthAt(offset);
    const auto bytes = project_.GetRomBytes(offset, length);
    std::vector<std::uint8_t> text(bytes.begin(), bytes.end());
    // A text cut off by the end of the block or image has no 0 to remove.
    if (!text.empty() && text.back() == 0)
        text.pop_back();
    return text;
}

std::pair<long long, long long> TextBlock::RelocSlotsInImage() const
{
    // Only the slots inside the image can hold a pointer: a wild count costs nothing.
    const long long size = static_cast<long long>(project_.ROM.size());
    const long long start = group_.relocStart;
    // Rounded up to skip a slot that begins before the image: a relocStart of -3 gives first = 2,
    // the slot at offset 1.
    const long long first = start < 0 ? (-start + 1) / 2 : 0;
    const long long last = std::min<long long>(group_.relocCount, (size - start) / 2);
    return {first, std::max(first, last)};
}

long long TextBlock::LastTarget() const
{
    long long last = group_.textstart;
    const auto [first, end] = RelocSlotsInImage();
    for (long long k = first; k < end; ++k) {
        const long long slot = group_.relocStart + 2LL * k;
        const long long t = project_.GetRomWord(slot) + static_cast<long long>(group_.ptradd);
        if (t < group_.textend && t > last)
            last = t;
    }
    return last;
}

// With textend 0x100 and the last text's 0 at 0xF5, 0x100 - 0xF5 - 1 gives 10 bytes, 0xF6 to 0xFF.
// If no 0 comes before textend the result is -1, and Store then refuses even a text of equal
// length.
int TextBlock::FreeSpace() const
{
    const long long size = static_cast<long long>(project_.ROM.size());
    const long long bound = std::clamp<long long>(group_.textend, 0, size);
    long long end = group_.IsIntro() ? group_.textstart : LastTarget();
    end = std::max<long long>(end, 0);
    while (end < bound && project_.GetRomByte(end) != 0)
        ++end;
    return static_cast<int>(group_.textend - end - 1);
}

bool TextBlock::RangesInImage() const
{
    const long long size = static_cast<long long>(project_.ROM.size());
    const auto inside = [size](long long from, long long to) { return from >= 0 && from <= to && to <= size; };
    return inside(group_.textstart, group_.textend) &&
           (group_.IsIntro() || inside(group_.relocStart, group_.RelocEnd()));
}

// The strict comparison leaves pointers to from itself alone, so slots that share the edited text
// still find it at its unchanged start.
void TextBlock::MovePointers(long long from, int delta)
{
    const auto [first, end] = RelocSlotsInImage();
    for (long long k = first; k < end; ++k) {
        const long long slot = group_.relocStart + 2LL * k;
        const long long t = project_.GetRomWord(slot) + static_cast<long long>(group_.ptradd);
        if (t > from && t < group_.textend)
            project_.SetRomWord(slot, static_cast<std::uint16_t>(t + delta - group_.ptradd));
    }
}

StoreOutcome TextBlock::Store(int index, std::span<const std::uint8_t> encoded,
                              const std::function<bool()>& confirmOutside)
{
    StoreOutcome out;
    const long long size = static_cast<long long>(project_.ROM.size());
    const long long d = StoreOffset(index);
    out.offset = d;
    if (d < 0 || d >= size) {
        out.status = StoreStatus::OutsideImage;
        return out;
    }
    const int oldlen = LengthAt(d);
    const int newlen = static_cast<int>(encoded.size());
    out.diff = newlen - oldlen;

    if (!InBlock(d)) {
        // An empty confirmOutside counts as a no; a text that shrinks or keeps its length is
        // written without asking.
        if (out.diff > 0 && !(confirmOutside && confirmOutside())) {
            out.status = StoreStatus::Declined;
            return out;
        }
        if (d + newlen > size) {
            out.status = StoreStatus::OutsideImage;
            return out;
        }
        // Taking the longer of the two lengths clears what is left of a longer old text. No other
        // text moves and no pointer changes here.
        auto at = project_.GetRomBytes(d, std::max(newlen, oldlen));
        std::fill(at.begin(), at.end(), 0);
        std::copy(encoded.begin(), encoded.end(), at.begin());
        return out;
    }
    // Has to come before the block is taken as one span, since at() and the moves below check no
    // bounds.
    if (!RangesInImage()) {
        out.status = StoreStatus::BlockOutsideImage;
        return out;
    }
    const int kab = FreeSpace();
    if (kab - out.diff < 0) {
        out.status = StoreStatus::NotEnoughSpace;
        out.over = out.diff - kab;
        return out;
    }
    const long long end = group_.textend;
    auto block = project_.GetRomBytes(group_.textstart, end - group_.textstart);
    const long long start = group_.textstart;
    const auto at = [&](long long rom) { return block.data() + (rom - start); }; // a ROM offset inside the block
    // The Intro is treated as the block's one text, so nothing behind it moves and only a leftover
    // tail is cleared.
    if (group_.IsIntro()) {
        if (out.diff < 0)
            std::memset(at(d + newlen), 0, static_cast<std::size_t>(-out.diff));
    } else if (out.diff > 0) {
        // the tail moves up; the block's last diff bytes, free as checked, are overwritten
        std::memmove(at(d + newlen), at(d + oldlen),
                     static_cast<std::size_t>(std::max(0LL, end - out.diff - (d + oldlen))));
        MovePointers(d, out.diff);
    } else if (out.diff < 0) {
        // Going from 8 bytes to 5 pulls the tail down by 3 and clears the block's last 3 bytes,
        // which join the free space.
        std::memmove(at(d + newlen), at(d + oldlen), static_cast<std::size_t>(std::max(0LL, end - (d + oldlen))));
        std::memset(at(end + out.diff), 0, static_cast<std::size_t>(-out.diff));
        MovePointers(d, out.diff);
    }
    // Copied last: a longer text written before the move would overwrite the start of the one
    // behind it.
    std::copy(encoded.begin(), encoded.end(), at(d));
    return out;
}

SlotStatus TextBlock::ChangePointer(int index, long long romOffset)
{
    // This range test is what makes the cast to 16 bits below lossless.
    if (romOffset < group_.ptradd || romOffset > group_.ptradd + 0xFFFFLL)
        return SlotStatus::OutOfRange;
    const long long slot = group_.ptrtbl + 2LL * index;
    if (index < 0 || slot < 0 || slot + 2 > static_cast<long long>(project_.ROM.size()))
        return SlotStatus::OutsideImage;
    project_.SetRomWord(slot, static_cast<std::uint16_t>(romOffset - group_.ptradd));
    return SlotStatus::Done;
}

SlotStatus TextBlock::CanDeleteSlot(int index) const
{
    const long long a = ShownOffset(index);
    if (a < 0)
        return SlotStatus::OutsideImage;
    // the block is half open: a text at textend is outside it
    if (a < group_.textstart || a >= group_.textend)
        return SlotStatus::OutsideBlock;
    if (!RangesInImage())
        return SlotStatus::OutsideImage;
    // The slot keeps its pointer, which after a deletion finds the text that slid into place;
    // behind the highest text there is none to slide.
    if (a == LastTarget())
        return SlotStatus::LastSlot;
    return SlotStatus::Done;
}

// Deleting a 4-byte text at 0x100 turns a pointer to 0x104 into 0x100, so the deleted entry and
// the one behind it then show the same text.
SlotStatus TextBlock::DeleteSlot(int index)
{
    const SlotStatus can = CanDeleteSlot(index);
    if (can != SlotStatus::Done)
        return can;
    const long long a = ShownOffset(index);
    const int len = LengthAt(a);
    MovePointers(a, -len);
    const long long end = group_.textend;
    auto block = project_.GetRomBytes(group_.textstart, end - group_.textstart);
    const long long start = group_.textstart;
    const auto at = [&](long long rom) { return block.data() + (rom - start); };
    std::memmove(at(a), at(a + len), static_cast<std::size_t>(std::max(0LL, end - (a + len))));
    std::memset(at(end - len), 0, static_cast<std::size_t>(len));
    return SlotStatus::Done;
}

} // namespace TextItems
