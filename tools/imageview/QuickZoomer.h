// CQuickZoomer: a top-level window showing one bitmap with zoom and pan. The wheel zooms about the
// mouse, a left drag pans, a right click goes back to the fit zoom, resizing refits, and the title
// carries the zoom as a percentage. It owns its window and handler, not the bitmap.
//
// The four virtual operations are hooks for the image views (CGenZoomer). Threads: built on the
// thread that calls the constructor (the image views build it on the GUI thread); the handler's
// slots, and with them polling, drawing and refitting, run on the GUI thread, each as a step of
// view work (ViewWork.h), so a view closed during one is freed only after it. No lock of its own.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>

#include "core/PackedPair.h"
#include "core/RgbColor.h"
#include "core/TextString.h"
#include "engine/windows/WindowHandler.h"
#include "options/Keyword.h"
#include "tools/imageview/ZoomTarget.h"

namespace Corv {

class CBitmap;
class CWindow;

// The window size a zoomer opens with, from its options.
struct ZoomerSizeRequest {
    int32_t width = 0, height = 0;  // 0 or less: not given
    int32_t percent = 0;            // kw::Percent; 0: not given
    bool border = false;
};
struct ZoomerGeometry {
    int32_t width = 0, height = 0;  // the client size, border included
    double fitZoom = 1.0;
    bool maximize = false;
};
// The opening size: a given size when it passes the size rules, else the bitmap fitted into a
// fraction of the desktop, never enlarged; at least 25 x 25; a border adds 100 to each side.
ZoomerGeometry ZoomerOpeningGeometry(double bitmapWidth, double bitmapHeight, PackedPair desktop,
                                     const ZoomerSizeRequest& request);

class CQuickZoomer : public IZoomTarget {
public:
    // Position and size: INT32_MIN pairs for the defaults. A missing or unusable bitmap leaves the
    // zoomer invalid with no window; a window that cannot be made does too (isValid false).
    CQuickZoomer(const CBitmap* bitmap, PackedPair position, PackedPair size, const ckw& options);
    virtual ~CQuickZoomer();
    CQuickZoomer(const CQuickZoomer&) = delete;
    CQuickZoomer& operator=(const CQuickZoomer&) = delete;

    // Hooks for a derived class; the base does nothing and answers false.
    virtual void Activate(CQuickZoomer* /*view*/) {}
    virtual bool OnEvent() { return false; }
    virtual bool OnClose() { return false; }
    virtual bool OnMenuCommand(int32_t /*id*/) { return false; }

    // The window, or the shared empty window when the zoomer is not valid.
    CWindow* GetWindow();
    bool isValid();
    void SetZoomAt(double zoom, int32_t x, int32_t y) { m_zoom.SetZoomAt(zoom, x, y); }
    void ResetToFit() { m_zoom.ResetToFit(); }
    // Reads the mouse, applies it and redraws when something changed or the last redraw was a
    // moving one; true when it redrew or a refit is pending (the pending refit is then cleared).
    bool PollMouse(bool force) override;
    // Normalises zoom and pan, draws, rewrites the title when the zoom changed, draws the label.
    void Redraw(bool moving, bool forceUpdate) override;
    // The refit of a resize to the client size given.
    void Refit(int32_t width, int32_t height);
    // Closes the window now (once); the zoomer stays, invalid.
    void CloseZoomerWindow();

    ZoomState& Zoom() override { return m_zoom; }
    CWindow* TargetWindow() override { return WindowOpen() ? m_window : nullptr; }
    const CBitmap* TargetBitmap() const override { return m_bitmap; }
    bool TargetValid() override { return isValid(); }
    double GetZoom() const { return m_zoom.zoom; }
    const char* GetTitle() const { return m_title.GetText(); }
    HWND GetWindowHandle();

    bool autoClose = true;       // read by the image views' close
    bool imageViewMode = false;  // kw::Keyword232: the handler polls the mouse on every event

private:
    class WindowHandler : public CWindowHandler {
    public:
        void Init(void* userData) override { owner = static_cast<CQuickZoomer*>(userData); }
        int OnClose() override;
        int OnMouseWheel(int steps, int x, int y) override;
        int OnNotify(CWindow* sender, int code) override;
        int OnEvent() override;
        int OnSysMenuItem(int id) override;
        int OnSize(int width, int height) override;
        int OnMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;

        CQuickZoomer* owner = nullptr;
    };

    bool WindowOpen() const;
    bool ReadOptions(const ckw& options, ZoomerSizeRequest& request, PackedPair& position);
    void DrawLabel();

    std::unique_ptr<WindowHandler> m_handler;
    CWindow* m_window = nullptr;
    std::shared_ptr<const std::atomic<bool>> m_windowAlive;
    bool m_windowClosed = false;
    const CBitmap* m_bitmap = nullptr;
    ZoomState m_zoom;
    CTextString m_labelFont{"20"};
    RgbColor m_labelColor{255, 255, 255};
    CTextString m_label;
    CTextString m_title;
    double m_titleZoom = -1000.0;
    bool m_refitted = false;
    bool m_invalid = true;
    bool m_maximize = false;
    bool m_notResizable = false;
    bool m_usingSysMenu = false;
};

}  // namespace Corv
