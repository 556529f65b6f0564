/*
 * Reads and edits ini files by section and key, with typed values on top of plain text. A call
 * given a path loads the file itself, so no ini content is kept between calls. Reads pass through
 * ReadCut, which limits the length and warns about a cut, and the typed reads add a check of the
 * "type" key in ReadTyped. Edits change the loaded copy and save it after the last change, so a
 * refused change returns false with that file still as it was on disk. Failed edits are logged and
 * reported as false, while typed reads throw.
 */
#include "core/ini_functions.h"

#include "core/error_lines.h"
#include "core/type_support.h"
#include "platform/os/AsciiText.h"
#include "platform/os/IniFile.h"

#include <cstdio>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <sys/stat.h>

namespace Ini {

namespace {

// Names for diagnostic lines; a refused name may hold the very line breaks it was refused for.
std::string Where(const std::string& file, std::string_view section, std::string_view key = {})
{
    std::string s = "[";
    s += section;
    s += ']';
    if (!key.empty()) {
        s += " key '";
        s += key;
        s += '\'';
    }
    // The result reads "[sec] key 'k' of f.ini", or "[sec] of f.ini" when no key is given.
    s += " of ";
    s += file;
    for (char& c : s)
        if (static_cast<unsigned char>(c) < 0x20)
            c = '?';
    return s;
}

// A refused edit or failed save becomes an error line and a false result.
bool Report(const IniStatus& status, std::string_view function, const std::string& what)
{
    // The message is put together only on failure. Callers return false at once when this does,
    // which drops the loaded copy and with it the earlier changes of the same call.
    if (!status)
        TV_ERROR(function, "cannot write " + what + ": " + status.message);
    return status.ok;
}

// The last step of an edit: until here the changes exist only in the loaded copy.
bool Save(IniFile& ini, std::string_view function)
{
    return Report(ini.Save(), function, ini.Path());
}

// A read through a buffer of the given size: what does not fit is cut, as before, but now
// with a warning line, since the lost tail of an array value would otherwise vanish unseen.
std::string Cut(std::string text, std::size_t buffer, std::string_view function, const std::string& file,
                std::string_view section, std::string_view key)
{
    // The size counts one place for the end of the text, so a buffer of 6 keeps 5 characters. It
    // must be at least 1: with 0 the subtraction would wrap around to the largest size and nothing
    // would ever be cut.
    if (text.size() > buffer - 1) {
        TV_WARNING(function, "the value of " + Where(file, section, key) + " is longer than " +
                                 std::to_string(buffer - 1) + " characters and was cut");
        text.resize(buffer - 1);
    }
    return text;
}

std::string ReadCut(const IniFile& ini, std::string_view section, std::string_view key, std::string_view defaultValue,
                    std::size_t buffer, std::string_view function)
{
    return Cut(ini.Read(section, key, defaultValue), buffer, function, ini.Path(), section, key);
}

// Whole names only, as many as fit into the list buffer (each name with its end, and the end
// of the list).
std::vector<std::string> FitNames(std::vector<std::string> names, std::string_view function, const std::string& what)
{
    // Starts at 1 for the end of the list. The names "ab" and "c" then need 1 + 3 + 2 = 6 bytes.
    std::size_t used = 1;
    for (std::size_t i = 0; i < names.size(); ++i) {
        used += names[i].size() + 1;
        if (used > names_buffer) {
            TV_WARNING(function, "the names of " + what + " do not fit into " + std::to_string(names_buffer) +
                                     " bytes; " + std::to_string(names.size() - i) + " of them were left out");
            // Everything from the first name that does not fit is dropped, even a shorter one
            // further on, so the result is always an unbroken beginning of the list.
            names.resize(i);
            break;
        }
    }
    return names;
}

// Blanks around a name and the case of its letters do not count: " Key" and "key" are the same.
// The renames depend on this to notice that old and new name mean one entry.
bool SameName(std::string_view a, std::string_view b)
{
    return Os::AsciiText::SameIgnoringCase(Os::AsciiText::Trim(a, " \t"), Os::AsciiText::Trim(b, " \t"));
}

bool SameFile(const std::string& a, const std::string& b)
{
    struct stat sa {
    }, sb{};
    // Device and inode identify the file itself, so a link or another spelling of the path is
    // recognised as the same file.
    if (::stat(a.c_str(), &sa) == 0 && ::stat(b.c_str(), &sb) == 0)
        return sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
    std::error_code ec1, ec2;
    // Reached when at least one of the files cannot be examined, for instance a target not created
    // yet. weakly_canonical accepts a path whose last parts do not exist; an error on either path
    // counts as different files.
    auto ca = std::filesystem::weakly_canonical(a, ec1);
    auto cb = std::filesystem::weakly_canonical(b, ec2);
    return !ec1 && !ec2 && ca == cb;
}

// A section counts as present when SectionLines returns something for it, so it need not hold a
// key with a value.
bool HasLines(const IniFile& ini, std::string_view section)
{
    return !ini.SectionLines(section).empty();
}

// The typed reads of the values file. Their names in the thrown texts are the ones the program's
// messages have always carried.
constexpr char kReadDec[] = "Ini::`anonymous-namespace'::read_dec";
constexpr char kReadHex[] = "Ini::`anonymous-namespace'::read_hex";
constexpr char kReadRgb[] = "Ini::`anonymous-namespace'::read_rgb";

// Gives, for example, "Function 'f' cannot process key 'k' with type 't'."; the caller's middle
// part must fit between the function name and "key".
std::string Message(const char* function, const char* what, std::string_view name, const std::string& type)
{
    std::string s = "Function '";
    s += function;
    s += "' ";
    s += what;
    s += " key '";
    s += name;
    s += "' with type '";
    s += type;
    s += "'.";
    return s;
}

template <class Accepts, class Convert>
int ReadTyped(const std::string& file, std::string_view name, std::optional<int> defaultValue, const char* function,
              Accepts accepts, Convert convert)
{
    // Type and value come from one reading of the file.
    auto ini = IniFile::LoadSection(file, name);
    std::string type = ReadCut(ini, name, "type", "", value_buffer, function);
    // The type is checked before the value is looked at, so a wrong or missing type throws even
    // when the caller gave a default.
    if (!accepts(type))
        throw std::invalid_argument(Message(function, "cannot process", name, type));
    std::string value = ReadCut(ini, name, "value", "", value_buffer, function);
    // An empty value and a missing one look alike here, and both go on to the default. Text that
    // is present always goes to the converter, and what the converter throws reaches the caller.
    if (!value.empty())
        return convert(value);
    if (defaultValue)
        return *defaultValue;
    throw std::invalid_argument(Message(function, "could not provide a default value for", name, type));
}

int read_dec(const std::string& file, std::string_view name, std::optional<int> defaultValue = std::nullopt)
{
    // The set of accepted types is fetched on the first call and kept for the later ones.
    static const auto types = Types::dec_types();
    return ReadTyped(
        file, name, defaultValue, kReadDec, [](const std::string& t) { return types.count(t) > 0; },
        [](const std::string& v) { return Types::dec_to_int(v); });
}

int read_hex(const std::string& file, std::string_view name, std::optional<int> defaultValue = std::nullopt)
{
    static const auto types = Types::hex_types();
    return ReadTyped(
        file, name, defaultValue, kReadHex, [](const std::string& t) { return types.count(t) > 0; },
        [](const std::string& v) { return Types::hex_to_int(v); });
}

// Accepts exactly the type "rgb", in lower case, and converts the value with the same function as
// the hexadecimal types.
int read_rgb(const std::string& file, std::string_view name, std::optional<int> defaultValue = std::nullopt)
{
    return ReadTyped(
        file, name, defaultValue, kReadRgb, [](const std::string& t) { return t == "rgb"; },
        [](const std::string& v) { return Types::hex_to_int(v); });
}

// A mark of the values file, read through a buffer of six bytes.
bool ReadMark(const std::string& file, std::string_view name, std::string_view key, std::string_view function)
{
    // Six bytes hold "false" and its end. A longer value is cut to five characters and so can
    // never turn into "true". The comparison is exact: "True" or "1" is not a mark, and a missing
    // key reads as "false".
    return ReadCut(IniFile::LoadSection(file, name), name, key, "false", 6, function) == "true";
}

} // namespace

std::string ReadString(const std::string& file, std::string_view section, std::string_view key,
                       std::string_view defaultValue)
{
    return ReadCut(IniFile::LoadSection(file, section), section, key, defaultValue, value_buffer, "Ini::ReadString");
}

// Takes a file that is already loaded, so a caller can read several keys from one loading instead
// of opening the file for each.
std::string ReadString(const IniFile& ini, std::string_view section, std::string_view key,
                       std::string_view defaultValue)
{
    return ReadCut(ini, section, key, defaultValue, value_buffer, "Ini::ReadString");
}

// Same path as ReadString with the long_value_buffer limit, for the lists that may outgrow an
// ordinary value.
std::string ReadLongString(const std::string& file, std::string_view section, std::string_view key,
                           std::string_view defaultValue)
{
    return ReadCut(IniFile::LoadSection(file, section), section, key, defaultValue, long_value_buffer,
                   "Ini::ReadLongString");
}

// No length limit applies on writing. A value longer than value_buffer - 1 characters is handed
// over whole, but ReadString will cut it when it is read back.
bool WriteString(const std::string& file, std::string_view section, std::string_view key, std::string_view value)
{
    auto ini = IniFile::Load(file);
    if (!Report(ini.SetValue(section, key, value), "Ini::WriteString", Where(file, section, key)))
        return false;
    return Save(ini, "Ini::WriteString");
}

bool ReadBool(const std::string& file, std::string_view section, std::string_view key, bool defaultValue)
{
    std::string text = ReadString(file, section, key, "");
    // Missing and empty are not told apart: both give the default. The vector reads below follow
    // the same rule.
    return text.empty() ? defaultValue : Types::to_bool(text);
}

bool WriteBool(const std::string& file, std::string_view section, std::string_view key, bool value)
{
    return WriteString(file, section, key, Types::bool_to_text(value));
}

std::vector<unsigned char> ReadByteVec(const std::string& file, std::string_view section, std::string_view key,
                                       const std::vector<unsigned char>& defaultValue)
{
    std::string text = ReadLongString(file, section, key, "");
    return text.empty() ? defaultValue : Types::bytevec(text);
}

std::vector<bool> ReadBoolVec(const std::string& file, std::string_view section, std::string_view key,
                              const std::vector<bool>& defaultValue)
{
    std::string text = ReadString(file, section, key, "");
    return text.empty() ? defaultValue : Types::boolvec(text);
}

std::vector<std::string> ReadStrVec(const std::string& file, std::string_view section, std::string_view key,
                                    const std::vector<std::string>& defaultValue)
{
    std::string text = ReadLongString(file, section, key, "");
    return text.empty() ? defaultValue : Types::mfcstrvec(text);
}

// Differs from ReadStrVec only in the converter, so a list must be read with the function that
// matches the form it was stored in.
std::vector<std::string> ReadStdStrVec(const std::string& file, std::string_view section, std::string_view key,
                                       const std::vector<std::string>& defaultValue)
{
    std::string text = ReadLongString(file, section, key, "");
    return text.empty() ? defaultValue : Types::stdstrvec(text);
}

// Read back by ReadByteVec, which uses the long buffer; ReadString could cut the same text.
bool WriteByteVec(const std::string& file, std::string_view section, std::string_view key,
                  const std::vector<unsigned char>& value)
{
    return WriteString(file, section, key, Types::bytevec(value));
}

bool WriteBoolVec(const std::string& file, std::string_view section, std::string_view key,
                  const std::vector<bool>& value)
{
    return WriteString(file, section, key, Types::boolvec(value));
}

std::vector<std::string> GetSectionNames(const std::string& file)
{
    return FitNames(IniFile::Load(file).SectionNames(), "Ini::GetSectionNames", file);
}

std::vector<std::string> GetSectionKeys(const std::string& file, std::string_view section)
{
    return FitNames(IniFile::LoadSection(file, section).KeyNames(section), "Ini::GetSectionKeys", Where(file, section));
}

std::vector<std::string> GetSectionValues(const std::string& file, std::string_view section)
{
    auto ini = IniFile::LoadSection(file, section);
    std::vector<std::string> values;
    // Keys that do not fit into the names buffer have no value here either. GetSectionKeys drops
    // the same ones, so on an unchanged file the two lists match index by index.
    for (const auto& key : FitNames(ini.KeyNames(section), "Ini::GetSectionValues", Where(file, section)))
        values.push_back(ReadCut(ini, section, key, "", value_buffer, "Ini::GetSectionValues"));
    return values;
}

bool SectionExists(const std::string& file, std::string_view section)
{
    return HasLines(IniFile::LoadSection(file, section), section);
}

bool KeyExists(const std::string& file, std::string_view section, std::string_view key)
{
    // A key whose value is empty counts as not existing.
    return !ReadString(file, section, key, "").empty();
}

bool DeleteSection(const std::string& file, std::string_view section)
{
    auto ini = IniFile::Load(file);
    ini.DeleteSection(section);
    // The result tells whether the file was saved, not whether the section was there to delete.
    return Save(ini, "Ini::DeleteSection");
}

bool DeleteKey(const std::string& file, std::string_view section, std::string_view key)
{
    auto ini = IniFile::Load(file);
    ini.DeleteKey(section, key);
    // As with DeleteSection, true means saved; a key that was not found is not reported.
    return Save(ini, "Ini::DeleteKey");
}

bool CopySection(const std::string& sourceFile, const std::string& targetFile, std::string_view section)
{
    // The section is copied line by line, whatever its size.
    auto lines = IniFile::LoadSection(sourceFile, section).SectionLines(section);
    // Decided before the target is loaded, so a missing source section leaves the target file
    // untouched.
    if (lines.empty())
        return false;
    auto target = IniFile::Load(targetFile);
    if (!Report(target.ReplaceSection(section, lines), "Ini::CopySection", Where(targetFile, section)))
        return false;
    return Save(target, "Ini::CopySection");
}

bool MoveSection(const std::string& sourceFile, const std::string& targetFile, std::string_view section)
{
    // Onto its own file a move would copy the section over itself and then delete it.
    if (SameFile(sourceFile, targetFile))
        return SectionExists(sourceFile, section);
    // The copy is saved in the target before anything is deleted from the source. A failure in
    // between leaves the section in both files rather than in neither.
    if (!CopySection(sourceFile, targetFile, section))
        return false;
    auto source = IniFile::Load(sourceFile);
    source.DeleteSection(section);
    Save(source, "Ini::MoveSection");
    // The source is read again and its content decides the result: true means the section is
    // really gone from the file. A failed save has already logged its error line.
    return !SectionExists(sourceFile, section);
}

bool MoveKey(const std::string& file, std::string_view fromSection, std::string_view key, std::string_view toSection)
{
    auto ini = IniFile::Load(file);
    // The stored text moves as it is: no quote is lost and no long value is cut.
    std::string value(ini.Value(fromSection, key).value_or(""));
    // Deleting comes first because both sections may be the same one: in the reverse order the
    // delete would remove the key just set. If the set is then refused, nothing is saved and the
    // key stays in its old place on disk.
    ini.DeleteKey(fromSection, key);
    if (!Report(ini.SetValue(toSection, key, value), "Ini::MoveKey", Where(file, toSection, key)))
        return false;
    return Save(ini, "Ini::MoveKey");
}

bool RenameSection(const std::string& file, std::string_view oldSection, std::string_view newSection)
{
    // A new name equal to the old one ignoring case is the same section: the rules below would
    // find it "already there" and delete it.
    if (SameName(oldSection, newSection))
        return SectionExists(file, oldSection);
    auto ini = IniFile::Load(file);
    // A new section that already has lines wins: it is kept as it is, the old one is deleted and
    // nothing is merged. Otherwise the old lines are copied under the new name first.
    if (!HasLines(ini, newSection)) {
        auto lines = ini.SectionLines(oldSection);
        if (lines.empty())
            return false;
        if (!Report(ini.ReplaceSection(newSection, lines), "Ini::RenameSection", Where(file, newSection)))
            return false;
        // The old section is deleted only once the new one is seen to hold lines; without this
        // check the content could be lost.
        if (!HasLines(ini, newSection))
            return false;
    }
    ini.DeleteSection(oldSection);
    return Save(ini, "Ini::RenameSection");
}

bool RenameKey(const std::string& file, std::string_view section, std::string_view oldKey, std::string_view newKey)
{
    // With equal names nothing is written, and the result says whether the key has a value.
    if (SameName(oldKey, newKey))
        return KeyExists(file, section, oldKey);
    auto ini = IniFile::Load(file);
    // Same rule as for sections: a new key with a value is kept and the old key is just deleted. A
    // new key that is empty counts as free and takes over the old value.
    if (ini.Read(section, newKey, "").empty()) {
        if (ini.Read(section, oldKey, "").empty())
            return false;
        // The read above gave text with an empty default, so the key is present and the optional
        // can be dereferenced. Value is used rather than Read to carry over the stored text
        // itself.
        std::string value(*ini.Value(section, oldKey));
        if (!Report(ini.SetValue(section, newKey, value), "Ini::RenameKey", Where(file, section, newKey)))
            return false;
    }
    ini.DeleteKey(section, oldKey);
    return Save(ini, "Ini::RenameKey");
}

bool ReplaceValue(const std::string& file, std::string_view section, std::string_view key, std::string_view expected,
                  std::string_view value)
{
    auto ini = IniFile::Load(file);
    // Compares and edits the same loaded copy. The expected text is compared with the cut value,
    // so one longer than value_buffer - 1 characters never matches, and an empty one also matches
    // a missing key. False can mean either a mismatch or a failed write.
    if (ReadCut(ini, section, key, "", value_buffer, "Ini::ReplaceValue") != expected)
        return false;
    if (!Report(ini.SetValue(section, key, value), "Ini::ReplaceValue", Where(file, section, key)))
        return false;
    return Save(ini, "Ini::ReplaceValue");
}

bool WriteNumberedLabels(const std::string& file, std::string_view section, int count, std::string_view prefix)
{
    if (section.empty() || prefix.empty())
        return false;
    auto ini = IniFile::Load(file);
    char number[16];
    // A count of zero or less sets no label, but the file is still saved and the result is that of
    // the save.
    for (int i = 0; i < count; ++i) {
        // The key is decimal and the label hexadecimal with at least two digits: with the prefix
        // "Room", key "10" gets "Room: 0A" and key "256" gets "Room: 100".
        std::snprintf(number, sizeof number, "%02X", static_cast<unsigned>(i));
        std::string value(prefix);
        value += ": ";
        value += number;
        if (!Report(ini.SetValue(section, std::to_string(i), value), "Ini::WriteNumberedLabels", Where(file, section)))
            return false;
    }
    return Save(ini, "Ini::WriteNumberedLabels");
}

bool WriteLabels(const std::string& file, std::string_view section, std::span<const std::string> names, int count,
                 std::string_view prefix)
{
    if (section.empty() || names.empty() || count <= 0)
        return false;
    // The count is known to be positive here, so the cast cannot turn a negative number into a
    // huge one. Names beyond the count are simply not used.
    if (static_cast<std::size_t>(count) > names.size()) {
        TV_ERROR("Ini::WriteLabels", "cannot write " + std::to_string(count) + " labels from a list of " +
                                         std::to_string(names.size()) + " names into " + Where(file, section));
        return false;
    }
    auto ini = IniFile::Load(file);
    for (int i = 0; i < count; ++i) {
        std::string value;
        // Without a prefix the bare name is stored. With the prefix "Room" and the first name
        // "Hall", key "0" gets "Room: Hall".
        if (!prefix.empty()) {
            value = prefix;
            value += ": ";
        }
        value += names[static_cast<std::size_t>(i)];
        if (!Report(ini.SetValue(section, std::to_string(i), value), "Ini::WriteLabels", Where(file, section)))
            return false;
    }
    return Save(ini, "Ini::WriteLabels");
}

// Cuts at the first semicolon, even one inside quotes. Blanks at the end are removed only when a
// semicolon was found: "12 ; x" gives "12", but "12 " comes back unchanged. Leading blanks stay.
std::string StripComment(std::string_view text)
{
    auto semi = text.find(';');
    if (semi == std::string_view::npos)
        return std::string(text);
    text = text.substr(0, semi);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r' || text.back() == '\n'))
        text.remove_suffix(1);
    return std::string(text);
}

// Without a default an empty or missing value throws std::invalid_argument; the overload with a
// default returns that instead. A type that is not accepted throws in both.
int ReadDec(const std::string& file, std::string_view name)
{
    return read_dec(file, name);
}

int ReadDec(const std::string& file, std::string_view name, int defaultValue)
{
    return read_dec(file, name, defaultValue);
}

int ReadHex(const std::string& file, std::string_view name)
{
    return read_hex(file, name);
}

int ReadRgb(const std::string& file, std::string_view name)
{
    return read_rgb(file, name);
}

int ReadRgb(const std::string& file, std::string_view name, int defaultValue)
{
    return read_rgb(file, name, defaultValue);
}

bool AddDec(const std::string& file, std::string_view name, int value, std::string_view type)
{
    std::string typeName(type);
    // Checked before the file is loaded, so an unknown type changes nothing. It is logged and
    // thrown, unlike a refused or failed write, which returns false.
    if (Types::dec_types().count(typeName) == 0) {
        std::string message = typeName + " is not a valid dec type, can't add value " + std::string(name);
        ErrorLines::Throw<std::invalid_argument>("Ini::AddDec", message);
    }
    auto ini = IniFile::Load(file);
    // Both keys go into one loaded copy and are saved together, so if the type is refused the file
    // does not gain a value without one.
    for (auto [key, text] : {std::pair<std::string_view, std::string>{"value", Types::int_to_dec(value)},
                             std::pair<std::string_view, std::string>{"type", typeName}})
        if (!Report(ini.SetValue(name, key, text), "Ini::AddDec", Where(file, name, key)))
            return false;
    return Save(ini, "Ini::AddDec");
}

bool WriteValueAndGroup(const std::string& file, std::string_view name, std::string_view value, std::string_view group)
{
    auto ini = IniFile::Load(file);
    // The conditions run from left to right and stop at the first failure, so the save is reached
    // only after both keys were accepted.
    if (!Report(ini.SetValue(name, "value", value), "Ini::WriteValueAndGroup", Where(file, name, "value")) ||
        !Report(ini.SetValue(name, "group", group), "Ini::WriteValueAndGroup", Where(file, name, "group")) ||
        !Save(ini, "Ini::WriteValueAndGroup"))
        return false;
    // Reads the value back from the loaded copy, not from the disk. Storing an empty value
    // therefore saves the file and still returns false.
    return !ReadCut(ini, name, "value", "", value_buffer, "Ini::WriteValueAndGroup").empty();
}

bool IsRefOnly(const std::string& file, std::string_view name)
{
    return ReadMark(file, name, "refonly", "Ini::IsRefOnly");
}

bool IsReserved(const std::string& file, std::string_view name)
{
    return ReadMark(file, name, "reserved", "Ini::IsReserved");
}

bool SetReserved(const std::string& file, std::string_view name, bool reserved)
{
    // Taking the mark away stores the text for false; the key itself stays in the file.
    return WriteString(file, name, "reserved", Types::bool_to_text(reserved));
}

} // namespace Ini
