#pragma once
// A library loaded for one call and closed again when the handle goes. An empty path, a path that
// names no regular file, a library the trust check refuses and a file that does not load give a
// handle that holds no library, in which no export is ever found (not even one of the program's
// own). The file is opened once, judged and loaded through that one descriptor.
#include <string>

class LibraryHandle {
public:
    explicit LibraryHandle(const std::string& path);
    ~LibraryHandle();
    LibraryHandle(const LibraryHandle&) = delete;
    LibraryHandle& operator=(const LibraryHandle&) = delete;

    bool IsLoaded() const { return handle_ != nullptr; }
    void* get() const { return handle_; }
    // Null when the export is missing or no library is loaded.
    void* Symbol(const char* name) const;
    // The loaded library's canonical path; the path asked for when none was loaded.
    const std::string& Path() const { return path_; }
    // The trust check's refusal, empty when it did not refuse.
    const std::string& Refusal() const { return refusal_; }

private:
    void* handle_ = nullptr;
    std::string path_;
    std::string refusal_;
};
