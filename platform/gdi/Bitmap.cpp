/*
 * Makes bitmaps and hands them out as GDI handles. Each creator checks its arguments first,
 * setting the last error and returning null on a refusal, then has CBitmapObject::Create allocate
 * the pixels and Register turn the object into a handle. Both DIB section entry points share
 * MakeDibSection and differ in whether the pixel memory is cleared.
 */
#include "platform/gdi/Bitmap.h"

#include <algorithm>
#include <cstring>

#include "platform/base/FailureHook.h"
#include "platform/base/LastError.h"
#include "platform/gdi/BitmapObject.h"
#include "platform/gdi/DcObject.h"
#include "platform/gdi/GdiHandles.h"

namespace Corv::Platform {
namespace {

// Takes the result of Create unchecked: a null object, whether refused for its size or for want of
// memory, ends as ERROR_NOT_ENOUGH_MEMORY, as does a failure to get a handle.
HBITMAP Register(const std::shared_ptr<CBitmapObject>& bitmap) {
    if (!bitmap) {
        SetLastErrorCode(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }
    uintptr_t value = InsertGdiHandle(bitmap);
    if (!value) SetLastErrorCode(ERROR_NOT_ENOUGH_MEMORY);
    return CHandleTable::ToHandle<HBITMAP>(value);
}

bool SizeRefused(int width, int height) {
    if (width < 0 || height < 0) {
        SetLastErrorCode(ERROR_INVALID_PARAMETER);
        return true;
    }
    return false;
}

}  // namespace
}  // namespace Corv::Platform

using namespace Corv::Platform;

HBITMAP CreateCompatibleBitmap(HDC dc, int width, int height) {
    if (!CDcObject::Find(dc)) {
        SetLastErrorCode(ERROR_INVALID_HANDLE);
        return nullptr;
    }
    if (SizeRefused(width, height)) return nullptr;
    if (FailureInjected(FailurePoint::CreateCompatibleBitmap)) {
        SetLastErrorCode(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }
    if (width == 0 || height == 0) return Register(CBitmapObject::Create(1, 1, 1, false, false));
    return Register(CBitmapObject::Create(width, height, 32, false, false));
}

HBITMAP CreateBitmap(int width, int height, UINT planes, UINT bitsPerPixel, const void* bits) {
    if (SizeRefused(width, height)) return nullptr;
    if (planes != 1 || (bitsPerPixel != 1 && bitsPerPixel != 32)) {
        SetLastErrorCode(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    if (width == 0 || height == 0) return Register(CBitmapObject::Create(1, 1, 1, false, false));
    auto bitmap = CBitmapObject::Create(width, height, static_cast<int>(bitsPerPixel), false, false);
    if (bitmap && bits) {
        auto* in = static_cast<const uint8_t*>(bits);
        for (int y = 0; y < height; ++y) {
            uint32_t* row = bitmap->Row(y);
            if (bitsPerPixel == 32) {
                std::memcpy(row, in + size_t(y) * width * 4, size_t(width) * 4);
                continue;
            }
            // Rows are padded to whole 16-bit words: a width of 17 takes (17 + 15) / 16 * 2 = 4
            // bytes. Pixel 10 is then tested in byte 1 with mask 0x80 >> 2 = 0x20.
            const uint8_t* source = in + size_t(y) * ((width + 15) / 16) * 2;
            for (int x = 0; x < width; ++x)
                row[x] = (source[x >> 3] & (0x80 >> (x & 7))) ? 0xFFFFFFFFu : 0xFF000000u;
        }
    } else if (bitmap && bitsPerPixel == 1) {
        // Writes the same value a 0 bit gives above, so a monochrome bitmap holds the same black
        // with or without initial bits.
        for (int y = 0; y < height; ++y) std::fill(bitmap->Row(y), bitmap->Row(y) + width, 0xFF000000u);
    }
    return Register(bitmap);
}

namespace {

HBITMAP MakeDibSection(HDC dc, const BITMAPINFO* info, UINT usage, void** bits, HANDLE section,
                       bool toWrite) {
    // Cleared ahead of the checks, so the caller sees null after every failure.
    if (bits) *bits = nullptr;
    if (dc && !CDcObject::Find(dc)) {
        SetLastErrorCode(ERROR_INVALID_HANDLE);
        return nullptr;
    }
    if (!info || section || (usage != DIB_RGB_COLORS && usage != DIB_PAL_COLORS)) {
        SetLastErrorCode(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    const BITMAPINFOHEADER& h = info->bmiHeader;
    // INT32_MIN is refused because it has no positive counterpart and the negation below would
    // overflow. A height of -600 passes and becomes 600 top-down rows.
    if (h.biBitCount != 32 || h.biCompression != BI_RGB || h.biWidth <= 0 || h.biHeight == 0 ||
        h.biHeight == INT32_MIN) {
        SetLastErrorCode(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    auto bitmap = CBitmapObject::Create(h.biWidth, h.biHeight < 0 ? -h.biHeight : h.biHeight, 32, true,
                                        h.biHeight > 0, toWrite);
    HBITMAP handle = Register(bitmap);
    // The pointer is given out only along with a handle, since deleting that handle is how the
    // caller ends the memory's life.
    if (handle && bits) *bits = bitmap->Bits();
    return handle;
}

}  // namespace

HBITMAP CreateDIBSection(HDC dc, const BITMAPINFO* info, UINT usage, void** bits, HANDLE section, DWORD) {
    return MakeDibSection(dc, info, usage, bits, section, false);
}

HBITMAP Corv::Platform::CreateDIBSectionToWrite(HDC dc, const BITMAPINFO* info, void** bits) {
    return MakeDibSection(dc, info, DIB_RGB_COLORS, bits, nullptr, true);
}
