/*
 * Moves text data between a project's files and its ROM image, so the editor can work on the image
 * alone. Loading and saving branch on the project type in the same way: one working ROM file, or
 * the table's includes plus two inline page bytes. Both directions take offsets from the same
 * GroupTable, so the table must not change its offsets between a load and the save that follows.
 */
#include "editors/text_items/TextStorage.h"

#include "core/asm_sourcemapping.h"
#include "core/core_exceptions.h"
#include "core/error_lines.h"
#include "core/io_functions.h"
#include "project/GameSerializer.h"
#include "project/VarnholdProject.h"

#include <filesystem>
#include <stdexcept>

namespace TextItems {

std::vector<asm_sourcemapping> PageMappings(const GroupTable& table)
{
    // The two page bytes go together: with a prologue offset but an epilogue offset of -1 the list
    // is empty, and load and save then skip the inline source altogether.
    if (table.prologueOffset < 0 || table.epilogueOffset < 0)
        return {};
    return {
        {asm_sourcetype::labelval, "lut_Bridge_LastPage", {static_cast<std::uint32_t>(table.prologueOffset)}, {}},
        {asm_sourcetype::labelval, "lut_Ending_LastPage", {static_cast<std::uint32_t>(table.epilogueOffset)}, {}},
    };
}

long long IncludeSize(const CVarnholdProject& project, const std::string& file)
{
    // The error_code overloads report a failure through ec instead of throwing, so a file that
    // cannot be measured also gives -1.
    std::error_code ec;
    const std::string path = GameSerializer::GetAsmFilePath(project, file);
    if (path.empty() || !std::filesystem::is_regular_file(path, ec))
        return -1;
    const auto size = std::filesystem::file_size(path, ec);
    return ec ? -1 : static_cast<long long>(size);
}

void LoadTextData(CVarnholdProject& project, const GroupTable& table)
{
    project.ClearROM();
    switch (project.ProjectTypeId) {
    case ProjectType::Rom: Io::load_binary(project.WorkRomPath, project.ROM); return;
    case ProjectType::Asm: {
        GameSerializer ser(project);
        for (const Include& inc : table.includes)
            ser.LoadAsmBin(inc.file, inc.offset);
        if (const auto pages = PageMappings(table); !pages.empty())
            ser.LoadInline(kPagesSource, pages);
        return;
    }
    default:
        throw bad_vrhtype_exception(__FILE__, __LINE__, "TextItems::LoadTextData", operation_mode::reading,
                                    project.ProjectTypeName);
    }
}

void SaveTextData(CVarnholdProject& project, const GroupTable& table)
{
    switch (project.ProjectTypeId) {
    case ProjectType::Rom: Io::save_binary(project.WorkRomPath, project.ROM); return;
    case ProjectType::Asm: {
        // This loop finishes before the first write. Checking each include just before saving it
        // would leave the earlier ones already written when a later one fails.
        for (const Include& inc : table.includes)
            if (IncludeSize(project, inc.file) <= 0)
                ErrorLines::Throw<std::runtime_error>(
                    "TextItems::SaveTextData", "The include " + inc.file + " is missing or empty; nothing was saved.");
        GameSerializer ser(project);
        // the page bytes first: the library's refusal then leaves every include as it was
        if (const auto pages = PageMappings(table); !pages.empty())
            ser.SaveInline(kPagesSource, pages);
        for (const Include& inc : table.includes)
            ser.SaveAsmBin(inc.file, inc.offset);
        return;
    }
    default:
        throw bad_vrhtype_exception(__FILE__, __LINE__, "TextItems::SaveTextData", operation_mode::writing,
                                    project.ProjectTypeName);
    }
}

} // namespace TextItems
