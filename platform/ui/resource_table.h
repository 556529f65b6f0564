#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace Gui {

// One embedded file: its resource name (upper case), its type ("RES_RC", "RES_H", ...) and bytes.
struct ResourceEntry {
    std::string name;
    std::string type;
    std::span<const unsigned char> bytes;
};

// A set of named resources, looked up the way the resource loader of the window system does it:
// names compare without regard to case, and the names of a type are listed in ascending order
// of their upper-case form. The program's own set is ProgramResources(); tests build their own.
class ResourceInstance {
public:
    ResourceInstance() = default;
    explicit ResourceInstance(std::vector<ResourceEntry> entries);

    // Adds an entry; the bytes must outlive the instance. The name is stored in upper case.
    void Add(std::string_view name, std::string_view type, std::span<const unsigned char> bytes);

    // The bytes of the named resource of the given type; nullptr when there is none.
    const ResourceEntry* Find(std::string_view name, std::string_view type) const;
    // A numbered resource: the one named "#" and the number in decimal, as the resource compiler
    // names them (the embedding step names a script's numbered images so).
    const ResourceEntry* Find(unsigned id, std::string_view type) const;
    // Upper-case names of every resource of the type, in ascending order.
    std::vector<std::string> Names(std::string_view type) const;

private:
    std::vector<ResourceEntry> entries_;
};

// The resources built into the program (the resource scripts and headers of res/).
const ResourceInstance& ProgramResources();

// The text of a resource as the program's readers see it: narrow text up to the first zero byte,
// or UTF-16 (little endian) turned into UTF-8 up to the first zero character, with every "\r\n"
// made "\n". A resource of 4 bytes or fewer is empty. A byte-order mark stays in the first line.
std::string ResourceText(std::span<const unsigned char> bytes);

} // namespace Gui
