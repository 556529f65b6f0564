#pragma once
// The NES colour picker: the 64 colours of the project's base palette; a click writes the
// colour's index into the caller's byte and ends the picker with IDOK.
#include "editors/maps/DialogPicture.h"
#include "platform/gfx/rect.h"
#include "ui/FFBaseDlg.h"

#include <cstdint>

class CVarnholdProject;

class CNESPalette : public CFFBaseDlg {
public:
    explicit CNESPalette(QWidget* parent = nullptr);
    const char* RuntimeClassName() const override { return "CNESPalette"; }

    CVarnholdProject* m_proj = nullptr;
    std::uint8_t* m_target = nullptr; // the NES colour index to change

    bool OnInitDialog() override;

    static constexpr Gfx::Rect kCurrentColour{85, 10, 101, 26};
    const Gfx::Rect& Grid() const { return m_grid; }

protected:
    void OnPaint(Gui::Canvas& canvas) override;
    void OnLButtonDown(unsigned flags, QPoint point) override;

private:
    void Draw();
    void DrawMark(Gui::Canvas& canvas);

    Gfx::Rect m_grid;
    DialogPicture m_picture;
};
