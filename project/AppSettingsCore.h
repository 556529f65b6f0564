#pragma once
// The application settings the project model reads: the assembly library compatibility switches
// and the user's answers about libraries outside the program folder. The program's settings class
// (ui/AppSettings.h) extends it with everything else and keeps the file; the project only borrows
// a pointer, so it needs neither the window layer nor the settings file; the layers above find
// the whole settings behind it with AppSettings::Of.
#include <map>
#include <string>

struct AppSettingsCore {
    virtual ~AppSettingsCore() = default;

    bool EnforceAssemblyDllCompatibility = false;
    bool WarnAssemblyDllCompatibility = true;
    // The user's answer for each library outside the program folder that a project asked to
    // load, by canonical path: true to load it, false never to. Kept in the section
    // "TrustedLibraries" as "lib0=true|/path", ...
    std::map<std::string, bool> TrustedLibraries;

    // Records an answer the user gave. The program's settings also write it to the settings file
    // at once, so a later read of the file (the main dialog reads it at every start) keeps it.
    virtual void RememberLibrary(const std::string& canonical_path, bool allowed)
    {
        TrustedLibraries[canonical_path] = allowed;
    }
};
