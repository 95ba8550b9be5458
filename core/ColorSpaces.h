// Conversions between 8-bit RGB and the cylindrical models HSL and HSV. All arithmetic is in double
// precision; conversions to 8-bit components truncate toward zero.
#pragma once

namespace Corv {

struct RgbColor;

// Hue, saturation, lightness, each nominally 0..1 (hue as a fraction of a full turn).
struct HslColor {
    double h = 0;
    double s = 0;
    double l = 0;

    static HslColor FromRgb(const RgbColor& colour);
};

// Hue, saturation, value, each nominally 0..1.
struct HsvColor {
    double h = 0;
    double s = 0;
    double v = 0;

    // Sets the three fields from the colour.
    void FromRgb(const RgbColor& colour);
    RgbColor ToRgb() const;
};

void HslToRgb(double h, double s, double l, int& r, int& g, int& b);
void RgbToHsl(int r, int g, int b, double& h, double& s, double& l);
void HsvToRgb(double h, double s, double v, int& r, int& g, int& b);

}  // namespace Corv
