// The library's outer surface: the three exports, the dispatch of operation names to the
// workers, and the texts handed back through the caller's allocator. No exception leaves here.
#include "core/AsmDllRequest.h"

#include "asmio/data_functions.h"
#include "asmio/dialogue_functions.h"

#include <cstring>
#include <exception>
#include <stdexcept>
#include <string>
#include <string_view>

// extern "C" keeps the names unmangled, so the caller can look them up as written; default
// visibility exports them even from a build that hides its other symbols.
#define TIDEWELL_EXPORT extern "C" __attribute__((visibility("default")))

// Found by scanning the file; kept although nothing in the library reads it.
__attribute__((used)) static const char tidewell_version_tag[] = TIDEWELL_VERSION_TAG TIDEWELL_FILE_VERSION;

namespace {

const std::string& asm_type()
{
    static const std::string type = "quarn-annotated";
    return type;
}

// The allocator is the caller's code and may throw or return null: then there is no text.
char* make_request_text(asmdll_allocator_fn allocator, std::string_view text) noexcept
{
    try {
        // The extra byte holds the terminator, which the length reported to the caller leaves out.
        char* block = allocator(text.size() + 1);
        if (!block)
            return nullptr;
        std::memcpy(block, text.data(), text.size());
        block[text.size()] = '\0';
        return block;
    } catch (...) {
        return nullptr;
    }
}

// Returns the code it was given, whether or not the message could be stored, so callers can return
// its result directly. An unknown operation x on load reads: In asmff1_load, can't process
// unsupported operation 'x'.
int set_request_error(AsmDllRequest* req, int code, const char* export_name, std::string_view text) noexcept
{
    if (text.empty())
        return code;
    try {
        std::string message = "In ";
        message += export_name;
        message += ", ";
        message += text;
        if (char* block = make_request_text(req->allocator, message))
            req->message = block;
    } catch (...) {
        // Without memory for the message the code alone reports the failure.
    }
    return code;
}

// Throws when the response cannot be allocated, so that the caller learns that it is missing.
int set_request_response(AsmDllRequest* req, const std::string& text)
{
    char* block = make_request_text(req->allocator, text);
    if (!block)
        throw std::runtime_error("the response of " + std::to_string(text.size()) + " bytes could not be allocated");
    // Set only once the block exists, so a failed allocation leaves both response fields as they
    // came in.
    req->response = block;
    req->response_length = text.size();
    return 0;
}

// A null pointer counts as empty text; building a std::string from null is undefined.
std::string text_of(const char* text)
{
    return text ? std::string(text) : std::string();
}

enum class worker { none, read_data, read_dialogue, write_data, write_dialogue };

// A name is accepted only in its own direction: romtoasm passed to asmff1_load gives none, and
// dispatch answers 4.
worker find_worker(bool load, std::string_view op)
{
    if (load)
        return op == "asmtorom" ? worker::read_data : op == "readdialogue" ? worker::read_dialogue : worker::none;
    return op == "romtoasm" ? worker::write_data : op == "writedialogue" ? worker::write_dialogue : worker::none;
}

int run_worker(worker w, AsmDllRequest* req, unsigned char* rom, std::size_t size)
{
    const std::string asm_path = text_of(req->asm_path);
    const std::string varmap = text_of(req->varmap);
    const std::string payload = text_of(req->payload);
    switch (w) {
    case worker::read_data: quarn_functions::data::read_assembly_data(asm_path, varmap, payload, rom, size); return 0;
    case worker::write_data: quarn_functions::data::write_assembly_data(asm_path, varmap, payload, rom, size); return 0;
    // payload goes before varmap here and after it in the write below; both are strings, so a swap
    // would still compile.
    case worker::read_dialogue:
        return set_request_response(
            req, quarn_functions::dialogue::read_dialogue_data(asm_path, text_of(req->dialogue_ini), payload, varmap));
    case worker::write_dialogue:
        quarn_functions::dialogue::write_dialogue_data(asm_path, text_of(req->dialogue_ini), varmap, payload);
        return 0;
    case worker::none: break;
    }
    return 0;
}

// Answers 0 for success, 1 without a request, 2 without an allocator, 4 for an unknown operation
// and 6 when a worker throws. The first two carry no message, as there is nowhere to put one.
int dispatch(const char* export_name, bool load, const char* op, AsmDllRequest* req, unsigned char* rom,
             std::size_t size) noexcept
{
    if (!req)
        return 1;
    if (!req->allocator)
        return 2;
    const worker w = op ? find_worker(load, op) : worker::none;
    if (w == worker::none) {
        // The text is joined here, outside set_request_error, so running out of memory has to be
        // caught here: an exception leaving a noexcept function ends the process.
        try {
            return set_request_error(req, 4, export_name, "can't process unsupported operation '" + text_of(op) + "'.");
        } catch (...) {
            return 4;
        }
    }
    try {
        return run_worker(w, req, rom, size);
    } catch (const std::exception& e) {
        try {
            return set_request_error(req, 6, export_name,
                                     std::string("an exception occured while attempting to load assembly data, ") +
                                         e.what() + ".");
        } catch (...) {
            return 6;
        }
    } catch (...) {
        return set_request_error(req, 6, export_name,
                                 "an unexpected exception occured while attempting to load assembly data.");
    }
}

} // namespace

TIDEWELL_EXPORT int asmff1_getasmtype(char* buf, size_t len)
{
    if (!buf)
        return -1;
    const std::string& type = asm_type();
    // The name has 15 characters: a len of 15 copies nothing and returns 16, the size to ask again
    // with, and a len of 16 gets the name with its terminator and returns 0.
    if (len <= type.size())
        return static_cast<int>(type.size() + 1);
    std::memcpy(buf, type.c_str(), type.size() + 1);
    return 0;
}

TIDEWELL_EXPORT int asmff1_load(const char* op, AsmDllRequest* req, unsigned char* rom, size_t size)
{
    return dispatch("asmff1_load", true, op, req, rom, size);
}

TIDEWELL_EXPORT int asmff1_save(const char* op, AsmDllRequest* req, unsigned char* rom, size_t size)
{
    return dispatch("asmff1_save", false, op, req, rom, size);
}
