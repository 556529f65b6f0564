/*
 * Tells whether a path exists and reads a folder tree into a map from relative path to content, so
 * two states can be compared.
 */
#include "test_folder.h"

#include <filesystem>

namespace fs = std::filesystem;

namespace TestFolder {

bool exists(const std::string& path)
{
    return fs::exists(path);
}

std::map<std::string, std::string> snapshot(const std::string& folder)
{
    // Directories are not recorded, so an added empty folder does not show.
    std::map<std::string, std::string> files;
    for (const auto& e : fs::recursive_directory_iterator(folder))
        if (e.is_regular_file())
            files[fs::relative(e.path(), folder).string()] = read_text(e.path().string());
    return files;
}

} // namespace TestFolder
