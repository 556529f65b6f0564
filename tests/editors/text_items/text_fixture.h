#pragma once
// The fixture generator's output (seed 1: the ROM, its manifest, both demo projects), made once
// per test program, and the text editor's expectations flattened by expect_text.py.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace TextFixture {

// The folder with game.*, Demo/ and DemoAsm/; generated on first use.
const std::string& Generated();

struct EditCase {
    std::string name;
    int group = 0, entry = 0;
    std::string action;  // type, deleteslot, newslot, changeptr
    std::string arg;     // the typed text, or the pointer text
    std::string refused; // "-", space, character, last, outside
    int over = 0;
    std::string character;
    int position = 0;
    int kab = 0;
    int blockOffset = 0;
    std::vector<std::uint8_t> block;
    int tableOffset = -1;
    std::vector<std::uint8_t> table;
};

struct SessionEdit {
    int group = 0, entry = 0;
    std::string text;
};

struct Region {
    int offset = 0;
    std::vector<std::uint8_t> bytes;
};

struct Expected {
    std::map<int, std::vector<std::string>> lists; // group -> texts
    std::vector<EditCase> edits;
    std::vector<SessionEdit> session;
    std::vector<Region> regions;
};

const Expected& Expect();

std::vector<std::uint8_t> ReadBytes(const std::string& path);
void CopyFolder(const std::string& from, const std::string& to);

} // namespace TextFixture
