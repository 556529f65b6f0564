#pragma once
// Moves game data between the open project's ROM image and an assembly project's files: binary
// includes under "asm" copied in and out whole, the constants and variables of its include
// files, and (through one call into the assembly source library each) data written as text in
// the ".asm" sources and the talk handlers. Built on the stack over the project for a load or a
// save; it keeps nothing between calls. Failures are exceptions.
#include "core/asm_sourcemapping.h"
#include "core/talkelement.h"

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

class CVarnholdProject;
class IProgress;

class GameSerializer {
public:
    using SymbolMap = std::map<std::string, std::int32_t>;
    using TalkHandlers = std::map<std::string, std::vector<talkelement>>;

    // The owner window is the caller's; nothing here uses it.
    explicit GameSerializer(CVarnholdProject& project, void* owner = nullptr);

    // "<project folder>/asm/<file>" for an assembly project, the empty text for any other. The file
    // name may hold a subfolder written with either slash.
    static std::string GetAsmFilePath(const CVarnholdProject& project, const std::string& file);

    // The whole include file replaces the image's bytes from the offset on.
    void LoadAsmBin(const std::string& file, int offset);
    // The image's bytes from the offset on, as many as the include file holds now, replace it. A
    // save never creates an include file nor changes its length.
    void SaveAsmBin(const std::string& file, int offset);

    // Through one call into the assembly library each. A library that is missing, refused or
    // lacks an export throws asmdll_exception; a failed call std::runtime_error.
    void LoadInline(const std::string& file, const std::vector<asm_sourcemapping>& mappings);
    void SaveInline(const std::string& file, const std::vector<asm_sourcemapping>& mappings);
    // The full path of the ".asm" file; an empty label throws std::invalid_argument first.
    void LoadDialogue(const std::string& path, const std::string& label, std::vector<std::string>& names,
                      TalkHandlers& handlers);
    void SaveDialogue(const std::string& path, const std::string& label, const std::vector<std::string>& names,
                      const TalkHandlers& handlers);

    // Rebuilds the talk-routine pointer table and the handlers' hard-coded values in the image from
    // the talk handlers of the file under "asm". A pointer or value outside the image throws
    // std::runtime_error naming the handler; nothing is written past the image.
    void LoadTalkDataIntoRom(const std::string& file);
    // The element's value (a symbol of the map or a number text), valuetype / 8 bytes from the
    // index on, low byte first.
    void WriteHcValue(std::int64_t index, const SymbolMap& map, const talkelement& element);

    // Fills the map from asm/constants.inc and asm/variables.inc with the names the values file
    // accepts. False (after an error line) when a file is missing or a definition fails; the names
    // read before stay.
    bool LoadVariablesAndConstants(const std::string& folder, SymbolMap& map, IProgress* progress);
    static bool read_variables(const std::string& path, const std::set<std::string>& names,
                               const std::vector<std::string>& prefixes, const std::string& number_pattern,
                               SymbolMap& map);

private:
    void* owner_;
    CVarnholdProject& project_;
};

// Replaces `count` entries of the destination from `offset` on with the source's entries from
// `start` on; the destination keeps its length. A range outside either vector writes a line to
// standard output and throws std::runtime_error "overwrite extends past the bounds of the vector".
void overwrite(std::vector<unsigned char>& destination, const std::vector<unsigned char>& source, std::int64_t offset,
               std::int64_t count, std::int64_t start);
