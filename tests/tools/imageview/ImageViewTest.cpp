// Image views driven as a user would: the wheel zooms about the mouse, dragging pans, resizing
// refits, a right click fits; the system-menu commands, the shared zoom box following the active
// view, the instructions window, closing and the handle's queries, the waits, and bad bitmaps.
#include "tools/imageview/ImageView.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <functional>
#include <thread>
#include <utility>

#include "ImageViewTestSupport.h"
#include "engine/windows/EngineWindow.h"
#include "options/KeywordConstructors.h"
#include "platform/base/Clock.h"
#include "toolkit/Corvane.h"
#include "tools/imageview/BeforeAfter.h"
#include "tools/imageview/ImageZoomer.h"
#include "window/Window.h"

using namespace Corv;
using namespace Corv::Testing;
using Corv::Platform::CTestDriver;
using Corv::Platform::MouseButton;

namespace {

class ImageViewTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        CTestDriver::SetScreenSize(1920, 1080);
        CCorvane::Create();
    }
    void TearDown() override {
        CTestDriver::MouseUp();
        ImgView::CloseAll();
        CTestDriver::WaitIdle();
        ImgView::SetViewLimit(ImgView::kMaxViews);
    }

    // A view of the pattern, opened and drawn.
    CGenZoomer* Open(CImageWin& view, int width, int height, const ckw& options = kwNone) {
        bitmap = PatternBitmap(width, height);
        EXPECT_TRUE(ImgView::Create(view, bitmap, options));
        CTestDriver::WaitIdle();
        return ImgView::GetZoomer(view);
    }
    static void WheelAt(HWND hwnd, int x, int y, int notchesTowardUser) {
        CTestDriver::MoveMouseTo(hwnd, x, y);
        CTestDriver::Wheel(-120 * notchesTowardUser);
        CTestDriver::WaitIdle();
    }
    // In eight steps, each handled before the next as a person's hand is slower; the first stays
    // inside the window, where the view captures the mouse for the rest.
    static void DragBy(HWND hwnd, int x, int y, int dx, int dy) {
        CTestDriver::MoveMouseTo(hwnd, x, y);
        CTestDriver::MouseDown();
        for (int step = 1; step <= 8; ++step) {
            CTestDriver::MoveMouseTo(hwnd, x + dx * step / 8, y + dy * step / 8);
            CTestDriver::WaitIdle();
        }
        CTestDriver::MouseUp();
        CTestDriver::WaitIdle();
    }

    CBitmap bitmap;
};

void ExpectShows(HWND hwnd, int x, int y, ImagePoint expected, int tolerance, const char* what) {
    const ImagePoint shown = ShownAt(hwnd, x, y);
    EXPECT_NEAR(shown.x, expected.x, tolerance) << what << " at " << x << "," << y;
    EXPECT_NEAR(shown.y, expected.y, tolerance) << what << " at " << x << "," << y;
}

}  // namespace

TEST_F(ImageViewTest, OpensAtFullSizeAndTheWheelZoomsAboutTheMouse) {
    CImageWin view;
    CGenZoomer* zoomer = Open(view, 800, 600);
    ASSERT_NE(zoomer, nullptr);
    const HWND hwnd = zoomer->GetWindowHandle();
    EXPECT_EQ(zoomer->GetWindow()->GetWindowSize(), PackPair(800, 600));
    EXPECT_EQ(zoomer->GetZoom(), 1.0);
    EXPECT_EQ(WindowTitle(hwnd), L"Image Window (100%)");
    ExpectShows(hwnd, 0, 0, {0, 0}, 0, "100%");
    ExpectShows(hwnd, 799, 599, {799, 599}, 0, "100%");

    const ImagePoint under = ShownAt(hwnd, 200, 150);
    WheelAt(hwnd, 200, 150, 2);
    EXPECT_NEAR(zoomer->GetZoom(), 1.2, 1e-9);
    ExpectShows(hwnd, 200, 150, under, 1, "the pixel under the mouse stays");
    EXPECT_NE(ShownAt(hwnd, 600, 450).x, 600) << "the rest of the image moved";
    EXPECT_EQ(WindowTitle(hwnd), L"Image Window (120%)");

    WheelAt(hwnd, 200, 150, -30);  // far below the fit: centred at the minimum
    EXPECT_DOUBLE_EQ(zoomer->GetZoom(), 0.1);
    ExpectShows(hwnd, 400, 300, {400, 300}, 6, "centred");
    EXPECT_EQ(CTestDriver::WindowPixel(hwnd, 5, 5) & 0xFFFFFF,
              CTestDriver::WindowPixel(hwnd, 795, 5) & 0xFFFFFF)
        << "grey background around the small image";
}

