#include "shell/BuiltinEditors.h"

#include "shell/editor_launchers.h"

#include "core/error_lines.h"
#include "editors/maps/OverworldMap.h"
#include "editors/text_items/Armor.h"
#include "editors/text_items/Attack.h"
#include "editors/text_items/PartySetup.h"
#include "editors/text_items/Shop.h"
#include "editors/text_items/SpriteDialogue2.h"
#include "editors/text_items/StartingItems.h"
#include "editors/text_items/Text.h"
#include "editors/text_items/Weapon.h"
#include "platform/ui/prompts.h"
#include "project/VarnholdProject.h"
#include "ui/BattleEditorSettingsDlg.h"
#include "ui/ClassesEditorSettingsDlg.h"
#include "ui/EnemyEditorSettingsDlg.h"
#include "ui/MagicEditorSettingsDlg.h"
#include "ui/SpriteDialogueSettingsDlg.h"
#include "ui/TextEditorSettingsDlg.h"

namespace BuiltinEditors {

namespace {

// A settings dialog of ui/, given the project and run modally, under the launchers' guard.
template <class Dlg>
bool Settings(BuiltinEditorContext& context)
{
    return EditorLaunch::Guarded([&] {
        Dlg dlg(context.parent);
        dlg.m_proj = &context.project;
        dlg.DoModal();
        return true;
    });
}

bool GuardedNotBuilt(BuiltinEditorContext& context)
{
    return EditorLaunch::Guarded([&] { return NotBuilt(context); });
}

// The text editor changes the project's view settings (TextViewInDTE): they are saved after OK.
bool EditText(BuiltinEditorContext& context)
{
    EditorLaunch::ShowAndSaveOnOk(
        [&] {
            CText editor(context.parent);
            editor.m_proj = &context.project;
            editor.m_loader = &context.entries;
            return editor.DoModal();
        },
        context.project);
    return true;
}

// The sprite dialogue editor saves its own data (ROM or source, and the dialogue ini) and leaves
// the project's settings alone.
bool EditDialogue(BuiltinEditorContext& context)
{
    return EditorLaunch::Guarded([&] {
        CSpriteDialogue2 editor(&context.project, context.parent);
        editor.m_loader = &context.entries;
        editor.DoModal();
        return true;
    });
}

// The map editors hand the user over to each other; the standard maps editor is not part of this
// build yet, and its turn (reached only when the overworld editor sets its switch flag) says so.
bool EditOverworld(BuiltinEditorContext& context)
{
    COverworldMap overworld(context.parent);
    overworld.m_proj = &context.project;
    bool mapsSwitch = false;
    const EditorLaunch::MapEditor ow{[&](bool on) { overworld.m_switch = on; },
                                     {[&] { return overworld.DoModal(); }, [&] { return overworld.m_switch; }}};
    const EditorLaunch::MapEditor maps{
        [&](bool on) { mapsSwitch = on; },
        {[&] {
             BuiltinEditorContext stdmaps{context.project, context.entries, context.parent, "Standard Maps"};
             NotBuilt(stdmaps);
             return IDCANCEL;
         },
         [&] { return mapsSwitch; }}};
    EditorLaunch::EditMaps(
        ow, maps, [&] { context.project.SaveSettings(); }, true);
    return true;
}

// The shop editor shows the treasure list through the main dialog's entries loader.
bool EditShops(BuiltinEditorContext& context)
{
    return EditorLaunch::Guarded([&] {
        CShop editor(context.parent);
        editor.m_proj = &context.project;
        editor.m_loader = &context.entries;
        editor.DoModal();
        return true;
    });
}

// An editor that needs only the project.
template <class Editor>
bool EditWithProject(BuiltinEditorContext& context)
{
    return EditorLaunch::Guarded([&] {
        Editor editor(context.parent);
        editor.m_proj = &context.project;
        editor.DoModal();
        return true;
    });
}

} // namespace

bool NotBuilt(BuiltinEditorContext& context)
{
    const std::string text = "The " + context.displayname + " editor is not part of this build yet.";
    TV_WARNING("CVarnholdDlg::EditBuiltinEditor", text);
    Gui::Prompts::MessageBox(text, MB_OK);
    return true;
}

// The editors' dialogs come in one by one; until then their rows answer NotBuilt. The classes,
// enemies, magic and dialogue editors run under EditorLaunch::Guarded, the text editor through
// EditorLaunch::ShowAndSaveOnOk, the classes editor through EditorLaunch::ShowWhileReloading and
// both map editors through EditorLaunch::EditMaps.
const std::vector<Row>& Table()
{
    static const std::vector<Row> table = {
        {"armor", EditWithProject<CArmor>, {}},
        {"attacks", EditWithProject<CAttack>, {}},
        {"battles", NotBuilt, Settings<CBattleEditorSettingsDlg>},
        {"classes", GuardedNotBuilt, Settings<CClassesEditorSettingsDlg>},
        {"enemies", GuardedNotBuilt, Settings<CEnemyEditorSettingsDlg>},
        {"shops", EditShops, {}},
        {"magic", GuardedNotBuilt, Settings<CMagicEditorSettingsDlg>},
        {"weapons", EditWithProject<CWeapon>, {}},
        {"text", EditText, Settings<CTextEditorSettingsDlg>},
        {"startitems", EditWithProject<CStartingItems>, {}},
        {"dialogue", EditDialogue, Settings<CSpriteDialogueSettingsDlg>},
        {"stdmaps", NotBuilt, {}},
        {"overworld", EditOverworld, {}},
        {"partysetup", EditWithProject<CPartySetup>, {}},
    };
    return table;
}

const Row* Find(const std::string& name)
{
    for (const Row& row : Table())
        if (row.name == name)
            return &row;
    return nullptr;
}

} // namespace BuiltinEditors
