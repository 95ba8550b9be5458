/*
 * Computes the toolkit's built-in pictures in code, on request. GetBitmap chooses by container and
 * key: hover window items are sampled pixel by pixel from distance formulas, while the information
 * picture is painted into a 32-bit GDI section, lettered there and copied to a 24-bit CBitmap.
 * Both kinds store blue, green, red, but their row order differs: hover items start with the top
 * row, the information picture with the bottom one.
 */
#include "engine/controls/BuiltinArt.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/win32.h"

namespace Corv {

namespace {

// Clamps before rounding, so overshoot such as 260 becomes 255 instead of wrapping in the cast.
// Halves round up: 127.5 gives 128.
uint8_t ToByte(double v) {
    return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0, 255.0)));
}

// The edges may be given in falling order: both differences then change sign and the curve runs
// from 1 down to 0. They must not be equal, as their difference is the divisor.
double SmoothStep(double edge0, double edge1, double x) {
    double t = std::clamp((x - edge0) / (edge1 - edge0), 0.0, 1.0);
    return t * t * (3 - 2 * t);
}

// A grey mask item: every pixel's three bytes hold the value; row 0 of `value` is the first
// stored row (the hover window reads the items top row first).
template <typename Value>
CBitmap MaskItem(int width, int height, Value value) {
    CBitmap bitmap = CBitmap::Create(width, height);
    for (int r = 0; r < bitmap.height; ++r) {
        uint8_t* row = bitmap.pixels + static_cast<size_t>(r) * bitmap.stride;
        for (int c = 0; c < bitmap.width; ++c) {
            // Sampled at the pixel's centre, hence the half; this keeps the left and right items
            // mirror images.
            uint8_t v = ToByte(value(c + 0.5, r + 0.5));
            row[3 * c] = row[3 * c + 1] = row[3 * c + 2] = v;
        }
    }
    return bitmap;
}

// The label is a capsule 27 rows high (end radius 13.5); its mask is 255 inside with a one-pixel
// anti-aliased rim.
constexpr double kLabelRadius = 13.5;
// dx and dy are measured from the centre of the round end. Up to distance 13 the mask is 255, at
// 13.5 it is 127.5, and from 14 on it is 0.
double LabelEnd(double dx, double dy) {
    return 255.0 * std::clamp(kLabelRadius - std::hypot(dx, dy) + 0.5, 0.0, 1.0);
}

// The shadow is the label's capsule, three pixels lower and right, blurred over about three
// pixels each way; its 31 rows are centred on row 15.5.
constexpr double kShadowRadius = 13.5, kShadowSoftness = 3.0, kShadowCentre = 15.5;
// The larger edge goes first, so the value falls with distance: 200 up to 10.5, 100 at 13.5 and 0
// from 16.5.
double ShadowAt(double distance) {
    return 200.0 * SmoothStep(kShadowRadius + kShadowSoftness, kShadowRadius - kShadowSoftness, distance);
}

CBitmap Wallpaper() {
    constexpr int kWidth = 1199, kHeight = 27;
    CBitmap bitmap = CBitmap::Create(kWidth, kHeight);
    for (int r = 0; r < kHeight; ++r) {
        double t = r / double(kHeight - 1);  // 0 at the top (first stored row)
        uint8_t* row = bitmap.pixels + static_cast<size_t>(r) * bitmap.stride;
        for (int c = 0; c < kWidth; ++c) {
            // Integer division makes bands six pixels wide, lighter by 4 in every other one;
            // adding the row shifts them one pixel left per row. The pixel at column 0, row 0 is
            // in a light band, so its blue is 104 + 4 = 108.
            double stripe = ((c + r) / 6) % 2 == 0 ? 4.0 : 0.0;  // a faint diagonal weave
            double red = 74 - 34 * t + stripe, green = 82 - 38 * t + stripe, blue = 104 - 44 * t + stripe;
            row[3 * c] = ToByte(blue);
            row[3 * c + 1] = ToByte(green);
            row[3 * c + 2] = ToByte(red);
        }
    }
    return bitmap;
}

// Keys must match exactly, including case; an unknown one gives an empty bitmap. The label ends
// have their circle centre on the inner edge of the item, so they meet the solid middle column at
// full width.
CBitmap HoverItem(const char* key) {
    if (std::strcmp(key, "Bitmaps:Left") == 0)
        return MaskItem(13, 27, [](double x, double y) { return LabelEnd(x - 13.0, y - kLabelRadius); });
    if (std::strcmp(key, "Bitmaps:Middle") == 0) return MaskItem(1, 27, [](double, double) { return 255.0; });
    if (std::strcmp(key, "Bitmaps:Right") == 0)
        return MaskItem(13, 27, [](double x, double y) { return LabelEnd(x, y - kLabelRadius); });
    // The centre lies half a pixel beyond the item, in the middle of the next column. ShadowMiddle
    // uses the vertical distance alone, which is the same falloff at that centre, so the pieces
    // join without a step.
    if (std::strcmp(key, "Bitmaps:ShadowLeft") == 0)
        return MaskItem(16, 31,
                        [](double x, double y) { return ShadowAt(std::hypot(x - 16.5, y - kShadowCentre)); });
    if (std::strcmp(key, "Bitmaps:ShadowMiddle") == 0)
        return MaskItem(1, 31, [](double, double y) { return ShadowAt(std::fabs(y - kShadowCentre)); });
    if (std::strcmp(key, "Bitmaps:ShadowRight") == 0)
        return MaskItem(16, 31,
                        [](double x, double y) { return ShadowAt(std::hypot(x + 0.5, y - kShadowCentre)); });
    if (std::strcmp(key, "Bitmaps:Wallpaper2") == 0) return Wallpaper();
    return CBitmap();
}

