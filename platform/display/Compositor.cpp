/*
 * Paints windows, menus and the whole desktop in software into a CPixelImage, whose pixels are
 * 0x00RRGGBB. An entry point sizes and fills the image with Allocate, then draws back to front, so
 * later drawing covers earlier. A window goes through DrawWindow to DrawFrame and DrawClient, and
 * DrawClient copies the surface's pixels and calls itself for the children; ComposeScreen goes
 * through DrawTopLevel, which also blends layered windows. Window state is read under the user
 * lock, and a surface's own lock is taken inside it, so the order is user lock, then surface lock.
 * Cairo draws text and lines straight into the same pixels that FillRect writes.
 */
#include "platform/display/Compositor.h"

#include <cairo.h>

#include <algorithm>
#include <cstring>
#include <new>

#include "platform/base/Text.h"
#include "platform/display/Desktop.h"
#include "platform/display/WindowSurface.h"
#include "platform/shared/MenuObject.h"
#include "platform/shared/MenuTracking.h"
#include "platform/shared/UserState.h"
#include "platform/user/LayeredWindows.h"

namespace Corv::Platform {
namespace {

// Colours are written as the image stores them, 0x00RRGGBB, so FillRect can copy them unchanged; a
// COLORREF has red and blue the other way round and must go through FromColorRef first.
constexpr uint32_t kDesktopColour = 0x3A6EA5;
constexpr uint32_t kFrameColour = 0xF0F0F0;
constexpr uint32_t kCaptionColour = 0x99B4D1;
constexpr uint32_t kBorderColour = 0x646464;
constexpr uint32_t kTextColour = 0x000000;
constexpr uint32_t kGrayTextColour = 0x6D6D6D;
constexpr uint32_t kMenuColour = 0xF0F0F0;
constexpr int kMenuItemPadding = 8;
constexpr double kFrameFontSize = 12.0;

// Moves a rectangle measured from a window's corner, as DrawFrame gets them from the frame layout,
// to where that window lies in the image.
RECT Offset(RECT r, LONG dx, LONG dy) {
    return RECT{r.left + dx, r.top + dy, r.right + dx, r.bottom + dy};
}

// An inverted rectangle counts as empty too. DrawFrame takes an empty layout rectangle to mean
// that the window lacks that part.
bool IsEmpty(const RECT& r) {
    return r.left >= r.right || r.top >= r.bottom;
}

// Right and bottom are exclusive. The rectangle is cut to `clip` and to the image, so callers may
// pass one that lies partly or wholly outside; if nothing remains, no pixel is written.
void FillRect(CPixelImage* image, RECT r, uint32_t colour, const RECT& clip) {
    r.left = std::max({r.left, clip.left, LONG{0}});
    r.top = std::max({r.top, clip.top, LONG{0}});
    r.right = std::min({r.right, clip.right, static_cast<LONG>(image->width)});
    r.bottom = std::min({r.bottom, clip.bottom, static_cast<LONG>(image->height)});
    for (int y = r.top; y < r.bottom; ++y) {
        std::fill_n(&image->pixels[static_cast<size_t>(y) * image->width + r.left],
                    std::max(0L, long{r.right - r.left}), colour);
    }
}

// Cairo over an image's pixels (RGB24 rows are exactly width * 4 bytes), for the frame's text and
// glyphs. Lines and rectangles are drawn without anti-aliasing, text with it.
class CFramePainter {
public:
    // The painter draws into the image's own memory, so the image must outlive it and its pixels
    // must not be reallocated meanwhile. For an image without pixels both handles stay null, and
    // the drawing methods then do nothing.
    explicit CFramePainter(CPixelImage* image) {
        if (image->width <= 0 || image->height <= 0) return;
        m_surface = cairo_image_surface_create_for_data(
            reinterpret_cast<unsigned char*>(image->pixels.data()), CAIRO_FORMAT_RGB24, image->width,
            image->height, image->width * 4);
        m_cr = cairo_create(m_surface);
        cairo_select_font_face(m_cr, "sans-serif", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
        cairo_set_font_size(m_cr, kFrameFontSize);
    }
    // The flush completes pending drawing before others read the pixels. Destroying the surface
    // leaves the pixels alone, since they belong to the image.
    ~CFramePainter() {
        if (m_cr) cairo_destroy(m_cr);
        if (m_surface) {
            cairo_surface_flush(m_surface);
            cairo_surface_destroy(m_surface);
        }
    }
    // A copy would destroy the same cairo handles a second time.
    CFramePainter(const CFramePainter&) = delete;
    CFramePainter& operator=(const CFramePainter&) = delete;

    double TextWidth(const std::wstring& text) {
        if (!m_cr) return 0;
        std::string utf8 = WideToUtf8(text);
        cairo_text_extents_t extents;
        cairo_text_extents(m_cr, utf8.c_str(), &extents);
        // The advance is how far the pen moves, so blanks at the ends count, which the inked width
        // would leave out. DrawMenuBar places the next item by it.
        return extents.x_advance;
    }
    // Text from x, vertically centred in `box`, clipped to `box` and `clip`.
    void Text(const std::wstring& text, double x, const RECT& box, uint32_t colour, const RECT& clip) {
        if (!m_cr || text.empty()) return;
        std::string utf8 = WideToUtf8(text);
        // A cairo clip can only be narrowed, so the save and restore pair is what keeps this
        // text's clip from limiting later drawing.
        cairo_save(m_cr);
        Clip(box, clip);
        SetColour(colour);
        cairo_font_extents_t font;
        cairo_font_extents(m_cr, &font);
        // Centres the font's full height rather than this text's ink, so labels in one row share a
        // baseline. With a box from 0 to 20, ascent 11 and descent 3, it is (20 - 14) / 2 + 11 =
        // 14.
        double baseline = box.top + (box.bottom - box.top - (font.ascent + font.descent)) / 2 + font.ascent;
        cairo_move_to(m_cr, x, baseline);
        cairo_show_text(m_cr, utf8.c_str());
        cairo_restore(m_cr);
    }
    // A one-pixel line from (x0, y0) to (x1, y1), pixel centres.
    void Line(double x0, double y0, double x1, double y1, uint32_t colour, const RECT& clip) {
        if (!m_cr) return;
        cairo_save(m_cr);
        Clip(clip, clip);
        SetColour(colour);
        cairo_set_line_width(m_cr, 1.0);
        // Whole coordinates are pixel edges in cairo. The half moves the stroke to pixel centres,
        // so a horizontal line at y0 = 3 covers 3 to 4, exactly one row, instead of half of two
        // rows.
        cairo_move_to(m_cr, x0 + 0.5, y0 + 0.5);
        cairo_line_to(m_cr, x1 + 0.5, y1 + 0.5);
        cairo_stroke(m_cr);
        cairo_restore(m_cr);
    }

private:
    // Limits drawing to the overlap of both rectangles. Sizes are held at 0 because cairo accepts
    // negative ones: two rectangles that don't meet would otherwise open the gap between them for
    // drawing.
    void Clip(const RECT& a, const RECT& b) {
        double left = std::max(a.left, b.left), top = std::max(a.top, b.top);
        double right = std::min(a.right, b.right), bottom = std::min(a.bottom, b.bottom);
        cairo_rectangle(m_cr, left, top, std::max(0.0, right - left), std::max(0.0, bottom - top));
        cairo_clip(m_cr);
    }
    // Cairo takes channels from 0 to 1; 0x99B4D1 becomes 153, 180 and 209 over 255, about 0.60,
    // 0.71 and 0.82.
    void SetColour(uint32_t colour) {
        cairo_set_source_rgb(m_cr, ((colour >> 16) & 0xFF) / 255.0, ((colour >> 8) & 0xFF) / 255.0,
                             (colour & 0xFF) / 255.0);
    }

    // Both handles are set together or both stay null, so testing m_cr is enough before drawing.
    cairo_surface_t* m_surface = nullptr;
    cairo_t* m_cr = nullptr;
};

// User lock held. The items of a window's menu bar along `bar` (image coordinates), the item
// `lit` (-1: none) in the light of a selection; with `items`, where each one lies.
void DrawMenuBar(CPixelImage* image, CFramePainter& painter, CWindowObject& w, const RECT& bar,
                 const RECT& clip, std::vector<CMenuStripItem>* items = nullptr, int lit = -1) {
    // The background comes before the menu lookup, so a handle without a menu object still leaves
    // a blank bar instead of whatever was there.
    FillRect(image, bar, kMenuColour, clip);
    auto menu = FindMenuObject(w.menu);
    if (!menu) return;
    double x = bar.left;
    for (size_t index = 0; index < menu->items.size(); ++index) {
        const CMenuItem& item = menu->items[index];
        // A separator takes no room in the bar but still uses up an index, so the indexes handed
        // out and compared with `lit` are positions in the menu, not counts of drawn labels.
        if (item.IsSeparator()) continue;
        std::wstring label = MenuItemLabel(item.text);
        // Padding goes on both sides: a label 30 wide gives an item 46 wide. The running x keeps
        // its fraction and only the box edges are cut to whole pixels, so neighbouring boxes meet
        // without a gap.
        double width = painter.TextWidth(label) + 2 * kMenuItemPadding;
        RECT box{static_cast<LONG>(x), bar.top, static_cast<LONG>(x + width), bar.bottom};
        if (static_cast<int>(index) == lit) FillRect(image, box, kCaptionColour, clip);
        painter.Text(label, x + kMenuItemPadding, box, item.IsEnabled() ? kTextColour : kGrayTextColour,
                     clip);
        // An item cut off by the bar's right edge is still listed with its full width; those that
        // would start beyond the edge are neither drawn nor listed.
        if (items) items->push_back(CMenuStripItem{static_cast<int>(index), box.left, box.right});
        x += width;
        if (x >= bar.right) break;
    }
}

// The little window glyph of a system-menu button centred in `box`.
void DrawSystemMenuGlyph(CPixelImage* image, const RECT& box, const RECT& clip) {
    // A 10 by 10 dark square with a light inside of 8 by 6, which leaves one dark pixel at the
    // sides and bottom and three at the top, like a caption.
    LONG cx = (box.left + box.right) / 2, cy = (box.top + box.bottom) / 2;
    FillRect(image, RECT{cx - 5, cy - 5, cx + 5, cy + 5}, kBorderColour, clip);
    FillRect(image, RECT{cx - 4, cy - 2, cx + 4, cy + 4}, kFrameColour, clip);
}

// User lock held. Border, caption with its title, icon and buttons, and menu bar of a window
// whose window rectangle lies at `frame` in the image.
void DrawFrame(CPixelImage* image, CWindowObject& w, const RECT& frame, const RECT& clip) {
    // No inset on any side means the window has no frame, so nothing is drawn and its client area
    // fills it.
    RECT insets = FrameInsetsOf(w);
    if (!insets.left && !insets.top && !insets.right && !insets.bottom) return;
    // Filling the whole frame and then one pixel less on each side leaves a one-pixel border. The
    // client area is still covered here, so DrawClient has to come after.
    FillRect(image, frame, kBorderColour, clip);
    FillRect(image, RECT{frame.left + 1, frame.top + 1, frame.right - 1, frame.bottom - 1}, kFrameColour,
             clip);
    CFrameLayout layout = FrameLayoutOf(w);
    if (IsEmpty(layout.caption) && IsEmpty(layout.menuBar)) return;  // a plain border
    CFramePainter painter(image);
    if (!IsEmpty(layout.caption)) {
        RECT caption = Offset(layout.caption, frame.left, frame.top);
        FillRect(image, caption, kCaptionColour, clip);
        RECT title = Offset(layout.title, frame.left, frame.top);
        // Without an icon the title needs more distance from the caption's edge: 6 pixels instead
        // of 2.
        title.left += IsEmpty(layout.icon) ? 6 : 2;
        painter.Text(w.text, title.left, title, kTextColour, clip);
        if (!IsEmpty(layout.icon))
            DrawSystemMenuGlyph(image, Offset(layout.icon, frame.left, frame.top), clip);
        auto glyphCentre = [&](const RECT& box, LONG* cx, LONG* cy) {
            RECT r = Offset(box, frame.left, frame.top);
            *cx = (r.left + r.right) / 2;
            *cy = (r.top + r.bottom) / 2;
        };
        LONG cx, cy;
        if (!IsEmpty(layout.closeBox)) {
            glyphCentre(layout.closeBox, &cx, &cy);
            painter.Line(cx - 4, cy - 4, cx + 4, cy + 4, kTextColour, clip);
            painter.Line(cx - 4, cy + 4, cx + 4, cy - 4, kTextColour, clip);
        }
        if (!IsEmpty(layout.maximizeBox)) {
            // The layout may hold a box whose style bit is missing; it is then drawn greyed. The
            // minimize box below follows the same rule.
            uint32_t colour = (w.style & WS_MAXIMIZEBOX) ? kTextColour : kGrayTextColour;
            glyphCentre(layout.maximizeBox, &cx, &cy);
            // A 9 by 9 square with a 7 by 6 inside in the caption's colour, which leaves a top
            // edge two pixels thick and one pixel elsewhere.
            FillRect(image, RECT{cx - 4, cy - 4, cx + 5, cy + 5}, colour, clip);
            FillRect(image, RECT{cx - 3, cy - 2, cx + 4, cy + 4}, kCaptionColour, clip);
        }
        if (!IsEmpty(layout.minimizeBox)) {
            uint32_t colour = (w.style & WS_MINIMIZEBOX) ? kTextColour : kGrayTextColour;
            glyphCentre(layout.minimizeBox, &cx, &cy);
            FillRect(image, RECT{cx - 4, cy + 3, cx + 5, cy + 5}, colour, clip);
        }
    }
    if (!IsEmpty(layout.menuBar))
        DrawMenuBar(image, painter, w, Offset(layout.menuBar, frame.left, frame.top), clip);
}

// User lock held. Draws the client area of `w` with (ox, oy) as its origin in the image, clipped.
void DrawClient(CPixelImage* image, CWindowObject& w, int ox, int oy, RECT clip) {
    // The clip is narrowed to this client area and to the image before anything is drawn, and the
    // children get the narrowed one. A child therefore can't paint outside the client area of any
    // window above it, and the pixel loops need no further bounds checks on the image.
    int width = ClientWidth(w), height = ClientHeight(w);
    clip.left = std::max<LONG>(clip.left, ox);
    clip.top = std::max<LONG>(clip.top, oy);
    clip.right = std::min<LONG>(clip.right, ox + width);
    clip.bottom = std::min<LONG>(clip.bottom, oy + height);
    clip.left = std::max<LONG>(clip.left, 0);
    clip.top = std::max<LONG>(clip.top, 0);
    clip.right = std::min<LONG>(clip.right, image->width);
    clip.bottom = std::min<LONG>(clip.bottom, image->height);
    if (clip.left >= clip.right || clip.top >= clip.bottom) return;
    if (w.surface) {
        // Keeps the surface from changing during the copy. It is released at the end of this
        // block, before the children are drawn, so only one surface lock is held at a time.
        std::lock_guard guard(w.surface->Lock());
        CWindowSurface& s = *w.surface;
        // Cairo may hold back drawing; the bits are complete only after a flush.
        cairo_surface_flush(s.Surface());
        // The surface and the client area can differ in size. Only their common part is copied,
        // and the rest keeps the background already in the image.
        int sw = std::min(s.Width(), width), sh = std::min(s.Height(), height);
        for (int y = clip.top; y < clip.bottom; ++y) {
            int sy = y - oy;
            if (sy >= sh) break;
            auto* row = reinterpret_cast<const uint32_t*>(s.Bits() + static_cast<size_t>(sy) * s.Stride());
            for (int x = clip.left; x < clip.right; ++x) {
                int sx = x - ox;
                if (sx >= sw) break;
                // Clears the unused top byte. BlendWithAttributes compares whole pixels with a
                // colour key whose top byte is 0, so leftovers there would stop the key from
                // matching.
                image->pixels[static_cast<size_t>(y) * image->width + x] = row[sx] & 0xFFFFFF;
            }
        }
    }
    // Runs from the last child to the first, so the first in the list ends up on top where
    // siblings overlap.
    for (auto it = w.children.rbegin(); it != w.children.rend(); ++it) {
        CWindowObject& child = **it;
        // Skipping a hidden child skips everything inside it too, whatever the visible bits of its
        // own children.
        if (!(child.style & WS_VISIBLE)) continue;
        RECT frame{ox + child.rect.left, oy + child.rect.top, ox + child.rect.right, oy + child.rect.bottom};
        RECT client = ClientRectInParent(child);
        DrawFrame(image, child, frame, clip);
        DrawClient(image, child, ox + client.left, oy + client.top, clip);
    }
}

// User lock held. The whole window (frame, client area, children) with its window rectangle at
// (x, y) in the image.
void DrawWindow(CPixelImage* image, CWindowObject& w, LONG x, LONG y) {
    RECT clip{0, 0, image->width, image->height};
    RECT frame{x, y, x + (w.rect.right - w.rect.left), y + (w.rect.bottom - w.rect.top)};
    RECT client = ClientRectInParent(w);
    DrawFrame(image, w, frame, clip);
    // Both rectangles are in the parent's coordinates, so their difference is the frame's inset:
    // with the window's left at 100, its client left at 104 and x = 0, the client area starts at
    // column 4.
    DrawClient(image, w, x + client.left - w.rect.left, y + client.top - w.rect.top, clip);
}

// Divides by 255 to the nearest whole number, for products of two bytes: 128 * 128 = 16384 gives
// 64.
inline uint32_t Div255(uint32_t v) {
    return (v + 127) / 255;
}

// 0x00BBGGRR to the image's 0x00RRGGBB.
uint32_t FromColorRef(COLORREF c) {
    // Swaps red and blue and drops the top byte: 0x0000FF, red as a COLORREF, becomes 0xFF0000.
    return ((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF);
}

// UpdateLayeredWindow's premultiplied picture over the image at (x, y).
void BlendPicture(CPixelImage* image, const CLayeredState& state, LONG x, LONG y, LONG width, LONG height) {
    // The picture is used unchecked, so the caller must have made sure there is one, as
    // DrawTopLevel does.
    const std::vector<uint32_t>& picture = *state.picture;
    uint32_t constant = state.pictureAlpha;
    uint32_t key = FromColorRef(state.pictureKey);
    int w = std::min<LONG>(state.pictureWidth, width), h = std::min<LONG>(state.pictureHeight, height);
    // Starts at the first row that falls inside the image: with y = -30, the 30 rows above the
    // image are skipped. Columns work the same way.
    for (int row = std::max<LONG>(0, -y); row < h && y + row < image->height; ++row) {
        for (int col = std::max<LONG>(0, -x); col < w && x + col < image->width; ++col) {
            uint32_t src = picture[static_cast<size_t>(row) * state.pictureWidth + col];
            // The key is compared with the picture's stored colour, before the constant alpha
            // scales it; a match leaves what lies beneath.
            if (state.pictureKeyed && (src & 0xFFFFFF) == key) continue;
            uint32_t alpha = Div255((src >> 24) * constant);
            uint32_t& dst = image->pixels[static_cast<size_t>(y + row) * image->width + x + col];
            uint32_t out = 0;
            for (int shift = 0; shift < 24; shift += 8) {
                // The source colour already carries its own alpha, so only the constant is
                // applied. With an opaque source of 200, constant 128 and 100 beneath, alpha is
                // 128 and the result is 100 + 50 = 150.
                uint32_t s = Div255(((src >> shift) & 0xFF) * constant), d = (dst >> shift) & 0xFF;
                // The two parts are rounded separately and a colour may exceed its alpha, so the
                // sum can pass 255; without the limit it would spill into the next channel.
                out |= std::min<uint32_t>(s + Div255(d * (255 - alpha)), 255) << shift;
            }
            dst = out;
        }
    }
}

// A window drawn alone, then laid over the image with SetLayeredWindowAttributes' alpha and key.
void BlendWithAttributes(CPixelImage* image, const CPixelImage& window, const CLayeredState& state, LONG x,
                         LONG y) {
    bool keyed = (state.flags & LWA_COLORKEY) != 0;
    uint32_t key = FromColorRef(state.key);
    // Without LWA_ALPHA the stored alpha is ignored and the window is opaque, apart from pixels
    // that match the key.
    uint32_t alpha = (state.flags & LWA_ALPHA) ? state.alpha : 255;
    for (int row = std::max<LONG>(0, -y); row < window.height && y + row < image->height; ++row) {
        for (int col = std::max<LONG>(0, -x); col < window.width && x + col < image->width; ++col) {
            uint32_t src = window.At(col, row);
            if (keyed && src == key) continue;
            uint32_t& dst = image->pixels[static_cast<size_t>(y + row) * image->width + x + col];
            uint32_t out = 0;
            for (int shift = 0; shift < 24; shift += 8) {
                uint32_t s = (src >> shift) & 0xFF, d = (dst >> shift) & 0xFF;
                // The weights add up to 255, so the result can't exceed a byte and needs no limit.
                // Source 200 over 100 with alpha 128 is (25600 + 12700) / 255, which gives 150.
                out |= Div255(s * alpha + d * (255 - alpha)) << shift;
            }
            dst = out;
        }
    }
}

// Discards the image's old contents. A negative size becomes 0, which gives an image without
// pixels that the drawing functions here accept.
void Allocate(CPixelImage* image, int width, int height, uint32_t colour) {
    image->width = std::max(width, 0);
    image->height = std::max(height, 0);
    image->pixels.assign(static_cast<size_t>(image->width) * image->height, colour);
}

// User lock held.
void DrawTopLevel(CPixelImage* image, CWindowObject& w, const RECT& area) {
    // From screen coordinates to image coordinates; negative when the window starts left of or
    // above the area shown.
    LONG x = w.rect.left - area.left, y = w.rect.top - area.top;
    const CLayeredState& layered = w.layered;
    if (!(w.exStyle & WS_EX_LAYERED) || (!layered.picture && !layered.attributes)) {
        // A layered window nobody gave attributes or a picture shows as an ordinary one.
        DrawWindow(image, w, x, y);
        return;
    }
    // A picture wins over attributes when both are present, and the window's frame, surface and
    // children are then not drawn.
    if (layered.picture) {
        BlendPicture(image, layered, x, y, w.rect.right - w.rect.left, w.rect.bottom - w.rect.top);
        return;
    }
    // The window is finished in its own image first, so that alpha and key apply once to the
    // result. Blending each part directly would let a parent show through its children.
    CPixelImage alone;
    Allocate(&alone, w.rect.right - w.rect.left, w.rect.bottom - w.rect.top, 0);
    DrawWindow(&alone, w, 0, 0);
    BlendWithAttributes(image, alone, layered, x, y);
}

// The client area with its visible children; with `menuBar`, the window's menu bar above it when
// it has one (snapshots).
bool ComposeClient(HWND hwnd, bool menuBar, CPixelImage* image) {
    auto w = FindWindowObject(hwnd);
    if (!w || !image) return false;
    std::lock_guard guard(UserLock());
    // A child window's menu field holds its control id rather than a menu, so it must not be taken
    // for a bar.
    bool menu = menuBar && w->menu && !(w->style & WS_CHILD) && FindMenuObject(w->menu);
    int bar = menu ? CFrameMetrics::kMenu : 0;
    // Past its surface's largest side a window has no pixels to show.
    const int side = CWindowSurface::kMaxSide;
    // The bar adds to the height and the client area is drawn below it, so no client row is lost.
    // White remains where no surface covers the client area.
    Allocate(image, std::min(ClientWidth(*w), side), std::min(ClientHeight(*w), side) + bar, 0xFFFFFF);
    RECT clip{0, 0, image->width, image->height};
    if (menu) {
        // The painter lives only in this block, so its drawing is flushed before DrawClient writes
        // to the same pixels.
        CFramePainter painter(image);
        DrawMenuBar(image, painter, *w, RECT{0, 0, image->width, bar}, clip);
    }
    DrawClient(image, *w, 0, bar, clip);
    return true;
}

}  // namespace

// Returns false, with the image untouched, for an unknown window or a null image; ComposeSnapshot
// does the same.
bool ComposeWindow(HWND hwnd, CPixelImage* image) {
    return ComposeClient(hwnd, false, image);
}

bool ComposeSnapshot(HWND hwnd, CPixelImage* image) {
    return ComposeClient(hwnd, true, image);
}

// `area` is in client coordinates: with its left at 40, client column 40 lands in image column 0.
// Parts of the area outside the client area stay white.
bool ComposeWindowArea(HWND hwnd, const RECT& area, CPixelImage* image) {
    auto w = FindWindowObject(hwnd);
    if (!w || !image) return false;
    Allocate(image, area.right - area.left, area.bottom - area.top, 0xFFFFFF);
    std::lock_guard guard(UserLock());
    DrawClient(image, *w, -area.left, -area.top, RECT{0, 0, image->width, image->height});
    return true;
}

bool ComposeWholeWindow(HWND hwnd, CPixelImage* image) {
    auto w = FindWindowObject(hwnd);
    if (!w || !image) return false;
    std::lock_guard guard(UserLock());
    // The size is read under the same lock as the drawing, so the window can't be resized in
    // between. The window's visible bit and layered state play no part here.
    Allocate(image, w->rect.right - w->rect.left, w->rect.bottom - w->rect.top, 0xFFFFFF);
    DrawWindow(image, *w, 0, 0);
    return true;
}

bool ComposeMenuStrip(HWND hwnd, int width, bool button, CPixelImage* image,
                      std::vector<CMenuStripItem>* items) {
    auto w = FindWindowObject(hwnd);
    if (!w || !image) return false;
    // Cleared once the window is known, so a window without a menu gives an empty list, while a
    // failed call leaves the old one.
    if (items) items->clear();
    // The bar item whose menu is open (from the pointer or the keyboard) is lit, so a person sees
    // where the keys have taken them. The menus' lock comes before the user lock.
    const CMenuTrack open = OpenMenus();
    // Lit only if the open menu belongs to this window and is not its system menu, which has no
    // item in the bar.
    const int lit = open.owner == hwnd && !open.system ? open.barItem : -1;
    Allocate(image, width, kMenuStripHeight, kMenuColour);
    RECT clip{0, 0, image->width, image->height};
    RECT bar = clip;
    if (button) {
        DrawSystemMenuGlyph(image, RECT{0, 0, kMenuStripHeight, kMenuStripHeight}, clip);
        // The bar gives up a square at the left for the button. The positions reported in `items`
        // still count from the strip's left edge, button included.
        bar.left = kMenuStripHeight;
    }
    std::lock_guard guard(UserLock());
    if (w->menu && !(w->style & WS_CHILD)) {
        CFramePainter painter(image);
        DrawMenuBar(image, painter, *w, bar, clip, items, lit);
    }
    return true;
}

// `area` is in screen coordinates. The list is walked from its end, so its first window is painted
// last and lies on top; minimized windows are left out, and the desktop colour shows where no
// window is.
void ComposeScreen(const RECT& area, CPixelImage* image) {
    Allocate(image, area.right - area.left, area.bottom - area.top, kDesktopColour);
    std::lock_guard guard(UserLock());
    auto& list = UserState().topLevels;
    for (auto it = list.rbegin(); it != list.rend(); ++it) {
        if ((*it)->style & WS_VISIBLE && !((*it)->style & WS_MINIMIZE)) DrawTopLevel(image, **it, area);
    }
}

// Works only from the items passed in, so it needs no lock. It measures first, because the image's
// size depends on the widest label and the widest shortcut, then draws. `tops` must not be null.
void ComposeMenuPopup(const std::vector<CMenuPopupItem>& items, int highlight, CPixelImage* image,
                      std::vector<int>* tops) {
    constexpr int kItem = 20, kSeparator = 8, kCheckColumn = 20, kGap = 24, kRightPad = 12;
    tops->clear();
    int height = 2, labelWidth = 0, shortcutWidth = 0;
    {
        // Text can be measured only with a cairo context, and the painter makes none for an empty
        // image, hence one pixel.
        CPixelImage probe;
        Allocate(&probe, 1, 1, 0);
        CFramePainter measure(&probe);
        for (const CMenuPopupItem& item : items) {
            height += item.separator ? kSeparator : kItem;
            labelWidth = std::max(labelWidth, static_cast<int>(measure.TextWidth(item.label)));
            shortcutWidth = std::max(shortcutWidth, static_cast<int>(measure.TextWidth(item.shortcut)));
        }
    }
    // Labels and shortcuts form two columns, each as wide as its widest text. Label 60 and
    // shortcut 40 give 2 + 20 + 60 + 24 + 40 + 12 + 2 = 160; without shortcuts the gap goes too,
    // leaving 96, which is raised to 120.
    int width = 2 + kCheckColumn + labelWidth + (shortcutWidth ? kGap + shortcutWidth : 0) + kRightPad + 2;
    width = std::max(width, 120);
    Allocate(image, width, height + 2, kMenuColour);
    RECT clip{0, 0, image->width, image->height};
    CFramePainter painter(image);
    painter.Line(0, 0, width - 1, 0, kBorderColour, clip);
    painter.Line(0, 0, 0, image->height - 1, kBorderColour, clip);
    painter.Line(width - 1, 0, width - 1, image->height - 1, kBorderColour, clip);
    painter.Line(0, image->height - 1, width - 1, image->height - 1, kBorderColour, clip);
    int y = 2;
    for (size_t i = 0; i < items.size(); ++i) {
        const CMenuPopupItem& item = items[i];
        tops->push_back(y);
        if (item.separator) {
            painter.Line(4, y + kSeparator / 2, width - 5, y + kSeparator / 2, kBorderColour, clip);
            y += kSeparator;
            continue;
        }
        RECT box{2, y, width - 2, y + kItem};
        // A disabled item is not lit even when it is the highlighted one.
        bool lit = static_cast<int>(i) == highlight && item.enabled;
        if (lit) FillRect(image, box, kCaptionColour, clip);
        uint32_t colour = item.enabled ? kTextColour : kGrayTextColour;
        if (item.checked) painter.Text(L"\u2713", 6, box, colour, clip);
        painter.Text(item.label, 2 + kCheckColumn, box, colour, clip);
        // Measured again for each item so that shortcuts end at the same right edge; the padding
        // beyond it is where a submenu's arrow goes.
        if (!item.shortcut.empty())
            painter.Text(item.shortcut, width - 2 - kRightPad - painter.TextWidth(item.shortcut), box, colour,
                         clip);
        if (item.popup) painter.Text(L"\u25B8", width - 2 - kRightPad, box, colour, clip);
        y += kItem;
    }
    // One more entry than there are items, so item i reaches from tops[i] to tops[i + 1]. An item,
    // a separator and an item give 2, 22, 30 and 50, in an image 52 high.
    tops->push_back(y);
}

bool SavePng(const CPixelImage& image, const std::string& path) {
    if (image.width <= 0 || image.height <= 0) return false;
    // Cairo sets the row length it wants, so the rows are copied one by one into a buffer with
    // that stride.
    int stride = cairo_format_stride_for_width(CAIRO_FORMAT_RGB24, image.width);
    std::vector<uint8_t> data(static_cast<size_t>(stride) * image.height);
    for (int y = 0; y < image.height; ++y) {
        memcpy(data.data() + static_cast<size_t>(y) * stride,
               &image.pixels[static_cast<size_t>(y) * image.width], static_cast<size_t>(image.width) * 4);
    }
    cairo_surface_t* surface = cairo_image_surface_create_for_data(data.data(), CAIRO_FORMAT_RGB24,
                                                                   image.width, image.height, stride);
    // If the surface could not be created, cairo hands back an error surface, and writing it
    // returns that error; this one status therefore covers both steps. `data` must live until the
    // surface is destroyed.
    cairo_status_t status = cairo_surface_write_to_png(surface, path.c_str());
    cairo_surface_destroy(surface);
    return status == CAIRO_STATUS_SUCCESS;
}

}  // namespace Corv::Platform
