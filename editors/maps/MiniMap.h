#pragma once
// The mini-map beside the overworld editor: the whole overworld at one pixel a cell with a red
// square around the cells the editor shows; a click or a drag centres the editor's view on the
// cell under the pointer. It reads the editor's map and palette and drives the editor only
// through ICoordMap. The object lives as long as the program; each overworld editor start
// creates the window anew, hidden, as the editor's child.
#include "editors/maps/ICoordMap.h"
#include "editors/maps/MiniMapPicture.h"
#include "platform/gfx/surface.h"
#include "ui/FFBaseDlg.h"

#include <array>
#include <cstdint>

class CVarnholdProject;

class CMiniMap : public CFFBaseDlg {
public:
    explicit CMiniMap(const Gui::ResourceInstance* resources = nullptr);

    const char* RuntimeClassName() const override { return "CMiniMap"; }
    bool OnInitDialog() override;

    // Set up by the editor's start.
    CVarnholdProject* m_proj = nullptr;                           // its palette 0 gives the colours
    int m_windowNumber = -1;                                      // handed to ICoordMap::SubwindowClosed
    const std::uint8_t* m_map = nullptr;                          // the editor's 65,536 cells, read only
    const std::uint8_t* m_palette = nullptr;                      // the editor's 32-byte palette copy, read only
    std::array<std::uint8_t, Maps::kMiniMapTiles> m_subPalette{}; // each tile's sub-palette
    Maps::ICoordMap* m_editor = nullptr;

    // The view moved to (x, y): the squares it left and reached are repainted.
    void SetView(int x, int y);
    // Both squares at (x, y), nothing repainted ("View MiniMap" going down sets them so).
    void ResetView(int x, int y);
    // Repaints an area of the picture (cells = pixels), or all of it.
    void Repaint(const Gfx::Rect& area);
    void RepaintAll();
    const Gfx::Rect& CurrentView() const { return m_currentView; }
    const Gfx::Rect& PreviousView() const { return m_previousView; }
    // The picture as last painted.
    const Gfx::Surface& Picture() const { return m_picture; }

    void OnOK() override {} // Enter does nothing in a window beside an editor
    // The close box and Escape hide the window and tell the editor.
    void OnCancel() override;

protected:
    void OnPaint(Gui::Canvas& canvas) override;
    void OnLButtonDown(unsigned flags, QPoint point) override;
    void OnMouseMove(unsigned flags, QPoint point) override;
    void OnLButtonUp(unsigned flags, QPoint point) override;

private:
    void CentreOn(QPoint point);

    Gfx::Rect m_previousView;
    Gfx::Rect m_currentView;
    bool m_buttonDown = false;
    Gfx::Surface m_picture{Maps::kMiniMapSide, Maps::kMiniMapSide};
};
