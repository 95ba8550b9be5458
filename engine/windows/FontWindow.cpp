// CEngineWindow::GetFont: the window's side of a font request (FontRequest.h).
#include "engine/fonts/FontRequest.h"
#include "engine/host/EngineCore.h"
#include "engine/windows/EngineWindow.h"
#include "platform/win32.h"

namespace Corv {

namespace {

class WindowFontTarget : public IFontWindow {
public:
    explicit WindowFontTarget(CEngineWindow& window) : m_window(window) {}

    HFONT CurrentFont() const override { return m_window.Fonts().Current(); }
    void LockDrawing(int ownerCode) override { m_window.LockDraw(ownerCode); }
    void UnlockDrawing() override { m_window.UnlockDraw(); }

    // Called with the drawing lock held; a destroyed window has no DCs to select the font into.
    void MakeFontCurrent(HFONT font, FontRecord* record) override {
        if (m_window.IsDestroyed()) return;
        CWindowFonts& fonts = m_window.Fonts();
        HFONT previous = fonts.Current();
        fonts.SetCurrent(font);
        m_window.Surface().SelectFont(font);  // into each of the surface's DCs, the current one too
        if (m_window.Handle() != nullptr) m_window.UpdateTextMetrics(m_window.Surface().CurrentDc(), false, true);
        // A font no record owns belongs to the window alone.
        if (fonts.Record() == nullptr && previous != nullptr && previous != font) {
            fonts.ForgetExtents();
            DeleteObject(previous);
        }
        fonts.SetRecord(record);
    }

private:
    CEngineWindow& m_window;
};

}  // namespace

HFONT CEngineWindow::GetFont(const char* description, const char* key, int mode) {
    if (m_engine == nullptr) return description == nullptr || *description == 0 ? m_fonts.Current() : nullptr;
    if (HWND status = m_engine->Status().Window(); status != nullptr) m_engine->Fonts().SetFaceWindow(status);
    WindowFontTarget target(*this);
    return RequestFont(m_engine->Fonts(), target, description, key, mode);
}

}  // namespace Corv
