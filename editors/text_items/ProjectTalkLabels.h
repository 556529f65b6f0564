/*
 * Binds the label source interface to one project and one entries loader, both given at
 * construction. It keeps no labels or other state of its own, so its calls may come in any order.
 */
#pragma once
// The editor's label source over the open project's strings and values files and the entries
// loader the main dialog lends.
#include "editors/text_items/TalkLabelSource.h"

// Forward declarations are enough because the class holds only references to these two.
class CEntriesLoader;
class CVarnholdProject;

class ProjectTalkLabels : public ITalkLabelSource {
public:
    ProjectTalkLabels(CVarnholdProject& project, CEntriesLoader& entries) : project_(project), entries_(entries) {}

    Entry DialogueLabel(int index) override;
    Entries DialogueLabels() override;
    Entry SpriteLabel(int index) override;
    Entries SpriteLabels() override;
    Entry BattleLabelWithF2(int value) override;
    Entries BattleLabelsWithF2() override;
    Entry NNTeleportLabel(int index) override;
    Entries NNTeleportLabels() override;
    Entry NOTeleportLabel(int index) override;
    Entries NOTeleportLabels() override;
    Entry WeaponEntry(int index) override;
    Entries WeaponEntries() override;
    Entry GoldItemEntry(int index) override;
    Entries GoldItemEntries() override;
    Entry MapObjectLabel(int address) override;
    Entries MapObjectLabels() override;
    Entries CanoeLabels() override;
    Entry FanfareLabel(int flag) override;
    Entry ItemEntry(int number) override;
    Entries ItemEntries() override;
    std::string ResolveValueLabel(const std::string& text, int address) override;
    void ResolveItemLabels(Entries& entries, const std::string& format, int offset) override;

private:
    // Borrowed, not owned: both objects must outlive this one, and a reference member cannot be
    // rebound to another project.
    CVarnholdProject& project_;
    CEntriesLoader& entries_;
};
