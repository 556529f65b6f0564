// The classes editor built offscreen over both demo projects and driven through its controls: the
// generator's write case leaves exactly its bytes (the assembly project rebuilt with ca65/ld65),
// browsing and saving unchanged changes no file, the level rows scroll and their menus store, the
// totals follow the views, a refused engine group is never written, the settings button saves and
// shows the editor again, the sub-editors get their fields, and a paste writes what the generator
// predicts.
#include "editors/characters/Classes.h"

#include "class_oracle.h"
#include "core/ini_functions.h"
#include "editors/characters/DlgPasteTargets.h"
#include "editors/maps/BattlePic.h"
#include "editors/maps/Mapman.h"
#include "item_editor_fixture.h"
#include "platform/ui/button.h"
#include "platform/ui/combo_box.h"
#include "platform/ui/edit.h"
#include "platform/ui/list_box.h"
#include "platform/ui/scripted_ui.h"
#include "platform/ui/static.h"
#include "platform/ui/user_input.h"
#include "res/resource_editors.h"
#include "res/resource_settings.h"
#include "res/resource_subeditors.h"
#include "res/resource_utils.h"
#include "res/shared_resids.h"
#include "tests/platform_ui/ui_test_support.h"
#include "ui/ClassesEditorSettings.h"
#include "ui/ui_helpers.h"
#include "text_fixture.h"

#include <QApplication>
#include <QCheckBox>
#include <QContextMenuEvent>
#include <QListWidget>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QTest>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

using namespace ItemFixture;

using Gui::UserInput::Click;

