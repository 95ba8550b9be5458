#include "tools/imageview/ImageViewList.h"

#include <algorithm>

#include "engine/records/EngineHandleTable.h"
#include "toolkit/Corvane.h"
#include "tools/imageview/ImageView.h"
#include "tools/imageview/ImageZoomer.h"
#include "tools/imageview/ViewWork.h"
#include "window/Window.h"

namespace Corv {

namespace ImgViewState {

std::mutex& ListLock() {
    static std::mutex lock;
    return lock;
}

std::vector<CGenZoomer*>& List() {
    static auto* views =
        new std::vector<CGenZoomer*>;  // never destroyed: the GUI thread may use it during exit
    return *views;
}

// Lives until the process ends, like the zoom box it owns.
std::unique_ptr<CImageZoomer>& Shared() {
    static auto* shared = new std::unique_ptr<CImageZoomer>();
    return *shared;
}

bool IsOpen(CGenZoomer* view) {
    return view != nullptr && view->isValid();
}

bool IsListed(CGenZoomer* view) {
    std::lock_guard<std::mutex> lock(ListLock());
    const std::vector<CGenZoomer*>& views = List();
    return std::find(views.begin(), views.end(), view) != views.end();
}

namespace {
uint64_t removed = 0;  // list lock
}  // namespace

void Remove(CGenZoomer* view) {
    std::lock_guard<std::mutex> lock(ListLock());
    std::vector<CGenZoomer*>& views = List();
    const auto gone = std::remove(views.begin(), views.end(), view);
    if (gone != views.end()) ++removed;
    views.erase(gone, views.end());
}

uint64_t RemovedCount() {
    return removed;
}

void SyncZoomBox(bool showRequest) {
    CGenZoomer *firstOpen = nullptr, *firstVisible = nullptr;
    bool currentOpen = false;
    CImageZoomer* shared = Shared().get();
    {
        std::lock_guard<std::mutex> lock(ListLock());
        for (CGenZoomer* view : List()) {
            if (!IsOpen(view)) continue;
            if (shared != nullptr && shared->Target() == view) currentOpen = true;
            if (firstOpen == nullptr) firstOpen = view;
            if (firstVisible == nullptr && view->GetWindow()->isVisible()) firstVisible = view;
        }
    }
    if (shared == nullptr || shared->Box() == nullptr) return;
    if (!currentOpen) shared->SetTarget(firstVisible != nullptr ? firstVisible : firstOpen, true);
    CZoomBox& box = *shared->Box();
    if (firstVisible == nullptr) {
        if (box.Window() != nullptr) box.Window()->Show(false);
        if (firstOpen == nullptr) box.Hide(true);
    } else if (!box.IsHidden() || showRequest) {
        box.Show(true);
    }
}

// Closes the views open when it begins. A view opened meanwhile (by the event callback, at the
// events the closes raise) stays: closing those too, a callback that opens a view at every event
// would keep the close going for ever. The records stay allocated while the view work lasts (a
// closed record is freed when the outermost view work ends), so the ones a nested close took off
// the list meanwhile are only looked up, never used.
void CloseAllOnGui() {
    const CViewWork work;
    std::vector<ImageViewRecord*> open;
    {
        std::lock_guard<std::mutex> lock(ListLock());
        for (CGenZoomer* listed : List())
            if (listed->userData != nullptr) open.push_back(listed->userData);
    }
    for (ImageViewRecord* record : open) {
        bool listed = false;
        {
            std::lock_guard<std::mutex> lock(ListLock());
            for (CGenZoomer* view : List())
                if (view->userData == record) listed = true;
        }
        if (listed) ImageViewRecord::Close(record);  // takes it off the list
    }
}

}  // namespace ImgViewState

bool ImageViewRecord::Live() const {
    if (handleTable == nullptr || key == 0) return false;
    EngineHandle* found = handleTable->Find(key);
    return found != nullptr && found == entry && found->releaseAfterWait != 0;
}

namespace {

// The second half of a close, with no view work under way. The zoom box lets go of the view
// first (it is off the list, so the box moves to another view or hides), so nothing the window's
// closing sets off can reach the view through the box. The waits were woken by the first half:
// what they look at (the list, the handle, the window shown) changed there.
void Free(ImageViewRecord* record) {
    ImgViewState::SyncZoomBox(false);
    delete record->zoomer;  // closes its window
    delete record;
}

}  // namespace

void ImageViewRecord::Close(ImageViewRecord* record) {
    if (record == nullptr || record->closing) return;
    const ImgViewState::CViewWork work;  // the free waits at least for this close's end
    record->closing = true;
    CGenZoomer* zoomer = record->zoomer;
    if (zoomer != nullptr) zoomer->userData = nullptr;
    ImgViewState::Remove(zoomer);
    if (record->handleTable != nullptr) record->handleTable->ReleaseEntryAndWait(record->entry);
    ImgViewState::FreeAfterViewWork([record] { Free(record); });
    // The view is out of reach now for all but this close: whatever hiding it and the wake set off
    // (the event callback, say) finds it closed.
    if (zoomer != nullptr) zoomer->GetWindow()->Hide(true);
    CCorvane::RaiseMainEvent();
}

}  // namespace Corv
