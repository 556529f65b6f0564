// The layout check over small templates made to fail it, and its exact reports.
#include "platform/ui/dialog_units.h"
#include "platform/ui/layout_check.h"
#include "platform/ui/template_reader.h"
#include "ui_test_support.h"

#include <QFontMetrics>

#include <gtest/gtest.h>

#include <algorithm>

using namespace Gui;

namespace {

// The expected reports use these names, not the numbers.
const DefineMap kIds = {{"IDD_EXAMPLE", 100}, {"IDC_A", 10}, {"IDC_B", 11}, {"IDC_GROUP", 12}};

// Wraps the control lines in the script of a 100 by 60 unit dialog and returns what the check
// reports for it. The marks go directly above the dialog's header, because a mark counts for the
// header that follows it.
std::vector<std::string> Problems(const std::string& body, const std::string& marks = {})
{
    const std::string script = "// t\n" + marks +
                               "IDD_EXAMPLE DIALOGEX 0, 0, 100, 60\n"
                               "STYLE DS_SETFONT | WS_POPUP | WS_CAPTION\nFONT 8, \"MS Shell Dlg\"\nBEGIN\n" +
                               body + "END\n";
    const auto templates = TemplateReader::ReadScript(script, kIds, "T.RC");
    // Looked up by name, since the marks argument may bring a whole second dialog that comes first
    // in the script.
    const auto t =
        std::find_if(templates.begin(), templates.end(), [](const auto& d) { return d.name == "IDD_EXAMPLE"; });
    if (t == templates.end()) {
        // Records a failure without leaving the test. Without it the empty result would satisfy
        // the rows that expect no report.
        ADD_FAILURE() << "no template";
        return {};
    }
    // Marks are comments, so they are read from the script text and not from the parsed template.
    const auto all = LayoutCheck::OverlapMarks(script);
    const auto it = all.find("IDD_EXAMPLE");
    return LayoutCheck::Check(*t, it == all.end() ? std::vector<LayoutCheck::OverlapMark>{} : it->second, {});
}

// The base units behind the expected pixel counts. The font size is left at the DialogTemplate
// default, which has to agree with the FONT 8 that Problems writes, or the counts here and in the
// reports drift apart.
DialogUnits Units()
{
    DialogTemplate t;
    t.fontFace = "MS Shell Dlg";
    return DialogUnits::FromFont(TemplateFont(t));
}

std::string Px(int w, int h)
{
    return std::to_string(w) + " x " + std::to_string(h) + " px";
}

} // namespace

