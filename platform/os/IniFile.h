#pragma once
// One ini file held in memory as its own lines, so that a rewrite keeps every line nobody
// touched byte for byte, its line end included. The reading rules are those of the Windows
// private-profile functions that the program's files were first written with:
//  - bytes without conversion; lines end in LF, CRLF or a lone CR, the last one needs no line
//    end; a UTF-8 byte order mark in front of the first line is skipped;
//  - each line is trimmed of blanks before it is looked at; a blank line means nothing, a line
//    starting with ';' is a comment (there are no comments after a value);
//  - "[name]" opens a section; the name runs to the last ']' and is trimmed; a '[' line without
//    ']' opens none and is read like any other line; lines before the first section belong to none;
//  - "key=value": the key is the text before the first '=', the value the rest, both trimmed;
//    a line without '=' or with an empty key is no key, but a line without '=' still belongs to
//    its section's lines (a section copy carries it along);
//  - section and key names compare ASCII case-insensitively after trimming the name asked for;
//    with duplicates the first section of a name, and the first key in it, win.
// Edits work on the lines in memory; Save() replaces the file atomically in one rewrite, so a
// caller with many changes (a label list, a section copy) makes them all and saves once.
// The lines are held section by section, with the first section of each name and the first key
// of each name in it indexed once per load and kept by every edit: a read is one look-up, and a
// key written after the section's last key is one insertion near the section's end.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

// The outcome of a write: ok, or refused/failed with the reason.
struct IniStatus {
    bool ok = true;
    std::string message;

    explicit operator bool() const { return ok; }
    static IniStatus Success() { return {}; }
    static IniStatus Failure(std::string why) { return {false, std::move(why)}; }
};

// One line of a section as it is stored: the trimmed key and the trimmed value, quotes kept; or,
// for a line without '=', its trimmed text as the key and no value.
struct IniKeyLine {
    std::string key;
    std::string value;
    bool hasValue = true;
    bool operator==(const IniKeyLine&) const = default;
};

class IniFile {
public:
    // A missing file loads as empty and is created by the first Save(). A file that exists but
    // cannot be read (no permission, a folder) also reads as empty, but refuses to be saved:
    // rewriting it from what we could not read would drop its lines.
    static IniFile Load(const std::string& path);
    // Only the first section of that name (for reads of one section, which need no more): the
    // same answers about that section as Load() gives, without holding the rest. Not savable.
    static IniFile LoadSection(const std::string& path, std::string_view section);
    // A file parsed from text, not bound to any path (Save() writes nothing and fails).
    static IniFile Parse(std::string text);

    IniFile(IniFile&&) noexcept = default;
    IniFile& operator=(IniFile&&) noexcept = default;
    IniFile(const IniFile&) = delete;
    IniFile& operator=(const IniFile&) = delete;
    ~IniFile();

    const std::string& Path() const { return path_; }

    // Reads. Values come back as stored: trimmed, quotes not removed (see Unquote).
    std::optional<std::string_view> Value(std::string_view section, std::string_view key) const;
    std::vector<std::string> SectionNames() const;                     // file order, each once
    std::vector<std::string> KeyNames(std::string_view section) const; // file order, each once
    std::vector<IniKeyLine> SectionLines(std::string_view section) const;
    bool HasSectionHeader(std::string_view section) const;
    // A value as a read hands it out: unquoted, taken up to a NUL byte; for a missing key the
    // fallback less its trailing blanks.
    std::string Read(std::string_view section, std::string_view key, std::string_view fallback) const;

    // Removes one pair of enclosing quotes ('x' or "x"), as every value read does.
    static std::string_view Unquote(std::string_view value);
    // Why a name or value cannot be written (empty when it can): CR, LF and NUL would add lines.
    static std::string CheckSectionName(std::string_view section);
    static std::string CheckKeyName(std::string_view key);
    static std::string CheckValue(std::string_view value);
    // Why a line without '=' cannot be written as one (empty when it can).
    static std::string CheckBareLine(std::string_view text);

    // Edits in memory; nothing is changed when the status is a failure.
    IniStatus SetValue(std::string_view section, std::string_view key, std::string_view value);
    IniStatus DeleteKey(std::string_view section, std::string_view key);
    IniStatus DeleteSection(std::string_view section);
    // Replaces every key line and every line without '=' of the section with the given lines
    // (creating the section when it is missing); its comments stay.
    IniStatus ReplaceSection(std::string_view section, std::span<const IniKeyLine> lines);

