#pragma once
// The editor rows of the Editors dialog: one row per editor choice (the row's item data is the
// choice's index), every row drawn from the selected source of its choice. What a row shows (its
// texts, colour, shadow, bold source) is its model, read without pixels; drawing paints the model.
#include "platform/ui/list_view.h"
#include "shell/Editors2.h"

#include <QFont>

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

class CVarnholdProject;

namespace Gui {
class Canvas;
class Dialog;
struct RowDrawInfo;
} // namespace Gui

class CEditorDigestListCtrl {
public:
    static constexpr int kColumns = 6;
    static constexpr int kSourceColumn = 4;

    struct RowModel {
        std::size_t choice = 0;
        std::array<std::string, kColumns> texts; // Editor, Status, Displayname, Level, Source, Source Path
        std::string label;                       // where the source lies (Editors2::GetSourceLabel)
        std::uint32_t colour = 0;                // COLORREF of the row's texts
        bool shadow = false;                     // texts drawn over a shadow one pixel right and down
        bool boldSource = false;                 // the choice has more than one source
    };

    // Binds the template's list: the thin border, owner-drawn rows, the selection mark that
    // follows the changed row.
    void Attach(Gui::Dialog& dialog, int id, const CVarnholdProject* project,
                const std::vector<Editors2::sEditorChoice>* choices);
    Gui::ListView List() const;

    // The control's font: rows re-measured, the normal font a copy of it, the bold font the same at weight 700.
    void SetFont(const QFont& font);
    const QFont& NormalFont() const { return m_normal; }
    const QFont& BoldFont() const { return m_bold; }
    int RowHeight() const;

    RowModel Row(int item) const;
    // The row's item texts of columns 1 to 5 from its choice (the drawing reads the choice; the
    // texts size the columns).
    void Refresh(int item);
    // Paints a whole row: background, the texts of every column, the highlight of the selection mark.
    void DrawRow(Gui::Canvas& canvas, const Gui::RowDrawInfo& row) const;

    static std::uint32_t ColourOf(const std::string& label);

private:
    Gui::Dialog* m_dialog = nullptr;
    int m_id = 0;
    const CVarnholdProject* m_project = nullptr;
    const std::vector<Editors2::sEditorChoice>* m_choices = nullptr;
    QFont m_normal;
    QFont m_bold;
    bool m_hasFont = false;
};
