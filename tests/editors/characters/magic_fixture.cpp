/*
 * Runs the Python script once over the generated manifest and parses the tab-separated lines it
 * writes into one cached set of expectations. The first column gives each line's kind. Edit and
 * changed-byte lines belong to the latest case line, so their order in the output matters. The ROM
 * images are read from the same generated folder.
 */
#include "magic_fixture.h"

#include "tests/support/ToolRun.h"
#include "text_fixture.h"

#include <fstream>
#include <sstream>

namespace MagicFixture {

namespace {

// Empty columns in the middle are kept, but getline yields none after a trailing tab.
std::vector<std::string> Split(const std::string& line)
{
    std::vector<std::string> f;
    std::istringstream in(line);
    for (std::string x; std::getline(in, x, '\t');)
        f.push_back(x);
    return f;
}

// Decodes hex pairs, "4142" giving "AB"; a lone "-" is the empty text.
std::string Text(const std::string& hex)
{
    std::string out;
    if (hex == "-")
        return out;
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2)
        out.push_back(static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16)));
    return out;
}

std::vector<std::uint8_t> HexBytes(const std::string& hex)
{
    std::vector<std::uint8_t> b;
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2)
        b.push_back(static_cast<std::uint8_t>(std::stoi(hex.substr(i, 2), nullptr, 16)));
    return b;
}

// Tells whether an edit's value is hex-coded text or a plain number. It must agree with the fields
// the test's Act types.
bool Typed(const std::string& field)
{
    for (const char* f : {"accuracy", "damage", "price", "byte7", "base", "range"})
        if (field == f)
            return true;
    return false;
}

} // namespace

const Expected& Expect()
{
    static const Expected e = [] {
        Expected x;
        const std::string tsv = TextFixture::Generated() + "/magic.tsv";
        TestSupport::RunTool({TOLVANE_PYTHON, TOLVANE_SOURCE_DIR "/tests/editors/characters/expect_magic.py",
                              TextFixture::Generated() + "/game.json"},
                             TextFixture::Generated(), tsv);
        std::ifstream in(tsv);
        for (std::string line; std::getline(in, line);) {
            const auto f = Split(line);
            if (f.empty())
                continue;
            // A missing column or a non-number throws, so a malformed line cannot pass as a zero.
            const auto n = [&f](std::size_t i) { return std::stoi(f.at(i)); };
            if (f[0] == "M") {
                // Filled by position, so the columns must follow the order of Entry's members.
                x.entries.push_back({n(1), f.at(2), n(3), Text(f.at(4)), n(5), n(6), n(7), n(8), n(9), f.at(10),
                                     f.at(11), n(12), n(13), n(14)});
            } else if (f[0] == "C") {
                x.cases.push_back({Text(f.at(1)), n(2), n(3) == 1, {}, {}});
            } else if (f[0] == "E") {
                Edit edit{f.at(1), "", -1};
                if (Typed(edit.field))
                    edit.text = Text(f.at(2));
                else
                    edit.n = n(2);
                x.cases.back().edits.push_back(edit);
            } else if (f[0] == "D") {
                // Column 2 is not used; the new value is in column 3.
                x.cases.back().after[std::stoll(f.at(1))] = n(3);
            } else if (f[0] == "F") {
                x.previews.push_back({n(1), n(2), {HexBytes(f.at(3)), HexBytes(f.at(4))}});
            } else if (f[0] == "S") {
                x.twoSlotEntry = n(1);
                x.twoSlots = {n(2), n(3)};
            }
        }
        return x;
    }();
    return e;
}

const std::vector<std::uint8_t>& Rom()
{
    static const auto rom = TextFixture::ReadBytes(TextFixture::Generated() + "/game.nes");
    return rom;
}

std::vector<std::uint8_t> TwoSlotRom()
{
    return TextFixture::ReadBytes(TextFixture::Generated() + "/game_two_slots.nes");
}

} // namespace MagicFixture
