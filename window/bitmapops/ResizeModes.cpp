/*
 * Works out the size a bitmap should be resized to under a numbered mode. ComputeResizedSize
 * screens the input, ByMode picks the formula in doubles, and ToSide converts each side back to a
 * whole number.
 */
#include "window/bitmapops/ResizeModes.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace Corv {

namespace {

struct Sides {
    double w;
    double h;
};

// Sets the width first, then starts again from the height if that came out too tall: 200 x 400
// into 100 x 100 gives 100 x 200, then 50 x 100.
Sides FitWithin(double bw, double bh, double W, double H, bool grow) {
    Sides s{};
    if (grow) {
        s.w = W;
        s.h = bh * W / bw;
    } else {
        s.w = std::min(W, bw);
        s.h = s.w * bh / bw;
    }
    // With H at 0 or less the height sets no limit.
    if (s.h > H && H > 0) {
        s.h = grow ? H : std::min(H, bh);
        s.w = s.h * bw / bh;
    }
    return s;
}

Sides ByMode(double bw, double bh, double W, double H, int32_t mode) {
    switch (mode) {
        case 1:
            return FitWithin(bw, bh, W, H, false);
        case 2:
            return FitWithin(bw, bh, W, H, true);
        case 3: {
            const double w = W != 0 ? W : H;
            return {w, bh * w / bw};
        }
        case 4: {
            const double h = H != 0 ? H : W;
            return {bw * h / bh, h};
        }
        case 5: {
            const double p = W > 0 ? W : H;
            return {p * bw / 100, p * bh / 100};
        }
        case 6: {
            const double w = std::min(W != 0 ? W : H, bw);
            return {w, w * bh / bw};
        }
        case 7: {
            const double h = std::min(H != 0 ? H : W, bh);
            return {h * bw / bh, h};
        }
        default:
            return {W, H};
    }
}

// Truncated toward zero; sides outside int32 are refused rather than wrapped.
bool ToSide(double value, int32_t& side) {
    // Checked before the cast, because converting an out-of-range double to int32 is undefined.
    if (!std::isfinite(value) || value > INT32_MAX || value < INT32_MIN) return false;
    side = static_cast<int32_t>(value);
    return true;
}

}  // namespace

ResizedSize ComputeResizedSize(int32_t bitmapWidth, int32_t bitmapHeight, int32_t width, int32_t height,
                               int32_t mode) {
    // Rules out a bitmap side of 0, which the formulas divide by.
    if ((width <= 0 && height <= 0) || bitmapWidth < 1 || bitmapHeight < 1) return {};
    const Sides s = ByMode(bitmapWidth, bitmapHeight, width, height, mode);
    ResizedSize size;
    // A side may still be cut to 0, which Usable() reports: 1000 x 1 at width 100 in mode 3 gives
    // height 0.1.
    if (!ToSide(s.w, size.width) || !ToSide(s.h, size.height)) return {};
    return size;
}

}  // namespace Corv
