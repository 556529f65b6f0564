/*
 * Lets the user pick one of nine tints by radio button and type a variant number. SetTint keeps
 * m_tint and the buttons in step, while the typed variant is read only on OK.
 */
#include "editors/maps/Tint.h"

#include "platform/ui/button.h"
#include "platform/ui/edit.h"
#include "platform/ui/win_codes.h"
#include "res/resource_subeditors.h"
#include "ui/int_exchange.h"

#include <string>

CTint::CTint(QWidget* parent) : CFFBaseDlg(IDD_TINT, parent)
{
    // The tint is the distance from IDC_TINT0, so the nine button ids must stay consecutive.
    OnRange(IDC_TINT0, IDC_TINT8, BN_CLICKED, [this](int id) { SetTint(id - IDC_TINT0); });
}

bool CTint::OnInitDialog()
{
    CFFBaseDlg::OnInitDialog();
    Get<Gui::Edit>(IDC_TINTVARIANT).SetText(std::to_string(m_variant));
    SetTint(m_tint);
    return true;
}

void CTint::SetTint(int n)
{
    m_tint = n;
    for (int k = 0; k <= 8; ++k)
        Get<Gui::Button>(IDC_TINT0 + k).SetCheck(k == n ? BST_CHECKED : BST_UNCHECKED);
}

void CTint::OnOK()
{
    // A refused number leaves the dialog open.
    if (!Ui::ExchangeIntFromEdit(*this, IDC_TINTVARIANT, m_variant, 0, 255))
        return;
    EndDialog(IDOK);
}
