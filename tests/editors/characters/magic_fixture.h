#pragma once
// The generator's magic expectations (expect_magic.py over the manifest): every entry as the editor
// shows it, the edit cases with the bytes each changes, the preview frames, and the second ROM's
// spell in two out-of-battle slots.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace MagicFixture {

struct Entry {
    int index = 0;
    std::string accuracy;
    int flags = -1;     // under a flag effect, else -1
    std::string damage; // under a number effect
    int elements = 0, target = -1, effect = -1, gfx = -1, colour = 0;
    std::string byte7, price;
    int message = -1, learn = 0, oob = 0;
};

struct Edit {
    std::string field;
    std::string text; // a typed text
    int n = -1;       // a radio, a check, a combo item, a strip cell
};

struct Case {
    std::string name;
    int entry = 0;
    bool romOnly = false;
    std::vector<Edit> edits;
    std::map<long long, int> after;
};

struct Preview {
    int item = 0, colour = 0;
    std::vector<std::uint8_t> frames[2]; // 32 x 32 NES colour bytes
};

struct Expected {
    std::vector<Entry> entries;
    std::vector<Case> cases;
    std::vector<Preview> previews;
    int twoSlotEntry = -1;
    std::vector<int> twoSlots;
};

const Expected& Expect();
// The generated ROM (game.nes) and the second one (game_two_slots.nes).
const std::vector<std::uint8_t>& Rom();
std::vector<std::uint8_t> TwoSlotRom();

} // namespace MagicFixture
