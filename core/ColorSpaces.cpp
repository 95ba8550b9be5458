/*
 * Converts colours between 8-bit RGB and HSL or HSV with plain arithmetic and no shared state. The
 * free functions hold most of the formulas, and the member functions mainly unpack a struct, call
 * one and pack the result. HSL is turned into RGB by reading one curve at three hue offsets, HSV
 * by picking one of six hue sectors. Inputs are not clamped, so callers keep saturation, lightness
 * and value within 0..1.
 */
#include "core/ColorSpaces.h"

#include <cmath>

#include "core/RgbColor.h"

namespace Corv {

namespace {

// Reads one channel off a curve over the hue circle: it climbs from p to q in the first sixth,
// stays at q until one half, falls back to p by two thirds and rests there. Callers pass hue plus
// or minus a third, so a single wrap either way is enough for hues from 0 to 1.
double HueChannel(double p, double q, double t) {
    if (t < 0) t += 1;
    if (t > 1) t -= 1;
    if (6 * t < 1) return p + (q - p) * 6 * t;
    if (2 * t < 1) return q;
    if (3 * t < 2) return p + (q - p) * (2.0 / 3.0 - t) * 6;
    return p;
}

}  // namespace

void HslToRgb(double h, double s, double l, int& r, int& g, int& b) {
    // Without saturation the channels are equal and hue has no effect. Truncation makes a
    // lightness of 0.5 give 127, not 128.
    if (s == 0) {
        r = g = b = static_cast<int>(l * 255);
        return;
    }
    // q is the largest channel and p the smallest, with l midway between them. For s = 1 and l =
    // 0.5 they are 1 and 0, so hue 0 gives red 255, green 0 and blue 0.
    const double q = l < 0.5 ? (s + 1) * l : (s + l) - s * l;
    const double p = 2 * l - q;
    r = static_cast<int>(HueChannel(p, q, h + 1.0 / 3.0) * 255);
    g = static_cast<int>(HueChannel(p, q, h) * 255);
    b = static_cast<int>(HueChannel(p, q, h - 1.0 / 3.0) * 255);
}

void RgbToHsl(int r, int g, int b, double& h, double& s, double& l) {
    const double R = r / 255.0, G = g / 255.0, B = b / 255.0;
    const double max = std::fmax(R, std::fmax(G, B));
    const double min = std::fmin(R, std::fmin(G, B));
    const double delta = max - min;
    l = (max + min) * 0.5;
    h = s = 0;
    // Greys leave here with hue and saturation 0; going on would divide by a zero delta.
    if (delta <= 0) return;
    s = l < 0.5 ? delta / (max + min) : delta / (2 - max - min);
    const double dR = ((max - R) / 6 + delta / 2) / delta;
    const double dG = ((max - G) / 6 + delta / 2) / delta;
    const double dB = ((max - B) / 6 + delta / 2) / delta;
    // The exact comparison works because max is a copy of one of the channels. On a tie the
    // earlier branch wins. The delta / 2 terms cancel in each difference: pure blue has dR = dG =
    // 2/3, so h = 2/3.
    if (R == max) {
        h = dB - dG;
    } else if (G == max) {
        h = dR + 1.0 / 3.0 - dB;
    } else {
        h = dG + 2.0 / 3.0 - dR;
    }
    if (h < 0) h += 1;
    if (h > 1) h -= 1;
}

void HsvToRgb(double h, double s, double v, int& r, int& g, int& b) {
    // Hue becomes a sector position from 0 up to 6, and the remainder brings a hue of exactly 1
    // back to 0. C is the spread between the largest and smallest channel, X the channel in
    // between, and m the amount added to all three. For h = 0.5, H is 3 and X equals C, which
    // gives cyan.
    const double H = std::fmod(h * 360 / 60, 6);
    const double C = s * v;
    const double X = (1 - std::fabs(std::fmod(H, 2) - 1)) * C;
    const double m = v - C;
    double rp = 0, gp = 0, bp = 0;
    if (H >= 0 && H < 1) {
        rp = C, gp = X;
    } else if (H >= 1 && H < 2) {
        rp = X, gp = C;
    } else if (H >= 2 && H < 3) {
        gp = C, bp = X;
    } else if (H >= 3 && H < 4) {
        gp = X, bp = C;
    } else if (H >= 4 && H < 5) {
        rp = X, bp = C;
    } else if (H >= 5 && H < 6) {
        rp = C, bp = X;
    }
    r = static_cast<int>((rp + m) * 255);
    g = static_cast<int>((gp + m) * 255);
    b = static_cast<int>((bp + m) * 255);
}

HslColor HslColor::FromRgb(const RgbColor& colour) {
    HslColor result;
    RgbToHsl(colour.r, colour.g, colour.b, result.h, result.s, result.l);
    return result;
}

void HsvColor::FromRgb(const RgbColor& colour) {
    const double R = colour.r / 255.0, G = colour.g / 255.0, B = colour.b / 255.0;
    const double max = std::fmax(R, std::fmax(G, B));
    const double min = std::fmin(R, std::fmin(G, B));
    const double delta = max - min;
    double H = 0;
    s = 0;
    if (delta > 0) {
        if (R == max) {
            // fmod keeps the sign, so magenta gives -60 here and becomes 300 degrees further down.
            H = std::fmod((G - B) / delta, 6) * 60;
        } else if (G == max) {
            H = ((B - R) / delta + 2) * 60;
        } else {
            H = ((R - G) / delta + 4) * 60;
        }
        // A positive delta means max is above 0, so this division is defined; black never gets
        // here.
        s = delta / max;
    }
    v = max;
    if (H < 0) H += 360;
    h = H / 360;
}

// RgbColor's constructors from the models (declared in RgbColor.h) live here with the formulas, so
// RgbColor itself does not depend on this unit.
RgbColor RgbColor::FromHue(int degrees) {
    // The remainder of negative degrees is negative: -60 becomes a hue of -1/6, which HueChannel
    // wraps to the same place as 300 degrees.
    RgbColor colour;
    HslToRgb((degrees % 360) / 360.0, 1.0, 0.5, colour.r, colour.g, colour.b);
    return colour;
}

RgbColor RgbColor::FromHsv(const HsvColor& hsv) {
    RgbColor colour;
    HsvToRgb(hsv.h, hsv.s, hsv.v, colour.r, colour.g, colour.b);
    return colour;
}

RgbColor RgbColor::FromHsl(const HslColor& hsl) {
    RgbColor colour;
    HslToRgb(hsl.h, hsl.s, hsl.l, colour.r, colour.g, colour.b);
    return colour;
}

RgbColor HsvColor::ToRgb() const {
    return RgbColor::FromHsv(*this);
}

}  // namespace Corv
