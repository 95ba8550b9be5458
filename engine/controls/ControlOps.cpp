// Small operations on control records: geometry, redrawing, moving buttons, sizing to text, fonts,
// brushes and colours by number, and the floating-point slider value.
#include <algorithm>
#include <cstdlib>
#include <optional>
#include <string>

#include "engine/base/WindowDc.h"
#include "engine/controls/ControlRecordOps.h"
#include "engine/controls/EngineControls.h"
#include "engine/windows/EngineWindow.h"
#include "platform/win32.h"

namespace Corv {

namespace {

constexpr int32_t kButtonCheckBox = 2;
constexpr int32_t kButtonRadio = 3;
constexpr int32_t kAlignNone = 3;
constexpr int32_t kTextLeft = 1;
constexpr int32_t kTextRight = 2;

bool IsCheckStyle(const ControlPart& c) {
    return c.style == kButtonCheckBox || c.style == kButtonRadio;
}

// The live button record with the 1-based number.
CRecordPin LiveRecord(CEngineCore& engine, int32_t number) {
    return engine.FindControl(number - 1);
}

}  // namespace

namespace {

struct RectRefresh {
    ControlRecord* record;
    bool copyToOwner;
    ControlBox box;
    bool done;
};

void RefreshRect(void* data) {
    auto& refresh = *static_cast<RectRefresh*>(data);
    refresh.record->RefreshRectHere(refresh.copyToOwner);
    const ControlRecord& r = *refresh.record;
    refresh.box = ControlBox{r.x, r.y, r.width, r.height};
    refresh.done = true;
}

}  // namespace

// The geometry is the window's own: its thread paints from it (and refreshes it while it paints), so
// it is written there, and a caller on another thread gets the refreshed box from that thread.
ControlBox ControlRecord::UpdateRect(bool copyToOwner) {
    if (parentHandle == nullptr || handle == nullptr) return ControlBox{x, y, width, height};
    RectRefresh refresh{this, copyToOwner, ControlBox{}, false};
    RunOnControlThread(*this, RefreshRect, &refresh);
    // The GUI thread runs nothing for others once the engine's first window is gone: the refresh
    // is then made here.
    if (!refresh.done) RefreshRect(&refresh);
    return refresh.box;
}

void ControlRecord::RefreshRectHere(bool copyToOwner) {
    RECT box{};
    GetWindowRect(handle, &box);
    RECT client{};
    GetClientRect(handle, &client);
    // Controls on the root window or on the engine's first window keep screen coordinates.
    HWND first = nullptr;
    if (engine != nullptr)
        if (CRecordPin head = engine->FindRecordInUse(0); head && head->type == kControlWindow)
            first = head->handle;
    const bool map = engine != nullptr && parentHandle != engine->RootWindow() && first != nullptr &&
                     parentHandle != first;
    POINT corner{box.left, box.top};
    if (map) ScreenToClient(parentHandle, &corner);
    x = corner.x;
    y = corner.y;
    width = client.right;
    height = client.bottom;
    if (copyToOwner && window != nullptr) window->SetLastControlBox(x + width, y + height, width, height);
}

POINT ControlRecord::GetPosition() {
    if (!IsLive() || handle == nullptr) return POINT{0, 0};
    const ControlBox box = UpdateRect();
    return POINT{box.x, box.y};
}

SIZE ControlRecord::GetSize(bool windowRect) const {
    RECT r{};
    if (windowRect)
        GetWindowRect(handle, &r);
    else
        GetClientRect(handle, &r);
    return SIZE{r.right - r.left, r.bottom - r.top};
}

POINT ControlRecord::PositionOf(ControlRecord* record) {
    if (record == nullptr) return POINT{0, 0};
    const ControlBox box = record->UpdateRect();
    return POINT{box.x, box.y};
}

POINT ControlRecord::ScreenPositionOf(const ControlRecord* record) {
    if (record == nullptr) return POINT{0, 0};
    RECT r{};
    GetWindowRect(record->handle, &r);
    return POINT{r.left, r.top};
}

void ControlRecord::Redraw() {
    UpdateRect();
    InvalidateRect(handle, nullptr, TRUE);
}

void ControlRecord::RedrawPart() {
    if (!ctl.noRedraw) Redraw();
}

bool ControlRecord::MoveButton(int32_t newX, int32_t newY, bool realign) {
    if (handle == nullptr) return false;
    if (!realign) {
        ctl.alignMode = kAlignNone;
    } else if (ctl.alignMode != kAlignNone) {
        UpdateRect();
        RECT parent{};
        GetClientRect(GetParent(handle), &parent);
        // In 64 bits and clamped: offsets and widths may be anything a program passed.
        const auto clamp32 = [](int64_t v) {
            return static_cast<int32_t>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX));
        };
        switch (ctl.alignMode) {
            case 0:
                newX = clamp32((int64_t{parent.right} - width) / 2);
                break;
            case 1:
                newX = clamp32(int64_t{parent.right} - std::abs(int64_t{ctl.offset}) - width);
                break;
            case 2:
                newX = ctl.offset;
                break;
            default:
                newX = x;
                break;
        }
    }
    SetWindowPos(handle, nullptr, newX, newY, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    x = newX;
    y = newY;
    // A styled look may show the window's pixels behind it: rendered again at the new place.
    RebuildButtonBitmaps(*this);
    if (!ctl.noRedraw) Redraw();
    return true;
}

