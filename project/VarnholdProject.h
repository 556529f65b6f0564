#pragma once
// The open project: the paths of its project file and of every file that file names, its kind,
// the in-memory ROM image, the assembly symbols, the display palettes, the text tables and the
// view settings. Editors borrow it by pointer and read its fields directly; ROM bytes and words
// go through the checked accessors below, which turn an index outside the image into an
// exception whose text the user sees.
#include "core/pair_result.h"
#include "platform/gfx/colour.h"
#include "platform/gfx/image_list.h"
#include "project/ProjectType.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <iosfwd>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <vector>

struct AppSettingsCore;
class IProgress;

class CVarnholdProject {
public:
    using Palette = std::array<Gfx::Colorref, 65>; // 64 NES colours, then the transparent colour

    static constexpr std::size_t PALETTE_COUNT = 9; // 0 plain, 1 to 8 tinted
    static constexpr std::size_t TEXTVIEW_COUNT = 20;
    static constexpr std::size_t TINTTILES_COUNT = 9 * 128;
    static constexpr std::size_t SMARTTOOLS_COUNT = 171;
    static constexpr std::size_t COORDHISTORY_COUNT = 128;
    // Largest ROM image a project may declare; the game's own is 262,160 bytes.
    static constexpr std::int64_t MAX_ROM_SIZE = 16 * 1024 * 1024;

    CVarnholdProject();
    ~CVarnholdProject();
    CVarnholdProject(const CVarnholdProject&) = delete;
    CVarnholdProject& operator=(const CVarnholdProject&) = delete;

    AppSettingsCore* ApplicationSettings = nullptr; // borrowed; set by the owner before loading
    std::vector<unsigned char> ROM;
    std::int64_t ROMSize = 0; // -1: ROM_SIZE was missing or unreadable
    std::string ProjectFolder;
    std::string ProjectPath;
    std::string ProjectName;
    std::string ProjectTypeName; // PROJECT "type" as written
    std::string RevertPath;
    std::string WorkRomPath;
    std::string ValuesPath;
    std::string RevertValuesPath;
    std::string StringsPath;
    std::string EditorSettingsPath;
    std::string PalettePath;
    std::string StdTablePath;
    std::string DteTablePath;
    std::string DialoguePath;
    std::string PublishPath;
    std::string AsmDllPath; // empty unless this is an assembly project
    std::string AdditionalModulesFolder;
    bool SuppressWarnOnAssemblyMismatch = false;
    std::map<std::string, std::int32_t> VariablesAndConstants;
    std::array<Palette, PALETTE_COUNT> Palettes{};
    std::array<std::string, 256> StdTable;
    std::array<std::string, 256> DteTable;
    // An image list of size 0 holds no list yet.
    Gfx::ImageList FingerIcon;     // the two 16 x 16 finger cursor images
    Gfx::ImageList OverworldTiles; // filled by the overworld map editor on first use
    bool OverworldTilesBuilt = false;
    std::vector<bool> MapTilesBuilt;
    std::array<std::array<std::uint8_t, 3>, COORDHISTORY_COUNT> CoordHistory{}; // map (255 overworld), x, y
    std::uint8_t CoordHistoryCurrent = 0;
    std::uint8_t CoordHistoryEnd = 0; // low seven bits newest entry; bit 7 once wrapped

    // View settings, kept in the project file's section SETTINGS.
    std::vector<bool> TextViewInDTE;
    bool ShowLastClick = false;
    bool DrawDomainGrid = false;
    std::uint8_t TintVariant = 32;
    std::array<std::uint8_t, TINTTILES_COUNT> TintTiles{};
    std::array<std::uint8_t, SMARTTOOLS_COUNT> SmartTools{};

    ProjectType ProjectTypeId = ProjectType::Unset;
    // Two per standard map (2m and 2m + 1 for map m), filled by the standard-maps editor.
    std::vector<std::unique_ptr<Gfx::ImageList>> MapTileImageLists;

    // Defaults the constructor puts in place.
    static bool DefaultTextViewInDTE(std::size_t index);
    static const std::array<std::uint8_t, SMARTTOOLS_COUNT>& DefaultSmartTools();

    // Empties ROM and makes it ROMSize zero bytes. Throws std::runtime_error when ROMSize is 0,
    // negative or over MAX_ROM_SIZE; the image is then unchanged.
    bool ClearROM();
    // The folder that holds the game data: the project folder, or its "asm" folder.
    std::string GetContentFolder() const;
    bool ShouldWarnAsmMismatch() const;
    // Releases the standard maps' image lists; MapTilesBuilt keeps its flags.
    void DeleteMapImageLists();

