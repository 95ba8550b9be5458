// Combo boxes, input boxes and sliders on a panel: widths fitted to the column, where labels and
// titles go, the gaps between rows, and that each control works through the driver.
#include <string>

#include "DevPanelTestSupport.h"
#include "controls/kinds/Button.h"
#include "controls/kinds/EditBox.h"
#include "controls/kinds/ListBoxes.h"
#include "controls/kinds/Slider.h"

namespace CorvTest {
namespace {

// Adds combo boxes, input boxes and sliders below a first button and checks where they land and
// how wide they become. The layout's nextY, read before an add, tells where the free space starts;
// the newest record, read after it, tells where the control went. The gap between the two depends
// on the kind of control above, so the order of the adds matters. The last steps of some tests
// type or turn the wheel to show that the control responds.
class DevInputsTest : public DevPanelTest {
protected:
    void SetUp() override {
        DevPanelTest::SetUp();
        panel = Panel("Inputs");
        panel->AddButton("Start");  // the panel now has its 410-wide column
    }
    const DevControlRecord& Last() const { return panel->Records().back(); }
    // Measured on the control's own window, so a label or title beside it doesn't count.
    int32_t Width(HWND control) const {
        RECT r{};
        GetWindowRect(control, &r);
        return r.right - r.left;
    }
    CDevControls* panel = nullptr;
};

TEST_F(DevInputsTest, ComboBoxIs225WideWithItsTitleBesideOrAbove) {
    CComboBox* box = panel->AddComboBox("One\nTwo\nThree", kw::Title("Pick") + kw::Default(1));
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(Width(box->GetWindowHandle()), 225);
    EXPECT_EQ(box->GetNumItems(), 3);
    EXPECT_EQ(box->GetSelection(), 1);
    const int32_t yBeside = PackedHigh(box->GetLocation());
    EXPECT_EQ(yBeside, Last().y);

    // Has to be read before the add, which moves it on.
    const int32_t y = panel->Layout().nextY;
    CComboBox* below = panel->AddComboBox("a", kw::Title("A title far too long to sit beside the box"));
    ASSERT_NE(below, nullptr);
    const int32_t th = PackedHigh(panel->GetWindow()->GetTextSize("Arial,12", "A"));
    // A title too long for the side goes above, pushing the box down by the title's height and 5
    // more: with text 15 high, the box starts at y + 20.
    EXPECT_EQ(PackedHigh(below->GetLocation()), y + th + 5);
    EXPECT_EQ(Last().y, y + th + 5);
}

TEST_F(DevInputsTest, InputBoxSitsRightOfItsLabelAndTakesTyping) {
    const int32_t y = panel->Layout().nextY;
    CEditBox* box = panel->AddInputBox("Name");
    ASSERT_NE(box, nullptr);
    const int32_t lw = PackedLow(panel->GetWindow()->GetTextSize("Arial,13", "Name"));
    // The box follows the measured label after a gap of 5, so a label 40 wide puts it at the
    // layout x + 45.
    EXPECT_EQ(PackedLow(box->GetLocation(true)), panel->Layout().x + lw + 5);
    EXPECT_EQ(Width(box->GetWindowHandle()), 150);
    EXPECT_EQ(Last().y, y + 10);  // after a button: 10 more above
    // Typed keys go to the window with the focus, so the box must have it first.
    box->SetFocus();
    CTestDriver::TypeText(L"abc");
    CTestDriver::WaitIdle();
    EXPECT_STREQ(box->GetText(), "abc");

    const int32_t next = panel->Layout().nextY;
    panel->AddInputBox(nullptr);  // after an input box: no extra gap; numbered label
    EXPECT_EQ(Last().y, next);
    // Just the box without a label takes a number, so the count is 1 after two boxes.
    EXPECT_EQ(panel->Counters().inputBoxes, 1);
}

TEST_F(DevInputsTest, InputBoxWithALongLabelIsNarrowedToTheColumn) {
    CEditBox* box = panel->AddInputBox("A label long enough to push the box past the edge");
    ASSERT_NE(box, nullptr);
    const int32_t right = PackedLow(box->GetLocation(true)) + PackedLow(box->GetSize());
    // The 410-wide column keeps a margin of 10 on the right, so the box may reach 400. The next
    // check makes sure that narrowing leaves it at least 10 wide.
    EXPECT_LE(right, 410 - 10);
    EXPECT_GE(PackedLow(box->GetSize()), 10);
}

TEST_F(DevInputsTest, SliderWidthsByStyleAndWidth) {
    struct Case {
        const char* style;
        int32_t width;  // 0: none given
        int32_t want;
        bool small;
    };
    // "short" gives the widest slider, 390, and "small" keeps the default 250; both set the small
    // flag. A width of 100 doesn't narrow a slider below 250.
    const Case cases[] = {
        {nullptr, 0, 250, false},   {"short", 0, 390, true},    {"long", 0, 300, false},
        {"Longest", 0, 380, false}, {nullptr, 100, 250, false}, {"small", 0, 250, true},
    };
    for (const Case& c : cases) {
        // Two places are enough for a style and a width. Each is added only when the case gives
        // one, so the defaults are tested by leaving the keyword out.
        ckwList<2> words;
        if (c.style != nullptr) words.Add(kw::Style(c.style));
        if (c.width != 0) words.Add(kw::Width(c.width));
        panel->AddButton("-");  // a row between sliders keeps their gaps apart
        CSlider* slider = panel->AddSlider("Level", words);
        ASSERT_NE(slider, nullptr) << (c.style ? c.style : "-");
        EXPECT_EQ(Width(slider->GetWindowHandle()), c.want) << (c.style ? c.style : "-");
        EXPECT_EQ(Last().small, c.small) << (c.style ? c.style : "-");
    }
}

TEST_F(DevInputsTest, SmallSlidersInARowSitWithoutGap) {
    panel->AddSlider("One", kw::Style("short"));
    // Copied, because the next add changes what Last() returns.
    const DevControlRecord first = Last();
    panel->AddSlider("Two", kw::Style("short"));
    EXPECT_EQ(Last().y, first.y + first.height);  // 10 - 5 - 5
    EXPECT_EQ(panel->AddSlider(nullptr) != nullptr, true);
    // Named sliders take no number, so three adds count 1.
    EXPECT_EQ(panel->Counters().sliders, 1);
}

TEST_F(DevInputsTest, SliderMovesWithTheWheel) {
    // Starting in the middle of the range leaves room to move whichever way the wheel turns the
    // slider.
    CSlider* slider = panel->AddSlider("Wheel", kw::Range(0, 100) + kw::Default(50));
    ASSERT_NE(slider, nullptr);
    CTestDriver::WaitIdle();
    const int32_t before = slider->GetPos();
    RECT r{};
    GetWindowRect(slider->GetWindowHandle(), &r);
    // The driver takes screen coordinates here, hence the window rectangle and not the panel's
    // record. The pointer is put over the slider before the wheel turns.
    CTestDriver::MoveMouse((r.left + r.right) / 2, (r.top + r.bottom) / 2);
    CTestDriver::Wheel(120);
    CTestDriver::WaitIdle();
    EXPECT_NE(slider->GetPos(), before);
}

}  // namespace
}  // namespace CorvTest