// The information picture: a night-blue gradient with soft coloured discs, the toolkit's name and
// a line about it; the lower right corner stays plain for the version text.
void PaintInfoBackground(uint32_t* pixels, int width, int height) {
    struct Disc {
        double x, y, r;
        double red, green, blue, alpha;
    };
    const Disc discs[] = {{390, 70, 58, 40, 200, 190, 0.55},
                          {440, 130, 34, 250, 140, 40, 0.6},
                          {330, 40, 22, 230, 70, 150, 0.6},
                          {60, 250, 40, 60, 120, 230, 0.35},
                          {150, 40, 14, 250, 220, 90, 0.5}};
    for (int y = 0; y < height; ++y) {
        double t = y / double(height - 1);
        for (int x = 0; x < width; ++x) {
            double red = 20 - 12 * t, green = 40 - 28 * t, blue = 121 - 81 * t;
            // Discs are blended in array order, so a later one lies over an earlier one. Cover is
            // the anti-aliased edge times alpha: a red of 20 fully inside a disc with red 40 and
            // alpha 0.55 becomes 20 + 20 * 0.55 = 31.
            for (const Disc& d : discs) {
                double cover =
                    std::clamp(d.r - std::hypot(x + 0.5 - d.x, y + 0.5 - d.y) + 0.5, 0.0, 1.0) * d.alpha;
                red += (d.red - red) * cover;
                green += (d.green - green) * cover;
                blue += (d.blue - blue) * cover;
            }
            pixels[static_cast<size_t>(y) * width + x] =
                ToByte(blue) | ToByte(green) << 8 | ToByte(red) << 16;
        }
    }
}

// The colour is a COLORREF with red in the low byte, the reverse of the section's pixels: 0xE0D0C8
// has red C8 and blue E0. If the font can't be created, the line is left out.
void WriteInfoText(HDC dc, const wchar_t* text, int height, int weight, COLORREF colour, int x, int y) {
    HFONT font =
        CreateFontW(height, 0, 0, 0, weight, FALSE, FALSE, FALSE, ANSI_CHARSET, 0, 0, 0, 0, L"Arial");
    if (font == nullptr) return;
    HGDIOBJ old = SelectObject(dc, font);
    SetTextColor(dc, colour);
    TextOutW(dc, x, y, text, static_cast<int>(std::wcslen(text)));
    // The font has to leave the DC before it is deleted.
    SelectObject(dc, old);
    DeleteObject(font);
}

// If the section or the DC can't be created, the result is an empty bitmap; whichever of the two
// exists is still released.
CBitmap InfoPicture() {
    constexpr int kWidth = CArtContainer::kInfoWidth, kHeight = CArtContainer::kInfoHeight;
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = kWidth;
    info.bmiHeader.biHeight = -kHeight;  // top-down
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    HBITMAP section = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    HDC dc = CreateCompatibleDC(nullptr);
    CBitmap picture;
    if (section != nullptr && dc != nullptr && bits != nullptr) {
        auto* pixels = static_cast<uint32_t*>(bits);
        PaintInfoBackground(pixels, kWidth, kHeight);
        HGDIOBJ old = SelectObject(dc, section);
        // Keeps the text from filling its cells with a background colour over the gradient.
        SetBkMode(dc, TRANSPARENT);
        WriteInfoText(dc, L"Corvane", 72, FW_BOLD, 0xFFFFFF, 30, 86);
        WriteInfoText(dc, L"windows, drawing and controls", 20, FW_NORMAL, 0xE0D0C8, 36, 172);
        WriteInfoText(dc, L"for creative and teaching programs", 20, FW_NORMAL, 0xE0D0C8, 36, 196);
        // GDI may batch drawing calls; the flush makes sure the text is in the section before its
        // memory is read directly.
        GdiFlush();
        picture = CBitmap::Create(kWidth, kHeight);
        for (int y = 0; y < kHeight && picture.pixels != nullptr; ++y) {
            // CBitmap rows are bottom-up: the picture's top row is the last row in memory.
            uint8_t* row = picture.pixels + static_cast<size_t>(kHeight - 1 - y) * picture.stride;
            for (int x = 0; x < kWidth; ++x) {
                uint32_t p = pixels[static_cast<size_t>(y) * kWidth + x];
                row[3 * x] = p & 0xFF;
                row[3 * x + 1] = (p >> 8) & 0xFF;
                row[3 * x + 2] = (p >> 16) & 0xFF;
            }
        }
        // Deselects the section, which can't be deleted properly while a DC holds it.
        SelectObject(dc, old);
    }
    if (dc != nullptr) DeleteDC(dc);
    if (section != nullptr) DeleteObject(section);
    return picture;
}

}  // namespace

int CArtContainer::Open(ArtContainerId container) {
    m_id = container;
    m_open = true;
    return 0;
}

// Frees the old content first, so a closed container, a null key or an unknown key leaves out
// empty. Items are not cached: each successful call draws the picture again.
CBitmap& CArtContainer::GetBitmap(CBitmap& out, const char* key) const {
    out.Free();
    if (!m_open || key == nullptr) return out;
    CBitmap item = m_id == ArtContainerId::InfoWindow
                       ? (std::strcmp(key, "Image") == 0 ? InfoPicture() : CBitmap())
                       : HoverItem(key);
    out.MoveAssign(item);
    return out;
}

}  // namespace Corv
