/*
 * Makes device contexts, puts them in the GDI handle table and changes the state they draw with.
 * The exported calls look the DC up by handle and read or change that state through
 * CDcObject::Update, under the DC's lock. Objects selected into a DC carry a selection count that
 * is added before the object goes in and released after it comes out, or when the DC is destroyed.
 * Drawing code opens a CCanvas on the DC, either for one fill or across AcquireDcTarget and
 * ReleaseDcTarget, which must be paired because the canvas stays open in between.
 */
#include "platform/gdi/Dc.h"

#include <cairo.h>

#include <utility>
#include <vector>

#include "platform/base/FailureHook.h"
#include "platform/base/LastError.h"
#include "platform/display/WindowSurface.h"
#include "platform/gdi/BitmapObject.h"
#include "platform/gdi/Canvas.h"
#include "platform/gdi/DcObject.h"
#include "platform/gdi/DcTarget.h"
#include "platform/gdi/GdiHandles.h"
#include "platform/gdi/GdiObject.h"
#include "platform/gdi/GdiObjects.h"
#include "platform/gdi/Region.h"

namespace Corv::Platform {

namespace {

// Accepts null because the bitmap slot of window and screen DCs stays empty.
void Select(const std::shared_ptr<CGdiObject>& object) {
    if (object) object->AddSelection();
}
void Deselect(const std::shared_ptr<CGdiObject>& object) {
    if (object) object->ReleaseSelection();
}

// Passes the DC's ownership to the handle table. A zero value means the insertion failed, which is
// reported as lack of memory.
HDC Register(std::shared_ptr<CDcObject> dc) {
    uintptr_t value = InsertGdiHandle(std::move(dc));
    if (!value) SetLastErrorCode(ERROR_NOT_ENOUGH_MEMORY);
    return CHandleTable::ToHandle<HDC>(value);
}

HDC MakeWindowDc(HWND hwnd, const RECT* paintClip) {
    auto surface = GetWindowSurface(hwnd);
    if (!surface) {
        SetLastErrorCode(ERROR_INVALID_WINDOW_HANDLE);
        return nullptr;
    }
    auto dc = std::make_shared<CDcObject>(DcType::Window, hwnd, std::move(surface));
    // Set before the DC has a handle, so no other thread can find it without its clip.
    if (paintClip) dc->SetPaintClip(*paintClip);
    return Register(std::move(dc));
}

// Holds a DC's target for AcquireDcTarget .. ReleaseDcTarget.
struct CTargetHold {
    CCanvas canvas;
    cairo_region_t* clip = nullptr;
    ~CTargetHold() {
        if (clip) cairo_region_destroy(clip);
    }
};

}  // namespace

CDcObject::CDcObject(DcType type, HWND hwnd, std::shared_ptr<CWindowSurface> surface)
    : CHandleObject(HandleKind::DC), m_type(type), m_hwnd(hwnd), m_surface(std::move(surface)) {
    m_state.pen = std::static_pointer_cast<CPenObject>(StockObject(BLACK_PEN));
    m_state.brush = std::static_pointer_cast<CBrushObject>(StockObject(WHITE_BRUSH));
    m_state.font = StockFont(SYSTEM_FONT);
    if (type == DcType::Memory) m_state.bitmap = StockBitmap();
    Select(m_state.pen);
    Select(m_state.brush);
    Select(m_state.font);
    Select(m_state.bitmap);
}

// Runs when the last reference goes, which can be after DeleteDC: a CDcPixels still holding the DC
// keeps its selections counted until then.
CDcObject::~CDcObject() {
    Deselect(m_state.pen);
    Deselect(m_state.brush);
    Deselect(m_state.font);
    if (m_state.bitmap) {
        m_state.bitmap->UnclaimForDc();
        Deselect(m_state.bitmap);
    }
}

// The returned reference keeps the DC alive for the caller even if another thread deletes the
// handle meanwhile.
std::shared_ptr<CDcObject> CDcObject::Find(HDC dc) {
    return CHandleTable::FindAs<CDcObject>(dc, HandleKind::DC);
}

// Does not advance TargetChanges, so a CDcPixels that has already looked at the DC would keep its
// old clip. Call it before the DC is drawn on.
void CDcObject::SetPaintClip(const RECT& rect) {
    std::lock_guard guard(m_lock);
    m_hasPaintClip = true;
    m_paintClip = rect;
}

// Leaves `rect` untouched when it returns false.
bool CDcObject::PaintClip(RECT* rect) const {
    std::lock_guard guard(m_lock);
    if (m_hasPaintClip) *rect = m_paintClip;
    return m_hasPaintClip;
}

// The copy shares ownership of the selected objects, so they outlive a later SelectObject while
// the caller draws with them.
CDcState CDcObject::Snapshot() const {
    std::lock_guard guard(m_lock);
    return m_state;
}

CDcTextState CDcObject::TextSnapshot() const {
    std::lock_guard guard(m_lock);
    return CDcTextState{m_state.font, m_state.textColor, m_state.bkColor, m_state.bkMode};
}

bool FillDcRect(HDC dc, const RECT& rect, COLORREF color) {
    CCanvas canvas;
    if (!canvas.Open(dc)) return false;
    canvas.FillRect(rect, PixelFromColor(color));
    return true;
}

bool AcquireDcTarget(HDC dc, CDcTarget* target) {
    // On failure `target` is left unchanged, and the hold closes its canvas as it goes out of
    // scope.
    if (!target) return false;
    auto hold = std::make_shared<CTargetHold>();
    if (!hold->canvas.Open(dc) || !hold->canvas.Surface()) return false;
    const auto& clip = hold->canvas.Clip();
    // A single rectangle covering the whole canvas needs no region, so `clip` stays null. An empty
    // clip list does not count as whole: it becomes an empty region that lets nothing through.
    bool whole = clip.size() == 1 && clip[0].left == 0 && clip[0].top == 0 &&
                 clip[0].right == hold->canvas.Width() && clip[0].bottom == hold->canvas.Height();
    if (!whole) {
        std::vector<cairo_rectangle_int_t> rects;
        // Surface coordinates: a bottom-up bitmap's rows are reversed in memory.
        int height = hold->canvas.Height();
        bool flip = hold->canvas.FlipY();
        // With height 100 and a flipped bitmap, a rectangle from top 10 to bottom 30 starts at
        // surface row 100 - 30 = 70 and keeps its height of 20.
        for (const RECT& r : clip)
            rects.push_back({r.left, flip ? height - r.bottom : r.top, r.right - r.left, r.bottom - r.top});
        hold->clip = cairo_region_create_rectangles(rects.data(), static_cast<int>(rects.size()));
    }
    target->surface = hold->canvas.Surface();
    target->originX = 0;
    target->originY = 0;
    target->flipY = hold->canvas.FlipY();
    target->clip = hold->clip;
    // Taken before the move below empties `hold`. The region and the canvas belong to the hold, so
    // the target's pointers are valid only while `pin` is set.
    target->lockToken = hold.get();
    target->pin = std::move(hold);
    return true;
}

void ReleaseDcTarget(HDC, CDcTarget* target, const RECT*) {
    // Release clears `pin`, so releasing the same target twice does nothing the second time.
    if (!target || !target->pin) return;
    auto* hold = static_cast<CTargetHold*>(target->lockToken);
    // Finishes pending Cairo drawing while the pin still keeps the surface and its lock.
    cairo_surface_flush(target->surface);
    hold->canvas.MarkDrawn();
    *target = CDcTarget{};  // closes the canvas: marks the drawing and unlocks
}

HDC CreateWindowPaintDC(HWND hwnd, const RECT* clip) {
    if (clip) return MakeWindowDc(hwnd, clip);
    return MakeWindowDc(hwnd, nullptr);
}

void DeleteWindowPaintDC(HDC dc) {
    DeleteDC(dc);
}

}  // namespace Corv::Platform

