# cmake -DOUTPUT=<file.cpp> -DFILES=<a;b;...> -P EmbedResources.cmake
# Writes a C++ file that embeds each file as a resource named by its file name (upper case):
# type "RES_RC" for *.rc, "RES_H" for *.h, "PNG" for *.png. An image that a script declares with
# a resource line (`IDPNG_X PNG "file.png"`) whose id a header defines in decimal is named by that
# number instead ("#101"), as the resource compiler numbers it, so it is found by id and type.
foreach(f IN LISTS FILES)
  if(f MATCHES "\\.h$")
    file(STRINGS ${f} _defines REGEX "^#define[ \t]+[A-Za-z_0-9]+[ \t]+[0-9]+[ \t]*$")
    foreach(d IN LISTS _defines)
      string(REGEX REPLACE "^#define[ \t]+([A-Za-z_0-9]+)[ \t]+([0-9]+).*$" "\\1;\\2" _pair "${d}")
      list(GET _pair 0 _sym)
      list(GET _pair 1 _val)
      set(_id_${_sym} ${_val})
    endforeach()
  endif()
endforeach()
foreach(f IN LISTS FILES)
  if(f MATCHES "\\.rc$")
    file(STRINGS ${f} _images REGEX "^[A-Za-z_0-9]+[ \t]+PNG[ \t]+\"[^\"]+\"")
    foreach(line IN LISTS _images)
      string(REGEX REPLACE "^([A-Za-z_0-9]+)[ \t]+PNG[ \t]+\"([^\"]+)\".*$" "\\1;\\2" _pair "${line}")
      list(GET _pair 0 _sym)
      list(GET _pair 1 _file)
      string(TOUPPER "${_file}" _file)
      if(DEFINED _id_${_sym})
        set(_png_${_file} "#${_id_${_sym}}")
      endif()
    endforeach()
  endif()
endforeach()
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
    if(DEFINED _png_${_upper})
      set(_upper "${_png_${_upper}}")
    endif()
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
