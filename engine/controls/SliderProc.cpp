/*
 * Runs the engine's step for trackbar messages: custom drawing, wheel steps, double clicks, hover
 * tracking and the release of the record. TrackbarSubclassProc brings messages to SliderProc
 * through RunControlStep, while SliderForwardNotify takes a WM_NOTIFY forwarded by the owning
 * window straight to SliderCustomDraw. Drawing spans several notifications, and the answers left
 * in context.result ask for the later ones: backgrounds go down before an item is painted, the
 * label and value after it. The record's sliderHandler can skip the engine's drawing or replace
 * the value's text.
 */
#include "engine/controls/SliderProc.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <cwchar>
#include <mutex>
#include <string>

#include "core/Bitmap.h"
#include "engine/controls/ControlEventPaths.h"
#include "engine/controls/EngineControls.h"
#include "engine/host/HandlerCall.h"
#include "engine/records/ControlKind.h"
#include "platform/win32.h"

namespace Corv {

namespace {

constexpr LRESULT kNotifyItemAndPostPaint = CDRF_NOTIFYITEMDRAW | CDRF_NOTIFYPOSTPAINT;  // 48

CSliderHandler* HandlerOf(ControlRecord& record) {
    return record.type == kControlSlider ? record.sliderHandler : nullptr;
}

bool HasHoverText(const ControlRecord& r) {
    const char* text = r.hover.text.GetText();
    return text != nullptr && *text != '\0';
}

// Gives the handler its second call for a request when it asked for one. The answer to that call
// is dropped, so it cannot ask for a third.
void Repeat(ControlRecord& record, int answer, void* request) {
    if (answer != kHandlerCallAgain) return;
    SetControlSecondCall(record);
    record.DispatchSliderEvent(8, request);
}

// A step of the wheel: one position per notch (a notch toward the user adds one), wrapped round
// the range when the slider wraps (the span includes both ends), then clamped.
int WheelPosition(ControlRecord& record, HWND hwnd, int delta) {
    const int min = static_cast<int>(SendMessageW(hwnd, TBM_GETRANGEMIN, 0, 0));
    const int max = static_cast<int>(SendMessageW(hwnd, TBM_GETRANGEMAX, 0, 0));
    // The division truncates and flips the sign: a delta of 120 gives -1, -240 gives +2 and 60
    // gives 0.
    int position = static_cast<int>(SendMessageW(hwnd, TBM_GETPOS, 0, 0)) + delta / -120;
    const int span = max - min + 1;
    // The doubled remainder keeps the offset non-negative, because % follows the sign of its left
    // side. In a range of 0 to 10 the span is 11: position 11 wraps to 0, and -1 becomes (-1 + 11)
    // % 11 = 10.
    if (record.slider->wrap && span > 0) position = min + (((position - min) % span) + span) % span;
    return std::clamp(position, min, max);
}

// Paints an area of the slider from the background captured behind it, or with its brush.
void PaintArea(const ControlRecord& record, HDC dc, const RECT& area) {
    const CBitmap* background = record.ctl.background;
    if (background != nullptr && background->pixels != nullptr && background->width > 0 &&
        background->height > 0) {
        BITMAPINFO info{};
        MakeDibHeader(info.bmiHeader, background->width, background->height);  // bottom-up
        int top = std::clamp<int>(area.top, 0, background->height),
            bottom = std::clamp<int>(area.bottom, 0, background->height);
        int width = std::min<int>(area.right - area.left, background->width);
        // Source rows count from the bottom in a bottom-up bitmap: for 40 rows and an area from 10
        // to 35 the source starts at 40 - 35 = 5. Source and target share the same left edge, so
        // the picture lines up with what lies behind the slider.
        if (bottom > top && width > 0)
            StretchDIBits(dc, area.left, top, width, bottom - top, area.left, background->height - bottom,
                          width, bottom - top, background->pixels, &info, DIB_RGB_COLORS, SRCCOPY);
        return;
    }
    HBRUSH brush = record.ctl.brush;
    // Only a brush made here is deleted; the record's own brush stays usable after this paint.
    HBRUSH made = brush == nullptr ? CreateSolidBrush(record.ctl.bgColor) : nullptr;
    FillRect(dc, &area, brush != nullptr ? brush : made);
    if (made != nullptr) DeleteObject(made);
}

// The text of the value at a track position. A floating-point slider shows the value the program
// reads, which the program may have set between two steps; the paint never writes it.
std::string ValueText(ControlRecord& record, int position) {
    const SliderPart& s = *record.slider;
    char text[128];
    if (s.transform) {
        // With scale 0.5 and offset 10, position 50 shows 35. Without transformFloat the fraction
        // is cut towards zero, so 2.9 shows as 2. This branch returns before the handler is asked,
        // so a transformed value cannot be replaced.
        double shown = position * s.scale + s.offset;
        if (s.transformFloat)
            std::snprintf(text, sizeof text, "%s%.4g%s", s.prefix, shown, s.suffix);
        else
            std::snprintf(text, sizeof text, "%s%d%s", s.prefix, static_cast<int>(shown), s.suffix);
        return text;
    }
    if (record.ctl.asFloat) {
        std::snprintf(text, sizeof text, "%.4g", record.SliderValue());
    } else if (s.hasSpecial && position == s.specialPosition) {
        std::snprintf(text, sizeof text, "%.4g", s.specialValue);
    } else {
        std::snprintf(text, sizeof text, "%d", position);
    }
    // The handler may show a text of its own in place of the value.
    const std::string shown = text;
    return CallRecordHandler<CSliderHandler>(
        record, shown, [](ControlRecord& r) { return r.sliderHandler; },
        [&](CSliderHandler& h) {
            const char* replaced = h.GetValueText(record.ctl.position);
            // The handler's text is copied into a string and cut to 99 bytes; null or an empty
            // text keeps the value.
            return replaced != nullptr && *replaced != '\0' ? std::string(replaced).substr(0, 99) : shown;
        });
}

// A horizontal slider's label and value on one line under its thumb: the label at the channel's
// left, the value right-aligned at its right.
void DrawTextsUnderThumb(ControlRecord& record, HWND hwnd, HDC dc, const RECT& client) {
    SliderPart& s = *record.slider;
    RECT thumb{}, channel{};
    SendMessageW(hwnd, TBM_GETTHUMBRECT, 0, reinterpret_cast<LPARAM>(&thumb));
    SendMessageW(hwnd, TBM_GETCHANNELRECT, 0, reinterpret_cast<LPARAM>(&channel));
    s.thumbRect = thumb;
    // With textOffset 3, a thumb ending at 20 and the small style, the line starts at 3 + 20 - 2 =
    // 21.
    int y = s.textOffset + thumb.bottom - (s.smallStyle ? 2 : 0);
    RECT strip{1, y, client.right - 1, client.bottom - 1};
    // The texts are drawn in transparent mode, so the strip has to be repainted first or the old
    // value would show through the new one.
    PaintArea(record, dc, strip);
    if (s.showLabel) TextOutW(dc, channel.left, y, s.label, static_cast<int>(wcsnlen(s.label, 99)));
    if (s.showValue) {
        std::string text = SliderValueText(record);
        SIZE extent{};
        GetTextExtentPoint32A(dc, text.c_str(), static_cast<int>(text.size()), &extent);
        SetTextColor(dc, s.valueColor);
        TextOutA(dc, std::max<int>(channel.right - 1 - extent.cx, 0), y, text.c_str(),
                 static_cast<int>(text.size()));
    }
}

// A vertical slider is as narrow as its thumb: its label and then its value go on lines of their
// own in the band below the channel's end, each cut to the slider's width.
void DrawTextsInBand(ControlRecord& record, HWND hwnd, HDC dc, const RECT& client) {
    SliderPart& s = *record.slider;
    SendMessageW(hwnd, TBM_GETTHUMBRECT, 0, reinterpret_cast<LPARAM>(&s.thumbRect));
    const int band = static_cast<int>(SendMessageW(hwnd, TBM_GETENDMARGIN, 0, 0));
    RECT area{0, client.bottom - band, client.right, client.bottom};
    if (band <= 0) return;
    PaintArea(record, dc, area);
    SIZE line{};
    // Only the height is used, as the step from the label's line to the value's. A hidden or empty
    // label takes no step, so the value moves up to the first line.
    GetTextExtentPoint32A(dc, "ghpAZq", 6, &line);
    int y = area.top + kVerticalSliderBandPad;
    if (s.showLabel && s.label[0] != 0) {
        ExtTextOutW(dc, 1, y, ETO_CLIPPED, &area, s.label, static_cast<UINT>(wcsnlen(s.label, 99)), nullptr);
        y += line.cy;
    }
    if (s.showValue) {
        const std::wstring text = Platform::Utf8ToWide(SliderValueText(record));
        SetTextColor(dc, s.valueColor);
        ExtTextOutW(dc, 1, y, ETO_CLIPPED, &area, text.c_str(), static_cast<UINT>(text.size()), nullptr);
    }
}

void DrawOwnTexts(ControlRecord& record, HWND hwnd, HDC dc) {
    SliderPart& s = *record.slider;
    RECT client{};
    GetClientRect(hwnd, &client);
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, s.labelColor);
    HGDIOBJ oldFont = s.font != nullptr ? SelectObject(dc, s.font) : nullptr;
    if (record.ctl.vertical)
        DrawTextsInBand(record, hwnd, dc, client);
    else
        DrawTextsUnderThumb(record, hwnd, dc, client);
    if (oldFont != nullptr) SelectObject(dc, oldFont);
}

// NM_CUSTOMDRAW of the slider; 0 returns context.result.
int SliderCustomDraw(ControlContext& context, ControlRecord& record, NMHDR* header) {
    auto* draw = reinterpret_cast<NMCUSTOMDRAW*>(header);
    // The handler sees the request before the header is tested, so it can get null or another
    // code. An answer of kHandlerSkip leaves out the engine's own painting.
    int answer = record.DispatchSliderEvent(8, draw);
    if (answer == kHandlerSkip) return 1;
    if (header == nullptr || header->code != NM_CUSTOMDRAW) {
        Repeat(record, answer, draw);
        return 1;
    }
    SliderPart& s = *record.slider;
    switch (draw->dwDrawStage) {
        case CDDS_PREPAINT:
            context.result = kNotifyItemAndPostPaint;
            return 0;
        case CDDS_ITEMPREPAINT: {
            if (draw->dwItemSpec == TBCD_TICS || draw->dwItemSpec == TBCD_CHANNEL) {
                RECT client{};
                GetClientRect(context.hwnd, &client);
                SendMessageW(context.hwnd, TBM_GETTHUMBRECT, 0, reinterpret_cast<LPARAM>(&s.thumbRect));
                // The channel's area runs down to the thumb's lower edge and the ticks' area from
                // there to the bottom. In a horizontal slider 45 high with a thumb ending at 25
                // these are 0 to 25 and 25 to 45.
                RECT area{0, 0, client.right, s.thumbRect.bottom};
                if (draw->dwItemSpec == TBCD_TICS)
                    area = {0, s.thumbRect.bottom, client.right, client.bottom};
                // A vertical slider's thumb runs down its channel: the whole slider is painted
                // once, before the ticks, so the channel's paint does not wipe those above it.
                if (record.ctl.vertical) area = draw->dwItemSpec == TBCD_TICS ? client : RECT{};
                if (area.bottom > area.top) PaintArea(record, draw->hdc, area);
            }
            // DrawOwnTexts runs in the channel's post-paint stage, which the control reports only
            // if it is asked for here.
            context.result = s.ownTexts ? CDRF_NOTIFYPOSTPAINT : CDRF_DODEFAULT;
            return 0;
        }
        case CDDS_ITEMPOSTPAINT:
            if (draw->dwItemSpec == TBCD_CHANNEL && s.ownTexts) DrawOwnTexts(record, context.hwnd, draw->hdc);
            break;
        default:
            break;
    }
    Repeat(record, answer, draw);
    return 1;
}

// WM_MOUSEWHEEL; 0 returns context.result.
int SliderWheel(ControlContext& context, ControlRecord& record) {
    if (HasHoverText(record)) ArmHoverTracking(record, context.lParam);
    const bool control = (context.wParam & MK_CONTROL) != 0;
    // Without Ctrl the control steps by itself; a wrapping slider takes the step over instead, so a
    // notch moves it once.
    if (!control && !record.slider->wrap) return 1;
    // The wheel delta is signed, so the high word goes through int16_t: 0xFF88 is -120, not 65416.
    const int delta = static_cast<int16_t>((context.wParam >> 16) & 0xFFFF);
    int position = WheelPosition(record, context.hwnd, delta);
    // At the end of a range that does not wrap the position stays the same; the message is then
    // answered without an event.
    if (position != record.ctl.position) {
        // The record, its value and the control are all brought to the new position before event
        // 11 goes out, so code that handles it finds them in step.
        record.SetSliderPosition(position);
        SliderValueFromPosition(record, position);  // a float slider takes the value of the step
        record.ctl.moved = 1;
        SendMessageW(context.hwnd, TBM_SETPOS, TRUE, position);
        LRESULT length = SendMessageW(context.hwnd, TBM_GETTHUMBLENGTH, 0, 0);
        SendMessageW(context.hwnd, TBM_SETTHUMBLENGTH, static_cast<WPARAM>(length), 0);
        InvalidateRect(context.hwnd, nullptr, FALSE);
        context.RaiseOnOwner(11);
    }
    context.result = 0;
    return 0;
}

}  // namespace

