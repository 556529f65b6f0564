/*
 * Builds a column of check boxes at run time from the caller's target list and reports which were
 * checked. The template's one check box supplies font, style and position for the created ones,
 * and the window then grows to hold them, with OK and Cancel moved to match. The caller fills the
 * targets before the dialog starts and reads the flags after OK, which pairs them with the targets
 * by position.
 */
#include "editors/characters/DlgPasteTargets.h"

#include "platform/ui/button.h"
#include "platform/ui/control.h"
#include "platform/ui/qt_text.h"
#include "platform/ui/style_names.h"
#include "platform/ui/win_codes.h"
#include "res/resource_subeditors.h"
#include "res/shared_resids.h"
#include "ui/ui_helpers.h"

#include <QCheckBox>
#include <QFontMetrics>
#include <QStyle>
#include <QStyleOptionButton>

#include <algorithm>

CDlgPasteTargets::CDlgPasteTargets(QWidget* parent, const Gui::ResourceInstance* resources)
    : CFFBaseDlg(IDD_PASTETARGETS, parent, 0, resources)
{}

bool CDlgPasteTargets::OnInitDialog()
{
    CFFBaseDlg::OnInitDialog();
    // The layout below needs at least one created box: with none, nextId - 1 would be 4999, which
    // names no control.
    if (targets.empty())
        return Ui::AbortInitDialog(*this, "At least one target name must be specified for targeted pastes.");

    // Only OK fills the flags again, so a cancelled dialog leaves them empty instead of one per
    // target.
    resultFlags.clear();
    m_checks.clear();

    QWidget* model = Item(IDC_CHECK1);
    // A copy: every created control grows the dialog's list of templates.
    const Gui::ControlTemplate modelTemplate = *ControlTemplateOf(IDC_CHECK1);
    const QFontMetrics metrics(model->font());
    QStyleOptionButton option;
    option.initFrom(model);
    // The box and the gap before its caption: the created boxes must show their whole caption.
    const int indicator = model->style()->pixelMetric(QStyle::PM_IndicatorWidth, &option, model) +
                          model->style()->pixelMetric(QStyle::PM_CheckBoxLabelSpacing, &option, model);
    const int clientRight = ClientRect().right();

    QRect row = Get<Gui::Control>(IDC_CHECK1).WindowRect();
    int nextId = FirstTargetId;
    int extraWidth = 0;
    for (const sPasteTarget& target : targets) {
        std::string caption = target.name;
        if (!target.warning.empty())
            caption += " (" + target.warning + ")";
        // The extra " Wy" is only measured, never shown; it leaves some spare width after the
        // caption.
        const QSize text = metrics.size(Qt::TextSingleLine, Gui::ToQt(caption + " Wy"));
        const QRect box(row.topLeft(), QSize(text.width() + indicator, std::max(text.height(), row.height())));

        Gui::ControlTemplate control = modelTemplate;
        control.text = caption;
        control.id = nextId++;
        control.idName = std::to_string(control.id);
        control.style |= Gui::WS_VISIBLE;
        auto* check = static_cast<QCheckBox*>(AddControl(control, box));
        check->setFont(model->font());
        check->setVisible(true);
        Get<Gui::Button>(control.id).SetCheck(target.checked ? BST_CHECKED : BST_UNCHECKED);
        if (!target.warning.empty())
            check->setToolTip(Gui::ToQt(target.warning));
        m_checks.push_back(check);

        // The widest overflowing caption sets the extra width, so that no caption is cut.
        if (box.right() > clientRight)
            extraWidth = std::max(extraWidth, box.right() - clientRight + 8);
        row.translate(0, row.height() + 8);
    }

    if (!title.empty())
        SetWindowText(title);

    // The distance from the template's box to the last created one. With three targets, a row
    // height of 10 and text no taller, it is 2 * (10 + 8) = 36.
    const int dy =
        Get<Gui::Control>(nextId - 1).WindowRect().bottom() - Get<Gui::Control>(IDC_CHECK1).WindowRect().bottom();
    for (int id : {IDOK, IDCANCEL})
        Ui::MoveControlBy(Item(id), 0, dy);
    // Negative amounts make the window grow.
    Ui::ShrinkControlBy(Window(), -extraWidth, -dy);

    // Measured after the window has grown: Cancel ends 8 pixels from the right edge, and OK moves
    // by the same amount to keep their gap. The + 1 is there because QRect::right() is the last
    // pixel inside the rectangle.
    const int dx = ClientRect().width() - (Get<Gui::Control>(IDCANCEL).WindowRect().right() + 1) - 8;
    for (int id : {IDOK, IDCANCEL})
        Ui::MoveControlBy(Item(id), dx, 0);
    return true;
}

void CDlgPasteTargets::OnOK()
{
    resultFlags.assign(m_checks.size(), false);
    for (std::size_t i = 0; i < m_checks.size(); ++i)
        resultFlags[i] = m_checks[i]->isChecked();
    EndDialog(IDOK);
}
