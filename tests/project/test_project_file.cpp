// The project file: loading both kinds, the failure texts, the key rules, the settings and the
// round trips of every section.
#include "core/ini_functions.h"
#include "core/path_functions.h"
#include "project/VarnholdProject.h"
#include "project/project_file_keys.h"
#include "project_fixture.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <stdexcept>

namespace {

using Fixture::TempFolder;

// Changes the first occurrence only. If the text to replace is absent, it records a test failure
// and returns the input unchanged, so a change in the fixture's wording cannot quietly turn a case
// into a test of the unmodified file.
std::string Replace(std::string text, const std::string& from, const std::string& to)
{
    const auto at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos)
        text.replace(at, from.size(), to);
    return text;
}

// --- loading ---

TEST(ProjectFile, LoadsARomProject)
{
    TempFolder folder;
    // The last argument becomes the REF entries. *PRJ* stands for the project folder and *APP* for
    // the program folder, as the expected paths below and in the next test show.
    const std::string file = Fixture::WriteProject(
        folder.path(), "Quest", false, "publish=*PRJ*/Quest.nes\r\naddlmodpath=\r\nasmdll=*APP*/tidewell.so\r\n");
    CVarnholdProject project;
    const auto result = project.LoadProject(file);
    EXPECT_TRUE(result.success);
    // A successful load leaves no message text, so a non-empty value would mean a problem was
    // reported.
    EXPECT_EQ(result.value, "");

    const std::string& f = folder.path();
    EXPECT_EQ(project.ProjectPath, file);
    EXPECT_EQ(project.ProjectFolder, f);
    EXPECT_EQ(project.ProjectName, "Quest");
    EXPECT_EQ(project.ProjectTypeName, "rom");
    EXPECT_EQ(project.ProjectTypeId, ProjectType::Rom);
    // From here on, the bare file names of the project file must come back joined to the project
    // folder.
    EXPECT_EQ(project.RevertPath, f + "/Quest.rom.clean");
    EXPECT_EQ(project.WorkRomPath, f + "/Quest.work.nes");
    EXPECT_EQ(project.ValuesPath, f + "/Quest.values");
    EXPECT_EQ(project.RevertValuesPath, f + "/Quest.revert.values");
    EXPECT_EQ(project.StringsPath, f + "/Quest.strings");
    EXPECT_EQ(project.EditorSettingsPath, f + "/Quest.editorsettings");
    EXPECT_EQ(project.PalettePath, f + "/Quest.pal");
    EXPECT_EQ(project.StdTablePath, f + "/Quest.std.tbl");
    EXPECT_EQ(project.DteTablePath, f + "/Quest.dte.tbl");
    EXPECT_EQ(project.DialoguePath, f + "/Quest.dialogue");
    EXPECT_EQ(project.PublishPath, f + "/Quest.nes");
    // An empty REF entry stays empty and is not turned into the project folder.
    EXPECT_EQ(project.AdditionalModulesFolder, "");
    EXPECT_EQ(project.AsmDllPath, "") << "a ROM project ignores asmdll";
    EXPECT_EQ(project.GetContentFolder(), f);
}

TEST(ProjectFile, LoadsAnAssemblyProject)
{
    TempFolder folder;
    // Here publish is an absolute path outside the project, which REF entries may be, unlike those
    // in FILES. A bare *PRJ* must give the folder without a trailing slash.
    const std::string file = Fixture::WriteProject(
        folder.path(), "Quest", true, "publish=/out/Quest.nes\r\naddlmodpath=*PRJ*\r\nasmdll=*APP*/tidewell.so\r\n");
    CVarnholdProject project;
    const auto result = project.LoadProject(file);
    EXPECT_TRUE(result.success) << result.value;
    EXPECT_EQ(project.ProjectTypeId, ProjectType::Asm);
    // An assembly project reverts from a zip archive, a ROM project from a single clean ROM file.
    EXPECT_EQ(project.RevertPath, folder.file("Quest.revert.zip"));
    EXPECT_EQ(project.AsmDllPath, Paths::GetProgramFolder() + "/tidewell.so");
    EXPECT_EQ(project.PublishPath, "/out/Quest.nes");
    EXPECT_EQ(project.AdditionalModulesFolder, folder.path());
    // The content of an assembly project lies in its asm subfolder; for a ROM project it is the
    // project folder itself.
    EXPECT_EQ(project.GetContentFolder(), folder.file("asm"));
}