namespace {

// Indexed by visible row, then by box. Columns 0 to 4 are the five SAIVL boxes and column 5 is
// Strong; the menu test and the "box" actions both rely on that order.
constexpr int kStatIds[4][6] = {{IDC_LUC1, IDC_VIT1, IDC_INT1, IDC_AGI1, IDC_STR1, IDC_STRONG1},
                                {IDC_LUC2, IDC_VIT2, IDC_INT2, IDC_AGI2, IDC_STR2, IDC_STRONG2},
                                {IDC_LUC3, IDC_VIT3, IDC_INT3, IDC_AGI3, IDC_STR3, IDC_STRONG3},
                                {IDC_LUC4, IDC_VIT4, IDC_INT4, IDC_AGI4, IDC_STR4, IDC_STRONG4}};
// Indexed by visible row, then by spell level counted from 0, so kSpellIds[3][6] is the level 7
// box of the last visible row.
constexpr int kSpellIds[4][8] = {{IDC_1M1, IDC_2M1, IDC_3M1, IDC_4M1, IDC_5M1, IDC_6M1, IDC_7M1, IDC_8M1},
                                 {IDC_1M2, IDC_2M2, IDC_3M2, IDC_4M2, IDC_5M2, IDC_6M2, IDC_7M2, IDC_8M2},
                                 {IDC_1M3, IDC_2M3, IDC_3M3, IDC_4M3, IDC_5M3, IDC_6M3, IDC_7M3, IDC_8M3},
                                 {IDC_1M4, IDC_2M4, IDC_3M4, IDC_4M4, IDC_5M4, IDC_6M4, IDC_7M4, IDC_8M4}};
constexpr int kExpIds[4] = {IDC_EXP1, IDC_EXP2, IDC_EXP3, IDC_EXP4};
// The position is the index of the byte in a class record, the same order as the first 11 numbers
// of Expected::records. Index 1 is the starting HP, for example, so reordering this table would
// type values into the wrong fields.
constexpr int kRecordIds[11] = {IDC_UNKNOWN, IDC_STARTINGHP, IDC_STR, IDC_AGILITY,  IDC_INT,   IDC_VIT,
                                IDC_LUCK,    IDC_BASEDAMAGE, IDC_HIT, IDC_EVADEPCT, IDC_MAGDEF};
// Columns 0 to 6 follow the columns of a totals row in the oracle: level, HP, Str, Int, Vit, Agi,
// Luc. Column 7 is the single magic label, where the oracle has eight separate numbers.
constexpr int kTotals[4][8] = {{IDC_LEVEL1, IDC_TOTALHP1, IDC_TOTALSTR1, IDC_TOTALINT1, IDC_TOTALVIT1, IDC_TOTALAGI1,
                                IDC_TOTALLUC1, IDC_TOTALMAG1},
                               {IDC_LEVEL2, IDC_TOTALHP2, IDC_TOTALSTR2, IDC_TOTALINT2, IDC_TOTALVIT2, IDC_TOTALAGI2,
                                IDC_TOTALLUC2, IDC_TOTALMAG2},
                               {IDC_LEVEL3, IDC_TOTALHP3, IDC_TOTALSTR3, IDC_TOTALINT3, IDC_TOTALVIT3, IDC_TOTALAGI3,
                                IDC_TOTALLUC3, IDC_TOTALMAG3},
                               {IDC_LEVEL4, IDC_TOTALHP4, IDC_TOTALSTR4, IDC_TOTALINT4, IDC_TOTALVIT4, IDC_TOTALAGI4,
                                IDC_TOTALLUC4, IDC_TOTALMAG4}};

// Records a failure for an unknown id but still returns the null pointer, since a fatal ASSERT can
// only be used in a function returning void.
QWidget* Widget(Gui::Dialog& d, int id)
{
    QWidget* w = d.Item(id);
    EXPECT_NE(w, nullptr) << id;
    return w;
}

// The combo's index of the item with the data.
int IndexOf(Gui::Dialog& d, int id, int data)
{
    auto combo = d.Get<Gui::ComboBox>(id);
    for (int i = 0; i < combo.GetCount(); ++i)
        if (combo.GetItemData(i) == data)
            return i;
    ADD_FAILURE() << "no item " << data << " in " << id;
    return -1;
}

// A right click on a widget at a point of it: the press and release, then the context menu the
// window system sends for it.
void RightClick(QWidget* w, QPoint at)
{
    QTest::mouseClick(w, Qt::RightButton, {}, at);
    QContextMenuEvent menu(QContextMenuEvent::Mouse, at, w->mapToGlobal(at));
    QApplication::sendEvent(w, &menu);
    QApplication::processEvents();
}

// Scrolls first because visualItemRect is in viewport coordinates: the centre of a row out of view
// would lie outside the viewport and the click would miss it. Both the click and the menu event go
// to the viewport, which is the widget that shows the rows.
void RightClickRow(Gui::Dialog& d, int row)
{
    auto* list = qobject_cast<QListWidget*>(d.Item(IDC_CLASSLIST));
    ASSERT_NE(list, nullptr);
    list->scrollToItem(list->item(row));
    RightClick(list->viewport(), list->visualItemRect(list->item(row)).center());
}

// The mouse wheel over the totals, which pass it to the dialog.
void Wheel(Gui::Dialog& d, int delta)
{
    // The label only supplies the position. The event itself is sent to the window, with the
    // label's centre mapped into window coordinates. A delta of -240 is two standard wheel notches
    // of 120 towards the user.
    QWidget* label = Widget(d, IDC_TOTALHP2);
    QWidget* window = d.Window();
    const QPoint at = label->mapTo(window, label->rect().center());
    QWheelEvent wheel(at, window->mapToGlobal(at), {}, QPoint(0, delta), Qt::NoButton, {}, Qt::NoScrollPhase, false);
    QApplication::sendEvent(window, &wheel);
    QApplication::processEvents();
}

// Scrolls the level rows one page down as a user would, through the bar, so that the editor's own
// scroll handling runs instead of a value being set directly.
void PageDown(Gui::Dialog& d)
{
    auto* bar = qobject_cast<QScrollBar*>(d.Item(IDC_SCROLL));
    ASSERT_NE(bar, nullptr);
    // a click on the bar below its slider
    QStyleOptionSlider option;
    // QScrollBar's own option setup is protected, so the range, position and steps are copied by
    // hand. initFrom fills in only the general widget state; without the other values the style
    // would place the slider, and so the page area below it, wrongly.
    option.initFrom(bar);
    option.orientation = Qt::Vertical;
    option.minimum = bar->minimum();
    option.maximum = bar->maximum();
    option.sliderPosition = bar->sliderPosition();
    option.sliderValue = bar->value();
    option.pageStep = bar->pageStep();
    option.singleStep = bar->singleStep();
    const QRect page = bar->style()->subControlRect(QStyle::CC_ScrollBar, &option, QStyle::SC_ScrollBarAddPage, bar);
    if (page.isEmpty()) // the slider is at the end: the key instead
        QTest::keyClick(bar, Qt::Key_PageDown);
    else
        QTest::mouseClick(bar, Qt::LeftButton, {}, page.center());
    QApplication::processEvents();
}

std::string Text(Gui::Dialog& d, int id)
{
    return d.Get<Gui::Control>(id).GetText();
}

// Shared base of the tests. It holds the generated image as the reference for every byte
// comparison, and the scripted user interface that answers dialogs, menus and message boxes.
// Answers and dialog scripts are queued before the action that opens the window, because that
// action does not return until the window is closed.
class ClassesEditor : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The application object has to exist before any widget is built.
        UiTest::App();
        original = ReadBytes(TextFixture::Generated() + "/game.nes");
    }

    // Shows the editor on the project, runs the script inside it and returns the dialog's result.
    // The script is registered before DoModal, which blocks until the dialog ends, so a script has
    // to finish by clicking OK or Cancel. The editor is local to the call; a test that needs its
    // state afterwards has to make its own.
    int Run(CVarnholdProject& project, const std::function<void(CClasses&, Gui::Dialog&)>& drive)
    {
        CClasses editor;
        editor.m_proj = &project;
        ui.Drive(IDD_CLASSES, [&](Gui::Dialog& d) { drive(editor, d); });
        return editor.DoModal();
    }

    // Replays one step of the generator's session on the open dialog. Steps depend on those before
    // them: "class" selects the row that later boxes and fields belong to. A field name missing
    // from the two maps makes at() throw.
    void Act(Gui::Dialog& d, const ClassOracle::Action& a)
    {
        static const std::map<std::string, int> fields = {{"hitup", IDC_HITPCTUP},
                                                          {"hpmax", IDC_HPMAX},
                                                          {"holdmax", IDC_CLASS_EDIT_HOLDMPMAX},
                                                          {"mpmax", IDC_CLASS_EDIT_MPMAX}};
        static const std::map<std::string, int> groups = {{"holdmp1", IDC_CLASSCOMBO1}, {"holdmp2", IDC_CLASSCOMBO2},
                                                          {"capmp1", IDC_POSTCOMBO1},   {"capmp2", IDC_POSTCOMBO2},
                                                          {"bbma1", IDC_BBMA1},         {"hits1", IDC_2XHITS1},
                                                          {"bbma2", IDC_BBMA2},         {"hits2", IDC_2XHITS2}};
        if (a.what == "class") {
            UiTest::ClickRow(qobject_cast<QListWidget*>(d.Item(IDC_CLASSLIST)), a.n);
        } else if (a.what == "type") {
            // A field starting with a digit is a record index, any other is a name: "1" goes to
            // kRecordIds[1], the starting HP, while "hpmax" is looked up in the map. The cast is
            // needed because isdigit is undefined for negative char values.
            const bool record = std::isdigit(static_cast<unsigned char>(a.field[0])) != 0;
            TypeInto(d, record ? kRecordIds[std::stoi(a.field)] : fields.at(a.field), a.text);
        } else if (a.what == "box") {
            // For boxes and spells, n is the visible row and value the column. The click toggles,
            // so the outcome depends on the state the box had.
            Click(d, kStatIds[a.n][a.value]);
        } else if (a.what == "spell") {
            Click(d, kSpellIds[a.n][a.value]);
        } else if (a.what == "exp") {
            TypeInto(d, kExpIds[a.n], a.text);
        } else if (a.field == "rangestart") {
            // The two range combos are picked by position. The groups below are picked by item
            // data instead, since sorting the names makes a class's position differ from its
            // number.
            PickItem(d, IDC_COMBO_MPRANGEMIN, a.value);
        } else if (a.field == "rangeend") {
            PickItem(d, IDC_COMBO_MPRANGEMAX, a.value);
        } else {
            PickItem(d, groups.at(a.field), IndexOf(d, groups.at(a.field), a.value));
        }
    }

    // Applies the changes to a copy of the original image. Each "before" value is checked first,
    // so expectations made for another image show up as failures here and not as confusing
    // differences later. The check reads the patched copy, so a second change at one offset has to
    // name the value left by the first.
    Bytes Predicted(const std::vector<ClassOracle::Change>& changes) const
    {
        Bytes p = original;
        for (const auto& c : changes) {
            EXPECT_EQ(p[static_cast<std::size_t>(c.offset)], c.before) << c.offset;
            p[static_cast<std::size_t>(c.offset)] = static_cast<std::uint8_t>(c.after);
        }
        return p;
    }

    // Every file of the project folder with its bytes.
    static std::map<std::string, std::string> Files(const std::string& folder)
    {
        std::map<std::string, std::string> out;
        for (const auto& e : std::filesystem::recursive_directory_iterator(folder))
            if (e.is_regular_file())
                out[e.path().string()] = TestSupport::ReadText(e.path().string());
        return out;
    }

    // Whatever the scripted interface reports through this callback becomes a test failure.
    Gui::ScriptedUi ui{[](const std::string& m) { ADD_FAILURE() << m; }};
    Bytes original;
};