TEST_F(ImageViewTest, DraggingPansAndARightClickFits) {
    CImageWin view;
    CGenZoomer* zoomer = Open(view, 800, 600);
    ASSERT_NE(zoomer, nullptr);
    const HWND hwnd = zoomer->GetWindowHandle();
    WheelAt(hwnd, 400, 300, 10);
    ASSERT_NEAR(zoomer->GetZoom(), 2.0, 1e-9);
    const ImagePoint grabbed = ShownAt(hwnd, 400, 300);
    DragBy(hwnd, 400, 300, -120, -80);
    ExpectShows(hwnd, 280, 220, grabbed, 1, "the grabbed pixel follows the mouse");

    DragBy(hwnd, 100, 100, 2000, 2000);  // far past the top-left corner: held at the edges
    ExpectShows(hwnd, 0, 0, {0, 0}, 1, "the image's corner stays at the window's corner");

    CTestDriver::Click(hwnd, 300, 300, MouseButton::Right);
    CTestDriver::WaitIdle();
    EXPECT_EQ(zoomer->GetZoom(), 1.0);
    ExpectShows(hwnd, 10, 10, {10, 10}, 0, "fitted");
}

TEST_F(ImageViewTest, ResizingRefitsTheWholeImage) {
    CImageWin view;
    CGenZoomer* zoomer = Open(view, 800, 600);
    ASSERT_NE(zoomer, nullptr);
    const HWND hwnd = zoomer->GetWindowHandle();
    WheelAt(hwnd, 100, 100, 5);
    ASSERT_TRUE(CTestDriver::DragFrame(hwnd, HTBOTTOMRIGHT, -400, -300));
    CTestDriver::WaitIdle();
    ASSERT_EQ(zoomer->GetWindow()->GetWindowSize(), PackPair(400, 300));
    EXPECT_NEAR(zoomer->GetZoom(), 0.5, 1e-9);
    ExpectShows(hwnd, 0, 0, {0, 0}, 2, "top-left");
    ExpectShows(hwnd, 399, 299, {799, 599}, 2, "bottom-right");
    EXPECT_EQ(WindowTitle(hwnd), L"Image Window (50%)");
}

// The view's drawing pixels cover its window, not the desktop it may be enlarged to, and grow
// when the user enlarges it.
TEST_F(ImageViewTest, TheViewsPixelsCoverItsWindowAndGrowWithIt) {
    CImageWin view;
    CGenZoomer* zoomer = Open(view, 400, 300);
    ASSERT_NE(zoomer, nullptr);
    const HWND hwnd = zoomer->GetWindowHandle();
    const CDrawingSurface& surface = zoomer->GetWindow()->GetWindowData()->Surface();
    EXPECT_EQ(surface.PixelWidth(), 400);
    EXPECT_EQ(surface.PixelHeight(), 300);

    ASSERT_TRUE(CTestDriver::DragFrame(hwnd, HTBOTTOMRIGHT, 300, 200));
    CTestDriver::WaitIdle();
    ASSERT_EQ(zoomer->GetWindow()->GetWindowSize(), PackPair(700, 500));
    EXPECT_EQ(surface.PixelWidth(), 700);
    EXPECT_EQ(surface.PixelHeight(), 500);
    ExpectShows(hwnd, 350, 250, {200, 150}, 3, "the refitted image's centre");
}

