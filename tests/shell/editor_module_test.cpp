// Editor modules loaded as the program loads them: the requests each command sends, the replies
// read back, a hostile module, the files that are refused without loading, the trust question,
// and the discovery of modules in the program, current and project folders.
#include "shell/Editors2.h"

#include "module_fixture.h"

#include "project/LibraryHandle.h"

#include "tests/support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

using Editors2::sEditorEntry;
using Editors2::sEditorInfo;
using ModuleFixture::Install;
using ModuleFixture::IsLoaded;
using ModuleFixture::Record;
using ModuleFixture::Requests;

class EditorModules : public ::testing::Test {
protected:
    // Builds a launchable entry for a module file directly, without the module having to list
    // itself first.
    sEditorEntry Entry(const std::string& path, const std::string& name = "ed")
    {
        return sEditorEntry({true, name, "Ed", path, "An editor"});
    }

    // Must stay declared before project, whose initializer uses it; members are initialized in
    // declaration order.
    TestSupport::ScratchFolder dir{"modules"};
    // Without arguments it lets modules load, which these tests need because their modules lie in
    // a scratch folder.
    ModuleFixture::Trust trust;
    const std::string project = dir / "p.do1rom";
};

// Gives meaning to the IsLoaded checks at the end of other tests: a check that could not see a
// loaded library would pass them all.
TEST_F(EditorModules, TheUnloadCheckSeesALibraryWhileItIsLoaded)
{
    const auto module = Install(ModuleFixture::ProtocolModule(), dir / "m.so");
    {
        // The inner block ends the handle's lifetime, and its destructor unloads the library
        // before the last check.
        LibraryHandle library(module);
        ASSERT_TRUE(library.IsLoaded());
        EXPECT_TRUE(IsLoaded(module));
    }
    EXPECT_FALSE(IsLoaded(module));
}

// A recorded request reads command, project, editor name and extra data, with "(null)" for a field
// that was not sent. Init sends no editor name, and the two queries send no project.
TEST_F(EditorModules, EachCommandSendsItsFields)
{
    const auto module = Install(ModuleFixture::ProtocolModule(), dir / "m.so");
    const auto entry = Entry(module);
    EXPECT_TRUE(entry.valid);
    EXPECT_EQ(entry.Edit(project), "");
    EXPECT_EQ(entry.Init(project), "");
    // The first number has its top bit set and the last is negative, so a signed or unsigned
    // mix-up in the formatting would show in the recorded text.
    EXPECT_EQ(entry.RClick(project, 0xABCDEF01u, 12, -3), "");
    EXPECT_TRUE(Editors2::GetModuleEditorInfos(module).empty());
    EXPECT_TRUE(Editors2::GetModuleEditorInfo(module, "ed").empty());
    // The list is compared whole, so it also proves that each call reached the module exactly once
    // and in this order.
    EXPECT_EQ(Requests(module), (std::vector<std::string>{
                                    "edit|" + project + "|ed|(null)",
                                    "init|" + project + "|(null)|(null)",
                                    "rclick|" + project + "|ed|0xABCDEF01 12 -3",
                                    "getalleditors|(null)|(null)|(null)",
                                    "geteditor|(null)|ed|(null)",
                                }));
    EXPECT_FALSE(IsLoaded(module));
}

