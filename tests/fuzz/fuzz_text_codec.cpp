// The text codec over any table file and any typed text: decoding any bytes and encoding any text
// end cleanly, and a text whose every character has an entry comes back from its bytes.
// Input: a table file ("HH=text" lines), the part separator, the text.
#include "fuzz_support.h"

#include "editors/text_items/TextCodec.h"
#include "project/VarnholdProject.h"

#include <fstream>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const auto parts = FuzzSupport::SplitInput(data, size, 2);
    const std::string& file = FuzzSupport::ScratchFile("codec.tbl");
    FuzzSupport::WriteFile(file, parts[0]);
    TextItems::TextTable table;
    std::ifstream in(file, std::ios::binary);
    CVarnholdProject::LoadTable(table, in);
    const std::string& text = parts[1];

    const std::vector<std::uint8_t> raw(text.begin(), text.end());
    const std::string box = TextItems::ToBoxText(TextItems::DecodeBytes(raw, table));

    const TextItems::Encoded encoded = TextItems::EncodeText(text, table);
    FUZZ_CHECK(!encoded.ok || (!encoded.bytes.empty() && encoded.bytes.back() == 0));
    FUZZ_CHECK(encoded.ok || encoded.position >= 1);
    // Without "{hex}", a backslash (the tables' spelling of line breaks) or a line break, the
    // encoded bytes spell the text entry by entry.
    if (encoded.ok && text.find_first_of("{\\\r\n") == std::string::npos) {
        const std::span<const std::uint8_t> bytes(encoded.bytes.data(), encoded.bytes.size() - 1);
        FUZZ_CHECK(TextItems::ToBoxText(TextItems::DecodeBytes(bytes, table)) == text);
    }
    TextItems::EncodeText(box, table);
    return 0;
}
