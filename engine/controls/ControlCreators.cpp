// The creators of list boxes, edit boxes and sliders. They run on the thread that creates the
// control (the GUI thread, through message 1046 sub-code 0 and CreateStagedControl), make the window
// from the creation template, add the control's record and hand back the window. The template's id
// receives the new record's id, so the caller finds the record.
#include <algorithm>
#include <climits>
#include <cmath>

#include "engine/base/WindowDc.h"
#include "engine/controls/EngineControls.h"
#include "engine/records/ControlStyleFlags.h"
#include "engine/windows/EngineWindow.h"
#include "platform/win32.h"

namespace Corv {

namespace {

// Size in pixels across the slider's direction: it replaces the requested width of a vertical
// slider and the requested height of a horizontal one.
constexpr int kSliderThickness = 25;
constexpr int kEditGroupKind = 2;
constexpr int kSliderGroupKind = 3;

// The owning engine window wins over a parent handle given in the request.
HWND ParentOf(const ControlRecord& request) {
    return request.window != nullptr ? request.window->Handle() : request.parentHandle;
}

// Makes the control's window at the request's place and size (at least 1 pixel high), fills in the
// request's handles and gives the window the request's font.
HWND CreateRequestWindow(ControlRecord& request, const char* className, DWORD style, DWORD exStyle,
                         HINSTANCE instance) {
    // Only the window gets the minimum height; request.height keeps its value. On failure the
    // request is left untouched.
    HWND hwnd = CreateWindowExA(exStyle, className, "", style, request.x, request.y, request.width,
                                std::max(request.height, 1), ParentOf(request), nullptr, instance, nullptr);
    if (hwnd == nullptr) return nullptr;
    // Filled in before the record is made from the request, so the record starts out with its
    // window.
    request.handle = request.ctl.handle = hwnd;
    request.parentHandle = ParentOf(request);
    if (request.ctl.font != nullptr)
        SendMessageW(hwnd, WM_SETFONT, reinterpret_cast<WPARAM>(request.ctl.font), 0);
    return hwnd;
}

// Needs the record's final address, so it runs after AddControlRecord. Messages sent during window
// creation therefore arrive before this link exists.
void AttachRecord(HWND hwnd, ControlRecord* record) {
    SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(record));
}

// Adds the record to the window's named group of the kind; with a group value, sets its member value.
void JoinGroup(ControlRecord& record, int32_t kind, bool withValue, int32_t valueWithoutId) {
    // Without a window or a group name the control simply stays ungrouped. groupId is set only
    // once the group has accepted the member.
    CEngineWindow* w = record.window;
    const char* name = record.ctl.groupName.GetTextOrNull();
    if (w == nullptr || name == nullptr) return;
    const int32_t group = w->GetGroupID(name, kind, 0);
    if (group == 0 || w->AddToGroup(group, &record, kind) == 0) return;
    record.ctl.groupId = group;
    if (withValue)
        w->SetGroupMemberValue(group, record.id, record.hasUserId ? record.userId : valueWithoutId);
}

// Where flags conflict, the first match decides: left or no-indent, then right, centre and
// numbers. No-border and thick-border both suppress WS_BORDER.
DWORD EditStyle(uint32_t f) {
    DWORD style = WS_CHILD | WS_TABSTOP;
    if (f & kEditMultiline) {
        style |= ES_MULTILINE;
        // A multiline box without a scroll bar scrolls by itself as text is typed; with
        // kEditVScroll it gets WS_VSCROLL instead.
        if (!(f & kEditVScroll)) style |= ES_AUTOVSCROLL;
    }
    if (f & kEditPassword) style |= ES_PASSWORD;
    if (f & kEditAutoHScroll) style |= ES_AUTOHSCROLL;
    if (f & kEditWantReturn) style |= ES_WANTRETURN;
    if (f & kEditHScroll) style |= WS_HSCROLL;
    if (f & kEditVScroll) style |= WS_VSCROLL;
    if (f & (kEditStartGroup | kEditEndGroup)) style |= WS_GROUP | WS_TABSTOP;
    if (f & (kEditTextLeft | kEditNoIndent)) {
        style |= ES_LEFT;
    } else if (f & kEditTextRight) {
        style |= ES_RIGHT;
    } else if (f & kEditTextCenter) {
        style |= ES_CENTER;
    } else if (f & kEditNumbers) {
        style |= ES_RIGHT;
    }
    if (f & (kEditNoBorder | kEditThickBorder)) {
        // no WS_BORDER
    } else if (f & kEditRecessed) {
        style |= WS_DLGFRAME;
    } else {
        style |= WS_BORDER;
    }
    return style;
}

// Follows the same precedence as EditStyle, so the two must change together: no-border beats
// thick, and thick beats recessed.
DWORD EditExStyle(uint32_t f) {
    if ((f & kEditThickBorder) && !(f & kEditNoBorder)) return WS_EX_CLIENTEDGE;
    if (!(f & (kEditNoBorder | kEditThickBorder)) && (f & kEditRecessed)) return WS_EX_STATICEDGE;
    return 0;
}

// Grows an empty rectangle by the frame, so left and top come out negative. With a border 1 pixel
// wide the result is -1, -1, 1, 1, and bottom minus top gives the full frame height of 2.
RECT FrameInsets(DWORD style, DWORD exStyle) {
    RECT r{0, 0, 0, 0};
    AdjustWindowRectEx(&r, style, FALSE, exStyle);
    return r;
}

}  // namespace

