// A stand-in for the assembly library, built into small test libraries: one without
// asmff1_getasmtype, one with all three exports whose answers the test chooses through the
// environment variable FAKE_ASMDLL_MODE:
//   "ok"         every call succeeds; readdialogue answers an empty list and map
//   "noresponse" readdialogue succeeds without a response
//   "badsep"     readdialogue answers a list followed by something other than a line end
//   "fail"       code 6 with a message
//   "longtype"   the asm type is 70 characters long
// and FAKE_ASMDLL_RESPONSE, when set, is the response of readdialogue.
#include "core/AsmDllRequest.h"

#include <cstdlib>
#include <cstring>
#include <string>

#define FAKE_EXPORT extern "C" __attribute__((visibility("default")))

__attribute__((used)) static const char fake_version_tag[] = TIDEWELL_VERSION_TAG FAKE_VERSION;

namespace {

std::string Mode()
{
    const char* mode = std::getenv("FAKE_ASMDLL_MODE");
    return mode ? mode : "ok";
}

char* Text(AsmDllRequest* req, const std::string& text)
{
    char* block = req->allocator(text.size() + 1);
    std::memcpy(block, text.c_str(), text.size() + 1);
    return block;
}

int Answer(const char* op, AsmDllRequest* req)
{
    if (!req)
        return 1;
    if (!req->allocator)
        return 2;
    const std::string mode = Mode();
    if (mode == "fail") {
        req->message = Text(req, std::string("In fake, ") + op + " went wrong.");
        return 6;
    }
    if (std::string(op) == "readdialogue") {
        if (mode == "noresponse")
            return 0;
        const char* canned = std::getenv("FAKE_ASMDLL_RESPONSE");
        const std::string response = canned             ? canned
                                     : mode == "badsep" ? "vec<1>[Talk_a]Xmap<0>{}"
                                                        : "vec<0>[]\nmap<0>{}";
        req->response = Text(req, response);
        req->response_length = response.size();
    }
    return 0;
}

} // namespace

#ifndef FAKE_NO_GETASMTYPE
FAKE_EXPORT int asmff1_getasmtype(char* buf, size_t len)
{
    const std::string type = Mode() == "longtype" ? std::string(70, 'q') : "quarn-annotated";
    if (!buf)
        return -1;
    if (len <= type.size())
        return static_cast<int>(type.size() + 1);
    std::memcpy(buf, type.c_str(), type.size() + 1);
    return 0;
}
#endif

FAKE_EXPORT int asmff1_load(const char* op, AsmDllRequest* req, unsigned char*, size_t)
{
    return Answer(op, req);
}

FAKE_EXPORT int asmff1_save(const char* op, AsmDllRequest* req, unsigned char*, size_t)
{
    return Answer(op, req);
}
