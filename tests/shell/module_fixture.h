#pragma once
// Editor modules for the tests: copies of the test modules in scratch folders, their reply side
// files and request logs, the library trust question answered as a test says, and the program
// and current folders moved for one test.
#include "tests/support/ScratchFolder.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

struct AppSettingsCore;

namespace ModuleFixture {

// The built test modules (outside the program folder).
std::string ProtocolModule();
std::string HostileModule();
std::string NoInvokeModule();

// Copies the module to the path and writes its side file: command -> reply, "\n" and "\r" as
// themselves ("<null>" for no reply). Returns the path.
std::string Install(const std::string& module, const std::string& path,
                    const std::map<std::string, std::string>& replies = {});
void SetReplies(const std::string& installed, const std::map<std::string, std::string>& replies);
// The request lines the copy logged, "command|project|editor|parameter".
std::vector<std::string> Requests(const std::string& installed);
// A record line of the text form.
std::string Record(const std::string& flag, const std::string& name, const std::string& path,
                   const std::string& display = "Display", const std::string& description = "Description");

// Whether the library at the path is still loaded in the process.
bool IsLoaded(const std::string& path);

// The trust question for the lifetime of the object: answered by `answer` (every library allowed
// by default), each path asked recorded; with `withHandler` false no question is installed.
class Trust {
public:
    explicit Trust(std::function<bool(const std::string&)> answer = nullptr, bool withHandler = true);
    ~Trust();
    Trust(const Trust&) = delete;
    Trust& operator=(const Trust&) = delete;
    std::vector<std::string> asked;

private:
    std::unique_ptr<AppSettingsCore> settings_;
};

// The program's folder (as if the program file lay in it) and the current folder for the lifetime
// of the object.
class Folders {
public:
    Folders(const std::string& program, const std::string& current);
    ~Folders();
    Folders(const Folders&) = delete;
    Folders& operator=(const Folders&) = delete;

private:
    std::string previous_;
};

} // namespace ModuleFixture

#include "shell/Editors2.h"
#include <ostream>

namespace Editors2 {
// Readable records in test failures.
inline void PrintTo(const sEditorInfo& info, std::ostream* os)
{
    *os << "{" << (info.flag ? "t" : "f") << "|" << info.name << "|" << info.displayname << "|" << info.modulepath
        << "|" << info.description << "}";
}
} // namespace Editors2
