/*
 * Loads and saves the application's settings in an ini file at m_path. A simple setting has a
 * section of its own with a single key, while the recent files and the library answers are lists
 * with a section each. Reading passes the current member value as the fallback, so the members
 * should hold their defaults before Read is called. A failed write throws inside the helpers, and
 * the public methods turn that into a message box, so their callers see no exception from it.
 * Changes to the recent list stay in memory until the settings are written.
 */
#include "ui/AppSettings.h"

#include "core/ini_functions.h"
#include "core/path_functions.h"
#include "core/type_support.h"
#include "platform/ui/prompts.h"

#include <algorithm>
#include <exception>

namespace {

// The one key used in the section of a simple setting: PromptOnClose, for example, is stored as
// "value" under a section of that name.
constexpr const char* kValue = "value";
constexpr const char* kMruSection = "MRU";
constexpr const char* kTrustSection = "TrustedLibraries";

// A write that does not reach the file is a failure the user must hear of, not a silent loss.
void Put(const std::string& file, const char* section, const std::string& key, const std::string& text)
{
    if (!Ini::WriteString(file, section, key, text))
        throw std::runtime_error("The settings file " + file + " could not be written (section " + section + ").");
}

void ReadFlag(const std::string& file, const char* section, bool& value)
{
    value = Ini::ReadBool(file, section, kValue, value);
}

// The fallback is the current number turned into text, so a stored value and a missing one go
// through the same conversion back to int.
void ReadInt(const std::string& file, const char* section, int& value)
{
    value = Types::dec_to_int(Ini::ReadString(file, section, kValue, Types::int_to_dec(value)));
}

void ReadText(const std::string& file, const char* section, std::string& value)
{
    value = Ini::ReadString(file, section, kValue, value);
}

void WriteFlag(const std::string& file, const char* section, bool value)
{
    Put(file, section, kValue, Types::bool_to_text(value));
}

void WriteInt(const std::string& file, const char* section, int value)
{
    Put(file, section, kValue, Types::int_to_dec(value));
}

void WriteText(const std::string& file, const char* section, const std::string& value)
{
    Put(file, section, kValue, value);
}

void Show(const std::string& text)
{
    Gui::Prompts::MessageBox(text, MB_OK);
}

} // namespace

// The file lies in the program's folder and carries its name, so copies of the program under other
// names in one folder have separate settings.
std::string AppSettings::GetDefaultPath()
{
    return Paths::Combine({Paths::GetProgramFolder(), Paths::GetProgramName() + ".appsettings"});
}

// If a read throws, the settings read before it keep their new values and the later ones keep
// their old values.
void AppSettings::Read()
{
    const std::string& f = m_path;
    try {
        ReadFlag(f, "PromptOnClose", PromptOnClose);
        ReadFlag(f, "PurgeLogFileOnStartup", PurgeLogFileOnStartup);
        ReadText(f, "RunExe", RunExe);
        ReadText(f, "RunParams", RunParams);
        ReadFlag(f, "SaveHexAsUppercase", SaveHexAsUppercase);
        ReadFlag(f, "ShowBackgroundArt", ShowBackgroundArt);
        ReadFlag(f, "ForceNewLabelsForNewProjects", ForceNewLabelsForNewProjects);
        ReadFlag(f, "DisplayStrikeChecksAsNormalCheckboxes", DisplayStrikeChecksAsNormalCheckboxes);
        // The colour is unsigned but is stored as a signed decimal. The casts keep the bits:
        // 0xFF000000 is written as -16777216 and reads back as 0xFF000000.
        int colour = static_cast<int>(StrikeCheckedColor);
        ReadInt(f, "StrikeCheckedColor", colour);
        StrikeCheckedColor = static_cast<std::uint32_t>(colour);
        ReadFlag(f, "CompileBeforeRun", CompileBeforeRun);
        ReadFlag(f, "UseFileDialogToBrowseFolders", UseFileDialogToBrowseFolders);
        ReadFlag(f, "EnforceAssemblyDllCompatibility", EnforceAssemblyDllCompatibility);
        ReadFlag(f, "WarnAssemblyDllCompatibility", WarnAssemblyDllCompatibility);
        ReadInt(f, "HelpTypeId", HelpTypeId);
        ReadText(f, "HelpPath", HelpPath);
        ReadFlag(f, "EnableHelpChoice", EnableHelpChoice);
        ReadMru();
    } catch (const std::exception& e) {
        Show(std::string("Unable to read app settings:\n") + e.what());
    } catch (...) {
        Show("An unexpected exception prevented the app from reading app settings.");
    }
    // Outside the try block, so a failure among the settings above does not keep the library
    // answers from being read.
    ReadTrustedLibraries();
}

// The first failing write ends the simple settings and skips both lists. A failure in WriteMru is
// reported there and does not come back here, so the library answers are still written after it.
void AppSettings::Write()
{
    const std::string& f = m_path;
    try {
        WriteFlag(f, "PromptOnClose", PromptOnClose);
        WriteFlag(f, "PurgeLogFileOnStartup", PurgeLogFileOnStartup);
        WriteText(f, "RunExe", RunExe);
        WriteText(f, "RunParams", RunParams);
        WriteFlag(f, "SaveHexAsUppercase", SaveHexAsUppercase);
        WriteFlag(f, "ShowBackgroundArt", ShowBackgroundArt);
        WriteFlag(f, "ForceNewLabelsForNewProjects", ForceNewLabelsForNewProjects);
        WriteFlag(f, "DisplayStrikeChecksAsNormalCheckboxes", DisplayStrikeChecksAsNormalCheckboxes);
        WriteInt(f, "StrikeCheckedColor", static_cast<int>(StrikeCheckedColor));
        WriteFlag(f, "CompileBeforeRun", CompileBeforeRun);
        WriteFlag(f, "UseFileDialogToBrowseFolders", UseFileDialogToBrowseFolders);
        WriteFlag(f, "EnforceAssemblyDllCompatibility", EnforceAssemblyDllCompatibility);
        WriteFlag(f, "WarnAssemblyDllCompatibility", WarnAssemblyDllCompatibility);
        WriteInt(f, "HelpTypeId", HelpTypeId);
        WriteText(f, "HelpPath", HelpPath);
        WriteFlag(f, "EnableHelpChoice", EnableHelpChoice);
        WriteMru();
        WriteTrustedLibraries();
    } catch (const std::exception& e) {
        Show(std::string("Unable to write app settings:\n") + e.what());
    } catch (...) {
        Show("An unexpected exception prevented the app from writing app settings.");
    }
}