    bool Modified() const { return modified_; }
    // The file's bytes as Save() would write them.
    std::string Text() const;
    // Writes the file when something changed: a temporary file in the same folder, flushed to the
    // disk and renamed over the file. A file whose owner-write bit is clear is refused, whoever runs.
    IniStatus Save();

private:
    // Bare: a line without '='. Other: a line with an empty key.
    enum class Kind : unsigned char { Blank, Comment, Section, Key, Bare, Other };
    enum class Eol : std::uint8_t { None, Lf, CrLf, Cr };
    // Offsets instead of views keep a line small: a file of some thousand lines parses without a
    // large allocation.
    struct Line {
        const char* data = nullptr; // the raw line without its line end
        std::uint32_t size = 0;
        std::uint32_t nameAt = 0, nameSize = 0;   // section name or key (a bare line's text), trimmed
        std::uint32_t valueAt = 0, valueSize = 0; // key lines: the trimmed value
        Eol eolKind = Eol::None;                  // None: the last line, without a line end
        Kind kind = Kind::Other;

        std::string_view text() const { return {data, size}; }
        std::string_view name() const { return {data + nameAt, nameSize}; }
        std::string_view value() const { return {data + valueAt, valueSize}; }
        std::string_view eol() const { return EolText(eolKind); }
    };
    // ASCII case-insensitive hashing and comparing of names, for the indexes.
    struct FoldHash {
        std::size_t operator()(std::string_view name) const noexcept;
    };
    struct FoldEqual {
        bool operator()(std::string_view a, std::string_view b) const noexcept;
    };
    using NameIndex = std::unordered_map<std::string_view, std::size_t, FoldHash, FoldEqual>;
    // A key name within the section of that id.
    struct SectionKey {
        std::uint32_t section;
        std::string_view name;
    };
    struct SectionKeyHash {
        std::size_t operator()(const SectionKey& key) const noexcept;
    };
    struct SectionKeyEqual {
        bool operator()(const SectionKey& a, const SectionKey& b) const noexcept;
    };
    // The lines of one section, its "[name]" line first; the lines before the first section
    // (sections_[0]) have none. Key names point into storage_, which never moves a line's text.
    struct Section {
        std::vector<Line> lines;
        bool hasHeader = false;
        std::uint32_t id = 0;    // for the key index; never reused, unlike the section's position
        std::size_t lastKey = 0; // the last key line; 0 when there is none
        bool indexed = false;    // its keys are in the key index (a small section is searched)
        std::string_view name() const { return hasHeader ? lines.front().name() : std::string_view(); }
    };

    IniFile() = default;
    static IniFile Load(const std::string& path, std::optional<std::string_view> only);
    void ParseBuffer(std::optional<std::string_view> only);
    static Line Classify(std::string_view text, Eol eol, bool first);
    static std::string_view EolText(Eol eol);
    static std::string LineText(const IniKeyLine& line);
    static bool IsSectionLine(Kind kind) { return kind == Kind::Key || kind == Kind::Bare; }
    void IndexSections();
    // The section's key lines into the key index (the first of each name), and its last key.
    void IndexKeys(Section& section);
    void UnindexKeys(Section& section);
    // The position of the first key of that name in the section, if any.
    std::optional<std::size_t> FindKey(const Section& section, std::string_view key) const;
    void AddSection();
    Section* FindSection(std::string_view section);
    const Section* FindSection(std::string_view section) const;
    // The last line of the file, if there is one.
    Line* LastLine();
    Line MakeLine(std::string text);
    void InsertLine(Section& section, std::size_t at, Line line);
    void AppendSection(std::string_view section, std::span<const IniKeyLine> lines);

    std::string path_;
    bool bound_ = false;   // loaded from a path, so Save() may write it
    bool readable_ = true; // false: the file exists but could not be read
    bool modified_ = false;
    Eol newline_ = Eol::CrLf; // for new lines: the file's first line end
    // Line texts point into these buffers: the loaded file, then every line made since.
    std::vector<std::unique_ptr<std::string>> storage_;
    std::vector<Section> sections_{1}; // the lines before the first section, then each section
    NameIndex byName_;                 // the first section of each name
    std::unordered_map<SectionKey, std::size_t, SectionKeyHash, SectionKeyEqual> keys_; // first key of each name
    std::uint32_t nextId_ = 1;
};
