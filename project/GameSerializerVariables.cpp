// The constants and variables of an assembly project: the definition lines of its include files,
// filtered by the names the values file accepts.
#include "project/GameSerializer.h"

#include "core/Regex.h"
#include "core/error_lines.h"
#include "core/expression_evaluator.h"
#include "core/ini_functions.h"
#include "core/path_functions.h"
#include "core/string_functions.h"
#include "project/IProgress.h"
#include "project/VarnholdProject.h"

#include <fstream>
#include <stdexcept>

namespace {

// An exact name is looked up first, then each prefix is compared with the start of the name. A
// name shorter than the prefix never matches, an empty prefix matches every name, and with both
// lists empty nothing is accepted.
bool Accepted(const std::string& name, const std::set<std::string>& names, const std::vector<std::string>& prefixes)
{
  if (names.count(name))
    return true;
  for (const auto& prefix : prefixes)
    if (name.compare(0, prefix.size(), prefix) == 0)
      return true;
  return false;
}

void Step(IProgress* progress, const char* status)
{
  if (progress) {
    progress->SetStatus(status);
    progress->StepProgress();
  }
}

} // namespace

bool GameSerializer::LoadVariablesAndConstants(const std::string& folder, SymbolMap& map, IProgress* progress)
{
  const std::string& values = project_.ValuesPath;
  std::set<std::string> names;
  for (auto& name : Ini::ReadStdStrVec(values, "RAM_NAMES", "value", {}))
    names.insert(std::move(name));
  // EDITOR_NAME_FILTER lists section names, not variable names: each section's own "value" holds
  // the names, separated by spaces.
  for (const auto& section : Ini::ReadStdStrVec(values, "EDITOR_NAME_FILTER", "value", {}))
    for (auto& piece : Strings::Split(Ini::ReadString(values, section, "value", ""), " "))
      names.insert(std::move(piece));
  const std::vector<std::string> prefixes = Ini::ReadStdStrVec(values, "PREFIX_FILTER", "value", {});

  // The range of 3 matches the three Step calls below; a failed file returns early and leaves the
  // remaining steps untaken.
  if (progress)
    progress->AddRange(3);
  Step(progress, "Loading constants...");
  if (!read_variables(Paths::Combine({folder, "asm", "constants.inc"}), names, prefixes, include_number_pattern,
                      map))
    return false;
  Step(progress, "Loading variables...");
  // Read second into the same map, so expressions here are evaluated with the accepted constants
  // at hand.
  if (!read_variables(Paths::Combine({folder, "asm", "variables.inc"}), names, prefixes, include_number_pattern,
                      map))
    return false;
  Step(progress, "Cleaning up...");
  return true;
}

bool GameSerializer::read_variables(const std::string& path, const std::set<std::string>& names,
                                    const std::vector<std::string>& prefixes, const std::string& number_pattern,
                                    SymbolMap& map)
{
  std::ifstream in(path, std::ios::binary);
  if (!in)
    return false;
  try {
    // The name must start in the first column, so an indented definition is skipped like any other
    // line that does not match. From "foo = $10 ; note" the groups are "foo" and "$10 ", trailing
    // space included.
    static const Regex definition("^(\\w+)\\s*\\=\\s*(.*)\\z");
    RegexMatch m;
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
      ++number;
      // The binary stream keeps the CR of a CR LF line end, which would otherwise become part of
      // the expression.
      if (!line.empty() && line.back() == '\r')
        line.pop_back();
      const std::size_t comment = line.find(';');
      if (comment != std::string::npos)
        line.resize(comment);
      // Refused before any pattern runs: a crafted file must not make the matcher work without end.
      if (line.size() > max_expression_length)
        throw std::length_error("line " + std::to_string(number) + " holds " + std::to_string(line.size()) +
                                " characters before its comment, more than the " +
                                std::to_string(max_expression_length) + " allowed");
      if (!definition.Search(line, m))
        continue;
      const std::string name(m.Str(1));
      // Filtered before evaluation: a rejected definition cannot fail the load, but it is also
      // missing from the map that later expressions receive.
      if (!Accepted(name, names, prefixes))
        continue;
      // Both include files fill one map, so a name defined once in each is a duplicate too.
      if (map.count(name))
        throw std::domain_error("duplicate variable " + name + " is not allowed");
      map[name] = evaluate_expression(std::string(m.Str(2)), map, number_pattern);
    }
    return true;
  } catch (const std::exception& e) {
    TV_ERROR("GameSerializer::read_variables", std::string("failed with an exception: ") + e.what());
  } catch (...) {
    TV_ERROR("GameSerializer::read_variables", "failed with an unknown exception");
  }
  // Reached only after an exception. Entries added from earlier lines stay in the map, so a caller
  // that gets false holds a partial result.
  return false;
}
