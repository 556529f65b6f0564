#pragma once

#include <QDialog>

class QScrollArea;

namespace Gui {

class Dialog;
class DialogSurface;

// The Qt window of a Dialog. Closing it, Escape and Enter become the commands the window system
// sends a dialog (IDCANCEL; the default button, or IDOK when there is none), so they pass
// through the dialog's message map; Qt's own accept and reject never end it. Mouse, paint,
// size, context-menu and F1 events of the dialog's own surface go to the Dialog's handlers.
//
// A window shown on a screen whose available area cannot hold it is cut to that area: its
// controls and its painting move onto a surface of the dialog's full size inside a scroll area,
// so every part can be scrolled into view; a window that fits is only moved inside the area.
class DialogWindow : public QDialog {
public:
    DialogWindow(Dialog& owner, QWidget* parent);
    ~DialogWindow() override;

    void reject() override;
    void accept() override;

    // What holds the controls: the window itself, or the surface of a window cut to fit.
    QWidget* Surface();
    // The dialog's whole client area, in the surface's coordinates.
    QRect ClientRect() const;
    bool IsCutToFit() const { return scroller_ != nullptr; }

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    friend class DialogSurface;
    void FitToScreen();
    void PaintSurface(QWidget* surface);

    Dialog& owner_;
    QScrollArea* scroller_ = nullptr;
    QWidget* surface_ = nullptr;
};

} // namespace Gui