TEST_F(ClassesEditor, OpensOnTheFirstClassInViewMeanWithTheGeneratorsTotals)
{
    DemoProject demo(false);
    Run(demo.project, [&](CClasses& e, Gui::Dialog& d) {
        EXPECT_EQ(d.Get<Gui::ListBox>(IDC_CLASSLIST).GetCurSel(), 0);
        EXPECT_EQ(d.Get<Gui::Button>(IDC_MEAN).GetCheck(), BST_CHECKED);
        EXPECT_EQ(d.Get<Gui::Button>(IDC_MIN).GetCheck(), BST_UNCHECKED);
        EXPECT_FALSE(d.Get<Gui::Control>(IDC_CLASSES_INFO).IsVisible());
        // The key is class 0, view 1, which is the mean view. The first of the 49 rows is level 2,
        // so visible row r shows level r + 2 and the four rows on opening are levels 2 to 5.
        const auto& rows = ClassOracle::Expect().totals.at({0, 1});
        for (int r = 0; r < 4; ++r) {
            EXPECT_EQ(Text(d, kTotals[r][0]), "Level: " + std::to_string(r + 2));
            EXPECT_EQ(Text(d, kTotals[r][1]), "HP: " + std::to_string(rows[static_cast<std::size_t>(r)][1]));
            EXPECT_EQ(Text(d, kTotals[r][2]), "Str: " + std::to_string(rows[static_cast<std::size_t>(r)][2]));
        }
        // the combos as the code holds them; "<ignore>" sorted among the BB/MA classes
        const auto& g = ClassOracle::Expect().engine;
        // Class combos are compared by item data and the range combo below by position, matching
        // how the oracle states each value.
        EXPECT_EQ(Ui::GetSelectedComboData(d.Get<Gui::ComboBox>(IDC_CLASSCOMBO2)), g.at("holdmp2"));
        EXPECT_EQ(Ui::GetSelectedComboData(d.Get<Gui::ComboBox>(IDC_POSTCOMBO1)), g.at("capmp1"));
        EXPECT_EQ(d.Get<Gui::ComboBox>(IDC_COMBO_MPRANGEMIN).GetCurSel(), g.at("rangestart"));
        EXPECT_EQ(Ui::GetSelectedComboData(d.Get<Gui::ComboBox>(IDC_BBMA1)), g.at("bbma1"));
        auto bbma = d.Get<Gui::ComboBox>(IDC_BBMA1);
        // Classes are numbered from 0, so data equal to the number of records belongs to no class
        // but to "<ignore>". Finding it on the last item would mean it had been appended after the
        // sort.
        EXPECT_NE(bbma.GetItemData(bbma.GetCount() - 1), static_cast<int>(ClassOracle::Expect().records.size()))
            << "sorted, not last";
        UiTest::Shoot(d, "IDD_CLASSES_mean");
        // view Max: a point per level on every stat
        Click(d, IDC_MAX);
        EXPECT_EQ(e.m_view, 2);
        EXPECT_EQ(d.Get<Gui::Button>(IDC_MEAN).GetCheck(), BST_UNCHECKED);
        // Visible row 3 is level 5, and view 2 is the maximum. Column 2 of the oracle row is Str.
        EXPECT_EQ(Text(d, kTotals[3][2]), "Str: " + std::to_string(ClassOracle::Expect().totals.at({0, 2})[3][2]));
        // a letter in a maximum keeps the editor open, the totals read it leniently
        TypeInto(d, IDC_CLASS_EDIT_MPMAX, "1x");
        EXPECT_FALSE(d.IsEnded());
        Click(d, IDCANCEL);
    });
}

