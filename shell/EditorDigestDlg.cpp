/*
 * Lets the user order the editors and pick a source for each. OnInitDialog groups what discovery
 * finds into m_choices and adds one row per choice, whose item data is the index into m_choices.
 * Moving a row therefore swaps item data and never reorders m_choices, while picking a source
 * changes only the selected index of its choice. OnOK walks the rows from top to bottom and builds
 * m_editors from the selected sources whose flag is set. m_proj and m_editors have to be set
 * before the dialog is initialised.
 */
#include "shell/EditorDigestDlg.h"

#include "core/path_functions.h"
#include "platform/ui/canvas.h"
#include "platform/ui/prompts.h"
#include "platform/ui/qt_text.h"
#include "platform/ui/win_codes.h"
#include "project/VarnholdProject.h"
#include "res/resource.h"
#include "res/shared_resids.h"
#include "ui/FFBaseApp.h"
#include "ui/ui_helpers.h"

#include <QFontMetrics>
#include <QWidget>

#include <algorithm>
#include <cstdio>

namespace {

constexpr int kSource = CEditorDigestListCtrl::kSourceColumn;

struct Column {
    const char* heading;
    int width; // -1: the control's own width
};
// The order must match the texts that CEditorDigestListCtrl::Row builds, and there must be an
// entry for each of that class's kColumns, because OnInitDialog indexes this table by column
// number.
constexpr Column kColumns[] = {{"Editor", 112}, {"Status", 112}, {"Displayname", 144},
                               {"Level", 96},   {"Source", -1},  {"Source Path", -1}};
constexpr int kDefaultWidth = 100;

// Builds one line of the source drop-down. A source labelled "Custom" in map.dll with the display
// name Map ends in "as 'Map' (Custom - map.dll) "; a built-in one has no file to name and ends in
// "as 'Map' (built-in) ".
std::string SourceItemText(const Editors2::sEditorInfo& s, const std::string& projectPath)
{
    const std::string label = Editors2::GetSourceLabel(s.modulepath, projectPath);
    const std::string status = Editors2::GetStatusText(s.flag);
    if (label == "Built-in")
        return " " + status + " as '" + s.displayname + "' (built-in) ";
    return " " + status + " as '" + s.displayname + "' (" + label + " - " + Paths::GetFileName(s.modulepath) + ") ";
}

} // namespace

CEditorDigestDlg::CEditorDigestDlg(QWidget* parent)
    : CEditorWithBackground(IDD_EDITORDIGEST2, parent), m_up(IDPNG_ARROWUP, "PNG"), m_down(IDPNG_ARROWDOWN, "PNG")
{
    On(IDC_LIST1, NM_CLICK, [this] { OnListClick(); });
    On(IDC_ED_BTN_UP, BN_CLICKED, [this] { OnMoveUp(); });
    On(IDC_ED_BTN_DOWN, BN_CLICKED, [this] { OnMoveDown(); });
    On(IDC_BUTTON1, BN_CLICKED, [this] { OnSelectOnlyBuiltins(); });
}

void CEditorDigestDlg::ApplyAppFont()
{
    // The base class goes first, so that the third application font, where there is one, replaces
    // what it set on the list and the two texts.
    CEditorWithBackground::ApplyAppFont();
    CFFBaseApp* app = CFFBaseApp::Current();
    if (app && app->Fonts().Third()) {
        const QFont third = app->Fonts().Third()->ToQFont();
        for (int id : {IDC_LIST1, IDC_STATIC1, IDC_STATIC2})
            if (QWidget* w = Item(id))
                w->setFont(third);
    }
    if (Window()) {
        // This bold font comes from the window, not from the list, and serves to measure the
        // source drop-down in OnListClick. The list control derives its own bold font in SetFont.
        m_boldFont = Window()->font();
        m_boldFont.setWeight(QFont::Bold);
    }
}

