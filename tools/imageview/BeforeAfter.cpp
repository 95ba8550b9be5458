/*
 * Shows two bitmaps of equal size side by side in one window and keeps their zoom and position in
 * step. Build copies the bitmaps, lays out the panes and installs the event handler; from then on
 * Poll copies the view from the pane that changed to the other and looks for a close. Callers hold
 * a handle that shares a status object with the tool, and its live flag says whether the tool
 * pointer may still be used. CloseTool clears that flag at once but puts off the delete until no
 * view work runs.
 */
#include "tools/imageview/BeforeAfter.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "controls/resources/BuiltinContainers.h"
#include "controls/resources/PgrHandle.h"
#include "options/FontText.h"
#include "options/KeywordConstructors.h"
#include "options/KeywordValues.h"
#include "toolkit/Corvane.h"
#include "tools/imageview/ImageZoomer.h"
#include "tools/imageview/PaneZoomer.h"
#include "tools/imageview/ViewWindows.h"
#include "tools/imageview/ViewWork.h"
#include "window/Window.h"

namespace Corv {

namespace {

bool Flag(const kwTable& table, kwId id) {
    const bool* value = table.Get<bool>(id);
    return value != nullptr && *value;
}

// A keyword that is absent or null leaves the text already in out, so defaults survive and a later
// call can override an earlier one.
void TakeText(const kwTable& table, kwId id, CTextString& out) {
    const char* const* value = table.Get<const char*>(id);
    if (value != nullptr && *value != nullptr) out = *value;
}

bool Usable(const CBitmap& bitmap) {
    return bitmap.isValid() && !bitmap.isInvalid();
}

// Takes the tool out of use at once (its handles read it gone) and destroys it once no view work
// runs (ViewWork.h): the step that asked, or a handler slot it runs in, may still be using it. A
// tool already closing is left alone, so it is destroyed once. GUI thread.
void CloseTool(CodeStarters::ImageZoomerBeforeAfter* tool) {
    // The exchange tests and clears the flag in one step, so a second call finds false and cannot
    // queue a second delete.
    if (tool == nullptr || !tool->Status()->live.exchange(false)) return;
    tool->Status()->closed = true;
    ImgViewState::FreeAfterViewWork([tool] { delete tool; });
}

}  // namespace

// Takes the window size as a share of the desktop. On 1920 by 1080 a percent of 0 or less means
// 85%, so 1632 by 918; 50 gives 960 by 540; 1 to 34 count as 35. From 100 up the window is to be
// maximized, and the 85% size remains as its normal size. A desktop without a usable size counts
// as 1920 by 1080.
BeforeAfterSize BeforeAfterWindowSize(PackedPair desktop, int32_t percent) {
    int32_t dw = PackedLow(desktop), dh = PackedHigh(desktop);
    if (dw < 1 || dh < 1) dw = 1920, dh = 1080;
    BeforeAfterSize size;
    double fraction = 0.85;
    percent = std::max(percent, 0);
    if (percent > 99)
        size.maximize = true;
    else if (percent >= 35)
        fraction = percent / 100.0;
    else if (percent > 0)
        fraction = 0.35;
    size.width = std::min(dw, static_cast<int32_t>(std::trunc(dw * fraction)));
    size.height = std::min(dh, static_cast<int32_t>(std::trunc(dh * fraction)));
    return size;
}

// Here h is the heading's height, 0 for none. A canvas of 1600 by 900 without a heading gives
// panes 740 wide and 830 high at y 20, the right one at x 810. With h at 30 they are 785 high at y
// 65. Both end at 850: above the minimum height, the bottom edge stays 50 above the canvas's,
// whatever h is.
PaneLayout BeforeAfterPanes(PackedPair canvas, int32_t h) {
    PaneLayout p;
    p.width = std::max(100, (PackedLow(canvas) - 120) / 2);
    p.height = std::max(50, PackedHigh(canvas) - 130 + (h != 0 ? 45 - h : 60));
    p.y = h != 0 ? h + 35 : 20;
    p.afterX = p.width + 70;
    return p;
}

namespace CodeStarters {

ImageZoomerBeforeAfter::ImageZoomerBeforeAfter(const CBitmap& before, const CBitmap& after,
                                               const ckw& options) {
    Build(before, after, options);
}

ImageZoomerBeforeAfter::~ImageZoomerBeforeAfter() {
    // The flags are set first so that handles stop using the tool. The handlers come off before
    // the zoomers go, because an event in between would poll them. The zoom box was built on the
    // left pane's zoomer and has to go before it, and the window goes last because the zoomers
    // were made on its panes.
    m_status->live = false;
    m_status->closed = true;
    if (m_window == nullptr) return;
    m_window->Hide(true);
    for (CWindow* pane : {m_beforePane, m_afterPane})
        if (pane != nullptr) pane->SetSecondaryHandler(nullptr, nullptr);
    m_window->SetWindowHandler2(nullptr, nullptr);
    m_imageZoomer.reset();  // closes the zoom box's windows
    m_beforeZoomer.reset();
    m_afterZoomer.reset();
    CloseViewWindow(m_window);  // the panes and their labels go with it
}

CPaneZoomer* ImageZoomerBeforeAfter::BeforeZoomer() const {
    return m_beforeZoomer.get();
}

CPaneZoomBox* ImageZoomerBeforeAfter::Box() const {
    // Null until Build has made the zoom box, so callers test the result.
    return m_imageZoomer ? static_cast<CPaneZoomBox*>(m_imageZoomer->Box()) : nullptr;
}

// The tool works on its own copies, so the caller's bitmaps may go away and a flip never touches
// them. The equal size checked here is relied on later, when one fit ratio serves both panes.
bool ImageZoomerBeforeAfter::CopyBitmaps(const CBitmap& before, const CBitmap& after) {
    if (!Usable(before) || !Usable(after)) {
        m_errorText = "Either Before or After Image was not valid.";
        return false;
    }
    if (before.width != after.width || before.height != after.height) {
        m_errorText = "Bitmaps must be the same size.";
        return false;
    }
    if (!before.CopyTo(m_beforeCopy) || !after.CopyTo(m_afterCopy) || m_beforeCopy.isInvalid() ||
        m_afterCopy.isInvalid()) {
        m_errorText = "Could not allocate new bitmaps for Before and After Images";
        return false;
    }
    return true;
}

void ImageZoomerBeforeAfter::ReadOptions(const ckw& options) {
    kwTable table;
    kwTable::Fill(options, table);
    m_installHandler = Flag(table, kwId::Keyword232);
    TakeText(table, kwId::WinTitle, m_heading);
    TakeText(table, kwId::Title, m_title);
    // Read after WinTitle into the same text, so Label wins when both are given. Title goes
    // elsewhere: it is the window's caption, not the heading.
    TakeText(table, kwId::Label, m_heading);
    CTextString font;
    GetKwLabelFontText(font, table);
    if (!font.IsEmpty()) m_headingFont = font.GetText();
    TakeText(table, kwId::BeforeTitle, m_beforeLabel);
    TakeText(table, kwId::AfterTitle, m_afterLabel);
    if (Flag(table, kwId::NoClose)) m_autoHide = false;
    m_maximize = Flag(table, kwId::Maximize);
    m_reversed = Flag(table, kwId::Reversed);
}

void ImageZoomerBeforeAfter::Build(const CBitmap& before, const CBitmap& after, const ckw& options) {
    // Nothing has been made at this point, so the destructor stops at its null window check.
    if (!CopyBitmaps(before, after)) return;
    ReadOptions(options);
    kwTable table;
    kwTable::Fill(options, table);
    const int32_t* percent = table.Get<int32_t>(kwId::Percent);
    const BeforeAfterSize size = BeforeAfterWindowSize(CCorvane::GetDesktopSize(), percent ? *percent : 0);
    m_maximize = m_maximize || size.maximize;
    if (m_reversed) m_beforeCopy.FlipVertical(), m_afterCopy.FlipVertical();
    m_window = CCorvane::NewWindow(
        PackPair(50, 50), PackPair(size.width, size.height),
        kw::Hidden(true) + kw::NoAutoUpdate(true) + kw::ResizeOk(true) + kw::Title(m_title.GetText()));
    if (m_window == nullptr || !m_window->isValid()) {
        // Cleared so that Poll, UpdateTitle and the destructor see no window instead of an
        // unusable one.
        m_window = nullptr;
        return;
    }
    m_window->SetPrimaryWindow(true);
    m_window->SetUpdateMode(false);
    m_window->SetAutoHide(m_autoHide);  // the tool decides what a close hides
    if (const BuiltinContainer* container = FindBuiltinContainer("BeforeAfter"))
        LoadContainerBitmap(m_headingPicture, "image", container->data);
    // Needed before the panes are laid out, as the heading's height moves them down. The 0 for no
    // heading selects the other layout in BeforeAfterPanes.
    m_headingHeight = m_heading.IsEmpty()
                          ? 0
                          : PackedHigh(m_window->GetTextSize(m_headingFont.GetText(), m_heading.GetText()));
    DrawHeading();
    const PaneLayout panes = BeforeAfterPanes(m_window->GetWindowSize(), m_headingHeight);
    m_beforePane = m_window->ChildWindow(
        50, panes.y, panes.width, panes.height,
        kw::Label(m_beforeLabel.GetText()) + kw::ThickBorder(true) + kw::LabelFont(16) + kw::PadY(5));
    m_afterPane = m_window->ChildWindow(
        panes.afterX, panes.y, panes.width, panes.height,
        kw::Label(m_afterLabel.GetText()) + kw::ThickBorder(true) + kw::LabelFont(16) + kw::PadY(5));
    m_beforeZoomer = std::make_unique<CPaneZoomer>(m_beforePane, &m_beforeCopy);
    m_afterZoomer = std::make_unique<CPaneZoomer>(m_afterPane, &m_afterCopy);
    m_imageZoomer = std::make_unique<CImageZoomer>(m_beforeZoomer.get(), kwNone, true);
    // Installed only once both zoomers and the zoom box exist, because Poll uses them without
    // testing for null.
    if (m_installHandler) {
        m_window->SetWindowHandler(&m_handler, this);
        // Input in the panes and the zoom box reaches the tool's poll too.
        for (CWindow* other : {m_beforePane, m_afterPane, Box() ? Box()->Window() : nullptr,
                               Box() ? Box()->Preview() : nullptr})
            if (other != nullptr && other->isValid()) other->SetSecondaryHandler(&m_handler, this);
    }
    const PackedPair desktop = m_window->GetDesktopSize(), canvas = m_window->GetWindowSize();
    // Centred across and a little above the middle, with both values capped at 200. A canvas of
    // 1632 by 918 on a 1920 by 1080 desktop lands at x 144 and y 81 * 6 / 10 = 48.
    m_window->SetPos(std::min(200, (PackedLow(desktop) - PackedLow(canvas)) / 2),
                     std::min(200, std::max(0, (PackedHigh(desktop) - PackedHigh(canvas)) / 2 * 6 / 10)));
    m_window->Update();
    if (m_sizeFraction >= 1 || m_maximize) m_window->Maximize();
    m_window->Show(true);
    UpdateTitle();
    m_window->WasResized();  // the sizes set while building are no resize of the user's
    // Cleared only as the last step, so a return further up never marks the tool as built.
    m_failed = false;
}

void ImageZoomerBeforeAfter::DrawHeading() {
    m_window->DisplayBitmap(0, 0, m_headingPicture);
    if (!m_heading.IsEmpty())
        m_window->WriteXY(0, 15, m_heading.GetText(), kw::CenterX(true) + kw::Font(m_headingFont.GetText()));
}

void ImageZoomerBeforeAfter::UpdateTitle() {
    if (m_window == nullptr || !m_afterZoomer) return;
    const double zoom = m_afterZoomer->Zoom().zoom;
    // Cut off, not rounded: a zoom of 1.257 shows as 125%.
    const int percent = static_cast<int>(std::trunc(zoom * 100));
    CTextString title;
    if (!m_title.IsEmpty())
        title.Printf("%s (%d%%)", m_title.GetText(), percent);
    else
        title.Printf("Zoom %d%%", percent);
    m_window->SetWindowTitle(title.GetText());
    // Remembered so that Poll rewrites the caption only when the zoom has changed.
    m_titleZoom = zoom;
}

void ImageZoomerBeforeAfter::Relayout() {
    DrawHeading();
    const PaneLayout panes = BeforeAfterPanes(m_window->GetWindowSize(), m_headingHeight);
    m_beforePane->SetWindowSize(panes.width, panes.height, true);
    m_afterPane->SetWindowSize(panes.width, panes.height, true);
    m_beforePane->RefreshLabel();
    // Placed by the left pane's outer width as it now is, so the left pane has to be resized
    // first.
    m_afterPane->SetPos(m_beforePane->GetWindowWidth(true) + 62, panes.y);
    m_afterPane->RefreshLabel();
    m_window->Update();
}

// Both panes take the right pane's size and fit after a resize.
void ImageZoomerBeforeAfter::RefitPanes() {
    const PackedPair pane = m_afterPane->GetWindowSize();
    // One ratio does for both panes because CopyBitmaps accepts only bitmaps of equal size.
    const double ratio =
        CPaneZoomer::FitRatio(m_afterCopy.width, m_afterCopy.height, PackedLow(pane), PackedHigh(pane));
    for (CPaneZoomer* zoomer : {m_beforeZoomer.get(), m_afterZoomer.get()}) {
        ZoomState& z = zoomer->Zoom();
        // An unfinished drag or pan belongs to the old size and is dropped. The new size and ratio
        // are stored before ResetToFit, so that the reset finds them.
        z.ClearPanAndDrag();
        z.SetWindowSize(PackedLow(pane), PackedHigh(pane));
        z.fitZoom = ratio;
        zoomer->ResetToFit();
        // Redrawn directly: a poll here would take input that the steps after it must see.
        zoomer->Redraw(false, false);
    }
}

// Returns whether a view was copied from one pane to the other. The right pane is polled first and
// its view goes to the left; then the zoom box is updated, and if that reports a change the left
// view goes to the right. The title is checked at both ends, to catch a zoom changed between polls
// as well as one changed by this poll.
bool ImageZoomerBeforeAfter::Poll(bool force, bool* release) {
    if (m_failed || m_window == nullptr) return false;
    if (m_afterZoomer->Zoom().zoom != m_titleZoom) UpdateTitle();
    if (m_window->WasResized()) {
        Relayout();
        RefitPanes();
    }
    bool changed = false;
    if (m_afterZoomer->PollMouse(force)) {
        m_afterZoomer->CopyViewTo(*m_beforeZoomer);
        changed = true;
    }
    // Reads and clears the flag together, so a change in the right pane is handed to the zoom box
    // once.
    const bool rightChanged = std::exchange(m_afterZoomer->Zoom().changed, false);
    if (m_imageZoomer->Update(rightChanged)) {
        m_beforeZoomer->CopyViewTo(*m_afterZoomer);
        changed = true;
    }
    if (m_afterZoomer->Zoom().zoom != m_titleZoom) UpdateTitle();
    // Left until last because it may ask the caller to destroy the tool. Poll itself only sets the
    // release flag, so the tool is still whole when it returns.
    HandleClose(release);
    return changed;
}

void ImageZoomerBeforeAfter::HandleClose(bool* release) {
    CPaneZoomBox* box = Box();
    // Kept in the status so that a handle can take the zoom box's close later, even when the main
    // window's close has already been dealt with.
    if (box != nullptr && box->IsClosing(true)) m_status->boxClosing = true;
    if (m_status->closed) return;
    const bool boxClosing = box != nullptr && box->IsClosing();
    if (!m_window->WindowClosing() && !boxClosing) return;
    m_status->closed = true;
    // With auto-hide off the window stays on screen after a close, unless it is already hidden or
    // the program is waiting for a close.
    if (m_autoHide || !m_window->isVisible() || CCorvane::IsWaitingForClose()) {
        m_window->Hide(true);
        if (box != nullptr) box->Hide(true);
    }
    // Destruction is asked for only when releaseOnClose is set, which Release and WaitWhileOpen
    // do. Otherwise the handle keeps the tool after the close.
    if (m_status->releaseOnClose && release != nullptr) *release = true;
}

// The slots are steps of view work: a close made in one (by the tool, or by an event callback the
// poll runs) destroys the tool, this handler with it, as the slot returns. A tool that is closing
// is left alone.

int ImageZoomerBeforeAfter::WindowHandler::OnEvent() {
    // Declared first so that it ends last, after the final use of owner in this slot.
    const ImgViewState::CViewWork work;
    if (owner == nullptr || !owner->m_status->live) return kHandlerNormal;
    bool release = false;
    owner->Poll(false, &release);
    if (release) CloseTool(owner);
    return kHandlerNormal;
}

int ImageZoomerBeforeAfter::WindowHandler::OnNotify(CWindow*, int code) {
    const ImgViewState::CViewWork work;
    if (owner == nullptr || !owner->m_status->live) return kHandlerNormal;
    // This poll passes no release pointer, so a close found in it does not destroy the tool from
    // here.
    if (code == 101)
        owner->Poll(true, nullptr);
    else if (code == 100)
        CloseTool(owner);
    return kHandlerNormal;
}

}  // namespace CodeStarters

// ---- Handle operations ---------------------------------------------------------------------------

namespace {

using CodeStarters::ImageZoomerBeforeAfter;

// To be asked before each use of the tool pointer: the status outlives the tool, so its flag can
// be read when the pointer no longer can.
bool Live(const ImgBeforeAfterHandle& handle) {
    return handle.tool != nullptr && handle.status && handle.status->live.load();
}

// The close the handle has not yet taken: the window's, or the zoom box's.
bool TakeClose(ImgBeforeAfterHandle& handle) {
    // The two closes differ: closed stays set and is reported each time, while the zoom box's
    // close is used up by the first call that sees it.
    return handle.status->closed.load() || handle.status->boxClosing.exchange(false);
}

bool WaitWhileOpen(ImgBeforeAfterHandle& handle) {
    // From here on the tool frees itself when its window closes, which the loop notices through
    // Live. It also ends on a zoom box close or when GetEvent returns false, and the result is
    // true in each case.
    handle.status->releaseOnClose = true;
    while (Live(handle) && !TakeClose(handle)) {
        if (!CCorvane::GetEvent(true)) break;
    }
    return true;
}

}  // namespace

// Destroying a handle does not close the window; it only gives up the tool, as Release describes.
ImgBeforeAfterHandle::~ImgBeforeAfterHandle() {
    ImgBeforeAfter::Release(*this);
}

namespace ImgBeforeAfter {

bool Create(ImgBeforeAfterHandle& handle, const CBitmap& before, const CBitmap& after, const ckw& options) {
    // A tool the handle already holds is given up first, not closed, so its window stays open
    // beside the new one.
    Release(handle);
    handle.closeEventReported = false;
    handle.errorText = "";
    if (CCorvane::GetMainWindow() == nullptr) return false;
    CCorvane::RunOnGuiThread([&]() -> int64_t {
        ckwList<2> toolOptions;
        // Keyword232 makes Build install the window handler, so the tool is polled by its own
        // window events and needs no calls from the handle's owner.
        toolOptions.Add(kw::Keyword232(true)).Add(options);
        auto* tool = new ImageZoomerBeforeAfter(before, after, toolOptions);
        // Read before the delete below, since the text belongs to the tool.
        handle.errorText = tool->ErrorText();
        if (tool->Failed()) {
            delete tool;
            return 0;
        }
        handle.tool = tool;
        handle.status = tool->Status();
        return 1;
    });
    if (handle.tool == nullptr) return false;
    kwTable table;
    kwTable::Fill(options, table);
    const bool* wait = table.Get<bool>(kwId::WaitforClose);
    // Waits outside the GUI step above, on the caller's own thread, because a wait on the GUI
    // thread would end at once.
    if (wait != nullptr && *wait) WaitforClose(handle);
    return true;
}

// The tool stays: it is destroyed when its window closes from now on, as nothing else will ask.
bool Release(ImgBeforeAfterHandle& handle) {
    if (Live(handle)) handle.status->releaseOnClose = true;
    handle.tool = nullptr;
    handle.status.reset();
    return true;
}

bool CloseWindow(ImgBeforeAfterHandle& handle) {
    if (!Live(handle)) return false;
    CCorvane::RunOnGuiThread([&]() -> int64_t {
        // Holds back the delete that CloseTool queues until this step has ended.
        const ImgViewState::CViewWork work;
        // Asked again because the window may have closed between the first test and this step
        // reaching the GUI thread.
        if (Live(handle)) CloseTool(handle.tool);
        return 0;
    });
    return true;
}

// On the GUI thread it returns at once: the close it waits for is made there (the event wait,
// CCorvane::GetEvent, answers false there itself).
bool WaitforClose(ImgBeforeAfterHandle& handle) {
    if (!Live(handle)) return true;
    return WaitWhileOpen(handle);
}

// Tells of a close once per handle, after which closeEventReported keeps the answer false until
// Create resets it. A tool that is already gone counts as a close. For a live one the pending
// close is taken, and closeReported in the status notes that it was.
bool WindowCloseEvent(ImgBeforeAfterHandle& handle) {
    if (!handle.status || handle.closeEventReported) return false;
    bool result = !handle.status->live.load();
    if (!result && !handle.status->closeReported.load()) {
        result = TakeClose(handle);
        handle.status->closeReported = result;
    }
    if (result) handle.closeEventReported = true;
    return result;
}

bool WindowClosed(ImgBeforeAfterHandle& handle) {
    // Unlike WindowCloseEvent this goes on answering true once the window has closed, and it is
    // true for a handle without a tool. A close of the zoom box alone gives true only once.
    if (!Live(handle)) return true;
    return TakeClose(handle);
}

ImageZoomerBeforeAfter* GetTool(const ImgBeforeAfterHandle& handle) {
    // Null as soon as a close begins, even if the object itself is still waiting to be destroyed.
    return Live(handle) ? handle.tool : nullptr;
}

}  // namespace ImgBeforeAfter

}  // namespace Corv