TEST_F(ClassesEditor, EveryClassBrowsedAndSavedUnchangedLeavesEveryFileAsItWas)
{
    // A new demo project is made in each pass, so nothing saved in the ROM project can reach the
    // assembly one.
    for (bool assembly : {false, true}) {
        SCOPED_TRACE(assembly ? "assembly" : "rom");
        DemoProject demo(assembly);
        // Taken before the editor opens, so a write made while loading would be noticed as well as
        // one made while saving.
        const auto before = Files(demo.folder);
        const int result = Run(demo.project, [&](CClasses&, Gui::Dialog& d) {
            for (int c = 0; c < static_cast<int>(ClassOracle::Expect().records.size()); ++c) {
                UiTest::ClickRow(qobject_cast<QListWidget*>(d.Item(IDC_CLASSLIST)), c);
                // Record index 1 is the starting HP. Index 11 below is the hit-percentage gain,
                // which follows the 11 record bytes. Checking both shows that the click really
                // changed the class on display.
                EXPECT_EQ(Text(d, IDC_STARTINGHP),
                          std::to_string(ClassOracle::Expect().records[static_cast<std::size_t>(c)][1]));
                EXPECT_EQ(Text(d, IDC_HITPCTUP),
                          std::to_string(ClassOracle::Expect().records[static_cast<std::size_t>(c)][11]));
            }
            PageDown(d);
            // Saves once with the dialog left open and once more through OK, so both ways of
            // saving are covered without an edit.
            Click(d, IDC_SAVE);
            Click(d, IDOK);
        });
        EXPECT_EQ(result, IDOK);
        EXPECT_TRUE(ui.Prompts().MessageTexts().empty());
        const auto after = Files(demo.folder);
        // Files are compared byte for byte. A file that had disappeared would make at() throw,
        // which fails the test too.
        for (const auto& [path, bytes] : before)
            EXPECT_TRUE(after.at(path) == bytes) << path;
    }
}

// Replays the whole session in one dialog and saves once, then compares the complete image, so a
// byte changed outside the prediction fails as surely as a missing one.
TEST_F(ClassesEditor, TheWriteCaseSavesTheGeneratorsBytesInBothProjects)
{
    const Bytes predicted = Predicted(ClassOracle::Expect().sessionBytes);
    for (bool assembly : {false, true}) {
        SCOPED_TRACE(assembly ? "assembly" : "rom");
        DemoProject demo(assembly);
        const int result = Run(demo.project, [&](CClasses&, Gui::Dialog& d) {
            // The order is the generator's and has to be kept, as each edit applies to the class
            // selected at that moment.
            for (const auto& a : ClassOracle::Expect().session)
                Act(d, a);
            Click(d, IDOK);
        });
        EXPECT_EQ(result, IDOK);
        EXPECT_TRUE(ui.Prompts().MessageTexts().empty());
        // The ROM project is judged by its working file. The assembly project stores source text,
        // so it has to be built into an image before bytes can be compared.
        const Bytes rom = assembly ? demo.Rebuild() : demo.WorkRom();
        // Stops on a size difference, because the loop below indexes both images with one counter.
        ASSERT_EQ(rom.size(), predicted.size());
        for (std::size_t i = 0; i < rom.size(); ++i)
            ASSERT_EQ(rom[i], predicted[i]) << "offset " << i;
        if (!assembly) {
            // Here the save also updates byte lists kept in the values file under each reference's
            // name, which the image comparison cannot see.
            for (const auto& [name, bytes] : ClassOracle::Expect().sessionReferences)
                EXPECT_EQ(Ini::ReadByteVec(demo.project.ValuesPath, name, "value", {}), bytes) << name;
        } else {
            // the class bytes through their CLS_ names, "<ignore>" as the cond's NOPs
            const std::string b0B = TestSupport::ReadText(demo.folder + "/asm/bank_0B.asm");
            EXPECT_NE(b0B.find("SKP"), std::string::npos);
            EXPECT_NE(b0B.find("#CLS_RW"), std::string::npos) << "class 9 by its name";
        }
    }
}

