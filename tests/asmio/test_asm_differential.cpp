// The library against the real ca65/ld65 over generated annotated sources: every place the
// library reads holds the bytes the assembler builds there, and random bytes written back build
// into exactly those bytes and read back the same. The sources use every form of place and value
// the library reads (opval, cond, marker tables, label tables, label values; decimal, $hex in
// either letter case, %binary, symbols the place lists and symbols it does not, names that begin
// with '_'; comments, blank lines, ignored rows, local labels and code among the rows; places
// whose name begins another place's name, in either order; condition and repeat blocks between
// the places), from a fixed seed.
#include "asm_test_support.h"

#include "asmio/data_functions.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

using namespace asmtest;

namespace {

// The splitmix64 generator: the state steps by a fixed odd constant and each output is a mix of
// the new state, so a seed of 0 works as well as another. The same seed gives the same numbers,
// which lets a failing source be made again from the seed in its trace.
class Rng {
public:
    explicit Rng(std::uint64_t seed) : state_(seed) {}
    std::uint64_t next()
    {
        std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    // The remainder puts the result between 0 and n - 1; n must not be 0.
    std::uint32_t below(std::uint64_t n) { return static_cast<std::uint32_t>(next() % n); }
    bool chance(unsigned percent) { return below(100) < percent; }
    // Answers a reference into the list, so the list must not be empty and must live as long as
    // the result is used.
    template <class T>
    const T& pick(const std::vector<T>& items)
    {
        return items[below(items.size())];
    }

private:
    std::uint64_t state_;
};

// The largest value of a width of 1 to 4 bytes: width 2 gives (1 << 16) - 1 = 65535. The shift is
// done in 64 bits because width 4 shifts by 32, which a 32-bit type does not allow.
std::uint32_t max_of(int width)
{
    return static_cast<std::uint32_t>((std::uint64_t(1) << (8 * width)) - 1);
}

// One value of a place: where the assembler puts it, its width, and what the source says.
struct Slot {
    // Offset in the built binary, which counts from 0 although the code is linked at $8000. For a
    // cond it is the offset of the branch's opcode.
    std::size_t rom = 0;
    int width = 1;
    // For a cond this is 1 when the source holds the true branch and 0 when it holds the false
    // one, not the byte in the binary.
    std::uint32_t value = 0;
    bool symbolic = false; // written as a symbol: a write keeps its value or takes the listed symbol's
    std::string listed;    // the mapping's symbol for this value ("" for none)
};

// The slots lie in the image from the place's offset on, without gaps and in source order; the
// test finds a slot by adding up the widths before it.
struct Place {
    asm_sourcetype type = asm_sourcetype::none;
    std::string name;
    std::size_t image = 0; // the place's offset in the image
    std::vector<Slot> slots;
    std::uint8_t true_opcode = 0, false_opcode = 0; // cond places
};

struct Branch {
    const char* mnemonic;
    std::uint8_t opcode;
};

// The constructor writes the source and the expected answer side by side. A line that emits bytes
// must move pc_ by as many, and a value that counts must add a slot. A new form that forgets
// either puts the expected offsets out of step with the binary from there on.
class SourceGenerator {
public:
    explicit SourceGenerator(std::uint64_t seed) : rng_(seed)
    {
        // The three groups have ranges that do not overlap: 0 to 255, 256 to 65535 and 65536 to
        // 0xFFFFFF. A symbol of the second group thus needs two bytes and must not be offered to a
        // one-byte value.
        for (int i = 0; i < 4; ++i)
            define("syB" + std::to_string(i), rng_.below(256), 1);
        for (int i = 0; i < 3; ++i)
            define("syW" + std::to_string(i), 256 + rng_.below(65536 - 256), 2);
        for (int i = 0; i < 2; ++i)
            define("syF" + std::to_string(i), 65536 + rng_.below(0x1000000 - 65536), 3);
        define("_us0", rng_.below(256), 1);
        line(".SEGMENT \"CODE\"");
        line("Start:");
        // Gives 6 to 14 places.
        const unsigned count = 6 + rng_.below(9);
        for (unsigned i = 0; i < count; ++i) {
            switch (rng_.below(5)) {
            case 0: opval(); break;
            case 1: cond(); break;
            case 2: table(); break;
            case 3: label(); break;
            default: labelval(); break;
            }
            if (rng_.chance(40))
                filler();
        }
    }

