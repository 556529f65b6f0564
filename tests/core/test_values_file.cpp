/*
 * Checks how typed values are read from and written to an INI-style values file, where a section
 * is one value with keys such as value, type and group. The fixture writes the same sample file
 * before each test, and the tests then work on it through the Ini functions or replace its
 * content. A matrix runs each sample through the decimal, hexadecimal and color readers, which
 * check the declared type before they look at the value. Other tests cover defaults, adding
 * values, the refonly and reserved marks and lists of reserved names.
 */
#include "core/ini_functions.h"

#include "tests/support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <optional>

namespace {

using ::testing::internal::CaptureStderr;
using ::testing::internal::GetCapturedStderr;

// The last sections are broken on purpose: EMPTYDEC has an empty value, EMPTYRGB has no value key
// at all and BADHEX lacks the "0x". WRONGCASE and NOTYPE have a good value but no type that a
// reader accepts.
const char kValues[] = "[DEC8]\r\nvalue=-5\r\ntype=int8\r\n"
                       "[U16]\r\nvalue=7\r\ntype=uint16\r\n"
                       "[U8BIG]\r\nvalue=300\r\ntype=uint8\r\n"
                       "[HEX8]\r\nvalue=0x1F\r\ntype=hex8\r\n"
                       "[BYTE]\r\nvalue=0x1F\r\ntype=byte\r\n"
                       "[BWORD]\r\nvalue=0x0a1b2c\r\ntype=bword\r\ngroup=Class Info\r\n"
                       "[COLOR]\r\nvalue=0xFF00FF\r\ntype=rgb\r\n"
                       "[WRONGCASE]\r\nvalue=-5\r\ntype=Int8\r\n"
                       "[NOTYPE]\r\nvalue=1\r\n"
                       "[ADDR]\r\nvalue=$10\r\ntype=addr\r\n"
                       "[EMPTYDEC]\r\nvalue=\r\ntype=int16\r\n"
                       "[EMPTYRGB]\r\ntype=rgb\r\n"
                       "[BADHEX]\r\nvalue=1F\r\ntype=byte\r\n";

// GoogleTest builds a new fixture for each test, so changes to the file don't carry over to the
// next one.
class ValuesFile : public ::testing::Test {
protected:
    void SetUp() override { TestSupport::WriteText(file_, kValues); }
    std::string Text() const { return TestSupport::ReadText(file_); }

