#pragma once
// A private folder for one test's files, and whole-file helpers to fill and read it.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace TestSupport {

// A fresh folder made with mkdtemp under $TMPDIR (else /tmp), named "tolvane-<name>-XXXXXX" and
// spelled canonically, so that paths the program computes compare equal. The destructor removes
// it with everything in it, read-only folders included; links inside are removed, never followed.
class ScratchFolder {
public:
    explicit ScratchFolder(std::string_view name = "test");
    ~ScratchFolder();
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    const std::string& path() const { return path_; }
    // The path of an entry below the folder ("a/b" for a nested one).
    std::string file(std::string_view name) const;
    std::string operator/(std::string_view name) const { return file(name); }

private:
    std::string path_;
};

// Writes the bytes as the whole file, making missing parent folders; throws when it cannot.
void WriteText(const std::string& path, std::string_view text);
void WriteBytes(const std::string& path, const std::vector<std::uint8_t>& bytes);

// The whole file's bytes; empty when it cannot be read.
std::string ReadText(const std::string& path);
std::vector<std::uint8_t> ReadBytes(const std::string& path);

} // namespace TestSupport
