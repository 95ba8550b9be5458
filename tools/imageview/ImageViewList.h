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

    // The close callback: takes the view off the list, destroys its zoomer, moves the zoom box,
    // ends the view's engine handle, frees the record and wakes the event waits, so a wait for
    // the view ends whoever closed it. GUI thread.
    static void Free(ImageViewRecord* record);
    // Whether the record's engine handle entry is still live.
    bool Live() const;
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
// GUI thread. Closes every open view: `now` frees them before it returns (a program's call, which
// then reads them closed); otherwise each is freed when its window handles the close it is sent
// (a view's own menu, whose window is still at work).
void CloseAllOnGui(bool now);
void ShowInstructionsOnGui();

}  // namespace ImgViewState

}  // namespace Corv