TEST(LayoutCheck, BadTemplatesGetTheirExactReports)
{
    UiTest::App();
    const DialogUnits u = Units();
    // In dialog units the two buttons share x 40 to 50 and y 20 to 24. The overlap is cut from the
    // pixel rectangles, because the edges are rounded first.
    const QRect a = u.ToPixels(10, 10, 40, 14), b = u.ToPixels(40, 20, 40, 14);
    const std::string abOverlap = Px((a & b).width(), (a & b).height());
    struct Row {
        const char* name;
        std::string marks;
        std::string body;
        std::vector<std::string> report;
    };
    // Reports are compared in order, so the right edge must come before the bottom one. That
    // button ends at 110 of 100 units across and 64 of 60 down; the overhang is a difference of
    // converted edges, since 10 units converted alone may round differently. The marked pair is
    // named in reverse to show that order does not matter, while the stale mark sits over buttons
    // that end at x 30 and start at x 40. A group box may contain a control, but not cut through
    // it, as 5 to 45 does with 30 to 70.
    const Row rows[] = {
        {"fits", "", "    PUSHBUTTON \"A\",IDC_A,10,10,40,14\n    PUSHBUTTON \"B\",IDC_B,55,10,40,14\n", {}},
        {"past the right and bottom edges",
         "",
         "    PUSHBUTTON \"A\",IDC_A,70,50,40,14\n",
         {"IDD_EXAMPLE: IDC_A goes past the right edge of the client area by " + std::to_string(u.X(110) - u.X(100)) +
              " px",
          "IDD_EXAMPLE: IDC_A goes past the bottom edge of the client area by " + std::to_string(u.Y(64) - u.Y(60)) +
              " px"}},
        {"overlap",
         "",
         "    PUSHBUTTON \"A\",IDC_A,10,10,40,14\n    PUSHBUTTON \"B\",IDC_B,40,20,40,14\n",
         {"IDD_EXAMPLE: IDC_A overlaps IDC_B by " + abOverlap}},
        {"marked pair",
         "// overlap: IDC_B IDC_A\n",
         "    PUSHBUTTON \"A\",IDC_A,10,10,40,14\n    PUSHBUTTON \"B\",IDC_B,40,20,40,14\n",
         {}},
        {"stale mark",
         "// overlap: IDC_A IDC_B\n",
         "    PUSHBUTTON \"A\",IDC_A,10,10,20,14\n    PUSHBUTTON \"B\",IDC_B,40,20,20,14\n",
         {"IDD_EXAMPLE: the overlap mark IDC_A IDC_B names no overlapping pair"}},
        {"a mark above another dialog's header counts for that one only",
         "// overlap: IDC_A IDC_B\nIDD_OTHER DIALOGEX 0, 0, 10, 10\nBEGIN\nEND\n\n",
         "    PUSHBUTTON \"A\",IDC_A,10,10,40,14\n    PUSHBUTTON \"B\",IDC_B,40,20,40,14\n",
         {"IDD_EXAMPLE: IDC_A overlaps IDC_B by " + abOverlap}},
        {"group box around",
         "",
         "    GROUPBOX \"Group\",IDC_GROUP,5,5,90,40\n    AUTOCHECKBOX \"A\",IDC_A,10,15,40,10\n",
         {}},
        {"group box across",
         "",
         "    GROUPBOX \"Group\",IDC_GROUP,5,5,40,30\n    AUTOCHECKBOX \"A\",IDC_A,30,15,40,10\n",
         {"IDD_EXAMPLE: IDC_GROUP overlaps IDC_A by " +
          Px((u.ToPixels(5, 5, 40, 30) & u.ToPixels(30, 15, 40, 10)).width(),
             (u.ToPixels(5, 5, 40, 30) & u.ToPixels(30, 15, 40, 10)).height())}},
        {"a static without an id is named by its caption",
         "",
         "    LTEXT \"Name:\",IDC_STATIC,10,10,30,8\n    EDITTEXT IDC_A,30,10,40,12\n",
         {"IDD_EXAMPLE: \"Name:\" overlaps IDC_A by " +
          Px((u.ToPixels(10, 10, 30, 8) & u.ToPixels(30, 10, 40, 12)).width(),
             (u.ToPixels(10, 10, 30, 8) & u.ToPixels(30, 10, 40, 12)).height())}},
    };
    for (const Row& r : rows)
        EXPECT_EQ(Problems(r.body, r.marks), r.report) << r.name;
}

TEST(LayoutCheck, CaptionsMustFitTheirControlsWhereTheyWrapAndWhereNot)
{
    UiTest::App();
    const DialogUnits u = Units();
    DialogTemplate t;
    t.fontFace = "MS Shell Dlg";
    const QFontMetrics fm(TemplateFont(t));
    const QString longText = QStringLiteral("A caption far too long for its place");
    // A static wraps: its lines must fit its height.
    const QRect st = u.ToPixels(5, 5, 40, 8);
    // The height of 1 << 20 leaves the width as the only limit on the wrapped text.
    const QRect wrapped = fm.boundingRect(QRect(0, 0, st.width(), 1 << 20), Qt::TextWordWrap, longText);
    const std::vector<std::string> staticReport =
        Problems("    LTEXT \"A caption far too long for its place\",IDC_STATIC,5,5,40,8\n");
    // Stops the test here if there is no report, because element 0 is read next.
    ASSERT_EQ(staticReport.size(), 1u);
    // A match of rfind at position 0 means that the report starts with this text; what follows "
    // in " is left open.
    EXPECT_EQ(staticReport[0].rfind("IDD_EXAMPLE: the caption of \"A caption far too long for its place\" needs " +
                                        Px(wrapped.width(), wrapped.height()) + ", the control has " +
                                        Px(st.width(), st.height()) + " in ",
                                    0),
              0u)
        << staticReport[0];
    // The same text has room on three lines of a taller static, and a button's caption does not wrap.
    EXPECT_EQ(Problems("    LTEXT \"A caption far too long for its place\",IDC_STATIC,5,5,90,30\n"),
              std::vector<std::string>{});
    EXPECT_EQ(Problems("    PUSHBUTTON \"A caption far too long for its place\",IDC_A,5,5,90,30\n").size(), 1u);
    EXPECT_EQ(Problems("    PUSHBUTTON \"A caption far too long\",IDC_A,5,5,90,30,BS_MULTILINE\n"),
              std::vector<std::string>{});
    // A check box's caption has the control's width less its box.
    const int textWidth = fm.horizontalAdvance(QStringLiteral("Checked"));
    // The fewest dialog units whose width holds the bare text, rounded up. A text of 41 px with a
    // horizontal base of 6 gives (164 + 5) / 6 = 28 units, which is 42 px. The caption alone would
    // fit, so a report can only come from the room the box takes.
    const int exact = (textWidth * 4 + u.baseX - 1) / u.baseX;
    const std::vector<std::string> boxed =
        Problems("    AUTOCHECKBOX \"&Checked\",IDC_A,5,5," + std::to_string(exact) + ",10\n");
    ASSERT_EQ(boxed.size(), 1u) << "the box takes room";
    EXPECT_EQ(boxed[0].rfind("IDD_EXAMPLE: the caption of IDC_A needs " + Px(textWidth, fm.height()), 0), 0u)
        << boxed[0] << " (the mnemonic mark is not measured)";
}

