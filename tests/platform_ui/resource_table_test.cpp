/*
 * Checks how embedded resources are found and how their bytes become text. Lookups go by name and
 * type, both without regard to case, and ResourceText turns narrow or UTF-16 bytes into UTF-8 with
 * LF line ends. The helpers build the raw bytes, so encodings, marks and NULs are under the test's
 * control.
 */
#include "platform/ui/resource_table.h"

#include "ui_test_support.h"

#include <gtest/gtest.h>

using Gui::ResourceText;

namespace {

std::vector<unsigned char> Bytes(const std::string& s)
{
    return {s.begin(), s.end()};
}

// Writes each unit low byte first, so U+00E9 becomes E9 00; the mark FEFF becomes FF FE.
std::vector<unsigned char> Utf16(const std::u16string& s, bool bom)
{
    std::vector<unsigned char> out;
    if (bom) {
        out.push_back(0xFF);
        out.push_back(0xFE);
    }
    for (char16_t c : s) {
        out.push_back(static_cast<unsigned char>(c & 0xFF));
        out.push_back(static_cast<unsigned char>(c >> 8));
    }
    return out;
}

} // namespace

TEST(ResourceTableTest, NamesCompareWithoutCaseAndListInUpperCaseOrder)
{
    UiTest::Resources r;
    r.Add("Tolvane.rc", "RES_RC", "// a\n")
        .Add("DO1-Utils.rc", "res_rc", "// b\n")
        .Add("resource.h", "RES_H", "// c\n");
    EXPECT_NE(r.Get().Find("TOLVANE.RC", "RES_RC"), nullptr);
    EXPECT_NE(r.Get().Find("do1-utils.RC", "Res_Rc"), nullptr);
    // The type is part of the key: the name exists, but under RES_H.
    EXPECT_EQ(r.Get().Find("resource.h", "RES_RC"), nullptr);
    EXPECT_EQ(r.Get().Names("RES_RC"), (std::vector<std::string>{"DO1-UTILS.RC", "TOLVANE.RC"}));
    EXPECT_EQ(r.Get().Names("PNG"), std::vector<std::string>{});
}

TEST(ResourceTableTest, TextIsNarrowOrUtf16WithLineEndsMadeLf)
{
    EXPECT_EQ(ResourceText(Bytes("// x\r\nIDD 1\r\n")), "// x\nIDD 1\n");
    // The explicit length of 11 keeps the NUL and what follows in the input; the text has to end
    // at that NUL.
    EXPECT_EQ(ResourceText(Bytes(std::string("// abc\0junk", 11))), "// abc");
    EXPECT_EQ(ResourceText(Bytes("a\rb\r\n")), "a\rb\n"); // a lone CR stays
    // UTF-16LE with a byte-order mark: the mark stays in the first line.
    EXPECT_EQ(ResourceText(Utf16(u"// x\r\nA\u00e9", true)), "\xEF\xBB\xBF// x\nA\xC3\xA9");
    // Without a mark the fourth byte is 0, so it is read as UTF-16 too.
    EXPECT_EQ(ResourceText(Utf16(u"ab", false)), "");
    // Three letters make six bytes, 61 00 62 00 63 00, and pass the length limit; the two letters
    // above make four bytes and come out empty.
    EXPECT_EQ(ResourceText(Utf16(u"abc", false)), "abc");
    EXPECT_EQ(ResourceText(Utf16(std::u16string(u"ab\0cd", 5), false)), "ab");
}

TEST(ResourceTableTest, FourBytesOrFewerAreEmpty)
{
    EXPECT_EQ(ResourceText(Bytes("abcd")), "");
    EXPECT_EQ(ResourceText(Bytes("")), "");
    EXPECT_EQ(ResourceText(Bytes("abcde")), "abcde");
}

TEST(ResourceTableTest, ProgramResourcesHoldEveryScriptAndHeaderOfRes)
{
    // The lists are exact, so adding or removing an embedded script or header means changing them.
    // Names are in byte order, where '.' comes before '_' and puts RESOURCE.H first.
    const Gui::ResourceInstance& res = Gui::ProgramResources();
    EXPECT_EQ(res.Names("RES_RC"), (std::vector<std::string>{"DO1-COREDEFS.RC", "DO1-EDITORS.RC", "DO1-SETTINGS.RC",
                                                             "DO1-SUBEDITORS.RC", "DO1-UTILS.RC", "TOLVANE.RC"}));
    EXPECT_EQ(res.Names("RES_H"), (std::vector<std::string>{"RESOURCE.H", "RESOURCE_COREDEFS.H", "RESOURCE_EDITORS.H",
                                                            "RESOURCE_SETTINGS.H", "RESOURCE_SUBEDITORS.H",
                                                            "RESOURCE_UTILS.H", "SHARED_RESIDS.H"}));
}