// A reply is "EC0x", a hexadecimal code, a colon and a message. Code 0 gives an empty answer even
// with a message, code 1 gives "reload" whatever follows, and another code gives its message or,
// if that is empty, a text naming the code. "EC0x1x" has no colon after its digits, so no code can
// be read.
TEST_F(EditorModules, RepliesBecomeLaunchAnswers)
{
    const auto module = Install(ModuleFixture::ProtocolModule(), dir / "m.so");
    const auto entry = Entry(module);
    const std::pair<std::string, std::string> rows[] = {
        {"EC0x00000001:whatever", "reload"},
        {"EC0x0:", ""},
        {"EC0x00000000:done, with a message", ""},
        {"EC0x00000005:it broke", "it broke"},
        {"EC0x2:", "the editor module '" + module + "' failed with code 2 (no module specified) and gave no message"},
        {"<null>", "no response was provided by the editor module '" + module + "'"},
        {"EC0x1x",
         "bad response format, can't determine the return code, in the reply of the editor module '" + module + "'"},
    };
    for (const auto& [reply, answer] : rows) {
        SCOPED_TRACE(reply);
        // The same reply is set for all three commands, since they have to interpret it alike.
        ModuleFixture::SetReplies(module, {{"edit", reply}, {"init", reply}, {"rclick", reply}});
        ::testing::internal::CaptureStderr();
        EXPECT_EQ(entry.Edit(project), answer);
        EXPECT_EQ(entry.Init(project), answer);
        EXPECT_EQ(entry.RClick(project, 0, 0, 0), answer);
        ::testing::internal::GetCapturedStderr();
        // Checked for each row, because the library has to be released after a failed reply as
        // well as after a good one.
        EXPECT_FALSE(IsLoaded(module));
    }
}

// Records are split at "\n" alone. The list reply ends with a newline, which leaves an empty last
// line that is logged and skipped, while the "\r" stays part of the description.
TEST_F(EditorModules, QueriesReadRecords)
{
    const auto module = Install(ModuleFixture::ProtocolModule(), dir / "m.so");
    const std::string three = Record("t", "one", "/x/one.so") + "\n" + Record("t", "two", "/x/two.so") + "\n" +
                              Record("f", "three", "/x/three.so");
    ModuleFixture::SetReplies(module, {{"getalleditors", "EC0x0:" + Record("f", "a", module, "A", "desc\r") + "\n"},
                                       {"geteditor", "EC0x0:" + three}});
    ::testing::internal::CaptureStderr();
    const auto all = Editors2::GetModuleEditorInfos(module);
    const std::string log = ::testing::internal::GetCapturedStderr();
    ASSERT_EQ(all.size(), 1u);
    // The record's "f" becomes false but does not drop the editor from the list. The fields are
    // also reordered: the path is third in a record and fourth in sEditorInfo.
    EXPECT_EQ(all[0], (sEditorInfo{false, "a", "A", module, "desc\r"}));
    EXPECT_NE(log.find("unable to create EditorInfo from line \n"), std::string::npos);
    // Counted before the next query, which adds a request of its own.
    EXPECT_EQ(Requests(module).size(), 1u);

    // The reply holds three records and "two" is the second, so a single result named "one" shows
    // that neither the name nor the rest of the reply is used.
    const auto one = Editors2::GetModuleEditorInfo(module, "two");
    ASSERT_EQ(one.size(), 1u);
    EXPECT_EQ(one[0].name, "one") << "the first record, whatever was asked for";
    EXPECT_EQ(one[0].modulepath, "/x/one.so") << "the module's own path field is used unchanged";

    // A failure reply lists nothing.
    ModuleFixture::SetReplies(module, {{"getalleditors", "EC0x00000008:" + Record("t", "a", module)}});
    EXPECT_TRUE(Editors2::GetModuleEditorInfos(module).empty());
    // Code 1 is no failure for a query: the records after it are still read, unlike those after
    // code 8.
    ModuleFixture::SetReplies(module, {{"getalleditors", "EC0x1:" + Record("t", "a", module)}});
    EXPECT_EQ(Editors2::GetModuleEditorInfos(module).size(), 1u);
    EXPECT_FALSE(IsLoaded(module));
}

