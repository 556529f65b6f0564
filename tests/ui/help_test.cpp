/*
 * Checks the way from a help request to the command line that would open its article. The help
 * object takes a dialog, a control and a help id, finds the entry in the help configuration and
 * hands the resulting address to a launcher, which a recorder replaces so that no browser starts.
 * A fixture lays out a small book and sets the program path; the last test uses the book in the
 * build folder instead. Launcher, browser lookup and program path outlive a single help object, so
 * they must be set before help is invoked and cleared again afterwards.
 */
#include "ui/FFBaseApp.h"
#include "ui/FFBaseDlg.h"
#include "ui/Help.h"
#include "ui/resource_script_reader.h"

#include "frame_test_support.h"
#include "core/ini_functions.h"
#include "core/path_functions.h"
#include "platform/os/FileSystem.h"
#include "platform/os/IniFile.h"
#include "platform/ui/resource_table.h"
#include "platform/ui/string_table.h"
#include "platform/ui/template_reader.h"
#include "platform/ui/user_input.h"
#include "res/resource.h"
#include "res/shared_resids.h"
#include "res/resource_editors.h"
#include "res/resource_settings.h"
#include "res/resource_subeditors.h"
#include "tests/support/ScratchFolder.h"

#include <QApplication>

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace {

using Argv = std::vector<std::string>;

// The help configuration of the tests: the values dialog under both help aliases, a comment, two
// anchors, another page for a control, and a dialog without its own page.
const char* kConfig = "; test book\r\n"
                      "[IDD_EDIT_VALUES]\r\n"
                      "IDD_EDIT_VALUES=Values.html#Top   ; the page and its anchor\r\n"
                      "IDC_SCALARS_LISTELEMENTS=#List\r\n"
                      "IDC_SCALARS_BUTTON_ADD=Other Page.html#Add\r\n"
                      "IDC_SCALARS_BUTTON_DEL=Other Page.html\r\n"
                      "[IDD_EDIT_RAM]\r\n"
                      "IDD_EDIT_RAM=Ram.html#first#second\r\n"
                      "[IDD_EDITINIVALUE]\r\n"
                      "IDC_COMBO1=#type\r\n"
                      "[IDD_STRINGS]\r\n"
                      "IDD_STRINGS=Missing.html#x\r\n";

// Records what would have been started, and installs the lookup of the browser's command.
struct LaunchRecorder {
    std::vector<Argv> started;
    // What the launcher reports back; false plays a browser that could not be started.
    bool startResult = true;
    LaunchRecorder()
    {
        // The installed function holds this object's address, so the recorder must not be copied
        // or moved and must outlive the help calls; the destructor takes the function out again.
        CHelp::SetLauncher([this](const Argv& argv) {
            started.push_back(argv);
            return startResult;
        });
    }
    ~LaunchRecorder()
    {
        CHelp::SetLauncher({});
        CHelp::SetBrowserLookup({});
    }
    void ServeCommand(const std::string& command)
    {
        // The first function gives an id, the second the command for that id, or an empty string
        // for an unknown one. The command is captured by value because the parameter is gone when
        // the lookup runs.
        CHelp::SetBrowserLookup(
            {[] { return std::string("TestBrowser.Html"); },
             [command](const std::string& id) { return id == "TestBrowser.Html" ? command : std::string(); }});
    }
};

// A program folder with a mixed-case name and a blank, "Help" beside the program, the articles
// and the configuration; the program's own resources.
struct HelpFixture {
    TestSupport::ScratchFolder scratch{"help"};
    std::string program = scratch / "Tol Vane/Bin";
    std::string help = program + "/Help";
    HelpFixture()
    {
        // The same book is written twice, beside the program and in a folder with a blank in its
        // name, so that an address shows which location was used.
        for (const std::string& folder : {help, scratch / "Own Book"}) {
            TestSupport::WriteText(folder + "/tolvane.helpconfig", kConfig);
            for (const char* page : {"Values.html", "Other Page.html", "Ram.html"})
                TestSupport::WriteText(folder + "/" + page, "<html></html>");
        }
        TestSupport::WriteText(program + "/tolvane.helpconfig", kConfig);
        Os::SetProgramPath(program + "/tolvane");
    }
    ~HelpFixture() { Os::SetProgramPath({}); }
    std::string Url(const std::string& folder, const std::string& rest) const
    {
        return Paths::ToFileUrl(folder) + "/" + rest;
    }
};

class TestApp : public CFFBaseApp {
public:
    TestApp() { InitInstance(); }
};

// type is the number given to Init, and -1 as control asks for the dialog itself. When opened has
// no value, nothing may be started.
struct Row {
    const char* name;
    int type;
    int dialog, control, helpId;
    std::optional<std::string> opened; // the address given to the opener, or nothing
    const char* errorLine;             // a part of the refusal line, or ""
    const char* box;                   // the message box, or ""
};

} // namespace

