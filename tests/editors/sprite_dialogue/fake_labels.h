/*
 * Answers label lookups from fixed rules, with no project behind them. Dialogue, sprite, teleport,
 * weapon and gold labels go through Named, which checks the index and adds the prefix, and their
 * lists through List, which calls Named from 0 up. Items start as bare names; ResolveValueLabel
 * replaces an empty one and ResolveItemLabels adds offset and prefix to a whole list. Map objects
 * and fanfares answer an unknown value with an empty name and -1 instead of throwing. The two
 * public fields are read on each call, so a test may change them between calls.
 */
#pragma once
// A label source with names of the test's own making: every text is "<group> <value>" behind the
// editor's "%02X: " prefix, so a test sees at once which source and which value were asked for.
#include "editors/text_items/TalkLabelSource.h"

#include <cstdio>
#include <stdexcept>
#include <string>

namespace TalkTest {

class FakeLabels : public ITalkLabelSource {
public:
    int count = 16; // entries in each list; a single read past it throws, as a label group does
    // Switches the dialogue texts from "dialogue 26" to "said 26", so a test can tell which source
    // was used.
    bool actualText = false;

    static std::string Prefixed(int value, const std::string& text)
    {
        char prefix[16];
        // Two digits are a minimum, not a limit: 5 gives "05: " and 0x6004 gives "6004: ".
        std::snprintf(prefix, sizeof prefix, "%02X: ", value);
        return prefix + text;
    }
    Entry Named(const std::string& group, int value) const
    {
        if (value < 0 || value >= count)
            throw std::runtime_error(group + " index " + std::to_string(value) + " is out of range");
        return {Prefixed(value, group + " " + std::to_string(value)), value};
    }
    Entries List(const std::string& group) const
    {
        Entries entries;
        for (int i = 0; i < count; ++i)
            entries.push_back(Named(group, i));
        return entries;
    }

    Entry DialogueLabel(int i) override { return Named(actualText ? "said" : "dialogue", i); }
    Entries DialogueLabels() override { return List(actualText ? "said" : "dialogue"); }
    Entry SpriteLabel(int i) override { return Named("sprite", i); }
    Entries SpriteLabels() override { return List("sprite"); }
    Entry BattleLabelWithF2(int v) override
    {
        // Bit 7 marks the second formation and the low seven bits are the battle, so only those
        // are checked against count. For 0x85 the battle is 5, while prefix and value keep the
        // whole byte: "85: battle 5 (F2)".
        auto entry = Named("battle", v & 0x7F);
        return {Prefixed(v, "battle " + std::to_string(v & 0x7F)) + (v & 0x80 ? " (F2)" : ""), v};
    }
    Entries BattleLabelsWithF2() override { return List("battle"); }
    Entry NNTeleportLabel(int i) override { return Named("nntele", i); }
    Entries NNTeleportLabels() override { return List("nntele"); }
    Entry NOTeleportLabel(int i) override { return Named("notele", i); }
    Entries NOTeleportLabels() override { return List("notele"); }
    Entry WeaponEntry(int i) override { return Named("weapon", i); }
    Entries WeaponEntries() override { return List("weapon"); }
    Entry GoldItemEntry(int i) override { return Named("gold", i); }
    Entries GoldItemEntries() override { return List("gold"); }
    Entry MapObjectLabel(int address) override
    {
        if (address == 0x6004)
            return {"6004: ship_vis", 0x6004};
        if (address == 0x6012)
            return {"6012: has_canoe", 0x6012};
        // The -1 says only that no name exists; the read test for 0x6009 expects the word itself
        // to be kept as the value.
        return {"", -1};
    }
    Entries MapObjectLabels() override { return {{"6004: ship_vis", 0x6004}, {"6012: has_canoe", 0x6012}}; }
    Entries CanoeLabels() override { return {{"6012: has_canoe", 0x6012}}; }
    Entry FanfareLabel(int flag) override
    {
        static const char* const names[] = {"don't play", "play", "ignore"};
        return flag >= 0 && flag <= 2 ? Entry{names[flag], flag} : Entry{"", -1};
    }
    Entry ItemEntry(int number) override
    {
        if (number < 0 || number >= count)
            throw std::runtime_error("item index " + std::to_string(number) + " is out of range");
        // Number 7 has no name on purpose, so that a test can reach the symbol fallback in
        // ResolveValueLabel.
        return {number == 7 ? "" : "item " + std::to_string(number), number};
    }
    Entries ItemEntries() override
    {
        Entries entries;
        for (int i = 0; i < count; ++i)
            entries.push_back(ItemEntry(i));
        return entries;
    }
    std::string ResolveValueLabel(const std::string& text, int address) override
    {
        return text.empty() ? "sym_" + std::to_string(address) : text;
    }
    void ResolveItemLabels(Entries& entries, const std::string& format, int offset) override
    {
        for (auto& entry : entries) {
            // The offset is added before formatting, so the prefix shows the final value: item 1
            // with offset 0x6020 and a four-digit hex format becomes "6021: item 1". Entries are
            // changed in place, so a second call on the same list would add offset and prefix
            // again.
            entry.value += offset;
            char prefix[16];
            std::snprintf(prefix, sizeof prefix, format.c_str(), entry.value);
            entry.name = std::string(prefix) + ": " + entry.name;
        }
    }
};

} // namespace TalkTest
