#pragma once

#include "platform/ui/dialog_template.h"
#include "platform/ui/resource_table.h"

#include <QFont>
#include <QRect>

#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace Gui {

// The checks every dialog template of our scripts must pass, in the dialog's own pixels as the
// layer builds it (a drop-down combo box by its shown height):
// - every control lies inside the client area;
// - no two controls overlap, unless one is a group box wholly around the other, or the script
//   marks the pair with a comment line "// overlap: IDC_A IDC_B" just above the dialog's header
//   (a mark on a pair that does not overlap fails);
// - the caption of every static, button, check box, radio button and group box fits its control
//   in each font given, less the room the style takes (a check box's box, a button's margins),
//   wrapped where the control wraps.
// Each problem is one line that names the dialog, the controls (by id name, or a static without
// one by its caption) and the pixels: "IDD_EXAMPLE: IDOK overlaps IDCANCEL by 4 x 14 px".
class Dialog;

namespace LayoutCheck {

struct OverlapMark {
    std::string first;
    std::string second;
};

// The overlap marks of a script, by the name of the dialog whose header they stand above.
std::map<std::string, std::vector<OverlapMark>> OverlapMarks(std::string_view script);

std::vector<std::string> Check(const DialogTemplate& dialog, const std::vector<OverlapMark>& marks,
                               const std::vector<QFont>& captionFonts);

// What a dialog paints on its own face where no control may lie (its title), in client pixels.
struct DrawnArea {
    std::string name;
    QRect rect;
};

// The same checks on a dialog as it is shown now: the controls on show where they are, each
// caption as it reads now in the font it is drawn in (the application's, a title's), and the
// areas the dialog paints itself, which no control may cover.
std::vector<std::string> CheckShown(const Dialog& dialog, const std::vector<OverlapMark>& marks,
                                    const std::vector<DrawnArea>& drawn);

// The overlap marks of the dialog of that name in whichever script of the resources holds it.
std::vector<OverlapMark> OverlapMarksOf(const ResourceInstance& resources, const std::string& dialogName);

// Every dialog of every script of the resources, its captions in its template's font and in the
// fonts given (the application's dialog font, which the dialogs set without laying out again).
std::vector<std::string> CheckAll(const ResourceInstance& resources, const std::vector<QFont>& moreFonts);

} // namespace LayoutCheck

} // namespace Gui