    std::string source() const
    {
        std::string text;
        for (const auto& l : lines_)
            text += l + "\n";
        return text;
    }
    const std::vector<Place>& places() const { return places_; }
    // The sixteen bytes past the last slot belong to no place.
    std::size_t image_size() const { return image_end_ + 16; }
    // The test goes on drawing from this generator, so the values it writes follow from the seed
    // too.
    Rng& rng() { return rng_; }
    const std::map<std::string, int>& symbols() const { return symbols_; }

    // Gives, for example, map<10>{_us0=7, syB0=12, ...}: the map sorts by character code, which
    // puts '_' before the small letters.
    std::string varmap_text() const
    {
        std::string text = "map<" + std::to_string(symbols_.size()) + ">{";
        bool first = true;
        for (const auto& [name, value] : symbols_) {
            text += (first ? "" : ", ") + name + "=" + std::to_string(value);
            first = false;
        }
        return text + "}";
    }

    // A table at image offset 12 whose second value alone has a symbol becomes "3 tb_000
    // vec<1>[12] vec<2>[, syB1]". The empty first entry keeps syB1 at the second value, since an
    // entry belongs to a value by its position.
    std::string payload() const
    {
        std::string text = "vec<" + std::to_string(places_.size()) + ">[";
        for (std::size_t i = 0; i < places_.size(); ++i) {
            const Place& p = places_[i];
            std::vector<std::string> symbols;
            for (const Slot& s : p.slots)
                symbols.push_back(s.listed);
            // Drops the empty entries at the end only; one dropped from the middle would shift the
            // later symbols to the wrong values. A place without symbols ends up with vec<0>[].
            while (!symbols.empty() && symbols.back().empty())
                symbols.pop_back();
            std::string list;
            for (std::size_t j = 0; j < symbols.size(); ++j)
                list += (j ? ", " : "") + symbols[j];
            text += (i ? ", " : "") + std::to_string(static_cast<int>(p.type)) + " " + p.name + " vec<1>[" +
                    std::to_string(p.image) + "] vec<" + std::to_string(symbols.size()) + ">[" + list + "]";
        }
        return text + "]";
    }

private:
    // Keeps the value for the mapping text, files the name under its width for symbols_for, and
    // writes the assignment, which emits no bytes and so leaves pc_ alone.
    void define(const std::string& name, std::uint32_t value, int width)
    {
        symbols_[name] = static_cast<int>(value);
        by_width_[width].push_back(name);
        lines_.push_back(name + " = " + std::to_string(value));
    }
    void line(std::string text) { lines_.push_back(std::move(text)); }
    std::string next_name(const char* prefix)
    {
        // One counter serves all prefixes and is padded to three digits: 7 gives "007", 1234 stays
        // as it is. The min keeps the unsigned subtraction from wrapping once there are more than
        // three digits.
        const std::string number = std::to_string(serial_++);
        return prefix + std::string(3 - std::min<std::size_t>(number.size(), 3), '0') + number;
    }
    // Now and then two places of a kind whose names are one the start of the other, the shorter
    // or the longer first.
    std::string place_name(const char* prefix)
    {
        // The twin waits under its prefix until the next place of that kind takes it. With tb_004
        // handed out first, the next table is named tb_004B. A twin still waiting when the source
        // ends is not used.
        std::string& twin = twins_[prefix];
        if (!twin.empty())
            return std::exchange(twin, std::string());
        const std::string name = next_name(prefix);
        if (!rng_.chance(20))
            return name;
        const bool shorter_first = rng_.chance(50);
        twin = shorter_first ? name + "B" : name;
        return shorter_first ? name : name + "B";
    }
    std::string tagged(std::string code, const std::string& tag)
    {
        // Pads the code to 20 columns, or by one blank when it is longer, so that the comment
        // never touches the operand.
        code.resize(std::max<std::size_t>(code.size() + 1, 20), ' ');
        return code + "; " + (rng_.chance(30) ? "place " : "") + "|:" + tag;
    }
    // The place starts where the image ends now, so it must be begun before its first slot is
    // added. The reference points into a vector and holds only until the next place is begun.
    Place& begin(asm_sourcetype type, const std::string& name)
    {
        places_.push_back({type, name, image_end_, {}, 0, 0});
        return places_.back();
    }
    void add_slot(Place& p, Slot slot)
    {
        // Only the place begun last may get slots; the offset is not stored per slot, so adding to
        // an earlier place would break the run of its slots.
        image_end_ += static_cast<std::size_t>(slot.width);
        p.slots.push_back(std::move(slot));
    }

