// The process-wide state of the image views (internal to tools/imageview): the view list under its
// mutex, the shared image zoomer and the zoom-box choice. List changes and everything about the
// zoom box happen on the GUI thread; the mutex lets other threads read the list.
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "core/Bitmap.h"

namespace Corv {

class CGenZoomer;
class CImageZoomer;
class EngineHandleTable;
struct EngineHandle;

struct ImageViewRecord {
    bool failed = false;
    CBitmap bitmap;
    CGenZoomer* zoomer = nullptr;
    int32_t key = 0;
    EngineHandle* entry = nullptr;
    EngineHandleTable* handleTable = nullptr;
    bool showZoomBox = false;

    // The close callback. At once: takes the view off the list, ends the view's engine handle (its
    // handles read it closed), hides its window and wakes the event waits, so a wait for the view
    // ends whoever closed it. Then, once no view work runs (ViewWork.h): moves the zoom box off
    // the view, destroys its zoomer and window and frees the record. A view already closing is
    // left alone, so however many closes meet, the view is freed once. GUI thread; the record
    // must not have been freed (a listed view, a live handle's, or the view's own handler).
    static void Close(ImageViewRecord* record);
    // Whether the record's engine handle entry is still live.
    bool Live() const;

    bool closing = false;
};

namespace ImgViewState {

std::mutex& ListLock();
// GUI thread writes under the lock; readers take it.
std::vector<CGenZoomer*>& List();
bool IsOpen(CGenZoomer* view);
bool IsListed(CGenZoomer* view);
void Remove(CGenZoomer* view);
// How many views have left the list so far (read under the lock: a view is freed only after it
// left, so views listed while the count stands are alive).
uint64_t RemovedCount();
std::unique_ptr<CImageZoomer>& Shared();
// Which view the shared zoom box shows, after a creation or a close (GUI thread).
void SyncZoomBox(bool showRequest);
// GUI thread. Closes every listed view (ImageViewRecord::Close): they read closed when it returns,
// and are freed by then unless it runs inside other view work (a view's own menu command), whose
// end frees them.
void CloseAllOnGui();
void ShowInstructionsOnGui();

}  // namespace ImgViewState

}  // namespace Corv
