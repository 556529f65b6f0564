/*
 * Carries one request to an editor module and turns its reply into a code and a message.
 * CallModule loads the library and resolves Invoke, CallInvoke makes the call and checks the
 * returned pointer before reading it, and ScanHead splits the text. The allocator given to the
 * module and the reply check share a per-thread record of blocks, which CallBlocks empties before
 * and after each call. QueryModule and ToReply then reduce the result to plain text for their
 * callers.
 */
#include "shell/editor_module.h"

#include "core/error_lines.h"
#include "core/path_functions.h"
#include "project/LibraryHandle.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <map>
#include <new>

namespace Editors2 {

namespace {

// The blocks handed out during the current call, with their sizes. A call owns them all: the
// reply is read only when it starts one of them, and every one is released afterwards, also
// those the module did not hand back.
std::map<void*, std::size_t>& Blocks()
{
    // The allocator's signature has no room for a context, so the record is found through the
    // thread; calls on different threads stay apart.
    thread_local std::map<void*, std::size_t> blocks;
    return blocks;
}

class CallBlocks {
public:
    // Starting clean drops blocks left by allocations made outside a call. It also means calls
    // must not nest on one thread: the inner one would free the outer one's blocks.
    CallBlocks() { Release(); }
    ~CallBlocks() { Release(); }
    CallBlocks(const CallBlocks&) = delete;
    CallBlocks& operator=(const CallBlocks&) = delete;

private:
    static void Release()
    {
        for (auto& [block, size] : Blocks())
            std::free(block);
        Blocks().clear();
    }
};

// A failure the program found itself, logged where it was found.
Response Failure(std::uint32_t code, std::string message)
{
    TV_ERROR("Editors2::CallModule", message);
    return {code, std::move(message)};
}

// The head "EC0x", one to eight hexadecimal digits and a colon, read as the protocol's scan
// format reads it; the message is everything after the first colon.
bool ScanHead(const char* reply, Response& response)
{
    // The z in the scan format needs a size_t; at most eight digits are read, so the cast to 32
    // bits loses nothing.
    std::size_t code = 0;
    char colon = 0;
    // Both conversions must succeed. "EC0x0000000B:disk full" gives code 11 and the message "disk
    // full"; later colons stay in the message.
    if (std::sscanf(reply, "EC0x%8zX%c", &code, &colon) != 2 || colon != ':')
        return false;
    response = {static_cast<std::uint32_t>(code), std::strchr(reply, ':') + 1};
    return true;
}

} // namespace

std::string ErrorCodeText(std::uint32_t code)
{
    switch (code) {
    case kNoModule: return "no module specified";
    case kNoInvoke: return "no Invoke function found";
    case kNoAllocator: return "no allocator specified";
    case kNoResponse: return "no response received";
    case kBadFormat: return "bad response format";
    case kNotFound: return "a resource wasn't found";
    case kGeneralFailure: return "general failure";
    default: return {};
    }
}

std::string ErrorCodeMessage(std::uint32_t code)
{
    std::string text = ErrorCodeText(code);
    return text.empty() ? "unknown error code" : text;
}

std::string FormatResponse(std::uint32_t code, const std::string& detail)
{
    std::string text = ErrorCodeText(code);
    if (!detail.empty())
        text = text.empty() ? detail : text + " (" + detail + ")";
    // The head takes 13 characters and its terminator, so 16 bytes suffice.
    char head[16];
    std::snprintf(head, sizeof head, "EC0x%08zX%c", static_cast<std::size_t>(code), ':');
    return head + text;
}

// Needs a terminated text, as no block size is known here; CallInvoke makes its own bounded checks
// instead.
Response ParseResponse(const char* reply)
{
    if (!reply || !*reply)
        return {kNoResponse, "no response was provided"};
    Response response;
    if (ScanHead(reply, response))
        return response;
    return {kBadFormat, "bad response format, can't determine the return code"};
}

std::string ToReply(const Response& response, const std::string& modulePath)
{
    // A success message is dropped here; QueryModule is the way to get it.
    if (response.code == kSuccess)
        return {};
    if (response.code == kReload)
        return "reload";
    if (!response.message.empty())
        return response.message;
    return "the editor module '" + modulePath + "' failed with code " + std::to_string(response.code) + " (" +
           ErrorCodeMessage(response.code) + ") and gave no message";
}

void* AllocateReplyBlock(std::size_t count) noexcept
{
    if (count == 0 || count > kMaxReplyBlock)
        return nullptr;
    void* block = std::calloc(count, 1);
    if (!block)
        return nullptr;
    // Recording can throw when memory runs out. The exception must not pass into the module, and
    // an unrecorded block would never be released, so it is freed at once.
    try {
        Blocks().emplace(block, count);
    } catch (...) {
        std::free(block);
        return nullptr;
    }
    return block;
}

Response CallInvoke(InvokeRequest& request, editor_module_invoke_fn invoke, const std::string& modulePath)
{
    const std::string module = "the editor module '" + modulePath + "'";
    // Declared before the call so that the blocks outlive every read of the reply; the returned
    // Response holds its own copy of the message.
    CallBlocks blocks;
    char* reply = nullptr;
    try {
        reply = invoke(&request);
    } catch (const std::exception& e) {
        return Failure(kGeneralFailure,
                       ErrorCodeText(kGeneralFailure) + ": " + module + " threw an exception: " + e.what());
    } catch (...) {
        return Failure(kGeneralFailure, ErrorCodeText(kGeneralFailure) + ": " + module + " threw an unknown exception");
    }
    if (!reply)
        return Failure(kNoResponse, "no response was provided by " + module);
    // Only the address is compared, nothing is dereferenced. A pointer into the middle of a block
    // is not found either.
    const auto block = Blocks().find(reply);
    if (block == Blocks().end())
        return Failure(kBadFormat,
                       module + " returned memory that did not come from its allocator; the reply was not read");
    // The scan stops at the recorded size. A 4-byte block filled with "EC0x" gives length 4, which
    // means no terminator was found.
    const std::size_t length = ::strnlen(reply, block->second);
    if (length == block->second)
        return Failure(kBadFormat,
                       module + " returned a reply without an end inside its block; the reply was not read");
    if (length == 0)
        return Failure(kNoResponse, "no response was provided by " + module);
    Response response;
    if (!ScanHead(reply, response))
        return Failure(kBadFormat, "bad response format, can't determine the return code, in the reply of " + module);
    return response;
}

Response CallModule(const std::string& modulePath, const ModuleRequest& fields)
{
    // The handle loads only a regular file (a FIFO would block the loader) and asks the trust check.
    LibraryHandle library(modulePath);
    if (!library.IsLoaded())
        return {kNoModule, library.Refusal().empty() ? ErrorCodeText(kNoModule) : library.Refusal()};
    const auto invoke = reinterpret_cast<editor_module_invoke_fn>(library.Symbol("Invoke"));
    if (!invoke)
        return {kNoInvoke, ErrorCodeText(kNoInvoke)};
    // Filled by position, so the order must match InvokeRequest. The texts are passed as bare
    // pointers and must stay valid until the call returns.
    InvokeRequest request{&AllocateReplyBlock, fields.project_path, fields.command, fields.editor_name,
                          fields.parameter};
    // The library object outlives this call, so a caught exception is read and destroyed while the
    // module's code is still loaded.
    return CallInvoke(request, invoke, modulePath);
}

std::string QueryModule(const std::string& modulePath, const ModuleRequest& request)
{
    // Checked before loading, so a query never runs code from a file with another extension.
    if (Paths::GetFileExtension(modulePath) != ".so")
        return {};
    const Response response = CallModule(modulePath, request);
    return response.code == kSuccess || response.code == kReload ? response.message : std::string();
}

} // namespace Editors2
