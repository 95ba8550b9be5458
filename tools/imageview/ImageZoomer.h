// CImageZoomer: links a zoom box to the view it shows and keeps both in step: the view's zoom and
// pan drawn as the box's rectangle and slider, the box's input applied to the view. The image views
// share one (its box a CSubZoomBox, whose events run the image zoomer's update); each before/after
// view owns one for its left pane (CPaneImageZoomer).
//
// Threads: GUI thread only (the image views and the before/after views build and use it there).
#pragma once

#include <cstdint>
#include <memory>

#include "core/TextString.h"
#include "options/Keyword.h"
#include "tools/imageview/ZoomBox.h"
#include "tools/imageview/ZoomTarget.h"

namespace Corv {

class CImageZoomer {
public:
    // The box of the image views: its events run the owner's update once the handler is on.
    class CSubZoomBox : public CZoomBox {
    public:
        CSubZoomBox(CImageZoomer* owner, const CBitmap* bitmap, const ckw& options)
            : CZoomBox(bitmap, options), owner(owner) {}
        bool Update(bool force) override;
        CImageZoomer* owner;
    };

    // paneBox: the box is a CPaneZoomBox (before/after views), else a CSubZoomBox.
    CImageZoomer(IZoomTarget* view, const ckw& options, bool paneBox = false);
    ~CImageZoomer();
    CImageZoomer(const CImageZoomer&) = delete;
    CImageZoomer& operator=(const CImageZoomer&) = delete;

    bool Attach(IZoomTarget* view, const ckw& options);
    // A null view hides the box and forgets the view. Without force, a view whose window has the
    // keyboard focus keeps the box.
    void SetTarget(IZoomTarget* view, bool force);
    // Polls the view and the box and applies the box's input to the view; whether anything changed.
    bool Update(bool force);
    bool ComputeRect();
    // Writes the state's zoom, pan and drag into the view and redraws it.
    void ApplyViewState(const ZoomState& state);
    bool UpdateTitle();
    void EnableBoxHandler();

    CZoomBox* Box() const { return m_box.get(); }
    IZoomTarget* Target() const { return m_target; }
    bool isValid() const { return !m_invalid; }

private:
    std::unique_ptr<CZoomBox> m_box;
    CTextString m_name{"Image Zoomer"};
    ZoomRect m_rect;
    const CBitmap* m_bitmap = nullptr;
    bool m_invalid = true;
    bool m_paneBox;
    double m_sliderZoom = -1.0;  // the zoom the slider was last set from
    IZoomTarget* m_target = nullptr;
};

}  // namespace Corv
