// Folder codes of the project file's REF entries.
#include "core/path_functions.h"
#include "project/ref_paths.h"
#include "project_fixture.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

class RefPaths : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::filesystem::create_directory(project);
        std::filesystem::create_directory(current);
    }

    Fixture::TempFolder root;
    std::string project = root.file("Quest");
    std::string current = root.file("cwd");
    std::string program = Paths::GetProgramFolder();
};

TEST_F(RefPaths, EncodingTable)
{
    Fixture::CurrentFolder cd(current);
    const std::pair<std::string, std::string> cases[] = {
        {program + "/tidewell.so", "*APP*/tidewell.so"},
        {current + "/x.nes", "*CWD*/x.nes"},
        {project + "/Quest.nes", "*PRJ*/Quest.nes"},
        {"./Quest.nes", "*PRJ*/Quest.nes"},
        {"Quest.nes", "*PRJ*/Quest.nes"},
        {"/elsewhere/out.nes", "/elsewhere/out.nes"},
        {"/elsewhere\\sub\\out.nes", "/elsewhere/sub/out.nes"},
        // A folder equal to a coded folder is the bare code, never the code joined with its own name.
        {project, "*PRJ*"},
        {project + "/", "*PRJ*"},
        {program, "*APP*"},
        {current, "*CWD*"},
        {"", ""},
    };
    for (const auto& [path, stored] : cases)
        EXPECT_EQ(EncodeRefPath(path, project), stored) << path;
}

TEST_F(RefPaths, DecodingTable)
{
    Fixture::CurrentFolder cd(current);
    const std::pair<std::string, std::string> cases[] = {
        {"*APP*/tidewell.so", program + "/tidewell.so"},
        {"*CWD*/x.nes", current + "/x.nes"},
        {"*PRJ*/Quest.nes", project + "/Quest.nes"},
        {"*PRJ*", project},
        {"*APP*", program},
        {"*CWD*", current},
        {"", ""},
        {"/abs/out.nes", "/abs/out.nes"},
        {"*PRJ*/sub/x.nes", "*PRJ*/sub/x.nes"}, // not a code: the folder part is "*PRJ*/sub"
        {"*prj*/x.nes", "*prj*/x.nes"},         // codes are case-sensitive
        {"Quest.nes", project + "/Quest.nes"},  // a bare name is one of the project's files
    };
    for (const auto& [stored, path] : cases)
        EXPECT_EQ(ResolveRefPath(stored, project), path) << stored;
}

TEST_F(RefPaths, EveryEncodedPathDecodesToItself)
{
    Fixture::CurrentFolder cd(current);
    const std::pair<std::string, std::string> cases[] = {
        {program + "/tidewell.so", program + "/tidewell.so"},
        {current + "/x.nes", current + "/x.nes"},
        {project + "/Quest.nes", project + "/Quest.nes"},
        {"./Quest.nes", project + "/Quest.nes"},
        {project, project},
        {project + "/", project},
        {program, program},
        {current, current},
        {"/elsewhere/out.nes", "/elsewhere/out.nes"},
    };
    for (const auto& [path, expected] : cases)
        EXPECT_EQ(ResolveRefPath(EncodeRefPath(path, project), project), expected) << path;
}

TEST_F(RefPaths, ProjectFolderWinsOverTheCurrentFolder)
{
    // Started from inside the project folder: its files must not be tied to the current folder,
    // which is another one the next time the program starts.
    Fixture::CurrentFolder cd(project);
    EXPECT_EQ(EncodeRefPath(project + "/Quest.nes", project), "*PRJ*/Quest.nes");
    EXPECT_EQ(EncodeRefPath(project, project), "*PRJ*");
}

} // namespace