using namespace Corv::Platform;

namespace {

// Runs `change` on the state of a live DC; `fallback` for a bad handle.
template <class R, class F>
R WithState(HDC dc, R fallback, F&& change) {
    auto object = CDcObject::Find(dc);
    if (!object) {
        SetLastErrorCode(ERROR_INVALID_HANDLE);
        return fallback;
    }
    // `change` runs with the DC's lock held, and that mutex is not recursive, so it must not call
    // back into the same DC.
    return object->Update(change);
}

// Puts `object` in the slot and returns the handle of the one it displaced. Slots used here are
// never null, so `previous` needs no test.
template <class T>
HGDIOBJ Swap(CDcObject& dc, std::shared_ptr<T> CDcState::*slot, std::shared_ptr<T> object) {
    // Counted before it becomes visible in the slot; otherwise another thread could swap it out
    // and release a count not yet added.
    object->AddSelection();
    auto previous = dc.Update([&](CDcState& s) { return std::exchange(s.*slot, object); });
    HGDIOBJ result = reinterpret_cast<HGDIOBJ>(previous->HandleValue());
    previous->ReleaseSelection();
    return result;
}

}  // namespace

HDC CreateCompatibleDC(HDC reference) {
    if (reference && !CDcObject::Find(reference)) {
        SetLastErrorCode(ERROR_INVALID_HANDLE);
        return nullptr;
    }
    if (FailureInjected(FailurePoint::CreateCompatibleDC)) {
        SetLastErrorCode(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }
    return Register(std::make_shared<CDcObject>(DcType::Memory, nullptr, nullptr));
}

BOOL DeleteDC(HDC dc) {
    // The lookup checks the kind first, so a pen's or a bitmap's handle is not removed here.
    if (!CDcObject::Find(dc) || !RemoveGdiHandle(reinterpret_cast<uintptr_t>(dc))) {
        SetLastErrorCode(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    return TRUE;
}

HDC GetDC(HWND hwnd) {
    if (!hwnd) return Register(std::make_shared<CDcObject>(DcType::Screen, nullptr, nullptr));
    return MakeWindowDc(hwnd, nullptr);
}

int ReleaseDC(HWND, HDC dc) {
    auto object = CDcObject::Find(dc);
    // Memory DCs are refused and stay registered; DeleteDC ends those.
    if (!object || object->Type() == DcType::Memory) return 0;
    return RemoveGdiHandle(reinterpret_cast<uintptr_t>(dc)) ? 1 : 0;
}

HGDIOBJ SelectObject(HDC dc, HGDIOBJ handle) {
    auto target = CDcObject::Find(dc);
    auto object = FindGdiObject(handle);
    if (!target || !object) {
        SetLastErrorCode(ERROR_INVALID_HANDLE);
        // Region selection reports failure as HGDI_ERROR, the other kinds as null.
        return object && object->Kind() == HandleKind::Region ? HGDI_ERROR : nullptr;
    }
    switch (object->Kind()) {
        case HandleKind::Pen:
            return Swap(*target, &CDcState::pen, std::static_pointer_cast<CPenObject>(object));
        case HandleKind::Brush:
            return Swap(*target, &CDcState::brush, std::static_pointer_cast<CBrushObject>(object));
        case HandleKind::Font:
            return Swap(*target, &CDcState::font, std::static_pointer_cast<CLogicalFont>(object));
        case HandleKind::Region: {
            // A region replaces the clip and has no previous object to hand back, so the region
            // type itself is returned as the handle: SIMPLEREGION, 2, comes back as the pointer
            // value 2.
            int type = SelectClipRgn(dc, static_cast<HRGN>(handle));
            return type == ERROR ? HGDI_ERROR : reinterpret_cast<HGDIOBJ>(static_cast<intptr_t>(type));
        }
        case HandleKind::Bitmap: {
            auto bitmap = std::static_pointer_cast<CBitmapObject>(object);
            if (target->Type() != DcType::Memory) return nullptr;
            // Reselecting the current bitmap returns its own handle without trying to claim it a
            // second time.
            if (target->Snapshot().bitmap == bitmap) return handle;
            // Claimed before anything changes, so a refusal leaves the DC with its old bitmap and
            // nothing to undo.
            if (!bitmap->TryClaimForDc()) {
                SetLastErrorCode(ERROR_INVALID_PARAMETER);
                return nullptr;
            }
            bitmap->AddSelection();
            // Update notices the different bitmap pointer and advances TargetChanges, which makes
            // a CDcPixels on this DC look it up again.
            auto previous = target->Update([&](CDcState& s) { return std::exchange(s.bitmap, bitmap); });
            HGDIOBJ result = reinterpret_cast<HGDIOBJ>(previous->HandleValue());
            // Given up only after the swap, so this DC's state no longer names the bitmap when
            // another DC can claim it.
            previous->UnclaimForDc();
            previous->ReleaseSelection();
            return result;
        }
        default:
            return nullptr;
    }
}

// Returns the previous colour. The mask keeps the low 24 bits, so 0x01FF0000 is stored as 0xFF0000
// and no stored colour can equal CLR_INVALID.
COLORREF SetTextColor(HDC dc, COLORREF color) {
    return WithState(dc, CLR_INVALID,
                     [&](CDcState& s) { return std::exchange(s.textColor, color & 0xFFFFFF); });
}
COLORREF GetTextColor(HDC dc) {
    return WithState(dc, CLR_INVALID, [](CDcState& s) { return s.textColor; });
}
COLORREF SetBkColor(HDC dc, COLORREF color) {
    return WithState(dc, CLR_INVALID,
                     [&](CDcState& s) { return std::exchange(s.bkColor, color & 0xFFFFFF); });
}
COLORREF GetBkColor(HDC dc) {
    return WithState(dc, CLR_INVALID, [](CDcState& s) { return s.bkColor; });
}

int SetBkMode(HDC dc, int mode) {
    // Both valid modes are nonzero, so a return of 0 always means failure and not a previous mode.
    if (mode != TRANSPARENT && mode != OPAQUE) {
        SetLastErrorCode(ERROR_INVALID_PARAMETER);
        return 0;
    }
    return WithState(dc, 0, [&](CDcState& s) { return std::exchange(s.bkMode, mode); });
}
int GetBkMode(HDC dc) {
    return WithState(dc, 0, [](CDcState& s) { return s.bkMode; });
}

int SetStretchBltMode(HDC dc, int mode) {
    if (mode < BLACKONWHITE || mode > HALFTONE) {
        SetLastErrorCode(ERROR_INVALID_PARAMETER);
        return 0;
    }
    return WithState(dc, 0, [&](CDcState& s) { return std::exchange(s.stretchMode, mode); });
}
int GetStretchBltMode(HDC dc) {
    return WithState(dc, 0, [](CDcState& s) { return s.stretchMode; });
}

// Reads the old position and stores the new one under one lock. `previous` may be null, and is not
// written for a bad handle.
BOOL MoveToEx(HDC dc, int x, int y, LPPOINT previous) {
    return WithState(dc, FALSE, [&](CDcState& s) {
        if (previous) *previous = s.position;
        s.position = POINT{x, y};
        return TRUE;
    });
}

BOOL GetCurrentPositionEx(HDC dc, LPPOINT position) {
    // Unlike in MoveToEx, the pointer is required; null fails before the DC is looked up.
    if (!position) return FALSE;
    return WithState(dc, FALSE, [&](CDcState& s) {
        *position = s.position;
        return TRUE;
    });
}
