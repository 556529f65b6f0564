// Binding the assembly library for one call: the exports by name, the failure report, the texts
// the library hands back, the trust check, and which library a source was prepared for.
#include "project_fixture.h"

#include "core/ini_functions.h"
#include "core/io_functions.h"
#include "project/AppSettingsCore.h"
#include "project/GameSerializer.h"
#include "project/LibraryHandle.h"
#include "project/LibraryTrust.h"
#include "project/VarnholdProject.h"
#include "project/asmdll_compatibility.h"
#include "project/asmdll_impl.h"
#include "tests/support/Deadline.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Fixture::ReadText;
using Fixture::TempFolder;
using Fixture::WriteText;

// Console lines of one block of code.
struct Console {
    // Google Test allows one capture of each stream at a time, so two of these must not be active
    // together: stop the first before creating another.
    Console()
    {
        ::testing::internal::CaptureStdout();
        ::testing::internal::CaptureStderr();
    }
    // The texts are empty until this has run. A second call does nothing, which lets a test stop
    // early to read the output and leave the destructor to cover the other paths.
    void Stop()
    {
        if (stopped)
            return;
        out = ::testing::internal::GetCapturedStdout();
        err = ::testing::internal::GetCapturedStderr();
        stopped = true;
    }
    ~Console() { Stop(); }
    std::string out, err;
    bool stopped = false;
};

// Shared ground for the tests: an assembly project in a private folder, an empty settings store,
// and lists of the questions asked and the messages shown. The trust check and the message handler
// are reached through static calls, so what SetUp installs there stays until it is replaced.
class Binding : public ::testing::Test {
protected:
    void SetUp() override
    {
        ::unsetenv("FAKE_ASMDLL_MODE");
        LibraryTrust::SetSettings(&settings);
        // Libraries of the tests' own folders are allowed; each test that checks the question sets
        // its own.
        LibraryTrust::SetConfirmation([this](const std::string& path) {
            asked.push_back(path);
            return true;
        });
        asmdll_impl::SetMessageHandler([this](const std::string& text) { shown.push_back(text); });
        Fixture::SetProjectKind(project, true, dir.path());
        project.DialoguePath = dir.file("p.dialogue");
    }
    void TearDown() override
    {
        ::unsetenv("FAKE_ASMDLL_MODE");
        // The installed callbacks capture this fixture and the settings pointer leads into it or
        // into a test's local store, so they are taken out before the fixture is destroyed.
        LibraryTrust::SetConfirmation(nullptr);
        LibraryTrust::SetSettings(nullptr);
        asmdll_impl::SetMessageHandler(nullptr);
    }

    // The asmdll_exception text of binding the library at the path.
    std::string BindFailure(const std::string& path)
    {
        // Binding happens in the AsmDllModule constructor, so that is what the try block
        // surrounds. On failure the exception's text must also appear on stdout, below a fixed
        // headline on stderr; the capture has to be stopped before either can be compared.
        Console console;
        LibraryHandle library(path);
        try {
            asmdll_impl::AsmDllModule module(library, project);
        } catch (const asmdll_exception& e) {
            console.Stop();
            EXPECT_NE(console.err.find("ERROR! Caught asmdll_exception at\n"), std::string::npos) << console.err;
            EXPECT_NE(console.out.find(e.what()), std::string::npos) << console.out;
            return e.what();
        }
        return "bound";
    }

    TempFolder dir;
    AppSettingsCore settings;
    CVarnholdProject project;
    std::vector<std::string> asked, shown;
};