// The lambdas capture nothing; each reaches its builder through the engine it is passed.
void CEngineControls::RegisterRecordCreators() {
    SetControlCreator(kControlListBox,
                      [](CEngineCore* e, ControlRecord& r) { return e->Controls().BuildListBox(r); });
    SetControlCreator(kControlEditBox,
                      [](CEngineCore* e, ControlRecord& r) { return e->Controls().BuildEditBox(r); });
    SetControlCreator(kControlSlider,
                      [](CEngineCore* e, ControlRecord& r) { return e->Controls().BuildSlider(r); });
}

HWND CEngineControls::BuildListBox(ControlRecord& request) {
    const uint32_t f = request.ctl.styleFlags;
    DWORD style = WS_CHILD | LBS_NOTIFY;
    if (!(f & kListNoScrollbar)) style |= WS_VSCROLL;
    // A recessed list gets its edge from the extended style, so it must not have WS_BORDER as
    // well.
    if (!(f & (kListRecessed | kListNoBorder))) style |= WS_BORDER;
    const DWORD exStyle = (f & kListRecessed) ? WS_EX_CLIENTEDGE : 0;
    HWND hwnd = CreateRequestWindow(request, "ce_MirListBox", style, exStyle, m_instance);
    if (hwnd == nullptr) return nullptr;

    ControlRecord* record = AddControlRecord(request, request.window);
    // Hands the new id back through the request, which is how the caller finds the record.
    request.id = record->id;
    AttachRecord(hwnd, record);
    record->UpdateRect();
    // Counts as hidden until it has really been shown. ShowWindow sends messages at once and these
    // may delete the record, so IsDeleted is asked again afterwards.
    record->hiddenState = 1;
    if (!record->keepHidden) {
        if (!record->IsDeleted()) ShowWindow(hwnd, SW_SHOW);
        record->hiddenState = record->IsDeleted() ? 1 : 0;
    }
    return hwnd;
}

HWND CEngineControls::BuildEditBox(ControlRecord& request) {
    const uint32_t f = request.ctl.styleFlags;
    const DWORD style = EditStyle(f);
    const DWORD exStyle = EditExStyle(f);
    const int requestedHeight = request.height;
    HWND hwnd = CreateRequestWindow(request, "ce_MirEditBox", style, exStyle, m_instance);
    if (hwnd == nullptr) return nullptr;
    // Both frames are measured whatever border this box has, so the record carries the insets for
    // either.
    request.ctl.borderInsets = FrameInsets(WS_BORDER, 0);
    request.ctl.clientEdgeInsets = FrameInsets(0, WS_EX_CLIENTEDGE);

    const UINT sizeOnly = SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE;
    // A height of 0 or less asks for one line of text. Example: a font height of 16, a frame of 2
    // and no extra height give 16 + 2 + 0 + 2 = 20.
    if (requestedHeight > 0) {
        SetWindowPos(hwnd, nullptr, 0, 0, request.width, requestedHeight, sizeOnly);
    } else {
        TEXTMETRICW metrics{};
        {
            // The braces end the font selection and then the DC, in that order, before the window
            // is resized.
            CWindowDc dc(hwnd);
            CDcSelection font(dc.Get(), request.ctl.font);
            GetTextMetricsW(dc.Get(), &metrics);
        }
        const RECT frame = FrameInsets(style, exStyle);
        const int frameHeight = std::max(0, static_cast<int>(frame.bottom - frame.top));
        // Stored in the request before AddControlRecord, so the record gets the measured height
        // and not 0.
        request.height = metrics.tmHeight + frameHeight + request.ctl.extraHeight + 2;
        SetWindowPos(hwnd, nullptr, 0, 0, request.width, request.height, sizeOnly);
    }

    ControlRecord* record = AddControlRecord(request, request.window);
    request.id = record->id;
    // The member value is the user id, or -1 without one, and is set only when groupValueFlag asks
    // for it.
    JoinGroup(*record, kEditGroupKind, record->ctl.groupValueFlag != 0, -1);
    AttachRecord(hwnd, record);
    // Set after the record is linked, so messages caused by the text can already find it.
    if (const wchar_t* text = record->ctl.text.GetWideTextOrNull()) SetWindowTextW(hwnd, text);
    if (!(f & kEditHidden) && !record->keepHidden) ShowWindow(hwnd, SW_SHOW);
    return hwnd;
}