// Each mode makes the module misbehave in one way, and the host has to turn it into a text instead
// of crashing or letting an exception out. A thrown standard exception adds its message; a thrown
// int cannot. "oversized" and "zero" end like "null", in line with AllocateReplyBlock returning
// null for such sizes.
TEST_F(EditorModules, HostileRepliesGiveClearTexts)
{
    const auto module = Install(ModuleFixture::HostileModule(), dir / "hostile.so");
    const std::string named = "the editor module '" + module + "'";
    const std::pair<const char*, std::string> rows[] = {
        {"throws", "general failure: " + named + " threw an exception: the hostile module gave up"},
        {"throws-int", "general failure: " + named + " threw an unknown exception"},
        {"static", named + " returned memory that did not come from its allocator; the reply was not read"},
        {"inside", named + " returned memory that did not come from its allocator; the reply was not read"},
        {"unterminated", named + " returned a reply without an end inside its block; the reply was not read"},
        {"oversized", "no response was provided by " + named},
        {"zero", "no response was provided by " + named},
        {"null", "no response was provided by " + named},
        {"garbage", "bad response format, can't determine the return code, in the reply of " + named},
        {"nine-digits", "bad response format, can't determine the return code, in the reply of " + named},
        {"many", "reload"},
    };
    const auto entry = Entry(module);
    for (const auto& [mode, answer] : rows) {
        SCOPED_TRACE(mode);
        ::setenv("TOLVANE_HOSTILE_MODE", mode, 1);
        ::testing::internal::CaptureStderr();
        EXPECT_EQ(entry.Edit(project), answer);
        // A query has no way to return an error text, so a bad reply shows up as an empty list.
        EXPECT_TRUE(Editors2::GetModuleEditorInfos(module).empty());
        ::testing::internal::GetCapturedStderr();
        // The library must be released on the exception path too.
        EXPECT_FALSE(IsLoaded(module));
    }
    ::unsetenv("TOLVANE_HOSTILE_MODE");
}

TEST_F(EditorModules, AllocatorRefusesEmptyAndOversizedBlocks)
{
    EXPECT_EQ(Editors2::AllocateReplyBlock(0), nullptr);
    // One byte above the limit, the smallest size refused for being too large.
    EXPECT_EQ(Editors2::AllocateReplyBlock(Editors2::kMaxReplyBlock + 1), nullptr);
    // The largest size_t: anything added to it would wrap round to a small size, so the limit has
    // to hold for the size as requested.
    EXPECT_EQ(Editors2::AllocateReplyBlock(static_cast<std::size_t>(-1)), nullptr);
}

// Two checks apply in turn. Something other than a regular file is refused by its type, with a
// text naming the path; a regular file that cannot be loaded as a library gets the same answer as
// a missing one. A library that loads but lacks Invoke has a text of its own.
TEST_F(EditorModules, FilesThatAreNoModuleAreRefusedWithoutLoading)
{
    std::filesystem::create_directories(dir / "folder.so");
    // Opening a fifo for reading waits for a writer, so a launch that opened the file before
    // checking its type could hang here.
    ASSERT_EQ(::mkfifo((dir / "fifo.so").c_str(), 0600), 0);
    TestSupport::WriteText(dir / "text.so", "not a library\n");
    const auto noInvoke = Install(ModuleFixture::NoInvokeModule(), dir / "noinvoke.so");
    // This module would list itself if it were asked, so the empty result further down can only
    // come from its ".SO" extension.
    const auto capitals = Install(ModuleFixture::ProtocolModule(), dir / "X.SO",
                                  {{"getalleditors", "EC0x0:" + Record("t", "a", dir / "X.SO")}});
    // The link points to the fifo, so the type check has to look at the target and not at the
    // link.
    std::filesystem::create_symlink(dir / "fifo.so", dir / "link.so");

    const std::pair<std::string, std::string> rows[] = {
        {dir / "folder.so", "The library '" + dir / "folder.so" + "' is not a regular file; it was not loaded."},
        {dir / "fifo.so", "The library '" + dir / "fifo.so" + "' is not a regular file; it was not loaded."},
        {dir / "link.so", "The library '" + dir / "link.so" + "' is not a regular file; it was not loaded."},
        {dir / "text.so", "no module specified"},
        {dir / "missing.so", "no module specified"},
        {noInvoke, "no Invoke function found"},
    };
    for (const auto& [path, answer] : rows) {
        SCOPED_TRACE(path);
        ::testing::internal::CaptureStderr();
        EXPECT_EQ(Entry(path).Edit(project), answer);
        EXPECT_TRUE(Editors2::GetModuleEditorInfos(path).empty());
        ::testing::internal::GetCapturedStderr();
    }
    // The extension test of the queries is exact; a launch does not look at the name.
    EXPECT_TRUE(Editors2::GetModuleEditorInfos(capitals).empty());
    // Shows that the query stopped at the name and never called the module.
    EXPECT_TRUE(Requests(capitals).empty());
    EXPECT_EQ(Entry(capitals).Edit(project), "");
    // The library was loaded to look for Invoke and has to be released when the lookup fails.
    EXPECT_FALSE(IsLoaded(noInvoke));
}

