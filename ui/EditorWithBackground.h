#pragma once

#include "ui/BackgroundMixin.h"
#include "ui/CloseButton.h"
#include "ui/HelpbookButton.h"
#include "ui/GradientTitle.h"
#include "ui/SaveableDialog.h"

class CVarnholdProject;

// The base of every game-data editor. The launcher sets the project, then calls DoModal; the
// editor refuses to start without a project, or with a project that has no application settings.
// A derived editor calls this OnInitDialog first and returns at once when InitAborted() is set.
class CEditorWithBackground : public CSaveableDialog, public CBackgroundMixin {
public:
    CEditorWithBackground(int templateId, QWidget* parent = nullptr, const Gui::ResourceInstance* resources = nullptr);

    const char* RuntimeClassName() const override { return "CEditorWithBackground"; }
    bool OnInitDialog() override;
    virtual void PaintTitle(Gui::Canvas& canvas);

    CVarnholdProject* m_proj = nullptr; // borrowed from the launcher
    GradientTitle m_title;

    std::vector<Gui::LayoutCheck::DrawnArea> DrawnAreas() const override;

protected:
    void OnPaint(Gui::Canvas& canvas) override;

private:
    // The title bar's own help and close buttons, where the template draws them owner-drawn.
    CHelpbookButton m_helpButton;
    CCloseButton m_closeButton;
};
