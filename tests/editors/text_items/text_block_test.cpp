// The block operations on a small hand-made image: the store with its move and pointer
// corrections, the free space, the slot commands and what stays outside the image.
#include "editors/text_items/TextBlock.h"

#include "project/VarnholdProject.h"

#include <gtest/gtest.h>

#include <vector>

using namespace TextItems;

namespace {

// The pointers are 16-bit words, so the table takes 0x10 to 0x17. kEnd is exclusive: the block is
// 0x40 to 0x7F, and a text at 0x80 counts as outside it.
constexpr int kTable = 0x10; // four pointers
constexpr int kAdd = 0x20;   // pointer + 0x20 = ROM offset
constexpr int kStart = 0x40;
constexpr int kEnd = 0x80;

// slot 0 "AB" at 0x40, slots 1 and 2 share "CDE" at 0x43, slot 3 "F" at 0x47; free space from 0x49.
struct Image {
    CVarnholdProject p;
    TextGroup g;
    Image()
    {
        // 0xEE marks every byte that no text or pointer owns, so a write past the block shows up
        // in a comparison.
        p.ROM.assign(0x100, 0xEE);
        p.ROMSize = 0x100;
        const std::vector<int> at = {0x40, 0x43, 0x43, 0x47};
        // Stored pointers are ROM offsets less the adder, for example 0x43 - 0x20 = 0x23 for slots
        // 1 and 2.
        for (int k = 0; k < 4; ++k)
            p.SetRomWord(kTable + 2 * k, static_cast<std::uint16_t>(at[k] - kAdd));
        const std::vector<std::uint8_t> texts = {'A', 'B', 0, 'C', 'D', 'E', 0, 'F', 0};
        // The block is zeroed before the texts are copied in; the other order would wipe them. The
        // nine text bytes end at 0x48.
        std::fill(p.ROM.begin() + kStart, p.ROM.begin() + kEnd, 0);
        std::copy(texts.begin(), texts.end(), p.ROM.begin() + kStart);
        g.number = Enemies;
        g.ptrtbl = kTable;
        g.ptradd = kAdd;
        g.count = 4;
        g.textstart = kStart;
        g.textend = kEnd;
        // The pointers to correct after a move are the same four words as the group's own table.
        g.relocStart = kTable;
        g.relocCount = 4;
    }
    // Reads the pointers straight from the image and turns them back into ROM offsets, so the
    // checks do not rely on TextBlock's own arithmetic.
    std::vector<int> Targets()
    {
        std::vector<int> t;
        for (int k = 0; k < 4; ++k)
            t.push_back(p.GetRomWord(kTable + 2 * k) + kAdd);
        return t;
    }
    std::vector<std::uint8_t> Block(int from, int to) { return {p.ROM.begin() + from, p.ROM.begin() + to}; }
};

// Store takes a text with its final 0, while TextAt gives it back without one.
std::vector<std::uint8_t> Bytes(std::string text)
{
    std::vector<std::uint8_t> b(text.begin(), text.end());
    b.push_back(0);
    return b;
}

TEST(TextBlock, FreeSpaceCountsFromTheHighestText)
{
    Image im;
    TextBlock b(im.p, im.g);
    EXPECT_EQ(b.LastTarget(), 0x47);
    // The highest text is "F" at 0x47 with its 0 at 0x48, which leaves 0x49 to 0x7F: 0x80 - 0x48 -
    // 1 = 55 bytes.
    EXPECT_EQ(b.FreeSpace(), kEnd - 0x48 - 1);
    EXPECT_EQ(b.TextAt(0x43), (std::vector<std::uint8_t>{'C', 'D', 'E'}));
}

TEST(TextBlock, GrowingMovesTheTailAndEveryLaterPointer)
{
    Image im;
    TextBlock b(im.p, im.g);
    const int kab = b.FreeSpace();
    const StoreOutcome out = b.Store(0, Bytes("ABXY"), nullptr);
    EXPECT_EQ(out.status, StoreStatus::Stored);
    EXPECT_EQ(out.diff, 2);
    // Slot 0 keeps its start, and the targets above it go up by the two added bytes, the shared
    // one in both of its slots.
    EXPECT_EQ(im.Targets(), (std::vector<int>{0x40, 0x45, 0x45, 0x49}));
    EXPECT_EQ(im.Block(0x40, 0x4C), (std::vector<std::uint8_t>{'A', 'B', 'X', 'Y', 0, 'C', 'D', 'E', 0, 'F', 0, 0}));
    EXPECT_EQ(b.FreeSpace(), kab - 2);
}

TEST(TextBlock, ShrinkingMovesDownAndZeroesTheFreedBytes)
{
    Image im;
    im.p.ROM[kEnd - 1] = 0x77; // free space holds something: the shrink's freed byte is written 0
    TextBlock b(im.p, im.g);
    ASSERT_EQ(b.Store(1, Bytes("CD"), nullptr).status, StoreStatus::Stored);
    EXPECT_EQ(im.Targets(), (std::vector<int>{0x40, 0x43, 0x43, 0x46})) << "the shared text keeps both pointers";
    // "CDE" loses one byte, so "F" moves from 0x47 to 0x46 and the byte freed is the block's last,
    // 0x7F.
    EXPECT_EQ(im.Block(0x43, 0x48), (std::vector<std::uint8_t>{'C', 'D', 0, 'F', 0}));
    EXPECT_EQ(im.p.ROM[kEnd - 1], 0);
    EXPECT_EQ(im.p.ROM[kEnd], 0xEE) << "nothing after the block";
}

TEST(TextBlock, GrowthByExactlyTheFreeSpaceFitsAndOneMoreIsRefused)
{
    Image im;
    TextBlock b(im.p, im.g);
    const int kab = b.FreeSpace();
    const auto before = im.p.ROM;
    // "F" grows by kab + 1 = 56 bytes where 55 are free, so over is 1. The refusal has to come
    // before the first write, as the whole image is compared.
    StoreOutcome out = b.Store(3, Bytes("F" + std::string(kab + 1, 'z')), nullptr);
    EXPECT_EQ(out.status, StoreStatus::NotEnoughSpace);
    EXPECT_EQ(out.over, 1);
    EXPECT_EQ(im.p.ROM, before);
    // With 55 added characters the text runs from 0x47 to 0x7E and its 0 takes 0x7F, the last byte
    // of the block.
    out = b.Store(3, Bytes("F" + std::string(kab, 'z')), nullptr);
    EXPECT_EQ(out.status, StoreStatus::Stored);
    EXPECT_EQ(b.FreeSpace(), 0);
    EXPECT_EQ(im.p.ROM[kEnd - 1], 0);
}

TEST(TextBlock, DeleteSlotRemovesTheTextAndRefusesTheLastAndOutside)
{
    Image im;
    TextBlock b(im.p, im.g);
    const int kab = b.FreeSpace();
    EXPECT_EQ(b.CanDeleteSlot(3), SlotStatus::LastSlot);
    ASSERT_EQ(b.DeleteSlot(1), SlotStatus::Done);
    // Removing "CDE" and its 0 takes out four bytes, so "F" lands at 0x43. Slots 1 and 2 shared
    // the deleted text and keep their target, which is now "F"; slot 3 goes from 0x47 to 0x43.
    EXPECT_EQ(im.Targets(), (std::vector<int>{0x40, 0x43, 0x43, 0x43}));
    EXPECT_EQ(*b.TextAt(0x43), (std::vector<std::uint8_t>{'F'}));
    EXPECT_EQ(b.FreeSpace(), kab + 4);

    // a text at the block's end is outside it (a negative move otherwise)
    im.p.SetRomWord(kTable, kEnd - kAdd);
    EXPECT_EQ(b.CanDeleteSlot(0), SlotStatus::OutsideBlock);
    im.p.SetRomWord(kTable, kStart - 1 - kAdd);
    EXPECT_EQ(b.CanDeleteSlot(0), SlotStatus::OutsideBlock);
}

TEST(TextBlock, ChangePointerTakesTheAddersRange)
{
    CVarnholdProject p;
    // The image is far smaller than the targets used below: ChangePointer checks what a 16-bit
    // pointer can reach from the adder, not whether the target lies in the image.
    p.ROM.assign(0x40, 0);
    TextGroup g;
    g.number = Dialogue;
    g.ptrtbl = 0x10;
    g.ptradd = 0x18010;
    g.count = 1;
    TextBlock b(p, g);
    EXPECT_EQ(b.ChangePointer(0, 0x1800F), SlotStatus::OutOfRange);
    // 0x28010 - 0x18010 = 0x10000 needs a 17th bit, and 0x1800F above would give -1. The two ends
    // that fit are stored as 0 and 0xFFFF.
    EXPECT_EQ(b.ChangePointer(0, 0x28010), SlotStatus::OutOfRange);
    EXPECT_EQ(b.ChangePointer(0, 0x18010), SlotStatus::Done);
    EXPECT_EQ(p.GetRomWord(0x10), 0);
    EXPECT_EQ(b.ChangePointer(0, 0x2800F), SlotStatus::Done);
    EXPECT_EQ(p.GetRomWord(0x10), 0xFFFF);
}

TEST(TextBlock, TextOutsideItsBlockGrowsOnlyWhenConfirmed)
{
    Image im;
    im.p.SetRomWord(kTable, 0x90 - kAdd);
    im.p.ROM[0x90] = 'Q';
    im.p.ROM[0x91] = 0;
    TextBlock b(im.p, im.g);
    EXPECT_EQ(b.Store(0, Bytes("QR"), [] { return false; }).status, StoreStatus::Declined);
    EXPECT_EQ(im.p.ROM[0x91], 0);
    // Once confirmed, the text is written in place: its new 0 goes over the 0xEE at 0x92, and no
    // tail is moved to make room.
    EXPECT_EQ(b.Store(0, Bytes("QR"), [] { return true; }).status, StoreStatus::Stored);
    EXPECT_EQ(im.Block(0x90, 0x93), (std::vector<std::uint8_t>{'Q', 'R', 0}));
    EXPECT_EQ(im.Targets()[3], 0x47) << "nothing in the block moved";
}

TEST(TextBlock, NothingOutsideTheImageIsReadOrWritten)
{
    Image im;
    TextBlock b(im.p, im.g);
    // a pointer past the image: no text, a refused store
    im.p.SetRomWord(kTable, 0x1000);
    EXPECT_FALSE(b.TextAt(b.ShownOffset(0)).has_value());
    // The pointer leads to 0x1020 in an image of 0x100 bytes. The confirmation would say yes, but
    // it cannot override this refusal.
    EXPECT_EQ(b.Store(0, Bytes("A"), [] { return true; }).status, StoreStatus::OutsideImage);
    // a pointer slot past the image
    TextGroup slots = im.g;
    // The pointer's first byte is the image's last and its second would lie at 0x100, so the word
    // cannot be read whole.
    slots.ptrtbl = 0xFF;
    EXPECT_EQ(TextBlock(im.p, slots).ShownOffset(0), -1);
    EXPECT_EQ(TextBlock(im.p, slots).Store(0, Bytes("A"), nullptr).status, StoreStatus::OutsideImage);
    // a block reaching past the image: readable up to the image's end, never stored into
    TextGroup wide = im.g;
    wide.textend = 0x180;
    // Slot 0 is pointed back at a good text, so the refusal below is due to the block's end alone.
    im.p.SetRomWord(kTable, 0x40 - kAdd);
    std::fill(im.p.ROM.begin() + 0x47, im.p.ROM.end(), 'x');
    const TextBlock w(im.p, wide);
    EXPECT_EQ(w.LengthAt(0x47), 0x100 - 0x47) << "a text without its 0 ends at the image";
    EXPECT_EQ(TextBlock(im.p, wide).Store(0, Bytes("AB"), nullptr).status, StoreStatus::BlockOutsideImage);
    // a text without a 0 to the block's end ends there
    TextGroup narrow = im.g;
    narrow.textend = 0x45;
    EXPECT_EQ(TextBlock(im.p, narrow).LengthAt(0x43), 2);
}

TEST(TextBlock, TheIntroIsShownFromItsOffsetAndWrittenInPlaceAtTheStart)
{
    CVarnholdProject p;
    p.ROM.assign(0x40, 0);
    const std::vector<std::uint8_t> shown = {'S', 'H', 0};
    const std::vector<std::uint8_t> stored = {'L', 'O', 'N', 'G', 0};
    std::copy(shown.begin(), shown.end(), p.ROM.begin() + 0x08);
    std::copy(stored.begin(), stored.end(), p.ROM.begin() + 0x10);
    TextGroup g;
    g.number = Intro;
    // For the intro this is the offset of the shown text itself and not of a pointer table. Store
    // writes at textstart instead, and the free space is counted from the text there: "LONG" has
    // its 0 at 0x14.
    g.ptrtbl = 0x08;
    g.count = 1;
    g.textstart = 0x10;
    g.textend = 0x20;
    TextBlock b(p, g);
    EXPECT_EQ(*b.TextAt(b.ShownOffset(0)), (std::vector<std::uint8_t>{'S', 'H'}));
    EXPECT_EQ(b.FreeSpace(), 0x20 - 0x14 - 1);
    ASSERT_EQ(b.Store(0, Bytes("AB"), nullptr).status, StoreStatus::Stored);
    // The shorter text also clears what was left of "LONG", so no old letter remains behind the
    // new 0.
    EXPECT_EQ(std::vector<std::uint8_t>(p.ROM.begin() + 0x10, p.ROM.begin() + 0x15),
              (std::vector<std::uint8_t>{'A', 'B', 0, 0, 0}));
    EXPECT_EQ(p.ROM[0x08], 'S');
}

} // namespace
