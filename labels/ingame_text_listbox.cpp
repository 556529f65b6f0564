/*
 * Decodes one pointer table and hands the texts out twice, as a joined string and, when a box is
 * given, as list items.
 */
#include "labels/ingame_text_listbox.h"

#include "labels/ingame_text_functions.h"
#include "platform/ui/list_box.h"
#include "project/VarnholdProject.h"

#include <QWidget>

namespace Ingametext {

std::string FillTextListBox(const CVarnholdProject& project, int offset, int ptrAdd, int count, bool useDTE,
                            Gui::ListBox* listBox)
{
    QWidget* widget = listBox ? listBox->Widget() : nullptr;
    if (widget)
        widget->setUpdatesEnabled(false);
    const Entries texts = LoadTextEntries(project, offset, ptrAdd, 0, count,
                                          useDTE ? project.DteTable : project.StdTable, false, FullText);
    std::string joined;
    for (std::size_t k = 0; k < texts.size(); ++k) {
        if (k > 0)
            joined += "\\b";
        joined += texts[k].name;
        if (listBox) {
            const int at = listBox->InsertString(-1, texts[k].name);
            // The data goes to the position InsertString reports, which differs from k when the
            // box already held items; k counts the texts of this call.
            listBox->SetItemData(at, static_cast<Gui::ItemData>(k));
        }
    }
    if (widget) {
        widget->setUpdatesEnabled(true);
        widget->update();
    }
    return joined;
}

} // namespace Ingametext
