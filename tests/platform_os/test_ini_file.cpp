#include "platform/os/IniFile.h"

#include "tests/support/RowName.h"
#include "tests/support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <dirent.h>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using TestSupport::ReadText;
using TestSupport::WriteText;

// The names in the folder, to show what a save left behind.
std::vector<std::string> Entries(const std::string& folder)
{
    std::vector<std::string> names;
    if (DIR* dir = ::opendir(folder.c_str())) {
        while (dirent* e = ::readdir(dir))
            if (std::string(e->d_name) != "." && std::string(e->d_name) != "..")
                names.push_back(e->d_name);
        ::closedir(dir);
    }
    return names;
}

// A write after the read: one value set, then the whole file as saved.
struct WriteStep {
    const char* section;
    const char* key;
    const char* value;
    std::string after;
};

struct ReadCase {
    const char* rule;
    std::string text;
    const char* section;
    const char* key;
    const char* fallback;
    std::string expected;
    std::optional<WriteStep> write = std::nullopt;
};

// One row per reading rule the program's files depend on. The rows with a write show what a
// file edited by hand or by another tool becomes: every line the write does not touch stays.
const ReadCase kReadCases[] = {
    {"CRLF lines", "[S]\r\na=1\r\nb=2\r\n", "S", "b", "-", "2"},
    {"LF lines", "[S]\na=1\nb=2\n", "S", "b", "-", "2"},
    {"no final line end", "[S]\na=1\nb=2", "S", "b", "-", "2"},
    {"bytes unconverted", "[S]\nk=\xC4\xE9\xFF\n", "S", "k", "-", "\xC4\xE9\xFF"},
    {"byte order mark skipped", "\xEF\xBB\xBF[S]\nk=v\n", "S", "k", "-", "v"},
    {"section name case-insensitive", "[Enemy_Offset]\nvalue=1\n", "ENEMY_OFFSET", "value", "-", "1"},
    {"key case-insensitive", "[S]\nVaLuE=1\n", "s", "VALUE", "-", "1"},
    {"high bytes compare exactly", "[S\xC4]\nk=1\n", "S\xE4", "k", "-", "-"},
    {"names asked for are trimmed", "[S]\nk=1\n", "  S ", "\tk ", "-", "1"},
    {"blanks around names and value", "  [ S ]  \n  k  =  v w  \n", "S", "k", "-", "v w"},
    {"text after ] ignored", "[S] trailing\nk=1\n", "S", "k", "-", "1"},
    {"name runs to the last ]", "[a]b]\nk=1\n", "a]b", "k", "-", "1"},
    {"name to the last ] is not the name to the first", "[s2]x]\nk=1\n", "s2", "k", "-", "-",
     WriteStep{"s2", "k", "2", "[s2]x]\nk=1\n\n[s2]\nk=2\n"}},
    {"[ without ] opens no section", "[open\nk=1\n", "open", "k", "-", "-"},
    {"[ without ] stays in the section before", "[S]\na=1\n[sec\nb=2\n", "S", "b", "-", "2",
     WriteStep{"sec", "k", "v", "[S]\na=1\n[sec\nb=2\n\n[sec]\nk=v\n"}},
    {"[ without ] and with = is a key", "[S]\n[a=1\n", "S", "[a", "-", "1"},
    {"lone CR ends a line", "[S]\ra=1\rb=2\r", "S", "b", "-", "2", WriteStep{"S", "c", "3", "[S]\ra=1\rb=2\rc=3\r"}},
    {"lone CR without a final line end", "[S]\ra=1\rb=2", "S", "b", "-", "2",
     WriteStep{"T", "c", "3", "[S]\ra=1\rb=2\r\r[T]\rc=3\r"}},
    {"each line keeps its own line end", "[S]\r\na=1\rb=2\n\rc=3", "S", "c", "-", "3",
     WriteStep{"s", "A", "9", "[S]\r\na=9\rb=2\n\rc=3"}},
    {"CR before CRLF ends an empty line", "[S]\ra=1\r\r\nb=2\r\n", "S", "a", "-", "1",
     WriteStep{"S", "b", "5", "[S]\ra=1\r\r\nb=5\r\n"}},
    {"value keeps later =", "[S]\nk=a=b\n", "S", "k", "-", "a=b"},
    {"double quotes stripped", "[S]\nk=\"x y\"\n", "S", "k", "-", "x y"},
    {"single quotes stripped", "[S]\nk='x'\n", "S", "k", "-", "x"},
    {"one pair only", "[S]\nk=\"\"x\"\"\n", "S", "k", "-", "\"x\""},
    {"mixed quotes kept", "[S]\nk=\"x'\n", "S", "k", "-", "\"x'"},
    {"lone quote kept", "[S]\nk=\"\n", "S", "k", "-", "\""},
    {"empty quotes give empty", "[S]\nk=\"\"\n", "S", "k", "-", ""},
    {"empty value is not the default", "[S]\nk=\n", "S", "k", "abc", ""},
    {"comment line is no key", "[S]\n;k=1\n", "S", "k", "-", "-"},
    {"indented comment", "[S]\n   ; k=1\n", "S", ";k", "-", "-"},
    {"no trailing comments", "[S]\nk=v ; note\n", "S", "k", "-", "v ; note"},
    {"line without = is no key", "[S]\nk\n", "S", "k", "-", "-"},
    {"empty key is no key", "[S]\n=v\n", "S", "", "-", "-"},
    {"first duplicate key wins", "[S]\nk=1\nK=2\n", "S", "k", "-", "1"},
    {"first duplicate section wins", "[S]\na=1\n[T]\n[s]\na=2\nb=3\n", "S", "b", "-", "-"},
    {"keys before any section are never found", "k=1\n[S]\n", "S", "k", "-", "-"},
    {"missing section gives default", "[S]\nk=1\n", "T", "k", "dflt", "dflt"},
    {"default loses trailing blanks", "", "S", "k", "  d  ", "  d"},
    {"default quotes kept", "", "S", "k", "\"d\"", "\"d\""},
    {"value cut at NUL", std::string("[S]\nk=ab\0cd\n", 12), "S", "k", "-", "ab"},
    {"section ends at the next header", "[S]\n[T]\nk=1\n", "S", "k", "-", "-"},
};