TEST(ProjectFile, FolderPartsOfOwnFilesAreDropped)
{
    // Only the file name counts: the file is looked for in the project folder.
    for (const char* stored :
         {"sub/Quest.values", "/etc/Quest.values", "C:\\x\\sub\\Quest.values", "../../Quest.values"}) {
        // A fresh folder for each stored path, so that no case sees the project file of the one
        // before.
        TempFolder folder;
        const auto file = Fixture::WriteProject(folder.path(), "Quest", false, "");
        // The stored paths cover a subfolder, an absolute path, a Windows path and a climbing one.
        // The backslash has to count as a separator on every platform, or the third would be
        // looked up under its whole text.
        Fixture::WriteText(file,
                           Replace(Fixture::ReadText(file), "values=Quest.values", std::string("values=") + stored));
        CVarnholdProject project;
        const auto result = project.LoadProject(file);
        EXPECT_TRUE(result.success) << stored << ": " << result.value;
        EXPECT_EQ(project.ValuesPath, folder.file("Quest.values")) << stored;
    }
}

// One way to spoil a valid project, with the message it must give. The message is a function
// because it contains the temporary folder's path, which is known only when the case runs.
struct FailureCase {
    const char* what;
    // Changes the fixture folder (project file at file) before the load.
    std::function<void(const TempFolder&, const std::string& file)> change;
    std::function<std::string(const TempFolder&)> message;
};

TEST(ProjectFile, FailureTexts)
{
    // Builds the refusal line shared by the two climbing cases. It quotes the entry as stored, not
    // the path made from it.
    const auto refusedLine = [](const TempFolder& f, const char* section, const char* key, const char* stored) {
        return std::string("The project file's ") + section + " entry '" + key + "' ('" + stored +
               "') leads outside the project folder " + f.path() + " and is refused.\n";
    };
    const FailureCase cases[] = {
        {"missing files",
         [](const TempFolder& f, const std::string&) {
             // Two files are missing, and both must be reported in one load, values before
             // dialogue: loading collects the problems instead of stopping at the first.
             std::filesystem::remove(f.file("Quest.values"));
             std::filesystem::remove(f.file("Quest.dialogue"));
             std::filesystem::remove(f.file("Quest.work.nes")); // never tested for existence
         },
         [](const TempFolder& f) {
             return "Can't find 'values' file '" + f.file("Quest.values") + "'\nCan't find 'dialogue' file '" +
                    f.file("Quest.dialogue") + "'\n";
         }},
        {"type in upper case",
         [](const TempFolder&, const std::string& file) {
             // Project types are compared with letter case, and the message repeats the type as it
             // was written.
             Fixture::WriteText(file, Replace(Fixture::ReadText(file), "type=rom", "type=ROM"));
         },
         [](const TempFolder&) { return std::string("Project type 'ROM' is invalid\n"); }},
        {"no type",
         [](const TempFolder&, const std::string& file) {
             Fixture::WriteText(file, Replace(Fixture::ReadText(file), "type=rom\r\n", ""));
         },
         [](const TempFolder&) { return std::string("Project type '' is invalid\n"); }},
        {"missing FILES section",
         [](const TempFolder&, const std::string& file) {
             const std::string text = Fixture::ReadText(file);
             const auto from = text.find("[FILES]");
             const auto to = text.find("[REF]");
             // Cuts out everything from the [FILES] heading up to [REF] and leaves the PROJECT
             // entries alone, which is why revert is not among the labels expected below.
             Fixture::WriteText(file, text.substr(0, from) + text.substr(to));
         },
         [](const TempFolder&) {
             std::string lines;
             for (const char* label :
                  {"values", "revertvals", "strings", "editorsettings", "nespal", "stdtable", "dtetable", "dialogue"})
                 lines += std::string("Can't find '") + label + "' file ''\n";
             return lines;
         }},
        {"empty values entry",
         [](const TempFolder&, const std::string& file) {
             // An empty entry is reported as a file that can't be found, with an empty path, and
             // not as the project folder, which does exist.
             Fixture::WriteText(file, Replace(Fixture::ReadText(file), "values=Quest.values", "values="));
         },
         [](const TempFolder&) { return std::string("Can't find 'values' file ''\n"); }},
        {"values climbing out of the folder",
         [](const TempFolder&, const std::string& file) {
             // Dropping the folder part leaves "..", which would still name the parent folder, so
             // taking the file name alone is not enough and the result needs its own check.
             Fixture::WriteText(file, Replace(Fixture::ReadText(file), "values=Quest.values", "values=sub/.."));
         },
         [&](const TempFolder& f) { return refusedLine(f, "FILES", "values", "sub/.."); }},
        {"working ROM climbing out of the folder",
         [](const TempFolder&, const std::string& file) {
             // The working ROM may be missing, but its entry must still stay inside the project
             // folder.
             Fixture::WriteText(file, Replace(Fixture::ReadText(file), "workrom=Quest.work.nes", "workrom=.."));
         },
         [&](const TempFolder& f) { return refusedLine(f, "PROJECT", "workrom", ".."); }},
    };
    for (const auto& c : cases) {
        TempFolder folder;
        const auto file = Fixture::WriteProject(folder.path(), "Quest", false, "");
        c.change(folder, file);
        CVarnholdProject project;
        const auto result = project.LoadProject(file);
        const std::string expected = c.message(folder);
        EXPECT_FALSE(result.success) << c.what;
        // The whole text is compared, so one extra or repeated line fails the case too.
        EXPECT_EQ(result.value, expected) << c.what;
    }
}

