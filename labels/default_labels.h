#pragma once
// The labels a new project's strings file starts with: eighteen fixed tables and two groups
// numbered from a prefix ("Battle: 00" ... "Battle: 7F", "Text: 00" ... "Text: FF").
#include <iterator>
#include <span>
#include <string>
#include <vector>

namespace DefaultLabels {

struct Group {
    const char* name;                   // the strings-file section
    std::span<const char* const> table; // empty for a numbered group
    int count;
    // A table's labels are written as "prefix: text" when it has one; a numbered group's as
    // "prefix: %02X".
    const char* prefix;

    bool Numbered() const { return table.empty(); }
};

// The twenty groups in the order of the sections of a new strings file. OOBMAGICLABELS, though
// the project file names a count for it, gets no labels.
const std::vector<Group>& Groups();

// The value of label i of a group, as it is written.
std::string LabelText(const Group& group, int index);

// Writes every group into the strings file in one rewrite: the same bytes as writing them one
// group after the other with Ini::WriteLabels and Ini::WriteNumberedLabels. Lines of the file
// that no label replaces stay as they were. False (with an error line) when the file cannot be
// written; it is then unchanged.
bool WriteDefaultLabels(const std::string& stringsFile);

} // namespace DefaultLabels
