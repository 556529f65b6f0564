/*
 * Edits shop blocks in place in a ROM buffer. A table of 16-bit pointers, each plus ptrAdd, leads
 * to the blocks: lists ended by a 0 byte, or two-byte prices for clinics and inns. An edit checks
 * its input, lets Begin save the bytes it may touch and how the shops read, changes the ROM, and
 * ends in Commit, which reads the shops again and restores the saved bytes if another shop would
 * change. Begin must come before the first write, and its ranges must cover the bytes written.
 * Free space is worked out from the last block, not stored.
 */
#include "editors/text_items/ShopArea.h"

#include <algorithm>
#include <cstdio>

namespace TextItems {

namespace {

std::string Format(const char* format, auto... args)
{
    char buffer[512];
    std::snprintf(buffer, sizeof buffer, format, args...);
    return buffer;
}

bool Has(const std::vector<std::uint8_t>& rom, long long offset, long long count = 1)
{
    return offset >= 0 && count >= 0 && offset + count <= static_cast<long long>(rom.size());
}

// Low byte first, with no bounds check: callers make sure of both bytes with Has beforehand.
int Word(const std::vector<std::uint8_t>& rom, long long at)
{
    return rom[at] | (rom[at + 1] << 8);
}

void SetWord(std::vector<std::uint8_t>& rom, long long at, long long value)
{
    rom[at] = static_cast<std::uint8_t>(value & 0xFF);
    rom[at + 1] = static_cast<std::uint8_t>((value >> 8) & 0xFF);
}

// The entries of the clinics and inns: kinds 4 and 5, 20 entries from 80 bytes into the table.
constexpr long long kPriceEntriesFrom = 80;
// Inclusive: the last of the 20 entries takes bytes 118 and 119.
constexpr long long kPriceEntriesTo = 119;

} // namespace

const char* ShopKindName(int kind)
{
    static const char* const names[kShopKinds] = {"Weapon", "Armor", "White", "Black", "Clinic", "Inn", "Item"};
    return kind >= 0 && kind < kShopKinds ? names[kind] : "";
}

ShopArea::ShopArea(std::vector<std::uint8_t>& rom, const ShopLayout& layout) : rom_(rom), layout_(layout) {}

std::string ShopArea::Label(int index) const
{
    if (index >= 0 && index < static_cast<int>(labels_.size()))
        return labels_[index];
    return "Shop " + std::to_string(index);
}

// Each kind has ten two-byte entries, so kind 4, shop 3 lies 86 bytes into the table. The result
// is not checked against the ROM.
long long ShopArea::EntryPosition(int kind, int shop) const
{
    return layout_.shopOffset + 20LL * kind + 2LL * shop;
}

// The table is taken to fill the whole gap up to shopStart: 140 bytes make 70 entries. Shift and
// the search for the last block go by this count, not by kShopCount, so further entries are
// relinked as well.
long long ShopArea::TableEntries() const
{
    return std::max(0LL, (layout_.shopStart - layout_.shopOffset) / 2);
}

ShopData ShopArea::Read(int kind, int shop) const
{
    return ReadFrom(rom_, kind, shop);
}

// Returns as much as can be read. A list counts as in the image only if its closing 0 is found
// before the ROM ends; the items gathered until then are returned either way.
ShopData ShopArea::ReadFrom(const std::vector<std::uint8_t>& rom, int kind, int shop) const
{
    ShopData d;
    d.entry = EntryPosition(kind, shop);
    d.price = IsPriceKind(kind);
    if (!Has(rom, d.entry, 2))
        return d;
    d.address = Word(rom, d.entry) + layout_.ptrAdd;
    if (d.price) {
        d.inImage = Has(rom, d.address, 2);
        d.value = d.inImage ? Word(rom, d.address) : 0;
        return d;
    }
    if (!Has(rom, d.address))
        return d;
    const auto size = static_cast<long long>(rom.size());
    long long at = d.address;
    for (; at < size && rom[at] != 0; ++at)
        d.items.push_back(rom[at]);
    d.inImage = at < size;
    return d;
}

ShopArea::Target ShopArea::LastBlock() const
{
    return LastBlockOf(rom_);
}

// Entries pointing outside the area are passed over. If none is left, the default Target comes
// back, which KabOf takes to mean that the whole area is free.
ShopArea::Target ShopArea::LastBlockOf(const std::vector<std::uint8_t>& rom) const
{
    // A block at the area's very start counts too; of entries sharing the last block the first
    // in table order decides whether it is a price.
    Target last;
    for (long long i = 0; i < TableEntries(); ++i) {
        const long long position = layout_.shopOffset + 2 * i;
        if (!Has(rom, position, 2))
            continue;
        const long long d = Word(rom, position) + layout_.ptrAdd;
        if (d >= layout_.shopStart && d < layout_.shopEnd && d > last.address)
            last = {position, d};
    }
    return last;
}

// Counts the bytes behind the last block. With shopEnd at 0x100 and a last list of three items at
// 0xF0, the closing 0 is at 0xF3 and 0x100 - 0xF3 - 1 = 12 bytes are free; a price at 0xF0 would
// leave 14. A list with no 0 before the end leaves none.
int ShopArea::KabOf(const std::vector<std::uint8_t>& rom, const ShopLayout& layout, Target last)
{
    if (last.position < 0)
        return static_cast<int>(std::max(0LL, layout.shopEnd - layout.shopStart));
    const long long e = last.position - layout.shopOffset;
    if (e >= kPriceEntriesFrom && e <= kPriceEntriesTo)
        return static_cast<int>(std::max(0LL, layout.shopEnd - last.address - 2));
    const long long end = std::min(layout.shopEnd, static_cast<long long>(rom.size()));
    for (long long z = last.address; z < end; ++z)
        if (rom[z] == 0)
            return static_cast<int>(layout.shopEnd - z - 1);
    return 0;
}

int ShopArea::Kab() const
{
    return KabOf(rom_, layout_, LastBlock());
}

// Relinks the entries of the blocks behind address. The comparison is strict, so the edited shop
// and those sharing its block keep their pointer. Only the table changes here; the caller moves
// the bytes by the same amount.
void ShopArea::Shift(std::vector<std::uint8_t>& rom, long long address, long long by) const
{
    for (long long i = 0; i < TableEntries(); ++i) {
        const long long position = layout_.shopOffset + 2 * i;
        if (!Has(rom, position, 2))
            continue;
        const long long g = Word(rom, position) + layout_.ptrAdd;
        if (address < g && g < layout_.shopEnd)
            SetWord(rom, position, g + by - layout_.ptrAdd);
    }
}

ShopOutcome ShopArea::Refuse(std::string text, bool plain) const
{
    return {ShopStatus::Refused, std::move(text), plain};
}

ShopOutcome ShopArea::OutsideImage(int kind, int shop, long long address) const
{
    const std::string label = Label(kind * kShopsPerKind + shop);
    if (address < 0)
        return Refuse(Format("The pointer of shop '%s' at %llX lies outside the ROM image.\nNothing was changed.",
                             label.c_str(), EntryPosition(kind, shop)));
    return Refuse(Format("The data of shop '%s' at %llX lies outside the ROM image.\nNothing was changed.",
                         label.c_str(), address));
}

std::string ShopArea::OverText(int need) const
{
    return Format("That is %d byte(s) over the free space of the shop area.", need - Kab());
}

// The ranges are half-open and are cut to the ROM; one that ends up empty is dropped. The edited
// shop's address is kept so that Commit can tell which shops share its block.
ShopArea::Draft ShopArea::Begin(std::vector<std::pair<long long, long long>> ranges, int kind, int shop) const
{
    Draft d;
    d.address = Read(kind, shop).address;
    d.before.reserve(kShopCount);
    for (int i = 0; i < kShopCount; ++i)
        d.before.push_back(Read(i / kShopsPerKind, i % kShopsPerKind));
    // the pointer entries may change with any relink
    ranges.emplace_back(layout_.shopOffset, layout_.shopOffset + 2 * TableEntries());
    const auto size = static_cast<long long>(rom_.size());
    for (auto [from, to] : ranges) {
        from = std::max(0LL, from);
        to = std::min(size, to);
        if (from < to)
            d.saved.push_back({from, Bytes(rom_.begin() + from, rom_.begin() + to)});
    }
    return d;
}

// The edited shop itself is not compared. The first other shop that fails the test puts all saved
// bytes back, the pointer table included.
ShopOutcome ShopArea::Commit(const Draft& draft, int kind, int shop, Edited how)
{
    const int edited = kind * kShopsPerKind + shop;
    const long long after = Read(kind, shop).address;
    for (int i = 0; i < kShopCount; ++i) {
        if (i == edited)
            continue;
        const ShopData& was = draft.before[i];
        const ShopData now = Read(i / kShopsPerKind, i % kShopsPerKind);
        // a shop sharing a block edited in place reads it as the edited shop does; every other
        // reads the same items or price, wherever the move left its block
        const bool fine = how == Edited::InPlace && was.address == draft.address && draft.address >= 0
                              ? now.address == after
                              : now.inImage == was.inImage && now.items == was.items && now.value == was.value;
        if (!fine) {
            for (const auto& [at, bytes] : draft.saved)
                std::copy(bytes.begin(), bytes.end(), rom_.begin() + at);
            return Refuse("The change would alter shop '" + Label(i) + "' as well; nothing was changed.");
        }
    }
    return {};
}

// Inserts at a + count, where the closing 0 stands if count is the number of items. Inside the
// area the tail moves up by one: 5 7 0 9 0 with count 2 becomes 5 7 1 0 9 0, and the pointer to
// the 9 grows by one.
ShopOutcome ShopArea::AddItem(int kind, int shop, int count, const Confirm& outsideArea)
{
    const ShopData data = Read(kind, shop);
    if (!data.inImage)
        return OutsideImage(kind, shop, data.address);
    const long long a = data.address;
    const long long p = a + count;
    if (!InArea(a)) {
        if (outsideArea && !outsideArea())
            return {ShopStatus::Declined, {}, false};
        if (!Has(rom_, p, 2))
            return OutsideImage(kind, shop, p);
        const Draft draft = Begin({{p, p + 2}}, kind, shop);
        // Outside the area nothing moves: the new 0 overwrites the byte behind the old one, hence
        // the question beforehand.
        rom_[p] = 1;
        rom_[p + 1] = 0;
        return Commit(draft, kind, shop, Edited::InPlace);
    }
    if (Kab() < 1 || p >= layout_.shopEnd - 1 || !Has(rom_, layout_.shopStart, layout_.shopEnd - layout_.shopStart))
        return Refuse("Don't have enough KAB.\nCould not increase shop size.\n" + OverText(1));
    const Draft draft = Begin({{layout_.shopStart, layout_.shopEnd}}, kind, shop);
    Shift(rom_, a, 1);
    // Source and target overlap towards higher addresses, so the copy must run from the back. It
    // overwrites the area's last byte, which is why at least one free byte is required above.
    std::copy_backward(rom_.begin() + p, rom_.begin() + layout_.shopEnd - 1, rom_.begin() + layout_.shopEnd);
    rom_[p] = 1; // the first entry of the treasure list
    return Commit(draft, kind, shop, Edited::InPlace);
}

// Removing row 1 from 5 7 9 0 gives 5 9 0. Inside the area the later blocks move down as well, so
// the byte gained joins the free space at the end.
ShopOutcome ShopArea::RemoveItem(int kind, int shop, int row)
{
    const ShopData data = Read(kind, shop);
    if (!data.inImage)
        return OutsideImage(kind, shop, data.address);
    if (data.price || row < 0 || row >= static_cast<int>(data.items.size()))
        return Refuse(Format("Shop '%s' has no item in row %d.", Label(kind * kShopsPerKind + shop).c_str(), row + 1));
    const long long a = data.address;
    if (InArea(a)) {
        if (!Has(rom_, layout_.shopStart, layout_.shopEnd - layout_.shopStart))
            return OutsideImage(kind, shop, layout_.shopEnd - 1);
        const Draft draft = Begin({{layout_.shopStart, layout_.shopEnd}}, kind, shop);
        Shift(rom_, a, -1);
        std::copy(rom_.begin() + a + row + 1, rom_.begin() + layout_.shopEnd, rom_.begin() + a + row);
        return Commit(draft, kind, shop, Edited::InPlace);
    }
    // within the list's own bytes: the later items and the 0 move down by one
    const long long end = a + static_cast<long long>(data.items.size());
    const Draft draft = Begin({{a, end + 1}}, kind, shop);
    std::copy(rom_.begin() + a + row + 1, rom_.begin() + end + 1, rom_.begin() + a + row);
    return Commit(draft, kind, shop, Edited::InPlace);
}

ShopOutcome ShopArea::NewSlot(int kind, int shop)
{
    const long long entry = EntryPosition(kind, shop);
    if (!Has(rom_, entry, 2))
        return OutsideImage(kind, shop, -1);
    const int need = IsPriceKind(kind) ? 2 : 1;
    const int kab = Kab();
    if (kab < need)
        return Refuse("Not enough KAB.\nCannot create a new slot.\n" + OverText(need));
    // The first free byte, right behind the last block: with shopEnd at 0x100 and 12 bytes free it
    // is 0xF4. The shop's old block stays where it is.
    const long long f = layout_.shopEnd - kab;
    const long long pointer = f - layout_.ptrAdd;
    if (!Has(rom_, f, need))
        return OutsideImage(kind, shop, f);
    if (pointer < 0 || pointer > 0xFFFF)
        return Refuse(Format("Pointer is out of range.\nMust be between %llX-%llX.", layout_.ptrAdd,
                             layout_.ptrAdd + std::min(layout_.maxDataLength, 0xFFFFLL)),
                      true);
    const Draft draft = Begin({{f, f + need}}, kind, shop);
    // Free bytes may hold leftovers of earlier moves, so they are cleared to make an empty list or
    // a price of 0.
    std::fill(rom_.begin() + f, rom_.begin() + f + need, 0);
    SetWord(rom_, entry, pointer);
    return Commit(draft, kind, shop, Edited::EntryOnly);
}

// For a list, n stops at the closing 0, which stays: 5 7 0 9 0 becomes 0 9 0, so the shop reads an
// empty list and the later blocks move down by two. The question comes after the checks, so a slot
// they rule out is refused without asking.
ShopOutcome ShopArea::DeleteSlot(int kind, int shop, const Confirm& reallyDelete)
{
    const ShopData data = Read(kind, shop);
    if (data.address < 0)
        return OutsideImage(kind, shop, -1);
    const long long a = data.address;
    if (!InArea(a))
        return Refuse("The slot is not in the standard shop boundaries.\nCannot remove slot.");
    if (!Has(rom_, layout_.shopStart, layout_.shopEnd - layout_.shopStart))
        return OutsideImage(kind, shop, layout_.shopEnd - 1);
    if (a == LastBlock().address)
        return Refuse("This is the last slot.\nCannot delete the last slot.");
    if (reallyDelete && !reallyDelete())
        return {ShopStatus::Declined, {}, false};
    long long n = 2;
    if (!data.price)
        for (n = 0; a + n < layout_.shopEnd && rom_[a + n] != 0;)
            ++n;
    // A price that starts on the area's last byte has only one byte inside it; without the limit
    // the copy would start behind shopEnd.
    n = std::min(n, layout_.shopEnd - a);
    const Draft draft = Begin({{layout_.shopStart, layout_.shopEnd}}, kind, shop);
    Shift(rom_, a, -n);
    std::copy(rom_.begin() + a + n, rom_.begin() + layout_.shopEnd, rom_.begin() + a);
    return Commit(draft, kind, shop, Edited::InPlace);
}

// Takes a ROM offset and stores it less ptrAdd. With a ROM of 0x40010 bytes and ptrAdd 0x30010, a
// list may start as late as 0x4000F (pointer 0xFFFF) and a price as late as 0x4000E, if
// maxDataLength allows it.
ShopOutcome ShopArea::ChangePointer(int kind, int shop, long long offset)
{
    const long long entry = EntryPosition(kind, shop);
    if (!Has(rom_, entry, 2))
        return OutsideImage(kind, shop, -1);
    // the accepted range: a 16-bit pointer, no larger than the values allow, its data in the image
    const long long last = static_cast<long long>(rom_.size()) - (IsPriceKind(kind) ? 2 : 1);
    const long long upper = std::min({layout_.maxDataLength, 0xFFFFLL, last - layout_.ptrAdd});
    const long long v = offset - layout_.ptrAdd;
    if (v < 0 || v > upper)
        return Refuse(Format("Pointer is out of range.\nMust be between %llX-%llX.", layout_.ptrAdd,
                             layout_.ptrAdd + std::max(upper, 0LL)),
                      true);
    const Draft draft = Begin({}, kind, shop);
    SetWord(rom_, entry, v);
    return Commit(draft, kind, shop, Edited::EntryOnly);
}

// Characters that are not hex digits are skipped, so 0x38300 reads as 38300 hex, and text without
// digits gives 0.
long long HexDigitsValue(const std::string& text)
{
    long long value = 0;
    for (char c : text) {
        int d = -1;
        if (c >= '0' && c <= '9')
            d = c - '0';
        else if (c >= 'a' && c <= 'f')
            d = c - 'a' + 10;
        else if (c >= 'A' && c <= 'F')
            d = c - 'A' + 10;
        if (d >= 0)
            value = std::min(value * 16 + d, 0xFFFFFFFFLL); // more digits cannot bring it back in range
    }
    return value;
}

// Capping after each digit keeps the value from overflowing: with the limit 65535, 70000 gives
// 65535 and further digits leave it there. Other characters are skipped, a minus sign too, so -5
// gives 5.
long long DecDigitsValue(const std::string& text, long long limit)
{
    long long value = 0;
    for (char c : text)
        if (c >= '0' && c <= '9')
            value = std::min(value * 10 + (c - '0'), limit);
    return value;
}

} // namespace TextItems
