/*
 * Builds the new source in memory and hands it to the work file only on Close. Create comes first,
 * then the writes, then Commit, which closes before it renames. A bound reader is asked for its
 * last line break at each write, so reading and writing must go in step.
 */
#include "asmio/SourceWriter.h"

#include "asmio/SourceReader.h"
#include "core/system_errors.h"

bool SourceWriter::Create(const std::string& path, const std::string& target)
{
    save_.reset();
    text_.clear();
    first_ = true;
    continue_line_ = false;
    pending_crlf_ = false;
    path_ = path;
    save_.emplace(target.empty() ? path : target, path);
    return save_->Open();
}

void SourceWriter::Bind(const SourceReader* reader)
{
    reader_ = reader;
    if (reader)
        text_.reserve(reader->Text().size() + reader->Text().size() / 16 + 64);
}

void SourceWriter::WriteLine(std::string_view line)
{
    // The break is added late, just before the next line, in the style noted with the previous
    // text. WriteRaw then notes the style for the break after this line, so it must run second.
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
    if (!IsOpen())
        return;
    if (!save_->Write(text_) || !save_->Flush())
        throw SystemErrors::StreamFailure("Failed to write the file " + path_);
}

bool SourceWriter::Commit()
{
    if (!save_)
        return false;
    Close();
    return save_->Commit();
}
