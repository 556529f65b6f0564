#pragma once
// Runs a tool of the tests (the fixture generator, a flattening script) to its end.
#include <string>
#include <vector>

namespace TestSupport {

// Runs args[0] with the rest as its arguments in the folder, its standard output into the file out;
// throws std::runtime_error naming the tool and holding what it printed when it cannot be started,
// runs past two minutes or exits other than 0.
void RunTool(const std::vector<std::string>& args, const std::string& folder, const std::string& out);

} // namespace TestSupport
