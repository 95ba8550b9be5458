// The before/after view: one window with two side-by-side panes, "Original Image" and "Result
// Image", that always show the same part of their bitmaps at the same zoom; zooming or dragging in
// either pane, or in the view's own zoom box, moves both. The title carries the zoom percentage.
//
// Threads: ImgBeforeAfter operations run on the program's thread; the tool is built, polled and
// destroyed on the GUI thread (the operations hand the work over and wait). A handle never touches
// the tool itself: it reads the tool's status block, which the handle and the tool share and which
// outlives the tool.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>

#include "core/Bitmap.h"
#include "core/PackedPair.h"
#include "core/TextString.h"
#include "engine/windows/WindowHandler.h"
#include "options/Keyword.h"

namespace Corv {

class CImageZoomer;
class CPaneZoomer;
class CPaneZoomBox;
class CWindow;

// What a handle knows of its tool. Written by the tool on the GUI thread.
struct BeforeAfterStatus {
    std::atomic<bool> live{true};            // cleared when the tool is destroyed
    std::atomic<bool> closed{false};         // the window or its zoom box was asked to close
    std::atomic<bool> boxClosing{false};     // the zoom box reported a close not yet taken
    std::atomic<bool> closeReported{false};  // the tool's one close report was given
    std::atomic<bool> releaseOnClose{false};
};

namespace CodeStarters {

class ImageZoomerBeforeAfter {
public:
    ImageZoomerBeforeAfter(const CBitmap& before, const CBitmap& after, const ckw& options);
    ~ImageZoomerBeforeAfter();
    ImageZoomerBeforeAfter(const ImageZoomerBeforeAfter&) = delete;
    ImageZoomerBeforeAfter& operator=(const ImageZoomerBeforeAfter&) = delete;

    // The tool's poll; true when a pane changed. *release is set when the tool should be destroyed.
    bool Poll(bool force, bool* release);
    void Relayout();
    void UpdateTitle();

    bool Failed() const { return m_failed; }
    const char* ErrorText() const { return m_errorText.GetText(); }
    const std::shared_ptr<BeforeAfterStatus>& Status() const { return m_status; }
    CWindow* Window() const { return m_window; }
    CWindow* BeforePane() const { return m_beforePane; }
    CWindow* AfterPane() const { return m_afterPane; }
    CPaneZoomer* AfterZoomer() const { return m_afterZoomer.get(); }
    CPaneZoomer* BeforeZoomer() const;
    CPaneZoomBox* Box() const;

private:
    class WindowHandler : public CWindowHandler {
    public:
        void Init(void* userData) override { owner = static_cast<ImageZoomerBeforeAfter*>(userData); }
        int OnEvent() override;
        int OnNotify(CWindow* sender, int code) override;
        ImageZoomerBeforeAfter* owner = nullptr;
    };

    void Build(const CBitmap& before, const CBitmap& after, const ckw& options);
    bool CopyBitmaps(const CBitmap& before, const CBitmap& after);
    void ReadOptions(const ckw& options);
    void DrawHeading();
    void RefitPanes();
    void HandleClose(bool* release);

    std::shared_ptr<BeforeAfterStatus> m_status = std::make_shared<BeforeAfterStatus>();
    double m_titleZoom = -1.0;
    CWindow* m_window = nullptr;
    CWindow* m_beforePane = nullptr;
    CWindow* m_afterPane = nullptr;
    std::unique_ptr<CImageZoomer> m_imageZoomer;
    std::unique_ptr<CPaneZoomer> m_beforeZoomer;
    std::unique_ptr<CPaneZoomer> m_afterZoomer;
    CBitmap m_headingPicture;
    CBitmap m_beforeCopy, m_afterCopy;
    CTextString m_errorText{"There were no errors."};
    double m_sizeFraction = 0.85;
    bool m_maximize = false, m_reversed = false, m_installHandler = false, m_autoHide = true;
    bool m_failed = true;
    WindowHandler m_handler;
    int32_t m_headingHeight = 0;
    CTextString m_heading;
    CTextString m_title{"Corvane Before & After Image"};
    CTextString m_headingFont{"22"};
    CTextString m_beforeLabel{"Original Image"}, m_afterLabel{"Result Image"};
};

}  // namespace CodeStarters

// The window size for a desktop (below 1 x 1: 1920 x 1080) and kw::Percent (0: 85%, below 35:
// 35%, 35..99 as given, above: maximised at 85%).
struct BeforeAfterSize {
    int32_t width = 0, height = 0;
    bool maximize = false;
};
BeforeAfterSize BeforeAfterWindowSize(PackedPair desktop, int32_t percent);
// The panes of a canvas with a heading of the given height (0: none).
struct PaneLayout {
    int32_t width = 0, height = 0, y = 0, afterX = 0;
};
PaneLayout BeforeAfterPanes(PackedPair canvas, int32_t headingHeight);

// The caller's handle.
struct ImgBeforeAfterHandle {
    ImgBeforeAfterHandle() = default;
    ~ImgBeforeAfterHandle();
    ImgBeforeAfterHandle(const ImgBeforeAfterHandle&) = delete;
    ImgBeforeAfterHandle& operator=(const ImgBeforeAfterHandle&) = delete;

    CodeStarters::ImageZoomerBeforeAfter* tool = nullptr;
    std::shared_ptr<BeforeAfterStatus> status;
    bool closeEventReported = false;
    CTextString errorText;  // the build's error text ("There were no errors." when it was built)
};

namespace ImgBeforeAfter {

// False (no tool) for a missing or unusable bitmap, bitmaps of different sizes, or no window.
bool Create(ImgBeforeAfterHandle& handle, const CBitmap& before, const CBitmap& after,
            const ckw& options = kwNone);
bool Release(ImgBeforeAfterHandle& handle);
bool CloseWindow(ImgBeforeAfterHandle& handle);
// Until the view closes (always true); on the GUI thread at once.
bool WaitforClose(ImgBeforeAfterHandle& handle);
bool WindowCloseEvent(ImgBeforeAfterHandle& handle);
bool WindowClosed(ImgBeforeAfterHandle& handle);
// The live tool, for tests (null when gone).
CodeStarters::ImageZoomerBeforeAfter* GetTool(const ImgBeforeAfterHandle& handle);

}  // namespace ImgBeforeAfter

}  // namespace Corv
