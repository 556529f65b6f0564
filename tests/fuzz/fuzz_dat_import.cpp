// The older editor's DAT file: any bytes are imported into a project of a scratch folder; the
// labels land in the project's strings file, one value a line, and nowhere else.
// Input: the DAT file.
#include "fuzz_support.h"

#include "core/ini_functions.h"
#include "project/VarnholdProject.h"
#include "project/dat_import.h"

#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string& folder = FuzzSupport::ScratchFolder("datimport");
    const std::string project_file = folder + "/Quest.vrhproj";
    const std::string strings = folder + "/Quest.strings";
    const std::string dat = folder + "/Quest.dat";
    FuzzSupport::WriteFile(project_file, "[PROJECT]\r\nversion=971\r\n");
    FuzzSupport::WriteFile(strings, "");
    FuzzSupport::WriteFile(dat, std::string_view(reinterpret_cast<const char*>(data), size));

    CVarnholdProject project;
    project.ProjectPath = project_file;
    project.StringsPath = strings;
    const auto result = project.ImportDat(dat);
    FUZZ_CHECK(result.success == result.value.empty());
    if (result.success) {
        FUZZ_CHECK(project.TextViewInDTE.size() >= DatLayout::kTextViewInDTECount);
        // Every record of every group is one key of its section.
        for (const auto& group : DatLayout::kLabelGroups)
            FUZZ_CHECK(Ini::GetSectionKeys(strings, group.section).size() == static_cast<std::size_t>(group.count));
    }
    return 0;
}
