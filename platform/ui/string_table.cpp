/*
 * Looks up a string by scanning the text of the resource scripts at each call; nothing is kept
 * between calls. StringTable::Find goes through the scripts in turn, collects the names that a
 * script's headers define, and has FindInScript walk the lines until an entry's resolved id
 * matches. LoadString sits on top and turns a missing or empty result into the default text.
 */
#include "platform/ui/string_table.h"

#include "core/string_functions.h"
#include "platform/ui/template_reader.h"

#include <cctype>
#include <charconv>
#include <sstream>

namespace Gui {

namespace {

bool StartsWithWord(const std::string& line, std::string_view word)
{
    if (line.compare(0, word.size(), word) != 0)
        return false;
    // The word must end here, so "STRINGTABLE DISCARDABLE" passes but "STRINGTABLES" does not.
    return line.size() == word.size() || Strings::IsSpace(line[word.size()]);
}

// The quoted text at the start of rest, unescaped; nothing when rest is not a quoted text.
std::optional<std::string> Unquote(std::string_view rest)
{
    if (rest.empty() || rest.front() != '"')
        return std::nullopt;
    std::string out;
    for (std::size_t i = 1; i < rest.size(); ++i) {
        const char c = rest[i];
        if (c == '"') {
            // Two quotes in a row are one quote of the text, a single one ends it: "a ""b""" gives
            // a "b", and anything after the closing quote is ignored.
            if (i + 1 < rest.size() && rest[i + 1] == '"') {
                out += '"';
                ++i;
                continue;
            }
            return out;
        }
        if (c == '\\' && i + 1 < rest.size()) {
            const char e = rest[++i];
            out += e == 'n' ? '\n' : e == 't' ? '\t' : e;
            continue;
        }
        out += c;
    }
    return std::nullopt; // no closing quote
}

std::optional<long> ResolveId(const std::string& name, const DefineMap& defines)
{
    if (name.empty())
        return std::nullopt;
    long value = 0;
    const char* first = name.data();
    const char* last = name.data() + name.size();
    if (std::isdigit(static_cast<unsigned char>(name[0]))) {
        const auto [ptr, ec] = std::from_chars(first, last, value);
        // The whole name has to be digits that fit a long; 12a stops early and gives no id.
        if (ec != std::errc() || ptr != last)
            return std::nullopt;
        return value;
    }
    const auto it = defines.find(name);
    if (it == defines.end())
        return std::nullopt;
    return it->second;
}

std::optional<std::string> FindInScript(const std::string& text, const DefineMap& defines, long id)
{
    std::istringstream in(text);
    std::string line;
    // The scan takes one line at a time, so the keyword, the opening BEGIN and each entry have to
    // be on lines of their own.
    enum class State { Outside, AwaitBegin, Inside } state = State::Outside;
    while (std::getline(in, line)) {
        Strings::TrimInPlace(line);
        switch (state) {
        case State::Outside:
            if (StartsWithWord(line, "STRINGTABLE"))
                state = State::AwaitBegin;
            break;
        case State::AwaitBegin:
            if (line == "BEGIN" || line == "{")
                state = State::Inside;
            break;
        case State::Inside: {
            if (line == "END" || line == "}") {
                state = State::Outside;
                break;
            }
            // For IDS_NAME, "Hi" the scan stops at 8, on the comma; the rest loses the comma and
            // the blank and becomes "Hi" with its quotes.
            std::size_t split = 0;
            while (split < line.size() && !Strings::IsSpace(line[split]) && line[split] != ',')
                ++split;
            std::string rest = line.substr(split);
            if (!rest.empty() && rest[0] == ',')
                rest.erase(0, 1);
            Strings::TrimInPlace(rest);
            const std::optional<long> entryId = ResolveId(line.substr(0, split), defines);
            // An entry with the right id but no properly quoted text is passed over and the search
            // goes on.
            if (entryId && *entryId == id)
                if (std::optional<std::string> s = Unquote(rest))
                    return s;
            break;
        }
        }
    }
    return std::nullopt;
}

} // namespace

std::optional<std::string> StringTable::Find(const ResourceInstance& res, long id)
{
    for (const std::string& name : res.Names("RES_RC")) {
        const ResourceEntry* entry = res.Find(name, "RES_RC");
        if (!entry)
            continue;
        const std::string text = ResourceText(entry->bytes);
        // Saves reading the headers for scripts without string tables.
        if (text.find("STRINGTABLE") == std::string::npos)
            continue;
        if (std::optional<std::string> s = FindInScript(text, TemplateReader::ScriptDefines(res, text), id))
            return s;
    }
    return std::nullopt;
}

std::string LoadString(long id, const std::string& defaultText, const ResourceInstance* res)
{
    std::optional<std::string> s = StringTable::Find(res ? *res : ProgramResources(), id);
    return s && !s->empty() ? *s : defaultText;
}

} // namespace Gui
