// Archive operations with the real 7za on archives the tests make, and a stand-in 7za in a
// program folder where a failing run is needed.
#include "core/io_functions.h"
#include "core/path_functions.h"

#include "platform/os/FileSystem.h"
#include "platform/os/ProcessRunner.h"
#include "tests/support/ScratchFolder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <map>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using ::testing::HasSubstr;
using TestSupport::ReadText;
using TestSupport::WriteText;

// Relative path -> content ("/" for a folder) of everything below the folder.
std::map<std::string, std::string> Tree(const std::string& folder, const std::string& prefix = "")
{
    // Recurses depth first. The map sorts by path, so two trees compare equal whatever order
    // ListFolder returns its entries in.
    std::map<std::string, std::string> tree;
    std::vector<Os::FolderEntry> entries;
    Os::ListFolder(folder, entries);
    for (const auto& e : entries) {
        const std::string rel = prefix + e.name;
        if (e.kind == Os::FileKind::Folder) {
            tree[rel] = "/";
            // The nested call's keys begin with this folder's path and a slash, as in
            // "asm/bin/data.bin" under "asm/bin", so merge meets no duplicates. The "/" entry
            // above keeps an empty folder visible in comparisons.
            tree.merge(Tree(folder + "/" + e.name, rel + "/"));
        } else if (e.kind == Os::FileKind::File) {
            tree[rel] = ReadText(folder + "/" + e.name);
        } else {
            // Other kinds are recorded as present without being read, since reading a fifo could
            // block.
            tree[rel] = "?";
        }
    }
    return tree;
}

// Fixture for the archive tests. GoogleTest builds a new object for each test, so each works in
// its own scratch folder, and At turns a bare name into a path there.
class ArchiveTest : public ::testing::Test {
protected:
    // A fatal failure in SetUp makes GoogleTest skip the test body, so a machine without 7za
    // reports this one message instead of a series of unrelated failures.
    void SetUp() override { ASSERT_FALSE(Io::Find7za().empty()) << "7za (p7zip-full) is needed"; }
    // Some tests point the program path at a bin folder inside their scratch folder. TearDown runs
    // even after a failed ASSERT, so the setting does not reach the next test.
    void TearDown() override { Os::SetProgramPath(""); }
    std::string At(const std::string& name) const { return scratch.file(name); }

    // Builds a tree with the cases a round trip could lose: a dot file, nested folders, bytes that
    // are not text and an empty folder. A failed ASSERT returns from this helper alone; the
    // calling test goes on.
    void MakeProject(const std::string& folder)
    {
        ASSERT_TRUE(Paths::DirCreate(folder + "/asm/bin"));
        WriteText(folder + "/game.do1rom", "[PROJECT]\nversion=971\n");
        WriteText(folder + "/.hidden", "dot");
        // The length is given because the data starts with a zero byte; without it the string
        // would end there and be empty.
        WriteText(folder + "/asm/bin/data.bin", std::string("\0\1\2\xFF", 4));
        ASSERT_TRUE(Paths::DirCreate(folder + "/empty"));
    }

    // A zip written by python's zipfile: entries name -> content, "->target" for a link entry.
    void MakeCraftedZip(const std::string& archive, const std::vector<std::pair<std::string, std::string>>& entries)
    {
        // The script is built line by line because zipfile stores names such as "../x" or "/abs"
        // as they are written, which the tests need.
        std::string script = "import sys, zipfile, stat\nz = zipfile.ZipFile(sys.argv[1], 'w')\n";
        for (const auto& [name, content] : entries) {
            // Searching backwards from position 0 makes this a prefix test. "->/etc/passwd"
            // becomes a link entry whose target, after substr(2), is "/etc/passwd".
            if (content.rfind("->", 0) == 0) {
                // System 3 means Unix in the zip format. It tells the unpacker to read the upper
                // 16 bits of external_attr as a Unix mode, where the next line puts the link type.
                script += "i = zipfile.ZipInfo(" + Py(name) + "); i.create_system = 3\n";
                script += "i.external_attr = (stat.S_IFLNK | 0o777) << 16\n";
                // A zip keeps a link's target as the entry's data, so the target is written like
                // file content.
                script += "z.writestr(i, " + Py(content.substr(2)) + ")\n";
            } else {
                script += "z.writestr(" + Py(name) + ", " + Py(content) + ")\n";
            }
        }
        script += "z.close()\n";
        WriteText(At("make_zip.py"), script);
        Os::ProcessRequest r;
        r.program = "/usr/bin/python3";
        r.args = {At("make_zip.py"), archive};
        r.inherit_stdout = true;
        ASSERT_EQ(Os::RunProcess(r).exit_code, 0);
    }
    // Quotes text as a Python string literal by putting a backslash before quotes and backslashes:
    // ..\x becomes '..\\x', which Python reads back as ..\x. Line breaks are not escaped, so the
    // text must hold none.
    static std::string Py(const std::string& text)
    {
        std::string quoted = "'";
        for (char c : text) {
            if (c == '\'' || c == '\\')
                quoted += '\\';
            quoted += c;
        }
        return quoted + "'";
    }

