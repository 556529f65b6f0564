// A test editor module that misbehaves in the way the environment variable
// TOLVANE_HOSTILE_MODE names: "throws", "throws-int", "static", "unterminated", "oversized",
// "null", "garbage", "inside" (a pointer into one of its blocks), "nine-digits", "many"
// (several blocks, the reply in the last).
#include "shell/EditorModuleRequest.h"

#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <string>

namespace {

char* Copy(InvokeRequest* request, const char* text)
{
    const std::size_t size = std::strlen(text) + 1;
    auto* block = static_cast<char*>(request->allocator(size));
    if (block)
        std::memcpy(block, text, size);
    return block;
}

} // namespace

extern "C" __attribute__((visibility("default"))) char* Invoke(InvokeRequest* request)
{
    const char* env = std::getenv("TOLVANE_HOSTILE_MODE");
    const std::string mode = env ? env : "";
    if (mode == "throws")
        throw std::runtime_error("the hostile module gave up");
    if (mode == "throws-int")
        throw 42;
    if (mode == "static")
        return const_cast<char*>("EC0x00000000:static text");
    if (mode == "unterminated") {
        auto* block = static_cast<char*>(request->allocator(16));
        std::memset(block, 'E', 16);
        return block;
    }
    if (mode == "oversized")
        return static_cast<char*>(request->allocator((std::size_t(1) << 20) + 1));
    if (mode == "zero")
        return static_cast<char*>(request->allocator(0));
    if (mode == "garbage")
        return Copy(request, "\x01\x02 garbage, not a reply");
    if (mode == "inside") {
        char* block = Copy(request, "xxEC0x00000000:inside");
        return block ? block + 2 : nullptr;
    }
    if (mode == "nine-digits")
        return Copy(request, "EC0x000000000:nine");
    if (mode == "many") {
        for (int i = 0; i < 50; ++i)
            request->allocator(100);
        return Copy(request, "EC0x00000001:after many");
    }
    return nullptr;
}