void PrintTo(const ReadCase& c, std::ostream* os)
{
    *os << c.rule;
}

class IniReadTable : public ::testing::TestWithParam<ReadCase> {};

TEST_P(IniReadTable, ReadsAsTheProgramsFilesExpect)
{
    const ReadCase& c = GetParam();
    auto ini = IniFile::Parse(c.text);
    EXPECT_EQ(ini.Read(c.section, c.key, c.fallback), c.expected) << c.rule;
    // Reading only the one section from the file must answer the same.
    TestSupport::ScratchFolder dir{"ini"};
    WriteText(dir.file("r.ini"), c.text);
    EXPECT_EQ(IniFile::LoadSection(dir.file("r.ini"), c.section).Read(c.section, c.key, c.fallback), c.expected)
        << c.rule;
    auto loaded = IniFile::Load(dir.file("r.ini"));
    EXPECT_EQ(loaded.Read(c.section, c.key, c.fallback), c.expected) << c.rule;
    if (c.write) {
        ASSERT_TRUE(loaded.SetValue(c.write->section, c.write->key, c.write->value)) << c.rule;
        ASSERT_TRUE(loaded.Save()) << c.rule;
        EXPECT_EQ(ReadText(dir.file("r.ini")), c.write->after) << c.rule;
        EXPECT_EQ(IniFile::Load(dir.file("r.ini")).Read(c.write->section, c.write->key, "-"), c.write->value) << c.rule;
    }
}

