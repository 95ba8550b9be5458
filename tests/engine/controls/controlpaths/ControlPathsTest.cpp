/*
 * Drives live edit boxes, sliders, list boxes and combo boxes with simulated keys, mouse and
 * messages, and checks the text, focus, record fields and events that result. Controls live on the
 * GUI thread while the test body runs on its own, so the input helpers wait for the engine to go
 * idle before anything is checked, and the handlers count in atomics. Options are set on the
 * creation template, before the record is added. Events are compared with a count taken just
 * before the input, since creation and focus changes may raise some too. Handlers are locals that
 * die before the fixture's window, so they are detached while the controls still exist or by their
 * own destruction.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <string>
#include <utility>

#include "../buttons/ControlFixture.h"
#include "engine/controls/ComboProc.h"
#include "engine/controls/EditBoxProc.h"
#include "engine/controls/EngineControls.h"
#include "engine/controls/ListProc.h"

using namespace CorvTest;

namespace {

// SetFocus works only for windows of the calling thread, so it has to run on the GUI thread. The
// wait lets messages caused by the focus change finish before the caller takes its event count.
void FocusOn(int32_t number) {
    HWND hwnd = HandleOf(number);
    OnGui([hwnd] { SetFocus(hwnd); });
    CTestDriver::WaitIdle();
}

// Asks the control itself, as GetWindowTextW sends WM_GETTEXT to a window of the same process even
// across threads. Text beyond 255 characters would be cut off.
std::wstring TextOf(int32_t number) {
    wchar_t text[256] = {};
    GetWindowTextW(HandleOf(number), text, 256);
    return text;
}

// A "\r" in the text counts as Enter, so one call can type a value and submit it.
void Type(const std::wstring& text) {
    CTestDriver::TypeText(text);
    CTestDriver::WaitIdle();
}

// Shift is held around the key and released before the wait, so it can't leak into later input.
void Press(UINT key, bool shift = false) {
    if (shift) CTestDriver::KeyDown(VK_SHIFT);
    CTestDriver::PressKey(key);
    if (shift) CTestDriver::KeyUp(VK_SHIFT);
    CTestDriver::WaitIdle();
}

// Counts the calls made to an edit box's handler and gives answers that the test can change while
// the box is live. The calls come on the GUI thread and the test reads and writes from its own,
// hence the atomics.
class CEditRecorder : public CEditBoxHandler {
public:
    std::atomic<int> chars{0}, wheels{0};
    std::atomic<int> charAnswer{kHandlerNormal};
    // Picks the one message that OnMessage acts on; any other message gets 0 and goes its usual
    // way.
    std::atomic<UINT> hookMessage{0};
    std::atomic<int> hookAnswer{0};
    std::atomic<int> hookCalls{0};
    int OnChar(int) override {
        chars.fetch_add(1);
        return charAnswer.load();
    }
    int OnMouseWheel(int) override {
        wheels.fetch_add(1);
        return kHandlerNormal;
    }
    // The result is set to 77 whatever the answer, so a sender that gets 77 back shows that the
    // hook's result was used, and any other value shows that the control's was.
    int OnMessage(UINT message, WPARAM, LPARAM, LRESULT* result) override {
        if (message != hookMessage.load()) return 0;
        hookCalls.fetch_add(1);
        *result = 77;
        return hookAnswer.load();
    }
};

class CButtonCounter : public CButtonHandler {
public:
    std::atomic<int> pressed{0};
    int OnPressed() override {
        pressed.fetch_add(1);
        return kHandlerNormal;
    }
};

// Rows are 30 pixels apart and 24 high, which leaves a gap of 6: row 0 is {10, 10, 150, 34} and
// row 3 is {10, 100, 150, 124}. These are edges, not sizes; AddControl subtracts them to get a
// width of 140.
RECT Box(int row) {
    return RECT{10, 10 + 30 * row, 150, 34 + 30 * row};
}

// Each test gets a new fixture and so a new parent window. The window is destroyed after the test
// body's locals, so whatever a record still points to at that time must not be a plain local of
// the body.
class ControlPathsTest : public ::testing::Test {
protected:
    ParentWindow parent;
};

// WS_GROUP on e1 and e4 makes e1 to e3 one group, in which e1 and e3 are tab stops. The focus
// therefore goes e1, e3, e1 with Tab, then back to e3 and e1 with Shift+Tab.
TEST_F(ControlPathsTest, TabAndShiftTabMoveAlongTheGroupsTabStops) {
    int32_t e1 =
        AddControl(parent, kControlEditBox, L"ce_MirEditBox", WS_TABSTOP | WS_GROUP | WS_BORDER, Box(0), L"");
    int32_t e2 = AddControl(parent, kControlEditBox, L"ce_MirEditBox", WS_BORDER, Box(1), L"");
    int32_t e3 = AddControl(parent, kControlEditBox, L"ce_MirEditBox", WS_TABSTOP | WS_BORDER, Box(2), L"");
    int32_t e4 =
        AddControl(parent, kControlEditBox, L"ce_MirEditBox", WS_TABSTOP | WS_GROUP | WS_BORDER, Box(3), L"");
    CEditRecorder recorder;
    Engine()->Controls().EditBoxAttachHandler(e1 - 1, &recorder, nullptr);
    FocusOn(e1);
    int events = parent.Events();
    Press(VK_TAB);
    EXPECT_EQ(GuiFocus(), HandleOf(e3));  // e2 is no tab stop
    Press(VK_TAB);
    EXPECT_EQ(GuiFocus(), HandleOf(e1));  // round within the group: e4 starts another
    Press(VK_TAB, true);
    EXPECT_EQ(GuiFocus(), HandleOf(e3));
    Press(VK_TAB, true);
    EXPECT_EQ(GuiFocus(), HandleOf(e1));
    // The recorder is attached to e1 alone, so of the four presses it sees just the first and the
    // third, which are made while e1 has the focus.
    EXPECT_EQ(recorder.chars.load(), 2);  // asked first, then the Tab is the engine's
    EXPECT_EQ(parent.Events(), events);
    for (int32_t e : {e1, e2, e3, e4}) EXPECT_EQ(TextOf(e), L"");
    Engine()->Controls().EditBoxAttachHandler(e1 - 1, nullptr, nullptr);
}

// Of the seven characters in "12a-3.x", the five in "12-3." are accepted and 'a' and 'x' are
// dropped. The record's last character stays '.', although 'x' was typed after it.
TEST_F(ControlPathsTest, ANumberOnlyBoxTakesOnlyNumberCharactersAndEscapeEmptiesIt) {
    int32_t numbers = AddControl(parent, kControlEditBox, L"ce_MirEditBox", WS_BORDER, Box(0), L"",
                                 [](ControlRecord& t) { t.edit->intMode = 1; });
    int32_t plain = AddControl(parent, kControlEditBox, L"ce_MirEditBox", WS_BORDER, Box(1), L"");
    CEditRecorder recorder;
    Engine()->Controls().EditBoxAttachHandler(numbers - 1, &recorder, nullptr);
    FocusOn(numbers);
    int events = parent.Events();
    Type(L"12a-3.x");
    EXPECT_EQ(TextOf(numbers), L"12-3.");
    EXPECT_EQ(recorder.chars.load(), 7);     // the handler sees every character
    EXPECT_EQ(parent.Events(), events + 5);  // only the accepted ones are reported
    EXPECT_EQ(Record(numbers)->edit->lastChar, '.');
    Press(VK_ESCAPE);
    EXPECT_EQ(TextOf(numbers), L"");
    // Emptying the box with Escape raises no event, so the count is still that of the five
    // accepted characters.
    EXPECT_EQ(parent.Events(), events + 5);

    FocusOn(plain);
    Type(L"ab");
    EXPECT_EQ(TextOf(plain), L"ab");
    Press(VK_ESCAPE);
    EXPECT_EQ(TextOf(plain), L"");

    // A handler answering 0 leaves the character to the control, unfiltered and unreported.
    recorder.charAnswer = kHandlerSkip;
    FocusOn(numbers);
    events = parent.Events();
    Type(L"q");
    EXPECT_EQ(TextOf(numbers), L"q");
    EXPECT_EQ(parent.Events(), events);
    Engine()->Controls().EditBoxAttachHandler(numbers - 1, nullptr, nullptr);
}

namespace {

// The selection of a box as (start, end).
std::pair<DWORD, DWORD> SelectionOf(int32_t number) {
    DWORD start = 0, end = 0;
    // The pointer form of EM_GETSEL gives both ends in full, while the message's return value
    // packs them into 16 bits each.
    SendMessageW(HandleOf(number), EM_GETSEL, reinterpret_cast<WPARAM>(&start),
                 reinterpret_cast<LPARAM>(&end));
    return {start, end};
}

}  // namespace

// The filter judges single characters, not the number they form. From "-1.5E+3x e-8" the float box
// drops only 'x' and the space, and the integer box also drops 'E', '+' and 'e'. Neither text left
// over is a valid number, and typing alone doesn't object to that.
TEST_F(ControlPathsTest, AFloatBoxTakesExponentsWhereAnIntegerBoxDropsThem) {
    // A float box has both mode flags set; the integer box below has intMode alone.
    int32_t floats = AddControl(parent, kControlEditBox, L"ce_MirEditBox", WS_BORDER, Box(0), L"",
                                [](ControlRecord& t) { t.edit->floatMode = t.edit->intMode = 1; });
    int32_t integers = AddControl(parent, kControlEditBox, L"ce_MirEditBox", WS_BORDER, Box(1), L"",
                                  [](ControlRecord& t) { t.edit->intMode = 1; });
    FocusOn(floats);
    Type(L"-1.5E+3x e-8");
    EXPECT_EQ(TextOf(floats), L"-1.5E+3e-8");
    FocusOn(integers);
    Type(L"-1.5E+3x e-8");
    EXPECT_EQ(TextOf(integers), L"-1.53-8");
}

// The range is checked on Enter. Refused are values outside 0.0001 to 1e10, such as 5e-8 and 2e10,
// incomplete or malformed numbers, one too large for a double (1e9999), and the words nan and inf.
TEST_F(ControlPathsTest, AFloatBoxInARangeRefusesWhatIsNoNumberAndSelectsTheRefusedText) {
    int32_t box =
        AddControl(parent, kControlEditBox, L"ce_MirEditBox", WS_BORDER, Box(0), L"", [](ControlRecord& t) {
            t.edit->floatMode = t.edit->intMode = 1;
            t.edit->minPresent = t.edit->maxPresent = 1;
            t.edit->floatMin = 1e-4;
            t.edit->floatMax = 1e10;
        });
    const struct {
        const wchar_t* text;
        bool accepted;
    } cases[] = {
        {L"5e9", true},   {L"1e-3", true}, {L".5", true},     {L"+2", true},   {L"5e-8", false},
        {L"2e10", false}, {L"1e", false},  {L"e5", false},    {L"--1", false}, {L"1e9999", false},
        {L"nan", false},  {L"inf", false}, {L"1.2.3", false},
    };
    for (const auto& c : cases) {
        // Cleared for every case, so that the count of one below covers this case's message box
        // alone.
        CTestDriver::ResetMessageBoxes();
        CTestDriver::ScriptMessageBoxAnswers({IDOK});
        OnGui([&] {
            // Setting the text directly bypasses the character filter, which is how texts such as
            // "nan" get into the box at all.
            SetWindowTextW(HandleOf(box), c.text);
            // An accepted case leaves this mark set, so it is cleared by hand or the next refusal
            // would look accepted.
            Record(box)->edit->returnPressed = 0;
        });
        FocusOn(box);
        // With nothing selected beforehand, the full selection checked below can only come from
        // the refusal.
        SendMessageW(HandleOf(box), EM_SETSEL, 0, 0);  // the cursor at the start, nothing selected
        Press(VK_RETURN);
        EXPECT_EQ(Record(box)->edit->returnPressed != 0, c.accepted) << c.text;
        if (c.accepted) continue;
        ASSERT_EQ(CTestDriver::MessageBoxes().size(), 1u) << c.text;
        EXPECT_EQ(CTestDriver::MessageBoxes()[0].caption, L"Value out of Range") << c.text;
        // The limits appear in short general notation: 1e-4 as 0.0001 and 1e10 as 1e+10.
        EXPECT_EQ(CTestDriver::MessageBoxes()[0].text,
                  L"Please enter a value between 0.0001 and 1e+10 on selected Edit Box.")
            << c.text;
        // Back in the box with the whole text selected: what is typed next replaces it.
        EXPECT_EQ(GuiFocus(), HandleOf(box)) << c.text;
        const DWORD length = static_cast<DWORD>(std::wcslen(c.text));
        EXPECT_EQ(SelectionOf(box), std::make_pair(DWORD{0}, length)) << c.text;
    }
    // The last case leaves "1.2.3" selected, so the typed digit replaces all of it. Had the cursor
    // stayed at the start, the text would be "61.2.3".
    Type(L"6");
    EXPECT_EQ(TextOf(box), L"6");
    CTestDriver::ResetMessageBoxes();
}

// Enter is swallowed along with the letters: the text stays as it was and no event is raised for
// any of the four characters.
TEST_F(ControlPathsTest, AReadOnlyBoxConsumesEveryCharacter) {
    int32_t box = AddControl(parent, kControlEditBox, L"ce_MirEditBox", WS_BORDER, Box(0), L"keep",
                             [](ControlRecord& t) { t.edit->blockTyping = 1; });
    FocusOn(box);
    int events = parent.Events();
    Type(L"xyz\r");
    EXPECT_EQ(TextOf(box), L"keep");
    EXPECT_EQ(parent.Events(), events);
}

// Follows one Enter through two outcomes. With 50 in a 1 to 10 box it stops at the message box,
// and the button, the bound variables and the Return mark are left alone. With 5 it fills the
// bound variables, sets the mark and presses the button.
TEST_F(ControlPathsTest, EnterIsValidatedAndThenPressesTheDefaultButtonOnce) {
    // The box's record keeps pointers to these two until its window goes, which is after the test
    // body has ended, so they are static. That also lets the capture-free lambda below use them.
    static char bound[41];
    static uint8_t entered;
    int32_t button = AddControl(parent, kControlButton, L"ce_MirButton", BS_OWNERDRAW, Box(2), L"OK",
                                [](ControlRecord& t) {
                                    t.ctl.style = 1;
                                    t.name.Assign("okButton");
                                });
    int32_t box =
        AddControl(parent, kControlEditBox, L"ce_MirEditBox", WS_BORDER, Box(0), L"", [](ControlRecord& t) {
            t.edit->intMode = 1;
            t.edit->minPresent = t.edit->maxPresent = 1;
            t.edit->intMin = 1;
            t.edit->intMax = 10;
            t.edit->boundFlag = &entered;
            t.edit->boundText = bound;
            t.edit->boundCapacity = 40;
            // The button was named "okButton", so this spelling also checks that the default
            // button is found regardless of case.
            std::strcpy(t.edit->defaultButtonName, "okbutton");
        });
    CButtonCounter counter;
    Engine()->Controls().ButtonAttachHandler(button - 1, &counter, nullptr);
    CTestDriver::ResetMessageBoxes();
    CTestDriver::ScriptMessageBoxAnswers({IDOK});
    FocusOn(box);
    int events = parent.Events();
    Type(L"50\r");
    ASSERT_EQ(CTestDriver::MessageBoxes().size(), 1u);
    EXPECT_EQ(CTestDriver::MessageBoxes()[0].caption, L"Value out of Range");
    EXPECT_EQ(counter.pressed.load(), 0);
    EXPECT_EQ(entered, 0);
    EXPECT_FALSE(Record(box)->edit->returnPressed);
    EXPECT_EQ(parent.Events(), events + 2);  // the two digits; the refused Enter is consumed
    EXPECT_EQ(TextOf(box), L"50");

    // Two Backspaces remove the refused "50", so that the next text is a plain "5".
    Press(VK_BACK);
    Press(VK_BACK);
    Type(L"5\r");
    // The boxes were not reset after the refusal, so a total of one means that the valid Enter
    // showed none.
    EXPECT_EQ(CTestDriver::MessageBoxes().size(), 1u);
    EXPECT_EQ(counter.pressed.load(), 1);
    EXPECT_EQ(entered, 1);
    EXPECT_STREQ(bound, "5");
    EXPECT_TRUE(Record(box)->edit->returnPressed);
    // The button remembers which control pressed it, as that control's 1-based number.
    EXPECT_EQ(Record(button)->button->pressedByNumber, box);
    EXPECT_EQ(TextOf(box), L"5");  // the Enter itself is not inserted
    // Any other character clears the Return mark again.
    FocusOn(box);
    Type(L"1");
    EXPECT_FALSE(Record(box)->edit->returnPressed);
    Engine()->Controls().ButtonAttachHandler(button - 1, nullptr, nullptr);
}

// A notch toward the user (-120) adds the step and a notch away subtracts it. A result inside the
// range counts as entered, setting returnPressed and the bound flag; a clamped one sets wheelMoved
// instead.
TEST_F(ControlPathsTest, WheelStepsNumberBoxesAndMarksClampedValues) {
    static uint8_t entered;
    static char bound[41];
    int32_t box =
        AddControl(parent, kControlEditBox, L"ce_MirEditBox", WS_BORDER, Box(0), L"", [](ControlRecord& t) {
            t.edit->intMode = 1;
            t.edit->intWheelOn = 1;
            t.edit->iAdd = 5;
            t.edit->iSub = -5;
            t.edit->minPresent = t.edit->maxPresent = 1;
            t.edit->intMin = 0;
            t.edit->intMax = 10;
            t.edit->boundFlag = &entered;
            t.edit->boundText = bound;
            t.edit->boundCapacity = 40;
        });
    int32_t real =
        AddControl(parent, kControlEditBox, L"ce_MirEditBox", WS_BORDER, Box(1), L"", [](ControlRecord& t) {
            t.edit->floatMode = t.edit->intMode = 1;
            t.edit->floatWheelOn = 1;
            t.edit->fAdd = 0.25;
            t.edit->fSub = -0.25;
            t.edit->minPresent = t.edit->maxPresent = 1;
            t.edit->floatMin = 0;
            t.edit->floatMax = 1;
        });
    struct Case {
        int32_t which;
        const wchar_t* before;
        int delta;  // +120: a notch away from the user
        const wchar_t* after;
        bool inRange;
    };
    // For the two notches, 4 + 2 * 5 = 14 is clamped to 10. In the float box 0.5 + 0.25 gives
    // 0.75, while 0.9 + 0.25 = 1.15 is clamped to 1.
    const Case cases[] = {
        {box, L"9", -120, L"10", false},                                     // 9 + 5 passes the maximum of 10
        {box, L"3", -120, L"8", true},       {box, L"3", 120, L"0", false},  // 3 - 5 passes the minimum of 0
        {box, L"4", -240, L"10", false},                                     // two notches
        {real, L"0.5", -120, L"0.75", true}, {real, L"0.9", -120, L"1", false},
    };
    for (const Case& c : cases) {
        SetWindowTextW(HandleOf(c.which), c.before);
        {
            CRecordPin r = Record(c.which);
            r->edit->returnPressed = r->edit->wheelMoved = 0;
        }
        entered = 0;
        int events = parent.Events();
        // The box isn't given the focus here; the wheel is turned with the mouse placed over it.
        CTestDriver::MoveMouseTo(HandleOf(c.which), 20, 10);
        CTestDriver::Wheel(c.delta);
        CTestDriver::WaitIdle();
        EXPECT_EQ(TextOf(c.which), c.after) << c.before;
        CRecordPin r = Record(c.which);
        EXPECT_EQ(r->edit->returnPressed != 0, c.inRange) << c.before;
        EXPECT_EQ(r->edit->wheelMoved != 0, !c.inRange) << c.before;
        // Steps are counted positive toward the user: a delta of -240 gives 2 and one of 120 gives
        // -1.
        EXPECT_EQ(r->edit->lastWheelSteps, c.delta / -120);
        // The box reports the step; the unhandled wheel then also reaches the window itself.
        EXPECT_GE(parent.Events(), events + 1);
        if (c.which == box) {
            EXPECT_EQ(entered != 0, c.inRange);
        }
    }
    // "8" came from the second case, the only one in range for this box. The clamped "0" and "10"
    // that followed were not copied to the bound text.
    EXPECT_STREQ(bound, "8");
}

// A 1..10 (or given) slider of the engine, its stored position in step with the control.
int32_t AddSlider(ParentWindow& parent, int min, int max, int position, bool wrap) {
    int32_t number = AddControl(parent, kControlSlider, L"ce_MirTrackbar", TBS_FIXEDLENGTH, {10, 10, 210, 50},
                                L"", [=](ControlRecord& t) {
                                    t.slider->wrap = wrap;
                                    t.ctl.position = position;
                                });
    HWND hwnd = HandleOf(number);
    // The range goes in before the position, because the trackbar clamps a position to the range
    // it has at that moment.
    SendMessageW(hwnd, TBM_SETRANGEMIN, FALSE, min);
    SendMessageW(hwnd, TBM_SETRANGEMAX, FALSE, max);
    SendMessageW(hwnd, TBM_SETPOS, TRUE, position);
    return number;
}

// Stepping past an end with wrap on moves by the whole span: in 1 to 10, 10 + 1 = 11 less 10 is 1,
// and 1 - 1 = 0 plus 10 is 10. In 0 to 10 the span is 11, so 11 becomes 0.
TEST_F(ControlPathsTest, CtrlWheelStepsTheSliderOnceAndWrapsRoundTheWholeRange) {
    struct Case {
        int min, max, from;
        bool wrap, ctrl;
        int delta;
        int to;
        bool moved;
    };
    const Case cases[] = {
        {1, 10, 9, true, true, -120, 10, true},  // a notch toward the user adds one and reaches the maximum
        {1, 10, 10, true, true, -120, 1, true},  // the span is max - min + 1: past 10 comes 1
        {1, 10, 1, true, true, 120, 10, true},
        {0, 10, 10, true, true, -120, 0, true},
        {1, 10, 10, false, true, -120, 10, false},  // clamped: nothing moves, nothing is raised
        {1, 10, 5, false, true, 120, 4, true},
        {1, 10, 1, true, false, 120, 10, true},  // wrapping without Ctrl: one step, not two
        {1, 10, 5, true, false, 120, 4, true},
    };
    for (const Case& c : cases) {
        int32_t slider = AddSlider(parent, c.min, c.max, c.from, c.wrap);
        int events = parent.Events();
        CTestDriver::MoveMouseTo(HandleOf(slider), 100, 10);
        if (c.ctrl) CTestDriver::KeyDown(VK_CONTROL);
        CTestDriver::Wheel(c.delta);
        if (c.ctrl) CTestDriver::KeyUp(VK_CONTROL);
        CTestDriver::WaitIdle();
        std::string what =
            std::to_string(c.min) + ".." + std::to_string(c.max) + " from " + std::to_string(c.from);
        EXPECT_EQ(SendMessageW(HandleOf(slider), TBM_GETPOS, 0, 0), c.to) << what;
        CRecordPin r = Record(slider);
        // The record's stored position must follow the control's own, also when the step was
        // clamped and nothing moved.
        EXPECT_EQ(r->ctl.position, c.to) << what;
        EXPECT_EQ(r->ctl.moved != 0, c.moved) << what;
        EXPECT_EQ(parent.Events(), events + (c.moved ? 1 : 0)) << what;
        HWND hwnd = r->handle;
        // The handle is copied and the pin given up first, so that this thread holds no pin on the
        // record while the GUI thread destroys its control.
        r.Release();
        // A window can be destroyed only by the thread that created it. Removing it also clears
        // the spot, as the next case puts its slider in the same place.
        OnGui([hwnd] { DestroyWindow(hwnd); });
    }
}

// The slider is asked where its thumb is, so the first double click hits the thumb's centre
// whatever its size. The position must stay at 50, as a click on the thumb doesn't page.
TEST_F(ControlPathsTest, ADoubleClickOnTheThumbRaisesItsEventElsewhereItActsAsAPress) {
    int32_t slider = AddSlider(parent, 0, 100, 50, false);
    HWND hwnd = HandleOf(slider);
    RECT thumb{};
    SendMessageW(hwnd, TBM_GETTHUMBRECT, 0, reinterpret_cast<LPARAM>(&thumb));
    int events = parent.Events();
    CTestDriver::DoubleClick(hwnd, (thumb.left + thumb.right) / 2, (thumb.top + thumb.bottom) / 2);
    CTestDriver::WaitIdle();
    EXPECT_TRUE(Record(slider)->slider->thumbDoubleClicked);
    EXPECT_TRUE(Record(slider)->slider->doubleClicked);
    EXPECT_GE(parent.Events(), events + 1);
    EXPECT_EQ(SendMessageW(hwnd, TBM_GETPOS, 0, 0), 50);

    // The mark stays set after the first double click, so it is cleared by hand before the second
    // one. At x = 190 of 200 that one lands right of the thumb.
    Record(slider)->slider->thumbDoubleClicked = 0;
    CTestDriver::DoubleClick(hwnd, 190, (thumb.top + thumb.bottom) / 2);
    CTestDriver::WaitIdle();
    EXPECT_FALSE(Record(slider)->slider->thumbDoubleClicked);
    EXPECT_GT(SendMessageW(hwnd, TBM_GETPOS, 0, 0), 50);  // paged toward the click
}

// Counts the draw requests and answers each with a value the test can switch between two paints.
class CSliderDraw : public CSliderHandler {
public:
    std::atomic<int> answer{kHandlerNormal};
    std::atomic<int> calls{0};
    int OnCustomDraw(void*) override {
        calls.fetch_add(1);
        return answer.load();
    }
};

// The trackbar asks for custom drawing through WM_NOTIFY to its parent, whose handler passes it on
// to SliderForwardNotify. The handler's answer then decides whether the engine paints the
// background and the value.
TEST_F(ControlPathsTest, CustomDrawPaintsTheSlidersBackgroundAndItsValue) {
    // Both are static so that the capture-free lambda can put them into the template.
    static HBRUSH brush = CreateSolidBrush(0x203040);
    static HFONT font = CreateFontW(-14, 0, 0, 0, FW_BOLD, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, 0, L"Arial");
    int32_t slider = AddControl(parent, kControlSlider, L"ce_MirTrackbar", TBS_FIXEDLENGTH, {10, 10, 210, 60},
                                L"", [](ControlRecord& t) {
                                    t.ctl.brush = brush;
                                    t.ctl.bgColor = 0x203040;
                                    t.slider->ownTexts = 1;
                                    t.slider->showValue = 1;
                                    t.slider->valueColor = 0x00FFFF;
                                    t.slider->font = font;
                                    t.slider->textOffset = 2;
                                });
    HWND hwnd = HandleOf(slider);
    // The trackbar accepts a thumb length because AddControl was given TBS_FIXEDLENGTH.
    SendMessageW(hwnd, TBM_SETTHUMBLENGTH, 18, 0);
    SendMessageW(hwnd, TBM_SETPOS, TRUE, 42);
    CSliderDraw draw;
    Engine()->Controls().SliderAttachHandler(slider - 1, &draw, nullptr);
    InvalidateRect(hwnd, nullptr, TRUE);
    CTestDriver::WaitIdle();
    EXPECT_GT(draw.calls.load(), 0);
    EXPECT_EQ(CTestDriver::WindowPixel(hwnd, 1, 1), 0x203040u);  // the channel area from the brush
    // Counts the pixels that have exactly the value's colour in the lower right part of the 200 x
    // 50 slider. Pixels blended by font smoothing don't match, so the check asks for more than
    // five and not for an exact count.
    auto valuePixels = [hwnd] {
        int count = 0;
        for (int y = 18; y < 50; ++y)
            for (int x = 150; x < 200; ++x) count += CTestDriver::WindowPixel(hwnd, x, y) == 0x00FFFF;
        return count;
    };
    EXPECT_GT(valuePixels(), 5);  // "42" right-aligned under the channel's end

    // Answer 0 leaves the painting to the control itself (its background still comes from the
    // slider's brush through the window's control colours), without the value text.
    draw.answer = kHandlerSkip;
    InvalidateRect(hwnd, nullptr, TRUE);
    CTestDriver::WaitIdle();
    EXPECT_EQ(valuePixels(), 0);
    Engine()->Controls().SliderAttachHandler(slider - 1, nullptr, nullptr);
}

// Shows three hook answers on one message: 1 returns the hook's own result, 2 goes past the engine
// to the control, and kHandlerCallAgain lets the control answer and then calls the hook a second
// time.
TEST_F(ControlPathsTest, RawHooksCanAnswerOrPassMessagesAndKeepTheDetach) {
    static int deleted = 0;
    int32_t box = AddControl(parent, kControlEditBox, L"ce_MirEditBox", WS_BORDER, Box(0), L"");
    CEditRecorder recorder;
    Engine()->Controls().EditBoxAttachHandler(box - 1, &recorder, nullptr);
    {
        CRecordPin r = Record(box);
        Engine()->Windows().SetControlCallback(r.get(), &deleted,
                                               [](void* counter) { ++*static_cast<int*>(counter); });
    }
    HWND hwnd = HandleOf(box);
    recorder.hookMessage = WM_GETTEXTLENGTH;
    recorder.hookAnswer = 1;  // answered by the hook
    EXPECT_EQ(SendMessageW(hwnd, WM_GETTEXTLENGTH, 0, 0), 77);
    recorder.hookAnswer = 2;  // straight to the control
    SetWindowTextW(hwnd, L"abc");
    EXPECT_EQ(SendMessageW(hwnd, WM_GETTEXTLENGTH, 0, 0), 3);
    recorder.hookAnswer = kHandlerCallAgain;  // the control answers, then the hook sees it again
    recorder.hookCalls = 0;
    EXPECT_EQ(SendMessageW(hwnd, WM_GETTEXTLENGTH, 0, 0), 3);
    // One call came before the control and one after it. The second call wrote 77 again, yet the
    // sender got the control's 3.
    EXPECT_EQ(recorder.hookCalls.load(), 2);

    // Answer 2 to WM_DESTROY skips the engine's detach and the delete callback.
    recorder.hookMessage = WM_DESTROY;
    recorder.hookAnswer = 2;
    OnGui([hwnd] { DestroyWindow(hwnd); });
    EXPECT_EQ(deleted, 0);
    Engine()->Controls().EditBoxAttachHandler(box - 1, nullptr, nullptr);
}

// The two event methods give different answers, so the value a dispatcher returns shows which of
// them was reached. LB_ADDSTRING is answered by the hook with -5 and never gets to the list.
class CListRecorder : public CListBoxHandler {
public:
    std::atomic<int> selects{0}, changes{0};
    int OnSelect(int) override {
        selects.fetch_add(1);
        return kHandlerCallAgain;
    }
    int OnSelectionChange(int) override {
        changes.fetch_add(1);
        return kHandlerHandled;
    }
    int OnMessage(UINT message, WPARAM, LPARAM, LRESULT* result) override {
        if (message != LB_ADDSTRING) return 0;
        *result = -5;
        return 1;
    }
};

class CComboRecorder : public CComboBoxHandler {
public:
    std::atomic<int> changes{0};
    int OnSelectionChange(int) override {
        changes.fetch_add(1);
        return kHandlerHandled;
    }
    // Answer 2 sends CB_ADDSTRING on to the control, so the combo box does store its string,
    // unlike the list.
    int OnMessage(UINT message, WPARAM, LPARAM, LRESULT*) override { return message == CB_ADDSTRING ? 2 : 0; }
};

// Covers attaching, including a refused attach to a control of another type, then the message
// hooks, the event dispatchers and the end of a handler's life.
TEST_F(ControlPathsTest, ListAndComboBoxesReachTheirHandlers) {
    int32_t list = AddControl(parent, kControlListBox, L"ce_MirListBox", LBS_NOTIFY | WS_BORDER,
                              {10, 10, 150, 110}, L"");
    int32_t combo =
        AddControl(parent, kControlComboBox, L"ce_MirComboBox", CBS_DROPDOWNLIST, {160, 10, 300, 200}, L"");
    CListRecorder listHandler;
    CComboRecorder comboHandler;
    EXPECT_FALSE(Engine()->Controls().ListBoxAttachHandler(combo - 1, &listHandler, nullptr));  // wrong type
    ASSERT_TRUE(Engine()->Controls().ListBoxAttachHandler(list - 1, &listHandler, nullptr));
    ASSERT_TRUE(Engine()->Controls().ComboBoxAttachHandler(combo - 1, &comboHandler, nullptr));

    EXPECT_EQ(SendMessageW(HandleOf(list), LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(L"x")), -5);
    EXPECT_EQ(SendMessageW(HandleOf(list), LB_GETCOUNT, 0, 0), 0);
    EXPECT_EQ(SendMessageW(HandleOf(combo), CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(L"y")), 0);
    EXPECT_EQ(SendMessageW(HandleOf(combo), CB_GETCOUNT, 0, 0), 1);

    // The dispatchers: which code reaches which slot, and 1 for the rest.
    CRecordPin l = Record(list), c = Record(combo);
    // Code 2 reaches OnSelect and code 23 OnSelectionChange. Code 9 reaches neither, and neither
    // counter moves for it.
    EXPECT_EQ(l->DispatchListBoxEvent(2, 0), kHandlerCallAgain);
    EXPECT_EQ(l->DispatchListBoxEvent(23, 0), kHandlerHandled);
    EXPECT_EQ(l->DispatchListBoxEvent(9, 0), kHandlerNormal);
    EXPECT_EQ(c->DispatchComboBoxEvent(23, 0), kHandlerHandled);
    EXPECT_EQ(c->DispatchComboBoxEvent(2, 0), kHandlerNormal);
    EXPECT_EQ(listHandler.selects.load(), 1);
    EXPECT_EQ(listHandler.changes.load(), 1);
    EXPECT_EQ(comboHandler.changes.load(), 1);
    l.Release();
    c.Release();

    // A destroyed handler is detached from its record first.
    {
        CListRecorder temporary;
        // This takes the place of listHandler on the record. When the block ends the record is
        // left with no handler; the earlier one does not come back.
        Engine()->Controls().ListBoxAttachHandler(list - 1, &temporary, nullptr);
    }
    EXPECT_EQ(Record(list)->listBoxHandler, nullptr);
    EXPECT_EQ(Record(list)->DispatchListBoxEvent(2, 0), kHandlerNormal);
    Engine()->Controls().ComboBoxAttachHandler(combo - 1, nullptr, nullptr);
}

// Ctrl+C in an edit box ends the program through the owning window's terminate command, so it runs
// in a child process.
TEST(ControlPathsDeathTest, CtrlCInAnEditBoxEndsTheProgramUnlessTheBreakIsOff) {
    // The child starts the executable afresh and runs just this test, rather than carrying on from
    // a copy of a process whose engine threads were already running.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    for (bool disabled : {false, true}) {
        // The exit code tells the outcomes apart: 255 when Ctrl+C ended the program, 0 when the
        // break was off and the child got as far as its own exit call. The break setting dies with
        // the child, so it can't affect other tests.
        EXPECT_EXIT(
            {
                ParentWindow parent;
                int32_t box = AddControl(parent, kControlEditBox, L"ce_MirEditBox", WS_BORDER, Box(0), L"");
                Engine()->SetBreakDisabled(disabled);
                FocusOn(box);
                CTestDriver::KeyDown(VK_CONTROL);
                CTestDriver::PressKey('C');
                CTestDriver::KeyUp(VK_CONTROL);
                CTestDriver::WaitIdle();
                std::_Exit(0);
            },
            ::testing::ExitedWithCode(disabled ? 0 : 255), "");
    }
}

}  // namespace