TEST_F(ImageViewTest, SystemMenuCommands) {
    CImageWin view;
    CGenZoomer* zoomer = Open(view, 800, 600, kw::Title("My Image"));
    ASSERT_NE(zoomer, nullptr);
    const HWND hwnd = zoomer->GetWindowHandle();
    std::vector<std::wstring> texts;
    for (const auto& item : CTestDriver::ListMenu(GetSystemMenu(hwnd, FALSE))) texts.push_back(item.text);
    for (const wchar_t* text :
         {L"Show Image Window Instructions", L"Set 100% (1:1) Zoom",
          L"Fit Image in Window (also right-click)", L"Show Zoom Box", L"Close All Open Image View Windows"})
        EXPECT_NE(std::find(texts.begin(), texts.end(), text), texts.end()) << "missing item";

    ASSERT_TRUE(CTestDriver::DragFrame(hwnd, HTBOTTOMRIGHT, -400, -300));
    EXPECT_NEAR(zoomer->GetZoom(), 0.5, 1e-9);
    ASSERT_TRUE(CTestDriver::ChooseSystemMenuItem(hwnd, zoomer->actualSizeItem));
    EXPECT_EQ(zoomer->GetZoom(), 1.0);
    ExpectShows(hwnd, 200, 150, {400, 300}, 1, "100% about the centre");
    EXPECT_EQ(WindowTitle(hwnd), L"My Image (100%)");

    ASSERT_TRUE(CTestDriver::ChooseSystemMenuItem(hwnd, zoomer->zoomBoxItem));
    CZoomBox* box = ImgView::SharedImageZoomer()->Box();
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->Window()->isVisible());

    ASSERT_TRUE(CTestDriver::ChooseSystemMenuItem(hwnd, zoomer->instructionsItem));
    CWindow* instructions = ImgView::InstructionsWindow();
    ASSERT_NE(instructions, nullptr);
    EXPECT_TRUE(instructions->isVisible());
    ASSERT_TRUE(CTestDriver::ClickFrameButton(instructions->GetWindowHandle(), HTCLOSE));
    EXPECT_FALSE(instructions->isVisible()) << "dismissed: hidden";
    EXPECT_TRUE(ImgView::ShowInstructions());
    EXPECT_EQ(ImgView::InstructionsWindow(), instructions) << "shown again, not rebuilt";
    EXPECT_TRUE(instructions->isVisible());
    instructions->Hide(true);
}

TEST_F(ImageViewTest, TheZoomBoxFollowsTheActiveViewAndDrivesIt) {
    CImageWin first, second;
    CGenZoomer* a = Open(first, 800, 600, kw::ZoomBox(true));
    ASSERT_NE(a, nullptr);
    CImageZoomer* shared = ImgView::SharedImageZoomer();
    ASSERT_NE(shared, nullptr);
    CZoomBox* box = shared->Box();
    EXPECT_EQ(shared->Target(), a);
    EXPECT_TRUE(box->Window()->isVisible());
    EXPECT_EQ(box->BoxSize(), PackPair(200, 192)) << "150 x 112 thumbnail plus the margins";
    const ZoomRect whole = box->Rect();
    EXPECT_EQ(whole.x, 0);
    EXPECT_EQ(whole.width, box->ThumbWidth() - 1) << "the whole image visible";

    CGenZoomer* b = Open(second, 600, 400);
    ASSERT_NE(b, nullptr);
    CTestDriver::Click(b->GetWindowHandle(), 300, 200);  // the user turns to the second view
    WheelAt(b->GetWindowHandle(), 300, 200, 1);
    EXPECT_EQ(shared->Target(), b) << "the view with the focus";
    EXPECT_EQ(box->BoxSize(), PackPair(200, 180));

    // The wheel over the thumbnail zooms the view about its centre.
    WheelAt(box->Preview()->GetWindowHandle(), 20, 20, 2);
    EXPECT_NEAR(b->GetZoom(), 1.3, 1e-9);
    EXPECT_EQ(WindowTitle(box->Window()->GetWindowHandle()), L"Image Zoomer (130%)");
    EXPECT_LT(box->Rect().width, box->ThumbWidth() - 1) << "the rectangle shrank";

    // A click in the thumbnail brings that part of the image to the view's centre.
    CTestDriver::Click(box->Preview()->GetWindowHandle(), box->ThumbWidth() - 2, box->ThumbHeight() - 2);
    CTestDriver::WaitIdle();
    ExpectShows(b->GetWindowHandle(), 599, 399, {599, 399}, 1, "scrolled to the bottom-right corner");
    const int right = box->Rect().x + box->Rect().width;
    EXPECT_LE(right, box->ThumbWidth() - 1) << "kept inside the thumbnail";
    EXPECT_GE(right, box->ThumbWidth() - 2);

    ImgView::CloseWindow(second);
    EXPECT_EQ(shared->Target(), a) << "back to the remaining view";
    EXPECT_TRUE(box->Window()->isVisible());
    ImgView::CloseWindow(first);
    EXPECT_EQ(shared->Target(), nullptr);
    EXPECT_FALSE(box->Window()->isVisible()) << "no view left: hidden";
}

