#include "asmio/SourceWriter.h"

#include "asmio/SourceReader.h"
#include "core/system_errors.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

SourceWriter::~SourceWriter()
{
  if (fd_ >= 0)
    ::close(fd_);
}

bool SourceWriter::Create(const std::string& path)
{
  if (fd_ >= 0) {
    ::close(fd_);
    fd_ = -1;
  }
  text_.clear();
  first_ = true;
  continue_line_ = false;
  pending_crlf_ = false;
  path_ = path;
  struct stat st {};
  if (::lstat(path.c_str(), &st) == 0 && !S_ISDIR(st.st_mode))
    ::unlink(path.c_str());
  fd_ = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
  return fd_ >= 0;
}

void SourceWriter::Bind(const SourceReader* reader)
{
  reader_ = reader;
  if (reader)
    text_.reserve(reader->Text().size() + reader->Text().size() / 16 + 64);
}

void SourceWriter::WriteLine(std::string_view line)
{
  if (!first_ && !continue_line_)
    text_.append(pending_crlf_ ? "\r\n" : "\n");
  first_ = false;
  continue_line_ = false;
  WriteRaw(line);
}

void SourceWriter::WriteRaw(std::string_view text)
{
  text_.append(text);
  if (reader_) {
    std::string_view end = reader_->LastLineEnd();
    pending_crlf_ = (end.empty() ? reader_->DefaultLineEnd() : end).size() == 2;
  }
}

void SourceWriter::Close()
{
  if (fd_ < 0)
    return;
  const char* p = text_.data();
  std::size_t left = text_.size();
  bool ok = true;
  while (left > 0) {
    ssize_t n = ::write(fd_, p, left);
    if (n < 0 && errno == EINTR)
      continue;
    if (n <= 0) {
      ok = false;
      break;
    }
    p += n;
    left -= static_cast<std::size_t>(n);
  }
  if (ok && ::fsync(fd_) != 0)
    ok = false;
  if (::close(fd_) != 0)
    ok = false;
  fd_ = -1;
  if (!ok)
    throw SystemErrors::StreamFailure("Failed to write the file " + path_);
}
