#pragma once
// The built tidewell.so, loaded with dlopen for each call as the program loads it, and a caller's
// allocator that records every block so that the test frees them all.
#include "core/AsmDllRequest.h"

#include <gtest/gtest.h>

#include <dlfcn.h>

#include <cstring>
#include <new>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace tidewelltest {

// Zero-filled blocks, as the program's allocator gives them; a count of 0 fails.
struct Allocations {
    static std::vector<char*>& blocks()
    {
        static std::vector<char*> all;
        return all;
    }
    static char* allocate(size_t count)
    {
        if (count == 0)
            throw std::bad_alloc();
        char* block = new char[count]();
        blocks().push_back(block);
        return block;
    }
    static char* throwing(size_t) { throw std::bad_alloc(); }
    static char* null(size_t) { return nullptr; }
    static void free_all()
    {
        for (char* block : blocks())
            delete[] block;
        blocks().clear();
    }
};

class Library {
public:
    Library()
    {
        handle_ = ::dlopen(TIDEWELL_SO, RTLD_NOW | RTLD_LOCAL);
        if (!handle_)
            throw std::runtime_error(std::string("dlopen failed: ") + ::dlerror());
        getasmtype = reinterpret_cast<asmff1_getasmtype_fn>(::dlsym(handle_, "asmff1_getasmtype"));
        load = reinterpret_cast<asmff1_data_fn>(::dlsym(handle_, "asmff1_load"));
        save = reinterpret_cast<asmff1_data_fn>(::dlsym(handle_, "asmff1_save"));
        if (!getasmtype || !load || !save)
            throw std::runtime_error("an export is missing");
    }
    ~Library() { ::dlclose(handle_); }
    Library(const Library&) = delete;
    Library& operator=(const Library&) = delete;

    asmff1_getasmtype_fn getasmtype = nullptr;
    asmff1_data_fn load = nullptr;
    asmff1_data_fn save = nullptr;

private:
    void* handle_ = nullptr;
};

struct Request {
    std::string varmap = "map<0>{}";
    std::string payload;
    std::string asm_path;
    std::string dialogue_ini;
    asmdll_allocator_fn allocator = &Allocations::allocate;
};

struct Result {
    int code = -1;
    std::optional<std::string> response;
    std::size_t response_length = 0;
    std::optional<std::string> message;
};

enum class Export { load, save };

// One call through a freshly loaded library, with the out fields null as the program sets them.
inline Result call(Export which, const char* op, const Request& r, unsigned char* rom = nullptr, std::size_t size = 0)
{
    Library library;
    AsmDllRequest req{};
    req.allocator = r.allocator;
    req.varmap = r.varmap.c_str();
    req.payload = r.payload.c_str();
    req.asm_path = r.asm_path.c_str();
    req.dialogue_ini = r.dialogue_ini.c_str();
    Result result;
    result.code = (which == Export::load ? library.load : library.save)(op, &req, rom, size);
    if (req.response)
        result.response = std::string(req.response);
    result.response_length = req.response_length;
    if (req.message)
        result.message = std::string(req.message);
    Allocations::free_all();
    return result;
}

} // namespace tidewelltest