    // Symbols whose value fits the width.
    std::vector<std::string> symbols_for(int width) const
    {
        std::vector<std::string> all;
        // Narrower symbols fit as well: a .WORD may name a one-byte symbol, and its high byte is
        // then 0.
        for (int w = 1; w <= width; ++w) {
            auto it = by_width_.find(w);
            if (it != by_width_.end())
                all.insert(all.end(), it->second.begin(), it->second.end());
        }
        return all;
    }

    std::string number_text(std::uint32_t v, int width)
    {
        static const char digits[] = "0123456789ABCDEF";
        switch (rng_.below(4)) {
        case 0:
        case 1: {
            std::string hex;
            // The test for an empty text makes the loop run at least once, so 0 is written as "0"
            // and not as nothing.
            for (std::uint32_t x = v; x != 0 || hex.empty(); x >>= 4)
                hex.insert(hex.begin(), digits[x & 15]);
            // Half of the numbers are filled up to the full width: 10 in a word becomes $000A
            // instead of $A. The min covers a text that is already full.
            if (rng_.chance(50))
                hex.insert(
                    0, std::string(static_cast<std::size_t>(2 * width) - std::min<std::size_t>(hex.size(), 2 * width),
                                   '0'));
            if (rng_.chance(40))
                for (char& c : hex)
                    c = static_cast<char>(c >= 'A' ? c - 'A' + 'a' : c);
            return "$" + hex;
        }
        case 2: {
            std::string bin;
            for (std::uint32_t x = v; x != 0 || bin.empty(); x >>= 1)
                bin.insert(bin.begin(), static_cast<char>('0' + (x & 1)));
            if (rng_.chance(60))
                bin.insert(
                    0, std::string(static_cast<std::size_t>(8 * width) - std::min<std::size_t>(bin.size(), 8 * width),
                                   '0'));
            return "%" + bin;
        }
        // One decimal in ten gets a leading zero, which must not change its meaning: 012 is still
        // twelve.
        default: return (rng_.chance(10) ? "0" : "") + std::to_string(v);
        }
    }

    std::uint32_t random_value(int width)
    {
        // The two ends of the range get a sixth of the draws each, since plain random values of
        // two or three bytes would hardly hit them.
        switch (rng_.below(6)) {
        case 0: return 0;
        case 1: return max_of(width);
        default: return static_cast<std::uint32_t>(rng_.next() & max_of(width));
        }
    }

    // A value of a row or operand: its text, and the slot it makes (at `rom`). A symbol may be
    // the one the place lists for it, another one, or one the place does not list.
    std::string value(Slot& slot, int width, std::size_t rom, bool counted)
    {
        slot.rom = rom;
        slot.width = width;
        // The listed symbol is drawn from the fitting ones as well, so the test can later write
        // its value into the slot without cutting it.
        const auto fitting = symbols_for(width);
        if (rng_.chance(25)) {
            const std::string& name = rng_.pick(fitting);
            slot.value = static_cast<std::uint32_t>(symbols_.at(name));
            slot.symbolic = true;
            // A value that does not count for the place gets no listed symbol, because the payload
            // has no entry for it.
            if (counted && rng_.chance(70))
                slot.listed = rng_.chance(60) ? name : rng_.pick(fitting);
            return name;
        }
        slot.value = random_value(width);
        // A plain number may have a listed symbol too; writing that symbol's value there is one of
        // the cases the test plays through.
        if (counted && rng_.chance(20))
            slot.listed = rng_.pick(fitting);
        return number_text(slot.value, width);
    }