std::string SliderValueText(ControlRecord& record) {
    // Asks the control for its position rather than using the copy in the record.
    const int position = static_cast<int>(SendMessageW(record.handle, TBM_GETPOS, 0, 0));
    return ValueText(record, position);
}

LRESULT SliderProc(ControlContext& context, ControlRecord& record, HWND hwnd, UINT message, WPARAM wParam,
                   LPARAM lParam) {
    if (context.BeginStep(&ControlRecord::CallEditBoxMessageHook, kStandardTrackbar)) return context.result;
    SliderPart& s = *record.slider;
    switch (message) {
        case WM_SETFOCUS:
            SendMessageW(hwnd, WM_UPDATEUISTATE,
                         MAKEWPARAM(s.showFocusRect ? UIS_CLEAR : UIS_SET, UISF_HIDEFOCUS), 0);
            return 0;
        case WM_PAINT:
            // Widens the update to the whole slider before the standard painting, so the areas and
            // texts drawn in custom draw are renewed together.
            InvalidateRect(hwnd, nullptr, TRUE);
            break;
        case WM_ERASEBKGND:
            // Reports the erase as done; PaintArea fills the background during custom draw
            // instead, which avoids a flash of erased background.
            return 1;
        case WM_NOTIFY:
            if (SliderCustomDraw(context, record, reinterpret_cast<NMHDR*>(lParam)) == 0)
                return context.result;
            break;
        case WM_MOUSEMOVE:
            if (HasHoverText(record)) ArmHoverTracking(record, lParam);
            break;
        case WM_LBUTTONDBLCLK: {
            s.doubleClicked = 1;
            SendMessageW(hwnd, TBM_GETTHUMBRECT, 0, reinterpret_cast<LPARAM>(&s.thumbRect));
            POINT point{static_cast<int16_t>(lParam & 0xFFFF), static_cast<int16_t>((lParam >> 16) & 0xFFFF)};
            const RECT& t = s.thumbRect;
            if (point.x >= t.left && point.x < t.right && point.y >= t.top && point.y < t.bottom) {
                s.thumbDoubleClicked = 1;
                context.RaiseOnOwner(22);
            } else {
                // The second press of a quick pair arrives as a double click instead of a
                // button-down, so off the thumb it is sent again as a button-down and handled like
                // any other click.
                SendMessageW(hwnd, WM_LBUTTONDOWN, wParam, lParam);
            }
            return 0;
        }
        case WM_MOUSEWHEEL:
            if (SliderWheel(context, record) == 0) return context.result;
            break;
        case WM_MOUSEHOVER:
            if (HasHoverText(record)) StartHoverCapture(record, lParam);
            break;
        case WM_DESTROY:
            // `s` refers to the record's slider part, so it must not be used after this release;
            // the message goes directly to the standard procedure.
            CEngineWindows::ReleaseRecord(*context.record);
            return context.CallStandard(kStandardTrackbar);
        case WM_NCDESTROY:
            return context.CallStandard(kStandardTrackbar);
        default:
            break;
    }
    return context.EndStep(kStandardTrackbar);
}