    // Checked access to the ROM image. Words are 16-bit little-endian. An index or range outside
    // the image throws std::out_of_range, never touches memory outside it.
    std::uint8_t GetRomByte(std::int64_t index) const;
    void SetRomByte(std::int64_t index, std::uint8_t value);
    std::uint16_t GetRomWord(std::int64_t index) const;
    void SetRomWord(std::int64_t index, std::uint16_t value);
    std::span<const unsigned char> GetRomBytes(std::int64_t offset, std::int64_t count) const;
    std::span<unsigned char> GetRomBytes(std::int64_t offset, std::int64_t count);
    void CheckRomRange(std::int64_t offset, std::int64_t count) const;

    // Reads ROM_SIZE from the values file into ROMSize and sizes ROM to it. Fails, leaving the
    // image alone, when the value is missing, unreadable, below 1 or over MAX_ROM_SIZE.
    pair_result<std::string> LoadRomSize();

    // The project file. The writers throw std::runtime_error when the file cannot be written (a
    // read-only project file), so that a failed save never passes for a saved project.
    // The project's own files (PROJECT revert and workrom, every FILES entry) are the stored file
    // names in the project folder; one that leads out of it is refused.
    static int ReadProjectVersion(const std::string& projectFile);
    static void WriteProjectVersion(const std::string& projectFile, int version);
    pair_result<std::string> LoadProject(const std::string& projectFile);
    bool SaveRefPaths();
    void LoadSettings();
    void SaveSettings();
    static std::string GetIniFilePath(const std::string& projectFile, const std::string& key);
    std::string GetIniFilePath(const std::string& key) const;
    static void SetIniFilePath(const std::string& projectFile, const std::string& key, const std::string& value);
    static std::string GetIniRefDir(const std::string& projectFile, const std::string& key);
    std::string GetIniRefDir(const std::string& key) const;
    static void SetIniRefDir(const std::string& projectFile, const std::string& key, const std::string& path);
    void SetIniRefDir(const std::string& key, const std::string& path) const;

    // Empties VariablesAndConstants and fills it: an assembly project's from its include files, a
    // ROM project's from its values. False when an include file is missing or a definition fails;
    // throws bad_vrhtype_exception for a project of another kind. The progress sink may be null.
    bool LoadVariablesAndConstants(IProgress* progress);
    // A ROM project's values named by ROMINIT_VARNAMES_SECTIONS are added or replaced; nothing
    // changes for other projects. Throws std::runtime_error for a value that is missing or empty.
    bool UpdateVarsAndConstants();

    // The data every editor shares (shared_data.cpp). LoadSharedData answers the empty text, or
    // the message of the palette or text table that could not be opened; a value read that fails
    // throws. LoadTable reads a text table ("HH=text" lines ended by CR LF, the first 4,096 bytes)
    // into the table, keeping the entries the file does not name, and closes the file.
    std::string LoadSharedData();
    static void LoadTable(std::array<std::string, 256>& table, std::ifstream& file);
    void BuildTintPalettes();
    void LoadFinger();
    // The palette entry a colour byte of the game names: 64 is the transparent colour (the entry
    // after the 64 NES colours), any other byte the NES colour of its low six bits.
    static std::size_t PaletteIndex(std::uint8_t colourByte);

    // Project commands (project_operations.cpp, project_clone.cpp). The dialog asks, checks the
    // preconditions and shows the texts.
    pair_result<std::string> Compile();
    bool Publish();
    pair_result<std::string> Revert();
    pair_result<std::string> RevertValues();
    // Refused before anything is written when the copy, or a rename after it, would replace a file.
    bool Clone(const std::string& newProjectPath);
    // Renames the files directly in the folder whose names start with "<old title>.", and the keys
    // naming them; a rename that would replace a file is refused before anything changes.
    static bool RenameProjectFiles(const std::string& folder, const std::string& projectFile,
                                   const std::string& oldTitle, const std::string& newTitle);

    // Reads the older editor's DAT file: view settings into this object, labels into the strings
    // file (dat_import.cpp). Success exactly when the message is empty.
    pair_result<std::string> ImportDat(const std::string& datPath);

private:
    static pair_result<std::string> MakeFailure(const std::string& message);
    // RenameProjectFiles for the files named (directly inside the folder), or for all when null.
    static bool RenameTitledFiles(const std::string& folder, const std::string& projectFile,
                                  const std::string& oldTitle, const std::string& newTitle,
                                  const std::vector<std::string>* only);
    // An assembly project keeps the finger tiles and colours in its sources: loads the graphics
    // include into ROM at its offset and the sprite palettes at theirs, through the storage bridge
    // (finger_assembly_data.cpp).
    void LoadFingerAssemblyData(std::int64_t graphicsIncludeOffset, std::int64_t paletteOffset);
};