bool CEditorDigestDlg::OnInitDialog()
{
    CEditorWithBackground::OnInitDialog();
    if (InitAborted())
        return true;
    AttachControls();
    QWidget* listWidget = Item(IDC_LIST1);
    m_combo.CreateOver(listWidget);
    // The list control keeps the address of m_choices, which is still to be filled here. That
    // works because the vector is later assigned in place and rows are added only after that.
    m_list.Attach(*this, IDC_LIST1, m_proj, &m_choices);
    m_list.SetFont(listWidget->font());
    Gui::ListView list = m_list.List();
    list.SetExtendedStyle(LVS_EX_FULLROWSELECT);
    for (int c = 0; c < CEditorDigestListCtrl::kColumns; ++c)
        list.InsertColumn(c, kColumns[c].heading, kColumns[c].width < 0 ? kDefaultWidth : kColumns[c].width);

    const auto infos = Editors2::GetAllEditorInfos(m_proj->ProjectPath);
    m_choices = Editors2::GroupEditorInfos(infos);
    // Has to come before the rows are placed, because the matching below reads the name of each
    // choice's selected source.
    Editors2::SelectChoices(m_editors, m_choices);

    // The current editors first, in their order; then the others in discovery order.
    std::vector<bool> placed(m_choices.size(), false);
    {
        const Ui::RedrawGuard quiet(listWidget);
        // Each current editor takes the first unplaced choice of its name. With A, B and C
        // discovered and C, A current, the rows become C, A, B with item data 2, 0, 1. A name
        // listed twice finds its choice already placed and adds no second row, and a current
        // editor without a matching choice gets none.
        for (const Editors2::sEditorInfo& current : m_editors) {
            for (std::size_t i = 0; i < m_choices.size(); ++i) {
                const auto& c = m_choices[i];
                if (!placed[i] && c.sources[c.selected].name == current.name) {
                    AppendRow(i);
                    placed[i] = true;
                    break;
                }
            }
        }
        for (std::size_t i = 0; i < m_choices.size(); ++i)
            if (!placed[i])
                AppendRow(i);
        if (list.GetItemCount() > 0) {
            // The selection mark is the row that the Up and Down buttons move, so it starts on the
            // row shown as selected.
            list.SetSelectionMark(0);
            list.SetItemState(0, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
            SizeColumns({2, 4, 5});
        }
    }
    m_title.text = "Editors";
    m_title.startColour = 0x000000;
    m_title.endColour = 0xFF00FF;
    m_title.Init(Window());
    Ui::CenterOnParent(Window());
    return true;
}

void CEditorDigestDlg::AttachControls()
{
    m_explain.Attach(*this, IDC_STATIC2);
    m_reorder.Attach(*this, IDC_STATIC1);
    const std::pair<CClearButton*, int> buttons[] = {
        {&m_up, IDC_ED_BTN_UP}, {&m_down, IDC_ED_BTN_DOWN}, {&m_builtins, IDC_BUTTON1}, {&m_ok, IDOK},
        {&m_cancel, IDCANCEL},  {&m_help, IDHELPBOOK},      {&m_close, IDCANCEL2}};
    for (const auto& [button, id] : buttons)
        button->Attach(*this, id);
}

void CEditorDigestDlg::AppendRow(std::size_t choice)
{
    Gui::ListView list = m_list.List();
    const int row = list.InsertItem(list.GetItemCount(), m_choices[choice].name);
    // The item data must be set before the refresh, which finds the row's choice through it.
    list.SetItemData(row, static_cast<Gui::ItemData>(choice));
    RefreshRow(row);
}

void CEditorDigestDlg::RefreshRow(int row)
{
    m_list.Refresh(row);
}

void CEditorDigestDlg::SizeColumns(std::initializer_list<int> columns)
{
    Gui::ListView list = m_list.List();
    // Measures with the bold font because the Source column is drawn bold for an editor with
    // several sources.
    const QFont bold = m_list.BoldFont();
    for (int c : columns)
        Ui::AutoSizeColumn(list, c, &bold);
}

void CEditorDigestDlg::OnPaint(Gui::Canvas& canvas)
{
    m_title.Paint(canvas);
}

void CEditorDigestDlg::OnListClick()
{
    const Gui::NotifyInfo& info = CurrentNotify();
    SetNotifyResult(0);
    if (info.item == -1 || info.subItem != kSource)
        return;
    Gui::ListView list = m_list.List();
    const auto choice = static_cast<std::size_t>(list.GetItemData(info.item));
    // With a single source there is nothing to choose, so no drop-down opens.
    if (choice >= m_choices.size() || m_choices[choice].sources.size() < 2)
        return;
    // Copied because the commit callback runs later, when the current notification may be another
    // one.
    const int row = info.item;
    Ui::BeginInplaceCombo(list, row, kSource, m_combo,
                          [this, row, choice](int index, Gui::ItemData) { return CommitSource(row, choice, index); });
    Gui::ComboBox box = m_combo.Combo();
    const QFontMetrics bold(m_boldFont);
    // The extent of "Iy" in the bold font, its width plus one taken as dialog units, as the list
    // always measured its items.
    box.SetItemHeight(Units().ToPixels(0, 0, 0, bold.horizontalAdvance(QStringLiteral("Iy")) + 1).height());
    int widest = 0;
    for (const Editors2::sEditorInfo& s : m_choices[choice].sources) {
        const std::string text = SourceItemText(s, m_proj->ProjectPath);
        // Appending keeps the entries in the order of sources, so the index that the drop-down
        // hands to CommitSource is also the source index.
        box.InsertString(-1, text);
        widest = std::max(widest, bold.horizontalAdvance(Gui::ToQt(text)));
    }
    // Measured in the bold font and taken as dialog units, as the drop-down always was.
    m_combo.SetDroppedWidth(std::max(16, Units().ToPixels(0, 0, widest, 0).width()));
    box.SetCurSel(static_cast<int>(m_choices[choice].selected));
}

bool CEditorDigestDlg::CommitSource(int row, std::size_t choice, int index)
{
    if (choice >= m_choices.size() || index < 0 || static_cast<std::size_t>(index) >= m_choices[choice].sources.size())
        return false; // no source chosen: the row keeps the one it had
    m_choices[choice].selected = static_cast<std::size_t>(index);
    Gui::ListView list = m_list.List();
    {
        const Ui::RedrawGuard quiet(list.Widget());
        RefreshRow(row);
        // Another source can bring a longer label, display name or path, so these three columns
        // are fitted again.
        SizeColumns({kSource, 2, 5});
    }
    return true;
}

// Exchanges the choices behind two rows and moves the selection mark to b, the target row. With
// item data 0, 1, 2 and the mark on row 2, Up calls Swap(2, 1): the data becomes 0, 2, 1 and the
// mark 1, so a second click carries the same editor further up.
void CEditorDigestDlg::Swap(int a, int b)
{
    Gui::ListView list = m_list.List();
    const Gui::ItemData da = list.GetItemData(a);
    list.SetItemData(a, list.GetItemData(b));
    list.SetItemData(b, da);
    list.SetSelectionMark(b);
    RefreshRow(a);
    RefreshRow(b);
    list.Widget()->update();
}

void CEditorDigestDlg::OnMoveUp()
{
    const int m = m_list.List().GetSelectionMark();
    // Covers both no marked row (-1) and the top row, which has nowhere to go.
    if (m <= 0)
        return;
    Swap(m, m - 1);
}

void CEditorDigestDlg::OnMoveDown()
{
    Gui::ListView list = m_list.List();
    const int m = list.GetSelectionMark();
    if (m == -1 || m + 1 >= list.GetItemCount())
        return;
    Swap(m, m + 1);
}

void CEditorDigestDlg::OnSelectOnlyBuiltins()
{
    Gui::ListView list = m_list.List();
    const Ui::RedrawGuard quiet(list.Widget());
    for (int row = 0; row < list.GetItemCount(); ++row) {
        auto& choice = m_choices[static_cast<std::size_t>(list.GetItemData(row))];
        // Prefers the built-in source. An editor without one gets its first source with a cleared
        // flag, which OnOK leaves out of the result; if there is none of these either, the
        // selection stays as it was.
        auto pick = std::find_if(choice.sources.begin(), choice.sources.end(),
                                 [](const auto& s) { return s.modulepath == Editors2::kBuiltin; });
        if (pick == choice.sources.end())
            pick = std::find_if(choice.sources.begin(), choice.sources.end(), [](const auto& s) { return !s.flag; });
        if (pick == choice.sources.end())
            continue;
        const auto index = static_cast<std::size_t>(pick - choice.sources.begin());
        if (index != choice.selected) {
            choice.selected = index;
            RefreshRow(row);
        }
    }
}

void CEditorDigestDlg::OnOK()
{
    Gui::ListView list = m_list.List();
    std::vector<Editors2::sEditorInfo> result;
    for (int row = 0; row < list.GetItemCount(); ++row) {
        const auto& choice = m_choices[static_cast<std::size_t>(list.GetItemData(row))];
        const auto& s = choice.sources[choice.selected];
        if (s.flag)
            result.push_back(s);
    }
    // There is one row per choice, so the difference is the number of rows whose selected source
    // has its flag cleared: 12 choices with 10 kept give 2.
    const unsigned removed = static_cast<unsigned>(m_choices.size() - result.size());
    if (removed != 0) {
        char text[128];
        std::snprintf(text, sizeof text, "%u editor(s) will be removed the list.\nDo you wish to continue?", removed);
        // Any answer but OK returns before m_editors is touched, and the dialog stays open with
        // its rows unchanged.
        if (Gui::Prompts::MessageBox(text, MB_OKCANCEL | MB_ICONQUESTION, {}, Window()) != IDOK)
            return;
    }
    m_editors = std::move(result);
    // When saving fails the dialog stays open. The rows still carry their choices, so the next OK
    // builds the result afresh.
    if (DoSave())
        EndDialog(IDOK);
}
