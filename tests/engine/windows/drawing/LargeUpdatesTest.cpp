// Updates of a window whose auto-update is off, with frames large enough for the copies (into the
// back buffer, then onto the window) to be shared with the helper thread: the window shows nothing
// new until the update, then exactly its back buffer; after whole frames in either row order, after
// drawing over part of one, through a clip box, and under a child window, which stays over it.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

#include "engine/EngineTestSupport.h"

namespace Corv {
namespace {

using CorvTest::Engine;
using Platform::CPixelImage;
using Platform::CTestDriver;

// A picture of red, green, blue bytes (as a program's array), rows padded to 4 bytes.
struct CFrame {
    CFrame(int width, int height, unsigned seed)
        : width(width), height(height), stride((width * 3 + 3) & ~3), bytes(size_t(stride) * height) {
        std::mt19937 random(seed);
        for (uint8_t& byte : bytes) byte = static_cast<uint8_t>(random());
    }
    // Pixel (x, y) from the top as 0x00RRGGBB, the rows stored top-down or bottom-up.
    uint32_t At(int x, int y, bool topDown) const {
        const uint8_t* p = &bytes[size_t(topDown ? y : height - 1 - y) * stride + size_t(x) * 3];
        return uint32_t{p[0]} << 16 | uint32_t{p[1]} << 8 | p[2];
    }
    int width, height, stride;
    std::vector<uint8_t> bytes;
};

class LargeUpdates : public ::testing::Test {
protected:
    void SetUp() override {
        number = Engine()->Windows().CreateWindowFromOptions(0, 10, 10, 1100, 700, "frames", "noautoupdate");
        ASSERT_GT(number, 0);
        w = CorvTest::WindowOf(number);
        hwnd = CorvTest::HandleOf(number);
        ASSERT_NE(w, nullptr);
        CTestDriver::WaitIdle();
        RECT client{};
        GetClientRect(hwnd, &client);
        width = client.right;
        height = client.bottom;
        ASSERT_GE(size_t(width) * height * 4, size_t{2} << 20) << "a copy the helper thread shares";
    }
    void TearDown() override {
        CorvTest::DestroyEngineWindow(number);
        CTestDriver::WaitIdle();
    }

    bool Show(const CFrame& frame, bool topDown, int x = 0, int y = 0) {
        return w->BlitDIB(x, y, frame.width, topDown ? -frame.height : frame.height, frame.bytes.data(), 24,
                          true);
    }
    // What WindowUpdate does.
    void Update() { w->PacedUpdate(0, true, false); }
    uint32_t Back(int x, int y) const {
        const CDrawingSurface& s = w->Surface();
        return s.DibBits()[size_t(y) * size_t(s.DibStride() / 4) + size_t(x)] & 0xFFFFFFu;
    }
    CPixelImage Screen() const {
        CPixelImage image;
        EXPECT_TRUE(CTestDriver::ReadWindow(hwnd, &image));
        EXPECT_EQ(image.width, width);
        EXPECT_EQ(image.height, height);
        return image;
    }
    // The first pixel of the client area where actual(x, y) is not expected(x, y) (both 0x00RRGGBB),
    // or success.
    template <class Actual, class Expected>
    ::testing::AssertionResult Compare(Actual actual, Expected expected) const {
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                if (actual(x, y) != expected(x, y))
                    return ::testing::AssertionFailure() << "pixel " << x << "," << y << " is " << std::hex
                                                         << actual(x, y) << ", not " << expected(x, y);
        return ::testing::AssertionSuccess();
    }
    template <class Expected>
    ::testing::AssertionResult BackBufferHolds(Expected expected) const {
        return Compare([&](int x, int y) { return Back(x, y); }, expected);
    }
    template <class Expected>
    ::testing::AssertionResult ScreenShows(const CPixelImage& image, Expected expected) const {
        return Compare([&](int x, int y) { return image.At(x, y); }, expected);
    }
    ::testing::AssertionResult ScreenShowsTheBackBuffer() const {
        return ScreenShows(Screen(), [&](int x, int y) { return Back(x, y); });
    }