    void opval()
    {
        static const std::vector<std::string> mnemonics = {"LDA", "LDX", "LDY", "CMP", "CPX", "CPY",
                                                           "ADC", "SBC", "AND", "ORA", "EOR"};
        const std::string name = place_name("op_");
        Place& p = begin(asm_sourcetype::opval, name);
        Slot slot;
        // The operand is the second byte of the instruction, after the opcode, hence pc_ + 1.
        const std::string operand = value(slot, 1, pc_ + 1, true);
        std::string head = rng_.chance(20) ? "@o" + name.substr(3) + ": " : "    ";
        line(tagged(head + rng_.pick(mnemonics) + (rng_.chance(20) ? "\t#" : " #") + operand, "opval " + name));
        add_slot(p, slot);
        pc_ += 2;
    }

    void cond()
    {
        // Opposite branches; the first of a pair serves as the true one. Both take two bytes with
        // the same operand, so changing the condition changes the opcode byte alone.
        static const std::vector<std::pair<Branch, Branch>> pairs = {
            {{"BEQ", 0xF0}, {"BNE", 0xD0}}, {{"BCC", 0x90}, {"BCS", 0xB0}}, {{"BMI", 0x30}, {"BPL", 0x10}}};
        const std::string name = place_name("cf_");
        const auto& [t, f] = rng_.pick(pairs);
        Place& p = begin(asm_sourcetype::cond, name);
        p.true_opcode = t.opcode;
        p.false_opcode = f.opcode;
        const bool value = rng_.chance(50);
        // The number keeps the target apart from other local labels: cf_005 with serial 6 jumps to
        // @c0056.
        const std::string target = "@c" + name.substr(3) + std::to_string(serial_++);
        line(tagged("    " + std::string(value ? t.mnemonic : f.mnemonic) + " " + target,
                    "cond " + name + " ?\"" + t.mnemonic + "\":\"" + f.mnemonic + "\""));
        line("    NOP");
        line(target + ":");
        // The slot must be added before pc_ moves on, because it points at the opcode itself.
        add_slot(p, {pc_, 1, value ? 1u : 0u, false, ""});
        // Two bytes for the branch and one for the NOP it jumps over.
        pc_ += 3;
    }

    // One data row; all its values count for the place, only the first, or none.
    enum class counting { all, first, none };
    std::string row(Place* p, counting count)
    {
        // .BYTE stands here twice, so half of the rows hold single bytes.
        static const std::vector<std::pair<std::string, int>> directives = {
            {".BYTE", 1}, {".BYTE", 1}, {".WORD", 2}, {".FARADDR", 3}};
        const auto& [directive, width] = rng_.pick(directives);
        const unsigned n = 1 + rng_.below(4);
        std::string text = directive + (rng_.chance(15) ? "\t" : " ");
        for (unsigned i = 0; i < n; ++i) {
            const bool counted = count == counting::all || (count == counting::first && i == 0);
            Slot slot;
            if (i)
                text += rng_.pick(std::vector<std::string>{", ", ",", " , ", ",\t"});
            text += value(slot, width, pc_, counted);
            // A value that does not count still takes its bytes in the binary; it just gets no
            // room in the image.
            pc_ += static_cast<std::size_t>(width);
            if (counted && p)
                add_slot(*p, slot);
        }
        return text;
    }

    // The lines among a region's rows that count for nothing.
    void extras()
    {
        // Half of the draws add nothing. The ignored row and the NOP move pc_ but add no slot, so
        // the values after them are adjacent in the image though not in the binary.
        switch (rng_.below(8)) {
        case 0: line("    ; a comment among the rows"); break;
        case 1: line(""); break;
        case 2:
            line("    .BYTE $FF ; |:ignore");
            pc_ += 1;
            break;
        case 3:
            line("    NOP");
            pc_ += 1;
            break;
        default: break;
        }
    }

    void rows(Place& p, unsigned count)
    {
        for (unsigned i = 0; i < count; ++i) {
            extras();
            const std::string head = rng_.chance(15) ? "@r" + std::to_string(serial_++) + ": " : "    ";
            const std::string text = head + row(&p, counting::all);
            line(rng_.chance(30) ? text + " ; row " + std::to_string(i) : text);
        }
        extras();
    }

    // A region ends at its end marker or at the next ordinary label. The label made here belongs
    // to no place and emits nothing.
    void close_region()
    {
        if (rng_.chance(70))
            line("; |:endtable");
        else
            line(next_name("gp_") + ":");
    }