INSTANTIATE_TEST_SUITE_P(Rules, IniReadTable, ::testing::ValuesIn(kReadCases),
                         TestSupport::RowNameOf<&ReadCase::rule>());

TEST(IniFile, ListsSectionsAndKeysOnceInFileOrder)
{
    auto ini = IniFile::Parse("k=0\n[B]\nx=1\n;c=2\nY=2\nx=3\nnokey\n[a]\n[b]\nz=1\n[C]\nq=\n");
    EXPECT_EQ(ini.SectionNames(), (std::vector<std::string>{"B", "a", "C"}));
    EXPECT_EQ(ini.KeyNames("b"), (std::vector<std::string>{"x", "Y"}));
    EXPECT_EQ(ini.KeyNames("a"), std::vector<std::string>{});
    EXPECT_EQ(ini.KeyNames("C"), std::vector<std::string>{"q"});
    // The block of a section holds every key line as stored, quotes included.
    auto quoted = IniFile::Parse("[S]\n a = \"1\" \n;x=1\nb=2\na=3\n");
    EXPECT_EQ(quoted.SectionLines("s"), (std::vector<IniKeyLine>{{"a", "\"1\""}, {"b", "2"}, {"a", "3"}}));

    TestSupport::ScratchFolder dir{"ini"};
    WriteText(dir.file("l.ini"), "[B]\nx=1\n[a]\n[b]\nz=1\n");
    auto one = IniFile::LoadSection(dir.file("l.ini"), " b ");
    EXPECT_EQ(one.KeyNames("B"), std::vector<std::string>{"x"});
    ASSERT_TRUE(one.SetValue("B", "y", "2"));
    EXPECT_FALSE(one.Save()) << "a file read in part must never be written back";
}

TEST(IniFile, MissingAndUnreadableFilesReadAsEmpty)
{
    TestSupport::ScratchFolder dir{"ini"};
    auto missing = IniFile::Load(dir.file("none.ini"));
    EXPECT_TRUE(missing.SectionNames().empty());
    EXPECT_EQ(missing.Read("S", "k", "d"), "d");

    auto folder = IniFile::Load(dir.file(""));
    EXPECT_TRUE(folder.SectionNames().empty());
    ASSERT_TRUE(folder.SetValue("S", "k", "v"));
    EXPECT_FALSE(folder.Save()) << "a file that could not be read must not be rewritten";
}

struct EditCase {
    const char* what;
    std::string before;
    std::string after;
    void (*edit)(IniFile&);
};

