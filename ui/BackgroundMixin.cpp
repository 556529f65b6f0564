/*
 * Fills a dialog's client area and chooses how the controls over it are coloured.
 * SetBackgroundEnabled points m_active at one of two picture-and-brush pairs; PaintBackground and
 * TransparentBrush follow that choice, and OnCtlColor builds on the latter. PaintBackgroundDialog
 * fixes the layering, so the title lies over the background and under the foreground.
 */
#include "ui/BackgroundMixin.h"

#include "core/string_functions.h"
#include "platform/ui/canvas.h"
#include "platform/ui/dialog.h"

#include <QDialog>

void CBackgroundMixin::SetBackgroundEnabled(bool on)
{
    m_enabled = on;
    m_active = on ? &m_on : &m_off;
    // The mixin has no window of its own; the cast across to Gui::Dialog finds the one to repaint
    // and gives null for an object that is no dialog.
    if (auto* dialog = dynamic_cast<Gui::Dialog*>(this))
        if (QDialog* w = dialog->Window())
            w->update();
}

void CBackgroundMixin::PaintBackground(Gui::Canvas& canvas, const QRect& client)
{
    if (!m_enabled)
        return;
    canvas.FillRect(client, kWindowColour);
    if (m_active->picture)
        canvas.DrawImage(m_pictureX, m_pictureY, *m_active->picture);
}

void CBackgroundMixin::PaintForeground(Gui::Canvas& canvas, const QRect& client)
{
    (void)canvas;
    (void)client;
}

std::optional<std::uint32_t> CBackgroundMixin::TransparentBrush() const
{
    if (m_enabled && m_active->brush)
        return m_active->brush;
    return std::nullopt;
}

CBackgroundMixin::CtlColour CBackgroundMixin::OnCtlColor(std::string_view className, bool exTransparent) const
{
    CtlColour answer;
    const std::string name = Strings::ToUpper(std::string(className));
    if (name.empty() || name == "COMBOLBOX" || name == "LISTBOX" || (name == "EDIT" && !exTransparent))
        return answer;
    answer.transparentMode = true;
    // Without a brush the answer keeps the white one, although the mode is already transparent.
    if (std::optional<std::uint32_t> brush = TransparentBrush()) {
        answer.whiteBrush = false;
        answer.brush = brush;
    }
    return answer;
}

void PaintBackgroundDialog(Gui::Dialog& dialog, CBackgroundMixin& mixin, Gui::Canvas& canvas,
                           const std::function<void(Gui::Canvas&)>& paintTitle)
{
    const QRect client = dialog.ClientRect();
    mixin.PaintBackground(canvas, client);
    paintTitle(canvas);
    mixin.PaintForeground(canvas, client);
}
