// The shop area on small hand-made images: the free bytes, each relink with its pointer
// corrections and moves, the refusals with their texts, and the check that no other shop changes.
#include "editors/text_items/ShopArea.h"

#include "tests/support/RowName.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <vector>

using namespace TextItems;
using Bytes = std::vector<std::uint8_t>;

namespace {

constexpr long long kTable = 0x20;         // 70 entries, 140 bytes
constexpr long long kStart = kTable + 140; // 0xAC
// The end is exclusive: 0xAC + 24 = 0xC4 is the first offset outside the area.
constexpr long long kEnd = kStart + 24;
// A shop at 0xAC is therefore stored in the table as 0x2C.
constexpr long long kAdd = 0x80;   // pointer + 0x80 = ROM offset
constexpr long long kPark = 0x300; // where shops not placed by a case point: outside the area
constexpr long long kSize = 0x400;

// Gives the flat shop number that indexes the pointer table. With ten shops per kind, kind 3 and
// shop 3 give 33, the number seen in 'Label 33' below.
constexpr int Shop(int kind, int shop)
{
    return kind * kShopsPerKind + shop;
}
constexpr int kClinic = Shop(4, 0);

// A case's image: the area's bytes from kStart, the shops placed in it (others at kPark, which
// holds an empty list and a price of 0), and bytes elsewhere.
struct Setup {
    Bytes area;
    std::map<int, long long> at; // shop -> address
    std::map<long long, Bytes> elsewhere;
};

// A ROM image small enough to predict byte by byte. The order of the writes matters: the filler
// first, then the parked block and the area, then the extra bytes, which may overwrite them, and
// the pointer table last.
struct Image {
    Bytes rom;
    ShopLayout layout{kTable, kStart, kEnd, kAdd, 0xFFFF};
    explicit Image(const Setup& s)
    {
        // 0xEE differs from both the 0xFF of free area bytes and the 0 that ends a list, so a
        // stray write outside the area shows up when whole images are compared.
        rom.assign(kSize, 0xEE);
        rom[kPark] = rom[kPark + 1] = 0;
        std::fill(rom.begin() + kStart, rom.begin() + kEnd, 0xFF);
        std::copy(s.area.begin(), s.area.end(), rom.begin() + kStart);
        for (const auto& [at, bytes] : s.elsewhere)
            std::copy(bytes.begin(), bytes.end(), rom.begin() + at);
        for (int i = 0; i < kShopCount; ++i) {
            const auto it = s.at.find(i);
            // The stored pointer is the address less the adder, low byte first. A parked shop
            // gives 0x300 - 0x80 = 0x280, stored as 80 02.
            const long long target = (it == s.at.end() ? kPark : it->second) - kAdd;
            rom[kTable + 2 * i] = static_cast<std::uint8_t>(target & 0xFF);
            rom[kTable + 2 * i + 1] = static_cast<std::uint8_t>(target >> 8);
        }
    }
    // The reverse of the constructor's encoding: both pointer bytes are joined and the adder is
    // put back, so the result is a ROM offset.
    long long Target(int shop) const { return rom[kTable + 2 * shop] + (rom[kTable + 2 * shop + 1] << 8) + kAdd; }
    Bytes Area() const { return {rom.begin() + kStart, rom.begin() + kEnd}; }
};

// Pads a short byte list to the size of the whole area, so a case has to spell out just its used
// bytes. A list longer than size would be cut.
Bytes Filled(Bytes head, std::size_t size = kEnd - kStart, std::uint8_t fill = 0xFF)
{
    head.resize(size, fill);
    return head;
}

// ---- the free bytes -------------------------------------------------------------------------

struct KabCase {
    const char* name;
    Setup setup;
    int kab;
};

class ShopKab : public ::testing::TestWithParam<KabCase> {};

// KAB is what remains between the end of the last block and the end of the area. The last block is
// the one with the highest start inside the area, not the one of the highest shop number.
TEST_P(ShopKab, CountsTheBytesAfterTheBlockThatStartsLast)
{
    Image image(GetParam().setup);
    EXPECT_EQ(ShopArea(image.rom, image.layout).Kab(), GetParam().kab);
}

// Points each shop at the same address, for the case in which one shared block is also the last.
std::map<int, long long> Everyone(long long at)
{
    std::map<int, long long> m;
    for (int i = 0; i < kShopCount; ++i)
        m[i] = at;
    return m;
}

// In "a list last" the last block starts at 2 and holds 7, 8 and its 0, so it ends at 5 and 19
// bytes stay free. A price has a fixed two bytes and no 0 after it. In the shared case shop 10
// comes before clinic 40, so the block counts as an empty list of one byte: 24 - 3, where a price
// would give 24 - 4. A list without a 0 runs to the area's end.
const KabCase kKabCases[] = {
    {"no target in the area: all of it", {{}, {}, {}}, 24},
    {"every shop at the area's start counts that block", {{0}, Everyone(kStart), {}}, 23},
    {"a list last", {{5, 0, 7, 8, 0}, {{Shop(0, 0), kStart}, {Shop(0, 1), kStart + 2}}, {}}, 24 - 5},
    {"a clinic last takes two bytes", {{5, 0, 0x20, 0x03}, {{Shop(0, 0), kStart}, {kClinic, kStart + 2}}, {}}, 24 - 4},
    {"an inn last takes two bytes", {{5, 0, 0, 1}, {{Shop(0, 0), kStart}, {Shop(5, 9), kStart + 2}}, {}}, 24 - 4},
    {"the first entry of a shared last block decides",
     {{5, 0, 0, 1, 0}, {{Shop(0, 0), kStart}, {Shop(1, 0), kStart + 2}, {kClinic, kStart + 2}}, {}},
     24 - 3},
    {"a last list without its 0 before the end leaves nothing", {Filled({}, 24, 9), {{Shop(0, 0), kStart}}, {}}, 0},
    {"targets at and after the end do not count",
     {{5, 0}, {{Shop(0, 0), kStart}, {Shop(0, 1), kEnd}, {Shop(0, 2), kEnd + 4}}, {}},
     24 - 2},
};
INSTANTIATE_TEST_SUITE_P(Area, ShopKab, ::testing::ValuesIn(kKabCases), TestSupport::RowNameOf<&KabCase::name>());

// ---- the relinks ----------------------------------------------------------------------------

struct ChangeCase {
    const char* name;
    Setup setup;
    // The change under test. It returns the outcome, and the test checks the image it worked on
    // afterwards.
    std::function<ShopOutcome(ShopArea&)> act;
    ShopStatus status;
    std::string message;            // the refusal's text; for a refusal the image stays as it was
    Bytes area;                     // afterwards, when done
    std::map<int, long long> moved; // shops whose target changed, and to where
    std::map<long long, Bytes> elsewhere = {};
};

class ShopChange : public ::testing::TestWithParam<ChangeCase> {};

// The prediction starts from a second image of the same setup and receives just the listed
// changes, so a byte or pointer altered without being listed makes the test fail.
TEST_P(ShopChange, ChangesOnlyWhatItSaysOrNothing)
{
    const ChangeCase& c = GetParam();
    Image image(c.setup);
    const Bytes before = image.rom;
    ShopArea area(image.rom, image.layout);
    // Labels with the shop's number let a refusal text show which shop was found to be affected.
    std::vector<std::string> labels;
    for (int i = 0; i < kShopCount; ++i)
        labels.push_back("Label " + std::to_string(i));
    area.SetLabels(labels);
    const ShopOutcome out = c.act(area);
    EXPECT_EQ(out.status, c.status);
    EXPECT_EQ(out.message, c.message);
    // A refusal or a No has to leave the whole image as it was, including the pointer table, so a
    // partly applied change would show here.
    if (c.status != ShopStatus::Done) {
        EXPECT_EQ(image.rom, before);
        return;
    }
    Image expected(c.setup);
    std::copy(c.area.begin(), c.area.end(), expected.rom.begin() + kStart);
    for (const auto& [at, bytes] : c.elsewhere)
        std::copy(bytes.begin(), bytes.end(), expected.rom.begin() + at);
    for (const auto& [shop, to] : c.moved) {
        // Moved shops are given as ROM offsets and turned into stored pointers here, in the same
        // byte order as in Image.
        expected.rom[kTable + 2 * shop] = static_cast<std::uint8_t>((to - kAdd) & 0xFF);
        expected.rom[kTable + 2 * shop + 1] = static_cast<std::uint8_t>((to - kAdd) >> 8);
    }
    EXPECT_EQ(image.Area(), expected.Area());
    // The whole image is compared below as well; this loop comes first because its message names
    // the shop whose pointer is wrong.
    for (int i = 0; i < kShopCount; ++i)
        EXPECT_EQ(image.Target(i), expected.Target(i)) << "shop " << i;
    EXPECT_EQ(image.rom, expected.rom);
}

// Yes and No stand in for the user's answer to a confirmation. Cases inside the area pass No to
// AddItem and still expect Done, which shows that the answer does not hold back such an add.
bool Yes()
{
    return true;
}
bool No()
{
    return false;
}

// Three shops in a row, the second shared by another shop, and one shop at the area's end.
const Setup kRow{{5, 6, 0, 7, 0, 8, 9, 0},
                 {{Shop(0, 0), kStart},
                  {Shop(0, 1), kStart + 3},
                  {Shop(6, 4), kStart + 3},
                  {Shop(0, 2), kStart + 5},
                  {Shop(1, 0), kEnd}},
                 {{kEnd, {0x33, 0}}}};
// The second list has no 0 before the area's end, so it uses up the rest and no byte is free.
const Setup kFull{Filled({5, 0}, 24, 7), {{Shop(0, 0), kStart}, {Shop(0, 1), kStart + 2}}, {}};
const Setup kThree{{5, 6, 7, 0, 8, 0}, {{Shop(0, 0), kStart}, {Shop(0, 1), kStart + 4}}, {}};
// Shop 23 lies at 0x200, outside the area. Adding there overwrites the list's 0 with the new item
// and the following 0x44 with a new 0, since nothing outside is moved. Removing shifts the later
// items down and fills the gap with a second 0, so 0x44 keeps its place.
const Setup kOutside{{5, 0}, {{Shop(0, 0), kStart}, {Shop(2, 3), 0x200}}, {{0x200, {0x11, 0x12, 0x13, 0, 0x44}}}};
// The first list takes eight bytes, seven items and a 0. Deleting its slot keeps one 0 for the
// shop to point at, so seven bytes go and the next list moves from offset 8 to 1.
const Setup kSeven{{1, 2, 3, 4, 5, 6, 7, 0, 8, 0}, {{Shop(0, 0), kStart}, {Shop(0, 1), kStart + 8}}, {}};
// A price has no 0 that could stay behind, so deleting the slot takes both bytes. The clinic's
// pointer does not change and now meets the list that moved down to its address.
const Setup kClinicFirst{{0x10, 0x27, 8, 0}, {{kClinic, kStart}, {Shop(0, 1), kStart + 2}}, {}};
// Shop 33 starts at the third byte of shop 0's list and reads 7. Removing that 7 would leave it an
// empty list, and adding after it would make it read 7 and 1, so both are refused.
const Setup kInto{{5, 6, 7, 0, 8, 0}, {{Shop(0, 0), kStart}, {Shop(3, 3), kStart + 2}, {Shop(0, 1), kStart + 4}}, {}};

// Each refusal for lack of space in the cases below is short by exactly one byte.
const std::string kOver = "That is 1 byte(s) over the free space of the shop area.";

// In the first case a 1 goes in at offset 4, so shop 2 moves from 5 to 6. Shops 1 and 64 share the
// edited block and keep its start, and shop 10 at the area's end is not raised. A new slot is
// placed at the first free byte, offset 8 in kRow, and takes one byte for a list or two for a
// price. The old block stays where it was.
const ChangeCase kChangeCases[] = {
    {"add inside raises only the pointers after the block and before the end",
     kRow,
     [](ShopArea& a) { return a.AddItem(0, 1, 1, No); },
     ShopStatus::Done,
     "",
     Filled({5, 6, 0, 7, 1, 0, 8, 9, 0}),
     {{Shop(0, 2), kStart + 6}}},
    {"add with no free byte is refused",
     kFull,
     [](ShopArea& a) { return a.AddItem(0, 0, 1, No); },
     ShopStatus::Refused,
     "Don't have enough KAB.\nCould not increase shop size.\n" + kOver,
     {},
     {}},
    {"remove the middle of three moves the area down",
     kThree,
     [](ShopArea& a) { return a.RemoveItem(0, 0, 1); },
     ShopStatus::Done,
     "",
     Filled({5, 7, 0, 8, 0, 0xFF}),
     {{Shop(0, 1), kStart + 3}}},
    {"add outside the area after Yes",
     kOutside,
     [](ShopArea& a) { return a.AddItem(2, 3, 3, Yes); },
     ShopStatus::Done,
     "",
     Filled({5, 0}),
     {},
     {{0x200, {0x11, 0x12, 0x13, 1, 0}}}},
    {"add outside the area after No",
     kOutside,
     [](ShopArea& a) { return a.AddItem(2, 3, 3, No); },
     ShopStatus::Declined,
     "",
     {},
     {}},
    {"remove outside the area takes that item alone",
     kOutside,
     [](ShopArea& a) { return a.RemoveItem(2, 3, 0); },
     ShopStatus::Done,
     "",
     Filled({5, 0}),
     {},
     {{0x200, {0x12, 0x13, 0, 0, 0x44}}}},
    {"new slot for a list",
     kRow,
     [](ShopArea& a) { return a.NewSlot(0, 0); },
     ShopStatus::Done,
     "",
     Filled({5, 6, 0, 7, 0, 8, 9, 0, 0}),
     {{Shop(0, 0), kStart + 8}}},
    {"new slot for a clinic",
     kRow,
     [](ShopArea& a) { return a.NewSlot(4, 2); },
     ShopStatus::Done,
     "",
     Filled({5, 6, 0, 7, 0, 8, 9, 0, 0, 0}),
     {{Shop(4, 2), kStart + 8}}},
    {"new slot for a clinic one byte short",
     {[] {
          // The second list ends with the 0 at offset 22, so 23 bytes are used. A price needs two
          // bytes and one is left, hence a shortage of one.
          Bytes b = Filled({5, 0}, 22, 7);
          b.push_back(0); // one free byte left
          return b;
      }(),
      {{Shop(0, 0), kStart}, {Shop(0, 1), kStart + 2}},
      {}},
     [](ShopArea& a) { return a.NewSlot(4, 0); },
     ShopStatus::Refused,
     "Not enough KAB.\nCannot create a new slot.\n" + kOver,
     {},
     {}},
    {"delete slot outside the area",
     kOutside,
     [](ShopArea& a) { return a.DeleteSlot(2, 3, Yes); },
     ShopStatus::Refused,
     "The slot is not in the standard shop boundaries.\nCannot remove slot.",
     {},
     {}},
    {"delete slot at the area's end",
     kRow,
     [](ShopArea& a) { return a.DeleteSlot(1, 0, Yes); },
     ShopStatus::Refused,
     "The slot is not in the standard shop boundaries.\nCannot remove slot.",
     {},
     {}},
    {"delete the last slot",
     kRow,
     [](ShopArea& a) { return a.DeleteSlot(0, 2, Yes); },
     ShopStatus::Refused,
     "This is the last slot.\nCannot delete the last slot.",
     {},
     {}},
    {"delete slot after No",
     kRow,
     [](ShopArea& a) { return a.DeleteSlot(0, 0, No); },
     ShopStatus::Declined,
     "",
     {},
     {}},
    {"delete slot of seven items leaves only its 0",
     kSeven,
     [](ShopArea& a) { return a.DeleteSlot(0, 0, Yes); },
     ShopStatus::Done,
     "",
     Filled({0, 8, 0}),
     {{Shop(0, 1), kStart + 1}}},
    {"delete slot of a clinic points it at what followed",
     kClinicFirst,
     [](ShopArea& a) { return a.DeleteSlot(4, 0, Yes); },
     ShopStatus::Done,
     "",
     Filled({8, 0}),
     {{Shop(0, 1), kStart}}},
    {"change pointer",
     kRow,
     [](ShopArea& a) { return a.ChangePointer(0, 0, HexDigitsValue("2ZF0")); },
     ShopStatus::Done,
     "",
     Filled({5, 6, 0, 7, 0, 8, 9, 0}),
     {{Shop(0, 0), 0x2F0}}},
    {"change pointer at the largest pointer",
     kRow,
     [](ShopArea& a) { return a.ChangePointer(0, 0, kSize - 1); },
     ShopStatus::Done,
     "",
     Filled({5, 6, 0, 7, 0, 8, 9, 0}),
     {{Shop(0, 0), kSize - 1}}},
    {"change pointer past the image",
     kRow,
     [](ShopArea& a) { return a.ChangePointer(0, 0, kSize); },
     ShopStatus::Refused,
     "Pointer is out of range.\nMust be between 80-3FF.",
     {},
     {}},
    {"change pointer below the adder",
     kRow,
     [](ShopArea& a) { return a.ChangePointer(0, 0, kAdd - 1); },
     ShopStatus::Refused,
     "Pointer is out of range.\nMust be between 80-3FF.",
     {},
     {}},
    {"a shop pointing into the list refuses a remove",
     kInto,
     [](ShopArea& a) { return a.RemoveItem(0, 0, 2); },
     ShopStatus::Refused,
     "The change would alter shop 'Label 33' as well; nothing was changed.",
     {},
     {}},
    {"a shop pointing into the list refuses an add",
     kInto,
     [](ShopArea& a) { return a.AddItem(0, 0, 3, No); },
     ShopStatus::Refused,
     "The change would alter shop 'Label 33' as well; nothing was changed.",
     {},
     {}},
    {"a shop pointing into the list refuses a delete",
     kInto,
     [](ShopArea& a) { return a.DeleteSlot(0, 0, Yes); },
     ShopStatus::Refused,
     "The change would alter shop 'Label 33' as well; nothing was changed.",
     {},
     {}},
    {"a shop sharing the edited list reads it edited",
     kRow,
     [](ShopArea& a) { return a.RemoveItem(6, 4, 0); },
     ShopStatus::Done,
     "",
     Filled({5, 6, 0, 0, 8, 9, 0, 0xFF}),
     {{Shop(0, 2), kStart + 4}}},
};
INSTANTIATE_TEST_SUITE_P(Relinks, ShopChange, ::testing::ValuesIn(kChangeCases),
                         TestSupport::RowNameOf<&ChangeCase::name>());

// The upper limit is the lower of two bounds: the largest pointer the values allow and the last
// byte of the image. Here 0x80 + 0x1F0 = 0x270 lies below 0x3FF and decides.
TEST(ShopArea, TheMaximumFromTheValuesBoundsTheAcceptedPointer)
{
    Image image(kRow);
    image.layout.maxDataLength = 0x1F0;
    ShopArea area(image.rom, image.layout);
    EXPECT_TRUE(area.ChangePointer(0, 0, kAdd + 0x1F0).Done());
    // One past the limit is refused, so the limit itself is inclusive.
    const ShopOutcome over = area.ChangePointer(0, 0, kAdd + 0x1F1);
    EXPECT_EQ(over.message, "Pointer is out of range.\nMust be between 80-270.");
    EXPECT_TRUE(over.plain);
}

// A broken pointer blocks the edits that have to read the shop's data, but not the change of the
// pointer itself, because that is the way to repair it.
TEST(ShopArea, AShopWhoseDataLiesOutsideTheImageReadsSoAndRefusesEveryChange)
{
    Image image({{5, 0}, {{Shop(0, 0), kStart}, {Shop(0, 1), kStart + 2}}, {}});
    // shop 3's pointer beyond the image
    image.rom[kTable + 6] = 0xFF;
    // Entry 3 sits at the table's start plus 6. A stored FFFF plus the adder 0x80 gives 0x1007F,
    // the address named in the message and far beyond the image of 0x400 bytes.
    image.rom[kTable + 7] = 0xFF;
    const Bytes before = image.rom;
    ShopArea area(image.rom, image.layout);
    EXPECT_FALSE(area.Read(0, 3).inImage);
    const std::string text = "The data of shop 'Shop 3' at 1007F lies outside the ROM image.\nNothing was changed.";
    EXPECT_EQ(area.AddItem(0, 3, 0, Yes).message, text);
    EXPECT_EQ(area.RemoveItem(0, 3, 0).message, text);
    // Deleting gives the boundary text instead, so for this shop the check against the area comes
    // before the one against the image.
    EXPECT_EQ(area.DeleteSlot(0, 3, Yes).message,
              "The slot is not in the standard shop boundaries.\nCannot remove slot.");
    EXPECT_EQ(image.rom, before);
    // the pointer can still be mended
    EXPECT_TRUE(area.ChangePointer(0, 3, kStart).Done());
    EXPECT_TRUE(area.Read(0, 3).inImage);
}

// The read returns a list up to its 0 without a limit of five; showing at most five rows is the
// dialog's rule and not the area's.
TEST(ShopArea, ReadsListsWholeAndPricesAsWords)
{
    Image image(kSeven);
    // Clinic 40 is not placed by kSeven and so reads from the parked block. The bytes 34 12 make
    // 0x1234, low byte first.
    image.rom[kPark] = 0x34;
    image.rom[kPark + 1] = 0x12;
    ShopArea area(image.rom, image.layout);
    EXPECT_EQ(area.Read(0, 0).items, (Bytes{1, 2, 3, 4, 5, 6, 7}));
    EXPECT_EQ(area.Read(4, 0).value, 0x1234);
    EXPECT_EQ(area.Read(4, 0).address, kPark);
}

// Characters that are not digits are dropped wherever they stand, so "2ZF0" reads as 2F0 and
// "1,500" as 1500. A number that is too large stops at the limit instead of wrapping, and a text
// without digits gives 0.
TEST(ShopArea, NumberTextsSkipOtherCharacters)
{
    EXPECT_EQ(HexDigitsValue("2ZF0"), 0x2F0);
    EXPECT_EQ(HexDigitsValue("$38a9e"), 0x38A9E);
    // Twelve digits would need 48 bits; the result is held at the 32-bit maximum.
    EXPECT_EQ(HexDigitsValue("FFFFFFFFFFFF"), 0xFFFFFFFFLL);
    EXPECT_EQ(DecDigitsValue("1,500", 65535), 1500);
    EXPECT_EQ(DecDigitsValue("70000", 65535), 65535);
    EXPECT_EQ(DecDigitsValue("16,777,216", 16777215), 16777215);
    EXPECT_EQ(DecDigitsValue("", 255), 0);
}

} // namespace