HWND CEngineControls::BuildSlider(ControlRecord& request) {
    ControlPart& t = request.ctl;
    // Created before AddControlRecord, so the record receives the brush with the rest of the
    // request.
    t.brush = CreateSolidBrush(t.bgColor);
    const uint32_t f = t.styleFlags;
    const bool placedAway = (f & kSliderPlacedBottomRight) != 0;
    DWORD style = WS_CHILD | TBS_FIXEDLENGTH;
    int width = request.width, height = request.height;
    if (t.vertical) {
        // The orientation bit stays with a vertical slider (the trackbar lays itself out by it);
        // created with width 0 it takes its ticks on the left when placed "bottom" or "right".
        style |= TBS_VERT | TBS_AUTOTICKS;
        if (request.width == 0 && placedAway) style |= TBS_LEFT;
        width = kSliderThickness;
    } else {
        if (request.height == 0) style |= placedAway ? TBS_TOP : TBS_VERT;
        height = kSliderThickness;
    }
    if (f & kSliderDisabled) style |= WS_DISABLED;
    if (f & kSliderTooltip) style |= TBS_TOOLTIPS;

    // The record is added first, without a window; the handle is filled in once the window exists.
    ControlRecord* record = AddControlRecord(request, request.window);
    // Already valid if window creation fails below, though the record is then removed again.
    request.id = record->id;
    record->ctl.moved = 0;
    record->ctl.endTracked = 0;
    record->ctl.selectionChanged = 0;
    record->engine = this;

    HWND hwnd = CreateWindowExW(0, L"ce_MirTrackbar", L"hello there", style, request.x, request.y, width,
                                height, ParentOf(request), nullptr, m_instance, nullptr);
    if (hwnd == nullptr) {
        // Takes back the record added above; otherwise it would stay behind without a window.
        DestroyControl(record->id, nullptr);
        return nullptr;
    }
    {
        // The record is already in the engine's list, so handle and geometry change together under
        // the lock.
        std::lock_guard<std::mutex> lock(RecordLock());
        Records().SetHandleLocked(record, hwnd);  // the look-ups by handle find it from now on
        record->ctl.handle = hwnd;
        record->parentHandle = ParentOf(request);
        record->width = width;
        record->height = height;
    }
    request.handle = request.ctl.handle = hwnd;
    AttachRecord(hwnd, record);
    // The value is set only when there is a user id, so the -1 is never used for sliders.
    JoinGroup(*record, kSliderGroupKind, record->hasUserId != 0, -1);

    ControlPart& c = record->ctl;
    int32_t low = c.intMin, high = c.intMax, position = c.intValue;
    // A float slider runs over step indexes. With min 0, max 1, 11 steps and value 0.57 the range
    // is 0 to 10 and 5.7 is cut to position 5. Value 3 gives 30, clamped to 10. Fewer than 1 step
    // counts as 1, and an empty span gives position 0.
    if (c.asFloat) {
        const int32_t steps = std::max(c.steps, 1);
        low = 0;
        high = steps - 1;
        const double span = c.max - c.min;
        const double at = span != 0 ? std::trunc((c.value - c.min) / span * (steps - 1)) : 0;
        position = static_cast<int32_t>(std::clamp(at, 0.0, static_cast<double>(steps - 1)));
        c.intMin = low;
        c.intMax = high;
    }
    // The range goes first because the trackbar limits the position to it. Only the last message
    // asks for a redraw.
    SendMessageW(hwnd, TBM_SETRANGEMIN, FALSE, low);
    SendMessageW(hwnd, TBM_SETRANGEMAX, FALSE, high);
    SendMessageW(hwnd, TBM_SETPOS, TRUE, position);
    // Read back to pick up that limit: intValue 15 with a maximum of 10 becomes 10. A float slider
    // keeps its value as given.
    c.position = static_cast<int32_t>(SendMessageW(hwnd, TBM_GETPOS, 0, 0));
    if (!c.asFloat) c.intValue = c.position;

    // The final size must be settled before the background is captured, and the capture comes
    // while the slider is still hidden.
    FitSliderHeight(record, false);
    record->UpdateRect();
    CaptureControlBackground(*record);
    if (!record->keepHidden) {
        ShowWindow(hwnd, SW_SHOW);
        record->UpdateRect();
        InvalidateRect(hwnd, nullptr, TRUE);
    }
    return hwnd;
}

}  // namespace Corv
