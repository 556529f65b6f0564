/*
 * Checks how dialog and control names are read back from resource headers and scripts, using texts
 * kept in memory. A header text becomes a table from name to number, and a script text is then
 * walked block by block with that table to index dialogs by number, to find the name behind a
 * control's number, or to hand block lines to a visitor. Several tests share one header and
 * script, so an edit to either shifts counts and results in more than one place. The smaller cases
 * bring short texts of their own.
 */
#include "ui/resource_script_reader.h"

#include "tests/support/qt/TestResources.h"

#include <gtest/gtest.h>

using namespace Rc;

namespace {

// Resources made of texts held here.
using Fixture = TestSupport::TestResources;

// The odd entries are traps for the parser: IDD_SAME repeats the number of IDD_ONE, IDCANCEL2 is
// hexadecimal, two values are negative, one is absent, and IDOK collides with a standard id.
// Fifteen names are expected from it: five IDD_ ones, eight from IDC_STATIC1 to IDC_COMMA,
// IDC_SUFFIX and IDC_INDENTED. A new valid line above the _APS_ one changes that total.
const char* kHeader = "// fixture.h\n"
                      "#define IDD_ONE                 400\n"
                      "#define IDD_TWO                 401\n"
                      "#define IDD_EMPTY               402\n"
                      "#define IDD_SAME                400\n"
                      "#define IDD_LATE                403\n"
                      "#define IDC_STATIC1             1030\n"
                      "#define IDC_NAME                4005\n"
                      "#define IDC_LIST                4045\n"
                      "#define IDC_COMBO               4046\n"
                      "#define IDC_VIEW                4043\n"
                      "#define IDC_SAVE                1006\n"
                      "#define IDC_SB                  4050\n"
                      "#define IDC_COMMA               4051\n"
                      "#define IDCANCEL2               0xDFFF\n"
                      "#define IDC_NEGATIVE            -5\n"
                      "#define IDC_PAREN               (-1)\n"
                      "#define IDC_NOVALUE\n"
                      "#define IDC_SUFFIX              42abc\n"
                      "#define IDOK                    77\n"
                      "    #define IDC_INDENTED        4060\n"
                      "#define _APS_NEXT_CONTROL_VALUE 5000\n"
                      "#define IDC_AFTER               4070\n";

// The order of the blocks matters. IDD_SAME has to follow IDD_ONE to lose the shared number 400,
// and IDD_LATE has to follow the AFX_DIALOG_LAYOUT block to be missed. IDD_UNDEFINED has a block
// but no line in the header, so it has no number. The include puts a folder before the header's
// name while the resource is called fixture.h alone, so the lookup has to do without the folder.
const char* kScript = "// FIXTURE.RC\n"
                      "#include \"res\\\\fixture.h\"\n"
                      "#include <winres.h>\n"
                      "#include \"other.h\" // a comment: not an include\n"
                      "#include |bars.h|\n"
                      "IDD_ONE DIALOGEX 0, 0, 311, 102\n"
                      "STYLE DS_SETFONT | DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU\n"
                      "CAPTION \"One\"\n"
                      "FONT 8, \"MS Shell Dlg\", 400, 0, 0x1\n"
                      "BEGIN\n"
                      "    LTEXT           \"Count\",IDC_STATIC1,7,7,30,8\n"
                      "    LISTBOX         IDC_LIST,7,20,80,70,LBS_NOINTEGRALHEIGHT | WS_VSCROLL\n"
                      "    EDITTEXT        IDC_NAME,60,20,100,14,ES_AUTOHSCROLL\n"
                      "    COMBOBOX        IDC_COMBO,60,40,100,120,CBS_DROPDOWNLIST | WS_VSCROLL\n"
                      "    CONTROL         \"\",IDC_VIEW,\"SysListView32\",LVS_REPORT | WS_BORDER,94,18,210,59\n"
                      "    DEFPUSHBUTTON   \"Done\",IDOK,199,81,50,14\n"
                      "    PUSHBUTTON      \"Save\",IDC_SAVE ,144,81,50,14\n"
                      "    LTEXT           \"Hello, world\",IDC_COMMA,7,90,50,8\n"
                      "    SCROLLBAR       IDC_SB,7,95,50,8\n"
                      "    PUSHBUTTON      \"X\",IDCANCEL2,0,0,9,9\n"
                      "    CONTROL         \"Long\",IDC_INDENTED,\"Button\",BS_AUTOCHECKBOX,\n"
                      "7,7,100,100\n"
                      "END\n"
                      "IDD_EMPTY DIALOGEX 0, 0, 10, 10\n"
                      "BEGIN\n"
                      "END\n"
                      "IDD_UNDEFINED DIALOGEX 0, 0, 10, 10\n"
                      "BEGIN\n"
                      "    PUSHBUTTON \"A\",IDOK,0,0,1,1\n"
                      "END\n"
                      "IDD_SAME DIALOGEX 0, 0, 10, 10\n"
                      "BEGIN\n"
                      "    PUSHBUTTON \"A\",IDOK,0,0,1,1\n"
                      "END\n"
                      "IDD_TWO DIALOG 0, 0, 10, 10\n"
                      "BEGIN\n"
                      "    PUSHBUTTON \"Cancel\",IDCANCEL,0,0,1,1\n"
                      "END\n"
                      "GUIDELINES DESIGNINFO\n"
                      "BEGIN\n"
                      "    IDD_ONE, DIALOG\n"
                      "    BEGIN\n"
                      "    END\n"
                      "END\n"
                      "IDD_ONE AFX_DIALOG_LAYOUT\n"
                      "BEGIN\n"
                      "    0\n"
                      "END\n"
                      "IDD_LATE DIALOGEX 0, 0, 10, 10\n"
                      "BEGIN\n"
                      "    PUSHBUTTON \"A\",IDOK,0,0,1,1\n"
                      "END\n";

// Writes each byte followed by a zero byte, after the mark FF FE, and turns a line feed into a
// carriage return and a line feed: "a" and a line feed become FF FE 61 00 0D 00 0A 00. This suits
// ASCII texts such as the two above; a multi-byte UTF-8 character would come out as several wrong
// ones.
std::string Utf16WithBom(const std::string& narrow)
{
    std::string out = "\xFF\xFE";
    for (char c : narrow) {
        if (c == '\n') {
            out += '\r';
            // Added as a char, because appending the string literal "\0" would stop at the zero
            // and add nothing.
            out += '\0';
        }
        out += c;
        out += '\0';
    }
    return out;
}

Fixture Scripts()
{
    Fixture f;
    f.Add("fixture.h", "RES_H", kHeader).Add("FIXTURE.RC", "RES_RC", kScript);
    return f;
}

} // namespace

