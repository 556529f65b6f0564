/*
 * Plants copies of test modules and talks to each through files beside it: replies go out in
 * ".reply", requests come back from ".log". Two guard classes change process-wide state, the trust
 * hooks and the program and current folders, and undo it in their destructors. Trust clears the
 * hooks instead of restoring earlier ones, so two such objects must not overlap.
 */
#include "module_fixture.h"

#include "platform/os/FileSystem.h"
#include "project/AppSettingsCore.h"
#include "project/LibraryTrust.h"

#include <dlfcn.h>
#include <unistd.h>

#include <filesystem>
#include <sstream>
#include <stdexcept>

namespace ModuleFixture {

namespace fs = std::filesystem;

std::string ProtocolModule()
{
    return PROTOCOL_MODULE;
}
std::string HostileModule()
{
    return HOSTILE_MODULE;
}
std::string NoInvokeModule()
{
    return NOINVOKE_MODULE;
}

void SetReplies(const std::string& installed, const std::map<std::string, std::string>& replies)
{
    std::string text;
    for (const auto& [command, reply] : replies) {
        text += command + '\t';
        // Escaping keeps each reply on one line: a, line feed, b is written as the four characters
        // a\nb.
        for (char c : reply)
            text += c == '\n'   ? std::string("\\n")
                    : c == '\r' ? std::string("\\r")
                    : c == '\\' ? "\\\\"
                                : std::string(1, c);
        text += '\n';
    }
    TestSupport::WriteText(installed + ".reply", text);
}

std::string Install(const std::string& module, const std::string& path,
                    const std::map<std::string, std::string>& replies)
{
    fs::create_directories(fs::path(path).parent_path());
    // Only the library is replaced; an existing log stays, and Requests returns its old lines too.
    fs::copy_file(module, path, fs::copy_options::overwrite_existing);
    SetReplies(path, replies);
    return path;
}

std::vector<std::string> Requests(const std::string& installed)
{
    std::vector<std::string> lines;
    std::istringstream in(TestSupport::ReadText(installed + ".log"));
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

std::string Record(const std::string& flag, const std::string& name, const std::string& path,
                   const std::string& display, const std::string& description)
{
    // The display name precedes the path here, unlike in the parameters:
    // "t|name|display|path|description".
    return flag + "|" + name + "|" + display + "|" + path + "|" + description;
}

bool IsLoaded(const std::string& path)
{
    // RTLD_NOLOAD loads nothing, but a successful probe adds a reference, which dlclose must drop.
    void* handle = ::dlopen(path.c_str(), RTLD_NOW | RTLD_NOLOAD);
    if (!handle)
        return false;
    ::dlclose(handle);
    return true;
}

Trust::Trust(std::function<bool(const std::string&)> answer, bool withHandler)
    : settings_(std::make_unique<AppSettingsCore>())
{
    LibraryTrust::SetSettings(settings_.get());
    if (!withHandler) {
        LibraryTrust::SetConfirmation(nullptr);
        return;
    }
    LibraryTrust::SetConfirmation([this, answer](const std::string& path) {
        asked.push_back(path);
        return answer ? answer(path) : true;
    });
}

Trust::~Trust()
{
    // Both hooks go before the members they point into are destroyed.
    LibraryTrust::SetConfirmation(nullptr);
    LibraryTrust::SetSettings(nullptr);
}

Folders::Folders(const std::string& program, const std::string& current) : previous_(fs::current_path().string())
{
    Os::SetProgramPath(program + "/tolvane");
    fs::current_path(current);
}

Folders::~Folders()
{
    Os::SetProgramPath("");
    std::error_code ignored;
    // The error_code overload keeps a vanished folder from throwing out of the destructor.
    fs::current_path(previous_, ignored);
}

} // namespace ModuleFixture