TEST(EditorModuleTrust, AskedOnceAndRemembered)
{
    TestSupport::ScratchFolder dir("trust");
    ModuleFixture::Trust trust;
    const auto module = Install(ModuleFixture::ProtocolModule(), dir / "m.so",
                                {{"getalleditors", "EC0x0:" + Record("t", "a", dir / "m.so")}});
    // The query comes first and triggers the question; the launch on the next line must reuse that
    // answer, leaving one path in asked.
    EXPECT_EQ(Editors2::GetModuleEditorInfos(module).size(), 1u);
    EXPECT_EQ(sEditorEntry({true, "a", "A", module, ""}).Edit(dir / "p.do1rom"), "");
    EXPECT_EQ(trust.asked, std::vector<std::string>{module});
}

// A refusal is remembered like a consent: four calls per pass lead to a single question. With no
// handler installed nobody can be asked, and the answer is still a refusal.
TEST(EditorModuleTrust, RefusedOnNoAndWithoutAQuestion)
{
    TestSupport::ScratchFolder dir("trust");
    const auto module = Install(ModuleFixture::ProtocolModule(), dir / "m.so",
                                {{"getalleditors", "EC0x0:" + Record("t", "a", dir / "m.so")}});
    const std::string refusal =
        "The library '" + module + "' lies outside the program folder and was not allowed to load; it was not loaded.";
    for (bool withHandler : {true, false}) {
        SCOPED_TRACE(withHandler ? "answered No" : "no question installed");
        // Built anew for each pass, so the count of questions starts from zero.
        ModuleFixture::Trust trust([](const std::string&) { return false; }, withHandler);
        const sEditorEntry entry({true, "a", "A", module, ""});
        ::testing::internal::CaptureStderr();
        // The query hides the refusal behind an empty list, while the three commands return its
        // text.
        EXPECT_TRUE(Editors2::GetModuleEditorInfos(module).empty());
        EXPECT_EQ(entry.Edit(dir / "p.do1rom"), refusal);
        EXPECT_EQ(entry.Init(dir / "p.do1rom"), refusal);
        EXPECT_EQ(entry.RClick(dir / "p.do1rom", 0, 0, 0), refusal);
        ::testing::internal::GetCapturedStderr();
        EXPECT_EQ(trust.asked.size(), withHandler ? 1u : 0u);
        EXPECT_TRUE(Requests(module).empty()) << "the module never ran";
    }
}

// The folder is scanned once as the program folder and once as the current one, and the module
// gives two records each time: 14 built-in editors + 2 * 2 = 18 infos. Grouping by name leaves 14
// + "ed" = 15 choices and merges the repeated finds of one module into one source.
TEST(EditorDiscovery, ProgramFolderEqualToTheCurrentFolderListsTwice)
{
    TestSupport::ScratchFolder app("app"), proj("proj");
    ModuleFixture::Trust trust;
    const auto module = Install(
        ModuleFixture::ProtocolModule(), app / "m.so",
        {{"getalleditors", "EC0x0:" + Record("t", "ed", app / "m.so") + "\n" + Record("t", "armor", app / "m.so")}});
    // No addlmodpath here, and the project folder holds no module, so the extra infos can come
    // only from the app folder.
    TestSupport::WriteText(proj / "p.do1rom", "[REF]\n");
    ModuleFixture::Folders folders(app.path(), app.path());

    const auto all = Editors2::GetAllEditorInfos(proj / "p.do1rom");
    ASSERT_EQ(all.size(), 14u + 4u);
    EXPECT_EQ(Requests(module).size(), 2u);
    EXPECT_TRUE(trust.asked.empty()) << "the program folder is trusted";
    const auto choices = Editors2::GroupEditorInfos(all);
    ASSERT_EQ(choices.size(), 15u);
    // Without the merging there would be three sources: the built-in editor and the module found
    // twice.
    EXPECT_EQ(choices[0].sources.size(), 2u) << "armor: built-in and the module";
    // A name that is not built in follows the 14 built-in ones, hence index 14.
    EXPECT_EQ(choices[14].name, "ed");
    EXPECT_EQ(choices[14].sources.size(), 1u);
}

