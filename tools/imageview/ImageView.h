// Image views: top-level windows that each show a copy of a bitmap with zoom and pan (CGenZoomer,
// a CQuickZoomer with system-menu commands and closing), up to 1000 at a time, sharing one zoom
// box that follows the view last activated, and the instructions window.
//
// Threads: the ImgView operations are called on the program's thread; creating and closing views
// and every change to the zoom box run on the GUI thread (the operations hand them over and wait),
// as do the views' handlers. The view list is guarded by a mutex, so the queries and waits can read
// it from the program's thread.
#pragma once

#include <cstdint>

#include "options/Keyword.h"
#include "tools/imageview/QuickZoomer.h"

namespace Corv {

class CBitmap;
class CImageZoomer;
class EngineHandleTable;
struct EngineHandle;
struct ImageViewRecord;

// The caller's handle on one view. It holds a reference on the view's engine handle entry, so the
// entry (and its key) is never reused while the handle could still ask about it.
struct CImageWin {
    CImageWin() = default;
    ~CImageWin();
    CImageWin(const CImageWin&) = delete;
    CImageWin& operator=(const CImageWin&) = delete;

    bool closed = false;
    bool closeEventReported = false;
    ImageViewRecord* view = nullptr;
    EngineHandleTable* handleTable = nullptr;
    EngineHandle* entry = nullptr;
    int32_t key = 0;
};

// The view window: the zoomer with its five system-menu items and the link to the zoom box.
class CGenZoomer : public CQuickZoomer {
public:
    CGenZoomer(const CBitmap* bitmap, const ckw& options)
        : CQuickZoomer(bitmap, PackPair(INT32_MIN, INT32_MIN), PackPair(INT32_MIN, INT32_MIN), options) {}

    void Activate(CQuickZoomer* view) override;
    bool OnEvent() override;
    bool OnClose() override;
    bool OnMenuCommand(int32_t id) override;

    int32_t instructionsItem = 0, actualSizeItem = 0, fitItem = 0, zoomBoxItem = 0, closeAllItem = 0;
    ImageViewRecord* userData = nullptr;
    void (*closeCallback)(ImageViewRecord* record) = nullptr;
};

namespace ImgView {

inline constexpr int32_t kMaxViews = 1000;
// How many views may be open at a time: kMaxViews unless lowered (tests lower it, as a thousand
// desktop-sized canvases would take gigabytes).
void SetViewLimit(int32_t limit);

// A view of a copy of the bitmap (kw::Reversed: upside down; kw::ZoomBox: the zoom box shows it;
// kw::WaitforClose: waits until it closes). False, with no view in the handle, for an unusable
// bitmap, a window that cannot be made, or a full list (the refused view is released).
bool Create(CImageWin& handle, const CBitmap& bitmap, const ckw& options = kwNone);
// The same, the view taking the bitmap's pixels in place of a copy (a large picture's copy costs
// more than the rest of the opening); a usable bitmap is left empty.
bool Create(CImageWin& handle, CBitmap&& bitmap, const ckw& options = kwNone);
// The handle forgets the view; the window stays (and closes for good when the user closes it).
void Release(CImageWin& handle);
// Closes the view now (always true); the handle is marked closed.
bool CloseWindow(CImageWin& handle);
void CloseAll();
bool ShowInstructions();
// The waits (always true): until the view closes; until no view is shown; until any view closes
// (leaves for good, or one shown at the start is hidden). On the GUI thread each returns at once.
bool WaitforClose(CImageWin& handle);
bool WaitforCloseAll();
bool WaitforCloseAny();
// True exactly once after the view has gone.
bool WindowCloseEvent(CImageWin& handle);
bool WindowClosed(CImageWin& handle);
// Open views whose window is visible.
int32_t WindowCount();

// For tests and tools: the live view's zoomer (null when the view is gone), the shared image
// zoomer (null before the first view) and the instructions window (null before it is built).
CGenZoomer* GetZoomer(const CImageWin& handle);
CImageZoomer* SharedImageZoomer();
CWindow* InstructionsWindow();

}  // namespace ImgView

}  // namespace Corv
