// CHoverWindow: the short help text shown next to the mouse pointer while it rests on a control
// that has a hover text.
//
// One per engine host, an engine window ("Hover Win": hidden, borderless, layered) whose primary
// handler is this object. A show request places the label just below and right of the pointer,
// captures the screen under it, composes a drop shadow, a label cut from a wallpaper by its end
// masks and the text (light, over a dark text shadow) over the capture, and fades the picture in
// over the capture in 13 steps of 15 ms.
//
// GUI thread only: the host's hover callback runs in a control's window procedure, the slots in
// the hover window's own. A fade blocks the GUI thread for about 200 ms; it peeks at the queue, so
// messages sent to the thread meanwhile (capture loss, mouse moves) can cut it short.
#pragma once

#include <atomic>
#include <cstdint>
#include <vector>

#include "core/Bitmap.h"
#include "engine/windows/WindowHandler.h"
#include "platform/base/Types.h"

namespace Corv {

class CEngineCore;
class CWinEngineHost;
class CEngineWindow;

// What the host needs of its hover window: a control's hover text shown by the pointer (hide false)
// or taken down (hide true). CHoverWindow implements it. GUI thread only.
class IHoverTextWindow {
public:
    virtual bool ShowHoverText(bool hide, const char* text) = 0;

protected:
    ~IHoverTextWindow() = default;
};

class CHoverWindow : public CWindowHandler, public IHoverTextWindow {
public:
    // The options of the hover window's engine window.
    static constexpr const char* kWindowOptions =
        "nocaption,nosizing innsersize noborder nosysmenu nxransparent hide";

    // The bitmap slots, in the order they are read.
    enum Bitmap {
        kShadowLeft,
        kShadowMiddle,
        kShadowRight,
        kLeft,
        kMiddle,
        kRight,
        kWallpaper,
        kBitmapCount
    };
    static constexpr int kHeight = 40;
    static constexpr int kMaxWidth = 1199;

    CHoverWindow();
    ~CHoverWindow() override;

    // Creates the engine window (1200 x 50, position 0, 0, title "Hover Win", whose first paint
    // leaves its buffers as they are) and becomes its primary handler. GUI thread.
    bool Create(CEngineCore* engine);
    // Reads the seven bitmaps of the built-in container "HoverWindow" (through the engine services;
    // they stay empty without them), makes the window opaque and notes the screen's extent. Until it has
    // run, every request is refused.
    bool LoadResources();
    // hide false: show the text by the pointer; hide true: take the label down when shown.
    bool ShowHoverText(bool hide, const char* text) override;
    // The screen rectangle as 24-bit bottom-up pixels in width x 4 x height bytes. 0 on success,
    // 1 on failure (pixels empty).
    int CaptureScreen(int x, int y, int width, int height, std::vector<uint8_t>& pixels);
    // Coverage of the text at a quarter of its rendered size (4 x 4 supersampling): one byte per
    // pixel (width x height of them), 0 background, 255 full, rows bottom-up. True on failure.
    bool RenderTextCoverage(const char* font, const char* text, std::vector<uint8_t>& coverage, int* width,
                            int* height);

    int OnCaptureChanged() override;
    int OnMouseMove(int x, int y) override;

    HWND GetWindowHandle() const { return m_window; }
    bool IsShown() const { return shown.load(); }
    bool IsTracking() const { return tracking.load(); }
    // The fade steps drawn for the last text shown: 13 for a whole fade, fewer when it was cut
    // short (the step that saw the cause counts), 0 when composing failed. A request refused at
    // once (not ready, no text) or a hide request leaves it as it was.
    int FadeStepsDrawn() const { return m_fadeStepsDrawn.load(); }

    int32_t screenLeft = 0, screenRight = 0, screenTop = 0, screenBottom = 0;
    int32_t primaryWidth = 0, primaryHeight = 0;
    std::atomic<int32_t> moveCounter{0};
    std::atomic<bool> tracking{false};
    CBitmap bitmaps[kBitmapCount];
    std::atomic<bool> notReady{true};
    std::atomic<bool> stop{false};
    std::atomic<bool> shown{false};

private:
    struct Composition;
    void Hide();
    void DrawPicture(const uint8_t* pixels, int width, int height);
    HFONT LabelFont(const char* description);
    bool Compose(Composition& c, const char* text);
    void FadeIn(Composition& c);

    CEngineCore* m_engine = nullptr;
    int32_t m_number = 0;  // 1-based engine window number
    HWND m_window = nullptr;
    CEngineWindow* m_engineWindow = nullptr;
    HFONT m_font = nullptr;
    std::atomic<int> m_fadeStepsDrawn{0};  // written on the GUI thread, read by tests on others
};

}  // namespace Corv