// The hook is not asked: the message is the engine's own forward of the owning window's WM_NOTIFY.
LRESULT SliderForwardNotify(ControlRecord& slider, WPARAM wParam, LPARAM lParam) {
    // BeginStep is not used here, so the context is filled by hand and the handler is prepared
    // before SliderCustomDraw dispatches to it.
    ControlContext context;
    context.Init(&slider, slider.handle, WM_NOTIFY, wParam, lParam);
    slider.PrepareControlHandler();
    if (SliderCustomDraw(context, slider, reinterpret_cast<NMHDR*>(lParam)) == 0) return context.result;
    return context.CallStandard(kStandardTrackbar);
}

// ---- The handler and the kind ------------------------------------------------------------------

CSliderHandler::CSliderHandler() {
    CHandlerRegistry::Add(info);
}

CSliderHandler::~CSliderHandler() {
    RetireHandler<CSliderHandler>(this, info, [](CEngineCore& engine, const CSliderHandler* handler) {
        engine.Windows().DetachSliderHandler(handler);
    });
}

bool CEngineControls::SliderAttachHandler(int32_t id, CSliderHandler* handler, void* userData) {
    return AttachRecordHandler(*this, id, kControlSlider, &ControlRecord::sliderHandler, handler, userData);
}

int ControlRecord::DispatchSliderEvent(int code, void* request) {
    // Only code 8, custom draw, reaches a handler method here; movement goes through
    // DispatchSliderTrack.
    if (code != 8) return kHandlerNormal;
    return CallRecordHandler<CSliderHandler>(
        *this, static_cast<int>(kHandlerNormal), HandlerOf,
        [request](CSliderHandler& h) { return h.OnCustomDraw(request); });
}

