/*
 * Turns one use record into a line of tab-separated columns. Both public formatters run through
 * Format and differ only in the battle column; the two factories bind them to a shared set of
 * labels, in the form the usage index calls. Bad records are reported by exception, so whoever
 * runs a query has to be ready to catch one.
 */
#include "editors/characters/UseDataText.h"

#include "labels/editor_label_functions.h"

#include <cstdio>
#include <memory>
#include <stdexcept>

namespace Characters {

namespace {

const std::string& Label(const std::vector<std::string>& labels, std::int64_t index, const char* group)
{
    // Tested while the index is still signed, so a negative id is reported rather than turned into
    // a huge position.
    if (index < 0 || index >= static_cast<std::int64_t>(labels.size()))
        throw std::runtime_error(std::string("group '") + group + "' has no label " + std::to_string(index) + " (" +
                                 std::to_string(labels.size()) + " labels)");
    return labels[static_cast<std::size_t>(index)];
}

std::string Hex2(std::int64_t value)
{
    char text[24];
    // Two digits are the minimum, not the limit: 5 gives "05" and 0x1A5 gives "1A5". Even the
    // sixteen digits of a negative value fit the buffer.
    std::snprintf(text, sizeof text, "%02llX", static_cast<unsigned long long>(value));
    return text;
}

std::string HexN(std::int64_t value)
{
    char text[24];
    std::snprintf(text, sizeof text, "%llX", static_cast<unsigned long long>(value));
    return text;
}

[[noreturn]] void Unknown(const sUseData& use)
{
    throw std::runtime_error("Unknown UseData type " + std::to_string(static_cast<std::int32_t>(use.type)));
}

// Both editors' lines: the battle column only in the enemy editor's.
std::string Format(const UseLabels& labels, const sUseData& use, bool withBattle)
{
    const std::string battle = withBattle ? " \tBattle " + Hex2(use.battle) : std::string();
    // Slots are stored from 0 and shown from 1, so slot 1 reads "Slot 2".
    const std::string slot = " \tSlot " + std::to_string(use.slot + 1);
    const std::string formation = " \tF" + std::to_string(use.formation);
    // Each known type returns from its case; a value that matches none drops out of the switch to
    // Unknown.
    switch (use.type) {
    case UseDataType::Overworld:
        return "Overworld " + std::to_string(use.x) + "," + std::to_string(use.y) + battle + slot + formation;
    case UseDataType::StdMap: return Label(labels.maps, use.id, "STDMAPLABELS") + battle + slot + formation;
    case UseDataType::SpikedSquare:
        // A spiked square has no slot. The extra tab keeps that column empty, so the formation
        // lines up with the lines of ordinary map uses.
        return Label(labels.maps, use.id, "STDMAPLABELS") + " [Tile " + HexN(use.x) + "," + HexN(use.y) + "]" + battle +
               " \t" + formation;
    case UseDataType::SpriteDialogue:
        return "Sprite " + Hex2(use.id) + " " + Label(labels.sprites, use.id, "SPRITELABELS") + battle + formation;
    }
    Unknown(use);
}

} // namespace

UseLabels UseLabels::Load(CVarnholdProject& project)
{
    UseLabels labels;
    labels.maps = GetNodeNames(Editorlabels::LoadStdMapLabels(project));
    labels.sprites = GetNodeNames(Editorlabels::LoadSpriteLabels(project, false));
    return labels;
}

std::string FormatBattleUse(const UseLabels& labels, const sUseData& use)
{
    return Format(labels, use, false);
}

std::string FormatEnemyUse(const UseLabels& labels, const sUseData& use)
{
    return Format(labels, use, true);
}

UseDataFormatter BattleUseFormatter(UseLabels labels)
{
    // Copies of the returned function share this one label set, which lives until the last copy is
    // gone.
    auto held = std::make_shared<const UseLabels>(std::move(labels));
    return [held](CVarnholdProject&, const sUseData& use) { return FormatBattleUse(*held, use); };
}

UseDataFormatter EnemyUseFormatter(UseLabels labels)
{
    auto held = std::make_shared<const UseLabels>(std::move(labels));
    return [held](CVarnholdProject&, const sUseData& use) { return FormatEnemyUse(*held, use); };
}

} // namespace Characters
