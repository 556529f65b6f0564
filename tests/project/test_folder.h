#pragma once
// Scratch folders and whole-file helpers for the project tests.
#include "tests/support/ScratchFolder.h"

#include <map>
#include <string>

namespace TestFolder {

// A fresh private folder, removed with everything in it when the object goes.
using Scratch = TestSupport::ScratchFolder;

// Makes missing parent folders; throws when the file cannot be written.
inline void write_text(const std::string& path, const std::string& text)
{
    TestSupport::WriteText(path, text);
}
inline std::string read_text(const std::string& path)
{
    return TestSupport::ReadText(path);
}
bool exists(const std::string& path);

// Every file below the folder (relative name -> bytes), to show that nothing changed.
std::map<std::string, std::string> snapshot(const std::string& folder);

} // namespace TestFolder