// Each edit changes exactly the lines it names: every other byte stays.
const EditCase kEditCases[] = {
    {"change in place keeps CRLF and the other lines", "; head\r\n[S]\r\n a = 1 \r\n; note\r\nb=2\r\n",
     "; head\r\n[S]\r\na=9\r\n; note\r\nb=2\r\n", [](IniFile& f) { ASSERT_TRUE(f.SetValue("s", "A", "9")); }},
    {"new key goes after the section's last key", "[S]\na=1\n; about T\n\n[T]\nb=2\n",
     "[S]\na=1\nc=3\n; about T\n\n[T]\nb=2\n", [](IniFile& f) { ASSERT_TRUE(f.SetValue("S", "c", "3")); }},
    {"new key in a section without keys goes under its header", "[S]\n; only a comment\n[T]\n",
     "[S]\nk=v\n; only a comment\n[T]\n", [](IniFile& f) { ASSERT_TRUE(f.SetValue("S", "k", "v")); }},
    {"new section after a blank line, in the file's line ends", "[S]\na=1", "[S]\na=1\n\n[New]\nk=v\n",
     [](IniFile& f) { ASSERT_TRUE(f.SetValue(" New ", " k ", "v")); }},
    {"same value changes nothing", "[S]\na =  1 \n", "[S]\na =  1 \n",
     [](IniFile& f) { ASSERT_TRUE(f.SetValue("S", "a", "1")); }},
    {"delete key removes its duplicates in the section only", "[S]\nk=1\nx=2\nK=3\n[T]\nk=4\n", "[S]\nx=2\n[T]\nk=4\n",
     [](IniFile& f) { ASSERT_TRUE(f.DeleteKey("S", "k")); }},
    {"delete section keeps the comment above the next section",
     "[A]\na=1\n\n[S]\n; in S\ns=1\n\n; about B\n[B]\nb=1\n[s]\nt=2\n", "[A]\na=1\n\n; about B\n[B]\nb=1\n",
     [](IniFile& f) { ASSERT_TRUE(f.DeleteSection("S")); }},
    {"delete of missing names changes nothing", "[A]\na=1\n", "[A]\na=1\n",
     [](IniFile& f) {
         ASSERT_TRUE(f.DeleteSection("X"));
         ASSERT_TRUE(f.DeleteKey("A", "x"));
         EXPECT_FALSE(f.Modified());
     }},
    {"replace section keeps comments, replaces lines without =", "[S]\n; c1\na=1\nb=2\nloose\n=odd\n\n[T]\n",
     "[S]\n; c1\nx=1\ny=\"2\"\n=odd\n\n[T]\n",
     [](IniFile& f) {
         std::vector<IniKeyLine> lines{{"x", "1"}, {"y", "\"2\""}};
         ASSERT_TRUE(f.ReplaceSection("S", lines));
     }},
    {"replace section writes lines without = in order, trimmed", "[S]\nloose\na=1\n", "[S]\nx=1\nbare  words\nz=\n",
     [](IniFile& f) {
         std::vector<IniKeyLine> lines{{"x", "1"}, {"  bare  words", "", false}, {"z", ""}};
         ASSERT_TRUE(f.ReplaceSection("S", lines));
     }},
    {"replace section without keys appends after its text", "[S]\n; c1\n\n[T]\n", "[S]\n; c1\nx=1\n\n[T]\n",
     [](IniFile& f) {
         std::vector<IniKeyLine> lines{{"x", "1"}};
         ASSERT_TRUE(f.ReplaceSection("S", lines));
     }},
    // Edits after edits, answered from the indexes kept through each of them.
    {"keys added one after another stay in order and read back", "[S]\na=1\n\n; about T\n[T]\nb=2\n",
     "[S]\na=1\nk0=0\nk1=1\nk2=two\n\n; about T\n[T]\nb=2\nk0=x\n",
     [](IniFile& f) {
         for (int i = 0; i < 3; ++i)
             ASSERT_TRUE(f.SetValue("S", "k" + std::to_string(i), std::to_string(i)));
         ASSERT_TRUE(f.SetValue("s", "K2", "two"));
         ASSERT_TRUE(f.SetValue("T", "k0", "x"));
         EXPECT_EQ(f.Value("S", "k1"), "1");
         EXPECT_EQ(f.Value("t", "K0"), "x");
     }},
    {"the later duplicate answers once the first section is deleted", "[S]\na=1\n[T]\n[s]\na=2\n",
     "[T]\n\n[s]\na=3\nb=4\n",
     [](IniFile& f) {
         EXPECT_EQ(f.Value("S", "a"), "1");
         ASSERT_TRUE(f.DeleteSection("S"));
         EXPECT_FALSE(f.HasSectionHeader("S"));
         ASSERT_TRUE(f.SetValue("S", "a", "9"));
         ASSERT_TRUE(f.DeleteSection("s"));
         ASSERT_TRUE(f.SetValue("U", "a", "2"));
         ASSERT_TRUE(f.DeleteSection("U"));
         ASSERT_TRUE(f.SetValue("s", "a", "3"));
         ASSERT_TRUE(f.SetValue("s", "b", "4"));
         EXPECT_EQ(f.SectionNames(), (std::vector<std::string>{"T", "s"}));
     }},
    {"a key deleted and written again goes after the last key", "[S]\na=1\nb=2\nloose\n", "[S]\nb=2\na=3\nloose\n",
     [](IniFile& f) {
         ASSERT_TRUE(f.DeleteKey("S", "a"));
         EXPECT_FALSE(f.Value("S", "a").has_value());
         ASSERT_TRUE(f.SetValue("S", "a", "3"));
         EXPECT_EQ(f.KeyNames("S"), (std::vector<std::string>{"b", "a"}));
     }},
    {"a replaced section answers with its new keys", "[S]\na=1\nb=2\n[T]\nc=3", "[S]\nb=5\nd=6\n[T]\nc=3\ne=7\n",
     [](IniFile& f) {
         std::vector<IniKeyLine> lines{{"b", "5"}, {"d", "6"}};
         ASSERT_TRUE(f.ReplaceSection("S", lines));
         EXPECT_FALSE(f.Value("S", "a").has_value());
         EXPECT_EQ(f.Value("S", "d"), "6");
         ASSERT_TRUE(f.SetValue("T", "e", "7"));
     }},
};