// Each row gets a new application and a new recorder, so no row sees the launches or settings of
// another. A row without an error line must leave the error stream empty, which covers help type
// 0: it refuses without a word.
TEST(ContextHelp, RequestsBecomeTheOpenersArgumentVectorOrARefusal)
{
    HelpFixture fx;
    const std::string enc = Paths::ToFileUrl(fx.help);
    const std::string own = Paths::ToFileUrl(fx.scratch / "Own Book");
    ASSERT_NE(enc.find("Tol%20Vane/Bin/Help"), std::string::npos) << "the case and the blank stay: " << enc;
    // Help id 113 stands for IDD_EDIT_VALUES, whose section gives Values.html#Top. The list
    // control's key holds only #List, so the page stays and the anchor is replaced; the add
    // button's key names another page as well. Under 114 the section is IDD_EDIT_RAM, which has no
    // key for the list, so its own value Ram.html#first#second applies, cut at the second #. The
    // web row expects lower case and no .html, while file addresses keep their case.
    const Row rows[] = {
        {"dialog page and anchor, comment and blanks dropped", 1, IDD_SCALARS, -1, 113, enc + "/Values.html#Top", "",
         ""},
        {"a control's anchor on the dialog's page", 1, IDD_SCALARS, IDC_SCALARS_LISTELEMENTS, 113,
         enc + "/Values.html#List", "", ""},
        {"a control naming another page and anchor", 1, IDD_SCALARS, IDC_SCALARS_BUTTON_ADD, 113,
         enc + "/Other%20Page.html#Add", "", ""},
        {"a control naming another page", 1, IDD_SCALARS, IDC_SCALARS_BUTTON_DEL, 113, enc + "/Other%20Page.html", "",
         ""},
        {"a control without an entry takes the dialog's anchor", 1, IDD_SCALARS, IDC_SCALARS_BUTTON_SAVE, 113,
         enc + "/Values.html#Top", "", ""},
        {"the RAM alias; only the first anchor", 1, IDD_SCALARS, IDC_SCALARS_LISTELEMENTS, 114, enc + "/Ram.html#first",
         "", ""},
        {"a folder of the user's", 2, IDD_SCALARS, -1, 113, own + "/Values.html#Top", "", ""},
        {"a web address", 3, IDD_SCALARS, IDC_SCALARS_BUTTON_ADD, 113,
         std::string("https://help.example.org/book/other page#add"), "", ""},
        {"an alias without its string", 1, IDD_SCALARS, -1, 999, std::nullopt, "Unable to find id for alias 999", ""},
        {"a dialog without a page", 1, IDD_EDITINIVALUE, IDC_COMBO1, -1, std::nullopt,
         "Can't find a help path for this dialog: IDD_EDITINIVALUE", ""},
        {"a missing article", 2, IDD_STRINGS, -1, IDD_STRINGS, std::nullopt, "Can't find specified help file path '",
         "Unable to find help article Missing.html/#x."},
        {"no dialog id", 1, 0, -1, -1, std::nullopt, "No help ID was specified.", ""},
        {"a dialog that is not indexed", 1, 12345, -1, -1, std::nullopt,
         "Can't invoke help, not help item found for parent ID '12345'.", ""},
        {"help type None", 0, IDD_SCALARS, -1, 113, std::nullopt, "", ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        FrameTest::Scripted scripted;
        LaunchRecorder launches;
        TestApp app;
        // Types 0 and 1 are given the web address too; it must not show in their results, since
        // type 1 uses the book beside the program.
        const std::string path = row.type == 2 ? fx.scratch / "Own Book" : "https://help.example.org/Book/";
        ASSERT_TRUE(app.Help().Init(row.type, path));
        if (*row.box)
            scripted.Prompts().AnswerMessageBox(IDOK);
        testing::internal::CaptureStderr();
        const bool opened = app.InvokeHelp(row.dialog, row.control, row.helpId);
        const std::string errors = testing::internal::GetCapturedStderr();
        EXPECT_EQ(opened, row.opened.has_value());
        if (row.opened)
            EXPECT_EQ(launches.started, (std::vector<Argv>{{"xdg-open", *row.opened}}));
        else
            EXPECT_TRUE(launches.started.empty());
        if (*row.errorLine)
            EXPECT_NE(errors.find(std::string("CHelp::Invoke - ERROR! ") + row.errorLine), std::string::npos) << errors;
        else
            EXPECT_EQ(errors, "");
        EXPECT_EQ(scripted.Prompts().MessageTexts(),
                  *row.box ? std::vector<std::string>{row.box} : std::vector<std::string>{});
    }
}

TEST(ContextHelp, TypesRefusedAndNamed)
{
    HelpFixture fx;
    FrameTest::Scripted scripted;
    LaunchRecorder launches;
    TestApp app;
    ASSERT_TRUE(app.Help().Init(CHelp::LocalApp, "ignored"));
    EXPECT_EQ(app.Help().GetLocation(), fx.help);
    EXPECT_EQ(app.Help().GetConfigPath(), fx.help + "/tolvane.helpconfig");
    // One value on each side of the range 0 to 3. Init has to refuse it before changing anything,
    // so the type set above is still there afterwards.
    for (int bad : {4, -1}) {
        testing::internal::CaptureStderr();
        EXPECT_FALSE(app.Help().Init(bad, "/elsewhere"));
        const std::string errors = testing::internal::GetCapturedStderr();
        EXPECT_NE(errors.find("Invalid help type specified '" + CHelp::GetHelpTypeName(bad) +
                              "': the help configuration was not changed."),
                  std::string::npos);
        EXPECT_EQ(app.Help().GetType(), CHelp::LocalApp) << "the previous settings stay";
    }
    EXPECT_EQ(CHelp::GetHelpTypeName(7), "Unknown-HelpType");
    EXPECT_EQ(CHelp::GetHelpTypeName(3), "Web");

    CHelp fresh;
    testing::internal::CaptureStderr();
    EXPECT_FALSE(fresh.Invoke(IDD_SCALARS, -1, 113));
    EXPECT_NE(testing::internal::GetCapturedStderr().find("Cannot use an invalid help type."), std::string::npos);
    EXPECT_TRUE(launches.started.empty());
}

TEST(ContextHelp, F1AndShiftF1OnTheValuesDialog)
{
    HelpFixture fx;
    FrameTest::Scripted scripted;
    LaunchRecorder launches;
    TestApp app;
    ASSERT_EQ(app.Help().GetType(), CHelp::LocalApp) << "the settings' default";
    for (int helpId : {113, 114}) {
        CFFBaseDlg dialog(IDD_SCALARS, nullptr, helpId);
        // Registered before DoModal, which runs the dialog and does not return until EndDialog is
        // called in here.
        scripted.ui.Drive(IDD_SCALARS, [](Gui::Dialog& d) {
            d.Window()->activateWindow();
            // With Shift the request is for the focused control, without it for the dialog, so the
            // focus has to be set before the keys are pressed.
            d.Item(IDC_SCALARS_LISTELEMENTS)->setFocus();
            Gui::UserInput::PressKey(d, Qt::Key_F1, MK_SHIFT);
            Gui::UserInput::PressKey(d, Qt::Key_F1);
            d.EndDialog(IDCANCEL);
        });
        EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    }
    const std::string enc = Paths::ToFileUrl(fx.help);
    // Under 113 the control and the dialog lead to different anchors. Under 114 both give
    // Ram.html#first, because that section has no key for the list.
    EXPECT_EQ(launches.started, (std::vector<Argv>{{"xdg-open", enc + "/Values.html#List"},
                                                   {"xdg-open", enc + "/Values.html#Top"},
                                                   {"xdg-open", enc + "/Ram.html#first"},
                                                   {"xdg-open", enc + "/Ram.html#first"}}));
}

// Compares whole argument vectors: the target must reach the browser unchanged and unsplit,
// whatever blanks, quotes or shell characters it holds. %1 is replaced by the target even inside
// an argument such as --url=%1; a command without %1 is not used, and xdg-open takes over.
TEST(ContextHelp, TheBrowsersCommandKeepsTheTargetOneArgument)
{
    struct Case {
        const char* name;
        std::string command;
        std::string target;
        Argv expected; // "T" stands for the target
    };
    const std::string hostile = "file:///tmp/a b \"q\" ;x $(touch pwned).html#a";
    const Case cases[] = {
        {"quoted program, %1 in quotes",
         "\"/opt/My Browser/browse\" --new-tab \"%1\"",
         hostile,
         {"/opt/My Browser/browse", "--new-tab", "T"}},
        {"plain program, bare %1", "/usr/bin/browse %1", "https://x.org/a b?c=$(id)", {"/usr/bin/browse", "T"}},
        {"%1 inside an argument",
         "/usr/bin/browse --url=%1 -x",
         "http://x.org/;rm",
         {"/usr/bin/browse", "--url=T", "-x"}},
        {"a command without %1", "/usr/bin/browse", "https://x.org/", {"xdg-open", "T"}},
        {"no command", "", "file:///tmp/x.html", {"xdg-open", "T"}},
        {"the scheme in capitals", "", "HTTPS://X.ORG/", {"xdg-open", "T"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LaunchRecorder launches;
        launches.ServeCommand(c.command);
        Argv expected = c.expected;
        for (std::string& a : expected) {
            if (a == "T")
                a = c.target;
            else if (a == "--url=T")
                a = "--url=" + c.target;
        }
        CHelp help;
        EXPECT_TRUE(help.ShowInBrowser(c.target));
        EXPECT_EQ(launches.started, (std::vector<Argv>{expected}));
    }
    // The scheme has to match as a whole: filex: is refused although it begins with file, and so
    // are a bare path and an empty string. Nothing may be started for them.
    for (const char* refused : {"javascript:alert(1)", "ftp://x.org/a", "/tmp/a.html", "", "filex:/a"}) {
        SCOPED_TRACE(refused);
        LaunchRecorder launches;
        CHelp help;
        testing::internal::CaptureStderr();
        EXPECT_FALSE(help.ShowInBrowser(refused));
        EXPECT_NE(testing::internal::GetCapturedStderr().find("CHelp::ShowInBrowser - ERROR! "), std::string::npos);
        EXPECT_TRUE(launches.started.empty());
    }
    LaunchRecorder failing;
    failing.startResult = false;
    EXPECT_FALSE(CHelp().ShowInBrowser("https://x.org/")) << "a browser that does not start";
}

// The book the build puts beside the program: every section is a dialog of the index or a help
// alias, every control key names a control of that dialog, every page and anchor exists.
TEST(ContextHelp, TheShippedBookMatchesTheDialogIndex)
{
    // Reads the book from the build folder, so the build must have put it there before this test
    // runs.
    const std::string book = std::string(TOLVANE_BINARY_DIR) + "/bin/Help";
    const IniFile config = IniFile::Load(book + "/tolvane.helpconfig");
    const Gui::ResourceInstance& res = Gui::ProgramResources();
    const Rc::DialogIndex index = Rc::BuildDialogIndex(res);
    // Name of each help alias with its number in the string table; aliasTemplate then gives the
    // dialog that the number is used on. 113 and 114 lead to the same dialog, so only the section
    // name, not the dialog id, tells their articles apart.
    const std::map<std::string, int> aliases = {
        {"IDD_EDIT_LABELS", 112}, {"IDD_EDIT_VALUES", 113}, {"IDD_EDIT_RAM", 114}, {"IDD_DLG_NEWROM", 231}};
    const std::map<int, int> aliasTemplate = {{112, IDD_STRINGS}, {113, IDD_SCALARS}, {114, IDD_SCALARS}, {231, 116}};
    for (const auto& [name, id] : aliases)
        EXPECT_EQ(Gui::StringTable::Find(res, id).value_or(""), name) << "the string resource of the alias";

    const std::vector<std::string> sections = config.SectionNames();
    ASSERT_FALSE(sections.empty());
    std::vector<int> covered;
    for (const std::string& section : sections) {
        SCOPED_TRACE(section);
        // 0 marks a section not found. The index has the id as key, so the name is searched for;
        // an alias is looked up afterwards and wins over an index entry.
        int dialogId = 0;
        for (const auto& [id, entry] : index)
            if (entry.dialogName == section)
                dialogId = id;
        if (auto alias = aliases.find(section); alias != aliases.end())
            dialogId = aliasTemplate.at(alias->second);
        ASSERT_NE(dialogId, 0) << "neither an indexed dialog nor an alias";
        covered.push_back(dialogId);
        const auto entry = index.at(dialogId);
        const auto tpl = Gui::TemplateReader::Find(res, dialogId);
        ASSERT_TRUE(tpl);
        // A section must hold a key with its own name; that value is the dialog's page, and keys
        // with a bare anchor depend on it.
        const std::string ownValue = Ini::StripComment(config.Read(section, section, ""));
        ASSERT_FALSE(ownValue.empty()) << "the dialog's own page";
        const std::string page = ownValue.substr(0, ownValue.find('#'));
        // Each control's name is looked up once per dialog: the lookup reads the script.
        std::set<std::string> controlNames;
        for (const auto& control : tpl->controls)
            controlNames.insert(Rc::GetControlIdName(res, entry.rcName, entry.dialogName, control.id));
        std::map<std::string, std::string> pages; // file -> text, read once
        for (const std::string& key : config.KeyNames(section)) {
            SCOPED_TRACE(key);
            // The section's own key names the dialog and not a control, so it is left out of this
            // check.
            if (key != section) {
                EXPECT_TRUE(controlNames.count(key)) << "no such control in the dialog";
            }
            const std::string value = Ini::StripComment(config.Read(section, key, ""));
            const std::size_t hash = value.find('#');
            // With Values.html as page, #List gives hash 0 and uses that page; Ram.html#first
            // gives hash 8 and the file Ram.html; a value without # gives npos, and substr then
            // takes the whole value.
            const std::string file = hash == 0 ? page : value.substr(0, hash);
            if (!pages.count(file))
                pages[file] = FrameTest::ReadFile(book + "/" + file);
            const std::string& text = pages[file];
            // ReadFile gives an empty string for a file it cannot open, so a missing page and an
            // empty one both end here.
            ASSERT_FALSE(text.empty()) << file << " is missing";
            if (hash != std::string::npos) {
                EXPECT_NE(text.find("id=\"" + value.substr(hash + 1) + "\""), std::string::npos) << value;
            }
        }
    }
    // Every dialog of the program's own dialog classes that exists has its article, and so does
    // every dialog that shows a help button, under each help alias it is opened with.
    std::vector<int> wanted = {IDD_SCALARS,
                               IDD_STRINGS,
                               IDD_EDITINIVALUE,
                               IDD_NEWLABEL,
                               IDD_EDITORDIGEST2,
                               IDD_BATTLE_SETTINGS,
                               IDD_CLASSES_SETTINGS,
                               IDD_ENEMY_SETTINGS,
                               IDD_MAGIC_SETTINGS,
                               IDD_TEXT_SETTINGS,
                               IDD_SPRITE_DIALOGUE_SETTINGS,
                               IDD_TEXT,
                               IDD_NESPALETTE,
                               IDD_BATTLEPALETTES,
                               IDD_CUSTOMTOOL,
                               IDD_TINT,
                               IDD_BACKDROPGRAPHIC,
                               IDD_TILEEDIT};
    for (const auto& [id, entry] : index) {
        const auto tpl = Gui::TemplateReader::Find(res, id);
        if (tpl && std::any_of(tpl->controls.begin(), tpl->controls.end(),
                               [](const Gui::ControlTemplate& c) { return c.id == IDHELPBOOK; }))
            wanted.push_back(id);
    }
    // Shows that the scan above really finds help buttons: this dialog is not in the fixed list
    // and can only come from the scan.
    EXPECT_NE(std::find(wanted.begin(), wanted.end(), IDD_VARNHOLD_DIALOG), wanted.end()) << "its help icon";
    for (int dialogId : wanted)
        EXPECT_NE(std::find(covered.begin(), covered.end(), dialogId), covered.end())
            << index.at(dialogId).dialogName << " has a help button and no article";
    for (const auto& [name, id] : aliases)
        EXPECT_NE(std::find(sections.begin(), sections.end(), name), sections.end()) << name << " has no article";

    // F1 on each of them opens its article beside the program.
    Os::SetProgramPath(std::string(TOLVANE_BINARY_DIR) + "/bin/tolvane");
    {
        FrameTest::Scripted scripted;
        LaunchRecorder launches;
        TestApp app;
        ASSERT_EQ(app.Help().GetType(), CHelp::LocalApp);
        std::vector<std::pair<int, int>> requests;
        for (int dialogId : covered)
            requests.emplace_back(dialogId, dialogId);
        // Adds the alias numbers, each on the dialog it belongs to, so that 113 and 114 open
        // IDD_SCALARS under their different sections.
        for (const auto& [alias, templateId] : aliasTemplate)
            if (alias != 231)
                requests.emplace_back(templateId, alias);
        for (const auto& [dialogId, helpId] : requests) {
            SCOPED_TRACE(std::to_string(dialogId) + " under " + std::to_string(helpId));
            // One recorder serves the whole loop, so it is emptied before each request; the size
            // check below then also guards the access to element 0.
            launches.started.clear();
            EXPECT_TRUE(app.InvokeHelp(dialogId, -1, helpId));
            ASSERT_EQ(launches.started.size(), 1u);
            // Element 1 is the address after the opener's name. rfind at position 0 tests for a
            // prefix, and the added slash keeps a folder such as Help2 from passing.
            EXPECT_EQ(launches.started[0][1].rfind(Paths::ToFileUrl(book) + "/", 0), 0u) << launches.started[0][1];
        }
    }
    // Comes after the block, so the application and the recorder are gone before the program path
    // is cleared.
    Os::SetProgramPath({});
}
