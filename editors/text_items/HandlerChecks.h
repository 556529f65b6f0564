#pragma once
// The two checks run when the sprite dialogue editor has built its routines: whether the game's
// routines and the dialogue ini's agree, and which sprites use a routine the editor cannot show.
// Each either shows its text (loading goes on) or, with ThrowOnBadSpriteAddr, throws it as
// std::runtime_error. At most 20 lines are listed; all cases are counted.
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace SpriteHandlerChecks {

using MessageSink = std::function<void(const std::string& text)>;

inline constexpr int ListedLines = 20;

// The dialogue ini's sections whose first four characters are "talk" in any case, in file order.
std::vector<std::string> GetIniTalkRoutines(const std::string& dialoguePath);

// The "bankaddr" of each routine's section ("0x" hexadecimal, missing is 0).
int IniBankAddress(const std::string& dialoguePath, const std::string& routine);

// One line for each routine of the game the ini does not describe: by non-zero bank address in a
// ROM project, by name in an assembly project.
std::vector<std::string> RomRoutinesMissingFromIni(const std::map<std::string, int>& routines,
                                                   const std::set<int>& iniAddresses);
std::vector<std::string> AsmRoutinesMissingFromIni(const std::vector<std::string>& handlerNames,
                                                   const std::set<std::string>& iniNames);

void CheckHandlerSync(int iniCount, int gameCount, const std::vector<std::string>& missingLines, bool throwOnBad,
                      const MessageSink& show);

// A sprite's validity and the line naming its handler when it is invalid.
struct SpriteHandler {
    bool valid = false;
    std::string line;
};
std::string RomSpriteLine(const std::string& spriteText, int word);
std::string AsmSpriteLine(const std::string& spriteText, const std::string& talkName);

// The validity flags (0 valid, -1 not) of the sprites, in order.
std::vector<int> DisableInvalidSprites(const std::vector<SpriteHandler>& sprites, bool throwOnBad,
                                       const MessageSink& show);

} // namespace SpriteHandlerChecks
