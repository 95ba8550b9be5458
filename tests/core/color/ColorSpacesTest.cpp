/*
 * Pins the conversions between RGB and HSL or HSV, where every component but the RGB channels is a
 * fraction of 1, and the pure colours made from a hue in degrees. Two helpers gather the
 * converters' three output channels into one RgbColor, so that a whole colour is compared at once.
 */
#include <gtest/gtest.h>

#include "core/ColorSpaces.h"
#include "core/RgbColor.h"

using namespace Corv;

namespace {
RgbColor Hsl(double h, double s, double l) {
    RgbColor c;
    HslToRgb(h, s, l, c.r, c.g, c.b);
    return c;
}
RgbColor Hsv(double h, double s, double v) {
    RgbColor c;
    HsvToRgb(h, s, v, c.r, c.g, c.b);
    return c;
}
}  // namespace

TEST(ColorSpaces, HslToRgb) {
    EXPECT_EQ(Hsl(0, 1, 0.5), (RgbColor{255, 0, 0}));
    // Hue 0.75 is 270 degrees, halfway between blue and magenta, so red is 0.5 * 255 = 127.5;
    // channels are truncated, not rounded, which gives 127.
    EXPECT_EQ(Hsl(0.75, 1, 0.5), (RgbColor{127, 0, 255}));
    EXPECT_EQ(Hsl(1.0 / 3.0, 1, 0.5), (RgbColor{0, 255, 0}));
    for (double h : {0.0, 0.3, 0.9}) EXPECT_EQ(Hsl(h, 0, 0.5), (RgbColor{127, 127, 127}));
    EXPECT_EQ(Hsl(-0.25, 1, 0.5), Hsl(0.75, 1, 0.5));
    EXPECT_EQ(Hsl(0, 1, 0.75), (RgbColor{255, 127, 127}));
    EXPECT_EQ(RgbColor::FromHsl(HslColor{0, 1, 0.25}), (RgbColor{127, 0, 0}));
}

TEST(ColorSpaces, RgbToHsl) {
    const HslColor red = HslColor::FromRgb({255, 0, 0});
    EXPECT_DOUBLE_EQ(red.h, 0);
    EXPECT_DOUBLE_EQ(red.s, 1);
    EXPECT_DOUBLE_EQ(red.l, 0.5);
    const HslColor grey = HslColor::FromRgb({128, 128, 128});
    EXPECT_DOUBLE_EQ(grey.h, 0);
    EXPECT_DOUBLE_EQ(grey.s, 0);
    EXPECT_DOUBLE_EQ(grey.l, 128 / 255.0);
    const HslColor blue = HslColor::FromRgb({0, 0, 255});
    EXPECT_NEAR(blue.h, 2.0 / 3.0, 1e-12);
    // A round trip through HSL lands within one step of the start.
    const RgbColor teal{30, 140, 120};
    const HslColor t = HslColor::FromRgb(teal);
    // Truncation on the way back can cost a channel one step, hence the tolerance of 1.
    const RgbColor back = RgbColor::FromHsl(t);
    EXPECT_NEAR(back.r, teal.r, 1);
    EXPECT_NEAR(back.g, teal.g, 1);
    EXPECT_NEAR(back.b, teal.b, 1);
}

TEST(ColorSpaces, HsvBothWays) {
    EXPECT_EQ(Hsv(0, 1, 1), (RgbColor{255, 0, 0}));
    EXPECT_EQ(Hsv(1, 1, 1), Hsv(0, 1, 1));  // a full turn wraps to red
    EXPECT_EQ(Hsv(0.5, 1, 1), (RgbColor{0, 255, 255}));
    // m is v * (1 - s) = 0.8 * 0.5 = 0.4, and 0.4 * 255 = 102. HSL differs: there a negative hue
    // wraps.
    EXPECT_EQ(Hsv(-0.1, 0.5, 0.8), (RgbColor{102, 102, 102}));  // negative hue: the grey (m,m,m)

    HsvColor black;
    black.FromRgb({0, 0, 0});
    EXPECT_DOUBLE_EQ(black.h, 0);
    EXPECT_DOUBLE_EQ(black.s, 0);
    EXPECT_DOUBLE_EQ(black.v, 0);
    HsvColor magenta;
    magenta.FromRgb({255, 0, 255});
    EXPECT_DOUBLE_EQ(magenta.h, 300.0 / 360.0);
    EXPECT_DOUBLE_EQ(magenta.s, 1);
    EXPECT_DOUBLE_EQ(magenta.v, 1);
    EXPECT_EQ(magenta.ToRgb(), (RgbColor{255, 0, 255}));
}

TEST(ColorSpaces, FromHueWrapsDegrees) {
    // Degrees wrap below zero too: -90 + 360 = 270.
    EXPECT_EQ(RgbColor::FromHue(-90), RgbColor::FromHue(270));
    EXPECT_EQ(RgbColor::FromHue(360), (RgbColor{255, 0, 0}));
    EXPECT_EQ(RgbColor::FromHue(0), (RgbColor{255, 0, 0}));
    EXPECT_EQ(RgbColor::FromHue(120), (RgbColor{0, 255, 0}));
}
