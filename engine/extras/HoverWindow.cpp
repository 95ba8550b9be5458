/*
 * Shows a short text as a shadowed label next to the mouse cursor and fades it in over a capture
 * of the screen behind it. Create makes the window first; LoadResources then reads the pictures
 * and screen limits and clears notReady, which ShowHoverText tests. Each request to show builds
 * its picture in a local Composition through Compose and passes it to FadeIn, which blocks the
 * caller while it draws. OnCaptureChanged and OnMouseMove hide the label and end a running fade
 * through the shared flag stop.
 */
#include "engine/extras/HoverWindow.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "core/Bitmap.h"
#include "engine/base/WindowDc.h"
#include "engine/host/EngineServices.h"
#include "engine/windows/EngineWindow.h"
#include "engine/windows/EngineWindows.h"
#include "platform/win32.h"

namespace Corv {

namespace {

// Four times the size seen on screen: RenderTextCoverage reduces the text by 4 in both directions,
// so 52 gives letters of 13 pixels.
constexpr const char* kLabelFont = "Arial,52";
constexpr int kFadeSteps = 13;
constexpr DWORD kFadeStepMs = 15;
// The text colour (red 255, green 249, blue 223) as blue, green, red bytes.
constexpr uint8_t kTextColour[3] = {223, 249, 255};

// The order must match the slots of bitmaps, because Compose picks its pictures by index
// (kShadowLeft, kMiddle and so on).
const char* const kBitmapKeys[CHoverWindow::kBitmapCount] = {
    "Bitmaps:ShadowLeft", "Bitmaps:ShadowMiddle", "Bitmaps:ShadowRight", "Bitmaps:Left",
    "Bitmaps:Middle",     "Bitmaps:Right",        "Bitmaps:Wallpaper2"};

BITMAPINFO Info24(int width, int height) {
    BITMAPINFO info{};
    MakeDibHeader(info.bmiHeader, width, height);  // bottom-up
    return info;
}

// The value of a mask item at (column, row from the top); 0 outside the item.
uint8_t MaskValue(const CBitmap& item, int column, int row) {
    // Compose always asks for full-size edges, so this test is what lets a picture that is smaller
    // or was not loaded count as mask 0.
    if (item.pixels == nullptr || column < 0 || row < 0 || column >= item.width || row >= item.height)
        return 0;
    // One byte stands for the whole 3-byte pixel, so a mask picture is expected to be grey.
    return item.pixels[static_cast<size_t>(row) * item.stride + 3 * column];
}

}  // namespace

// The pictures of one show request: W x 40 pixels, 24-bit, rows of `stride` bytes, bottom row
// first in memory; `Row(top)` addresses a row counted from the top.
struct CHoverWindow::Composition {
    int width = 0;  // W
    int stride = 0;
    int textWidth = 0, textHeight = 0;
    std::vector<uint8_t> coverage;  // textWidth x textHeight, rows bottom-up
    std::vector<uint8_t> mask, a, b, c;

