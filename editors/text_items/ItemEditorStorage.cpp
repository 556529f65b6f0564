/*
 * Moves an editor's bytes between the project's files and its ROM image, choosing the way by
 * project type. Load and save use the same ItemEditorStorage, so each piece returns to the place
 * it came from. Editors change the image between the two calls.
 */
#include "editors/text_items/ItemEditorStorage.h"

#include "core/core_exceptions.h"
#include "core/error_lines.h"
#include "core/io_functions.h"
#include "editors/text_items/TextStorage.h"
#include "project/GameSerializer.h"
#include "project/VarnholdProject.h"

#include <stdexcept>

namespace TextItems {

void LoadItemEditorData(CVarnholdProject& project, const ItemEditorStorage& storage, const char* function)
{
    // An assembly load fills only the listed places, so bytes of an earlier load would otherwise
    // remain around them.
    project.ClearROM();
    switch (project.ProjectTypeId) {
    case ProjectType::Rom: Io::load_binary(project.WorkRomPath, project.ROM); return;
    case ProjectType::Asm: {
        GameSerializer ser(project);
        for (const IncludeAt& inc : storage.includes)
            ser.LoadAsmBin(inc.file, static_cast<int>(inc.offset));
        // Without mappings no source file is opened, so inlineSource may then be empty.
        if (!storage.mappings.empty())
            ser.LoadInline(storage.inlineSource, storage.mappings);
        return;
    }
    default:
        throw bad_vrhtype_exception(__FILE__, __LINE__, function, operation_mode::reading, project.ProjectTypeName);
    }
}

void SaveItemEditorData(CVarnholdProject& project, const ItemEditorStorage& storage, const char* function)
{
    switch (project.ProjectTypeId) {
    case ProjectType::Rom: Io::save_binary(project.WorkRomPath, project.ROM); return;
    case ProjectType::Asm: {
        // The whole list is checked before the first write. With saveIncludes off the check is
        // skipped too, as no include is written.
        if (storage.saveIncludes)
            for (const IncludeAt& inc : storage.includes)
                if (IncludeSize(project, inc.file) <= 0)
                    ErrorLines::Throw<std::runtime_error>(function, "The include " + inc.file +
                                                                        " is missing or empty; nothing was saved.");
        GameSerializer ser(project);
        if (!storage.mappings.empty())
            ser.SaveInline(storage.inlineSource, storage.mappings);
        if (storage.saveIncludes)
            for (const IncludeAt& inc : storage.includes)
                ser.SaveAsmBin(inc.file, static_cast<int>(inc.offset));
        return;
    }
    default:
        throw bad_vrhtype_exception(__FILE__, __LINE__, function, operation_mode::writing, project.ProjectTypeName);
    }
}

} // namespace TextItems
