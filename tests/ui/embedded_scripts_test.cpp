// The resource scripts built into the program: their dialog index against their headers, and
// the rules the scripts must follow so that both readers (the index and the dialog builder) agree.
#include "ui/resource_script_reader.h"

#include "platform/ui/template_reader.h"

#include <gtest/gtest.h>

#include <set>
#include <sstream>
#include <tuple>

using namespace Rc;

namespace {

const Gui::ResourceInstance& Program()
{
    return Gui::ProgramResources();
}

// Every dialog the program has, with its id and the script that holds it.
const std::map<std::string, std::pair<int, std::string>>& AllDialogs()
{
    // Built once, on the first call, and shared by later ones. The names and numbers are typed out
    // instead of being taken from the headers, so a renumbered or moved dialog fails the tests
    // until its row is changed too.
    static const std::map<std::string, std::pair<int, std::string>> all = [] {
        std::map<std::string, std::pair<int, std::string>> m;
        // Assignment into the map keeps one place for each name: a name listed under two scripts
        // would silently keep only the later one, so a dialog name must be unique across the
        // scripts.
        auto add = [&m](const char* script, std::initializer_list<std::pair<const char*, int>> dialogs) {
            for (const auto& [name, id] : dialogs)
                m[name] = {id, script};
        };
        add("DO1-EDITORS.RC", {{"IDD_TEXT", 501},
                               {"IDD_ARMOR", 502},
                               {"IDD_WEAPON", 503},
                               {"IDD_ENEMY", 504},
                               {"IDD_ATTACK", 505},
                               {"IDD_MAGIC", 506},
                               {"IDD_SHOP", 507},
                               {"IDD_CLASSES", 510},
                               {"IDD_STARTINGITEMS", 512},
                               {"IDD_BATTLE", 513},
                               {"IDD_OVERWORLDMAP", 514},
                               {"IDD_MAPS", 515},
                               {"IDD_PARTYSETUP", 516},
                               {"IDD_SPRITE_DIALOGUE2", 528}});
        add("DO1-SETTINGS.RC", {{"IDD_CLASSES_SETTINGS", 301},
                                {"IDD_ENEMY_SETTINGS", 302},
                                {"IDD_MAGIC_SETTINGS", 303},
                                {"IDD_SPRITE_DIALOGUE_SETTINGS", 304},
                                {"IDD_TEXT_SETTINGS", 3015},
                                {"IDD_BATTLE_SETTINGS", 3017}});
        add("DO1-SUBEDITORS.RC", {{"IDD_NEWLABEL", 400},
                                  {"IDD_NESPALETTE", 401},
                                  {"IDD_BATTLEPALETTES", 402},
                                  {"IDD_LOADING", 403},
                                  {"IDD_CUSTOMTOOL", 404},
                                  {"IDD_TINT", 405},
                                  {"IDD_WEPMAG_GRAPHIC", 406},
                                  {"IDD_BATTLEPIC", 407},
                                  {"IDD_MAPMAN", 408},
                                  {"IDD_BACKDROPGRAPHIC", 409},
                                  {"IDD_BATTLEPATTERNTABLES", 410},
                                  {"IDD_TILEEDIT", 411},
                                  {"IDD_MINIMAP", 412},
                                  {"IDD_COORDS", 413},
                                  {"IDD_SCALARS", 414},
                                  {"IDD_STRINGS", 415},
                                  {"IDD_EDITINIVALUE", 416},
                                  {"IDD_PASTETARGETS", 417},
                                  {"IDD_INPLACEARRAYEDIT", 419}});
        add("DO1-UTILS.RC", {{"DUMMY", 106},
                             {"DUMMY1", 108},
                             {"DUMMY2", 110},
                             {"IDD_INPUTLINE", 200},
                             {"IDD_INPLACE_COMBO", 201},
                             {"IDD_INPLACE_EDIT", 202},
                             {"IDD_INLINEBOOL", 203},
                             {"IDD_INPLACECHECK", 204},
                             {"IDD_DATALIST", 208},
                             {"IDD_WAITING", 421}});
        add("TOLVANE.RC", {{"IDD_VARNHOLD_DIALOG", 111},
                           {"IDD_ABOUT", 114},
                           {"IDD_WELCOME", 115},
                           {"IDD_DLG_NEWASM", 116},
                           {"IDD_PROJECTSETTINGS", 117},
                           {"IDD_APPSETTINGS", 118},
                           {"IDD_IMPORT", 122},
                           {"IDD_EDITORDIGEST2", 230}});
        return m;
    }();
    return all;
}

// The defines a script's includes give, as the index reads them.
Defines ScriptDefines(const std::string& rcName)
{
    Defines d;
    AddStandardDialogIds(d);
    std::istringstream in(LoadResRc(Program(), rcName));
    std::string line;
    // Takes only lines that start in column 0 with the quoted form and end at the closing quote;
    // an indented include or one in angle brackets adds nothing. The prefix is 10 characters long
    // and the closing quote one more: #include "resource.h" has 21 characters, and substr(10, 10)
    // gives resource.h. An empty line fails the prefix test, so back() is not reached for it.
    while (std::getline(in, line))
        if (line.rfind("#include \"", 0) == 0 && line.back() == '"')
            ReadResourceDefines(d, LoadResH(Program(), line.substr(10, line.size() - 11)));
    return d;
}

std::vector<std::string> AllFiles()
{
    std::vector<std::string> names = Program().Names("RES_RC");
    for (const std::string& h : Program().Names("RES_H"))
        names.push_back(h);
    return names;
}

} // namespace

