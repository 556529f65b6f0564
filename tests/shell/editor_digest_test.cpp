// The Editors dialog run offscreen over real editor modules (the test modules copied into scratch
// program and project folders, found by the program's own discovery): the rows it starts with, the
// source drop-down, reordering, "Select Only Builtins" and what OK hands back and asks, as one
// table; the rows' colours and shadows painted into an image; and a start without a project.
#include "tests/platform_ui/ui_test_support.h"
#include "tests/support/qt/QtTestRun.h"
#include "shell/EditorDigestDlg.h"

#include "module_fixture.h"

#include "platform/ui/canvas.h"
#include "platform/ui/owner_drawn_rows.h"
#include "platform/ui/scripted_ui.h"
#include "platform/ui/user_input.h"
#include "project/VarnholdProject.h"
#include "res/resource.h"
#include "res/resource_utils.h"
#include "res/shared_resids.h"
#include "tests/ui/frame_test_support.h"
#include "tests/support/ScratchFolder.h"
#include "ui/AppSettings.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using Editors2::sEditorInfo;
using ModuleFixture::Install;
using ModuleFixture::Record;
using Row = CEditorDigestListCtrl::RowModel;

using UiTest::Settle;

QString ShotPath(const std::string& name)
{
    const QString dir = QStringLiteral(TOLVANE_BINARY_DIR "/screenshots");
    // Saving an image does not create missing folders, so the folder is made here.
    QDir().mkpath(dir);
    const double scale = TestSupport::TestScale();
    const QString suffix = scale == 1.0 ? QString() : QStringLiteral("@%1x").arg(scale);
    return dir + QLatin1Char('/') + QString::fromStdString(name) + suffix + QStringLiteral(".png");
}

// The tests rely on the order and size of this list: 14 entries, with "armor" at index 0 and
// "text" at index 8.
std::vector<sEditorInfo> Builtins()
{
    return Editors2::GetBuiltinEditorInfos();
}

class EditorDigest : public ::testing::Test {
protected:
    void SetUp() override
    {
        UiTest::App();
        Prepare(proj.path());
    }

public:
    // The project in the folder (a fresh one for each case of a table).
    void Prepare(const std::string& folder)
    {
        // The one project object is reused and only pointed at the new folder. P() and Module()
        // follow projDir, so they must be called after this.
        projDir = folder;
        projectPath = P("p.do1rom");
        TestSupport::WriteText(projectPath, "[REF]\n");
        project.ProjectPath = projectPath;
        project.ProjectFolder = projDir;
        project.ApplicationSettings = &settings;
    }
    std::string P(const std::string& file) const { return projDir + "/" + file; }

    // A module in the project folder offering the records.
    std::string Module(const std::string& file, const std::vector<std::string>& records)
    {
        // The reply is a result prefix followed by the records, separated by line breaks with none
        // at the end. Two records a and b give "EC0x0:a", a line break, and "b".
        std::string reply = "EC0x0:";
        for (std::size_t i = 0; i < records.size(); ++i)
            reply += (i ? "\n" : "") + records[i];
        return Install(ModuleFixture::ProtocolModule(), P(file), {{"getalleditors", reply}});
    }

    // The list is the dialog's own after it closed, whatever the code, so a test can also check
    // what Cancel leaves in it.
    struct Result {
        int code;
        std::vector<sEditorInfo> editors;
    };
    // Takes the current list by value and hands it to a fresh dialog, so the caller's copy remains
    // for comparison.
    Result Run(std::vector<sEditorInfo> current, std::function<void(CEditorDigestDlg&)> driver)
    {
        CEditorDigestDlg dlg;
        dlg.m_proj = &project;
        dlg.m_editors = std::move(current);
        // The generic dialog argument is ignored. The lambda captures dlg itself, because the
        // drivers need the members of its real type.
        scripted.ui.Drive(IDD_EDITORDIGEST2, [&](Gui::Dialog&) {
            UiTest::Activate(dlg.Window());
            Settle();
            driver(dlg);
        });
        ::testing::internal::CaptureStderr();
        // Standard error is captured around this call and then dropped, which keeps whatever is
        // written there out of the test's output.
        const int code = dlg.DoModal();
        ::testing::internal::GetCapturedStderr();
        return {code, dlg.m_editors};
    }

