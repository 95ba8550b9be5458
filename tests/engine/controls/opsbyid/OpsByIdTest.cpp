// The engine's operations on controls by id and on their records: sizes and looks of buttons, slider
// positions and height, hover capture, bound buffers and the wheel settings of edit boxes.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "../buttons/ControlFixture.h"
#include "controls/creation/ControlCreation.h"
#include "engine/controls/ControlRecordOps.h"
#include "engine/controls/EngineControls.h"

using namespace CorvTest;

namespace {

// The tests hold the control numbers AddControl returns, while most operations take a RecordId, so
// nearly every call goes through this. SetButtonTextColor is an exception: it takes the number
// itself.
RecordId IdOf(int32_t number) {
    return ControlNumber(number).Id();
}

// A zero in a size request means "leave this half alone", so a caller can change one dimension
// without knowing the other. A negative half refuses the whole request.
TEST(ControlOpsById, ButtonSizeRequestsKeepTheHalfThatIsZero) {
    ParentWindow parent;
    const int32_t button =
        AddControl(parent, kControlButton, L"ce_MirButton", BS_OWNERDRAW, {10, 10, 90, 40}, L"Size");
    // Fits the button to its text first, so the width read next is the one that a request with
    // width 0 has to leave alone.
    ASSERT_TRUE(Engine()->Controls().SizeControlToText(Record(button).get(), false, nullptr));
    const int32_t width = Record(button)->width;
    EXPECT_TRUE(Engine()->Controls().ButtonSetSize(IdOf(button), 0, 40));
    EXPECT_EQ(Record(button)->width, width);
    EXPECT_EQ(Record(button)->height, 40);
    EXPECT_FALSE(Engine()->Controls().ButtonSetSize(IdOf(button), -1, 40));
    EXPECT_FALSE(Engine()->Controls().ButtonSetSize(IdOf(button), 40, -1));
    EXPECT_FALSE(Engine()->Controls().ButtonSetFont(IdOf(button), nullptr));
    // The second flag gives up the height set above, and a fixedHeight of 0 stands for no fixed
    // height.
    EXPECT_TRUE(Engine()->Controls().ButtonClearSize(IdOf(button), false, true));
    EXPECT_EQ(Record(button)->ctl.fixedHeight, 0);
    // No control has this id, and the answer is false, as for a negative size.
    EXPECT_FALSE(Engine()->Controls().ButtonSetSize(RecordId(100000), 1, 1));
}

TEST(ControlOpsById, ARemovedControlIsAlwaysHidden) {
    ParentWindow parent;
    const int32_t button =
        AddControl(parent, kControlButton, L"ce_MirButton", BS_OWNERDRAW, {10, 10, 90, 40}, L"x");
    // The pin is taken before the removal, because the checks below still read the record
    // afterwards.
    CRecordPin record = Record(button);
    ASSERT_TRUE(Engine()->Windows().DeleteControl(record.get()));
    // The request to show succeeds, yet the window stays hidden and hiddenState stays 1. A true
    // result therefore does not mean that the control is visible. Moving a removed control, by
    // contrast, is refused.
    EXPECT_TRUE(ShowControlRecord(*record, true));
    EXPECT_FALSE(IsWindowVisible(record->handle));
    EXPECT_EQ(record->hiddenState, 1);
    EXPECT_FALSE(SetControlRecordLocation(*record, 50, 50));
}

TEST(ControlOpsById, FloatSliderPositionsClampAndAZeroRangeGivesStepZero) {
    ParentWindow parent;
    // The callback writes the float range and the step count straight into the control's record,
    // so each slider differs only in these three values.
    auto slider = [&](double min, double max, int32_t steps) {
        return AddControl(parent, kControlSlider, L"ce_MirTrackbar", 0, {10, 10, 210, 35}, L"",
                          [=](ControlRecord& r) {
                              r.ctl.asFloat = 1;
                              r.ctl.min = min;
                              r.ctl.max = max;
                              r.ctl.steps = steps;
                          });
    };
    const int32_t unit = slider(0.0, 1.0, 200);
    // 200 steps number the positions 0 to 199, so the window's own maximum has to be 199. A
    // trackbar starts out with a maximum of 100.
    SendMessageW(HandleOf(unit), TBM_SETRANGEMAX, TRUE, 199);
    // 2.0 lies above the range 0 to 1 and is cut to 1.0. That is the whole range, so the position
    // is the last step, 199, in the record and in the window alike.
    EXPECT_TRUE(Engine()->Controls().SliderSetPosf(IdOf(unit), 2.0));
    EXPECT_DOUBLE_EQ(Record(unit)->ctl.value, 1.0);
    EXPECT_EQ(Record(unit)->ctl.position, 199);
    EXPECT_EQ(Engine()->Controls().SliderGetPos(HandleOf(unit)), 199);
    // With min equal to max there is no span to divide by when a value is turned into a position,
    // and the position has to come out as 0.
    const int32_t flat = slider(4.0, 4.0, 200);
    EXPECT_TRUE(Engine()->Controls().SliderSetPosf(IdOf(flat), 9.0));
    EXPECT_EQ(Record(flat)->ctl.position, 0);
    // Here min is the larger number. The clamp has to order the two ends first: 20 is cut to 10,
    // the larger end, although that is stored as min.
    const int32_t reversed = slider(10.0, 0.0, 11);
    EXPECT_TRUE(Engine()->Controls().SliderSetPosf(IdOf(reversed), 20.0));
    EXPECT_DOUBLE_EQ(Record(reversed)->ctl.value, 10.0);
}

TEST(ControlOpsById, ASliderShowingItsValueIsFittedTallerThanABareOne) {
    ParentWindow parent;
    HFONT font = parent.window->GetFont("Arial,16", nullptr, 1);
    auto slider = [&](bool showValue) {
        return AddControl(parent, kControlSlider, L"ce_MirTrackbar", TBS_FIXEDLENGTH, {10, 10, 210, 35}, L"",
                          [showValue, font](ControlRecord& r) {
                              r.slider->showValue = showValue;
                              r.slider->font = font;
                          });
    };
    const int32_t bare = slider(false), valued = slider(true);
    ASSERT_TRUE(Engine()->Controls().FitSliderHeight(Record(bare).get(), true));
    ASSERT_TRUE(Engine()->Controls().FitSliderHeight(Record(valued).get(), false));
    RECT thumb{};
    // The thumb rectangle is in client coordinates, so its bottom is the least height at which the
    // thumb is not cut off.
    SendMessageW(HandleOf(bare), TBM_GETTHUMBRECT, 0, reinterpret_cast<LPARAM>(&thumb));
    EXPECT_GE(Record(bare)->height, thumb.bottom);
    // The value text needs room of its own beside the thumb, at least 14 pixels in the font given
    // above.
    EXPECT_GE(Record(valued)->height, Record(bare)->height + 14);
}

// The hover window stand-in: what it was asked to show.
struct HoverLog {
    // One entry for each call, in order: the hide flag, then the text.
    std::vector<std::pair<bool, std::string>> calls;
    static void Callback(void* data, bool hide, const char* text) {
        // data is the log that was handed to SetHoverCallback. A null text is stored as an empty
        // one, since a std::string cannot be built from a null pointer.
        static_cast<HoverLog*>(data)->calls.emplace_back(hide, text != nullptr ? text : "");
    }
};

TEST(ControlOpsById, HoverCaptureShowsTheTextUntilThePointerLeavesThePressPoint) {
    ParentWindow parent;
    const int32_t button =
        AddControl(parent, kControlButton, L"ce_MirButton", BS_OWNERDRAW, {10, 10, 90, 40}, L"h");
    CRecordPin record = Record(button);
    HoverLog log;
    EXPECT_FALSE(SetHoverText(*record, "tip"));  // no callback yet
    ASSERT_TRUE(SetHoverCallback(*record, &log, HoverLog::Callback));
    ASSERT_TRUE(SetHoverText(*record, "tip"));
    const LPARAM at = MAKELPARAM(5, 6);
    // Mouse capture belongs to a thread: GetCapture reports only windows of the calling thread, so
    // the capture is taken, checked and released on the GUI thread.
    OnGui([&] {
        EXPECT_TRUE(StartHoverCapture(*record, at));
        EXPECT_TRUE(StartHoverCapture(*record, at));  // again: shown again, captured again
        EXPECT_EQ(GetCapture(), record->handle);
        EXPECT_FALSE(EndHoverCapture(*record, at));  // the pointer has not left the press point
        EXPECT_EQ(GetCapture(), record->handle);
        // 25 pixels to the right of the press point at (5, 6), which is far enough to end the
        // capture and hide the text.
        EXPECT_TRUE(EndHoverCapture(*record, MAKELPARAM(30, 6)));
        EXPECT_NE(GetCapture(), record->handle);
    });
    // Two shows and one hide. The refused end in between must not reach the callback, and the hide
    // still carries the text.
    ASSERT_EQ(log.calls.size(), 3u);
    EXPECT_EQ(log.calls[0], std::make_pair(false, std::string("tip")));
    EXPECT_EQ(log.calls[1], std::make_pair(false, std::string("tip")));
    EXPECT_EQ(log.calls[2], std::make_pair(true, std::string("tip")));
}

TEST(ControlOpsById, UnbindingALinkClearsTheBuffersOfRemovedControlsToo) {
    ParentWindow parent;
    const int32_t button =
        AddControl(parent, kControlButton, L"ce_MirButton", BS_OWNERDRAW, {10, 10, 90, 40}, L"b");
    uint8_t pressed = 0, checked = 0;
    ASSERT_TRUE(Engine()->Controls().ButtonBindStateBuffer(IdOf(button), &pressed, &checked));
    EXPECT_EQ(Record(button)->button->boundPressed, &pressed);
    // Pinned before the control is destroyed, as both the window handle and the button's block are
    // read from the record afterwards.
    CRecordPin record = Record(button);
    ASSERT_TRUE(Engine()->Windows().DestroyControl(IdOf(button).value, nullptr));
    // The handle now serves only as a key to find the record, for the window behind it has been
    // destroyed. Leaving the pointers set would let a later state change write into buffers the
    // caller may have freed.
    EXPECT_TRUE(Engine()->Controls().UnbindControlLink(record->handle));
    EXPECT_EQ(record->button->boundPressed, nullptr);
    EXPECT_EQ(record->button->boundChecked, nullptr);
    EXPECT_FALSE(Engine()->Controls().UnbindControlLink(nullptr));
}

TEST(ControlOpsById, ReleasingALinkThroughTheParentClearsTheBoundBuffersOfButtonsAndSliders) {
    ParentWindow parent;
    const int32_t button =
        AddControl(parent, kControlButton, L"ce_MirButton", BS_OWNERDRAW, {10, 10, 90, 40}, L"b");
    const int32_t slider = AddControl(parent, kControlSlider, L"ce_MirTrackbar", 0, {10, 50, 210, 75}, L"");
    uint8_t pressed = 0, checked = 0, moved = 0;
    int32_t position = 0;
    ASSERT_TRUE(Engine()->Controls().ButtonBindStateBuffer(IdOf(button), &pressed, &checked));
    ASSERT_TRUE(Engine()->Controls().SliderBindValueBuffer(IdOf(slider), &moved, &position));
    for (int32_t control : {button, slider}) {
        // The link can live on the stack because SendMessageW returns only after the parent has
        // handled the message.
        ControlLink link{Record(control)->handle};
        SendMessageW(parent.hwnd, kEngineMessage, kSubReleaseLink, reinterpret_cast<LPARAM>(&link));
    }
    EXPECT_EQ(Record(button)->button->boundPressed, nullptr);
    EXPECT_EQ(Record(button)->button->boundChecked, nullptr);
    // A slider's bound pointers sit in the part of the record that all kinds share, a button's in
    // its own block, so the release has to clear both places.
    EXPECT_EQ(Record(slider)->ctl.boundFlag, nullptr);
    EXPECT_EQ(Record(slider)->ctl.boundInt, nullptr);
    ControlLink none{nullptr};  // no control: nothing happens
    SendMessageW(parent.hwnd, kEngineMessage, kSubReleaseLink, reinterpret_cast<LPARAM>(&none));
}

TEST(ControlOpsById, WheelSettingsKeepPresentBoundsAndPickTheNumberMode) {
    ParentWindow parent;
    const int32_t box =
        AddControl(parent, kControlEditBox, L"ce_MirEditBox", WS_BORDER, {10, 10, 110, 34}, L"");
    ASSERT_TRUE(Engine()->Controls().EditBoxSetMin(IdOf(box), 10));
    ASSERT_TRUE(Engine()->Controls().EditBoxSetMouseWheel(IdOf(box), 1, -1, 0, 255));
    // Later calls are checked through this same reference, which relies on the block staying in
    // place while settings change.
    EditBoxPart& e = *Record(box)->edit;
    EXPECT_EQ(e.intMin, 10);  // the larger of the present minimum and the wheel's
    EXPECT_EQ(e.intMax, 255);
    EXPECT_TRUE(e.intWheelOn);
    EXPECT_TRUE(e.intMode && !e.floatMode);
    ASSERT_TRUE(
        Engine()->Controls().EditBoxSetMouseWheel(IdOf(box), 1, -1, 50, 50));  // empty: present bounds stay
    EXPECT_EQ(e.intMin, 10);
    EXPECT_EQ(e.intMax, 255);
    ASSERT_TRUE(Engine()->Controls().EditBoxSetMouseWheelf(IdOf(box), 0.5, -0.5, 0.0, 1.0));
    // The two wheels exclude each other, but the number modes add up: switching to the float wheel
    // turns the whole-number wheel off and leaves intMode set beside floatMode.
    EXPECT_TRUE(e.floatWheelOn && !e.intWheelOn);
    EXPECT_TRUE(e.intMode && e.floatMode);
    EXPECT_FALSE(Engine()->Controls().EditBoxSetMouseWheel(RecordId(100000), 1, 1, 0, 1));

    // A float setter keeps the whole-number bounds beside its own: past the int range its nearest
    // end, NaN 0.
    const int32_t floats =
        AddControl(parent, kControlEditBox, L"ce_MirEditBox", WS_BORDER, {10, 40, 110, 64}, L"");
    ASSERT_TRUE(Engine()->Controls().EditBoxSetMouseWheelf(IdOf(floats), 0.5, -0.5, std::nan(""), 3.5));
    EditBoxPart& f = *Record(floats)->edit;
    EXPECT_EQ(f.intMin, 0);
    // 3.5 loses its fraction and gives 3.
    EXPECT_EQ(f.intMax, 3);
    ASSERT_TRUE(Engine()->Controls().EditBoxSetMaxf(IdOf(floats), 1e20));
    EXPECT_EQ(f.intMax, 2147483647);
    // Only the whole-number copy is cut to the int range; the float bound keeps 1e20 as given.
    EXPECT_EQ(f.floatMax, 1e20);
}

// Only a button carries a button's block, an edit box an edit box's, a slider a slider's. The
// operations of one kind given the id of another answer as they do for a control of their kind
// that was never set (setters true, getters 0), store nothing, and draw nothing wrong.
TEST(ControlOpsById, OperationsOfOneKindOnAnotherKindAnswerAsForAControlNeverSet) {
    ParentWindow parent;
    const int32_t list =
        AddControl(parent, kControlListBox, L"ce_MirListBox", WS_BORDER, {10, 10, 110, 80}, L"");
    const int32_t slider = AddControl(parent, kControlSlider, L"ce_MirTrackbar", 0, {10, 100, 210, 135}, L"");
    const int32_t button =
        AddControl(parent, kControlButton, L"ce_MirButton", BS_OWNERDRAW, {10, 140, 90, 170}, L"Go");
    HFONT font = CreateFontW(-15, 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, 0, L"Arial");
    CEngineControls& c = Engine()->Controls();
    for (int32_t other : {list, slider}) {
        const RecordId id = IdOf(other);
        SCOPED_TRACE(other);
        EXPECT_FALSE(Record(other)->button);
        EXPECT_FALSE(Record(other)->edit);
        EXPECT_TRUE(c.EditBoxSetMin(id, 10));
        EXPECT_TRUE(c.EditBoxSetMaxf(id, 2.5));
        EXPECT_TRUE(c.EditBoxSetMouseWheel(id, 1, -1, 0, 9));
        EXPECT_TRUE(c.EditBoxSetAutoUpdate(id, false, true));
        EXPECT_TRUE(c.EditBoxSetNumbersOnly(id, true));
        EXPECT_EQ(c.EditBoxGetWheelValue(id), 0);
        EXPECT_FALSE(c.EditBoxWheelMoved(id, false));
        EXPECT_FALSE(c.EditBoxReturnPressed(id, false));
        EXPECT_TRUE(c.ButtonSetFont(id, font));
        EXPECT_TRUE(c.SetButtonTextColor(other, RGB(200, 0, 0)));
        // The text colour lies in the shared part of the record, not in the button's block, so it
        // is stored for a control of another kind too.
        EXPECT_EQ(Record(other)->ctl.textColor, RGB(200, 0, 0));
        EXPECT_TRUE(c.ButtonRebuild(id));
        EXPECT_FALSE(c.ButtonPressed(id, false));
        EXPECT_FALSE(RenderButtonStyle(*Record(other), parent.window));
        EXPECT_TRUE(SetButtonCaption(*Record(other), "caption", nullptr));
    }
    // Checked for the list alone, since the slider in the loop rightly has this block.
    EXPECT_FALSE(Record(list)->slider);
    EXPECT_TRUE(SetSliderValueText(*Record(button), "<", ">", 0.0, 1.0, false));
    EXPECT_FALSE(Record(button)->slider);
    // Unlike the setters, fitting the height answers false for a control that is not a slider.
    EXPECT_FALSE(c.FitSliderHeight(Record(list).get(), false));
    // The controls of the kinds the blocks belong to still take them.
    EXPECT_TRUE(SetSliderValueText(*Record(slider), "<", ">", 0.0, 1.0, false));
    EXPECT_STREQ(Record(slider)->slider->prefix, "<");
    EXPECT_TRUE(c.ButtonSetFont(IdOf(button), font));
    EXPECT_TRUE(Record(button)->button->fontGiven);
    // The button has been given this font and may still have drawing pending, so that work runs
    // out before the font is deleted.
    CTestDriver::WaitIdle();
    DeleteObject(font);
}

TEST(ControlOpsById, AStyledButtonIsRenderedAgainWhenMovedAndKeepsItsLookWhenARenderFails) {
    ParentWindow parent;
    const int32_t id =
        ControlCreation::CreateButton(*parent.window, 0, 10, 10, 0, 0, L"Styled", "Style=Medium");
    ASSERT_NE(id, 0);
    CRecordPin record = Record(id);
    ASSERT_TRUE(record->button->bitmapStyled);
    // Kept only to compare addresses and never read through, as the move below may replace the
    // bitmap.
    CBitmap* first = record->button->stateBitmaps;
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(Engine()->Controls().ButtonSetLocation(IdOf(id), 60, 40));
    CTestDriver::WaitIdle();
    EXPECT_NE(record->button->stateBitmaps, first);  // rendered again at its new place
    EXPECT_EQ(record->x, 60);
    CBitmap* second = record->button->stateBitmaps;
    // Puts a style name that is not registered into the record, so that the next render fails.
    std::strcpy(record->button->styleName, "NoLongerRegistered");
    // The result is true even though the render fails, so a caller cannot tell from it whether the
    // look was renewed.
    EXPECT_TRUE(RebuildButtonBitmaps(*record));
    EXPECT_EQ(record->button->stateBitmaps, second);  // a failed render keeps the old look
    EXPECT_TRUE(record->button->bitmapStyled);
}

}  // namespace
