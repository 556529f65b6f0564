#pragma once
// One battle pattern table, the 128 tiles a battle's enemies are drawn from, in the layout the
// battle shows them: a normal battle's fixed arrangement, or the draw and attribute tables of a
// fiend or of Chaos, which this editor also changes (Re-shape: which tile a cell shows, written
// into the ROM image at once; Re-palette: the palette row of each 2 x 2 block). It works on the
// caller's ROM image only; the caller's next save writes the files.
#include "editors/maps/BattlePictureRules.h"
#include "editors/maps/CanvasDialog.h"
#include "editors/maps/DialogPicture.h"
#include "editors/maps/TileCanvas.h"
#include "ui/SaveableDialog.h"

#include <array>
#include <cstdint>

class CVarnholdProject;

class CBattlePatternTables : public CCanvasDialog {
public:
    explicit CBattlePatternTables(QWidget* parent = nullptr);
    const char* RuntimeClassName() const override { return "CBattlePatternTables"; }

    // Set by the caller before DoModal.
    CVarnholdProject* m_proj = nullptr;
    std::uint8_t patternTable = 0;
    std::uint8_t pictureKind = 0; // 0 normal, 1 to 4 the fiends, 5 Chaos
    std::uint8_t palette1 = 0;
    std::uint8_t palette2 = 0;

    bool OnInitDialog() override;
    void StoreValues() override;
    void SaveRom() override;
    void LoadRom();

    static constexpr int kArrangementLeft = 20;
    static constexpr int kArrangementTop = 27;
    static constexpr Gfx::Rect kEditGrid{260, 177, 388, 305};
    static constexpr Gfx::Rect kRawView{260, 27, 516, 155};
    static constexpr Gfx::Rect kSwatches{107, 234, 155, 298};
    static constexpr Gfx::Rect kCursor{107, 298, 155, 314};
    static constexpr Gfx::Rect kRowMarkers{91, 234, 107, 298};
    static constexpr std::array<std::uint8_t, 4> kBorderRow{0x0F, 0x00, 0x0F, 0x30};
    static constexpr int kMaxBackdrops = 16;

    bool Repalette();
    bool Reshape();
    // Palette-row selection by its offset 0, 4, 8 or 12.
    void SelectRow(int offset);
    void ChangeBackdrop();
    std::int64_t PatternOffset() const { return BATTLEPATTERNTABLE_OFFSET + 2048 * std::int64_t{patternTable}; }
    std::int64_t AttributeOffset() const;
    std::int64_t DrawOffset() const;

    // Row 0 the backdrop palette, 1 palette1, 2 palette2, 3 the fixed border palette.
    std::array<std::uint8_t, 16> m_rows{};
    int m_rowOffset = 4;
    std::array<std::uint8_t, 128 * 64> m_pixels{};
    std::array<std::uint8_t, 120> m_normal{};
    std::array<std::uint8_t, kMaxPictureCells> m_cells{};
    sBattlePictureLayout m_layout;
    std::int64_t m_backdropPosition = -1; // the ROM position of the backdrop palette on show
    std::int64_t BATTLEPALETTE_OFFSET = -1, BATTLEPATTERNTABLE_OFFSET = -1, CHAOSPALETTE_TABLE = -1,
                 CHAOSDRAW_TABLE = -1, FIENDPALETTE_TABLE = -1, FIENDDRAW_SHIFT = -1, FIENDDRAW_TABLE = -1,
                 BATTLEBACKDROPPALETTE_OFFSET = -1, BINBATTLEPALETTES_OFFSET = -1, BINCHAOSTSA_OFFSET = -1,
                 BINFIENDTSA_OFFSET = -1, BANK00_OFFSET = -1, BANK07_OFFSET = -1;

protected:
    void OnLButtonDown(unsigned flags, QPoint point) override;
    void OnRButtonDown(unsigned flags, QPoint point) override;
    void OnLButtonDblClk(unsigned flags, QPoint point) override;

private:
    void SetUpPicture();
    void ShowRadios(bool show);
    void ButtonDown(unsigned flags, QPoint point, bool right);
    // The cell under the point, or -1 outside the picture.
    int CellAt(int x, int y) const;
    void ExportBitmap();
    void ImportBitmap();
    void Draw() override;
};