TEST(ResourceDefinesTest, OnlyDecimalPositiveValuesBeforeTheFirstApsLine)
{
    Defines d;
    // The standard ids go in first because a name already in the table keeps its value: the
    // header's IDOK 77 leaves 1 in place and is not counted as added.
    AddStandardDialogIds(d);
    EXPECT_EQ(d.size(), 12u);
    const int added = ReadResourceDefines(d, kHeader);
    EXPECT_EQ(d.at("IDD_ONE"), 400u);
    EXPECT_EQ(d.at("IDD_SAME"), 400u);
    // Digits are taken up to the first other character, so 42abc gives 42.
    EXPECT_EQ(d.at("IDC_SUFFIX"), 42u);
    EXPECT_EQ(d.at("IDC_INDENTED"), 4060u); // indented, but the skip after the line before reaches it
    EXPECT_EQ(d.at("IDOK"), 1u);            // the standard ids cannot be changed
    for (const char* missing :
         {"IDCANCEL2", "IDC_NEGATIVE", "IDC_PAREN", "IDC_NOVALUE", "IDC_AFTER", "_APS_NEXT_CONTROL_VALUE"})
        EXPECT_EQ(d.count(missing), 0u) << missing;
    EXPECT_EQ(added, 15);
    EXPECT_EQ(ReadResourceDefines(d, kHeader), 0); // nothing new the second time
}

TEST(ResourceDefinesTest, LineOneKeepsItsLeadingBlanks)
{
    Defines d;
    // Leading blanks are passed over only when moving on from a line before. On line one they hide
    // A, so the count of 1 is B alone.
    EXPECT_EQ(ReadResourceDefines(d, "  #define A 5\n#define B 6\n"), 1);
    EXPECT_EQ(d.count("A"), 0u);
    EXPECT_EQ(d.at("B"), 6u);
}

