// Buttons, check boxes, radio groups and button groups used as a user uses them: clicked through the
// test driver, read through their handles.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <string>
#include <vector>

#include "controls/ControlsTestSupport.h"
#include "controls/LooksTestSupport.h"
#include "controls/creation/ControlCreation.h"
#include "controls/kinds/Button.h"
#include "controls/kinds/EditBox.h"
#include "engine/controls/EngineControls.h"
#include "engine/host/EngineServices.h"
#include "options/KeywordConstructors.h"
#include "window/GroupFacet.h"

namespace CorvTest {
namespace {

using namespace Corv;

class Buttons : public WindowTest {
protected:
    CWindow* window = nullptr;
    void SetUp() override { window = Open(420, 300); }
};

TEST_F(Buttons, AClickIsReportedUntilReadWithoutPeeking) {
    CButton* button = window->NewButton(20, 20, 100, 30, "Press", kw::Style("Windows"));
    ASSERT_NE(button, nullptr);
    EXPECT_FALSE(button->Pressed(true));
    ClickCentre(button->GetWindowHandle());
    EXPECT_TRUE(button->Pressed(true));
    EXPECT_TRUE(button->Pressed(true));
    EXPECT_TRUE(button->Unpressed(true));
    EXPECT_TRUE(button->Pressed(false));
    EXPECT_FALSE(button->Pressed(false));
    EXPECT_TRUE(button->Unpressed(false));
    EXPECT_FALSE(button->Unpressed(false));
    // A styled button (the default look) reports the same way.
    CButton* styled = window->NewButton(150, 20, "Styled");
    ASSERT_NE(styled, nullptr);
    ClickCentre(styled->GetWindowHandle());
    EXPECT_TRUE(styled->Pressed());
    EXPECT_FALSE(styled->Pressed());
}

// A styled check box carries its caption in its state pictures: a new text colour draws them
// again, and the caption shows in it (checked too).
TEST_F(Buttons, AStyledCheckBoxShowsItsCaptionInANewTextColour) {
    CButton* box = window->NewCheckbox(20, 20, 0, "Caption", kw::Style("CorvDefaultCheckboxMed:dark"));
    ASSERT_NE(box, nullptr);
    const HWND hwnd = box->GetWindowHandle();
    auto redPixels = [hwnd] {
        CTestDriver::WaitIdle();
        Platform::CPixelImage image;
        EXPECT_TRUE(CTestDriver::ReadWindow(hwnd, &image));
        int count = 0;
        for (int y = 0; y < image.height; ++y)
            for (int x = 0; x < image.width; ++x) {
                const uint32_t c = image.At(x, y);
                count += ((c >> 16) & 0xFF) > 200 && ((c >> 8) & 0xFF) < 60 && (c & 0xFF) < 60 ? 1 : 0;
            }
        return count;
    };
    EXPECT_EQ(redPixels(), 0);
    ASSERT_TRUE(box->SetTextColor(RGB(255, 0, 0)));
    EXPECT_GT(redPixels(), 10);
    ClickCentre(hwnd);
    ASSERT_TRUE(box->Checked());
    CTestDriver::MoveMouse(2, 2);  // off the box: the checked picture, not the hover one
    EXPECT_GT(redPixels(), 10);
}

// In every style group a radio button wears the round mark, checked or not, and stays apart from
// the group's check box (CORV_SNAPSHOT_DIR: the picture of them all).
TEST_F(Buttons, RadioButtonsAreRoundInEveryStyleGroup) {
    const char* const groups[] = {"Default", "DefaultComponent", "DefaultLight", "DefaultSmall", "Small",
                                  "DefaultMedium", "DefaultMed", "Medium", "Windows"};
    CWindow* sheet = Open(440, 40 + 34 * 9);
    std::vector<CButton*> radios;
    int32_t y = 10;
    for (const char* group : groups) {
        const std::string name(group);
        ASSERT_NE(sheet->NewCheckbox(20, y, 0, ("Check " + name).c_str(), kw::Style(group)), nullptr);
        const std::wstring caption = L"Radio " + std::wstring(name.begin(), name.end());
        radios.push_back(sheet->NewButton(nullptr, 2, 230, y, 0, 0, caption.c_str(), kw::Style(group)));
        ASSERT_NE(radios.back(), nullptr) << group;
        y += 34;
    }
    CTestDriver::WaitIdle();
    const Platform::CPixelImage image = Shown(sheet);
    if (const char* dir = std::getenv("CORV_SNAPSHOT_DIR"))
        CTestDriver::SaveWindowPng(sheet->GetWindowHandle(), std::string(dir) + "/style-groups-buttons.png");
    for (size_t i = 0; i < radios.size(); ++i) {
        RECT r{};
        GetWindowRect(radios[i]->GetWindowHandle(), &r);
        MapWindowPoints(nullptr, sheet->GetWindowHandle(), reinterpret_cast<POINT*>(&r), 2);
        EXPECT_TRUE(RoundMark(image, r, 0xFFFFFF)) << groups[i];
        // The caption keeps its distance from the 13-pixel mark.
        EXPECT_EQ(InkedPixels(image, RECT{r.left + 13, r.top, r.left + 16, r.bottom}, 0xFFFFFF), 0)
            << groups[i] << ": the caption touches the mark";
    }
    ClickCentre(radios[0]->GetWindowHandle());
    ASSERT_TRUE(radios[0]->Checked());
    RECT r{};
    GetWindowRect(radios[0]->GetWindowHandle(), &r);
    MapWindowPoints(nullptr, sheet->GetWindowHandle(), reinterpret_cast<POINT*>(&r), 2);
    CTestDriver::MoveMouse(2, 2);
    EXPECT_TRUE(RoundMark(Shown(sheet), r, 0xFFFFFF)) << "checked";
}

TEST_F(Buttons, CheckBoxesToggleAndRadioGroupsKeepOneChecked) {
    CButton* box = window->NewCheckbox(20, 20, 0, "Check", kw::Style("Windows"));
    ASSERT_NE(box, nullptr);
    EXPECT_FALSE(box->Checked());
    ClickCentre(box->GetWindowHandle());
    EXPECT_TRUE(box->Checked());
    ClickCentre(box->GetWindowHandle());
    EXPECT_FALSE(box->Checked());

    const char* labels[] = {"A", "B", "C"};
    ASSERT_TRUE(window->NewButtonGroup("radios", 3, labels, PackPair(20, 80), 3, kw::RadioButton(true)));
    ButtonGroup group = window->Groups().GetGroup("radios");
    CButton* first = group.GetButton(0);
    CButton* third = group.GetButton(2);
    ASSERT_NE(first, &EmptyButton());
    ASSERT_NE(third, &EmptyButton());
    EXPECT_TRUE(first->Checked());  // the first radio button of a group starts checked
    EXPECT_EQ(group.GetChecked(), 0);
    ClickCentre(third->GetWindowHandle());
    EXPECT_EQ(group.GetChecked(), 2);
    EXPECT_FALSE(first->Checked());
    EXPECT_EQ(group.Pressed(false), std::optional<int32_t>(2));
    EXPECT_EQ(group.Pressed(false), std::nullopt);
    ClickCentre(third->GetWindowHandle());  // a checked radio button stays checked
    EXPECT_TRUE(third->Checked());
}

TEST_F(Buttons, GroupValuesAnswerCheckedAndSetChecked) {
    // Members valued 1, 2, 3 with none checked: 0; valued 0, 1, 2: -1.
    for (int first : {1, 0}) {
        const std::string name = "values" + std::to_string(first);
        for (int i = 0; i < 3; ++i)
            window->NewCheckbox(20 + 100 * i, 20 + 40 * first, 0, "V",
                                kw::Group(name.c_str()) + kw::ID(first + i) + kw::Style("Windows"));
        ButtonGroup group = window->Groups().GetGroup(name.c_str());
        ASSERT_NE(group.GetGroupId(), 0);
        EXPECT_EQ(group.GetChecked(), first == 1 ? 0 : -1);
        EXPECT_TRUE(group.SetChecked(first + 1));
        EXPECT_EQ(group.GetChecked(), first + 1);
        EXPECT_FALSE(group.SetChecked(5));  // no member valued 5: every member unchecked
        for (int i = 0; i < 3; ++i) EXPECT_FALSE(group.GetButton(i)->Checked());
    }
    ButtonGroup none;
    EXPECT_EQ(none.GetButton(0), &EmptyButton());
    EXPECT_EQ(none.GetChecked(), 0);
    EXPECT_FALSE(none.SetChecked(1));
    EXPECT_EQ(window->Groups().GetButtonByName("", 0), &EmptyButton());
}

// Whatever the look (a stretched composite, a plain one), the height asked for is the button's.
TEST_F(Buttons, SetSizeGivesEveryStyleTheHeightAskedFor) {
    for (const char* style : {"Default", "DefaultMedium", "Windows"}) {
        SCOPED_TRACE(style);
        CButton* button = window->NewButton(20, 60, 0, 0, "Tall", kw::Style(style));
        ASSERT_TRUE(button->IsAttached());
        const int32_t width = PackedLow(button->GetSize());
        for (int32_t height : {44, 18}) {
            EXPECT_TRUE(button->SetSize(0, height));
            EXPECT_EQ(button->GetSize(), PackPair(width, height));
            RECT r{};
            GetClientRect(button->GetWindowHandle(), &r);
            EXPECT_EQ(r.bottom, height);
        }
        button->DeleteControl();
    }
}

TEST_F(Buttons, SizeTextFontAndWidgetFaceOperations) {
    CButton* button = window->NewButton(20, 20, 0, 0, "Sized", kw::Style("Windows"));
    ASSERT_NE(button, nullptr);
    const PackedPair natural = button->GetSize();
    EXPECT_TRUE(button->SetSize(0, 30));
    EXPECT_EQ(button->GetSize(), PackPair(PackedLow(natural), 30));
    EXPECT_FALSE(button->SetSize(-1, 30));
    EXPECT_EQ(button->GetSize(), PackPair(PackedLow(natural), 30));
    EXPECT_TRUE(button->SetText("A much longer caption"));
    EXPECT_STREQ(button->GetText(), "A much longer caption");
    EXPECT_GT(PackedLow(button->GetSize()), PackedLow(natural));
    EXPECT_FALSE(button->SetFont(nullptr));
    EXPECT_TRUE(button->SetLocation(60, 70));
    CTestDriver::WaitIdle();
    EXPECT_EQ(button->GetLocation(), PackPair(60, 70));

    EXPECT_EQ(button->GetWidget()->GetID(), -1);
    EXPECT_STREQ(button->GetWidget()->GetName(), "");
    CButton* named = window->NewButton(200, 20, "Named", kw::ID(7) + kw::Name("seven"));
    EXPECT_EQ(named->GetWidget()->GetID(), 7);
    EXPECT_STREQ(named->GetWidget()->GetName(), "seven");
    EXPECT_TRUE(named->GetWidget()->Hide(true));
    EXPECT_FALSE(IsWindowVisible(named->GetWindowHandle()));
    EXPECT_TRUE(named->GetWidget()->Show(true));
    EXPECT_TRUE(IsWindowVisible(named->GetWindowHandle()));
}

TEST_F(Buttons, AValidationGroupHoldsThePressWhileABoxRefusesItsValue) {
    CEditBox* box =
        window->NewInputBox(20, 20, 100, 0, kw::Group("form") + kw::MinValue(1) + kw::MaxValue(10));
    ASSERT_TRUE(box->IsAttached());
    CButton* submit = window->NewButton(20, 80, 100, 30, "Submit", kw::Style("Windows"));
    EXPECT_FALSE(submit->SetValidateGroup(std::string(201, 'g').c_str()));
    EXPECT_FALSE(submit->SetValidateGroup("no such group"));
    ASSERT_TRUE(submit->SetValidateGroup("form"));
    box->SetText("50");
    CTestDriver::ResetMessageBoxes();
    CTestDriver::ScriptMessageBoxAnswers({IDOK});
    ClickCentre(submit->GetWindowHandle());
    EXPECT_FALSE(submit->Pressed());
    ASSERT_EQ(CTestDriver::MessageBoxes().size(), 1u);
    EXPECT_EQ(CTestDriver::MessageBoxes()[0].caption, L"Value out of Range");
    box->SetText("5");
    ClickCentre(submit->GetWindowHandle());
    EXPECT_TRUE(submit->Pressed());
    EXPECT_EQ(CTestDriver::MessageBoxes().size(), 1u);
}

// While armed, the next styled look rendered is followed at once by the destruction of a window on
// the GUI thread: the look then reaches a button whose window went after the look was rendered.
class DestroyAfterNextRender {
public:
    explicit DestroyAfterNextRender(HWND doomed) {
        s_render = GetEngineServices().renderButtonStyle;
        s_doomed = doomed;
        GetEngineServices().renderButtonStyle = Render;
    }
    ~DestroyAfterNextRender() {
        GetEngineServices().renderButtonStyle = s_render;
        s_doomed = nullptr;
    }
    static bool Fired() { return s_doomed.load() == nullptr; }

private:
    static bool Render(const StyledButtonRequest& request, StyledButtonLook& look) {
        const bool made = s_render(request, look);
        if (HWND doomed = s_doomed.exchange(nullptr)) DestroyEngineWindow(doomed);
        return made;
    }
    static inline bool (*s_render)(const StyledButtonRequest&, StyledButtonLook&) = nullptr;
    static inline std::atomic<HWND> s_doomed{nullptr};
};

// A styled button re-rendered while its window is destroyed: the caller's button handle (kept by
// its maker, as a waiting call keeps its continue button) answers "not usable" afterwards, and the
// look that arrives after the window went is freed with the button's record, taken by the handle
// or by id alike (the sanitizer build checks for the freed record being read and for the leak).
TEST_F(Buttons, ALookRenderedWhileTheWindowIsDestroyedGoesWithTheButton) {
    {
        CWindow* doomed = Open(300, 200);
        CButton kept;
        kept.Binding().keptByCaller = true;
        ASSERT_EQ(doomed->NewButton(&kept, kCreatePushButton, 20, 20, 0, 0, L"Kept"), &kept);
        ASSERT_TRUE(kept.IsAttached());
        DestroyAfterNextRender arm(doomed->GetWindowHandle());
        kept.SetText("Caption after the window went");
        ASSERT_TRUE(DestroyAfterNextRender::Fired());
        EXPECT_FALSE(kept.IsAttached());
        EXPECT_EQ(kept.GetWindowHandle(), nullptr);
        EXPECT_FALSE(kept.SetText("again"));
    }
    {
        CWindow* doomed = Open(300, 200);
        CButton* made = doomed->NewButton(20, 20, "By id");
        ASSERT_TRUE(made->IsAttached());
        const RecordId id = made->Binding().RecordIdOf();
        CEngineCore* engine = doomed->GetEngine();
        DestroyAfterNextRender arm(doomed->GetWindowHandle());
        EXPECT_TRUE(engine->Controls().ButtonRebuild(id));
        ASSERT_TRUE(DestroyAfterNextRender::Fired());
        EXPECT_FALSE(engine->Controls().ButtonRebuild(id));
    }
}

TEST_F(Buttons, TheEmptyButtonAndButtonsOfUnusableWindowsDoNothing) {
    CButton& empty = EmptyButton();
    EXPECT_FALSE(empty.Pressed());
    EXPECT_FALSE(empty.Checked());
    EXPECT_STREQ(empty.GetText(), "");
    EXPECT_FALSE(empty.SetText("x"));
    EXPECT_EQ(empty.GetSize(), PackedPair{});
    EXPECT_EQ(empty.GetWindowHandle(), nullptr);
    EXPECT_FALSE(empty.DeleteControl());
    EXPECT_EQ(EmptyWindow().NewButton(0, 0, "x"), &EmptyButton());
    EXPECT_EQ(EmptyWindow().NewCheckbox(0, 0, 0, "x"), &EmptyButton());
    EXPECT_FALSE(EmptyWindow().NewButtonGroup("g", 1, nullptr, PackedPair{}, 1));
    // Making windows leaves the empty objects as they were.
    Open(100, 100);
    EXPECT_FALSE(empty.IsAttached());
    EXPECT_FALSE(empty.Pressed());
}

}  // namespace
}  // namespace CorvTest
