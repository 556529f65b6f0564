#include "project/LibraryTrust.h"

#include "core/error_lines.h"
#include "core/path_functions.h"
#include "project/AppSettingsCore.h"

#include <climits>
#include <cstdlib>
#include <filesystem>

namespace {

LibraryTrust::Confirmation& Question()
{
  static LibraryTrust::Confirmation confirm;
  return confirm;
}

AppSettingsCore*& Settings()
{
  static AppSettingsCore* settings = nullptr;
  return settings;
}

// The real path with every link resolved; empty when the file does not exist.
std::string Canonical(const std::string& path)
{
  char buffer[PATH_MAX];
  if (!::realpath(path.c_str(), buffer))
    return {};
  return buffer;
}

} // namespace

namespace LibraryTrust {

void SetConfirmation(Confirmation confirm)
{
  Question() = std::move(confirm);
}

void SetSettings(AppSettingsCore* settings)
{
  Settings() = settings;
}

std::string ResolveLibraryPath(const std::string& path)
{
  if (path.empty() || path.find('/') != std::string::npos)
    return path;
  return Paths::Combine({Paths::GetProgramFolder(), path});
}

std::string Check(const std::string& path)
{
  const std::string canonical = Canonical(path);
  if (canonical.empty())
    return {}; // nothing there to run; the load itself fails
  const std::string program_folder = Canonical(Paths::GetProgramFolder());
  if (!program_folder.empty() && std::filesystem::path(canonical).parent_path() == program_folder)
    return {};

  AppSettingsCore* settings = Settings();
  bool allowed = false;
  if (settings && settings->TrustedLibraries.count(canonical)) {
    allowed = settings->TrustedLibraries[canonical];
  } else if (Question()) {
    allowed = Question()(canonical);
    if (settings)
      settings->TrustedLibraries[canonical] = allowed;
  }
  if (allowed)
    return {};
  const std::string refusal = "The library '" + canonical +
                              "' lies outside the program folder and was not allowed to load; it was not loaded.";
  TV_ERROR("LibraryTrust::Check", refusal);
  return refusal;
}

} // namespace LibraryTrust