TEST(ProjectFile, RefusesOwnFilesThatLinkOutOfTheProject)
{
    TempFolder root;
    // The project sits one level down, so that the link's target can lie outside the project and
    // still inside the temporary root.
    const std::string folder = root.file("Quest");
    std::filesystem::create_directory(folder);
    const auto file = Fixture::WriteProject(folder, "Quest", false, "");
    Fixture::WriteText(root.file("secret"), "not the project's");
    // The fixture has already made this file, and a link can't be created over an existing path.
    std::filesystem::remove(folder + "/Quest.dialogue");
    std::filesystem::create_symlink(root.file("secret"), folder + "/Quest.dialogue");

    CVarnholdProject project;
    const auto result = project.LoadProject(file);
    EXPECT_FALSE(result.success);
    EXPECT_EQ(result.value, "The project file's FILES entry 'dialogue' ('Quest.dialogue') leads outside the project "
                            "folder " +
                                folder + " and is refused.\n");
    EXPECT_EQ(project.DialoguePath, "") << "nothing may read or write through it";
    // The static lookup applies the same rule but throws, as it has no result text to carry the
    // message.
    EXPECT_THROW(CVarnholdProject::GetIniFilePath(file, "dialogue"), std::runtime_error);

    // A link that stays inside the folder is the project's own business.
    std::filesystem::remove(folder + "/Quest.dialogue");
    Fixture::WriteText(folder + "/real.dialogue", "");
    std::filesystem::create_symlink(folder + "/real.dialogue", folder + "/Quest.dialogue");
    // Loads into the same object that failed before, so messages from the earlier load must not
    // carry over.
    EXPECT_TRUE(project.LoadProject(file).success);
}

TEST(ProjectFile, MissingProjectFileReportsEveryFile)
{
    TempFolder folder;
    const std::string file = folder.file("nothing.do1rom");
    CVarnholdProject project;
    const auto result = project.LoadProject(file);
    EXPECT_FALSE(result.success);
    // The order is fixed: the type first, then the project file itself, then its entries. The
    // working ROM is absent from the list because its existence is not tested.
    std::string expected = "Project type '' is invalid\nCan't find 'Project' file '" + file + "'\n";
    for (const char* label :
         {"revert", "values", "revertvals", "strings", "editorsettings", "nespal", "stdtable", "dtetable", "dialogue"})
        expected += std::string("Can't find '") + label + "' file ''\n";
    EXPECT_EQ(result.value, expected);
    // A failed load does not clear the project, so filled fields are no sign of success.
    EXPECT_EQ(project.ProjectFolder, folder.path()) << "the fields keep what was read";
}

