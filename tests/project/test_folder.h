#pragma once
// Scratch folders and whole-file helpers for the project tests.
#include <map>
#include <string>

namespace TestFolder {

// A fresh folder under the build tree, removed with everything in it when the object goes.
class Scratch {
public:
    Scratch();
    ~Scratch();
    Scratch(const Scratch&) = delete;
    Scratch& operator=(const Scratch&) = delete;

    const std::string& path() const { return path_; }
    std::string operator/(const std::string& name) const { return path_ + "/" + name; }

private:
    std::string path_;
};

void write_text(const std::string& path, const std::string& text);
std::string read_text(const std::string& path);
bool exists(const std::string& path);

// Every file below the folder (relative name -> bytes), to show that nothing changed.
std::map<std::string, std::string> snapshot(const std::string& folder);

} // namespace TestFolder
