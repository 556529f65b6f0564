#pragma once
// The label groups of a project's strings file, and the option lists of the sprite-dialogue
// editor.
//
// A label group is a section of the strings file (keys "0", "1", ...); its count is never stored
// there but in the values-file entry that the project file's section STRINGCOUNTS names for the
// group. Every call reads the files as they are now and keeps nothing, so a label one editor
// writes is seen by the next read anywhere; each file is read once per call. A group without a
// count name, a list of a group whose count is below 1, and an index at or past the count (or,
// for a write, below 0) are logged and thrown as std::runtime_error; a count entry that is empty
// or not of a decimal type passes the values reader's own exception.
#include "labels/datanode.h"

#include <string>
#include <vector>

class CVarnholdProject;

namespace Editorlabels {

using Entries = std::vector<datanode<int>>;

// Weapon and magic graphics, AI scripts, shops, pattern tables, backdrops.
Entries LoadWepMagLabels(CVarnholdProject& project);
datanode<int> LoadWepMagLabel(CVarnholdProject& project, int index);
void WriteWepMagLabel(CVarnholdProject& project, int index, const std::string& text);
Entries LoadAILabels(CVarnholdProject& project);
datanode<int> LoadAILabel(CVarnholdProject& project, int index);
void WriteAILabel(CVarnholdProject& project, int index, const std::string& text);
Entries LoadShopLabels(CVarnholdProject& project);
datanode<int> LoadShopLabel(CVarnholdProject& project, int index);
void WriteShopLabel(CVarnholdProject& project, int index, const std::string& text);
Entries LoadPatternTableLabels(CVarnholdProject& project);
datanode<int> LoadPatternTableLabel(CVarnholdProject& project, int index);
void WritePatternTableLabel(CVarnholdProject& project, int index, const std::string& text);
Entries LoadBackdropLabels(CVarnholdProject& project);
datanode<int> LoadBackdropLabel(CVarnholdProject& project, int index);
void WriteBackdropLabel(CVarnholdProject& project, int index, const std::string& text);

// Teleports: overworld to standard map, standard map to standard map, standard map to overworld.
Entries LoadONTeleportLabels(CVarnholdProject& project);
datanode<int> LoadONTeleportLabel(CVarnholdProject& project, int index, bool showIndex);
void WriteONTeleportLabel(CVarnholdProject& project, int index, const std::string& text);
Entries LoadNNTeleportLabels(CVarnholdProject& project, bool showIndex);
datanode<int> LoadNNTeleportLabel(CVarnholdProject& project, int index, bool showIndex);
void WriteNNTeleportLabel(CVarnholdProject& project, int index, const std::string& text);
Entries LoadNOTeleportLabels(CVarnholdProject& project, bool showIndex);
datanode<int> LoadNOTeleportLabel(CVarnholdProject& project, int index, bool showIndex);
void WriteNOTeleportLabel(CVarnholdProject& project, int index, const std::string& text);

// Treasure chests, standard maps, tilesets, map sprites and their graphics.
Entries LoadTreasureLabels(CVarnholdProject& project);
datanode<int> LoadTreasureLabel(CVarnholdProject& project, int index);
void WriteTreasureLabel(CVarnholdProject& project, int index, const std::string& text);
Entries LoadStdMapLabels(CVarnholdProject& project);
datanode<int> LoadStdMapLabel(CVarnholdProject& project, int index);
void WriteStdMapLabel(CVarnholdProject& project, int index, const std::string& text);
Entries LoadTilesetLabels(CVarnholdProject& project);
datanode<int> LoadTilesetLabel(CVarnholdProject& project, int index);
void WriteTilesetLabel(CVarnholdProject& project, int index, const std::string& text);
Entries LoadSpriteLabels(CVarnholdProject& project, bool showIndex);
datanode<int> LoadSpriteLabel(CVarnholdProject& project, int index, bool showIndex);
void WriteSpriteLabel(CVarnholdProject& project, int index, const std::string& text);
Entries LoadSpriteGraphicLabels(CVarnholdProject& project);
datanode<int> LoadSpriteGraphicLabel(CVarnholdProject& project, int index);
void WriteSpriteGraphicLabel(CVarnholdProject& project, int index, const std::string& text);

// Battles. The F2 forms add a copy of every battle with bit 7 set in its value, as the game's
// second formation of each battle: value i | 0x80, text "label (F2)".
Entries LoadBattleLabels(CVarnholdProject& project);
Entries LoadBattleLabelsWithF2(CVarnholdProject& project, bool showIndex);
datanode<int> LoadBattleLabel(CVarnholdProject& project, int index);
datanode<int> LoadBattleLabelWithF2(CVarnholdProject& project, int index, bool showIndex);
void WriteBattleLabel(CVarnholdProject& project, int index, const std::string& text);

// Dialogue entries.
Entries LoadDialogueLabels(CVarnholdProject& project, bool showIndex);
datanode<int> LoadDialogueLabel(CVarnholdProject& project, int index, bool showIndex);
void WriteDialogueLabel(CVarnholdProject& project, int index, const std::string& text);

// Fixed categories, read only.
Entries LoadSpecialTileLabels(CVarnholdProject& project);
Entries LoadMiscCoordLabels(CVarnholdProject& project);
Entries LoadAilEffectLabels(CVarnholdProject& project);
Entries LoadElementLabels(CVarnholdProject& project);
Entries LoadEnemyCategoryLabels(CVarnholdProject& project);

// "Sprite: 0" ... for the MAPSPRITE_COUNT object slots of a map; an empty or missing count gives
// no entries.
Entries LoadMapSpriteLabels(CVarnholdProject& project);
// {texts[i], i} for i below count; texts holds at least count texts.
Entries MakeIndexedLabels(const std::vector<std::string>& texts, int count);

// The option lists of the sprite-dialogue editor.

// ("don't play", 0), ("play", 1), ("ignore", 2); any other index gives {"", -1}.
datanode<int> LoadFanfareLabel(CVarnholdProject& project, int index);

// A value-file entry's name and the number its "value" stands for.
struct NamedValue {
    std::string name;
    int value = 0;
};

// The map-object flags ship_vis, airship_vis, bridge_vis, canal_vis and has_canoe, valued by the
// values file's entries of those names; with showIndex the text is "%04X: name".
Entries LoadMapObjectLabels(CVarnholdProject& project, bool showIndex);
Entries LoadCanoeLabels(CVarnholdProject& project, bool showIndex);
// The first flag of that value, in the order above, or {"", -1}.
datanode<int> LoadMapObjectLabel(CVarnholdProject& project, int value, bool showIndex);
Entries LoadValueLabels(CVarnholdProject& project, bool showIndex, const std::vector<std::string>& names);
// A "$" number or an empty value (0) is read as an address, anything else as "0x" hexadecimal,
// whose conversion failure passes.
std::vector<NamedValue> ReadNamedValues(CVarnholdProject& project, const std::vector<std::string>& names);
Entries MakeValueEntries(const std::vector<NamedValue>& values, int count, bool showIndex);
// The entry's "$" or "0x" value; -1 when it is empty or holds neither.
int ReadAddressValue(CVarnholdProject& project, const std::string& name);
// A blank text is replaced by the name of the first symbol (in name order) of that value, or by
// that symbol's values-file "label", else "desc", when one is set.
std::string ResolveValueLabel(CVarnholdProject& project, const std::string& text, int value);
// Adds the offset to each value; names a blank entry after its symbol (label, desc, name) or
// "Item_%04X"; with a format ("%02X", "%04X") puts the formatted value and ": " in front of the
// text, in place of any prefix up to its first colon.
void ResolveItemLabels(CVarnholdProject& project, Entries& entries, const std::string& format, int offset);

} // namespace Editorlabels

// The dialogue list of the sprite-dialogue and standard-maps editors: the decoded dialogue texts
// cut to the settings' ShortTextLength when the sprite-dialogue settings' ShowActualText is on,
// else the dialogue labels. The settings are read at every call.
Editorlabels::Entries LoadDialogueTextOrLabels(CVarnholdProject& project, bool showIndex);
datanode<int> LoadDialogueTextOrLabel(CVarnholdProject& project, int index, bool showIndex);
