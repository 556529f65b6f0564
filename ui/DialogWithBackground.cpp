/*
 * Starts a dialog with its settings and paints its background and title. OnPaint hands PaintTitle
 * to the background code as a callback, so a derived class can replace the title by overriding it.
 */
#include "ui/DialogWithBackground.h"

#include "ui/InkBounds.h"
#include "ui/AppSettings.h"

CDialogWithBackground::CDialogWithBackground(int templateId, QWidget* parent, const Gui::ResourceInstance* resources)
    : CFFBaseDlg(templateId, parent, 0, resources)
{}

bool CDialogWithBackground::OnInitDialog()
{
    Gui::Dialog::OnInitDialog();
    ApplyAppFont();
    if (!m_pSettings)
        return AbortInit(std::string(RuntimeClassName()) + " cannot launch without access to app settings.");
    SetBackgroundEnabled(m_pSettings->ShowBackgroundArt);
    return true;
}

void CDialogWithBackground::PaintTitle(Gui::Canvas& canvas)
{
    m_title.Paint(canvas);
}

void CDialogWithBackground::OnPaint(Gui::Canvas& canvas)
{
    PaintBackgroundDialog(*this, *this, canvas, [this](Gui::Canvas& c) { PaintTitle(c); });
}

std::vector<Gui::LayoutCheck::DrawnArea> CDialogWithBackground::DrawnAreas() const
{
    // Measures m_title directly and not through PaintTitle, so anything an override of PaintTitle
    // draws is not part of the reported area.
    return Ui::DrawnAreaOf("title", ClientRect().size(), [this](Gui::Canvas& c) { m_title.Paint(c); });
}