TEST_F(Binding, TheRealLibraryBindsWithoutAQuestion)
{
    EXPECT_EQ(BindFailure(TIDEWELL_SO), "bound");
    EXPECT_TRUE(IsAsmDll(TIDEWELL_SO));
    // A bare name is looked for in the program folder, where the build puts the library.
    EXPECT_TRUE(IsAsmDll("tidewell.so"));
    // A library in the program folder is accepted without a question, whether it is given by full
    // path or by bare name.
    EXPECT_TRUE(asked.empty());
    const auto type = GetDllAsmType(TIDEWELL_SO);
    EXPECT_TRUE(type.success);
    EXPECT_EQ(type.value, "quarn-annotated");
    const auto version = GetFileVersionText(TIDEWELL_SO);
    EXPECT_TRUE(version.success);
    EXPECT_EQ(version.value, "1.0.6.0");
}

TEST_F(Binding, MissingExportsAreNamedInOrder)
{
    // This library exports load and save but not asmff1_getasmtype, so the message must name that
    // one function and no other.
    const std::string noget = fs::canonical(FAKE_ASMDLL_NOGET).string();
    EXPECT_EQ(BindFailure(noget),
              "ASMDLL '" + noget + "' threw an exception, asmdll module is the following functions: asmff1_getasmtype");
    EXPECT_FALSE(IsAsmDll(noget));

    const std::string all = " asmff1_getasmtype asmff1_load asmff1_save";
    // A file that cannot be opened as a library fails like one that lacks all three exports, and
    // the message lists them in a fixed order.
    WriteText(dir.file("not_a_library.so"), "this is text, not a library\n");
    EXPECT_EQ(BindFailure(dir.file("not_a_library.so")),
              "ASMDLL '" + dir.file("not_a_library.so") +
                  "' threw an exception, asmdll module is the following functions:" + all);
    // An empty path never means the program itself, whose symbols a test could export.
    EXPECT_EQ(BindFailure(""), "ASMDLL '' threw an exception, asmdll module is the following functions:" + all);
    EXPECT_EQ(BindFailure(dir.file("missing.so")),
              "ASMDLL '" + dir.file("missing.so") +
                  "' threw an exception, asmdll module is the following functions:" + all);
    EXPECT_FALSE(IsAsmDll(""));
    // GetDllAsmType reports the same file through its result, with a text of its own, instead of
    // throwing.
    Console console;
    const auto type = GetDllAsmType(dir.file("not_a_library.so"));
    EXPECT_FALSE(type.success);
    EXPECT_EQ(type.value, "Can't retrieve DLL's asmtype - can't find the entrypoint for extension DLL '" +
                              dir.file("not_a_library.so") + "'");
}

TEST_F(Binding, ALibraryOutsideTheProgramFolderIsAskedForOnce)
{
    const std::string copy = dir.file("tidewell.so");
    fs::copy_file(TIDEWELL_SO, copy);
    // The question and the remembered answer use the canonical path, which can differ from the
    // path in hand when the temporary folder lies behind a link.
    const std::string canonical = fs::canonical(copy).string();
    // Captured by reference, so changing it later changes what the installed question answers.
    bool answer = false;
    LibraryTrust::SetConfirmation([&](const std::string& path) {
        asked.push_back(path);
        return answer;
    });

    Console console;
    const auto refused = GetDllAsmType(copy);
    EXPECT_FALSE(refused.success);
    EXPECT_EQ(refused.value, "The library '" + canonical +
                                 "' lies outside the program folder and was not allowed to load; it was not loaded.");
    EXPECT_FALSE(IsAsmDll(copy)); // the refusal is remembered: not asked again
    EXPECT_EQ(asked, std::vector<std::string>{canonical});
    EXPECT_EQ(settings.TrustedLibraries, (std::map<std::string, bool>{{canonical, false}}));

    // The bridge fails with the refusal, not with missing exports.
    project.AsmDllPath = copy;
    try {
        GameSerializer(project).LoadInline("bank_00.asm", {});
        ADD_FAILURE() << "no exception";
    } catch (const asmdll_exception& e) {
        // The outer text names the library as the project gives it, while the refusal inside it
        // names the canonical path.
        EXPECT_EQ(std::string(e.what()), "ASMDLL '" + copy + "' threw an exception, " + refused.value);
    }

    // Another settings store (another user) is asked anew; a yes is remembered as well.
    AppSettingsCore other;
    LibraryTrust::SetSettings(&other);
    answer = true;
    EXPECT_TRUE(IsAsmDll(copy));
    EXPECT_TRUE(IsAsmDll(copy));
    // One question came from the first settings store and one from the second; the repeated
    // IsAsmDll call added none.
    EXPECT_EQ(asked.size(), 2u);
    EXPECT_EQ(other.TrustedLibraries, (std::map<std::string, bool>{{canonical, true}}));

    // Without a question installed, an unconfirmed library is refused.
    LibraryTrust::SetConfirmation(nullptr);
    // The new store holds no answer for this library, so the earlier yes cannot let it through.
    AppSettingsCore fresh;
    LibraryTrust::SetSettings(&fresh);
    EXPECT_FALSE(IsAsmDll(copy));
}

