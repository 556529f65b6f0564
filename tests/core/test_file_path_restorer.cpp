/*
 * Checks, on real files in a scratch folder, that a restorer lends its caller a working copy:
 * construction rewrites the caller's own path string to name a temp file, Save copies that file
 * over the original, and destruction puts the old path back and deletes the temp file. The string
 * is shared for the restorer's whole life, so it must outlive the restorer, and tests that look at
 * the aftermath end that life with an inner block.
 */
#include "core/FilePathRestorer.h"
#include "core/path_functions.h"

#include "platform/os/FileSystem.h"
#include "tests/support/ScratchFolder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

using ::testing::HasSubstr;
using TestSupport::ReadText;
using TestSupport::WriteText;

class RestorerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        file = scratch.file("project.strings");
        WriteText(file, "[LABELS]\n0=Sword\n");
    }
    TestSupport::ScratchFolder scratch{"restorer"};
    // Declared after scratch because members are initialized in declaration order and this one
    // calls scratch.path().
    const std::string dir = scratch.path();
    std::string file;
};

TEST_F(RestorerTest, UnsavedEditsAreDroppedWithTheWorkingCopy)
{
    std::string path = file;
    std::string working;
    {
        Paths::FilePathRestorer restorer(path);
        // Noted while the redirect holds, since path names the original again once the block ends.
        working = path;
        EXPECT_NE(path, file);
        // With a start position of 0, rfind can match only at index 0, so this is a test for the
        // temp folder as a prefix.
        EXPECT_EQ(working.rfind(Paths::GetTempFolder(), 0), 0u);
        EXPECT_THAT(working, ::testing::EndsWith(".vrh"));
        EXPECT_EQ(ReadText(working), "[LABELS]\n0=Sword\n");
        WriteText(path, "[LABELS]\n0=Changed\n");
    }
    EXPECT_EQ(path, file);
    EXPECT_EQ(ReadText(file), "[LABELS]\n0=Sword\n");
    EXPECT_FALSE(Paths::FileExists(working));
}

TEST_F(RestorerTest, EachSavePublishesTheWorkingCopy)
{
    std::string path = file;
    Paths::FilePathRestorer restorer(path);
    WriteText(path, "first");
    EXPECT_TRUE(restorer.Save());
    EXPECT_EQ(ReadText(file), "first");
    WriteText(path, "second");
    EXPECT_TRUE(restorer.Save());
    EXPECT_EQ(ReadText(file), "second");
}

TEST_F(RestorerTest, MissingFileMeansNoRedirectAndNoSave)
{
    std::string path = dir + "/missing.ini";
    ::testing::internal::CaptureStderr();
    {
        Paths::FilePathRestorer restorer(path);
        EXPECT_EQ(path, dir + "/missing.ini");
        EXPECT_FALSE(restorer.Save());
    }
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_THAT(err, HasSubstr("Paths::FilePathRestorer::FilePathRestorer - ERROR! A temp file couldn't be created to "
                               "back the changes, won't be able to save to " +
                               dir + "/missing.ini"));
    EXPECT_THAT(
        err, HasSubstr(
                 "Paths::FilePathRestorer::Save - ERROR! Can't save, a temp file wasn't created to back the changes."));
}

TEST_F(RestorerTest, DeletedOriginalIsNotRecreated)
{
    std::string path = file;
    Paths::FilePathRestorer restorer(path);
    const std::string working = path;
    ASSERT_TRUE(Paths::FileDelete(file));
    ::testing::internal::CaptureStderr();
    EXPECT_FALSE(restorer.Save());
    EXPECT_THAT(::testing::internal::GetCapturedStderr(), HasSubstr("Can't save, the original file doesn't exist."));
    EXPECT_FALSE(Paths::FileExists(file));
    // A refused save keeps the working copy, so the edits are still there after the failure.
    EXPECT_TRUE(Paths::FileExists(working));
}

TEST_F(RestorerTest, ReassignedPathIsNeitherCopiedNorDeleted)
{
    const std::string other = dir + "/other.ini";
    WriteText(other, "other");
    std::string path = file;
    std::string working;
    {
        Paths::FilePathRestorer restorer(path);
        working = path;
        WriteText(working, "edited");
        path = other; // the caller points its text elsewhere
        EXPECT_TRUE(restorer.Save());
        EXPECT_EQ(ReadText(file), "edited") << "saved from the working copy, not from the other file";
    }
    // The destructor puts back the path it was built with, even over a value the caller assigned
    // in between.
    EXPECT_EQ(path, file);
    EXPECT_EQ(ReadText(other), "other") << "the other file is not deleted";
    EXPECT_FALSE(Paths::FileExists(working));
}

} // namespace
