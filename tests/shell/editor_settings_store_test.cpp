// The editor list of a project's editor-settings file: reading each kind of section, writing a
// list back in one rewrite that keeps everything else, and the stored forms of module paths.
#include "shell/EditorSettingsStore.h"

#include "module_fixture.h"

#include "tests/support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace {

using Editors2::sEditorInfo;
using ModuleFixture::Record;

// Non-editor sections with a comment line, uneven spacing around the equals sign and CRLF endings.
// The write test expects this text back byte for byte, so a writer that normalised spacing or
// dropped comments would fail there.
const char* kOptions = "[BATTLE]\r\nViewUsage=false\r\n\r\n"
                       "; the class editor's options\r\n[Classes]\r\nIgnoreHoldMP1 = true\r\n\r\n";

class EditorStore : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The module answers geteditor with two records, neither named ed as the section that
        // points to it is. The first becomes that section's entry, with its own name and path; the
        // second appears in none of the expected lists.
        module = ModuleFixture::Install(
            ModuleFixture::ProtocolModule(), dir / "proj/m.so",
            {{"geteditor", "EC0x0:" + Record("t", "other", "/elsewhere/m.so", "Other", "theirs") + "\n" +
                               Record("t", "second", "/x.so")}});
        // The three paths are what the store needs here: the file itself and the folders that
        // stored paths can be relative to. ProgramFolder stays unset because no section below uses
        // an *app path.
        store.IniPath = dir / "proj/p.editorsettings";
        store.ProjectFolder = dir / "proj";
        store.AdditionalModulesFolder = dir / "addl";
        // Each section is one case. EDITOR-text carries the name magic, so section name and name
        // key can be told apart; editor-lower differs from the prefix only in letter case;
        // EDITOR-mod stores its path with a backslash, which must still resolve to proj/m.so.
        TestSupport::WriteText(store.IniPath, std::string(kOptions) +
                                                  "[EDITOR-armor]\r\nname=armor\r\nmodulepath=*builtin\r\n"
                                                  "[EDITOR-bogus]\r\nname=bogus\r\nmodulepath=*builtin\r\n"
                                                  "[EDITOR-empty]\r\nname=\r\nmodulepath=*builtin\r\n"
                                                  "[EDITOR-nopath]\r\nname=nopath\r\n"
                                                  "[EDITOR-text]\r\nname=magic\r\nmodulepath=*builtin\r\n"
                                                  "[editor-lower]\r\nname=shops\r\nmodulepath=*builtin\r\n"
                                                  "[EDITOR-mod]\r\nname=ed\r\nmodulepath=*project\\m.so\r\n"
                                                  "[EDITOR-gone]\r\nname=gone\r\nmodulepath=*project/gone.so\r\n"
                                                  "[TEXT]\r\nShowActualText=false\r\n");
    }

    // Declared first, so the folder exists before the members that refer to it and is destroyed
    // after them.
    TestSupport::ScratchFolder dir{"store"};
    ModuleFixture::Trust trust;
    std::string module;
    EditorSettingsStore store;
};

// Copies one entry of the built-in list by position, without a range check. The tests depend on
// that order: position 0 has to be armor and position 6 magic.
sEditorInfo Builtin(std::size_t index)
{
    return Editors2::GetBuiltinEditorInfos()[index];
}

