#pragma once
// One map tile of the overworld or of a standard-map tileset: its four patterns, its palette
// group, the pixels of any pattern of the table behind it, and the colours of the caller's
// palette sets. Everything is edited in the editor's own buffers until Save or OK.
#include "editors/maps/CanvasDialog.h"
#include "editors/maps/DialogPicture.h"
#include "editors/maps/TileCanvas.h"
#include "platform/gfx/rect.h"
#include "ui/SaveableDialog.h"

#include <array>
#include <cstdint>
#include <span>

class CVarnholdProject;

class CTileEdit : public CCanvasDialog {
public:
    explicit CTileEdit(QWidget* parent = nullptr);
    const char* RuntimeClassName() const override { return "CTileEdit"; }

    // Set by the caller.
    CVarnholdProject* m_proj = nullptr;
    int invoker = 0;                                     // 1 the overworld editor, 2 the standard maps editor
    std::uint8_t tileset = 0;                            // the standard-map tileset plus 1; 0 for the overworld
    std::uint8_t tile = 0;                               // 0 to 127
    std::uint8_t* m_paletteSets[2] = {nullptr, nullptr}; // 16 bytes each; the second only with a tileset

    bool OnInitDialog() override;
    void StoreValues() override;
    void SaveRom() override;
    void LoadRom();

    // The areas, in client pixels.
    static constexpr Gfx::Rect kSwatches{35, 97, 83, 161};
    static constexpr Gfx::Rect kGroupMarkers{19, 97, 35, 161};
    static constexpr Gfx::Rect kColourMarkers{35, 161, 83, 177};
    static constexpr Gfx::Rect kPreview{51, 28, 83, 60};
    static constexpr Gfx::Rect kEditGrid{103, 28, 231, 156};
    static constexpr Gfx::Rect kSmallTable{253, 28, 509, 156};
    static constexpr Gfx::Rect kLargeTable{253, 28, 509, 284};
    Gfx::Rect PatternTable() const { return tileset ? kSmallTable : kLargeTable; }

    // Own state.
    std::array<std::array<std::uint8_t, 16>, 2> m_sets{};
    std::array<std::uint8_t, 4> m_patterns{};
    int m_group = 0;
    bool m_groupPicked = false;
    int m_quarter = 0;
    std::array<std::uint8_t, 256 * 64> m_pixels{};

    std::int64_t OVERWORLDPALETTE_ASSIGNMENT = -1, OVERWORLDPALETTE_OFFSET = -1, OVERWORLDPATTERNTABLE_ASSIGNMENT = -1,
                 OVERWORLDPATTERNTABLE_OFFSET = -1, TILESETPATTERNTABLE_OFFSET = -1, TILESETPALETTE_ASSIGNMENT = -1,
                 TILESETPATTERNTABLE_ASSIGNMENT = -1, BANK03_OFFSET = -1, BANK00_OFFSET = -1, BANK02_OFFSET = -1;

    std::int64_t PatternNumberOffset(int quarter) const;
    std::int64_t PaletteByteOffset() const;
    std::int64_t PatternsOffset() const;
    // The set in use (1 with "Show Rooms" checked) and the four colours of the tile's group,
    // colour 0 shown as 0x0F.
    int SetInUse();
    std::array<std::uint8_t, 16> ShownSet();

protected:
    void OnLButtonDown(unsigned flags, QPoint point) override;
    void OnRButtonDown(unsigned flags, QPoint point) override;
    void OnLButtonDblClk(unsigned flags, QPoint point) override;

private:
    void ButtonDown(QPoint point, bool right);
    void Draw() override;
};
