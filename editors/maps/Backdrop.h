#pragma once
// One battle backdrop: its four-colour palette and the pixels of its 16 patterns, shown as the
// game lays them out (its four columns, then columns 2, 3, 0, 1). Saving stores into the ROM
// image and sets the saved flag; the caller writes the files with its own save.
#include "editors/maps/CanvasDialog.h"
#include "editors/maps/DialogPicture.h"
#include "editors/maps/TileCanvas.h"
#include "ui/SaveableDialog.h"

#include <array>
#include <cstdint>

class CVarnholdProject;

class CBackdrop : public CCanvasDialog {
public:
    explicit CBackdrop(QWidget* parent = nullptr);
    const char* RuntimeClassName() const override { return "CBackdrop"; }

    CVarnholdProject* m_proj = nullptr;
    std::uint8_t m_backdrop = 0;
    bool m_saved = false;

    bool OnInitDialog() override;
    void StoreValues() override;
    void SaveRom() override;
    void LoadRom();

    // The palette as shown: colour 0 as 0x0F.
    std::array<std::uint8_t, 4> m_palette{};
    std::array<std::uint8_t, 16 * 64> m_pixels{};
    std::array<std::uint8_t, 32> m_arrangement{};
    std::int64_t BATTLEBACKDROPPALETTE_OFFSET = -1;
    std::int64_t BATTLEPATTERNTABLE_OFFSET = -1;

    std::int64_t PaletteOffset() const { return BATTLEBACKDROPPALETTE_OFFSET + 4 * m_backdrop; }
    std::int64_t PatternOffset() const { return BATTLEPATTERNTABLE_OFFSET + 2048 * m_backdrop + 16; }

protected:
    void OnLButtonDblClk(unsigned flags, QPoint point) override;

private:
    void Draw() override;
};
