#pragma once
// The text-to-number readers of edit fields and text tables: every byte that is not a digit is
// skipped, and the value wraps at 32 bits.
#include <string>

int HexTextToInt(const std::string& text);
int DecTextToInt(const std::string& text);
