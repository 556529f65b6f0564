#include "core/FilePathRestorer.h"
#include "core/path_functions.h"

#include "platform/os/FileSystem.h"
#include "platform/os/TempFolder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace {

using ::testing::HasSubstr;

std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

void WriteText(const std::string& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

class RestorerTest : public ::testing::Test {
protected:
  void SetUp() override {
    dir = Os::TempFolder::CreateFolder("restorer");
    ASSERT_FALSE(dir.empty());
    file = dir + "/project.strings";
    WriteText(file, "[LABELS]\n0=Sword\n");
  }
  void TearDown() override { Os::RemoveTree(dir); }
  std::string dir, file;
};

TEST_F(RestorerTest, UnsavedEditsAreDroppedWithTheWorkingCopy) {
  std::string path = file;
  std::string working;
  {
    Paths::FilePathRestorer restorer(path);
    working = path;
    EXPECT_NE(path, file);
    EXPECT_EQ(working.rfind(Paths::GetTempFolder(), 0), 0u);
    EXPECT_THAT(working, ::testing::EndsWith(".vrh"));
    EXPECT_EQ(ReadAll(working), "[LABELS]\n0=Sword\n");
    WriteText(path, "[LABELS]\n0=Changed\n");
  }
  EXPECT_EQ(path, file);
  EXPECT_EQ(ReadAll(file), "[LABELS]\n0=Sword\n");
  EXPECT_FALSE(Paths::FileExists(working));
}

TEST_F(RestorerTest, EachSavePublishesTheWorkingCopy) {
  std::string path = file;
  Paths::FilePathRestorer restorer(path);
  WriteText(path, "first");
  EXPECT_TRUE(restorer.Save());
  EXPECT_EQ(ReadAll(file), "first");
  WriteText(path, "second");
  EXPECT_TRUE(restorer.Save());
  EXPECT_EQ(ReadAll(file), "second");
}

TEST_F(RestorerTest, MissingFileMeansNoRedirectAndNoSave) {
  std::string path = dir + "/missing.ini";
  ::testing::internal::CaptureStderr();
  {
    Paths::FilePathRestorer restorer(path);
    EXPECT_EQ(path, dir + "/missing.ini");
    EXPECT_FALSE(restorer.Save());
  }
  const std::string err = ::testing::internal::GetCapturedStderr();
  EXPECT_THAT(err, HasSubstr("Paths::FilePathRestorer::FilePathRestorer - ERROR! A temp file couldn't be created to "
                             "back the changes, won't be able to save to " + dir + "/missing.ini"));
  EXPECT_THAT(err, HasSubstr("Paths::FilePathRestorer::Save - ERROR! Can't save, a temp file wasn't created to back the changes."));
}

TEST_F(RestorerTest, DeletedOriginalIsNotRecreated) {
  std::string path = file;
  Paths::FilePathRestorer restorer(path);
  const std::string working = path;
  ASSERT_TRUE(Paths::FileDelete(file));
  ::testing::internal::CaptureStderr();
  EXPECT_FALSE(restorer.Save());
  EXPECT_THAT(::testing::internal::GetCapturedStderr(), HasSubstr("Can't save, the original file doesn't exist."));
  EXPECT_FALSE(Paths::FileExists(file));
  EXPECT_TRUE(Paths::FileExists(working));
}

TEST_F(RestorerTest, ReassignedPathIsNeitherCopiedNorDeleted) {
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
    EXPECT_EQ(ReadAll(file), "edited") << "saved from the working copy, not from the other file";
  }
  EXPECT_EQ(path, file);
  EXPECT_EQ(ReadAll(other), "other") << "the other file is not deleted";
  EXPECT_FALSE(Paths::FileExists(working));
}

} // namespace
