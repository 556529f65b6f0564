// The constant-expression evaluator over the include files' number pattern: the value table, the
// failures with their exact types and texts, and the inputs that used to crash or misread.
#include "core/expression_evaluator.h"

#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <map>
#include <ostream>
#include <stdexcept>
#include <string>

namespace {

const std::map<std::string, int> kMap = {{"SIZE", 3}, {"NEG", -2}, {"ITEM_COUNT", 16}, {"BIG", INT_MAX}};

int Eval(const std::string& text)
{
    return evaluate_expression(text, kMap, include_number_pattern);
}

struct ValueCase {
    const char* text;
    int value;
};

// A row's name spells its expression out: "2+3*4" -> "2Plus3Times4", "-$10" -> "MinusHex10".
std::string ExpressionName(const ::testing::TestParamInfo<ValueCase>& info)
{
    std::string name;
    for (const char* c = info.param.text; *c; ++c) {
        switch (*c) {
        case '+': name += "Plus"; break;
        case '-': name += "Minus"; break;
        case '*': name += "Times"; break;
        case '/': name += "Over"; break;
        case '(': name += "Open"; break;
        case ')': name += "Close"; break;
        case '$': name += "Hex"; break;
        case '%': name += "Bin"; break;
        case '#': name += "Imm"; break;
        case ' ': break;
        default: name += *c; break;
        }
    }
    // A name of digits alone would read as a row number.
    if (name.find_first_not_of("0123456789") == std::string::npos)
        name.insert(0, "Number");
    return name;
}

void PrintTo(const ValueCase& c, std::ostream* os)
{
    *os << '"' << c.text << "\" -> " << c.value;
}

class EvaluatorValue : public ::testing::TestWithParam<ValueCase> {};

TEST_P(EvaluatorValue, GivesTheValue)
{
    EXPECT_EQ(Eval(GetParam().text), GetParam().value) << GetParam().text;
}

INSTANTIATE_TEST_SUITE_P(
    Table, EvaluatorValue,
    ::testing::Values(
        // numbers
        ValueCase{"5", 5}, ValueCase{"$FF", 255}, ValueCase{"#$10", 16}, ValueCase{"%1010", 10}, ValueCase{"-$10", -16},
        ValueCase{"$1AB", 0x1AB}, ValueCase{"$ab", 0xAB}, ValueCase{"  7  ", 7}, ValueCase{"-2147483648", INT_MIN},
        // operators, left to right within a level
        ValueCase{"4 x 2", 8}, ValueCase{"4 * 2", 8}, ValueCase{"7 / 2", 3}, ValueCase{"-7 / 2", -3},
        ValueCase{"1-2-3", -4}, ValueCase{"8/2/2", 2}, ValueCase{"2+3*4", 14}, ValueCase{"2*-3", -6},
        // names
        ValueCase{"SIZE*2", 6}, ValueCase{"(SIZE + 1) * 2", 8}, ValueCase{"SIZE - 4", -1}, ValueCase{"ITEM_COUNT", 16},
        ValueCase{"$10 + SIZE", 19}, ValueCase{"$FF x SIZE", 765}, ValueCase{"5*NEG", -10}, ValueCase{"NEG*NEG", 4},
        // parentheses
        ValueCase{"((1+2)*3)", 9}, ValueCase{"(5)", 5}, ValueCase{"(-3)", -3}, ValueCase{"(1+2+3)", 6},
        ValueCase{"2*(1+2+3)", 12}, ValueCase{"((2)*(3))-(4)", 2},
        // two adjacent minus signs
        ValueCase{"5-(-3)", 8}, ValueCase{"-(-3)", 3}, ValueCase{"5-NEG", 7}, ValueCase{"5---3", 2},
        ValueCase{"$FF-(-1)", 256}, ValueCase{"2*--3", 6},
        // 32-bit wrap-around, computed without undefined behaviour
        ValueCase{"2147483647 + 1", INT_MIN}, ValueCase{"BIG+BIG", -2}, ValueCase{"-2147483648 - 1", INT_MAX},
        ValueCase{"65536 * 65536", 0}, ValueCase{"-2147483648 / -1", INT_MIN},
        ValueCase{"(-2147483648 / -1)", INT_MIN}),
    ExpressionName);

template <class E>
void ExpectThrows(const std::string& text, const std::string& what_part)
{
    try {
        Eval(text);
        ADD_FAILURE() << text << " did not throw";
    } catch (const E& e) {
        EXPECT_NE(std::string(e.what()).find(what_part), std::string::npos) << text << ": " << e.what();
    } catch (const std::exception& e) {
        ADD_FAILURE() << text << " threw another exception: " << e.what();
    }
}

TEST(EvaluatorFailure, NumbersThatAreNotNumbers)
{
    ExpectThrows<std::invalid_argument>("", "invalid stol argument");
    ExpectThrows<std::invalid_argument>("5+", "invalid stol argument");
    ExpectThrows<std::invalid_argument>("(1+2", "invalid stol argument");
    ExpectThrows<std::invalid_argument>("(1+2))", "invalid stol argument");
    ExpectThrows<std::out_of_range>("2147483648", "stol argument out of range");
    ExpectThrows<std::out_of_range>("$FFFFFFFF", "stol argument out of range");
    ExpectThrows<std::out_of_range>("99999999999999999999999999", "stol argument out of range");
}

TEST(EvaluatorFailure, TrailingTextIsRefusedInsteadOfDropped)
{
    // These once gave 2, 1 and 2: a value silently different from the text.
    ExpectThrows<std::invalid_argument>("2*(1+2) 3", "not one whole number");
    ExpectThrows<std::invalid_argument>("%102", "not one whole number");
    ExpectThrows<std::invalid_argument>("1F", "not one whole number");
}

TEST(EvaluatorFailure, DivisionByZeroAndMissingOperator)
{
    ExpectThrows<std::domain_error>("1 / 0", "Operaton / threw a divied by zero exception");
    ExpectThrows<std::domain_error>("(SIZE / 0)", "Operaton / threw a divied by zero exception");
    EXPECT_THROW(Eval("(1 2)"), std::bad_function_call);
}

TEST(EvaluatorFailure, UnknownNamesAreNamed)
{
    ExpectThrows<std::runtime_error>("UNDEFINED + 1", "'UNDEFINED'");
    ExpectThrows<std::runtime_error>("12AB", "'AB'");
    // Without blanks "x2" reads as a name, not as "x" and 2.
    ExpectThrows<std::runtime_error>("4x2", "'x2'");
    // Letters right after a "$" must be hexadecimal digits.
    ExpectThrows<std::invalid_argument>("$1G0", "'G0'");
}

TEST(EvaluatorFailure, OverLongExpressionIsRefusedBeforeMatching)
{
    std::string longest(max_expression_length, ' ');
    longest.back() = '1';
    EXPECT_EQ(Eval(longest), 1);
    // A long chain of operators would exhaust the stack of a recursive matcher.
    std::string chain = "1";
    while (chain.size() <= 50000)
        chain += "+1";
    ExpectThrows<std::length_error>(chain, "longer than the 4096 allowed");
}

TEST(EvaluatorFailure, LongestAcceptedChainStillEvaluates)
{
    std::string chain = "1";
    while (chain.size() + 2 <= max_expression_length)
        chain += "+1";
    EXPECT_EQ(Eval(chain), static_cast<int>(chain.size() / 2 + 1));
}

TEST(Evaluator, MalformedNumberPatternThrows)
{
    EXPECT_THROW(evaluate_expression("1", kMap, "(["), std::invalid_argument);
}

TEST(Evaluator, MapIsNotChanged)
{
    std::map<std::string, int> map = {{"A1", 4}};
    EXPECT_EQ(evaluate_expression("A1*A1", map, include_number_pattern), 16);
    EXPECT_EQ(map.size(), 1u);
}

// Texts that the assembler reads one way and the evaluator once read another, silently: a
// minus after an operand taken for the sign of what follows, the pairs of a level combined out
// of order, a name glued onto digits. The values are the assembler's.
const std::map<std::string, int> kAssemblerMap = {{"SIZE", 3}, {"NEG", -5}, {"BASE", 0x6000}, {"OFFSET", 8}, {"AB", 3}};

class AssemblerAgrees : public ::testing::TestWithParam<ValueCase> {};

TEST_P(AssemblerAgrees, GivesTheAssemblersValue)
{
    EXPECT_EQ(evaluate_expression(GetParam().text, kAssemblerMap, include_number_pattern), GetParam().value)
        << GetParam().text;
}

INSTANTIATE_TEST_SUITE_P(Table, AssemblerAgrees,
                         ::testing::Values(
                             // a binary minus stays a subtraction
                             ValueCase{"5-1/2", 5}, ValueCase{"BASE+$200-OFFSET/16", 25088},
                             ValueCase{"SIZE-2*NEG", 13}, ValueCase{"1-2-3+10", 6}, ValueCase{"5-0*3", 5},
                             ValueCase{"5 -1", 4}, ValueCase{"5--3", 8},
                             // one level from left to right, however many operands
                             ValueCase{"8 - 4 - 2 - 1", 1}, ValueCase{"64/2/2/2", 8}, ValueCase{"2*3/2*2", 6},
                             ValueCase{"100/10*3/2", 15}, ValueCase{"1+2*3-4/2+5", 10},
                             // the grammar's other forms
                             ValueCase{"(BASE + SIZE + 1)", 0x6004}, ValueCase{"- 2", -2}, ValueCase{"(-NEG)", 5},
                             ValueCase{"-(-NEG)", -5}, ValueCase{"- - 2", 2}, ValueCase{"2 * - (SIZE + 1)", -8},
                             // names are whole words; letters after a "$" are digits
                             ValueCase{"10 + AB", 13}, ValueCase{"$10AB", 0x10AB}, ValueCase{"-AB", -3},
                             ValueCase{"#AB", 3}),
                         ExpressionName);

TEST(EvaluatorFailure, NameGluedOntoDigitsIsRefused)
{
    // Once 103: the value of AB written after the digits.
    try {
        evaluate_expression("10AB", kAssemblerMap, include_number_pattern);
        ADD_FAILURE() << "10AB did not throw";
    } catch (const std::invalid_argument& e) {
        EXPECT_NE(std::string(e.what()).find("'10AB' is not one whole number"), std::string::npos) << e.what();
    }
    EXPECT_THROW(evaluate_expression("2*10AB", kAssemblerMap, include_number_pattern), std::invalid_argument);
    EXPECT_THROW(evaluate_expression("(AB 1)", kAssemblerMap, include_number_pattern), std::bad_function_call);
    EXPECT_THROW(evaluate_expression("(1 | 2)", kAssemblerMap, include_number_pattern), std::bad_function_call);
}

TEST(Evaluator, DeepNestingWithinTheLengthLimit)
{
    const std::size_t depth = max_expression_length / 2 - 1;
    EXPECT_EQ(Eval(std::string(depth, '(') + "7" + std::string(depth, ')')), 7);
    EXPECT_EQ(Eval(std::string(max_expression_length - 1, '-') + "7"), -7);
    ExpectThrows<std::invalid_argument>(std::string(max_expression_length, '('), "invalid stol argument");
}

} // namespace