bool SliderValueFromPosition(ControlRecord& slider, int32_t position) {
    ControlPart& c = slider.ctl;
    if (!c.asFloat) return true;
    const int32_t last = c.steps - 1;
    if (position == c.defaultPosition) {
        slider.SetSliderValue(c.defaultValue);
    } else if (position >= last) {
        slider.SetSliderValue(c.max);
    } else if (position < 1) {
        slider.SetSliderValue(c.min);
    } else {
        slider.SetSliderValue(c.min + (c.max - c.min) * position / last);
    }
    return true;
}

namespace {

struct SizeToTextRequest {
    ControlRecord* record;
    bool redraw;
    HDC dc;
};

void SizeToText(void* data) {
    const auto& request = *static_cast<SizeToTextRequest*>(data);
    ControlRecord* record = request.record;
    HDC dc = request.dc;
    ControlPart& c = record->ctl;
    const UINT flags = SWP_NOACTIVATE | SWP_NOZORDER;
    if (c.fixedSize) {
        SetWindowPos(record->handle, nullptr, record->x, record->y, record->width, record->height, flags);
    } else {
        HWND parent = GetParent(record->handle);
        std::optional<CWindowDc> own;
        if (dc == nullptr) dc = own.emplace(parent).Get();
        CDcSelection font(dc, c.font);
        const wchar_t* text = c.text.GetWideTextOrNull();
        const std::wstring measured = text != nullptr ? text : L"abcef";
        SIZE extent{};
        GetTextExtentPoint32W(dc, measured.c_str(), static_cast<int>(measured.size()), &extent);
        RECT frame{0, 0, 0, 0};
        AdjustWindowRect(&frame, WS_CHILD | WS_VISIBLE | WS_BORDER, FALSE);
        const int frameWidth = frame.right - frame.left, frameHeight = frame.bottom - frame.top;
        TEXTMETRICW metrics{};
        GetTextMetricsW(dc, &metrics);

        const bool check = IsCheckStyle(c);
        const int extra =
            check ? (c.noCheckMark ? 0 : GetSystemMetrics(SM_CXMENUCHECK) + 5) : metrics.tmMaxCharWidth;
        // Summed in 64 bits (the margins are a program's), then held to the window: a button no
        // window could show is made at its window's size.
        int64_t wantedHeight =
            check ? metrics.tmHeight : int64_t{c.marginY} + extra / 2 + extent.cy + frameHeight;
        if (c.fixedHeight > 0) wantedHeight = c.fixedHeight;
        const int64_t wantedWidth = c.fixedWidth > 0
                                        ? c.fixedWidth
                                        : int64_t{c.marginX} + extent.cx + frameWidth + extra + c.extraMargin;
        const SIZE held = record->window != nullptr
                              ? record->window->Size().HeldInside(wantedWidth, wantedHeight)
                              : CWindowSize::AtLimit(wantedWidth, wantedHeight);
        const int width = held.cx, height = held.cy;
        const bool plainEdge = check && c.style == kButtonRadio;
        c.textX = (width - extent.cx) / 2;
        c.textY = (height - extent.cy) / 2;
        if (c.textAlign == kTextLeft) c.textX = plainEdge ? 0 : 2;
        if (c.textAlign == kTextRight) c.textX = plainEdge ? 0 : width - 2 - extent.cx;

        record->width = width;
        record->height = height;
        SetWindowPos(record->handle, nullptr, record->x, record->y, width, height, flags);
        SetWindowTextW(record->handle, text != nullptr ? text : L"");
    }
    c.sizedWidth = record->width;
    c.sizedHeight = record->height;
    if (request.redraw) InvalidateRect(record->handle, nullptr, FALSE);
}

}  // namespace

