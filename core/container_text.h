#pragma once
// Lists and maps as delimited text, the form in which they cross between the program and the
// assembly source library:  tag<count>[a, b]  for vectors ("<>[],vec"), tag<count>{K=V, ...}  for
// maps ("<>{},map"). Nothing is escaped, so writers refuse (std::invalid_argument) any element the
// reader would read back differently; readers throw std::runtime_error with a fixed text.
#include "core/asm_sourcemapping.h"
#include "core/talkelement.h"

#include <istream>
#include <map>
#include <ostream>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

inline constexpr const char* vector_delimiters = "<>[],vec";
inline constexpr const char* map_delimiters = "<>{},map";

struct delimiter_format {
    char head_open = 0;
    char head_close = 0;
    char body_open = 0;
    char body_close = 0;
    char separator = 0;
    std::string tag;
    bool valid = false;
};

using talkelement_map = std::map<std::string, std::vector<talkelement>>;

delimiter_format parse_delimiter_format(std::string_view specification);

std::ostream& write_delimited(std::ostream& os, const std::vector<std::string>& v, const std::string& spec);
std::ostream& write_delimited(std::ostream& os, const std::vector<unsigned int>& v, const std::string& spec);
std::ostream& write_delimited(std::ostream& os, const std::map<std::string, int>& m, const std::string& spec);
std::ostream& write_delimited(std::ostream& os, const std::vector<asm_sourcemapping>& v, const std::string& spec);
std::ostream& write_delimited(std::ostream& os, const std::vector<talkelement>& v, const std::string& spec);
std::ostream& write_delimited(std::ostream& os, const talkelement_map& m, const std::string& spec);

std::istream& read_delimited(std::istream& is, std::vector<std::string>& v, const std::string& spec);
std::istream& read_delimited(std::istream& is, std::vector<unsigned int>& v, const std::string& spec);
std::istream& read_delimited(std::istream& is, std::map<std::string, int>& m, const std::string& spec);
std::istream& read_delimited(std::istream& is, std::vector<asm_sourcemapping>& v, const std::string& spec);
std::istream& read_delimited(std::istream& is, std::vector<talkelement>& v, const std::string& spec);
std::istream& read_delimited(std::istream& is, talkelement_map& m, const std::string& spec);

std::ostream& write_sourcemapping(std::ostream& os, const asm_sourcemapping& mapping);
std::istream& read_sourcemapping(std::istream& is, asm_sourcemapping& mapping);
std::ostream& write_talkelement(std::ostream& os, const talkelement& element);
std::istream& read_talkelement(std::istream& is, talkelement& element);

// One key=value entry; `terminators` are the map's element terminators.
std::istream& read_delimited_entry(std::istream& is, std::map<std::string, int>& m, std::string_view terminators);
std::istream& read_delimited_entry(std::istream& is, talkelement_map& m, std::string_view terminators);

// The characters up to, not including, the first terminator (which stays in the stream).
std::string read_until_any(std::istream& is, std::string_view terminators);

namespace Strings {
// The program's texts are already standard strings: the same texts in the same order.
inline std::vector<std::string> ToStdStrings(const std::vector<std::string>& texts)
{
    return texts;
}
} // namespace Strings

std::string to_delimited_string(const std::map<std::string, int>& m);
std::string to_delimited_string(const std::vector<asm_sourcemapping>& v);
// These two reuse the caller's stream: its text is emptied and its state cleared first.
std::string to_delimited_string(std::ostringstream& os, const std::map<std::string, int>& m);
std::string to_delimited_string(std::ostringstream& os, const std::vector<asm_sourcemapping>& v);
