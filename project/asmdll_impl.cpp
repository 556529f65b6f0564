/*
 * Drives an assembly library through its exported functions, to turn assembly source into ROM data
 * and back and to read and write dialogue. The operations build a text payload and go through
 * Call, which fills an AsmDllRequest, invokes the library and copies its answer into a Reply.
 * Returned memory must come from allocate_buffer, which records each block in a per-thread map;
 * CallBlocks frees the blocks when the call ends, so only copied strings leave Call. ReportFailure
 * then turns a nonzero code into an error line and, if wanted, a message for the handler.
 */
#include "project/asmdll_impl.h"

#include "core/container_text.h"
#include "core/error_lines.h"
#include "project/LibraryHandle.h"
#include "project/VarnholdProject.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <sstream>
#include <stdexcept>

namespace {

// Every block handed to the library during the current call, with its size: a returned text is
// read only when it is one of them, never past its end, and all of them are released after the
// call, also those the library did not hand back.
std::map<const char*, std::size_t>& Blocks()
{
    // Kept per thread, so calls on different threads do not release each other's blocks. A block
    // allocated on another thread than the caller's is not found here.
    thread_local std::map<const char*, std::size_t> blocks;
    return blocks;
}

// Scope guard for one library call. The constructor frees what was allocated since the last guard
// ended. A second guard on the same thread would free the blocks of the first while they are in
// use, so calls must not nest.
class CallBlocks {
public:
    CallBlocks() { Release(); }
    ~CallBlocks() { Release(); }
    CallBlocks(const CallBlocks&) = delete;
    CallBlocks& operator=(const CallBlocks&) = delete;

    // The text of a block of ours, up to its first zero byte and at most `limit` bytes.
    static bool Text(const char* block, std::size_t limit, std::string& text)
    {
        // Only the exact start address of a recorded block matches; null or a pointer into the
        // middle of a block gives false and leaves text unchanged.
        auto it = Blocks().find(block);
        if (!block || it == Blocks().end())
            return false;
        // The length the library claims can only shorten the read: for a block of 100 bytes, a
        // claimed 500 reads at most 100 and a claimed 20 at most 20.
        const std::size_t bound = std::min(limit, it->second);
        text.assign(block, ::strnlen(block, bound));
        return true;
    }

private:
    static void Release()
    {
        for (auto& [block, size] : Blocks())
            delete[] block;
        Blocks().clear();
    }
};

asmdll_impl::MessageHandler& Handler()
{
    // One handler shared by all modules, empty until SetMessageHandler sets it; ReportFailure
    // tests for that.
    static asmdll_impl::MessageHandler handler;
    return handler;
}

} // namespace

asmdll_exception::asmdll_exception(std::string source_file, int line, std::string function, std::string library_path,
                                   std::string text)
{
    message = "ASMDLL '" + library_path + "' threw an exception, " + text;
    ErrorLines::ExceptionMade(__FILE__, __LINE__, "asmdll_exception::asmdll_exception", typeid(*this), source_file,
                              line, function, message);
}

const char* asmdll_exception::what() const noexcept
{
    return message.c_str();
}

std::string AsmDllResultText(int code)
{
    switch (code) {
    case 0: return "Succeeded.";
    case 1: return "No data available.";
    case 2: return "Can't return a response without an allocator.";
    case 3: return "Unsuported operation.";
    case 4: return "Invalid operation.";
    case 5: return "Output empty.";
    case 6: return "Generic/unspecified failure.";
    case 7: return "Ambiguous asmtypes in the assembly source (should be only one).";
    case 8: return "Assembly source asmtype doesn't match the DLL's asmtype.";
    case 9: return "Asmtypes of the asssembly source and DLL don't match.";
    case 10: return "Versions of the assembly source and DLL don't match.";
    case 11: return "Neither the asmtypes nor versions of the assembly source and DLL match.";
    case 12: return "Successful call, but the input didn't match the format the DLL function expected.";
    case 13: return "Successful call, but the called DLL function returned malformed data.";
    // These codes are known but have no text, so they give an empty string rather than the
    // unknown-code text.
    case 14:
    case 15:
    case 16: return {};
    default: return "Unknown error code " + std::to_string(code) + ".";
    }
}

