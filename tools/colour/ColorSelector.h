// ColorSelector: a ready-made colour-picking panel: a colour wheel (ColorWheel.h), a swatch of the
// current colour, input boxes for red, green and blue and, as a free-floating popup, "Ok" and
// "Cancel" buttons. The program polls it for changes and presses (read-and-clear queries with a
// peek flag) and reads or sets its colour. It lives as a child panel inside a window, or as a
// popup of its own when it has no parent (or the toolkit's main window is its parent).
//
// The selector is the primary handler of its own window: OnEvent keeps the wheel, the boxes and the
// swatch in step on the GUI thread, and every report goes to the parent window as the engine
// notification with code 0. Once the parent window is closed the selector answers as one whose
// window is gone: no colour, no events, nothing moved or shown. The program's SetRGBValue and
// SetLocation send the selector's own window a notification (codes 1 and 2), so their drawing and
// moving happen on the GUI thread.
//
// A panel's window gives its pixels back when its parent closes, and with them the parent's pixels
// it captured as its background; shown again, it captures them anew and draws itself again: the
// background, the boxes' labels, the wheel, the boxes and the swatch. The wheel and the boxes give
// back and remake their own pictures.
//
// Threads: the window's pixels go on the thread that closes it (the program's, or the GUI thread
// for the close box) and come back on the GUI thread. Their listener only posts the selector's
// window a notification (code 3); the GUI thread then lets go of the background or draws again,
// after the state the window is in by then, so the last close or show decides.
//
// Lifetime: registered for release with its window; the window's release deletes it (on the GUI
// thread). Deleting it closes the window. The wheel belongs to the wheel's own child window.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>

#include "core/PackedPair.h"
#include "core/RgbColor.h"
#include "engine/ui/Widget.h"
#include "engine/windows/WindowHandler.h"
#include "options/Keyword.h"
#include "window/WindowLink.h"

namespace Corv {

class CButton;
class CColorWheelWidget;
class CEditBox;
class CEngineWindow;
class CWindow;

class ColorSelector : public CWindowHandler {
public:
    // The selector's generic widget face.
    class CWidget final : public Corv::CWidget {
    public:
        explicit CWidget(ColorSelector* owner) : m_owner(owner) {}
        Corv::CWindow* GetWindow() override;
        bool SetLocation(int32_t x, int32_t y) override { return m_owner->SetLocation(x, y); }
        bool isValid() override;
        bool Show(bool show) override { return m_owner->Show(show); }
        bool Hide(bool hide) override { return m_owner->Hide(hide); }
        int32_t GetID() override;
        const char* GetName() override;

    private:
        ColorSelector* m_owner;
    };

    // A child panel in the parent (a popup when the options ask for one or the parent is the main
    // window). The shared empty window as parent makes an invalid selector.
    ColorSelector(CWindow* parent, int32_t x, int32_t y, const ckw& options = kwNone);
    // A popup on the toolkit's hidden main window.
    ColorSelector(int32_t x, int32_t y, const ckw& options = kwNone);
    ~ColorSelector() override;

    // The wheel's colour; (0, 0, 0) when invalid.
    RgbColor GetRGBValue();
    bool SetRGBValue(const RgbColor& colour);
    bool ValueChanged(bool peek = false);
    bool OkPressed(bool peek = false);
    bool CancelPressed(bool peek = false);
    bool WindowClosed(bool peek = false);
    bool DisableClose(bool disable);
    bool SetLocation(int32_t x, int32_t y);
    bool Show(bool show = true);
    bool Hide(bool hide = true);

    bool isValid() const { return !m_invalid && m_window != nullptr; }
    bool IsPopup() const { return m_popup; }
    CWindow* GetWindow() const { return m_window; }
    CColorWheelWidget* GetWheel() const { return m_wheel; }
    CEditBox* GetInputBox(int channel) const {
        return channel >= 0 && channel < 3 ? m_boxes[channel] : nullptr;
    }
    CButton* GetOkButton() const { return m_ok; }
    CButton* GetCancelButton() const { return m_cancel; }
    CWidget* GetWidget() { return &m_widget; }
    // Where the swatch's white frame starts, in the selector's client area.
    POINT SwatchOrigin() const { return {m_swatchX + 15, m_swatchY}; }

    // Handler slots (GUI thread).
    void Init(void* userData) override { m_user = userData; }
    int OnNotify(Corv::CWindow* sender, int code) override;
    int OnEvent() override;

private:
    struct Options;
    // The notifications the selector sends its own window (OnNotify).
    enum Message : int {
        kRedraw = 0,   // the background taken from the parent again, everything drawn again
        kRefresh = 1,  // the boxes and the swatch from the wheel's colour (SetRGBValue)
        kMove = 2,     // to the pending position (SetLocation)
        kPixels = 3,   // the window's pixels went or came back
    };

    void Build(CWindow* parent, int32_t x, int32_t y, const ckw& options);
    bool MakeWindow(CWindow* parent, int32_t x, int32_t y, const Options& o);
    void MakeInputBoxes(int32_t wheelWidth);
    void MakeButtons(int32_t wheelWidth, int32_t wheelHeight);
    void Finish(const Options& o);
    // The boxes and the swatch from the wheel's colour.
    void Refresh();
    void RedrawAll();
    void Move();
    void NotifyParent();
    bool WindowUsable() const;
    static void ReleaseCallback(void* selector);

    // The window's pixels (ColorSelectorPixels.cpp).
    void ListenToPixels();
    void StopListening();
    static void OnPixels(void* selector, bool released);
    // GUI thread: lets go of the captured background while the window has no pixels, else draws
    // everything again.
    void FollowPixels();
    // The background (the parent's pixels, or the background colours), the labels and the parts.
    void Repaint();
    // The parent's pixels at `at`, the window's size, become the background, cleared at once. False
    // when they cannot be read: transparency then goes for good, unless the parent's pixels are gone.
    bool TakeBackground(PackedPair at);
    bool PixelsGone() const;
    bool ParentPixelsGone() const;

    CWidget m_widget{this};
    CWindow* m_window = nullptr;
    CWindow* m_parent = nullptr;
    WindowLink m_parentLink;  // the parent, asked whether it is still open
    CColorWheelWidget* m_wheel = nullptr;
    // The wheel is freed with its window; the token tells whether it still exists.
    std::shared_ptr<const std::atomic<bool>> m_wheelAlive;
    CEditBox* m_boxes[3] = {nullptr, nullptr, nullptr};
    CButton* m_ok = nullptr;
    CButton* m_cancel = nullptr;
    void* m_user = nullptr;
    // Byte 0: the engine's edit-changed flag; then the changed box's text (40 bytes).
    char m_editBuffer[48] = {};
    int32_t m_swatchX = 0, m_swatchY = 20;
    RgbColor m_background1, m_background2;  // the colours a panel that is not transparent clears to
    // The window's engine window, which calls OnPixels; the listener is taken back before it goes.
    CEngineWindow* m_pixelsSource = nullptr;
    std::atomic<int32_t> m_pendingX{0}, m_pendingY{0};
    std::atomic<bool> m_closeDisabled{false};
    bool m_popup = false;
    std::atomic<bool> m_valueChanged{false};
    std::atomic<bool> m_windowClosed{false};
    bool m_transparent = false;
    bool m_invalid = true;
    bool m_topmost = false;
    bool m_deleting = false;
};

}  // namespace Corv
