/*
 * Builds old project folders and a values template on disk, then answers in the user's place while
 * an upgrade runs. The writers fill lists of sections in memory and ini_text turns a list into the
 * text of one file, so a difference between versions is a comparison with the version number where
 * the key or section is pushed. The files refer to each other by name, so the version limits for a
 * label list, its count and its file have to agree. The test class sets a program path and a
 * prompt handler fed from a queue, and resets both after the test.
 */
#include "upgrade_fixture.h"

#include "platform/os/FileSystem.h"

#include <filesystem>
#include <map>

namespace UpgradeFixture {
namespace {

// The keys are a list and not a map, so the file keeps the order in which they were pushed, and a
// key pushed twice would be written twice.
struct Section {
    std::string name;
    std::vector<std::pair<std::string, std::string>> keys;
};

// Names and values go out as they are, without quoting or escaping. ROM_SIZE with the value
// 0x40010 becomes the lines "[ROM_SIZE]" and "value=0x40010", both ended by CR LF.
std::string ini_text(const std::vector<Section>& sections)
{
    std::string out;
    for (const auto& s : sections) {
        out.append("[").append(s.name).append("]\r\n");
        for (const auto& [k, v] : s.keys)
            out.append(k).append("=").append(v).append("\r\n");
    }
    return out;
}

// "C:\Old\Quest\<name>" in the oldest layout, the bare name afterwards.
std::string stored(int version, const std::string& name)
{
    // Versions -1 and 0 share the oldest layout, so both get the full path.
    if (version >= 1)
        return name;
    std::string path = "C:\\Old\\Quest\\";
    return path.append(name);
}

std::string hex2(int value)
{
    const char* digits = "0123456789ABCDEF";
    // One byte as two digits: for 173, 173 >> 4 is 10 and 173 & 15 is 13, giving "AD". Higher bits
    // are dropped, so 256 would give "00"; the largest value passed in this fixture is 173.
    return {digits[(value >> 4) & 15], digits[value & 15]};
}

// A view-settings array, untagged in the oldest layout: "{a b}" or "byte[]{ a b }".
template <typename Element>
std::string settings_array(bool legacy, const std::string& tag, int count, Element element)
{
    std::string body;
    for (int i = 0; i < count; ++i) {
        // The blank goes before an element, except the first, so the list never ends in one.
        if (i)
            body.append(" ");
        body.append(element(i));
    }
    // The tag is ignored in the old form. Elements 01 and 02 give "{01 02}" there and "byte[]{ 01
    // 02 }" in the tagged form, where the inner blanks belong to the format.
    std::string text = legacy ? std::string("{") : tag + "{ ";
    return text.append(body).append(legacy ? "}" : " }");
}

// Key in the FILES section and file name. The key is also written as the content of the file, so
// the four files can be told apart after an upgrade.
const std::pair<std::string, std::string> kOtherFiles[] = {{"nespal", "Quest.pal"},
                                                           {"stdtable", "Quest.std.tbl"},
                                                           {"dtetable", "Quest.dte.tbl"},
                                                           {"dialogue", "Quest.dialogue"}};

} // namespace

void write_template(const std::string& dir, const TemplateOptions& options)
{
    std::vector<Section> all = {
        {"RESERVED_LISTS", {{"refonly", "true"}, {"LIST_A", "1"}}},
        {"LIST_A", {{"value", "str[]{ ROM_SIZE GOLD_X }"}, {"type", "str[]"}, {"refonly", "true"}}},
        {"GOLD_X", {{"value", "0x10"}, {"type", "hex8"}}},
        {"RESERVED_FILTERS", {{"refonly", "true"}, {"FILTER_A", "1"}}},
        {"FILTER_A", {{"value", "str[]{ X_ }"}, {"type", "str[]"}}},
        {"ROM_SIZE", {{"value", "0x40010"}, {"type", "hex32"}}},
        {"BANK_SIZE", {{"value", "0x4000"}, {"type", "hex32"}}},
        {"TINT_VARIANT", {{"value", "32"}, {"type", "uint8"}}},
        {"TRANSPARENTCOLOR", {{"value", "0xFF00FF"}, {"type", "rgb"}}},
        {"TRANSPARENTCOLORREPLACEMENT", {{"value", "0xE600E6"}, {"type", "rgb"}}},
        {"unsram", {{"value", "0x6000"}, {"type", "hex16"}}},
        {"bridgescene", {{"value", "0x3F"}, {"type", "hex8"}}},
        {"gold", {{"value", "0x1C"}, {"type", "hex8"}}},
        {"items", {{"value", "0x20"}, {"type", "hex8"}}},
        {"talkfanfare", {{"value", "0x1"}, {"type", "hex8"}}},
        {"notalksnd", {{"value", "0x2"}, {"type", "hex8"}}},
        {"HPMAX_OFFSET", {{"value", kTemplateHpMax}, {"type", "bword"}, {"group", "Class Info"}}},
        {"MAPBATTLERATE_OFFSET", {{"value", "0x2CB00"}, {"type", "hex32"}}},
        {"OWBATTLERATE_LAND_OFFSET", {{"value", "0x2CB10"}, {"type", "hex32"}}},
        {"OWBATTLERATE_SEA_OFFSET", {{"value", "0x2CB11"}, {"type", "hex32"}}},
        {"SHIPVIS_OFFSET", {{"value", "0x3C001"}, {"type", "hex32"}}},
        {"AIRSHIPVIS_OFFSET", {{"value", "0x3C002"}, {"type", "hex32"}}},
        {"BRIDGEVIS_OFFSET", {{"value", "0x3C003"}, {"type", "hex32"}}},
        {"CANALVIS_OFFSET", {{"value", "0x3C004"}, {"type", "hex32"}}},
    };
    std::vector<Section> kept;
    // Sections are dropped by exact name and the rest keep their order. References to a dropped
    // section stay: without GOLD_X, the value of LIST_A still names it.
    for (auto& s : all)
        if (!options.leave_out.count(s.name))
            kept.push_back(s);
    TestFolder::write_text(dir + "/Tolvane.values.template", ini_text(kept));
}

void write_old_project(const std::string& dir, int v)
{
    // The project file.
    Section project{"PROJECT", {}};
    // This key is the one difference between -1 and 0; the comparisons below treat both numbers
    // alike.
    if (v != -1)
        project.keys.push_back({"version", std::to_string(v)});
    project.keys.push_back({"type", "rom"});
    project.keys.push_back({"name", "Quest"});
    project.keys.push_back({"revert", stored(v, "Quest.rom.clean")});
    project.keys.push_back({"workrom", stored(v, "Quest.rom.work")});
    if (v < 5)
        project.keys.push_back({"publish", "/out/Quest.nes"});

    // The revertvals key and the revert values file written further down both start at version 1,
    // so the two conditions must change together.
    Section files{"FILES", {{"values", stored(v, "Quest.values")}}};
    if (v >= 1)
        files.keys.push_back({"revertvals", "Quest.revert.values"});
    files.keys.push_back({"strings", stored(v, "Quest.strings")});
    files.keys.push_back({"editorsettings", stored(v, "Quest.editorsettings")});
    for (const auto& [key, name] : kOtherFiles)
        files.keys.push_back({key, stored(v, name)});
    if (v < 5) {
        files.keys.push_back({"addlmodpath", "/opt/mods"});
        files.keys.push_back({"asmdll", ""});
    }

    Section ref{"REF", {}};
    // From version 5 on, publish leaves PROJECT and addlmodpath leaves FILES, and both stand here,
    // while asmdll is gone. Below 5 the section stays empty, which is the sign used later to leave
    // it out of the file.
    if (v >= 5)
        ref.keys = {{"publish", "/out/Quest.nes"}, {"addlmodpath", "/opt/mods"}};

    const bool legacy = v < 1;
    // The contents depend on the position, so a shifted or cut array shows. TextViewInDTE is true
    // at index 1 alone, TintTiles repeats 00 to 08, and SmartTools runs from 03 (k = 0) to AD (k =
    // 170, 170 + 3 = 173).
    Section settings{
        "SETTINGS",
        {{"TextViewInDTE", settings_array(legacy, "bool[]", 20, [](int i) { return i == 1 ? "true" : "false"; })},
         {"TintTiles", settings_array(legacy, "byte[]", 1152, [](int k) { return hex2(k % 9); })},
         {"SmartTools", settings_array(legacy, "byte[]", 171, [](int k) { return hex2(k + 3); })}}};

    Section counts{"STRINGCOUNTS", {{"EXTRA", "KEEP_ME"}}};
    if (v < 2) {
        counts.keys.push_back({"SHOPLABELS", "WRONG_COUNT"});
    } else {
        counts.keys.push_back({"SHOPLABELS", "SHOP_COUNT"});
        // The strings file switches between the same two spellings at version 5. If one place
        // changed alone, the count would name a label section that does not exist.
        counts.keys.push_back({v < 5 ? "BACKROPLABELS" : "BACKDROPLABELS", "BATTLEBACKDROP_COUNT"});
        // Below version 5 the pattern table labels share the backdrop count; from 5 on they have a
        // count of their own.
        counts.keys.push_back({"PATTERNTABLELABELS", v < 5 ? "BATTLEBACKDROP_COUNT" : "BATTLEPATTERNTABLE_COUNT"});
    }
    if (v >= 4)
        counts.keys.push_back({"ELEMENTLABELS", "ELEMENT_COUNT"});

    std::vector<Section> p = {project, files};
    if (!ref.keys.empty())
        p.push_back(ref);
    p.push_back(settings);
    p.push_back(counts);
    // The EDITORS list moves: in the project file below version 3, in the editor settings from 3
    // to 6, and in neither from 7 on.
    if (v < 3)
        p.push_back({"EDITORS", {{"Enemies", "1"}}});
    TestFolder::write_text(dir + "/Quest.do1rom", ini_text(p));

    // The values file (and, from version 1 on, the revert values file with the same contents).
    std::vector<Section> values = {
        {"ROM_SIZE", {{"value", "0x40010"}, {"type", "hex32"}, {"desc", "own size"}}},
        {"ENEMY_COUNT", {{"value", "128"}, {"type", "uint8"}}},
        {"BATTLEPATTERNTABLE_COUNT", {{"value", "16"}, {"type", "uint8"}}},
        {"ARRAY_A", {{"value", legacy ? "{1 2 3}" : "byte[]{ 1 2 3 }"}}},
        {"NAMES", {{"value", legacy ? "{a b}" : "str[]{ a b }"}}},
        {"UNTYPED_HEX", {{"value", "0x1F"}}},
        {"UNTYPED_ADDR", {{"value", "$8000"}}},
        {"UNTYPED_NUM", {{"value", "255"}}},
        {"UNTYPED_NEG", {{"value", "-1"}}},
        {"TRANSPARENTCOLOR", {{"value", "0xFF00FF"}, {"type", v < 6 ? "hex32" : "rgb"}}},
    };
    // Sections are reached by position here and below: 3 is ARRAY_A and 4 is NAMES. A section
    // inserted into the list above would put these types on the wrong entries.
    if (!legacy) {
        values[3].keys.push_back({"type", "byte[]"});
        values[4].keys.push_back({"type", "str[]"});
    }
    // Positions 5, 6 and 7 are the hex, address and number entries. UNTYPED_NEG at 8 stays without
    // a type in every version.
    if (v >= 6) {
        values[5].keys.push_back({"type", "bword"});
        values[6].keys.push_back({"type", "addr"});
        values[7].keys.push_back({"type", "uint8"});
    } else {
        values.push_back({"chestfanfare", {{"value", "1"}, {"type", "uint8"}}});
    }
    if (v >= 3)
        for (const char* name :
             {"BATTLESPRITETILE_COUNT", "BATTLESPRITETILE_BYTES", "MAPMANSPRITETILE_COUNT", "MAPMANSPRITETILE_BYTES"})
            values.push_back({name, {{"value", "16"}, {"type", "uint8"}}});
    if (v >= 4)
        for (const char* name : {"ELEMENT_COUNT", "ENEMYCATEGORY_COUNT", "AILEFFECT_COUNT"})
            values.push_back({name, {{"value", "8"}, {"type", "uint8"}}});
    if (v >= 8)
        values.push_back({"HPMAX_OFFSET", {{"value", kTemplateHpMax}, {"type", "bword"}}});
    if (v >= 9) {
        values[0].keys.push_back({"reserved", "true"});
        values.push_back({"RESERVED_LISTS", {{"refonly", "true"}, {"LIST_A", "1"}}});
    }
    if (v >= 10)
        values.push_back({"MAPBATTLERATE_OFFSET", {{"value", "0x2CB00"}, {"type", "hex32"}}});
    TestFolder::write_text(dir + "/Quest.values", ini_text(values));
    if (v >= 1)
        TestFolder::write_text(dir + "/Quest.revert.values", ini_text(values));

    // The strings file.
    std::vector<Section> strings = {
        {"SHOPLABELS", {{"0", "Harbour Weapons"}, {"1", "Item Shop"}}},
        {v < 5 ? "BACKROPLABELS" : "BACKDROPLABELS", {{"0", "Sky"}}},
    };
    // Label 9 lies outside the ELEMENT_COUNT of 8 in the values file, and labels 1 to 8 are
    // absent, so this list is both sparse and longer than its count.
    if (v >= 4)
        strings.push_back({"ELEMENTLABELS", {{"0", "Status"}, {"9", "Own"}}});
    TestFolder::write_text(dir + "/Quest.strings", ini_text(strings));

    // The editor settings.
    std::vector<Section> editors;
    // Below version 7 an editor's section bears its plain name and a status, with one included and
    // one excluded. From 7 on the name has the prefix EDITOR-, path becomes modulepath and there
    // is no status.
    if (v < 7) {
        editors.push_back({"Enemies", {{"status", "include"}, {"name", "Enemies"}, {"path", "*builtin"}}});
        editors.push_back({"Off", {{"status", "exclude"}, {"name", "Off"}, {"path", "x"}}});
        if (v >= 3)
            editors.push_back({"EDITORS", {{"Enemies", "1"}}});
    } else {
        editors.push_back({"EDITOR-Enemies", {{"name", "Enemies"}, {"modulepath", "*builtin"}}});
    }
    editors.push_back({"Options", {{"k", "v"}}});
    // Options was just appended, so this takes off that section and no editor. A push placed
    // between the two steps would be removed in its stead.
    if (v >= 7)
        editors.pop_back();
    TestFolder::write_text(dir + "/Quest.editorsettings", ini_text(editors));

    // Files the upgrade only carries along.
    for (const auto& [key, name] : kOtherFiles)
        TestFolder::write_text(dir + "/" + name, key);
    TestFolder::write_text(dir + "/Quest.rom.clean", "clean");
    TestFolder::write_text(dir + "/Quest.rom.work", "work");

    // A subfolder the upgrade must never touch.
    TestFolder::write_text(dir + "/asm/marker.asm", "; marker\n");
}

void Test::SetUp()
{
    std::filesystem::create_directories(program_folder());
    std::filesystem::create_directories(project_folder());
    Os::SetProgramPath(program_folder() + "/Tolvane");
    write_template(program_folder());
    // The handler captures this fixture object, so it must not outlive the test; TearDown replaces
    // it.
    UpgradePrompt::SetHandler([this](UpgradePrompt::Kind kind, const std::string& text) {
        asked.emplace_back(kind, text);
        // Information texts are recorded in asked but use up no answer, so a test queues replies
        // for real questions alone.
        if (kind == UpgradePrompt::Kind::Information)
            return true;
        // A question without a queued answer fails the test and counts as Cancel, which keeps
        // front() from being called on an empty queue. Answers left over at the end are not
        // reported.
        if (answers.empty()) {
            ADD_FAILURE() << "unexpected question: " << text;
            return false;
        }
        bool ok = answers.front();
        answers.pop_front();
        return ok;
    });
}

void Test::TearDown()
{
    UpgradePrompt::SetHandler({});
    Os::SetProgramPath("");
}

} // namespace UpgradeFixture