    // Must stay declared before dir: members are initialised in declaration order, and dir takes
    // its value from scratch.
    TestSupport::ScratchFolder scratch{"zip"};
    const std::string dir = scratch.path();
};

TEST_F(ArchiveTest, RoundTripOfAFolderTree)
{
    MakeProject(At("proj"));
    ASSERT_TRUE(Io::Zip(At("proj.do1zip"), At("proj")));
    EXPECT_FALSE(Paths::FileExists(At("proj.do1zip.tmp")));

    const auto paths = Io::ListingEntryPaths(Io::ListArchive(At("proj.do1zip")));
    EXPECT_THAT(paths, ::testing::Contains("game.do1rom")) << "entries are relative to the folder";
    EXPECT_THAT(paths, ::testing::Contains("asm/bin/data.bin"));

    // Neither out nor out/copy exists yet, so Unzip has to create the parent folder as well.
    EXPECT_TRUE(Io::Unzip(At("proj.do1zip"), At("out/copy")));
    EXPECT_EQ(Tree(At("out/copy")), Tree(At("proj")));
    struct stat st {};
    ASSERT_EQ(::stat(At("out/copy").c_str(), &st), 0);
    // The mask keeps the group and other bits: 0755 leaves 055, while a private 0700 leaves 0 and
    // fails.
    EXPECT_NE(st.st_mode & 0077, 0u) << "the staging folder's private mode does not stay";
    std::vector<Os::FolderEntry> left;
    ASSERT_TRUE(Os::ListFolder(At("out"), left));
    // The one entry is copy itself; a staging folder beside it would make the count 2.
    EXPECT_EQ(left.size(), 1u) << "no staging folder left behind";

    // Into an existing empty folder as well.
    ASSERT_TRUE(Paths::DirCreate(At("empty_target")));
    EXPECT_TRUE(Io::Unzip(At("proj.do1zip"), At("empty_target")));
    EXPECT_EQ(Tree(At("empty_target")), Tree(At("proj")));
}

TEST_F(ArchiveTest, ZipReplacesTheOldArchiveInsteadOfAdding)
{
    ASSERT_TRUE(Paths::DirCreate(At("a")));
    WriteText(At("a/old.txt"), "old");
    ASSERT_TRUE(Io::Zip(At("x.zip"), At("a")));
    ASSERT_TRUE(Paths::DirCreate(At("b")));
    WriteText(At("b/new.txt"), "new");
    ASSERT_TRUE(Io::Zip(At("x.zip"), At("b")));
    // 7za's add command updates an existing archive, which would list old.txt too. Comparing the
    // whole list rules out leftovers and duplicates.
    EXPECT_EQ(Io::ListingEntryPaths(Io::ListArchive(At("x.zip"))), std::vector<std::string>{"new.txt"});
}

