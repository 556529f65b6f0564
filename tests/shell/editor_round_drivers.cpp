// The drivers of the editor round, one per editor: each makes its case's steps through the
// controls, with real clicks and keys, the way its own editor test does; the round then saves,
// shoots and ends the dialog with Done.
#include "tests/shell/editor_round.h"

#include "editors/characters/Battle.h"
#include "editors/characters/Classes.h"
#include "editors/characters/Magic.h"
#include "editors/maps/OverworldMap.h"
#include "editors/maps/Maps.h"
#include "editors/text_items/SpriteDialogue2.h"
#include "editors/text_items/Text.h"
#include "editors/text_items/TextGroupTable.h"
#include "editors/text_items/Weapon.h"
#include "platform/os/ProcessRunner.h"
#include "platform/ui/combo_box.h"
#include "platform/ui/list_box.h"
#include "platform/ui/list_view.h"
#include "platform/ui/qt_text.h"
#include "platform/ui/queued_prompts.h"
#include "platform/ui/scripted_ui.h"
#include "platform/ui/scroll_bar.h"
#include "platform/ui/user_input.h"
#include "res/resource_editors.h"
#include "res/resource_settings.h"
#include "res/shared_resids.h"
#include "tests/support/ScratchFolder.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QListWidget>
#include <QTest>

#include <gtest/gtest.h>

#include <cctype>
#include <stdexcept>

using Gui::UserInput::Click;
using Gui::UserInput::MouseClick;
using Gui::UserInput::Select;

