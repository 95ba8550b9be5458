/*
 * Creates HFONTs from the forms of CreateFont and leads from a handle to the face that draws it.
 * The creation functions all end in InsertFont, which tidies the face name and registers a
 * CFontObject in the handle table; no font matching happens there. The face is matched when an
 * instance is first asked for, and ResolveFont then hands its description to drawing code together
 * with a reference that keeps it alive.
 */
#include "platform/gdi/FontObject.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "platform/base/LastError.h"
#include "platform/base/Text.h"
#include "platform/gdi/FontInstance.h"
#include "platform/gdi/FontResolve.h"
#include "platform/gdi/GdiHandles.h"

namespace Corv::Platform {
namespace {

// Copies at most LF_FACESIZE - 1 characters and always terminates.
void SetFaceName(LOGFONTW* lf, std::wstring_view face) {
    std::fill(std::begin(lf->lfFaceName), std::end(lf->lfFaceName), L'\0');
    size_t length = std::min<size_t>(face.size(), LF_FACESIZE - 1);
    std::copy(face.begin(), face.begin() + static_cast<ptrdiff_t>(length), lf->lfFaceName);
}

// The result points into `face`, so it is valid only while that buffer is unchanged. The capacity
// bound allows for a full array without a terminator.
std::wstring_view FaceOf(const wchar_t* face, size_t capacity) {
    size_t length = 0;
    while (length < capacity && face[length] != 0) ++length;
    return {face, length};
}

HFONT InsertFont(LOGFONTW logFont) {
    // This must be a copy: SetFaceName clears lfFaceName before writing, so a view of it would
    // read back only zeros. The rewrite also zeroes whatever followed the terminator and cuts an
    // unterminated name of 32 characters to 31.
    std::wstring face(FaceOf(logFont.lfFaceName, LF_FACESIZE));
    SetFaceName(&logFont, face);
    uintptr_t value = InsertGdiHandle(std::make_shared<CFontObject>(logFont));
    if (value == 0) SetLastErrorCode(ERROR_NOT_ENOUGH_MEMORY);
    return CHandleTable::ToHandle<HFONT>(value);
}

}  // namespace

std::shared_ptr<const CFontInstance> CFontObject::Instance() const {
    // Threads asking at the same time wait for one match. A null result is kept too, so this font
    // does not try again later.
    std::call_once(m_resolveOnce, [this] { m_instance = CFontInstance::ForLogFont(logFont); });
    return m_instance;
}

std::shared_ptr<CLogicalFont> FindFont(HFONT font) {
    return CHandleTable::FindAs<CLogicalFont>(font, HandleKind::Font);
}

std::shared_ptr<const CFontInstance> FontInstanceOf(const CLogicalFont& font) {
    // Other logical fonts, such as stock fonts, have no place to keep an instance and go through
    // ForLogFont on every call.
    if (const auto* own = dynamic_cast<const CFontObject*>(&font)) return own->Instance();
    return CFontInstance::ForLogFont(font.logFont);
}

bool ResolveFont(HFONT font, CResolvedFont* out) {
    auto object = FindFont(font);
    if (!object || !out) return false;
    auto instance = FontInstanceOf(*object);
    if (!instance) return false;
    instance->Describe(out);
    // Shares ownership of the instance, so the face remains usable even after the HFONT is
    // deleted.
    out->hold = instance;
    return true;
}

}  // namespace Corv::Platform

using namespace Corv::Platform;

HFONT CreateFontIndirectW(const LOGFONTW* logFont) {
    if (!logFont) {
        SetLastErrorCode(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    return InsertFont(*logFont);
}

HFONT CreateFontIndirectA(const LOGFONTA* logFont) {
    if (!logFont) {
        SetLastErrorCode(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    LOGFONTW lf{};
    // The fields before the face name have the same layout in both structures; only the name
    // differs in character type and needs converting.
    std::memcpy(&lf, logFont, offsetof(LOGFONTA, lfFaceName));
    size_t length = 0;
    while (length < LF_FACESIZE && logFont->lfFaceName[length] != 0) ++length;
    SetFaceName(&lf, Utf8ToWide(std::string_view(logFont->lfFaceName, length)));
    return InsertFont(lf);
}

HFONT CreateFontW(int height, int width, int escapement, int orientation, int weight, DWORD italic,
                  DWORD underline, DWORD strikeOut, DWORD charSet, DWORD outPrecision, DWORD clipPrecision,
                  DWORD quality, DWORD pitchAndFamily, LPCWSTR faceName) {
    LOGFONTW lf{};
    lf.lfHeight = height;
    lf.lfWidth = width;
    lf.lfEscapement = escapement;
    lf.lfOrientation = orientation;
    lf.lfWeight = weight;
    // Compared with zero before narrowing: a plain cast would turn a nonzero value such as 0x100
    // into 0.
    lf.lfItalic = static_cast<BYTE>(italic != 0);
    lf.lfUnderline = static_cast<BYTE>(underline != 0);
    lf.lfStrikeOut = static_cast<BYTE>(strikeOut != 0);
    lf.lfCharSet = static_cast<BYTE>(charSet);
    lf.lfOutPrecision = static_cast<BYTE>(outPrecision);
    lf.lfClipPrecision = static_cast<BYTE>(clipPrecision);
    lf.lfQuality = static_cast<BYTE>(quality);
    lf.lfPitchAndFamily = static_cast<BYTE>(pitchAndFamily);
    // A null name leaves the face empty, so matching goes by pitch and family.
    if (faceName) SetFaceName(&lf, FaceOf(faceName, LF_FACESIZE));
    return InsertFont(lf);
}

HFONT CreateFontA(int height, int width, int escapement, int orientation, int weight, DWORD italic,
                  DWORD underline, DWORD strikeOut, DWORD charSet, DWORD outPrecision, DWORD clipPrecision,
                  DWORD quality, DWORD pitchAndFamily, LPCSTR faceName) {
    // A null name becomes an empty string, which CreateFontW treats the same way as null.
    std::wstring face = faceName ? Utf8ToWide(faceName) : std::wstring();
    return CreateFontW(height, width, escapement, orientation, weight, italic, underline, strikeOut, charSet,
                       outPrecision, clipPrecision, quality, pitchAndFamily, face.c_str());
}
