// Dialog menus: the MENU resources of a script, the bar above the client area, and the
// commands reaching the message map.
#include "platform/ui/canvas.h"
#include "platform/ui/dialog.h"
#include "platform/ui/template_reader.h"
#include "platform/ui/user_input.h"
#include "ui_test_support.h"

#include <QImage>
#include <QMenu>
#include <QMenuBar>

#include <gtest/gtest.h>

using namespace Gui;

namespace {

// kScript uses these names through its #include of menu.h, so the numbers the tests use, such as
// 500 or 1002, must match this header.
const char* kHeader = "// ids\n"
                      "#define IDD_MENUED 500\n"
                      "#define IDD_PLAIN 501\n"
                      "#define IDR_FILEMENU 600\n"
                      "#define ID_FIRST 1002\n"
                      "#define ID_SECOND 1003\n";

// The two dialogs share size and controls and differ in the caption and the MENU line, so tests
// can compare them and put a difference in layout down to the menu. The menu comes after both,
// which means the reader must resolve a name defined further on. The nested popup holds id 9,
// which has to stay unread.
const char* kScript = "// script\n"
                      "#include \"menu.h\"\n"
                      "IDD_MENUED DIALOGEX 0, 0, 120, 80\n"
                      "STYLE DS_SETFONT | DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU\n"
                      "CAPTION \"With a menu\"\n"
                      "MENU IDR_FILEMENU\n"
                      "FONT 8, \"MS Sans Serif\", 0, 0, 0x0\n"
                      "BEGIN\n"
                      "    GROUPBOX        \"Frame\",-1,4,4,60,40\n"
                      "    PUSHBUTTON      \"Go\",IDOK,70,60,40,14\n"
                      "END\n"
                      "IDD_PLAIN DIALOGEX 0, 0, 120, 80\n"
                      "STYLE DS_SETFONT | DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU\n"
                      "FONT 8, \"MS Sans Serif\", 0, 0, 0x0\n"
                      "BEGIN\n"
                      "    GROUPBOX        \"Frame\",-1,4,4,60,40\n"
                      "    PUSHBUTTON      \"Go\",IDOK,70,60,40,14\n"
                      "END\n"
                      "IDR_FILEMENU MENU\n"
                      "BEGIN\n"
                      "    POPUP \"&File\"\n"
                      "    BEGIN\n"
                      "        MENUITEM \"&First...\",                 ID_FIRST\n"
                      "        MENUITEM SEPARATOR\n"
                      "        POPUP \"Deeper\"\n"
                      "        BEGIN\n"
                      "            MENUITEM \"Not read\",              9\n"
                      "        END\n"
                      "        MENUITEM \"&Second...\",                ID_SECOND\n"
                      "    END\n"
                      "END\n";

// Callers keep the result in a local declared before their dialogs, since each dialog is given a
// pointer to what Get() returns.
UiTest::Resources Fixture()
{
    UiTest::Resources r;
    r.Add("menu.h", "RES_H", kHeader).Add("MENU.RC", "RES_RC", kScript);
    return r;
}

// Turns commands and left presses into log lines, so one comparison checks both what arrived and
// in which order.
class Recorder : public Dialog {
public:
    Recorder(int id, const ResourceInstance& r) : Dialog(id, nullptr, &r)
    {
        // A menu command arrives with code 0, so the handlers are registered under it.
        On(1002, 0, [this] { log.push_back("first"); });
        On(1003, 0, [this] { log.push_back("second"); });
    }
    std::vector<std::string> log;

protected:
    void OnLButtonDown(unsigned, QPoint p) override
    {
        log.push_back("down " + std::to_string(p.x()) + "," + std::to_string(p.y()));
    }
    // A red 4 x 4 square at the client origin, which tells the pixel test where that origin lies
    // in the window.
    void OnPaint(Canvas& c) override { c.FillRect(QRect(0, 0, 4, 4), 0x0000FF); }
};

} // namespace