namespace asmdll_impl {

char* allocate_buffer(std::size_t count)
{
    if (count == 0) {
        ErrorLines::Throw<std::runtime_error>("asmdll_impl::allocate_buffer", "can't alocate a zero-byte buffer");
    }
    // The parentheses zero the block, so a text written short of its end is already terminated.
    char* block = new char[count]();
    Blocks()[block] = count;
    return block;
}

void SetMessageHandler(MessageHandler handler)
{
    Handler() = std::move(handler);
}

AsmDllModule::AsmDllModule(const LibraryHandle& library, CVarnholdProject& project)
    : project_(project), library_path_(library.Path())
{
    // A refusal is reported before the symbols are looked up, so the exception gives its reason
    // and not a list of missing exports.
    if (!library.Refusal().empty())
        throw asmdll_exception(__FILE__, __LINE__, "asmdll_impl::AsmDllModule::AsmDllModule", library_path_,
                               library.Refusal());
    getasmtype_ = reinterpret_cast<asmff1_getasmtype_fn>(library.Symbol("asmff1_getasmtype"));
    load_ = reinterpret_cast<asmff1_data_fn>(library.Symbol("asmff1_load"));
    save_ = reinterpret_cast<asmff1_data_fn>(library.Symbol("asmff1_save"));
    // The missing names are gathered first, so one exception lists them together.
    std::string missing;
    if (!getasmtype_)
        missing += " asmff1_getasmtype";
    if (!load_)
        missing += " asmff1_load";
    if (!save_)
        missing += " asmff1_save";
    if (!missing.empty())
        throw asmdll_exception(__FILE__, __LINE__, "asmdll_impl::AsmDllModule::AsmDllModule", library_path_,
                               "asmdll module is the following functions:" + missing);
}

AsmDllModule::Reply AsmDllModule::Call(asmff1_data_fn entry, const char* operation, const std::string& payload,
                                       const char* asm_path, const SymbolMap& symbols, unsigned char* rom,
                                       std::size_t size) const
{
    // Held in a local because the request stores only a pointer into it; the string must live
    // until the library returns.
    const std::string varmap = to_delimited_string(symbols);
    AsmDllRequest request{};
    request.allocator = &allocate_buffer;
    request.varmap = varmap.c_str();
    request.payload = payload.c_str();
    request.asm_path = asm_path ? asm_path : "";
    request.dialogue_ini = project_.DialoguePath.c_str();
    request.response = nullptr;
    request.response_length = 0;
    request.message = nullptr;

    // Destroyed on return, after Text has copied response and message into reply; the blocks are
    // also freed if something throws in between.
    CallBlocks blocks;
    Reply reply;
    reply.code = entry(operation, &request, rom, size);
    reply.has_response = CallBlocks::Text(request.response, request.response_length, reply.response);
    // The message comes without a length, so the largest size_t leaves the block's own size as the
    // only bound.
    CallBlocks::Text(request.message, static_cast<std::size_t>(-1), reply.message);
    return reply;
}

void AsmDllModule::ReportFailure(int code, const std::string& operation, const std::string& message,
                                 std::string_view function) const
{
    // Code 0 is no failure, so callers can pass each result through here without testing it first.
    if (code == 0)
        return;
    std::string text =
        "Operation '" + operation + "' failed with return code " + std::to_string(code) + ": " + AsmDllResultText(code);
    if (!message.empty())
        text += " " + message;
    ErrorLines::Error(__FILE__, __LINE__, function, text);
    if (ShowMessages && Handler())
        Handler()(text);
}

// The library works directly on the caller's vector and gets only its address and size, so it
// can't resize it. Bytes it changed before a failure stay changed.
bool AsmDllModule::CallWithRom(asmff1_data_fn entry, const char* operation, std::string_view function,
                               const char* asm_path, const SymbolMap& symbols,
                               const std::vector<asm_sourcemapping>& mappings, std::vector<unsigned char>& rom) const
{
    const Reply reply =
        Call(entry, operation, to_delimited_string(mappings), asm_path, symbols, rom.data(), rom.size());
    ReportFailure(reply.code, operation, reply.message, function);
    return reply.code == 0;
}

bool AsmDllModule::GetRomDataFromAsm(const char* asm_path, const SymbolMap& symbols,
                                     const std::vector<asm_sourcemapping>& mappings, std::vector<unsigned char>& rom)
{
    return CallWithRom(load_, "asmtorom", "asmdll_impl::AsmDllModule::GetRomDataFromAsm", asm_path, symbols, mappings,
                       rom);
}

bool AsmDllModule::SetAsmFromRomData(const char* asm_path, const SymbolMap& symbols,
                                     const std::vector<asm_sourcemapping>& mappings, std::vector<unsigned char>& rom)
{
    return CallWithRom(save_, "romtoasm", "asmdll_impl::AsmDllModule::SetAsmFromRomData", asm_path, symbols, mappings,
                       rom);
}

bool AsmDllModule::ReadDialogue(const char* asm_path, const SymbolMap& symbols, const std::string& label,
                                std::vector<std::string>& names, TalkHandlers& handlers)
{
    const Reply reply = Call(load_, "readdialogue", label, asm_path, symbols, nullptr, 0);
    int code = reply.code;
    // names and handlers stay untouched when the library reports a failure or gives no usable
    // response.
    if (code == 0) {
        if (!reply.has_response) {
            code = 5;
        } else {
            // A malformed text makes the readers throw; the blocks are already released.
            std::istringstream in(reply.response);
            // Expects the names, one newline, then the handlers. A response that ends after the
            // names makes get return end-of-file, which also becomes code 12; names has already
            // been read by then.
            read_delimited(in, names, vector_delimiters);
            if (in.get() != '\n')
                code = 12;
            else
                read_delimited(in, handlers, map_delimiters);
        }
    }
    ReportFailure(code, "readdialogue", reply.message, "asmdll_impl::AsmDllModule::ReadDialogue");
    return code == 0;
}

bool AsmDllModule::WriteDialogue(const char* asm_path, const SymbolMap& symbols, const std::string& label,
                                 const std::vector<std::string>& names, const TalkHandlers& handlers)
{
    std::ostringstream payload;
    // The payload is the label, the names and the handlers, separated by newlines; the last two
    // parts use the same delimiters as ReadDialogue.
    payload << label << "\n";
    write_delimited(payload, names, vector_delimiters);
    payload << "\n";
    write_delimited(payload, handlers, map_delimiters);
    const Reply reply = Call(save_, "writedialogue", payload.str(), asm_path, symbols, nullptr, 0);
    ReportFailure(reply.code, "writedialogue", reply.message, "asmdll_impl::AsmDllModule::WriteDialogue");
    return reply.code == 0;
}

} // namespace asmdll_impl