TEST(DialogIndexTest, FirstDialogWinsEmptyAndUndefinedOnesAreLeftOutAndTheLayoutEndsTheScan)
{
    const Fixture f = Scripts();
    // Six dialog blocks come down to two entries: IDD_ONE takes 400 before IDD_SAME, 402 has no
    // lines, IDD_UNDEFINED has no number, 403 comes too late, and 401 is IDD_TWO, whose keyword is
    // DIALOG and not DIALOGEX.
    const DialogIndex index = BuildDialogIndex(f.Get());
    ASSERT_EQ(index.size(), 2u);
    EXPECT_EQ(index.at(400).dialogName, "IDD_ONE");
    EXPECT_EQ(index.at(400).rcName, "FIXTURE.RC");
    EXPECT_EQ(index.at(401).dialogName, "IDD_TWO");
    EXPECT_EQ(index.count(402), 0u); // empty block
    EXPECT_EQ(index.count(403), 0u); // after AFX_DIALOG_LAYOUT
}

TEST(DialogIndexTest, NarrowAndUtf16ScriptsGiveTheSameIndex)
{
    Fixture f;
    f.Add("fixture.h", "RES_H", Utf16WithBom(kHeader)).Add("FIXTURE.RC", "RES_RC", Utf16WithBom(kScript));
    const DialogIndex wide = BuildDialogIndex(f.Get());
    // The temporary fixture lives until the end of this statement, and the index is kept by value.
    const DialogIndex narrow = BuildDialogIndex(Scripts().Get());
    // With equal sizes, finding each narrow id in the wide index is enough to show that both hold
    // the same ids.
    ASSERT_EQ(wide.size(), narrow.size());
    for (const auto& [id, e] : narrow) {
        EXPECT_EQ(wide.at(id).dialogName, e.dialogName);
        EXPECT_EQ(wide.at(id).rcName, e.rcName);
    }
}

TEST(DialogIndexTest, ScriptsAreScannedInNameOrderAndMissingOnesGiveNothing)
{
    Fixture f;
    // B.RC is added before A.RC and both give a dialog the number 7, so A.RC can win only if the
    // scan goes by name and not by the order of adding.
    f.Add("h.h", "RES_H", "// h\n#define IDD_A 7\n")
        .Add("B.RC", "RES_RC", "// b\n#include \"h.h\"\nIDD_A DIALOGEX 0,0,1,1\nBEGIN\n    LTEXT \"\",1,0,0,1,1\nEND\n")
        .Add("A.RC", "RES_RC", "// a\n#include \"h.h\"\nIDD_A DIALOG 0,0,1,1\nBEGIN\n    LTEXT \"\",1,0,0,1,1\nEND\n")
        .Add("C.RC", "RES_RC", "tiny");
    EXPECT_EQ(GetRcResourceNames(f.Get()), (std::vector<std::string>{"A.RC", "B.RC", "C.RC"}));
    EXPECT_EQ(BuildDialogIndex(f.Get()).at(7).rcName, "A.RC");
    // C.RC is listed among the names, yet loading its four-byte text gives the same empty string
    // as a name that was never added.
    EXPECT_EQ(LoadResRc(f.Get(), "c.rc"), "");
    EXPECT_EQ(LoadResRc(f.Get(), "missing.rc"), "");
}

