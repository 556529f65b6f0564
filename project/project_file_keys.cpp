/*
 * Holds the fixed key tables of a project file and writes one of them out. The tables are built on
 * first use and handed out by reference, so callers share a single copy that lasts for the rest of
 * the program. WriteStringCounts walks the StringCounts table in order.
 */
#include "project/project_file_keys.h"

#include "core/ini_functions.h"

namespace ProjectFileKeys {

const std::set<std::string>& FilesKeys()
{
    static const std::set<std::string> keys{"values", "revertvals", "strings",  "editorsettings",
                                            "nespal", "stdtable",   "dtetable", "dialogue"};
    return keys;
}

const std::set<std::string>& RefKeys()
{
    static const std::set<std::string> keys{"asmdll", "addlmodpath", "publish"};
    return keys;
}

const std::vector<std::pair<std::string, std::string>>& StringCounts()
{
    // A vector of pairs rather than a map, because a map would sort the groups and lose the
    // writing order. The first fifteen follow the order of DatLayout::kLabelGroups.
    static const std::vector<std::pair<std::string, std::string>> pairs{
        {"WEPMAGLABELS", "WEAPONMAGICGRAPHIC_COUNT"},
        {"AILABELS", "AI_COUNT"},
        {"SHOPLABELS", "SHOP_COUNT"},
        {"PATTERNTABLELABELS", "BATTLEPATTERNTABLE_COUNT"},
        {"BACKDROPLABELS", "BATTLEBACKDROP_COUNT"},
        {"ONTELEPORTLABELS", "ONTELEPORT_COUNT"},
        {"NNTELEPORTLABELS", "NNTELEPORT_COUNT"},
        {"NOTELEPORTLABELS", "NOTELEPORT_COUNT"},
        {"TREASURELABELS", "TREASURE_COUNT"},
        {"STDMAPLABELS", "MAP_COUNT"},
        {"TILESETLABELS", "TILESET_COUNT"},
        {"SPRITELABELS", "SPRITE_COUNT"},
        {"SPRITEGRAPHICLABELS", "MAPSPRITEGRAPHIC_COUNT"},
        {"BATTLELABELS", "BATTLE_COUNT"},
        {"DIALOGUELABELS", "DIALOGUE_COUNT"},
        {"SPECIALTILELABELS", "SPECIAL_COUNT"},
        {"MISCCOORDLABELS", "MISCCOORDOFFSET_COUNT"},
        {"OOBMAGICLABELS", "OOBMAGIC_COUNT"},
        {"AILEFFECTLABELS", "AILEFFECT_COUNT"},
        {"ELEMENTLABELS", "ELEMENT_COUNT"},
        {"ENEMYCATEGORYLABELS", "ENEMYCATEGORY_COUNT"},
    };
    return pairs;
}

} // namespace ProjectFileKeys

bool WriteStringCounts(const std::string& projectFile)
{
    // What is stored is the name of a value, not a number: SHOPLABELS gets the text SHOP_COUNT.
    // The first failed write ends the loop, and entries already written remain.
    for (const auto& [group, countName] : ProjectFileKeys::StringCounts())
        if (!Ini::WriteString(projectFile, ProjectFileKeys::STRINGCOUNTS, group, countName))
            return false;
    return true;
}
