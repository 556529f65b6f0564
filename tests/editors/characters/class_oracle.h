#pragma once
// The generator's classes expectations (expect_classes.py over the manifest of a fresh "rom" run):
// the image and values file it made, and every fact flattened into tables.
#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace ClassOracle {

using Bytes = std::vector<std::uint8_t>;

struct Change {
    long long offset = 0;
    int before = 0, after = 0;
};

struct EngineEdit {
    std::string name, group, reference;
    int choice1 = -1, choice2 = -1;
    std::vector<Change> bytes;
    Bytes refBytes;
};

struct Paste {
    int targets = 0, source = 0, target = 0;
    std::vector<Change> changed;
};

// One step of the write case: what (class, type, box, spell, exp, pick), the field or group, a
// number, a text.
struct Action {
    std::string what, field, text;
    int n = -1, value = -1;
};

struct Expected {
    std::string folder;          // game.nes, game.values, game.json
    std::array<int, 6> shared{}; // startmp mpmax holdmax hpmax rangemin rangemax
    std::map<std::string, int> engine;
    std::vector<std::array<int, 13>> records;              // 11 record bytes, hit up, magdef up
    std::map<int, std::vector<std::array<int, 2>>> levels; // class -> entries (flags, spells)
    std::vector<int> exp;
    // class, view -> 49 rows of level hp str int vit agi luc c1..c8
    std::map<std::pair<int, int>, std::vector<std::array<int, 15>>> totals;
    std::vector<EngineEdit> engineEdits;
    std::vector<Paste> pastes;
    std::vector<Action> session;
    std::vector<Change> sessionBytes;
    std::map<std::string, Bytes> sessionReferences;
};

const Expected& Expect();

} // namespace ClassOracle
