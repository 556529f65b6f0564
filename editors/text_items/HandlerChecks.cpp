/*
 * Compares the talk routines described in the dialogue ini with those of the game and finds
 * sprites whose handler is unusable. The small functions gather names, addresses and report lines.
 * CheckHandlerSync and DisableInvalidSprites turn the results into one message, which goes either
 * to the caller's sink or into an exception. Nothing is kept between calls, so the caller carries
 * the lines and flags from one step to the next.
 */
#include "editors/text_items/HandlerChecks.h"

#include "core/ini_functions.h"
#include "core/string_functions.h"
#include "core/type_support.h"

#include <cstdio>
#include <stdexcept>

namespace SpriteHandlerChecks {

namespace {

// The arguments pass through a C variadic call, so strings must come as c_str(). Text beyond 511
// characters is cut off.
template <class... Args>
std::string Format(const char* format, Args... args)
{
    char text[512];
    std::snprintf(text, sizeof text, format, args...);
    return text;
}

} // namespace

std::vector<std::string> GetIniTalkRoutines(const std::string& dialoguePath)
{
    std::vector<std::string> routines;
    // Only the comparison is in lower case: a section "Talk_Guard" is returned with its own
    // spelling, which later lookups by name rely on.
    for (auto& name : Ini::GetSectionNames(dialoguePath))
        if (name.size() >= 4 && Strings::ToLower(name.substr(0, 4)) == "talk")
            routines.push_back(name);
    return routines;
}

int IniBankAddress(const std::string& dialoguePath, const std::string& routine)
{
    return Types::hex_to_int(Ini::ReadString(dialoguePath, routine, "bankaddr", "0x0"));
}

std::vector<std::string> RomRoutinesMissingFromIni(const std::map<std::string, int>& routines,
                                                   const std::set<int>& iniAddresses)
{
    std::vector<std::string> lines;
    // Walks the names but compares addresses, so two names that share an undescribed address give
    // two equal lines.
    for (const auto& [name, address] : routines)
        if (!iniAddresses.contains(address))
            lines.push_back(Format("ROM routine addr '%04X' not in the dialogue INI.\n", address));
    return lines;
}

std::vector<std::string> AsmRoutinesMissingFromIni(const std::vector<std::string>& handlerNames,
                                                   const std::set<std::string>& iniNames)
{
    std::vector<std::string> lines;
    for (const auto& name : handlerNames)
        if (!iniNames.contains(name))
            lines.push_back(Format("ASM routine '%s' not in the dialogue INI.\n", name.c_str()));
    return lines;
}

void CheckHandlerSync(int iniCount, int gameCount, const std::vector<std::string>& missingLines, bool throwOnBad,
                      const MessageSink& show)
{
    // A differing count is reported first. With throwOnBad it ends the function here and the
    // missing routines are not listed; otherwise both messages can appear, one after the other.
    if (iniCount != gameCount) {
        auto text = Format("Dialogue INI defines %d handlers, but the game only defines %d.", iniCount, gameCount);
        if (throwOnBad)
            throw std::runtime_error(text);
        show(text + "\n\nWARNING: be careful editing, it's advised to ensure the handlers are synchronized between "
                    "the INI and the game before continuing.");
    }
    const int count = static_cast<int>(missingLines.size());
    if (count == 0)
        return;
    // The heading gives the full number even when the list is cut: 25 missing routines give "25
    // routine(s)", 20 lines and the closing note.
    auto text = Format("%d routine(s) found in the game but not in the INI:\n", count);
    for (int i = 0; i < count && i < ListedLines; ++i)
        text += missingLines[static_cast<std::size_t>(i)];
    if (count > ListedLines)
        text += Format("Only the first %d will display here.", ListedLines);
    if (throwOnBad)
        throw std::runtime_error(text);
    show(text + "\n\nWARNING: be careful editing, it's advised to ensure that all routines defined in the game are "
                "also specified in the dialogue INI file before continuing.");
}

std::string RomSpriteLine(const std::string& spriteText, int word)
{
    return Format("%s: bank address '%04X'", spriteText.c_str(), word);
}

std::string AsmSpriteLine(const std::string& spriteText, const std::string& talkName)
{
    return Format("%s: handler label '%s'", spriteText.c_str(), talkName.c_str());
}

std::vector<int> DisableInvalidSprites(const std::vector<SpriteHandler>& sprites, bool throwOnBad,
                                       const MessageSink& show)
{
    std::vector<int> flags;
    flags.reserve(sprites.size());
    int count = 0;
    std::string lines;
    for (const auto& sprite : sprites) {
        // Pushed before the validity test so that flag i belongs to sprite i, whatever the mix of
        // valid and invalid ones.
        flags.push_back(sprite.valid ? 0 : -1);
        if (sprite.valid)
            continue;
        ++count;
        // The lines are needed only for the exception text; the shown message gives just the
        // number of sprites.
        if (throwOnBad && count <= ListedLines)
            lines += sprite.line + "\n";
    }
    if (count == 0)
        return flags;
    if (throwOnBad) {
        auto text = "Found one or more sprites with invalid handlers.\n" + lines;
        if (count > ListedLines)
            text += Format("Only displaying the first %d of them here.", ListedLines);
        throw std::runtime_error(text);
    }
    show(Format("Disabling %d sprite(s) due to an invalid handler.", count));
    return flags;
}

} // namespace SpriteHandlerChecks
