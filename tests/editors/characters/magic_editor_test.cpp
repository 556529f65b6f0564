// The magic editor offscreen over both demo projects, driven through its controls: every entry
// shows as the generator wrote it, each edit case saves the generator's bytes and nothing else (the
// assembly project rebuilt with ca65/ld65), browsing and saving changes no file, the out-of-battle
// slots and heal amounts, the blinking preview and its colour strip, the graphic editor, the copy
// menu and the targeted paste, the settings and the start-up failures.
#include "editors/characters/DlgPasteTargets.h"
#include "editors/characters/Magic.h"
#include "editors/maps/WepMagGraphic.h"

#include "core/ini_functions.h"
#include "item_editor_fixture.h"
#include "labels/EntriesLoader.h"
#include "magic_fixture.h"
#include "platform/ui/button.h"
#include "platform/ui/combo_box.h"
#include "platform/ui/edit.h"
#include "platform/ui/list_box.h"
#include "platform/ui/scripted_ui.h"
#include "platform/ui/user_input.h"
#include "project/VarnholdProject.h"
#include "res/resource_editors.h"
#include "res/resource_settings.h"
#include "res/resource_subeditors.h"
#include "res/shared_resids.h"
#include "shell/BuiltinEditors.h"
#include "tests/platform_ui/ui_test_support.h"
#include "text_fixture.h"

#include <QApplication>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QTest>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <cstdio>
#include <map>

using namespace ItemFixture;
using Gui::UserInput::Click;

namespace {

// The effect radios by effect number, 0 to 16. They are listed one by one, so nothing depends on
// their ids being consecutive, unlike the target, element, flag and class groups, which are
// reached as first id plus index.
constexpr int kEffectRadios[17] = {IDC_EFF1,  IDC_EFF2,  IDC_EFF3,  IDC_EFF4,  IDC_EFF5,  IDC_EFF6,
                                   IDC_EFF7,  IDC_EFF8,  IDC_EFF9,  IDC_EFF10, IDC_EFF11, IDC_EFF12,
                                   IDC_EFF13, IDC_EFF14, IDC_EFF15, IDC_EFF16, IDC_EFF17};

// Qt reports a widget visible only when its ancestors are shown too, so this is meaningful only
// while the dialog is up, inside a driver.
bool Visible(Gui::Dialog& d, int id)
{
    return d.Get<Gui::Control>(id).Widget()->isVisible();
}

// Typing into a drop-down combo's own edit field.
void TypeIntoCombo(Gui::Dialog& d, int id, const std::string& text)
{
    auto* combo = qobject_cast<QComboBox*>(d.Item(id));
    // A failed ASSERT returns from this helper only; the calling test goes on with the failure
    // recorded.
    ASSERT_NE(combo, nullptr);
    ASSERT_NE(combo->lineEdit(), nullptr);
    QLineEdit* edit = combo->lineEdit();
    edit->setFocus();
    // Select all and Delete empty the field first, so the new text replaces the old one. The
    // characters then arrive one key at a time: "40" passes through "4" on its way.
    QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(edit, Qt::Key_Delete);
    QTest::keyClicks(edit, QString::fromStdString(text));
}

// Sends the context menu event straight to the dialog window, with the row's centre converted from
// the list's viewport to window and global coordinates. sendEvent is synchronous, so the menu's
// answer, and the driver of any dialog it opens, must be queued before this call.
void RightClickRow(Gui::Dialog& d, int row)
{
    auto* list = qobject_cast<QListWidget*>(d.Item(IDC_MAGICLIST));
    ASSERT_NE(list, nullptr);
    // visualItemRect is relative to what is scrolled into view, so the row is brought there before
    // its centre is taken.
    list->scrollToItem(list->item(row));
    const QPoint inView = list->visualItemRect(list->item(row)).center();
    const QPoint global = list->viewport()->mapToGlobal(inView);
    QContextMenuEvent event(QContextMenuEvent::Mouse, d.Window()->mapFromGlobal(global), global);
    QApplication::sendEvent(d.Window(), &event);
}

class MagicEditor : public ::testing::Test {
protected:
    void SetUp() override { UiTest::App(); }

