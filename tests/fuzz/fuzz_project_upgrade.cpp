// The upgrade of a project file written by an older release: an arbitrary project file, values
// file and strings file in a fresh scratch project folder are brought up to the current layout,
// with the program's values template beside the program (here: in the scratch folder).
// Input: the project file, then the values file, then the strings file.
#include "fuzz_support.h"

#include "platform/os/FileSystem.h"
#include "project/VarnholdProject.h"
#include "project/project_upgrade.h"

#include <exception>
#include <filesystem>
#include <string>

namespace {

constexpr char values_template[] = "[RESERVED_LISTS]\r\nrefonly=true\r\nLIST_A=1\r\n"
                                   "[LIST_A]\r\nvalue=str[]{ ROM_SIZE GOLD_X }\r\ntype=str[]\r\nrefonly=true\r\n"
                                   "[GOLD_X]\r\nvalue=0x10\r\ntype=hex8\r\n"
                                   "[RESERVED_FILTERS]\r\nrefonly=true\r\nFILTER_A=1\r\n"
                                   "[FILTER_A]\r\nvalue=str[]{ X_ }\r\ntype=str[]\r\n"
                                   "[ROM_SIZE]\r\nvalue=0x40010\r\ntype=hex32\r\n"
                                   "[BANK_SIZE]\r\nvalue=0x4000\r\ntype=hex32\r\n"
                                   "[TINT_VARIANT]\r\nvalue=32\r\ntype=uint8\r\n"
                                   "[TRANSPARENTCOLOR]\r\nvalue=0xFF00FF\r\ntype=rgb\r\n"
                                   "[TRANSPARENTCOLORREPLACEMENT]\r\nvalue=0xE600E6\r\ntype=rgb\r\n"
                                   "[unsram]\r\nvalue=0x6000\r\ntype=hex16\r\n"
                                   "[bridgescene]\r\nvalue=0x3F\r\ntype=hex8\r\n"
                                   "[gold]\r\nvalue=0x1C\r\ntype=hex8\r\n"
                                   "[items]\r\nvalue=0x20\r\ntype=hex8\r\n"
                                   "[talkfanfare]\r\nvalue=0x1\r\ntype=hex8\r\n"
                                   "[notalksnd]\r\nvalue=0x2\r\ntype=hex8\r\n"
                                   "[HPMAX_OFFSET]\r\nvalue=0x2D9B6\r\ntype=bword\r\ngroup=Class Info\r\n"
                                   "[MAPBATTLERATE_OFFSET]\r\nvalue=0x2CB00\r\ntype=hex32\r\n"
                                   "[OWBATTLERATE_LAND_OFFSET]\r\nvalue=0x2CB10\r\ntype=hex32\r\n"
                                   "[OWBATTLERATE_SEA_OFFSET]\r\nvalue=0x2CB11\r\ntype=hex32\r\n"
                                   "[SHIPVIS_OFFSET]\r\nvalue=0x3C001\r\ntype=hex32\r\n"
                                   "[AIRSHIPVIS_OFFSET]\r\nvalue=0x3C002\r\ntype=hex32\r\n"
                                   "[BRIDGEVIS_OFFSET]\r\nvalue=0x3C003\r\ntype=hex32\r\n"
                                   "[CANALVIS_OFFSET]\r\nvalue=0x3C004\r\ntype=hex32\r\n";

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    namespace fs = std::filesystem;
    static const std::string program = [] {
        const std::string folder = FuzzSupport::ScratchFolder("program");
        FuzzSupport::WriteFile(folder + "/Tolvane.values.template", values_template);
        Os::SetProgramPath(folder + "/Tolvane");
        return folder;
    }();
    auto parts = FuzzSupport::SplitInput(data, size, 3);

    // A fresh project folder for every input: what one upgrade left must not steer the next.
    const std::string folder = FuzzSupport::ScratchFolder("upgrade") + "/Quest";
    std::error_code error;
    fs::remove_all(folder, error);
    fs::create_directory(folder, error);
    const std::string file = folder + "/Quest.do1rom";
    FuzzSupport::WriteFile(file, parts[0]);
    FuzzSupport::WriteFile(folder + "/Quest.values", parts[1]);
    FuzzSupport::WriteFile(folder + "/Quest.revert.values", parts[1]);
    FuzzSupport::WriteFile(folder + "/Quest.strings", parts[2]);
    for (const char* name : {"Quest.editorsettings", "Quest.pal", "Quest.std.tbl", "Quest.dte.tbl", "Quest.dialogue",
                             "Quest.rom.clean", "Quest.rom.work"})
        FuzzSupport::WriteFile(folder + "/" + name, "");

    try {
        if (!NeedsProjectUpgrade(file))
            return 0;
    } catch (const std::exception&) {
        return 0; // a version that is not a number
    }
    pair_result<std::string> result{false, std::string()};
    try {
        result = UpgradeProject(file);
    } catch (const std::exception&) {
        return 0;
    }
    if (result.first) {
        // An upgraded project is at the latest version.
        FUZZ_CHECK(CVarnholdProject::ReadProjectVersion(file) == LatestProjectVersion);
    }
    return 0;
}
