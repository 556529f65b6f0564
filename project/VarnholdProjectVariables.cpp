// The project's symbol map: the names and values the assembly source library translates with.
#include "project/VarnholdProject.h"

#include "core/core_exceptions.h"
#include "core/error_lines.h"
#include "core/ini_functions.h"
#include "core/type_support.h"
#include "project/GameSerializer.h"

#include <stdexcept>

bool CVarnholdProject::LoadVariablesAndConstants(IProgress* progress)
{
    // Emptied first so that names from an earlier load do not survive; after an exception the map
    // may be empty or only partly filled.
    VariablesAndConstants.clear();
    if (ProjectTypeId == ProjectType::Asm)
        return GameSerializer(*this).LoadVariablesAndConstants(ProjectFolder, VariablesAndConstants, progress);
    if (ProjectTypeId == ProjectType::Rom)
        return UpdateVarsAndConstants();
    throw bad_vrhtype_exception(__FILE__, __LINE__, "CVarnholdProject::LoadVariablesAndConstants",
                                operation_mode::initializing, "unknown project types can't load vars/constants");
}

// Refreshes the values of a ROM project without clearing the map, so a name that is no longer
// listed keeps its old entry until LoadVariablesAndConstants runs. Other types have nothing to do
// here and succeed.
bool CVarnholdProject::UpdateVarsAndConstants()
{
    if (ProjectTypeId != ProjectType::Rom)
        return true;
    const auto sections = Types::mfcstrvec(Ini::ReadString(ValuesPath, "ROMINIT_VARNAMES_SECTIONS", "value", ""));
    for (const auto& section : sections) {
        // The lookup has three steps: the list names sections, the value of each section names
        // variables, and each variable has a section of its own that holds its value. A name
        // listed twice is just set again.
        for (const auto& name : Types::mfcstrvec(Ini::ReadString(ValuesPath, section, "value", ""))) {
            const std::string text = Ini::ReadString(ValuesPath, name, "value", "");
            if (text.empty()) {
                const std::string message = "Value '" + name + "' is either missing or has an empty value property.";
                ErrorLines::Throw<std::runtime_error>("CVarnholdProject::UpdateVarsAndConstants", message);
            }
            VariablesAndConstants[name] = Types::to_int(text);
        }
    }
    return true;
}