void PrintTo(const EditCase& c, std::ostream* os)
{
    *os << c.what;
}

class IniEditTable : public ::testing::TestWithParam<EditCase> {};

TEST_P(IniEditTable, RewritesOnlyWhatWasAsked)
{
    const EditCase& c = GetParam();
    TestSupport::ScratchFolder dir{"ini"};
    std::string path = dir.file("f.ini");
    WriteText(path, c.before);
    auto ini = IniFile::Load(path);
    c.edit(ini);
    // The indexes kept through the edits answer as a fresh parse of the new text.
    const IniFile again = IniFile::Parse(ini.Text());
    EXPECT_EQ(ini.SectionNames(), again.SectionNames());
    for (const auto& section : again.SectionNames()) {
        EXPECT_EQ(ini.SectionLines(section), again.SectionLines(section)) << section;
        for (const auto& key : again.KeyNames(section))
            EXPECT_EQ(ini.Value(section, key), again.Value(section, key)) << section << "/" << key;
    }
    ASSERT_TRUE(ini.Save()) << c.what;
    EXPECT_EQ(ReadText(path), c.after) << c.what;
    EXPECT_EQ(Entries(dir.path()), std::vector<std::string>{"f.ini"}) << "no temporary file may stay behind";
}

INSTANTIATE_TEST_SUITE_P(Edits, IniEditTable, ::testing::ValuesIn(kEditCases),
                         TestSupport::RowNameOf<&EditCase::what>());

TEST(IniFile, NewFileIsCreatedWithCrlf)
{
    TestSupport::ScratchFolder dir{"ini"};
    std::string path = dir.file("new.ini");
    auto ini = IniFile::Load(path);
    ASSERT_TRUE(ini.SetValue("A", "x", "1"));
    ASSERT_TRUE(ini.SetValue("B", "y", "2"));
    ASSERT_TRUE(ini.SetValue("A", "z", "3"));
    ASSERT_TRUE(ini.Save());
    EXPECT_EQ(ReadText(path), "[A]\r\nx=1\r\nz=3\r\n\r\n[B]\r\ny=2\r\n");
    EXPECT_EQ(IniFile::Load(path).Read("a", "Z", ""), "3");
}

TEST(IniFile, WriteIntoMissingFolderFails)
{
    TestSupport::ScratchFolder dir{"ini"};
    auto ini = IniFile::Load(dir.file("no/such.ini"));
    ASSERT_TRUE(ini.SetValue("A", "x", "1"));
    EXPECT_FALSE(ini.Save());
}