TEST(DialogMenu, TheReaderTakesTheMenuLineAndTheMenuResource)
{
    UiTest::Resources r = Fixture();
    const auto t = TemplateReader::Find(r.Get(), 500);
    ASSERT_TRUE(t);
    EXPECT_EQ(t->menuName, "IDR_FILEMENU");
    EXPECT_EQ(t->menu.id, 600);
    ASSERT_EQ(t->menu.popups.size(), 1u);
    EXPECT_EQ(t->menu.popups[0].text, "&File");
    const auto& items = t->menu.popups[0].items;
    // First, the separator and Second: the nested popup between them adds no entry, so Second is
    // at index 2.
    ASSERT_EQ(items.size(), 3u);
    EXPECT_EQ(items[0].text, "&First...");
    EXPECT_EQ(items[0].id, 1002);
    EXPECT_TRUE(items[1].separator);
    EXPECT_EQ(items[2].idName, "ID_SECOND");
    EXPECT_EQ(items[2].id, 1003);
    // The menu is no dialog, and the plain dialog after it reads as before.
    EXPECT_FALSE(TemplateReader::Find(r.Get(), 600));
    const auto plain = TemplateReader::Find(r.Get(), 501);
    ASSERT_TRUE(plain);
    EXPECT_TRUE(plain->menu.popups.empty());
    EXPECT_EQ(plain->controls.size(), 2u);
}

TEST(DialogMenu, TheBarSitsAboveTheClientAreaWhichKeepsItsCoordinates)
{
    UiTest::App();
    UiTest::Resources r = Fixture();
    Recorder menued(500, r.Get());
    Recorder plain(501, r.Get());
    ASSERT_TRUE(menued.Create());
    ASSERT_TRUE(plain.Create());
    ASSERT_NE(menued.MenuBar(), nullptr);
    EXPECT_EQ(plain.MenuBar(), nullptr);
    EXPECT_EQ(plain.ClientOffset(), QPoint(0, 0));
    // The client area starts this far down the window, and the checks below are measured from it.
    const int bar = menued.ClientOffset().y();
    EXPECT_GT(bar, 0);
    // QRect::bottom() is the last row inside, one less than top plus height, hence the + 1.
    EXPECT_EQ(menued.MenuBar()->geometry().bottom() + 1, bar);
    // The window grows by the bar; the client area and the controls' rectangles stay as without it.
    EXPECT_EQ(menued.Window()->height(), plain.Window()->height() + bar);
    EXPECT_EQ(menued.ClientArea()->size(), plain.Window()->size());
    EXPECT_EQ(menued.Item(IDOK)->geometry(), plain.Item(IDOK)->geometry());
    // Geometry is relative to the parent and so equal in both dialogs; only mapped to the window
    // does the button show the shift by the bar.
    EXPECT_EQ(menued.Item(IDOK)->mapTo(menued.Window(), QPoint(0, 0)),
              plain.Item(IDOK)->mapTo(plain.Window(), QPoint(0, 0)) + QPoint(0, bar));

    // A click at client (5, 6), over the group box, reaches the dialog at (5, 6).
    UserInput::MouseClick(menued, QPoint(5, 6));
    UserInput::MouseClick(plain, QPoint(5, 6));
    EXPECT_EQ(menued.log, std::vector<std::string>{"down 5,6"});
    EXPECT_EQ(plain.log, std::vector<std::string>{"down 5,6"});

    // Painting is in client coordinates too: the red square lies just below the bar.
    const QImage shot = UiTest::Render(menued.Window());
    // Row bar + 1 is client row 1, inside the four red rows; bar - 2 still belongs to the menu
    // bar.
    EXPECT_EQ(shot.pixelColor(1, bar + 1), QColor(255, 0, 0));
    EXPECT_NE(shot.pixelColor(1, bar - 2), QColor(255, 0, 0));
    UiTest::Shoot(menued.Window(), "platform_ui_dialog_menu");
}

TEST(DialogMenu, CommandsReachTheMessageMapAsIdAndZero)
{
    UiTest::App();
    UiTest::Resources r = Fixture();
    Recorder d(500, r.Get());
    ASSERT_TRUE(d.Create());
    // Sent in the reverse of the menu's order, so the log can only match if each id reaches its
    // own handler.
    UserInput::Menu(d, 1003);
    UserInput::Menu(d, 1002);
    EXPECT_EQ(d.log, (std::vector<std::string>{"second", "first"}));
    EXPECT_THROW(UserInput::Menu(d, 9), std::logic_error) << "the nested popup is not read";
    // The bar's titles and commands as the script writes them.
    QMenu* file = d.MenuBar()->actions().at(0)->menu();
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(d.MenuBar()->actions().at(0)->text(), QStringLiteral("&File"));
    // The ampersand stays in the text, where Qt too reads it as the mnemonic mark.
    EXPECT_EQ(file->actions().at(0)->text(), QStringLiteral("&First..."));
    EXPECT_TRUE(file->actions().at(1)->isSeparator());
    Recorder plain(501, r.Get());
    ASSERT_TRUE(plain.Create());
    // This Recorder has a handler for 1002 too; it is the missing menu that makes the call throw.
    EXPECT_THROW(UserInput::Menu(plain, 1002), std::logic_error);
}
