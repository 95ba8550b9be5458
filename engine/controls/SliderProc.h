// The engine's step for slider (trackbar) messages, and the slider handler base.
//
// The step keeps the focus rectangle as the slider asks, turns the wheel into single steps (with
// Ctrl, or wrapping round the range), reports a double click on the thumb (engine event 22) and
// paints the slider's channel area and its own label and value texts through the custom-draw
// notification the owning window forwards. GUI thread only.
#pragma once

#include <cstdint>
#include <string>

#include "engine/records/ControlType.h"
#include "engine/records/HandlerInfo.h"
#include "platform/base/Types.h"

namespace Corv {

struct ControlContext;
struct ControlKind;
struct ControlRecord;

class CSliderHandler {
public:
    CSliderHandler();
    virtual ~CSliderHandler();
    CSliderHandler(const CSliderHandler&) = delete;
    CSliderHandler& operator=(const CSliderHandler&) = delete;

    virtual void ReservedNoOp() {}
    virtual void Init(void* /*userData*/) {}
    // The custom-draw notification (an NMCUSTOMDRAW): 0 leaves the painting to the control.
    virtual int OnCustomDraw(void* /*request*/) { return kHandlerNormal; }
    virtual int OnMoved(int /*position*/, int /*previous*/) { return kHandlerNormal; }
    virtual int OnEndTrack(int /*position*/, int /*previous*/) { return kHandlerNormal; }
    virtual int OnMessage(UINT /*message*/, WPARAM /*wParam*/, LPARAM /*lParam*/, LRESULT* /*result*/) {
        return 0;
    }
    // A text shown in place of the slider's value; null for the value itself.
    virtual const char* GetValueText(int /*position*/) { return nullptr; }

    HandlerInfo info;
};

// A vertical slider's label and value go on lines of their own in a band below its channel's end
// (the trackbar's end margin): the band is the lines and this much more, above the first line.
constexpr int kVerticalSliderBandPad = 3;

// The value text the slider draws when it shows its value, at the thumb's current step: the
// value a floating-point slider holds (as the program reads it), the position of an integer one,
// or what the display transform or the handler make of them. It writes nothing: a paint only shows.
std::string SliderValueText(ControlRecord& record);

// The slider kind ("ce_MirTrackbar", a superclass of "msctls_trackbar32").
const ControlKind& SliderKind();
LRESULT TrackbarSubclassProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

LRESULT SliderProc(ControlContext& context, ControlRecord& record, HWND hwnd, UINT message, WPARAM wParam,
                   LPARAM lParam);
// The owning window's WM_NOTIFY from the slider: the custom drawing of the slider's step, without
// asking the hook; returns what the window procedure answers.
LRESULT SliderForwardNotify(ControlRecord& slider, WPARAM wParam, LPARAM lParam);

}  // namespace Corv
