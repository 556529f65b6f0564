/*
 * Runs the flattening script over the generated expect.json, reads the tab-separated rows it
 * prints and sorts them by their leading letter into one Expected object. Expect() does this on
 * first use and keeps the object for the rest of the process, so the script's cost is paid once.
 * Predicted() builds on it by laying the expected bytes over a ROM image passed in by value.
 */
#include "talk_edits.h"

#include "platform/os/ProcessRunner.h"
#include "tests/editors/text_items/text_fixture.h"

#include <fstream>
#include <memory>
#include <sstream>
#include <stdexcept>

namespace TalkEdits {

namespace {

std::vector<std::string> Fields(const std::string& line)
{
    std::vector<std::string> f;
    std::istringstream in(line);
    for (std::string x; std::getline(in, x, '\t');)
        f.push_back(x);
    return f;
}

// Reads two digits per byte, so "A921" gives 0xA9, 0x21. An odd last digit is dropped, and a pair
// that doesn't start with a hex digit makes stoi throw.
std::vector<std::uint8_t> Unhex(const std::string& hex)
{
    std::vector<std::uint8_t> out;
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2)
        out.push_back(static_cast<std::uint8_t>(std::stoi(hex.substr(i, 2), nullptr, 16)));
    return out;
}

std::string Flatten()
{
    const std::string out = TextFixture::Generated() + "/talk_edits.tsv";
    Os::ProcessRequest request;
    request.program = TOLVANE_PYTHON;
    request.args = {TOLVANE_SOURCE_DIR "/tests/editors/sprite_dialogue/expect_talk_edits.py",
                    TextFixture::Generated() + "/expect.json"};
    request.working_folder = TextFixture::Generated();
    request.stdout_path = out;
    request.timeout_ms = 60000;
    const Os::ProcessResult result = Os::RunProcess(request);
    if (!result.started || result.timed_out || result.exit_code != 0)
        throw std::runtime_error("expect_talk_edits.py failed");
    return out;
}

} // namespace

std::vector<std::string> Expected::RoutineNames() const
{
    std::vector<std::string> names;
    for (const auto& [name, sprite] : firstSprite)
        names.push_back(name);
    return names;
}

// The pointers lead into this object's edits, so they hold only while that vector lives unchanged.
std::vector<const Edit*> Expected::EditsOf(const std::string& routine) const
{
    std::vector<const Edit*> out;
    for (const Edit& e : edits)
        if (e.routine == routine)
            out.push_back(&e);
    return out;
}

const Expected& Expect()
{
    static std::unique_ptr<Expected> e;
    if (e)
        return *e;
    e = std::make_unique<Expected>();
    std::ifstream in(Flatten());
    for (std::string line; std::getline(in, line);) {
        const auto f = Fields(line);
        if (f.empty())
            continue;
        if (f[0] == "F") {
            e->firstSprite[f[1]] = std::stoi(f[2]);
            e->address[f[1]] = std::stoi(f[3]);
        } else if (f[0] == "P") {
            e->operands[f[1]][f[2]] = {std::stoi(f[3]), std::stoi(f[4]), std::stoi(f[5])};
        } else if (f[0] == "X") {
            // The typed text comes last and may be empty. Fields() yields nothing after a trailing
            // tab, so such a row has seven fields instead of eight.
            e->edits.push_back(
                {f[1], std::stoi(f[2]), std::stoi(f[3]), f[4], f[5], std::stoi(f[6]), f.size() > 7 ? f[7] : ""});
        } else if (f[0] == "M") {
            e->change = {std::stoi(f[1]), f[2], f[3], std::stoi(f[4])};
        } else if (f[0] == "B") {
            e->bytes[std::stoi(f[1])] = Unhex(f[2]);
        } else if (f[0] == "T") {
            e->texts[f[1]][f[2]] = f.size() > 3 ? f[3] : "";
        }
    }
    // Without edits, a test that loops over them would pass without checking a thing.
    if (e->edits.empty())
        throw std::runtime_error("no sprite dialogue edits in the generator's expectations");
    return *e;
}

std::vector<std::uint8_t> Predicted(std::vector<std::uint8_t> rom)
{
    // Offsets count from the start of the image; at() throws if a byte would land past its end.
    for (const auto& [offset, bytes] : Expect().bytes)
        for (std::size_t i = 0; i < bytes.size(); ++i)
            rom.at(static_cast<std::size_t>(offset) + i) = bytes[i];
    return rom;
}

} // namespace TalkEdits
