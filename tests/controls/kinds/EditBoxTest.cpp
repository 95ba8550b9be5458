// Input boxes used as a user uses them: text typed, Return pressed with validation and its boxes,
// the wheel turned, and a default button pressed by Return.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "controls/ControlsTestSupport.h"
#include "controls/kinds/Button.h"
#include "controls/kinds/EditBox.h"
#include "options/KeywordConstructors.h"

namespace CorvTest {
namespace {

using namespace Corv;

class EditBoxes : public WindowTest {
protected:
    CWindow* window = nullptr;
    void SetUp() override {
        window = Open(420, 300);
        CTestDriver::ResetMessageBoxes();
    }
    CEditBox* Box(const ckw& options = kwNone, int32_t y = 20, int32_t x = 20) {
        CEditBox* box = window->NewInputBox(x, y, 150, 0, options);
        EXPECT_TRUE(box->IsAttached());
        return box;
    }
    // Types the text and Return into the box; the message boxes that came up meanwhile.
    std::vector<Platform::CMessageBoxRecord> Enter(CEditBox* box, const std::wstring& text) {
        CTestDriver::ResetMessageBoxes();
        CTestDriver::ScriptMessageBoxAnswers({IDOK});
        TypeInto(box->GetWindowHandle(), text);
        PressKey(VK_RETURN);
        return CTestDriver::MessageBoxes();
    }
    // The same with the text put in by the program (typing would be filtered).
};

TEST_F(EditBoxes, TypedTextIsReadBackAndSetTextRefusesEmptyText) {
    CEditBox* box = Box();
    TypeInto(box->GetWindowHandle(), L"hello");
    EXPECT_STREQ(box->GetText(), "hello");
    EXPECT_FALSE(box->SetText(""));
    EXPECT_FALSE(box->SetText(nullptr));
    EXPECT_STREQ(box->GetText(), "hello");
    EXPECT_TRUE(box->SetTextInt(-12));
    EXPECT_STREQ(box->GetText(), "-12");
    EXPECT_TRUE(box->ClearText());
    EXPECT_STREQ(box->GetText(), "");
    // Text of any bytes goes in and comes back as it stood (invalid UTF-8 aside).
    EXPECT_TRUE(box->SetText("\xC3\xA9t\xC3\xA9 \xE2\x82\xAC"));
    EXPECT_STREQ(box->GetText(), "\xC3\xA9t\xC3\xA9 \xE2\x82\xAC");
}

TEST_F(EditBoxes, ARefusedValueShowsItsBoxAndKeepsTheText) {
    CEditBox* box = Box(kw::MinValue(1) + kw::MaxValue(10));
    const auto boxes = Enter(box, L"50");
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].caption, L"Value out of Range");
    EXPECT_EQ(boxes[0].text, L"Please enter a value between 1 and 10 on selected Edit Box.");
    EXPECT_EQ(boxes[0].type & MB_ICONINFORMATION, static_cast<UINT>(MB_ICONINFORMATION));
    EXPECT_FALSE(box->ReturnPressed());
    EXPECT_STREQ(box->GetText(), "50");
    box->ClearText();
    EXPECT_TRUE(Enter(box, L"7").empty());
    EXPECT_TRUE(box->ReturnPressed(true));
    EXPECT_TRUE(box->ReturnPressed());
    EXPECT_FALSE(box->ReturnPressed());
    bool ok = false;
    EXPECT_EQ(box->GetInteger(&ok), 7);
    EXPECT_TRUE(ok);
}

TEST_F(EditBoxes, ValidationMessagesNameTheBoundsThatArePresent) {
    struct Case {
        const char* name;
        void (*setUp)(CEditBox*);
        std::wstring typed, caption, text;
    } cases[] = {
        {"maximum only", [](CEditBox* b) { b->SetMax(10); }, L"11", L"Value out of Range",
         L"Please enter a value less than or equal to10 on selected Edit Box"},
        {"float minimum only", [](CEditBox* b) { b->SetMinf(0.5); }, L"0.25", L"Value out of Range",
         L"Please enter a value greater than or equal to 0.5 on selected Edit Box"},
        {"letters read as 0", [](CEditBox* b) { b->SetMin(1), b->SetMax(10), b->SetText("abc"); }, L"",
         L"Value out of Range", L"Please enter a value between 1 and 10 on selected Edit Box."},
        {"blank in neither mode", [](CEditBox*) {}, L"", L"Entry Blank",
         L"Blank Entry\n\nPlease input a valid entry into the Input Window\n(or press Cancel if available)."},
    };
    for (const Case& c : cases) {
        CEditBox* box = window->NewInputBox(20, 20, 150, 0, kwNone);
        c.setUp(box);
        const auto boxes = Enter(box, c.typed);
        ASSERT_EQ(boxes.size(), 1u) << c.name;
        EXPECT_EQ(boxes[0].caption, c.caption) << c.name;
        EXPECT_EQ(boxes[0].text, c.text) << c.name;
        delete box;
    }
}

