#include "core/expression_evaluator.h"

#include "core/Regex.h"

#include <cctype>
#include <climits>
#include <cstdint>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string_view>

namespace {

const Regex& IdentifierPattern()
{
  static const Regex pattern("([A-Za-z_][0-9A-Za-z_]+)");
  return pattern;
}

// A pattern and its twin that must match the whole text.
struct PatternPair
{
  Regex anywhere;
  Regex whole;
  explicit PatternPair(const std::string& pattern) : anywhere(pattern), whole("^(?:" + pattern + ")\\z") {}
};

struct Patterns
{
  PatternPair group;
  PatternPair product; // * x /
  PatternPair sum;     // + -
};

// The patterns built from a number pattern. They depend only on that text, so they are compiled
// once per distinct pattern: loading a project evaluates a few thousand definitions.
const Patterns& PatternsFor(const std::string& num)
{
  thread_local std::map<std::string, std::unique_ptr<Patterns>> cache;
  auto it = cache.find(num);
  if (it != cache.end())
    return *it->second;
  const std::string op = "[\\+|\\-|\\*|x|\\/]";
  auto made = std::make_unique<Patterns>(Patterns{
      PatternPair("\\(\\s*" + num + "\\s*(" + op + ")?\\s*" + num + "?\\s*\\)"),
      PatternPair(num + "\\s*(\\*|x|\\/)\\s*" + num),
      PatternPair(num + "\\s*(\\+|\\-)\\s*" + num),
  });
  return *cache.emplace(num, std::move(made)).first->second;
}

int Wrap(std::int64_t value)
{
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(value));
}

using Operation = std::function<int(int, int)>;

const std::map<std::string, Operation>& OperatorTable()
{
  static const std::map<std::string, Operation> table = {
      {"+", [](int a, int b) { return Wrap(std::int64_t{a} + b); }},
      {"-", [](int a, int b) { return Wrap(std::int64_t{a} - b); }},
      {"*", [](int a, int b) { return Wrap(std::int64_t{a} * b); }},
      {"x", [](int a, int b) { return Wrap(std::int64_t{a} * b); }},
      {"/",
       [](int a, int b) {
         if (b == 0)
           throw std::domain_error("Operaton / threw a divied by zero exception");
         if (a == INT_MIN && b == -1)
           return INT_MIN; // wraps like the other operators instead of trapping
         return a / b;
       }},
  };
  return table;
}

bool IsHexDigit(char c)
{
  return std::isxdigit(static_cast<unsigned char>(c)) != 0;
}

bool IsBlank(char c)
{
  return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v';
}

// Two adjacent minus signs: after a number (or a closing parenthesis) they subtract a negative
// value and become "+"; at the start or after another operator they are a double negation and
// go. Pairs are taken from the left without overlap.
std::string FoldDoubleMinus(const std::string& text)
{
  if (text.find("--") == std::string::npos)
    return text;
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '-' && i + 1 < text.size() && text[i + 1] == '-') {
      std::size_t j = out.size();
      while (j > 0 && IsBlank(out[j - 1]))
        --j;
      const bool after_number = j > 0 && (IsHexDigit(out[j - 1]) || out[j - 1] == ')');
      if (after_number)
        out += '+';
      ++i;
      continue;
    }
    out += text[i];
  }
  return out;
}

// Whether the identifier at `position` continues a "$" number: only hexadecimal digits stand
// between it and the "$".
bool ContinuesDollarNumber(const std::string& text, std::size_t position)
{
  std::size_t i = position;
  while (i > 0 && IsHexDigit(text[i - 1]))
    --i;
  return i > 0 && text[i - 1] == '$';
}

std::string SubstituteIdentifiers(const std::string& text, const std::map<std::string, int>& map)
{
  const Regex& pattern = IdentifierPattern();
  RegexMatch m;
  std::string out;
  std::size_t from = 0;
  while (from < text.size() && pattern.Search(text, m, from)) {
    const std::size_t at = m.Position(1);
    const std::string name(m.Str(1));
    out.append(text, from, at - from);
    if (ContinuesDollarNumber(text, at)) {
      for (char c : name)
        if (!IsHexDigit(c))
          throw std::invalid_argument("'" + name + "' after a '$' is not a hexadecimal number");
      out += name;
    } else {
      auto it = map.find(name);
      if (it == map.end())
        throw std::runtime_error("the name '" + name + "' is not defined");
      out += std::to_string(it->second);
    }
    from = m.End(1);
  }
  if (from == 0)
    return text;
  out.append(text, from, std::string::npos);
  return out;
}

