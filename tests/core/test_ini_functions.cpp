/*
 * Pins down the Ini functions by running them on small files in a scratch folder and comparing the
 * returned value or the whole file, byte for byte. Section and key names match without regard to
 * case. The calls name their file by path, so the file is the state that passes from one call to
 * the next, and the order of calls inside a test matters. A refused write returns false, and
 * several tests then read the file again to show that nothing was half written.
 */
#include "core/ini_functions.h"

#include "tests/support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sys/stat.h>

namespace {

using ::testing::internal::CaptureStderr;
using ::testing::internal::GetCapturedStderr;
using Strings = std::vector<std::string>;

class IniFunctions : public ::testing::Test {
protected:
    // Only builds a path and creates nothing, which the tests for missing files rely on; Make is
    // the one that writes the file.
    std::string File(const std::string& name) const { return scratch_.file(name); }
    std::string Make(const std::string& name, const std::string& text) const
    {
        std::string path = File(name);
        TestSupport::WriteText(path, text);
        return path;
    }
    static std::string Get(const std::string& path) { return TestSupport::ReadText(path); }

    TestSupport::ScratchFolder scratch_{"inifn"};
    // Must stay below scratch_, which has to be constructed before its path can be read.
    const std::string dir_ = scratch_.path();
};

TEST_F(IniFunctions, EmptyValueIsPresentForReadsButNotForExistence)
{
    auto f = Make("a.ini", "[S]\nempty=\nfull=x\n[Bare]\n");
    EXPECT_EQ(Ini::ReadString(f, "S", "empty", "abc"), "");
    EXPECT_EQ(Ini::ReadString(f, "S", "missing", "abc"), "abc");
    EXPECT_EQ(Ini::ReadLongString(f, "S", "full", "abc"), "x");
    // Existence asks for a non-empty value, so a key can be read as present, giving "" instead of
    // the default, and still not exist here.
    EXPECT_FALSE(Ini::KeyExists(f, "S", "empty"));
    EXPECT_TRUE(Ini::KeyExists(f, "s", "FULL"));
    EXPECT_TRUE(Ini::SectionExists(f, "S"));
    // A header without key lines is listed, but the section holds no line.
    EXPECT_FALSE(Ini::SectionExists(f, "Bare"));
    EXPECT_EQ(Ini::GetSectionNames(f), (Strings{"S", "Bare"}));
    EXPECT_EQ(Ini::GetSectionKeys(f, "S"), (Strings{"empty", "full"}));
    // Values come in the same order as the keys above, and the empty one keeps its place, so the
    // two lists can be paired by index.
    EXPECT_EQ(Ini::GetSectionValues(f, "S"), (Strings{"", "x"}));
}

TEST_F(IniFunctions, MissingFileReadsAsEmptyEverywhere)
{
    auto f = File("none.ini");
    EXPECT_EQ(Ini::ReadString(f, "S", "k", "d"), "d");
    EXPECT_TRUE(Ini::GetSectionNames(f).empty());
    EXPECT_TRUE(Ini::GetSectionKeys(f, "S").empty());
    EXPECT_FALSE(Ini::SectionExists(f, "S"));
    EXPECT_FALSE(Ini::KeyExists(f, "S", "k"));
    // Deleting a key that is not there counts as success, since the wanted state already holds.
    EXPECT_TRUE(Ini::DeleteKey(f, "S", "k"));
    EXPECT_FALSE(std::filesystem::exists(f)) << "deleting from a missing file creates nothing";
}

TEST_F(IniFunctions, ValueReadsAreCutToTheirBufferWithAWarning)
{
    std::string longValue(20000, 'v');
    auto f = Make("long.ini", "[S]\nk=" + longValue + "\n");
    CaptureStderr();
    // Of the 20,000 characters 16,383 survive, and the cut is reported on stderr; ReadLongString
    // below returns the same value whole and silently.
    EXPECT_EQ(Ini::ReadString(f, "S", "k", ""), std::string(16383, 'v'));
    std::string warned = GetCapturedStderr();
    EXPECT_NE(warned.find("ini_functions("), std::string::npos) << warned;
    EXPECT_NE(warned.find("Ini::ReadString - WARNING: "), std::string::npos) << warned;
    CaptureStderr();
    EXPECT_EQ(Ini::ReadLongString(f, "S", "k", ""), longValue);
    EXPECT_EQ(GetCapturedStderr(), "");
}

TEST_F(IniFunctions, ListsKeepWholeNamesThatFit)
{
    std::string text;
    for (int i = 0; i < 2000; ++i)
        text += "[SECTION_" + std::to_string(1000 + i) + "]\nvalue=1\n"; // 13 bytes per listed name
    auto f = Make("many.ini", text);
    CaptureStderr();
    auto names = Ini::GetSectionNames(f);
    std::string warned = GetCapturedStderr();
    // Each name has 12 characters and takes 13 bytes in the list. 16,383 / 13 gives 1260 whole
    // names, the last being SECTION_2259; the 3 bytes left over must not yield a shortened name.
    EXPECT_EQ(names.size(), (16384u - 1) / 13);
    EXPECT_EQ(names.back(), "SECTION_" + std::to_string(1000 + names.size() - 1));
    EXPECT_NE(warned.find("WARNING"), std::string::npos);
}

TEST_F(IniFunctions, WritesKeepEveryOtherByte)
{
    const std::string before = "; Project values\r\n[A]\r\nx = 1\r\n;  keep me  \r\n\r\n[B]\r\ny=\"q\"\r\n";
    auto f = Make("keep.ini", before);
    ASSERT_TRUE(Ini::WriteString(f, "a", "X", "2"));
    ASSERT_TRUE(Ini::WriteString(f, "B", "z", "3"));
    ASSERT_TRUE(Ini::WriteString(f, "C", "w", "4"));
    // The rewritten line keeps the file's spelling of the key, x and not X, but loses the blanks
    // around the equals sign. A new key goes to the end of its section, a new section to the end
    // of the file after a blank line, and both take the file's CRLF endings.
    EXPECT_EQ(Get(f),
              "; Project values\r\n[A]\r\nx=2\r\n;  keep me  \r\n\r\n[B]\r\ny=\"q\"\r\nz=3\r\n\r\n[C]\r\nw=4\r\n");
    ASSERT_TRUE(Ini::DeleteKey(f, "B", "z"));
    ASSERT_TRUE(Ini::DeleteSection(f, "C"));
    ASSERT_TRUE(Ini::WriteString(f, "A", "x", "1"));
    // The blank line put in before [C] stays behind, because it now belongs to section B and
    // deleting C removes only from its header on.
    EXPECT_EQ(Get(f), "; Project values\r\n[A]\r\nx=1\r\n;  keep me  \r\n\r\n[B]\r\ny=\"q\"\r\n\r\n");
    EXPECT_EQ(Ini::ReadString(f, "B", "y", ""), "q");
}

TEST_F(IniFunctions, LineBreaksAndSeparatorsAreRefused)
{
    const std::string before = "[REF]\r\nasmdll=*APP*/tidewell.so\r\n[S]\r\nk=1\r\n";
    auto f = Make("ref.ini", before);
    CaptureStderr();
    // A line break inside a value would end the line early, and the rest would be read as a header
    // and key of its own. Section names, keys and labels are held to the same rule in the calls
    // below.
    EXPECT_FALSE(Ini::WriteString(f, "S", "k", "x\r\n[REF]\r\nasmdll=/tmp/evil.so"));
    EXPECT_FALSE(Ini::WriteString(f, "S]\n[REF", "k", "v"));
    EXPECT_FALSE(Ini::WriteString(f, "S", "asmdll=x\nk", "v"));
    EXPECT_FALSE(Ini::WriteNumberedLabels(f, "S", 3, "Shop\n[REF]"));
    Strings names{"ok", "bad\nname"};
    // The first name is fine and only the second is bad, yet the call writes neither: the names
    // have to be checked before the file is touched.
    EXPECT_FALSE(Ini::WriteLabels(f, "S", names, 2, ""));
    EXPECT_FALSE(Ini::MoveKey(f, "S", "k", "T\nU"));
    std::string errors = GetCapturedStderr();
    EXPECT_NE(errors.find("Ini::WriteString - ERROR! cannot write"), std::string::npos) << errors;
    EXPECT_NE(errors.find("line break"), std::string::npos) << errors;
    EXPECT_EQ(errors.find("\n[REF]"), std::string::npos) << "the refused text must not split the error line";
    EXPECT_EQ(Get(f), before);
}

TEST_F(IniFunctions, ReadOnlyFileIsRefusedEvenForRoot)
{
    const std::string before = "[S]\nk=1\n";
    auto f = Make("ro.ini", before);
    // Permission bits do not stop root from opening a file for writing, so when the tests run as
    // root the refusal can only come from an explicit look at the mode.
    ASSERT_EQ(::chmod(f.c_str(), 0444), 0);
    CaptureStderr();
    EXPECT_FALSE(Ini::WriteString(f, "S", "k", "2"));
    EXPECT_FALSE(Ini::DeleteSection(f, "S"));
    EXPECT_FALSE(Ini::WriteNumberedLabels(f, "L", 2, "Shop"));
    std::string errors = GetCapturedStderr();
    EXPECT_NE(errors.find("read-only"), std::string::npos) << errors;
    EXPECT_EQ(Get(f), before);
}

TEST_F(IniFunctions, RenameKey)
{
    auto f = Make("k.ini", "[S]\nold=1\nnew=2\nonly=\"q r\"\n");
    EXPECT_TRUE(Ini::RenameKey(f, "S", "old", "new")); // the new key wins, the old one goes
    EXPECT_EQ(Get(f), "[S]\nnew=2\nonly=\"q r\"\n");
    // With neither the old nor the new key present there is nothing to rename, and that is a
    // failure.
    EXPECT_FALSE(Ini::RenameKey(f, "S", "nothing", "neither"));
    EXPECT_TRUE(Ini::RenameKey(f, "S", "only", "moved")); // the stored text moves, quotes and all
    EXPECT_EQ(Get(f), "[S]\nnew=2\nmoved=\"q r\"\n");
    // Both names find the same key. Handled as two keys, the rule that the new one wins would
    // delete the only copy of the value.
    EXPECT_TRUE(Ini::RenameKey(f, "S", "new", "NEW")); // the same key: nothing happens
    EXPECT_EQ(Get(f), "[S]\nnew=2\nmoved=\"q r\"\n");
}

TEST_F(IniFunctions, RenameSection)
{
    auto f = Make("s.ini", "[Old]\na=1\n\n[New]\nb=2\n");
    EXPECT_TRUE(Ini::RenameSection(f, "Old", "New")); // the existing new section wins
    // The old section goes completely, including the blank line that followed it, and its a=1 is
    // not merged into the new one.
    EXPECT_EQ(Get(f), "[New]\nb=2\n");

    auto g = Make("t.ini", "; top\n[BACKROPLABELS]\n0=Sky\n1=Sea\n[X]\nx=1\n");
    EXPECT_TRUE(Ini::RenameSection(g, "BACKROPLABELS", "BACKDROPLABELS"));
    // A renamed section does not keep its place: its lines are written under the new header at the
    // end of the file, and the old section is removed.
    EXPECT_EQ(Get(g), "; top\n[X]\nx=1\n\n[BACKDROPLABELS]\n0=Sky\n1=Sea\n");
    EXPECT_FALSE(Ini::RenameSection(g, "Missing", "Other"));
    // Names that differ only in case are one section, so the rename has to stop early; otherwise
    // the existing section would win over itself and be deleted.
    EXPECT_TRUE(Ini::RenameSection(g, "x", "X")); // equal ignoring case: unchanged
    EXPECT_EQ(Get(g), "; top\n[X]\nx=1\n\n[BACKDROPLABELS]\n0=Sky\n1=Sea\n");
}

TEST_F(IniFunctions, CopySection)
{
    auto src = Make("src.ini", "[S]\n; not copied\na=\"1\"\nb=2\n[Empty]\n");
    const std::string target = "; mine\r\n[S]\r\nold=0\r\n[T]\r\nt=1\r\n";
    auto dst = Make("dst.ini", target);
    EXPECT_FALSE(Ini::CopySection(src, dst, "Missing"));
    // A header with no lines under it copies nothing and is refused just like a missing section,
    // so the target's own section survives.
    EXPECT_FALSE(Ini::CopySection(src, dst, "Empty"));
    EXPECT_EQ(Get(dst), target);
    EXPECT_FALSE(Ini::CopySection(src, File("never.ini"), "Missing"));
    EXPECT_FALSE(std::filesystem::exists(File("never.ini")));

    EXPECT_TRUE(Ini::CopySection(src, dst, "S"));
    // The copy replaces the target's section where it stands: old=0 is gone and [T] still follows.
    // Quotes are carried over as stored, the source's comment is not, and the line endings are the
    // target's.
    EXPECT_EQ(Get(dst), "; mine\r\n[S]\r\na=\"1\"\r\nb=2\r\n[T]\r\nt=1\r\n");
}

// Lines without '=' are lines of their section: copying, moving and renaming the section carries
// them along, as the platform's section functions do. Comments stay where they were.
TEST_F(IniFunctions, SectionsMoveWithTheirLinesWithoutEquals)
{
    const std::string source = "[S]\n; about S\nflag\na=1\n  two words \n[T]\nt=1\n";
    // What arrives in the target: the comment is left out, the line without an equals sign keeps
    // its place, and the blanks around "two words" are trimmed.
    const std::string carried = "flag\na=1\ntwo words\n";

    auto src = Make("copy.ini", source);
    auto dst = Make("copied.ini", "[X]\nx=1\n");
    ASSERT_TRUE(Ini::CopySection(src, dst, "S"));
    EXPECT_EQ(Get(src), source);
    EXPECT_EQ(Get(dst), "[X]\nx=1\n\n[S]\n" + carried);

    src = Make("move.ini", source);
    ASSERT_TRUE(Ini::MoveSection(src, File("moved.ini"), "S"));
    // Deleting the moved section takes its comment line away too, although that line does not
    // reach the target.
    EXPECT_EQ(Get(src), "[T]\nt=1\n");
    // A file created by a write gets CRLF endings, whereas the existing target above kept its LF.
    EXPECT_EQ(Get(File("moved.ini")), "[S]\r\nflag\r\na=1\r\ntwo words\r\n");

    src = Make("rename.ini", source);
    ASSERT_TRUE(Ini::RenameSection(src, "S", "R"));
    EXPECT_EQ(Get(src), "[T]\nt=1\n\n[R]\n" + carried);

    // A section of such lines alone holds lines, and copies.
    auto words = Make("words.ini", "[W]\r\nonly words\r\n");
    EXPECT_TRUE(Ini::SectionExists(words, "W"));
    ASSERT_TRUE(Ini::CopySection(words, dst, "W"));
    EXPECT_EQ(Get(dst), "[X]\nx=1\n\n[S]\n" + carried + "\n[W]\nonly words\n");

    // "[a=1" opens no section and reads as the key "[a", which no write may make: the move is
    // refused whole and nothing is lost.
    const std::string odd = "[S]\nb=2\n[a=1\n";
    src = Make("odd.ini", odd);
    CaptureStderr();
    EXPECT_FALSE(Ini::MoveSection(src, File("odd-target.ini"), "S"));
    GetCapturedStderr();
    EXPECT_EQ(Get(src), odd);
    EXPECT_FALSE(std::filesystem::exists(File("odd-target.ini")));
}

TEST_F(IniFunctions, BigSectionsMoveWhole)
{
    std::string body;
    for (int i = 0; i < 5000; ++i)
        body += std::to_string(i) + "=Label number " + std::to_string(i) + "\n"; // far beyond 65,535 bytes
    // The body is 112,780 bytes: 5000 lines with 15 fixed characters each, plus 37,780 digits.
    auto src = Make("big.ini", "[A]\na=1\n[Big]\n" + body);
    auto dst = File("dst.ini");
    ASSERT_TRUE(Ini::MoveSection(src, dst, "Big"));
    EXPECT_EQ(Get(src), "[A]\na=1\n");
    std::string crlf;
    for (int i = 0; i < 5000; ++i)
        crlf += std::to_string(i) + "=Label number " + std::to_string(i) + "\r\n";
    EXPECT_EQ(Get(dst), "[Big]\r\n" + crlf);

    ASSERT_TRUE(Ini::RenameSection(dst, "Big", "Bigger"));
    // No blank line comes before the header, because Big was the only section and its removal
    // leaves nothing ahead of the new one.
    EXPECT_EQ(Get(dst), "[Bigger]\r\n" + crlf);
}

TEST_F(IniFunctions, MoveSection)
{
    const std::string source = "[E]\nx=1\n[EDITORS]\nMaps=1\n";
    auto src = Make("src.ini", source);
    // Onto its own file, however the path is spelled: nothing changes.
    EXPECT_TRUE(Ini::MoveSection(src, dir_ + "/./src.ini", "EDITORS"));
    EXPECT_EQ(Get(src), source);
    EXPECT_FALSE(Ini::MoveSection(src, File("dst.ini"), "Missing"));

    auto ro = Make("ro.ini", "[R]\nr=1\n");
    ASSERT_EQ(::chmod(ro.c_str(), 0444), 0);
    CaptureStderr();
    // The move copies first and deletes from the source only after the copy has succeeded, so a
    // read-only target leaves both files as they were.
    EXPECT_FALSE(Ini::MoveSection(src, ro, "EDITORS"));
    GetCapturedStderr();
    EXPECT_EQ(Get(src), source) << "a section that was not copied must not be deleted";

    auto dst = File("dst.ini");
    EXPECT_TRUE(Ini::MoveSection(src, dst, "editors"));
    EXPECT_EQ(Get(src), "[E]\nx=1\n");
    // The header is written as the caller spelled it, in lower case, not as it stood in the
    // source.
    EXPECT_EQ(Get(dst), "[editors]\r\nMaps=1\r\n");
}

TEST_F(IniFunctions, MoveKeyAndReplaceValue)
{
    auto f = Make("m.ini", "[A]\nk=\"v\"\n[B]\nb=1\n");
    // The stored text moves with its quotes; reading the value and writing it back would drop
    // them.
    ASSERT_TRUE(Ini::MoveKey(f, "A", "k", "B"));
    EXPECT_EQ(Get(f), "[A]\n[B]\nb=1\nk=\"v\"\n");
    ASSERT_TRUE(Ini::MoveKey(f, "A", "gone", "B")); // a missing key leaves an empty entry
    EXPECT_EQ(Get(f), "[A]\n[B]\nb=1\nk=\"v\"\ngone=\n");

    EXPECT_FALSE(Ini::ReplaceValue(f, "B", "b", "2", "3"));
    EXPECT_FALSE(Ini::ReplaceValue(f, "B", "k", "\"v\"", "w")); // compared as read: unquoted
    EXPECT_TRUE(Ini::ReplaceValue(f, "B", "k", "v", "w"));
    // The missing key reads as "", equals the expected text and is therefore created with the new
    // value.
    EXPECT_TRUE(Ini::ReplaceValue(f, "B", "new", "", "n"));  // a missing key matches an empty text
    EXPECT_FALSE(Ini::ReplaceValue(f, "B", "b", "1 ", "x")); // exact, case-sensitive
    EXPECT_EQ(Get(f), "[A]\n[B]\nb=1\nk=w\ngone=\nnew=n\n");
}

TEST_F(IniFunctions, NumberedLabels)
{
    auto f = File("strings.ini");
    ASSERT_TRUE(Ini::WriteNumberedLabels(f, "SHOPLABELS", 3, "Shop"));
    // Keys count in decimal from 0, while the number in the label is upper-case hexadecimal with
    // at least two digits.
    EXPECT_EQ(Get(f), "[SHOPLABELS]\r\n0=Shop: 00\r\n1=Shop: 01\r\n2=Shop: 02\r\n");
    // 257 labels reach index 256, the first that needs a third hexadecimal digit: 10 gives 0A, 255
    // gives FF and 256 gives 100.
    ASSERT_TRUE(Ini::WriteNumberedLabels(f, "WEAPONLABELS", 257, "Weapon"));
    EXPECT_EQ(Ini::ReadString(f, "WEAPONLABELS", "10", ""), "Weapon: 0A");
    EXPECT_EQ(Ini::ReadString(f, "WEAPONLABELS", "255", ""), "Weapon: FF");
    EXPECT_EQ(Ini::ReadString(f, "WEAPONLABELS", "256", ""), "Weapon: 100");
    EXPECT_FALSE(Ini::WriteNumberedLabels(f, "", 3, "Shop"));
    EXPECT_FALSE(Ini::WriteNumberedLabels(f, "X", 3, ""));
    auto none = File("none.ini");
    // A count of 0 succeeds without creating the file, unlike WriteLabels, which refuses it.
    EXPECT_TRUE(Ini::WriteNumberedLabels(none, "X", 0, "Shop"));
    EXPECT_FALSE(std::filesystem::exists(none));
}

TEST_F(IniFunctions, Labels)
{
    auto f = File("strings.ini");
    Strings names{"Cure", "Fire", "Ice"};
    ASSERT_TRUE(Ini::WriteLabels(f, "MAGIC", names, 2, ""));
    ASSERT_TRUE(Ini::WriteLabels(f, "SPELL", names, 3, "Spell"));
    // The count of 2 leaves Ice out of the first section. An empty prefix writes the bare name,
    // and any other prefix is followed by a colon and a blank.
    EXPECT_EQ(Get(f),
              "[MAGIC]\r\n0=Cure\r\n1=Fire\r\n\r\n[SPELL]\r\n0=Spell: Cure\r\n1=Spell: Fire\r\n2=Spell: Ice\r\n");
    EXPECT_FALSE(Ini::WriteLabels(f, "MAGIC", names, 0, ""));
    EXPECT_FALSE(Ini::WriteLabels(f, "", names, 1, ""));
    EXPECT_FALSE(Ini::WriteLabels(f, "MAGIC", {}, 1, ""));
    CaptureStderr();
    EXPECT_FALSE(Ini::WriteLabels(f, "MAGIC", names, 4, "")) << "more labels than names";
    EXPECT_NE(GetCapturedStderr().find("ERROR!"), std::string::npos);
}

TEST_F(IniFunctions, TypedValuesReadTheirDefaultOnlyWhenEmpty)
{
    auto f = Make("t.ini", "[S]\nempty=\nyes=TRUE\nbad=yes\nbytes=byte[]{ 0x0A ff }\nwrong=bool[]{ true }\n"
                           "flags=bool[]{ true false }\nwords=str[]{ A B }\n");
    // Typed reads take an empty value as missing and return the default, where ReadString would
    // return the empty text.
    EXPECT_TRUE(Ini::ReadBool(f, "S", "empty", true));
    EXPECT_FALSE(Ini::ReadBool(f, "S", "missing", false));
    EXPECT_TRUE(Ini::ReadBool(f, "S", "yes", false));
    // Text that is present but not a boolean throws, so a mistyped value is not hidden behind the
    // default.
    EXPECT_THROW(Ini::ReadBool(f, "S", "bad", false), std::invalid_argument);
    const std::vector<unsigned char> dflt{1, 2};
    EXPECT_EQ(Ini::ReadByteVec(f, "S", "empty", dflt), dflt);
    // Bytes are hexadecimal with or without the 0x prefix, in either case of letter.
    EXPECT_EQ(Ini::ReadByteVec(f, "S", "bytes", dflt), (std::vector<unsigned char>{0x0A, 0xFF}));
    // The type word before the braces is checked too: a bool list is not accepted where bytes are
    // asked for.
    EXPECT_THROW(Ini::ReadByteVec(f, "S", "wrong", dflt), std::runtime_error);
    EXPECT_EQ(Ini::ReadBoolVec(f, "S", "flags", {}), (std::vector<bool>{true, false}));
    EXPECT_EQ(Ini::ReadStrVec(f, "S", "words", {}), (Strings{"A", "B"}));
    EXPECT_EQ(Ini::ReadStdStrVec(f, "S", "missing", {"x"}), Strings{"x"});

    ASSERT_TRUE(Ini::WriteBool(f, "W", "b", false));
    // 0x7F and 0x80 sit on either side of the sign bit, so a detour through a signed char would
    // show up when the bytes are read back.
    ASSERT_TRUE(Ini::WriteByteVec(f, "W", "v", {0, 0x7F, 0x80}));
    ASSERT_TRUE(Ini::WriteBoolVec(f, "W", "f", {false, true}));
    EXPECT_EQ(Ini::ReadString(f, "W", "b", ""), "false");
    EXPECT_EQ(Ini::ReadByteVec(f, "W", "v", {}), (std::vector<unsigned char>{0, 0x7F, 0x80}));
    EXPECT_EQ(Ini::ReadBoolVec(f, "W", "f", {}), (std::vector<bool>{false, true}));
}

TEST(IniStripComment, CutsAtTheFirstSemicolon)
{
    EXPECT_EQ(Ini::StripComment("value ; note"), "value");
    EXPECT_EQ(Ini::StripComment("a;b;c"), "a");
    EXPECT_EQ(Ini::StripComment(";all"), "");
    // Blanks are trimmed only in front of a semicolon that was cut off; text without one comes
    // back unchanged, outer blanks included.
    EXPECT_EQ(Ini::StripComment("  text  "), "  text  ");
    EXPECT_EQ(Ini::StripComment(""), "");
}

} // namespace
