// The ini file in memory: parsing any bytes, every read, and edits whose results must read back.
// Input: the file text, then (after the part separator) a section, a key and a value to write.
#include "fuzz_support.h"

#include "platform/os/IniFile.h"

#include <string>
#include <vector>

namespace {

bool Blank(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f';
}

bool Trimmed(std::string_view text)
{
    return text.empty() || (!Blank(text.front()) && !Blank(text.back()));
}

void ReadEverything(const IniFile& ini)
{
    for (const auto& section : ini.SectionNames()) {
        FUZZ_CHECK(ini.HasSectionHeader(section));
        for (const auto& key : ini.KeyNames(section)) {
            FUZZ_CHECK(ini.Value(section, key).has_value());
            (void)ini.Read(section, key, " fallback ");
        }
        (void)ini.SectionLines(section);
    }
}

// The indexes kept through an edit answer as a fresh parse of the text the file would be saved as.
void SameAsReparsed(const IniFile& ini)
{
    const IniFile again = IniFile::Parse(ini.Text());
    const auto names = ini.SectionNames();
    FUZZ_CHECK(names == again.SectionNames());
    for (const auto& section : names) {
        FUZZ_CHECK(ini.KeyNames(section) == again.KeyNames(section));
        FUZZ_CHECK(ini.SectionLines(section) == again.SectionLines(section));
        for (const auto& key : ini.KeyNames(section))
            FUZZ_CHECK(ini.Value(section, key) == again.Value(section, key));
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    auto parts = FuzzSupport::SplitInput(data, size, 4);
    const std::string& text = parts[0];
    const std::string& section = parts[1];
    const std::string& key = parts[2];
    const std::string& value = parts[3];

    IniFile ini = IniFile::Parse(text);
    ReadEverything(ini);
    // A file nobody edited gives back its bytes unchanged.
    FUZZ_CHECK(ini.Text() == text);
    (void)IniFile::Unquote(value);

    const bool writable = IniFile::CheckSectionName(section).empty() && IniFile::CheckKeyName(key).empty() &&
                          IniFile::CheckValue(value).empty();
    const IniStatus set = ini.SetValue(section, key, value);
    FUZZ_CHECK(!set || writable);
    SameAsReparsed(ini);
    if (set && Trimmed(value) && Trimmed(section) && Trimmed(key)) {
        // What was written reads back, from memory and from the text the file would be saved as.
        const auto now = ini.Value(section, key);
        FUZZ_CHECK(now.has_value() && *now == value);
        IniFile again = IniFile::Parse(ini.Text());
        const auto back = again.Value(section, key);
        FUZZ_CHECK(back.has_value() && *back == value);
        ReadEverything(again);
    }

    // A whole section replaced by the keys of the first section of the file.
    const auto names = ini.SectionNames();
    if (!names.empty()) {
        const auto lines = ini.SectionLines(names.front());
        if (ini.ReplaceSection(section, lines)) {
            IniFile again = IniFile::Parse(ini.Text());
            ReadEverything(again);
            SameAsReparsed(ini);
        }
    }
    (void)ini.DeleteKey(section, key);
    SameAsReparsed(ini);
    (void)ini.SetValue(section, key + "2", value);
    SameAsReparsed(ini);
    (void)ini.DeleteSection(section);
    SameAsReparsed(ini);
    ReadEverything(ini);
    ReadEverything(IniFile::Parse(ini.Text()));
    return 0;
}
