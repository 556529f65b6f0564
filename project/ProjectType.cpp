/*
 * Compares the type text exactly with each known kind, so "ROM" gives Unset.
 */
#include "project/ProjectType.h"

ProjectType ParseProjectType(std::string_view type)
{
    if (type == "rom")
        return ProjectType::Rom;
    if (type == "asm")
        return ProjectType::Asm;
    if (type.empty())
        return ProjectType::NoType;
    return ProjectType::Unset;
}
