/*
 * Builds a DAT file in memory, byte by byte in file order, and can write it to disk. The label
 * table drives the middle part: make_dat walks it, asks label() for each text and pads the text to
 * the group's record width. Tests call the same label(), flag(), tint_tile() and smart_tool() to
 * learn what an import should yield, so a change to one of them changes the file and the
 * expectation together.
 */
#include "dat_fixture.h"

#include <fstream>
#include <stdexcept>

namespace DatFixture {

const std::vector<LabelGroup>& groups()
{
    // Each entry is name, record count and record width in bytes, so DIALOGUELABELS takes 256 * 31
    // = 7936 bytes. The order is the file layout: moving an entry shifts the groups between its
    // old and new place, while the total size, and so the size check in make_dat, stays the same.
    static const std::vector<LabelGroup> all = {
        {"DIALOGUELABELS", 256, 31},  {"WEPMAGLABELS", 28, 21},     {"AILABELS", 44, 21},
        {"SHOPLABELS", 70, 31},       {"BATTLELABELS", 128, 31},    {"PATTERNTABLELABELS", 16, 41},
        {"BACKDROPLABELS", 16, 11},   {"ONTELEPORTLABELS", 32, 31}, {"NNTELEPORTLABELS", 64, 31},
        {"NOTELEPORTLABELS", 16, 31}, {"TREASURELABELS", 256, 21},  {"STDMAPLABELS", 61, 21},
        {"TILESETLABELS", 8, 11},     {"SPRITELABELS", 208, 26},    {"SPRITEGRAPHICLABELS", 30, 11},
    };
    return all;
}

std::string label(const std::string& group, int index)
{
    // Exactly as long as the record is wide, so no room is left for a zero byte and a reader has
    // to stop at the width.
    if (group == "SHOPLABELS" && index == 0)
        return std::string(31, 'S');
    if (group == "SHOPLABELS" && index == 1)
        return "T1";
    if (group == "BATTLELABELS" && index == 1)
        return "Evil\r\n[X]";
    // Short enough for the narrowest record (11 bytes with its zero byte).
    return group.substr(0, 4) + " " + std::to_string(index);
}

namespace {

void put(std::vector<std::uint8_t>& out, std::uint8_t b)
{
    out.push_back(b);
}

} // namespace

std::vector<std::uint8_t> make_dat(const Options& options)
{
    std::vector<std::uint8_t> out;
    for (char c : options.magic)
        put(out, static_cast<std::uint8_t>(c));
    // Keeps the magic at four bytes whatever the options hold: a shorter one is filled up with
    // zeros and a longer one is cut, so the later offsets stay put.
    out.resize(4, 0);
    for (int i = 0; i < 1000; ++i)
        put(out, 0xCC); // never read
    for (int i = 0; i < 10; ++i)
        put(out, flag(i) ? 1 : 0);
    put(out, 7); // ShowLastClick: any non-zero byte is true
    put(out, 0); // DrawDomainGrid
    for (const auto& g : groups()) {
        for (int i = 0; i < g.count; ++i) {
            std::string text = label(g.name, i);
            // A text as wide as its record is allowed and is then stored without a zero byte; just
            // a longer one is an error.
            if (static_cast<int>(text.size()) > g.width)
                throw std::logic_error("label too wide");
            std::vector<std::uint8_t> record(static_cast<std::size_t>(g.width), 'z'); // junk after the zero byte
            std::copy(text.begin(), text.end(), record.begin());
            if (static_cast<int>(text.size()) < g.width)
                record[text.size()] = 0;
            out.insert(out.end(), record.begin(), record.end());
        }
    }
    put(out, kTintVariant);
    for (int k = 0; k < 1152; ++k)
        put(out, tint_tile(k));
    for (int k = 0; k < 171; ++k)
        put(out, smart_tool(k));
    // The sum is 1016 bytes up to the labels, 32373 of labels and 1324 after them. The check comes
    // before the size change, so a deliberately short or long file does not trip it.
    if (out.size() != 34713)
        throw std::logic_error("DAT fixture layout is off");
    if (options.size_change < 0)
        out.resize(out.size() - static_cast<std::size_t>(-options.size_change));
    else
        out.resize(out.size() + static_cast<std::size_t>(options.size_change), 0xEE);
    return out;
}

void write_file(const std::string& path, const std::vector<std::uint8_t>& bytes)
{
    std::ofstream f(path, std::ios::binary | std::ios::trunc);
    f.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!f)
        throw std::runtime_error("cannot write " + path);
}

} // namespace DatFixture