    // Members are initialised in the order of their declaration, so app must stay above folders,
    // which takes its path.
    TestSupport::ScratchFolder app{"digest-app"}, proj{"digest-proj"};
    std::string projDir;
    std::string projectPath;
    ModuleFixture::Folders folders{app.path(), app.path()};
    ModuleFixture::Trust trust;
    AppSettings settings{"unused.appsettings"};
    CVarnholdProject project;
    FrameTest::Scripted scripted;
};

// Column 0 holds the editor's name. The result is -1 when no row has it, so check the result
// before passing it to Row() if the editor may be absent.
int RowOf(CEditorDigestDlg& d, const std::string& name)
{
    Gui::ListView list = d.ListCtrl().List();
    for (int i = 0; i < list.GetItemCount(); ++i)
        if (d.ListCtrl().Row(i).texts[0] == name)
            return i;
    return -1;
}

std::vector<std::string> RowNames(CEditorDigestDlg& d)
{
    std::vector<std::string> out;
    Gui::ListView list = d.ListCtrl().List();
    for (int i = 0; i < list.GetItemCount(); ++i)
        out.push_back(d.ListCtrl().Row(i).texts[0]); // rows show their choice, whatever the item text
    return out;
}

// A click on a cell, as the user makes it.
void ClickCell(CEditorDigestDlg& d, int row, int column)
{
    auto* tree = static_cast<QTreeWidget*>(d.ListCtrl().List().Widget());
    const QPoint at = d.ListCtrl().List().GetSubItemRect(row, column).center();
    // The cell's rectangle is in the coordinates of the tree's viewport, while the click is made
    // in those of the dialog, so the point is mapped first.
    Gui::UserInput::MouseClick(d, tree->viewport()->mapTo(d.Window(), at));
    Settle();
}

// One run of the dialog. setup works in the project folder prepared for the case, drive acts while
// the dialog is open, check receives the list afterwards, and questions holds the message texts
// expected, in order.
struct Case {
    const char* name;
    std::function<std::vector<sEditorInfo>(EditorDigest&)> setup; // installs modules, gives the current list
    std::function<void(CEditorDigestDlg&, Gui::QueuedPrompts&)> drive;
    int result;
    std::function<void(const std::vector<sEditorInfo>&)> check;
    std::vector<std::string> questions;
};

