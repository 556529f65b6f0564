/*
 * Sets up an open project's defaults, sizes its in-memory ROM image and guards access to it.
 * LoadRomSize takes the size from the values file and allocates a zeroed image; ClearROM later
 * zeroes it again from the stored ROMSize. The byte, word and range accessors pass through
 * CheckRomRange first, which measures against the actual buffer rather than ROMSize, because the
 * two can differ after a failed LoadRomSize. The content folder depends on the project kind, which
 * must be set before it is asked for.
 */
#include "project/VarnholdProject.h"

#include "core/error_lines.h"
#include "core/ini_functions.h"
#include "core/path_functions.h"
#include "core/type_support.h"
#include "project/AppSettingsCore.h"

#include <cstdio>
#include <stdexcept>

namespace {

// The cast prints a negative value as its two's complement, so -1 becomes 0xFFFFFFFFFFFFFFFF. At
// most 18 characters and the terminating zero are written, well within the buffer.
std::string HexText(std::int64_t value)
{
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "0x%llX", static_cast<unsigned long long>(value));
    return buffer;
}

} // namespace

bool CVarnholdProject::DefaultTextViewInDTE(std::size_t index)
{
    return index == 5 || index == 8 || (index >= 10 && index <= 14);
}

const std::array<std::uint8_t, CVarnholdProject::SMARTTOOLS_COUNT>& CVarnholdProject::DefaultSmartTools()
{
    // One table serves all projects; the constructor copies it into SmartTools, so changing a
    // project's tools leaves the defaults intact. The order matters, since entries are found by
    // position.
    static const std::array<std::uint8_t, SMARTTOOLS_COUNT> table{
        0x03, 0x04, 0x05, 0x13, 0x14, 0x15, 0x23, 0x24, 0x25, 0x06, 0x07, 0x08, 0x16, 0x17, 0x18, 0x26, //
        0x27, 0x28, 0x10, 0x11, 0x12, 0x20, 0x21, 0x22, 0x30, 0x31, 0x33, 0x17, 0x17, 0x17, 0x18, 0x18, //
        0x18, 0x1C, 0x1C, 0x1C, 0x17, 0x17, 0x17, 0x18, 0x18, 0x18, 0x1D, 0x1D, 0x1D, 0x00, 0x01, 0x02, //
        0x03, 0x04, 0x05, 0x06, 0x07, 0x08, 0x00, 0x01, 0x02, 0x03, 0x5E, 0x05, 0x06, 0x07, 0x08, 0x00, //
        0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08, 0x00, 0x01, 0x02, 0x03, 0x2E, 0x05, 0x06, 0x07, //
        0x08, 0x00, 0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08, 0x00, 0x01, 0x02, 0x03, 0x46, 0x05, //
        0x06, 0x07, 0x08, 0x00, 0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08, 0x00, 0x01, 0x02, 0x03, //
        0x2D, 0x05, 0x06, 0x07, 0x08, 0x00, 0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08, 0x00, 0x01, //
        0x02, 0x03, 0x53, 0x05, 0x06, 0x07, 0x08, 0x00, 0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08, //
        0x00, 0x01, 0x02, 0x03, 0x49, 0x05, 0x06, 0x07, 0x08, 0x00, 0x01, 0x02, 0x03, 0x04, 0x05, 0x06, //
        0x07, 0x08, 0x00, 0x01, 0x02, 0x03, 0x55, 0x05, 0x06, 0x07, 0x08,
    };
    return table;
}

CVarnholdProject::CVarnholdProject() : SmartTools(DefaultSmartTools())
{
    TextViewInDTE.reserve(TEXTVIEW_COUNT);
    for (std::size_t i = 0; i < TEXTVIEW_COUNT; ++i)
        TextViewInDTE.push_back(DefaultTextViewInDTE(i));
}

CVarnholdProject::~CVarnholdProject()
{
    DeleteMapImageLists();
}

void CVarnholdProject::DeleteMapImageLists()
{
    // Destroying the owned pointers frees the image lists, so a raw pointer to one of them dangles
    // afterwards.
    MapTileImageLists.clear();
}

bool CVarnholdProject::ClearROM()
{
    // Both checks come before the buffer is touched, which is what keeps the old image when this
    // throws.
    if (ROMSize == 0)
        throw std::runtime_error("ROMSize shouldn't be 0");
    // -1 marks a missing ROM_SIZE; resizing to it would ask for an impossible buffer.
    if (ROMSize < 0 || ROMSize > MAX_ROM_SIZE)
        throw std::runtime_error("ROMSize " + std::to_string(ROMSize) + " is not a usable ROM size");
    // Emptying first makes resize write a zero to each byte; resize alone would keep the old
    // contents.
    ROM.clear();
    ROM.resize(static_cast<std::size_t>(ROMSize), 0);
    return true;
}

std::string CVarnholdProject::GetContentFolder() const
{
    if (ProjectTypeId == ProjectType::Rom)
        return ProjectFolder;
    if (ProjectTypeId == ProjectType::Asm)
        return Paths::Combine({ProjectFolder, "asm"});
    // Reached for NoType and Unset. The type text as written goes into the message, since both
    // kinds come from texts that name no known type.
    const std::string message =
        "unsupported project type '" + ProjectTypeName + "' doesn't have a defined content folder";
    TV_ERROR("CVarnholdProject::GetContentFolder", message);
    throw std::runtime_error(message);
}