TEST_F(ArchiveTest, CraftedArchivesAreRefusedAndTheTargetIsUntouched)
{
    // Five of the cases put a harmless ok.txt first, so skipping the bad entry and unpacking the
    // rest would fail the test. In "deep_parent", sub/.. leads back to the root and the second ..
    // climbs out of it.
    const std::vector<std::pair<std::string, std::vector<std::pair<std::string, std::string>>>> cases = {
        {"parent", {{"ok.txt", "ok"}, {"../x", "evil"}}},
        {"deep_parent", {{"ok.txt", "ok"}, {"sub/../../x", "evil"}}},
        {"absolute", {{"ok.txt", "ok"}, {"/tmp/abs", "evil"}}},
        {"backslash", {{"ok.txt", "ok"}, {"..\\x", "evil"}}},
        {"link", {{"ok.txt", "ok"}, {"lnk", "->/etc/passwd"}}},
        {"all", {{"../x", "evil"}, {"/abs", "evil"}, {"lnk", "->" + dir}}},
    };
    for (const auto& [name, entries] : cases) {
        SCOPED_TRACE(name);
        const std::string archive = At(name + ".zip");
        MakeCraftedZip(archive, entries);
        // The targets sit one level down in their own folder, so "../x" from either would land in
        // work, where the comparison with before shows it.
        const std::string work = At("work_" + name);
        ASSERT_TRUE(Paths::DirCreate(work));
        ASSERT_TRUE(Paths::DirCreate(work + "/existing_empty"));
        const auto before = Tree(work);

        ::testing::internal::CaptureStderr();
        // Both kinds of target are tried: a missing folder must stay missing, and an existing one
        // must stay there and empty.
        EXPECT_FALSE(Io::Unzip(archive, work + "/missing"));
        EXPECT_FALSE(Io::Unzip(archive, work + "/existing_empty"));
        EXPECT_THAT(::testing::internal::GetCapturedStderr(), HasSubstr("Refusing the archive"));
        EXPECT_EQ(Tree(work), before);
        // Catches an entry that climbed to the scratch folder itself, which the tree of work does
        // not cover.
        EXPECT_FALSE(Paths::FileExists(dir + "/x"));
    }
}

// 7za lists tar entries with "Mode =" and names their link targets: the listing check refuses
// them before anything is extracted.
TEST_F(ArchiveTest, TarLinksAndSpecialEntriesAreRefusedByTheListing)
{
    // The odd entry follows a normal ok.txt. The hard link points at ok.txt inside the same
    // archive, so it must be refused for its type, not for where it leads.
    WriteText(At("make_tar.py"),
              "import sys, tarfile, io\n"
              "kind = sys.argv[2]\n"
              "t = tarfile.open(sys.argv[1], 'w')\n"
              "ok = tarfile.TarInfo('ok.txt'); ok.size = 2; t.addfile(ok, io.BytesIO(b'ok'))\n"
              "i = tarfile.TarInfo('entry')\n"
              "i.type = {'symlink': tarfile.SYMTYPE, 'hardlink': tarfile.LNKTYPE, 'fifo': tarfile.FIFOTYPE,\n"
              "          'device': tarfile.CHRTYPE}[kind]\n"
              "i.linkname = '/etc/passwd' if kind == 'symlink' else ('ok.txt' if kind == 'hardlink' else '')\n"
              "t.addfile(i)\n"
              "t.close()\n");
    for (const std::string kind : {"symlink", "hardlink", "fifo", "device"}) {
        SCOPED_TRACE(kind);
        const std::string archive = At(kind + ".tar");
        Os::ProcessRequest r;
        r.program = "/usr/bin/python3";
        r.args = {At("make_tar.py"), archive, kind};
        ASSERT_EQ(Os::RunProcess(r).exit_code, 0);
        ::testing::internal::CaptureStderr();
        EXPECT_FALSE(Io::Unzip(archive, At("target_" + kind)));
        // The second "entry" is the name the script gave the archive member.
        EXPECT_THAT(::testing::internal::GetCapturedStderr(), HasSubstr("unsafe entry entry"));
        EXPECT_FALSE(Paths::DirExists(At("target_" + kind)));
    }
}

