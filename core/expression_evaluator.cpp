#include "core/expression_evaluator.h"

#include "core/Regex.h"
#include "core/string_functions.h"
#include "platform/os/AsciiText.h"

#include <cctype>
#include <climits>
#include <cstdint>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string_view>
#include <vector>

namespace {

const Regex& IdentifierPattern()
{
    static const Regex pattern("([A-Za-z_][0-9A-Za-z_]+)");
    return pattern;
}

// The caller's number pattern, matched only where an operand begins. It must compile on its own
// and capture the number once; it is compiled once per distinct text, since loading a project
// evaluates a few thousand definitions.
const Regex& NumberPatternFor(const std::string& num)
{
    thread_local std::map<std::string, std::unique_ptr<Regex>> cache;
    auto it = cache.find(num);
    if (it != cache.end())
        return *it->second;
    const Regex alone(num);
    if (alone.GroupCount() != 1)
        throw std::runtime_error("parens match found " + std::to_string(2 * alone.GroupCount() + 2) +
                                 " elements instead of 3 elements (value, operator, and value)");
    auto made = std::make_unique<Regex>("\\G(?:" + num + ")");
    return *cache.emplace(num, std::move(made)).first->second;
}

int Wrap(std::int64_t value)
{
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(value));
}

using Operation = std::function<int(int, int)>;