TEST_F(EditBoxes, TheLastRangeSetterChoosesTheNumberMode) {
    CEditBox* box = Box();
    box->SetMaxf(9.5);
    box->SetMin(5);  // integer mode: the maximum is checked as the integer 9
    EXPECT_TRUE(Enter(box, L"9").empty());
    box->ClearText();
    EXPECT_EQ(Enter(box, L"10").size(), 1u);
    bool ok = true;
    box->ClearText();
    EXPECT_EQ(box->GetInteger(&ok), 0);  // blank: not ok
    EXPECT_FALSE(ok);
    CEditBox* lenient = Box(kw::TempEmptyOk(true));
    EXPECT_EQ(lenient->GetInteger(&ok), 0);
    EXPECT_FALSE(ok);
    EXPECT_EQ(lenient->GetFloat(&ok), 0.0);
    EXPECT_FALSE(ok);
}

TEST_F(EditBoxes, TheWheelStepsInsideTheRangeAndMarksAClampedStep) {
    CEditBox* box = Box();
    // A notch toward the user (steps +1) adds the first step, one away adds the second.
    ASSERT_TRUE(box->SetMouseWheel(1, -1, 0, 3));
    box->SetText("1");
    WheelOver(box->GetWindowHandle(), -120);  // toward the user: +1
    EXPECT_STREQ(box->GetText(), "2");
    EXPECT_TRUE(box->ReturnPressed());
    EXPECT_FALSE(box->MouseWheelMoved());
    WheelOver(box->GetWindowHandle(), -240);  // two notches: 4, clamped to 3
    EXPECT_STREQ(box->GetText(), "3");
    EXPECT_TRUE(box->MouseWheelMoved(true));
    EXPECT_TRUE(box->MouseWheelMoved());
    EXPECT_FALSE(box->MouseWheelMoved());
    WheelOver(box->GetWindowHandle(), 120);
    EXPECT_STREQ(box->GetText(), "2");

    CEditBox* floats = Box(kwNone, 80);
    ASSERT_TRUE(floats->SetMouseWheelf(0.5, -0.25, 0.0, 2.0));
    floats->SetText("1");
    WheelOver(floats->GetWindowHandle(), 120);
    EXPECT_STREQ(floats->GetText(), "0.75");
}

// The wheel stops at the box's bounds as they stand, whether they were set before the wheel or
// after it, in whole numbers and in floats alike; a box with no bound is not held.
TEST_F(EditBoxes, TheWheelStopsAtTheBoundsWhicheverSetterCameLast) {
    struct Case {
        const char* name;
        void (*set)(CEditBox*);
        double low, high;  // the bounds the steps stop at (+-1e9: none)
    };
    const Case cases[] = {
        {"wheel, then range", [](CEditBox* b) { b->SetMouseWheel(1, -1, 0, 0), b->SetMin(1), b->SetMax(9); },
         1, 9},
        {"wheel, then max", [](CEditBox* b) { b->SetMouseWheel(1, -1, 0, 0), b->SetMax(6); }, -1e9, 6},
        {"wheel, then min", [](CEditBox* b) { b->SetMouseWheel(1, -1, 0, 0), b->SetMin(3); }, 3, 1e9},
        {"range, then wheel", [](CEditBox* b) { b->SetMin(1), b->SetMax(9), b->SetMouseWheel(1, -1, 0, 0); },
         1, 9},
        {"wheel with bounds, then a wider max",
         [](CEditBox* b) { b->SetMouseWheel(1, -1, 2, 7), b->SetMax(8); }, 2, 8},
        {"float wheel, then range",
         [](CEditBox* b) { b->SetMouseWheelf(0.5, -0.5, 0, 0), b->SetMinf(4), b->SetMaxf(7); }, 4, 7},
        {"float wheel with bounds, then a lower max",
         [](CEditBox* b) { b->SetMouseWheelf(0.5, -0.5, 2, 8), b->SetMaxf(6); }, 2, 6},
        // Float bounds: a whole-number step stops at the whole numbers inside them.
        {"wheel, then a float range",
         [](CEditBox* b) { b->SetMouseWheel(1, -1, 0, 0), b->SetMinf(1.5), b->SetMaxf(8.5); }, 2, 8},
        {"wheel, then a negative float min",
         [](CEditBox* b) { b->SetMouseWheel(1, -1, 0, 0), b->SetMinf(-2.5); }, -2, 1e9},
        {"a float range, then wheel",
         [](CEditBox* b) { b->SetMinf(1.5), b->SetMaxf(8.5), b->SetMouseWheel(1, -1, 0, 0); }, 2, 8},
        {"a negative float range, then wheel",
         [](CEditBox* b) { b->SetMinf(-8.5), b->SetMaxf(-1.5), b->SetMouseWheel(1, -1, 0, 0); }, -8, -2},
        {"a float range, then wheel with wider bounds",
         [](CEditBox* b) { b->SetMinf(1.5), b->SetMaxf(8.5), b->SetMouseWheel(1, -1, -20, 20); }, 2, 8},
        {"a negative float max, then an int min, then wheel",
         [](CEditBox* b) { b->SetMaxf(-1.5), b->SetMin(-9), b->SetMouseWheel(1, -1, 0, 0); }, -9, -2},
        {"no bounds", [](CEditBox* b) { b->SetMouseWheel(1, -1, 0, 0); }, -1e9, 1e9},
    };
    int32_t place = 0;
    for (const Case& c : cases) {
        CEditBox* box = Box(kwNone, 20 + place % 9 * 30, place < 9 ? 20 : 220);
        ++place;
        c.set(box);
        box->SetText("5");
        const bool floats = c.name[0] == 'f';
        const double step = floats ? 0.5 : 1;
        double expected = 5;
        // 8 notches toward the user (up), then 16 away (down), one at a time.
        for (int notch = 0; notch < 24; ++notch) {
            const bool up = notch < 8;
            WheelOver(box->GetWindowHandle(), up ? -120 : 120);
            expected = std::clamp(expected + (up ? step : -step), c.low, c.high);
            bool ok = false;
            EXPECT_DOUBLE_EQ(box->GetFloat(&ok), expected) << c.name << ", notch " << notch + 1;
            EXPECT_TRUE(ok) << c.name << ": " << box->GetText();
        }
    }
}

