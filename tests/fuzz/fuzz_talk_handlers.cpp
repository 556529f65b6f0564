// Talk handlers: "readdialogue" over an arbitrary source and dialogue ini, then "writedialogue"
// with what was read (or with the input's own payload), through the library's exports on scratch
// copies. Input: the dialogue ini, the source, then optionally a writedialogue payload.
#include "fuzz_support.h"

#include "core/AsmDllRequest.h"

#include <cstdio>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const std::string varmap = "map<4>{ITEM_HERB=16, ITEM_KEY=17, dlg_sfx=125, tmp=16}";
    static const std::string label = "lut_MapObjTalkJumpTbl";
    auto parts = FuzzSupport::SplitInput(data, size, 3);
    const std::string& ini = FuzzSupport::ScratchFile("dialogue.ini");
    const std::string& source = FuzzSupport::ScratchFile("bank_0E.asm");
    FuzzSupport::WriteFile(ini, parts[0]);
    FuzzSupport::WriteFile(source, parts[1]);

    std::string response;
    {
        FuzzSupport::LibraryRequest read(varmap, label, source, ini);
        if (asmff1_load("readdialogue", read.Block(), nullptr, 0) == 0)
            response = read.Response();
    }
    // The write payload is the label, a line break and the response's names and map.
    const std::string payload = parts[2].empty() ? label + "\n" + response : parts[2];
    FuzzSupport::LibraryRequest write(varmap, payload, source, ini);
    const int written = asmff1_save("writedialogue", write.Block(), nullptr, 0);
    if (written == 0 && parts[2].empty()) {
        // What was written from what was read reads back the same.
        FuzzSupport::LibraryRequest again(varmap, label, source, ini);
        FUZZ_CHECK(asmff1_load("readdialogue", again.Block(), nullptr, 0) == 0);
        if (again.Response() != response) {
            std::fprintf(stderr, "read:\n%s\nread after the write:\n%s\n", response.c_str(), again.Response().c_str());
            FuzzSupport::Fail("what was written from what was read reads back the same");
        }
    }
    return 0;
}