int ParseNumber(std::string_view text)
{
  std::string t(text);
  if (!t.empty() && t[0] == '#')
    t.erase(0, 1);
  int base = 10;
  const std::size_t marker = t.find_first_of("$%");
  if (marker != std::string::npos) {
    base = t[marker] == '$' ? 16 : 2;
    t.erase(marker, 1);
  }
  std::size_t i = 0;
  while (i < t.size() && IsBlank(t[i]))
    ++i;
  bool negative = false;
  if (i < t.size() && (t[i] == '-' || t[i] == '+')) {
    negative = t[i] == '-';
    ++i;
  }
  std::int64_t value = 0;
  bool any = false;
  bool too_large = false;
  for (; i < t.size(); ++i) {
    const char c = static_cast<char>(std::tolower(static_cast<unsigned char>(t[i])));
    int digit = -1;
    if (c >= '0' && c <= '9')
      digit = c - '0';
    else if (c >= 'a' && c <= 'f')
      digit = c - 'a' + 10;
    if (digit < 0 || digit >= base)
      break;
    any = true;
    if (!too_large) {
      value = value * base + digit;
      too_large = value > std::int64_t{INT_MAX} + 1;
    }
  }
  if (!any)
    throw std::invalid_argument("invalid stol argument");
  if (negative)
    value = -value;
  if (too_large || value > INT_MAX || value < INT_MIN)
    throw std::out_of_range("stol argument out of range");
  while (i < t.size() && IsBlank(t[i]))
    ++i;
  // Anything after the number would otherwise be dropped and give a wrong value silently.
  if (i != t.size())
    throw std::invalid_argument("invalid stol argument: '" + std::string(text) + "' is not one whole number");
  return static_cast<int>(value);
}

std::string EvaluateGroup(const std::string& text, const PatternPair& pattern)
{
  if (text.empty())
    return text;
  const std::string folded = FoldDoubleMinus(text);
  RegexMatch m;
  if (!pattern.whole.Search(folded, m))
    return folded;
  if (m.Size() != 4)
    throw std::runtime_error("parens match found " + std::to_string(m.Size()) +
                             " elements instead of 3 elements (value, operator, and value)");
  int value = 0;
  if (m.Matched(2) || m.Matched(3)) {
    const int a = ParseNumber(m.Str(1));
    const int b = ParseNumber(m.Str(3));
    const auto& table = OperatorTable();
    auto it = table.find(std::string(m.Str(2)));
    if (it == table.end())
      throw std::bad_function_call();
    value = it->second(a, b);
  } else {
    value = ParseNumber(m.Str(1));
  }
  return std::to_string(value);
}

// Replaces every match, left to right without overlap, by its value. False when nothing matched.
bool ReplaceMatches(std::string& text, const PatternPair& pattern)
{
  RegexMatch m;
  if (!pattern.anywhere.Search(text, m))
    return false;
  std::string out;
  std::size_t from = 0;
  do {
    out.append(text, from, m.Position(0) - from);
    out += EvaluateGroup(std::string(m.Str(0)), pattern);
    from = m.End(0);
    if (m.Length(0) == 0)
      break; // the patterns always consume a digit; never loop on an empty match
  } while (from < text.size() && pattern.anywhere.Search(text, m, from));
  out.append(text, from, std::string::npos);
  if (out == text)
    throw std::invalid_argument("the expression '" + text + "' cannot be reduced");
  text = std::move(out);
  return true;
}

std::string ReduceParentheses(std::string text, const PatternPair& group)
{
  while (ReplaceMatches(text, group))
    text = FoldDoubleMinus(text);
  return text;
}

int EvaluateLevels(std::string text, const Patterns& patterns)
{
  text = FoldDoubleMinus(text);
  while (ReplaceMatches(text, patterns.product)) {
  }
  while (ReplaceMatches(text, patterns.sum)) {
  }
  return ParseNumber(text);
}

} // namespace

int evaluate_expression(const std::string& expression, const std::map<std::string, int>& map,
                        const std::string& number_pattern)
{
  if (expression.size() > max_expression_length)
    throw std::length_error("an expression of " + std::to_string(expression.size()) +
                            " characters is longer than the " + std::to_string(max_expression_length) +
                            " allowed");
  const Patterns& patterns = PatternsFor(number_pattern);
  std::string text = SubstituteIdentifiers(expression, map);
  text = ReduceParentheses(std::move(text), patterns.group);
  return EvaluateLevels(std::move(text), patterns);
}