// Float bounds with no whole number between them: a whole-number notch writes nothing (the box
// could take no whole number) and counts as a step that did not land inside the bounds.
TEST_F(EditBoxes, AWholeNumberNotchWithNoWholeNumberInsideTheBoundsLeavesTheText) {
    void (*const orders[])(CEditBox*) = {
        [](CEditBox* b) { b->SetMouseWheel(1, -1, 0, 0), b->SetMinf(2.2), b->SetMaxf(2.8); },
        [](CEditBox* b) { b->SetMinf(2.2), b->SetMaxf(2.8), b->SetMouseWheel(1, -1, 0, 0); },
    };
    int32_t y = 20;
    for (auto set : orders) {
        CEditBox* box = Box(kwNone, y);
        y += 40;
        set(box);
        box->SetText("5");
        for (int delta : {-120, 120, 360}) {
            WheelOver(box->GetWindowHandle(), delta);
            EXPECT_STREQ(box->GetText(), "5") << "delta " << delta;
            EXPECT_TRUE(box->MouseWheelMoved()) << "delta " << delta;
            EXPECT_FALSE(box->ReturnPressed()) << "delta " << delta;
        }
    }
}

TEST_F(EditBoxes, ReturnPressesTheDefaultButtonAndTheTwoCountOnce) {
    CButton* ok = window->NewButton(200, 20, 80, 30, "OK", kw::Name("okButton") + kw::Style("Windows"));
    ASSERT_NE(ok, nullptr);
    ckw linkedButton;
    ckw::Init(linkedButton, static_cast<int>(kwId::InputButtonText),
              [](ckw& n) { n.Store<const char*>("okButton"); });
    CEditBox* box = Box(linkedButton);
    EXPECT_TRUE(Enter(box, L"5").empty());
    EXPECT_TRUE(ok->Pressed(true));
    EXPECT_TRUE(box->ReturnPressed(true));
    EXPECT_TRUE(ok->Pressed(false));
    EXPECT_FALSE(box->ReturnPressed(false));  // read through the button: gone here too
    EXPECT_TRUE(Enter(box, L"6").empty());
    EXPECT_TRUE(box->ReturnPressed(false));
    EXPECT_FALSE(ok->Pressed(false));
}

TEST_F(EditBoxes, ShowAndHideAreEachOthersInverseAndTheLabelIsDrawnBeside) {
    CEditBox* box =
        window->NewInputBox(20, 40, 120, 0, kw::Label("Left label") + kw::LabelLeft(true) + kw::Hidden(true));
    ASSERT_TRUE(box->IsAttached());
    EXPECT_FALSE(IsWindowVisible(box->GetWindowHandle()));
    EXPECT_TRUE(box->Show(true));
    EXPECT_TRUE(IsWindowVisible(box->GetWindowHandle()));
    EXPECT_TRUE(box->Show(false));
    EXPECT_FALSE(IsWindowVisible(box->GetWindowHandle()));
    EXPECT_TRUE(box->Hide(false));
    EXPECT_TRUE(IsWindowVisible(box->GetWindowHandle()));
    // The label went to the left of the box in the window's own pixels.
    const RECT ink = InkBoxIn(Shown(window), kWhite, RECT{0, 40, 20, 60});
    EXPECT_FALSE(Empty(ink));
    EXPECT_LT(box->GetLabelRect().x, 20);
}

}  // namespace
}  // namespace CorvTest
