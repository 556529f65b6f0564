#include "core/asm_sourcemapping.h"

#include "asmio/asm_lines.h"

#include <stdexcept>

// Names match whole: the mapping FOO matches neither a line marked |:opval FOOBAR nor one holding
// XFOO:. Dialogue markers keep the plain substring test of the talk routines.
namespace quarn_functions {

bool matches_line(const asm_sourcemapping& mapping, const std::string& line)
{
    using namespace std_assembly::shared;
    auto has_label = [&] {
        return !is_comment_line(line) && find_whole_label(line, mapping.name) != std::string::npos;
    };
    switch (mapping.type) {
    case asm_sourcetype::label:
    case asm_sourcetype::labelval: return has_label();
    case asm_sourcetype::table:
        return has_label() || find_whole_marker(line, "|:table " + mapping.name) != std::string::npos;
    case asm_sourcetype::opval:
    case asm_sourcetype::cond: return find_whole_marker(line, get_mapping_marker(mapping)) != std::string::npos;
    case asm_sourcetype::dlg: return line.find(get_mapping_marker(mapping)) != std::string::npos;
    default: break;
    }
    throw std::domain_error("mapping " + mapping.name + " has an invalid type");
}

} // namespace quarn_functions