const std::map<char, Operation>& OperatorTable()
{
    static const std::map<char, Operation> table = {
        {'+', [](int a, int b) { return Wrap(std::int64_t{a} + b); }},
        {'-', [](int a, int b) { return Wrap(std::int64_t{a} - b); }},
        {'*', [](int a, int b) { return Wrap(std::int64_t{a} * b); }},
        {'x', [](int a, int b) { return Wrap(std::int64_t{a} * b); }},
        {'/',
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

bool IsNameChar(char c)
{
    return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '_';
}

// Whether the identifier at `position` continues a "$" number: only hexadecimal digits stand
// between it and the "$".
bool ContinuesDollarNumber(std::string_view text, std::size_t position)
{
    std::size_t i = position;
    while (i > 0 && IsHexDigit(text[i - 1]))
        --i;
    return i > 0 && text[i - 1] == '$';
}

struct Name {
    std::size_t at;
    std::size_t size;
    int value;
};

// Every identifier of the text that is a name, with its value, in text order. Letters that
// continue a "$" number stay digits. An unknown name fails here, before anything is computed.
std::vector<Name> ResolveNames(std::string_view text, const std::map<std::string, int>& map)
{
    std::vector<Name> names;
    const Regex& pattern = IdentifierPattern();
    RegexMatch m;
    std::size_t from = 0;
    while (from < text.size() && pattern.Search(text, m, from)) {
        const std::size_t at = m.Position(1);
        const std::string name(m.Str(1));
        if (ContinuesDollarNumber(text, at)) {
            for (char c : name)
                if (!IsHexDigit(c))
                    throw std::invalid_argument("'" + name + "' after a '$' is not a hexadecimal number");
        } else {
            auto it = map.find(name);
            if (it == map.end())
                throw std::runtime_error("the name '" + name + "' is not defined");
            names.push_back({at, name.size(), it->second});
        }
        from = m.End(1);
    }
    return names;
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
    while (i < t.size() && Strings::IsSpace(t[i]))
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
        const char c = Os::AsciiText::Lower(t[i]);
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
    while (i < t.size() && Strings::IsSpace(t[i]))
        ++i;
    // Anything after the number would otherwise be dropped and give a wrong value silently.
    if (i != t.size())
        throw std::invalid_argument("invalid stol argument: '" + std::string(text) + "' is not one whole number");
    return static_cast<int>(value);
}

// Reads the text by the usual grammar: a sum of products of operands, each level applied from
// left to right; an operand is a number, a name or a bracketed sum, with any number of minus
// signs in front. A "-" after an operand always subtracts.
class Parser {
public:
    Parser(std::string_view text, const std::vector<Name>& names, const Regex& number)
        : text_(text), names_(names), number_(number)
    {}

    int Run()
    {
        SkipBlanks();
        // A plus sign in front of the whole text, right before its first operand, is a sign.
        if (pos_ + 1 < text_.size() && text_[pos_] == '+' && !Strings::IsSpace(text_[pos_ + 1]) &&
            text_[pos_ + 1] != '+' && text_[pos_ + 1] != '-')
            ++pos_;
        const int value = Sum();
        SkipBlanks();
        if (pos_ != text_.size())
            NotOneNumber(text_);
        return value;
    }

private:
    int Sum()
    {
        int value = Product();
        for (;;) {
            SkipBlanks();
            if (pos_ == text_.size() || (text_[pos_] != '+' && text_[pos_] != '-'))
                return value;
            const char op = text_[pos_++];
            value = OperatorTable().at(op)(value, Product());
        }
    }

    int Product()
    {
        int value = Operand();
        for (;;) {
            SkipBlanks();
            if (pos_ == text_.size())
                return value;
            const char op = text_[pos_];
            // A lone "x" multiplies; "x" with more name characters was taken for a name.
            if (op != '*' && op != '/' && !(op == 'x' && !NameAt(pos_)))
                return value;
            ++pos_;
            value = OperatorTable().at(op)(value, Operand());
        }
    }

    int Operand()
    {
        bool negate = false;
        for (;;) {
            SkipBlanks();
            if (pos_ < text_.size() && text_[pos_] == '-' && !NumberAt(pos_)) {
                negate = !negate;
                ++pos_;
                continue;
            }
            break;
        }
        const int value = Primary();
        return negate ? Wrap(-std::int64_t{value}) : value;
    }

    int Primary()
    {
        if (pos_ == text_.size())
            NoOperand();
        if (text_[pos_] == '#' && NameAt(pos_ + 1))
            ++pos_;
        if (NameAt(pos_)) {
            const Name& name = names_[next_name_];
            pos_ += name.size;
            ++next_name_;
            return name.value;
        }
        if (text_[pos_] == '(') {
            ++pos_;
            const int value = Sum();
            SkipBlanks();
            if (pos_ < text_.size() && text_[pos_] == ')') {
                ++pos_;
                return value;
            }
            if (pos_ == text_.size())
                NoOperand();
            // Two operands without an operator between them, or an operator the table lacks.
            const char c = text_[pos_];
            if (c == '|' || c == '(' || c == '#' || c == '$' || c == '%' || IsNameChar(c))
                throw std::bad_function_call();
            NotOneNumber(text_);
        }
        return Number();
    }

    int Number()
    {
        RegexMatch m;
        if (!NumberAt(pos_, &m))
            NoOperand();
        std::size_t end = m.End(0);
        // The number must be a whole word: digits that run on into letters are no number, and no
        // name is ever glued onto digits.
        if (end < text_.size() && IsNameChar(text_[end]) && !(text_[end] == 'x' && !NameAt(end))) {
            while (end < text_.size() && IsNameChar(text_[end]))
                ++end;
            const std::string_view word = text_.substr(pos_, end - pos_);
            (void)ParseNumber(word);
            NotOneNumber(word);
        }
        const int value = ParseNumber(m.Str(0));
        pos_ = m.End(0);
        return value;
    }

    // Whether a name begins at `at`. Names are met in text order; those inside a refused word are
    // passed over.
    bool NameAt(std::size_t at)
    {
        while (next_name_ < names_.size() && names_[next_name_].at < at)
            ++next_name_;
        return next_name_ < names_.size() && names_[next_name_].at == at;
    }

    // Whether a number of the caller's pattern begins at `at`; a sign or "#" in front of a name
    // makes none.
    bool NumberAt(std::size_t at, RegexMatch* found = nullptr)
    {
        RegexMatch local;
        RegexMatch& m = found ? *found : local;
        if (!number_.Search(text_, m, at) || m.Length(0) == 0)
            return false;
        std::size_t digits = at;
        while (digits < m.End(0) && (text_[digits] == '#' || text_[digits] == '-'))
            ++digits;
        return !NameAt(digits);
    }

    void SkipBlanks()
    {
        while (pos_ < text_.size() && Strings::IsSpace(text_[pos_]))
            ++pos_;
    }

    [[noreturn]] static void NoOperand() { throw std::invalid_argument("invalid stol argument"); }
    [[noreturn]] static void NotOneNumber(std::string_view text)
    {
        throw std::invalid_argument("invalid stol argument: '" + std::string(text) + "' is not one whole number");
    }

    std::string_view text_;
    const std::vector<Name>& names_;
    const Regex& number_;
    std::size_t pos_ = 0;
    std::size_t next_name_ = 0;
};

} // namespace

int evaluate_expression(const std::string& expression, const std::map<std::string, int>& map,
                        const std::string& number_pattern)
{
    if (expression.size() > max_expression_length)
        throw std::length_error("an expression of " + std::to_string(expression.size()) +
                                " characters is longer than the " + std::to_string(max_expression_length) + " allowed");
    const Regex& number = NumberPatternFor(number_pattern);
    const std::vector<Name> names = ResolveNames(expression, map);
    return Parser(expression, names, number).Run();
}
