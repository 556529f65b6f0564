/*
 * Checks that the project-level dialogue helpers read and write the file at the project's
 * DialoguePath, by index and by key name alike.
 */
#include "project/dialogue_project_elements.h"

#include "project/VarnholdProject.h"
#include "project_fixture.h"

#include <gtest/gtest.h>

namespace {

TEST(ProjectDialogueElements, GoThroughTheProjectsDialogueFile)
{
    Fixture::TempFolder folder;
    CVarnholdProject project;
    project.DialoguePath = folder.file("Game.dialogue");
    Fixture::WriteText(project.DialoguePath, "[Talk_Guard]\nelem3=text|0x03|1|Text shown\n");
    // The stored 0x03 is read as the number 3, and index 3 and key elem3 must reach the same
    // entry.
    const dialogue_element expected{"text", 3, 1, "Text shown"};
    EXPECT_EQ(dialogue_helpers::ReadProjectElementAt(project, "Talk_Guard", 3), expected);
    EXPECT_EQ(dialogue_helpers::ReadProjectElement(project, "Talk_Guard", "elem3"), expected);
    dialogue_helpers::WriteProjectElement(project, "Talk_Guard", "elem0", {"hcitem", 1, -1, "Item"});
    EXPECT_EQ(dialogue_helpers::ReadProjectElementAt(project, "Talk_Guard", 0),
              (dialogue_element{"hcitem", 1, -1, "Item"}));
    // The second field is written as two-digit hex, while -1 stays decimal.
    EXPECT_NE(Fixture::ReadText(project.DialoguePath).find("elem0=hcitem|0x01|-1|Item"), std::string::npos);
}

} // namespace
