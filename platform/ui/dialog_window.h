#pragma once

#include <QDialog>

namespace Gui {

class Dialog;

// The Qt window of a Dialog. Closing it, Escape and Enter become the commands the window system
// sends a dialog (IDCANCEL; the default button, or IDOK when there is none), so they pass
// through the dialog's message map; Qt's own accept and reject never end it. Mouse, paint,
// size, context-menu and F1 events of the dialog's own surface go to the Dialog's handlers.
class DialogWindow : public QDialog {
public:
    DialogWindow(Dialog& owner, QWidget* parent);
    ~DialogWindow() override;

    void reject() override;
    void accept() override;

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

private:
    Dialog& owner_;
};

} // namespace Gui
