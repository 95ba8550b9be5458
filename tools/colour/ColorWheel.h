// CColorWheelWidget: an HSL colour picker inside a parent window: a hue ring around a triangle of
// saturation and lightness for the current hue. The user drags the ring marker to choose the hue
// and the small marker in the triangle to choose saturation and lightness; the program reads the
// colour as RGB, sets it, and learns of changes through a read-and-clear flag and the engine
// notification (code 0) sent to the parent window.
//
// The widget is its own borderless child window and that window's handler: the engine calls its
// mouse slots on the GUI thread. Its pictures are composed in memory from the masks of the
// built-in "ColorWheel" container (ColorWheelGeometry.h, read once and shared by every wheel) and
// shown with one bitmap copy.
//
// The working pictures (the background captured from the parent, the triangle and the compose
// buffer) go when the wheel's window gives its pixels back, as its parent closes, and are made
// again, the background captured anew, by the first compose after the window is shown again.
//
// Threads: the program's calls run on its own thread, the slots on the GUI thread; the marker
// state is guarded by m_lock, which is never held across a send to the GUI thread (reading the
// parent's pixels is one: a capture takes m_lock only around its reads and writes). SetRGBValue
// does not compose itself: it notifies its own window, and the GUI thread composes. The pictures
// are let go on the thread that closes the window, under the window's drawing lock, which a
// compose takes with m_lock held: so they are shared under a lock of their own, and a compose
// under way finishes on the set it holds.
// Lifetime: the window's release deletes the object (it is the window's CWindow), on the GUI
// thread; holders keep its live token (GetLiveToken).
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>

#include "core/Bitmap.h"
#include "core/PackedPair.h"
#include "core/RgbColor.h"
#include "engine/ui/Widget.h"
#include "options/Keyword.h"
#include "tools/colour/ColorWheelGeometry.h"
#include "window/Window.h"
#include "window/WindowLink.h"

namespace Corv {

class CColorWheelWidget : public CWindow {
public:
    enum Mode : int32_t { kRing = 0, kTriangle = 1, kNone = 2 };

    // The wheel's generic widget face.
    class CWidget final : public Corv::CWidget {
    public:
        explicit CWidget(CColorWheelWidget* owner) : m_owner(owner) {}
        Corv::CWindow* GetWindow() override { return m_owner; }
        bool SetLocation(int32_t x, int32_t y) override { return m_owner->SetLocation(x, y); }
        bool isValid() override { return m_owner->Live() && m_owner->isValid(); }
        bool Show(bool show) override { return m_owner->Show(show); }
        bool Hide(bool hide) override { return m_owner->Hide(hide); }
        int32_t GetID() override { return m_owner->GetControlID(); }
        const char* GetName() override { return m_owner->GetName(); }

    private:
        CColorWheelWidget* m_owner;
    };

    // Creates the wheel at (x, y) in the parent; with no parent (or an unusable one) it stays inert.
    CColorWheelWidget(CWindow* parent, int32_t x, int32_t y, const ckw& options = kwNone);
    ~CColorWheelWidget() override;

    // The program's calls answer as for a wheel that was not created once the parent window is
    // closed.
    // The colour set by the program while it stands, else the colour of the last reported hue,
    // saturation and lightness; (-1, -1, -1) when the wheel was not created.
    RgbColor GetRGBValue();
    // Clamps each component to 0..255 (written back into colour) and shows that colour.
    bool SetRGBValue(RgbColor& colour);
    bool ValueChanged(bool peek = false);
    bool SetLocation(int32_t x, int32_t y);
    bool Show(bool show = true);
    bool Hide(bool hide = true);
    // (W, H), or (0, 0) when not created.
    PackedPair GetSize() const;
    // Captures the background again; with redraw the GUI thread composes.
    bool UpdateBg(bool redraw);
    bool IsCreated() const { return m_created.load(); }
    CWidget* GetWidget() { return &m_widget; }
    // Whether the wheel holds its working pictures (not while its window is closed).
    bool HoldsPictures() const;
    // Paints the triangle picture for the hue (0..1) at the widget size: the default colour, and
    // over the triangle's bounding box saturation growing upwards and lightness to the right.
    static void BuildTriangleImage(const ColorWheelGeometry& geometry, CBitmap& triangle, double hue);