    // Must be declared before the two paths, because members are initialized in the order of their
    // declaration and both paths are taken from this folder.
    TestSupport::ScratchFolder scratch_{"values"};
    const std::string dir_ = scratch_.path();
    const std::string file_ = scratch_.file("test.values");
};

// The name is the one that the error messages quote, not that of the public Ini function.
struct Reader {
    const char* name; // read_dec, read_hex or read_rgb
    std::function<int(const std::string&, const std::string&)> read;
};

// The lambdas call the readers without a default and give all three the same signature, so the
// matrix can loop over them.
const Reader kReaders[] = {
    {"read_dec", [](const std::string& f, const std::string& n) { return Ini::ReadDec(f, n); }},
    {"read_hex", [](const std::string& f, const std::string& n) { return Ini::ReadHex(f, n); }},
    {"read_rgb", [](const std::string& f, const std::string& n) { return Ini::ReadRgb(f, n); }},
};

// A filled optional is the number the reader must return; an empty one means that the reader must
// refuse the value. No row has more than one filled, since each type belongs to at most one
// reader.
struct MatrixRow {
    const char* value;
    const char* type; // as the file declares it; what the refusal names
    std::optional<int> dec, hex, rgb;
};

// Which reader takes which declared type, and what it reads.
const MatrixRow kMatrix[] = {
    {"DEC8", "int8", -5, {}, {}},
    {"U16", "uint16", 7, {}, {}},
    {"U8BIG", "uint8", 300, {}, {}}, // no range check
    {"HEX8", "hex8", {}, 31, {}},
    {"BYTE", "byte", {}, 31, {}},
    {"BWORD", "bword", {}, 0x0a1b2c, {}},
    {"COLOR", "rgb", {}, {}, 0xFF00FF},
    {"WRONGCASE", "Int8", {}, {}, {}},
    {"NOTYPE", "", {}, {}, {}},
    {"ADDR", "addr", {}, {}, {}},
    {"NO_SUCH_VALUE", "", {}, {}, {}}, // the type is checked before the value is read
};

TEST_F(ValuesFile, TypeAndReaderMatrix)
{
    for (const MatrixRow& row : kMatrix) {
        // The order must match kReaders, because r indexes both arrays.
        const std::optional<int> expected[] = {row.dec, row.hex, row.rgb};
        for (int r = 0; r < 3; ++r) {
            SCOPED_TRACE(std::string(row.value) + " through " + kReaders[r].name);
            if (expected[r]) {
                EXPECT_EQ(kReaders[r].read(file_, row.value), *expected[r]);
                continue;
            }
            try {
                kReaders[r].read(file_, row.value);
                ADD_FAILURE() << "read without a complaint";
            } catch (const std::invalid_argument& e) {
                // The message quotes the type as declared, so NOTYPE and the unknown section show
                // ''. DEC8 through read_hex ends in "cannot process key 'DEC8' with type 'int8'."
                EXPECT_EQ(std::string(e.what()), std::string("Function 'Ini::`anonymous-namespace'::") +
                                                     kReaders[r].name + "' cannot process key '" + row.value +
                                                     "' with type '" + row.type + "'.");
            }
        }
    }
}

TEST_F(ValuesFile, EmptyValueNeedsADefault)
{
    EXPECT_EQ(Ini::ReadDec(file_, "EMPTYDEC", 0), 0);
    // The default steps in only for an empty value, so the 9 is ignored and the stored -5 comes
    // back.
    EXPECT_EQ(Ini::ReadDec(file_, "DEC8", 9), -5);
    // A value key that is absent counts as empty too.
    EXPECT_EQ(Ini::ReadRgb(file_, "EMPTYRGB", 0x123456), 0x123456);
    try {
        Ini::ReadDec(file_, "EMPTYDEC");
        ADD_FAILURE();
    } catch (const std::invalid_argument& e) {
        EXPECT_STREQ(e.what(), "Function 'Ini::`anonymous-namespace'::read_dec' could not provide a default value "
                               "for key 'EMPTYDEC' with type 'int16'.");
    }
    try {
        Ini::ReadRgb(file_, "EMPTYRGB");
        ADD_FAILURE();
    } catch (const std::invalid_argument& e) {
        EXPECT_STREQ(e.what(), "Function 'Ini::`anonymous-namespace'::read_rgb' could not provide a default value "
                               "for key 'EMPTYRGB' with type 'rgb'.");
    }
    // A wrong type fails even when a default is given.
    EXPECT_THROW(Ini::ReadDec(file_, "HEX8", 0), std::invalid_argument);
}

TEST_F(ValuesFile, ValueInTheWrongFormFailsInItsParser)
{
    // The parser logs its failure before throwing; the capture keeps that line out of the test
    // output.
    CaptureStderr();
    try {
        Ini::ReadHex(file_, "BADHEX");
        ADD_FAILURE();
    } catch (const std::invalid_argument& e) {
        EXPECT_STREQ(e.what(), "failed to find a 'hex' match for text: 1F");
    }
    GetCapturedStderr();
}

TEST_F(ValuesFile, MissingFileFailsOnTheType)
{
    // Without a file there is no type to read, and the type check comes first, so even the given
    // default of 0 isn't returned.
    EXPECT_THROW(Ini::ReadDec(dir_ + "/none.values", "ROM_SIZE", 0), std::invalid_argument);
}

TEST_F(ValuesFile, AddDec)
{
    // Adding to an existing section replaces both its value and its type, while an unknown name
    // gets a new section.
    ASSERT_TRUE(Ini::AddDec(file_, "U16", 9, "uint32"));
    ASSERT_TRUE(Ini::AddDec(file_, "NEW_COUNT", 7, "uint16"));
    EXPECT_EQ(Ini::ReadDec(file_, "U16"), 9);
    EXPECT_EQ(Ini::ReadString(file_, "U16", "type", ""), "uint32");
    EXPECT_EQ(Ini::ReadString(file_, "NEW_COUNT", "value", ""), "7");
    EXPECT_EQ(Ini::ReadString(file_, "NEW_COUNT", "type", ""), "uint16");

    // Kept to show that a refused type leaves the file as it was, even though NEW_COUNT already
    // exists.
    const std::string before = Text();
    CaptureStderr();
    try {
        Ini::AddDec(file_, "NEW_COUNT", 7, "hex16");
        ADD_FAILURE();
    } catch (const std::invalid_argument& e) {
        EXPECT_STREQ(e.what(), "hex16 is not a valid dec type, can't add value NEW_COUNT");
    }
    std::string line = GetCapturedStderr();
    // The location is checked at the start, after "ERROR! " and before the message, without fixing
    // the source position inside it.
    EXPECT_EQ(line.rfind("ini_functions(", 0), 0u) << line;
    EXPECT_NE(line.find("): Ini::AddDec - ERROR! ini_functions("), std::string::npos) << line;
    EXPECT_NE(line.find("): Ini::AddDec - hex16 is not a valid dec type, can't add value NEW_COUNT\n"),
              std::string::npos)
        << line;
    EXPECT_EQ(Text(), before);
}

TEST_F(ValuesFile, WriteValueAndGroup)
{
    EXPECT_TRUE(Ini::WriteValueAndGroup(file_, "BWORD", "0x000001", "Class Info"));
    EXPECT_EQ(Ini::ReadHex(file_, "BWORD"), 1);
    // The call returns false although both keys are in the file afterwards, so false must not be
    // read as "nothing was written".
    EXPECT_FALSE(Ini::WriteValueAndGroup(file_, "LONELY", "", "Misc"));
    EXPECT_EQ(Ini::GetSectionKeys(file_, "LONELY"), (std::vector<std::string>{"value", "group"}));
    EXPECT_EQ(Ini::ReadString(file_, "LONELY", "group", ""), "Misc");
}

TEST_F(ValuesFile, MarksAreExactlyTrue)
{
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file before the first read. Opening it also drops the fixture's sample content.
    std::ofstream(file_, std::ios::binary) << "[A]\nrefonly=true\nreserved=true\n[B]\nrefonly=True\nreserved=TRUE\n"
                                              "[C]\nrefonly=truest\n[D]\nvalue=1\n";
    EXPECT_TRUE(Ini::IsRefOnly(file_, "A"));
    EXPECT_TRUE(Ini::IsReserved(file_, "A"));
    EXPECT_FALSE(Ini::IsRefOnly(file_, "B"));
    EXPECT_FALSE(Ini::IsReserved(file_, "B"));
    CaptureStderr();
    // Five characters are one more than "true" has, which is enough to tell the two apart; a cut
    // after four would turn "truest" into a set mark.
    EXPECT_FALSE(Ini::IsRefOnly(file_, "C")); // read as "trues"
    GetCapturedStderr();
    EXPECT_FALSE(Ini::IsReserved(file_, "D"));
    ASSERT_TRUE(Ini::SetReserved(file_, "D", true));
    EXPECT_TRUE(Ini::IsReserved(file_, "D"));
    ASSERT_TRUE(Ini::SetReserved(file_, "D", false));
    // Clearing the mark writes "false" and keeps the key in place.
    EXPECT_EQ(Ini::ReadString(file_, "D", "reserved", ""), "false");
}

TEST_F(ValuesFile, ReservedListsNameValuesByTheirKeys)
{
    std::ofstream(file_, std::ios::binary) << "[RESERVED_LISTS]\nrefonly=true\nCORE_VALUES=1\n[CORE_VALUES]\nvalue=str["
                                              "]{ ROM_SIZE ENEMY_COUNT }\ntype=str[]\n";
    std::vector<std::string> reserved;
    // Each key of RESERVED_LISTS is taken as the name of a section that holds a list; the 1 after
    // CORE_VALUES isn't used. The refonly key is looked up the same way, but no section has that
    // name, so the empty default adds nothing.
    for (const auto& list : Ini::GetSectionKeys(file_, "RESERVED_LISTS"))
        for (const auto& name : Ini::ReadStrVec(file_, list, "value", {}))
            reserved.push_back(name);
    EXPECT_EQ(reserved, (std::vector<std::string>{"ROM_SIZE", "ENEMY_COUNT"}));
    EXPECT_TRUE(Ini::IsRefOnly(file_, "RESERVED_LISTS"));
}

} // namespace
