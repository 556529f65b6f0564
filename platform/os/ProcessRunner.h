#pragma once
// Runs a program with an argument vector: no shell ever parses any of it. The child gets
// /dev/null as standard input, its own process group, and the working folder asked for; after
// the time limit the whole group is killed. The child is always reaped.
#include <functional>
#include <string>
#include <vector>

namespace Os {

struct ProcessRequest {
    std::string program;           // path of the program file (no search is made)
    std::vector<std::string> args; // argv[1..]; argv[0] is the program path
    std::string working_folder;    // empty: the current folder
    std::string stdout_path;       // empty: /dev/null; else the file is created or emptied
    bool inherit_stdout = false;   // pass the parent's standard output through instead
    int timeout_ms = 20000;        // <= 0: no limit
    // Asked now and then while the child runs (every 10 ms or so); false kills its group.
    std::function<bool()> keep_going;
};

struct ProcessResult {
    bool started = false;
    bool timed_out = false;
    bool stopped = false; // keep_going answered false
    int exit_code = -1;   // exit status, 128 + signal for a killed child
    int error = 0;        // errno of a failed start
};

ProcessResult RunProcess(const ProcessRequest& request);

// What a start without waiting gives back: started, or the errno of the failed start.
struct StartResult {
    bool started = false;
    int pid = 0;
    int error = 0;
};

// Starts a program and does not wait for it (a browser, a file's opener): argument vector, no
// shell, /dev/null as standard input, a process group of its own. A program name without '/' is
// looked up on PATH. A watcher thread reaps the child when it ends, so none is left as a zombie.
// A folder, when given, is the program's working folder (a relative program path is taken from
// the caller's working folder all the same).
StartResult StartProcess(const std::string& program, const std::vector<std::string>& args,
                         const std::string& folder = {});

} // namespace Os
