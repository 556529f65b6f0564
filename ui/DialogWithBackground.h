#pragma once

#include "ui/BackgroundMixin.h"
#include "ui/FFBaseDlg.h"
#include "ui/GradientTitle.h"

class AppSettings;

// The base of the shell's dialogs: the application settings (set by the owner before DoModal;
// the dialog refuses to start without them), the background and the title banner.
class CDialogWithBackground : public CFFBaseDlg, public CBackgroundMixin {
public:
    CDialogWithBackground(int templateId, QWidget* parent = nullptr, const Gui::ResourceInstance* resources = nullptr);

    const char* RuntimeClassName() const override { return "CDialogWithBackground"; }
    bool OnInitDialog() override;
    virtual void PaintTitle(Gui::Canvas& canvas);

    AppSettings* m_pSettings = nullptr;
    GradientTitle m_title;

    std::vector<Gui::LayoutCheck::DrawnArea> DrawnAreas() const override;

protected:
    void OnPaint(Gui::Canvas& canvas) override;
};