// The same checks on a dialog as it is shown: what the dialog does to its controls after its
// template (a longer caption, a moved or hidden control, a title it paints) is what counts.
TEST(LayoutCheck, ADialogAsShownIsCheckedWhereItsControlsAreNow)
{
    UiTest::Resources r;
    r.Add("S.RC", "RES_RC",
          "// s\n"
          "100 DIALOGEX 0, 0, 200, 100\n"
          "STYLE DS_SETFONT | WS_POPUP | WS_CAPTION\nFONT 8, \"MS Shell Dlg\"\nBEGIN\n"
          "    LTEXT \"Short\",10,10,30,40,10\n"
          "    PUSHBUTTON \"OK\",11,10,60,50,14\n"
          "    GROUPBOX \"Box\",12,100,30,90,60\n"
          "END\n"
          "S.RC RES_RC \"S.RC\"\n");
    Dialog d(100, nullptr, &r.Get());
    ASSERT_TRUE(d.Create());
    d.Window()->show();
    // Holds the dialog by reference, so each call sees the controls as they are at that moment.
    const auto check = [&](const std::vector<LayoutCheck::DrawnArea>& drawn = {}) {
        return LayoutCheck::CheckShown(d, {}, drawn);
    };
    EXPECT_EQ(check(), std::vector<std::string>{}) << "as built";

    d.Item(10)->setProperty("text", QStringLiteral("A caption far longer than its static"));
    const auto longer = check();
    ASSERT_EQ(longer.size(), 1u);
    EXPECT_EQ(longer[0].rfind("100: the caption of 10 needs ", 0), 0u) << longer[0];
    // Put back, so that the next report can only come from the move.
    d.Item(10)->setProperty("text", QStringLiteral("Short"));

    const QRect ok = d.Item(11)->geometry();
    // At x 10 and 50 units wide, the button covers the static but ends well before the group box
    // at x 100, so one pair is reported.
    d.Item(11)->move(d.Item(10)->pos());
    const auto moved = check();
    ASSERT_EQ(moved.size(), 1u);
    EXPECT_NE(moved[0].find("10 overlaps 11"), std::string::npos) << moved[0];
    d.Item(11)->hide();
    EXPECT_EQ(check(), std::vector<std::string>{}) << "a hidden control overlaps nothing";
    d.Item(11)->show();
    d.Item(11)->setGeometry(ok);

    // The title starts at y 8 and its height is chosen to end 2 px below the static's top edge.
    // With the static at y 49 the height is 43, the rows are 8 to 50, and rows 49 and 50 are
    // shared.
    const QRect title(8, 8, 60, d.Item(10)->y() + 2 - 8);
    const auto covered = check({{"title", title}});
    ASSERT_EQ(covered.size(), 1u);
    EXPECT_EQ(covered[0], "100: the title runs over 10 by " + Px((title & d.Item(10)->geometry()).width(), 2));
    EXPECT_EQ(check({{"title", QRect(8, 8, 60, d.Item(10)->y() - 8)}}), std::vector<std::string>{})
        << "a title that ends above the controls";
}
