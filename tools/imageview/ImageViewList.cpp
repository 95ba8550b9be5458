#include "tools/imageview/ImageViewList.h"

#include <algorithm>

#include "engine/records/EngineHandleTable.h"
#include "toolkit/Corvane.h"
#include "tools/imageview/ImageView.h"
#include "tools/imageview/ImageZoomer.h"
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

void CloseAllOnGui(bool now) {
    for (;;) {
        CGenZoomer* view = nullptr;
        {
            std::lock_guard<std::mutex> lock(ListLock());
            for (CGenZoomer* listed : List())
                if (IsOpen(listed)) {
                    view = listed;
                    break;
                }
        }
        if (view == nullptr) return;
        CWindow* window = view->GetWindow();
        window->Hide(true);
        view->autoClose = true;
        Remove(view);
        if (now)
            view->OnClose();  // frees the view: neither it nor its window is used after
        else
            window->PostNotify(window->GetWindowHandle(), window, 101);
    }
}

}  // namespace ImgViewState

bool ImageViewRecord::Live() const {
    if (handleTable == nullptr || key == 0) return false;
    EngineHandle* found = handleTable->Find(key);
    return found != nullptr && found == entry && found->releaseAfterWait != 0;
}

void ImageViewRecord::Free(ImageViewRecord* record) {
    if (record == nullptr) return;
    ImgViewState::Remove(record->zoomer);
    delete record->zoomer;
    record->zoomer = nullptr;
    ImgViewState::SyncZoomBox(false);
    if (record->handleTable != nullptr) record->handleTable->ReleaseEntryAndWait(record->entry);
    delete record;
    CCorvane::RaiseMainEvent();
}

}  // namespace Corv
