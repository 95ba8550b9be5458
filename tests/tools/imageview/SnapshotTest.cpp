// Pictures of an image view with its zoom box and of a before/after view, written only when
// CORV_IMAGEVIEW_SNAPSHOT_DIR names a folder, for a person to look at.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>

#include "ImageViewTestSupport.h"
#include "options/KeywordConstructors.h"
#include "toolkit/Corvane.h"
#include "tools/imageview/BeforeAfter.h"
#include "tools/imageview/ImageView.h"
#include "tools/imageview/ImageZoomer.h"
#include "window/Window.h"

using namespace Corv;
using Corv::Platform::CTestDriver;

namespace {

// Rings on a sunset gradient; `invert` gives the "processed" version.
CBitmap Scene(int width, int height, bool invert) {
    CBitmap bitmap = CBitmap::Create(width, height);
    // Each row is padded to a multiple of 4 bytes: a width of 5 needs 15 bytes and takes 16.
    const int stride = (width * 3 + 3) & ~3;
    for (int y = 0; y < height; ++y) {
        // Rows lie bottom-up in memory, so y = 0, the top of the picture, is written to the last
        // row.
        uint8_t* row = bitmap.pixels + static_cast<size_t>(height - 1 - y) * stride;
        for (int x = 0; x < width; ++x) {
            const double d = std::hypot(x - width * 0.6, y - height * 0.45);
            // The remainder of the distance gives a ring 12 pixels thick every 60 pixels around
            // the centre.
            const bool ring = std::fmod(d, 60.0) < 12.0;
            // With y below height and x below width, red stays within 40 to 239, green within 60
            // to 179 and blue within 41 to 160, so the byte casts below lose nothing.
            int r = 40 + 200 * y / height, g = 60 + 120 * x / width, b = 160 - 120 * y / height;
            if (ring) r = 250, g = 220 - static_cast<int>(d) % 120, b = 60;
            if (invert) r = 255 - r, g = 255 - g, b = 255 - b;
            // The bytes go in blue, green, red order.
            row[x * 3] = static_cast<uint8_t>(b), row[x * 3 + 1] = static_cast<uint8_t>(g);
            row[x * 3 + 2] = static_cast<uint8_t>(r);
        }
    }
    return bitmap;
}

}  // namespace

TEST(ImageViewSnapshots, ViewWithZoomBoxAndBeforeAfter) {
    const char* folder = std::getenv("CORV_IMAGEVIEW_SNAPSHOT_DIR");
    // GTEST_SKIP returns from the test, so the null pointer never reaches the std::string below.
    if (folder == nullptr) GTEST_SKIP() << "CORV_IMAGEVIEW_SNAPSHOT_DIR not set";
    CTestDriver::SetScreenSize(1920, 1080);
    CCorvane::Create();
    const std::string dir = folder;
    const CBitmap scene = Scene(1200, 800, false), processed = Scene(1200, 800, true);

    CImageWin view;
    ASSERT_TRUE(ImgView::Create(view, scene, kw::ZoomBox(true) + kw::Label("Sunset rings")));
    CTestDriver::WaitIdle();
    CGenZoomer* zoomer = ImgView::GetZoomer(view);
    ASSERT_NE(zoomer, nullptr);
    CTestDriver::MoveMouseTo(zoomer->GetWindowHandle(), 500, 300);
    // One wheel notch is 120, so this is eight notches, sent after the mouse has been put over the
    // image because that is the point to zoom at.
    CTestDriver::Wheel(-120 * 8);
    CTestDriver::WaitIdle();
    EXPECT_TRUE(CTestDriver::SaveWindowPng(zoomer->GetWindowHandle(), dir + "/imageview.png"));
    CZoomBox* box = ImgView::SharedImageZoomer()->Box();
    EXPECT_TRUE(CTestDriver::SaveWindowPng(box->Window()->GetWindowHandle(), dir + "/zoombox.png"));
    ImgView::ShowInstructions();
    EXPECT_TRUE(CTestDriver::SaveWindowPng(ImgView::InstructionsWindow()->GetWindowHandle(),
                                           dir + "/instructions.png"));
    // The instructions window is separate from the view, so it is hidden here before the view
    // closes and the second half starts.
    ImgView::InstructionsWindow()->Hide(true);
    ImgView::CloseWindow(view);

    ImgBeforeAfterHandle handle;
    ASSERT_TRUE(ImgBeforeAfter::Create(handle, scene, processed, kw::Label("Inverted colours")));
    CTestDriver::WaitIdle();
    auto* tool = ImgBeforeAfter::GetTool(handle);
    ASSERT_NE(tool, nullptr);
    // The mouse goes over the "after" pane, so the wheel input is aimed at that pane and not at
    // the "before" one.
    CTestDriver::MoveMouseTo(tool->AfterPane()->GetWindowHandle(), 400, 300);
    CTestDriver::Wheel(-120 * 6);
    CTestDriver::WaitIdle();
    EXPECT_TRUE(CTestDriver::SaveWindowPng(tool->Window()->GetWindowHandle(), dir + "/beforeafter.png"));
    EXPECT_TRUE(
        CTestDriver::SaveWindowPng(tool->Box()->Window()->GetWindowHandle(), dir + "/beforeafter-box.png"));
    ImgBeforeAfter::CloseWindow(handle);
    CTestDriver::WaitIdle();
}