TEST(ProjectFile, ARelativeProjectPathIsMadeAbsolute)
{
    // "tolvane Quest.do1rom" started inside the project folder.
    TempFolder folder;
    Fixture::WriteProject(folder.path(), "Quest", false, "publish=*PRJ*/Quest.nes\r\n");
    // Makes the project folder the current one, so that the bare file name below can be resolved.
    Fixture::CurrentFolder cd(folder.path());
    CVarnholdProject project;
    const auto result = project.LoadProject("Quest.do1rom");
    EXPECT_TRUE(result.success) << result.value;
    // The path must be absolute before the folder is taken from it; otherwise a bare name would
    // give an empty folder, and every path built on it would depend on the current folder.
    EXPECT_EQ(project.ProjectPath, folder.file("Quest.do1rom"));
    EXPECT_EQ(project.ProjectFolder, folder.path());
    EXPECT_EQ(project.ValuesPath, folder.file("Quest.values"));
    EXPECT_EQ(project.PublishPath, folder.file("Quest.nes"));
    // The static functions take a project path of their own and so have to resolve a relative one
    // too.
    EXPECT_EQ(CVarnholdProject::GetIniFilePath("Quest.do1rom", "values"), folder.file("Quest.values"));
}

TEST(ProjectFile, AProjectFileThatCannotBeWrittenIsNoSavedProject)
{
    TempFolder folder;
    const auto file = Fixture::WriteProject(folder.path(), "Quest", true, "asmdll=*APP*/tidewell.so\r\n");
    CVarnholdProject project;
    ASSERT_TRUE(project.LoadProject(file).success);
    project.PublishPath = folder.file("elsewhere.nes");
    // Only the write permission goes, so the file can still be read and the failure falls on the
    // write.
    std::filesystem::permissions(file, std::filesystem::perms::owner_write, std::filesystem::perm_options::remove);
    const std::string before = Fixture::ReadText(file);

    testing::internal::CaptureStderr();
    // The ways to report a failed write differ: SaveRefPaths logs it and returns false,
    // WriteStringCounts returns false, and SaveSettings and the static setters throw. Callers rely
    // on these forms.
    EXPECT_FALSE(project.SaveRefPaths());
    const std::string log = testing::internal::GetCapturedStderr();
    // The message names the entry at which the save stopped, here publish.
    EXPECT_NE(log.find("Unable to save refpaths due to an exception: Unable to write REF entry 'publish' to the "
                       "project file " +
                       file),
              std::string::npos)
        << log;
    try {
        project.SaveSettings();
        ADD_FAILURE() << "no exception";
    } catch (const std::runtime_error& e) {
        EXPECT_EQ(std::string(e.what()),
                  "Unable to write SETTINGS entry 'SuppressWarnOnAssemblyMismatch' to the project file " + file);
    }
    EXPECT_THROW(CVarnholdProject::SetIniFilePath(file, "values", "New.values"), std::runtime_error);
    EXPECT_THROW(CVarnholdProject::WriteProjectVersion(file, 972), std::runtime_error);
    EXPECT_FALSE(WriteStringCounts(file));
    // None of the five attempts may leave a partly written file behind.
    EXPECT_EQ(Fixture::ReadText(file), before);
}

// --- key rules ---

TEST(ProjectFile, KeysOutsideTheAllowedSetsAreRefused)
{
    TempFolder folder;
    const auto file = Fixture::WriteProject(folder.path(), "Quest", true, "asmdll=*APP*/tidewell.so\r\n");
    const std::string before = Fixture::ReadText(file);

    // Accepts only std::invalid_argument with exactly this text. Another type of exception is not
    // caught here and fails the test. Comparing with a std::string compares the characters, not
    // the pointers.
    const auto expectInvalid = [](auto&& call, const std::string& text) {
        try {
            call();
            ADD_FAILURE() << "no exception: " << text;
        } catch (const std::invalid_argument& e) {
            EXPECT_EQ(e.what(), text);
        }
    };
    // FILES and REF have separate key sets, so a key valid for one is refused by the other:
    // publish belongs to REF, values to FILES. The keys also compare letter case, as Values and
    // asmDLL show.
    expectInvalid([&] { CVarnholdProject::GetIniFilePath(file, "publish"); },
                  "can't call CVarnholdProject::GetIniFilePath with key publish");
    expectInvalid([&] { CVarnholdProject::SetIniFilePath(file, "Values", "x"); },
                  "can't call CVarnholdProject::SetIniFilePath with key Values");
    expectInvalid([&] { CVarnholdProject::GetIniRefDir(file, "values"); },
                  "can't call CVarnholdProject::GetIniRefDir with key values");
    expectInvalid([&] { CVarnholdProject::SetIniRefDir(file, "asmDLL", "/x"); },
                  "can't call CVarnholdProject::SetIniRefDir with key asmDLL");
    // Writing is stricter than loading. A load drops the folder part of a stored name, while the
    // setter refuses any name with one, and the names "." and ".." as well.
    for (const char* value : {"sub/x.values", "/x.values", "C:\\x.values", "..", "."})
        expectInvalid([&] { CVarnholdProject::SetIniFilePath(file, "values", value); },
                      std::string("FILES paths must be relative paths, ") + value + " is not relative");
    EXPECT_EQ(Fixture::ReadText(file), before) << "nothing was written";

    // The same key with a plain name goes through, so the refusals above came from the values.
    // Other.values does not exist, and neither call requires it to.
    CVarnholdProject::SetIniFilePath(file, "values", "Other.values");
    EXPECT_EQ(CVarnholdProject::GetIniFilePath(file, "values"), folder.file("Other.values"));
}

