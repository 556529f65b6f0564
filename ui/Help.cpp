/*
 * Turns a help request into an address and opens it in a browser. Init chooses the help location
 * and the config file; Invoke finds the dialog's name in the application's index, reads its page
 * from the config file, builds the address and passes it to ShowInBrowser. That accepts a few
 * schemes and runs either the user's browser command or xdg-open. The browser lookup and the
 * launcher are shared by all CHelp objects and can be replaced through the static setters.
 */
#include "ui/Help.h"

#include "ui/FFBaseApp.h"

#include "core/error_lines.h"
#include "core/ini_functions.h"
#include "core/io_functions.h"
#include "core/path_functions.h"
#include "core/string_functions.h"
#include "platform/os/ProcessRunner.h"
#include "platform/ui/prompts.h"
#include "platform/ui/string_table.h"

#include <exception>
#include <utility>

namespace {

// A static inside the function is made on first use, so the order of static initialisation does
// not matter. It starts empty, which leads ShowInBrowser to xdg-open.
CHelp::BrowserLookup& Lookup()
{
    static CHelp::BrowserLookup lookup;
    return lookup;
}

bool StartDetached(const std::vector<std::string>& argv)
{
    if (argv.empty())
        return false;
    // The result tells whether the process started, not whether the page was shown.
    return Os::StartProcess(argv[0], {argv.begin() + 1, argv.end()}).started;
}

CHelp::Launcher& Launch()
{
    static CHelp::Launcher launcher = StartDetached;
    return launcher;
}

// Returns false so that Invoke can log and leave in one statement; the user sees no box.
bool Refuse(const std::string& message)
{
    TV_ERROR("CHelp::Invoke", message);
    return false;
}

std::string ReplaceAll(std::string text, std::string_view from, std::string_view to)
{
    // The search resumes after the inserted text, so a replacement is not scanned again: turning
    // "//" into "/" makes "a///b" into "a//b". The text searched for must not be empty, or the
    // loop would not end.
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

// Every "//" becomes "/", except the one right after a web address's scheme and its colon.
std::string CollapseSlashes(const std::string& address)
{
    std::size_t keep = 0;
    if (const std::size_t colon = address.find("://"); colon != std::string::npos) {
        const std::string scheme = address.substr(0, colon);
        if (!scheme.empty() && scheme.find_first_of("/#") == std::string::npos)
            keep = colon + 3;
    }
    return address.substr(0, keep) + ReplaceAll(address.substr(keep), "//", "/");
}

std::string ReadHelpValue(const std::string& config, const std::string& section, const std::string& key)
{
    // An unknown control has an empty name and so no value, which makes Invoke fall back to the
    // dialog's own anchor.
    if (key.empty())
        return {};
    return Ini::StripComment(Ini::ReadString(config, section, key, ""));
}

bool HasOpenableScheme(const std::string& target)
{
    // Eight characters are enough, as the longest prefix tested, "https:", has six. Lower-casing
    // makes the test ignore case.
    const std::string lower = Strings::ToLower(target.substr(0, 8));
    return lower.rfind("file:", 0) == 0 || lower.rfind("http:", 0) == 0 || lower.rfind("https:", 0) == 0;
}

// The program and its arguments of an open command: a quoted program runs to the next quote, an
// unquoted one to the first blank; the arguments are split by the parameter rules, so a "%1"
// replaced later stays one argument whatever the target holds.
std::vector<std::string> SplitCommand(const std::string& command)
{
    std::string program, arguments;
    if (!command.empty() && command[0] == '"') {
        const std::size_t close = command.find('"', 1);
        // With no closing quote the program stays empty, and ShowInBrowser then gives up.
        if (close == std::string::npos) {
            arguments = command;
        } else {
            program = command.substr(1, close - 1);
            arguments = command.substr(close + 1);
        }
    } else if (const std::size_t blank = command.find(' '); blank != std::string::npos) {
        program = command.substr(0, blank);
        arguments = command.substr(blank + 1);
    } else {
        program = command;
    }
    // The program goes in even when empty, so callers may read argv[0] without a size check. The
    // command "/opt/my app/run" "%1", quotes included, gives the program /opt/my app/run and one
    // argument, %1.
    std::vector<std::string> argv{program};
    for (std::string& argument : Io::SplitParameters(arguments))
        argv.push_back(std::move(argument));
    return argv;
}

} // namespace

void CHelp::SetBrowserLookup(BrowserLookup lookup)
{
    Lookup() = std::move(lookup);
}

void CHelp::SetLauncher(Launcher launcher)
{
    // An empty function brings back the default, since calling an empty std::function would throw.
    Launch() = launcher ? std::move(launcher) : Launcher(StartDetached);
}

std::string CHelp::GetHelpTypeName(int typeId)
{
    switch (typeId) {
    case Invalid: return "Invalid";
    case None: return "None";
    case LocalApp: return "LocalApp";
    case Folder: return "Folder";
    case Web: return "Web";
    default: return "Unknown-HelpType";
    }
}

bool CHelp::Init(int typeId, const std::string& path)
{
    const std::string program = Paths::GetProgramFolder();
    const std::string config = Paths::GetProgramName() + ".helpconfig";
    switch (typeId) {
    case None:
        m_location.clear();
        m_configPath.clear();
        break;
    case LocalApp:
        m_location = Paths::Combine({program, "Help"});
        m_configPath = Paths::Combine({program, "Help", config});
        break;
    case Folder:
        m_location = path;
        m_configPath = Paths::Combine({path, config});
        break;
    case Web:
        m_location = path;
        // The location is a web address here, so the config file is looked for in the program
        // folder instead.
        m_configPath = Paths::Combine({program, config});
        break;
    default:
        TV_ERROR("CHelp::Init", "Invalid help type specified '" + GetHelpTypeName(typeId) +
                                    "': the help configuration was not changed.");
        return false;
    }
    // Reached for a valid type only, so type, location and config path change together or not at
    // all.
    m_type = typeId;
    return true;
}

bool CHelp::Invoke(int dialogId, int controlId, int helpId)
{
    // Help switched off is a normal state and returns without the log line that the refusals below
    // write.
    if (m_type == None)
        return false;
    if (m_type == Invalid || m_type < Invalid)
        return Refuse("Cannot use an invalid help type.");
    if (m_type > Web)
        return Refuse("Help type out of range.");
    const CFFBaseApp* app = CFFBaseApp::Current();
    if (!app)
        return Refuse("The app interface is inaccessible.");
    if (dialogId == 0)
        return Refuse("No help ID was specified.");
    if (!Paths::FileExists(m_configPath))
        return Refuse("The help config file cannot be found.");
    if (m_location.empty())
        return Refuse("No help path or URL was specified.");

    std::string dialogName, scriptName, controlName;
    // A dialog missing from the index leaves both names empty and is refused further down.
    if (auto found = app->DialogIndex().find(dialogId); found != app->DialogIndex().end()) {
        dialogName = found->second.dialogName;
        scriptName = found->second.rcName;
    }
    // Looked up with the template's own names, so this must come before an alias replaces
    // dialogName.
    if (controlId != -1)
        controlName = Rc::GetControlIdName(app->Resources(), scriptName, dialogName, controlId);
    if (dialogName.empty())
        return Refuse("Can't invoke help, not help item found for parent ID '" + std::to_string(dialogId) + "'.");
    // A help alias: the dialog is found by its template, its section by the string of the help id.
    if (helpId != -1 && helpId != dialogId) {
        const auto alias = Gui::StringTable::Find(app->Resources(), helpId);
        if (!alias || alias->empty())
            return Refuse("Unable to find id for alias " + std::to_string(helpId));
        dialogName = *alias;
    }

    // The dialog's name serves as both section and key; a control's entry sits in the same section
    // under the control's name.
    const std::string dialogValue = ReadHelpValue(m_configPath, dialogName, dialogName);
    if (dialogValue.empty())
        return Refuse("Can't find a help path for this dialog: " + dialogName);
    // "enemy.html#stats" gives the page "enemy.html" and the anchor "#stats"; without a '#' the
    // anchor is empty.
    const std::vector<std::string> pieces = Strings::Split(dialogValue, "#");
    const std::string page = pieces.empty() ? std::string() : pieces[0];
    const std::string anchor = pieces.size() >= 2 ? "#" + pieces[1] : std::string();
    const std::string controlValue = ReadHelpValue(m_configPath, dialogName, controlName);
    // A control's own entry wins over the anchor in the dialog's entry.
    const std::string target = controlValue.empty() ? anchor : controlValue;

    const bool web = m_type == Web;
    const std::string base = web ? m_location : Paths::ResolveProgramRelativePath(m_location);
    auto join = [web](const std::string& a, const std::string& b) {
        return web ? Paths::CombineUrl({a, b}) : Paths::Combine({a, b});
    };
    std::string address;
    // With the page "enemy.html", an empty target opens that page, "#hp" opens it at that anchor,
    // and "items.html#hp" replaces the page altogether.
    if (target.empty())
        address = join(base, page);
    else if (target[0] == '#')
        address = join(base, page + target);
    else
        address = join(base, target);
    if (address.empty())
        return Refuse("No URL specified. can't launch a help file.");

    // Only a web address is lower-cased (and loses its ".html"): a file path keeps its case, which
    // the file system tells apart.
    address = CollapseSlashes(ReplaceAll(web ? Strings::ToLower(address) : address, "\\\\", "\\"));
    if (web) {
        address = ReplaceAll(address, ".html", "");
    } else {
        // The anchor is not part of the file's name, so it is cut off before the file is looked
        // for. Without a '#', substr takes the whole address.
        const std::size_t hash = address.find('#');
        const std::string file = address.substr(0, hash);
        const std::string fragment = hash == std::string::npos ? std::string() : address.substr(hash);
        // A missing article is the one failure here that also shows the user a box, because help
        // is set up but its page is absent.
        if (!Paths::FileExists(file)) {
            TV_ERROR("CHelp::Invoke", "Can't find specified help file path '" + address + "'.");
            Gui::Prompts::MessageBox("Unable to find help article " + Paths::Combine({page, target}) + ".", MB_OK);
            return false;
        }
        // Only the path is encoded as a file address; the anchor follows as it is.
        address = Paths::ToFileUrl(Paths::GetFullPath(file)) + fragment;
    }
    return ShowInBrowser(address);
}

bool CHelp::ShowInBrowser(const std::string& target)
{
    try {
        // Tested before the browser is looked up, so a refused address never reaches the launcher.
        if (!HasOpenableScheme(target)) {
            TV_ERROR("CHelp::ShowInBrowser", "Only file, http and https addresses are opened, not '" + target + "'.");
            return false;
        }
        // Both getters turn an exception into an empty string, so a failed lookup ends at xdg-open
        // rather than in the handlers below.
        const std::string command = GetBrowserCmd(GetUserBrowserProgId());
        // A command without "%1" has no place for the address and is passed over in favour of
        // xdg-open.
        if (command.find("%1") != std::string::npos) {
            std::vector<std::string> argv = SplitCommand(command);
            if (argv[0].empty())
                return false;
            // Starts at 1 so that the program's own path is left alone. Replacing after the split
            // keeps an address with blanks in one argument.
            for (std::size_t i = 1; i < argv.size(); ++i)
                argv[i] = ReplaceAll(argv[i], "%1", target);
            return Launch()(argv);
        }
        return Launch()({"xdg-open", target});
    } catch (const std::exception& e) {
        TV_ERROR("CHelp::ShowInBrowser", std::string("Unable to launch help page due to an exception: ") + e.what());
    } catch (...) {
        // The launcher can be replaced and may throw anything; this keeps such an error from
        // escaping into the dialog that asked for help.
        TV_ERROR("CHelp::ShowInBrowser", "Unable to launch help page due to an unknown exception.");
    }
    return false;
}

std::string CHelp::GetUserBrowserProgId()
{
    try {
        // Tested first because no lookup may have been set; an empty id is still passed on to
        // GetBrowserCmd.
        return Lookup().progId ? Lookup().progId() : std::string();
    } catch (...) {
        TV_ERROR("CHelp::GetUserBrowserProgId", "Unable to get user's default browser progid");
        return {};
    }
}

std::string CHelp::GetBrowserCmd(const std::string& progId)
{
    try {
        // An empty result means no known command, which the caller treats like one without "%1".
        return Lookup().openCommand ? Lookup().openCommand(progId) : std::string();
    } catch (...) {
        TV_ERROR("CHelp::GetBrowserCmd", "Unable to get browser cmd from progid '" + progId + "'");
        return {};
    }
}
