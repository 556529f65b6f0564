#pragma once
// The program's side of the assembly source library: the three exports bound by name from a
// library loaded for one call, the request of each operation, and the report of a failed call.
// Every text the library returns is allocated through allocate_buffer and released here after
// the call, whatever its result.
#include "core/AsmDllRequest.h"
#include "core/asm_sourcemapping.h"
#include "core/talkelement.h"

#include <cstddef>
#include <exception>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

class CVarnholdProject;
class LibraryHandle;

// A library that cannot be used: "ASMDLL '<path>' threw an exception, <text>". Logs where it was
// made, as the common exceptions do.
class asmdll_exception : public std::exception {
public:
    asmdll_exception(std::string source_file, int line, std::string function, std::string library_path,
                     std::string text);
    const char* what() const noexcept override;

private:
    std::string message;
};

namespace asmdll_impl {

// Zero-filled; throws std::runtime_error "can't alocate a zero-byte buffer" for 0 bytes.
char* allocate_buffer(std::size_t count);

// Shows a failure report to the user (the program installs its message box); without a handler
// the report is only logged.
using MessageHandler = std::function<void(const std::string& text)>;
void SetMessageHandler(MessageHandler handler);

class AsmDllModule {
public:
    using SymbolMap = std::map<std::string, int>;
    using TalkHandlers = std::map<std::string, std::vector<talkelement>>;

    // Throws asmdll_exception naming every export the library lacks (all three when none is
    // loaded), or the trust check's refusal.
    AsmDllModule(const LibraryHandle& library, CVarnholdProject& project);

    // "asmtorom": the places of the mappings are read from the source into the image.
    bool GetRomDataFromAsm(const char* asm_path, const SymbolMap& symbols,
                           const std::vector<asm_sourcemapping>& mappings, std::vector<unsigned char>& rom);
    // "romtoasm": the image's values are written into the source.
    bool SetAsmFromRomData(const char* asm_path, const SymbolMap& symbols,
                           const std::vector<asm_sourcemapping>& mappings, std::vector<unsigned char>& rom);
    // "readdialogue": the jump table's routine names and the talk handlers.
    bool ReadDialogue(const char* asm_path, const SymbolMap& symbols, const std::string& label,
                      std::vector<std::string>& names, TalkHandlers& handlers);
    // "writedialogue".
    bool WriteDialogue(const char* asm_path, const SymbolMap& symbols, const std::string& label,
                       const std::vector<std::string>& names, const TalkHandlers& handlers);

    // Nothing for code 0; otherwise "Operation '<op>' failed with return code <code>: <code text>"
    // and the library's message, as an error line and, with ShowMessages, to the user.
    void ReportFailure(int code, const std::string& operation, const std::string& message,
                       std::string_view function = "asmdll_impl::AsmDllModule::ReportFailure") const;

    bool ShowMessages = true;

private:
    struct Reply {
        int code = 0;
        bool has_response = false;
        std::string response;
        std::string message;
    };
    Reply Call(asmff1_data_fn entry, const char* operation, const std::string& payload, const char* asm_path,
               const SymbolMap& symbols, unsigned char* rom, std::size_t size) const;
    // An operation over the ROM image and the mappings, its failure reported under `function`.
    bool CallWithRom(asmff1_data_fn entry, const char* operation, std::string_view function, const char* asm_path,
                     const SymbolMap& symbols, const std::vector<asm_sourcemapping>& mappings,
                     std::vector<unsigned char>& rom) const;

    CVarnholdProject& project_;
    std::string library_path_;
    asmff1_getasmtype_fn getasmtype_ = nullptr;
    asmff1_data_fn load_ = nullptr;
    asmff1_data_fn save_ = nullptr;
};

} // namespace asmdll_impl

// The text of a library or check result code ("Unknown error code <code>." for others).
std::string AsmDllResultText(int code);