namespace EditorRound {

namespace {

// The user's input through real events: a click on a list row, a pick in a combo box's drop-down
// list, typing into a field.
void ClickRow(Gui::Dialog& d, int id, int row)
{
    // The cast gives null both for a missing control and for one of another class, and the check
    // below catches either.
    auto* list = qobject_cast<QListWidget*>(d.Item(id));
    // A failing ASSERT leaves this helper only; the driver that called it goes on with its next
    // step.
    ASSERT_NE(list, nullptr) << id;
    // A row outside the list gives a null item.
    QListWidgetItem* item = list->item(row);
    ASSERT_NE(item, nullptr) << "row " << row;
    // The item's rectangle is relative to the visible part of the list, so a row scrolled out of
    // sight would put the click outside the viewport.
    list->scrollToItem(item);
    // The viewport takes the mouse events of a scrolling widget, and the rectangle is in its
    // coordinates.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(item).center());
}

// The index is the item's position, not its data. A driver that knows only the data has to look up
// the position first.
void PickItem(Gui::Dialog& d, int id, int index)
{
    auto* combo = qobject_cast<QComboBox*>(d.Item(id));
    ASSERT_NE(combo, nullptr) << id;
    ASSERT_LT(index, combo->count());
    QTest::mouseClick(combo, Qt::LeftButton, {}, combo->rect().center());
    QAbstractItemView* view = combo->view();
    // Opens the list directly if the click has not done so, because the keys below need a visible
    // view.
    if (!view->isVisible())
        combo->showPopup();
    ASSERT_TRUE(view->isVisible());
    // the drop-down ignores a release right after it opened: the keys choose
    QTest::keyClick(view, Qt::Key_Home);
    // Home puts the mark on item 0, so index 3 takes three presses of Down before Return confirms
    // it.
    for (int k = 0; k < index; ++k)
        QTest::keyClick(view, Qt::Key_Down);
    QTest::keyClick(view, Qt::Key_Return);
    // Lets pending events run before the current index is read back.
    QApplication::processEvents();
    EXPECT_EQ(combo->currentIndex(), index);
}

void TypeInto(Gui::Dialog& d, int id, const std::string& text)
{
    auto* edit = qobject_cast<QLineEdit*>(d.Item(id));
    ASSERT_NE(edit, nullptr) << id;
    edit->setFocus();
    // The old text is selected and deleted first; typed keys are inserted at the cursor and would
    // otherwise mix with it. An empty text therefore just clears the field.
    QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(edit, Qt::Key_Delete);
    QTest::keyClicks(edit, Gui::ToQt(text));
}

// The weapon, armor and special attack editors share their field names.
void Equipment(Gui::Dialog& d, const Case& c, Context&)
{
    // "crit" and "accuracy" lead to the same control id, which the editors use under different
    // names.
    static const std::map<std::string, int> typed = {
        {"hit", IDC_HIT},     {"crit", IDC_UNKNOWN},     {"evade", IDC_EVADE},  {"defense", IDC_DEF},
        {"price", IDC_PRICE}, {"accuracy", IDC_UNKNOWN}, {"damage", IDC_DAMAGE}};
    // Each entry is the first id of a run and the step's number is added to it: "element" 3 clicks
    // IDC_ELEM1 + 3. The ids of a run must therefore stay consecutive.
    static const std::map<std::string, int> boxes = {
        {"element", IDC_ELEM1}, {"category", IDC_CAT1}, {"resist", IDC_DEF1}, {"use", IDC_USE1}};
    // The editor's name in the case picks the list, and a name that is neither of the first two
    // falls through to the attack list.
    const int list = c.editor == "weapons" ? IDC_WEAPONLIST : c.editor == "armor" ? IDC_ARMORLIST : IDC_ATTACKLIST;
    // The field names in the two tables are tried before the single verbs. "ailment" 0 is
    // IDC_EFF1, and from 1 on the count starts at IDC_EFF2, so 3 gives IDC_EFF2 + 2; the first id
    // need not lie next to the others.
    for (const Step& s : c.steps) {
        if (s.verb == "record")
            ClickRow(d, list, s.Int(0));
        else if (typed.count(s.verb))
            TypeInto(d, typed.at(s.verb), s.Text(0));
        else if (boxes.count(s.verb))
            Click(d, boxes.at(s.verb) + s.Int(0));
        else if (s.verb == "ailment")
            Click(d, s.Int(0) == 0 ? IDC_EFF1 : IDC_EFF2 + s.Int(0) - 1);
        else if (s.verb == "mode")
            Click(d, s.Text(0) == "ailment" ? IDC_EFF_EFFECT : IDC_EFF_DAMAGE);
        else if (s.verb == "spell")
            PickItem(d, IDC_SPELLCAST, s.Int(0));
        else if (s.verb == "graphic")
            PickItem(d, IDC_GFX, s.Int(0));
        else if (s.verb == "colour") {
            // The cast is unchecked, so a "colour" step may only stand in a case whose dialog is a
            // CWeapon.
            const Gfx::Rect& strip = static_cast<CWeapon&>(d).palettestrip;
            // The colour cells are 16 pixels wide and the click lands 5 pixels inside: colour 3 is
            // hit at strip.left + 53.
            MouseClick(d, QPoint(strip.left + 16 * s.Int(0) + 5, strip.top + 5));
        } else if (s.verb == "target")
            Click(d, IDC_TARGET);
        else
            FAIL() << c.editor << ": no step " << s.verb;
    }
}

void Shops(Gui::Dialog& d, const Case& c, Context&)
{
    // A price names no shop of its own. It goes to whatever the earlier "kind" and "shop" steps
    // left on show, so the order within the case matters.
    for (const Step& s : c.steps) {
        if (s.verb == "kind")
            ClickRow(d, IDC_SHOPTYPE, s.Int(0));
        else if (s.verb == "shop")
            ClickRow(d, IDC_SHOP, s.Int(0));
        else if (s.verb == "price")
            TypeInto(d, IDC_PRICE, s.Text(0));
        else
            FAIL() << "shops: no step " << s.verb;
    }
}

void Text(Gui::Dialog& d, const Case& c, Context&)
{
    auto& e = static_cast<CText&>(d);
    // Kept from one step to the next, because a "type" step has no group of its own and needs it
    // to choose between the two text boxes. Until the first "show" it is 0.
    int group = 0;
    for (const Step& s : c.steps) {
        if (s.verb == "show") {
            group = s.Int(0);
            // The step names a group by its number while the click needs a row, so the row is
            // found through the item data. If several rows carried the number, the last would win.
            auto groups = e.Get<Gui::ListBox>(IDC_MAINLIST);
            int row = -1;
            for (int i = 0; i < groups.GetCount(); ++i)
                if (groups.GetItemData(i) == group)
                    row = i;
            // Ends the driver here, since the steps that follow would otherwise type into the
            // wrong group.
            ASSERT_GE(row, 0) << "group " << group;
            ClickRow(d, IDC_MAINLIST, row);
            // The second argument is a plain row of the text list, clicked only once the group has
            // been chosen.
            ClickRow(d, IDC_TEXTLIST, s.Int(1));
        } else if (s.verb == "type") {
            // the one-line box takes a name; dialogue goes in the box with line breaks
            Gui::UserInput::Type(d, TextItems::IsMultiLine(group) ? IDC_DIALOGUEBOX : IDC_TEXTBOX, s.Text(0));
        } else if (s.verb == "update")
            Click(d, IDC_UPDATE);
        else
            FAIL() << "text: no step " << s.verb;
    }
}

void StartingItems(Gui::Dialog& d, const Case& c, Context&)
{
    // Indexed by the step's number from 0, so "vehicle" 3 clicks the bridge's check box.
    static const int vehicles[] = {IDC_STARTITEMS_CHECK_HASCANOEFLAG, IDC_STARTITEMS_CHECK_SHIPVIS,
                                   IDC_STARTITEMS_CHECK_AIRSHIPVIS, IDC_STARTITEMS_CHECK_BRIDGEVIS,
                                   IDC_STARTITEMS_CHECK_CANALVIS};
    // Key items and consumables are reached by adding the step's number to the first id, so those
    // ids must stay consecutive. A "consumable" step holds the field first and the amount second.
    for (const Step& s : c.steps) {
        if (s.verb == "bridge")
            PickItem(d, IDC_STARTITEMS_COMBO_BRIDGE, s.Int(0));
        else if (s.verb == "vehicle")
            Click(d, vehicles[s.Int(0)]);
        else if (s.verb == "keyitem")
            Click(d, IDC_STARTITEMS_CHECK_1 + s.Int(0));
        else if (s.verb == "consumable")
            TypeInto(d, IDC_STARTITEMS_EDIT_CONSUM1 + s.Int(0), s.Text(1));
        else
            FAIL() << "startitems: no step " << s.verb;
    }
}

void PartySetup(Gui::Dialog& d, const Case& c, Context&)
{
    // A "class" step holds the place in the party and then the item: 1 and 4 pick item 4 in the
    // combo box IDC_FIXEDPARTY_COMBO1 + 1. "fixed" takes no argument and is a single click.
    for (const Step& s : c.steps) {
        if (s.verb == "count")
            TypeInto(d, IDC_CLASS_NEWPARTYCLASSCOUNT, s.Text(0));
        else if (s.verb == "fixed")
            Click(d, IDC_CLASS_FIXEDPARTYCHECK);
        else if (s.verb == "class")
            PickItem(d, IDC_FIXEDPARTY_COMBO1 + s.Int(0), s.Int(1));
        else
            FAIL() << "partysetup: no step " << s.verb;
    }
}

// A battle picked in the list, then the controls of its record; another battle picked stores it.
void Battles(Gui::Dialog& d, const Case& c, Context&)
{
    // The tables here turn the slot numbers of the steps, counted from 0, into control ids, so the
    // ids themselves need not be consecutive.
    static const int types[] = {IDC_TYPE1, IDC_TYPE2, IDC_TYPE3, IDC_TYPE4, IDC_TYPE5};
    static const int enemies[] = {IDC_ENEMY1, IDC_ENEMY2, IDC_ENEMY3, IDC_ENEMY4};
    static const int mins[] = {IDC_QTYMIN_1, IDC_QTYMIN_2, IDC_QTYMIN_3, IDC_QTYMIN_4};
    static const int maxs[] = {IDC_QTYMAX_1, IDC_QTYMAX_2, IDC_QTYMAX_3, IDC_QTYMAX_4};
    static const int palA[] = {IDC_PALA_1, IDC_PALA_2, IDC_PALA_3, IDC_PALA_4};
    static const int palB[] = {IDC_PALB_1, IDC_PALB_2, IDC_PALB_3, IDC_PALB_4};
    // The first index is the enemy slot and the second the picture A to D: "pic" 1, 2 clicks
    // IDC_PICC_2.
    static const int pics[4][4] = {{IDC_PICA_1, IDC_PICB_1, IDC_PICC_1, IDC_PICD_1},
                                   {IDC_PICA_2, IDC_PICB_2, IDC_PICC_2, IDC_PICD_2},
                                   {IDC_PICA_3, IDC_PICB_3, IDC_PICC_3, IDC_PICD_3},
                                   {IDC_PICA_4, IDC_PICB_4, IDC_PICC_4, IDC_PICD_4}};
    // For "pal" a second argument other than 0 takes the B button, and for "form" an argument
    // other than 0 takes the second form. "min", "max" and "surprise" read the typed text from
    // their second argument.
    for (const Step& s : c.steps) {
        if (s.verb == "battle") {
            ClickRow(d, IDC_BATTLELIST, s.Int(0));
            // Confirms that the editor followed the click, because every later step edits the
            // record on show without naming it.
            EXPECT_EQ(static_cast<CBattle&>(d).cur_battle, s.Int(0));
        } else if (s.verb == "type")
            Click(d, types[s.Int(0)]);
        else if (s.verb == "pic")
            Click(d, pics[s.Int(0)][s.Int(1)]);
        else if (s.verb == "pal")
            Click(d, s.Int(1) ? palB[s.Int(0)] : palA[s.Int(0)]);
        else if (s.verb == "min")
            TypeInto(d, mins[s.Int(0)], s.Text(1));
        else if (s.verb == "max")
            TypeInto(d, maxs[s.Int(0)], s.Text(1));
        else if (s.verb == "enemy")
            PickItem(d, enemies[s.Int(0)], s.Int(1));
        else if (s.verb == "pattern")
            PickItem(d, IDC_PATTERNTABLES, s.Int(0));
        else if (s.verb == "surprise")
            TypeInto(d, IDC_SUPRISED, s.Text(1));
        else if (s.verb == "norun")
            Click(d, IDC_NORUN);
        else if (s.verb == "form")
            Click(d, s.Int(0) ? IDC_FORM2 : IDC_FORM1);
        else
            FAIL() << "battles: no step " << s.verb;
    }
}

// The class on show, its fields typed, the boxes of its level rows clicked, the engine combos'
// items picked by their data (the magic range by index). "settings": the settings window confirmed
// unchanged, so that the editor saves, closes and is shown again by its launcher; the steps after
// it go on in the new showing.
void Classes(Gui::Dialog& d, const Case& c, Context& context)
{
    // The first index is the level row on show and the second the stat: "box" 2, 4 clicks
    // IDC_STR3. The spell table is read the same way, with the magic level as its second index.
    static const int stats[4][6] = {{IDC_LUC1, IDC_VIT1, IDC_INT1, IDC_AGI1, IDC_STR1, IDC_STRONG1},
                                    {IDC_LUC2, IDC_VIT2, IDC_INT2, IDC_AGI2, IDC_STR2, IDC_STRONG2},
                                    {IDC_LUC3, IDC_VIT3, IDC_INT3, IDC_AGI3, IDC_STR3, IDC_STRONG3},
                                    {IDC_LUC4, IDC_VIT4, IDC_INT4, IDC_AGI4, IDC_STR4, IDC_STRONG4}};
    static const int spells[4][8] = {{IDC_1M1, IDC_2M1, IDC_3M1, IDC_4M1, IDC_5M1, IDC_6M1, IDC_7M1, IDC_8M1},
                                     {IDC_1M2, IDC_2M2, IDC_3M2, IDC_4M2, IDC_5M2, IDC_6M2, IDC_7M2, IDC_8M2},
                                     {IDC_1M3, IDC_2M3, IDC_3M3, IDC_4M3, IDC_5M3, IDC_6M3, IDC_7M3, IDC_8M3},
                                     {IDC_1M4, IDC_2M4, IDC_3M4, IDC_4M4, IDC_5M4, IDC_6M4, IDC_7M4, IDC_8M4}};
    static const int exps[4] = {IDC_EXP1, IDC_EXP2, IDC_EXP3, IDC_EXP4};
    // Fields that the case names by a number from 0 to 10 instead of a word: "3" is IDC_AGILITY
    // and "10" is IDC_MAGDEF.
    static const int record[11] = {IDC_UNKNOWN, IDC_STARTINGHP, IDC_STR, IDC_AGILITY,  IDC_INT,   IDC_VIT,
                                   IDC_LUCK,    IDC_BASEDAMAGE, IDC_HIT, IDC_EVADEPCT, IDC_MAGDEF};
    static const std::map<std::string, int> fields = {{"hitup", IDC_HITPCTUP},
                                                      {"hpmax", IDC_HPMAX},
                                                      {"holdmax", IDC_CLASS_EDIT_HOLDMPMAX},
                                                      {"mpmax", IDC_CLASS_EDIT_MPMAX}};
    // The combo boxes a "pick" step can name. A name that isn't listed makes at() throw, which
    // ends the test with an error instead of passing over the step.
    static const std::map<std::string, int> groups = {{"holdmp1", IDC_CLASSCOMBO1},
                                                      {"holdmp2", IDC_CLASSCOMBO2},
                                                      {"capmp1", IDC_POSTCOMBO1},
                                                      {"capmp2", IDC_POSTCOMBO2},
                                                      {"bbma1", IDC_BBMA1},
                                                      {"hits1", IDC_2XHITS1},
                                                      {"bbma2", IDC_BBMA2},
                                                      {"hits2", IDC_2XHITS2},
                                                      {"rangestart", IDC_COMBO_MPRANGEMIN},
                                                      {"rangeend", IDC_COMBO_MPRANGEMAX}};
    // Counts by index because a "settings" step has to know its own position to split off the
    // steps after it.
    for (std::size_t i = 0; i < c.steps.size(); ++i) {
        const Step& s = c.steps[i];
        if (s.verb == "class")
            ClickRow(d, IDC_CLASSLIST, s.Int(0));
        else if (s.verb == "type") {
            // The first character decides between a numbered and a named field. It is cast to
            // unsigned char because isdigit isn't defined for negative values.
            const std::string& field = s.Text(0);
            TypeInto(d,
                     std::isdigit(static_cast<unsigned char>(field[0])) ? record[std::stoi(field)] : fields.at(field),
                     s.Text(1));
        } else if (s.verb == "box")
            Click(d, stats[s.Int(0)][s.Int(1)]);
        else if (s.verb == "spell")
            Click(d, spells[s.Int(0)][s.Int(1)]);
        else if (s.verb == "exp")
            TypeInto(d, exps[s.Int(0)], s.Text(1));
        else if (s.verb == "pick") {
            const int id = groups.at(s.Text(0));
            int index = s.Int(1);
            // The two range combos skip the search and use the step's value as the position
            // itself.
            if (!s.Text(0).starts_with("range")) {
                auto combo = static_cast<CClasses&>(d).Get<Gui::ComboBox>(id);
                // -1 stands for "not found yet"; the loop ends at the first match, and if there is
                // none the check after it fails.
                index = -1;
                for (int k = 0; k < combo.GetCount() && index < 0; ++k)
                    if (combo.GetItemData(k) == s.Int(1))
                        index = k;
                ASSERT_GE(index, 0) << s.Text(0) << " has no item " << s.Int(1);
            }
            PickItem(d, id, index);
        } else if (s.verb == "settings") {
            // A copy of the case with only the steps after this one: with "settings" at index 2 of
            // six steps, those at 3 to 5 remain. The lambda keeps its own copy, because the editor
            // is shown again only after this call has returned. The context is held by reference
            // and has to outlive that showing.
            Case rest = c;
            rest.steps.assign(c.steps.begin() + static_cast<long>(i) + 1, c.steps.end());
            auto* ui = Gui::ScriptedUi::Current();
            // Both drivers are registered before the click that needs them, since the settings
            // window runs while the click is still being handled.
            ASSERT_NE(ui, nullptr);
            // the showing after the reload; one left over fails the round
            ui->Drive(IDD_CLASSES, [rest, &context](Gui::Dialog& again) {
                // Counted here, when the new showing really happens, and not when the driver is
                // registered.
                ++context.showings;
                // The same driver goes on with the remaining steps, so a further "settings" step
                // is handled in the same way, one level deeper.
                Classes(again, rest, context);
                // Another "settings" step would have ended this showing as well. The one after it
                // then calls finish, so finish runs only on the last dialog, which is still open.
                if (!again.IsEnded())
                    context.finish(again);
            });
            ui->Drive(IDD_CLASSES_SETTINGS, [&context](Gui::Dialog& settings) {
                // The answer has to be waiting before OK is clicked, because the message box
                // appears during that click.
                context.prompts.AnswerMessageBox(IDOK); // the editor must reload: save
                Click(settings, IDOK);
            });
            Click(d, IDC_CLASSES_SETTINGS);
            EXPECT_TRUE(d.IsEnded()) << "the classes editor did not close to show its settings";
            // The remaining steps belong to the next showing; carrying on here would send clicks
            // to a dialog that has ended.
            return;
        } else
            FAIL() << "classes: no step " << s.verb;
    }
}

// An enemy picked in the list, then its fields typed, its checks clicked, its AI record and that
// record's spells and abilities picked.
void Enemies(Gui::Dialog& d, const Case& c, Context&)
{
    // These verbs take their text from the first argument. The two AI rates are among them and go
    // to the AI record on show, so an "ai" step has to come before them.
    static const std::map<std::string, int> typed = {{"exp", IDC_EXP},
                                                     {"gold", IDC_GOLD},
                                                     {"hp", IDC_HP},
                                                     {"morale", IDC_MORALE},
                                                     {"agility", IDC_AGILITY},
                                                     {"defense", IDC_DEF},
                                                     {"hits", IDC_HITS},
                                                     {"hitpct", IDC_HITPCT},
                                                     {"strength", IDC_STR},
                                                     {"critical", IDC_CRITICAL},
                                                     {"magdef", IDC_MAGDEF},
                                                     {"byte15", IDC_UNKNOWN},
                                                     {"magicrate", IDC_AI_MAGICRATE},
                                                     {"abilityrate", IDC_AI_ABILITYRATE}};
    static const int attackElements[] = {IDC_ATKELEM1, IDC_ATKELEM2, IDC_ATKELEM3, IDC_ATKELEM4,
                                         IDC_ATKELEM5, IDC_ATKELEM6, IDC_ATKELEM7, IDC_ATKELEM8};
    // The ids jump from IDC_EFF5 to IDC_EFF18, so a number can't simply be added to the first:
    // "ailment" 5 is IDC_EFF18.
    static const int ailments[] = {IDC_EFF1, IDC_EFF2, IDC_EFF3, IDC_EFF4, IDC_EFF5, IDC_EFF18, IDC_EFF19, IDC_EFF20};
    // A "spell" step holds the slot and then the item to pick: 2 and 7 choose item 7 in
    // IDC_AI_MAGIC3. "ability" works the same way with its four slots.
    static const int spells[] = {IDC_AI_MAGIC1, IDC_AI_MAGIC2, IDC_AI_MAGIC3, IDC_AI_MAGIC4,
                                 IDC_AI_MAGIC5, IDC_AI_MAGIC6, IDC_AI_MAGIC7, IDC_AI_MAGIC8};
    static const int abilities[] = {IDC_AI_ABILITY1, IDC_AI_ABILITY2, IDC_AI_ABILITY3, IDC_AI_ABILITY4};
    // Categories, weaknesses and resistances use runs of consecutive ids, unlike the tables above.
    // A check is clicked and not set, so a step means "turn this one over" and depends on the
    // state the record starts with.
    for (const Step& s : c.steps) {
        if (s.verb == "record")
            ClickRow(d, IDC_ENEMYLIST, s.Int(0));
        else if (typed.count(s.verb))
            TypeInto(d, typed.at(s.verb), s.Text(0));
        else if (s.verb == "ai")
            PickItem(d, IDC_AI, s.Int(0));
        else if (s.verb == "spell")
            PickItem(d, spells[s.Int(0)], s.Int(1));
        else if (s.verb == "ability")
            PickItem(d, abilities[s.Int(0)], s.Int(1));
        else if (s.verb == "atkelem")
            Click(d, attackElements[s.Int(0)]);
        else if (s.verb == "ailment")
            Click(d, ailments[s.Int(0)]);
        else if (s.verb == "category")
            Click(d, IDC_CAT1 + s.Int(0));
        else if (s.verb == "weak")
            Click(d, IDC_WEAK1 + s.Int(0));
        else if (s.verb == "resist")
            Click(d, IDC_RES1 + s.Int(0));
        else
            FAIL() << "enemies: no step " << s.verb;
    }
}

// An entry picked in the list, then its fields: typed, radios and checks clicked, combo items
// picked, a colour cell of the strip clicked.
void Magic(Gui::Dialog& d, const Case& c, Context&)
{
    // Indexed from 0, so "effect" 0 is IDC_EFF1 and "effect" 16 is IDC_EFF17.
    static const int effects[] = {IDC_EFF1,  IDC_EFF2,  IDC_EFF3,  IDC_EFF4,  IDC_EFF5,  IDC_EFF6,
                                  IDC_EFF7,  IDC_EFF8,  IDC_EFF9,  IDC_EFF10, IDC_EFF11, IDC_EFF12,
                                  IDC_EFF13, IDC_EFF14, IDC_EFF15, IDC_EFF16, IDC_EFF17};
    static const std::map<std::string, int> typed = {
        {"accuracy", IDC_UNKNOWN}, {"damage", IDC_DAMAGE}, {"price", IDC_PRICE}, {"byte7", IDC_MAGIC_EDIT_BYTE7}};
    // First ids of runs, to which the step's number is added: "use" 1 clicks IDC_USE1 + 1.
    static const std::map<std::string, int> checks = {
        {"target", IDC_TARGET1}, {"flag", IDC_EFFECT1}, {"element", IDC_ELEM1}, {"use", IDC_USE1}};
    // The step's number is the position in the list, not the item's data.
    static const std::map<std::string, int> combos = {
        {"gfx", IDC_GFX}, {"message", IDC_BATTLEMESSAGE}, {"oob", IDC_OUTBATTLELIST}};
    // Only "entry" chooses a record. The other steps change the one on show, so an "entry" step
    // has to come before the fields meant for it.
    for (const Step& s : c.steps) {
        if (s.verb == "entry")
            ClickRow(d, IDC_MAGICLIST, s.Int(0));
        else if (typed.count(s.verb))
            TypeInto(d, typed.at(s.verb), s.Text(0));
        else if (checks.count(s.verb))
            Click(d, checks.at(s.verb) + s.Int(0));
        else if (combos.count(s.verb))
            PickItem(d, combos.at(s.verb), s.Int(0));
        else if (s.verb == "effect")
            Click(d, effects[s.Int(0)]);
        else if (s.verb == "colour") {
            // The strip belongs to CMagic, so this cast relies on the driver being run on the
            // magic dialog only. The cell is found as in the equipment editors, 16 pixels per
            // colour.
            const Gfx::Rect& strip = static_cast<CMagic&>(d).stripRect;
            MouseClick(d, QPoint(strip.left + 16 * s.Int(0) + 5, strip.top + 5));
        } else
            FAIL() << "magic: no step " << s.verb;
    }
}

// Each element on its routine's first object: a cell clicked, then a choice of its popup list or a
// typed text; a kept element's popup is cancelled. Then one object given another routine.
void Dialogue(Gui::Dialog& d, const Case& c, Context&)
{
    auto& e = static_cast<CSpriteDialogue2&>(d);
    // The window is tested for null first, since a popup that has not been created yet has none to
    // ask.
    auto shown = [](Gui::Dialog& popup) { return popup.Window() && popup.Window()->isVisible(); };
    for (const Step& s : c.steps) {
        if (s.verb == "routine") {
            Select(d, IDC_LIST, s.Int(0));
            // The routine is found by its text. If no item matches, nothing is selected and the
            // comparison after the loop reports it.
            auto combo = e.Get<Gui::ComboBox>(IDC_COMBO_TALKROUTINETYPE);
            for (int i = 0; i < combo.GetCount(); ++i)
                if (combo.GetLBText(i) == s.Text(1))
                    Select(d, IDC_COMBO_TALKROUTINETYPE, i);
            EXPECT_EQ(combo.GetLBText(combo.GetCurSel()), s.Text(1));
            continue;
        }
        // Anything but "routine" must be an "element" step. Its arguments are the object, the row,
        // the way to edit, the expected value and, for "text", the text to type.
        ASSERT_EQ(s.verb, "element");
        // The object is selected only when it isn't current already, so several elements of one
        // object are edited without selecting it anew.
        if (e.Get<Gui::ListBox>(IDC_LIST).GetCurSel() != s.Int(0))
            Select(d, IDC_LIST, s.Int(0));
        const int row = s.Int(1);
        const std::string& how = s.Text(2);
        // The click on the cell is given to the dialog as a list view notification and not as a
        // mouse event. Sub-item 1 is the second column.
        Gui::NotifyInfo info;
        info.id = IDC_LIST_TALKELEMENTS;
        info.code = NM_CLICK;
        info.item = row;
        info.subItem = 1;
        // The handler opens one of the two popups during this call, so the checks on what is shown
        // must come after it.
        d.Notify(info);
        if (how == "choice") {
            ASSERT_TRUE(shown(e.InplaceCombo())) << "row " << row;
            // The value wanted is compared with the item data, and the first match is taken.
            auto choices = e.InplaceCombo().Combo();
            int index = -1;
            for (int i = 0; i < choices.GetCount() && index < 0; ++i)
                if (choices.GetItemData(i) == s.Int(3))
                    index = i;
            ASSERT_GE(index, 0) << "no choice has the value " << s.Int(3);
            // Setting the selection changes only the popup; OnOK is what carries the choice over
            // to the element.
            choices.SetCurSel(index);
            e.InplaceCombo().OnOK();
        } else if (how == "text") {
            ASSERT_TRUE(shown(e.InplaceEdit())) << "row " << row;
            // Argument 4 is the text as typed, while argument 3 is the value the row should hold
            // afterwards.
            e.InplaceEdit().EditBox().SetText(s.Text(4));
            e.InplaceEdit().OnOK();
        } else if (how == "keep") {
            // Which popup opens depends on the element, so both are tried. If neither is shown
            // there is nothing to cancel.
            if (shown(e.InplaceCombo()))
                e.InplaceCombo().OnCancel();
            else if (shown(e.InplaceEdit()))
                e.InplaceEdit().OnCancel();
        }
        // A kept element gives no value to compare, so only the two ways that change something are
        // checked.
        if (how == "choice" || how == "text") {
            EXPECT_EQ(e.Get<Gui::ListView>(IDC_LIST_TALKELEMENTS).GetItemData(row), s.Int(3)) << "row " << row;
        }
    }
}

void StandardMaps(Gui::Dialog& d, const Case& c, Context&)
{
    // "weight" 0 types into IDC_PROBABILITY1; the first argument is the slot and the second the
    // text.
    static const int weights[] = {IDC_PROBABILITY1, IDC_PROBABILITY2, IDC_PROBABILITY3, IDC_PROBABILITY4,
                                  IDC_PROBABILITY5, IDC_PROBABILITY6, IDC_PROBABILITY7, IDC_PROBABILITY8};
    for (const Step& s : c.steps) {
        if (s.verb == "map") {
            ClickRow(d, IDC_MAPLIST, s.Int(0));
            // The row in the list has to equal the map's number, otherwise the weights and the
            // rate that follow would go to another map.
            EXPECT_EQ(static_cast<CMaps&>(d).GetCurrentMap(), s.Int(0));
        } else if (s.verb == "weight")
            TypeInto(d, weights[s.Int(0)], s.Text(1));
        else if (s.verb == "rate")
            TypeInto(d, IDC_MAPS_ENCOUNTERRATE, s.Text(0));
        else
            FAIL() << "stdmaps: no step " << s.verb;
    }
}

void Overworld(Gui::Dialog& d, const Case& c, Context& context)
{
    static const int battles[] = {IDC_BATTLE1, IDC_BATTLE2, IDC_BATTLE3, IDC_BATTLE4,
                                  IDC_BATTLE5, IDC_BATTLE6, IDC_BATTLE7, IDC_BATTLE8};
    static const int formations[] = {IDC_FORMATION1, IDC_FORMATION2, IDC_FORMATION3, IDC_FORMATION4,
                                     IDC_FORMATION5, IDC_FORMATION6, IDC_FORMATION7, IDC_FORMATION8};
    auto& e = static_cast<COverworldMap&>(d);
    // Chooses a tile in the picker, which is 16 tiles wide with 16 pixels to a tile. Tile 37 is
    // column 5 of row 2, so the click falls on its middle at 88, 40 from the corner.
    const auto pick = [&](int tile) {
        const QRect r = e.TilePickerRect();
        MouseClick(d, r.topLeft() + QPoint(tile % 16 * 16 + 8, tile / 16 * 16 + 8));
        // The steps after a pick change the current tile without naming it, so a miss is reported
        // here and not only in the saved bytes.
        EXPECT_EQ(e.m_curTile, tile);
    };
    // a click in a scroll bar's trough near its far end: a page (16 cells) on
    const auto pageOn = [&](int id) {
        const QRect r = e.Get<Gui::ScrollBar>(id).WindowRect();
        // The bar's thickness is taken as the length of its end button; that and 4 pixels more are
        // subtracted so that the click hits the trough and not the arrow. The thumb must not lie
        // there yet.
        MouseClick(d, id == IDC_HSCROLL ? QPoint(r.right() - r.height() - 4, r.center().y())
                                        : QPoint(r.center().x(), r.bottom() - r.width() - 4));
    };
    for (const Step& s : c.steps) {
        if (s.verb == "fight") {
            pick(s.Int(0));
            Click(d, IDC_FIGHT_NORMAL);
        } else if (s.verb == "caravan") {
            pick(s.Int(0));
            Click(d, IDC_CARAVAN);
        } else if (s.verb == "backdrop") {
            pick(s.Int(0));
            PickItem(d, IDC_BACKDROP, s.Int(1));
        } else if (s.verb == "domain") {
            // a domain is 32 cells: two pages on per domain, then a click on the view's first cell
            for (int page = 0; page < 2 * s.Int(0); ++page)
                pageOn(IDC_HSCROLL);
            for (int page = 0; page < 2 * s.Int(1); ++page)
                pageOn(IDC_VSCROLL);
            // Paging is relative but this check is absolute, so the view has to stand at 0, 0 when
            // the step begins. Domain column 3 takes six pages of 16 cells, which makes 96.
            ASSERT_EQ(e.m_scrollX, 32 * s.Int(0));
            ASSERT_EQ(e.m_scrollY, 32 * s.Int(1));
            MouseClick(d, e.MapViewRect().topLeft() + QPoint(8, 8));
            // The third argument is the slot and the fourth the battle. The formation button of
            // the same slot is clicked afterwards.
            PickItem(d, battles[s.Int(2)], s.Int(3));
            Click(d, formations[s.Int(2)]);
        } else if (s.verb == "landrate")
            TypeInto(d, IDC_OW_LAND_ENCOUNTERRATE, s.Text(0));
        else if (s.verb == "coord") {
            // The combo box decides which coordinate the two fields show, so it is set before
            // anything is typed.
            PickItem(d, IDC_MISCCOORDS, s.Int(0));
            // Any second argument other than "x" goes to the Y field.
            TypeInto(d, s.Text(1) == "x" ? IDC_MISCX : IDC_MISCY, s.Text(2));
        } else if (s.verb == "import") {
            // The file name is queued before the click, because the prompt opens while the click
            // is handled. The case gives the name relative to the generator's folder.
            context.prompts.AnswerFile(context.generated + "/" + s.Text(0));
            Click(d, IDC_BUTTON_IMPORT_MAP);
        } else
            FAIL() << "overworld: no step " << s.verb;
    }
}

// Turns one case of the manifest into steps and byte changes. A missing key reads as an empty
// string or array, so an incomplete case gives an emptier result and no error.
Case ReadCase(const QJsonObject& o)
{
    Case c;
    c.editor = Gui::FromQt(o.value(QStringLiteral("editor")).toString());
    c.name = Gui::FromQt(o.value(QStringLiteral("name")).toString());
    for (const QJsonValue& step : o.value(QStringLiteral("steps")).toArray()) {
        const QJsonArray parts = step.toArray();
        Step s;
        s.verb = Gui::FromQt(parts.at(0).toString());
        // Element 0 is the verb, so the arguments start at 1. Numbers are stored as decimal text
        // and Step::Int turns them back: "max", 2, 9 becomes the verb "max" with the arguments "2"
        // and "9".
        for (qsizetype i = 1; i < parts.size(); ++i)
            s.args.push_back(parts.at(i).isString() ? Gui::FromQt(parts.at(i).toString())
                                                    : std::to_string(parts.at(i).toInteger()));
        c.steps.push_back(s);
    }
    // Each change is a triple of offset, byte before and byte after; the offset keeps the wide
    // type that the JSON value returns.
    for (const QJsonValue& b : o.value(QStringLiteral("bytes")).toArray()) {
        const QJsonArray t = b.toArray();
        c.bytes.push_back(
            {t.at(0).toInteger(), static_cast<int>(t.at(1).toInteger()), static_cast<int>(t.at(2).toInteger())});
    }
    return c;
}

} // namespace

const Generated& Generate()
{
    // Declared before the result, so it is created first and destroyed last: the generated files
    // are there for as long as the result that names their folder.
    static TestSupport::ScratchFolder folder{"round-gen"};
    // The lambda runs on the first call only, and later calls share its result. If it throws, the
    // static stays uninitialised and the next call tries again in the same folder.
    static const Generated g = [] {
        Os::ProcessRequest request;
        request.program = TOLVANE_PYTHON;
        request.args = {TOLVANE_FIXTUREGEN, "all", "--out", folder.path()};
        // The tool's output goes to a file so that the exception below can quote it.
        request.stdout_path = folder / "tool.log";
        request.timeout_ms = 120000;
        const Os::ProcessResult result = Os::RunProcess(request);
        // A tool that didn't start, one that ran past the two minutes and one that returned an
        // error are all treated alike.
        if (!result.started || result.timed_out || result.exit_code != 0)
            throw std::runtime_error("the fixture generator failed: " + TestSupport::ReadText(folder / "tool.log"));
        Generated out;
        out.folder = folder.path();
        QFile file(Gui::ToQt(folder / "game.json"));
        if (!file.open(QIODevice::ReadOnly))
            throw std::runtime_error("game.json cannot be read");
        // Text that isn't valid JSON gives an empty object here, which leaves the cases and the
        // pending list empty without an exception.
        const QJsonObject e2e =
            QJsonDocument::fromJson(file.readAll()).object().value(QStringLiteral("e2e")).toObject();
        for (const QJsonValue& c : e2e.value(QStringLiteral("cases")).toArray()) {
            Case one = ReadCase(c.toObject());
            // The map holds one case per editor, so a later case for the same editor would replace
            // the earlier one.
            out.cases[one.editor] = one;
        }
        for (const QJsonValue& p : e2e.value(QStringLiteral("pending")).toArray())
            out.pending.push_back(Gui::FromQt(p.toString()));
        QFile expect(Gui::ToQt(folder / "expect.json"));
        if (!expect.open(QIODevice::ReadOnly))
            throw std::runtime_error("expect.json cannot be read");
        for (const QJsonValue& v :
             QJsonDocument::fromJson(expect.readAll()).object().value(QStringLiteral("includes")).toArray()) {
            const QJsonObject o = v.toObject();
            out.includes.push_back({Gui::FromQt(o.value(QStringLiteral("file")).toString()),
                                    o.value(QStringLiteral("offset")).toInteger(),
                                    o.value(QStringLiteral("size")).toInteger()});
        }
        return out;
    }();
    return g;
}

const std::vector<Row>& Rows()
{
    // The three rows that share the Equipment driver are told apart by the editor's name in the
    // case, so the names here have to agree with those in the manifest.
    static const std::vector<Row> rows = {
        {"armor", IDD_ARMOR, "", Equipment},
        {"attacks", IDD_ATTACK, "", Equipment},
        {"battles", IDD_BATTLE, "", Battles},
        {"classes", IDD_CLASSES, "", Classes},
        {"enemies", IDD_ENEMY, "", Enemies},
        {"shops", IDD_SHOP, "", Shops},
        {"magic", IDD_MAGIC, "", Magic},
        {"weapons", IDD_WEAPON, "", Equipment},
        {"text", IDD_TEXT, "", Text},
        {"startitems", IDD_STARTINGITEMS, "", StartingItems},
        {"dialogue", IDD_SPRITE_DIALOGUE2, "", Dialogue},
        {"stdmaps", IDD_MAPS, "", StandardMaps},
        {"overworld", IDD_OVERWORLDMAP, "", Overworld},
        {"partysetup", IDD_PARTYSETUP, "", PartySetup},
    };
    return rows;
}

// The reference points into the static table and stays valid until the program ends.
const Row& RowOf(const std::string& name)
{
    for (const Row& row : Rows())
        if (row.name == name)
            return row;
    // An unknown name throws, so a caller never gets a row that doesn't belong to the name it
    // asked for.
    throw std::logic_error("no editor row " + name);
}

} // namespace EditorRound
