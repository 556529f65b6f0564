#pragma once
// One call of an editor module, and the protocol's reply grammar and result codes. A module is
// never kept loaded: each call loads the library by path (through the library trust check),
// resolves Invoke, sends one request, checks and reads the reply, releases every block the
// module allocated and unloads the library, on every way out. Nothing a module answers (an
// exception, a text of its own memory, a text without its end, garbage) reaches further than a
// failure code with a message naming the module.
#include "shell/EditorModuleRequest.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace Editors2 {

using InvokeRequest = ::InvokeRequest;

// A parsed reply: the result code and the message after the head's colon.
struct Response {
    std::uint32_t code = 0;
    std::string message;
    bool operator==(const Response&) const = default;
};

// The protocol's result codes.
inline constexpr std::uint32_t kSuccess = 0;
inline constexpr std::uint32_t kReload = 1;
inline constexpr std::uint32_t kNoModule = 2;
inline constexpr std::uint32_t kNoInvoke = 3;
inline constexpr std::uint32_t kNoAllocator = 4;
inline constexpr std::uint32_t kNoResponse = 6;
inline constexpr std::uint32_t kBadFormat = 7;
inline constexpr std::uint32_t kNotFound = 8;
inline constexpr std::uint32_t kGeneralFailure = 11;

// The largest block a module may ask for.
inline constexpr std::size_t kMaxReplyBlock = std::size_t(1) << 20;

// The code's text, empty for a code without one.
std::string ErrorCodeText(std::uint32_t code);
// The code's text, or "unknown error code".
std::string ErrorCodeMessage(std::uint32_t code);

// "EC0x" with eight upper-case digits, a colon, then the code's text; a detail is appended as
// " (detail)" to a text, or stands in for a missing one.
std::string FormatResponse(std::uint32_t code, const std::string& detail);
// Null or empty: code 6; a head that does not scan as "EC0x%08zX%c" with a colon: code 7.
Response ParseResponse(const char* reply);
// The text an editor launch answers: empty for code 0, "reload" for code 1, else the message;
// a failure without a message names the module and the code instead of passing for success.
std::string ToReply(const Response& response, const std::string& modulePath);

// The allocator handed to modules: a zero-filled block recorded for the current call, or null
// for 0 bytes, more than kMaxReplyBlock or no memory. Never throws.
void* AllocateReplyBlock(std::size_t count) noexcept;

// The fields of a request besides the allocator; null where the command uses none.
struct ModuleRequest {
    const char* project_path = nullptr;
    const char* command = nullptr;
    const char* editor_name = nullptr;
    const char* parameter = nullptr;
};

// Calls the loaded module's Invoke once and reads its reply. Every block allocated during the
// call is released afterwards; a reply that is not the start of one of them is never read or
// freed. An exception leaving Invoke is caught here, while the library is still loaded: code 11.
Response CallInvoke(InvokeRequest& request, editor_module_invoke_fn invoke, const std::string& modulePath);

// The whole call: the library is loaded through the library handle (only a regular file, links
// followed, and only what the trust check allows), Invoke resolved and called, and the library
// unloaded. Code 2 with "no module specified" or the refusal's text when nothing was loaded,
// code 3 when Invoke is missing.
Response CallModule(const std::string& modulePath, const ModuleRequest& request);

// A query of discovery or of the settings store: the message of a success reply (code 0 or 1)
// of a file whose extension is exactly ".so"; an empty text otherwise.
std::string QueryModule(const std::string& modulePath, const ModuleRequest& request);

} // namespace Editors2