    // Runs one editor over the project and returns how it ended. DoModal blocks until the dialog
    // closes, so the driver is registered before it, and each driver must finish by closing the
    // dialog. The editor lives only for this call; what a test wants from it has to be read inside
    // the driver.
    int Run(CVarnholdProject& project, const std::function<void(CMagic&, Gui::Dialog&)>& drive,
            const std::function<void(CMagic&)>& prepare = {})
    {
        CMagic editor;
        editor.m_proj = &project;
        if (prepare)
            prepare(editor);
        ui.Drive(IDD_MAGIC, [&](Gui::Dialog& d) { drive(editor, d); });
        return editor.DoModal();
    }
    // Turns one edit of a case into the input a user would give. Typed fields use the text, all
    // others the number. Flags, elements and classes are check boxes, so their edits flip the
    // current state and do not set a given one. An unknown field name fails the test, so that a
    // case cannot pass with an edit left out.
    static void Act(Gui::Dialog& d, CMagic& e, const MagicFixture::Edit& x)
    {
        if (x.field == "accuracy")
            TypeInto(d, IDC_UNKNOWN, x.text);
        else if (x.field == "damage")
            TypeInto(d, IDC_DAMAGE, x.text);
        else if (x.field == "price")
            TypeInto(d, IDC_PRICE, x.text);
        else if (x.field == "byte7")
            TypeInto(d, IDC_MAGIC_EDIT_BYTE7, x.text);
        else if (x.field == "effect")
            Click(d, kEffectRadios[x.n]);
        else if (x.field == "target")
            Click(d, IDC_TARGET1 + x.n);
        else if (x.field == "flag")
            Click(d, IDC_EFFECT1 + x.n);
        else if (x.field == "element")
            Click(d, IDC_ELEM1 + x.n);
        else if (x.field == "use")
            Click(d, IDC_USE1 + x.n);
        else if (x.field == "gfx")
            PickItem(d, IDC_GFX, x.n);
        else if (x.field == "message")
            PickItem(d, IDC_BATTLEMESSAGE, x.n);
        else if (x.field == "oob")
            PickItem(d, IDC_OUTBATTLELIST, x.n);
        else if (x.field == "colour")
            Gui::UserInput::MouseClick(d, QPoint(e.stripRect.left + 16 * x.n + 5, e.stripRect.top + 5));
        else if (x.field == "basepick")
            PickItem(d, IDC_OUTMINBOX, x.n);
        else if (x.field == "base" || x.field == "range") {
            // Base and range each have two controls, a combo and a plain edit, and the selected
            // entry decides which one shows. The text goes into the visible one.
            const bool base = x.field == "base";
            if (Visible(d, base ? IDC_OUTMINBOX : IDC_OUTMAXBOX))
                TypeIntoCombo(d, base ? IDC_OUTMINBOX : IDC_OUTMAXBOX, x.text);
            else
                TypeInto(d, base ? IDC_OUTMIN : IDC_OUTMAX, x.text);
        } else
            FAIL() << x.field;
    }
    // Plays one case from a new demo project and returns the resulting ROM image: the saved work
    // ROM, or for the assembly project the ROM rebuilt from its sources. Both can then be compared
    // with Predicted byte for byte.
    Bytes RunCase(const MagicFixture::Case& c, bool assembly)
    {
        DemoProject demo(assembly);
        const Bytes bank0A = assembly ? ReadBytes(demo.folder + "/asm/bank_0A.dat") : Bytes{};
        const int result = Run(demo.project, [&](CMagic& e, Gui::Dialog& d) {
            // The row comes first, since the edits act on the entry on show.
            ClickRow(d, IDC_MAGICLIST, c.entry);
            for (const auto& x : c.edits)
                Act(d, e, x);
            Click(d, IDOK);
            EXPECT_TRUE(d.IsEnded());
        });
        EXPECT_EQ(result, IDOK);
        if (!assembly)
            return demo.WorkRom();
        EXPECT_EQ(ReadBytes(demo.folder + "/asm/bank_0A.dat"), bank0A) << "bank_0A.dat is never written";
        return demo.Rebuild();
    }
    // The bytes a case should leave: a copy of the generated ROM with the case's changed offsets
    // laid over it. Comparing whole images makes a stray write fail as surely as a missing one.
    static Bytes Predicted(const MagicFixture::Case& c)
    {
        Bytes p = MagicFixture::Rom();
        for (const auto& [at, b] : c.after)
            p[at] = static_cast<std::uint8_t>(b);
        return p;
    }
    // Maps each regular file's path to its contents, so comparing two results finds added and
    // removed files as well as changed ones. The keys hold the folder's own path, so only
    // snapshots of the same folder compare equal.
    static std::map<std::string, Bytes> Files(const std::string& folder)
    {
        std::map<std::string, Bytes> all;
        for (const auto& f : std::filesystem::recursive_directory_iterator(folder))
            if (f.is_regular_file())
                all[f.path().string()] = ReadBytes(f.path().string());
        return all;
    }

