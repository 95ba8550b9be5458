/*
 * Makes pens and solid brushes, holds the shared stock objects, and answers lookup, describe and
 * delete calls on GDI handles. A handle from outside goes through FindGdiObject, which yields a
 * shared reference, and the call then works on that object through CGdiObject. Creation counts its
 * handles through InsertGdiHandle, while stock objects enter the handle table directly and stay
 * uncounted. Deletion sets a flag on the object, and the handle goes either at once or when
 * ReleaseSelection drops the last selection.
 */
#include "platform/gdi/GdiObjects.h"

#include <algorithm>
#include <cstring>
#include <mutex>

#include "platform/base/LastError.h"
#include "platform/base/Text.h"
#include "platform/gdi/BitmapObject.h"
#include "platform/gdi/DcObject.h"
#include "platform/gdi/GdiHandles.h"
#include "platform/gdi/GdiObject.h"
#include "platform/gdi/Region.h"

namespace Corv::Platform {
namespace {

// Writes `value` into the caller's buffer as GetObject does.
template <class T>
int WriteDescription(const T& value, int size, void* buffer) {
    // A null buffer is a size query, so it is answered before `size` is looked at.
    if (!buffer) return static_cast<int>(sizeof(T));
    // The cast keeps the comparison signed. A larger buffer is accepted, and bytes past sizeof(T)
    // are left untouched.
    if (size < static_cast<int>(sizeof(T))) return 0;
    std::memcpy(buffer, &value, sizeof(T));
    return static_cast<int>(sizeof(T));
}

LOGFONTW MakeLogFont(LONG height, LONG weight, BYTE pitchAndFamily, const wchar_t* face) {
    LOGFONTW lf{};
    lf.lfHeight = height;
    lf.lfWeight = weight;
    lf.lfCharSet = ANSI_CHARSET;
    lf.lfPitchAndFamily = pitchAndFamily;
    // Copies at most LF_FACESIZE - 1 characters into the zeroed array, so the last one stays the
    // terminator.
    std::wcsncpy(lf.lfFaceName, face, LF_FACESIZE - 1);
    return lf;
}

constexpr int kStockCount = 20;

struct StockObjects {
    std::shared_ptr<CGdiObject> objects[kStockCount];
};

// Marks the object before inserting it, so its handle is never live without the stock mark. A
// failed insert gives null, which leaves that stock slot empty.
template <class T>
std::shared_ptr<T> Register(std::shared_ptr<T> object, bool stock) {
    if (stock) object->MarkStock();
    if (!CHandleTable::Insert(object)) return nullptr;
    return object;
}

// Made once, on first use; never removed (DeleteObject ignores stock objects).
const StockObjects& Stock() {
    // The array is allocated and never freed, so stock objects stay usable while other statics are
    // destroyed at exit. Slots that no line below fills remain null, and lookups must allow for
    // that.
    static const StockObjects* stock = [] {
        auto* s = new StockObjects;
        auto brush = [](COLORREF c) { return Register(std::make_shared<CBrushObject>(BS_SOLID, c), true); };
        auto font = [](const LOGFONTW& lf) { return Register(std::make_shared<CLogicalFont>(lf), true); };
        s->objects[WHITE_BRUSH] = brush(RGB(255, 255, 255));
        s->objects[LTGRAY_BRUSH] = brush(RGB(192, 192, 192));
        s->objects[GRAY_BRUSH] = brush(RGB(128, 128, 128));
        s->objects[DKGRAY_BRUSH] = brush(RGB(64, 64, 64));
        s->objects[BLACK_BRUSH] = brush(RGB(0, 0, 0));
        s->objects[NULL_BRUSH] = Register(std::make_shared<CBrushObject>(BS_NULL, 0), true);
        s->objects[WHITE_PEN] = Register(std::make_shared<CPenObject>(PS_SOLID, 0, RGB(255, 255, 255)), true);
        s->objects[BLACK_PEN] = Register(std::make_shared<CPenObject>(PS_SOLID, 0, RGB(0, 0, 0)), true);
        s->objects[NULL_PEN] = Register(std::make_shared<CPenObject>(PS_NULL, 0, 0), true);
        s->objects[OEM_FIXED_FONT] = font(MakeLogFont(12, FW_NORMAL, FIXED_PITCH | FF_MODERN, L"Terminal"));
        s->objects[ANSI_FIXED_FONT] = font(MakeLogFont(12, FW_NORMAL, FIXED_PITCH | FF_MODERN, L"Courier"));
        s->objects[ANSI_VAR_FONT] =
            font(MakeLogFont(12, FW_NORMAL, VARIABLE_PITCH | FF_SWISS, L"MS Sans Serif"));
        s->objects[SYSTEM_FONT] = font(MakeLogFont(16, FW_BOLD, VARIABLE_PITCH | FF_SWISS, L"System"));
        // Shares the object, and so the handle, of SYSTEM_FONT; that slot has to be filled first.
        s->objects[DEVICE_DEFAULT_FONT] = s->objects[SYSTEM_FONT];
        s->objects[SYSTEM_FIXED_FONT] =
            font(MakeLogFont(16, FW_NORMAL, FIXED_PITCH | FF_MODERN, L"Fixedsys"));
        // A negative height asks for the character height, the positive ones above for the cell
        // height.
        s->objects[DEFAULT_GUI_FONT] =
            font(MakeLogFont(-11, FW_NORMAL, VARIABLE_PITCH | FF_SWISS, L"MS Shell Dlg"));
        return s;
    }();
    return *stock;
}

}  // namespace

int CGdiObject::Describe(int, void*, bool) const {
    return 0;
}

void CGdiObject::ReleaseSelection() {
    // fetch_sub returns the count before the decrement, so 1 means this was the last selection.
    // With two DCs holding the object, the first release sees 2 and leaves the handle alone.
    if (m_selections.fetch_sub(1, std::memory_order_acq_rel) == 1 &&
        m_deletePending.load(std::memory_order_acquire))
        RemoveGdiHandle(HandleValue());
}

void CGdiObject::RequestDelete() {
    m_deletePending.store(true, std::memory_order_release);
    // A selection made or released meanwhile is covered: whoever brings the count to 0 after the
    // flag is set removes the handle; removing twice is harmless.
    if (!IsSelected()) RemoveGdiHandle(HandleValue());
}

bool CPenObject::IsNull() const {
    return (style & PS_STYLE_MASK) == PS_NULL;
}

// Reports the style as given to CreatePen, including bits outside PS_STYLE_MASK, which IsNull
// masks off.
int CPenObject::Describe(int size, void* buffer, bool) const {
    LOGPEN lp{static_cast<UINT>(style), POINT{width, 0}, color};
    return WriteDescription(lp, size, buffer);
}

bool CBrushObject::IsNull() const {
    return style == BS_NULL;
}

int CBrushObject::Describe(int size, void* buffer, bool) const {
    LOGBRUSH lb{static_cast<UINT>(style), color, 0};
    return WriteDescription(lb, size, buffer);
}

int CLogicalFont::Describe(int size, void* buffer, bool wide) const {
    if (wide) return WriteDescription(logFont, size, buffer);
    LOGFONTA lf{};
    // Relies on LOGFONTA and LOGFONTW having the same layout up to the face name.
    std::memcpy(&lf, &logFont, offsetof(LOGFONTA, lfFaceName));
    // The length is bounded because the face name is kept as the caller gave it and may lack a
    // terminator.
    std::string face =
        WideToUtf8(std::wstring_view(logFont.lfFaceName, wcsnlen(logFont.lfFaceName, LF_FACESIZE)));
    // Cuts between whole characters and leaves room for the zero terminator. With a 32-byte field,
    // eleven three-byte characters make 33 bytes, of which 30 are kept.
    size_t cut = Utf8BoundaryAtOrBefore(face.data(), face.size(), LF_FACESIZE - 1);
    std::memcpy(lf.lfFaceName, face.data(), cut);
    return WriteDescription(lf, size, buffer);
}

std::shared_ptr<CGdiObject> FindGdiObject(HGDIOBJ handle) {
    auto object = CHandleTable::Find(reinterpret_cast<uintptr_t>(handle));
    if (!object) return nullptr;
    // The cast is valid only for kinds whose class derives from CGdiObject. DCs share the handle
    // table and are turned away here; a new GDI object kind has to be added to the list.
    switch (object->Kind()) {
        case HandleKind::Bitmap:
        case HandleKind::Pen:
        case HandleKind::Brush:
        case HandleKind::Font:
        case HandleKind::Region:
            return std::static_pointer_cast<CGdiObject>(object);
        default:
            return nullptr;
    }
}

std::shared_ptr<CLogicalFont> StockFont(int index) {
    if (index < 0 || index >= kStockCount) return nullptr;
    const auto& object = Stock().objects[index];
    // The kind check must come before the cast, since the same array holds brushes and pens.
    if (!object || object->Kind() != HandleKind::Font) return nullptr;
    return std::static_pointer_cast<CLogicalFont>(object);
}

std::shared_ptr<CGdiObject> StockObject(int index) {
    if (index < 0 || index >= kStockCount) return nullptr;
    return Stock().objects[index];
}

}  // namespace Corv::Platform

