#pragma once
// An assembly source held in memory and read line by line, with the states of an input stream:
// reading past the last line sets end and failure, positions are byte offsets into the file.
// A line ends at LF; one CR before the LF is part of the line end, not of the line, and the end
// of each line read is remembered so that a writer can give the line back the break it had.
#include <cstdint>
#include <string>
#include <string_view>

class SourceReader {
public:
    SourceReader() = default;
    explicit SourceReader(std::string text) : text_(std::move(text)) {}

    // Reads the whole file; false (and failed) when it cannot be read.
    bool Open(const std::string& path);
    void Close();
    bool IsOpen() const { return open_; }
    // The file it was opened from; empty for a text given directly.
    const std::string& Path() const { return path_; }

    bool Good() const { return !eof_ && !fail_; }
    bool Eof() const { return eof_; }
    bool Fail() const { return fail_; }
    void MarkFailed() { fail_ = true; }
    void ClearEof() { eof_ = false; }

    // The read position, -1 once the reader failed.
    std::int64_t Tell() const { return fail_ ? -1 : static_cast<std::int64_t>(pos_); }
    // Moves to a position (clearing the end mark, as seeking a stream does); ignored after a failure.
    void Seek(std::int64_t pos);

    // Reads one line without its line end. At the end of the text: an empty line, end and failure set.
    // The view stays valid as long as the reader lives.
    std::string_view ReadLine();
    // The next line without moving; empty at the end. Does not change any state.
    std::string_view PeekLine() const;
    // One character, as get() of a stream; -1 at the end (which sets end and failure).
    int Get();
    int Peek() const;

    // The break that ended the last line read: "\n", "\r\n", or empty for a last line without one.
    std::string_view LastLineEnd() const { return last_end_; }
    // The first line break of the text ("\n" when it has none): the style for lines made anew.
    std::string_view DefaultLineEnd() const;

    std::string_view Text() const { return text_; }

private:
    std::string text_;
    std::string path_;
    std::size_t pos_ = 0;
    bool eof_ = false;
    bool fail_ = false;
    bool open_ = false;
    std::string_view last_end_;
};
