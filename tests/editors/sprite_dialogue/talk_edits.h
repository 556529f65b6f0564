#pragma once
// The fixture generator's write case for the sprite dialogue editor over both demo projects (seed
// 1): the first object of every routine, a new value for each element and how the editor is given
// it, the object that gets another routine, the bytes the ROM holds after the save and the operand
// texts bank_0E.asm holds then. Flattened by expect_talk_edits.py.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace TalkEdits {

struct Operand {
    int offset = 0; // ROM offset of the operand (of the whole instruction for a fanfare)
    int width = 1;
    int number = 0; // the value the generated ROM holds there
};

struct Edit {
    std::string routine;
    int sprite = 0;
    int row = 0;
    std::string type;
    std::string how; // choice, text, keep (left as it is), fixed (the editor offers nothing)
    int value = -1;
    std::string typed;
};

struct RoutineChange {
    int sprite = 0;
    std::string from, to;
    int address = 0;
};

struct Expected {
    std::map<std::string, int> firstSprite;
    std::map<std::string, int> address;
    std::map<std::string, std::map<std::string, Operand>> operands; // routine -> tag -> operand
    std::vector<Edit> edits;
    RoutineChange change;
    std::map<int, std::vector<std::uint8_t>> bytes;                  // ROM offset -> bytes after the save
    std::map<std::string, std::map<std::string, std::string>> texts; // routine -> tag -> operand text
    std::vector<std::string> RoutineNames() const;
    std::vector<const Edit*> EditsOf(const std::string& routine) const;
};

const Expected& Expect();

// The ROM as the generator predicts it after the save, from the generated image.
std::vector<std::uint8_t> Predicted(std::vector<std::uint8_t> rom);

} // namespace TalkEdits
