#pragma once
// Whether a library may be loaded. A library runs its code the moment it is loaded, and a project
// can name one from wherever the project came from, so only the program folder is trusted as it
// is: any other library is loaded only after the user confirmed its path. The answer, yes or no,
// is asked once and remembered by canonical path in the application settings.
//
// The project layer has no windows: the program installs the question (its prompt service) and
// the settings to remember answers in; tests install their own. Without a question installed a
// library outside the program folder is refused; without settings nothing is remembered.
#include <functional>
#include <optional>
#include <string>

struct AppSettingsCore;
namespace Os {
class RegularFile;
}

namespace LibraryTrust {

// Asked with the library's canonical path; true allows it. No answer (nobody could be asked, as
// in a run without a display) refuses the library this once and is not remembered.
using Confirmation = std::function<std::optional<bool>(const std::string& canonical_path)>;

void SetConfirmation(Confirmation confirm);
// The question for a build script that came with an unzipped project; without one installed the
// library question is asked.
void SetScriptConfirmation(Confirmation confirm);
void SetSettings(AppSettingsCore* settings);

// The path a library name is loaded from: a name without a folder lies in the program folder
// (never a search of the system's library paths).
std::string ResolveLibraryPath(const std::string& path);

// The path the open file lives at, every link resolved: the name its trust is remembered by.
std::string CanonicalPath(const Os::RegularFile& file);
// The empty text when the opened library may be loaded, else the refusal. The decision is about
// the open file itself, which is what gets loaded: when the user is asked, the file at its path
// must still be that file (device and inode) after the answer, or it is refused.
std::string Check(const std::string& canonical, const Os::RegularFile& file);
// The same decision, in the same store, for the build script of a project that came from an
// archive: the empty text when it may run, else the refusal.
std::string CheckScript(const std::string& canonical, const Os::RegularFile& file);

} // namespace LibraryTrust
