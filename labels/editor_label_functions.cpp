/*
 * Reads and writes label groups through three shared operations, to which the per-group functions
 * pass a section name. Each operation first gets the group's count from LookUpCount, which goes
 * from the project file to the values file, then tests the count or index, and only then opens the
 * strings file. A failed check goes through Fail, which logs and throws, so callers get a complete
 * result or an exception. The battle functions with F2 build on the same operations, while the
 * map-sprite list is generated from a count alone.
 */
#include "labels/editor_label_functions.h"

#include "core/error_lines.h"
#include "core/ini_functions.h"
#include "core/type_support.h"
#include "platform/os/IniFile.h"
#include "project/VarnholdProject.h"
#include "project/label_count.h"

#include <cstdio>
#include <stdexcept>

namespace Editorlabels {

namespace {

// The names the log shows for a failure. LookUpCount has none of its own: it reports under the
// name and line of the operation that called it.
constexpr char kLoadIniLabels[] = "Editorlabels::`anonymous-namespace'::LoadIniLabels";
constexpr char kLoadIniLabel[] = "Editorlabels::`anonymous-namespace'::LoadIniLabel";
constexpr char kWriteIniLabel[] = "Editorlabels::`anonymous-namespace'::WriteIniLabel";

// Every failure of a label operation is logged where it happens and thrown with the same text.
[[noreturn]] void Fail(int line, const char* function, const std::string& message)
{
    ::ErrorLines::Error(__FILE__, line, function, message);
    throw std::runtime_error(message);
}

// The format must hold exactly one unsigned conversion. Output beyond 15 characters is cut; the
// widest index prefix, "FFFFFFFF: ", takes 10.
std::string Format(const char* format, unsigned number)
{
    char text[16];
    std::snprintf(text, sizeof text, format, number);
    return text;
}

// Two digits are a minimum, not a limit: 10 gives "0A: " and 300 gives "12C: ".
std::string IndexPrefix(unsigned index)
{
    return Format("%02X: ", index);
}

// The name is kept beside the value because the error messages quote both.
struct Count {
    std::string name;
    int value = 0;
};

// Works in two steps: the project file's STRINGCOUNTS section gives the name of the group's count,
// and the values file gives the number stored under that name. Pass the caller's own line and
// function, so the log points to the operation that needed the count.
Count LookUpCount(CVarnholdProject& project, const std::string& group, int line, const char* function)
{
    Count count;
    count.name = Ini::ReadString(project.ProjectPath, "STRINGCOUNTS", group, "");
    // With "" as the default, a missing key and an empty one end in the same error, before the
    // name is used on the values file.
    if (count.name.empty())
        Fail(line, function, "group " + group + " did not specify a count name");
    count.value = Ini::ReadDec(project.ValuesPath, count.name);
    // An empty refusal means the count is accepted; any other text is the reason and becomes the
    // error message as it is.
    if (const std::string refusal = LabelCount::Refusal(project, group, count.name, count.value); !refusal.empty())
        Fail(line, function, refusal);
    return count;
}

std::string IndexError(const std::string& group, const Count& count, int index)
{
    return "group '" + group + "' specfied a count name '" + count.name + "', but requested an index (" +
           std::to_string(index) + ") higher than the count (" + std::to_string(count.value) + ")";
}

// The key is the index as an unsigned number, as the strings file has always been written, so -1
// reads the key "4294967295".
std::string FormatIniLabel(const IniFile& strings, const std::string& group, unsigned index, bool showIndex)
{
    // A label missing from the section reads as empty and is no failure. With showIndex it still
    // gets its prefix, so a missing label 10 shows as "0A: ".
    std::string text = Ini::ReadString(strings, group, std::to_string(index), "");
    return showIndex ? IndexPrefix(index) + text : text;
}

// Gives one entry for each index from 0 to the count less one, in order, so an entry's position
// equals its value. Keys at or past the count are left out even if the section holds them.
Entries LoadIniLabels(CVarnholdProject& project, const std::string& group, bool showIndex)
{
    const Count count = LookUpCount(project, group, __LINE__, kLoadIniLabels);
    // This has to come before the reserve below, where a negative count cast to size_t would turn
    // into a huge request.
    if (count.value < 1)
        Fail(__LINE__, kLoadIniLabels,
             "group '" + group + "' specfied a count name '" + count.name + "', but that value must be > 0");
    // Loaded once for the entire loop, so all labels of the list come from the same state of the
    // file.
    const IniFile strings = IniFile::LoadSection(project.StringsPath, group);
    Entries entries;
    entries.reserve(static_cast<std::size_t>(count.value));
    for (int i = 0; i < count.value; ++i)
        entries.emplace_back(FormatIniLabel(strings, group, static_cast<unsigned>(i), showIndex), i);
    return entries;
}

// A count of 0 needs no test of its own here: index 0 already fails, as 0 >= 0. The returned value
// is the index as passed, whatever the prefix shows.
datanode<int> LoadIniLabel(CVarnholdProject& project, const std::string& group, int index, bool showIndex)
{
    const Count count = LookUpCount(project, group, __LINE__, kLoadIniLabel);
    // With a count of 16, index 15 is the last one accepted.
    if (index >= count.value)
        Fail(__LINE__, kLoadIniLabel, IndexError(group, count, index));
    // A negative index passes the test, names a key nobody writes and reads as an empty label.
    const IniFile strings = IniFile::LoadSection(project.StringsPath, group);
    return {FormatIniLabel(strings, group, static_cast<unsigned>(index), showIndex), index};
}

// Stores the text exactly as given. A text read with showIndex carries its "0A: " prefix, which
// the caller has to take off first, or it becomes part of the label.
void WriteIniLabel(CVarnholdProject& project, const std::string& group, int index, const std::string& text)
{
    const Count count = LookUpCount(project, group, __LINE__, kWriteIniLabel);
    // A negative index would write a key that no read below the count ever finds.
    if (index < 0 || index >= count.value)
        Fail(__LINE__, kWriteIniLabel, IndexError(group, count, index));
    // Through the file itself rather than Ini::WriteString, which only answers false: a refused
    // text or an unwritable file must not pass for a renamed label.
    IniFile strings = IniFile::Load(project.StringsPath);
    // Setting and saving share one status: a refused text skips Save, and either failure reaches
    // the Fail below with its own message.
    IniStatus status = strings.SetValue(group, std::to_string(index), text);
    if (status)
        status = strings.Save();
    if (!status)
        Fail(__LINE__, kWriteIniLabel,
             "label " + std::to_string(index) + " of group '" + group + "' could not be written: " + status.message);
}

} // namespace

// The groups, each a one-line call of the operations above.

Entries LoadWepMagLabels(CVarnholdProject& p)
{
    // The section name is what ties a group's functions together. It must be the same in the list,
    // single and write forms, and STRINGCOUNTS needs a key of that name.
    return LoadIniLabels(p, "WEPMAGLABELS", false);
}
datanode<int> LoadWepMagLabel(CVarnholdProject& p, int i)
{
    return LoadIniLabel(p, "WEPMAGLABELS", i, false);
}
void WriteWepMagLabel(CVarnholdProject& p, int i, const std::string& t)
{
    WriteIniLabel(p, "WEPMAGLABELS", i, t);
}

Entries LoadAILabels(CVarnholdProject& p)
{
    return LoadIniLabels(p, "AILABELS", false);
}
datanode<int> LoadAILabel(CVarnholdProject& p, int i)
{
    return LoadIniLabel(p, "AILABELS", i, false);
}
void WriteAILabel(CVarnholdProject& p, int i, const std::string& t)
{
    WriteIniLabel(p, "AILABELS", i, t);
}

Entries LoadShopLabels(CVarnholdProject& p)
{
    return LoadIniLabels(p, "SHOPLABELS", false);
}
datanode<int> LoadShopLabel(CVarnholdProject& p, int i)
{
    return LoadIniLabel(p, "SHOPLABELS", i, false);
}
void WriteShopLabel(CVarnholdProject& p, int i, const std::string& t)
{
    WriteIniLabel(p, "SHOPLABELS", i, t);
}

Entries LoadPatternTableLabels(CVarnholdProject& p)
{
    return LoadIniLabels(p, "PATTERNTABLELABELS", false);
}
datanode<int> LoadPatternTableLabel(CVarnholdProject& p, int i)
{
    return LoadIniLabel(p, "PATTERNTABLELABELS", i, false);
}
void WritePatternTableLabel(CVarnholdProject& p, int i, const std::string& t)
{
    WriteIniLabel(p, "PATTERNTABLELABELS", i, t);
}

Entries LoadBackdropLabels(CVarnholdProject& p)
{
    return LoadIniLabels(p, "BACKDROPLABELS", false);
}
datanode<int> LoadBackdropLabel(CVarnholdProject& p, int i)
{
    return LoadIniLabel(p, "BACKDROPLABELS", i, false);
}
void WriteBackdropLabel(CVarnholdProject& p, int i, const std::string& t)
{
    WriteIniLabel(p, "BACKDROPLABELS", i, t);
}

Entries LoadONTeleportLabels(CVarnholdProject& p)
{
    // The list has no index prefixes, while the single form below can add one, so their texts
    // agree only when that one is called with showIndex false.
    return LoadIniLabels(p, "ONTELEPORTLABELS", false);
}
datanode<int> LoadONTeleportLabel(CVarnholdProject& p, int i, bool showIndex)
{
    return LoadIniLabel(p, "ONTELEPORTLABELS", i, showIndex);
}
void WriteONTeleportLabel(CVarnholdProject& p, int i, const std::string& t)
{
    WriteIniLabel(p, "ONTELEPORTLABELS", i, t);
}

Entries LoadNNTeleportLabels(CVarnholdProject& p, bool showIndex)
{
    // The prefix is for display only; entry values are the same with or without it.
    return LoadIniLabels(p, "NNTELEPORTLABELS", showIndex);
}
datanode<int> LoadNNTeleportLabel(CVarnholdProject& p, int i, bool showIndex)
{
    return LoadIniLabel(p, "NNTELEPORTLABELS", i, showIndex);
}
void WriteNNTeleportLabel(CVarnholdProject& p, int i, const std::string& t)
{
    WriteIniLabel(p, "NNTELEPORTLABELS", i, t);
}

Entries LoadNOTeleportLabels(CVarnholdProject& p, bool showIndex)
{
    return LoadIniLabels(p, "NOTELEPORTLABELS", showIndex);
}
datanode<int> LoadNOTeleportLabel(CVarnholdProject& p, int i, bool showIndex)
{
    return LoadIniLabel(p, "NOTELEPORTLABELS", i, showIndex);
}
void WriteNOTeleportLabel(CVarnholdProject& p, int i, const std::string& t)
{
    WriteIniLabel(p, "NOTELEPORTLABELS", i, t);
}

Entries LoadTreasureLabels(CVarnholdProject& p)
{
    return LoadIniLabels(p, "TREASURELABELS", false);
}
datanode<int> LoadTreasureLabel(CVarnholdProject& p, int i)
{
    return LoadIniLabel(p, "TREASURELABELS", i, false);
}
void WriteTreasureLabel(CVarnholdProject& p, int i, const std::string& t)
{
    WriteIniLabel(p, "TREASURELABELS", i, t);
}

Entries LoadStdMapLabels(CVarnholdProject& p)
{
    return LoadIniLabels(p, "STDMAPLABELS", false);
}
datanode<int> LoadStdMapLabel(CVarnholdProject& p, int i)
{
    return LoadIniLabel(p, "STDMAPLABELS", i, false);
}
void WriteStdMapLabel(CVarnholdProject& p, int i, const std::string& t)
{
    WriteIniLabel(p, "STDMAPLABELS", i, t);
}

Entries LoadTilesetLabels(CVarnholdProject& p)
{
    return LoadIniLabels(p, "TILESETLABELS", false);
}
datanode<int> LoadTilesetLabel(CVarnholdProject& p, int i)
{
    return LoadIniLabel(p, "TILESETLABELS", i, false);
}
void WriteTilesetLabel(CVarnholdProject& p, int i, const std::string& t)
{
    WriteIniLabel(p, "TILESETLABELS", i, t);
}

Entries LoadSpriteLabels(CVarnholdProject& p, bool showIndex)
{
    return LoadIniLabels(p, "SPRITELABELS", showIndex);
}
datanode<int> LoadSpriteLabel(CVarnholdProject& p, int i, bool showIndex)
{
    return LoadIniLabel(p, "SPRITELABELS", i, showIndex);
}
void WriteSpriteLabel(CVarnholdProject& p, int i, const std::string& t)
{
    WriteIniLabel(p, "SPRITELABELS", i, t);
}

Entries LoadSpriteGraphicLabels(CVarnholdProject& p)
{
    return LoadIniLabels(p, "SPRITEGRAPHICLABELS", false);
}
datanode<int> LoadSpriteGraphicLabel(CVarnholdProject& p, int i)
{
    return LoadIniLabel(p, "SPRITEGRAPHICLABELS", i, false);
}
void WriteSpriteGraphicLabel(CVarnholdProject& p, int i, const std::string& t)
{
    WriteIniLabel(p, "SPRITEGRAPHICLABELS", i, t);
}

Entries LoadBattleLabels(CVarnholdProject& p)
{
    // Gives the plain battles only. The F2 forms further down read this same section and have no
    // labels of their own.
    return LoadIniLabels(p, "BATTLELABELS", false);
}
datanode<int> LoadBattleLabel(CVarnholdProject& p, int i)
{
    return LoadIniLabel(p, "BATTLELABELS", i, false);
}
void WriteBattleLabel(CVarnholdProject& p, int i, const std::string& t)
{
    WriteIniLabel(p, "BATTLELABELS", i, t);
}

// Also the list LoadDialogueTextOrLabels falls back to when the settings ask for labels instead of
// the dialogue texts.
Entries LoadDialogueLabels(CVarnholdProject& p, bool showIndex)
{
    return LoadIniLabels(p, "DIALOGUELABELS", showIndex);
}
datanode<int> LoadDialogueLabel(CVarnholdProject& p, int i, bool showIndex)
{
    return LoadIniLabel(p, "DIALOGUELABELS", i, showIndex);
}
void WriteDialogueLabel(CVarnholdProject& p, int i, const std::string& t)
{
    WriteIniLabel(p, "DIALOGUELABELS", i, t);
}

// From here to the specials, the groups have a list form only, so these functions offer no way to
// rename their labels.
Entries LoadSpecialTileLabels(CVarnholdProject& p)
{
    return LoadIniLabels(p, "SPECIALTILELABELS", false);
}
Entries LoadMiscCoordLabels(CVarnholdProject& p)
{
    return LoadIniLabels(p, "MISCCOORDLABELS", false);
}
Entries LoadAilEffectLabels(CVarnholdProject& p)
{
    return LoadIniLabels(p, "AILEFFECTLABELS", false);
}
Entries LoadElementLabels(CVarnholdProject& p)
{
    return LoadIniLabels(p, "ELEMENTLABELS", false);
}
Entries LoadEnemyCategoryLabels(CVarnholdProject& p)
{
    return LoadIniLabels(p, "ENEMYCATEGORYLABELS", false);
}

// The specials.

Entries LoadBattleLabelsWithF2(CVarnholdProject& project, bool showIndex)
{
    // Read without prefixes, because each prefix has to come from the entry's final value: battle
    // 5 appears as "05: name" and again as "85: name (F2)".
    const Entries battles = LoadIniLabels(project, "BATTLELABELS", false);
    Entries entries;
    entries.reserve(battles.size() * 2);
    for (const auto& b : battles)
        entries.emplace_back(showIndex ? IndexPrefix(static_cast<unsigned>(b.value)) + b.name : b.name, b.value);
    // A second pass puts all F2 copies after the plain battles. Position and value can therefore
    // differ: with 16 battles, the copy of battle 3 is at position 19 but has the value 131. Look
    // entries up by value.
    for (const auto& b : battles) {
        // Setting bit 7 adds 128 to a battle below 128, so the copies' values stay distinct from
        // the plain ones as long as the count is at most 128.
        const int value = b.value | 0x80;
        std::string text = b.name + " (F2)";
        entries.emplace_back(showIndex ? IndexPrefix(static_cast<unsigned>(value)) + text : text, value);
    }
    return entries;
}

datanode<int> LoadBattleLabelWithF2(CVarnholdProject& project, int index, bool showIndex)
{
    // Bit 7 marks the F2 form and is not part of the key: 0x85 becomes 5 and reads battle 5's
    // label. The count is tested against this masked index.
    std::string text = LoadIniLabel(project, "BATTLELABELS", index & 0x7F, false).name;
    if (index >= 128)
        text += " (F2)";
    if (showIndex)
        text = IndexPrefix(static_cast<unsigned>(index)) + text;
    // The unmasked index goes into both prefix and value, so the result matches the list's row:
    // 0x85 gives "85: name (F2)" with the value 133.
    return {text, index};
}

// The texts are generated, so neither STRINGCOUNTS nor the strings file is read.
Entries LoadMapSpriteLabels(CVarnholdProject& project)
{
    const int count = Types::dec_to_int(Ini::ReadString(project.ValuesPath, "MAPSPRITE_COUNT", "value", ""));
    // Zero or less gives an empty list here, where a label group would throw.
    if (count <= 0)
        return {};
    std::vector<std::string> texts;
    texts.reserve(static_cast<std::size_t>(count));
    // The number is decimal, unlike the index prefixes: slot 10 is "Sprite: 10", not "Sprite: 0A".
    for (int i = 0; i < count; ++i)
        texts.push_back("Sprite: " + std::to_string(i));
    return MakeIndexedLabels(texts, count);
}

// Texts past the count are left out, and a count of zero or less gives an empty list because the
// loop never runs.
Entries MakeIndexedLabels(const std::vector<std::string>& texts, int count)
{
    Entries entries;
    for (int i = 0; i < count; ++i)
        entries.emplace_back(texts[static_cast<std::size_t>(i)], i);
    return entries;
}

} // namespace Editorlabels