    // What the wheel shows, for tests and tools: the hue angle (radians), the triangle marker as the
    // user put it and as it was last drawn, and the hover and drag modes.
    double HueAngle();
    POINT TriangleMarker();
    WheelPoint DrawnMarker();
    int32_t HoverMode();
    int32_t DragMode();

    // Handler slots (GUI thread).
    int OnCaptureChanged() override;
    int OnLButtonDown(int x, int y) override;
    int OnLButtonUp(int x, int y) override;
    int OnMouseMove(int x, int y) override;
    int OnNotify(Corv::CWindow* sender, int code) override;
    int OnMoving(int x, int y) override;
    // Called whenever a changed value is reported, on the GUI thread with the wheel's state lock
    // held (an override must not call the wheel); does nothing here.
    virtual void OnValueChanged() {}

private:
    // What a compose works on, made from the parent's pixels at the wheel's size.
    struct Pictures {
        CBitmap triangle, background, buffer;
    };

    // Created, and the parent window still open.
    bool Live() const;
    void Create(CWindow* parent, int32_t x, int32_t y, const ckw& options);
    void ReadOptions(const ckw& options);
    bool CreateChildWindow(int32_t x, int32_t y, const ckw& options);
    void Place(int32_t x, int32_t y);
    // Captures the background again into the pictures held (none while the window is closed).
    void CaptureBackground();
    // The parent's pixels under the wheel, or the background colour, into the pictures'
    // background. Call without m_lock: the read asks the GUI thread.
    void CaptureInto(Pictures& pictures);
    static std::shared_ptr<Pictures> NewPictures(int width, int height);
    std::shared_ptr<Pictures> HeldPictures() const;
    // The pictures held, or a new set with the background captured when the window has its pixels
    // again; null while it has none. Call without m_lock.
    std::shared_ptr<Pictures> PicturesToCompose();
    bool PixelsGone() const;
    bool ParentPixelsGone() const;
    // The wheel's window gave its pixels back (released) or got them again.
    static void OnPixels(void* wheel, bool released);
    // Composes the pictures into the buffer and shows it. Takes m_lock.
    void Compose();
    void ComposeLocked(Pictures& pictures);
    void DrawTriangleMarker(CBitmap& buffer);
    // Reads hue, saturation and lightness; with notify, reports a change. Call with m_lock held;
    // it returns whether the parent is to be notified (done by the caller after letting go).
    bool UpdateValue(bool notify);
    void SetColorLocked(const RgbColor& colour);
    void NotifyParent();
    // The mouse steps: the position inside the widget, then the move handling.
    POINT MousePosition();
    void HandleMove();
    void HandleRelease();

    CWidget m_widget{this};
    const ColorWheelGeometry* m_geometry = nullptr;  // shared by every wheel, set when created
    CWindow* m_parentWindow = nullptr;
    WindowLink m_parentLink;  // the parent, asked whether it is still open
    std::atomic<bool> m_created{false};
    std::atomic<bool> m_valueChanged{false};
    std::atomic<bool> m_inRelease{false};

    // Options read once at creation.
    bool m_transparent = true;
    RgbColor m_background{0, 0, 0};
    int32_t m_placement = 0;
    int32_t m_padX = 0, m_padY = 0;

    // Guarded by m_lock: the position, the colour state and the pictures.
    std::mutex m_lock;
    int32_t m_x = 0, m_y = 0;
    RgbColor m_override{255, 0, 0};
    RgbColor m_markerColor{255, 255, 255};
    int32_t m_dragMode = kNone;
    int32_t m_hoverMode = kNone;
    double m_hueAngle = 0;
    POINT m_marker{0, 0};
    WheelPoint m_drawn;
    WheelHsl m_last{-1, -1, -1};

    // A leaf lock: taken under m_lock or the window's drawing lock, and nothing is taken under it.
    mutable std::mutex m_picturesLock;
    std::shared_ptr<Pictures> m_pictures;  // under m_picturesLock; null while the pixels are gone
    // The wheel's own engine window, which calls OnPixels; the destructor takes the listener back.
    CEngineWindow* m_pixelsSource = nullptr;
};

}  // namespace Corv
