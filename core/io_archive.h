#pragma once
// 7-Zip archives: zip, unzip, list and extract one entry with `7za` (from the program folder, else
// from PATH). 7za is started with an argument vector; no shell sees any of it.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace Io {

// The 7za to run: "<program folder>/7za" when it is an executable file, else the first on PATH.
std::string Find7za();
// Runs 7za with the arguments; true only when it ran to exit code 0 within the time limit.
// Standard output goes to the file named, or nowhere.
bool Run7za(const std::vector<std::string>& arguments, const std::string& stdout_path = {});
// The same, asking keep_going while 7za runs; false stops it, and the run has failed.
bool Run7za(const std::vector<std::string>& arguments, const std::string& stdout_path,
            const std::function<bool()>& keep_going);
// Lists the archive first and refuses absolute entries, "..", links and special files; extracts
// into a private staging folder beside the target and moves it into place. A refused or failed
// archive leaves the target as it was.
bool Unzip(const std::string& archive, const std::string& folder);
// Unzip with another limit on what the archive may unpack to (Unzip allows 1 GiB): the listing must
// name every entry with its size, and an extraction whose staging folder grows past the limit is
// stopped.
bool UnzipWithin(const std::string& archive, const std::string& folder, std::uint64_t limit);
// Zips the folder's content in a fresh private folder beside the archive and moves the result over
// the archive after a clean run.
bool Zip(const std::string& archive, const std::string& folder);
std::string ListArchive(const std::string& archive);
// Index of the first name (an extension such as ".do1rom") that ends the file name of a file
// entry of the archive, compared in any letter case; -1 when none does. The listing's header,
// which holds the archive's own name, and the folders above an entry are not looked at.
int FindInArchive(const std::string& archive, const std::vector<std::string>& names);
std::string ExtractFile(const std::string& archive, const std::string& folder, const std::string& entry);
// Extracts into a fresh folder inside the private temporary folder.
std::string ExtractToTemp(const std::string& archive, const std::string& entry);
// Why an archive may not be extracted, from its technical listing ("l -slt"); empty when it may:
// a listing without entries, an entry without a size, absolute paths, "..", links, special files,
// and more than 1 GiB declared are refused.
std::string ListingRefusal(const std::string& archive, const std::string& listing);
// The entry paths of a technical listing ("Path = " lines after the "----------" line).
std::vector<std::string> ListingEntryPaths(const std::string& listing);

} // namespace Io