TEST(ProjectFile, VersionReadAndWrite)
{
    TempFolder folder;
    const auto file = Fixture::WriteProject(folder.path(), "Quest", false, "");
    // 971 is the version the fixture writes.
    EXPECT_EQ(CVarnholdProject::ReadProjectVersion(file), 971);
    // Any number is stored as given; a lower version than the present one is not refused.
    CVarnholdProject::WriteProjectVersion(file, 12);
    EXPECT_EQ(CVarnholdProject::ReadProjectVersion(file), 12);

    Fixture::WriteText(folder.file("old.do1rom"), "[PROJECT]\r\ntype=rom\r\n");
    // Both a file without a version entry and a file that does not exist give -1, so the result
    // can't tell these two apart.
    EXPECT_EQ(CVarnholdProject::ReadProjectVersion(folder.file("old.do1rom")), -1);
    EXPECT_EQ(CVarnholdProject::ReadProjectVersion(folder.file("absent.do1rom")), -1);
    Fixture::WriteText(folder.file("bad.do1rom"), "[PROJECT]\r\nversion=abc\r\n");
    // A version that is present but no number is an error, not an unknown version, and must not be
    // read as -1.
    EXPECT_THROW(CVarnholdProject::ReadProjectVersion(folder.file("bad.do1rom")), std::exception);
}

// --- REF through the project file ---

TEST(ProjectFile, RefEntriesRoundTripThroughTheFile)
{
    TempFolder root;
    // A folder below the root leaves room for a path next to the project, which is the last case.
    const std::string folder = root.file("Quest");
    std::filesystem::create_directory(folder);
    const auto file = Fixture::WriteProject(folder, "Quest", true, "");

    // Pairs of a path and the text stored for it. Paths in the project or program folder are
    // shortened to their marker, so they follow when those folders move; the published file beside
    // the project stays absolute.
    const std::pair<std::string, std::string> cases[] = {
        {folder, "*PRJ*"}, // the folder itself, not "*PRJ*/Quest"
        {folder + "/Quest.nes", "*PRJ*/Quest.nes"},
        {Paths::GetProgramFolder() + "/tidewell.so", "*APP*/tidewell.so"},
        {root.file("published.nes"), root.file("published.nes")},
    };
    for (const auto& [path, stored] : cases) {
        // One key serves for all the cases, because the shortening depends on the path and not on
        // the key.
        CVarnholdProject::SetIniRefDir(file, "addlmodpath", path);
        // The default "?" would show up if the entry had not been written at all.
        EXPECT_EQ(Ini::ReadString(file, "REF", "addlmodpath", "?"), stored);
        EXPECT_EQ(CVarnholdProject::GetIniRefDir(file, "addlmodpath"), path);
    }
}

// --- settings ---

TEST(ProjectFile, SettingsWithoutASectionKeepTheDefaults)
{
    TempFolder folder;
    CVarnholdProject project;
    ASSERT_TRUE(project.LoadProject(Fixture::WriteProject(folder.path(), "Quest", false, "")).success);
    // LoadSettings takes no path and works on the project loaded before it, so LoadProject has to
    // come first.
    project.LoadSettings();
    // A project that was never loaded holds the defaults to compare with.
    const CVarnholdProject fresh;
    EXPECT_EQ(project.TextViewInDTE, fresh.TextViewInDTE);
    EXPECT_EQ(project.TintVariant, 32);
    EXPECT_EQ(project.TintTiles, fresh.TintTiles);
    EXPECT_EQ(project.SmartTools, fresh.SmartTools);
    EXPECT_FALSE(project.SuppressWarnOnAssemblyMismatch);
}

