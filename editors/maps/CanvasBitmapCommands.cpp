/*
 * Gets a bitmap path from the user and passes the canvas to the whole-file export or import. The
 * text that comes back decides the rest: empty means success, anything else goes into an error box
 * over the dialog. A cancelled prompt ends either command before the canvas or a file is touched.
 */
#include "editors/maps/CanvasBitmapCommands.h"

#include "editors/maps/CanvasBitmap.h"
#include "platform/ui/dialog.h"
#include "platform/ui/prompts.h"
#include "platform/ui/win_codes.h"
#include "ui/file_prompts.h"

namespace {

Gui::PathAnswer AskForBitmap(Gui::Dialog& dialog, bool save)
{
    Gui::FileRequest request;
    request.save = save;
    request.filter = kCanvasBitmapFilter;
    request.defaultExtension = "bmp";
    // Saving asks before it replaces a file. OFN_NOCHANGEDIR keeps browsing from moving the
    // process's current directory, on which relative paths depend.
    request.flags = save ? OFN_OVERWRITEPROMPT | OFN_NOCHANGEDIR | OFN_DONTADDTORECENT
                         : OFN_HIDEREADONLY | OFN_NOCHANGEDIR | OFN_DONTADDTORECENT;
    return Gui::Prompts::File(request, dialog.Window());
}

} // namespace

void ExportCanvasBitmap(Gui::Dialog& dialog, const sTileCanvas& canvas, const CVarnholdProject& project,
                        std::span<const std::uint8_t> palette)
{
    const Gui::PathAnswer answer = AskForBitmap(dialog, true);
    if (answer.result != IDOK)
        return;
    const std::string message = ExportCanvasBitmapFile(canvas, project, palette, answer.path);
    if (!message.empty())
        Gui::Prompts::MessageBox(message, MB_OK | MB_ICONERROR, {}, dialog.Window());
}

bool ImportCanvasBitmap(Gui::Dialog& dialog, sTileCanvas& canvas, const CVarnholdProject& project,
                        std::span<const std::uint8_t> palette)
{
    const Gui::PathAnswer answer = AskForBitmap(dialog, false);
    // A cancel returns false like a refused file does: the canvas is unchanged, so there is
    // nothing to repaint.
    if (answer.result != IDOK)
        return false;
    const std::string message = ImportCanvasBitmapFile(canvas, project, palette, answer.path);
    if (!message.empty()) {
        Gui::Prompts::MessageBox(message, MB_OK | MB_ICONERROR, {}, dialog.Window());
        return false;
    }
    return true;
}
