#pragma once
// Names for the rows of parameterised tables, so that a failure reads "Suite/RowName":
// "plus between values" -> "PlusBetweenValues", "[ without ] opens no section" ->
// "OpenBracketWithoutCloseBracketOpensNoSection". Letters and digits are kept, each word begins
// with a capital, the signs of the ini syntax are spelled out, and every other byte ends a word.
#include <string>
#include <string_view>

namespace TestSupport {

std::string RowName(std::string_view text);

// The name generator for a table whose rows hold their description in `Field`:
//   INSTANTIATE_TEST_SUITE_P(Rules, IniReadTable, ValuesIn(kReadCases), RowNameOf<&ReadCase::rule>());
template <auto Field>
struct RowNameOf {
    template <class Info>
    std::string operator()(const Info& info) const
    {
        return RowName(info.param.*Field);
    }
};

} // namespace TestSupport
