// Line streams of assembly sources: reading LF and CRLF, copying a source line by line.
#include "asm_test_support.h"

#include "asmio/io_functions.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

using namespace asmtest;

namespace {

// Copies every line until the reader reports its end, as the writers do for unmarked lines.
std::string copy_all(const std::string& text)
{
    // Binding hands the writer the source whose line breaks it takes over. The loop ends at the
    // end of the text or at a failure, so a last line without a break is copied once.
    SourceReader in(text);
    SourceWriter out;
    out.Bind(&in);
    while (!in.Fail() && !in.Eof())
        Io::copy_line(in, out);
    return out.Text();
}

} // namespace

TEST(AsmLineStreams, CopyingEveryLineReproducesTheSource)
{
    // A text that ends in a break and one that does not must stay different. A lone CR is no break
    // and remains part of its line.
    const char* sources[] = {
        "a\r\nb\r\nc\r\n",
        "a\r\nb\r\nc",
        "a\nb\nc\n",
        "a\nb\nc",
        "",
        "\n",
        "\r\n",
        "\nfirst line empty\n",
        "mixed\r\nends\nhere\r\n",
        "ends in a lone CR\r",
        "two\n\nblank\n\n\n",
    };
    for (const char* source : sources)
        EXPECT_EQ(copy_all(source), source) << testing::PrintToString(std::string(source));
}

TEST(AsmLineStreams, LinesReadWithoutTheirBreaks)
{
    SourceReader in("LDA #1\r\nRTS\nlast");
    EXPECT_EQ(in.ReadLine(), "LDA #1");
    EXPECT_EQ(in.LastLineEnd(), "\r\n");
    EXPECT_EQ(in.ReadLine(), "RTS");
    EXPECT_EQ(in.LastLineEnd(), "\n");
    EXPECT_EQ(in.ReadLine(), "last");
    // Reading the last line, which has no break, meets the end but succeeds; only the next read,
    // with nothing left, fails.
    EXPECT_TRUE(in.Eof());
    EXPECT_FALSE(in.Fail());
    EXPECT_EQ(in.ReadLine(), "");
    EXPECT_TRUE(in.Fail());
}

TEST(AsmLineStreams, PeekLeavesTheLineInPlace)
{
    SourceReader in("one\r\ntwo");
    EXPECT_EQ(Io::peek_line(in), "one");
    EXPECT_EQ(Io::peek_line(in), "one");
    Io::skip_line(in);
    // Looking at the unterminated last line must not use up the end, or the copy below would find
    // nothing.
    EXPECT_EQ(Io::peek_line(in), "two"); // the last line, without a break
    SourceWriter out;
    out.Bind(&in);
    Io::copy_line(in, out);
    EXPECT_EQ(out.Text(), "two");
    EXPECT_TRUE(in.Eof());
}

TEST(AsmLineStreams, PeekAtTheEndFailsTheReader)
{
    SourceReader in("only\n");
    Io::skip_line(in);
    // The line had its break, so skipping it does not yet meet the end; the peek that finds no
    // further line sets both states.
    EXPECT_TRUE(in.Good());
    EXPECT_EQ(Io::peek_line(in), "");
    EXPECT_TRUE(in.Eof());
    EXPECT_TRUE(in.Fail());
}

TEST(AsmLineStreams, LinesMadeAnewTakeTheSourcesBreak)
{
    SourceReader in("a\r\nb\r\n");
    SourceWriter out;
    out.Bind(&in);
    Io::copy_line(in, out);
    Io::write_line(out, "inserted");
    Io::copy_line(in, out);
    // The break after "b" is absent: a line's break appears in the text once another line follows
    // it.
    EXPECT_EQ(out.Text(), "a\r\ninserted\r\nb");
}

TEST(AsmLineStreams, OpeningAMissingFileAnswersFalseWithItsLine)
{
    ScratchFolder dir;
    SourceReader in;
    testing::internal::CaptureStderr();
    EXPECT_FALSE(Io::open_file(dir.file("missing.asm"), in));
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("Io::open_file - ERROR! Unable to open file " + dir.file("missing.asm")), std::string::npos)
        << err;
    // The failed state makes a loop such as the one in copy_all stop before its first line.
    EXPECT_TRUE(in.Fail());
}

TEST(AsmLineStreams, OnlyRegularFilesAreOpened)
{
    ScratchFolder dir;
    // Opening a fifo for reading normally waits until somebody opens it for writing, so a check of
    // the file's type has to come first.
    ASSERT_EQ(::mkfifo(dir.file("fifo.asm").c_str(), 0600), 0);
    SourceReader in;
    testing::internal::CaptureStderr();
    EXPECT_FALSE(Io::open_file(dir.file("fifo.asm"), in)); // returns at once instead of waiting for a writer
    EXPECT_FALSE(Io::open_file(dir.path(), in));
    testing::internal::GetCapturedStderr();
}

TEST(AsmLineStreams, CreatingInAMissingFolderThrowsTheStreamFailure)
{
    ScratchFolder dir;
    const std::string path = dir.file("no/such/folder/bank.asm.new");
    SourceWriter out;
    testing::internal::CaptureStderr();
    try {
        Io::create_asmstream(out, path);
        ADD_FAILURE() << "no exception";
    } catch (const std::ios_base::failure& e) {
        EXPECT_EQ(std::string(e.what()), "Failed to create the file " + path + ": iostream stream error");
    }
    // Taken after the try block, so the capture is closed whether or not the call throws.
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("Io::create_file - ERROR! io_functions("), std::string::npos) << err;
}

TEST(AsmLineStreams, CreatingAWorkFileNeverFollowsALink)
{
    ScratchFolder dir;
    write_file(dir.file("outside.txt"), "keep me");
    // The name of the work file is already taken by a link to a file that must keep its text;
    // creating has to put a regular file in the link's place.
    fs::create_symlink(dir.file("outside.txt"), dir.file("bank.asm.new"));
    SourceWriter out;
    Io::create_asmstream(out, dir.file("bank.asm.new"));
    Io::write_line(out, "new text");
    // The file is closed before it is read, so that its text has left the stream's buffer.
    out.Close();
    EXPECT_EQ(read_file(dir.file("outside.txt")), "keep me");
    EXPECT_FALSE(fs::is_symlink(dir.file("bank.asm.new")));
    EXPECT_EQ(read_file(dir.file("bank.asm.new")), "new text");
}