// A hidden box makes no thumbnail; shown, it makes one of the view it follows, and a new one
// whenever it turns to another view while shown.
TEST_F(ImageViewTest, TheZoomBoxShowsTheViewItFollowsWhenFirstShown) {
    CImageWin patterned, dark;
    CGenZoomer* a = Open(patterned, 300, 200);
    ASSERT_NE(a, nullptr);
    ASSERT_TRUE(ImgView::Create(dark, CBitmap::Create(300, 200)));  // all black
    CTestDriver::WaitIdle();
    CGenZoomer* b = ImgView::GetZoomer(dark);
    ASSERT_NE(b, nullptr);
    CImageZoomer* shared = ImgView::SharedImageZoomer();
    CZoomBox* box = shared->Box();
    ASSERT_NE(box, nullptr);
    EXPECT_FALSE(box->Window()->isVisible());

    WheelAt(b->GetWindowHandle(), 150, 100, 1);  // the user turns to the dark view
    ASSERT_TRUE(CTestDriver::ChooseSystemMenuItem(b->GetWindowHandle(), b->zoomBoxItem));
    CTestDriver::WaitIdle();
    ASSERT_EQ(shared->Target(), b);
    ASSERT_TRUE(box->Window()->isVisible());
    const HWND preview = box->Preview()->GetWindowHandle();
    EXPECT_EQ(CTestDriver::WindowPixel(preview, 75, 50) & 0xFFFFFF, 0u) << "the dark view's thumbnail";

    ImgView::CloseWindow(dark);
    CTestDriver::WaitIdle();
    ASSERT_EQ(shared->Target(), a) << "back to the remaining view";
    ASSERT_TRUE(box->Window()->isVisible());
    ExpectShows(preview, 75, 50, {150, 100}, 3, "the patterned view's thumbnail, at half size");
}

TEST_F(ImageViewTest, CloseAllClosesHiddenViewsToo) {
    CImageWin views[3];
    for (CImageWin& view : views) ASSERT_NE(Open(view, 120, 90), nullptr);
    EXPECT_EQ(ImgView::WindowCount(), 3);
    ImgView::GetZoomer(views[1])->GetWindow()->Hide(true);
    EXPECT_EQ(ImgView::WindowCount(), 2);
    ASSERT_TRUE(CTestDriver::ChooseSystemMenuItem(ImgView::GetZoomer(views[0])->GetWindowHandle(),
                                                  ImgView::GetZoomer(views[0])->closeAllItem));
    CTestDriver::WaitIdle();
    for (CImageWin& view : views) EXPECT_TRUE(ImgView::WindowClosed(view));
    EXPECT_EQ(ImgView::WindowCount(), 0);
    EXPECT_TRUE(ImgView::WaitforCloseAny()) << "returns at once with nothing open";
}

// Every way a close starts, with an event callback that closes every view whenever an event comes:
// the callback runs in the middle of the first close (the zoom box moves to the next view and
// resizes) or of the view's own menu command, and each view is still freed once, after the step
// that was using it.
TEST_F(ImageViewTest, ClosesMadeByTheEventCallbackMidwayFreeEachViewOnce) {
    struct Case {
        const char* how;
        void (*close)(CImageWin* views);
    };
    const Case cases[] = {
        {"the menu's Close All",
         [](CImageWin* views) {
             CGenZoomer* zoomer = ImgView::GetZoomer(views[0]);
             CTestDriver::ChooseSystemMenuItem(zoomer->GetWindowHandle(), zoomer->closeAllItem);
         }},
        {"the user's close box",
         [](CImageWin* views) {
             CTestDriver::ClickFrameButton(ImgView::GetZoomer(views[1])->GetWindowHandle(), HTCLOSE);
         }},
        {"the program's CloseAll", [](CImageWin*) { ImgView::CloseAll(); }},
        {"the program's CloseWindow", [](CImageWin* views) { ImgView::CloseWindow(views[2]); }},
    };
    for (const Case& c : cases) {
        // Of three shapes, so the zoom box changes its size (an event) whenever it moves to another.
        CImageWin views[3];
        const int sizes[3][2] = {{300, 200}, {120, 240}, {200, 200}};
        for (int i = 0; i < 3; ++i)
            ASSERT_NE(Open(views[i], sizes[i][0], sizes[i][1], kw::ZoomBox(true)), nullptr) << c.how;
        static std::atomic<int> calls;
        calls = 0;
        CCorvane::SetEventCallback([](void*) {
            ++calls;
            ImgView::CloseAll();
        });
        c.close(views);
        CTestDriver::WaitIdle();
        CCorvane::RemoveEventCallback();
        EXPECT_GT(calls.load(), 0) << c.how;
        for (CImageWin& view : views) EXPECT_TRUE(ImgView::WindowClosed(view)) << c.how;
        EXPECT_EQ(ImgView::WindowCount(), 0) << c.how;
    }
}

