// The generator's weapon, armor and attack records (expect_equipment.py over the manifest) read
// back from the fixture ROM with the editors' codecs: every field the dialogs show.
#include "editors/text_items/AttackCodec.h"
#include "editors/text_items/EquipmentCodec.h"
#include "platform/os/ProcessRunner.h"
#include "text_fixture.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

using namespace TextItems;

namespace {

// Offsets into the whole .nes file, fixed here instead of read from a values file, so they must be
// changed if the generator moves a table. Weapon 3 has its record at 0x30010 + 3 * 8 = 0x30028 and
// its price at 0x37C48 + 3 * 2 = 0x37C4E.
constexpr long long kWeapons = 0x30010, kWeaponBytes = 8, kWeaponPrices = 0x37C48, kWeaponPermissions = 0x3BF60;
constexpr long long kArmor = 0x30150, kArmorBytes = 4, kArmorPrices = 0x37C98, kArmorPermissions = 0x3BFB0;
constexpr long long kAttacks = 0x30400, kAttackBytes = 8;
constexpr int kSpellRows = 1 + 64 + 26;
constexpr int kGraphics = 28;

// Runs the script and splits its output at the tabs, leaving out empty lines. A failed run is
// reported but does not stop the test. The output has its own file name, apart from the one the
// dialog tests write.
std::vector<std::vector<std::string>> Lines()
{
    const std::string tsv = TextFixture::Generated() + "/equipment.tsv";
    Os::ProcessRequest request;
    request.program = TOLVANE_PYTHON;
    request.args = {TOLVANE_SOURCE_DIR "/tests/editors/text_items/expect_equipment.py",
                    TextFixture::Generated() + "/game.json"};
    request.stdout_path = tsv;
    request.timeout_ms = 60000;
    const Os::ProcessResult result = Os::RunProcess(request);
    EXPECT_TRUE(result.started && !result.timed_out && result.exit_code == 0);
    std::vector<std::vector<std::string>> lines;
    std::ifstream in(tsv);
    for (std::string line; std::getline(in, line);) {
        std::vector<std::string> f;
        std::istringstream fields(line);
        for (std::string x; std::getline(fields, x, '\t');)
            f.push_back(x);
        if (!f.empty())
            lines.push_back(f);
    }
    return lines;
}

int Word(const std::vector<std::uint8_t>& rom, long long at)
{
    // Low byte first: 0x34 followed by 0x12 gives 0x1234. The shift binds tighter than the |, and
    // at() throws past the end.
    return rom.at(at) | rom.at(at + 1) << 8;
}

TEST(EquipmentOracle, RecordsReadAsTheGeneratorWroteThem)
{
    const auto rom = TextFixture::ReadBytes(TextFixture::Generated() + "/game.nes");
    int weapons = 0, armor = 0, attacks = 0;
    // Rows with other tags, such as the edit cases, are skipped.
    for (const auto& f : Lines()) {
        auto n = [&f](std::size_t i) { return std::stoi(f.at(i)); };
        if (f[0] == "W") {
            SCOPED_TRACE("weapon " + f[1]);
            const long long r = kWeapons + n(1) * kWeaponBytes;
            EXPECT_EQ(rom[r], n(2));
            EXPECT_EQ(rom[r + 1], n(3));
            EXPECT_EQ(rom[r + 2], n(4));
            EXPECT_EQ(SpellRow(rom[r + 3], kSpellRows), n(5));
            EXPECT_EQ(rom[r + 4], n(6));
            EXPECT_EQ(rom[r + 5], n(7));
            EXPECT_EQ(GraphicRow(rom[r + 6], kGraphics), n(8));
            EXPECT_EQ(ColourColumn(rom[r + 7]), n(9));
            EXPECT_EQ(Word(rom, kWeaponPrices + 2 * n(1)), n(10));
            const int word = Word(rom, kWeaponPermissions + 2 * n(1));
            EXPECT_EQ(word, n(11));
            // Decoding the word into classes and encoding it again must restore every bit, or
            // saving an untouched weapon would change it.
            EXPECT_EQ(PermissionWord(static_cast<std::uint16_t>(word), EquipClasses(static_cast<std::uint16_t>(word))),
                      word);
            ++weapons;
        } else if (f[0] == "R") {
            SCOPED_TRACE("armor " + f[1]);
            const long long r = kArmor + n(1) * kArmorBytes;
            EXPECT_EQ(rom[r], n(2));
            EXPECT_EQ(rom[r + 1], n(3));
            EXPECT_EQ(rom[r + 2], n(4));
            EXPECT_EQ(SpellRow(rom[r + 3], kSpellRows), n(5));
            // The way back from row to byte. A row without a byte yields 0xEE, which fails unless
            // the ROM holds that very value.
            EXPECT_EQ(SpellByte(n(5)).value_or(0xEE), rom[r + 3]);
            EXPECT_EQ(Word(rom, kArmorPrices + 2 * n(1)), n(6));
            EXPECT_EQ(Word(rom, kArmorPermissions + 2 * n(1)), n(7));
            ++armor;
        } else if (f[0] == "T") {
            SCOPED_TRACE("attack " + f[1]);
            const long long r = kAttacks + n(1) * kAttackBytes;
            EXPECT_EQ(AccuracyText(rom[r]), f.at(2));
            // Compared raw, whether the type makes it damage or an ailment mask.
            EXPECT_EQ(rom[r + 1], n(3));
            EXPECT_EQ(rom[r + 2], n(4));
            EXPECT_EQ(rom[r + 3] == kTargetParty, n(5) == 1);
            EXPECT_EQ(rom[r + 4], n(6));
            ++attacks;
        }
    }
    // With no rows the loop would check nothing and pass; the counts rule that out.
    EXPECT_EQ(weapons, 40);
    EXPECT_EQ(armor, 40);
    EXPECT_EQ(attacks, 26);
}

} // namespace