TEST_F(Binding, ALinkIntoAnotherFolderIsJudgedByItsTarget)
{
    const std::string copy = dir.file("elsewhere.so");
    fs::copy_file(TIDEWELL_SO, copy);
    const std::string link = dir.file("link.so");
    fs::create_symlink(copy, link);
    Console console;
    EXPECT_TRUE(IsAsmDll(link));
    // The question names the file the link leads to. The user thus decides about the library that
    // would be loaded, and the answer is stored for that file, not for the link.
    EXPECT_EQ(asked, std::vector<std::string>{fs::canonical(copy).string()});
}

// The file the user confirmed is the file that is loaded: one swapped in meanwhile is refused.
TEST_F(Binding, ALibraryReplacedWhileTheUserConfirmsItIsNotLoaded)
{
    const std::string library = dir.file("lib.so");
    fs::copy_file(TIDEWELL_SO, library);
    const std::string canonical = fs::canonical(library).string();
    LibraryTrust::SetConfirmation([&](const std::string& path) {
        asked.push_back(path);
        // A library without asmff1_getasmtype: loading it would show as a missing entry point.
        fs::copy_file(FAKE_ASMDLL_NOGET, dir.file("swap.so"));
        // The rename puts a different file under the same path while the question is still open,
        // so comparing paths would notice nothing.
        fs::rename(dir.file("swap.so"), library);
        return true;
    });
    Console console;
    const auto type = GetDllAsmType(library);
    console.Stop();
    EXPECT_FALSE(type.success);
    // The text tells the outcomes apart: had the swapped library been loaded, the failure would be
    // about its missing entry point.
    EXPECT_EQ(type.value,
              "The library '" + canonical + "' was replaced while it was being confirmed; it was not loaded.");
    EXPECT_EQ(asked, std::vector<std::string>{canonical});
}

// The fake returns code 6 with its own message. The report joins the operation, the code, the
// general text for that code and the library's message, and it goes both to stderr and to the
// message handler.
TEST_F(Binding, FailedCallsAreReportedWithTheLibrarysMessage)
{
    ::setenv("FAKE_ASMDLL_MODE", "fail", 1);
    Console console;
    LibraryHandle library(FAKE_ASMDLL);
    asmdll_impl::AsmDllModule module(library, project);
    std::vector<unsigned char> rom(16, 0);
    EXPECT_FALSE(module.GetRomDataFromAsm("x.asm", {{"A", 1}}, {}, rom));
    console.Stop();
    const std::string text = "Operation 'asmtorom' failed with return code 6: Generic/unspecified failure. "
                             "In fake, asmtorom went wrong.";
    EXPECT_NE(console.err.find("asmdll_impl::AsmDllModule::GetRomDataFromAsm - ERROR! " + text + "\n"),
              std::string::npos)
        << console.err;
    EXPECT_EQ(shown, std::vector<std::string>{text});

    // With messages off the call still fails, but the handler is not called, so the list keeps its
    // one entry from before.
    module.ShowMessages = false;
    Console quiet;
    EXPECT_FALSE(module.SetAsmFromRomData("x.asm", {}, {}, rom));
    EXPECT_EQ(shown.size(), 1u);
}

