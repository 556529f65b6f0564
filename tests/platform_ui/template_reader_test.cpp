/*
 * Checks the reader that turns resource script text into dialog templates. A small header and
 * script are stored as resources; Find looks a dialog up by number, resolving the names through
 * the header's defines, and returns its header lines, controls and layout, or nothing. The fixture
 * is dense on purpose: most of its odd lines are there for a particular expectation below, so a
 * change to it has to be matched there.
 */
#include "platform/ui/template_reader.h"

#include "platform/ui/style_names.h"
#include "ui_test_support.h"

#include <gtest/gtest.h>

using namespace Gui;

namespace {

// Holds an indented define, a hex value, a negative one in parentheses, a repeated name and a name
// with no value.
const char* kHeader = "// ids\n"
                      "#define IDD_FIRST 400\n"
                      "  #define IDD_SECOND 0x191\n"
                      "#define IDC_NAME 4005\n"
                      "#define IDC_NEG (-1)\n"
                      "#define IDC_LIST 1200\n"
                      "#define IDD_FIRST 999\n"
                      "#define IDC_NOVALUE\n";

// Covers doubled quotes, a comma inside a caption, a NOT style, a CONTROL statement spread over
// three lines, plain numeric ids and a dialog header inside a comment. The string table and the
// layout block after the dialogs check where a dialog's own statements end.
const char* kScript = "// script\n"
                      "#include \"res\\\\fixture.h\"\n"
                      "IDD_FIRST DIALOGEX 10, 20, 141, 68\n"
                      "STYLE DS_SETFONT | DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU\n"
                      "EXSTYLE WS_EX_TRANSPARENT\n"
                      "CAPTION \"Say \"\"hi\"\"\"\n"
                      "FONT 8, \"MS Sans Serif\", 700, 1, 0x0\n"
                      "BEGIN\n"
                      "    LTEXT           \"Name, first:\",IDC_STATIC,7,7,127,8\n"
                      "    EDITTEXT        IDC_NAME,7,18,127,14,ES_AUTOHSCROLL | NOT WS_BORDER\n"
                      "    DEFPUSHBUTTON   \"OK\",IDOK,30,47,50,14\n"
                      "    CONTROL         \"\",IDC_LIST,\"SysListView32\",LVS_REPORT | WS_BORDER |\n"
                      "                    WS_TABSTOP,94,18,\n"
                      "                    210,59,WS_EX_CLIENTEDGE\n"
                      "    COMBOBOX        1300,7,40,60,100,CBS_DROPDOWN | WS_VSCROLL\n"
                      "    LISTBOX         1301,7,40,60,100\n"
                      "    AUTOCHECKBOX    \"Check\",1302,7,60,50,10,WS_DISABLED\n"
                      "END\n"
                      "/* IDD_SECOND DIALOGEX in a comment is nothing */\n"
                      "IDD_SECOND DIALOG 0, 0, 50, 20\n"
                      "BEGIN\n"
                      "    PUSHBUTTON \"X\",IDCANCEL,0,0,10,10\n"
                      "END\n"
                      "STRINGTABLE\n"
                      "BEGIN\n"
                      "    1 \"text\"\n"
                      "END\n"
                      "IDD_FIRST AFX_DIALOG_LAYOUT\n"
                      "BEGIN\n"
                      "    0, 0,0,0,0, 0,0,100,0, 100,100,0,0\n"
                      "END\n";

UiTest::Resources Fixture()
{
    UiTest::Resources r;
    r.Add("fixture.h", "RES_H", kHeader).Add("FIXTURE.RC", "RES_RC", kScript);
    return r;
}

} // namespace

TEST(TemplateReaderTest, DefinesReadDecimalHexNegativeAndKeepTheFirstValue)
{
    DefineMap d;
    TemplateReader::ReadDefines(d, kHeader);
    // IDD_FIRST is defined again as 999 further down; the first value has to win.
    EXPECT_EQ(d.at("IDD_FIRST"), 400);
    EXPECT_EQ(d.at("IDD_SECOND"), 0x191);
    EXPECT_EQ(d.at("IDC_NEG"), -1);
    // A define without a value is left out of the map, not stored as 0.
    EXPECT_EQ(d.count("IDC_NOVALUE"), 0u);
}

