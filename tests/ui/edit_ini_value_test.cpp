/*
 * Checks how a new value is entered, both through the CDlgEditIniValue dialog run by a scripted
 * driver and by calling the functions in ValueValidators directly. RunEntry registers the driver
 * and queues the message box answers before DoModal, because the whole script plays out inside
 * that call. Afterwards it copies the dialog's public fields and the box texts into an Outcome,
 * which the tests compare with tables of default texts and key names. The last test drives the
 * dialog itself, since it needs the group left open for typing.
 */
#include "ui/DlgEditIniValue.h"
#include "ui/ValueValidators.h"

#include "controls_test_support.h"
#include "frame_test_support.h"
#include "core/type_support.h"
#include "platform/ui/combo_box.h"
#include "platform/ui/user_input.h"
#include "res/resource_subeditors.h"
#include "res/shared_resids.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Gui::UserInput::Click;
using Gui::UserInput::Select;
using Gui::UserInput::Type;

// What one run left behind, copied out because the dialog and the script are locals of RunEntry.
// After a refused key, result is IDCANCEL, key is empty and boxes holds the message.
struct Outcome {
    int result = 0;
    std::string key, value, type, group;
    std::vector<std::string> boxes;
};

// Runs the dialog: the driver types the key, picks the type and presses OK (then Cancel, so a
// refused OK still ends the run).
Outcome RunEntry(const std::string& key, int typeIndex, bool upper, int expectedBoxes = 0,
                 int lockFlags = CDlgEditIniValue::LockGroup, const std::string& group = "Stats")
{
    FrameTest::Scripted scripted;
    CDlgEditIniValue dialog;
    dialog.labelText = "Fill in details for the new value";
    dialog.group = group;
    dialog.lockFlags = lockFlags;
    dialog.upperHex = upper;
    // The driver is only registered here and runs inside DoModal below, while everything it
    // captures by reference is still alive.
    scripted.ui.Drive(IDD_EDITINIVALUE, [&](Gui::Dialog& d) {
        EXPECT_EQ(d.Get<Gui::ComboBox>(IDC_COMBO1).GetText(), "int16") << "the first type";
        EXPECT_FALSE(d.Get<Gui::Control>(IDC_INI_EDIT_VALUE).IsVisible());
        EXPECT_FALSE(d.Get<Gui::Control>(IDC_STATIC3).IsEnabled());
        // The group box must be open exactly when bit 2 of lockFlags is clear, so a lockFlags of 0
        // would expect it enabled.
        EXPECT_EQ(d.Get<Gui::Control>(IDC_INI_EDIT_GROUP).IsEnabled(), (lockFlags & 2) == 0);
        Type(d, IDC_INI_EDIT_LABEL, key);
        // Index 0 makes no selection, so such a run enters the value with the type the dialog
        // opens on, int16.
        if (typeIndex > 0)
            Select(d, IDC_COMBO1, typeIndex);
        Click(d, IDOK);
        if (!d.IsEnded())
            Click(d, IDCANCEL);
    });
    // One answer is queued for each expected box before the dialog starts, as a box opened inside
    // DoModal needs its answer ready.
    for (int i = 0; i < expectedBoxes; ++i)
        scripted.Prompts().AnswerMessageBox(IDOK);
    Outcome out;
    out.result = dialog.DoModal();
    out.key = dialog.keyName;
    out.value = dialog.valueText;
    out.type = dialog.typeName;
    out.group = dialog.group;
    out.boxes = scripted.Prompts().MessageTexts();
    return out;
}

} // namespace

TEST(ValueEntry, EveryTypeStartsWithItsDefaultText)
{
    struct Row {
        const char* type;
        const char* upper;
        const char* lower;
    };
    // The rows follow the order of Types::all_type_names, because the loop pairs them by index and
    // passes the same index to the combo box. Only rgb has texts that differ between the two
    // cases: its digits change while the 0x prefix stays lower.
    const Row rows[] = {
        {"int16", "0", "0"},
        {"int24", "0", "0"},
        {"int32", "0", "0"},
        {"int8", "0", "0"},
        {"uint16", "0", "0"},
        {"uint24", "0", "0"},
        {"uint32", "0", "0"},
        {"uint8", "0", "0"},
        {"hex16", "0x0000", "0x0000"},
        {"hex24", "0x000000", "0x000000"},
        {"hex32", "0x00000000", "0x00000000"},
        {"hex8", "0x00", "0x00"},
        {"bword", "0x000000", "0x000000"},
        {"byte", "0x00", "0x00"},
        {"dword", "0x00000000", "0x00000000"},
        {"word", "0x0000", "0x0000"},
        {"addr", "$0000", "$0000"},
        {"opcode", "$00", "$00"},
        {"rgb", "0xFF00FF", "0xff00ff"},
        {"str", "", ""},
        {"bool", "false", "false"},
        {"str[]", "str[]{ }", "str[]{ }"},
        {"bool[]", "bool[]{ }", "bool[]{ }"},
        {"byte[]", "byte[]{ }", "byte[]{ }"},
    };
    const std::vector<std::string> names = Types::all_type_names();
    // This check is fatal because a longer name list would make the loop read past the end of
    // rows.
    ASSERT_EQ(names.size(), std::size(rows));
    for (std::size_t i = 0; i < names.size(); ++i) {
        ASSERT_EQ(names[i], rows[i].type) << "the combo's order";
        for (bool upper : {true, false}) {
            SCOPED_TRACE(std::string(rows[i].type) + (upper ? " upper" : " lower"));
            // Through the dialog for a few types, through the map for all.
            if (i % 6 == 0 || names[i] == "rgb") {
                // Indices 0, 6, 12 and 18 come here: int16, uint32, bword and rgb. Naming rgb in
                // the condition as well keeps it covered if a new type moves it off a multiple of
                // 6.
                const Outcome out = RunEntry("NEW_VALUE", static_cast<int>(i), upper);
                EXPECT_EQ(out.result, IDOK);
                EXPECT_EQ(out.type, rows[i].type);
                EXPECT_EQ(out.value, upper ? rows[i].upper : rows[i].lower);
                EXPECT_EQ(out.key, "NEW_VALUE");
                EXPECT_EQ(out.group, "Stats") << "a locked group comes back unchanged";
                EXPECT_TRUE(out.boxes.empty());
            }
            // Empty input asks the validator for the type's default text. On failure result.value
            // carries the message instead of a text, which is why it is streamed.
            const auto result = ValueValidators().at(names[i])(names[i], upper, "");
            EXPECT_TRUE(result.success) << result.value;
            EXPECT_EQ(result.value, upper ? rows[i].upper : rows[i].lower);
        }
    }
}

