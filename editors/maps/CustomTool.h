#pragma once
// One smart-tool record of the project's settings: the 3 by 3 pattern of tiles a smart tool
// lays out. The next tile picked goes to the selected cell of the pattern, and the selection
// moves on; OK writes the record back.
#include "editors/maps/DialogPicture.h"
#include "platform/gfx/rect.h"
#include "ui/FFBaseDlg.h"

#include <array>
#include <cstdint>

class CVarnholdProject;
namespace Gfx {
class ImageList;
}

class CCustomTool : public CFFBaseDlg {
public:
    explicit CCustomTool(QWidget* parent = nullptr);
    const char* RuntimeClassName() const override { return "CCustomTool"; }

    int m_record = 0; // 0 to 18
    CVarnholdProject* m_proj = nullptr;
    const Gfx::ImageList* m_tileImages = nullptr; // the 16 x 16 tiles the record's numbers name
    int m_selectedCell = 0;
    std::array<std::uint8_t, 9> m_pattern{};

    static constexpr Gfx::Rect kPicker{75, 15, 331, 143};
    static constexpr Gfx::Rect kPattern{15, 15, 63, 63};
    static constexpr Gfx::Colorref kPen = 0x0000FF;

    bool OnInitDialog() override;
    void OnOK() override;

protected:
    void OnLButtonDown(unsigned flags, QPoint point) override;

private:
    void Draw();

    DialogPicture m_picture;
};
