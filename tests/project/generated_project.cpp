/*
 * Turns the output of an external Python generator into project folders that tests can open.
 * Generate runs the script through RunTool and leaves ROM, tables and assembly source in one
 * folder; MakeProject then copies from that folder under the names a project uses and writes the
 * project file that ties them together. Generate therefore has to come first, while one generated
 * folder can serve several projects, since MakeProject just reads from it.
 */
#include "generated_project.h"

#include "platform/os/ProcessRunner.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace fs = std::filesystem;

namespace Generated {

// The first argument is the program and the rest are passed to it, so an empty list throws
// std::out_of_range. A program that did not start or ran longer than two minutes gives -1, which
// callers see as one more non-zero exit code.
int RunTool(const std::vector<std::string>& args, const std::string& folder)
{
    Os::ProcessRequest request;
    request.program = args.at(0);
    request.args.assign(args.begin() + 1, args.end());
    request.working_folder = folder;
    request.stdout_path = folder + "/tool.log";
    request.timeout_ms = 120000;
    const Os::ProcessResult result = Os::RunProcess(request);
    return result.started && !result.timed_out ? result.exit_code : -1;
}

void Generate(const std::string& out)
{
    // The folder has to exist before the run, because it is the tool's working folder and receives
    // its log.
    fs::create_directories(out);
    if (RunTool({TOLVANE_PYTHON, TOLVANE_FIXTUREGEN, "all", "--out", out, "--seed", "1"}, out) != 0)
        throw std::runtime_error("the fixture generator failed: " + ReadFile(out + "/tool.log"));
}

void CopyTree(const std::string& from, const std::string& to)
{
    // Merges into the target: files of the same name are replaced, and others already there stay.
    fs::copy(from, to, fs::copy_options::recursive | fs::copy_options::overwrite_existing);
}

std::string ReadFile(const std::string& path)
{
    // Binary mode keeps the CRLF line ends as they are. A file that cannot be opened gives an
    // empty string, not an error.
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

void WriteFile(const std::string& path, const std::string& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
    if (!out)
        throw std::runtime_error("cannot write " + path);
}

// Lays out the files first and writes the project file last, with names that repeat the copies
// above it, so a renamed copy needs the same change in the text. Existing files are overwritten,
// so a second call on the same folder resets these files.
std::string MakeProject(const std::string& generated, const std::string& folder, const std::string& title,
                        bool assembly)
{
    fs::create_directories(folder);
    const auto at = [&](const std::string& name) { return folder + "/" + name; };
    const auto copy = [&](const std::string& from, const std::string& name) {
        fs::copy_file(generated + "/" + from, at(name), fs::copy_options::overwrite_existing);
    };
    copy("game.values", title + ".values");
    // The revert values come from the same source as the working values, so a new project starts
    // with no difference between the two.
    copy("game.values", title + ".revert.values");
    copy("game.pal", title + ".pal");
    copy("game.std.tbl", title + ".std.tbl");
    copy("game.dte.tbl", title + ".dte.tbl");
    copy("game.nes", title + ".work.nes");
    // The two kinds differ in what they revert to: the zipped source for an assembly project, an
    // untouched copy of the ROM for the other. The work ROM is copied for both.
    if (assembly) {
        copy("asm.zip", title + ".revert.zip");
        CopyTree(generated + "/asm", at("asm"));
    } else
        copy("game.nes", title + ".rom.clean");
    for (const char* kind : {".strings", ".editorsettings", ".dialogue"})
        WriteFile(at(title + kind), "");

    const std::string projectFile = at(title + (assembly ? ".do1asm" : ".do1rom"));
    // The files are named without a folder, and lines end in CRLF. With the title "T", an assembly
    // project gets revert=T.revert.zip and an asmdll line at the end; a ROM project gets
    // revert=T.rom.clean and no such line.
    WriteFile(projectFile, "[PROJECT]\r\nversion=971\r\ntype=" + std::string(assembly ? "asm" : "rom") +
                               "\r\nname=" + title + "\r\nrevert=" + title + (assembly ? ".revert.zip" : ".rom.clean") +
                               "\r\nworkrom=" + title + ".work.nes\r\n[FILES]\r\nvalues=" + title +
                               ".values\r\nrevertvals=" + title + ".revert.values\r\nstrings=" + title +
                               ".strings\r\neditorsettings=" + title + ".editorsettings\r\nnespal=" + title +
                               ".pal\r\nstdtable=" + title + ".std.tbl\r\ndtetable=" + title +
                               ".dte.tbl\r\ndialogue=" + title + ".dialogue\r\n[REF]\r\npublish=*PRJ*/" + title +
                               ".nes\r\naddlmodpath=\r\n" + (assembly ? "asmdll=*APP*/tidewell.so\r\n" : ""));
    return projectFile;
}

} // namespace Generated