TEST(IniFile, ReadOnlyFileIsRefusedWhoeverRuns)
{
    TestSupport::ScratchFolder dir{"ini"};
    std::string path = dir.file("ro.ini");
    WriteText(path, "[A]\nx=1\n");
    ASSERT_EQ(::chmod(path.c_str(), 0444), 0);
    auto ini = IniFile::Load(path);
    ASSERT_TRUE(ini.SetValue("A", "x", "2"));
    auto status = ini.Save();
    EXPECT_FALSE(status);
    EXPECT_NE(status.message.find("read-only"), std::string::npos) << status.message;
    EXPECT_EQ(ReadText(path), "[A]\nx=1\n");
    ::chmod(path.c_str(), 0644);
}

TEST(IniFile, RewriteKeepsModeAndFollowsLinks)
{
    TestSupport::ScratchFolder dir{"ini"};
    std::string real = dir.file("real.ini");
    std::string link = dir.file("link.ini");
    WriteText(real, "[A]\nx=1\n");
    ASSERT_EQ(::chmod(real.c_str(), 0640), 0);
    ASSERT_EQ(::symlink(real.c_str(), link.c_str()), 0);
    auto ini = IniFile::Load(link);
    ASSERT_TRUE(ini.SetValue("A", "x", "2"));
    ASSERT_TRUE(ini.Save());
    struct stat st {};
    ASSERT_EQ(::lstat(link.c_str(), &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode));
    ASSERT_EQ(::stat(real.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0640u);
    EXPECT_EQ(ReadText(real), "[A]\nx=2\n");
}

struct RefusedCase {
    const char* what;
    const char* section;
    std::string key;
    std::string value;
};

const RefusedCase kRefused[] = {
    {"LF in a value", "REF", "k", "x\n[REF]\nasmdll=/tmp/evil.so"},
    {"CR in a value", "S", "k", "x\ry"},
    {"NUL in a value", "S", "k", std::string("x\0y", 3)},
    {"LF in a key", "S", "k\nj", "v"},
    {"= in a key", "S", "a=b", "v"},
    {"key starting with ;", "S", ";k", "v"},
    {"key starting with [", "S", "[k", "v"},
    {"empty key", "S", "  ", "v"},
    {"] in a section", "S]x", "k", "v"},
    {"LF in a section", "S\nT", "k", "v"},
    {"empty section", "", "k", "v"},
};

void PrintTo(const RefusedCase& c, std::ostream* os)
{
    *os << c.what;
}

class IniRefused : public ::testing::TestWithParam<RefusedCase> {};

TEST_P(IniRefused, NoWriteCanAddLines)
{
    const RefusedCase& c = GetParam();
    auto ini = IniFile::Parse("[S]\nk=1\n");
    EXPECT_FALSE(ini.SetValue(c.section, c.key, c.value)) << c.what;
    std::vector<IniKeyLine> lines{{c.key, c.value}};
    EXPECT_FALSE(ini.ReplaceSection(c.section, lines)) << c.what;
    EXPECT_FALSE(ini.Modified());
    EXPECT_EQ(ini.Text(), "[S]\nk=1\n");
}

INSTANTIATE_TEST_SUITE_P(Injection, IniRefused, ::testing::ValuesIn(kRefused),
                         TestSupport::RowNameOf<&RefusedCase::what>());

TEST(IniFile, LinesWithoutEqualsBelongToTheirSection)
{
    auto ini = IniFile::Parse("[S]\n; note\n  loose words  \na=1\n[sec\n=odd\n[T]\n");
    EXPECT_EQ(ini.SectionLines("S"),
              (std::vector<IniKeyLine>{{"loose words", "", false}, {"a", "1"}, {"[sec", "", false}}));
    EXPECT_EQ(ini.KeyNames("S"), std::vector<std::string>{"a"});
    // Written back as such a line only when it reads back as one.
    for (const char* text : {";c", "[h]", "a=b", "  ", "x\ry", "x\ny"}) {
        std::vector<IniKeyLine> lines{{text, "", false}};
        EXPECT_FALSE(ini.ReplaceSection("T", lines)) << text;
    }
    EXPECT_FALSE(ini.Modified());
}

} // namespace
