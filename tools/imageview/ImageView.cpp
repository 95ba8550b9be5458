#include "tools/imageview/ImageView.h"

#include <algorithm>
#include <atomic>
#include <utility>
#include <vector>

#include "core/Bitmap.h"
#include "engine/host/EngineCore.h"
#include "engine/records/EngineHandleTable.h"
#include "options/KeywordConstructors.h"
#include "platform/win32.h"
#include "toolkit/Corvane.h"
#include "tools/imageview/ImageViewList.h"
#include "tools/imageview/ImageZoomer.h"
#include "tools/imageview/ViewWork.h"
#include "window/Window.h"

namespace Corv {

namespace {

std::atomic<int32_t> viewLimit{ImgView::kMaxViews};

// A handle's view is live while its engine entry is in use with the release-after-wait flag.
// Reads only the table, never the record, which may be freed.
bool HandleLive(const CImageWin& handle) {
    if (handle.view == nullptr || handle.key == 0 || handle.handleTable == nullptr) return false;
    EngineHandle* entry = handle.handleTable->Find(handle.key);
    return entry != nullptr && entry == handle.entry && entry->releaseAfterWait != 0;
}

// An open view whose window is visible; a listed view, list lock held.
bool ShownView(CGenZoomer* view) {
    return ImgViewState::IsOpen(view) && view->GetWindow()->isVisible();
}

bool Flag(const kwTable& table, kwId id) {
    const bool* value = table.Get<bool>(id);
    return value != nullptr && *value;
}

void ForgetView(CImageWin& handle) {
    if (handle.handleTable != nullptr && handle.entry != nullptr)
        handle.handleTable->ReleaseEntry(handle.entry);
    handle.view = nullptr;
    handle.entry = nullptr;
    handle.handleTable = nullptr;
    handle.key = 0;
}

// Step 8 of creation: the menu, the list entry, the primary flag. False for a full list.
bool ListView(CGenZoomer& zoomer) {
    CWindow* window = zoomer.GetWindow();
    zoomer.instructionsItem = window->AddSysMenuItem("Show Image Window Instructions");
    zoomer.actualSizeItem = window->AddSysMenuItem("Set 100% (1:1) Zoom");
    zoomer.fitItem = window->AddSysMenuItem("Fit Image in Window (also right-click)");
    zoomer.zoomBoxItem = window->AddSysMenuItem("Show Zoom Box");
    zoomer.closeAllItem = window->AddSysMenuItem("Close All Open Image View Windows");
    window->AddSysMenuSeparator(zoomer.instructionsItem);
    zoomer.imageViewMode = true;
    {
        std::lock_guard<std::mutex> lock(ImgViewState::ListLock());
        ImgViewState::List().push_back(&zoomer);
    }
    window->SetPrimaryWindow(true);
    return true;
}

// Runs on the GUI thread; takes the source's pixels. The record is kept only when a view was made.
bool CreateOnGui(CImageWin& handle, CBitmap& source, const ckw& options) {
    if (!source.isValid() || source.isInvalid()) return false;
    auto record = std::make_unique<ImageViewRecord>();
    record->bitmap = std::move(source);
    record->handleTable = CCorvane::NewEngineHandle(&record->key, &record->entry);
    if (record->handleTable == nullptr || record->key == 0) return false;
    bool full = false;
    {
        std::lock_guard<std::mutex> lock(ImgViewState::ListLock());
        full = ImgViewState::List().size() >= static_cast<size_t>(viewLimit.load());
    }
    if (full) {
        record->failed = true;
        record->handleTable->ReleaseEntryAndWait(record->entry);
        return false;
    }
    kwTable table;
    kwTable::Fill(options, table);
    record->showZoomBox = Flag(table, kwId::ZoomBox);
    if (Flag(table, kwId::Reversed)) record->bitmap.FlipVertical();
    ckwList<3> zoomerOptions;
    zoomerOptions.Add(kw::Keyword232(true)).Add(kw::UsingSysMenu(true)).Add(options);
    auto* zoomer = new CGenZoomer(&record->bitmap, zoomerOptions);
    if (!zoomer->isValid()) {
        delete zoomer;
        record->handleTable->ReleaseEntryAndWait(record->entry);
        return false;
    }
    record->zoomer = zoomer;
    zoomer->userData = record.get();
    zoomer->closeCallback = &ImageViewRecord::Close;
    handle.view = record.get();
    handle.handleTable = record->handleTable;
    handle.key = record->key;
    handle.entry = record->entry;
    handle.handleTable->AddRefEntry(handle.entry);
    // Listed, the view belongs to its close (a callback run by the steps below may already make
    // it): the record is freed by its close callback.
    const bool showZoomBox = record->showZoomBox;
    record.release();
    ListView(*zoomer);
    std::unique_ptr<CImageZoomer>& shared = ImgViewState::Shared();
    if (!shared) {
        shared = std::make_unique<CImageZoomer>(zoomer, kw::Hidden(true));
        shared->EnableBoxHandler();
    }
    if (showZoomBox && shared->Box() != nullptr && ImgViewState::IsListed(zoomer)) {
        shared->SetTarget(zoomer, true);
        shared->Box()->Show(true);
    }
    ImgViewState::SyncZoomBox(showZoomBox);
    return true;
}

void ClearHandle(CImageWin& handle) {
    ForgetView(handle);
    handle.closed = false;
    handle.closeEventReported = false;
}

}  // namespace

CImageWin::~CImageWin() {
    ImgView::Release(*this);
}

// ---- CGenZoomer ---------------------------------------------------------------------------------

void CGenZoomer::Activate(CQuickZoomer*) {
    CImageZoomer* shared = ImgViewState::Shared().get();
    // A view on its way out (no longer listed) never becomes the box's view.
    if (shared != nullptr && isValid() && ImgViewState::IsListed(this)) shared->SetTarget(this, false);
}

bool CGenZoomer::OnEvent() {
    CImageZoomer* shared = ImgViewState::Shared().get();
    if (shared == nullptr || shared->Target() != this) return false;
    shared->Update(false);
    return true;
}

// The close runs inside the window handler's slot, whose end frees the view (ViewWork.h). A view
// already closing (no record any more) takes the close over too.
bool CGenZoomer::OnClose() {
    if (!autoClose) return false;
    if (userData != nullptr && closeCallback != nullptr) closeCallback(userData);
    return true;
}

bool CGenZoomer::OnMenuCommand(int32_t id) {
    CImageZoomer* shared = ImgViewState::Shared().get();
    CZoomBox* box = shared != nullptr ? shared->Box() : nullptr;
    if (id == actualSizeItem || id == fitItem) {
        Zoom().SetZoomAtCentre(id == actualSizeItem ? 1.0 : Zoom().fitZoom);
        Redraw(Zoom().moving, true);
        if (box != nullptr) box->Update(false);
    } else if (id == zoomBoxItem) {
        if (box != nullptr) box->Show(true);
    } else if (id == closeAllItem) {
        ImgViewState::CloseAllOnGui();
    } else if (id == instructionsItem) {
        ImgViewState::ShowInstructionsOnGui();
    }
    return true;
}

// ---- Handle operations ---------------------------------------------------------------------------

namespace ImgView {

void SetViewLimit(int32_t limit) {
    viewLimit = std::clamp(limit, 0, kMaxViews);
}

bool Create(CImageWin& handle, const CBitmap& bitmap, const ckw& options) {
    CBitmap copy;
    bitmap.CopyTo(copy);  // an unusable bitmap leaves the copy empty, which is refused
    return Create(handle, std::move(copy), options);
}

bool Create(CImageWin& handle, CBitmap&& bitmap, const ckw& options) {
    Release(handle);
    ClearHandle(handle);
    if (CCorvane::GetMainWindow() == nullptr) return false;
    const bool made = CCorvane::RunOnGuiThread([&]() -> int64_t {
        const ImgViewState::CViewWork work;
        return CreateOnGui(handle, bitmap, options);
    });
    if (!made) {
        handle.closed = true;
        return false;
    }
    kwTable table;
    kwTable::Fill(options, table);
    if (Flag(table, kwId::WaitforClose)) WaitforClose(handle);
    return true;
}

// Every view closes for good when its window is closed (its autoClose is always set), so the
// handle only has to let go of it.
void Release(CImageWin& handle) {
    ForgetView(handle);
}

// The handle keeps its reference on the entry (dropped by Release), so it is only read here and a
// wait for the same handle on another thread can go on reading it; the freed record leaves the
// entry without its release-after-wait flag, which is what tells the view is gone.
bool CloseWindow(CImageWin& handle) {
    if (HandleLive(handle)) {
        CCorvane::RunOnGuiThread([&]() -> int64_t {
            if (HandleLive(handle)) ImageViewRecord::Close(handle.view);
            return 0;
        });
    }
    handle.closed = true;
    return true;
}

void CloseAll() {
    CCorvane::RunOnGuiThread([]() -> int64_t {
        ImgViewState::CloseAllOnGui();
        return 0;
    });
}

bool ShowInstructions() {
    CCorvane::RunOnGuiThread([]() -> int64_t {
        ImgViewState::ShowInstructionsOnGui();
        return 0;
    });
    return InstructionsWindow() != nullptr;
}

// On the GUI thread the waits return at once: the closes they wait for are made there (the
// event wait, CCorvane::GetEvent, answers false there itself).

bool WaitforClose(CImageWin& handle) {
    while (HandleLive(handle)) {
        if (!CCorvane::GetEvent(true)) break;
    }
    return true;
}

bool WaitforCloseAll() {
    if (CEngineCore::OnGuiThread()) return true;
    while (WindowCount() > 0) Sleep(100);
    return true;
}

// Any close counts: a view that leaves the list (even one opened meanwhile), or one shown at the
// start that is hidden.
bool WaitforCloseAny() {
    if (CEngineCore::OnGuiThread()) return true;
    uint64_t removed = 0;
    std::vector<CGenZoomer*> shown;
    {
        std::lock_guard<std::mutex> lock(ImgViewState::ListLock());
        removed = ImgViewState::RemovedCount();
        for (CGenZoomer* view : ImgViewState::List())
            if (ShownView(view)) shown.push_back(view);
    }
    if (shown.empty()) return true;
    for (;;) {
        Sleep(100);
        std::lock_guard<std::mutex> lock(ImgViewState::ListLock());
        if (ImgViewState::RemovedCount() != removed) return true;
        // Nothing left the list, so every view of the start is still listed and alive.
        for (CGenZoomer* view : shown)
            if (!ShownView(view)) return true;
    }
}

bool WindowCloseEvent(CImageWin& handle) {
    if (handle.closeEventReported || HandleLive(handle)) return false;
    handle.closeEventReported = true;
    return true;
}

bool WindowClosed(CImageWin& handle) {
    return !HandleLive(handle);
}

int32_t WindowCount() {
    std::lock_guard<std::mutex> lock(ImgViewState::ListLock());
    int32_t count = 0;
    for (CGenZoomer* view : ImgViewState::List())
        if (ShownView(view)) ++count;
    return count;
}

CGenZoomer* GetZoomer(const CImageWin& handle) {
    return HandleLive(handle) ? handle.view->zoomer : nullptr;
}

CImageZoomer* SharedImageZoomer() {
    return ImgViewState::Shared().get();
}

}  // namespace ImgView

}  // namespace Corv
