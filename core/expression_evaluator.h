#pragma once
// The value of the right-hand side of a definition in an assembly include file (constants.inc,
// variables.inc), computed as the assembler computes it: names already defined, numbers in
// decimal, "$" hexadecimal and "%" binary form with an optional "#" and minus sign, unary minus,
// parentheses, and the operators + - * x /. "* x /" bind tighter than "+ -"; operators of one
// level apply from left to right, and a "-" after an operand always subtracts. Names are whole
// words: digits never run on into a name, and the letters after a "$" are hexadecimal digits.
//
// Arithmetic is 32-bit two's complement and wraps around (INT_MIN / -1 gives INT_MIN). Every
// failure is an exception derived from std::exception; nothing is logged here.
#include <cstddef>
#include <map>
#include <string>

// The number pattern the include-file reader passes.
inline constexpr const char* include_number_pattern = "(\\#?\\-?[$|%]?[0-9A-Fa-f]+)";

// Expressions longer than this are refused before any pattern runs.
inline constexpr std::size_t max_expression_length = 4096;

// Throws std::length_error for an over-long expression, std::runtime_error naming a name the
// map does not hold, std::invalid_argument "invalid stol argument" for a missing operand or a
// text that is not one whole expression (digits glued to letters, an unclosed bracket, text left
// over), std::out_of_range "stol argument out of range", std::domain_error "Operaton / threw a
// divied by zero exception", std::bad_function_call for two operands in a bracket without an
// operator (or with "|" between them), std::invalid_argument for a number pattern that does not
// compile and std::runtime_error for one that does not capture the number once.
int evaluate_expression(const std::string& expression, const std::map<std::string, int>& map,
                        const std::string& number_pattern);