void AppSettings::ReadMru()
{
    try {
        int count = static_cast<int>(MruMaxCount);
        ReadInt(m_path, "MruMaxCount", count);
        // Taken as a count: a negative number is a very large one.
        MruMaxCount = std::clamp(static_cast<unsigned>(count), 4u, 25u);
        std::vector<std::string> list = Ini::GetSectionValues(m_path, kMruSection);
        // Blank entries go before the cut, so they take no place from real ones. The cut drops the
        // end of the list, which is the oldest part, as AddMru inserts at the front.
        std::erase_if(list, [](const std::string& s) { return s.empty(); });
        if (list.size() > MruMaxCount)
            list.resize(MruMaxCount);
        MRU = std::move(list);
    } catch (const std::exception& e) {
        Show(std::string("Unable to read app MRU settings:\n") + e.what());
    } catch (...) {
        Show("An unexpected exception prevented the app from reading app MRU settings.");
    }
}

void AppSettings::WriteMru()
{
    try {
        // The old section is removed first because a shorter list would otherwise leave old keys
        // behind: after going from five entries to three, mru3 and mru4 would be read back. A
        // section that does not exist is no error.
        if (Ini::SectionExists(m_path, kMruSection) && !Ini::DeleteSection(m_path, kMruSection))
            throw std::runtime_error("The settings file " + m_path + " could not be written (section MRU).");
        for (std::size_t i = 0; i < MRU.size(); ++i)
            Put(m_path, kMruSection, "mru" + std::to_string(i), MRU[i]);
        WriteInt(m_path, "MruMaxCount", static_cast<int>(MruMaxCount));
    } catch (const std::exception& e) {
        Show(std::string("Unable to write app MRU settings:\n") + e.what());
    } catch (...) {
        Show("An unexpected exception prevented the app from writing app MRU settings.");
    }
}

// Builds a new map and puts it in place only at the end, so an exception while reading leaves the
// previous answers as they were.
void AppSettings::ReadTrustedLibraries()
{
    try {
        std::map<std::string, bool> answers;
        for (const std::string& line : Ini::GetSectionValues(m_path, kTrustSection)) {
            // An entry is a flag, a bar and a path. "true|libs/a.dll" splits at position 4, and
            // since only the first bar counts, a path may contain one itself. Entries without a
            // bar or with nothing after it are skipped.
            const std::size_t bar = line.find('|');
            if (bar == std::string::npos || bar + 1 >= line.size())
                continue;
            const std::string flag = line.substr(0, bar);
            // Only these exact words count, so "True" or "1" leaves the library without an answer.
            // If a path occurs twice, emplace keeps the first one.
            if (flag == "true" || flag == "false")
                answers.emplace(line.substr(bar + 1), flag == "true");
        }
        TrustedLibraries = std::move(answers);
    } catch (const std::exception& e) {
        Show(std::string("Unable to read app settings:\n") + e.what());
    }
}

// Has no handler of its own: a failure goes to Write or RememberLibrary, which report it.
void AppSettings::WriteTrustedLibraries()
{
    if (Ini::SectionExists(m_path, kTrustSection) && !Ini::DeleteSection(m_path, kTrustSection))
        throw std::runtime_error("The settings file " + m_path + " could not be written (section " + kTrustSection +
                                 ").");
    // The numbers only keep the keys apart. They follow the order of the paths in the map and may
    // change from one write to the next, and reading ignores them.
    unsigned i = 0;
    for (const auto& [path, allowed] : TrustedLibraries)
        Put(m_path, kTrustSection, "lib" + std::to_string(i++), std::string(allowed ? "true" : "false") + "|" + path);
}

// The core goes first, so that the section written next holds whatever it changed in
// TrustedLibraries. Only that section is written, at once, without waiting for Write.
void AppSettings::RememberLibrary(const std::string& canonicalPath, bool allowed)
{
    AppSettingsCore::RememberLibrary(canonicalPath, allowed);
    try {
        WriteTrustedLibraries();
    } catch (const std::exception& e) {
        Show(std::string("Unable to write app settings:\n") + e.what());
    }
}

void AppSettings::AddMru(const std::string& path)
{
    // Removing the path first keeps it from appearing twice and from pushing out another entry.
    // With a limit of 4, adding c to a, b, c, d gives c, a, b, d, while adding e gives e, a, b, c.
    // Paths are compared exactly, including case.
    std::erase(MRU, path);
    // The check for an empty list matters if the limit is 0, since pop_back on an empty vector is
    // undefined.
    if (!MRU.empty() && MRU.size() >= MruMaxCount)
        MRU.pop_back();
    MRU.insert(MRU.begin(), path);
}

void AppSettings::RemoveMru(const std::string& path)
{
    std::erase(MRU, path);
}
