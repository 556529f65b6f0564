#pragma once

#include <string>

class CVarnholdProject;

// The enemy editor's options in the project's editor-settings file, section "ENEMIES". Every
// read goes to the file.
class EnemyEditorSettings {
public:
    explicit EnemyEditorSettings(CVarnholdProject* project) : m_proj(project) {}

    // False without a project.
    bool Read();
    // The ini layer's answer: false when a key could not be written.
    bool Write();

    bool Byte15AsFlags = false;
    std::string Byte15Name = "Attack Elm"; // the in-editor name of enemy byte $0E
    bool ViewUsage = true;

private:
    CVarnholdProject* m_proj;
};
