#pragma once
// Where the sprite dialogue editor's element values get their names: the label groups, the
// decoded name lists and the map-object flags. Behind an interface so the marker vocabulary can
// be tested over a small image with names of the test's choosing.
#include "labels/datanode.h"

#include <string>
#include <vector>

class ITalkLabelSource {
public:
    using Entry = datanode<int>;
    using Entries = std::vector<datanode<int>>;

    virtual ~ITalkLabelSource() = default;

    // Each single-entry reader gives the text for one value with its "%02X: " index prefix; the
    // list readers give every choice, prefixed the same way.
    virtual Entry DialogueLabel(int index) = 0;
    virtual Entries DialogueLabels() = 0;
    virtual Entry SpriteLabel(int index) = 0;
    virtual Entries SpriteLabels() = 0;
    virtual Entry BattleLabelWithF2(int value) = 0;
    virtual Entries BattleLabelsWithF2() = 0;
    virtual Entry NNTeleportLabel(int index) = 0;
    virtual Entries NNTeleportLabels() = 0;
    virtual Entry NOTeleportLabel(int index) = 0;
    virtual Entries NOTeleportLabels() = 0;
    virtual Entry WeaponEntry(int index) = 0;
    virtual Entries WeaponEntries() = 0;
    virtual Entry GoldItemEntry(int index) = 0;
    virtual Entries GoldItemEntries() = 0;
    // "%04X: flag" of the first map-object flag at that address, or an empty text.
    virtual Entry MapObjectLabel(int address) = 0;
    virtual Entries MapObjectLabels() = 0;
    virtual Entries CanoeLabels() = 0;
    // "don't play", "play", "ignore" for the flags 0, 1, 2.
    virtual Entry FanfareLabel(int flag) = 0;
    // Items without their index prefix: the marker vocabulary puts its own in front.
    virtual Entry ItemEntry(int number) = 0;
    virtual Entries ItemEntries() = 0;
    // The text, or when it is blank the name of the first symbol with that address.
    virtual std::string ResolveValueLabel(const std::string& text, int address) = 0;
    // Adds the offset to every value and puts the value in the format and ": " in front.
    virtual void ResolveItemLabels(Entries& entries, const std::string& format, int offset) = 0;
};