    int32_t number = 0;
    CEngineWindow* w = nullptr;
    HWND hwnd = nullptr;
    int width = 0, height = 0;
};

TEST_F(LargeUpdates, WholeFramesInEitherRowOrderThenDrawingOverPartOfOne) {
    unsigned seed = 1;
    for (bool topDown : {true, false}) {
        SCOPED_TRACE(topDown ? "top-down" : "bottom-up");
        const CFrame frame(width, height, seed++);
        const CPixelImage before = Screen();
        ASSERT_TRUE(Show(frame, topDown));
        EXPECT_TRUE(BackBufferHolds([&](int x, int y) { return frame.At(x, y, topDown); }));
        EXPECT_TRUE(ScreenShows(Screen(), [&](int x, int y) { return before.At(x, y); }))
            << "nothing new before the update";
        Update();
        EXPECT_TRUE(ScreenShowsTheBackBuffer());
    }
    // A small picture and a polygon over part of the frame: the next update shows them and keeps
    // the rest.
    const CFrame patch(120, 70, seed++);
    ASSERT_TRUE(Show(patch, true, 37, 41));
    const POINT triangle[3] = {{500, 100}, {900, 200}, {600, 600}};
    ASSERT_TRUE(w->DrawPolygon(triangle, 3, RGB(0, 200, 0), RGB(0, 0, 0), false));
    EXPECT_EQ(Back(40, 45), patch.At(3, 4, true));
    EXPECT_EQ(Back(650, 300), 0x00C800u);
    Update();
    EXPECT_TRUE(ScreenShowsTheBackBuffer());
}

TEST_F(LargeUpdates, ThroughAClipBoxOnlyTheInsideChanges) {
    const CFrame first(width, height, 11), second(width, height, 12);
    ASSERT_TRUE(Show(first, true));
    Update();
    // Inset on every side, and large enough to be shared.
    const RECT clip{50, 30, width - 40, height - 20};
    ASSERT_GE(size_t(clip.right - clip.left) * size_t(clip.bottom - clip.top) * 4, size_t{2} << 20);
    ASSERT_TRUE(w->SetClipRegion(clip.left, clip.top, clip.right, clip.bottom, false));
    ASSERT_TRUE(Show(second, false));
    Update();
    const auto inside = [&](int x, int y) {
        return x >= clip.left && x < clip.right && y >= clip.top && y < clip.bottom;
    };
    const auto expected = [&](int x, int y) {
        return inside(x, y) ? second.At(x, y, false) : first.At(x, y, true);
    };
    EXPECT_TRUE(BackBufferHolds(expected));
    EXPECT_TRUE(ScreenShows(Screen(), expected));
    EXPECT_TRUE(w->ClearClipRegion());
}

TEST_F(LargeUpdates, AChildWindowStaysOverItsParent) {
    const int32_t child =
        Engine()->Windows().CreateWindowFromOptions(number, 100, 80, 300, 200, "child", "child");
    ASSERT_GT(child, 0);
    CTestDriver::WaitIdle();
    CEngineWindow* inner = CorvTest::WindowOf(child);
    ASSERT_NE(inner, nullptr);
    inner->ClearClient(RGB(0, 0, 255), -1);
    inner->UpdateNow();
    // The child's window and client area in the parent's client coordinates.
    RECT outer{}, client{};
    GetWindowRect(CorvTest::HandleOf(child), &outer);
    MapWindowPoints(nullptr, hwnd, reinterpret_cast<POINT*>(&outer), 2);
    GetClientRect(CorvTest::HandleOf(child), &client);
    MapWindowPoints(CorvTest::HandleOf(child), hwnd, reinterpret_cast<POINT*>(&client), 2);
    ASSERT_LT(client.left, client.right);
    const CFrame frame(width, height, 21);
    for (bool topDown : {true, false}) {
        ASSERT_TRUE(Show(frame, topDown));
        EXPECT_TRUE(BackBufferHolds([&](int x, int y) { return frame.At(x, y, topDown); }));
        Update();
        const CPixelImage image = Screen();
        EXPECT_TRUE(ScreenShows(image, [&](int x, int y) {
            const POINT p{x, y};
            if (PtInRect(&client, p)) return 0x0000FFu;
            return PtInRect(&outer, p) ? image.At(x, y)
                                       : frame.At(x, y, topDown);  // the child's frame: as drawn
        })) << (topDown ? "top-down" : "bottom-up");
    }
    CorvTest::DestroyEngineWindow(child);
}

}  // namespace
}  // namespace Corv
