#pragma once

#include "ui/ClearButton.h"

#include <cstdint>

// A check box that shows its state in its text: checked, the text in the strike colour; unchecked,
// black text struck through. Clicks reach the dialog as BN_CLICKED; the space bar toggles it without
// a word to the dialog. With DisplayAsNormalCheckboxes on when it is attached it stays a system
// check box, still toggled and reported by its own click handling.
class CStrikeCheck : public CClearButton {
public:
    // COLORREF of a checked, enabled strike check's text; read at every paint.
    static std::uint32_t StrikeCheckedColor;
    // Read when a check box is attached: later changes reach only dialogs opened afterwards.
    static bool DisplayAsNormalCheckboxes;

    CStrikeCheck();

    // BST_UNCHECKED or BST_CHECKED. While owner-drawn the class keeps the state itself.
    int GetCheck() const;
    void SetCheck(int state);

    // The DT_* format of the text, from the BS_* alignment bits.
    static unsigned TextFormat(std::uint32_t style);

protected:
    void PreSubclassWindow() override;
    void DrawItem(Gui::Canvas& canvas, const QRect& client, const ItemState& state) override;
    bool OnMouseDown(Qt::MouseButton button, QPoint point) override;
    bool OnMouseUp(Qt::MouseButton button, QPoint point) override;
    bool OnKeyDown(int qtKey, Qt::KeyboardModifiers mods) override;
    bool OnKeyUp(int qtKey, Qt::KeyboardModifiers mods) override;

private:
    void Toggle();
    int m_check = 0;
};
