#pragma once

#include "platform/ui/resource_table.h"
#include "platform/ui/widget_hook.h"

#include <QImage>
#include <QPointer>

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace Gui {
class Canvas;
}

// The program's flat push button: an owner-drawn button (BS_OWNERDRAW) that paints a PNG image or
// its text over the dialog's background, tints itself while the mouse is over it or it is held,
// draws a 1-pixel frame for WS_BORDER, and tells its dialog about clicks (of the mouse, Enter and
// Space), right clicks, the mouse coming and going and the focus coming. A button of another type
// keeps the look Qt gives it but still reports.
class CClearButton : public Gui::WidgetHook {
public:
    // Sent to the dialog when the mouse or the focus comes onto a button (lParam: the button) and
    // when the mouse leaves it (0).
    static constexpr unsigned WM_BUTTON_HOVER = 0x8002; // WM_APP + 2

    CClearButton() = default;
    // The image is loaded only when a window is attached.
    CClearButton(unsigned imageId, std::string imageType);
    ~CClearButton() override;

    // Replaces the image; a missing or unreadable resource leaves none, without a word.
    void LoadButtonImage(const Gui::ResourceInstance& resources, unsigned imageId, std::string_view imageType);
    const QImage* Image() const { return m_image.get(); }
    unsigned ImageId() const { return m_imageId; }

    // True (the default): a left click goes to the dialog as NM_CLICK; false: as BN_CLICKED.
    void SetNotifyByWmNotify(bool on) { m_notifyByWmNotify = on; }
    bool NotifiesByWmNotify() const { return m_notifyByWmNotify; }
    bool IsTracking() const { return m_tracking; }
    bool IsHot() const { return m_hot; }

    // The DT_* format the button's text is drawn with, from its BS_* alignment bits.
    static unsigned TextFormat(std::uint32_t style);

    // What the drawing of an owner-drawn button knows about its state.
    struct ItemState {
        bool pressed = false;
        bool disabled = false;
        bool focused = false;
    };

protected:
    // When a window is attached: a client or static edge of an owner-drawn kind becomes WS_BORDER,
    // and the image given to the constructor is loaded.
    virtual void PreSubclassWindow();
    virtual void DrawItem(Gui::Canvas& canvas, const QRect& client, const ItemState& state);
    // The tint over the client rectangle: the highlight colour while pressed, else the hot-track
    // colour while hot; none otherwise.
    void DrawTint(Gui::Canvas& canvas, const QRect& client, bool pressed, int alpha) const;
    bool IsOwnerDrawn() const;
    ItemState CurrentState() const;
    // The left click's notice to the dialog (NM_CLICK or BN_CLICKED).
    void NotifyClick();

    void OnAttach() override { PreSubclassWindow(); }
    void OnCreate() override;
    void OnDestroy() override;
    void OnNcPaint(Gui::Canvas& canvas, const QRect& window) override;
    bool OnPaint(Gui::Canvas& canvas, const QRect& client) override;
    bool OnMouseDown(Qt::MouseButton button, QPoint point) override;
    bool OnMouseUp(Qt::MouseButton button, QPoint point) override;
    bool OnMouseMove(QPoint point) override;
    bool OnMouseEnter() override;
    bool OnMouseLeave() override;
    bool PreTranslateKeyDown(int qtKey, Qt::KeyboardModifiers mods) override;
    bool OnKeyUp(int qtKey, Qt::KeyboardModifiers mods) override;
    bool OnSetFocus(QWidget* lost) override;
    bool OnKillFocus(QWidget* gaining) override;
    void OnEnable(bool enabled) override;

    unsigned m_imageId = 0;
    std::string m_imageType;
    bool m_notifyByWmNotify = true;
    bool m_tracking = false;
    bool m_hot = false;
    std::unique_ptr<QImage> m_image;

private:
    void StartTracking();
    void NotifyKeyClick(const QPointer<QWidget>& widget);
};
