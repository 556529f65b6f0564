// The standard maps editor built from its template over the generated demo projects, driven with
// real clicks: every map browsed and saved unchanged leaves every file of the project as it was.
#include "standard_maps_fixture.h"
#include "platform/ui/list_box.h"
#include "platform/ui/static.h"
#include "res/resource_editors.h"
#include "res/shared_resids.h"
#include "shell/BuiltinEditors.h"

#include <gtest/gtest.h>

using Gui::UserInput::Click;

namespace {

using OverworldTest::Files;

using StandardMapsTest::StandardMapsEditor;

TEST_F(StandardMapsEditor, EveryMapBrowsedAndSavedUnchangedLeavesEveryFileAsItWas)
{
    for (const bool assembly : {false, true}) {
        SCOPED_TRACE(assembly ? "assembly project" : "ROM project");
        Open(assembly);
        // Taken after the project is opened, so only what the editor itself writes can make a
        // difference.
        const auto before = Files(folder);
        // Kept outside the callback, because the editor object is gone once RunMaps returns.
        int maps = 0;
        const int result = RunMaps([&](CMaps& e, Gui::Dialog& d) {
            UiTest::Shoot(d, assembly ? "IDD_MAPS_asm" : "IDD_MAPS_rom");
            EXPECT_EQ(e.GetCurrentMap(), 0);
            maps = e.m_values.mapCount;
            const std::string kab = e.Get<Gui::Static>(IDC_KAB).GetText();
            // Map 0 is already shown at the start, so the clicks begin at 1; the return to 0
            // afterwards must bring the first free-space text back.
            for (int m = 1; m < maps; ++m) {
                ClickMap(d, m);
                ASSERT_EQ(e.GetCurrentMap(), m);
            }
            ClickMap(d, 0);
            EXPECT_EQ(e.Get<Gui::Static>(IDC_KAB).GetText(), kab);
            // Save is clicked on its own before OK, so the write path runs even though no cell has
            // changed.
            Click(d, IDC_SAVE);
            Click(d, IDOK);
        });
        EXPECT_EQ(result, IDOK);
        // With a single map the browsing loop would not run at all and the test would prove
        // little.
        EXPECT_GT(maps, 1);
        EXPECT_EQ(Files(folder), before);
    }
}

TEST_F(StandardMapsEditor, TheStandardMapsRowRunsTheEditor)
{
    Open();
    const BuiltinEditors::Row* row = BuiltinEditors::Find("stdmaps");
    ASSERT_NE(row, nullptr);
    bool shown = false;
    // The callback has to be in place before the row's edit call opens the dialog. The flag it
    // sets shows that this dialog really appeared.
    ui.ui.Drive(IDD_MAPS, [&](Gui::Dialog& d) {
        shown = true;
        Click(d, IDOK);
    });
    CEntriesLoader loader(project.get());
    BuiltinEditorContext context{*project, loader, nullptr, "Standard Maps"};
    EXPECT_TRUE(row->edit(context));
    EXPECT_TRUE(shown);
    EXPECT_TRUE(Prompts().MessageTexts().empty());
    EXPECT_EQ(WorkRom(), original);
}

} // namespace
