/*
 * Loads a source into one string and hands out views of it while a byte position moves forward.
 * ReadLine and Get advance that position and set the end and failure marks, while the peeks change
 * nothing. A failure is sticky: Seek clears only the end mark, and it takes Close, or Open which
 * begins with it, to read again. Either of them also ends the use of views handed out before.
 */
#include "asmio/SourceReader.h"

#include "platform/os/RegularFile.h"

#include <algorithm>
#include <cstdint>

bool SourceReader::Open(const std::string& path)
{
    Close();
    // Only a regular file is a source: a FIFO or a device could block or never end.
    Os::RegularFile file = Os::RegularFile::Open(path);
    bool ok = file.IsOpen();
    std::string text;
    if (ok) // a sparse file may claim any size: the reservation is only a hint
        text.reserve(static_cast<std::size_t>(std::min<std::uint64_t>(file.Size(), std::uint64_t{64} << 20)));
    char buffer[65536];
    while (ok) {
        const ssize_t n = file.Read(buffer, sizeof buffer);
        if (n < 0)
            ok = false;
        else if (n == 0)
            break;
        else
            text.append(buffer, static_cast<std::size_t>(n));
    }
    if (!ok) {
        // The text read so far is dropped, so a failed reader stays empty and not open.
        fail_ = true;
        return false;
    }
    text_ = std::move(text);
    path_ = path;
    open_ = true;
    return true;
}

void SourceReader::Close()
{
    text_.clear();
    path_.clear();
    pos_ = 0;
    eof_ = fail_ = open_ = false;
    // This is a view of text_, so it must not outlast the text just cleared.
    last_end_ = {};
}

void SourceReader::Seek(std::int64_t pos)
{
    eof_ = false;
    // The position right after the last byte is accepted; it is the next read there that fails.
    if (fail_ || pos < 0 || static_cast<std::size_t>(pos) > text_.size()) {
        fail_ = true;
        return;
    }
    pos_ = static_cast<std::size_t>(pos);
}

std::string_view SourceReader::ReadLine()
{
    if (fail_ || eof_ || pos_ >= text_.size()) {
        eof_ = fail_ = true;
        last_end_ = {};
        return {};
    }
    std::string_view rest = std::string_view(text_).substr(pos_);
    std::size_t lf = rest.find('\n');
    if (lf == std::string_view::npos) {
        pos_ = text_.size();
        // A last line without a break is still delivered, with only the end marked; the next read
        // fails. After "ab\n" the end is marked only by the read that follows "ab".
        eof_ = true;
        last_end_ = {};
        return rest;
    }
    pos_ += lf + 1;
    if (lf > 0 && rest[lf - 1] == '\r') {
        last_end_ = rest.substr(lf - 1, 2);
        return rest.substr(0, lf - 1);
    }
    last_end_ = rest.substr(lf, 1);
    return rest.substr(0, lf);
}

std::string_view SourceReader::PeekLine() const
{
    // An empty line gives the same empty result, so the caller cannot tell the two apart here.
    if (fail_ || eof_ || pos_ >= text_.size())
        return {};
    std::string_view rest = std::string_view(text_).substr(pos_);
    std::size_t lf = rest.find('\n');
    if (lf == std::string_view::npos)
        return rest;
    if (lf > 0 && rest[lf - 1] == '\r')
        --lf;
    return rest.substr(0, lf);
}

int SourceReader::Get()
{
    if (fail_ || eof_ || pos_ >= text_.size()) {
        eof_ = fail_ = true;
        return -1;
    }
    // The cast keeps a byte such as 0xFF at 255, apart from the -1 that means the end.
    return static_cast<unsigned char>(text_[pos_++]);
}

int SourceReader::Peek() const
{
    if (fail_ || eof_ || pos_ >= text_.size())
        return -1;
    return static_cast<unsigned char>(text_[pos_]);
}

std::string_view SourceReader::DefaultLineEnd() const
{
    std::size_t lf = text_.find('\n');
    if (lf != std::string::npos && lf > 0 && text_[lf - 1] == '\r')
        return "\r\n";
    return "\n";
}
