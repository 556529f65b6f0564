/*
 * Copies game data between the ROM image held by the project and the files of an assembly project.
 * Binary includes are read and written here directly, while inline data and dialogue go through
 * WithLibrary, which loads the assembly library anew for each call. Talk data takes the longest
 * path: LoadDialogue yields handler names and elements, LoadVariablesAndConstants the symbols, and
 * WriteHcValue turns an element into bytes of the image. The project's ROM is the shared state,
 * and talk data is written to it step by step, so an exception part way leaves the earlier bytes
 * in place.
 */
#include "project/GameSerializer.h"

#include "core/Regex.h"
#include "core/core_exceptions.h"
#include "core/error_lines.h"
#include "core/expression_evaluator.h"
#include "core/ini_functions.h"
#include "core/io_functions.h"
#include "core/path_functions.h"
#include "core/string_functions.h"
#include "core/type_support.h"
#include "project/IProgress.h"
#include "project/LibraryHandle.h"
#include "project/VarnholdProject.h"
#include "project/asmdll_impl.h"
#include "project/dialogue_project_elements.h"
#include "platform/os/RegularFile.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <iostream>
#include <stdexcept>

namespace {

// One call into the assembly library: load it, bind it, call, close it on every path out. A
// failure is logged with the operation's name and passed on unchanged.
template <class Call>
void WithLibrary(CVarnholdProject& project, const std::string& function, const char* failure, Call call)
{
    // The module is declared after the library, so it is destroyed first, while the library is
    // still open. Both live inside the try block and are gone before a handler logs.
    try {
        LibraryHandle library(project.AsmDllPath);
        asmdll_impl::AsmDllModule module(library, project);
        // A false result becomes an exception inside the try block, so it reaches the same log
        // line as a failure thrown by the call itself.
        if (!call(module)) {
            ErrorLines::Throw<std::runtime_error>(function, failure);
        }
    } catch (const std::exception& e) {
        // An exception class may return null or an empty text from what(), and a null pointer must
        // not be joined to a std::string.
        const char* what = e.what();
        TV_ERROR(function, function + " failed due to an exception: " + (what && *what ? what : "Unknown exception"));
        // A bare throw keeps the exception's real type, so callers can still catch
        // asmdll_exception apart from std::runtime_error.
        throw;
    } catch (...) {
        TV_ERROR(function, function + " failed due to an unknown exception");
        throw;
    }
}

// "0x1A2B", "1a2b": hexadecimal digits up to the first other character; none gives 0.
std::uint32_t ReadBankAddress(std::string text)
{
    // Leading blanks and the "0x" prefix have to go first: the loop stops at the first character
    // that is no digit, so "0x1A" would otherwise end at the x and give 0.
    text = Strings::Trim(text);
    if (text.size() >= 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X'))
        text.erase(0, 2);
    std::uint32_t value = 0;
    for (char c : text) {
        int digit;
        if (c >= '0' && c <= '9')
            digit = c - '0';
        else if (c >= 'a' && c <= 'f')
            digit = c - 'a' + 10;
        else if (c >= 'A' && c <= 'F')
            digit = c - 'A' + 10;
        else
            break;
        // Each digit moves the earlier ones up by four bits: "1A2" gives 1, then 0x1A, then 0x1A2.
        // The unsigned value wraps, so of more than eight digits the last eight count.
        value = value * 16 + static_cast<std::uint32_t>(digit);
    }
    return value;
}

} // namespace

GameSerializer::GameSerializer(CVarnholdProject& project, void* owner) : owner_(owner), project_(project) {}

std::string GameSerializer::GetAsmFilePath(const CVarnholdProject& project, const std::string& file)
{
    if (project.ProjectTypeId != ProjectType::Asm)
        return {};
    return Paths::Combine({project.ProjectFolder, "asm", file});
}

void GameSerializer::LoadAsmBin(const std::string& file, int offset)
{
    // Tested first because GetAsmFilePath gives an empty path for any other project type.
    if (project_.ProjectTypeId != ProjectType::Asm)
        throw wrongprojectype_exception(__FILE__, __LINE__, "GameSerializer::LoadAsmBin", project_, "asm");
    const std::string path = GetAsmFilePath(project_, file);
    std::vector<unsigned char> bytes;
    Io::load_binary(path, bytes);
    // An empty source would pass overwrite() as a copy of zero bytes and look like a successful
    // load, so it is an error here.
    if (bytes.empty()) {
        const std::string message = "Not allowed to read from zero-length source binary file " + path;
        ErrorLines::Throw<std::runtime_error>("GameSerializer::LoadAsmBin", message);
    }
    // The range is checked before the copy, so a file that reaches past the end of the image
    // changes none of it.
    overwrite(project_.ROM, bytes, offset, static_cast<std::int64_t>(bytes.size()), 0);
}

void GameSerializer::SaveAsmBin(const std::string& file, int offset)
{
    if (project_.ProjectTypeId != ProjectType::Asm)
        throw wrongprojectype_exception(__FILE__, __LINE__, "GameSerializer::SaveAsmBin", project_, "asm");
    if (project_.ROM.empty()) {
        const std::string message =
            "Can't write assembly binary data into a zero-byte ROM buffer at offset " + std::to_string(offset);
        ErrorLines::Throw<std::invalid_argument>("GameSerializer::SaveAsmBin", message);
    }
    const std::string path = GetAsmFilePath(project_, file);
    // The file has to exist beforehand because its present length decides how many bytes are taken
    // from the image.
    if (!Paths::IsFile(path)) {
        const std::string message = "Can't write assembly binary data file " + path;
        ErrorLines::Throw<std::runtime_error>("GameSerializer::SaveAsmBin", message);
    }
    const std::uint32_t size = Paths::FileSize(path);
    if (size == 0) {
        const std::string message = "Not allowed to write to zero-length destination binary file " + path;
        ErrorLines::Throw<std::runtime_error>("GameSerializer::SaveAsmBin", message);
    }
    // An include that reaches past the end of the image is refused before anything is written.
    const auto bytes = project_.GetRomBytes(offset, size);
    Io::save_binary(path, std::vector<std::uint8_t>(bytes.begin(), bytes.end()));
}

void GameSerializer::LoadInline(const std::string& file, const std::vector<asm_sourcemapping>& mappings)
{
    const std::string path = GetAsmFilePath(project_, file);
    // The lambda captures locals by reference, which holds because WithLibrary calls it before
    // returning and does not keep it.
    WithLibrary(project_, "GameSerializer::LoadInline", "the call to get ROM data from assembly source failed",
                [&](asmdll_impl::AsmDllModule& module) {
                    return module.GetRomDataFromAsm(path.c_str(), project_.VariablesAndConstants, mappings,
                                                    project_.ROM);
                });
}

void GameSerializer::SaveInline(const std::string& file, const std::vector<asm_sourcemapping>& mappings)
{
    const std::string path = GetAsmFilePath(project_, file);
    // Mirrors LoadInline with the same path, symbols and mappings, but here the image is the
    // source and the assembly text the target.
    WithLibrary(project_, "GameSerializer::SaveInline", "the call to save ROM data to assembly source failed",
                [&](asmdll_impl::AsmDllModule& module) {
                    return module.SetAsmFromRomData(path.c_str(), project_.VariablesAndConstants, mappings,
                                                    project_.ROM);
                });
}

void GameSerializer::LoadDialogue(const std::string& path, const std::string& label, std::vector<std::string>& names,
                                  TalkHandlers& handlers)
{
    // Tested ahead of WithLibrary, so an empty label neither loads the library nor passes through
    // its logging.
    if (label.empty()) {
        ErrorLines::Throw<std::invalid_argument>("GameSerializer::LoadDialogue",
                                                 "can't load dialogue with an empty mapping label");
    }
    WithLibrary(project_, "GameSerializer::LoadDialogue",
                "the call to get dialogue data from the assembly source failed",
                [&](asmdll_impl::AsmDllModule& module) {
                    return module.ReadDialogue(path.c_str(), project_.VariablesAndConstants, label, names, handlers);
                });
}

void GameSerializer::SaveDialogue(const std::string& path, const std::string& label,
                                  const std::vector<std::string>& names, const TalkHandlers& handlers)
{
    // The same guard as in LoadDialogue; it stops the save before the source file is touched.
    if (label.empty()) {
        ErrorLines::Throw<std::invalid_argument>("GameSerializer::SaveDialogue",
                                                 "can't save dialogue with an empty mapping label");
    }
    WithLibrary(project_, "GameSerializer::SaveDialogue", "the call to set dialogue data to the assembly source failed",
                [&](asmdll_impl::AsmDllModule& module) {
                    return module.WriteDialogue(path.c_str(), project_.VariablesAndConstants, label, names, handlers);
                });
}

void GameSerializer::LoadTalkDataIntoRom(const std::string& file)
{
    // A missing label reads as the empty text, which LoadDialogue refuses before the image has
    // been changed.
    const std::string label = Ini::ReadString(project_.DialoguePath, "Label_TalkJumpTable", "value", "");
    const std::string path = Paths::Combine({project_.ProjectFolder, "asm", file});
    std::vector<std::string> names;
    TalkHandlers handlers;
    LoadDialogue(path, label, names, handlers);

    SymbolMap map;
    LoadVariablesAndConstants(project_.ProjectFolder, map, nullptr); // a partial map still serves

    // The first number is the position of the pointer table in the image, the second a constant
    // added to the position of each hard-coded value.
    const std::int64_t table = Ini::ReadHex(project_.ValuesPath, "TALKROUTINEPTRTABLE_OFFSET");
    const std::int64_t adder = Ini::ReadHex(project_.ValuesPath, "TALKROUTINEPTRTABLE_PTRADD");
    // The index in names is also the slot in the pointer table, two bytes each, so the third name
    // (i = 2) is written at table + 4. A name without a handler is skipped but still uses up its
    // slot, which keeps its old pointer.
    for (std::size_t i = 0; i < names.size(); ++i) {
        const std::string& name = names[i];
        auto handler = handlers.find(name);
        if (handler == handlers.end())
            continue;
        // A missing entry reads as "0x0" and a text without hexadecimal digits gives 0 too, so
        // both end in the exception below instead of a zero pointer in the table.
        const std::uint32_t bankaddr = ReadBankAddress(Ini::ReadString(project_.DialoguePath, name, "bankaddr", "0x0"));
        if (bankaddr == 0)
            throw std::runtime_error("Element '" + name + "' has a zero bankaddr, the element is invalid.");
        try {
            // The table takes just the low 16 bits, while the full address is kept for the values
            // below: 0x1A2B3 is stored as 0xA2B3.
            project_.SetRomWord(table + 2 * static_cast<std::int64_t>(i),
                                static_cast<std::uint16_t>(bankaddr & 0xFFFF));
        } catch (const std::out_of_range& e) {
            throw std::runtime_error("The talk routine pointer of '" + name + "' can't be written: " + e.what());
        }
        for (const talkelement& element : handler->second) {
            // Types that do not begin with "hc" have no value to write here. A type shorter than
            // two characters compares as different and is skipped as well.
            if (element.type.compare(0, 2, "hc") != 0)
                continue;
            // The element's own tag names its dialogue entry, whatever its place in the handler.
            if (element.tag.empty())
                throw std::runtime_error("An element of '" + name + "' of type " + element.type + " has no tag.");
            const dialogue_element entry = dialogue_helpers::ReadProjectElement(project_, name, element.tag);
            try {
                // The sum is made in 64 bits so that it cannot wrap back into the image: offset 3,
                // address 0x8000 and adder 0x10 give 0x8013.
                WriteHcValue(static_cast<std::int64_t>(entry.offset) + bankaddr + adder, map, element);
            } catch (const std::out_of_range& e) {
                throw std::runtime_error("The value of " + element.tag + " of '" + name +
                                         "' can't be written: " + e.what());
            }
        }
    }
}

void GameSerializer::WriteHcValue(std::int64_t index, const SymbolMap& map, const talkelement& element)
{
    // A symbol of the map wins over any reading as a number. The prefixed or marked forms are
    // tried next, and decimal is the fallback, so a name absent from the map ends up there too.
    int value = 0;
    auto symbol = map.find(element.value);
    if (symbol != map.end())
        value = symbol->second;
    else if (Types::is_hex(element.value))
        value = Types::hex_to_int(element.value);
    else if (Types::is_addr(element.value))
        value = Types::addr_to_int(element.value);
    else if (Types::is_bin(element.value))
        value = Types::bin_to_int(element.value); // the sources write some operands in binary
    else
        value = Types::dec_to_int(element.value);

    // Without this test a width of 12 would be cut to one byte by the division below, and one of 0
    // would write nothing without a word.
    if (element.valuetype != 8 && element.valuetype != 16 && element.valuetype != 24 && element.valuetype != 32)
        throw std::runtime_error("Element " + element.tag + " has the value width " +
                                 std::to_string(element.valuetype) + "; only 8, 16, 24 and 32 bits can be written.");
    const int count = element.valuetype / 8;
    // The whole value lies inside the image, or nothing is written.
    auto bytes = project_.GetRomBytes(index, count);
    // Byte b holds bits 8*b to 8*b+7: 0x1234 at 16 bits is stored as 34 12, and -1 as FF FF. Bits
    // above the width are dropped.
    for (int b = 0; b < count; ++b)
        bytes[static_cast<std::size_t>(b)] = static_cast<unsigned char>((value >> (8 * b)) & 0xFF);
}

void overwrite(std::vector<unsigned char>& destination, const std::vector<unsigned char>& source, std::int64_t offset,
               std::int64_t count, std::int64_t start)
{
    // Signed sizes keep the comparisons with a negative offset or start correct.
    const auto dsize = static_cast<std::int64_t>(destination.size());
    const auto ssize = static_cast<std::int64_t>(source.size());
    // The count is compared with the room left, not added to the offset, so a huge count cannot
    // overflow the sum. With 16 elements and offset 12, a count of 4 fits and 5 does not; a count
    // of 0 at offset 16 is allowed.
    const bool fits = offset >= 0 && count >= 0 && offset <= dsize && count <= dsize - offset;
    const bool readable = start >= 0 && count >= 0 && start <= ssize && count <= ssize - start;
    // When both ranges are wrong, just the destination's is reported.
    if (!fits)
        std::cout << "overwrite() can't write " << count << " entries starting at " << offset << " since it contains "
                  << dsize << " elements." << std::endl;
    else if (!readable)
        std::cout << "overwrite() can't read " << count << " entries starting at " << start
                  << " since the source contains " << ssize << " elements." << std::endl;
    if (!fits || !readable)
        throw std::runtime_error("overwrite extends past the bounds of the vector");
    std::copy(source.begin() + start, source.begin() + start + count, destination.begin() + offset);
}

namespace {

bool Accepted(const std::string& name, const std::set<std::string>& names, const std::vector<std::string>& prefixes)
{
    if (names.count(name))
        return true;
    // The comparison covers the prefix's own length, so a name shorter than the prefix does not
    // match, while an empty prefix would accept every name.
    for (const auto& prefix : prefixes)
        if (name.compare(0, prefix.size(), prefix) == 0)
            return true;
    return false;
}

void Step(IProgress* progress, const char* status)
{
    // A null progress means that nobody is watching; LoadTalkDataIntoRom passes one.
    if (progress) {
        progress->SetStatus(status);
        progress->StepProgress();
    }
}

} // namespace

bool GameSerializer::LoadVariablesAndConstants(const std::string& folder, SymbolMap& map, IProgress* progress)
{
    const std::string& values = project_.ValuesPath;
    // Exact names come from two places: RAM_NAMES lists them directly, while EDITOR_NAME_FILTER
    // lists sections whose value holds names separated by spaces.
    std::set<std::string> names;
    for (auto& name : Ini::ReadStdStrVec(values, "RAM_NAMES", "value", {}))
        names.insert(std::move(name));
    for (const auto& section : Ini::ReadStdStrVec(values, "EDITOR_NAME_FILTER", "value", {}))
        for (auto& piece : Strings::Split(Ini::ReadString(values, section, "value", ""), " "))
            names.insert(std::move(piece));
    const std::vector<std::string> prefixes = Ini::ReadStdStrVec(values, "PREFIX_FILTER", "value", {});

    // The range matches the three Step calls below; a file that fails returns early and leaves the
    // remaining steps untaken.
    if (progress)
        progress->AddRange(3);
    Step(progress, "Loading constants...");
    // Constants are read first so that expressions in variables.inc can refer to them through the
    // shared map.
    if (!read_variables(Paths::Combine({folder, "asm", "constants.inc"}), names, prefixes, include_number_pattern, map))
        return false;
    Step(progress, "Loading variables...");
    // The map already holds the constants, so an accepted name defined in both files counts as a
    // duplicate and fails.
    if (!read_variables(Paths::Combine({folder, "asm", "variables.inc"}), names, prefixes, include_number_pattern, map))
        return false;
    Step(progress, "Cleaning up...");
    return true;
}

bool GameSerializer::read_variables(const std::string& path, const std::set<std::string>& names,
                                    const std::vector<std::string>& prefixes, const std::string& number_pattern,
                                    SymbolMap& map)
{
    // Regular files only, opened without blocking: a FIFO or a link to a device is refused before
    // anything is read.
    Os::RegularFile in = Os::RegularFile::Open(path);
    if (!in.IsOpen()) {
        // errno is looked at straight after the failed open, before another call can change it.
        if (errno == EINVAL)
            TV_ERROR("GameSerializer::read_variables", path + " is not a regular file; it was not read.");
        return false;
    }
    try {
        // Compiled once, on the first call. The name must start in the first column, and the rest
        // of the line is the expression: "FOO = 3+4" gives FOO and "3+4".
        static const Regex definition("^(\\w+)\\s*\\=\\s*(.*)\\z");
        RegexMatch m;
        std::string line;
        int number = 0;
        // The buffer outlives a single line: at is the first byte not yet used and filled the end
        // of the data, so the two being equal means it is time to read again.
        std::vector<char> buffer(1 << 16);
        std::size_t at = 0, filled = 0;
        bool more = true;
        while (more) {
            // One line, its line end left out and its comment skipped without being kept. The line is
            // refused as soon as it passes the limit: a crafted file must neither fill the memory nor
            // make the matcher work without end.
            line.clear();
            // Both flags start afresh for each line but survive a refill, so a line or comment cut
            // by the end of the buffer continues in the next chunk.
            bool in_comment = false, ended = false;
            while (!ended) {
                if (at == filled) {
                    const ssize_t n = in.Read(buffer.data(), buffer.size());
                    if (n < 0)
                        throw std::runtime_error("cannot read " + path);
                    at = 0;
                    filled = static_cast<std::size_t>(n);
                    if (n == 0) {
                        // End of file stops the outer loop, yet this round goes on: a last line
                        // without a line end is still evaluated below.
                        more = false;
                        break;
                    }
                }
                const char* begin = buffer.data() + at;
                const char* stop = static_cast<const char*>(std::memchr(begin, '\n', filled - at));
                const std::size_t count = stop ? static_cast<std::size_t>(stop - begin) : filled - at;
                if (!in_comment) {
                    // Text is kept up to the first semicolon, so "FOO = 1 ; x" leaves "FOO = 1 ".
                    // Later chunks of the same line are then skipped.
                    const char* comment = static_cast<const char*>(std::memchr(begin, ';', count));
                    line.append(begin, comment ? static_cast<std::size_t>(comment - begin) : count);
                    in_comment = comment != nullptr;
                    // One more for the CR of a CRLF line end.
                    if (line.size() > max_expression_length + 1)
                        throw std::length_error("line " + std::to_string(number + 1) + " holds more than the " +
                                                std::to_string(max_expression_length) +
                                                " characters allowed before its comment");
                }
                // Steps over the line end too when one was found; otherwise at reaches filled and
                // the inner loop reads on.
                at += count + (stop ? 1 : 0);
                ended = stop != nullptr;
            }
            if (!ended && line.empty() && !in_comment)
                break; // nothing after the last line end
            ++number;
            // With a comment the CR was dropped along with it, so a CR is left to remove just on
            // lines without one.
            if (!in_comment && !line.empty() && line.back() == '\r')
                line.pop_back();
            // The test in the loop lets one extra character through for a CR. If that character
            // was not a CR, the line is still one too long and is refused here.
            if (line.size() > max_expression_length)
                throw std::length_error("line " + std::to_string(number) + " holds " + std::to_string(line.size()) +
                                        " characters before its comment, more than the " +
                                        std::to_string(max_expression_length) + " allowed");
            // Lines that are no definition, such as blank ones, are passed over without an error.
            if (!definition.Search(line, m))
                continue;
            const std::string name(m.Str(1));
            // The filter comes before the duplicate test and the evaluation, so a name nobody
            // asked for may repeat or hold an expression that could not be evaluated.
            if (!Accepted(name, names, prefixes))
                continue;
            if (map.count(name))
                throw std::domain_error("duplicate variable " + name + " is not allowed");
            // The right side is evaluated before map[name] creates the entry, so an expression
            // that throws leaves no zero value behind under that name.
            map[name] = evaluate_expression(std::string(m.Str(2)), map, number_pattern);
        }
        return true;
    } catch (const std::exception& e) {
        // Exceptions end here as a log line and a false result, which lets LoadTalkDataIntoRom
        // carry on with the symbols read so far.
        TV_ERROR("GameSerializer::read_variables", std::string("failed with an exception: ") + e.what());
    } catch (...) {
        TV_ERROR("GameSerializer::read_variables", "failed with an unknown exception");
    }
    return false;
}