TEST_F(ImageViewTest, TheUsersCloseEndsTheViewAndIsReportedOnce) {
    CImageWin view;
    CGenZoomer* zoomer = Open(view, 200, 100);
    ASSERT_NE(zoomer, nullptr);
    EXPECT_FALSE(ImgView::WindowClosed(view));
    EXPECT_FALSE(ImgView::WindowCloseEvent(view));
    ASSERT_TRUE(CTestDriver::ClickFrameButton(zoomer->GetWindowHandle(), HTCLOSE));
    CTestDriver::WaitIdle();
    EXPECT_TRUE(ImgView::WindowClosed(view));
    EXPECT_EQ(ImgView::GetZoomer(view), nullptr);
    EXPECT_TRUE(ImgView::WindowCloseEvent(view));
    EXPECT_FALSE(ImgView::WindowCloseEvent(view));
    EXPECT_TRUE(ImgView::WaitforClose(view));
}

TEST_F(ImageViewTest, ReversedShowsTheBitmapUpsideDownAndLeavesTheCallersAlone) {
    CImageWin view;
    CGenZoomer* zoomer = Open(view, 300, 200, kw::Reversed(true));
    ASSERT_NE(zoomer, nullptr);
    ExpectShows(zoomer->GetWindowHandle(), 0, 0, {0, 199}, 0, "the bottom row on top");
    const int stride = (300 * 3 + 3) & ~3;
    EXPECT_EQ(bitmap.pixels[static_cast<size_t>(199) * stride + 1], 0) << "the caller's top row is unchanged";
}

// An rvalue bitmap gives the view its pixels, with no copy.
TEST_F(ImageViewTest, AMovedBitmapGivesItsPixels) {
    CBitmap moved = PatternBitmap(300, 200);
    CImageWin view;
    ASSERT_TRUE(ImgView::Create(view, std::move(moved)));
    EXPECT_EQ(moved.pixels, nullptr);
    CTestDriver::WaitIdle();
    ExpectShows(ImgView::GetZoomer(view)->GetWindowHandle(), 299, 199, {299, 199}, 0, "moved");
}

TEST_F(ImageViewTest, UnusableBitmapsMakeNoView) {
    CBitmap empty, tooLarge = CBitmap::Create(60000, 60000);
    for (const CBitmap* source : {&empty, &tooLarge}) {
        CImageWin view;
        EXPECT_FALSE(ImgView::Create(view, *source));
        EXPECT_TRUE(ImgView::WindowClosed(view));
        EXPECT_TRUE(ImgView::WaitforClose(view));
        EXPECT_TRUE(ImgView::WindowCloseEvent(view));
        EXPECT_FALSE(ImgView::WindowCloseEvent(view));
    }
    CImageWin wide;  // wider than any picture the platform draws: a view, drawn as far as it goes
    const CBitmap strip = CBitmap::Create(70000, 4);
    ASSERT_TRUE(ImgView::Create(wide, strip));
    CTestDriver::WaitIdle();
    EXPECT_FALSE(ImgView::WindowClosed(wide));
    EXPECT_TRUE(ImgView::CloseWindow(wide));
}

TEST_F(ImageViewTest, AFullListRefusesTheNextViewAndReleasesIt) {
    ImgView::SetViewLimit(2);
    CImageWin views[2], refused;
    for (CImageWin& view : views) ASSERT_NE(Open(view, 64, 64), nullptr);
    const int before = static_cast<int>(CTestDriver::ListWindows().size());
    EXPECT_FALSE(ImgView::Create(refused, bitmap));
    EXPECT_EQ(static_cast<int>(CTestDriver::ListWindows().size()), before) << "no window made";
    EXPECT_TRUE(ImgView::WindowClosed(refused)) << "reported closed, not live";
    EXPECT_TRUE(ImgView::WindowCloseEvent(refused));
    ImgView::CloseWindow(views[0]);
    CImageWin again;
    EXPECT_TRUE(ImgView::Create(again, bitmap)) << "room again after a close";
}