TEST_F(Binding, DialogueResponsesAreChecked)
{
    LibraryHandle library(FAKE_ASMDLL);
    asmdll_impl::AsmDllModule module(library, project);
    // Filled beforehand, because a successful call has to replace the contents: the fake's default
    // answer is an empty list and an empty map, and both must end up empty.
    std::vector<std::string> names{"stale"};
    GameSerializer::TalkHandlers handlers{{"stale", {}}};
    EXPECT_TRUE(module.ReadDialogue("x.asm", {}, "lut_Talk", names, handlers));
    EXPECT_TRUE(names.empty());
    EXPECT_TRUE(handlers.empty());

    struct Case {
        const char* mode;
        const char* text;
    };
    // The fake returns 0 in both cases, so codes 5 and 12 come from the caller's check of the
    // response. In "badsep" an X stands between the list and the map where a line end is expected.
    for (const Case c : {Case{"noresponse", "Operation 'readdialogue' failed with return code 5: Output empty."},
                         Case{"badsep", "Operation 'readdialogue' failed with return code 12: Successful call, but "
                                        "the input didn't match the format the DLL function expected."}}) {
        ::setenv("FAKE_ASMDLL_MODE", c.mode, 1);
        shown.clear();
        Console console;
        EXPECT_FALSE(module.ReadDialogue("x.asm", {}, "lut_Talk", names, handlers)) << c.mode;
        console.Stop();
        EXPECT_EQ(shown, std::vector<std::string>{c.text});
    }
}

TEST_F(Binding, ResultTextsAndTheAllocator)
{
    EXPECT_EQ(AsmDllResultText(0), "Succeeded.");
    EXPECT_EQ(AsmDllResultText(9), "Asmtypes of the asssembly source and DLL don't match.");
    // Codes 14 and 16 are known but have no text, unlike 17 and -1, which lie outside the table
    // and are reported as unknown.
    EXPECT_EQ(AsmDllResultText(14), "");
    EXPECT_EQ(AsmDllResultText(16), "");
    EXPECT_EQ(AsmDllResultText(17), "Unknown error code 17.");
    EXPECT_EQ(AsmDllResultText(-1), "Unknown error code -1.");

    Console console;
    try {
        asmdll_impl::allocate_buffer(0);
        ADD_FAILURE() << "no exception";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "can't alocate a zero-byte buffer");
    }
}

TEST_F(Binding, AnAsmTypeTooLongForTheBufferIsRefused)
{
    ::setenv("FAKE_ASMDLL_MODE", "longtype", 1);
    // Given a buffer of 70 bytes or fewer, the fake writes nothing and returns 71, the size it
    // would need. That non-zero answer must become a failure, not a shortened type name.
    const auto type = GetDllAsmType(FAKE_ASMDLL);
    EXPECT_FALSE(type.success);
    EXPECT_EQ(type.value, "Unable to retrieve asmtype to DLL return buffer.");
}

// Adds the asm folder that the compatibility checks look into. The marker is just a path at this
// point: each test writes the file when it needs one, so the starting state is a folder without a
// marker.
class Compatibility : public Binding {
protected:
    void SetUp() override
    {
        // Has to be called explicitly, since this override replaces the base version; without it
        // the project, the settings and the handlers would not be set.
        Binding::SetUp();
        ::mkdir(dir.file("asm").c_str(), 0700);
        // The file name is the asm type that the libraries report, followed by .asmtype; the
        // version stands inside the file.
        marker = dir.file("asm/quarn-annotated.asmtype");
    }
    std::string marker;
};