bool CVarnholdProject::ShouldWarnAsmMismatch() const
{
    // The text must reach whoever catches it, so it travels as a runtime_error (a std::exception).
    if (ApplicationSettings == nullptr)
        throw std::runtime_error("Project can't check Asm Warning without access to App settings.");
    // The application-wide setting turns the warning on, and the project's own flag can only
    // silence it.
    return ApplicationSettings->WarnAssemblyDllCompatibility && !SuppressWarnOnAssemblyMismatch;
}

pair_result<std::string> CVarnholdProject::MakeFailure(const std::string& message)
{
    return pair_result<std::string>(false, message);
}

void CVarnholdProject::CheckRomRange(std::int64_t offset, std::int64_t count) const
{
    const auto size = static_cast<std::int64_t>(ROM.size());
    // Written as a subtraction because offset + count could overflow. In a 16-byte image, offset
    // 14 with count 2 passes (2 <= 2), offset 15 with count 2 fails (2 > 1), and offset 16 with
    // count 0 is a valid empty range.
    if (offset >= 0 && count >= 0 && offset <= size && count <= size - offset)
        return;
    std::string message;
    if (count == 1)
        message =
            "ROM offset " + HexText(offset) + " lies outside the ROM image of " + std::to_string(size) + " bytes.";
    else
        message = "ROM range of " + std::to_string(count) + " bytes at offset " + HexText(offset) +
                  " lies outside the ROM image of " + std::to_string(size) + " bytes.";
    // Replaces the text built above, where a negative offset would show as a huge hexadecimal
    // number.
    if (offset < 0)
        message = "ROM offset " + std::to_string(offset) + " is negative; the ROM image holds " + std::to_string(size) +
                  " bytes.";
    ErrorLines::Throw<std::out_of_range>("CVarnholdProject::CheckRomRange", message);
}

std::uint8_t CVarnholdProject::GetRomByte(std::int64_t index) const
{
    CheckRomRange(index, 1);
    return ROM[static_cast<std::size_t>(index)];
}

void CVarnholdProject::SetRomByte(std::int64_t index, std::uint8_t value)
{
    CheckRomRange(index, 1);
    ROM[static_cast<std::size_t>(index)] = value;
}

std::uint16_t CVarnholdProject::GetRomWord(std::int64_t index) const
{
    CheckRomRange(index, 2);
    const auto at = static_cast<std::size_t>(index);
    // The low byte comes first: 0x34 followed by 0x12 reads as 0x1234.
    return static_cast<std::uint16_t>(ROM[at] | (ROM[at + 1] << 8));
}

void CVarnholdProject::SetRomWord(std::int64_t index, std::uint16_t value)
{
    // Both bytes are checked before either is written, so a word starting at the last byte changes
    // nothing.
    CheckRomRange(index, 2);
    const auto at = static_cast<std::size_t>(index);
    ROM[at] = static_cast<unsigned char>(value & 0xFF);
    ROM[at + 1] = static_cast<unsigned char>(value >> 8);
}

std::span<const unsigned char> CVarnholdProject::GetRomBytes(std::int64_t offset, std::int64_t count) const
{
    CheckRomRange(offset, count);
    // The span points into ROM and is valid only until the buffer is resized or reassigned, as
    // ClearROM and LoadRomSize do.
    return std::span<const unsigned char>(ROM).subspan(static_cast<std::size_t>(offset),
                                                       static_cast<std::size_t>(count));
}

std::span<unsigned char> CVarnholdProject::GetRomBytes(std::int64_t offset, std::int64_t count)
{
    // Writes through this span change the image directly; the range is checked here once, not at
    // each write.
    CheckRomRange(offset, count);
    return std::span<unsigned char>(ROM).subspan(static_cast<std::size_t>(offset), static_cast<std::size_t>(count));
}

pair_result<std::string> CVarnholdProject::LoadRomSize()
{
    // The default stands in for a missing key and leads to the same -1, and the same message, as
    // text that cannot be parsed.
    const std::string text = Ini::ReadString(ValuesPath, "ROM_SIZE", "value", "-0x1");
    std::int64_t size = -1;
    try {
        size = Types::hex_to_int(text);
    } catch (const std::exception&) {
        size = -1;
    }
    if (size == -1) {
        ROMSize = -1;
        return MakeFailure("Could not read ROM_SIZE value, can't initialize ROM buffer.");
    }
    if (size == 0) {
        // Zero is stored as 0 rather than -1, so a later ClearROM reports it with its own message.
        ROMSize = 0;
        return MakeFailure("ROM_SIZE cannot be zero.");
    }
    if (size < 0 || size > MAX_ROM_SIZE) {
        ROMSize = -1;
        return MakeFailure("ROM_SIZE " + text + " is not a usable ROM size: it must lie between 1 and " +
                           std::to_string(MAX_ROM_SIZE) + " bytes, can't initialize ROM buffer.");
    }
    ROMSize = size;
    // Unlike the failure paths, which leave the old image in place, this discards the previous
    // contents and zeroes the whole buffer.
    ROM.assign(static_cast<std::size_t>(size), 0);
    return pair_result<std::string>(true, "");
}
