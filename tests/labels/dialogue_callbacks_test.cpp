// The dialogue list of the sprite-dialogue editor follows its settings at every call: decoded
// texts cut to ShortTextLength, or the dialogue labels.
#include "labels/default_labels.h"
#include "labels/editor_label_functions.h"
#include "labels/ingame_text_functions.h"

#include "generated_rom.h"
#include "label_project.h"
#include "project/project_file_keys.h"
#include "ui/SpriteDialogueSettings.h"

#include <gtest/gtest.h>

using namespace LabelTest;

namespace {

// A ROM project over the generator's image, values and text tables, with the default labels.
struct GeneratedProject : LabelProject {
    GeneratedProject() : LabelProject("", "", "")
    {
        GeneratedRom::Generate(dir.path());
        GeneratedRom::Load(dir.path(), project);
        EXPECT_TRUE(WriteStringCounts(project.ProjectPath));
        EXPECT_TRUE(DefaultLabels::WriteDefaultLabels(project.StringsPath));
    }

    void Set(bool showActualText, int shortTextLength)
    {
        SpriteDialogueSettings s(&project);
        s.ShowActualText = showActualText;
        s.ShortTextLength = shortTextLength;
        ASSERT_TRUE(s.Write());
    }
};

TEST(DialogueCallbacks, FollowTheSettingsAtEveryCall)
{
    GeneratedProject gp;
    CVarnholdProject& p = gp.project;

    // No settings yet: texts, 50 characters.
    const auto texts = LoadDialogueTextOrLabels(p, true);
    ASSERT_EQ(texts, Ingametext::LoadTruncatedDialogueEntries(p, 50, true));
    EXPECT_EQ(LoadDialogueTextOrLabel(p, 7, false), Ingametext::LoadTruncatedDialogueEntry(p, 7, 50, false));

    gp.Set(true, 10);
    const auto shorter = LoadDialogueTextOrLabels(p, false);
    EXPECT_EQ(shorter, Ingametext::LoadTruncatedDialogueEntries(p, 10, false));
    EXPECT_NE(shorter, Ingametext::LoadTruncatedDialogueEntries(p, 50, false));
    EXPECT_EQ(LoadDialogueTextOrLabel(p, 7, true), Ingametext::LoadTruncatedDialogueEntry(p, 7, 10, true));

    gp.Set(false, 10);
    EXPECT_EQ(LoadDialogueTextOrLabels(p, true), Editorlabels::LoadDialogueLabels(p, true));
    EXPECT_EQ(LoadDialogueTextOrLabels(p, false)[255], (datanode<int>{"Text: FF", 255}));
    EXPECT_EQ(LoadDialogueTextOrLabel(p, 7, true), (datanode<int>{"07: Text: 07", 7}));
}

} // namespace