// A bomb would fill the disk: an archive that declares more than 1 GiB unpacked is refused from
// its listing. The tar is sparse, so the test writes no gigabyte.
TEST_F(ArchiveTest, AnArchiveDeclaringMoreThanAGibibyteIsRefusedBeforeExtraction)
{
    // Writes real tar headers but seeks over the data, rounded up to 512-byte blocks: a size of 1
    // skips 512 bytes. The last 1024 bytes are the two zero blocks that end a tar.
    WriteText(At("make_bomb.py"), "import sys, tarfile\n"
                                  "sizes = [int(s) for s in sys.argv[2:]]\n"
                                  "with open(sys.argv[1], 'wb') as f:\n"
                                  "    for n, size in enumerate(sizes):\n"
                                  "        i = tarfile.TarInfo('part%d.bin' % n); i.size = size\n"
                                  "        f.write(i.tobuf(format=tarfile.USTAR_FORMAT))\n"
                                  "        f.seek(f.tell() + (size + 511) // 512 * 512)\n"
                                  "    f.truncate(f.tell() + 1024)\n");
    // One byte past the limit: 1073741824 + 1. The second case reaches the same total as 536870912
    // + 536870912 + 1, with no single entry over the limit, so the sizes must be summed.
    const std::string over = std::to_string((std::uint64_t{1} << 30) + 1);
    const std::string half = std::to_string(std::uint64_t{1} << 29);
    for (const std::vector<std::string>& sizes : {std::vector<std::string>{over}, {half, half, "1"}}) {
        const std::string archive = At("bomb.tar");
        Os::ProcessRequest r;
        r.program = "/usr/bin/python3";
        r.args = {At("make_bomb.py"), archive};
        r.args.insert(r.args.end(), sizes.begin(), sizes.end());
        ASSERT_EQ(Os::RunProcess(r).exit_code, 0);
        ::testing::internal::CaptureStderr();
        EXPECT_FALSE(Io::Unzip(archive, At("target")));
        EXPECT_THAT(::testing::internal::GetCapturedStderr(), HasSubstr("more than 1 GiB"));
        // Looks for the target's name anywhere in an entry's name, so a staging folder named after
        // the target counts as well.
        std::vector<Os::FolderEntry> entries;
        ASSERT_TRUE(Os::ListFolder(dir, entries));
        for (const auto& e : entries)
            EXPECT_EQ(e.name.find("target"), std::string::npos) << "nothing was staged: " << e.name;
        ::testing::internal::CaptureStderr();
        // In the second case part0.bin is just 512 MiB, yet it is refused too: the whole archive's
        // declared size decides, not the size of the requested entry.
        EXPECT_TRUE(Io::ExtractToTemp(archive, "part0.bin").empty());
        EXPECT_THAT(::testing::internal::GetCapturedStderr(), HasSubstr("more than 1 GiB"));
    }
}

// A stream names no entry and no size (a bzip2 file); a gzip stream states a size that can lie.
// Neither unpacks past the limit, and the target stays as it was.
TEST_F(ArchiveTest, StreamsWithoutSizesOrWithFalseOnesStopAtTheLimit)
{
    Os::ProcessRequest make;
    make.program = "/usr/bin/python3";
    // Bomb.bz2 holds 1 MiB of zeros. Liar.gz holds 256 MiB, but its last four bytes, where gzip
    // keeps the unpacked size, are replaced by 100.
    make.args = {"-c",
                 "import bz2,gzip,struct,sys\n"
                 "open(sys.argv[1],'wb').write(bz2.compress(bytes(1<<20)))\n"
                 "g=gzip.compress(bytes(256<<20),1)\n"
                 "open(sys.argv[2],'wb').write(g[:-4]+struct.pack('<I',100))\n",
                 At("Bomb.bz2"), At("Liar.gz")};
    ASSERT_EQ(Os::RunProcess(make).exit_code, 0);
    struct Row {
        const char* archive;
        const char* logged;
    };
    // The messages tell the two refusals apart. Bomb.bz2 holds exactly the 1048576 bytes allowed,
    // so size is not its reason. Liar.gz states 100 bytes, so the real output has to be measured
    // to stop it.
    for (const Row& row :
         {Row{"Bomb.bz2", "its listing names no entry."}, Row{"Liar.gz", "it unpacks to more than 1048576 bytes."}}) {
        SCOPED_TRACE(row.archive);
        const std::string target = At(std::string("out-") + row.archive);
        ::testing::internal::CaptureStderr();
        EXPECT_FALSE(Io::UnzipWithin(At(row.archive), target, 1 << 20));
        EXPECT_THAT(::testing::internal::GetCapturedStderr(), HasSubstr(row.logged));
        EXPECT_FALSE(Paths::DirExists(target));
    }
    ::testing::internal::CaptureStderr();
    // The same file is refused without an explicit limit. The log is captured just to keep it out
    // of the test output.
    EXPECT_FALSE(Io::Unzip(At("Bomb.bz2"), At("out")));
    ::testing::internal::GetCapturedStderr();
    EXPECT_FALSE(Paths::DirExists(At("out")));
    std::vector<Os::FolderEntry> entries;
    ASSERT_TRUE(Os::ListFolder(dir, entries));
    for (const auto& e : entries)
        EXPECT_NE(e.name[0], '.') << "no staging folder is left: " << e.name;
}

