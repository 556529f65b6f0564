#pragma once
// Running a project's build program, and the loaded libraries' paths and release. Programs are
// started with an argument vector; no shell sees any of it.
#include <string>
#include <vector>

namespace Io {

// Runs "<folder>/<program>" in the folder with the parameters split into arguments (double quotes
// group, no other parsing); a ".sh" program is run by /bin/sh. Returns the exit code, 259 when it
// ran past its time limit (it is then killed), -1 when it could not be started.
int RunProgram(const std::string& folder, const std::string& program, const std::string& parameters,
               int timeout_ms = 10000);
std::vector<std::string> SplitParameters(const std::string& parameters);

// Full path of a library loaded with dlopen; empty for a null handle.
std::string GetModulePath(void* module);

} // namespace Io

// Closes a library opened with dlopen when the handle is set, and clears the handle.
void FreeModuleHandle(void*& module);
