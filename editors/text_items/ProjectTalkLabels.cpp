/*
 * Answers label and entry requests by passing each one, with the open project, to a loader and
 * returning its result unchanged. Weapon, gold item and item entries come from the borrowed
 * entries loader, the rest from the label functions. Nothing is cached here, so each request goes
 * to a loader again. The closing flag of a load is part of the request: it is true except for the
 * item loads, and the fanfare and resolve calls have none.
 */
#include "editors/text_items/ProjectTalkLabels.h"

#include "labels/EntriesLoader.h"
#include "labels/editor_label_functions.h"

using Entry = ITalkLabelSource::Entry;
using Entries = ITalkLabelSource::Entries;

Entry ProjectTalkLabels::DialogueLabel(int index)
{
    return LoadDialogueTextOrLabel(project_, index, true);
}
Entries ProjectTalkLabels::DialogueLabels()
{
    return LoadDialogueTextOrLabels(project_, true);
}
Entry ProjectTalkLabels::SpriteLabel(int index)
{
    return Editorlabels::LoadSpriteLabel(project_, index, true);
}
Entries ProjectTalkLabels::SpriteLabels()
{
    return Editorlabels::LoadSpriteLabels(project_, true);
}
Entry ProjectTalkLabels::BattleLabelWithF2(int value)
{
    return Editorlabels::LoadBattleLabelWithF2(project_, value, true);
}
Entries ProjectTalkLabels::BattleLabelsWithF2()
{
    return Editorlabels::LoadBattleLabelsWithF2(project_, true);
}
Entry ProjectTalkLabels::NNTeleportLabel(int index)
{
    return Editorlabels::LoadNNTeleportLabel(project_, index, true);
}
Entries ProjectTalkLabels::NNTeleportLabels()
{
    return Editorlabels::LoadNNTeleportLabels(project_, true);
}
Entry ProjectTalkLabels::NOTeleportLabel(int index)
{
    return Editorlabels::LoadNOTeleportLabel(project_, index, true);
}
Entries ProjectTalkLabels::NOTeleportLabels()
{
    return Editorlabels::LoadNOTeleportLabels(project_, true);
}
Entry ProjectTalkLabels::WeaponEntry(int index)
{
    return entries_.LoadWeaponEntry(project_, index, true);
}
Entries ProjectTalkLabels::WeaponEntries()
{
    return entries_.LoadWeaponEntries(project_, true);
}
Entry ProjectTalkLabels::GoldItemEntry(int index)
{
    return entries_.LoadGoldItemEntry(project_, index, true);
}
Entries ProjectTalkLabels::GoldItemEntries()
{
    return entries_.LoadGoldItemEntries(project_, true);
}
Entry ProjectTalkLabels::MapObjectLabel(int address)
{
    return Editorlabels::LoadMapObjectLabel(project_, address, true);
}
Entries ProjectTalkLabels::MapObjectLabels()
{
    return Editorlabels::LoadMapObjectLabels(project_, true);
}
Entries ProjectTalkLabels::CanoeLabels()
{
    return Editorlabels::LoadCanoeLabels(project_, true);
}
Entry ProjectTalkLabels::FanfareLabel(int flag)
{
    return Editorlabels::LoadFanfareLabel(project_, flag);
}
// ItemEntry and ItemEntries both pass false where the weapon and gold item loads pass true. Keep
// the two alike, so that the single lookup and the full list ask for the same form.
Entry ProjectTalkLabels::ItemEntry(int number)
{
    return entries_.LoadItemEntry(project_, number, false);
}
Entries ProjectTalkLabels::ItemEntries()
{
    return entries_.LoadItemEntries(project_, false);
}
std::string ProjectTalkLabels::ResolveValueLabel(const std::string& text, int address)
{
    return Editorlabels::ResolveValueLabel(project_, text, address);
}
// Works on the caller's list: entries is passed on by reference and nothing is returned, so the
// result is whatever the called function leaves in it.
void ProjectTalkLabels::ResolveItemLabels(Entries& entries, const std::string& format, int offset)
{
    Editorlabels::ResolveItemLabels(project_, entries, format, offset);
}