TEST_F(Compatibility, FolderCheckComparesTypeAndVersion)
{
    const std::string folder = dir.file("asm");
    // No marker has been written yet, which gives the text of code 11; a marker with a different
    // version gives code 10 below.
    EXPECT_EQ(CheckAsmFolderCompatibility(folder, TIDEWELL_SO).value, AsmDllResultText(11));
    WriteText(marker, "[ASMTYPE]\r\nver=1.0.5.0\r\n");
    const auto older = CheckAsmFolderCompatibility(folder, TIDEWELL_SO);
    EXPECT_FALSE(older.success);
    EXPECT_EQ(older.value, AsmDllResultText(10));
    WriteText(marker, "[ASMTYPE]\r\nver=1.0.6.0\r\n");
    const auto same = CheckAsmFolderCompatibility(folder, TIDEWELL_SO);
    EXPECT_TRUE(same.success);
    EXPECT_EQ(same.value, "");
    // The fake carries version 1.0.5.0 in its file.
    EXPECT_EQ(GetFileVersionText(FAKE_ASMDLL).value, "1.0.5.0");
    EXPECT_EQ(CheckAsmFolderCompatibility(folder, FAKE_ASMDLL).value, AsmDllResultText(10));
    // Folder and library match at this point, so it is the first argument, 2, that leads to code
    // 4.
    EXPECT_EQ(CheckAsmDllCompatibility(2, folder, TIDEWELL_SO).value, AsmDllResultText(4));

    // The project's folder was set in SetUp, and the asm folder with the matching marker lies
    // directly below it.
    project.AsmDllPath = TIDEWELL_SO;
    EXPECT_TRUE(CheckProjectAsmDll(project).success);
    // Only the id changes and the type name stays "asm", so the id is what decides here.
    project.ProjectTypeId = ProjectType::Rom;
    EXPECT_EQ(CheckProjectAsmDll(project).value, "This is not an Assembly project.");
}

TEST_F(Compatibility, UnreadableLibrariesGiveTheEmptyTexts)
{
    // The text holds a version tag, but the file is not a library, so the tag alone must not be
    // taken for a version.
    WriteText(dir.file("text.so"), "TIDEWELL-VERSION:1.0.6.0");
    EXPECT_EQ(GetFileVersionText(dir.file("text.so")).value,
              "Failed to retrieve version info from file '" + dir.file("text.so") + "'.");
    Console console;
    const auto result = CheckAsmFolderCompatibility(dir.file("asm"), dir.file("text.so"));
    EXPECT_FALSE(result.success);
    // The folder check fails without a text in this case; the reason is available from
    // GetFileVersionText.
    EXPECT_EQ(result.value, "");
}

// A project's library entry naming a device or a FIFO once froze the program; each is refused
// before it is read, loaded or asked about.
TEST_F(Compatibility, ALibraryThatIsNotARegularFileIsRefusedAtOnce)
{
    const std::string fifo = dir.file("lib.fifo");
    // Opening a FIFO for reading blocks until someone opens it for writing, and nobody does here;
    // /dev/zero opens at once but never ends.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    for (const std::string& library : {std::string("/dev/zero"), fifo}) {
        project.AsmDllPath = library; // as "asmdll=" in a received project file names it
        // The time limit turns a hang into a test failure. Each call in the chain has to refuse,
        // and the final check makes sure the user was not asked about such a file either.
        EXPECT_TRUE(TestSupport::FinishesWithin(std::chrono::seconds(2), [&] {
            Console console;
            const bool refused = !CheckProjectAsmDll(project).success && !CoerceProjectAsmType(project).success &&
                                 !GetFileVersionText(library).success && !IsAsmDll(library) &&
                                 !GetDllAsmType(library).success &&
                                 !CheckAsmFolderCompatibility(dir.file("asm"), library).success &&
                                 !CoerceAsmType(dir.file("p.do1asm"), library).success;
            return refused && asked.empty();
        })) << library;
    }
    // Two of the calls would write a marker on success, so its absence shows that they stopped
    // before touching the folder.
    EXPECT_FALSE(fs::exists(marker));
}

