#pragma once
// The marker vocabulary of talk routine elements: where an element's value lies in the ROM image,
// how wide it is, how it is shown, which choices the user picks from and how a shown text goes
// back into the image. A marker beginning with "hc" is an operand in the routine's code (shared
// by every sprite using the routine); any other marker is a byte of the current sprite's talk
// data record.
#include "editors/text_items/TalkLabelSource.h"

#include <cstdint>
#include <map>
#include <string>

class CVarnholdProject;

// The talk tables' places, as the values file gives them; -1 until read.
struct TalkLayout {
    int ptrTableOffset = -1;
    int ptrTableBytes = -1;
    int ptrAdd = -1;
    int dataOffset = -1;
    int dataBytes = -1;
    int bank0AOffset = -1;
    int itemBase = -1;
    int unsram = -1;
};

// Fanfare operand word -> flag (1 play, 0 don't play).
using FanfareTable = std::map<int, int>;

inline constexpr int PlayFanfareWord = 0x7DE6;
inline constexpr int NoFanfareWord = 0xEAEA;

// A read element: the text of the list's "Value" column and the row's value; -1 marks a value
// that is neither stored nor edited.
struct ElementValue {
    std::string text;
    int value = -1;
    bool operator==(const ElementValue&) const = default;
};

enum class ElementEdit { None, Choices, DecimalNumber, AddressNumber };

class TalkElementValues {
public:
    TalkElementValues(CVarnholdProject& project, const TalkLayout& layout, const FanfareTable& fanfares,
                      ITalkLabelSource& labels);

    void SetSprite(int sprite) { sprite_ = sprite; }
    int Sprite() const { return sprite_; }

    static bool IsHardcoded(const std::string& marker) { return marker.starts_with("hc"); }
    // The location text of an element as the list passes it: the offset for hard-coded markers,
    // the talk data byte index otherwise.
    static std::string LocationText(const std::string& marker, std::uint32_t offset, int index);

    // Throws when the location lies outside the image or (talk data) outside the sprite's record,
    // or when a label source refuses the value.
    ElementValue GetElementValue(int row, int bankAddress, const std::string& marker, const std::string& location);
    // Writes the value a shown text stands for. A text without leading hexadecimal digits (a
    // map-object word that no flag names) writes the row's value instead, when it has one.
    void SetRomValue(int row, int bankAddress, const std::string& marker, const std::string& location,
                     const std::string& valueText, int rowValue = -1);

    static ElementEdit EditOf(const std::string& marker);
    // The choices of a marker with ElementEdit::Choices, with their index prefixes.
    ITalkLabelSource::Entries Choices(const std::string& marker);

    // The image offset of an element; throws std::runtime_error outside the image or the record.
    std::int64_t Location(int bankAddress, const std::string& marker, const std::string& location) const;

private:
    ElementValue ItemText(bool hardcoded, int raw);
    ElementValue MapText(int word);
    ITalkLabelSource::Entries ItemChoices(bool hardcoded);

    CVarnholdProject& project_;
    const TalkLayout& layout_;
    const FanfareTable& fanfares_;
    ITalkLabelSource& labels_;
    int sprite_ = -1;
};
