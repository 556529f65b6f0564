# cmake -DOUTPUT=<file.cpp> -DFILES=<a;b;...> -P EmbedResources.cmake
# Writes a C++ file that embeds each file as a resource named by its file name (upper case):
# type "RES_RC" for *.rc, "RES_H" for *.h, "PNG" for *.png.
set(_body "")
set(_table "")
set(_i 0)
foreach(f IN LISTS FILES)
  get_filename_component(_name ${f} NAME)
  string(TOUPPER ${_name} _upper)
  get_filename_component(_ext ${f} LAST_EXT)
  string(TOLOWER "${_ext}" _ext)
  if(_ext STREQUAL ".rc")
    set(_type RES_RC)
  elseif(_ext STREQUAL ".h")
    set(_type RES_H)
  elseif(_ext STREQUAL ".png")
    set(_type PNG)
  else()
    continue()
  endif()
  file(READ ${f} _hex HEX)
  string(LENGTH "${_hex}" _len)
  math(EXPR _size "${_len} / 2")
  string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," _bytes "${_hex}")
  string(APPEND _body "const unsigned char kData${_i}[] = {${_bytes}0};\n")
  string(APPEND _table "    {\"${_upper}\", \"${_type}\", {kData${_i}, ${_size}}},\n")
  math(EXPR _i "${_i} + 1")
endforeach()
file(WRITE ${OUTPUT}.tmp
"// Generated from res/ at build time; do not edit.
#include \"platform/ui/resource_table.h\"

namespace {
${_body}} // namespace

namespace Gui {

const ResourceInstance& ProgramResources()
{
    static const ResourceInstance resources(std::vector<ResourceEntry>{
${_table}    });
    return resources;
}

} // namespace Gui
")
file(COPY_FILE ${OUTPUT}.tmp ${OUTPUT} ONLY_IF_DIFFERENT)
file(REMOVE ${OUTPUT}.tmp)
