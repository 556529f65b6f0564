#pragma once
// A small ROM project for the sprite dialogue editor, written as plain files: values, dialogue ini,
// editor settings and a 1 KB working ROM with a pointer table of six sprites (stride 2), 4-byte
// talk data records and two routines' code.
//   sprite 0 -> Talk_Guard (0x40), 1 -> Talk_Sage (0x80), 2 -> Talk_Guard, 3 -> 0x1234 (unmapped),
//   4 -> 0 (unknown), 5 -> Talk_Sage
#include "project/VarnholdProject.h"
#include "tests/support/ScratchFolder.h"

#include <string>
#include <vector>

namespace TalkTest {

inline std::string Value(const std::string& name, const std::string& value, const std::string& type)
{
    return "[" + name + "]\r\nvalue=" + value + "\r\ntype=" + type + "\r\n";
}

inline std::string DefaultValues()
{
    return Value("ROM_SIZE", "1024", "uint32") + Value("TALKROUTINEPTRTABLE_OFFSET", "0x200", "hex16") +
           Value("TALKROUTINEPTRTABLE_BYTES", "2", "uint8") + Value("TALKROUTINEPTRTABLE_PTRADD", "0x100", "hex16") +
           Value("TALKROUTINEDATA_OFFSET", "0x300", "hex16") + Value("TALKROUTINEDATA_BYTES", "4", "uint8") +
           Value("BANK0A_OFFSET", "0x0", "hex16") + Value("talkfanfare", "0x7DE6", "hex16") +
           Value("notalksnd", "0xEAEA", "hex16") + Value("items", "$6020", "addr") + Value("unsram", "$6000", "addr");
}

inline std::string DefaultDialogue()
{
    return "[VALUETYPES]\r\nhcitem=16|item\r\n"
           "[Talk_Guard]\r\nbankaddr=0x40\r\nelem0=hcitem|0x01|-1|Item given\r\nelem1=text|0x00|1|Text shown\r\n"
           "elem2=hcfanfare|0x04|-1|Fanfare\r\n"
           "[Talk_Sage]\r\nbankaddr=0x80\r\nelem0=hcbyte|0x01|-1|Count\r\nelem2=spr|0x00|0|Who\r\n"
           "elemx=spr|0x00|0|No number\r\nelem1=battle|0x00|9|Past the record\r\n"
           "[Label_EndParsingMarker]\r\nvalue=END\r\n";
}

inline std::vector<std::uint8_t> DefaultRom()
{
    std::vector<std::uint8_t> rom(1024, 0);
    const int pointers[] = {0x40, 0x80, 0x40, 0x1234, 0, 0x80};
    for (int i = 0; i < 6; ++i) {
        rom[0x200 + 2 * i] = static_cast<std::uint8_t>(pointers[i] & 0xFF);
        rom[0x201 + 2 * i] = static_cast<std::uint8_t>(pointers[i] >> 8);
    }
    // Talk_Guard: LDA #item word, INC fanfare; Talk_Sage: LDY #count.
    rom[0x140] = 0xA9, rom[0x141] = 0x21, rom[0x142] = 0x60, rom[0x144] = 0xE6, rom[0x145] = 0x7D;
    rom[0x180] = 0xA0, rom[0x181] = 0x0C;
    rom[0x301] = 0x02;                    // sprite 0 says text 2
    rom[0x308] = 0x05, rom[0x309] = 0x03; // sprite 2 names sprite 5 and says text 3
    rom[0x314] = 0x04;                    // sprite 5 is sprite 4
    return rom;
}

struct RomTalkProject {
    TestSupport::ScratchFolder dir{"talkrom"};
    CVarnholdProject project;

    explicit RomTalkProject(const std::string& values = DefaultValues(),
                            const std::string& dialogue = DefaultDialogue(), const std::string& settings = "")
    {
        project.ProjectTypeId = ProjectType::Rom;
        project.ProjectTypeName = "rom";
        project.ProjectFolder = dir.path();
        project.ProjectPath = dir / "Talk.do1rom";
        project.ValuesPath = dir / "Talk.values";
        project.DialoguePath = dir / "Talk.dialogue";
        project.EditorSettingsPath = dir / "Talk.editorsettings";
        project.WorkRomPath = dir / "Talk.work.nes";
        project.ROMSize = 1024;
        TestSupport::WriteText(project.ProjectPath, "[PROJECT]\r\nname=Talk\r\ntype=rom\r\n");
        TestSupport::WriteText(project.ValuesPath, values);
        TestSupport::WriteText(project.DialoguePath, dialogue);
        TestSupport::WriteText(project.EditorSettingsPath, settings);
        TestSupport::WriteBytes(project.WorkRomPath, DefaultRom());
    }
};

} // namespace TalkTest
