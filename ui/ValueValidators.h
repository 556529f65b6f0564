#pragma once

#include "core/pair_result.h"

#include <functional>
#include <map>
#include <string>

// A validator of a value text of one type: (type name, upper-case hex digits, text) -> success
// with the normalised text, or failure with the message. An empty text stands for the type's
// default ("false", "0", "0x0", "$0", "0xFF00FF", "", "<type>{ }").
using ValueValidator =
    std::function<pair_result<std::string>(const std::string& type, bool upper, const std::string& text)>;

// The validators of the 24 value types, by type name (compared exactly). Built once.
const std::map<std::string, ValueValidator>& ValueValidators();

// An array text as it may be stored: the array checks, and each element readable as its type
// reads it back (a byte[] element from 0 to 255, a bool[] element exactly "true" or "false").
pair_result<std::string> ValidateArrayValue(const std::string& type, const std::string& text);