// Writes the array form of the project file; {true, false} gives "bool[]{ true false }". The space
// before each element also separates it from the brace.
std::string BoolArray(std::initializer_list<bool> values)
{
    std::string text = "bool[]{";
    for (bool v : values)
        text += v ? " true" : " false";
    return text + " }";
}

std::string ByteArray(std::size_t count, unsigned char value)
{
    // An element such as " 0x42" takes five characters and the terminator, which fit in the eight
    // bytes.
    char element[8];
    std::snprintf(element, sizeof element, " 0x%02X", value);
    std::string text = "byte[]{";
    for (std::size_t i = 0; i < count; ++i)
        text += element;
    return text + " }";
}

TEST(ProjectFile, SettingsAreReadWithTheirRules)
{
    TempFolder folder;
    // The values are chosen for their edge cases: booleans in mixed letter case, a bool array that
    // is too short, a number above 255 and a byte array of the wrong length.
    std::string settings =
        "[SETTINGS]\r\nSuppressWarnOnAssemblyMismatch=TRUE\r\nTextViewInDTE=" +
        BoolArray({true, true, true, true, true}) +
        "\r\nShowLastClick=true\r\nDrawDomainGrid=False\r\nTintVariant=300\r\nTintTiles=" + ByteArray(1151, 3) +
        "\r\nSmartTools=" + ByteArray(171, 0x42) + "\r\n";
    const auto file = Fixture::WriteProject(folder.path(), "Quest", false, "", settings);
    CVarnholdProject project;
    ASSERT_TRUE(project.LoadProject(file).success);
    project.LoadSettings();

    EXPECT_TRUE(project.SuppressWarnOnAssemblyMismatch);
    // The loop below indexes up to 19, so a wrong size has to end the test here.
    ASSERT_EQ(project.TextViewInDTE.size(), 20u) << "a short array is filled up from the defaults";
    // Entries 0 to 4 come from the file, and 5 to 19 must equal the defaults.
    for (std::size_t i = 0; i < 20; ++i)
        EXPECT_EQ(project.TextViewInDTE[i], i < 5 ? true : CVarnholdProject::DefaultTextViewInDTE(i)) << i;
    EXPECT_TRUE(project.ShowLastClick);
    EXPECT_FALSE(project.DrawDomainGrid);
    // One byte is kept: 300 - 256 = 44.
    EXPECT_EQ(project.TintVariant, 44) << "300 is kept modulo 256";
    // Unlike the bool array, a tint array of the wrong length is dropped whole and not filled up,
    // so not one of the stored 3s may appear.
    EXPECT_EQ(project.TintTiles, CVarnholdProject().TintTiles) << "1,151 tint entries are ignored";
    for (auto tool : project.SmartTools)
        ASSERT_EQ(tool, 0x42);

    // A longer array stays whole.
    std::string many = "[SETTINGS]\r\nTextViewInDTE=bool[]{";
    // Odd positions are true, so the last two entries, 23 and 24, differ, and the end of the array
    // can be checked for order as well as length.
    for (int i = 0; i < 25; ++i)
        many += i % 2 ? " true" : " false";
    many += " }\r\n";
    // A second project in the same folder under another title, so its files don't replace those of
    // the first.
    const auto file25 = Fixture::WriteProject(folder.path(), "Many", false, "", many);
    CVarnholdProject longer;
    ASSERT_TRUE(longer.LoadProject(file25).success);
    longer.LoadSettings();
    ASSERT_EQ(longer.TextViewInDTE.size(), 25u);
    EXPECT_TRUE(longer.TextViewInDTE[23]);
    EXPECT_FALSE(longer.TextViewInDTE[24]);
}

// --- string counts ---

