#include "platform/ui/prompts.h"

#include "platform/ui/qt_prompts.h"
#include "platform/ui/scripted_ui.h"
#include "ui_test_support.h"

#include <gtest/gtest.h>

using namespace Gui;

TEST(PromptsTest, AnswersComeFromTheQueueInOrderAndEveryPromptIsRecorded)
{
    UiTest::Failures failures;
    ScriptedUi ui(failures.Collector());
    ui.Prompts().AnswerMessageBox(IDYES);
    ui.Prompts().AnswerFile("/tmp/a.nes");
    ui.Prompts().CancelFolder();
    ui.Prompts().AnswerColour(0x0000FF);

    EXPECT_EQ(Prompts::MessageBox("Really remove current slot?", MB_YESNO | MB_ICONQUESTION), IDYES);
    FileRequest f;
    f.title = "Open";
    f.filter = "NES ROM|*.nes||";
    const PathAnswer file = Prompts::File(f);
    EXPECT_EQ(file.result, IDOK);
    EXPECT_EQ(file.path, "/tmp/a.nes");
    EXPECT_EQ(Prompts::Folder({"Pick", "/tmp", false}).result, IDCANCEL);
    const ColourAnswer c = Prompts::Colour({0x123456});
    EXPECT_EQ(c.result, IDOK);
    EXPECT_EQ(c.colour, 0x0000FFu);

    const auto& log = ui.Prompts().Log();
    ASSERT_EQ(log.size(), 4u);
    EXPECT_EQ(log[0].text, "Really remove current slot?");
    EXPECT_EQ(log[0].caption, "Tolvane");
    EXPECT_EQ(log[0].flags, MB_YESNO | MB_ICONQUESTION);
    EXPECT_EQ(log[1].filter, "NES ROM|*.nes||");
    EXPECT_EQ(log[2].initial, "/tmp");
    EXPECT_EQ(log[3].colour, 0x123456u);
    EXPECT_TRUE(failures.messages.empty());
}

TEST(PromptsTest, AnUnansweredPromptFailsAndGetsTheCancelAnswer)
{
    struct Case {
        unsigned flags;
        int answer;
    };
    const Case cases[] = {{MB_OK, IDOK},
                          {MB_OKCANCEL, IDCANCEL},
                          {MB_YESNO, IDNO},
                          {MB_YESNOCANCEL, IDCANCEL},
                          {MB_OKCANCEL | MB_ICONERROR, IDCANCEL}};
    for (const Case& c : cases) {
        UiTest::Failures failures;
        ScriptedUi ui(failures.Collector());
        EXPECT_EQ(Prompts::MessageBox("Question", c.flags), c.answer) << c.flags;
        EXPECT_EQ(failures.messages, std::vector<std::string>{"unanswered message box: \"Question\""});
    }
    UiTest::Failures failures;
    ScriptedUi ui(failures.Collector());
    EXPECT_EQ(Prompts::File({}).result, IDCANCEL);
    EXPECT_EQ(failures.messages.size(), 1u);
}

TEST(PromptsTest, AnAnswerForAnotherKindOfPromptFails)
{
    UiTest::Failures failures;
    {
        ScriptedUi ui(failures.Collector());
        ui.Prompts().AnswerFile("/x");
        EXPECT_EQ(Prompts::MessageBox("Done", MB_OKCANCEL), IDCANCEL);
        ui.Prompts().AnswerMessageBox(IDOK); // never asked for
    }
    ASSERT_EQ(failures.messages.size(), 2u);
    EXPECT_EQ(failures.messages[0], "a message box (\"Done\") got the answer queued for a file prompt");
    EXPECT_EQ(failures.messages[1], "1 prompt answer(s) left unused");
}

TEST(PromptsTest, TheScriptedModeEndsWithItsScope)
{
    UiTest::Failures outer;
    ScriptedUi a(outer.Collector());
    {
        UiTest::Failures inner;
        ScriptedUi b(inner.Collector());
        EXPECT_EQ(ScriptedUi::Current(), &b);
        b.Prompts().AnswerMessageBox(IDNO);
        EXPECT_EQ(Prompts::MessageBox("x", MB_YESNO), IDNO);
    }
    EXPECT_EQ(ScriptedUi::Current(), &a);
    a.Prompts().AnswerMessageBox(IDYES);
    EXPECT_EQ(Prompts::MessageBox("y", MB_YESNO), IDYES);
    EXPECT_TRUE(outer.messages.empty());
}

TEST(PromptsTest, FiltersBecomeQtNameFilters)
{
    struct Case {
        const char* filter;
        const char* qt;
    };
    const Case cases[] = {
        {"NES ROM (*.nes)|*.nes||", "NES ROM (*.nes) (*.nes)"},
        {"Text|*.txt;*.log|All files|*.*||", "Text (*.txt *.log);;All files (*)"},
        {"Libraries|tidewell*.so|", "Libraries (tidewell*.so)"},
        {"", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(QtPrompts::NameFilters(c.filter).toStdString(), c.qt) << c.filter;
}