    // Any problem the scripted UI reports becomes a test failure. One instance serves all the runs
    // of a test, so its prompt log grows across them; gtest builds a new fixture, and with it a
    // new log, for each test.
    Gui::ScriptedUi ui{[](const std::string& m) { ADD_FAILURE() << m; }};
};

TEST_F(MagicEditor, EachEditCaseSavesTheGeneratorsBytesInTheRomProject)
{
    for (const auto& c : MagicFixture::Expect().cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(RunCase(c, false), Predicted(c));
    }
}

TEST_F(MagicEditor, EachEditCaseRebuildsToTheGeneratorsBytesInTheAssemblyProject)
{
    for (const auto& c : MagicFixture::Expect().cases) {
        if (c.romOnly)
            continue;
        SCOPED_TRACE(c.name);
        const Bytes built = RunCase(c, true);
        // A different size ends the test here, before two images of unequal length are compared.
        ASSERT_EQ(built.size(), MagicFixture::Rom().size());
        EXPECT_EQ(built, Predicted(c));
    }
}

// Every entry shown as the generator wrote it, then saved: no file changes.
TEST_F(MagicEditor, BrowsingEveryEntryShowsTheManifestAndSavesNoChange)
{
    const auto& x = MagicFixture::Expect();
    for (bool assembly : {false, true}) {
        SCOPED_TRACE(assembly ? "assembly" : "rom");
        DemoProject demo(assembly);
        // Taken once the project is set up and before the editor opens, so only the editor's own
        // writes can show up as a difference.
        const auto before = Files(demo.folder);
        Run(demo.project, [&](CMagic& e, Gui::Dialog& d) {
            for (const auto& m : x.entries) {
                SCOPED_TRACE("entry " + std::to_string(m.index));
                ClickRow(d, IDC_MAGICLIST, m.index);
                // Entries 0 to 63 are spells. From 64 on, the price, battle message and class
                // controls must be disabled, and their contents are not compared.
                const bool spell = m.index < 64;
                EXPECT_EQ(e.Get<Gui::Edit>(IDC_UNKNOWN).GetText(), m.accuracy);
                // Bit k of the mask belongs to box k: a mask of 5 means boxes 0 and 2 ticked and
                // the other six clear.
                for (int k = 0; k < 8; ++k)
                    EXPECT_EQ(d.Get<Gui::Button>(IDC_ELEM1 + k).GetCheck(), (m.elements >> k) & 1) << "element " << k;
                for (int k = 0; k < 5; ++k)
                    EXPECT_EQ(d.Get<Gui::Button>(IDC_TARGET1 + k).GetCheck(), m.target == k ? 1 : 0);
                for (int k = 0; k < 17; ++k)
                    EXPECT_EQ(d.Get<Gui::Button>(kEffectRadios[k]).GetCheck(), m.effect == k ? 1 : 0);
                // The effect decides how one value is shown: as eight flag boxes or as a number in
                // the damage field. The manifest marks a number with flags -1, and only one of the
                // two forms may be visible.
                if (m.flags >= 0) {
                    EXPECT_TRUE(Visible(d, IDC_EFFECTBOX));
                    EXPECT_FALSE(Visible(d, IDC_DAMAGE));
                    for (int k = 0; k < 8; ++k)
                        EXPECT_EQ(d.Get<Gui::Button>(IDC_EFFECT1 + k).GetCheck(), (m.flags >> k) & 1);
                } else {
                    EXPECT_TRUE(Visible(d, IDC_DAMAGE));
                    EXPECT_FALSE(Visible(d, IDC_EFFECT1));
                    EXPECT_EQ(e.Get<Gui::Edit>(IDC_DAMAGE).GetText(), m.damage);
                }
                EXPECT_EQ(e.Get<Gui::ComboBox>(IDC_GFX).GetCurSel(), m.gfx);
                // Item 0 of the graphic list is "--None--", which leaves nothing to edit or
                // rename.
                EXPECT_EQ(e.Get<Gui::Control>(IDC_EDITGFX).IsEnabled(), m.gfx > 0);
                EXPECT_EQ(e.Get<Gui::Control>(IDC_EDITLABEL).IsEnabled(), m.gfx > 0);
                EXPECT_EQ(e.paletteIndex, m.colour);
                EXPECT_EQ(e.Get<Gui::Edit>(IDC_MAGIC_EDIT_BYTE7).GetText(), m.byte7);
                EXPECT_EQ(e.Get<Gui::Control>(IDC_PRICE).IsEnabled(), spell);
                EXPECT_EQ(e.Get<Gui::Control>(IDC_BATTLEMESSAGE).IsEnabled(), spell);
                EXPECT_EQ(e.Get<Gui::Control>(IDC_USE1).IsEnabled(), spell);
                if (spell) {
                    EXPECT_EQ(e.Get<Gui::Edit>(IDC_PRICE).GetText(), m.price);
                    EXPECT_EQ(e.Get<Gui::ComboBox>(IDC_BATTLEMESSAGE).GetCurSel(), m.message);
                    for (int c = 0; c < 12; ++c)
                        EXPECT_EQ(d.Get<Gui::Button>(IDC_USE1 + c).GetCheck(), (m.learn >> c) & 1) << "class " << c;
                    // The assembly project has no out-of-battle slots to show, so the list stays
                    // on item 0 whatever the manifest says.
                    EXPECT_EQ(e.Get<Gui::ComboBox>(IDC_OUTBATTLELIST).GetCurSel(), assembly ? 0 : m.oob);
                }
                if (m.index == 1 && !assembly)
                    UiTest::Shoot(d, "IDD_MAGIC_none");
            }
            // Both ways of writing are used, Save with the dialog open and then OK.
            Click(d, IDC_SAVE);
            Click(d, IDOK);
        });
        // Compared inside EXPECT_TRUE because EXPECT_EQ would print the contents of the files on a
        // mismatch.
        EXPECT_TRUE(Files(demo.folder) == before) << "no file changed";
    }
}

TEST_F(MagicEditor, OutOfBattleSlotsHealAmountsAndTheAssemblyLayout)
{
    const auto& x = MagicFixture::Expect();
    // the second ROM: a spell in two slots keeps both through browsing and an unedited save
    DemoProject demo(
        false, [](const std::string& folder) { WriteBytes(folder + "/Demo.work.nes", MagicFixture::TwoSlotRom()); });
    const Bytes twoSlots = MagicFixture::TwoSlotRom();
    const long long curepMin = Ini::ReadHex(demo.project.ValuesPath, "MGRANGEMIN_CUREP");
    Run(demo.project, [&](CMagic& e, Gui::Dialog& d) {
        EXPECT_TRUE(Visible(d, IDC_STATIC_OBMAGIC));
        EXPECT_FALSE(Visible(d, IDC_STATIC_OBMAGICASM));
        ClickRow(d, IDC_MAGICLIST, x.twoSlotEntry);
        // Item 0 stands for no slot, so slot k is item k + 1. For a spell in two slots the list
        // shows the first of them.
        EXPECT_EQ(e.Get<Gui::ComboBox>(IDC_OUTBATTLELIST).GetCurSel(), x.twoSlots[0] + 1);
        EXPECT_TRUE(Visible(d, IDC_OUTMINBOX)) << "CURE: base and range from the choices";
        EXPECT_FALSE(Visible(d, IDC_OUTMIN));
        // Selecting a row fills the controls by program, which must not be taken for a user's
        // edit. Going through all 66 entries and comparing the ROM in memory catches a write that
        // a later save would otherwise carry to the file.
        for (int i = 0; i < 66; ++i)
            ClickRow(d, IDC_MAGICLIST, i);
        EXPECT_EQ(demo.project.ROM, twoSlots) << "no write while the editor fills the controls";
        // the first potion: the CUREP base, written at once
        ClickRow(d, IDC_MAGICLIST, 64);
        EXPECT_TRUE(e.Get<Gui::Control>(IDC_OUTMIN).IsEnabled());
        EXPECT_FALSE(e.Get<Gui::Control>(IDC_OUTMAX).IsEnabled());
        EXPECT_FALSE(e.Get<Gui::Control>(IDC_OUTBATTLELIST).IsEnabled());
        EXPECT_EQ(e.Get<Gui::Edit>(IDC_OUTMIN).GetText(), std::to_string(twoSlots[curepMin]));
        UiTest::Shoot(d, "IDD_MAGIC_potion");
        // The byte changes in the project's ROM without Save being pressed. 30 is the value the
        // ROM came with, so typing it back lets the saved file equal twoSlots again at the end.
        TypeInto(d, IDC_OUTMIN, "40");
        EXPECT_EQ(demo.project.ROM[curepMin], 40) << "at once";
        TypeInto(d, IDC_OUTMIN, "30");
        Click(d, IDC_SAVE);
        Click(d, IDOK);
    });
    EXPECT_EQ(demo.WorkRom(), twoSlots) << "both slots kept";

    // assembly: the group hidden, the note shown, no out-of-battle byte read or written
    DemoProject asmDemo(true);
    Run(asmDemo.project, [&](CMagic& e, Gui::Dialog& d) {
        for (int id : {IDC_OUTBATTLELIST, IDC_OUTMIN, IDC_OUTMAX, IDC_OUTMINBOX, IDC_OUTMAXBOX, IDC_STATIC_OBMAGIC,
                       IDC_STATIC_OBMAG_BASE, IDC_STATIC_OBMAG_PLUS, IDC_STATIC_OBMAG_RANGE})
            EXPECT_FALSE(Visible(d, id)) << id;
        EXPECT_TRUE(Visible(d, IDC_STATIC_OBMAGICASM));
        ClickRow(d, IDC_MAGICLIST, x.twoSlotEntry);
        EXPECT_EQ(e.Get<Gui::ComboBox>(IDC_OUTBATTLELIST).GetCurSel(), 0);
        // The slot offsets are in the tables here too, but the project's buffer holds zero at each
        // of them.
        for (long long at : e.m_tables.oobSpellOffsets)
            EXPECT_EQ(asmDemo.project.ROM[at], 0) << "never read";
        ClickRow(d, IDC_MAGICLIST, 64);
        UiTest::Shoot(d, "IDD_MAGIC_assembly");
        Click(d, IDCANCEL);
    });
}

TEST_F(MagicEditor, ThePreviewBlinksBetweenTheGeneratorsFramesInTheStripsColour)
{
    const auto& x = MagicFixture::Expect();
    DemoProject demo(false);
    demo.project.ROM = demo.WorkRom();
    demo.project.LoadFinger();
    const long long magic = Ini::ReadHex(demo.project.ValuesPath, "MAGIC_OFFSET");
    Run(demo.project, [&](CMagic& e, Gui::Dialog& d) {
        const auto& colours = demo.project.Palettes[0];
        for (const auto& p : x.previews) {
            SCOPED_TRACE("item " + std::to_string(p.item) + " colour " + std::to_string(p.colour));
            PickItem(d, IDC_GFX, p.item);
            // Strip cells are 16 pixels wide and the click lands in the middle of one: colour 3 is
            // clicked 56 pixels from the strip's left edge.
            Gui::UserInput::MouseClick(d, QPoint(e.stripRect.left + 16 * p.colour + 8, e.stripRect.top + 8));
            EXPECT_EQ(e.paletteIndex, p.colour);
            ASSERT_EQ(e.m_preview.Count(), 2);
            // The manifest's frames are stored row by row, 32 bytes to a row, so pixel (5, 2) is
            // byte 69. Each byte is an NES colour, which PaletteIndex turns into an index into the
            // project's palette before the comparison.
            for (int f = 0; f < 2; ++f)
                for (int y = 0; y < 32; ++y)
                    for (int px = 0; px < 32; ++px)
                        ASSERT_EQ(e.m_preview.Image(f).GetPixel(px, y),
                                  colours[CVarnholdProject::PaletteIndex(p.frames[f][32 * y + px])])
                            << "frame " << f << " at " << px << "," << y;
        }
        // entry 10 with graphic item 2, colour cell 10
        ClickRow(d, IDC_MAGICLIST, 10);
        PickItem(d, IDC_GFX, 2);
        // Cells count from 0, so the tenth cell is index 9: the click at 16 * 9 + 3 = 147 falls
        // within its 144 to 159.
        Gui::UserInput::MouseClick(d, QPoint(e.stripRect.left + 16 * 9 + 3, e.stripRect.top + 12));
        EXPECT_EQ(e.paletteIndex, 9);
        // The second colour, 0x29, is the one the strip chose; the same byte is found in the saved
        // entry below.
        EXPECT_EQ(e.PreviewPalette(), (std::array<std::uint8_t, 4>{0x0F, 0x29, 0x19, 0x30}));
        // the timer flips the frame drawn
        EXPECT_TRUE(d.HasTimer(1));
        // Tells whether frame f is the one drawn, by comparing the dialog's picture with it at the
        // preview's position. Pixels of value 0 in the frame are left out of the comparison.
        const auto shown = [&](int f) {
            for (int y = 0; y < 32; ++y)
                for (int px = 0; px < 32; ++px) {
                    const auto want = e.m_preview.Image(f).GetPixel(px, y);
                    if (want != 0 && e.Picture().GetPixel(e.previewRect.left + px, e.previewRect.top + y) != want)
                        return false;
                }
            return true;
        };
        // The phase is read, not assumed: blinkFrame true means image 1 is drawn, false image 0.
        // One FireTimer must flip both the flag and the picture, whichever came first.
        const bool first = e.blinkFrame;
        EXPECT_TRUE(shown(first ? 1 : 0));
        UiTest::Shoot(d, first ? "IDD_MAGIC_spell_frame1" : "IDD_MAGIC_spell_frame0");
        d.FireTimer(1);
        EXPECT_NE(e.blinkFrame, first);
        EXPECT_TRUE(shown(first ? 0 : 1));
        UiTest::Shoot(d, first ? "IDD_MAGIC_spell_frame0" : "IDD_MAGIC_spell_frame1");
        // Edit Gfx: the graphic editor on graphic 1 in colour 9, with the timer off, then on again
        bool shownEditor = false;
        // The nested dialog runs inside the click on Edit Gfx, so its driver is registered
        // beforehand. The graphic index is 1 for list item 2, because item 0 is "--None--". The
        // shownEditor flag proves that the driver ran, without which its checks would be skipped
        // unnoticed.
        ui.Drive(IDD_WEPMAG_GRAPHIC, [&](Gui::Dialog& g) {
            shownEditor = true;
            auto& graphic = static_cast<CWepMagGraphic&>(g);
            EXPECT_EQ(graphic.isWeapon, 0);
            EXPECT_EQ(graphic.colorByte, 9);
            EXPECT_EQ(graphic.graphicIndex, 1);
            EXPECT_FALSE(d.HasTimer(1)) << "stopped while the graphic editor runs";
            Click(g, IDCANCEL);
        });
        Click(d, IDC_EDITGFX);
        EXPECT_TRUE(shownEditor);
        EXPECT_TRUE(d.HasTimer(1));
        // "--None--": plain frames, Edit Gfx and Edit Label off
        PickItem(d, IDC_GFX, 0);
        EXPECT_FALSE(e.Get<Gui::Control>(IDC_EDITGFX).IsEnabled());
        EXPECT_FALSE(e.Get<Gui::Control>(IDC_EDITLABEL).IsEnabled());
        Click(d, IDOK);
    });
    const Bytes saved = demo.WorkRom();
    // Entries are 8 bytes long, so entry 10 starts at 80. Its byte 5 is the graphic, cleared by
    // "--None--"; byte 6 is the colour, which keeps the value chosen from the strip.
    EXPECT_EQ(saved[magic + 8 * 10 + 5], 0);
    EXPECT_EQ(saved[magic + 8 * 10 + 6], 0x29);
}

TEST_F(MagicEditor, CopyAndTargetedPaste)
{
    DemoProject demo(false);
    const auto values = demo.project.ValuesPath;
    const long long prices = Ini::ReadHex(values, "MAGICPRICE_OFFSET");
    const long long magic = Ini::ReadHex(values, "MAGIC_OFFSET");
    const Bytes original = demo.WorkRom();
    Run(demo.project, [&](CMagic& e, Gui::Dialog& d) {
        // copy entry 3; on itself the menu offers only Copy
        ui.Prompts().AnswerMenu(1);
        RightClickRow(d, 3);
        EXPECT_EQ(e.copySource, 3);
        ui.Prompts().AnswerMenu(0);
        RightClickRow(d, 3);
        // paste the price alone onto entry 20
        ui.Prompts().AnswerMenu(2);
        ui.Drive(IDD_PASTETARGETS, [&](Gui::Dialog& p) {
            auto& paste = static_cast<CDlgPasteTargets&>(p);
            ASSERT_EQ(paste.targets.size(), 11u);
            EXPECT_EQ(paste.targets[7].name, "Byte 7");
            EXPECT_EQ(paste.targets[9].name, "Price");
            UiTest::Shoot(p, "IDD_PASTETARGETS_magic");
            // The boxes start ticked, so one click on each of the others leaves only index 9, the
            // price.
            for (int k = 0; k < 11; ++k)
                if (k != 9)
                    Click(p, CDlgPasteTargets::FirstTargetId + k);
            Click(p, IDOK);
        });
        // The baseline is the project's ROM in memory, since a paste changes that at once and the
        // file is not saved in this test.
        const Bytes beforePaste = demo.project.ROM;
        RightClickRow(d, 20);
        Bytes expected = beforePaste;
        // Prices are two-byte words: entry 3's lies at offset 6 and entry 20's at 40.
        expected[prices + 40] = beforePaste[prices + 6];
        expected[prices + 41] = beforePaste[prices + 7];
        EXPECT_EQ(demo.project.ROM, expected) << "the two price bytes and nothing else";
        // every field onto the entry on show reloads it
        ClickRow(d, IDC_MAGICLIST, 21);
        ui.Prompts().AnswerMenu(2);
        ui.Drive(IDD_PASTETARGETS, [&](Gui::Dialog& p) { Click(p, IDOK); });
        RightClickRow(d, 21);
        char accuracy[4];
        // Entry 3 starts at 8 * 3 = 24 and its first byte is the accuracy, shown as two upper-case
        // hex digits. Those and the terminator fit the four-character buffer.
        std::snprintf(accuracy, sizeof accuracy, "%02X", original[magic + 24]);
        EXPECT_EQ(e.Get<Gui::Edit>(IDC_UNKNOWN).GetText(), accuracy) << "entry 3's accuracy shows";
        EXPECT_EQ(e.Get<Gui::Edit>(IDC_PRICE).GetText(), std::to_string(demo.project.GetRomWord(prices + 6)));
        Click(d, IDCANCEL);
    });
    // The log keeps the order of the right clicks: menus[0] and [1] come from entry 3, before and
    // after it was copied, and [2] from entry 20. The size checks stop the test before a missing
    // menu or item is indexed.
    std::vector<std::vector<Gui::MenuItem>> menus;
    for (const auto& r : ui.Prompts().Log())
        if (r.kind == Gui::QueuedPrompts::Kind::Menu)
            menus.push_back(r.menu);
    ASSERT_GE(menus.size(), 3u);
    EXPECT_EQ(menus[1].size(), 1u) << "only Copy on the remembered entry";
    ASSERT_EQ(menus[2].size(), 2u);
    EXPECT_EQ(menus[2][1].text.rfind("&Paste from ", 0), 0u) << menus[2][1].text;
    EXPECT_EQ(menus[2][1].text.substr(menus[2][1].text.size() - 3), "...");
}

TEST_F(MagicEditor, SettingsLabelsAndTheStart)
{
    DemoProject demo(false);
    Run(demo.project, [&](CMagic& e, Gui::Dialog& d) {
        EXPECT_EQ(e.Get<Gui::Control>(IDC_MAGIC_STATIC_BYTE7).GetText(), "Byte 7");
        ui.Drive(IDD_MAGIC_SETTINGS, [&](Gui::Dialog& s) {
            TypeInto(s, IDC_PROJSET_EDIT_MAGICBYTE7, "Power");
            Click(s, IDOK);
        });
        // The new label must reach the open editor as soon as the settings dialog closes, with no
        // restart.
        Click(d, IDC_CLASSES_SETTINGS);
        EXPECT_EQ(e.Get<Gui::Control>(IDC_MAGIC_STATIC_BYTE7).GetText(), "Power");
        // a graphic's rename through the rename dialog
        ClickRow(d, IDC_MAGICLIST, 2);
        ui.Drive(IDD_NEWLABEL, [](Gui::Dialog& rename) {
            TypeInto(rename, IDC_LABEL, "Fire Ball");
            Click(rename, IDOK);
        });
        Click(d, IDC_EDITLABEL);
        // The rename refreshes the item's text and keeps it selected, so the entry's graphic does
        // not change with it.
        EXPECT_EQ(e.Get<Gui::ComboBox>(IDC_GFX).GetLBText(2), "Fire Ball");
        EXPECT_EQ(e.Get<Gui::ComboBox>(IDC_GFX).GetCurSel(), 2);
        Click(d, IDCANCEL);
    });
    // The editor was closed with Cancel, yet the label is in the file: a rename is stored at once
    // and does not wait for OK. Key "1" is the graphic index, one less than list item 2.
    EXPECT_EQ(Ini::ReadString(demo.project.StringsPath, "WEPMAGLABELS", "1", ""), "Fire Ball");
    // a missing MG_ or MGRANGE value fails the start in both kinds
    for (bool assembly : {false, true}) {
        SCOPED_TRACE(assembly ? "assembly" : "rom");
        DemoProject bad(assembly, [assembly](const std::string& folder) {
            const std::string values = folder + (assembly ? "/DemoAsm.values" : "/Demo.values");
            ASSERT_TRUE(Ini::DeleteSection(values, "MG_CUR2"));
        });
        // Run is not used because the dialog never appears when loading fails, so there is nothing
        // to drive. Only the answer to the message box is queued, before DoModal.
        CMagic e;
        e.m_proj = &bad.project;
        ui.Prompts().AnswerMessageBox(IDOK);
        EXPECT_EQ(e.DoModal(), IDABORT);
        const std::string text = ui.Prompts().MessageTexts().back();
        // rfind with position 0 can match only at the start, so this checks the prefix; the
        // missing section's name may stand anywhere after it.
        EXPECT_EQ(text.rfind("Failed to load game data:\n", 0), 0u) << text;
        EXPECT_NE(text.find("MG_CUR2"), std::string::npos) << text;
    }
    // the main dialog's "Magic" row runs the editor on both demos
    for (bool assembly : {false, true}) {
        DemoProject d2(assembly);
        const BuiltinEditors::Row* row = BuiltinEditors::Find("magic");
        ASSERT_NE(row, nullptr);
        bool shown = false;
        ui.Drive(IDD_MAGIC, [&](Gui::Dialog& d) {
            shown = true;
            Click(d, IDOK);
        });
        CEntriesLoader loader(&d2.project);
        BuiltinEditorContext context{d2.project, loader, nullptr, "Magic"};
        // The row's result alone would not prove that the dialog opened, so the driver records
        // that it ran.
        EXPECT_TRUE(row->edit(context));
        EXPECT_TRUE(shown);
    }
}

TEST_F(MagicEditor, TwelveClassesWhateverTheClassCountAndMgStartFromTheSymbols)
{
    DemoProject demo(false, [](const std::string& folder) {
        ASSERT_TRUE(Ini::WriteString(folder + "/Demo.values", "CLASS_COUNT", "value", "6"));
    });
    const long long permissions = Ini::ReadHex(demo.project.ValuesPath, "MAGICPERMISSIONS_OFFSET");
    const Bytes original = demo.WorkRom();
    Run(demo.project, [&](CMagic& e, Gui::Dialog& d) {
        // IDC_USE7 is class 6, the first one past a count of 6. IDC_USE6 is class 5, still within
        // the count, and must not show "Bl. Mage".
        EXPECT_EQ(e.Get<Gui::Button>(IDC_USE7).GetText(), "Knight") << "past CLASS_COUNT: the template's caption";
        EXPECT_NE(e.Get<Gui::Button>(IDC_USE6).GetText(), "Bl. Mage");
        ClickRow(d, IDC_MAGICLIST, 10);
        Click(d, IDC_USE12);
        Click(d, IDOK);
    });
    Bytes expected = original;
    // The permissions take 8 bytes per class, one bit per spell with the highest bit first. Entry
    // 10 is byte 10 / 8 = 1 and bit 10 % 8 = 2, so 0x80 >> 2 = 0x20. XOR matches the click, which
    // flips the box from either state.
    expected[permissions + 8 * 11 + 1] ^= 0x20;
    EXPECT_EQ(demo.WorkRom(), expected) << "class 11's bit of entry 10, whatever CLASS_COUNT says";
    // an assembly project's symbols name MG_START
    DemoProject asmDemo(true, [](const std::string& folder) {
        // Append mode keeps the constants already there, and the temporary stream closes at the
        // end of the statement, so the line is on disk when the setup callback returns.
        std::ofstream(folder + "/asm/constants.inc", std::ios::app) << "MG_START = $A0\n";
    });
    Run(asmDemo.project, [&](CMagic& e, Gui::Dialog& d) {
        EXPECT_EQ(e.m_tables.mgStart, 0xA0);
        Click(d, IDCANCEL);
    });
}

} // namespace
