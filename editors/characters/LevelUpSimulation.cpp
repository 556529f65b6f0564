/*
 * Replays 49 level-ups for one class and formats the result for the level rows. SimulateLevels
 * carries 16-bit running totals through the table, keeping the five stats doubled so that Mean's
 * half points stay whole numbers. The caps are not part of the simulation: ChargeCap works one
 * out, and RowTotals applies it, with the HP cap, to the text alone.
 */
#include "editors/characters/LevelUpSimulation.h"

#include "editors/characters/ClassData.h"

#include <algorithm>
#include <stdexcept>

namespace Characters {

Progression SimulateLevels(const LevelUpInputs& in, std::span<const std::uint8_t> table)
{
    if (table.size() < kLevelTableBytes)
        throw std::invalid_argument("A level-up table holds 98 bytes.");
    const auto s16 = [](long long n) { return static_cast<std::int16_t>(static_cast<std::uint16_t>(n)); };
    std::int16_t hp = s16(in.startHp);
    std::int16_t s = s16(2LL * in.str), a = s16(2LL * in.agi), i = s16(2LL * in.intel), v = s16(2LL * in.vit),
                 l = s16(2LL * in.luck);
    std::int16_t bonus = 0;
    if (in.view == ViewMin)
        bonus = s16(in.rangeMin);
    else if (in.view == ViewMax)
        bonus = s16(in.rangeMax);
    else {
        const int lo = in.rangeMin & 0xFF;
        // From 20 to 25 the mean bonus is 20 + (5 >> 1) = 22.
        bonus = s16(lo + ((in.rangeMax - lo) >> 1));
    }
    std::array<std::uint8_t, 8> c{};
    c[0] = static_cast<std::uint8_t>(in.startMp & 0xFF);
    if (in.mpRangeActive) {
        const int b = in.classIndex % 6;
        // With both combos unselected the bounds are -1, so b > -1 holds for each class and the
        // first charge starts at 0.
        if (b < in.mpRangeStart || b > in.mpRangeEnd)
            c[0] = 0;
    }
    Progression p{};
    for (int k = 0; k < kLevelEntries; ++k) {
        const std::uint8_t f = table[2 * k];
        const std::uint8_t spells = table[2 * k + 1];
        // v is twice the vitality, so v >> 3 is a quarter of it: vitality 10 gives 20 >> 3 = 2,
        // plus 1. This stands before gain(v), so a level's HP uses the vitality reached before it.
        hp = s16(hp + (v >> 3) + 1);
        if (f & 0x20)
            hp = s16(hp + bonus);
        const auto gain = [&](std::int16_t& stat, std::uint8_t bit) {
            // The view number doubles as the gain for a clear flag: 0 in Min, 1 (half a point) in
            // Mean.
            stat = s16(stat + ((in.view == ViewMax || (f & bit)) ? 2 : in.view));
        };
        gain(s, 0x10);
        gain(a, 0x08);
        gain(i, 0x04);
        gain(v, 0x02);
        gain(l, 0x01);
        for (int j = 0; j < 8; ++j)
            c[j] = static_cast<std::uint8_t>(c[j] + ((spells >> j) & 1));
        p[k] = {hp, s16(s >> 1), s16(i >> 1), s16(v >> 1), s16(l >> 1), s16(a >> 1), c};
    }
    return p;
}

int ChargeCap(int s, int holdMp1, int holdMp2, int postMp1, int postMp2, const std::string& holdMpMaxText,
              const std::string& mpMaxText)
{
    // Empty combos also carry -1; without the test on s, no selection would match them and give 0.
    if (s != -1 && (s == holdMp1 || s == holdMp2))
        return 0;
    const bool post = s != -1 && (s == postMp1 || s == postMp2);
    const long long k = LenientSigned(post ? holdMpMaxText : mpMaxText);
    return static_cast<int>(std::clamp<long long>(k, -1000000, 1000000));
}

std::array<std::string, 8> RowTotals(const Progression& p, int entry, int hpCap, int chargeCap)
{
    const LevelTotals& t = p.at(static_cast<std::size_t>(entry));
    const auto n = [](long long x) { return std::to_string(x); };
    std::string charges;
    for (int j = 0; j < 8; ++j) {
        if (j > 0)
            charges += j == 4 ? "\n" : "/";
        charges += n(std::min<int>(t.charges[j], chargeCap));
    }
    return {"Level: " + n(entry + 2), "HP: " + n(std::min<int>(t.hp, hpCap)),
            "Str: " + n(t.str),       "Int: " + n(t.intel),
            "Vit: " + n(t.vit),       "Agi: " + n(t.agi),
            "Luc: " + n(t.luck),      charges};
}

} // namespace Characters