TEST(TemplateReaderTest, DialogHeaderLinesAndFont)
{
    UiTest::Resources r = Fixture();
    const std::optional<DialogTemplate> t = TemplateReader::Find(r.Get(), 400);
    ASSERT_TRUE(t);
    EXPECT_EQ(t->name, "IDD_FIRST");
    EXPECT_EQ(t->script, "FIXTURE.RC");
    EXPECT_EQ((std::array{t->x, t->y, t->cx, t->cy}), (std::array{10, 20, 141, 68}));
    // The STYLE line replaces the default style: WS_BORDER, which IDD_SECOND gets for want of such
    // a line, is absent here.
    EXPECT_EQ(t->style, DS_SETFONT | DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU);
    EXPECT_EQ(t->exStyle, WS_EX_TRANSPARENT);
    EXPECT_EQ(t->caption, "Say \"hi\"");
    EXPECT_EQ(t->fontSize, 8);
    EXPECT_EQ(t->fontFace, "MS Sans Serif");
    EXPECT_EQ(t->fontWeight, 700);
    EXPECT_TRUE(t->fontItalic);
    // The block stands apart from the dialog and is joined to it by name. Its 13 numbers give
    // three rows of four; the leading 0 is not part of a row.
    EXPECT_EQ(t->layout, (std::vector<std::array<int, 4>>{{0, 0, 0, 0}, {0, 0, 100, 0}, {100, 100, 0, 0}}));
}

TEST(TemplateReaderTest, ControlStatementsWithTheirDefaultStyles)
{
    UiTest::Resources r = Fixture();
    const DialogTemplate t = *TemplateReader::Find(r.Get(), 400);
    // Has to stop the test on a mismatch, because the loop below indexes the seven expected rows
    // by the control's position.
    ASSERT_EQ(t.controls.size(), 7u);
    struct Expect {
        const char* keyword;
        const char* className;
        const char* text;
        int id;
        std::uint32_t style;
        std::uint32_t exStyle;
        std::array<int, 4> rect;
    };
    // A style is the statement's default plus the flags written, less those after NOT. EDITTEXT
    // therefore keeps WS_TABSTOP but loses WS_BORDER, and LISTBOX, written without flags, shows
    // its bare default. IDC_STATIC and IDOK resolve to -1 and 1 although the fixture's header
    // doesn't define them.
    const Expect expected[] = {
        {"LTEXT", "Static", "Name, first:", -1, WS_CHILD | WS_VISIBLE | WS_GROUP | SS_LEFT, 0, {7, 7, 127, 8}},
        {"EDITTEXT", "Edit", "", 4005, WS_CHILD | WS_VISIBLE | WS_TABSTOP | ES_AUTOHSCROLL, 0, {7, 18, 127, 14}},
        {"DEFPUSHBUTTON",
         "Button",
         "OK",
         1,
         WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON,
         0,
         {30, 47, 50, 14}},
        {"CONTROL",
         "SysListView32",
         "",
         1200,
         WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_BORDER | LVS_REPORT,
         WS_EX_CLIENTEDGE,
         {94, 18, 210, 59}},
        {"COMBOBOX",
         "ComboBox",
         "",
         1300,
         WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWN,
         0,
         {7, 40, 60, 100}},
        {"LISTBOX", "ListBox", "", 1301, WS_CHILD | WS_VISIBLE | WS_BORDER | LBS_NOTIFY, 0, {7, 40, 60, 100}},
        {"AUTOCHECKBOX",
         "Button",
         "Check",
         1302,
         WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_DISABLED | BS_AUTOCHECKBOX,
         0,
         {7, 60, 50, 10}},
    };
    // Controls are paired with the rows by index, so this also checks that they keep the order of
    // the script.
    for (std::size_t i = 0; i < t.controls.size(); ++i) {
        const ControlTemplate& c = t.controls[i];
        const Expect& e = expected[i];
        SCOPED_TRACE(e.keyword);
        EXPECT_EQ(c.keyword, e.keyword);
        EXPECT_EQ(c.className, e.className);
        EXPECT_EQ(c.text, e.text);
        EXPECT_EQ(c.id, e.id);
        EXPECT_EQ(c.style, e.style);
        EXPECT_EQ(c.exStyle, e.exStyle);
        EXPECT_EQ((std::array{c.x, c.y, c.cx, c.cy}), e.rect);
    }
    // The symbolic name is kept beside the number 4005 it resolved to.
    EXPECT_EQ(t.controls[1].idName, "IDC_NAME");
}

TEST(TemplateReaderTest, HexIdsResolveAndOtherResourcesArePassedOver)
{
    UiTest::Resources r = Fixture();
    // 0x191 is 401, the value the header gives IDD_SECOND in hex.
    const std::optional<DialogTemplate> t = TemplateReader::Find(r.Get(), 0x191);
    ASSERT_TRUE(t);
    EXPECT_EQ(t->name, "IDD_SECOND");
    EXPECT_EQ(t->style, WS_POPUP | WS_BORDER | WS_SYSMENU); // DIALOG's default
    // One control shows that reading stopped at the dialog's END and took nothing from the string
    // table after it.
    ASSERT_EQ(t->controls.size(), 1u);
    EXPECT_EQ(t->controls[0].id, 2);
    // The layout block follows this dialog in the script but names IDD_FIRST, so it must not end
    // up here.
    EXPECT_TRUE(t->layout.empty());
    // The number 1 occurs in the script as the id of a button and of a string, but no dialog has
    // it, so the result is empty.
    EXPECT_FALSE(TemplateReader::Find(r.Get(), 1));
}