TEST(ProjectFile, StringCountsAreWrittenInOrder)
{
    TempFolder folder;
    const std::string file = folder.file("Quest.do1rom");
    // The project file does not exist yet; the call has to create it.
    EXPECT_TRUE(WriteStringCounts(file));
    const auto keys = Ini::GetSectionKeys(file, "STRINGCOUNTS");
    const std::vector<std::string> expectedKeys{
        "WEPMAGLABELS",       "AILABELS",         "SHOPLABELS",          "PATTERNTABLELABELS", "BACKDROPLABELS",
        "ONTELEPORTLABELS",   "NNTELEPORTLABELS", "NOTELEPORTLABELS",    "TREASURELABELS",     "STDMAPLABELS",
        "TILESETLABELS",      "SPRITELABELS",     "SPRITEGRAPHICLABELS", "BATTLELABELS",       "DIALOGUELABELS",
        "SPECIALTILELABELS",  "MISCCOORDLABELS",  "OOBMAGICLABELS",      "AILEFFECTLABELS",    "ELEMENTLABELS",
        "ENEMYCATEGORYLABELS"};
    // The order of the keys counts as well as the set, so a new count must be added at its right
    // place both in the writer and here.
    ASSERT_EQ(std::vector<std::string>(keys.begin(), keys.end()), expectedKeys);
    // Samples from the start, the middle and the end. The value can't be derived from the key:
    // WEPMAGLABELS goes with WEAPONMAGICGRAPHIC_COUNT.
    EXPECT_EQ(Ini::ReadString(file, "STRINGCOUNTS", "WEPMAGLABELS", ""), "WEAPONMAGICGRAPHIC_COUNT");
    EXPECT_EQ(Ini::ReadString(file, "STRINGCOUNTS", "BACKDROPLABELS", ""), "BATTLEBACKDROP_COUNT");
    EXPECT_EQ(Ini::ReadString(file, "STRINGCOUNTS", "ENEMYCATEGORYLABELS", ""), "ENEMYCATEGORY_COUNT");
}

// --- a project file written by the program reads back identically ---

// Creates a project file the way the generator does: through the setters only.
std::string GenerateProject(const std::string& folder, const std::string& title, bool assembly)
{
    const std::string file = folder + "/" + title + (assembly ? ".do1asm" : ".do1rom");
    const Fixture::Names n = Fixture::NamesFor(title, assembly);
    // The first write also creates the project file, so nothing from the fixture's own template
    // gets into it.
    CVarnholdProject::WriteProjectVersion(file, ProjectFileKeys::CURRENT_VERSION);
    Ini::WriteString(file, "PROJECT", "type", assembly ? "asm" : "rom");
    Ini::WriteString(file, "PROJECT", "name", title);
    Ini::WriteString(file, "PROJECT", "revert", n.revert);
    Ini::WriteString(file, "PROJECT", "workrom", n.workrom);
    const std::pair<const char*, std::string> files[] = {{"values", n.values},     {"revertvals", n.revertvals},
                                                         {"strings", n.strings},   {"editorsettings", n.editorsettings},
                                                         {"nespal", n.nespal},     {"stdtable", n.stdtable},
                                                         {"dtetable", n.dtetable}, {"dialogue", n.dialogue}};
    for (const auto& [key, name] : files) {
        CVarnholdProject::SetIniFilePath(file, key, name);
        // Loading tests that each of these files exists, so empty ones are enough.
        Fixture::WriteText(folder + "/" + name, "");
    }
    // The revert file is tested for existence too, although its name is stored in PROJECT. The
    // working ROM is not, so none is made.
    Fixture::WriteText(folder + "/" + n.revert, "");
    // The setter gets full paths and shortens them itself; handing in a path that already holds
    // *PRJ* would skip the step under test.
    CVarnholdProject::SetIniRefDir(file, "publish", folder + "/" + title + ".nes");
    CVarnholdProject::SetIniRefDir(file, "addlmodpath", folder);
    // Only an assembly project uses asmdll, so a ROM project gets no entry and must load with an
    // empty path.
    if (assembly)
        CVarnholdProject::SetIniRefDir(file, "asmdll", Paths::GetProgramFolder() + "/tidewell.so");
    WriteStringCounts(file);
    return file;
}