using namespace Corv::Platform;

HGDIOBJ GetStockObject(int index) {
    auto object = StockObject(index);
    return object ? reinterpret_cast<HGDIOBJ>(object->HandleValue()) : nullptr;
}

HPEN CreatePen(int style, int width, COLORREF color) {
    // Only the low four bits choose the kind: 0x10005 gives 5, a null pen, while 7 to 15 are
    // refused. The object still keeps the whole style.
    int kind = style & PS_STYLE_MASK;
    if (kind > PS_INSIDEFRAME) {
        SetLastErrorCode(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    // A negative width becomes 0, which means one pixel. The colour's high byte is dropped here,
    // so GetObject reports it as zero.
    auto pen = std::make_shared<CPenObject>(style, std::max(width, 0), color & 0xFFFFFF);
    return CHandleTable::ToHandle<HPEN>(InsertGdiHandle(pen));
}

HBRUSH CreateSolidBrush(COLORREF color) {
    auto brush = std::make_shared<CBrushObject>(BS_SOLID, color & 0xFFFFFF);
    return CHandleTable::ToHandle<HBRUSH>(InsertGdiHandle(brush));
}

BOOL DeleteObject(HGDIOBJ handle) {
    auto object = FindGdiObject(handle);
    if (!object) {
        SetLastErrorCode(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    // The local reference keeps the object alive while its handle is removed. A stock object or a
    // deferred deletion also returns TRUE, and until the last DC lets go, a repeated call still
    // finds the handle.
    if (!object->IsStock()) object->RequestDelete();
    return TRUE;
}

int GetObjectW(HGDIOBJ handle, int size, LPVOID buffer) {
    auto object = FindGdiObject(handle);
    if (!object || size < 0) {
        // A dead handle takes precedence over a negative size when both apply. A buffer too small
        // for a pen, brush or font returns 0 without setting an error here.
        SetLastErrorCode(object ? ERROR_INVALID_PARAMETER : ERROR_INVALID_HANDLE);
        return 0;
    }
    return object->Describe(size, buffer, true);
}

int GetObjectA(HGDIOBJ handle, int size, LPVOID buffer) {
    auto object = FindGdiObject(handle);
    if (!object || size < 0) {
        SetLastErrorCode(object ? ERROR_INVALID_PARAMETER : ERROR_INVALID_HANDLE);
        return 0;
    }
    return object->Describe(size, buffer, false);
}

BOOL GdiFlush() {
    return TRUE;
}
