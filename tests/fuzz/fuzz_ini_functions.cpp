// The ini functions over files: every read and typed read of an arbitrary file, the values-file
// reads, and the writers (plain, typed, labels, section copies and renames) into scratch files.
// Input: the file text, then a section, a key and a value.
#include "fuzz_support.h"

#include "core/ini_functions.h"

#include <exception>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

template <typename F>
void Quietly(F&& f)
{
    try {
        f();
    } catch (const std::exception&) {
        // The readers' and writers' documented refusals.
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    auto parts = FuzzSupport::SplitInput(data, size, 4);
    const std::string& section = parts[1];
    const std::string& key = parts[2];
    const std::string& value = parts[3];
    const std::string& file = FuzzSupport::ScratchFile("ini");
    const std::string& other = FuzzSupport::ScratchFile("other.ini");
    FuzzSupport::WriteFile(file, parts[0]);
    FuzzSupport::WriteFile(other, "[KEEP]\r\nk=v\r\n");

    for (const auto& name : Ini::GetSectionNames(file)) {
        (void)Ini::SectionExists(file, name);
        (void)Ini::GetSectionValues(file, name);
        for (const auto& k : Ini::GetSectionKeys(file, name)) {
            (void)Ini::KeyExists(file, name, k);
            (void)Ini::ReadString(file, name, k, "");
            (void)Ini::ReadLongString(file, name, k, "");
            Quietly([&] { (void)Ini::ReadBool(file, name, k, false); });
            Quietly([&] { (void)Ini::ReadByteVec(file, name, k, {}); });
            Quietly([&] { (void)Ini::ReadBoolVec(file, name, k, {}); });
            Quietly([&] { (void)Ini::ReadStrVec(file, name, k, {}); });
            Quietly([&] { (void)Ini::ReadStdStrVec(file, name, k, {}); });
        }
        // The values file: each section is a value.
        Quietly([&] { (void)Ini::ReadDec(file, name, 0); });
        Quietly([&] { (void)Ini::ReadDec(file, name); });
        Quietly([&] { (void)Ini::ReadHex(file, name); });
        Quietly([&] { (void)Ini::ReadRgb(file, name, 0); });
        (void)Ini::IsRefOnly(file, name);
        (void)Ini::IsReserved(file, name);
    }
    (void)Ini::StripComment(value);

    // Writes of the given names and value, each checked where it must read back.
    if (Ini::WriteString(file, section, key, value)) {
        FUZZ_CHECK(Ini::ReadString(file, section, key, "\x01missing") != "\x01missing");
    }
    Quietly([&] { (void)Ini::AddDec(file, section, static_cast<int>(value.size()), "int16"); });
    (void)Ini::WriteValueAndGroup(file, section, value, key);
    (void)Ini::SetReserved(file, section, !value.empty());
    (void)Ini::ReplaceValue(file, section, key, value, key);
    (void)Ini::WriteBool(file, section, key, value.size() % 2 == 0);
    (void)Ini::WriteByteVec(file, section, key, std::vector<unsigned char>(value.begin(), value.end()));
    (void)Ini::WriteBoolVec(file, section, key, {true, false});
    const std::vector<std::string> labels = {value, key, section};
    (void)Ini::WriteLabels(file, "LABELS", labels, 4, key);
    (void)Ini::WriteNumberedLabels(file, section, 3, value);
    (void)Ini::CopySection(file, other, section);
    (void)Ini::MoveKey(file, section, key, value);
    (void)Ini::RenameKey(file, section, key, value);
    (void)Ini::RenameSection(file, section, value);
    (void)Ini::MoveSection(other, file, "KEEP");
    (void)Ini::DeleteKey(file, value, key);
    (void)Ini::DeleteSection(file, section);
    (void)Ini::GetSectionNames(file);
    (void)Ini::GetSectionNames(other);
    return 0;
}
