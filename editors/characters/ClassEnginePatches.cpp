/*
 * Reads and writes the class settings that sit inside game code: class tests, the class numbers
 * they compare with, the BB/MA classes and the MP range. For a ROM, LoadEngineRom and
 * SaveEngineRom work on the code bytes and need reference bytes from the values file to recognise
 * or restore a test. For assembly source, EngineLoadMappings names the places to read,
 * ReadEngineAsm decodes the image filled from them, and PrepareEngineAsmSave puts the choices into
 * the image and returns the places to write. The EngineLoad of a load must go to the save, since
 * it carries the ignored and refused groups and the values to compare with.
 */
#include "editors/characters/ClassEnginePatches.h"

#include "core/error_lines.h"
#include "core/ini_functions.h"

#include <cstdio>
#include <fstream>
#include <stdexcept>

namespace Characters {

namespace {

// The one-byte 6502 NOP. A class test takes two bytes, so two of these switch it off without
// moving the code after it.
constexpr std::uint8_t kNop = 0xEA;

// Indexed by group number, so the order must follow the group constants. The first four also pair
// up by g / 2: groups 0 and 1 belong to the Hold MP block, 2 and 3 to the Cap MP block.
const char* const kGroupNames[kEngineGroups] = {"The first Hold MP class",
                                                "The second Hold MP class",
                                                "The first Post-Hold Cap MP class",
                                                "The second Post-Hold Cap MP class",
                                                "The MP range",
                                                "The first BB/MA class",
                                                "The second BB/MA class"};

// Same order as kGroupNames. Each line ends in a newline because DisabledGroupsText simply joins
// them.
const char* const kDisabledLines[kEngineGroups] = {"Settings for the first Hold MP class are disabled.\n",
                                                   "Settings for the second Hold MP class are disabled.\n",
                                                   "Settings for the first Post-Hold Cap MP class are disabled.\n",
                                                   "Settings for the second Post-Hold Cap MP class are disabled.\n",
                                                   "MP range settings are disabled.\n",
                                                   "Settings for the first BB/MA class are disabled.\n",
                                                   "Settings for the second BB/MA class are disabled.\n"};

std::string Hex(long long n)
{
    char t[24];
    std::snprintf(t, sizeof t, "0x%llX", n);
    return t;
}

// Leaves by exception. The checks of a load or save call it before anything is stored, so a failed
// check there leaves the image as it was.
[[noreturn]] void Fail(const char* function, const std::string& message)
{
    ErrorLines::Throw<std::runtime_error>(std::string("Classes::") + function, "ERROR! " + message);
}

// One of the two code blocks: where it starts, how long the reference says it is, and its places.
struct Block {
    const char* what; // "HoldMP", "CapMP"
    int start = 0, length = 0;
};

// Checks a block against the image and a place (a test of two bytes, or a class byte) against the
// block; gives the place's index into the block.
int PlaceIn(const char* function, const Block& b, const char* name, int at, int bytes)
{
    // Subtracts in long long so that extreme offsets from the values can't overflow an int. For a
    // block at 0x100 of 32 bytes, a two-byte test at 0x11F has index 31, and 31 + 2 = 33 is over
    // 32, so it is refused although its first byte lies inside.
    const long long i = static_cast<long long>(at) - b.start;
    if (i < 0 || i + bytes > b.length)
        Fail(function, std::string(name) + " " + Hex(at) + " is outside the " + b.what + " code block at " +
                           Hex(b.start) + " (" + std::to_string(b.length) + " bytes).");
    return static_cast<int>(i);
}

void BlockInImage(const char* function, const Block& b, std::size_t size)
{
    // The block may end exactly at the end of the image. The sum is made in long long, so a large
    // start can't wrap around and pass.
    if (b.start < 0 || static_cast<long long>(b.start) + b.length > static_cast<long long>(size))
        Fail(function, std::string("The ") + b.what + " code block at " + Hex(b.start) + " (" +
                           std::to_string(b.length) + " bytes) leaves the ROM image.");
}

// The reference as read at a load: zero and mismatched lengths are the errors the editor has
// always given.
void CheckReference(const char* function, const char* what, int length, std::size_t refSize, bool save)
{
    // Zero is also the default ReadEngineReference asks for, so a length that was not given ends
    // here.
    if (length == 0)
        Fail(function, std::string(what) + " length cannot be zero length.");
    // The sign is tested first, because a negative length cast to size_t would turn into a huge
    // number.
    if (length < 0 || refSize != static_cast<std::size_t>(length)) {
        if (save)
            Fail(function,
                 std::string("Can't save; ") + what + " Values bytes length doesn't match the declared length.");
        Fail(function, std::string(what) + " Values bytes length doesn't match the declared " +
                           (std::string(what) == "HoldMP" ? "hold" : "cap") + " length.");
    }
}

std::string Bytes2(const Image& image, int at)
{
    char t[16];
    std::snprintf(t, sizeof t, "%02X %02X", ImageByte(image, at), ImageByte(image, at + 1LL));
    return t;
}

std::string RomRefusal(int g, int at, const Image& image)
{
    return std::string(kGroupNames[g]) + " at " + Hex(at) + " holds " + Bytes2(image, at) +
           ", neither the class test nor its NOPs: the ROM was changed by something else. This setting is left as "
           "it is.";
}

// A class test: 1 the reference's bytes, 0 two NOPs, -1 anything else.
int ReadTest(const Image& image, int at, const std::vector<unsigned char>& ref, int index)
{
    // Needs an index that PlaceIn accepted for two bytes and a reference as long as its block;
    // together they keep index + 1 inside ref.
    const std::uint8_t a = ImageByte(image, at), b = ImageByte(image, at + 1LL);
    if (a == ref[static_cast<std::size_t>(index)] && b == ref[static_cast<std::size_t>(index) + 1])
        return 1;
    return a == kNop && b == kNop ? 0 : -1;
}

// Both arrays are indexed by the first four group numbers. A klass of -1 means there is no class
// byte to read or write, and such a group loads as choice 0 when its test is present.
struct Places {
    int test[4];  // HOLDMPCLASS1, HOLDMPCLASS2, CAPMPCLASS1, CAPMPCLASS2
    int klass[4]; // -1 (the first Hold MP test has none), HOLDMPCLASSID2, CAPMPCLASSID1, CAPMPCLASSID2
};

Places PlacesOf(const ClassValues& v)
{
    return {{v.HOLDMPCLASS1_OFFSET, v.HOLDMPCLASS2_OFFSET, v.CAPMPCLASS1_OFFSET, v.CAPMPCLASS2_OFFSET},
            {-1, v.HOLDMPCLASSID2_OFFSET, v.CAPMPCLASSID1_OFFSET, v.CAPMPCLASSID2_OFFSET}};
}

const char* const kTestNames[4] = {"HOLDMPCLASS1_OFFSET", "HOLDMPCLASS2_OFFSET", "CAPMPCLASS1_OFFSET",
                                   "CAPMPCLASS2_OFFSET"};
const char* const kClassNames[4] = {"", "HOLDMPCLASSID2_OFFSET", "CAPMPCLASSID1_OFFSET", "CAPMPCLASSID2_OFFSET"};

// Takes groups 0 to 3 only. The BB/MA and range groups hold two values each and are handled by
// name.
int* ChoiceOf(EngineChoices& c, int g)
{
    int* const tests[4] = {&c.holdMp1, &c.holdMp2, &c.capMp1, &c.capMp2};
    return tests[g];
}

int ChoiceOf(const EngineChoices& c, int g)
{
    // The cast just reuses the table of the other overload; the pointer is read and never written
    // through.
    return *ChoiceOf(const_cast<EngineChoices&>(c), g);
}

void ReadBbMaAndRange(EngineLoad& out, const Image& image, const ClassValues& v)
{
    // Only the stats byte is read for the class; the unadjust and readjust bytes are not compared
    // with it, and a save sets all three to the same class.
    if (out.Active(BbMa1)) {
        out.choices.bbma1 = ImageByte(image, v.BBMACLASS1STATS_OFFSET);
        out.choices.hits1 = ImageByte(image, v.BBMACLASS1HITS_OFFSET);
    }
    if (out.Active(BbMa2)) {
        out.choices.bbma2 = ImageByte(image, v.BBMACLASS2STATS_OFFSET);
        out.choices.hits2 = ImageByte(image, v.BBMACLASS2HITS_OFFSET);
    }
    if (out.Active(MpRange)) {
        // The maximum is stored as one past the last class: bytes 3 and 6 mean classes 3 to 5.
        const int m = ImageByte(image, v.MAGICMIN_OFFSET);
        const int x = ImageByte(image, v.MAGICMAX_OFFSET) - 1;
        // the start combo holds every class and "<none>"; the end combo every class
        out.choices.rangeStart = m < v.CLASS_COUNT + 1 ? m : 0;
        out.choices.rangeEnd = x >= 0 && x < v.CLASS_COUNT ? x : m;
        if (out.choices.rangeEnd >= v.CLASS_COUNT)
            out.choices.rangeEnd = -1;
    }
}

// The BB/MA and MP range bytes of the changed groups, the same in both kinds of project.
void WriteBbMaAndRange(Image& image, const ClassValues& v, const EngineLoad& loaded, const EngineChoices& now,
                       const EngineFlags& changed)
{
    const auto put = [&](int at, int value) { ImageByte(image, at) = static_cast<std::uint8_t>(value & 0xFF); };
    if (loaded.Active(BbMa1) && changed[BbMa1]) {
        // A negative choice is a combo with no selection and leaves its bytes alone. The class and
        // the hits are tested apart, so one can be written without the other.
        if (now.bbma1 >= 0)
            for (int at : {v.BBMACLASS1STATS_OFFSET, v.BBMACLASS1UNADJ_OFFSET, v.BBMACLASS1READJ_OFFSET})
                put(at, now.bbma1);
        if (now.hits1 >= 0)
            put(v.BBMACLASS1HITS_OFFSET, now.hits1);
    }
    if (loaded.Active(BbMa2) && changed[BbMa2]) {
        if (now.bbma2 >= 0)
            for (int at : {v.BBMACLASS2STATS_OFFSET, v.BBMACLASS2UNADJ_OFFSET, v.BBMACLASS2READJ_OFFSET})
                put(at, now.bbma2);
        if (now.hits2 >= 0)
            put(v.BBMACLASS2HITS_OFFSET, now.hits2);
    }
    // Without a start neither byte is written. Otherwise the end goes back to one past the last
    // class, 5 being stored as 6, and no end is stored as 0.
    if (loaded.Active(MpRange) && changed[MpRange] && now.rangeStart >= 0) {
        put(v.MAGICMIN_OFFSET, now.rangeStart);
        put(v.MAGICMAX_OFFSET, now.rangeEnd < 0 ? 0 : now.rangeEnd + 1);
    }
}

// The single rule for whether a test group is saved. The checks, the reference update and the
// writes all ask it, so a group can't be written with a place that was not checked. Pass groups 0
// to 3 only, as ChoiceOf has no others.
bool TestWritten(const EngineLoad& loaded, const EngineChoices& now, const EngineFlags& changed, int g)
{
    return loaded.Writable(g) && changed[static_cast<std::size_t>(g)] && ChoiceOf(now, g) >= 0;
}

} // namespace

const char* EngineGroupName(int group)
{
    return kGroupNames[group];
}

EngineReference ReadEngineReference(const std::string& valuesPath)
{
    // Nothing is checked here. The load and the save check just the blocks they use, so bad
    // reference bytes for a block with both groups disabled do no harm.
    EngineReference r;
    r.holdLength = Ini::ReadDec(valuesPath, "HoldMPCodeLength", 0);
    r.hold = Ini::ReadByteVec(valuesPath, "HoldMPCode", "value", {});
    r.capLength = Ini::ReadDec(valuesPath, "CapMPCodeLength", 0);
    r.cap = Ini::ReadByteVec(valuesPath, "CapMPCode", "value", {});
    return r;
}

EngineLoad LoadEngineRom(const Image& image, const ClassValues& v, const EngineFlags& ignored,
                         const EngineReference& reference)
{
    EngineLoad out;
    out.ignored = ignored;
    const Places p = PlacesOf(v);
    const Block blocks[2] = {{"HoldMP", v.HOLDMPCODE_OFFSET, reference.holdLength},
                             {"CapMP", v.CAPMPCODE_OFFSET, reference.capLength}};
    const std::vector<unsigned char>* refs[2] = {&reference.hold, &reference.cap};
    // every check first: a failure reads nothing
    int testIndex[4] = {}, classIndex[4] = {};
    // Block b owns groups 2 * b and 2 * b + 1, and is skipped when both are off. Its reference and
    // offsets are then not looked at.
    for (int b = 0; b < 2; ++b) {
        if (!out.Active(2 * b) && !out.Active(2 * b + 1))
            continue;
        CheckReference("LoadClassEngineData", blocks[b].what, blocks[b].length, refs[b]->size(), false);
        BlockInImage("LoadClassEngineData", blocks[b], image.size());
        for (int g = 2 * b; g < 2 * b + 2; ++g) {
            if (!out.Active(g))
                continue;
            testIndex[g] = PlaceIn("LoadClassEngineData", blocks[b], kTestNames[g], p.test[g], 2);
            if (p.klass[g] >= 0)
                classIndex[g] = PlaceIn("LoadClassEngineData", blocks[b], kClassNames[g], p.klass[g], 1);
        }
    }
    // Kept for SaveEngineRom, which reads the reference again and refuses a block whose declared
    // length has changed since this load.
    out.referenceHoldLength = reference.holdLength;
    out.referenceCapLength = reference.capLength;
    for (int g = HoldMp1; g <= CapMp2; ++g) {
        if (!out.Active(g))
            continue;
        // A test matching neither form refuses its own group with a message and the others still
        // load. Two NOPs become the choice CLASS_COUNT, one past the last class, which stands for
        // "<ignore>"; an intact test gives the class byte.
        const int t = ReadTest(image, p.test[g], *refs[g / 2], testIndex[g]);
        if (t < 0) {
            out.refused[static_cast<std::size_t>(g)] = true;
            out.messages.push_back(RomRefusal(g, p.test[g], image));
            continue;
        }
        (void)classIndex;
        *ChoiceOf(out.choices, g) = t == 0 ? v.CLASS_COUNT : (p.klass[g] < 0 ? 0 : ImageByte(image, p.klass[g]));
    }
    ReadBbMaAndRange(out, image, v);
    out.capLimit = ImageByte(image, v.CAPMPLIMIT_OFFSET);
    return out;
}

void SaveEngineRom(Image& image, const ClassValues& v, const EngineLoad& loaded, const EngineChoices& now,
                   const EngineFlags& changed, const std::string& valuesPath)
{
    // The order matters: find the blocks to write, read and check their reference, update the
    // values file, and only then change the test code in the image. A failure in the earlier steps
    // leaves that code untouched.
    const Places p = PlacesOf(v);
    bool blockWritten[2] = {false, false};
    for (int g = HoldMp1; g <= CapMp2; ++g)
        blockWritten[g / 2] = blockWritten[g / 2] || TestWritten(loaded, now, changed, g);
    // the reference read again and checked, with every place, before the first change
    EngineReference reference;
    // Changes to BB/MA or the range alone need no reference, so the values file is not read for
    // them.
    if (blockWritten[0] || blockWritten[1])
        reference = ReadEngineReference(valuesPath);
    const int lengths[2] = {reference.holdLength, reference.capLength};
    const int loadedLengths[2] = {loaded.referenceHoldLength, loaded.referenceCapLength};
    std::vector<unsigned char>* refs[2] = {&reference.hold, &reference.cap};
    const char* const what[2] = {"HoldMP", "CapMP"};
    const int starts[2] = {v.HOLDMPCODE_OFFSET, v.CAPMPCODE_OFFSET};
    // The class indexes start at -1, so a group with no class byte is passed over when the
    // reference is updated; a 0 would name the block's first byte.
    int testIndex[4] = {}, classIndex[4] = {-1, -1, -1, -1};
    for (int b = 0; b < 2; ++b) {
        if (!blockWritten[b])
            continue;
        if (lengths[b] == 0)
            Fail("SaveClassEngineData", std::string(what[b]) + " length cannot be zero length.");
        // A length that differs from the one at load means the values file was changed in between,
        // and the places checked then may no longer fit.
        if (lengths[b] != loadedLengths[b] || refs[b]->size() != static_cast<std::size_t>(lengths[b]))
            Fail("SaveClassEngineData",
                 std::string("Can't save; ") + what[b] + " Values bytes length doesn't match the declared length.");
        const Block block{what[b], starts[b], lengths[b]};
        BlockInImage("SaveClassEngineData", block, image.size());
        for (int g = 2 * b; g < 2 * b + 2; ++g) {
            if (!TestWritten(loaded, now, changed, g))
                continue;
            testIndex[g] = PlaceIn("SaveClassEngineData", block, kTestNames[g], p.test[g], 2);
            if (p.klass[g] >= 0)
                classIndex[g] = PlaceIn("SaveClassEngineData", block, kClassNames[g], p.klass[g], 1);
        }
    }
    // the reference keeps the class bytes the code holds after the save
    std::vector<unsigned char> newRefs[2] = {reference.hold, reference.cap};
    // With a block at 0x100 and a class byte at 0x106, choosing class 4 sets reference byte 6 to
    // 4. "<ignore>" changes nothing here, so the reference keeps the last class.
    for (int g = HoldMp1; g <= CapMp2; ++g)
        if (TestWritten(loaded, now, changed, g) && classIndex[g] >= 0 && ChoiceOf(now, g) != v.CLASS_COUNT)
            newRefs[g / 2][static_cast<std::size_t>(classIndex[g])] =
                static_cast<std::uint8_t>(ChoiceOf(now, g) & 0xFF);
    const char* const names[2] = {"HoldMPCode", "CapMPCode"};
    // The file is written only when a class byte really differs, and before the image, so a failed
    // write stops the save while the test code still matches the old choice.
    for (int b = 0; b < 2; ++b)
        if (blockWritten[b] && newRefs[b] != *refs[b] && !Ini::WriteByteVec(valuesPath, names[b], "value", newRefs[b]))
            Fail("SaveClassEngineData", std::string("Unable to write ") + names[b] + " to the values file.");
    for (int g = HoldMp1; g <= CapMp2; ++g) {
        if (!TestWritten(loaded, now, changed, g))
            continue;
        const int d = ChoiceOf(now, g);
        const auto& ref = *refs[g / 2];
        const bool ignore = d == v.CLASS_COUNT;
        // Choosing a class copies the test back from the reference, which is the only source for
        // it once NOPs have replaced it. For "<ignore>" the class byte stays, since the NOPs make
        // the test inactive.
        ImageByte(image, p.test[g]) = ignore ? kNop : ref[static_cast<std::size_t>(testIndex[g])];
        ImageByte(image, p.test[g] + 1LL) = ignore ? kNop : ref[static_cast<std::size_t>(testIndex[g]) + 1];
        if (p.klass[g] >= 0 && !ignore)
            ImageByte(image, p.klass[g]) = static_cast<std::uint8_t>(d & 0xFF);
    }
    WriteBbMaAndRange(image, v, loaded, now, changed);
}

void PresetEngineAsm(Image& image, const ClassValues& v)
{
    // If nothing overwrites this byte afterwards, ReadEngineAsm shows the second Hold MP class as
    // "<ignore>" whether its cond is 0 or 1.
    ImageByte(image, v.HOLDMPCLASSID2_OFFSET) = static_cast<std::uint8_t>(v.CLASS_COUNT & 0xFF);
}

namespace {

// The offset is the image byte that carries the cond's state, 0 or 1. In a source project this
// byte takes the place of the test's first code byte.
asm_sourcemapping Cond(const char* name, int at)
{
    return {asm_sourcetype::cond, name, {static_cast<std::uint32_t>(at)}, {}};
}

asm_sourcemapping Opval(const char* name, int at, std::vector<std::string> symbols = {})
{
    return {asm_sourcetype::opval, name, {static_cast<std::uint32_t>(at)}, std::move(symbols)};
}

// The places of the groups given, in the library's order; `save` adds the places only written (the
// unadjust and readjust bytes) and the class symbols.
EngineMappings Mappings(const ClassValues& v, const EngineFlags& on, bool capLimit, bool save, const Image* image,
                        const std::map<std::string, std::int32_t>* symbols)
{
    // On a save this reads the class from the image, so the new choices must be stored there
    // before Mappings is called. On a load it touches neither pointer, which is why both may be
    // null.
    const auto sym = [&](int at) {
        return save ? FindClassSymbol(*symbols, ImageByte(*image, at)) : std::vector<std::string>{};
    };
    EngineMappings m;
    if (on[HoldMp1])
        m.bank0B.push_back(Cond("nop_HoldMpClass1", v.HOLDMPCLASS1_OFFSET));
    if (on[HoldMp2]) {
        m.bank0B.push_back(Cond("nop_HoldMpClass2", v.HOLDMPCLASS2_OFFSET));
        m.bank0B.push_back(Opval("op_HoldMpClass2", v.HOLDMPCLASSID2_OFFSET, sym(v.HOLDMPCLASSID2_OFFSET)));
    }
    if (on[CapMp1]) {
        m.bank0B.push_back(Cond("nop_HoldMpClassMpIncrement1", v.CAPMPCLASS1_OFFSET));
        m.bank0B.push_back(Opval("op_HoldMpClassMpIncrement1", v.CAPMPCLASSID1_OFFSET, sym(v.CAPMPCLASSID1_OFFSET)));
    }
    if (on[CapMp2]) {
        m.bank0B.push_back(Cond("nop_HoldMpClassMpIncrement2", v.CAPMPCLASS2_OFFSET));
        m.bank0B.push_back(Opval("op_HoldMpClassMpIncrement2", v.CAPMPCLASSID2_OFFSET, sym(v.CAPMPCLASSID2_OFFSET)));
    }
    // This operand is an amount of MP and not a class, so no class symbol is looked up for it.
    if (capLimit)
        m.bank0B.push_back(Opval("op_HoldMpMpCap", v.CAPMPLIMIT_OFFSET));
    if (on[BbMa1])
        m.bank0B.push_back(Opval("op_BBMAClass1Stats", v.BBMACLASS1STATS_OFFSET, sym(v.BBMACLASS1STATS_OFFSET)));
    if (on[BbMa2])
        m.bank0B.push_back(Opval("op_BBMAClass2Stats", v.BBMACLASS2STATS_OFFSET, sym(v.BBMACLASS2STATS_OFFSET)));
    if (on[BbMa1])
        m.bank0C.push_back(Opval("op_BBMAClass1Hits", v.BBMACLASS1HITS_OFFSET, sym(v.BBMACLASS1HITS_OFFSET)));
    if (on[BbMa2])
        m.bank0C.push_back(Opval("op_BBMAClass2Hits", v.BBMACLASS2HITS_OFFSET, sym(v.BBMACLASS2HITS_OFFSET)));
    // The symbol for both places comes from the stats byte, because WriteBbMaAndRange gives all
    // three the same class. A load leaves these places out, as ReadBbMaAndRange takes the class
    // from the stats byte.
    if (save && on[BbMa1]) {
        m.bank0F.push_back(Opval("op_BBMAClass1Unadjust", v.BBMACLASS1UNADJ_OFFSET, sym(v.BBMACLASS1STATS_OFFSET)));
        m.bank0F.push_back(Opval("op_BBMAClass1Readjust", v.BBMACLASS1READJ_OFFSET, sym(v.BBMACLASS1STATS_OFFSET)));
    }
    if (save && on[BbMa2]) {
        m.bank0F.push_back(Opval("op_BBMAClass2Unadjust", v.BBMACLASS2UNADJ_OFFSET, sym(v.BBMACLASS2STATS_OFFSET)));
        m.bank0F.push_back(Opval("op_BBMAClass2Readjust", v.BBMACLASS2READJ_OFFSET, sym(v.BBMACLASS2STATS_OFFSET)));
    }
    if (on[MpRange]) {
        m.bank0F.push_back(Opval("op_MagicRangeMin", v.MAGICMIN_OFFSET, sym(v.MAGICMIN_OFFSET)));
        m.bank0F.push_back(Opval("op_MagicRangeMax", v.MAGICMAX_OFFSET, sym(v.MAGICMAX_OFFSET)));
    }
    return m;
}

// In group order, and spelled as in Mappings, since CondPlace searches the source for these names.
const char* const kCondNames[4] = {"nop_HoldMpClass1", "nop_HoldMpClass2", "nop_HoldMpClassMpIncrement1",
                                   "nop_HoldMpClassMpIncrement2"};

// "nop_HoldMpClass1 (bank_0B.asm line 12: BEQ *+66 ...)": where the cond stands in its source.
std::string CondPlace(const std::string& path, const char* name)
{
    // A file that can't be opened yields no lines, so the bare name is returned and the message
    // still makes sense.
    std::ifstream in(path, std::ios::binary);
    const std::string marker = std::string("|:cond ") + name;
    const std::size_t slash = path.find_last_of("/\\");
    const std::string file = slash == std::string::npos ? path : path.substr(slash + 1);
    int number = 0;
    for (std::string line; std::getline(in, line);) {
        ++number;
        const std::size_t at = line.find(marker);
        if (at == std::string::npos)
            continue;
        // The name must end here, so a longer name that merely begins with it is not taken. The
        // end of the line counts as a blank.
        const char after = at + marker.size() < line.size() ? line[at + marker.size()] : ' ';
        if (after != ' ' && after != '\t' && after != '?')
            continue;
        // The file is opened in binary mode, so a CRLF line still carries its carriage return,
        // which would spoil the message.
        while (!line.empty() && (line.back() == '\r' || line.back() == '\n'))
            line.pop_back();
        const std::size_t first = line.find_first_not_of(" \t");
        return std::string(name) + " (" + file + " line " + std::to_string(number) + ": " +
               (first == std::string::npos ? line : line.substr(first)) + ")";
    }
    return name;
}

} // namespace

EngineMappings EngineLoadMappings(const ClassValues& v, const EngineFlags& ignored)
{
    // Unlike a save, a load asks for every group that is not ignored. The cap limit is wanted as
    // soon as either Cap MP group is on.
    EngineFlags on{};
    for (int g = 0; g < kEngineGroups; ++g)
        on[static_cast<std::size_t>(g)] = !ignored[static_cast<std::size_t>(g)];
    return Mappings(v, on, on[CapMp1] || on[CapMp2], false, nullptr, nullptr);
}

EngineLoad ReadEngineAsm(const Image& image, const ClassValues& v, const EngineFlags& ignored,
                         const std::string& bank0BPath)
{
    EngineLoad out;
    out.ignored = ignored;
    const Places p = PlacesOf(v);
    for (int g = HoldMp1; g <= CapMp2; ++g) {
        if (!out.Active(g))
            continue;
        // The image holds the state of the cond at the test's offset: 1 for the class test, 0 for
        // its NOPs. Another value refuses this group alone, and the message points to the source
        // line.
        const std::uint8_t cond = ImageByte(image, p.test[g]);
        if (cond != 0 && cond != 1) {
            out.refused[static_cast<std::size_t>(g)] = true;
            out.messages.push_back(std::string(kGroupNames[g]) + " at the cond " +
                                   CondPlace(bank0BPath, kCondNames[g]) +
                                   " holds neither the class test nor its NOPs: the source was changed by "
                                   "something else. This setting is left as it is.");
            continue;
        }
        *ChoiceOf(out.choices, g) = cond == 0 ? v.CLASS_COUNT : (p.klass[g] < 0 ? 0 : ImageByte(image, p.klass[g]));
    }
    ReadBbMaAndRange(out, image, v);
    // Remembered so that PrepareEngineAsmSave can see whether StoreClass has changed this byte
    // since the load.
    out.capLimit = ImageByte(image, v.CAPMPLIMIT_OFFSET);
    return out;
}

EngineMappings PrepareEngineAsmSave(Image& image, const ClassValues& v, const EngineLoad& loaded,
                                    const EngineChoices& now, const EngineFlags& changed,
                                    const std::map<std::string, std::int32_t>& symbols)
{
    // First stores the choices in the image, then builds the mappings from it, then removes places
    // that must stay as they are in the source. Building them earlier would look up symbols for
    // the old classes.
    const Places p = PlacesOf(v);
    EngineFlags on{};
    for (int g = HoldMp1; g <= CapMp2; ++g) {
        if (!TestWritten(loaded, now, changed, g))
            continue;
        on[static_cast<std::size_t>(g)] = true;
        const int d = ChoiceOf(now, g);
        // the cond's second form is the class test's NOPs
        ImageByte(image, p.test[g]) = d == v.CLASS_COUNT ? 0 : 1;
        // For "<ignore>" the old class byte stays in the image, and its mapping is dropped further
        // down.
        if (p.klass[g] >= 0 && d != v.CLASS_COUNT)
            ImageByte(image, p.klass[g]) = static_cast<std::uint8_t>(d & 0xFF);
    }
    WriteBbMaAndRange(image, v, loaded, now, changed);
    for (int g : {BbMa1, BbMa2})
        on[static_cast<std::size_t>(g)] = loaded.Active(g) && changed[static_cast<std::size_t>(g)];
    // The same condition under which WriteBbMaAndRange stores the range, so these places are
    // mapped only when their bytes were set.
    on[MpRange] = loaded.Active(MpRange) && changed[MpRange] && now.rangeStart >= 0;
    // the post-hold maximum is a place of the Cap MP code: saved when it changed
    const bool capLimit =
        (loaded.Active(CapMp1) || loaded.Active(CapMp2)) && ImageByte(image, v.CAPMPLIMIT_OFFSET) != loaded.capLimit;
    // a BB/MA group with no selection in one combo writes only the other: its place stays out
    EngineMappings m = Mappings(v, on, capLimit, true, &image, &symbols);
    const auto drop = [](std::vector<asm_sourcemapping>& list, const std::string& name) {
        // Matches by prefix, so "op_BBMAClass1" removes both the unadjust and the readjust place
        // of that class from bank0F in one call.
        std::erase_if(list, [&](const asm_sourcemapping& x) { return x.name.starts_with(name); });
    };
    if (on[BbMa1] && now.bbma1 < 0) {
        drop(m.bank0B, "op_BBMAClass1Stats");
        drop(m.bank0F, "op_BBMAClass1");
    }
    if (on[BbMa1] && now.hits1 < 0)
        drop(m.bank0C, "op_BBMAClass1Hits");
    if (on[BbMa2] && now.bbma2 < 0) {
        drop(m.bank0B, "op_BBMAClass2Stats");
        drop(m.bank0F, "op_BBMAClass2");
    }
    if (on[BbMa2] && now.hits2 < 0)
        drop(m.bank0C, "op_BBMAClass2Hits");
    // "<ignore>" leaves the class place as the source writes it (a class name stays a name)
    const char* const classPlaces[4] = {"", "op_HoldMpClass2", "op_HoldMpClassMpIncrement1",
                                        "op_HoldMpClassMpIncrement2"};
    // Starts at the second group because the first Hold MP test has no class place. The cond
    // itself stays in the list, as it carries the switch to the NOPs.
    for (int g = HoldMp2; g <= CapMp2; ++g)
        if (on[static_cast<std::size_t>(g)] && ChoiceOf(now, g) == v.CLASS_COUNT)
            std::erase_if(m.bank0B, [&](const asm_sourcemapping& x) { return x.name == classPlaces[g]; });
    return m;
}

std::vector<std::string> FindClassSymbol(const std::map<std::string, std::int32_t>& symbols, std::uint8_t value)
{
    // The map is sorted, so the names with this prefix stand together and the loop can stop at the
    // first other one. If several share the value, the first in name order wins; with no match the
    // list is empty.
    for (auto it = symbols.lower_bound("CLS_"); it != symbols.end() && it->first.starts_with("CLS_"); ++it)
        if (it->second == value)
            return {it->first};
    return {};
}

std::string DisabledGroupsText(const EngineFlags& ignored)
{
    // Stays empty when no group is ignored, so a caller can test the text itself.
    std::string text;
    for (int g = 0; g < kEngineGroups; ++g)
        if (ignored[static_cast<std::size_t>(g)])
            text += kDisabledLines[g];
    return text;
}

} // namespace Characters
