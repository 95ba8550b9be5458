// Controls created by the engine from option texts: what each option word leaves in the control's
// record and window, failed creations, and option texts a program should never have written.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "controls/ControlsTestSupport.h"
#include "controls/creation/ControlCreation.h"
#include "core/TextString.h"
#include "engine/records/ControlStyleFlags.h"
#include "engine/windows/EngineWindow.h"

namespace CorvTest {
namespace {

using namespace Corv;
namespace Create = Corv::ControlCreation;

// Each test gets a fresh 420 x 300 window and calls the ControlCreation functions directly, with
// the engine and the window's index, instead of the window's own methods. Those functions return a
// 1-based id, or 0 when no control was made, so a test checks the id, then reads the control back
// through its engine record and its Win32 handle.
class Creation : public WindowTest {
protected:
    CWindow* window = nullptr;
    void SetUp() override { window = Open(420, 300); }
    CEngineCore& Engine() { return *window->GetEngine(); }
    ControlNumber Number() { return ControlNumber(window->GetWindowIndex()); }
    // List boxes and combo boxes are created on a RecordId, buttons and edit boxes on a
    // ControlNumber. Both come from the same window index, so all of them land on the one window.
    RecordId Id() { return Number().Id(); }

    // The kind is 0 for a push button, 1 for a check box and 2 for a radio button. All buttons
    // made here start at (10, 10) and so lie over each other; a test that clicks a control or
    // reads its pixels has to place it itself.
    int32_t Button(const char* options, const wchar_t* caption = L"Caption", int32_t kind = 0,
                   int32_t width = 0) {
        return Create::CreateButton(Engine(), kind, Number(), 10, 10, width, 0, caption, options);
    }
    // Ids count from 1 and record indexes from 0, hence the subtraction. In Record(id)->field the
    // pin lives to the end of the full expression, so a text pointer taken from the record is
    // still good while the check compares it.
    CRecordPin Record(int32_t id) { return Engine().FindRecordInUse(id - 1); }
};

TEST_F(Creation, ButtonWordsLandInTheRecord) {
    struct Case {
        const char* options;
        // The value -1 means the word was not given, but a bare "transparent" also leaves opacity
        // at -1: only hotOpacity, 0 instead of -1, tells it from no word at all. An alignMode of 3
        // is what remains when no alignment word is present.
        int opacity, hotOpacity, alignMode, offset;
    } cases[] = {
        {"Style=Windows, transparent=30/hot=60", 30, 60, 3, 0},
        {"Style=Windows, transparent", -1, 0, 3, 0},
        {"Style=Windows, JustRight", -1, -1, 1, 0},
        {"Style=Windows, JustRight=12", -1, -1, 1, 12},
        {"Style=Windows, Center", -1, -1, 0, 0},
    };
    for (const Case& c : cases) {
        const int32_t id = Button(c.options);
        // An id of 0 would make Record look up index -1, so the test has to stop here before it
        // uses the pin.
        ASSERT_NE(id, 0) << c.options;
        CRecordPin r = Record(id);
        EXPECT_EQ(r->button->opacity, c.opacity) << c.options;
        EXPECT_EQ(r->button->hotOpacity, c.hotOpacity) << c.options;
        EXPECT_EQ(r->ctl.alignMode, c.alignMode) << c.options;
        EXPECT_EQ(r->ctl.offset, c.offset) << c.options;
    }
    const int32_t system = Button("system, Style=Windows");
    // BS_FLAT (0x8000) lies outside BS_TYPEMASK (0x0F), so the expected type bits are 0, those of
    // an ordinary push button. Without "system" the type is BS_OWNERDRAW.
    EXPECT_EQ(GetWindowLongW(Record(system)->handle, GWL_STYLE) & BS_TYPEMASK, BS_FLAT & BS_TYPEMASK);
    const int32_t drawn = Button("Style=Windows");
    EXPECT_EQ(GetWindowLongW(Record(drawn)->handle, GWL_STYLE) & BS_TYPEMASK, BS_OWNERDRAW);
    const int32_t hidden = Button("hidden, Name=\"quoted, disabled\"");
    EXPECT_FALSE(IsWindowVisible(Record(hidden)->handle));
    EXPECT_FALSE(Record(hidden)->button->disabled);  // a word inside a quoted value does not count
    // The comma inside the quotes does not end the option either: the name comes back whole.
    EXPECT_STREQ(Record(hidden)->name.GetText(), "quoted, disabled");
}

TEST_F(Creation, StyleNamesResolveToRegisteredLooks) {
    const int32_t large = Button("Style=large");
    EXPECT_TRUE(Record(large)->button->bitmapStyled);
    EXPECT_STREQ(Record(large)->button->styleName, "CorvDefaultButtonMed");
    const int32_t windows = Button("Style=Windows");
    EXPECT_FALSE(Record(windows)->button->bitmapStyled);
    EXPECT_STREQ(Record(windows)->button->styleName, "");
    // With no Style option, a caption that is itself the name of a registered style is taken as
    // the style, and the window text is left empty so that the name is not shown on the button.
    const int32_t byCaption = Button("", L"CorvDefaultButtonSmall");
    EXPECT_TRUE(Record(byCaption)->button->bitmapStyled);
    EXPECT_EQ(WindowTextOf(Record(byCaption)->handle), "");
    // A name no style has falls back to its group's style ("default"), the name kept as an option.
    const int32_t unknown = Button("Style=NoSuchStyle");
    EXPECT_TRUE(Record(unknown)->button->bitmapStyled);
    EXPECT_STREQ(Record(unknown)->button->styleName, "CorvDefaultButtonSmall:NoSuchStyle");
    const int32_t panel = Button("Style=Panel2");
    // The digit at the end of "Panel2" becomes the panel style's number, and a panel also loses
    // its border.
    EXPECT_EQ(Record(panel)->button->panelStyle, 2);
    EXPECT_TRUE(Record(panel)->button->noBorder);
    CTextString out;
    ASSERT_NE(window->GetWindowData(), nullptr);
    EXPECT_TRUE(Create::ResolveStyleName(*window->GetWindowData(), out, "Medium", "default", 0, true));
    EXPECT_STREQ(out.GetText(), "CorvDefaultButtonMed");
    // On failure the function still fills its output, here with the group's name. Callers have to
    // go by the return value, not by whether the text is empty.
    EXPECT_FALSE(Create::ResolveStyleName(*window->GetWindowData(), out, "Nope", "MyGroup", 0, true));
    EXPECT_STREQ(out.GetText(), "MyGroup");
}

// The style groups map each kind of button on its own. The built-in ones skin push buttons and
// check boxes but no radio button, which keeps the round look of an unstyled one; a group that
// maps radio buttons skins them.
TEST_F(Creation, EachKindOfButtonTakesItsOwnStyleFromTheGroups) {
    ASSERT_TRUE(Engine().Styles().AddStyle("RadiosSkinned", false));
    // Slot 2 of a style group belongs to radio buttons, the same number as their kind in the table
    // below. A check box style is borrowed for it, since the built-in groups give radio buttons
    // none.
    ASSERT_TRUE(Engine().Styles().SetValue("RadiosSkinned", 2, "CorvDefaultCheckboxMed"));
    // The "radiobutton" row passes kind 0, yet expects the unstyled result of kind 2: the option
    // word decides which slot of the group is used.
    const struct {
        int32_t kind;
        const char* options;
        const char* style;  // empty: unstyled
    } cases[] = {
        {0, "", "CorvDefaultButtonSmall"},
        {1, "", "CorvDefaultCheckboxMed"},
        {2, "", ""},
        {2, "Style=DefaultComponent", ""},
        {2, "Style=Medium", ""},
        {0, "radiobutton", ""},
        {2, "Style=RadiosSkinned", "CorvDefaultCheckboxMed"},
    };
    for (const auto& c : cases) {
        const int32_t id = Button(c.options, L"Caption", c.kind);
        ASSERT_NE(id, 0) << c.kind << " " << c.options;
        CRecordPin r = Record(id);
        EXPECT_STREQ(r->button->styleName, c.style) << c.kind << " " << c.options;
        EXPECT_EQ(r->button->bitmapStyled != 0, c.style[0] != 0) << c.kind << " " << c.options;
    }
}

// The strongest ink of a styled check box's caption: the pixel of the right part of the control
// (where the caption lies, past the box) that differs most from the white window behind it.
COLORREF CaptionInk(HWND control) {
    CTestDriver::WaitIdle();
    Platform::CPixelImage image;
    EXPECT_TRUE(CTestDriver::ReadWindow(control, &image));
    // If nothing was drawn the result stays white, which is far from each expected colour, so a
    // missing caption fails the test too.
    COLORREF ink = RGB(255, 255, 255);
    int strongest = 0;
    for (int y = 0; y < image.height; ++y)
        for (int x = image.width * 3 / 5; x < image.width; ++x) {
            const uint32_t p = image.At(x, y);
            // The distance is the sum of what the three channels lack to white, 3 * 255 = 765 at
            // most. Black scores 765, RGB(0, 0, 200) 565 and pure red 510. The blended pixels at a
            // letter's edge score less than its solid strokes, so the strongest pixel shows the
            // true text colour.
            const int distance = 765 - int((p >> 16) & 0xFF) - int((p >> 8) & 0xFF) - int(p & 0xFF);
            if (distance > strongest) {
                strongest = distance;
                // The image holds 0x00RRGGBB while a COLORREF has red in the low byte, so the
                // channels are taken apart and put together again.
                ink = RGB((p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF);
            }
        }
    return ink;
}

// A default-styled check box sits on the window, so its caption is written in the window's text
// colour, or the colours its options give (normal, checked), never in the skin's pale ink.
TEST_F(Creation, StyledCheckBoxCaptionsTakeTheControlsTextColours) {
    struct Case {
        RgbColor windowText;
        const char* options;
        bool check;
        COLORREF expected;
    } cases[] = {
        {{0, 0, 0}, "", false, RGB(0, 0, 0)},
        {{0, 0, 200}, "", false, RGB(0, 0, 200)},
        {{0, 0, 0}, "TextColor=Red", false, RGB(255, 0, 0)},
        {{0, 0, 0}, "TextColor=Red, fgChecked=Blue", true, RGB(0, 0, 255)},
    };
    int32_t y = 10;
    for (const Case& c : cases) {
        // The rows with TextColor keep the window's text black, so a red or blue caption there can
        // only come from the options.
        window->SetFgColor(c.windowText);
        const int32_t id = Create::CreateButton(Engine(), 1, Number(), 10, y, 0, 0, L"Caption", c.options);
        // The boxes start at y = 10, 50, 90 and 130, so that the click and the pixel reading meet
        // the box of their own row.
        y += 40;
        ASSERT_NE(id, 0) << c.options;
        ASSERT_TRUE(Record(id)->button->bitmapStyled) << c.options;
        const HWND handle = Record(id)->handle;
        if (c.check) {
            ClickCentre(handle);
            // fgChecked counts only in the checked state, so the click must have taken effect
            // before the colour is judged.
            ASSERT_TRUE(Record(id)->ctl.checked);
        }
        const COLORREF ink = CaptionInk(handle);
        EXPECT_TRUE(Near(ink, c.expected, 40))
            << c.options << ": ink " << std::hex << ink << ", expected " << c.expected;
    }
}

TEST_F(Creation, RadioButtonsOfOneGroupStartWithTheFirstCheckedAndIdsCountUp) {
    const int32_t first = Button("Group=trio, Style=Windows", L"A", 2);
    const int32_t second = Button("Group=trio, Style=Windows", L"B", 2);
    const int32_t third = Button("Group=trio, Style=Windows", L"C", 2);
    // Each new control takes the next id, so no other control may be created between these three.
    EXPECT_EQ(second, first + 1);
    EXPECT_EQ(third, second + 1);
    // The marks are read after all three exist: joining the group later neither checks a button
    // nor takes the mark from the first.
    EXPECT_TRUE(Record(first)->ctl.checked);
    EXPECT_FALSE(Record(second)->ctl.checked);
    EXPECT_FALSE(Record(third)->ctl.checked);
}

TEST_F(Creation, EditBoxWordsSetScrollBarsRangesAndModes) {
    const int32_t scrolled =
        Create::CreateEditBox(Engine(), Number(), 10, 10, 100, 40, "multiline, VScroll", false);
    const LONG style = GetWindowLongW(Record(scrolled)->handle, GWL_STYLE);
    EXPECT_TRUE(style & WS_VSCROLL);
    const int32_t automatic =
        Create::CreateEditBox(Engine(), Number(), 10, 60, 100, 40, "multiline, autovscroll", false);
    EXPECT_FALSE(GetWindowLongW(Record(automatic)->handle, GWL_STYLE) & WS_VSCROLL);
    // "autovscroll" sets only the edit style that scrolls with the text; the scroll bar itself
    // needs "VScroll".
    EXPECT_TRUE(GetWindowLongW(Record(automatic)->handle, GWL_STYLE) & ES_AUTOVSCROLL);
    const int32_t ranged = Create::CreateEditBox(Engine(), Number(), 10, 120, 100, 0, "MinValue=1.5", false);
    CRecordPin r = Record(ranged);
    EXPECT_TRUE(r->edit->intMode);
    // A lower limit alone switches the box to numbers. It is kept twice: 1.5 loses its fraction in
    // the integer limit and stays exact in the floating-point one.
    EXPECT_EQ(r->edit->intMin, 1);
    EXPECT_DOUBLE_EQ(r->edit->floatMin, 1.5);
    EXPECT_TRUE(r->ctl.styleFlags & kEditNumbers);
    EXPECT_GT(r->height, 0);  // height 0: from its font
}

TEST_F(Creation, SliderOrientationRangesAndStartingPosition) {
    auto slider = [&](const char* options) {
        return Create::CreateSlider(*window->GetWindowData(), 10, 10, 120, 120, nullptr, options, nullptr);
    };
    EXPECT_TRUE(Record(slider("Vert"))->ctl.vertical);
    // When both words are given, Horz wins, even though Vert comes last.
    EXPECT_FALSE(Record(slider("Horz Vert"))->ctl.vertical);
    const int32_t plain = slider("Default=500");
    CRecordPin r = Record(plain);
    EXPECT_EQ(r->ctl.intMin, 0);
    EXPECT_EQ(r->ctl.intMax, 100);
    EXPECT_DOUBLE_EQ(r->ctl.min, 0.0);
    EXPECT_DOUBLE_EQ(r->ctl.max, 1.0);
    // With no range given the slider runs from 0 to 100, so the default of 500 is brought down to
    // 100. Below, -70 is raised to the minimum of -50.
    EXPECT_EQ(SendMessageW(r->handle, TBM_GETPOS, 0, 0), 100);
    const int32_t negative = slider("MinValue=-50, MaxValue=-10, Default=-70");
    EXPECT_EQ(SendMessageW(Record(negative)->handle, TBM_GETPOS, 0, 0), -50);
}

TEST_F(Creation, NoWindowOrNoWin32WindowMeansNoControl) {
    EXPECT_EQ(Create::CreateButton(Engine(), 0, ControlNumber(0), 0, 0, 0, 0, L"x", ""), 0);
    EXPECT_EQ(Create::CreateButton(Engine(), 0, ControlNumber(100000), 0, 0, 0, 0, L"x", ""), 0);
    EXPECT_EQ(Create::CreateListBox(Engine(), RecordId(-1), 0, 0, 10, 10, ""), 0);
    // Taken before the forced failures, so that the check after them shows whether one of the four
    // left a record behind. The slider comes after that check because its failure does add a
    // record.
    const int32_t count = Engine().RecordCount();
    // The failure is armed again right before each creation, so each call meets a failure of its
    // own.
    CTestDriver::FailWindowCreation(1);
    EXPECT_EQ(Button("Style=Windows"), 0);
    CTestDriver::FailWindowCreation(1);
    EXPECT_EQ(Create::CreateComboBox(Engine(), Id(), 10, 10, 100, 20, ""), 0);
    CTestDriver::FailWindowCreation(1);
    EXPECT_EQ(Create::CreateListBox(Engine(), Id(), 10, 10, 100, 80, ""), 0);
    CTestDriver::FailWindowCreation(1);
    EXPECT_EQ(Create::CreateEditBox(Engine(), Number(), 10, 10, 100, 0, "", false), 0);
    EXPECT_EQ(Engine().RecordCount(), count);  // nothing half-made was linked
    CTestDriver::FailWindowCreation(1);
    EXPECT_EQ(Create::CreateSlider(*window->GetWindowData(), 10, 10, 100, 100, nullptr, "", nullptr), 0);
    // The slider's record was added first; it is marked removed, not handed out.
    CRecordPin slider = Engine().FindRecordInUse(Engine().RecordCount() - 1);
    EXPECT_FALSE(slider);
    // Disarmed at the end, so that no forced failure is left for windows created later.
    CTestDriver::FailWindowCreation(0);
}

TEST_F(Creation, OptionTextsOfAnyShapeMakeAControlOrNothingButNeverCrash) {
    // The table below keeps only a pointer into this string, so it has to live as long as the
    // loop.
    const std::string longWord(5000, 'x');
    const char* const texts[] = {
        "unknownword, another=thing, ===, ,,,",
        "Style=\"Panel, hidden\", Name='a''b', Font=",
        "transparent=, JustRight=-99999999999, ControlID=abc, Group=, GroupID=-1",
        "MinValue=1e400, MaxValue=-1e400, Default=nan, Font=Arial,-5",
        "\xff\xfe\x80 binary \x01\x02, Style=\xc3\xa9",
        longWord.c_str(),
    };
    // Malformed or unknown words must not stop a creation: each text has to give a control of all
    // five sorts. Among the values, 1e400 is beyond the range of a double and -99999999999 beyond
    // 32 bits.
    for (const char* text : texts) {
        EXPECT_NE(Button(text), 0) << text;
        EXPECT_NE(Create::CreateEditBox(Engine(), Number(), 10, 10, 100, 0, text, false), 0) << text;
        EXPECT_NE(Create::CreateListBox(Engine(), Id(), 10, 10, 100, 50, text), 0) << text;
        EXPECT_NE(Create::CreateComboBox(Engine(), Id(), 10, 10, 100, 20, text), 0) << text;
        EXPECT_NE(Create::CreateSlider(*window->GetWindowData(), 10, 10, 100, 100, nullptr, text, nullptr), 0)
            << text;
    }
    // Sizes no window can have are made as small or as large as the platform allows.
    EXPECT_NE(Create::CreateButton(Engine(), 0, Number(), -5, -5, -3000, -3000, L"x", "Style=Windows"), 0);
    // Only the id is checked for these odd sizes, not the size the control ends up with.
    EXPECT_NE(Create::CreateEditBox(Engine(), Number(), 0, 0, 100, -30, "", false), 0);
    EXPECT_NE(Create::CreateSlider(*window->GetWindowData(), 0, 0, 0, 0, nullptr, "AsFloat", nullptr), 0);
}

}  // namespace
}  // namespace CorvTest