// Compares field by field without stopping, so one run shows all the differences. A new project
// field has to be added here, or the round trip will not notice its loss.
void ExpectSameProject(const CVarnholdProject& a, const CVarnholdProject& b)
{
    EXPECT_EQ(a.ProjectFolder, b.ProjectFolder);
    EXPECT_EQ(a.ProjectPath, b.ProjectPath);
    EXPECT_EQ(a.ProjectName, b.ProjectName);
    EXPECT_EQ(a.ProjectTypeName, b.ProjectTypeName);
    EXPECT_EQ(a.ProjectTypeId, b.ProjectTypeId);
    EXPECT_EQ(a.RevertPath, b.RevertPath);
    EXPECT_EQ(a.WorkRomPath, b.WorkRomPath);
    EXPECT_EQ(a.ValuesPath, b.ValuesPath);
    EXPECT_EQ(a.RevertValuesPath, b.RevertValuesPath);
    EXPECT_EQ(a.StringsPath, b.StringsPath);
    EXPECT_EQ(a.EditorSettingsPath, b.EditorSettingsPath);
    EXPECT_EQ(a.PalettePath, b.PalettePath);
    EXPECT_EQ(a.StdTablePath, b.StdTablePath);
    EXPECT_EQ(a.DteTablePath, b.DteTablePath);
    EXPECT_EQ(a.DialoguePath, b.DialoguePath);
    EXPECT_EQ(a.PublishPath, b.PublishPath);
    EXPECT_EQ(a.AsmDllPath, b.AsmDllPath);
    EXPECT_EQ(a.AdditionalModulesFolder, b.AdditionalModulesFolder);
    EXPECT_EQ(a.SuppressWarnOnAssemblyMismatch, b.SuppressWarnOnAssemblyMismatch);
    EXPECT_EQ(a.TextViewInDTE, b.TextViewInDTE);
    EXPECT_EQ(a.ShowLastClick, b.ShowLastClick);
    EXPECT_EQ(a.DrawDomainGrid, b.DrawDomainGrid);
    EXPECT_EQ(a.TintVariant, b.TintVariant);
    EXPECT_EQ(a.TintTiles, b.TintTiles);
    EXPECT_EQ(a.SmartTools, b.SmartTools);
}

TEST(ProjectFile, WrittenProjectReadsBackIdentically)
{
    // Both kinds run the full round trip, as they differ in the revert file, the content folder
    // and the asmdll entry.
    for (bool assembly : {false, true}) {
        TempFolder root;
        const std::string folder = root.file("Quest");
        // The project gets a folder of its own below the root, so that the release path set later
        // lies outside it.
        std::filesystem::create_directory(folder);
        const std::string file = GenerateProject(folder, "Quest", assembly);

        CVarnholdProject first;
        const auto loaded = first.LoadProject(file);
        ASSERT_TRUE(loaded.success) << loaded.value;
        first.LoadSettings();
        EXPECT_EQ(first.PublishPath, folder + "/Quest.nes");
        EXPECT_EQ(first.AdditionalModulesFolder, folder);
        EXPECT_EQ(first.AsmDllPath, assembly ? Paths::GetProgramFolder() + "/tidewell.so" : "");

        // Change every view setting away from its default, then save as the shell does on closing.
        first.SuppressWarnOnAssemblyMismatch = true;
        // Inverts every entry, so each one differs from its default whatever that is. A setting
        // left at its default would pass even if it were never saved.
        first.TextViewInDTE.flip();
        first.ShowLastClick = true;
        first.DrawDomainGrid = true;
        first.TintVariant = 7;
        // The values run from 0 to 8 and repeat, so an array that was shifted or cut short would
        // not match.
        for (std::size_t i = 0; i < first.TintTiles.size(); ++i)
            first.TintTiles[i] = static_cast<std::uint8_t>(i % 9);
        // Counts down from 255, so neighbouring entries differ and values above 127 are covered;
        // the cast keeps the low byte.
        for (std::size_t i = 0; i < first.SmartTools.size(); ++i)
            first.SmartTools[i] = static_cast<std::uint8_t>(255 - i);
        // This path lies beside the project folder and so must be stored in full, while
        // addlmodpath keeps its marker in the same save.
        first.PublishPath = root.file("release.nes");
        // REF entries and settings are saved by separate calls, and both are needed before the
        // text is taken for comparison.
        ASSERT_TRUE(first.SaveRefPaths());
        first.SaveSettings();
        const std::string saved = Fixture::ReadText(file);

        // A new object, so that each value it holds must have come from the file and not from
        // memory.
        CVarnholdProject second;
        ASSERT_TRUE(second.LoadProject(file).success);
        second.LoadSettings();
        ExpectSameProject(first, second);

        // Saving what was read changes no byte of the file.
        ASSERT_TRUE(second.SaveRefPaths());
        // Saving again must also leave order, spelling and line ends alone, so that closing an
        // unchanged project does not alter its file.
        second.SaveSettings();
        EXPECT_EQ(Fixture::ReadText(file), saved);
    }
}

} // namespace
