#pragma once
// A small hand-made game image for the decoding tests: one name table whose slots every
// category can be pointed at, a long enemy table, texts through a negative pointer adder, a
// standard table of plain letters and a DTE table with two-character entries; its values file
// is written afresh whenever a value changes.
#include "project/VarnholdProject.h"
#include "tests/support/ScratchFolder.h"

#include <map>
#include <string>
#include <utility>
#include <vector>

namespace TextImage {

inline constexpr int kRomSize = 0x800;
inline constexpr int kPtrAdd = -0x7FF0; // a CPU address less 0x7FF0 is the ROM index
inline constexpr int kTable = 0x100;    // slot k at kTable + 2k
inline constexpr int kEnemyTable = 0x500;
inline constexpr int kEnemySlots = 260;

// What slot k of the name table holds.
inline const std::vector<std::vector<unsigned char>>& SlotTexts()
{
    static const std::vector<std::vector<unsigned char>> texts = {
        {},                        // 0: the empty item in front of the items
        {'K', 'E', 'Y'},           // 1
        {'A', 'B', 0x0A, 'C'},     // 2: 0x0A has no text in either table
        {0x1A, 'B'},               // 3: a DTE pair
        {'S', 'W', 'O', 'R', 'D'}, // 4
        {'A', 'X', 'E'},           // 5
        {'B', 'O', 'W'},           // 6
        {'M', 'A', 'C', 'E'},      // 7
        {'C', 'L', 'U', 'B'},      // 8
        {'A', 'B', 'C', 'D', 'E', 'F', 'G', 'H', 'I', 'J', 'K', 'L', 'M', 'N', 'O', 'P', 'Q', 'R', 'S'},      // 9: 19
        {'A', 'B', 'C', 'D', 'E', 'F', 'G', 'H', 'I', 'J', 'K', 'L', 'M', 'N', 'O', 'P', 'Q', 'R', 'S', 'T'}, // 10: 20
    };
    return texts;
}

class Fixture {
public:
    Fixture();

    CVarnholdProject& Project() { return project_; }
    // Sets a value (a hex32 or int32 entry, or any type given) and rewrites the values file.
    void SetHex(const std::string& name, long long value);
    void SetDec(const std::string& name, long long value);
    void SetText(const std::string& name, const std::string& type, const std::string& value);
    void Remove(const std::string& name);
    // Puts bytes into the image at an index.
    void Put(int at, const std::vector<unsigned char>& bytes);
    // Points slot k of a table at the ROM index.
    void Point(int slotAddress, int romIndex);

private:
    void Write();

    TestSupport::ScratchFolder folder_{"labels"};
    CVarnholdProject project_;
    std::map<std::string, std::pair<std::string, std::string>> values_;
};

// Error lines as they read without their line numbers: "source(N): function - ...".
std::vector<std::string> Lines(const std::string& captured);

} // namespace TextImage
