#pragma once
// A small project for the label tests, written as plain text: a project file with its
// STRINGCOUNTS section, a values file, a strings file and an editor-settings file.
#include "project/VarnholdProject.h"
#include "tests/support/ScratchFolder.h"

#include <string>

namespace LabelTest {

// A values-file entry: "[NAME]" with its value and type.
inline std::string Value(const std::string& name, const std::string& value, const std::string& type = "uint8")
{
    return "[" + name + "]\r\nvalue=" + value + "\r\ntype=" + type + "\r\n";
}

struct LabelProject {
    TestSupport::ScratchFolder dir{"labels"};
    CVarnholdProject project;

    // stringCounts: the lines of section STRINGCOUNTS ("SHOPLABELS=SHOP_COUNT\r\n" ...).
    LabelProject(const std::string& stringCounts, const std::string& values, const std::string& strings)
    {
        project.ProjectPath = dir / "Hack.do1rom";
        project.ValuesPath = dir / "Hack.values";
        project.StringsPath = dir / "Hack.strings";
        project.EditorSettingsPath = dir / "Hack.editorsettings";
        project.ProjectFolder = dir.path();
        TestSupport::WriteText(project.ProjectPath, "[PROJECT]\r\nname=Hack\r\n[STRINGCOUNTS]\r\n" + stringCounts);
        TestSupport::WriteText(project.ValuesPath, values);
        TestSupport::WriteText(project.StringsPath, strings);
    }

    std::string Strings() const { return TestSupport::ReadText(project.StringsPath); }
};

} // namespace LabelTest