// Goes from the index to the table, so a table dialog that the index leaves out is not reported
// here, apart from the three ids required after the loop. A name that its script's headers do not
// define makes at() throw, which also fails the test.
TEST(EmbeddedScriptsTest, EveryIndexedDialogHasTheIdOfItsHeaderAndItsPlaceInTheProgram)
{
    const DialogIndex index = BuildDialogIndex(Program());
    for (const auto& [id, entry] : index) {
        SCOPED_TRACE(entry.dialogName);
        EXPECT_EQ(ScriptDefines(entry.rcName).at(entry.dialogName), static_cast<unsigned>(id));
        const auto it = AllDialogs().find(entry.dialogName);
        // Must stop the test, not just record a failure: the next two lines dereference the
        // iterator.
        ASSERT_NE(it, AllDialogs().end()) << "a dialog the program does not have";
        EXPECT_EQ(it->second.first, id);
        EXPECT_EQ(it->second.second, entry.rcName);
    }
    for (int id : {400, 403, 421})
        EXPECT_EQ(index.count(id), 1u) << id;
    // The shared number of the About dialog and the RAM values' help name goes to the dialog.
    if (index.count(114)) {
        EXPECT_EQ(index.at(114).dialogName, "IDD_ABOUT");
    }
}

// Goes the other way, from the table to the headers, and so also covers dialogs that the index
// does not list. The count is asserted before at() so that a missing name is reported with its
// script instead of as an exception.
TEST(EmbeddedScriptsTest, HeadersDefineEveryDialogIdOfTheirScript)
{
    for (const auto& [name, place] : AllDialogs()) {
        const Defines d = ScriptDefines(place.second);
        ASSERT_EQ(d.count(name), 1u) << name << " in " << place.second;
        EXPECT_EQ(d.at(name), static_cast<unsigned>(place.first)) << name;
    }
    // IDD_ABOUT is 114 in the same script, so two names share one number there and the number
    // alone does not decide the name.
    EXPECT_EQ(ScriptDefines("TOLVANE.RC").at("IDD_EDIT_RAM"), 114u);
    EXPECT_EQ(ScriptDefines("DO1-UTILS.RC").count("IDCANCEL2"), 0u);
    EXPECT_EQ(ScriptDefines("DO1-UTILS.RC").at("IDHELPBOOK"), 57340u);
}

// Both sides are reduced to sets of dialog ids and compared whole, so a dialog found by one reader
// only fails the test, whichever reader it is.
TEST(EmbeddedScriptsTest, BothReadersFindTheSameDialogs)
{
    std::set<int> built;
    for (const std::string& rc : GetRcResourceNames(Program())) {
        const std::string text = LoadResRc(Program(), rc);
        for (const Gui::DialogTemplate& t :
             Gui::TemplateReader::ReadScript(text, Gui::TemplateReader::ScriptDefines(Program(), text), rc))
            // The mini-map has no controls (its picture fills the client area): a comment line in its
            // block gets it indexed.
            if ((!t.controls.empty() || t.name == "IDD_MINIMAP") && AllDialogs().count(t.name))
                built.insert(t.id);
    }
    std::set<int> indexed;
    // The index side is not filtered, while the built side drops templates without controls and
    // names outside the table. Such a dialog in the index would have no partner on the built side
    // and show up as a difference.
    for (const auto& [id, e] : BuildDialogIndex(Program()))
        indexed.insert(id);
    EXPECT_EQ(built, indexed);
}

