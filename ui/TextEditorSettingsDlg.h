#pragma once

#include "ui/EditorSettingsDialog.h"
#include "ui/StrikeCheck.h"

// The text editor's option: in-game text or labels in the dialogue entries list.
class CTextEditorSettingsDlg : public EditorSettingsDialog {
public:
    explicit CTextEditorSettingsDlg(QWidget* parent = nullptr);
    const char* RuntimeClassName() const override { return "CTextEditorSettingsDlg"; }
    bool OnInitDialog() override;
    void OnOK() override;

private:
    CStrikeCheck m_inGame;
};
