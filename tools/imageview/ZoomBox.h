// CZoomBox: the small tool window with a thumbnail of a view's bitmap, a rectangle marking the part
// the view shows, and a "Zoom" slider. Its input (a drag or click in the thumbnail, the wheel over
// it, a slider move, a double click on the slider handle) is recorded as pending requests that an
// image zoomer (ImageZoomer.h) reads and applies to its view.
//
// Threads: made and used on the GUI thread only. The box is never destroyed while its view lives;
// closing it only hides it (a pane box records the close instead).
#pragma once

#include <cstdint>
#include <memory>

#include "core/Bitmap.h"
#include "core/PackedPair.h"
#include "core/RgbColor.h"
#include "core/TextString.h"
#include "engine/windows/WindowHandler.h"
#include "options/Keyword.h"

namespace Corv {

class CSlider;
class CWindow;

// The view rectangle in thumbnail pixels.
struct ZoomRect {
    int32_t x = 0, y = 0, width = 0, height = 0;
};

// The thumbnail size of a bitmap: fitted into 150 x 200 keeping its aspect, at least 1 x 1.
void ThumbnailSize(int32_t width, int32_t height, int32_t& thumbWidth, int32_t& thumbHeight);

class CZoomBox {
public:
    static constexpr int32_t kMaxThumbWidth = 150, kMaxThumbHeight = 200;
    static constexpr int32_t kPadWidth = 50, kPadHeight = 80;
    static constexpr int32_t kThumbX = 23, kThumbY = 23;

    // kw::Hidden: the box starts hidden. A pane box (see CPaneZoomBox) is always shown.
    CZoomBox(const CBitmap* bitmap, const ckw& options, bool paneBox = false);
    virtual ~CZoomBox();
    CZoomBox(const CZoomBox&) = delete;
    CZoomBox& operator=(const CZoomBox&) = delete;

    // Takes a new bitmap (null: none) and rebuilds the layout; the rectangle covers the whole
    // bitmap. The thumbnail is made again when the box is next shown (at once when it is shown).
    bool SetBitmap(const CBitmap* bitmap);
    // The box's poll: records its input as pending requests and redraws the rectangle; whether
    // anything came (or a close is requested).
    virtual bool Update(bool force);
    bool PollBox();
    bool Show(bool on = true);
    bool Hide(bool on = true);
    bool RefreshPreview(bool update);
    void DrawRect(const ZoomRect* rect = nullptr);
    bool SetSliderPos(int32_t position);
    bool SetTitle(const char* text);
    // Registers the box's own handler on its window and preview (once).
    void EnableHandler(bool on);

    // Read-and-clear requests (kept with peek).
    bool GetDrag(int32_t* x, int32_t* y, bool peek = false);
    bool GetWheel(int32_t* value, bool peek = false);
    bool GetSliderMove(int32_t* position, bool peek = false);
    bool GetDoubleClick(bool peek = false);

    bool isValid() const { return !m_invalid; }
    bool IsHidden() const { return m_hidden; }
    int32_t ThumbWidth() const { return m_thumbWidth; }
    int32_t ThumbHeight() const { return m_thumbHeight; }
    double ThumbScale() const { return m_thumbScale; }
    const ZoomRect& Rect() const { return m_rect; }
    PackedPair BoxSize() const { return PackPair(m_boxWidth, m_boxHeight); }
    CWindow* Window() const { return m_window; }
    CWindow* Preview() const { return m_preview; }
    CSlider* Slider() const { return m_slider; }

protected:
    class WindowHandler : public CWindowHandler {
    public:
        void Init(void* userData) override { owner = static_cast<CZoomBox*>(userData); }
        int OnEvent() override;
        CZoomBox* owner = nullptr;
    };

    void Layout();
    // Resamples the bitmap into the thumbnail when it changed since the last one; shown at once.
    void MakeThumbnail();
    bool CreateWindows(bool& created);
    void TrackDrag();

    const bool m_paneBox;
    bool m_closing = false;  // a pane box's window was asked to close

private:
    std::unique_ptr<WindowHandler> m_handler;
    CTextString m_title{"Zoom Box"};
    RgbColor m_rectColor{0, 255, 0};
    int32_t m_boxWidth = 0, m_boxHeight = 0;
    CSlider* m_slider = nullptr;
    ZoomRect m_rect;
    int32_t m_thumbWidth = 0, m_thumbHeight = 0;
    double m_thumbScale = 1.0;
    CBitmap m_thumbnail;  // empty while stale
    bool m_thumbnailStale = true;
    CBitmap m_composed;  // the thumbnail with the rectangle, as shown
    CWindow* m_window = nullptr;
    CWindow* m_preview = nullptr;
    const CBitmap* m_bitmap = nullptr;
    bool m_invalid = true;
    bool m_hidden = true;
    bool m_startHidden = false;
    bool m_wheelPending = false;
    int32_t m_wheelValue = 0;
    bool m_dragPending = false;
    int32_t m_dragX = 0, m_dragY = 0;
    bool m_sliderPending = false;
    int32_t m_sliderPos = 0;
    bool m_doubleClickPending = false;
    bool m_handlerAttached = false;

    friend class CImageZoomer;
};

// The zoom box of a before/after view: shown from the start, and a close of its window is recorded
// (IsClosing) instead of hiding it.
class CPaneZoomBox : public CZoomBox {
public:
    explicit CPaneZoomBox(const CBitmap* bitmap) : CZoomBox(bitmap, kwNone, true) {}
    // The recorded close or the window's close request; cleared unless peeking.
    bool IsClosing(bool peek = false);
};

}  // namespace Corv
