#include "engine/controls/ControlRecordOps.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <mutex>
#include <utility>

#include "core/Bitmap.h"
#include "engine/base/EngineMessage.h"
#include "engine/controls/ButtonMove.h"
#include "engine/controls/EngineControls.h"
#include "engine/host/EngineServices.h"
#include "engine/windows/EngineWindow.h"
#include "platform/win32.h"

namespace Corv {

namespace {

constexpr COLORREF kStyledDisabledText = 0x808080;

// The slots of the painting states (ButtonDrawPart.h) for the six bitmaps of a look: normal,
// highlighted, pressed or checked, disabled, checked-highlighted, checked-disabled.
//   composite looks paint through the plain path, which reads slots 0..5 in the look's own order;
//   a plain bitmap style paints through the full path, which reads all seven painting states.
constexpr int kFullSlotOfState[kButtonStateCount] = {0, 1, 2, 4, 3, 5, 4};

template <typename Work>
void RunOnControlThread(ControlRecord& record, Work work) {
    const DWORD owner = record.handle != nullptr ? GetWindowThreadProcessId(record.handle, nullptr) : 0;
    if (owner == 0 || owner == GetCurrentThreadId() || record.engine == nullptr) {
        work();
        return;
    }
    record.engine->Windows().RunFunctionOnGuiThread([](void* data) { (*static_cast<Work*>(data))(); }, &work);
}

}  // namespace

void RunOnControlThread(ControlRecord& record, void (*function)(void* data), void* data) {
    RunOnControlThread(record, [&] { function(data); });
}

void RedrawControl(ControlRecord& record) {
    if (record.ctl.noRedraw || record.handle == nullptr) return;
    record.UpdateRect(true);
    InvalidateRect(record.handle, nullptr, TRUE);
}

bool ShowControlRecord(ControlRecord& record, bool show) {
    if (!record.InUse() || record.handle == nullptr) return false;
    if (record.IsDeleted()) show = false;
    ShowWindow(record.handle, show ? SW_SHOW : SW_HIDE);
    record.hiddenState = show ? 0 : 1;
    return true;
}

bool SetControlRecordLocation(ControlRecord& record, int32_t x, int32_t y) {
    if (!record.IsLive() || record.handle == nullptr) return false;
    SetWindowPos(record.handle, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    record.UpdateRect(true);
    InvalidateRect(record.handle, nullptr, TRUE);
    return true;
}

// ---- Styled buttons ----------------------------------------------------------------------------

void TakeButtonLook(ControlRecord& record, StyledButtonLook& look) {
    ButtonDrawPart& b = *record.button;
    auto slots = std::make_unique<CBitmap[]>(kButtonStateCount);
    const bool composite = look.styleKind == 2 || look.styleKind == 3;
    if (look.states != nullptr) {
        if (composite) {
            for (int i = 0; i < 6; ++i) slots[i] = std::move(look.states[i]);
        } else {
            for (int state = 0; state < kButtonStateCount; ++state) {
                const int from = kFullSlotOfState[state];
                if (state == kButtonHotChecked)
                    look.states[from].CopyTo(slots[state]);  // the checked-highlighted picture twice
                else
                    slots[state] = std::move(look.states[from]);
            }
        }
    }
    // The record owns its state pictures (a plain record keeps a raw pointer; ReleaseButtonPart frees
    // them with the record).
    std::unique_ptr<CBitmap[]> previous(std::exchange(b.stateBitmaps, slots.release()));
    b.bitmapStyled = 1;
    // Composite looks carry their caption in the pictures: the plain path paints no text.
    b.styleKind = 1;
    b.styleSubKind = composite ? look.styleKind : 1;
    b.lookKind = look.styleKind;
    b.clipLeft = b.clipTop = 0;
    b.clipWidth = b.clipHeight = -1;
    b.styledNormalText = b.styledDownText = b.styledCheckedText = record.ctl.textColor;
    b.styledDisabledText = kStyledDisabledText;
    b.renderedWidth = look.width;
    b.renderedHeight = look.height;
    record.width = look.width;
    record.height = look.height;
    record.ctl.fixedSize = 1;
    record.ctl.hasStyleBitmaps = 1;
    if (GetEngineServices().freeButtonStyle != nullptr) GetEngineServices().freeButtonStyle(look);
    look = StyledButtonLook{};
}

bool RenderButtonStyle(ControlRecord& record, CEngineWindow* window) {
    EngineServices& services = GetEngineServices();
    if (!record.button) return false;
    ButtonDrawPart& b = *record.button;
    if (window == nullptr || b.styleName[0] == '\0' || services.renderButtonStyle == nullptr) return false;
    StyledButtonRequest request;
    request.window = window;
    request.style = b.styleName;
    request.caption = record.ctl.text.GetWideTextOrNull();
    request.font = record.ctl.font;
    request.useFont = b.fontGiven != 0 && record.ctl.font != nullptr;
    request.background = record.ctl.bgColor;
    request.captionColours[0] = record.ctl.textColor;
    request.captionColours[1] = b.pressedTextColor;
    request.captionColours[2] = b.checkedTextColor;
    request.x = record.x;
    request.y = record.y;
    request.width = record.ctl.fixedWidth;
    request.height = record.ctl.fixedHeight;
    if (b.lookKind == 3 || b.requestedKind == 1 || b.requestedKind == 2) {
        request.padX = b.negativeWidth > 0 ? b.negativeWidth : -1;
        request.padY = b.negativeHeight > 0 ? b.negativeHeight : -1;
    }
    StyledButtonLook look;
    if (!services.renderButtonStyle(request, look)) return false;
    // The pictures change hands on the thread that paints them, never under a paint. A window that
    // closed meanwhile keeps none: the look is rendered again when the window is shown. The window
    // may also have been destroyed meanwhile: its controls then no longer name it.
    RunOnControlThread(record, [&] {
        TakeButtonLook(record, look);
        if (record.window != nullptr && record.window->PixelsReleased()) ReleaseButtonLook(record);
    });
    return true;
}

bool RebuildButtonBitmaps(ControlRecord& record) {
    if (!record.button || !record.button->bitmapStyled || record.button->lookKind == 0) return true;
    CEngineWindow* window = record.window;
    // A closed window's button gets its look when the window is shown again.
    if (window != nullptr && window->PixelsReleased()) return true;
    RenderButtonStyle(record, window);  // a failed render keeps the old bitmaps
    return true;
}

namespace {

bool LookRendersAgain(const ButtonDrawPart& b) {
    return b.bitmapStyled && b.lookKind != 0 && b.styleName[0] != '\0';
}

}  // namespace

void ReleaseButtonLook(ControlRecord& record) {
    ButtonDrawPart& b = *record.button;
    if (!LookRendersAgain(b)) return;
    delete[] std::exchange(b.stateBitmaps, nullptr);
}

void RestoreButtonLook(ControlRecord& record) {
    ButtonDrawPart& b = *record.button;
    if (b.stateBitmaps != nullptr || !LookRendersAgain(b)) return;
    if (RenderButtonStyle(record, record.window) && record.engine != nullptr)
        record.engine->Controls().SizeControlToText(&record, false, nullptr);
}

bool SetButtonCaption(ControlRecord& record, const char* narrow, const wchar_t* wide) {
    ControlPart& c = record.ctl;
    const uint8_t wasSuppressed = c.noRedraw;
    c.noRedraw = 1;
    RunOnControlThread(record, [&] {
        if (narrow != nullptr)
            c.text.AssignW(narrow);
        else
            c.text.AssignWide(wide);
    });
    RebuildButtonBitmaps(record);
    if (record.button && record.button->justified && record.handle != nullptr) {
        ButtonMoveRequest move{0, record.y, 1};
        SendMessageW(record.handle, kEngineMessage, kButtonMoveSubCode, reinterpret_cast<LPARAM>(&move));
    }
    if (record.engine != nullptr) record.engine->Controls().SizeControlToText(&record, false, nullptr);
    c.noRedraw = wasSuppressed;
    if (!wasSuppressed) RedrawControl(record);
    return true;
}

bool ButtonHasBackground(const ControlRecord& record) {
    const CBitmap* background = record.ctl.background;
    return background != nullptr && background->pixels != nullptr && background->width > 0 &&
           background->height > 0;
}

// ---- Hover text --------------------------------------------------------------------------------

bool SetHoverCallback(ControlRecord& record, void* data, void (*callback)(void*, bool, const char*)) {
    RunOnControlThread(record, [&] { record.hover.show = {callback, data}; });
    return true;
}

bool SetHoverText(ControlRecord& record, const char* text) {
    if (!record.hover.show || record.hover.show.data == nullptr) return false;
    RunOnControlThread(record,
                       [&] { record.hover.text.Assign(text != nullptr && *text != 0 ? text : nullptr); });
    return true;
}

// ---- Sliders -----------------------------------------------------------------------------------

namespace {

void CopyBounded(char (&target)[32], const char* text) {
    target[0] = 0;
    if (text == nullptr) return;
    std::strncpy(target, text, sizeof target - 1);
    target[sizeof target - 1] = 0;
}

}  // namespace

bool SetSliderValueText(ControlRecord& record, const char* prefix, const char* suffix, double offset,
                        double scale, bool floatDisplay) {
    SliderPart* part = record.slider.get();
    if (part != nullptr)
        RunOnControlThread(record, [&] {
            SliderPart& s = *part;
            CopyBounded(s.prefix, prefix);
            CopyBounded(s.suffix, suffix);
            s.offset = offset;
            s.scale = scale;
            s.transformFloat = floatDisplay ? 1 : 0;
            s.transform = 1;
        });
    RedrawControl(record);
    return true;
}

bool RefreshSlider(ControlRecord& record, bool recapture) {
    if (record.handle == nullptr) return false;
    // A slider with a background colour of its own paints with it and captures nothing.
    if (recapture && record.ctl.captureBackground) {
        // The slider paints from the captured background on its own thread: replace it there, never
        // under a paint in progress.
        RunOnControlThread(record, [&record] {
            record.UpdateRect();
            CaptureControlBackground(record);
        });
    }
    SendMessageW(record.handle, TBM_CLEARSEL, TRUE, 0);
    return true;
}

bool RedrawSlider(ControlRecord& record) {
    RedrawControl(record);
    return true;
}

}  // namespace Corv