    void table()
    {
        const std::string name = place_name("tb_");
        Place& p = begin(asm_sourcetype::table, name);
        // In this form the marked row holds values of the table itself, so the table has two to
        // four rows instead of one to three.
        if (rng_.chance(25)) // the marker on the first row
            line(tagged("    " + row(&p, counting::all), "table " + name));
        else
            line("; |:table " + name);
        rows(p, 1 + rng_.below(3));
        close_region();
    }

    void label()
    {
        const std::string name = place_name("lb_");
        Place& p = begin(asm_sourcetype::label, name);
        if (rng_.chance(30))
            line(name + ": " + row(&p, counting::all));
        else
            line(name + ":");
        // One row is added when the label line held no data, so that a place is never left without
        // a slot.
        rows(p, rng_.below(3) + (p.slots.empty() ? 1 : 0));
        close_region();
    }

    // For "lv_001: .WORD 5, 6" the place gets one slot of two bytes holding 5, and the 6 only
    // moves pc_. No end marker is needed, as the place stops after its first value.
    void labelval()
    {
        const std::string name = place_name("lv_");
        Place& p = begin(asm_sourcetype::labelval, name);
        if (rng_.chance(40)) {
            line(name + ": " + row(&p, counting::first));
            return;
        }
        line(name + ":");
        if (rng_.chance(50))
            line("    ; the value follows");
        line("    " + row(&p, counting::first));
    }

    // Code between the places, blocks of conditions and repeats among it.
    void filler()
    {
        switch (rng_.below(4)) {
        case 0:
            line("    STA $0200");
            pc_ += 3;
            break;
        case 1:
            // The assembler takes the first branch, so the block emits the NOP alone and pc_ moves
            // by 1, not by 3. The directives mix their letter cases on purpose of variety.
            line(".if 1");
            line("    NOP");
            line(".ELSE");
            line("    .BYTE 1, 2");
            line("    .endif");
            pc_ += 1;
            break;
        case 2:
            // The row stands once in the source but is emitted twice, hence 2 bytes.
            line(".REPEAT 2");
            line("    .BYTE 7");
            line(".ENDREP");
            pc_ += 2;
            break;
        default:
            line("    RTS");
            pc_ += 1;
            break;
        }
    }

