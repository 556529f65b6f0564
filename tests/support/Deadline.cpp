/*
 * Forks a child for the call and polls it every 5 ms, killing and reaping it once the limit has
 * passed.
 */
#include "tests/support/Deadline.h"

#include <csignal>
#include <cstdlib>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace TestSupport {

bool FinishesWithin(std::chrono::milliseconds limit, const std::function<bool()>& call)
{
    const pid_t child = ::fork();
    if (child < 0)
        return false;
    if (child == 0)
        std::_Exit(call() ? 0 : 1); // no exit handlers: the child must not run the parent's teardown
    const auto end = std::chrono::steady_clock::now() + limit;
    int status = 0;
    while (std::chrono::steady_clock::now() < end) {
        // With WNOHANG, waitpid returns 0 while the child still runs. A child ended by a signal
        // fails WIFEXITED and counts as false.
        if (::waitpid(child, &status, WNOHANG) == child)
            return WIFEXITED(status) && WEXITSTATUS(status) == 0;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    ::kill(child, SIGKILL);
    ::waitpid(child, &status, 0);
    return false;
}

} // namespace TestSupport