TEST_F(EditorStore, SectionsReadAsTheirKind)
{
    // Name, title and path come from the module's record, not from the section, which says ed and
    // *project\m.so.
    const sEditorInfo fromModule{true, "other", "Other", "/elsewhere/m.so", "theirs"};
    // A section that cannot be resolved still yields an entry, flagged false, with the reason as
    // its last text and the name behind two dashes. An empty name or an absent section yields no
    // entry at all. EDITOR-gone also shows that the decoded path is kept in the failure entry.
    const std::pair<const char*, std::vector<sEditorInfo>> rows[] = {
        {"EDITOR-armor", {Builtin(0)}},
        {"EDITOR-bogus", {{false, "bogus", "--bogus", "Missing", "Default editor not found"}}},
        {"EDITOR-empty", {}},
        {"EDITOR-nopath", {{false, "nopath", "--nopath", "", "Module not found"}}},
        {"EDITOR-text", {Builtin(6)}},
        {"EDITOR-mod", {fromModule}},
        {"EDITOR-gone", {{false, "gone", "--gone", dir / "proj/gone.so", "Module not found"}}},
        {"EDITOR-none", {}},
    };
    for (const auto& [section, expected] : rows)
        EXPECT_EQ(store.ReadEditorSection(section), expected) << section;

    const std::vector<sEditorInfo> all = {
        Builtin(0),
        {false, "bogus", "--bogus", "Missing", "Default editor not found"},
        {false, "nopath", "--nopath", "", "Module not found"},
        Builtin(6),
        fromModule,
        {false, "gone", "--gone", dir / "proj/gone.so", "Module not found"},
    };
    EXPECT_EQ(store.ReadEditors(), all) << "file order; the lower-case section is not an editor's";
    // ReadEditor takes the part after the section prefix, so mod selects EDITOR-mod.
    EXPECT_EQ(store.ReadEditor("mod"), std::vector<sEditorInfo>{fromModule});
    EXPECT_EQ(store.ReadEditor("magic"), std::vector<sEditorInfo>{}) << "the section name counts, not the name key";
    // The module is asked for ed, the value of the name key, although the section is called
    // EDITOR-mod.
    EXPECT_EQ(ModuleFixture::Requests(module).front(), "geteditor|(null)|ed|(null)");
}

TEST_F(EditorStore, WriteAfterReadKeepsOrderAndEverythingElse)
{
    const std::string before = TestSupport::ReadText(store.IniPath);
    auto editors = store.ReadEditors();
    // This entry's path lies directly in the project folder, so it must be stored as
    // *project/m.so, while /elsewhere/m.so lies in none of the known folders and stays absolute.
    editors.push_back({true, "ed", "Ed", module, ""});
    ASSERT_TRUE(store.WriteEditors(editors));

    const std::string after = TestSupport::ReadText(store.IniPath);
    // The old editor sections are removed and the list is appended after what remains, in list
    // order. The entries flagged false (bogus, nopath, gone) are not written, and section names
    // now follow the entry names, so EDITOR-text comes back as EDITOR-magic.
    EXPECT_EQ(after, std::string(kOptions) + "[editor-lower]\r\nname=shops\r\nmodulepath=*builtin\r\n"
                                             "[TEXT]\r\nShowActualText=false\r\n\r\n"
                                             "[EDITOR-armor]\r\nname=armor\r\nmodulepath=*builtin\r\n\r\n"
                                             "[EDITOR-magic]\r\nname=magic\r\nmodulepath=*builtin\r\n\r\n"
                                             "[EDITOR-other]\r\nname=other\r\nmodulepath=/elsewhere/m.so\r\n\r\n"
                                             "[EDITOR-ed]\r\nname=ed\r\nmodulepath=*project/m.so\r\n");
    EXPECT_NE(before, after);

    // Read back: the same list, less the hidden records.
    ModuleFixture::SetReplies(module, {{"geteditor", "EC0x0:" + Record("t", "ed", module)}});
    // The replies were changed first because the module would otherwise still answer with the
    // record named other, and the last entry would not be ed.
    const auto again = store.ReadEditors();
    ASSERT_EQ(again.size(), 4u);
    EXPECT_EQ(again[0].name, "armor");
    EXPECT_EQ(again[1].name, "magic");
    EXPECT_EQ(again[3].modulepath, module);

    // An empty list removes the editor sections and nothing else. The blank line that the earlier
    // write put before its first section stays behind.
    ASSERT_TRUE(store.WriteEditors({}));
    EXPECT_EQ(TestSupport::ReadText(store.IniPath), std::string(kOptions) +
                                                        "[editor-lower]\r\nname=shops\r\nmodulepath=*builtin\r\n"
                                                        "[TEXT]\r\nShowActualText=false\r\n\r\n");
}