TEST(DialogIndexTest, MenusAndMenuLinesArePassedOver)
{
    Fixture f;
    // MENU stands here both as a line in a dialog's head and as a block with a nested BEGIN and
    // END. IDD_B after that block is found only if the scan picks up again at the right END.
    f.Add("h.h", "RES_H", "// h\n#define IDD_A 7\n#define IDD_B 8\n#define IDR_M 30\n#define ID_GO 1002\n")
        .Add("M.RC", "RES_RC",
             "// m\n#include \"h.h\"\nIDD_A DIALOGEX 0,0,1,1\nCAPTION \"A\"\nMENU IDR_M\nBEGIN\n"
             "    LTEXT \"\",1,0,0,1,1\n    PUSHBUTTON \"Go\",IDOK,0,0,1,1\nEND\n"
             "IDR_M MENU\nBEGIN\n    POPUP \"&Bitmap\"\n    BEGIN\n        MENUITEM \"&Go...\", ID_GO\n    END\nEND\n"
             "IDD_B DIALOGEX 0,0,1,1\nBEGIN\n    LTEXT \"\",1,0,0,1,1\nEND\n");
    const DialogIndex index = BuildDialogIndex(f.Get());
    ASSERT_EQ(index.size(), 2u);
    EXPECT_EQ(index.at(7).dialogName, "IDD_A");
    EXPECT_EQ(index.at(8).dialogName, "IDD_B");
    // The LTEXT before it carries the bare number 1, which yields no name, so the answer comes
    // from the PUSHBUTTON line.
    EXPECT_EQ(GetControlIdName(f.Get(), "M.RC", "IDD_A", 1), "IDOK");
    EXPECT_EQ(GetControlIdName(f.Get(), "M.RC", "IDD_A", 1002), "") << "a menu command is no control";
}

TEST(ControlIdNameTest, ControlLineGrammar)
{
    const Fixture f = Scripts();
    struct Case {
        int id;
        const char* name;
    };
    // For a kind with a text the id is taken after the first comma. "Hello, world" is therefore
    // cut inside its text, and SCROLLBAR IDC_SB,7 offers 7 as its id; neither piece is a defined
    // name, hence the empty results.
    const Case cases[] = {
        {1030, "IDC_STATIC1"},  // LTEXT with a text
        {4045, "IDC_LIST"},     // LISTBOX: no text field
        {4005, "IDC_NAME"},     // EDITTEXT
        {4046, "IDC_COMBO"},    // COMBOBOX
        {4043, "IDC_VIEW"},     // CONTROL with an empty text and a class
        {1, "IDOK"},            // a standard id
        {1006, ""},             // "IDC_SAVE " keeps its blank and is not defined
        {4051, ""},             // a comma inside the text
        {4050, ""},             // SCROLLBAR is read as if it had a text field
        {0xDFFF, ""},           // written in hexadecimal: no name
        {4060, "IDC_INDENTED"}, // a statement continued on the next line still has its id on the first
        {9999, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GetControlIdName(f.Get(), "FIXTURE.RC", "IDD_ONE", c.id), c.name) << c.id;
}

TEST(ControlIdNameTest, OnlyTheNamedDialogIsSearchedWithCase)
{
    const Fixture f = Scripts();
    // The header does not define IDCANCEL, so the lookup must bring in the standard ids itself to
    // match the number 2.
    EXPECT_EQ(GetControlIdName(f.Get(), "FIXTURE.RC", "IDD_TWO", 2), "IDCANCEL");
    EXPECT_EQ(GetControlIdName(f.Get(), "FIXTURE.RC", "IDD_TWO", 1030), "");
    EXPECT_EQ(GetControlIdName(f.Get(), "FIXTURE.RC", "idd_one", 1030), "");
    EXPECT_EQ(GetControlIdName(f.Get(), "OTHER.RC", "IDD_ONE", 1030), "");
}

TEST(ProcessRcDialogsTest, VisitorSeesBlockLinesOnlyAndCanStop)
{
    const Fixture f = Scripts();
    std::vector<std::string> seen;
    // SkipDialog moves on to the next block, so each dialog is seen once, with its first line
    // still indented. IDD_EMPTY has no line to show, IDD_UNDEFINED is visited although it has no
    // number, and Stop at IDD_SAME keeps IDD_TWO from being seen.
    ProcessRcDialogs(f.Get(), "FIXTURE.RC", [&](const Defines&, std::istream&, sProcessRcDialogState& s) {
        seen.push_back(s.dialogName + "|" + s.line);
        return s.dialogName == "IDD_SAME" ? ProcessRcStatus::Stop : ProcessRcStatus::SkipDialog;
    });
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[0], "IDD_ONE|    LTEXT           \"Count\",IDC_STATIC1,7,7,30,8");
    EXPECT_EQ(seen[1], "IDD_UNDEFINED|    PUSHBUTTON \"A\",IDOK,0,0,1,1");
    EXPECT_EQ(seen[2], "IDD_SAME|    PUSHBUTTON \"A\",IDOK,0,0,1,1");
}
