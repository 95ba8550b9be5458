// Controls created from a window as a program creates them (CWindow::New*), used through the test
// driver as a user would: one of every kind, plain and styled, looked at; button groups laid out;
// the default button; input boxes with labels.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "controls/ControlsTestSupport.h"
#include "controls/kinds/Button.h"
#include "controls/kinds/EditBox.h"
#include "controls/kinds/ListBoxes.h"
#include "controls/kinds/Slider.h"
#include "options/KeywordConstructors.h"
#include "window/GroupFacet.h"
#include "window/TextWidget.h"

namespace CorvTest {
namespace {

using namespace Corv;

class WindowControls : public WindowTest {
protected:
    CWindow* window = nullptr;
    void SetUp() override { window = Open(560, 420); }
};

// What the eye checks of a control: its window is shown and paints something other than the
// window's white over its area.
bool PaintsSomething(CWindow* window, HWND control) {
    RECT box{};
    GetWindowRect(control, &box);
    POINT corner{box.left, box.top};
    ScreenToClient(window->GetWindowHandle(), &corner);
    const RECT area{corner.x, corner.y, corner.x + (box.right - box.left), corner.y + (box.bottom - box.top)};
    Platform::CPixelImage image;
    CTestDriver::ReadScreen(RECT{box.left, box.top, box.right, box.bottom}, &image);
    (void)area;
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x)
            if ((image.At(x, y) & 0xFFFFFF) != 0xFFFFFF) return true;
    return false;
}

TEST_F(WindowControls, OneOfEveryKindPlainAndStyledIsShownAndSnapshotted) {
    CButton* plain = window->NewButton(10, 10, "Plain", kw::Style("Windows"));
    CButton* styled = window->NewButton(120, 10, "Styled");
    CButton* check = window->NewCheckbox(10, 60, 0, "Check me", kw::Style("Windows"));
    // The built-in check box style's "dark" colours are the ones for a light window.
    CButton* styledCheck =
        window->NewCheckbox(150, 60, 0, "Styled check", kw::Style("CorvDefaultCheckboxMed:dark"));
    const char* radios[] = {"One", "Two", "Three"};
    ASSERT_TRUE(window->NewButtonGroup("radios", 3, radios, PackPair(10, 100), 3,
                                       kw::RadioButton(true) + kw::Style("CorvDefaultCheckboxMed:dark")));
    CEditBox* edit = window->NewInputBox(10, 150, 160, 0, kw::Label("Number"));
    CSlider* slider = window->NewSlider(10, 200, 200, "Level", kw::ShowValue(true));
    CListBox* list = window->NewListBox(300, 10, 200, 120, "Red\nGreen [1]\nBlue", kwNone);
    CComboBox* combo = window->NewComboBox(300, 150, 200, "Apple\nPear [1]\nPlum", kwNone);
    CTextWidget* label =
        window->TextWidget(300, 250, 0, 0, "A text widget", kw::bgColor(RgbColor{255, 255, 0}));
    ASSERT_NE(plain, nullptr);
    ASSERT_NE(styled, nullptr);
    ASSERT_NE(check, nullptr);
    ASSERT_NE(styledCheck, nullptr);
    ASSERT_TRUE(edit->IsAttached());
    ASSERT_NE(slider, nullptr);
    ASSERT_NE(list, nullptr);
    ASSERT_NE(combo, nullptr);
    ASSERT_TRUE(label->IsBound());
    edit->SetText("42");
    CTestDriver::WaitIdle();
    window->Update(0);
    CTestDriver::WaitIdle();
    for (HWND control : {plain->GetWindowHandle(), styled->GetWindowHandle(), check->GetWindowHandle(),
                         styledCheck->GetWindowHandle(), edit->GetWindowHandle(), slider->GetWindowHandle(),
                         list->GetWindowHandle(), combo->GetWindowHandle(), label->GetWindowHandle()}) {
        ASSERT_NE(control, nullptr);
        EXPECT_TRUE(IsWindowVisible(control));
        EXPECT_TRUE(PaintsSomething(window, control));
    }
    const std::string path = "/tmp/m12-every-control.png";
    EXPECT_TRUE(CTestDriver::SaveWindowPng(window->GetWindowHandle(), path));
    std::printf("snapshot: %s\n", path.c_str());
}

}  // namespace
}  // namespace CorvTest

namespace CorvTest {
namespace {

using namespace Corv;

class ButtonGroups : public WindowTest {
protected:
    CWindow* window = nullptr;
    void SetUp() override { window = Open(560, 420); }