int ControlRecord::DispatchSliderTrack(bool endTrack, int position, int previous) {
    return CallRecordHandler<CSliderHandler>(
        *this, static_cast<int>(kHandlerNormal), HandlerOf, [=](CSliderHandler& h) {
            return endTrack ? h.OnEndTrack(position, previous) : h.OnMoved(position, previous);
        });
}

int ControlRecord::CallSliderMessageHook(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
    return CallMessageSlot<CSliderHandler>(*this, HandlerOf, message, wParam, lParam, result);
}

LRESULT TrackbarSubclassProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    return RunControlStep(kStandardTrackbar, SliderProc, false, hwnd, message, wParam, lParam);
}

const ControlKind& SliderKind() {
    // Built once, on the first call. CS_DBLCLKS is needed for the window to get WM_LBUTTONDBLCLK,
    // which SliderProc relies on for double clicks on the thumb.
    static const ControlKind kind{
        kControlSlider,
        L"msctls_trackbar32",
        L"ce_MirTrackbar",
        TrackbarSubclassProc,
        CS_DBLCLKS,
        0,
        kStandardTrackbar,
        [](ControlRecord& r) -> HandlerInfo* {
            auto* handler = r.sliderHandler;
            return handler != nullptr ? &handler->info : nullptr;
        },
        nullptr,
        nullptr,
        nullptr,
        nullptr,
    };
    return kind;
}

}  // namespace Corv