// Each engine edit of the generator chosen through its combos and saved: the ROM project's working
// ROM and the assembly project's rebuilt game hold the same predicted bytes.
TEST_F(ClassesEditor, EachEngineEditSavesTheGeneratorsCodeBytesInBothProjects)
{
    // Maps a group to its one or two combos; 0 as the second id means there is only one. The names
    // have to match the group field of the generator's edits, or at() throws.
    static const std::map<std::string, std::pair<int, int>> combos = {
        {"holdmp1", {IDC_CLASSCOMBO1, 0}},
        {"holdmp2", {IDC_CLASSCOMBO2, 0}},
        {"capmp1", {IDC_POSTCOMBO1, 0}},
        {"capmp2", {IDC_POSTCOMBO2, 0}},
        {"range", {IDC_COMBO_MPRANGEMIN, IDC_COMBO_MPRANGEMAX}},
        {"bbma1", {IDC_BBMA1, IDC_2XHITS1}},
        {"bbma2", {IDC_BBMA2, IDC_2XHITS2}}};
    for (const auto& edit : ClassOracle::Expect().engineEdits) {
        SCOPED_TRACE(edit.name);
        // Each edit is predicted from the untouched original, so every pass below needs a new
        // project: an edit left over from the previous pass would show up as wrong bytes.
        const Bytes predicted = Predicted(edit.bytes);
        for (bool assembly : {false, true}) {
            SCOPED_TRACE(assembly ? "assembly" : "rom");
            DemoProject demo(assembly);
            Run(demo.project, [&](CClasses&, Gui::Dialog& d) {
                const auto [first, second] = combos.at(edit.group);
                // For the range, the two choices are positions in the combos. For every other
                // group they are item data, which IndexOf turns into a position first.
                const bool byIndex = edit.group == "range";
                PickItem(d, first, byIndex ? edit.choice1 : IndexOf(d, first, edit.choice1));
                // Skipped for the groups with a single combo, whose second id is 0.
                if (second)
                    PickItem(d, second, byIndex ? edit.choice2 : IndexOf(d, second, edit.choice2));
                Click(d, IDOK);
            });
            EXPECT_TRUE(ui.Prompts().MessageTexts().empty());
            const Bytes rom = assembly ? demo.Rebuild() : demo.WorkRom();
            ASSERT_EQ(rom.size(), predicted.size());
            for (std::size_t i = 0; i < rom.size(); ++i)
                ASSERT_EQ(rom[i], predicted[i]) << "offset " << i;
        }
    }
}

TEST_F(ClassesEditor, RowsScrollByWheelAndPageAndTheirMenusStoreTheRow)
{
    DemoProject demo(false);
    Run(demo.project, [&](CClasses& e, Gui::Dialog& d) {
        // Two notches down move the view by two rows, from first row 0 to 2.
        Wheel(d, -240);
        EXPECT_EQ(e.m_firstRow, 2);
        for (int k = 0; k < 12; ++k)
            PageDown(d);
        // The end of the table: 49 rows with four visible leave 49 - 4 = 45 as the last first row.
        // Row 45 is level 47 and the bottom one, row 48, is level 50. The paging has to stop there
        // and not run past it.
        EXPECT_EQ(e.m_firstRow, 45);
        EXPECT_EQ(Text(d, kTotals[0][0]), "Level: 47");
        EXPECT_EQ(Text(d, kTotals[3][0]), "Level: 50");
        // Another page down at the end must leave the rows where they are.
        PageDown(d);
        EXPECT_EQ(e.m_firstRow, 45);
        UiTest::Shoot(d, "IDD_CLASSES_scrolled");
        // SAIVL on the last row: five boxes checked, Strong as it was
        const bool strong = d.Get<Gui::Button>(kStatIds[3][5]).GetCheck() == BST_CHECKED;
        // The answer is queued before the right click, since the menu runs inside that click.
        // Answers count from 1, so 1 takes the first item and 2, used below, the second.
        ui.Prompts().AnswerMenu(1);
        RightClick(Widget(d, kStatIds[3][2]), {4, 4});
        for (int b = 0; b < 5; ++b)
            EXPECT_EQ(d.Get<Gui::Button>(kStatIds[3][b]).GetCheck(), BST_CHECKED) << b;
        EXPECT_EQ(d.Get<Gui::Button>(kStatIds[3][5]).GetCheck() == BST_CHECKED, strong);
        ASSERT_FALSE(ui.Prompts().Log().empty());
        EXPECT_EQ(ui.Prompts().Log().back().menu.at(0).text, "&Check All SAIVL");
        ui.Prompts().AnswerMenu(2);
        RightClick(Widget(d, kSpellIds[3][6]), {4, 4});
        EXPECT_EQ(ui.Prompts().Log().back().menu.at(1).text, "&Uncheck All Spells");
        for (int j = 0; j < 8; ++j)
            EXPECT_EQ(d.Get<Gui::Button>(kSpellIds[3][j]).GetCheck(), BST_UNCHECKED) << j;
        // stored: the image holds the row, and the totals show no charge gained at level 50
        const long long p = Ini::ReadHex(demo.project.ValuesPath, "LEVELUP_OFFSET") + 2 * 48;
        // Read from the project's image in memory, which already holds the row although nothing
        // has been saved. The comparison after Cancel shows that the file on disk was not touched.
        EXPECT_EQ(demo.project.GetRomByte(p) & 0x1F, 0x1F);
        EXPECT_EQ(demo.project.GetRomByte(p + 1), 0);
        Click(d, IDCANCEL);
    });
    EXPECT_TRUE(demo.WorkRom() == original) << "Cancel writes nothing";
}