TEST(ValueEntry, ValidatorsNormaliseOrRefuseWithTheirMessage)
{
    struct Row {
        const char* name;
        const char* type;
        const char* text;
        bool ok;
        const char* expected; // the text, or a part of the message
    };
    // A lone bool accepts TRUE and returns true, yet the same word inside a bool[] is refused.
    // Array messages count elements from zero: in byte[]{ 0x01 0x100 } the second element, 256, is
    // one above the largest byte and is reported as index 1.
    const Row rows[] = {
        {"bool in capitals", "bool", "TRUE", true, "true"},
        {"bool yes", "bool", "yes", false, "Can't convert value 'yes' to boolean."},
        {"int8 out of range", "int8", "200", false, "Value can't be above the [-128, 127] range."},
        {"hex8 in range", "hex8", "0x7f", true, "0x7F"},
        {"byte 0x80", "byte", "0x80", true, "0x80"},
        {"addr", "addr", "$c0de", true, "$C0DE"},
        {"byte array", "byte[]", "byte[]{ 0x01 0xFF }", true, "byte[]{ 0x01 0xFF }"},
        {"byte array with 256", "byte[]", "byte[]{ 0x01 0x100 }", false, "Can't convert index 1 '0x100'"},
        {"bool array with TRUE", "bool[]", "bool[]{ true TRUE }", false, "Can't convert index 1 'TRUE'"},
        {"array of another tag", "str[]", "byte[]{ 1 }", false, "malformed"},
        {"array without its brace", "str[]", "str[]{ a", false, "closing brace"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const auto result = ValueValidators().at(row.type)(row.type, true, row.text);
        EXPECT_EQ(result.success, row.ok) << result.value;
        if (row.ok)
            EXPECT_EQ(result.value, row.expected);
        else
            EXPECT_NE(result.value.find(row.expected), std::string::npos) << result.value;
    }
}

TEST(ValueEntry, KeyNamesThatCannotBeSectionNamesAreRefused)
{
    struct Row {
        const char* name;
        std::string key;
        std::string box; // empty: accepted
        // The key as the dialog hands it back, with the blanks around it trimmed. Refused rows do
        // not use it.
        std::string kept;
    };
    const Row rows[] = {
        {"empty", "", "You must enter a name for the key.", ""},
        {"blanks only", "   ", "You must enter a name for the key.", ""},
        {"a closing bracket", "A]B", "The key name 'A]B' can't be used: a section name may not hold ']'.", ""},
        {"blanks around", "  NAME  ", "", "NAME"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // A refused key opens one box, so one answer is queued; the driver's Cancel then ends the
        // run.
        const Outcome out = RunEntry(row.key, 0, true, row.box.empty() ? 0 : 1);
        if (row.box.empty()) {
            EXPECT_EQ(out.result, IDOK);
            EXPECT_EQ(out.key, row.kept);
            EXPECT_TRUE(out.boxes.empty());
        } else {
            EXPECT_EQ(out.result, IDCANCEL) << "the dialog stayed open";
            EXPECT_EQ(out.boxes, std::vector<std::string>{row.box});
            // RunEntry never fills keyName beforehand, so an empty key shows that the refused OK
            // wrote nothing back.
            EXPECT_EQ(out.key, "") << "the caller's values stay";
        }
    }
}

TEST(ValueEntry, AnOpenGroupIsHandedBackAsTypedAndTheDialogIsShot)
{
    FrameTest::Scripted scripted;
    CDlgEditIniValue dialog;
    dialog.labelText = "Fill in details for the new value";
    // lockFlags keeps the value the dialog was constructed with, and the group is typed instead of
    // preset. Index 1 selects int24, whose default text is 0.
    scripted.ui.Drive(IDD_EDITINIVALUE, [&](Gui::Dialog& d) {
        Type(d, IDC_INI_EDIT_LABEL, "LEVEL_CAP");
        Type(d, IDC_INI_EDIT_GROUP, "Stats");
        Select(d, IDC_COMBO1, 1);
        EXPECT_EQ(d.Get<Gui::Control>(IDC_INI_LABEL).GetText(), "Fill in details for the new value");
        d.Window()->show();
        ControlsTest::Shoot(d, "IDD_EDITINIVALUE");
        Click(d, IDOK);
    });
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(dialog.group, "Stats");
    EXPECT_EQ(dialog.typeName, "int24");
    EXPECT_EQ(dialog.valueText, "0");
}
