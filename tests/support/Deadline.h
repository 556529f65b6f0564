#pragma once
// For the calls that once froze the program on a crafted input (a FIFO, /dev/zero): the call runs
// in a child process, so a test that fails ends at its time limit instead of hanging the suite.
#include <chrono>
#include <functional>

namespace TestSupport {

// True when the call returned true within the time. The call runs in a forked child: what it
// changes in memory is not seen by the caller, what it does to files is.
bool FinishesWithin(std::chrono::milliseconds limit, const std::function<bool()>& call);

} // namespace TestSupport