TEST_F(ClassesEditor, AnUnknownClassTestIsReportedOnceShownEmptyAndNeverWritten)
{
    // Changes the first byte of the second Hold MP test in the working ROM, so the bytes there
    // match neither a class test nor its NOPs.
    DemoProject demo(false, [&](const std::string& folder) {
        Bytes rom = ReadBytes(folder + "/Demo.work.nes");
        const long long at = Ini::ReadHex(folder + "/Demo.values", "HOLDMPCLASS2_OFFSET");
        rom[static_cast<std::size_t>(at)] = 0xD0;
        WriteBytes(folder + "/Demo.work.nes", rom);
    });
    // Read after the change, so the altered byte is part of what has to survive the save.
    const Bytes before = demo.WorkRom();
    // Queued before the editor opens, because the report is raised while it loads, before the
    // script gets control.
    ui.Prompts().AnswerMessageBox(IDOK);
    Run(demo.project, [&](CClasses&, Gui::Dialog& d) {
        const auto texts = ui.Prompts().MessageTexts();
        ASSERT_EQ(texts.size(), 1u);
        EXPECT_NE(texts[0].find("The second Hold MP class at 0x"), std::string::npos) << texts[0];
        EXPECT_NE(texts[0].find("holds D0 "), std::string::npos);
        EXPECT_NE(texts[0].find(", neither the class test nor its NOPs: the ROM was changed by something else."),
                  std::string::npos);
        // The refused group is disabled and left without items, so no class is shown for bytes the
        // editor could not read.
        EXPECT_FALSE(d.Get<Gui::Control>(IDC_CLASSCOMBO2).IsEnabled());
        EXPECT_EQ(d.Get<Gui::ComboBox>(IDC_CLASSCOMBO2).GetCount(), 0);
        UiTest::Shoot(d, "IDD_CLASSES_refused_group");
        PickItem(d, IDC_CLASSCOMBO1, 1); // another group changed and saved
        Click(d, IDOK);
    });
    Bytes expected = before;
    // Item 1 of the first combo is "<ignore>", which is stored as two NOPs (0xEA) over that
    // group's test. Everything else, the altered byte of the second group included, has to stay as
    // it was.
    const long long a1 = Ini::ReadHex(demo.project.ValuesPath, "HOLDMPCLASS1_OFFSET");
    expected[static_cast<std::size_t>(a1)] = expected[static_cast<std::size_t>(a1) + 1] = 0xEA;
    EXPECT_TRUE(demo.WorkRom() == expected);
}

TEST_F(ClassesEditor, AllGroupsIgnoredShowDisabledCombosAndTheInfoListsSeven)
{
    DemoProject demo(false);
    ClassesEditorSettings s(&demo.project);
    // All seven engine groups are switched off and written before the editor opens, so that it
    // loads with them ignored.
    s.IgnoreHoldMP1 = s.IgnoreHoldMP2 = s.IgnoreCapMP1 = s.IgnoreCapMP2 = s.IgnoreMPRange = s.IgnoreBBMA1 =
        s.IgnoreBBMA2 = true;
    ASSERT_TRUE(s.Write());
    Run(demo.project, [&](CClasses&, Gui::Dialog& d) {
        for (int id : {IDC_CLASSCOMBO1, IDC_CLASSCOMBO2, IDC_POSTCOMBO1, IDC_BBMA2, IDC_COMBO_MPRANGEMAX})
            EXPECT_FALSE(d.Get<Gui::Control>(id).IsEnabled()) << id;
        EXPECT_GT(d.Get<Gui::ComboBox>(IDC_BBMA2).GetCount(), 0) << "filled but disabled";
        ASSERT_TRUE(d.Get<Gui::Control>(IDC_CLASSES_INFO).IsVisible());
        ui.Prompts().AnswerMessageBox(IDOK);
        Click(d, IDC_CLASSES_INFO);
        const std::string text = ui.Prompts().MessageTexts().back();
        // One line break for each ignored group, so seven flags give seven.
        EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 7);
        // Saving with every group ignored must still leave the ROM as it was, which the comparison
        // after the dialog checks.
        Click(d, IDOK);
    });
    EXPECT_TRUE(demo.WorkRom() == original);
}

