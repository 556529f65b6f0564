#pragma once
// The shops of the game inside the ROM image, without windows: seventy pointer entries (seven
// kinds of ten shops) into one shared data area, item shops as lists of item bytes ended by a 0,
// clinics and inns as a 2-byte price. Counts the free bytes of the area (the KAB) and makes the
// editor's relinks: grow and shrink a list, a fresh block, a deleted block, another pointer.
// Every change is kept only when each of the seventy shops still reads as intended, else the bytes
// it touched are put back; a refusal carries the text the user is shown.
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace TextItems {

inline constexpr int kShopKinds = 7;
inline constexpr int kShopsPerKind = 10;
inline constexpr int kShopCount = kShopKinds * kShopsPerKind;
inline constexpr int kShopRows = 5; // item rows the editor shows

// Kinds 4 (clinic) and 5 (inn) hold a price; the others a list of items.
inline bool IsPriceKind(int kind)
{
    return kind == 4 || kind == 5;
}
const char* ShopKindName(int kind);

struct ShopLayout {
    long long shopOffset = 0;    // pointer entry of shop 0 of kind 0
    long long shopStart = 0;     // data area, and end of the pointer table
    long long shopEnd = 0;       // end of the data area (exclusive)
    long long ptrAdd = 0;        // pointer + ptrAdd = ROM offset
    long long maxDataLength = 0; // largest pointer Change Ptr accepts
};

// One shop as the image holds it.
struct ShopData {
    long long entry = 0;             // position of its pointer entry
    long long address = -1;          // its data; -1 when the entry lies outside the image
    bool price = false;              // clinic or inn
    bool inImage = false;            // the whole list (to its 0) or the price lies inside the image
    int value = 0;                   // the price
    std::vector<std::uint8_t> items; // the list's item bytes without the 0 (every one, not only five)
    bool operator==(const ShopData&) const = default;
};

enum class ShopStatus { Done, Declined, Refused };
struct ShopOutcome {
    ShopStatus status = ShopStatus::Done;
    std::string message; // a refusal's text
    bool plain = false;  // shown without the error icon (the pointer range)
    bool Done() const { return status == ShopStatus::Done; }
};

class ShopArea {
public:
    // Asked before an item is added to data outside the area; true goes on.
    using Confirm = std::function<bool()>;

    ShopArea(std::vector<std::uint8_t>& rom, const ShopLayout& layout);

    const ShopLayout& Layout() const { return layout_; }
    // The label of each shop (kind x 10 + shop) for the refusal texts; "Shop n" without one.
    void SetLabels(std::vector<std::string> labels) { labels_ = std::move(labels); }
    std::string Label(int index) const;

    long long EntryPosition(int kind, int shop) const;
    ShopData Read(int kind, int shop) const;
    bool InArea(long long address) const { return address >= layout_.shopStart && address < layout_.shopEnd; }

    // The free bytes after the block that starts last in the area.
    int Kab() const;

    // Adds item byte 1 after the shop's last item (its item count on show, below five).
    ShopOutcome AddItem(int kind, int shop, int count, const Confirm& outsideArea);
    // Removes the item of row r alone.
    ShopOutcome RemoveItem(int kind, int shop, int row);
    // Points the shop at a fresh empty list (or a price of 0) in the free bytes.
    ShopOutcome NewSlot(int kind, int shop);
    // Removes the shop's block from the area, the shop keeping an empty list.
    ShopOutcome DeleteSlot(int kind, int shop, const Confirm& reallyDelete);
    // Points the shop at the ROM offset typed.
    ShopOutcome ChangePointer(int kind, int shop, long long offset);

private:
    struct Target {
        long long position = -1; // entry
        long long address = -1;  // data
    };
    enum class Edited { InPlace, EntryOnly };
    using Bytes = std::vector<std::uint8_t>;
    // Every shop as it read before a change, and the bytes of the ranges the change may touch.
    struct Draft {
        long long address = -1; // the edited shop's block
        std::vector<ShopData> before;
        std::vector<std::pair<long long, Bytes>> saved;
    };
    Draft Begin(std::vector<std::pair<long long, long long>> ranges, int kind, int shop) const;
    long long TableEntries() const;
    Target LastBlock() const;
    static int KabOf(const std::vector<std::uint8_t>& rom, const ShopLayout& layout, Target last);
    Target LastBlockOf(const std::vector<std::uint8_t>& rom) const;
    ShopData ReadFrom(const std::vector<std::uint8_t>& rom, int kind, int shop) const;
    void Shift(std::vector<std::uint8_t>& rom, long long address, long long by) const;
    ShopOutcome Refuse(std::string text, bool plain = false) const;
    ShopOutcome OutsideImage(int kind, int shop, long long address) const;
    std::string OverText(int need) const;
    // Keeps the change when every other shop reads as before (and those sharing an edited block
    // read it as the edited shop does); else puts the saved bytes back and refuses.
    ShopOutcome Commit(const Draft& draft, int kind, int shop, Edited how);

    std::vector<std::uint8_t>& rom_;
    ShopLayout layout_;
    std::vector<std::string> labels_;
};

// Digits of a hexadecimal text, every other character skipped; saturates far above any offset.
long long HexDigitsValue(const std::string& text);
// Digits of a decimal text, every other character skipped, limited to `limit`.
long long DecDigitsValue(const std::string& text, long long limit);

} // namespace TextItems
