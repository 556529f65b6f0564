#pragma once

#include <functional>
#include <string>
#include <vector>

// Context help: HTML articles outside the program, one per dialog, with an anchor per control,
// found through the help configuration file (an ini file named after the program, extension
// ".helpconfig": a section per dialog name or help alias, the dialog's page under its own name,
// a control's anchor or page under the control's name). A request is opened in the desktop's
// browser. Nothing is cached: the configuration is read for each request.
class CHelp {
public:
    // The help types: -1 Invalid (every request refused), 0 None, 1 LocalApp ("Help" in the
    // program folder), 2 Folder (a folder given by path), 3 Web (a web address).
    enum Type { Invalid = -1, None = 0, LocalApp = 1, Folder = 2, Web = 3 };

    // The desktop's registration of the browser: the programmatic id of the program that opens
    // ".html" files, and an id's open command ("%1" for the target). This system keeps no such
    // registration, so both answer empty and every request takes the plain open; tests serve a map.
    struct BrowserLookup {
        std::function<std::string()> progId;
        std::function<std::string(const std::string& progId)> openCommand;
    };
    // Starts argv[0] with the rest of the vector as its arguments, without waiting; true when it
    // started. The default starts the process; tests record the vector.
    using Launcher = std::function<bool(const std::vector<std::string>& argv)>;

    // Sets the type and both paths; false, with nothing changed, for a type other than 0 to 3.
    bool Init(int typeId, const std::string& path);
    // Opens the article of a dialog (its template id), of a control in it (-1 for none), under a
    // help id (-1, or the template id, for none; another id names its section through the
    // string resource of that id). True when a browser was started.
    bool Invoke(int dialogId, int controlId, int helpId);
    // Opens a file:, http: or https: address in the browser; refuses any other. Never throws.
    bool ShowInBrowser(const std::string& target);

    static std::string GetHelpTypeName(int typeId);
    std::string GetUserBrowserProgId();
    std::string GetBrowserCmd(const std::string& progId);

    int GetType() const { return m_type; }
    const std::string& GetLocation() const { return m_location; }
    const std::string& GetConfigPath() const { return m_configPath; }

    // For tests: the browser registration and the process start used by every CHelp; an empty
    // one restores the default.
    static void SetBrowserLookup(BrowserLookup lookup);
    static void SetLauncher(Launcher launcher);

private:
    int m_type = Invalid;
    std::string m_location;   // the articles' folder, or the web address
    std::string m_configPath; // the help configuration file
};
