#pragma once
// Which of the nine palettes draws a tile in the map editors, and by how much the tinted
// palettes differ from the base palette. The caller reads both back after IDOK.
#include "ui/FFBaseDlg.h"

class CTint : public CFFBaseDlg {
public:
    explicit CTint(QWidget* parent = nullptr);
    const char* RuntimeClassName() const override { return "CTint"; }

    int m_tint = 0;    // 0 to 8
    int m_variant = 0; // 0 to 255

    bool OnInitDialog() override;
    void OnOK() override;
    // Checks exactly the radio button of tint n.
    void SetTint(int n);
};
