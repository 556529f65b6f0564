// The prototype read and written by the library agrees with what the real ca65/ld65 build.
#include "asm_test_support.h"

#include "asmio/data_functions.h"

#include <gtest/gtest.h>

using namespace asmtest;

namespace {
const std::vector<std::string> banks = {"header", "bank_0B", "bank_0F"};
const std::uint32_t class_stats = proto_offset("CLASS_STATS");

// The mapped places outside the cond byte and the table (whose ROM holds the |:ignore row).
const std::pair<std::uint32_t, std::size_t> comparable[] = {
    {proto_offset("HP_GAIN"), 1},    {proto_offset("HP_CMP"), 1},    {proto_offset("BIN_VAL"), 1},
    {proto_offset("lut_Words"), 6},  {proto_offset("lut_Far"), 3},   {proto_offset("lut_Single"), 1},
    {proto_offset("lut_Inline"), 1}, {proto_offset("NextLabel"), 1},
};
} // namespace

TEST(AsmWithCa65, ReadValuesEqualTheAssembledRom)
{
    ScratchFolder dir;
    copy_prototype(dir.path());
    const auto built = build_rom(dir.path(), banks);
    ASSERT_EQ(built.size(), rom_size) << read_file(dir / "tool.log");

    std::vector<std::uint8_t> image(rom_size, 0);
    quarn_functions::data::read_assembly_data(dir.file("bank_0B.asm"), proto_varmap, proto_payload, image.data(),
                                              image.size());
    for (auto [offset, count] : comparable)
        for (std::size_t i = 0; i < count; ++i)
            EXPECT_EQ(image[offset + i], built[offset + i]) << "offset " << offset + i;
    // The table as assembled: its rows with the ignored $FF after the fourth value.
    EXPECT_EQ(std::vector<std::uint8_t>(built.begin() + class_stats, built.begin() + class_stats + 7),
              std::vector<std::uint8_t>({1, 2, 3, 4, 0xFF, 5, 6}));
}

TEST(AsmWithCa65, WrittenValuesAssembleIntoTheRom)
{
    ScratchFolder dir;
    copy_prototype(dir.path());
    std::vector<std::uint8_t> image(rom_size, 0);
    const std::string asm_path = dir.file("bank_0B.asm");
    quarn_functions::data::read_assembly_data(asm_path, proto_varmap, proto_payload, image.data(), image.size());
    auto edited = image;
    edited[proto_offset("HP_GAIN")] = 0x1B;
    edited[proto_offset("HP_CMP")] = 35; // unchanged: a symbol no other symbol of the place replaces
    edited[proto_offset("FAST_FLAG")] = 1;
    edited[proto_offset("BIN_VAL")] = 0x06;
    for (std::uint32_t i = 0; i < 6; ++i)
        edited[class_stats + i] = static_cast<std::uint8_t>(0x0A + i);
    edited[proto_offset("lut_Words")] = 0xCD;
    edited[proto_offset("lut_Words") + 1] = 0xAB;
    edited[proto_offset("lut_Far")] = 0x00;
    edited[proto_offset("lut_Far") + 1] = 0x90;
    edited[proto_offset("lut_Far") + 2] = 0x0B;
    edited[proto_offset("lut_Single")] = 0x08;
    edited[proto_offset("lut_Inline")] = 0x09;
    edited[proto_offset("NextLabel")] = 0x02;
    quarn_functions::data::write_assembly_data(asm_path, proto_varmap, proto_payload, edited.data(), edited.size());

    const auto built = build_rom(dir.path(), banks);
    ASSERT_EQ(built.size(), rom_size) << read_file(dir / "tool.log");
    for (auto [offset, count] : comparable)
        for (std::size_t i = 0; i < count; ++i)
            EXPECT_EQ(built[offset + i], edited[offset + i]) << "offset " << offset + i;
    EXPECT_EQ(built[fast_flag_branch], 0xF0); // BEQ now stands where BNE stood
    EXPECT_EQ(std::vector<std::uint8_t>(built.begin() + class_stats, built.begin() + class_stats + 7),
              std::vector<std::uint8_t>({0x0A, 0x0B, 0x0C, 0x0D, 0xFF, 0x0E, 0x0F}));

    // And reading the rewritten source gives the edited image back.
    std::vector<std::uint8_t> again(rom_size, 0);
    quarn_functions::data::read_assembly_data(asm_path, proto_varmap, proto_payload, again.data(), again.size());
    EXPECT_EQ(again, edited);
}