TEST_F(ClassesEditor, TheSettingsSaveAndShowTheEditorAgainOrStayWhenTheSaveFails)
{
    DemoProject demo(false);
    // Made here and not through Run, because the same object has to go through several DoModal
    // calls: the copied class and the reload request are kept in its members.
    CClasses editor;
    editor.m_proj = &demo.project;
    int shown = 0;
    // OK, then OK on the confirmation: the typed HP is saved, the editor shown again with Hold MP 1 ignored
    ui.Drive(IDD_CLASSES, [&](Gui::Dialog& d) {
        ++shown;
        ui.Prompts().AnswerMenu(1);
        RightClickRow(d, 2); // the copy source outlasts the reload
        UiTest::ClickRow(qobject_cast<QListWidget*>(d.Item(IDC_CLASSLIST)), 0);
        TypeInto(d, IDC_STARTINGHP, "77");
        // Registered before the click on the settings button, which opens that dialog and returns
        // only when it has closed.
        ui.Drive(IDD_CLASSES_SETTINGS, [&](Gui::Dialog& s) {
            Click(s, IDC_PROJSET_CHECK_NOHOLDMP1);
            ui.Prompts().AnswerMessageBox(IDOK);
            Click(s, IDOK);
        });
        Click(d, IDC_CLASSES_SETTINGS);
        // Confirming the settings has saved the edit and ended the editor. m_reload then makes the
        // loop at the end of the test show it again.
        EXPECT_TRUE(d.IsEnded());
    });
    ui.Drive(IDD_CLASSES, [&](Gui::Dialog& d) {
        ++shown;
        // The typed HP comes back from the saved project, which shows that the edit was stored
        // before the reload.
        EXPECT_EQ(Text(d, IDC_STARTINGHP), "77");
        EXPECT_FALSE(d.Get<Gui::Control>(IDC_CLASSCOMBO1).IsEnabled());
        // Cancel on the confirmation keeps both dialogs
        ui.Drive(IDD_CLASSES_SETTINGS, [&](Gui::Dialog& s) {
            ui.Prompts().AnswerMessageBox(IDCANCEL);
            Click(s, IDOK);
            EXPECT_FALSE(s.IsEnded());
            Click(s, IDCANCEL);
        });
        Click(d, IDC_CLASSES_SETTINGS);
        EXPECT_FALSE(d.IsEnded());
        // a save that fails keeps the editor open with the edit (the working ROM's folder is gone)
        const std::string workRom = demo.project.WorkRomPath;
        // Points at a folder that does not exist, so that writing the working ROM fails.
        demo.project.WorkRomPath = demo.folder + "/gone/Demo.work.nes";
        TypeInto(d, IDC_STARTINGHP, "78");
        ui.Drive(IDD_CLASSES_SETTINGS, [&](Gui::Dialog& s) {
            ui.Prompts().AnswerMessageBox(IDOK);
            Click(s, IDOK);
        });
        // This answer and the one inside the settings script cover the two messages expected: the
        // confirmation and the report of the failed save. Both are IDOK, so it does not matter
        // which message takes which.
        ui.Prompts().AnswerMessageBox(IDOK);
        Click(d, IDC_CLASSES_SETTINGS);
        EXPECT_FALSE(d.IsEnded());
        EXPECT_EQ(Text(d, IDC_STARTINGHP), "78");
        // The real path is put back before the editor is left, so the failure is limited to this
        // one save.
        demo.project.WorkRomPath = workRom;
        Click(d, IDCANCEL);
    });
    // the launcher's loop: shown again while the editor asks
    do
        editor.DoModal();
    while (editor.m_reload);
    // Exactly two showings: the confirmed settings caused one reload, while the cancelled and the
    // failed one caused none.
    EXPECT_EQ(shown, 2);
    EXPECT_EQ(editor.m_copySource, 2);
}

TEST_F(ClassesEditor, TheSubEditorsGetTheClassOnShow)
{
    DemoProject demo(false);
    Run(demo.project, [&](CClasses&, Gui::Dialog& d) {
        UiTest::ClickRow(qobject_cast<QListWidget*>(d.Item(IDC_CLASSLIST)), 4);
        // Set inside the scripts and checked at the end. If a sub-editor never opened, its script
        // would not run and its expectations would pass unnoticed.
        bool battle = false, mapman = false;
        ui.Drive(IDD_BATTLEPIC, [&](Gui::Dialog& s) {
            auto* pic = dynamic_cast<CBattlePic*>(&s);
            ASSERT_NE(pic, nullptr);
            battle = true;
            EXPECT_EQ(pic->classIndex, 4);
            EXPECT_EQ(pic->callerLoads, 1);
            EXPECT_EQ(pic->m_proj, &demo.project);
            s.EndDialog(IDCANCEL);
        });
        Click(d, IDC_BATTLEPIC);
        ui.Drive(IDD_MAPMAN, [&](Gui::Dialog& s) {
            auto* pic = dynamic_cast<CMapman*>(&s);
            ASSERT_NE(pic, nullptr);
            mapman = true;
            EXPECT_EQ(pic->invoker, 1);
            // Each class has 256 bytes of map graphics, so class 4 starts 4 * 256 = 1024 bytes
            // after the base offset.
            EXPECT_EQ(pic->graphicOffset, Ini::ReadHex(demo.project.ValuesPath, "MAPMANGRAPHIC_OFFSET") + 4 * 256);
            // The class is passed as its complement: class 4 arrives as ~4, which is -5.
            EXPECT_EQ(pic->paletteSource, ~4);
            s.EndDialog(IDCANCEL);
        });
        Click(d, IDC_MAPMANPIC);
        EXPECT_TRUE(battle && mapman);
        Click(d, IDCANCEL);
    });
}

