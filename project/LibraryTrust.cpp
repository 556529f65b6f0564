/*
 * Decides whether an already opened library or build script may be used, and words the refusal
 * when it may not. Check lets files directly in the program folder through and hands the rest to
 * Decide, while CheckScript hands over every script. Decide consults the remembered answers, then
 * the installed question. The questions and the settings pointer are shared by the whole process,
 * so they must be installed before the first check that needs them.
 */
#include "project/LibraryTrust.h"

#include "core/error_lines.h"
#include "core/path_functions.h"
#include "platform/os/RegularFile.h"
#include "project/AppSettingsCore.h"

#include <climits>
#include <cstdlib>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// A function-local static is built on first use, so a setter called during program start-up still
// finds it constructed.
LibraryTrust::Confirmation& Question()
{
    static LibraryTrust::Confirmation confirm;
    return confirm;
}

LibraryTrust::Confirmation& ScriptQuestion()
{
    static LibraryTrust::Confirmation confirm;
    return confirm;
}

// Returns a reference to the pointer so that SetSettings can replace it. The settings are borrowed
// and must outlive every check made while they are installed.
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

enum class Verdict { Allowed, Refused, Replaced };

// Remembered answers first, then the question; a yes must still name the file that was opened.
Verdict Decide(const std::string& canonical, const Os::RegularFile& file, const LibraryTrust::Confirmation& question)
{
    AppSettingsCore* settings = Settings();
    bool allowed = false;
    bool asked = false;
    if (canonical.empty()) {
        // A file without a path (removed since it was opened) is nobody's confirmed file.
    } else if (settings && settings->TrustedLibraries.count(canonical)) {
        // A stored answer is final either way: a remembered no refuses without asking again.
        allowed = settings->TrustedLibraries[canonical];
    } else if (question) {
        const std::optional<bool> answer = question(canonical);
        // A missing answer counts as no here, yet is not stored below, so the next attempt asks
        // again.
        allowed = answer.value_or(false);
        asked = true;
        if (settings && answer)
            settings->RememberLibrary(canonical, *answer);
    }
    if (allowed && asked) {
        // The question may stand open for a long time, and the path can come to name another file
        // meanwhile. Device and inode together identify the file that was opened.
        struct stat st {};
        if (::stat(canonical.c_str(), &st) != 0 || st.st_dev != file.Device() || st.st_ino != file.Inode())
            return Verdict::Replaced;
    }
    return allowed ? Verdict::Allowed : Verdict::Refused;
}

} // namespace

namespace LibraryTrust {

void SetConfirmation(Confirmation confirm)
{
    Question() = std::move(confirm);
}

void SetScriptConfirmation(Confirmation confirm)
{
    ScriptQuestion() = std::move(confirm);
}

void SetSettings(AppSettingsCore* settings)
{
    Settings() = settings;
}

std::string ResolveLibraryPath(const std::string& path)
{
    // Any slash, as in "./tool.so", marks a path that is used as given.
    if (path.empty() || path.find('/') != std::string::npos)
        return path;
    return Paths::Combine({Paths::GetProgramFolder(), path});
}

std::string CanonicalPath(const Os::RegularFile& file)
{
    if (!file.IsOpen())
        return {};
    char buffer[PATH_MAX];
    const std::string link = "/proc/self/fd/" + std::to_string(file.Descriptor());
    // readlink writes no terminating zero, so the text is built from the returned length. Link
    // targets that are not paths, such as "pipe:[42]", fail the slash test and give the empty
    // text.
    const ssize_t n = ::readlink(link.c_str(), buffer, sizeof buffer - 1);
    if (n <= 0 || buffer[0] != '/')
        return {};
    return std::string(buffer, static_cast<std::size_t>(n));
}

std::string Check(const std::string& canonical, const Os::RegularFile& file)
{
    const std::string program_folder = Canonical(Paths::GetProgramFolder());
    // Only the immediate parent counts: with /opt/app as program folder, /opt/app/a.so passes,
    // while /opt/app/sub/a.so goes on to the question. Both sides have their links resolved, so
    // the comparison holds when the program folder is reached through a link.
    if (!canonical.empty() && !program_folder.empty() &&
        std::filesystem::path(canonical).parent_path() == program_folder)
        return {};

    const Verdict verdict = Decide(canonical, file, Question());
    if (verdict == Verdict::Replaced) {
        const std::string refusal =
            "The library '" + canonical + "' was replaced while it was being confirmed; it was not loaded.";
        TV_ERROR("LibraryTrust::Check", refusal);
        return refusal;
    }
    if (verdict == Verdict::Allowed)
        return {};
    const std::string refusal = "The library '" + canonical +
                                "' lies outside the program folder and was not allowed to load; it was not loaded.";
    TV_ERROR("LibraryTrust::Check", refusal);
    return refusal;
}

std::string CheckScript(const std::string& canonical, const Os::RegularFile& file)
{
    // No program folder exemption applies here; a script always needs a remembered or fresh yes.
    const Verdict verdict = Decide(canonical, file, ScriptQuestion() ? ScriptQuestion() : Question());
    if (verdict == Verdict::Allowed)
        return {};
    const std::string refusal =
        verdict == Verdict::Replaced
            ? "the build script '" + canonical + "' was replaced while it was being confirmed; it did not run."
            : "the build script '" + canonical + "' came with an unzipped project and was not allowed to run.";
    TV_ERROR("LibraryTrust::CheckScript", refusal);
    return refusal;
}

} // namespace LibraryTrust
