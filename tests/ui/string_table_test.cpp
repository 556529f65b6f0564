/*
 * Checks that string table texts are found by number, whether their entry is keyed by a defined
 * name or a bare number, and that an empty or missing text gives the caller's default.
 */
#include "platform/ui/string_table.h"

#include "frame_test_support.h"

#include <gtest/gtest.h>

TEST(StringTable, TextsAreFoundByNameOrNumberAndUnescaped)
{
    UiTest::Resources r;
    r.Add("A.H", "RES_H", "// a\n#define IDS_ONE 300\n#define IDS_TWO 301\n");
    r.Add("A.RC", "RES_RC",
          "// a\n#include \"a.h\"\n\n1 DIALOGEX 0, 0, 10, 10\nBEGIN\n    PUSHBUTTON \"OK\",1,0,0,5,5\nEND\n\n"
          "STRINGTABLE\nBEGIN\n    IDS_ONE                 \"Say \"\"hi\"\"\\nthen go\"\n    302, \"by number\"\n"
          "    IDS_TWO                 \"\"\nEND\n");
    // In the script a doubled quote stands for one quote, and a backslash with n for a line break.
    EXPECT_EQ(Gui::StringTable::Find(r.Get(), 300), std::optional<std::string>("Say \"hi\"\nthen go"));
    EXPECT_EQ(Gui::StringTable::Find(r.Get(), 302), std::optional<std::string>("by number"));
    EXPECT_EQ(Gui::StringTable::Find(r.Get(), 303), std::nullopt);
    EXPECT_EQ(Gui::LoadString(301, "default", &r.Get()), "default") << "an empty text gives the default";
    EXPECT_EQ(Gui::LoadString(1, "", &r.Get()), "") << "a dialog is no string";
    EXPECT_EQ(Gui::LoadString(225), "Tolvane") << "the program's title";
}
