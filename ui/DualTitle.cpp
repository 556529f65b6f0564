/*
 * Measures or draws a gradient title with a subtitle under it, using the application's fonts where
 * it has them.
 */
#include "ui/DualTitle.h"

#include "ui/FFBaseApp.h"
#include "ui/GradientTitle.h"

#include "platform/ui/canvas.h"
#include "platform/ui/win_codes.h"

DualTitle::DualTitle()
{
    Init(nullptr);
}

void DualTitle::Init(QWidget* ownerWindow)
{
    owner = ownerWindow;
    if (CFFBaseApp* app = CFFBaseApp::Current()) {
        if (app->Fonts().Title())
            titleFont = app->Fonts().Title();
        if (app->Fonts().Second())
            subtitleFont = app->Fonts().Second();
    }
}

void DualTitle::Paint(Gui::Canvas& canvas, int top, bool measureOnly, QRect& out) const
{
    if (title.empty())
        return;
    canvas.Save();
    if (titleFont)
        canvas.SelectFont(titleFont->ToQFont());
    canvas.SetBkMode(TRANSPARENT);
    QRect r = PaintRampText(canvas, title, startColour, endColour, QRect(16, top, 1, 1), measureOnly);
    // Offsets the title's rectangle by 2 to the right and a fifth of its height up: a height of 40
    // gives 8.
    r.translate(2, -(r.height() * 20 / 100));
    canvas.SetTextColor(startColour);
    // The drop is measured before the subtitle font is selected, so it follows the title font's
    // line height.
    QRect s = r.translated(0, canvas.GetTextExtent(subtitle).height());
    if (subtitleFont)
        canvas.SelectFont(subtitleFont->ToQFont());
    canvas.DrawText(subtitle, s, DT_CALCRECT);
    if (!measureOnly)
        canvas.DrawText(subtitle, s, 0);
    out = r.united(s);
    canvas.Restore();
}
