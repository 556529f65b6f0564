// The decoded names in windows: the text editor's list filler, and the helpers' test dialog
// filled with the generated game's weapons and enemies (a screenshot for a look).
#include "labels/EntriesLoader.h"
#include "labels/ingame_text_listbox.h"
#include "ui/ui_helpers.h"

#include "generated_rom.h"
#include "tests/platform_ui/ui_test_support.h"
#include "tests/ui/ui_helpers_template.h"
#include "text_image.h"

#include "platform/ui/button.h"
#include "platform/ui/combo_box.h"
#include "platform/ui/dialog.h"
#include "platform/ui/list_box.h"
#include "platform/ui/list_view.h"
#include "platform/ui/static.h"

#include <QDir>
#include <QPixmap>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>

using namespace HelperDialog;
using Entries = std::vector<datanode<int>>;

namespace {

// Fills real dialog controls with decoded game text and reads it back from them. The fixture
// creates and shows one dialog per test from an in-memory resource script. One test drives the
// text list filler on a small prepared image; the other generates a game, loads its names through
// the entry loader, passes them to the Ui helpers and ends with a screenshot.
class LabelsUi : public ::testing::Test {
protected:
    void SetUp() override
    {
        UiTest::App();
        res_.Add("H.RC", "RES_RC", Script());
        d_ = std::make_unique<Gui::Dialog>(kDialog, nullptr, &res_.Get());
        // A fatal failure in SetUp keeps the test body from running, so the tests may use the
        // dialog without checking it again.
        ASSERT_TRUE(d_->Create());
        d_->ShowWindow(SW_SHOW);
    }
    UiTest::Resources res_;
    // Declared after res_ and therefore destroyed before it, because the dialog was given a
    // pointer to those resources.
    std::unique_ptr<Gui::Dialog> d_;
};

TEST_F(LabelsUi, TheTextListJoinsTextsAndNumbersItsItems)
{
    TextImage::Fixture fx;
    CVarnholdProject& p = fx.Project();
    // Flags are not read: the table is the caller's choice.
    p.TextViewInDTE.assign(20, true);
    Gui::ListBox list = d_->Get<Gui::ListBox>(kList);
    // Reads three entries starting at table entry 2. The result joins their texts with a backslash
    // and a "b", while the list gets one item for each text.
    const std::string joined =
        Ingametext::FillTextListBox(p, TextImage::kTable + 2, TextImage::kPtrAdd, 3, false, &list);
    EXPECT_EQ(joined, "KEY\\bAB{0A}C\\b{1A}B");
    ASSERT_EQ(list.GetCount(), 3);
    // The item data counts from 0 within the filled range, not from the table entry where reading
    // began.
    for (int k = 0; k < 3; ++k)
        EXPECT_EQ(list.GetItemData(k), k);
    EXPECT_EQ(list.GetText(2), "{1A}B");
    // A Qt widget left with updates disabled would no longer repaint, so the filler has to hand
    // the list back with them enabled.
    EXPECT_TRUE(list.Widget()->updatesEnabled());

    p.TextViewInDTE.assign(20, false);
    // With no list given, the filler still returns the text. The next call asks for zero entries,
    // which returns an empty string and leaves the three items in place.
    EXPECT_EQ(Ingametext::FillTextListBox(p, TextImage::kTable + 6, TextImage::kPtrAdd, 1, true, nullptr), "thB");
    EXPECT_EQ(Ingametext::FillTextListBox(p, TextImage::kTable, TextImage::kPtrAdd, 0, true, &list), "");
    EXPECT_EQ(list.GetCount(), 3) << "appends, as the editor's filler always did";
}

TEST_F(LabelsUi, TheHelperDialogShowsTheGeneratedGamesNames)
{
    const TestSupport::ScratchFolder scratch("generated");
    const std::string folder = scratch.path();
    GeneratedRom::Generate(folder);
    CVarnholdProject project;
    GeneratedRom::Load(folder, project);
    CEntriesLoader loader(&project);
    const auto weapons = loader.LoadWeaponEntries(project, true);
    const auto enemies = loader.LoadEnemyEntries(project, true);

    Gui::ComboBox sorted = d_->Get<Gui::ComboBox>(kSortedCombo);
    Gui::ComboBox plain = d_->Get<Gui::ComboBox>(kPlainCombo);
    Gui::ListBox list = d_->Get<Gui::ListBox>(kList);
    EXPECT_EQ(Ui::LoadCombo(sorted, weapons), 40);
    EXPECT_EQ(Ui::LoadCombo(plain, enemies), 128);
    // Weapon values start at 1, so data 5 belongs to weapons[4]. The text is read through the
    // current selection because a sorted box need not keep the loading order.
    EXPECT_TRUE(Ui::SelectComboItemByData(sorted, 5));
    EXPECT_EQ(sorted.GetLBText(sorted.GetCurSel()), weapons[4].name);
    EXPECT_TRUE(Ui::SelectComboItemByData(plain, 0));
    EXPECT_EQ(Ui::LoadListBox(list, weapons), 40);
    list.SetCurSel(4);

    Gui::ListView view = d_->Get<Gui::ListView>(kListView);
    view.InsertColumn(0, "#", 30);
    view.InsertColumn(1, "Enemy", 60);
    for (int i = 0; i < 12; ++i) {
        view.InsertItem(i, "");
        view.SetItemText(i, 1, enemies[static_cast<std::size_t>(i)].name);
    }
    Ui::RenumberListCtrl(view, 0);
    Ui::AutoSizeColumn(view, 1, nullptr);

    std::vector<Gui::Control> labels;
    for (int i = 0; i < 8; ++i)
        labels.push_back(d_->Get<Gui::Static>(kFirstLabel + i));
    const auto classes = loader.LoadClassEntries(project, false);
    // Six names go to eight controls, and the result is 8: it follows the number of controls, not
    // of names.
    EXPECT_EQ(Ui::SetControlLabels(labels, Entries(classes.begin(), classes.begin() + 6)), 8u);

    std::vector<Gui::Button> boxes;
    for (int i = 0; i < kChecks; ++i)
        boxes.push_back(d_->Get<Gui::Button>(kFirstCheck + i));
    // Bit 31 is set next to a mixed low half, so the round trip also covers the top bit of the
    // 32-bit value.
    Ui::SetCheckBits(0x8000A5A5u, boxes);
    EXPECT_EQ(Ui::GetCheckBits(boxes), 0x8000A5A5u);

    UiTest::Shoot(*d_, "ui_helpers_names");
}

} // namespace
