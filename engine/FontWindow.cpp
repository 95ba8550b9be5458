// CEngineWindow::GetFont: the window's side of a font request (FontRequest.h).
#include "engine/EngineWindow.h"
#include "engine/FontRequest.h"
#include "engine/WinEngine.h"
#include "platform/win32.h"

namespace Corv {

namespace {

class WindowFontTarget : public IFontWindow {
public:
    explicit WindowFontTarget(CEngineWindow& window) : window(window) {}

    HFONT CurrentFont() const override { return window.currentFont; }
    void LockDrawing(int ownerCode) override { window.AcquireDrawLock(ownerCode); }
    void UnlockDrawing() override { window.ReleaseDrawLock(); }

    // Called with the drawing lock held; a destroyed window has no DCs to select the font into.
    void MakeFontCurrent(HFONT font, FontRecord* record) override {
        if (window.IsDestroyed()) return;
        HFONT previous = window.currentFont;
        window.currentFont = font;
        window.fontStackBase = font;
        if (window.windowDc != nullptr) SelectObject(window.windowDc, font);
        if (window.memoryDc != nullptr && window.memoryDc != window.windowDc)
            SelectObject(window.memoryDc, font);
        if (window.handle != nullptr) window.UpdateTextMetrics(window.currentDc, false);
        // A font no record owns belongs to the window alone.
        if (window.fontRecord == nullptr && previous != nullptr && previous != font) DeleteObject(previous);
        window.fontRecord = record;
    }

private:
    CEngineWindow& window;
};

}  // namespace

HFONT CEngineWindow::GetFont(const char* description, const char* key, int mode) {
    if (engine == nullptr) return description == nullptr || *description == 0 ? currentFont : nullptr;
    if (engine->statusWindow != nullptr) engine->fonts.SetFaceWindow(engine->statusWindow);
    WindowFontTarget target(*this);
    return RequestFont(engine->fonts, target, description, key, mode);
}

}  // namespace Corv
