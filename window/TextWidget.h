// CTextWidget: one piece of text (markup allowed) in a borderless child window of its own, placed
// inside a parent window. By default it has no background of its own: it shows the parent's pixels
// under it and writes its text over them, so it looks like text drawn on the parent but can be
// moved, re-placed, rewritten, faded and dragged without disturbing the parent's drawing. Windows
// use one as their title label (CWindow::SetTitleLabel).
//
// The widget is itself a CWindow bound to its child window, and so that window's primary handler:
// OnNotify and OnMoving run on the GUI thread. Every text drawing holds the widget's window lock
// from the background to the screen copy, so a drawing by the program and a redraw after a user's
// move never interleave. The widget belongs to whoever created it (the program, the dev panel, a
// window's title label); when the engine destroys its window, the window's record callback frees
// it, like any bound window.
//
// The captured background goes when the parent window closes and gives its pixels back (the
// widget's window with them). That release comes on the closing thread, under the widget window's
// drawing lock: the picture is shared under a lock of its own, so a drawing under way finishes on
// the copy it holds. The next text drawn after the window is shown again captures it anew.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>

#include "core/Bitmap.h"
#include "core/PackedPair.h"
#include "core/RgbColor.h"
#include "core/TextString.h"
#include "engine/ui/Widget.h"
#include "options/Keyword.h"
#include "window/Window.h"
#include "window/WindowLink.h"

namespace Corv {

class CWinEngineHost;

class CTextWidget : public CWindow {
public:
    // The widget's generic face.
    class CWidget final : public Corv::CWidget {
    public:
        explicit CWidget(CTextWidget* owner) : m_owner(owner) {}
        CWindow* GetWindow() override;
        bool SetLocation(int32_t x, int32_t y) override;
        bool isValid() override;
        bool Show(bool show) override;
        bool Hide(bool hide) override;
        int32_t GetID() override;
        const char* GetName() override;
        bool Redraw() override;
        bool UpdateBg(bool updateNow) override;

    private:
        CTextWidget* m_owner;
    };

    // Placement in the parent (hMode, vMode): 0 left/top, 1 right/bottom, 2 centre, 3 as given.
    // Text inside the widget: textJustH 0 left, 1 right, 2 centre; textJustV 0 top, 1 bottom,
    // 2 centre.
    static constexpr int32_t kPlaceNone = 3;

    // Width below 1: as wide as the text (200 for an empty text), a negative width adds its
    // magnitude (at most 5000); height below 1: the font's height, a negative height adds its
    // magnitude (at most 200). A null parent leaves the widget unbound.
    CTextWidget(CWindow* parent, int32_t x, int32_t y, int32_t width, int32_t height, const char* text,
                const ckw& options = kwNone);
    ~CTextWidget() override;

    // Draws the text, which becomes the stored text.
    void Write(const char* text);
    // Moves the widget (its pads cleared), captures the parent's pixels there and redraws.
    void Move(int32_t x, int32_t y);
    // Client size; grows the canvas when it is smaller; no redraw. False without a window.
    bool SetSize(PackedPair size);
    PackedPair GetSize() const { return PackPair(m_width, m_height); }
    bool Show(bool show = true);
    bool Hide(bool hide = true);
    // Captures the background, redraws the stored text and, with updateNow, copies to the screen.
    bool UpdateBg(bool updateNow);
    bool CalcPosition();
    void CaptureBackground();
    void DrawBackground();
    void DrawText(const char* text);

    // Handler slots (GUI thread).
    int OnNotify(CWindow* sender, int code) override;
    int OnMoving(int x, int y) override;

    CWidget* GetWidget() const { return m_face.get(); }
    bool IsBound() const { return m_bound; }
    bool IsTransparent() const { return m_transparent; }
    PackedPair GetPosition() const { return PackPair(m_x, m_y); }
    const char* GetStoredText() const { return m_text.GetText(); }

private:
    // Bound, and the parent window still open: a widget of a window closed by the toolkit draws,
    // moves and shows nothing more.
    bool Live() const;
    void HoldToParent(int32_t& width, int32_t& height) const;
    void Create(const char* text, const ckw& options);
    void ReadPlacement(const kwTable& table);
    void Fade(const CBitmap* background);
    // The captured background (null when none); a new one replaces it unless the widget's pixels
    // went meanwhile.
    std::shared_ptr<const CBitmap> Background() const;
    void KeepBackground(CBitmap&& pixels);
    bool PixelsGone() const;
    // The widget's window gave its pixels back (released) or got them again.
    static void OnPixels(void* widget, bool released);

    CTextString m_text;
    mutable std::mutex m_backgroundLock;
    std::shared_ptr<const CBitmap> m_background;    // under m_backgroundLock
    std::atomic<bool> m_backgroundReleased{false};  // captured again at the next drawing
    // The widget's own engine window, which calls OnPixels; the binding's record pin keeps it until
    // the widget goes, and the destructor takes the listener back.
    CEngineWindow* m_pixelsSource = nullptr;
    bool m_created = false;
    bool m_transparent = false;
    int32_t m_hMode = kPlaceNone;
    int32_t m_vMode = kPlaceNone;
    int32_t m_textJustH = 0;
    int32_t m_textJustV = 2;
    int32_t m_textOffsetY = 0;
    CWindow* m_parentWindow = nullptr;
    WindowLink m_parentLink;  // the parent, asked whether it is still open
    CWindow* m_widgetWindow = nullptr;
    CWinEngineHost* m_host = nullptr;
    bool m_bound = false;
    double m_opacity = 0;
    int32_t m_width = 0, m_height = 0;
    int32_t m_x = 0, m_y = 0;
    int32_t m_requestedX = 0, m_requestedY = 0;
    int32_t m_padX = 0, m_padY = 0;
    bool m_padsApplied = false;
    bool m_hidden = false;
    bool m_movingDraw = false;
    bool m_allowDrag = false;
    RgbColor m_bgColor;
    RgbColor m_fgColor;
    std::unique_ptr<CWidget> m_face;
};

}  // namespace Corv
