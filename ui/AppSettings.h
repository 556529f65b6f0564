#pragma once
// The application settings and their file in the program folder ("<program title>.appsettings"):
// one section per setting, named after it, holding the key "value"; the recent projects in the
// section "MRU" under the keys "mru0", "mru1", ... The part the project model reads lies in
// project/AppSettingsCore.h.
#include "project/AppSettingsCore.h"

#include <cstdint>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

class AppSettings : public AppSettingsCore {
public:
    // Every setting at its default; the path is kept trimmed. An empty path throws.
    explicit AppSettings(const std::string& settingsPath) : m_path(Trimmed(settingsPath))
    {
        if (m_path.empty())
            throw std::runtime_error("App settings must receive a non-empty settings path.");
    }

    // The whole settings behind the part a project borrows; null when there are none.
    static AppSettings* Of(AppSettingsCore* core) { return dynamic_cast<AppSettings*>(core); }

    // "<program folder>/<program title>.appsettings".
    static std::string GetDefaultPath();

    // Reading and writing report failures in a message box and never throw. A setting that
    // cannot be read ends the reading: it and the later ones keep what they hold.
    void Read();
    void Write();
    void ReadMru();
    void WriteMru();

    // The recent list in memory only; the caller writes it.
    void AddMru(const std::string& path);
    void RemoveMru(const std::string& path);

    const std::string& Path() const { return m_path; }

    bool PromptOnClose = false;
    bool PurgeLogFileOnStartup = true;
    std::string RunExe;
    std::string RunParams; // "%1" stands for the working ROM
    bool SaveHexAsUppercase = true;
    bool ShowBackgroundArt = false;
    bool ForceNewLabelsForNewProjects = false;
    bool DisplayStrikeChecksAsNormalCheckboxes = true;
    std::uint32_t StrikeCheckedColor = 0xFF8040; // COLORREF, stored in the file as a signed decimal
    bool CompileBeforeRun = true;
    bool UseFileDialogToBrowseFolders = true;
    int HelpTypeId = 1; // LocalApp
    std::string HelpPath;
    bool EnableHelpChoice = false;
    std::vector<std::string> MRU; // project files, most recent first
    unsigned MruMaxCount = 10;    // 4 to 25 after a read

    // The answer in memory and, at once, the file's library answers (that section alone).
    void RememberLibrary(const std::string& canonicalPath, bool allowed) override;

private:
    // The library answers are read even when a setting before them failed, so a later write
    // cannot lose them; a malformed line is passed over (that library is asked about again).
    void ReadTrustedLibraries();
    void WriteTrustedLibraries();

    static std::string Trimmed(const std::string& text)
    {
        const char* blanks = " \t\n\v\f\r";
        const std::size_t first = text.find_first_not_of(blanks);
        if (first == std::string::npos)
            return {};
        return text.substr(first, text.find_last_not_of(blanks) - first + 1);
    }

    std::string m_path;
};