// The size, the text offsets and the window's text are what the control's painting reads: they are
// changed on the thread that paints it.
bool CEngineControls::SizeControlToText(ControlRecord* record, bool redraw, HDC dc) {
    if (record == nullptr || record->handle == nullptr) return false;
    SizeToTextRequest request{record, redraw, dc};
    RunOnControlThread(*record, SizeToText, &request);
    return true;
}

bool CEngineControls::SetControlFont(ControlRecord* record, const char* fontText) {
    if (record == nullptr || record->window == nullptr) return true;
    HFONT font = record->window->GetFont(fontText, nullptr, 1);
    if (font == nullptr) return true;
    record->ctl.font = font;
    if (record->button) record->button->fontGiven = 1;  // a styled look is rendered again with it
    SendMessageW(record->handle, WM_SETFONT, reinterpret_cast<WPARAM>(font), 0);
    MSG pending{};
    PeekMessageW(&pending, record->handle, 0, 0, PM_NOREMOVE);
    RebuildButtonBitmaps(*record);
    if (!record->ctl.noRedraw) InvalidateRect(record->handle, nullptr, TRUE);
    SizeControlToText(record, true, nullptr);
    return true;
}

HBRUSH CEngineControls::GetControlBrush(ControlRecord* record, HDC dc) {
    if (record == nullptr) return nullptr;
    ControlPart& c = record->ctl;
    if (dc != nullptr && (c.colorChanged || c.brush == nullptr)) {
        HBRUSH brush = CreateSolidBrush(c.bgColor);
        SelectObject(dc, brush);
        if (c.brush != nullptr) DeleteObject(c.brush);
        c.brush = brush;
        c.colorChanged = 0;
    }
    return c.brush;
}

const char* CEngineControls::GetButtonText(int32_t number) {
    CRecordPin record = LiveRecord(*this, number);
    if (!record || record->type != kControlButton) return nullptr;
    const wchar_t* wide = record->ctl.text.GetWideTextOrNull();
    const std::string narrow = Platform::WideToUtf8(wide != nullptr ? wide : L"");
    return record->ctl.narrowText.Assign(narrow.c_str());
}

bool CEngineControls::RedrawButton(int32_t number) {
    CRecordPin record = LiveRecord(*this, number);
    if (!record || record->type != kControlButton) return false;
    InvalidateRect(record->handle, nullptr, TRUE);
    return true;
}

bool CEngineControls::SetButtonBgColor(int32_t number, COLORREF colour) {
    CRecordPin record = LiveRecord(*this, number);
    if (!record) return false;
    record->ctl.bgColor = colour;
    record->ctl.colorChanged = 1;
    InvalidateRect(record->handle, nullptr, TRUE);
    return true;
}

bool CEngineControls::SetButtonTextColor(int32_t number, COLORREF colour) {
    CRecordPin record = LiveRecord(*this, number);
    if (!record) return false;
    // The hover and checked captions follow the text colour unless they were given colours of
    // their own (a control of another kind has none).
    const COLORREF old = record->ctl.textColor;
    if (ButtonDrawPart* b = record->button.get()) {
        if (b->pressedTextColor == old) b->pressedTextColor = colour;
        if (b->checkedTextColor == old) b->checkedTextColor = colour;
    }
    record->ctl.textColor = colour;
    // A styled button carries its caption in its state pictures: they are drawn again.
    RebuildButtonBitmaps(*record);
    InvalidateRect(record->handle, nullptr, TRUE);
    return true;
}

bool CEngineControls::IsButtonChecked(int32_t number) {
    CRecordPin record = LiveRecord(*this, number);
    return record && record->ctl.checked != 0;
}

}  // namespace Corv
