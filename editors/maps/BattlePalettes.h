#pragma once
// The battle palette picker: the 64 three-colour battle palettes of the ROM image; the caller
// reads the chosen number after IDOK.
#include "editors/maps/DialogPicture.h"
#include "platform/gfx/rect.h"
#include "ui/FFBaseDlg.h"

#include <cstdint>
#include <string>

class CVarnholdProject;

class CBattlePalettes : public CFFBaseDlg {
public:
    explicit CBattlePalettes(QWidget* parent = nullptr);
    const char* RuntimeClassName() const override { return "CBattlePalettes"; }

    CVarnholdProject* m_proj = nullptr;
    int m_startPalette = 0;
    int m_chosenPalette = 0;
    std::int64_t BATTLEPALETTE_OFFSET = -1;

    bool OnInitDialog() override;

    // "[05]", "[1A]".
    static std::string PaletteLabel(int palette);

protected:
    void OnLButtonDown(unsigned flags, QPoint point) override;

private:
    void Draw();
    void DrawStrip(Gfx::Painter& painter, int x, int y, int palette);

    Gfx::Rect m_grid, m_startStrip, m_newStrip;
    DialogPicture m_picture;
};