TEST_F(EditorDigest, RowsSourcesOrderAndWhatOkHandsBack)
{
    const std::vector<Case> cases = {
        {"no modules: the current order, then the missing built-ins on their placeholders",
         [](EditorDigest&) {
             auto current = Builtins();
             // The higher index goes first. Erasing index 0 before it would move "text" from 8 to
             // 7 and remove the wrong entry.
             current.erase(current.begin() + 8); // "text"
             current.erase(current.begin());     // "armor"
             // Reversed so that the current order cannot be mistaken for the built-in one.
             std::reverse(current.begin(), current.end());
             return current;
         },
         [](CEditorDigestDlg& d, Gui::QueuedPrompts& p) {
             const auto names = RowNames(d);
             // The 12 editors passed in, plus one row each for the 2 that were taken out.
             ASSERT_EQ(names.size(), 14u);
             EXPECT_EQ(names.front(), "partysetup");
             // The missing ones are appended in built-in order, not in the reversed order of the
             // current list.
             EXPECT_EQ(std::vector<std::string>(names.end() - 2, names.end()),
                       (std::vector<std::string>{"armor", "text"}));
             const Row armor = d.ListCtrl().Row(12);
             EXPECT_EQ(armor.texts[1], "hide");
             EXPECT_EQ(armor.texts[3], "Excluded");
             // Colours keep red in the lowest byte, so 0x000099 is a dark red.
             EXPECT_EQ(armor.colour, 0x000099u);
             EXPECT_TRUE(armor.shadow);
             EXPECT_EQ(d.ListCtrl().Row(0).texts[3], "Built-in");
             EXPECT_FALSE(d.ListCtrl().Row(0).shadow);
             EXPECT_EQ(d.ListCtrl().List().GetSelectionMark(), 0);
             // The question comes up during the click on OK, so its answer must already be queued.
             p.AnswerMessageBox(IDOK);
             Gui::UserInput::Click(d, IDOK);
         },
         IDOK,
         [](const std::vector<sEditorInfo>& out) {
             // The two rows on placeholders are left out of the result: 14 - 2 = 12.
             ASSERT_EQ(out.size(), 12u);
             EXPECT_EQ(out.front().name, "partysetup");
         },
         {"2 editor(s) will be removed the list.\nDo you wish to continue?"}},
        {"a module that vanished: no row, dropped without a question",
         [](EditorDigest& t) {
             auto current = Builtins();
             // No file is made at this path, so discovery finds nothing under the name "gone".
             current.push_back({true, "gone", "Gone", t.P("gone.so"), ""});
             return current;
         },
         [](CEditorDigestDlg& d, Gui::QueuedPrompts&) {
             EXPECT_EQ(RowOf(d, "gone"), -1);
             // Only the built-ins have rows. No answer is queued for the OK below, because no
             // question may come.
             EXPECT_EQ(d.ListCtrl().List().GetItemCount(), 14);
             Gui::UserInput::Click(d, IDOK);
         },
         IDOK,
         [](const std::vector<sEditorInfo>& out) { EXPECT_EQ(out, Builtins()); },
         {}},
        {"a module found only under another path starts on its placeholder",
         [](EditorDigest& t) {
             // The module lies in the project folder, but the current list names the application
             // folder. The name matches and the path does not, so the entry cannot be taken as its
             // source.
             t.Module("moved.so", {Record("t", "moved", t.P("moved.so"), "Moved")});
             auto current = Builtins();
             current.push_back({true, "moved", "Moved", t.app / "moved.so", ""});
             return current;
         },
         [](CEditorDigestDlg& d, Gui::QueuedPrompts& p) {
             const int row = RowOf(d, "moved");
             // Rows 0 to 13 belong to the built-ins, so the module's row comes right after them.
             ASSERT_EQ(row, 14);
             const Row r = d.ListCtrl().Row(row);
             EXPECT_EQ(r.texts[1], "hide");
             EXPECT_EQ(r.texts[3], "Excluded");
             EXPECT_EQ(r.colour, 0x000099u);
             // The row is hidden for now, but bold shows that it has another source to choose, the
             // module in the project folder.
             EXPECT_TRUE(r.boldSource);
             p.AnswerMessageBox(IDOK);
             Gui::UserInput::Click(d, IDOK);
         },
         IDOK,
         [](const std::vector<sEditorInfo>& out) { EXPECT_EQ(out, Builtins()); },
         {"1 editor(s) will be removed the list.\nDo you wish to continue?"}},
        {"a module and a built-in of one name: one row, two sources, a drop-down to choose",
         [](EditorDigest& t) {
             // The module offers an editor under a built-in's name. The current list still holds
             // the built-in, so that is the source the row starts on.
             t.Module("m.so", {Record("t", "armor", t.P("m.so"), "Module Armor")});
             return Builtins();
         },
         [this](CEditorDigestDlg& d, Gui::QueuedPrompts&) {
             ASSERT_EQ(RowOf(d, "armor"), 0);
             // The module adds a source to the existing row and not a row of its own, so the count
             // stays at 14.
             ASSERT_EQ(d.ListCtrl().List().GetItemCount(), 14);
             Row r = d.ListCtrl().Row(0);
             EXPECT_TRUE(r.boldSource);
             EXPECT_EQ(r.texts[3], "Built-in");
             EXPECT_FALSE(d.ListCtrl().Row(1).boldSource);
             ClickCell(d, 1, CEditorDigestListCtrl::kSourceColumn);
             EXPECT_FALSE(d.m_combo.Window()->isVisible()) << "one source: no drop-down";
             ClickCell(d, 0, 2);
             EXPECT_FALSE(d.m_combo.Window()->isVisible()) << "only the Source column";
             ClickCell(d, 0, CEditorDigestListCtrl::kSourceColumn);
             ASSERT_TRUE(d.m_combo.Window()->isVisible());
             Gui::ComboBox box = d.m_combo.Combo();
             ASSERT_EQ(box.GetCount(), 2);
             EXPECT_EQ(box.GetLBText(0), " show as 'Armor' (built-in) ");
             // The place text is "Project " with a space at its end, as texts[3] shows further
             // down. That is why two spaces stand before the dash.
             EXPECT_EQ(box.GetLBText(1), " show as 'Module Armor' (Project  - m.so) ");
             EXPECT_EQ(box.GetCurSel(), 0);
             EXPECT_GE(box.GetDroppedWidth(), 16);
             // The expected height starts from the width, not the height, of "Iy" in the bold
             // font. That width plus 1 is then taken as dialog units and converted to pixels.
             EXPECT_EQ(box.GetItemHeight(),
                       d.Units()
                           .ToPixels(0, 0, 0, QFontMetrics(d.BoldFont()).horizontalAdvance(QStringLiteral("Iy")) + 1)
                           .height());
             box.ShowDropDown(true);
             Settle();
             // The dialog with its drop-down open: the list is a window of its own, drawn in.
             QImage shot = d.Window()->grab().toImage();
             QWidget* list = static_cast<QComboBox*>(box.Widget())->view()->window();
             QPainter painter(&shot);
             // The list and the dialog are separate windows, so the list's corner is converted
             // through screen coordinates to find its place in the picture.
             painter.drawPixmap(d.Window()->mapFromGlobal(list->mapToGlobal(QPoint(0, 0))), list->grab());
             // The painter must have finished with the image before it is saved.
             painter.end();
             EXPECT_TRUE(shot.save(ShotPath("IDD_EDITORDIGEST2_dropdown")));
             box.ShowDropDown(false);
             // Enter with nothing selected commits -1: the row keeps its source.
             box.SetCurSel(-1);
             Gui::UserInput::PressEnter(d.m_combo);
             EXPECT_FALSE(d.m_combo.Window()->isVisible());
             EXPECT_EQ(d.ListCtrl().Row(0).texts[3], "Built-in");
             // A row refers to its entry in Choices() by index, so the entry is looked up through
             // choice and not by the row number.
             EXPECT_EQ(d.Choices()[d.ListCtrl().Row(0).choice].selected, 0u);
             ClickCell(d, 0, CEditorDigestListCtrl::kSourceColumn);
             ASSERT_TRUE(d.m_combo.Window()->isVisible()) << "open again for the next choice";
             Gui::UserInput::Select(d.m_combo, IDC_COMBO, 1);
             // Enter commits the selection made in the drop-down and closes it.
             Gui::UserInput::PressEnter(d.m_combo);
             EXPECT_FALSE(d.m_combo.Window()->isVisible());
             // r is a copy taken before the change, so the row has to be read again.
             r = d.ListCtrl().Row(0);
             EXPECT_EQ(r.texts[3], "Project ");
             EXPECT_EQ(r.texts[4], "m.so");
             EXPECT_EQ(d.ListCtrl().List().GetItemText(0, 2), "Module Armor") << "the row's texts refreshed";
             // Blue is in the highest byte, so 0xC90000 is the blue of a project module.
             EXPECT_EQ(r.colour, 0xC90000u);
             // A commit without a source chosen changes nothing.
             EXPECT_FALSE(d.CommitSource(0, r.choice, -1));
             // The two sources have the indexes 0 and 1, so 2 is the first value past the end.
             EXPECT_FALSE(d.CommitSource(0, r.choice, 2));
             EXPECT_EQ(d.Choices()[r.choice].selected, 1u);
             Gui::UserInput::Click(d, IDOK);
             (void)this;
         },
         IDOK,
         [this](const std::vector<sEditorInfo>& out) {
             ASSERT_EQ(out.size(), 14u);
             // The entry keeps its place in the list, and only its source has changed from the
             // built-in to the module.
             EXPECT_EQ(out[0].modulepath, P("m.so"));
         },
         {}},
        {"Up on the first row and Down on the last change nothing; Down moves the choice",
         [](EditorDigest&) { return Builtins(); },
         [](CEditorDigestDlg& d, Gui::QueuedPrompts&) {
             Gui::ListView list = d.ListCtrl().List();
             const auto before = RowNames(d);
             // The selection mark decides which row the Up and Down buttons move.
             list.SetSelectionMark(0);
             Gui::UserInput::Click(d, IDC_ED_BTN_UP);
             EXPECT_EQ(RowNames(d), before);
             // 13 is the last of the 14 rows.
             list.SetSelectionMark(13);
             Gui::UserInput::Click(d, IDC_ED_BTN_DOWN);
             EXPECT_EQ(RowNames(d), before);
             list.SetSelectionMark(0);
             Gui::UserInput::Click(d, IDC_ED_BTN_DOWN);
             // The mark moves along with the row, so another click would carry the same editor
             // further down.
             EXPECT_EQ(list.GetSelectionMark(), 1);
             EXPECT_EQ(RowNames(d)[0], before[1]);
             EXPECT_EQ(RowNames(d)[1], before[0]);
             Gui::UserInput::Click(d, IDOK);
         },
         IDOK,
         [](const std::vector<sEditorInfo>& out) {
             auto expected = Builtins();
             std::swap(expected[0], expected[1]);
             EXPECT_EQ(out, expected) << "nothing hidden: no question, the rows in display order";
         },
         {}},
        {"Select Only Builtins, then OK asks once with the count; declining keeps every selection",
         [](EditorDigest& t) {
             // "armor" shares its name with a built-in, while "extra" and "more" exist only in the
             // module. The first can fall back to another source and the other two cannot.
             t.Module("m.so",
                      {Record("t", "extra", t.P("m.so"), "Extra"), Record("t", "armor", t.P("m.so"), "Module Armor"),
                       Record("t", "more", t.P("m.so"), "More")});
             auto current = Builtins();
             // Replaces the built-in "armor" at index 0, so its row starts on the module.
             current[0] = {true, "armor", "Module Armor", t.P("m.so"), "Description"};
             current.push_back({true, "extra", "Extra", t.P("m.so"), "Description"});
             current.push_back({true, "more", "More", t.P("m.so"), "Description"});
             return current;
         },
         [](CEditorDigestDlg& d, Gui::QueuedPrompts& p) {
             EXPECT_EQ(d.ListCtrl().Row(RowOf(d, "armor")).texts[3], "Project ");
             EXPECT_EQ(d.ListCtrl().Row(RowOf(d, "extra")).texts[1], "show");
             // "armor" changes to its built-in source. "extra" and "more" have none and are
             // hidden, which gives the count of 2 in the question.
             Gui::UserInput::Click(d, IDC_BUTTON1);
             EXPECT_EQ(d.ListCtrl().Row(RowOf(d, "armor")).texts[3], "Built-in");
             EXPECT_EQ(d.ListCtrl().Row(RowOf(d, "extra")).texts[1], "hide");
             EXPECT_EQ(d.ListCtrl().Row(RowOf(d, "more")).texts[3], "Excluded");
             UiTest::ExpectShownLayout(d, "IDD_EDITORDIGEST2");
             QImage shot = d.Window()->grab().toImage();
             EXPECT_TRUE(shot.save(ShotPath("IDD_EDITORDIGEST2")));
             // Remembers the selected source of every choice, to show that declining the question
             // resets none of them.
             std::vector<std::size_t> before;
             for (const auto& c : d.Choices())
                 before.push_back(c.selected);
             p.AnswerMessageBox(IDCANCEL);
             Gui::UserInput::Click(d, IDOK);
             // Declining only stops this OK. The dialog stays open and has to be closed by the
             // Cancel below.
             EXPECT_FALSE(d.IsEnded());
             std::vector<std::size_t> after;
             for (const auto& c : d.Choices())
                 after.push_back(c.selected);
             EXPECT_EQ(after, before);
             Gui::UserInput::Click(d, IDCANCEL);
         },
         IDCANCEL,
         [](const std::vector<sEditorInfo>& out) { EXPECT_EQ(out.size(), 16u) << "Cancel leaves the list"; },
         {"2 editor(s) will be removed the list.\nDo you wish to continue?"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A folder of its own for each case, so discovery cannot find a module that an earlier
        // case installed.
        TestSupport::ScratchFolder fresh("digest-case");
        Prepare(fresh.path());
        // The log of message texts grows over all the cases. Its size now marks where the texts of
        // this case begin.
        const std::size_t asked = scripted.Prompts().MessageTexts().size();
        // Must follow Prepare, as the setup functions write their modules into the current project
        // folder.
        auto current = c.setup(*this);
        const Result r = Run(current, [&](CEditorDigestDlg& d) { c.drive(d, scripted.Prompts()); });
        EXPECT_EQ(r.code, c.result);
        c.check(r.editors);
        const auto texts = scripted.Prompts().MessageTexts();
        // Only the texts added since asked are compared, so a question too many fails the case
        // just like a missing one.
        EXPECT_EQ(std::vector<std::string>(texts.begin() + static_cast<std::ptrdiff_t>(asked), texts.end()),
                  c.questions);
    }
}

TEST_F(EditorDigest, RowsArePaintedInTheColourOfTheirSourceWithAShadowOffTheBuiltIns)
{
    Module("m.so", {Record("t", "extra", P("m.so"), "Extra")});
    auto current = Builtins();
    current.erase(current.begin()); // armor: on its placeholder
    current.push_back({true, "extra", "Extra", P("m.so"), ""});
    Run(current, [](CEditorDigestDlg& d) {
        QFont font = d.ListCtrl().NormalFont();
        // Without smoothing, the text is drawn in its exact colour and not in blends with the
        // background, so counting equal pixels works.
        font.setStyleStrategy(QFont::NoAntialias);
        d.ListCtrl().SetFont(font);
        Gui::ListView list = d.ListCtrl().List();
        // Draws one row by itself at the top of a white image, wherever it stands in the list.
        auto paint = [&](int row) {
            // The image is two pixels higher than the row, which leaves a white strip below the
            // rectangle given to DrawRow.
            QImage image(list.Widget()->width(), d.ListCtrl().RowHeight() + 2, QImage::Format_RGB32);
            image.fill(Qt::white);
            QPainter painter(&image);
            Gui::Canvas canvas(painter);
            Gui::RowDrawInfo info;
            info.item = row;
            info.rect = QRect(0, 0, image.width(), d.ListCtrl().RowHeight());
            d.ListCtrl().DrawRow(canvas, info);
            // Ends the painting before the image is returned, as a painter must not be active on
            // it any longer.
            painter.end();
            return image;
        };
        auto count = [](const QImage& image, std::uint32_t colourRef) {
            // Turns a colour with red in its lowest byte into Qt's order. 0xC90000 becomes red 0,
            // green 0, blue 0xC9. Both sides of the comparison are fully opaque, so the alpha byte
            // does not get in the way.
            const QRgb want = qRgb(colourRef & 0xFF, (colourRef >> 8) & 0xFF, (colourRef >> 16) & 0xFF);
            int n = 0;
            for (int y = 0; y < image.height(); ++y)
                for (int x = 0; x < image.width(); ++x)
                    n += image.pixel(x, y) == want;
            return n;
        };
        struct Expect {
            const char* name;
            std::uint32_t colour;
            bool shadow;
        };
        // A module, a placeholder and a plain built-in: the first two have a shadow, the last one
        // has none.
        const Expect rows[] = {{"extra", 0xC90000, true}, {"armor", 0x000099, true}, {"weapons", 0x000000, false}};
        // Clears the mark so that none of the painted rows is the selected one.
        list.SetSelectionMark(-1);
        for (const Expect& e : rows) {
            SCOPED_TRACE(e.name);
            const QImage image = paint(RowOf(d, e.name));
            // More than 20 pixels must match, so a few stray ones do not pass for text.
            EXPECT_GT(count(image, e.colour), 20);
            // The shadow is a dark grey with three equal bytes. For "weapons" the count must stay
            // at 20 or below.
            EXPECT_EQ(count(image, 0x404040) > 20, e.shadow);
        }
        Gui::UserInput::Click(d, IDCANCEL);
    });
}

TEST_F(EditorDigest, WithoutAProjectItDoesNotStart)
{
    // Built by hand because Run would set m_proj. The dialog shows its message and ends with
    // IDABORT, so it needs no driver.
    CEditorDigestDlg dlg;
    scripted.Prompts().AnswerMessageBox(IDOK);
    EXPECT_EQ(dlg.DoModal(), IDABORT);
    EXPECT_EQ(scripted.Prompts().MessageTexts(),
              std::vector<std::string>{"CEditorDigestDlg cannot launch without access to the project."});
}

} // namespace