TEST_F(Compatibility, AVersionScanReadsAtMost64MiB)
{
    const std::string big = dir.file("big.so");
    const int fd = ::open(big.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0600);
    ASSERT_GE(fd, 0);
    // Extends the empty file to 64 * 1024 * 1024 + 1 = 67108865 bytes, one more than the limit,
    // without writing that much data.
    ASSERT_EQ(::ftruncate(fd, (off_t{64} << 20) + 1), 0);
    ::close(fd);
    const auto version = GetFileVersionText(big);
    EXPECT_FALSE(version.success);
    EXPECT_EQ(version.value, "The library '" + big + "' is larger than 64 MiB; its version was not read.");
}

TEST_F(Compatibility, ArchiveCheckReadsTheMarkerFromTheArchive)
{
    ::mkdir(dir.file("src").c_str(), 0700);
    WriteText(dir.file("src/bank_00.asm"), "; source\n");
    const std::string without = dir.file("without.zip");
    ASSERT_TRUE(Io::Zip(without, dir.file("src")));
    // The first archive is made before the marker exists and gives the same code 11 as a folder
    // without one. The second is packed from the same folder with the marker added.
    EXPECT_EQ(CheckAsmArchiveCompatibility(without, TIDEWELL_SO).value, AsmDllResultText(11));
    WriteText(dir.file("src/quarn-annotated.asmtype"), "[ASMTYPE]\r\nver=1.0.6.0\r\n");
    const std::string with = dir.file("with.zip");
    ASSERT_TRUE(Io::Zip(with, dir.file("src")));
    EXPECT_TRUE(CheckAsmArchiveCompatibility(with, TIDEWELL_SO).success);
}

TEST_F(Compatibility, CoercionKeepsTheOldMarker)
{
    // The project file is not created; its path serves to find the asm folder beside it.
    const std::string project_file = dir.file("p.do1asm");
    WriteText(marker, "[ASMTYPE]\r\nver=1.0.5.0\r\n");
    const auto result = CoerceAsmType(project_file, TIDEWELL_SO);
    EXPECT_TRUE(result.success);
    EXPECT_EQ(result.value, "Succeeded.");
    // The old marker lives on under a name that carries its version, and the plain name now holds
    // the library's version.
    EXPECT_EQ(ReadAsmTypeVersion(dir.file("asm/quarn-annotated.v1.0.5.0.asmtype"), "?"), "1.0.5.0");
    EXPECT_EQ(ReadAsmTypeVersion(marker, "?"), "1.0.6.0");

    // With no marker to keep, a backup is still made, under v0. It reads back as an empty version,
    // not as the "?" passed along.
    fs::remove(marker);
    EXPECT_TRUE(CoerceAsmType(project_file, TIDEWELL_SO).success);
    EXPECT_EQ(ReadAsmTypeVersion(dir.file("asm/quarn-annotated.v0.asmtype"), "?"), "");
    EXPECT_EQ(ReadAsmTypeVersion(marker, "?"), "1.0.6.0");
}

TEST_F(Compatibility, AMarkerVersionCannotLeadTheBackupOutOfTheFolder)
{
    // Used unchanged in the backup's name, this version would climb from the asm folder and put
    // escaped.asmtype beside it.
    WriteText(marker, "[ASMTYPE]\r\nver=/../../escaped\r\n");
    EXPECT_TRUE(CoerceAsmType(dir.file("p.do1asm"), TIDEWELL_SO).success);
    EXPECT_FALSE(fs::exists(dir.file("escaped.asmtype")));
    EXPECT_FALSE(fs::exists(fs::path(dir.path()).parent_path() / "escaped.asmtype"));
    // Each slash becomes an underscore in the file name, which keeps the backup in the asm folder,
    // while the version inside the file stays as it was.
    EXPECT_EQ(ReadAsmTypeVersion(dir.file("asm/quarn-annotated.v_.._.._escaped.asmtype"), "?"), "/../../escaped");
}

} // namespace
