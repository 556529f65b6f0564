#pragma once

#include "platform/ui/resource_table.h"

#include <functional>
#include <istream>
#include <map>
#include <string>
#include <string_view>
#include <vector>

// Reads the program's own resource scripts and headers back from the resources built into it,
// to know the symbolic names of dialog and control ids (context help keys on them). It reads
// just enough of the language: "#define" lines of headers, "#include" lines of scripts, dialog
// blocks and their control lines; everything else is passed over, and nothing here throws.
namespace Rc {

using Defines = std::map<std::string, unsigned>;

// The walker's state handed to a dialog visitor.
struct sProcessRcDialogState {
    std::string rcName;     // the script being scanned
    std::string line;       // the current line of the dialog block
    std::string dialogName; // first word of the dialog's DIALOG or DIALOGEX line
};

// A visitor's answer.
enum class ProcessRcStatus {
    SkipDialog = 0, // pass over the rest of this dialog's block
    Stop = 1,       // end the scan
    Next = 2,       // give me the next line
};

// Called for each line of each dialog block (the stream is the one the walker reads from).
using DialogVisitor = std::function<ProcessRcStatus(const Defines&, std::istream&, sProcessRcDialogState&)>;

struct DialogIndexEntry {
    std::string dialogName;
    std::string rcName;
};
using DialogIndex = std::map<int, DialogIndexEntry>;

// The text of a resource with "\r\n" made "\n"; empty when it is missing or 4 bytes or fewer.
std::string LoadTextResource(const Gui::ResourceInstance& instance, std::string_view name, std::string_view type);
std::string LoadResH(const Gui::ResourceInstance& instance, std::string_view name);
std::string LoadResRc(const Gui::ResourceInstance& instance, std::string_view name);

// Adds the "#define NAME decimal" lines of a header up to the first "_APS_NEXT_" line; names
// already present keep their value, values below 1 are passed over. Returns the number added.
int ReadResourceDefines(Defines& defines, const std::string& text);
// IDOK 1 ... IDCONTINUE 11 and IDTIMEOUT 32000, where missing.
void AddStandardDialogIds(Defines& defines);

std::vector<std::string> GetRcResourceNames(const Gui::ResourceInstance& instance);
void ProcessRcDialogs(const Gui::ResourceInstance& instance, const std::string& rcName, DialogVisitor visitor);

// Dialog id -> (symbolic name, script), first dialog met wins.
DialogIndex BuildDialogIndex(const Gui::ResourceInstance& instance);
// The symbolic name of a control of a dialog (by the dialog's symbolic name), empty when not found.
std::string GetControlIdName(const Gui::ResourceInstance& instance, const std::string& rcName,
                             const std::string& dialogName, int controlId);

} // namespace Rc
