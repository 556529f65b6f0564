#pragma once

#include <string>

class CVarnholdProject;

// The magic editor's option in the project's editor-settings file, section "MAGIC". Every read
// goes to the file. The dialog writes the one key itself.
class MagicEditorSettings {
public:
    explicit MagicEditorSettings(CVarnholdProject* project) : m_proj(project) {}

    // False without a project.
    bool Read();

    std::string Byte7Name = "Byte 7"; // the in-editor name of magic byte 7

private:
    CVarnholdProject* m_proj;
};