    uint8_t* Row(std::vector<uint8_t>& picture, int top) {
        // The last row comes first in memory: with 40 rows, top 0 starts at 39 * stride and top 39
        // at 0. The caller must keep top within 0..39, as nothing is checked here.
        return picture.data() + static_cast<size_t>(kHeight - 1 - top) * stride;
    }
    // Every channel of a picture pixel: c = (c * (255 - darken)) >> 8.
    void Darken(int column, int top, int darken) {
        uint8_t* p = Row(a, top) + 3 * column;
        // With darken 170 a channel of 200 becomes 200 * 85 >> 8 = 66. The shift divides by 256,
        // not 255, so even darken 0 takes one level (200 becomes 199).
        for (int k = 0; k < 3; ++k) p[k] = static_cast<uint8_t>((p[k] * (255 - darken)) >> 8);
    }
    // Every channel of a picture pixel towards a colour: c = (c * (255 - m) + colour * m) >> 8.
    void Blend(int column, int top, const uint8_t* colour, int m) {
        uint8_t* p = Row(a, top) + 3 * column;
        for (int k = 0; k < 3; ++k) p[k] = static_cast<uint8_t>((p[k] * (255 - m) + colour[k] * m) >> 8);
    }
};

CHoverWindow::CHoverWindow() = default;

CHoverWindow::~CHoverWindow() {
    for (int i = kBitmapCount - 1; i >= 0; --i) bitmaps[i].Free();
    if (m_font != nullptr) DeleteObject(m_font);
}

bool CHoverWindow::Create(CEngineCore* owner) {
    m_engine = owner;
    if (m_engine == nullptr) return false;
    // The engine's numbers start at 1 here and 0 or less means failure, while FindControl and
    // AttachHandler below take the index from 0, hence m_number - 1.
    m_number = m_engine->Windows().CreateWindowFromOptions(1, 0, 0, 1200, 50, "Hover Win",
                                                           CHoverWindow::kWindowOptions);
    if (m_number <= 0) return false;
    m_engine->Windows().WindowUseMemoryDC(ControlNumber(m_number));
    CRecordPin record = m_engine->FindControl(m_number - 1);
    if (!record) return false;
    m_window = record->handle;
    m_engineWindow = record->win.engineWindow;
    return m_engine->Windows().AttachHandler(m_number - 1, this, nullptr);
}

bool CHoverWindow::LoadResources() {
    // Fails unless Create has stored the window handle.
    if (m_window == nullptr) return false;
    // The pictures of the built-in container "HoverWindow" (read by the controls layer); without
    // them the label is composed without shadow and wallpaper.
    if (auto load = GetEngineServices().loadBuiltinBitmaps; load != nullptr)
        load("HoverWindow", kBitmapKeys, bitmaps, kBitmapCount);
    SetLayeredWindowAttributes(m_window, 0, 255, LWA_ALPHA);
    // The limits cover all monitors, so left and top can be negative when a monitor lies left of
    // or above the primary one. They are read only here; Compose keeps using these values.
    screenLeft = GetSystemMetrics(SM_XVIRTUALSCREEN);
    screenRight = screenLeft + GetSystemMetrics(SM_CXVIRTUALSCREEN);
    screenTop = GetSystemMetrics(SM_YVIRTUALSCREEN);
    screenBottom = screenTop + GetSystemMetrics(SM_CYVIRTUALSCREEN);
    primaryWidth = GetSystemMetrics(SM_CXSCREEN);
    primaryHeight = GetSystemMetrics(SM_CYSCREEN);
    // Cleared last, so that ShowHoverText refuses requests until the pictures and limits are in
    // place.
    notReady = false;
    return true;
}

void CHoverWindow::Hide() {
    // Leaves the flag shown as it is; callers that end the label clear it themselves.
    ShowWindow(m_window, SW_HIDE);
}

// Into the back buffer and onto the window, so that a later paint shows the same picture.
void CHoverWindow::DrawPicture(const uint8_t* pixels, int width, int height) {
    if (m_engineWindow == nullptr || pixels == nullptr) return;
    BITMAPINFO info = Info24(width, height);
    // The lock is held over both copies; if it cannot be had, this picture is simply not drawn.
    CDrawLock lock(*m_engineWindow, kLockBlit);
    if (!lock) return;
    for (HDC dc : {m_engineWindow->Surface().MemoryDc(), m_engineWindow->Surface().WindowDc()})
        if (dc != nullptr)
            SetDIBitsToDevice(dc, 0, 0, width, height, 0, 0, 0, height, pixels, &info, DIB_RGB_COLORS);
}

HFONT CHoverWindow::LabelFont(const char* description) {
    // The font is made once and kept until the destructor, so a later call with another
    // description still gets the first font. Callers must not delete it.
    if (m_font != nullptr) return m_font;
    // "Face,size": the size in pixels.
    std::string text = description != nullptr ? description : "";
    size_t comma = text.find(',');
    std::string face = text.substr(0, comma);
    // "Arial,52" gives the face "Arial" and size 52. Without a comma the whole text is the face
    // and the size is 0, which lets GDI choose its default height.
    int size = comma == std::string::npos ? 0 : std::atoi(text.c_str() + comma + 1);
    std::wstring wide(face.begin(), face.end());
    // The negative height asks for the letter height without internal leading; a positive one
    // would give smaller letters.
    m_font = CreateFontW(-size, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, ANSI_CHARSET, OUT_DEFAULT_PRECIS,
                         CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH, wide.c_str());
    return m_font;
}

// Draws the text white on black at four times its size and averages each 4 x 4 block into one
// coverage byte, which gives smooth edges. Returns true on failure, false on success. Empty text
// has no width and therefore fails.
bool CHoverWindow::RenderTextCoverage(const char* description, const char* text,
                                      std::vector<uint8_t>& coverage, int* width, int* height) {
    coverage.clear();
    *width = *height = 0;
    HFONT textFont = LabelFont(description);
    HDC reference = m_engineWindow != nullptr ? m_engineWindow->Surface().CurrentDc() : nullptr;
    HDC memory = textFont != nullptr ? CreateCompatibleDC(reference) : nullptr;
    HBRUSH black = CreateSolidBrush(0);
    if (memory == nullptr || black == nullptr || text == nullptr) {
        if (memory != nullptr) DeleteDC(memory);
        if (black != nullptr) DeleteObject(black);
        return true;
    }
    HGDIOBJ oldFont = SelectObject(memory, textFont);
    int length = static_cast<int>(std::strlen(text));
    SIZE extent{};
    TEXTMETRICW metrics{};
    GetTextExtentPoint32A(memory, text, length, &extent);
    GetTextMetricsW(memory, &metrics);
    // Both sizes are rounded up to a multiple of 4 so that the blocks fit exactly: a text 101
    // pixels wide is drawn in 104 and gives 26 columns.
    int w = (extent.cx + 3) & ~3, h = (metrics.tmHeight + metrics.tmExternalLeading + 3) & ~3;
    *width = w / 4;
    *height = h / 4;
    bool failed = true;
    // The new DC still holds its default monochrome bitmap, so this one is monochrome too: each
    // pixel is fully on or off, and the grey levels come only from the averaging below.
    HBITMAP picture = w > 0 && h > 0 ? CreateCompatibleBitmap(memory, w, h) : nullptr;
    if (picture != nullptr) {
        HGDIOBJ oldBitmap = SelectObject(memory, picture);
        RECT all{0, 0, w, h};
        FillRect(memory, &all, black);
        SetTextColor(memory, 0xFFFFFF);
        SetBkColor(memory, 0);
        TextOutA(memory, 0, 0, text, length);
        // GetDIBits needs a bitmap that is not selected into a DC, so it is taken out before the
        // read.
        SelectObject(memory, oldBitmap);
        std::vector<uint8_t> pixels(static_cast<size_t>(w) * h * 4);
        BITMAPINFO info = Info24(w, h);
        if (GetDIBits(memory, picture, 0, h, pixels.data(), &info, DIB_RGB_COLORS) == h) {
            int stride = (3 * w + 3) & ~3, ow = w / 4, oh = h / 4;
            coverage.assign(static_cast<size_t>(ow) * oh, 0);
            for (int y = 0; y < oh; ++y)
                for (int x = 0; x < ow; ++x) {
                    // Sixteen samples of 0 or 255 from the first channel: with 4 of them lit, 1020
                    // / 16 = 63.
                    int sum = 0;
                    for (int dy = 0; dy < 4; ++dy)
                        for (int dx = 0; dx < 4; ++dx)
                            sum += pixels[static_cast<size_t>(4 * y + dy) * stride + 3 * (4 * x + dx)];
                    coverage[static_cast<size_t>(y) * ow + x] = static_cast<uint8_t>(sum / 16);
                }
            failed = false;
        }
        DeleteObject(picture);
    }
    SelectObject(memory, oldFont);
    DeleteObject(black);
    DeleteDC(memory);
    return failed;
}

// Copies a screen area into pixels as 24-bit rows, bottom row first. Returns 0 on success and 1 on
// failure, with pixels then empty. The copy passes through the window's own drawing DC and
// overwrites what was there.
int CHoverWindow::CaptureScreen(int x, int y, int width, int height, std::vector<uint8_t>& pixels) {
    pixels.clear();
    if (width <= 0 || height <= 0 || m_engineWindow == nullptr) return 1;
    // Four bytes a pixel is never less than a 24-bit row padded to 4 bytes, so GetDIBits has room;
    // Compose later cuts the buffer to the exact size.
    pixels.resize(static_cast<size_t>(width) * 4 * height);
    CWindowDc screenDc(nullptr);
    HDC screen = screenDc.Get();
    HDC drawing = m_engineWindow->Surface().CurrentDc();
    HDC memory = drawing != nullptr ? CreateCompatibleDC(drawing) : nullptr;
    // Made from the drawing DC, since one made from the fresh memory DC would be monochrome.
    HBITMAP bitmap = memory != nullptr ? CreateCompatibleBitmap(drawing, width, height) : nullptr;
    bool ok = screen != nullptr && bitmap != nullptr;
    if (ok) {
        // CAPTUREBLT includes other layered windows in the copy. The label itself must already be
        // hidden, or it would end up in its own background.
        BitBlt(drawing, 0, 0, width, height, screen, x, y, SRCCOPY | CAPTUREBLT);
        HGDIOBJ old = SelectObject(memory, bitmap);
        BitBlt(memory, 0, 0, width, height, drawing, 0, 0, SRCCOPY | CAPTUREBLT);
        SelectObject(memory, old);
        BITMAPINFO info = Info24(width, height);
        ok = GetDIBits(memory, bitmap, 0, height, pixels.data(), &info, DIB_RGB_COLORS) == height;
    }
    if (bitmap != nullptr) DeleteObject(bitmap);
    if (memory != nullptr) DeleteDC(memory);
    if (!ok) {
        pixels.clear();
        return 1;
    }
    return 0;
}

// Steps 5 to 13 of a show request: text, size, place, capture, shadow, label, text.
bool CHoverWindow::Compose(Composition& c, const char* text) {
    if (RenderTextCoverage(kLabelFont, text, c.coverage, &c.textWidth, &c.textHeight)) return false;
    // The 32 extra columns hold 13 for each label end and 6 for the shadow on the right. A text of
    // 100 gives W = 132, with the label in columns 0..125 and the text from column 13.
    const int w = c.textWidth, W = w + 32;
    if (W < 1 || W > kMaxWidth) return false;
    c.width = W;
    c.stride = (3 * W + 3) & ~3;

    POINT cursor{};
    GetCursorPos(&cursor);
    int x = std::max<int>(cursor.x + 5, screenLeft), y = std::max<int>(cursor.y + 5, screenTop);
    // At the right edge the label moves left and above the cursor. With a right limit of 1920, W =
    // 232 and the cursor at (1800, 500), x goes from 1805 to 1688 and y from 505 to 455, so its 40
    // rows end at 494. With the cursor at row 20, y would be -25 and becomes 75, below the cursor.
    if (x + W >= screenRight) {
        x = screenRight - W;
        y -= 50;
        if (y < 0) y += 100;
    }
    if (y + kHeight >= screenBottom) y = screenBottom - kHeight;
    // Done last, so that the left and top edges win when the label does not fit between the
    // limits.
    x = std::max(x, screenLeft);
    y = std::max(y, screenTop);
    SetWindowPos(m_window, HWND_NOTOPMOST, x, y, std::min(W, primaryWidth), std::min(kHeight, primaryHeight),
                 SWP_NOACTIVATE);

    if (CaptureScreen(x, y, W, kHeight, c.a) != 0) return false;
    const size_t bytes = static_cast<size_t>(c.stride) * kHeight;
    c.a.resize(bytes);  // the rows as the label's stride counts them
    // Puts the captured background into the window before it is shown, so that its appearance
    // changes nothing on the screen.
    DrawPicture(c.a.data(), W, kHeight);
    // Copied before any darkening: b keeps the bare background, a becomes the finished label, and
    // FadeIn mixes the two into c.
    c.b = c.a;
    c.c.assign(bytes, 0);
    c.mask.assign(static_cast<size_t>(W) * kHeight, 0);
    // The mask runs from the top row down without padding, unlike the pictures, so the two must
    // not share an offset.
    auto mask = [&](int column, int top) -> uint8_t& {
        return c.mask[static_cast<size_t>(top) * W + column];
    };

    // Drop shadow over rows 2..32.
    for (int r = 0; r < 31; ++r) {
        // One column of the middle picture is stretched over the whole width, then 16 columns at
        // each end are replaced by the side pictures. W is at least 33 here, so the ends do not
        // overlap.
        uint8_t middle = MaskValue(bitmaps[kShadowMiddle], 0, r);
        for (int col = 0; col < W; ++col) mask(col, r + 2) = middle;
        for (int i = 0; i < 16; ++i) {
            mask(i, r + 2) = MaskValue(bitmaps[kShadowLeft], i, r);
            if (W - 16 + i >= 0) mask(W - 16 + i, r + 2) = MaskValue(bitmaps[kShadowRight], i, r);
        }
    }
    for (int top = 0; top < kHeight; ++top)
        for (int col = 0; col < W; ++col) c.Darken(col, top, 2 * mask(col, top) / 3);

    // The label over rows 0..26: the wallpaper through the label mask.
    std::fill(c.mask.begin(), c.mask.end(), 0);
    for (int r = 0; r < 27; ++r) {
        uint8_t middle = MaskValue(bitmaps[kMiddle], 0, r);
        for (int col = 0; col <= w + 25; ++col) mask(col, r) = middle;
        for (int i = 0; i < 13; ++i) {
            mask(i, r) = MaskValue(bitmaps[kLeft], i, r);
            mask(w + 13 + i, r) = MaskValue(bitmaps[kRight], i, r);
        }
    }
    CBitmap wallpaper;
    bitmaps[kWallpaper].CopyTo(wallpaper);
    for (int r = 0; r < 27; ++r)
        for (int col = 0; col < W; ++col) {
            // The wallpaper is not repeated: pixels beyond its size, or all of them if it was not
            // loaded, keep the shadowed background.
            const uint8_t* p = wallpaper.pixels != nullptr && r < wallpaper.height && col < wallpaper.width
                                   ? wallpaper.pixels + static_cast<size_t>(r) * wallpaper.stride + 3 * col
                                   : nullptr;
            if (p != nullptr) c.Blend(col, r, p, mask(col, r));
        }
    wallpaper.Free();

    // The text's shadow (left column 15, bottom row 23), then the text 2 pixels left and up.
    for (int j = 0; j < c.textHeight; ++j)
        for (int i = 0; i < w; ++i) {
            // Coverage row 0 is the bottom of the text, so top falls as j grows, and rows that
            // would pass the upper edge are dropped. A quarter of the coverage, at most 63, keeps
            // this shadow light.
            int t = c.coverage[static_cast<size_t>(j) * w + i], top = 23 - j;
            if (t != 0 && top >= 0 && 15 + i < W) c.Darken(15 + i, top, t / 4);
        }
    for (int j = 0; j < c.textHeight; ++j)
        for (int i = 0; i < w; ++i) {
            int t = c.coverage[static_cast<size_t>(j) * w + i], top = 21 - j;
            if (t != 0 && top >= 0 && 13 + i < W) c.Blend(13 + i, top, kTextColour, t);
        }
    return true;
}

// Steps 14 to 16: show the window over the capture and blend the picture in.
void CHoverWindow::FadeIn(Composition& c) {
    SetLayeredWindowAttributes(m_window, 0, 0, LWA_COLORKEY);
    ShowWindow(m_window, SW_SHOWNA);
    HWND focus = GetFocus();
    SetWindowPos(m_window, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    const size_t bytes = c.a.size();
    for (int i = 0; i < kFadeSteps && !stop.load(); ++i) {
        // Runs from 0 at i = 0 over 127 at i = 6 to 255 at i = 12, so the thirteenth step shows
        // the full label.
        int alpha = std::min(255, 255 * i / 12);
        for (size_t k = 0; k < bytes; ++k)
            c.c[k] = static_cast<uint8_t>((c.a[k] * alpha + c.b[k] * (255 - alpha)) >> 8);
        DrawPicture(c.c.data(), c.width, kHeight);
        m_fadeStepsDrawn = i + 1;
        // Full opacity replaces the black colour key only once the first frame has been drawn; the
        // fade itself is done in the pixels.
        if (i == 0) SetLayeredWindowAttributes(m_window, 0, 255, LWA_ALPHA);
        Sleep(kFadeStepMs);
        MSG pending{};
        // Peeking also delivers messages sent to this thread: a lost capture or mouse moves over
        // the label set the stop flag here.
        if (PeekMessageW(&pending, focus, WM_MOUSEWHEEL, WM_MOUSEWHEEL, PM_NOREMOVE)) break;
    }
    DrawPicture(c.c.data(), c.width, kHeight);
    GdiFlush();
    // When stop is set the handler has already hidden the window, so the label must not be marked
    // as shown.
    if (!stop.load()) shown = true;
    stop = false;
}

// With hide set, text is ignored and the answer is true even if nothing was visible. Otherwise it
// returns after the fade, about 13 * 15 = 195 ms plus drawing, and false means not ready, no text
// or a failed Compose.
bool CHoverWindow::ShowHoverText(bool hide, const char* text) {
    if (m_window == nullptr || notReady.load()) return false;
    if (!hide && (text == nullptr || *text == '\0')) return false;
    stop = false;
    moveCounter = 0;
    if (hide) {
        if (shown.load()) {
            Hide();
            shown = false;
        }
        return true;
    }
    m_fadeStepsDrawn = 0;
    tracking = true;
    // The old label has to be gone before Compose captures the screen.
    Hide();
    SetLayeredWindowAttributes(m_window, 0, 0, LWA_ALPHA);
    InvalidateRect(m_window, nullptr, TRUE);
    Composition composition;
    if (!Compose(composition, text)) return false;
    FadeIn(composition);
    return true;
}

int CHoverWindow::OnCaptureChanged() {
    tracking = false;
    stop = true;
    shown = false;
    Hide();
    return kHandlerNormal;
}

int CHoverWindow::OnMouseMove(int, int) {
    // fetch_add gives the count before this move, so the first four moves are tolerated and the
    // fifth hides the label. ShowHoverText starts the count again for each request.
    if (tracking.load() && moveCounter.fetch_add(1) >= 4) {
        stop = true;
        shown = false;
        Hide();
        // If this window holds the capture, Windows answers with WM_CAPTURECHANGED, and
        // OnCaptureChanged then clears tracking.
        ReleaseCapture();
    }
    return kHandlerNormal;
}

}  // namespace Corv
