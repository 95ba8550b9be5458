// Sliders set by the program and moved by the user (dragged, wheeled), read through their handles.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>

#include "controls/ControlsTestSupport.h"
#include "controls/LooksTestSupport.h"
#include "controls/kinds/Slider.h"
#include "engine/controls/SliderProc.h"
#include "options/KeywordConstructors.h"

namespace CorvTest {
namespace {

using namespace Corv;

class Sliders : public WindowTest {
protected:
    CWindow* window = nullptr;
    void SetUp() override { window = Open(420, 300); }
    CSlider* Make(const ckw& options, int32_t width = 200) {
        CSlider* slider = window->NewSlider(20, 20, width, options);
        EXPECT_NE(slider, nullptr);
        return slider;
    }
    // The thumb's centre in the slider's client coordinates.
    static POINT Thumb(CSlider* slider) {
        RECT thumb{};
        SendMessageW(slider->GetWindowHandle(), TBM_GETTHUMBRECT, 0, reinterpret_cast<LPARAM>(&thumb));
        return POINT{(thumb.left + thumb.right) / 2, (thumb.top + thumb.bottom) / 2};
    }
};

TEST_F(Sliders, WrapFoldsPositionsBackIntoTheRange) {
    struct Case {
        int min, max, value, expected;
    } cases[] = {
        {1, 10, 10, 10}, {1, 10, 11, 1}, {1, 10, 0, 10}, {0, 10, 11, 0},
        {0, 10, -1, 10}, {-5, 5, 6, -5}, {4, 4, 9, 4},  // an empty range: the value as given, then the
                                                        // trackbar's clamp
    };
    for (const Case& c : cases) {
        CSlider* slider = Make(kw::MinValue(c.min) + kw::MaxValue(c.max) + kw::AllowRollover(true));
        EXPECT_TRUE(slider->SetPos(c.value));
        EXPECT_EQ(slider->GetPos(), c.expected) << c.min << ".." << c.max << " set " << c.value;
        delete slider;
    }
}

TEST_F(Sliders, FloatPositionsAreClampedIntoEitherOrderOfBounds) {
    CSlider* unit = Make(kw::MinValue(0.0) + kw::MaxValue(1.0) + kw::AsFloat(true), 101);
    EXPECT_TRUE(unit->SetPosf(0.5));
    EXPECT_DOUBLE_EQ(unit->GetPosf(), 0.5);
    EXPECT_EQ(SendMessageW(unit->GetWindowHandle(), TBM_GETPOS, 0, 0), 50);
    EXPECT_TRUE(unit->SetPosf(2.0));
    EXPECT_DOUBLE_EQ(unit->GetPosf(), 1.0);
    EXPECT_EQ(SendMessageW(unit->GetWindowHandle(), TBM_GETPOS, 0, 0), 100);

    CSlider* reversed = Make(kw::MinValue(1.0) + kw::MaxValue(0.0) + kw::AsFloat(true), 101);
    EXPECT_TRUE(reversed->SetPosf(0.25));
    EXPECT_DOUBLE_EQ(reversed->GetPosf(), 0.25);
    EXPECT_TRUE(reversed->SetPosf(20));
    EXPECT_DOUBLE_EQ(reversed->GetPosf(), 1.0);

    CSlider* flat = Make(kw::MinValue(3.0) + kw::MaxValue(3.0) + kw::AsFloat(true), 50);
    EXPECT_TRUE(flat->SetPosf(7.0));  // a range of width 0: step 0, no division by it
    EXPECT_DOUBLE_EQ(flat->GetPosf(), 3.0);
    EXPECT_EQ(SendMessageW(flat->GetWindowHandle(), TBM_GETPOS, 0, 0), 0);
}

TEST_F(Sliders, ADraggedThumbIsReportedOnceAndPeeksLeaveTheFlag) {
    CSlider* slider = Make(kw::MinValue(0) + kw::MaxValue(100));
    EXPECT_EQ(slider->Moved(), std::nullopt);
    const POINT thumb = Thumb(slider);
    ASSERT_TRUE(CTestDriver::DragClient(slider->GetWindowHandle(), thumb.x, thumb.y, 90, 0));
    CTestDriver::WaitIdle();
    const int32_t position = slider->GetPos();
    EXPECT_GT(position, 30);
    EXPECT_EQ(slider->Moved(true), std::optional<int32_t>(position));
    EXPECT_EQ(slider->Moved(true), std::optional<int32_t>(position));
    EXPECT_EQ(slider->Moved(false), std::optional<int32_t>(position));
    EXPECT_EQ(slider->Moved(false), std::nullopt);
    int32_t read = -1;
    EXPECT_FALSE(slider->MovedPos(&read));
    EXPECT_EQ(read, -1);
}

// A vertical trackbar reports through WM_VSCROLL: the slider must follow it as it follows a
// horizontal one (position, moved flag, bound buffer), for drags and the wheel alike.
TEST_F(Sliders, BothOrientationsFollowDragsAndTheWheel) {
    struct Case {
        const char* name;
        bool vertical;
        int dx, dy;
    } cases[] = {{"horizontal", false, 90, 0}, {"vertical", true, 0, 90}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CSlider* slider = c.vertical ? Make(kw::MinValue(0) + kw::MaxValue(100) + kw::Vert(true))
                                     : Make(kw::MinValue(0) + kw::MaxValue(100));
        struct {
            uint8_t changed;
            uint8_t pad[3];
            int32_t value;
        } buffer{};
        ASSERT_TRUE(slider->BindValueBuffer(&buffer));
        const POINT thumb = Thumb(slider);
        ASSERT_TRUE(CTestDriver::DragClient(slider->GetWindowHandle(), thumb.x, thumb.y, c.dx, c.dy));
        CTestDriver::WaitIdle();
        const int32_t dragged = slider->GetPos();
        EXPECT_GT(dragged, 30);
        EXPECT_EQ(slider->Moved(false), std::optional<int32_t>(dragged));
        EXPECT_EQ(buffer.changed, 1);
        EXPECT_EQ(buffer.value, dragged);

        buffer.changed = 0;
        WheelOver(slider->GetWindowHandle(), -120);
        EXPECT_NE(slider->GetPos(), dragged);
        EXPECT_EQ(slider->Moved(false), std::optional<int32_t>(slider->GetPos()));
        EXPECT_EQ(buffer.changed, 1);
        EXPECT_EQ(buffer.value, slider->GetPos());
        delete slider;
    }
}

TEST_F(Sliders, TheWheelStepsTheSliderAndTheBoundBufferFollows) {
    CSlider* slider = Make(kw::MinValue(0) + kw::MaxValue(10));
    struct {
        uint8_t changed;
        uint8_t pad[3];
        int32_t value;
    } buffer{};
    ASSERT_TRUE(slider->BindValueBuffer(&buffer));
    slider->SetPos(5);
    WheelOver(slider->GetWindowHandle(), -120);
    EXPECT_NE(slider->GetPos(), 5);
    EXPECT_TRUE(slider->Moved().has_value());
    EXPECT_EQ(buffer.changed, 1);
    EXPECT_EQ(buffer.value, slider->GetPos());
}

TEST_F(Sliders, ValueTextHoverTextAndTheWidgetFace) {
    CSlider* slider = Make(kw::ShowValue(true));
    EXPECT_TRUE(slider->SetValueText("Level ", " %"));
    EXPECT_FALSE(slider->SetHoverMessage(""));
    EXPECT_TRUE(slider->SetHoverMessage("Turn me"));
    EXPECT_STREQ(slider->GetWidget()->GetName(), "");
    EXPECT_EQ(slider->GetWidget()->GetID(), -1);
    EXPECT_EQ(slider->GetWidget()->GetWindow(), nullptr);
    EXPECT_TRUE(slider->GetWidget()->Hide(true));
    EXPECT_FALSE(IsWindowVisible(slider->GetWindowHandle()));
    EXPECT_TRUE(slider->GetWidget()->SetLocation(40, 120));
    EXPECT_TRUE(slider->GetWidget()->Show(true));
    EXPECT_TRUE(IsWindowVisible(slider->GetWindowHandle()));
    RECT box{};
    GetWindowRect(slider->GetWindowHandle(), &box);
    POINT at{box.left, box.top};
    ScreenToClient(window->GetWindowHandle(), &at);
    EXPECT_EQ(at.x, 40);
    EXPECT_EQ(at.y, 120);
    CSlider& empty = EmptySlider();
    EXPECT_FALSE(empty.SetPos(3));
    EXPECT_EQ(empty.GetPos(), 0);
    EXPECT_EQ(empty.Moved(), std::nullopt);
    EXPECT_EQ(empty.GetWidget()->GetID(), 0);
}

// A false orientation keyword asks for nothing; Horz wins over Vert when both are true.
TEST_F(Sliders, OrientationFollowsTheKeywordValues) {
    enum Given { kAbsent, kFalse, kTrue };
    struct Case {
        Given horz, vert;
        bool vertical;
    } cases[] = {
        {kAbsent, kAbsent, false}, {kAbsent, kTrue, true}, {kAbsent, kFalse, false},
        {kTrue, kTrue, false},     {kFalse, kTrue, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "horz " << c.horz << ", vert " << c.vert);
        ckwList<2> options;
        if (c.horz != kAbsent) options.Add(kw::Horz(c.horz == kTrue));
        if (c.vert != kAbsent) options.Add(kw::Vert(c.vert == kTrue));
        CSlider* slider = Make(options, 150);
        RECT box{};
        GetWindowRect(slider->GetWindowHandle(), &box);
        EXPECT_EQ(box.bottom - box.top > box.right - box.left, c.vertical);
        delete slider;
    }
}

// A vertical slider is as narrow as its thumb: its label and value go on two lines below the
// channel's end, the window growing for them, and the channel and its ticks stay whole.
TEST_F(Sliders, AVerticalSlidersTextsSitBelowItsWholeChannel) {
    window->Cls(RgbColor{30, 90, 200});
    CSlider* bare = window->NewSlider(20, 20, 150, kw::Vert(true) + kw::Default(70));
    CSlider* texts = window->NewSlider(80, 20, 150, "Vert", kw::Vert(true) + kw::Default(70));
    ASSERT_NE(bare, nullptr);
    ASSERT_NE(texts, nullptr);
    const HWND hwnd = texts->GetWindowHandle();
    RECT plain{}, shown{}, channel{}, bareChannel{};
    GetClientRect(bare->GetWindowHandle(), &plain);
    GetClientRect(hwnd, &shown);
    SendMessageW(hwnd, TBM_GETCHANNELRECT, 0, reinterpret_cast<LPARAM>(&channel));
    SendMessageW(bare->GetWindowHandle(), TBM_GETCHANNELRECT, 0, reinterpret_cast<LPARAM>(&bareChannel));
    EXPECT_EQ(plain.bottom, 150);
    EXPECT_GT(shown.bottom, 150 + 20);  // two lines more
    // The channel keeps the length it was made with.
    EXPECT_EQ(channel.top, bareChannel.top);
    EXPECT_EQ(channel.bottom, bareChannel.bottom);
    window->Update(0);
    CTestDriver::WaitIdle();
    CPixelImage image;
    ASSERT_TRUE(CTestDriver::ReadWindow(hwnd, &image));
    ExpectCleanVerticalSlider(image, POINT{0, 0}, hwnd, 0x1E5AC8);
}

// A slider given a background colour paints its background in it, also after a move and a fresh
// look at the window behind it; without one it shows the window's pixels under it. Each form of the
// colour: the keyword with a colour, with a name, and the option word.
TEST_F(Sliders, ABackgroundColourIsPaintedInPlaceOfTheWindowsPixels) {
    const COLORREF windowColour = RGB(30, 90, 200);
    window->Cls(RgbColor{30, 90, 200});
    const struct {
        const char* name;
        ckw colour;
    } cases[] = {{"keyword", kw::bgColor(RgbColor{255, 0, 0})},
                 {"name", kw::bgColor("red")},
                 {"option word", kw::Opts("BgColor=red")}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CSlider* coloured = window->NewSlider(20, 20, 200, "c", c.colour);
        CSlider* plain = window->NewSlider(20, 120, 200, "p", kwNone);
        ASSERT_NE(coloured, nullptr);
        ASSERT_NE(plain, nullptr);
        CTestDriver::WaitIdle();
        // The top-left corner and the middle of the bottom row: background, away from track and texts.
        const auto background = [&](int x, int y) {
            const Corv::Platform::CPixelImage image = Shown(window);
            return std::pair{At(image, x + 1, y + 1),
                             At(image, x + 100, y + PackedHigh(plain->GetSize()) - 2)};
        };
        EXPECT_EQ(background(20, 20), std::pair(RGB(255, 0, 0), RGB(255, 0, 0)));
        EXPECT_EQ(background(20, 120), std::pair(windowColour, windowColour));
        ASSERT_TRUE(coloured->UpdateBg());
        ASSERT_TRUE(coloured->SetLocation(20, 200));
        CTestDriver::WaitIdle();
        EXPECT_EQ(background(20, 200), std::pair(RGB(255, 0, 0), RGB(255, 0, 0)));
        delete coloured;
        delete plain;
        window->Cls(RgbColor{30, 90, 200});
    }
}

// A position set right after creation stays: nothing the creation left queued on the GUI thread
// (the first paints, which read the position back) may put the old one back.
TEST_F(Sliders, APositionSetRightAfterCreationStays) {
    for (int i = 0; i < 200; ++i) {
        const double value = (i % 3 + 1) * 0.25;  // on a step of the 101-step track
        CSlider* slider = window->NewSlider(20, 20, 101, "level",
                                            kw::MinValue(0.0) + kw::MaxValue(1.0) + kw::AsFloat(true));
        ASSERT_NE(slider, nullptr);
        ASSERT_TRUE(slider->SetPosf(value));
        EXPECT_DOUBLE_EQ(slider->GetPosf(), value) << "set " << i;
        CTestDriver::WaitIdle();
        EXPECT_DOUBLE_EQ(slider->GetPosf(), value) << "after the paints, set " << i;
        EXPECT_EQ(SendMessageW(slider->GetWindowHandle(), TBM_GETPOS, 0, 0),
                  static_cast<LRESULT>(value * 100));
        delete slider;
        if (HasFailure()) break;
    }
}

// The slider of a user's report: a float slider whose track has 180 steps, so most values lie
// between two steps (0.3 sits in step 22, whose own value is 0.2 + 0.8 * 22 / 179).
class FloatSliders : public Sliders {
protected:
    static constexpr double kMin = 0.2, kMax = 1.0, kDefault = 0.6;
    static constexpr int kSteps = 180;
    CSlider* MakeSize() {
        return window->NewSlider(
            20, 110, kSteps, "Size",
            kw::AsFloat(true) + kw::MinValue(kMin) + kw::MaxValue(kMax) + kw::Default(kDefault));
    }
    static int Step(CSlider* slider) {
        return static_cast<int>(SendMessageW(slider->GetWindowHandle(), TBM_GETPOS, 0, 0));
    }
    static double ValueOfStep(int step) {
        if (step == static_cast<int>((kDefault - kMin) / (kMax - kMin) * (kSteps - 1))) return kDefault;
        return kMin + (kMax - kMin) * step / (kSteps - 1);
    }
    static std::string Shown(double value) {
        char text[32];
        std::snprintf(text, sizeof text, "%.4g", value);
        return text;
    }
    std::string ValueTextOf(CSlider* slider) {
        CRecordPin record = window->GetEngine()->FindControlByHwnd(slider->GetWindowHandle(), false);
        return record ? SliderValueText(*record) : std::string("(no record)");
    }
    // Lets the slider's window paint itself on the GUI thread, and waits for it.
    static void Paint(CSlider* slider) {
        InvalidateRect(slider->GetWindowHandle(), nullptr, TRUE);
        CTestDriver::WaitIdle();
    }
};

// The program's value is what it reads back and what the value text shows, however often the
// slider paints: a paint shows the value and never takes it from the thumb's step.
TEST_F(FloatSliders, AValueSetBetweenStepsOutlivesThePaints) {
    CSlider* slider = MakeSize();
    ASSERT_NE(slider, nullptr);
    for (double value : {0.3, 0.7777, 1.0 / 3, kMin, kMax, kDefault, 0.2000001}) {
        SCOPED_TRACE(testing::Message() << "set " << value);
        ASSERT_TRUE(slider->SetPosf(value));
        EXPECT_EQ(slider->GetPosf(), value);
        for (int paint = 0; paint < 3; ++paint) Paint(slider);
        window->Update(0);
        CTestDriver::WaitIdle();
        EXPECT_EQ(slider->GetPosf(), value);
        EXPECT_EQ(slider->GetPos(), static_cast<int32_t>(value));
        EXPECT_EQ(ValueTextOf(slider), Shown(value));
    }
}

// What the user does to the thumb gives the value of the step it lands on; a click on the thumb
// that does not move it leaves the program's value; the program's own step position (SetPos) also
// gives the value of that step.
TEST_F(FloatSliders, AMoveOfTheThumbTakesTheValueOfItsStep) {
    struct Case {
        const char* name;
        bool moves;
        std::function<void(CSlider*)> act;
    } cases[] = {
        {"a click on the thumb", false,
         [](CSlider* s) {
             const POINT t = Thumb(s);
             CTestDriver::Click(s->GetWindowHandle(), t.x, t.y);
         }},
        {"a key", true,
         [](CSlider* s) {
             const POINT t = Thumb(s);
             CTestDriver::Click(s->GetWindowHandle(), t.x, t.y);  // the focus, without a move
             CTestDriver::WaitIdle();
             CTestDriver::PressKey(VK_RIGHT);
         }},
        {"the wheel", true, [](CSlider* s) { WheelOver(s->GetWindowHandle(), -120); }},
        {"the wheel with Ctrl", true,
         [](CSlider* s) {
             CTestDriver::KeyDown(VK_CONTROL);
             WheelOver(s->GetWindowHandle(), -120);
             CTestDriver::KeyUp(VK_CONTROL);
         }},
        {"the wheel of a wrapping slider", true,
         [](CSlider* s) {
             s->SetWrap(true);
             WheelOver(s->GetWindowHandle(), 120);
         }},
        {"a drag", true,
         [](CSlider* s) {
             const POINT t = Thumb(s);
             CTestDriver::DragClient(s->GetWindowHandle(), t.x, t.y, 40, 0);
         }},
        {"the program's step position", true, [](CSlider* s) { s->SetPos(40); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CSlider* slider = MakeSize();
        ASSERT_NE(slider, nullptr);
        ASSERT_TRUE(slider->SetPosf(0.3));
        const int before = Step(slider);
        c.act(slider);
        CTestDriver::WaitIdle();
        Paint(slider);
        const int after = Step(slider);
        if (c.moves) {
            EXPECT_NE(after, before);
            EXPECT_EQ(slider->GetPosf(), ValueOfStep(after)) << "step " << after;
        } else {
            EXPECT_EQ(after, before);
            EXPECT_EQ(slider->GetPosf(), 0.3);
        }
        EXPECT_EQ(ValueTextOf(slider), Shown(slider->GetPosf()));
        delete slider;
    }
}

}  // namespace
}  // namespace CorvTest
