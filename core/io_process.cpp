/*
 * Runs a program with a parameter text split into arguments, and finds or releases loaded
 * libraries. RunProgram builds one request from the joined path and SplitParameters, hands it to
 * Os::RunProcess and folds the outcome into a single int. The module functions work on dlopen
 * handles and share nothing with it.
 */
#include "core/io_process.h"

#include "core/path_functions.h"
#include "platform/os/ProcessRunner.h"

#include <dlfcn.h>
#include <link.h>

namespace Io {
namespace {

// The exit code the program reports for a build still running after its time limit.
constexpr int kStillActive = 259;

} // namespace

std::vector<std::string> SplitParameters(const std::string& parameters)
{
    std::vector<std::string> args;
    std::string current;
    bool in_word = false, quoted = false;
    for (char c : parameters) {
        if (c == '"') {
            quoted = !quoted;
            // A quote alone starts a word, so "" yields an empty argument, and -o"my dir" yields
            // the single argument -omy dir.
            in_word = true;
        } else if (!quoted && (c == ' ' || c == '\t')) {
            if (in_word)
                args.push_back(current);
            current.clear();
            in_word = false;
        } else {
            current += c;
            in_word = true;
        }
    }
    if (in_word)
        args.push_back(current);
    return args;
}

int RunProgram(const std::string& folder, const std::string& program, const std::string& parameters, int timeout_ms)
{
    Os::ProcessRequest request;
    const std::string file = Paths::Combine({folder, program});
    request.args = SplitParameters(parameters);
    if (Paths::GetFileExtension(program) == ".sh") {
        request.program = "/bin/sh";
        // The script path must come before the parameters: sh takes its first operand as the
        // script.
        request.args.insert(request.args.begin(), file);
    } else {
        request.program = file;
    }
    request.working_folder = folder;
    request.inherit_stdout = true;
    request.timeout_ms = timeout_ms;
    const Os::ProcessResult result = Os::RunProcess(request);
    if (!result.started)
        return -1;
    // Tested before the exit code; 259 lies outside the 0 to 255 of a normal exit status.
    if (result.timed_out)
        return kStillActive;
    return result.exit_code;
}

std::string GetModulePath(void* module)
{
    if (!module)
        return {};
    link_map* map = nullptr;
    if (::dlinfo(module, RTLD_DI_LINKMAP, &map) != 0 || !map || !map->l_name)
        return {};
    return Paths::GetFullPath(map->l_name);
}

} // namespace Io

void FreeModuleHandle(void*& module)
{
    if (module)
        ::dlclose(module);
    module = nullptr;
}
