#include "text_image.h"

#include <cstdio>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace TextImage {

namespace {
std::string HexText(long long v)
{
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, v < 0 ? "-0x%llX" : "0x%llX", v < 0 ? -v : v);
    return buffer;
}
} // namespace

Fixture::Fixture()
{
    project_.ValuesPath = folder_ / "test.values";
    project_.ProjectTypeId = ProjectType::Rom;
    project_.ROM.assign(kRomSize, 0xEE); // no text runs into this by accident: 0xEE is no 0
    for (int c = 'A'; c <= 'Z'; ++c) {
        project_.StdTable[static_cast<std::size_t>(c)] = std::string(1, static_cast<char>(c));
        project_.DteTable[static_cast<std::size_t>(c)] = std::string(1, static_cast<char>(c));
    }
    project_.StdTable[0x20] = project_.DteTable[0x20] = " ";
    project_.DteTable[0x1A] = "th";
    project_.DteTable[0x1B] = "e ";
    std::fill(project_.TextViewInDTE.begin(), project_.TextViewInDTE.end(), false);

    // The name table and its texts from 0x300 on.
    int at = 0x300;
    for (std::size_t k = 0; k < SlotTexts().size(); ++k) {
        std::vector<unsigned char> bytes = SlotTexts()[k];
        bytes.push_back(0);
        Put(at, bytes);
        Point(kTable + 2 * static_cast<int>(k), at);
        at += static_cast<int>(bytes.size());
    }
    // Every enemy is called "EN".
    Put(0x4F0, {'E', 'N', 0});
    for (int k = 0; k < kEnemySlots; ++k)
        Point(kEnemyTable + 2 * k, 0x4F0);

    for (const char* adder :
         {"BASICTEXT_PTRADD", "ATTACKTEXT_PTRADD", "ENEMYTEXT_PTRADD", "DIALOGUE_PTRADD", "BATTLEMESSAGETEXT_PTRADD"})
        values_[adder] = {"hex32", HexText(kPtrAdd)};
    const auto hex = [&](const char* name, long long v) { values_[name] = {"hex32", HexText(v)}; };
    const auto dec = [&](const char* name, long long v) { values_[name] = {"int32", std::to_string(v)}; };
    hex("BASICTEXT_OFFSET", kTable + 2); // item 1 at slot 1
    dec("ITEM_COUNT", 3);
    hex("WEAPONTEXT_OFFSET", kTable + 8); // weapons 1..5 at slots 4..8
    dec("WEAPON_COUNT", 5);
    hex("ARMORTEXT_OFFSET", kTable + 8);
    dec("ARMOR_COUNT", 5);
    hex("GOLDITEMTEXT_OFFSET", kTable + 8); // gold items 0..4 at slots 4..8
    dec("GOLDITEM_COUNT", 5);
    hex("MAGICTEXT_OFFSET", kTable + 8);
    dec("MAGIC_COUNT", 5);
    hex("CLASSTEXT_OFFSET", kTable + 8);
    dec("CLASS_COUNT", 5);
    hex("ATTACKTEXT_OFFSET", kTable + 8);
    dec("ATTACK_COUNT", 5);
    hex("ENEMYTEXT_OFFSET", kEnemyTable);
    dec("ENEMY_COUNT", kEnemySlots);
    hex("DIALOGUE_OFFSET", kTable + 18); // slots 9 and 10: 19 and 20 characters
    dec("DIALOGUE_COUNT", 2);
    hex("BATTLEMESSAGETEXT_OFFSET", kTable + 8);
    dec("BATTLEMESSAGE_COUNT", 5);
    dec("POTIONSTART_INDEX", 3); // potions at slots 4 and 5
    dec("POTION_COUNT", 2);
    Write();
}

void Fixture::SetHex(const std::string& name, long long value)
{
    values_[name] = {"hex32", HexText(value)};
    Write();
}

void Fixture::SetDec(const std::string& name, long long value)
{
    values_[name] = {"int32", std::to_string(value)};
    Write();
}

void Fixture::SetText(const std::string& name, const std::string& type, const std::string& value)
{
    values_[name] = {type, value};
    Write();
}

void Fixture::Remove(const std::string& name)
{
    values_.erase(name);
    Write();
}

void Fixture::Put(int at, const std::vector<unsigned char>& bytes)
{
    for (std::size_t i = 0; i < bytes.size(); ++i)
        project_.ROM.at(static_cast<std::size_t>(at) + i) = bytes[i];
}

void Fixture::Point(int slotAddress, int romIndex)
{
    const int pointer = romIndex - kPtrAdd;
    Put(slotAddress, {static_cast<unsigned char>(pointer & 0xFF), static_cast<unsigned char>((pointer >> 8) & 0xFF)});
}

void Fixture::Write()
{
    std::ofstream out(project_.ValuesPath, std::ios::binary | std::ios::trunc);
    for (const auto& [name, tv] : values_)
        out << "[" << name << "]\r\nvalue=" << tv.second << "\r\ntype=" << tv.first << "\r\n";
}

std::vector<std::string> Lines(const std::string& captured)
{
    std::vector<std::string> lines;
    std::istringstream in(captured);
    for (std::string line; std::getline(in, line);) {
        // Every "(digits): " becomes "(N): ".
        std::string out;
        for (std::size_t i = 0; i < line.size(); ++i) {
            if (line[i] == '(') {
                std::size_t j = i + 1;
                while (j < line.size() && line[j] >= '0' && line[j] <= '9')
                    ++j;
                if (j > i + 1 && line.compare(j, 3, "): ") == 0) {
                    out += "(N";
                    i = j;
                    out += line[i];
                    continue;
                }
            }
            out += line[i];
        }
        lines.push_back(out);
    }
    return lines;
}

} // namespace TextImage
