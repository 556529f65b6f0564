/*
 * Turns the tab-separated output of Python helper tools into records the tests can compare with,
 * opens throwaway copies of the demo projects, and plays mouse and key input to dialogs. The first
 * field of an output line is a letter that says which record it holds, and the small parsers at
 * the top read the other fields. The manifest's expectations are produced once per process and
 * then shared, while a ROM is decoded anew on each request. A demo project has to be copied and
 * prepared before it is loaded, because loading reads the files from the copy.
 */
#include "item_editor_fixture.h"

#include "tests/support/ToolRun.h"
#include "platform/ui/dialog.h"
#include "platform/ui/qt_text.h"
#include "project/LibraryTrust.h"
#include "core/io_functions.h"
#include "text_fixture.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QTest>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <stdexcept>

namespace ItemFixture {

namespace {

// Empty fields in the middle are kept, but getline yields nothing after a final tab, so an empty
// last column is missing from the result. Callers therefore check the size or rely on "-" standing
// for empty.
std::vector<std::string> Split(const std::string& line)
{
    std::vector<std::string> f;
    std::istringstream in(line);
    for (std::string x; std::getline(in, x, '\t');)
        f.push_back(x);
    return f;
}

// Decodes two hex digits per character, so "4869" becomes "Hi". Hex keeps tabs and line breaks
// inside a text from splitting the row. A lone "-" is the empty text, and an odd digit at the end
// is ignored.
std::string Text(const std::string& hex)
{
    std::string out;
    if (hex == "-")
        return out;
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2)
        out.push_back(static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16)));
    return out;
}

// Reads comma-separated hex bytes: "5,1A" becomes 0x05 and 0x1A. Both "-" and an empty field give
// an empty list.
Bytes ItemBytes(const std::string& text)
{
    Bytes b;
    if (text == "-" || text.empty())
        return b;
    std::istringstream in(text);
    for (std::string x; std::getline(in, x, ',');)
        b.push_back(static_cast<std::uint8_t>(std::stoi(x, nullptr, 16)));
    return b;
}

// Field 7 decides how field 8 is read: as a decimal price, with "-" giving -1, or as item bytes.
// The at() calls make a row that is too short throw instead of reading past the vector.
Shop ShopOf(const std::vector<std::string>& f)
{
    Shop s;
    s.index = std::stoi(f.at(1));
    s.kind = std::stoi(f.at(2));
    s.shop = std::stoi(f.at(3));
    s.entry = std::stoll(f.at(4));
    s.pointer = std::stoll(f.at(5));
    s.target = std::stoll(f.at(6));
    s.price = f.at(7) == "price";
    if (s.price)
        s.value = f.at(8) == "-" ? -1 : std::stoi(f.at(8));
    else
        s.items = ItemBytes(f.size() > 8 ? f[8] : "-");
    return s;
}

} // namespace

// The returned reference points at one object shared by the whole test process, so a test that
// needs an altered version has to copy it first, as the shop walk does.
const Expected& Expect()
{
    static std::unique_ptr<Expected> e;
    if (e)
        return *e;
    e = std::make_unique<Expected>();
    const std::string tsv = TextFixture::Generated() + "/items.tsv";
    TestSupport::RunTool({TOLVANE_PYTHON, TOLVANE_SOURCE_DIR "/tests/editors/text_items/expect_items.py",
                          TextFixture::Generated() + "/game.json"},
                         TextFixture::Generated(), tsv);
    std::ifstream in(tsv);
    for (std::string line; std::getline(in, line);) {
        const auto f = Split(line);
        if (f.empty())
            continue;
        if (f[0] == "S") {
            e->shops.push_back(ShopOf(f));
        } else if (f[0] == "K") {
            e->kab = std::stoi(f[1]);
        } else if (f[0] == "C") {
            // A C row opens a case, and the A, P and B rows after it attach to the last case. They
            // rely on a C row having come first, because back() on an empty vector is undefined.
            e->cases.push_back({f[1], Text(f[2]), Text(f[3]), {}, {}, {}});
        } else if (f[0] == "A") {
            Action a;
            a.what = f[1];
            // The columns after the name depend on the action. A name not listed here takes no
            // further columns and keeps n and pick at -1.
            if (a.what == "bridge" || a.what == "vehicle" || a.what == "keyitem") {
                a.n = std::stoi(f[2]);
            } else if (a.what == "consumable") {
                a.n = std::stoi(f[2]);
                a.text = Text(f[3]);
            } else if (a.what == "count") {
                a.text = Text(f[2]);
            } else if (a.what == "class") {
                a.n = std::stoi(f[2]);
                a.pick = std::stoi(f[3]);
            }
            e->cases.back().actions.push_back(a);
        } else if (f[0] == "P") {
            // Setup is a map from offset to byte value, so a second P row for the same offset
            // replaces the first.
            e->cases.back().setup[std::stoll(f[1])] = std::stoi(f[2]);
        } else if (f[0] == "B") {
            e->cases.back().bytes.push_back({std::stoll(f[1]), f[2], std::stoi(f[3]), std::stoi(f[4])});
        }
    }
    return *e;
}