TEST_F(ArchiveTest, LinksAndSpecialFilesFoundAfterExtractionAreRefusedToo)
{
    // A stand-in 7za whose listing is clean but whose extraction leaves something else behind.
    WriteText(At("outside"), "keep");
    // The commands run inside the script below, where $out is the folder to extract to. The hard
    // link leads to a file of the test's own, so its link count and content can be checked
    // afterwards.
    const std::pair<const char*, std::string> cases[] = {
        {"symlink", "ln -s /etc/passwd \"$out/a.txt\""},
        {"hard link", "ln \"" + At("outside") + "\" \"$out/a.txt\""},
        {"fifo", "mkfifo \"$out/a.txt\""},
    };
    ASSERT_TRUE(Paths::DirCreate(At("bin")));
    // No program is created at this path; its folder is what matters, since 7za is looked for
    // there first.
    Os::SetProgramPath(At("bin/Tolvane"));
    WriteText(At("a.zip"), "not really");
    for (const auto& [name, make] : cases) {
        SCOPED_TRACE(name);
        // "l" prints a listing with one ordinary file. "x" takes its third argument and cuts the
        // first two characters, so "-o/some/folder" gives "/some/folder". The script therefore
        // depends on Unzip passing the output switch third.
        WriteText(At("bin/7za"), "#!/bin/sh\n"
                                 "case \"$1\" in\n"
                                 "  l) printf -- '----------\\nPath = a.txt\\nSize = 4\\nAttributes = A_ -rw-r--r--\\n' ;;\n"
                                 "  x) out=$(echo \"$3\" | cut -c3-); " +
                                     make +
                                     " ;;\n"
                                     "esac\n");
        ASSERT_EQ(::chmod(At("bin/7za").c_str(), 0755), 0);
        ::testing::internal::CaptureStderr();
        EXPECT_FALSE(Io::Unzip(At("a.zip"), At("target")));
        EXPECT_THAT(::testing::internal::GetCapturedStderr(), HasSubstr("links or special files"));
        EXPECT_FALSE(Paths::DirExists(At("target")));
        // Tree lists names of whatever kind, so this also notices a target that is not a folder.
        EXPECT_EQ(Tree(dir).count("target"), 0u);
    }
    // A hard link left in a staging folder would keep the count at 2.
    EXPECT_EQ(Os::LinkCount(At("outside")), 1u) << "the staging folder is gone with its hard link";
    EXPECT_EQ(ReadText(At("outside")), "keep");
}

TEST_F(ArchiveTest, HostileArchiveNamesRunNothingElse)
{
    MakeProject(At("proj"));
    const std::string cwd = Paths::GetCurrentFolder();
    // A command hidden in a name would create its file in the current folder, so the test moves
    // into the scratch folder, where the files are looked for at the end.
    ASSERT_EQ(::chdir(dir.c_str()), 0);
    // The first name holds quotes and two forms of shell command substitution. To 7za, "-o" starts
    // the output switch and "@" a list file, which matters wherever a file name is passed without
    // its folder.
    for (const std::string name : {"a \"q\" $(touch pwned); `touch pwned2` b.do1zip", "-ox.do1zip", "@list.do1zip"}) {
        SCOPED_TRACE(name);
        const std::string archive = At(name);
        ASSERT_TRUE(Io::Zip(archive, At("proj")));
        EXPECT_TRUE(Paths::FileExists(archive));
        // The result is the index of the matching extension: the project has no .do1asm but has
        // game.do1rom, hence 1.
        EXPECT_EQ(Io::FindInArchive(archive, {".do1asm", ".do1rom"}), 1);
        const std::string extracted = Io::ExtractToTemp(archive, "game.do1rom");
        EXPECT_EQ(ReadText(extracted), "[PROJECT]\nversion=971\n");
        // The name's length keeps the folders apart, 10 for "-ox.do1zip" and 12 for
        // "@list.do1zip". A new name of equal length would meet a full folder, which Unzip
        // refuses.
        const std::string out = At("out " + std::to_string(name.size()));
        EXPECT_TRUE(Io::Unzip(archive, out));
        EXPECT_EQ(Tree(out), Tree(At("proj")));
    }
    ASSERT_EQ(::chdir(cwd.c_str()), 0);
    for (const char* planted : {"pwned", "pwned2", "x", "list"}) {
        EXPECT_FALSE(Paths::FileExists(At(planted))) << planted;
        EXPECT_FALSE(Paths::FileExists(Paths::Combine({cwd, planted}))) << planted;
    }
}