// The app folder is empty, so what is added to the 14 built-in editors comes from the project
// folder or the one named by addlmodpath. Only mine.so is allowed, which gives 15.
TEST(EditorDiscovery, ProjectAndAdditionalFoldersAskBeforeLoading)
{
    TestSupport::ScratchFolder app("app"), proj("proj"), addl("addl");
    const auto mine = Install(ModuleFixture::ProtocolModule(), proj / "mine.so",
                              {{"getalleditors", "EC0x0:" + Record("t", "mine", proj / "mine.so")}});
    const auto theirs = Install(ModuleFixture::ProtocolModule(), addl / "theirs.so",
                                {{"getalleditors", "EC0x0:" + Record("t", "theirs", addl / "theirs.so")}});
    // It has no Invoke, but that could only be found out by loading it, so the question is asked
    // for it as well.
    Install(ModuleFixture::NoInvokeModule(), proj / "noinvoke.so");
    TestSupport::WriteText(proj / "notes.txt", "no module");
    TestSupport::WriteText(proj / "p.do1rom", "[REF]\naddlmodpath=" + addl.path() + "\n");
    ModuleFixture::Folders folders(app.path(), app.path());
    ModuleFixture::Trust trust([&](const std::string& path) { return path == mine; });

    ::testing::internal::CaptureStderr();
    const auto all = Editors2::GetAllEditorInfos(proj / "p.do1rom");
    ::testing::internal::GetCapturedStderr();
    ASSERT_EQ(all.size(), 15u);
    EXPECT_EQ(all.back().name, "mine");
    EXPECT_TRUE(Requests(theirs).empty()) << "a refused module adds nothing and never runs";
    // Project folder first, then the additional one. notes.txt is absent because a file without
    // the module extension raises no question.
    EXPECT_EQ(trust.asked, (std::vector<std::string>{proj / "mine.so", proj / "noinvoke.so", addl / "theirs.so"}));
}

// Entries "one" and "two" share a module, so it gets one init request and contributes one failure.
// The failures follow the order of the entries, and the built-in ones add none.
TEST(EditorDiscovery, InitOncePerDistinctModule)
{
    TestSupport::ScratchFolder dir("init");
    ModuleFixture::Trust trust;
    const auto module = Install(ModuleFixture::ProtocolModule(), dir / "m.so", {{"init", "EC0x00000005:cannot start"}});
    // Code 1 turns into the answer "reload", which is not empty and therefore ends up among the
    // failures.
    const auto other = Install(ModuleFixture::ProtocolModule(), dir / "other.so", {{"init", "EC0x1:"}});
    std::vector<sEditorEntry> entries;
    for (const auto& info : Editors2::GetBuiltinEditorInfos())
        entries.emplace_back(info);
    entries.emplace_back(sEditorInfo{true, "one", "One", module, ""});
    entries.emplace_back(sEditorInfo{true, "two", "Two", module, ""});
    entries.emplace_back(sEditorInfo{true, "three", "Three", other, ""});
    // This file is never created, so loading it fails with "no module specified"; the failure is
    // listed like the others.
    entries.emplace_back(sEditorInfo{true, "four", "Four", dir / "gone.so", ""});

    const auto failures = Editors2::InitEditorModules(entries, dir / "p.do1rom");
    EXPECT_EQ(failures, (std::vector<std::string>{"cannot start", "reload", "no module specified"}));
    // One request despite two entries, and it names no editor, because init concerns the module as
    // a whole.
    EXPECT_EQ(Requests(module), std::vector<std::string>{"init|" + dir / "p.do1rom" + "|(null)|(null)"});
    EXPECT_EQ(Requests(other).size(), 1u);
}

} // namespace
