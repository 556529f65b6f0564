#pragma once
// The new version of an assembly source, collected in memory and written to its work file when
// closed. Lines are joined by line breaks (none after the last line). Each break is the one that
// ended the input line most recently read from the bound reader, so a line keeps its own LF or
// CRLF; a line made anew takes the source's first break.
#include "platform/os/SaveFile.h"

#include <optional>
#include <string>
#include <string_view>

class SourceReader;

class SourceWriter {
public:
    SourceWriter() = default;
    SourceWriter(const SourceWriter&) = delete;
    SourceWriter& operator=(const SourceWriter&) = delete;

    // Creates (or empties) the work file, which Commit() renames over the target (when none is given,
    // the work file is the file written). An existing file of that name is removed first and the new
    // one is created exclusively, so a link planted under the name is never followed. False on failure.
    bool Create(const std::string& path, const std::string& target = {});
    // Writes what was collected, flushes it to the disk and closes. Throws std::ios_base::failure.
    void Close();
    // Closes when that was not done yet, then renames the work file over the target, which keeps its
    // permissions; false when that failed (the target is then unchanged). A work file that is not
    // committed is removed when the writer goes or is created anew.
    bool Commit();
    bool IsOpen() const { return save_ && save_->IsOpen(); }
    const std::string& Path() const { return path_; }

    // Line breaks follow the reader's; the new source is about as long as the old one.
    void Bind(const SourceReader* reader);

    // A line break (unless nothing was written yet), then the line.
    void WriteLine(std::string_view line);
    // Text continuing the current line.
    void WriteRaw(std::string_view text);
    // The next WriteLine continues the current line: for the rest of an input line that is left to
    // be processed as a line of its own.
    void ContinueLine() { continue_line_ = true; }

    const std::string& Text() const { return text_; }

private:
    std::string text_;
    std::string path_;
    const SourceReader* reader_ = nullptr;
    bool pending_crlf_ = false; // the next break is CR LF, else LF
    bool first_ = true;
    bool continue_line_ = false;
    std::optional<Os::SaveFile> save_;
};