// Names beside the archive that a zip could be expected to use belong to whoever made them.
TEST_F(ArchiveTest, ZipNeverTouchesAFileBesideTheArchive)
{
    MakeProject(At("proj"));
    WriteText(At("other.txt"), "someone else's file");
    WriteText(At("mine.do1zip.tmp"), "the user's own file");
    // The hard link shares its data with other.txt, so writing through the .tmp name would change
    // that file as well.
    ASSERT_EQ(::link(At("other.txt").c_str(), At("linked.do1zip.tmp").c_str()), 0);
    for (const char* name : {"mine.do1zip", "linked.do1zip"}) {
        ASSERT_TRUE(Io::Zip(At(name), At("proj"))) << name;
        // Index 0 means the extension was found; no match would be -1.
        EXPECT_EQ(Io::FindInArchive(At(name), {".do1rom"}), 0) << name;
    }
    EXPECT_EQ(ReadText(At("mine.do1zip.tmp")), "the user's own file");
    EXPECT_EQ(ReadText(At("other.txt")), "someone else's file");
    EXPECT_EQ(ReadText(At("linked.do1zip.tmp")), "someone else's file");
    std::vector<Os::FolderEntry> entries;
    ASSERT_TRUE(Os::ListFolder(dir, entries));
    for (const auto& e : entries)
        EXPECT_NE(e.name[0], '.') << "no work folder is left: " << e.name;
}

TEST_F(ArchiveTest, FailedZipKeepsTheOldArchive)
{
    MakeProject(At("proj"));
    ASSERT_TRUE(Io::Zip(At("keep.do1zip"), At("proj")));
    const std::string before = ReadText(At("keep.do1zip"));

    // A 7za that writes half an archive and fails.
    ASSERT_TRUE(Paths::DirCreate(At("bin")));
    // The loop drops arguments up to and including "--", which leaves the archive path as $1. The
    // script then writes a partial file there and fails with code 2, so Zip must not hand it the
    // old archive's own path.
    WriteText(At("bin/7za"), "#!/bin/sh\nfor a; do last=$a; shift; [ \"$a\" = -- ] && break; done\n"
                             "printf partial > \"$1\"\nexit 2\n");
    ASSERT_EQ(::chmod(At("bin/7za").c_str(), 0755), 0);
    Os::SetProgramPath(At("bin/Tolvane"));
    // Confirms that the script is the 7za in use, so the failure below comes from it and not from
    // an installed one.
    EXPECT_EQ(Io::Find7za(), At("bin/7za"));
    EXPECT_FALSE(Io::Zip(At("keep.do1zip"), At("proj")));
    // Checked before the Unzip below, because the script writes to whatever path follows "--" for
    // that command too.
    EXPECT_EQ(ReadText(At("keep.do1zip")), before);
    EXPECT_FALSE(Paths::FileExists(At("keep.do1zip.tmp")));

    // A failing unpack leaves no folder either.
    EXPECT_FALSE(Io::Unzip(At("keep.do1zip"), At("never")));
    EXPECT_FALSE(Paths::DirExists(At("never")));
}

TEST_F(ArchiveTest, UnzipIntoANonEmptyFolderRunsNothing)
{
    ASSERT_TRUE(Paths::DirCreate(At("bin")));
    // Leaves a file named ran beside the script on any start, even for a listing, so its absence
    // at the end shows that 7za was not run.
    WriteText(At("bin/7za"), "#!/bin/sh\ntouch \"$(dirname \"$0\")/ran\"\n");
    ASSERT_EQ(::chmod(At("bin/7za").c_str(), 0755), 0);
    Os::SetProgramPath(At("bin/Tolvane"));
    ASSERT_TRUE(Paths::DirCreate(At("full")));
    WriteText(At("full/one"), "1");
    ::testing::internal::CaptureStderr();
    // any.zip does not exist; the message expected next shows that the target folder is checked
    // before the archive.
    EXPECT_FALSE(Io::Unzip(At("any.zip"), At("full")));
    EXPECT_THAT(::testing::internal::GetCapturedStderr(),
                HasSubstr("Io::Unzip - ERROR! Can't unzip into a non-empty directory."));
    EXPECT_FALSE(Paths::FileExists(At("bin/ran")));
}