Decoded DecodeShops(const std::string& romPath)
{
    const std::string out = romPath + ".shops.tsv";
    TestSupport::RunTool({TOLVANE_PYTHON, TOLVANE_FIXTUREGEN, "decode-shops", "--rom", romPath},
                         TextFixture::Generated(), out);
    Decoded d;
    std::ifstream in(out);
    for (std::string line; std::getline(in, line);) {
        const auto f = Split(line);
        if (f.empty())
            continue;
        if (f[0] == "S")
            d.shops.push_back(ShopOf(f));
        else if (f[0] == "K")
            d.kab = std::stoi(f[1]);
        else if (f[0] == "G")
            d.gold = std::stoll(f[1]);
    }
    // The decode is written next to the ROM, so it is removed again to leave nothing extra in the
    // folder under test.
    std::filesystem::remove(out);
    return d;
}

Bytes ReadBytes(const std::string& path)
{
    return TextFixture::ReadBytes(path);
}

void WriteBytes(const std::string& path, const Bytes& bytes)
{
    // Binary mode stops the stream from translating line ends, which would corrupt a ROM on
    // platforms that do so.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// The prepare callback runs after the copy and before LoadProject, so whatever it breaks or
// patches is what the load sees. The checks are EXPECTs because GoogleTest's ASSERT macros cannot
// be used in a constructor.
DemoProject::DemoProject(bool assembly, const std::function<void(const std::string&)>& prepare)
{
    const std::string name = assembly ? "DemoAsm" : "Demo";
    TextFixture::CopyFolder(TextFixture::Generated() + "/" + name, scratch_ / name);
    folder = scratch_ / name;
    if (prepare)
        prepare(folder);
    // The library question of an assembly project is answered with No, so that no prompt holds up
    // the test.
    if (assembly)
        LibraryTrust::SetConfirmation([](const std::string&) { return false; });
    const auto loaded = project.LoadProject(folder + "/" + name + (assembly ? ".do1asm" : ".do1rom"));
    EXPECT_TRUE(loaded.success) << loaded.value;
    EXPECT_TRUE(project.LoadRomSize().success);
    EXPECT_TRUE(project.LoadSharedData().empty());
    if (assembly) {
        EXPECT_TRUE(project.LoadVariablesAndConstants(nullptr));
    }
    project.ApplicationSettings = &settings_;
}

DemoProject::~DemoProject()
{
    // The confirmation is set through a static call and outlives this object, so it is reset here
    // to keep it from reaching later tests.
    LibraryTrust::SetConfirmation(nullptr);
}

Bytes DemoProject::WorkRom() const
{
    return ReadBytes(project.WorkRomPath);
}

Bytes DemoProject::Rebuild() const
{
    const std::string asmFolder = folder + "/asm";
    // The old ROM is removed first; otherwise a build that produced nothing could pass off the
    // previous file as its result.
    std::filesystem::remove(asmFolder + "/do1.nes");
    if (Io::RunProgram(asmFolder, "build.sh", "ca65 ld65 do1.nes 262160", 120000) != 0)
        return {};
    return ReadBytes(asmFolder + "/do1.nes");
}

void ClickRow(Gui::Dialog& dialog, int listId, int row)
{
    auto* list = qobject_cast<QListWidget*>(dialog.Item(listId));
    ASSERT_NE(list, nullptr) << listId;
    QListWidgetItem* item = list->item(row);
    ASSERT_NE(item, nullptr) << "row " << row;
    // An item scrolled out of view has a rectangle outside the viewport, and a click there would
    // miss the row. The click goes to the viewport because visualItemRect uses its coordinates.
    list->scrollToItem(item);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(item).center());
}

void PickItem(Gui::Dialog& dialog, int comboId, int index)
{
    auto* combo = qobject_cast<QComboBox*>(dialog.Item(comboId));
    ASSERT_NE(combo, nullptr) << comboId;
    ASSERT_LT(index, combo->count());
    // the drop-down list opened by a click, then the entry chosen in it
    QTest::mouseClick(combo, Qt::LeftButton, {}, combo->rect().center());
    QAbstractItemView* view = combo->view();
    // If the click did not open the list, it is opened directly so that the key presses below have
    // a target.
    if (!view->isVisible())
        combo->showPopup();
    ASSERT_TRUE(view->isVisible());
    // the drop-down ignores a release right after it opened (a double click's time): the keys choose
    QTest::keyClick(view, Qt::Key_Home);
    for (int k = 0; k < index; ++k)
        QTest::keyClick(view, Qt::Key_Down);
    QTest::keyClick(view, Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_EQ(combo->currentIndex(), index);
}

void TypeInto(Gui::Dialog& dialog, int editId, const std::string& text)
{
    auto* edit = qobject_cast<QLineEdit*>(dialog.Item(editId));
    ASSERT_NE(edit, nullptr) << editId;
    edit->setFocus();
    // The old content is selected and deleted by keys, not with setText, so the field sends the
    // same edit signals as for a user.
    QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(edit, Qt::Key_Delete);
    QTest::keyClicks(edit, Gui::ToQt(text));
}

} // namespace ItemFixture
