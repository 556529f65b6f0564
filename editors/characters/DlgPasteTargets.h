#pragma once

#include "ui/FFBaseDlg.h"

#include <string>
#include <vector>

class QCheckBox;

// One part of a copied record that a targeted paste may write.
struct sPasteTarget {
    std::string name;
    bool checked = false;
    std::string warning; // empty for none
};

// "Select Paste Targets": one check box per target, stacked under the template's hidden check box
// and captioned with the target's name (and its warning, which is also the tooltip). OK hands
// the check states back in target order; the dialog knows nothing of what they mean.
class CDlgPasteTargets : public CFFBaseDlg {
public:
    explicit CDlgPasteTargets(QWidget* parent = nullptr, const Gui::ResourceInstance* resources = nullptr);

    const char* RuntimeClassName() const override { return "CDlgPasteTargets"; }
    bool OnInitDialog() override;
    void OnOK() override;

    // The first created check box's id; the others follow in target order.
    static constexpr int FirstTargetId = 5000;

    std::string title;                 // replaces the template's caption when not empty
    std::vector<sPasteTarget> targets; // set before DoModal
    std::vector<bool> resultFlags;     // one per target, filled by OK

private:
    std::vector<QCheckBox*> m_checks; // owned by the dialog's window
};