TEST_F(ArchiveTest, FindInArchiveLooksAtEntriesOnly)
{
    ASSERT_TRUE(Paths::DirCreate(At("rom")));
    WriteText(At("rom/game.do1rom"), "");
    ASSERT_TRUE(Paths::DirCreate(At("upper")));
    WriteText(At("upper/GAME.DO1ROM"), "");
    ASSERT_TRUE(Paths::DirCreate(At("other")));
    WriteText(At("other/readme.txt"), "");
    ASSERT_TRUE(Paths::DirCreate(At("named.do1asm.dir")));
    // Two near misses in one archive: a folder whose name ends in the extension, and a file with
    // .do1rom in the middle of its name.
    ASSERT_TRUE(Paths::DirCreate(At("stale/in.do1asm")));
    WriteText(At("stale/x.do1rom.bak"), "");
    WriteText(At("stale/in.do1asm/readme.txt"), "");
    ASSERT_TRUE(Io::Zip(At("rom.zip"), At("rom")));
    ASSERT_TRUE(Io::Zip(At("upper.zip"), At("upper")));
    ASSERT_TRUE(Io::Zip(At("stale.zip"), At("stale")));
    // Here the extensions appear just in the archive's own path, which 7za prints in its listing,
    // so searching the whole listing text would match wrongly.
    ASSERT_TRUE(Io::Zip(At("named.do1asm.dir/proj.do1rom.zip"), At("other")));

    EXPECT_EQ(Io::FindInArchive(At("rom.zip"), {".DO1ASM", ".do1rom"}), 1);
    EXPECT_EQ(Io::FindInArchive(At("upper.zip"), {".do1asm", ".do1rom"}), 1) << "names compare in any case";
    EXPECT_EQ(Io::FindInArchive(At("stale.zip"), {".do1asm", ".do1rom"}), -1)
        << "a name holding the extension, and a folder named with it, are no project file";
    EXPECT_EQ(Io::FindInArchive(At("named.do1asm.dir/proj.do1rom.zip"), {".do1asm", ".do1rom"}), -1);
    // A missing archive gives the same -1 as one without a match.
    EXPECT_EQ(Io::FindInArchive(At("missing.zip"), {".do1rom"}), -1);
}

TEST_F(ArchiveTest, ExtractFileNeverPromptsAndTakesNamesLiterally)
{
    ASSERT_TRUE(Paths::DirCreate(At("src/sub")));
    WriteText(At("src/a.txt"), "A");
    WriteText(At("src/b.txt"), "B");
    WriteText(At("src/sub/c.txt"), "C");
    ASSERT_TRUE(Io::Zip(At("x.zip"), At("src")));
    ASSERT_TRUE(Paths::DirCreate(At("out")));
    // An older a.txt is already in place, where 7za would by default ask before overwriting. The
    // new content must replace it without a question.
    WriteText(At("out/a.txt"), "stale");

    EXPECT_EQ(Io::ExtractFile(At("x.zip"), At("out"), "a.txt"), At("out/a.txt"));
    EXPECT_EQ(ReadText(At("out/a.txt")), "A");
    // As a wildcard this would match a.txt and b.txt. b.txt is the one to check, since a.txt is
    // already there from the call above.
    EXPECT_EQ(Io::ExtractFile(At("x.zip"), At("out"), "*.txt"), "");
    EXPECT_FALSE(Paths::FileExists(At("out/b.txt"))) << "a name is not a wildcard";
    // The entry exists in the archive, but a name with a folder part gives an empty result, as a
    // missing one does.
    EXPECT_EQ(Io::ExtractFile(At("x.zip"), At("out"), "sub/c.txt"), "");
    EXPECT_EQ(Io::ExtractFile(At("x.zip"), At("out"), "missing.txt"), "");
    EXPECT_EQ(ReadText(Io::ExtractToTemp(At("x.zip"), "b.txt")), "B");
}

} // namespace
