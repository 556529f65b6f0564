#pragma once
// The sprite-dialogue editor's options in the project's editor-settings file, section
// "DIALOGUE". Read goes to the file every time; nothing is kept between uses.
class CVarnholdProject;

class SpriteDialogueSettings {
public:
    explicit SpriteDialogueSettings(CVarnholdProject* project) : m_project(project) {}

    // Reads the three values; a missing or empty key gives its default. A text that is not a
    // boolean or a decimal number throws the reader's std::invalid_argument. False without a
    // project (the values keep what they hold).
    bool Read();
    // Writes the three values in order; false when one of them could not be written (a read-only
    // file), the later ones are then not tried.
    bool Write();

    bool ShowActualText = true;        // the dialogue texts rather than their labels
    int ShortTextLength = 50;          // the most characters of a dialogue text in a list
    bool ThrowOnBadSpriteAddr = false; // stored as "0" or "1"

private:
    CVarnholdProject* m_project;
};
