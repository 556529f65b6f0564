/*
 * Starts a dialog that paints a title over an optional background. Start-up needs both a project
 * and its application settings; the settings decide whether the background is shown, and painting
 * then goes through PaintBackgroundDialog with PaintTitle as its callback.
 */
#include "ui/EditorWithBackground.h"

#include "ui/InkBounds.h"
#include "project/VarnholdProject.h"
#include "ui/AppSettings.h"

#include "platform/ui/prompts.h"
#include "platform/ui/style_names.h"
#include "res/shared_resids.h"

CEditorWithBackground::CEditorWithBackground(int templateId, QWidget* parent, const Gui::ResourceInstance* resources)
    : CSaveableDialog(templateId, parent, resources)
{}

bool CEditorWithBackground::OnInitDialog()
{
    Gui::Dialog::OnInitDialog();
    ApplyAppFont();
    // The button type is a number within the masked bits, not a flag of its own, so it is compared
    // whole. A control absent from the template gives false, and its button is not attached.
    const auto ownerDrawn = [this](int id) {
        const Gui::ControlTemplate* c = ControlTemplateOf(id);
        return c && (c->style & Gui::BS_TYPEMASK) == Gui::BS_OWNERDRAW;
    };
    if (ownerDrawn(IDHELPBOOK))
        m_helpButton.Attach(*this, IDHELPBOOK);
    if (ownerDrawn(IDCANCEL2))
        m_closeButton.Attach(*this, IDCANCEL2);
    if (!m_proj) {
        EndDialog(IDABORT);
        // Both outcomes return true, so this flag is what tells an aborted start from a normal
        // one.
        m_initAborted = true;
        Gui::Prompts::MessageBox(std::string(RuntimeClassName()) + " cannot launch without access to the project.",
                                 MB_OK, {}, Parent());
        return true;
    }
    const AppSettings* settings = AppSettings::Of(m_proj->ApplicationSettings);
    if (!settings) {
        m_initAborted = true;
        Gui::Prompts::MessageBox(std::string(RuntimeClassName()) + " cannot launch without access to app settings.",
                                 MB_OK, {}, Parent());
        EndDialog(IDABORT);
        return true;
    }
    SetBackgroundEnabled(settings->ShowBackgroundArt);
    return true;
}

void CEditorWithBackground::PaintTitle(Gui::Canvas& canvas)
{
    m_title.Paint(canvas);
}

void CEditorWithBackground::OnPaint(Gui::Canvas& canvas)
{
    PaintBackgroundDialog(*this, *this, canvas, [this](Gui::Canvas& c) { PaintTitle(c); });
}

std::vector<Gui::LayoutCheck::DrawnArea> CEditorWithBackground::DrawnAreas() const
{
    // Runs the same title painting as PaintTitle, so the reported area follows what is drawn.
    return Ui::DrawnAreaOf("title", ClientRect().size(), [this](Gui::Canvas& c) { m_title.Paint(c); });
}