TEST_F(EditorStore, FailedWritesAnswerFalseAndLeaveTheFile)
{
    const std::string before = TestSupport::ReadText(store.IniPath);
    // The mode is restored after this case, so that the later failure with the bad name cannot be
    // blamed on a read-only file.
    ASSERT_EQ(::chmod(store.IniPath.c_str(), 0444), 0);
    ::testing::internal::CaptureStderr();
    EXPECT_FALSE(store.WriteEditors({Builtin(3)}));
    const std::string log = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(log.find("EditorSettingsStore::WriteEditors - ERROR! can't save the editor list"), std::string::npos);
    EXPECT_EQ(TestSupport::ReadText(store.IniPath), before);
    ::chmod(store.IniPath.c_str(), 0644);

    // This store was never given a path, so there is no file to write to.
    EditorSettingsStore nowhere;
    ::testing::internal::CaptureStderr();
    EXPECT_FALSE(nowhere.WriteEditors({Builtin(3)}));
    ::testing::internal::GetCapturedStderr();

    // A name the ini file cannot hold fails the whole write.
    ::testing::internal::CaptureStderr();
    // The valid first entry must not reach the file either: a list is written whole or not at all.
    EXPECT_FALSE(store.WriteEditors({Builtin(3), {true, "two\nlines", "x", "*builtin", ""}}));
    ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(TestSupport::ReadText(store.IniPath), before);
}

TEST(EditorStorePaths, StoredFormsMoveWithTheirFolders)
{
    // The two stores have the same three roles under different roots, so a path encoded by one and
    // decoded by the other would move from /a to /b.
    EditorSettingsStore here;
    here.ProgramFolder = "/a/bin";
    here.ProjectFolder = "/a/proj";
    here.AdditionalModulesFolder = "/a/Mods";
    EditorSettingsStore there;
    there.ProgramFolder = "/b/bin";
    there.ProjectFolder = "/b/proj";
    there.AdditionalModulesFolder = "/b/mods";

    // Only a file directly inside a known folder is shortened; /a/bin/sub/x.so keeps its full path
    // because the stored form has no place for a subfolder.
    const std::pair<std::string, std::string> encoded[] = {
        {"/a/bin/x.so", "*app/x.so"},           {"/a/proj/y.so", "*project/y.so"}, {"/a/Mods/z.so", "*projadd/z.so"},
        {"/a/mods/z.so", "/a/mods/z.so"}, // another folder here: names differ in letter case
        {"/a/bin/sub/x.so", "/a/bin/sub/x.so"}, {"*builtin", "*builtin"},          {"/c/w.so", "/c/w.so"},
    };
    for (const auto& [path, stored] : encoded)
        EXPECT_EQ(here.EncodeModulePath(path), stored) << path;

    // Decoding accepts both separators and keeps only the file name, so *app\sub\x.so loses its
    // subfolder. The prefix is matched with letter case, which leaves *APP/x.so untouched.
    const std::pair<std::string, std::string> decoded[] = {
        {"*app/x.so", "/b/bin/x.so"},
        {"*app\\x.so", "/b/bin/x.so"},
        {"*app\\sub\\x.so", "/b/bin/x.so"},
        {"*project\\y.so", "/b/proj/y.so"},
        {"*projadd/z.so", "/b/mods/z.so"},
        {"*builtin", "*builtin"},
        {"/c/w.so", "/c/w.so"},
        {"*APP/x.so", "*APP/x.so"},
    };
    for (const auto& [stored, path] : decoded)
        EXPECT_EQ(there.DecodeModulePath(stored), path) << stored;

    try {
        here.EncodeModulePath("*excluded");
        // Reached only when nothing was thrown; without it the test would pass silently, since the
        // text check sits in the handler.
        ADD_FAILURE() << "no exception";
    } catch (const std::invalid_argument& e) {
        EXPECT_STREQ(e.what(), "*excluded cannot encode to a module path");
    }
    try {
        there.DecodeModulePath("*excluded");
        ADD_FAILURE() << "no exception";
    } catch (const std::invalid_argument& e) {
        EXPECT_STREQ(e.what(), "*excluded cannot decode from a module path");
    }
}

// A stored *excluded is not turned into a failure entry like a missing module: the exception
// leaves ReadEditors and the caller gets no list. A file that does not exist is no error and reads
// as an empty list.
TEST(EditorStorePaths, StoredExcludedFailsTheRead)
{
    TestSupport::ScratchFolder dir("excluded");
    EditorSettingsStore store;
    store.IniPath = dir / "e.editorsettings";
    TestSupport::WriteText(store.IniPath, "[EDITOR-x]\nname=x\nmodulepath=*excluded\n");
    EXPECT_THROW(store.ReadEditors(), std::invalid_argument);
    store.IniPath = dir / "missing.editorsettings";
    EXPECT_TRUE(store.ReadEditors().empty());
}

} // namespace
