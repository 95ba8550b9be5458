// What a new window shows once its first paint has come: what was drawn on it between its creation
// and that paint (a program drawing at once, a window drawn while still hidden, a gradient
// background given at creation), never a fresh fill of the background over it.
#include <string>

#include "../WindowTestSupport.h"
#include "options/KeywordConstructors.h"

namespace CorvTest {
namespace {

using namespace Corv;

class FirstPaint : public WindowTest {
protected:
    // The window's pixel as shown once it is brought up to date (a paint that came first and
    // filled the back buffer would leave nothing to bring).
    static COLORREF ShownAt(CWindow* window, int x, int y) { return At(Shown(window), x, y); }
};

struct EarlyDrawing {
    const char* name;
    const char* options;  // "hidden": shown only after the drawing
};

TEST_F(FirstPaint, DrawingMadeBeforeTheFirstPaintIsStillShownAfterIt) {
    const RgbColor red{255, 0, 0}, blue{0, 0, 255};
    for (const EarlyDrawing& c :
         {EarlyDrawing{"visible at once", ""}, EarlyDrawing{"shown later", "hidden"}}) {
        SCOPED_TRACE(c.name);
        CWindow* w = NewWindowFromText(Host(), 60, 60, 200, 120, "first paint", c.options);
        Track(w);
        ASSERT_TRUE(w->isValid());
        w->Cls(blue);
        w->FillRectangleFast(20, 20, 40, 30, RgbColor2::FromRgb(red), RgbColor2());
        const std::string options = c.options;
        if (options == "hidden") w->Show(true);
        CTestDriver::WaitIdle();
        EXPECT_EQ(ShownAt(w, 30, 30), RGB(255, 0, 0));
        EXPECT_EQ(ShownAt(w, 150, 100), RGB(0, 0, 255));
    }
}

TEST_F(FirstPaint, AGradientBackgroundFromTheOptionsSurvivesTheFirstPaint) {
    CWindow* w = NewWindowFromText(Host(), 60, 60, 200, 200, "gradient", "bgColor=red,blue");
    Track(w);
    ASSERT_TRUE(w->isValid());
    CTestDriver::WaitIdle();
    EXPECT_TRUE(Near(ShownAt(w, 100, 1), RGB(255, 0, 0), 12));
    EXPECT_TRUE(Near(ShownAt(w, 100, 198), RGB(0, 0, 255), 12));
    EXPECT_TRUE(Near(ShownAt(w, 100, 100), RGB(128, 0, 128), 24));
}

}  // namespace
}  // namespace CorvTest
