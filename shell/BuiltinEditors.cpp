#include "shell/BuiltinEditors.h"

#include "shell/editor_launchers.h"

#include "core/error_lines.h"
#include "platform/ui/prompts.h"
#include "ui/BattleEditorSettingsDlg.h"
#include "ui/ClassesEditorSettingsDlg.h"
#include "ui/EnemyEditorSettingsDlg.h"
#include "ui/MagicEditorSettingsDlg.h"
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

} // namespace

bool NotBuilt(BuiltinEditorContext& context)
{
    const std::string text = "The " + context.displayname + " editor is not part of this build yet.";
    TV_WARNING("CVarnholdDlg::EditBuiltinEditor", text);
    Gui::Prompts::MessageBox(text, MB_OK);
    return true;
}

bool SettingsNotBuilt(BuiltinEditorContext& context)
{
    const std::string text = "The settings of the " + context.displayname + " editor are not part of this build yet.";
    TV_WARNING("CVarnholdDlg::ShowBuiltinEditorSettings", text);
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
        {"armor", NotBuilt, {}},
        {"attacks", NotBuilt, {}},
        {"battles", NotBuilt, Settings<CBattleEditorSettingsDlg>},
        {"classes", GuardedNotBuilt, Settings<CClassesEditorSettingsDlg>},
        {"enemies", GuardedNotBuilt, Settings<CEnemyEditorSettingsDlg>},
        {"shops", NotBuilt, {}},
        {"magic", GuardedNotBuilt, Settings<CMagicEditorSettingsDlg>},
        {"weapons", NotBuilt, {}},
        {"text", NotBuilt, Settings<CTextEditorSettingsDlg>},
        {"startitems", NotBuilt, {}},
        {"dialogue", GuardedNotBuilt, SettingsNotBuilt},
        {"stdmaps", NotBuilt, {}},
        {"overworld", NotBuilt, {}},
        {"partysetup", NotBuilt, {}},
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
