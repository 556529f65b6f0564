/*
 * Builds template names and their full paths; Path joins the program folder to what FileName
 * returns.
 */
#include "project/template_files.h"

#include "core/path_functions.h"

namespace TemplateFiles {

std::string FileName(const std::string& kind)
{
    return std::string(kAppName) + "." + kind + ".template";
}

std::string Path(const std::string& kind)
{
    return Paths::Combine({Paths::GetProgramFolder(), FileName(kind)});
}

} // namespace TemplateFiles
