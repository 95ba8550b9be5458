// The size each resize mode chooses for a bitmap, and the requests that give no size.
#include <gtest/gtest.h>

#include <cstdint>

#include "window/bitmapops/ResizeModes.h"

namespace CorvTest {
namespace {

using Corv::ComputeResizedSize;

struct Case {
    int32_t mode, width, height;
    int32_t expectedWidth, expectedHeight;
};

TEST(ResizeModes, EachModeFitsA200By100Bitmap) {
    const Case cases[] = {
        {1, 400, 0, 200, 100},                          // fit without growing: stays at its size
        {1, 100, 0, 100, 50},    {1, 400, 30, 60, 30},  // too tall: the height decides
        {2, 400, 0, 400, 200},                          // fit, growing
        {2, 400, 100, 200, 100}, {3, 50, 0, 50, 25},    {3, 0, 80, 80, 40},  // width given (H when W is 0)
        {4, 0, 50, 100, 50},     {4, 30, 0, 60, 30},                         // height given (W when H is 0)
        {5, 50, 0, 100, 50},     {5, 0, 150, 300, 150},                      // percentage
        {6, 400, 0, 200, 100},   {6, 0, 50, 50, 25},                         // width, not growing
        {7, 0, 400, 200, 100},   {7, 30, 0, 60, 30},                         // height, not growing
        {0, 33, 44, 33, 44},     {9, 33, 44, 33, 44},                        // other modes: exactly as asked
        {3, 3, 0, 3, 1},                                                     // 1.5 truncated toward zero
    };
    for (const Case& c : cases) {
        const auto size = ComputeResizedSize(200, 100, c.width, c.height, c.mode);
        EXPECT_EQ(size.width, c.expectedWidth) << "mode " << c.mode << " " << c.width << "x" << c.height;
        EXPECT_EQ(size.height, c.expectedHeight) << "mode " << c.mode << " " << c.width << "x" << c.height;
    }
}

TEST(ResizeModes, RequestsWithoutAUsableSizeGiveNone) {
    const Case cases[] = {
        {0, 0, 0, 0, 0},
        {3, -4, -1, 0, 0},         // nothing asked
        {3, 1, 0, 1, 0},           // the height truncates to 0
        {5, 2000000000, 0, 0, 0},  // a side beyond 32 bits is refused, not wrapped
    };
    for (const Case& c : cases) {
        const auto size = ComputeResizedSize(200, 100, c.width, c.height, c.mode);
        EXPECT_FALSE(size.Usable()) << "mode " << c.mode << " " << c.width << "x" << c.height;
    }
    EXPECT_FALSE(ComputeResizedSize(0, 100, 50, 50, 3).Usable());  // a bitmap without size
}

}  // namespace
}  // namespace CorvTest