// A name belongs to a control of a given script and dialog, not to the number alone: 4014 is
// IDC_PROGRESS in IDD_LOADING, but for IDD_WAITING the lookup gives an empty string.
TEST(EmbeddedScriptsTest, ControlsOfTheFirstDialogsHaveTheirNames)
{
    struct Case {
        const char* rc;
        const char* dialog;
        int id;
        const char* name;
    };
    const Case cases[] = {
        {"DO1-SUBEDITORS.RC", "IDD_NEWLABEL", 4005, "IDC_LABEL"},
        {"DO1-SUBEDITORS.RC", "IDD_NEWLABEL", 1, "IDOK"},
        {"DO1-SUBEDITORS.RC", "IDD_NEWLABEL", 2, "IDCANCEL"},
        {"DO1-SUBEDITORS.RC", "IDD_LOADING", 4014, "IDC_PROGRESS"},
        {"DO1-SUBEDITORS.RC", "IDD_LOADING", 1030, "IDC_STATIC1"},
        {"DO1-UTILS.RC", "IDD_WAITING", 1030, "IDC_STATIC1"},
        {"DO1-UTILS.RC", "IDD_WAITING", 4014, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GetControlIdName(Program(), c.rc, c.dialog, c.id), c.name) << c.dialog << " " << c.id;
}

TEST(EmbeddedScriptsTest, FilesFollowTheAuthoringRules)
{
    for (const std::string& rc : Program().Names("RES_RC")) {
        SCOPED_TRACE(rc);
        const std::string text = LoadResRc(Program(), rc);
        std::istringstream in(text);
        std::string line;
        bool ownLine = false;
        bool layoutSeen = false;
        int headerLines = 0;
        while (std::getline(in, line)) {
            // Splits off the first two blank-separated words. In TOLVANE.RC, a line that begins
            // with TOLVANE.RC RES_RC sets ownLine; an empty line leaves both words empty and
            // matches nothing.
            std::istringstream ls(line);
            std::string first, second;
            ls >> first >> second;
            if (first == rc && second == "RES_RC")
                ownLine = true;
            if (second == "RES_H")
                ++headerLines;
            if (line.find("AFX_DIALOG_LAYOUT") != std::string::npos)
                layoutSeen = true;
            // The blanks on both sides are part of the match: a name must come before the keyword
            // and something after it, and the shorter pattern does not also match DIALOGEX or
            // AFX_DIALOG_LAYOUT.
            const bool header =
                line.find(" DIALOGEX ") != std::string::npos || line.find(" DIALOG ") != std::string::npos;
            if (header) {
                EXPECT_FALSE(layoutSeen) << "a dialog after AFX_DIALOG_LAYOUT: " << line;
                EXPECT_TRUE(line.find("//") == std::string::npos) << line;
            }
            // getline removes only the line feed, so a script saved with CRLF line ends keeps a
            // carriage return here and fails.
            EXPECT_EQ(line.find('\r'), std::string::npos);
        }
        EXPECT_TRUE(ownLine) << "the script does not declare its own resource";
        EXPECT_GE(headerLines, 1) << "the script does not declare its header";
    }
    for (const std::string& name : AllFiles()) {
        // The last letter picks the resource type: a name ending in H is loaded as RES_H, the rest
        // as RES_RC. The comparison is with a capital H, so a header named in lower case would be
        // looked up as a script.
        const std::string text = LoadTextResource(Program(), name, name.back() == 'H' ? "RES_H" : "RES_RC");
        // rfind with position 0 matches only at the very start, so not even a blank or an empty
        // line may come before the first comment.
        EXPECT_EQ(text.rfind("//", 0), 0u) << name << ": line 1 must be a comment";
        EXPECT_EQ(text.find("_APS_NEXT_"), std::string::npos) << name;
    }
}
