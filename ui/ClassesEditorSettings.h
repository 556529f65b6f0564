#pragma once

class CVarnholdProject;

// The classes editor's options in the project's editor-settings file, section "Classes" (written
// in that letter case). Every read goes to the file.
class ClassesEditorSettings {
public:
    explicit ClassesEditorSettings(CVarnholdProject* project) : m_proj(project) {}

    // False without a project.
    bool Read();
    // The ini layer's answer: false when a key could not be written (read-only file, no path).
    bool Write();

    bool IgnoreHoldMP1 = false;
    bool IgnoreHoldMP2 = false;
    bool IgnoreCapMP1 = false;
    bool IgnoreCapMP2 = false;
    bool IgnoreMPRange = false;
    bool IgnoreBBMA1 = false;
    bool IgnoreBBMA2 = false;

private:
    CVarnholdProject* m_proj;
};
