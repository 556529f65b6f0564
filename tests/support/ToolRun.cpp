/*
 * Turns a command line into a process request and any outcome other than exit code 0 into an
 * exception.
 */
#include "tests/support/ToolRun.h"

#include "platform/os/ProcessRunner.h"
#include "tests/support/ScratchFolder.h"

#include <stdexcept>

namespace TestSupport {

void RunTool(const std::vector<std::string>& args, const std::string& folder, const std::string& out)
{
    if (args.empty())
        throw std::runtime_error("RunTool: no program");
    Os::ProcessRequest request;
    request.program = args.front();
    request.args.assign(args.begin() + 1, args.end());
    request.working_folder = folder;
    request.stdout_path = out;
    request.timeout_ms = 120000;
    const Os::ProcessResult result = Os::RunProcess(request);
    // For {"python3", "gen.py"} the message names gen.py, for a lone program the program itself.
    if (!result.started || result.timed_out || result.exit_code != 0)
        throw std::runtime_error("failed: " + (args.size() > 1 ? args[1] : args[0]) + "\n" + ReadText(out));
}

} // namespace TestSupport
