#include "shell/BuiltinEditors.h"

#include "shell/MapWindows.h"
#include "shell/editor_launchers.h"

#include "core/error_lines.h"
#include "editors/characters/Battle.h"
#include "editors/characters/Classes.h"
#include "editors/characters/Enemy.h"
#include "editors/maps/Maps.h"
#include "editors/maps/OverworldMap.h"
#include "editors/text_items/Armor.h"
#include "editors/text_items/Attack.h"
#include "editors/text_items/PartySetup.h"
#include "editors/text_items/Shop.h"
#include "editors/text_items/SpriteDialogue2.h"
#include "editors/text_items/StartingItems.h"
#include "editors/text_items/Text.h"
#include "editors/characters/Magic.h"
#include "editors/text_items/Weapon.h"
#include "platform/ui/prompts.h"
#include "project/VarnholdProject.h"
#include "ui/BattleEditorSettingsDlg.h"
#include "ui/ClassesEditorSettingsDlg.h"
#include "ui/EnemyEditorSettingsDlg.h"
#include "ui/MagicEditorSettingsDlg.h"
#include "ui/SpriteDialogueSettingsDlg.h"
#include "ui/TextEditorSettingsDlg.h"

#include <memory>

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

// The classes editor saves and closes itself to show new settings: it is shown again while it asks.
// The copy source lives in the editor object, so it outlasts a reload.
bool EditClasses(BuiltinEditorContext& context)
{
    return EditorLaunch::Guarded([&] {
        CClasses editor(context.parent);
        editor.m_proj = &context.project;
        EditorLaunch::ShowWhileReloading({[&] { return editor.DoModal(); }, [&] { return editor.m_reload; }});
        return true;
    });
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

// The map editors hand the user over to each other, starting with the one the row names.
// Their windows are the application's; without an application object (a test's own) the loop
// brings its own.
bool EditMapEditors(BuiltinEditorContext& context, bool overworldFirst)
{
    std::unique_ptr<MapWindows> own;
    MapWindows* windows = MapWindows::Current();
    if (!windows) {
        own = std::make_unique<MapWindows>();
        windows = own.get();
    }
    COverworldMap overworld(context.parent);
    overworld.m_proj = &context.project;
    overworld.m_coordsWindow = &windows->overworldCoords;
    overworld.m_miniMap = &windows->miniMap;
    CMaps standard(context.parent);
    standard.m_proj = &context.project;
    standard.m_loader = &context.entries;
    standard.m_coordsWindow = &windows->standardMapsCoords;
    const EditorLaunch::MapEditor ow{[&](bool on) { overworld.m_switch = on; },
                                     {[&] { return overworld.DoModal(); }, [&] { return overworld.m_switch; }}};
    const EditorLaunch::MapEditor maps{[&](bool on) { standard.m_switch = on; },
                                       {[&] { return standard.DoModal(); }, [&] { return standard.m_switch; }}};
    EditorLaunch::EditMaps(
        ow, maps, [&] { context.project.SaveSettings(); }, overworldFirst);
    return true;
}

bool EditOverworld(BuiltinEditorContext& context)
{
    return EditMapEditors(context, true);
}

bool EditStandardMaps(BuiltinEditorContext& context)
{
    return EditMapEditors(context, false);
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

// The battle editor runs plainly: its own start and saves report their failures.
bool EditBattles(BuiltinEditorContext& context)
{
    CBattle editor(context.parent);
    editor.m_proj = &context.project;
    editor.DoModal();
    return true;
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

// The classes, enemies, magic and dialogue editors run under EditorLaunch::Guarded, the text editor through
// EditorLaunch::ShowAndSaveOnOk, the classes editor through EditorLaunch::ShowWhileReloading and
// both map editors through EditorLaunch::EditMaps.
const std::vector<Row>& Table()
{
    static const std::vector<Row> table = {
        {"armor", EditWithProject<CArmor>, {}},
        {"attacks", EditWithProject<CAttack>, {}},
        {"battles", EditBattles, Settings<CBattleEditorSettingsDlg>},
        {"classes", EditClasses, Settings<CClassesEditorSettingsDlg>},
        {"enemies", EditWithProject<CEnemy>, Settings<CEnemyEditorSettingsDlg>},
        {"shops", EditShops, {}},
        {"magic", EditWithProject<CMagic>, Settings<CMagicEditorSettingsDlg>},
        {"weapons", EditWithProject<CWeapon>, {}},
        {"text", EditText, Settings<CTextEditorSettingsDlg>},
        {"startitems", EditWithProject<CStartingItems>, {}},
        {"dialogue", EditDialogue, Settings<CSpriteDialogueSettingsDlg>},
        {"stdmaps", EditStandardMaps, {}},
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
