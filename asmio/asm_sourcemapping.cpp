#include "core/asm_sourcemapping.h"

#include "asmio/asm_lines.h"

#include <stdexcept>

// Plain substring tests: the mapping FOO also matches a line marked |:opval FOOBAR or holding XFOO:.
namespace quarn_functions {

bool matches_line(const asm_sourcemapping& mapping, const std::string& line)
{
    using namespace std_assembly::shared;
    auto has_label = [&] { return !is_comment_line(line) && line.find(mapping.name + ":") != std::string::npos; };
    switch (mapping.type) {
    case asm_sourcetype::label:
    case asm_sourcetype::labelval: return has_label();
    case asm_sourcetype::table: return has_label() || line.find("|:table " + mapping.name) != std::string::npos;
    case asm_sourcetype::opval:
    case asm_sourcetype::cond:
    case asm_sourcetype::dlg: return line.find(get_mapping_marker(mapping)) != std::string::npos;
    default: break;
    }
    throw std::domain_error("mapping " + mapping.name + " has an invalid type");
}

} // namespace quarn_functions
