/*
 * Writes small project folders as plain text and puts a project object or the current folder into
 * a known state. NamesFor is the single source of the file names: ProjectText puts them into the
 * project file and WriteProject creates files under the same names, so the entries and the files
 * on disk agree.
 */
#include "project_fixture.h"

#include "project/VarnholdProject.h"

#include <filesystem>

namespace Fixture {

// The old folder is stored before the change. If the change throws, the destructor does not run,
// and none is needed because the folder is still the old one.
CurrentFolder::CurrentFolder(const std::string& folder) : m_previous(std::filesystem::current_path().string())
{
    std::filesystem::current_path(folder);
}

CurrentFolder::~CurrentFolder()
{
    // The overload with an error code does not throw for a folder that has vanished meanwhile,
    // which inside a destructor would end the program.
    std::error_code ignored;
    std::filesystem::current_path(m_previous, ignored);
}

Names NamesFor(const std::string& title, bool assembly)
{
    // Filled by position, so the order must match the fields of Names; since they are all strings,
    // a swapped pair would still compile.
    return Names{assembly ? title + ".revert.zip" : title + ".rom.clean",
                 title + ".work.nes",
                 title + ".values",
                 title + ".revert.values",
                 title + ".strings",
                 title + ".editorsettings",
                 title + ".pal",
                 title + ".std.tbl",
                 title + ".dte.tbl",
                 title + ".dialogue"};
}

std::string ProjectText(const std::string& title, bool assembly, const std::string& refLines, const std::string& extra)
{
    const Names n = NamesFor(title, assembly);
    std::string text;
    text += "[PROJECT]\r\nversion=971\r\ntype=" + std::string(assembly ? "asm" : "rom") + "\r\nname=" + title +
            "\r\nrevert=" + n.revert + "\r\nworkrom=" + n.workrom + "\r\n";
    text += "[FILES]\r\nvalues=" + n.values + "\r\nrevertvals=" + n.revertvals + "\r\nstrings=" + n.strings +
            "\r\neditorsettings=" + n.editorsettings + "\r\nnespal=" + n.nespal + "\r\nstdtable=" + n.stdtable +
            "\r\ndtetable=" + n.dtetable + "\r\ndialogue=" + n.dialogue + "\r\n";
    // The REF lines are written as given and need their own line ends. Extra text follows them
    // directly, so it still belongs to REF unless it opens a section of its own.
    text += "[REF]\r\n" + refLines;
    text += extra;
    return text;
}

std::string WriteProject(const std::string& folder, const std::string& title, bool assembly,
                         const std::string& refLines, const std::string& extra)
{
    const std::string projectFile = folder + "/" + title + (assembly ? ".do1asm" : ".do1rom");
    WriteText(projectFile, ProjectText(title, assembly, refLines, extra));
    const Names n = NamesFor(title, assembly);
    for (const std::string* name : {&n.revert, &n.workrom, &n.values, &n.revertvals, &n.strings, &n.editorsettings,
                                    &n.nespal, &n.stdtable, &n.dtetable, &n.dialogue})
        WriteText(folder + "/" + *name, "");
    return projectFile;
}

// Sets the kind both as id and as name, plus the folder. File paths such as DialoguePath are left
// for the caller to fill in.
void SetProjectKind(CVarnholdProject& project, bool assembly, const std::string& folder)
{
    project.ProjectTypeId = assembly ? ProjectType::Asm : ProjectType::Rom;
    project.ProjectTypeName = assembly ? "asm" : "rom";
    project.ProjectFolder = folder;
}

} // namespace Fixture
