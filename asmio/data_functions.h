#pragma once
// Moving game data between a ROM image and the annotated assembly source ("asmtorom", "romtoasm").
#include "asmio/SourceReader.h"
#include "asmio/SourceWriter.h"
#include "asmio/asm_values.h"
#include "core/asm_sourcemapping.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace quarn_functions {

namespace data {
// Fills the ROM image from the source; the image changes only when the whole source was read.
int read_assembly_data(const std::string& asm_path, const std::string& varmap, const std::string& payload,
                       unsigned char* rom, std::size_t size);
// Writes the image's values into the source through "<source>.new", which replaces the source
// only when everything succeeded.
int write_assembly_data(const std::string& asm_path, const std::string& varmap, const std::string& payload,
                        const unsigned char* rom, std::size_t size);

// The walks behind the two operations, over a source already in memory: the reader fills the
// image, the writer collects the new source (the writer must be bound to the reader).
void read_assembly_source(SourceReader& in, const asm_varmap& varmap, const std::vector<asm_sourcemapping>& mappings,
                          std::vector<std::uint8_t>& image);
void save_assembly_source(SourceReader& in, SourceWriter& out, const asm_varmap& varmap,
                          const std::vector<asm_sourcemapping>& mappings, const std::vector<std::uint8_t>& image);
} // namespace data

using rom_image = std::vector<std::uint8_t>;

// Readers: the reader stands at the start of the marked line. They return what they wrote, or -1
// after a logged problem that does not fail the operation.
int read_opval(SourceReader& in, const asm_sourcemapping& mapping, const asm_varmap& varmap, rom_image& image);
int read_cond(SourceReader& in, const asm_sourcemapping& mapping, rom_image& image);
int read_table(SourceReader& in, const asm_sourcemapping& mapping, const asm_varmap& varmap, rom_image& image);
int read_label(SourceReader& in, const asm_sourcemapping& mapping, const asm_varmap& varmap, rom_image& image);
int do_table_read(SourceReader& in, const asm_sourcemapping& mapping, const asm_varmap& varmap, rom_image& image);
int do_labelval_read(SourceReader& in, const asm_sourcemapping& mapping, const asm_varmap& varmap, rom_image& image);
std::vector<std::uint8_t> read_datarow(std::string_view line, const asm_varmap& varmap);
std::vector<std::uint8_t> read_datarow_first(std::string_view line, const asm_varmap& varmap);

struct checked_row;

// Where the next value of a table or label write comes from.
struct running_position {
    std::size_t index = 0;
    std::size_t offset = 0;
};

// Writers: they consume the lines they rewrite and write them to the output.
int save_opval(SourceWriter& out, SourceReader& in, const asm_sourcemapping& mapping, const asm_varmap& varmap,
               const rom_image& image);
int save_cond(SourceWriter& out, SourceReader& in, const asm_sourcemapping& mapping, const rom_image& image);
int save_table(SourceWriter& out, SourceReader& in, const asm_sourcemapping& mapping, const asm_varmap& varmap,
               const rom_image& image);
int save_label(SourceWriter& out, SourceReader& in, const asm_sourcemapping& mapping, const asm_varmap& varmap,
               const rom_image& image);
int do_table_save(SourceWriter& out, SourceReader& in, const asm_sourcemapping& mapping, const asm_varmap& varmap,
                  const rom_image& image, bool label_mode);
int do_labelval_save(SourceWriter& out, SourceReader& in, const asm_sourcemapping& mapping, const asm_varmap& varmap,
                     const rom_image& image);
// With the region check's findings for the line, its values are not looked for again.
std::size_t save_datarow(SourceWriter& out, std::string_view line, const asm_varmap& varmap,
                         const asm_sourcemapping& mapping, const rom_image& image, running_position& position,
                         bool all_values, bool new_line, const checked_row* checked = nullptr);
std::string replace_opval(std::size_t operand_pos, std::size_t operand_len, std::string_view code, std::uint8_t value,
                          const asm_sourcemapping& mapping, const asm_varmap& varmap);

// The varmap and mapping texts of a request.
asm_varmap parse_varmap(const std::string& text);
std::vector<asm_sourcemapping> parse_mappings(const std::string& text);

} // namespace quarn_functions
