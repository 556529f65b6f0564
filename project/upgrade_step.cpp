/*
 * Helpers shared by the upgrade steps: one rewrites old array texts with a type tag, another adds
 * missing entries to a project's two values files. They report through a pair of success and text,
 * like the steps themselves.
 */
#include "project/upgrade_step.h"

#include "core/ini_functions.h"
#include "core/path_functions.h"
#include "core/string_functions.h"
#include "project/VarnholdProject.h"
#include "project/template_files.h"

#include <cctype>

namespace {

bool is_blank(char c)
{
    // std::isspace is undefined for negative values, which a plain char above 127 can have.
    return std::isspace(static_cast<unsigned char>(c)) != 0;
}

bool is_digit(char c)
{
    return c >= '0' && c <= '9';
}

} // namespace

// Guesses the element type from the first word alone and puts it in front: "{5 6}" has the first
// word "5" and the rest "6" and becomes "byte[]{ 5 6 }". Text that doesn't begin with a brace
// comes back unchanged with false.
pair_result<std::string> ConvertLegacyArrayText(const std::string& text)
{
    if (text.empty() || text[0] != '{')
        return {false, text};

    std::size_t at = 1;
    while (at < text.size() && is_blank(text[at]))
        ++at;
    // The first word ends at a blank or at the closing brace, so that "{5}" reads as the one
    // element 5 and not as "5}".
    const std::size_t word_start = at;
    while (at < text.size() && !is_blank(text[at]) && text[at] != '}')
        ++at;
    const std::string first = text.substr(word_start, at - word_start);
    if (first.empty()) {
        // "{}" or "{ }": an empty list; with no element there is nothing to tell its kind by.
        if (at < text.size() && text[at] == '}')
            return {true, std::string("str[]{ }")};
        return {false, text};
    }
    while (at < text.size() && is_blank(text[at]))
        ++at;
    // Without a closing brace the rest runs to the end of the text.
    const std::size_t close = text.find('}', at);
    const std::string rest =
        Strings::Trim(text.substr(at, close == std::string::npos ? std::string::npos : close - at));

    std::string tag = "str[]";
    // The prefix may stand at position 0 or 1, which leaves room for one character such as a sign.
    // When find has no match it returns npos, far above 1. The digit test below allows the same,
    // so "-5" is a number too.
    const bool prefixed = first.find("0x") <= 1 || first.find('$') <= 1;
    if (prefixed || is_digit(first[0]) || (first.size() > 1 && is_digit(first[1])))
        tag = "byte[]";
    else if (first == "true" || first == "false")
        tag = "bool[]";
    return {true, tag + "{ " + first + " " + rest + " }"};
}

std::string MissingValuesFileText(const std::string& key)
{
    return "Values file for key '" + key + "' couldn't be upgraded because it can't be found";
}

// Puts each value into both the "values" and the "revertvals" file, and fails at the first of them
// that doesn't exist.
pair_result<std::string> AddNewValues(const std::string& project, const std::vector<NewValueSpec>& values)
{
    for (const char* key : {"values", "revertvals"}) {
        const std::string file = CVarnholdProject::GetIniFilePath(project, key);
        if (!Paths::FileExists(file))
            return {false, MissingValuesFileText(key)};
        for (const auto& v : values) {
            // A value already there keeps its number, group and description, so a second run
            // changes nothing.
            if (Ini::KeyExists(file, v.valueName, "value"))
                continue;
            Ini::AddDec(file, v.valueName, v.number, "uint8");
            Ini::WriteString(file, v.valueName, "group", v.groupName);
            Ini::WriteString(file, v.valueName, "desc", v.description);
        }
    }
    return {true, std::string()};
}

std::string ProgramValuesTemplatePath()
{
    return TemplateFiles::Path("values");
}
