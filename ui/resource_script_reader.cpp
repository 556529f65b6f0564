/*
 * Walks a script line by line, keeping a table of symbol values that grows as include lines are
 * met, and hands the lines inside dialog blocks to a visitor whose answer steers the walk. The
 * dialog index and the control search are both visitors over this one walker. A symbol is known
 * only if its header was included above the dialog, so the order of the script's lines matters.
 */
#include "ui/resource_script_reader.h"

#include "core/path_functions.h"

#include <sstream>

namespace Rc {

namespace {

bool StartsWith(const std::string& s, std::string_view prefix)
{
    // A string shorter than the prefix compares unequal, so short lines need no length test.
    return s.compare(0, prefix.size(), prefix) == 0;
}

bool Contains(const std::string& s, std::string_view part)
{
    return s.find(part) != std::string::npos;
}

// The include pattern \#include [\"|\<](.*)[\"|\>] matched against the whole line: "#include ",
// an opening quote, bar or '<', a name without line-end characters, a closing quote, bar or '>'
// as the line's last character.
bool MatchInclude(const std::string& line, std::string& name)
{
    static constexpr std::string_view head = "#include ";
    // The two extra characters make the opening and closing marks distinct and keep the length
    // passed to substr below from wrapping under zero.
    if (line.size() < head.size() + 2 || !StartsWith(line, head))
        return false;
    const char open = line[head.size()];
    const char close = line.back();
    if ((open != '"' && open != '|' && open != '<') || (close != '"' && close != '|' && close != '>'))
        return false;
    // For the 16 characters of #include "res.h" this takes 16 - 9 - 2 = 5 characters from index
    // 10: res.h.
    std::string inner = line.substr(head.size() + 1, line.size() - head.size() - 2);
    if (inner.find_first_of("\r\n") != std::string::npos)
        return false;
    name = std::move(inner);
    return true;
}

// Reads one line; "skip" then passes over the blanks, tabs and line ends that follow it.
bool ReadLine(std::istream& in, std::string& line, bool skip)
{
    if (!std::getline(in, line))
        return false;
    // This also eats the next line's indentation, so an indented "#define" is still found at the
    // start of its line. Meeting the end of the text here does not lose the line already read; the
    // next call returns false.
    if (skip)
        in >> std::ws;
    return true;
}

std::string FirstWord(const std::string& line)
{
    std::istringstream ls(line);
    std::string word;
    ls >> word;
    return word;
}

// The id name of a control line: the keyword, then (unless the keyword is one of the kinds
// without a text field) the text up to a comma, then the id name up to the next comma.
std::string ControlIdName(const std::string& line)
{
    std::istringstream ls(line);
    std::string keyword;
    ls >> keyword >> std::ws;
    // The keyword is searched for inside one string of kinds. EDITTEXT IDC_A,10,20 gives IDC_A at
    // once, while LTEXT "Hi",IDC_B,10,20 first drops "Hi" and then gives IDC_B.
    if (std::string_view("EDITTEXT COMBOBOX LISTBOX").find(keyword) == std::string_view::npos) {
        std::string text;
        std::getline(ls, text, ',');
        ls >> std::ws;
    }
    std::string idName;
    std::getline(ls, idName, ',');
    return idName;
}

} // namespace

std::string LoadTextResource(const Gui::ResourceInstance& instance, std::string_view name, std::string_view type)
{
    const Gui::ResourceEntry* e = instance.Find(name, type);
    return e ? Gui::ResourceText(e->bytes) : std::string();
}

std::string LoadResH(const Gui::ResourceInstance& instance, std::string_view name)
{
    return LoadTextResource(instance, name, "RES_H");
}

std::string LoadResRc(const Gui::ResourceInstance& instance, std::string_view name)
{
    return LoadTextResource(instance, name, "RES_RC");
}

int ReadResourceDefines(Defines& defines, const std::string& text)
{
    std::istringstream in(text);
    std::string line;
    int count = 0;
    while (ReadLine(in, line, true)) {
        if (!StartsWith(line, "#define"))
            continue;
        // These entries hold the resource editor's next free numbers, not ids in use, so reading
        // ends at the first of them.
        if (Contains(line, "_APS_NEXT_"))
            break;
        std::istringstream ls(line);
        std::string directive;
        std::string name;
        int value = 0; // stays 0 when the line has no number
        ls >> directive >> name >> value;
        // A hexadecimal value such as 0x10 is read in decimal as 0 and so is passed over too.
        if (name.empty() || value < 1)
            continue;
        if (defines.emplace(name, static_cast<unsigned>(value)).second)
            ++count;
    }
    return count;
}

void AddStandardDialogIds(Defines& defines)
{
    static const std::pair<const char*, unsigned> ids[] = {
        {"IDOK", 1}, {"IDCANCEL", 2}, {"IDABORT", 3}, {"IDRETRY", 4},     {"IDIGNORE", 5},    {"IDYES", 6},
        {"IDNO", 7}, {"IDCLOSE", 8},  {"IDHELP", 9},  {"IDTRYAGAIN", 10}, {"IDCONTINUE", 11}, {"IDTIMEOUT", 32000},
    };
    for (const auto& [name, value] : ids)
        defines.emplace(name, value);
}

std::vector<std::string> GetRcResourceNames(const Gui::ResourceInstance& instance)
{
    return instance.Names("RES_RC");
}

void ProcessRcDialogs(const Gui::ResourceInstance& instance, const std::string& rcName, DialogVisitor visitor)
{
    const std::string text = LoadResRc(instance, rcName);
    std::istringstream in(text);
    Defines defines;
    // Put in before any header is read: existing entries are kept, so a header that defines IDOK
    // cannot change its value from 1.
    AddStandardDialogIds(defines);
    sProcessRcDialogState state;
    state.rcName = rcName;
    std::string line;
    while (ReadLine(in, line, true)) {
        if (Contains(line, "#include")) {
            std::string name;
            // Headers are looked up by file name alone, without the folder written in the script;
            // one that is not found yields empty text and adds nothing.
            if (MatchInclude(line, name))
                ReadResourceDefines(defines, LoadResH(instance, Paths::GetFileName(name)));
            continue;
        }
        // The blanks around the keyword keep names such as IDD_DIALOG1 from passing for a dialog
        // line.
        if (Contains(line, " DIALOGEX ") || Contains(line, " DIALOG ")) {
            state.dialogName = FirstWord(line);
            bool begun = false;
            // The lines between the dialog line and BEGIN, such as its style, caption and font,
            // never reach the visitor.
            while (ReadLine(in, line, false))
                if (StartsWith(line, "BEGIN")) {
                    begun = true;
                    break;
                }
            if (!begun)
                return;
            bool skip = false;
            // Lines are read here with their indentation, so only an END in the first column
            // closes the block; an indented control line is passed on as it stands.
            while (ReadLine(in, line, false) && !StartsWith(line, "END")) {
                // A skipped dialog is still read through to its END, so that the outer loop goes
                // on after the block and not in the middle of it.
                if (skip)
                    continue;
                state.line = line;
                switch (visitor(defines, in, state)) {
                case ProcessRcStatus::SkipDialog: skip = true; break;
                case ProcessRcStatus::Stop: return;
                case ProcessRcStatus::Next: break;
                }
            }
            // The line after END is read as it stands: no skip here.
            continue;
        }
        // This ends the scan of the whole script: dialogs below such a line are not visited.
        if (Contains(line, "AFX_DIALOG_LAYOUT"))
            return;
    }
}

// The first line of a block is enough to learn the dialog's name, so the visitor answers
// SkipDialog every time. A dialog with nothing between BEGIN and END causes no visit and gets no
// entry.
DialogIndex BuildDialogIndex(const Gui::ResourceInstance& instance)
{
    DialogIndex index;
    for (const std::string& rcName : GetRcResourceNames(instance))
        ProcessRcDialogs(instance, rcName, [&index](const Defines& defines, std::istream&, sProcessRcDialogState& s) {
            // A dialog name without a number in the table cannot be keyed by id and is left out.
            const auto it = defines.find(s.dialogName);
            if (it == defines.end())
                return ProcessRcStatus::SkipDialog;
            const int id = static_cast<int>(it->second);
            if (index.count(id) == 0)
                index[id] = {s.dialogName, s.rcName};
            return ProcessRcStatus::SkipDialog;
        });
    return index;
}

// Compares numbers, not names: each control line's id name is resolved through the table, and the
// first whose value equals controlId ends the scan. Ids defined as -1 are never in the table, so
// they cannot be found.
std::string GetControlIdName(const Gui::ResourceInstance& instance, const std::string& rcName,
                             const std::string& dialogName, int controlId)
{
    std::string result;
    ProcessRcDialogs(instance, rcName, [&](const Defines& defines, std::istream&, sProcessRcDialogState& s) {
        if (s.dialogName != dialogName)
            return ProcessRcStatus::SkipDialog;
        const std::string idName = ControlIdName(s.line);
        const auto it = defines.find(idName);
        if (it != defines.end() && static_cast<int>(it->second) == controlId) {
            result = idName;
            return ProcessRcStatus::Stop;
        }
        return ProcessRcStatus::Next;
    });
    return result;
}

} // namespace Rc
