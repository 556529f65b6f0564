#pragma once
// The texts of one group where the game keeps them: zero-terminated byte strings packed into the
// group's block, reached through 16-bit pointers (plus the group's adder). Storing a text of
// another length moves the texts behind it inside the block and corrects every pointer of the
// relocation range into the moved part; the slot commands repoint and delete. Everything goes
// through the project's checked accessors and stays inside the image and the block: a text ends
// at its 0 or at the block's end, an offset outside the image holds no text, and bytes freed at
// the block's end are written 0.
#include "editors/text_items/TextGroupTable.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <utility>
#include <vector>

class CVarnholdProject;

namespace TextItems {

enum class StoreStatus {
    Stored,
    Declined,       // growing a text outside its block, and the caller said no
    NotEnoughSpace, // the growth is larger than the free space; `over` bytes too many
    OutsideImage,   // the text's offset (or its pointer) lies outside the image
    BlockOutsideImage,
};

struct StoreOutcome {
    StoreStatus status = StoreStatus::Stored;
    int diff = 0; // new length less old length
    int over = 0; // NotEnoughSpace: diff less the free space
    long long offset = -1;
};

enum class SlotStatus { Done, OutOfRange, OutsideBlock, LastSlot, OutsideImage };

class TextBlock {
public:
    TextBlock(CVarnholdProject& project, const TextGroup& group);

    const TextGroup& Group() const { return group_; }
    // Where entry index's text is shown from (the Intro: its own offset) and where it is written
    // (the Intro: the block's start); -1 when its pointer lies outside the image.
    long long ShownOffset(int index) const;
    long long StoreOffset(int index) const;
    // The text's bytes without its 0; nothing for an offset outside the image.
    std::optional<std::vector<std::uint8_t>> TextAt(long long offset) const;
    // The text's length with its 0, as far as the image (inside the block: the block) lets it run.
    int LengthAt(long long offset) const;
    bool InBlock(long long offset) const { return offset >= group_.textstart && offset < group_.textend; }
    // The free bytes at the end of the block (KAB): after the 0 of the text that starts highest.
    int FreeSpace() const;
    // The highest text start of the relocation range inside the block (the block start at least).
    long long LastTarget() const;

    // Writes an encoded text (its 0 included) as entry index. Growing a text that starts outside
    // the block asks confirmOutside first; it then overwrites what follows in place.
    StoreOutcome Store(int index, std::span<const std::uint8_t> encoded, const std::function<bool()>& confirmOutside);

    // Points entry index at a ROM offset (ptradd .. ptradd + 0xFFFF).
    SlotStatus ChangePointer(int index, long long romOffset);
    // Whether entry index's text can be deleted, and then deleting it: the texts behind it move
    // down, their pointers with them; the slot keeps its pointer.
    SlotStatus CanDeleteSlot(int index) const;
    SlotStatus DeleteSlot(int index);

private:
    bool RangesInImage() const;
    // The relocation range's slot numbers [first, end) whose pointers lie inside the image.
    std::pair<long long, long long> RelocSlotsInImage() const;
    // Adds delta to every pointer of the relocation range whose target t has from < t < textend.
    void MovePointers(long long from, int delta);

    CVarnholdProject& project_;
    TextGroup group_;
};

} // namespace TextItems
