#pragma once
// What the project model needs of the application settings. The application owns the settings
// object, reads it from its ".appsettings" file and lends it to the project; the project only
// reads it, except for the library answers below, which the library trust check records.
#include <map>
#include <string>

class AppSettings
{
public:
  // Warn when an assembly project's source was prepared for another assembly library
  // (section "WarnAssemblyDllCompatibility", key "value" of the settings file).
  bool WarnAssemblyDllCompatibility = true;
  // The user's answer for each library outside the program folder that a project asked to load,
  // by canonical path: true to load it, false never to.
  std::map<std::string, bool> TrustedLibraries;
};