TEST_F(ClassesEditor, CopyAndPasteWriteTheGeneratorsBytesForTheTargetsChecked)
{
    for (const auto& paste : ClassOracle::Expect().pastes) {
        // targets is a mask with one bit for each of the six checkboxes. The cases run are 63 (all
        // six), 48 (only bits 4 and 5, since 16 + 32 = 48) and 0 (none checked).
        if (paste.targets != 63 && paste.targets != 48 && paste.targets != 0)
            continue;
        SCOPED_TRACE(paste.targets);
        DemoProject demo(false);
        Run(demo.project, [&](CClasses& e, Gui::Dialog& d) {
            // the source's own menu offers only Copy
            ui.Prompts().AnswerMenu(1);
            RightClickRow(d, paste.source);
            ASSERT_EQ(ui.Prompts().Log().back().menu.size(), 1u);
            EXPECT_EQ(ui.Prompts().Log().back().menu[0].text.rfind("&Copy ", 0), 0u);
            // Answer 0 closes the menu without a choice. Even with a source copied, the source's
            // own row must not offer a paste onto itself, and the source has to stay set.
            ui.Prompts().AnswerMenu(0);
            RightClickRow(d, paste.source);
            EXPECT_EQ(ui.Prompts().Log().back().menu.size(), 1u);
            EXPECT_EQ(e.m_copySource, paste.source);
            bool shown = false;
            ui.Drive(IDD_PASTETARGETS, [&](Gui::Dialog& p) {
                shown = true;
                auto* dlg = dynamic_cast<CDlgPasteTargets*>(&p);
                ASSERT_NE(dlg, nullptr);
                EXPECT_EQ(dlg->targets.size(), 6u);
                EXPECT_EQ(dlg->title.rfind("Paste from ", 0), 0u) << dlg->title;
                for (int i = 0; i < 6; ++i) {
                    auto* box = qobject_cast<QCheckBox*>(p.Item(CDlgPasteTargets::FirstTargetId + i));
                    ASSERT_NE(box, nullptr);
                    // Clicks only the boxes whose state differs from the mask, so it works
                    // whatever the dialog checks at first. For 48, i = 4 gives (48 >> 4) & 1 = 1,
                    // so that box ends checked, while i = 0 gives 0 and it ends unchecked.
                    if (box->isChecked() != ((paste.targets >> i) & 1))
                        QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(6, box->height() / 2));
                }
                if (paste.targets == 63)
                    UiTest::Shoot(p, "IDD_PASTETARGETS_classes");
                Click(p, IDOK);
            });
            // On another row the menu has a second item, the paste, which opens the dialog
            // scripted above.
            ui.Prompts().AnswerMenu(2);
            RightClickRow(d, paste.target);
            ASSERT_EQ(ui.Prompts().Log().back().menu.size(), 2u);
            const std::string caption = ui.Prompts().Log().back().menu[1].text;
            EXPECT_EQ(caption.rfind("&Paste from ", 0), 0u) << caption;
            EXPECT_EQ(caption.substr(caption.size() - 3), "...");
            EXPECT_TRUE(shown);
            EXPECT_EQ(e.m_copySource, paste.source) << "a paste keeps the source";
            Click(d, IDOK);
        });
        // The prediction starts from the original image, so the comparison also catches a paste
        // that writes to a target left unchecked.
        Bytes expected = original;
        for (const auto& c : paste.changed)
            expected[static_cast<std::size_t>(c.offset)] = static_cast<std::uint8_t>(c.after);
        const Bytes rom = demo.WorkRom();
        ASSERT_EQ(rom.size(), expected.size());
        for (std::size_t i = 0; i < rom.size(); ++i)
            ASSERT_EQ(rom[i], expected[i]) << "offset " << i;
    }
}

// The assembly counterpart of the refused group: the source line is made unreadable as a class
// test, another group is edited, and the save must write that edit without touching the unreadable
// line.
TEST_F(ClassesEditor, AnAssemblyCondReadingNeitherFormIsRefusedAndItsSourceKept)
{
    DemoProject demo(true, [&](const std::string& folder) {
        const std::string path = folder + "/asm/bank_0B.asm";
        std::string text = TestSupport::ReadText(path);
        const std::size_t tag = text.find("|:cond nop_HoldMpClassMpIncrement2");
        ASSERT_NE(tag, std::string::npos);
        // Steps back from the tag to the start of its line, then looks for the branch from there.
        // The branch has to come before the tag, which proves it is on the same line and not on a
        // later one.
        const std::size_t line = text.rfind('\n', tag) + 1;
        const std::size_t beq = text.find("BEQ", line);
        ASSERT_LT(beq, tag);
        text.replace(beq, 3, "BNE");
        TestSupport::WriteText(path, text);
    });
    // Read after the setup has changed the branch, so a difference after saving can only come from
    // the editor.
    const std::string source = TestSupport::ReadText(demo.folder + "/asm/bank_0B.asm");
    ui.Prompts().AnswerMessageBox(IDOK);
    Run(demo.project, [&](CClasses&, Gui::Dialog& d) {
        ASSERT_EQ(ui.Prompts().MessageTexts().size(), 1u);
        const std::string text = ui.Prompts().MessageTexts()[0];
        EXPECT_NE(
            text.find("The second Post-Hold Cap MP class at the cond nop_HoldMpClassMpIncrement2 (bank_0B.asm line"),
            std::string::npos)
            << text;
        EXPECT_EQ(d.Get<Gui::ComboBox>(IDC_POSTCOMBO2).GetCount(), 0);
        // Class 3 is picked by its item data. It has to differ from the class already stored, or
        // the save would leave the source equal to the earlier text.
        PickItem(d, IDC_POSTCOMBO1, IndexOf(d, IDC_POSTCOMBO1, 3));
        Click(d, IDOK);
    });
    const std::string after = TestSupport::ReadText(demo.folder + "/asm/bank_0B.asm");
    EXPECT_NE(after, source) << "the first Cap MP class is saved";
    EXPECT_NE(after.find("BNE"), std::string::npos) << "the unknown line is kept";
}

} // namespace
