#pragma once

class CVarnholdProject;

// The battle editor's options in the project's editor-settings file, section "BATTLE". Every read
// goes to the file. The dialog writes the one key itself.
class BattleEditorSettings {
public:
    explicit BattleEditorSettings(CVarnholdProject* project) : m_proj(project) {}

    // False without a project (the values keep their defaults).
    bool Read();

    bool ViewUsage = true;

private:
    CVarnholdProject* m_proj;
};
