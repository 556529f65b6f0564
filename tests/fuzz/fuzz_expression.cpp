// The constant-expression evaluator of the include files: any right-hand side, with a few names
// defined. Input: the expression text.
#include "fuzz_support.h"

#include "core/expression_evaluator.h"

#include <climits>
#include <exception>
#include <map>
#include <stdexcept>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const std::map<std::string, int> names = {
        {"BANK_SIZE", 0x4000}, {"ITEM_HERB", 16}, {"NEG", -2}, {"ZERO", 0},
        {"MAX", INT_MAX},      {"MIN", INT_MIN},  {"x1", 7},   {"tmp", 0x10}};
    const std::string expression(reinterpret_cast<const char*>(data), size);
    try {
        (void)evaluate_expression(expression, names, include_number_pattern);
    } catch (const std::exception&) {
        // every documented refusal is an exception
    }
    return 0;
}
