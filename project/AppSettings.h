#pragma once
// What the project model needs of the application settings. The application owns the settings
// object, reads it from its ".appsettings" file and lends it to the project; the project only
// reads it.

class AppSettings
{
public:
  // Warn when an assembly project's source was prepared for another assembly library
  // (section "WarnAssemblyDllCompatibility", key "value" of the settings file).
  bool WarnAssemblyDllCompatibility = true;
};
