/*
 * Edits a copy of one nine-byte smart-tool record, so leaving without OK changes nothing in the
 * project. A click either selects a pattern cell or puts a tile into the selected one, and then
 * the whole picture is redrawn. The record number, project and tile images must be set before the
 * dialog starts.
 */
#include "editors/maps/CustomTool.h"

#include "editors/maps/TileCanvasDrawing.h"
#include "project/VarnholdProject.h"
#include "res/resource_subeditors.h"
#include "ui/ui_helpers.h"

#include <string>

namespace {
constexpr int kRecordCount = static_cast<int>(CVarnholdProject::SMARTTOOLS_COUNT / 9);
}

CCustomTool::CCustomTool(QWidget* parent) : CFFBaseDlg(IDD_CUSTOMTOOL, parent) {}

bool CCustomTool::OnInitDialog()
{
    CFFBaseDlg::OnInitDialog();
    if (!m_proj || m_record < 0 || m_record >= kRecordCount)
        return Ui::AbortInitDialog(*this, "Failed to load game data:\nSmart tool " + std::to_string(m_record) +
                                              " does not exist.");
    m_selectedCell = 0;
    for (std::size_t k = 0; k < m_pattern.size(); ++k)
        m_pattern[k] = m_proj->SmartTools[static_cast<std::size_t>(9 * m_record) + k];
    m_picture.Attach(*this, {kPattern, kPicker});
    Draw();
    return true;
}

void CCustomTool::Draw()
{
    Gfx::Painter p(m_picture.Clear());
    if (m_tileImages) {
        // 128 tiles in 8 rows of 16 fill the 256 by 128 picker exactly.
        for (int i = 0; i < 128; ++i)
            m_tileImages->Draw(p, i, kPicker.left + 16 * (i % 16), kPicker.top + 16 * (i / 16));
        for (int k = 0; k < 9; ++k)
            m_tileImages->Draw(p, m_pattern[static_cast<std::size_t>(k)], kPattern.left + 16 * (k % 3),
                               kPattern.top + 16 * (k / 3));
    }
    DrawCellFrame(p, kPattern.left + 16 * (m_selectedCell % 3), kPattern.top + 16 * (m_selectedCell / 3));
}

void CCustomTool::OnLButtonDown(unsigned, QPoint point)
{
    const int x = point.x();
    const int y = point.y();
    if (kPattern.Contains(x, y)) {
        // Column plus three times the row: a click at (40, 50) is 25 and 35 pixels in, column 1,
        // row 2, so cell 7.
        m_selectedCell = ((x - kPattern.left) >> 4) + 3 * ((y - kPattern.top) >> 4);
    } else if (kPicker.Contains(x, y)) {
        // Masking the pixel row with 0xF0 gives 16 times the tile row: at (110, 50) that is 32 +
        // 2, tile 34.
        m_pattern[static_cast<std::size_t>(m_selectedCell)] =
            static_cast<std::uint8_t>(((y - kPicker.top) & 0xF0) + ((x - kPicker.left) >> 4));
        // After the last cell, 8, the selection returns to 0.
        m_selectedCell = (m_selectedCell + 1) % 9;
    } else {
        return;
    }
    Draw();
    m_picture.Invalidate();
}

void CCustomTool::OnOK()
{
    for (std::size_t k = 0; k < m_pattern.size(); ++k)
        m_proj->SmartTools[static_cast<std::size_t>(9 * m_record) + k] = m_pattern[k];
    EndDialog(IDOK);
}