TEST_F(ImageViewTest, WaitforCloseReturnsWhenTheUserClosesTheView) {
    CImageWin view;
    CGenZoomer* zoomer = Open(view, 200, 100);
    ASSERT_NE(zoomer, nullptr);
    const HWND hwnd = zoomer->GetWindowHandle();
    std::atomic<bool> closing{false};
    std::thread user([hwnd, &closing] {
        Sleep(200);
        closing = true;
        CTestDriver::ClickFrameButton(hwnd, HTCLOSE);
    });
    EXPECT_TRUE(ImgView::WaitforClose(view));
    EXPECT_TRUE(closing.load()) << "returned only once the user closed the view";
    user.join();
    EXPECT_TRUE(ImgView::WindowClosed(view));
}

// A close made by the program from another thread ends the waits as the user's close does, for
// both kinds of view, while another window stays open (the last window's close wakes every wait).
TEST_F(ImageViewTest, WaitforCloseReturnsWhenAnotherThreadClosesTheView) {
    CImageWin other, view;
    ASSERT_NE(Open(other, 100, 80), nullptr);
    ASSERT_NE(Open(view, 120, 90), nullptr);
    const CBitmap before = PatternBitmap(64, 48), after = PatternBitmap(64, 48);
    ImgBeforeAfterHandle pair;
    ASSERT_TRUE(ImgBeforeAfter::Create(pair, before, after));
    CTestDriver::WaitIdle();
    struct Case {
        const char* what;
        std::function<void()> wait, close;
    };
    const Case cases[] = {
        {"image view", [&] { ImgView::WaitforClose(view); }, [&] { ImgView::CloseWindow(view); }},
        {"before/after", [&] { ImgBeforeAfter::WaitforClose(pair); },
         [&] { ImgBeforeAfter::CloseWindow(pair); }},
    };
    for (const Case& c : cases) {
        std::atomic<bool> returned{false};
        std::thread waiter([&] {
            c.wait();
            returned = true;
        });
        Sleep(150);
        EXPECT_FALSE(returned.load()) << c.what;
        c.close();
        for (int32_t start = Platform::ClockMs(); !returned.load() && Platform::ClockMs() - start < 3000;)
            Sleep(10);
        EXPECT_TRUE(returned.load()) << c.what;
        while (!returned.load()) {  // lets the waiter go after a failure
            CCorvane::RaiseMainEvent();
            Sleep(10);
        }
        waiter.join();
    }
}

TEST_F(ImageViewTest, WaitforCloseAnySeesACloseWhenAnotherViewOpensMeanwhile) {
    CImageWin first, second;
    ASSERT_NE(Open(first, 120, 90), nullptr);
    std::atomic<bool> returned{false};
    std::thread waiter([&returned] {
        ImgView::WaitforCloseAny();
        returned = true;
    });
    Sleep(150);
    ASSERT_NE(Open(second, 120, 90), nullptr);  // as many views as at the start once one closes
    EXPECT_FALSE(returned.load());
    ImgView::CloseWindow(first);
    for (int32_t start = Platform::ClockMs(); !returned.load() && Platform::ClockMs() - start < 3000;)
        Sleep(10);
    EXPECT_TRUE(returned.load());
    if (!returned.load()) ImgView::CloseAll();  // lets the waiter go after a failure
    waiter.join();
}

// The waits called on the GUI thread (from an event callback, say) return at once, open views or
// not: the closes they wait for are made on that thread. So does a before/after view made there
// with its wait-for-close keyword.
TEST_F(ImageViewTest, TheWaitsReturnAtOnceOnTheGuiThread) {
    CImageWin view;
    ASSERT_NE(Open(view, 120, 90), nullptr);
    const CBitmap before = PatternBitmap(64, 48), after = PatternBitmap(64, 48);
    ImgBeforeAfterHandle pair;
    ASSERT_TRUE(ImgBeforeAfter::Create(pair, before, after));
    CTestDriver::WaitIdle();
    ImgBeforeAfterHandle waited;
    const int32_t start = Platform::ClockMs();
    const int64_t answers = CCorvane::RunOnGuiThread([&]() -> int64_t {
        return ImgView::WaitforClose(view) + ImgView::WaitforCloseAll() + ImgView::WaitforCloseAny() +
               ImgBeforeAfter::WaitforClose(pair) +
               ImgBeforeAfter::Create(waited, before, after, kw::WaitforClose(true));
    });
    EXPECT_LT(Platform::ClockMs() - start, 2000);
    EXPECT_EQ(answers, 5);
    EXPECT_FALSE(ImgView::WindowClosed(view));
    EXPECT_FALSE(ImgBeforeAfter::WindowClosed(pair));
    ImgBeforeAfter::CloseWindow(pair);
    ImgBeforeAfter::CloseWindow(waited);
    CTestDriver::WaitIdle();
}
