/*
 * Builds the starting labels of a strings file from the group list. LabelText makes each text;
 * WriteDefaultLabels sets them all in one loaded IniFile and saves only after every label was
 * accepted, so a refused label returns before anything is saved.
 */
#include "labels/default_labels.h"

#include "core/error_lines.h"
#include "platform/os/IniFile.h"

#include <cstdio>

namespace DefaultLabels {

std::string LabelText(const Group& group, int index)
{
    std::string text = group.prefix;
    // A numbered group has no table to index, so this branch has to return first: prefix "Text"
    // and index 10 give "Text: 0A".
    if (group.Numbered()) {
        char number[16];
        std::snprintf(number, sizeof number, "%02X", static_cast<unsigned>(index));
        return text + ": " + number;
    }
    if (!text.empty())
        text += ": ";
    return text + group.table[static_cast<std::size_t>(index)];
}

bool WriteDefaultLabels(const std::string& stringsFile)
{
    IniFile ini = IniFile::Load(stringsFile);
    for (const Group& group : Groups()) {
        for (int i = 0; i < group.count; ++i) {
            if (IniStatus status = ini.SetValue(group.name, std::to_string(i), LabelText(group, i)); !status) {
                TV_ERROR("DefaultLabels::WriteDefaultLabels", "cannot write label " + std::to_string(i) + " of [" +
                                                                  group.name + "] of " + stringsFile + ": " +
                                                                  status.message);
                return false;
            }
        }
    }
    if (IniStatus status = ini.Save(); !status) {
        TV_ERROR("DefaultLabels::WriteDefaultLabels", "cannot write " + stringsFile + ": " + status.message);
        return false;
    }
    return true;
}

} // namespace DefaultLabels
