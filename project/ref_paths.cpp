#include "project/ref_paths.h"

#include "core/path_functions.h"

namespace {

constexpr const char* APP = "*APP*";
constexpr const char* CWD = "*CWD*";
constexpr const char* PRJ = "*PRJ*";

bool HasSeparator(const std::string& text)
{
    return text.find_first_of("/\\") != std::string::npos;
}

} // namespace

std::string ResolveRefPath(const std::string& value, const std::string& projectFolder)
{
    if (value.empty())
        return value;

    // A bare code is the folder itself: that is how a folder equal to a coded one is stored.
    if (value == APP)
        return Paths::GetProgramFolder();
    if (value == CWD)
        return Paths::GetCurrentFolder();
    if (value == PRJ)
        return projectFolder;

    const std::string folder = Paths::GetDirectory(value);
    if (folder == APP)
        return Paths::Combine({Paths::GetProgramFolder(), Paths::GetFileName(value)});
    if (folder == CWD)
        return Paths::Combine({Paths::GetCurrentFolder(), Paths::GetFileName(value)});
    if (folder == PRJ)
        return Paths::Combine({projectFolder, Paths::GetFileName(value)});

    // Any other marked text is kept as written; a plain relative path (an older file's bare
    // "Quest.nes") means a file of the project, never one of whatever folder is current.
    if (value.front() == '*' || value.front() == '/')
        return value;
    return Paths::Combine({projectFolder, value});
}

std::string EncodeRefPath(const std::string& path, const std::string& projectFolder)
{
    if (path.empty())
        return path;

    std::string encoded = path;
    const std::string whole = Paths::StripTrailingSeparator(path);
    // The project folder is tested before the current one: a project opened from its own
    // folder must not tie its files to wherever the program is started next time.
    if (whole == Paths::GetProgramFolder())
        encoded = APP;
    else if (whole == projectFolder)
        encoded = PRJ;
    else if (whole == Paths::GetCurrentFolder())
        encoded = CWD;
    else if (!HasSeparator(path))
        encoded = Paths::Combine({PRJ, path}); // a bare file name is one of the project's
    else {
        const std::string folder = Paths::GetDirectory(path);
        const std::string name = Paths::GetFileName(path);
        if (folder == Paths::GetProgramFolder())
            encoded = Paths::Combine({APP, name});
        else if (folder == projectFolder || folder == ".")
            encoded = Paths::Combine({PRJ, name});
        else if (folder == Paths::GetCurrentFolder())
            encoded = Paths::Combine({CWD, name});
    }
    return Paths::ToForwardSlashes(encoded);
}