    Rng rng_;
    std::vector<std::string> lines_;
    std::vector<Place> places_;
    std::map<std::string, int> symbols_;
    std::map<int, std::vector<std::string>> by_width_;
    // By prefix, the name the next place of that kind must take; empty when none waits.
    std::map<std::string, std::string> twins_;
    // Offset of the next byte the assembler will emit, kept by hand.
    std::size_t pc_ = 0;
    // Offset of the next free byte in the image; it grows with counted values only.
    std::size_t image_end_ = 0;
    unsigned serial_ = 0;
};

const char* const link_config = "MEMORY { ROM: start=$8000, size=$8000, file=%O; }\n"
                                "SEGMENTS { CODE: load=ROM, type=ro; }\n";

// An empty result means that a tool failed. The linker does not run after a failed assembly, so an
// object file left by an earlier build in the folder is not linked by mistake.
std::vector<std::uint8_t> build(const ScratchFolder& dir)
{
    if (run_tool({"ca65", "gen.asm", "-o", "gen.o"}, dir.path()) != 0 ||
        run_tool({"ld65", "-C", "gen.cfg", "-o", "gen.bin", "gen.o"}, dir.path()) != 0)
        return {};
    const std::string bin = read_file(dir / "gen.bin");
    return std::vector<std::uint8_t>(bin.begin(), bin.end());
}

// Low byte first, as the 6502 stores it: 0x1234 in two bytes becomes 34 12. A position past the
// end throws.
void put(std::vector<std::uint8_t>& bytes, std::size_t at, std::uint32_t value, int width)
{
    for (int i = 0; i < width; ++i)
        bytes.at(at + static_cast<std::size_t>(i)) = static_cast<std::uint8_t>(value >> (8 * i));
}

} // namespace

TEST(AsmDifferential, GeneratedSourcesAgreeWithTheAssembler)
{
    std::size_t places = 0, values = 0;
    for (std::uint64_t seed = 0; seed < 40; ++seed) {
        SourceGenerator g(0x7D0E5EED00ull + seed);
        const std::string source = g.source();
        SCOPED_TRACE("seed " + std::to_string(seed) + ", source:\n" + source);
        ScratchFolder dir;
        const std::string asm_path = dir.file("gen.asm");
        write_file(asm_path, source);
        write_file(dir / "gen.cfg", link_config);
        const auto built = build(dir);
        // Without a first build there is nothing to compare with, so the test stops here.
        ASSERT_FALSE(built.empty()) << read_file(dir / "tool.log");

        // Read: each place holds what the assembler built (a cond's value selects its branch).
        std::vector<std::uint8_t> image(g.image_size(), 0xA5);
        testing::internal::CaptureStdout();
        // The buffer was filled with 0xA5 so that a byte the reader leaves out shows: for a cond,
        // which must be 0 or 1, it fails at once.
        quarn_functions::data::read_assembly_data(asm_path, g.varmap_text(), g.payload(), image.data(), image.size());
        testing::internal::GetCapturedStdout();
        for (const Place& p : g.places()) {
            std::size_t at = p.image;
            for (const Slot& s : p.slots) {
                if (p.type == asm_sourcetype::cond) {
                    EXPECT_EQ(image[at], s.value) << p.name;
                    EXPECT_EQ(built.at(s.rom), image[at] == 1 ? p.true_opcode : p.false_opcode) << p.name;
                } else {
                    for (int i = 0; i < s.width; ++i)
                        EXPECT_EQ(image[at + static_cast<std::size_t>(i)],
                                  built.at(s.rom + static_cast<std::size_t>(i)))
                            << p.name << " byte " << i;
                }
                at += static_cast<std::size_t>(s.width);
                ++values;
            }
            ++places;
        }

        // Write random values; the rebuilt binary differs from the first build only there.
        std::vector<std::uint8_t> edited = image;
        std::vector<std::uint8_t> expected = built;
        Rng& rng = g.rng();
        for (const Place& p : g.places()) {
            std::size_t at = p.image;
            for (const Slot& s : p.slots) {
                if (p.type == asm_sourcetype::cond) {
                    const std::uint8_t v = rng.chance(50) ? 1 : 0;
                    edited[at] = v;
                    expected[s.rom] = v ? p.true_opcode : p.false_opcode;
                } else {
                    std::uint32_t v = static_cast<std::uint32_t>(rng.next() & max_of(s.width));
                    // A symbolic value has two allowed outcomes, the listed symbol's value or its
                    // own; a plain number may become anything that fits its width.
                    const bool take_listed = !s.listed.empty() && rng.chance(s.symbolic ? 50 : 30);
                    if (take_listed)
                        v = static_cast<std::uint32_t>(g.symbols().at(s.listed)); // written back as the symbol
                    else if (s.symbolic)
                        v = s.value; // a symbol no listed one replaces stays
                    put(edited, at, v, s.width);
                    put(expected, s.rom, v, s.width);
                }
                at += static_cast<std::size_t>(s.width);
            }
        }
        testing::internal::CaptureStdout();
        quarn_functions::data::write_assembly_data(asm_path, g.varmap_text(), g.payload(), edited.data(),
                                                   edited.size());
        testing::internal::GetCapturedStdout();
        const auto rebuilt = build(dir);
        ASSERT_FALSE(rebuilt.empty()) << read_file(dir / "tool.log") << read_file(asm_path);
        // The whole binary is compared, so a write that disturbs code, ignored rows or values that
        // do not count fails as well.
        EXPECT_EQ(rebuilt, expected) << read_file(asm_path);

        // A fresh buffer, so that nothing from the first read can stand in for a value the second
        // one misses.
        std::vector<std::uint8_t> again(g.image_size(), 0xA5);
        testing::internal::CaptureStdout();
        quarn_functions::data::read_assembly_data(asm_path, g.varmap_text(), g.payload(), again.data(), again.size());
        testing::internal::GetCapturedStdout();
        EXPECT_EQ(again, edited) << read_file(asm_path);
    }

    // Every generated place took part.
    EXPECT_GT(places, 300u);
    EXPECT_GT(values, places);
}
