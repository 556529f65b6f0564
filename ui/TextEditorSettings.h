#pragma once

class CVarnholdProject;

// The text editor's option in the project's editor-settings file, section "TEXT". Every read
// goes to the file. The dialog writes the one key itself.
class TextEditorSettings {
public:
    explicit TextEditorSettings(CVarnholdProject* project) : m_proj(project) {}

    // False without a project.
    bool Read();

    bool ShowActualText = true;

private:
    CVarnholdProject* m_proj;
};
