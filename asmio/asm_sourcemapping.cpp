#include "core/asm_sourcemapping.h"

#include "asmio/asm_lines.h"

#include <stdexcept>

// Plain substring tests: the mapping FOO also matches a line marked |:opval FOOBAR or holding XFOO:.
bool asm_sourcemapping::matches_line(const std::string& line) const
{
  using namespace std_assembly::shared;
  auto has_label = [&] { return !is_comment_line(line) && line.find(name + ":") != std::string::npos; };
  switch (type) {
  case asm_sourcetype::label:
  case asm_sourcetype::labelval: return has_label();
  case asm_sourcetype::table: return has_label() || line.find("|:table " + name) != std::string::npos;
  case asm_sourcetype::opval:
  case asm_sourcetype::cond:
  case asm_sourcetype::dlg: return line.find(quarn_functions::get_mapping_marker(*this)) != std::string::npos;
  default: break;
  }
  throw std::domain_error("mapping " + name + " has an invalid type");
}
