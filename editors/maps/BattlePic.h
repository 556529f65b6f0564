#pragma once
// A class's battle sprite: its 32 tiles in the poses a battle draws, which of the four character
// battle palettes the class uses and that palette's three colours. The classes editor opens it
// with callerLoads set (it loads and saves the files itself); without it, in an assembly project,
// the dialog reads and writes its two sources and two binary includes itself.
#include "editors/maps/CanvasDialog.h"
#include "editors/maps/DialogPicture.h"
#include "editors/maps/TileCanvas.h"
#include "ui/SaveableDialog.h"

#include <array>
#include <cstdint>

class CVarnholdProject;

class CBattlePic : public CCanvasDialog {
public:
    explicit CBattlePic(QWidget* parent = nullptr);
    const char* RuntimeClassName() const override { return "CBattlePic"; }

    // Set by the caller before DoModal.
    CVarnholdProject* m_proj = nullptr;
    int classIndex = -1;
    std::uint8_t callerLoads = 0;

    bool OnInitDialog() override;
    void StoreValues() override;
    void SaveRom() override;
    void LoadRom();

    static constexpr std::uint8_t kNoPalette = 0xFF;
    static constexpr Gfx::Rect kArrangement{20, 27, 228, 75};
    static constexpr Gfx::Rect kEditGrid{20, 93, 148, 221};
    static constexpr Gfx::Rect kSwatches{162, 93, 210, 109};
    static constexpr Gfx::Rect kCursor{162, 109, 210, 125};
    // The poses, 13 x 3 tile numbers (0xFF empty): the first two share tiles 00 to 03.
    static const std::array<std::uint8_t, 39> kPoses;

    // Writes the colours of the palette on show back, then shows palette number (0 to 3).
    void SelectPalette(int number);
    std::int64_t SpriteOffset() const { return CHARBATTLEPIC_OFFSET + 512 * std::int64_t{classIndex}; }
    std::int64_t ColourOffset(int number) const { return CHARBATTLEPALETTE_OFFSET + 4 * std::int64_t{number}; }

    std::uint8_t m_paletteNumber = kNoPalette;
    // Set once the user picks a palette: until then a save leaves both assignment bytes as loaded.
    bool m_paletteChosen = false;
    std::array<std::uint8_t, 4> m_palette{};
    std::array<std::uint8_t, 32 * 64> m_pixels{};
    std::array<std::uint8_t, 39> m_arrangement{};
    std::int64_t CHARBATTLEPALETTE_ASSIGNMENT1 = -1, CHARBATTLEPALETTE_ASSIGNMENT2 = -1, CHARBATTLEPIC_OFFSET = -1,
                 CHARBATTLEPALETTE_OFFSET = -1, BINBANK09DATA_OFFSET = -1, BINBANK09GFXDATA_OFFSET = -1;

protected:
    void OnLButtonDblClk(unsigned flags, QPoint point) override;

private:
    bool ReadsFiles() const;
    void Draw() override;
};
