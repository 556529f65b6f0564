#pragma once
// Project folders written by the tests themselves, as plain text, so that the reader under test
// never produced its own input.
#include <map>
#include <string>
#include <vector>

namespace Fixture {

// A private folder under the system's temporary folder, removed with everything in it.
class TempFolder
{
public:
  TempFolder();
  ~TempFolder();
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  const std::string& path() const { return m_path; }
  std::string file(const std::string& name) const { return m_path + "/" + name; }

private:
  std::string m_path;
};

// Changes the current folder for the lifetime of the object.
class CurrentFolder
{
public:
  explicit CurrentFolder(const std::string& folder);
  ~CurrentFolder();
  CurrentFolder(const CurrentFolder&) = delete;
  CurrentFolder& operator=(const CurrentFolder&) = delete;

private:
  std::string m_previous;
};

void WriteText(const std::string& path, const std::string& text);
std::string ReadText(const std::string& path);

// The project file's own files, as the program's generator names them.
struct Names
{
  std::string revert, workrom, values, revertvals, strings, editorsettings, nespal, stdtable, dtetable, dialogue;
};
Names NamesFor(const std::string& title, bool assembly);

// The text of a current project file (version 971) of either kind, with every FILES entry and
// the given REF section lines; extra lines are appended as written.
std::string ProjectText(const std::string& title, bool assembly, const std::string& refLines,
                        const std::string& extra = {});

// Writes the project file and every file it names (empty files) into the folder; returns the
// project file's path.
std::string WriteProject(const std::string& folder, const std::string& title, bool assembly,
                         const std::string& refLines = {}, const std::string& extra = {});

} // namespace Fixture
