#pragma once
// The classes the game's code names by index (the class engine settings): which classes hold their
// spell charges, which are capped after the hold, the range of classes that start with charges, and
// the BB/MA classes. A ROM project holds them as machine-code bytes (a class test is the reference
// code's two bytes, or two NOPs for "<ignore>"); an assembly project as cond and opval places of
// its sources. Code that is neither form was changed by something else: its group is refused and
// never written. A save writes only the groups the user changed, and of those only their test and
// class bytes (and the reference code's class bytes). "<ignore>" puts the NOPs in place and leaves
// the class byte behind them as it is: the assembly source may name that class, and no class
// name stands for "<ignore>".
#include "core/asm_sourcemapping.h"
#include "editors/characters/ClassValues.h"

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace Characters {

enum EngineGroup : int { HoldMp1, HoldMp2, CapMp1, CapMp2, MpRange, BbMa1, BbMa2, kEngineGroups };
using EngineFlags = std::array<bool, kEngineGroups>;

// The group's name in the editor's messages ("The first Hold MP class").
const char* EngineGroupName(int group);

// The reference code of the values file: HoldMPCodeLength/HoldMPCode, CapMPCodeLength/CapMPCode.
struct EngineReference {
    int holdLength = 0, capLength = 0;
    std::vector<unsigned char> hold, cap;
};
EngineReference ReadEngineReference(const std::string& valuesPath);

// What the combos select: class tests and class bytes by item data (a class, CLASS_COUNT for
// "<ignore>", -1 for no selection), the MP range by index (-1 none), BB/MA by item data.
struct EngineChoices {
    int holdMp1 = -1, holdMp2 = -1, capMp1 = -1, capMp2 = -1;
    int rangeStart = -1, rangeEnd = -1;
    int bbma1 = -1, hits1 = -1, bbma2 = -1, hits2 = -1;

    friend bool operator==(const EngineChoices&, const EngineChoices&) = default;
};

struct EngineLoad {
    EngineFlags ignored{};             // the settings of this load; a save follows them, not newer ones
    EngineFlags refused{};             // active groups whose code is neither form
    std::vector<std::string> messages; // one per refused group
    EngineChoices choices;
    int referenceHoldLength = 0, referenceCapLength = 0;
    int capLimit = -1; // the post-hold maximum byte as loaded

    bool Active(int g) const { return !ignored[static_cast<std::size_t>(g)]; }
    bool Writable(int g) const { return Active(g) && !refused[static_cast<std::size_t>(g)]; }
};

using Image = std::vector<unsigned char>;

// ROM project: reads the groups from the image. Throws std::runtime_error (before anything else)
// for a zero or mismatched reference length, a block outside the image or a test or class position
// outside its block.
EngineLoad LoadEngineRom(const Image& image, const ClassValues& v, const EngineFlags& ignored,
                         const EngineReference& reference);
// ROM project: writes the changed groups into the image and their class bytes into the reference
// code of the values file (read again, and checked as at the load, before the first change).
void SaveEngineRom(Image& image, const ClassValues& v, const EngineLoad& loaded, const EngineChoices& now,
                   const EngineFlags& changed, const std::string& valuesPath);

// The assembly project's places, per source file, in the order the library is given them.
struct EngineMappings {
    std::vector<asm_sourcemapping> bank0B, bank0C, bank0F;
};
// Before the load: the second Hold MP class byte reads "<ignore>" unless its place is loaded.
void PresetEngineAsm(Image& image, const ClassValues& v);
EngineMappings EngineLoadMappings(const ClassValues& v, const EngineFlags& ignored);
// After the load: the groups from the cond results (1 the class test, 0 its NOPs, 255 neither) and
// the opval bytes. `bank0BPath`: the source that names a refused cond in its message.
EngineLoad ReadEngineAsm(const Image& image, const ClassValues& v, const EngineFlags& ignored,
                         const std::string& bank0BPath);
// Puts the changed groups into the image (cond 1 for a class, 0 for "<ignore>") and gives the
// places to save, with the class symbols of their bytes.
EngineMappings PrepareEngineAsmSave(Image& image, const ClassValues& v, const EngineLoad& loaded,
                                    const EngineChoices& now, const EngineFlags& changed,
                                    const std::map<std::string, std::int32_t>& symbols);

// The first "CLS_" constant in name order whose value is the byte; empty when none is.
std::vector<std::string> FindClassSymbol(const std::map<std::string, std::int32_t>& symbols, std::uint8_t value);

// The lines of the info button: one per group that is switched off.
std::string DisabledGroupsText(const EngineFlags& ignored);

} // namespace Characters
