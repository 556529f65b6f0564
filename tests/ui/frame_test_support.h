#pragma once

#include "core/path_functions.h"
#include "platform/os/TempFolder.h"
#include "tests/platform_ui/ui_test_support.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

namespace FrameTest {

// A fresh folder of its own for one test.
inline std::string NewFolder()
{
    const std::string folder = Os::TempFolder::CreateFolder("frame");
    EXPECT_FALSE(folder.empty());
    return folder;
}

inline void WriteFile(const std::string& path, const std::string& text)
{
    std::ofstream out(path, std::ios::binary);
    out << text;
}

inline std::string ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Scripted prompts and dialogs for one test; anything the test did not expect fails it.
struct Scripted {
    Gui::ScriptedUi ui{[](const std::string& m) { ADD_FAILURE() << m; }};
    Gui::QueuedPrompts& Prompts() { return ui.Prompts(); }
};

} // namespace FrameTest
