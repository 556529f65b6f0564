#pragma once
// A project's chosen editors, in button order, kept in its editor-settings file: one section
// "EDITOR-<name>" per editor with the keys "name" and "modulepath". Module paths are stored
// relative to the program folder ("*app/x.so"), the project folder ("*project/x.so") or the
// project's additional modules folder ("*projadd/x.so") where they lie in one of them, so a
// project moves between machines. Every read goes to the file; the store keeps no list.
#include "shell/Editors2.h"

#include <string>
#include <vector>

class EditorSettingsStore {
public:
    EditorSettingsStore();

    std::string IniPath;
    std::string ProgramFolder; // set by the constructor
    std::string ProjectFolder;
    std::string AdditionalModulesFolder;

    // Every "EDITOR-" section (exact, case-sensitive prefix), in file order.
    std::vector<Editors2::sEditorInfo> ReadEditors() const;
    // The section of that editor, at most one record.
    std::vector<Editors2::sEditorInfo> ReadEditor(const std::string& editorName) const;
    std::vector<Editors2::sEditorInfo> ReadEditorSection(const std::string& section) const;

    // Replaces every "EDITOR-" section by the flagged records, in list order, in one rewrite;
    // every other line stays as it was. False, with an error line and the file unchanged, when
    // the file cannot be written.
    bool WriteEditors(const std::vector<Editors2::sEditorInfo>& editors) const;

    // Both throw std::invalid_argument for "*excluded", which is never stored.
    std::string EncodeModulePath(const std::string& path) const;
    std::string DecodeModulePath(const std::string& stored) const;
};