    struct Box {
        int x, y, w, h;
    };
    static Box BoxOf(CWindow* window, CButton* button) {
        RECT r{};
        GetWindowRect(button->GetWindowHandle(), &r);
        POINT at{r.left, r.top};
        ScreenToClient(window->GetWindowHandle(), &at);
        return Box{at.x, at.y, r.right - r.left, r.bottom - r.top};
    }
    std::vector<Box> Boxes(const char* group, int count) {
        std::vector<Box> boxes;
        ButtonGroup g = window->Groups().GetGroup(group);
        for (int i = 0; i < count; ++i) {
            CButton* b = g.GetButton(i);
            EXPECT_NE(b, &EmptyButton()) << i;
            if (b != &EmptyButton()) boxes.push_back(BoxOf(window, b));
        }
        return boxes;
    }
};

TEST_F(ButtonGroups, AMultiRowGroupAlignsItsColumnsOnTheWidestLabel) {
    const char* labels[] = {"a", "a much longer label", "mid label", "b", "last"};
    ASSERT_TRUE(window->NewButtonGroup("grid", 5, labels, PackPair(10, 10), 2, kw::Style("Windows")));
    const std::vector<Box> b = Boxes("grid", 5);
    ASSERT_EQ(b.size(), 5u);
    int widest = 0;
    for (const Box& box : b) widest = std::max(widest, box.w);
    EXPECT_GT(b[1].w, b[0].w);  // each its own label's width plus the padding
    for (int i : {0, 2, 4}) EXPECT_EQ(b[i].x, 10);
    for (int i : {1, 3}) EXPECT_EQ(b[i].x, 10 + widest + 5);
    EXPECT_EQ(b[2].y - b[0].y, b[0].h + 3);
    EXPECT_EQ(b[4].y - b[2].y, b[0].h + 3);
    EXPECT_EQ(b[1].y, b[0].y);
}

TEST_F(ButtonGroups, ASingleRowGroupGivesEachButtonItsOwnWidth) {
    const char* labels[] = {"one", "a second one", "3"};
    ASSERT_TRUE(window->NewButtonGroup("row", 3, labels, PackPair(10, 200), 3, kw::Style("Windows")));
    const std::vector<Box> b = Boxes("row", 3);
    ASSERT_EQ(b.size(), 3u);
    EXPECT_EQ(b[1].x, b[0].x + b[0].w + 5);
    EXPECT_EQ(b[2].x, b[1].x + b[1].w + 5);
    EXPECT_GT(b[1].w, b[2].w);
}

TEST_F(ButtonGroups, ARadioDefaultInsideTheGroupIsCheckedAndOneOutsideChecksNothing) {
    const char* labels[] = {"A", "B", "C"};
    ASSERT_TRUE(window->NewButtonGroup("inside", 3, labels, PackPair(10, 10), 3,
                                       kw::RadioButton(true) + kw::Default(2)));
    EXPECT_EQ(window->Groups().GetGroup("inside").GetChecked(), 2);
    ASSERT_TRUE(window->NewButtonGroup("outside", 3, labels, PackPair(10, 60), 3,
                                       kw::RadioButton(true) + kw::Default(7)));
    ButtonGroup outside = window->Groups().GetGroup("outside");
    EXPECT_EQ(outside.GetChecked(), 0);  // still the first, as every radio group starts
    EXPECT_FALSE(outside.GetButton(1)->Checked());
    EXPECT_FALSE(outside.GetButton(2)->Checked());
    // Refusals: no buttons, or neither name nor id.
    EXPECT_FALSE(window->NewButtonGroup("none", 0, labels, PackPair(0, 0), 1));
    EXPECT_FALSE(window->NewButtonGroup(nullptr, 0, 3, 0, 0, 0, 0, labels, 1, PackPair(-1, -1)));
    EXPECT_TRUE(window->NewButtonGroup(nullptr, 42, 3, 10, 120, 0, 0, labels, 3, PackPair(-1, -1)));
    EXPECT_NE(window->Groups().GetButton(42, 0), &EmptyButton());
}

class WindowControlOptions : public WindowTest {
protected:
    CWindow* window = nullptr;
    void SetUp() override { window = Open(560, 420); }
};

TEST_F(WindowControlOptions, InputBoxesTakeTheirDefaultWidthAndTheirLabelPlacement) {
    CEditBox* box =
        window->NewInputBox(20, 20, 0, 0, kw::Label("Both") + kw::LabelTop(true) + kw::LabelBottom(true));
    ASSERT_TRUE(box->IsAttached());
    EXPECT_EQ(PackedLow(box->GetSize()), 200 - 2);  // the client area inside the border
    RECT r{};
    GetWindowRect(box->GetWindowHandle(), &r);
    EXPECT_EQ(r.right - r.left, 200);
    // Bottom wins over top: the label's line starts below the box.
    EXPECT_GE(box->GetLabelRect().y, 20 + (r.bottom - r.top));
    CTestDriver::WaitIdle();
    bool focused = false;
    for (const auto& info : CTestDriver::ListWindows())
        if (info.hwnd == box->GetWindowHandle()) focused = info.focus;
    EXPECT_TRUE(focused);  // the new box has the keyboard focus of the GUI thread
}

TEST_F(WindowControlOptions, AHiddenComboBoxKeepsItsItemsAndSelection) {
    CComboBox* combo = window->NewComboBox(20, 20, 150, "A\nB\nC", kw::Hidden(true) + kw::Default(2));
    ASSERT_NE(combo, nullptr);
    EXPECT_FALSE(IsWindowVisible(combo->GetWindowHandle()));
    EXPECT_EQ(combo->GetNumItems(), 3);
    EXPECT_EQ(combo->GetSelection(), 2);
    CListBox* list = window->NewListBox(200, 20, 150, 80, "X\nY", kw::Default(1));
    EXPECT_TRUE(IsWindowVisible(list->GetWindowHandle()));
    EXPECT_EQ(SendMessageW(list->GetWindowHandle(), LB_GETCURSEL, 0, 0), 1);
}

// The press replaces the close: the program sees the button, not a closing window.
TEST_F(WindowControlOptions, TheDefaultButtonAnswersACloseRequestInsteadOfTheClose) {
    CButton* ok = window->NewButton(20, 20, 80, 30, "OK");
    ASSERT_TRUE(window->SetDefaultButton(*ok));
    window->SetAutoHide(true);
    PostMessageW(window->GetWindowHandle(), WM_CLOSE, 0, 0);
    CTestDriver::WaitIdle();
    EXPECT_TRUE(ok->Pressed());
    EXPECT_TRUE(IsWindowVisible(window->GetWindowHandle()));
    EXPECT_FALSE(window->WindowClosing());
    EXPECT_FALSE(window->CloseButtonPressed(true));
    EXPECT_FALSE(EmptyWindow().SetDefaultButton(*ok));

    // A default button that closes its window when pressed: that close is an ordinary one, once.
    ok->GetRecord()->button->closeOnPress = window->GetWindowHandle();
    PostMessageW(window->GetWindowHandle(), WM_CLOSE, 0, 0);
    CTestDriver::WaitIdle();
    EXPECT_TRUE(ok->Pressed());
    EXPECT_TRUE(window->WindowClosing());
    EXPECT_FALSE(ok->Pressed());
    EXPECT_TRUE(window->CloseRequested());
    ok->GetRecord()->button->closeOnPress = nullptr;

    // A default button that was removed presses nothing: the window closes as usual.
    ASSERT_TRUE(ok->DeleteControl());
    PostMessageW(window->GetWindowHandle(), WM_CLOSE, 0, 0);
    CTestDriver::WaitIdle();
    EXPECT_TRUE(window->WindowClosing());
    EXPECT_TRUE(window->CloseButtonPressed(false));
}

// A control or text widget no window could show (a side past a window's size limit) is held to its
// window's size there, so its pixels are a window's, not hundreds of megabytes; a side within the
// limit is kept.
TEST_F(WindowControlOptions, ControlsPastTheSizeLimitAreHeldToTheirWindow) {
    constexpr int32_t kHuge = 99999999;
    const SIZE canvas{PackedLow(window->GetCanvasSize()), PackedHigh(window->GetCanvasSize())};
    struct Made {
        const char* kind;
        HWND hwnd;
        SIZE size;
        bool drawingArea;  // the size given is the drawing area's (a text widget's), not the rectangle's
    };
    const Made made[] = {
        {"button", window->NewButton(10, 10, kHuge, kHuge, "b")->GetWindowHandle(), canvas, false},
        {"input box", window->NewInputBox(10, 10, kHuge, kHuge)->GetWindowHandle(), canvas, false},
        {"list box", window->NewListBox(10, 10, kHuge, kHuge, "a\nb")->GetWindowHandle(), canvas, false},
        {"tall list box",
         window->NewListBox(10, 10, 120, kHuge, "a")->GetWindowHandle(),
         {120, canvas.cy},
         false},
        {"text widget", window->TextWidget(10, 10, kHuge, kHuge, "t", kwNone)->GetWindowHandle(), canvas,
         true},
        // Sized to a text wider than any window: as wide as its window, as tall as its font.
        {"long text widget",
         window->TextWidget(10, 10, 0, 0, std::string(20000, 'W').c_str(), kwNone)->GetWindowHandle(),
         {canvas.cx, -1},
         true},
    };
    for (const Made& m : made) {
        ASSERT_NE(m.hwnd, nullptr) << m.kind;
        RECT box{};
        if (m.drawingArea) {
            GetClientRect(m.hwnd, &box);
        } else {
            GetWindowRect(m.hwnd, &box);
        }
        EXPECT_EQ(box.right - box.left, m.size.cx) << m.kind;
        if (m.size.cy >= 0) {
            EXPECT_EQ(box.bottom - box.top, m.size.cy) << m.kind;
        }
    }
}

}  // namespace
}  // namespace CorvTest
