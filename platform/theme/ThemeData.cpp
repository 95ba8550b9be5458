/*
 * Hands out theme handles for the button class and answers questions about its parts.
 * OpenThemeData enters an object in the shared handle table, and the other calls accept a handle
 * only while IsThemeHandle finds it there. The looks come from the fixed table in LookUpPart,
 * which the metric and size queries here share with the drawing code, so measured and painted
 * sizes agree.
 */
#include <cwctype>
#include <string_view>

#include "platform/base/HandleTable.h"
#include "platform/base/LastError.h"
#include "platform/theme/ThemeLook.h"
#include "platform/theme/UxTheme.h"

namespace Corv::Platform {
namespace {

// Carries no data of its own: an entry in the table is all that makes a handle valid, and the
// looks do not depend on which handle is used.
class CThemeObject : public CHandleObject {
public:
    CThemeObject() : CHandleObject(HandleKind::Theme) {}
};

// Takes a list separated by semicolons, ignoring case and spaces around names. For "Edit; BUTTON",
// "Edit" fails on its length, then " BUTTON" is trimmed to six letters and matches.
bool NamesButton(std::wstring_view list) {
    while (!list.empty()) {
        size_t end = list.find(L';');
        std::wstring_view name = list.substr(0, end);
        while (!name.empty() && name.front() == L' ') name.remove_prefix(1);
        while (!name.empty() && name.back() == L' ') name.remove_suffix(1);
        // The length check keeps the index below within both strings.
        if (name.size() == 6) {
            bool same = true;
            for (size_t i = 0; i < 6; ++i)
                same =
                    same && std::towlower(static_cast<wint_t>(name[i])) == static_cast<wint_t>(L"button"[i]);
            if (same) return true;
        }
        if (end == std::wstring_view::npos) break;
        list.remove_prefix(end + 1);
    }
    return false;
}

}  // namespace

bool IsThemeHandle(HTHEME theme) {
    return CHandleTable::Find(reinterpret_cast<uintptr_t>(theme), HandleKind::Theme) != nullptr;
}

// The braces below fill face, border, mark, text, border width and checked, in that order. Push
// buttons have no mark, so theirs is 0. On false, look is left untouched.
bool LookUpPart(int part, int state, CPartLook* look) {
    const COLORREF kText = RGB(0, 0, 0), kGreyText = RGB(128, 128, 128);
    if (part == BP_PUSHBUTTON) {
        switch (state) {
            case PBS_NORMAL:
                *look = {RGB(225, 225, 225), RGB(173, 173, 173), 0, kText, 1, false};
                return true;
            case PBS_HOT:
                *look = {RGB(229, 241, 251), RGB(0, 120, 215), 0, kText, 1, false};
                return true;
            case PBS_PRESSED:
                *look = {RGB(204, 228, 247), RGB(0, 84, 153), 0, kText, 1, false};
                return true;
            case PBS_DISABLED:
                *look = {RGB(204, 204, 204), RGB(191, 191, 191), 0, kGreyText, 1, false};
                return true;
            case PBS_DEFAULTED:
                *look = {RGB(225, 225, 225), RGB(0, 120, 215), 0, kText, 2, false};
                return true;
            default:
                return false;
        }
    }
    if (part != BP_RADIOBUTTON && part != BP_CHECKBOX) return false;
    // Checked before the modulo, which would otherwise map any number onto a valid look.
    if (state < 1 || state > 8) return false;
    // States 1-4 unchecked, 5-8 checked: normal, hot, pressed, disabled.
    switch ((state - 1) % 4) {
        case 0:
            *look = {RGB(255, 255, 255), RGB(51, 51, 51), RGB(51, 51, 51), kText, 1, false};
            break;
        case 1:
            *look = {RGB(255, 255, 255), RGB(0, 120, 215), RGB(0, 120, 215), kText, 1, false};
            break;
        case 2:
            *look = {RGB(204, 228, 247), RGB(0, 84, 153), RGB(0, 84, 153), kText, 1, false};
            break;
        default:
            *look = {RGB(240, 240, 240), RGB(204, 204, 204), RGB(160, 160, 160), kGreyText, 1, false};
            break;
    }
    // Comes after the switch, whose assignments all set checked to false. State 6 gives (6 - 1) %
    // 4 = 1, the hot colours, and is checked since 6 >= 5.
    look->checked = state >= 5;
    return true;
}

}  // namespace Corv::Platform

using namespace Corv::Platform;

HTHEME OpenThemeData(HWND, LPCWSTR classList) {
    if (!classList || !NamesButton(classList)) {
        // The reason goes out through the last error as an HRESULT, since the return value can
        // only be null.
        SetLastError(static_cast<DWORD>(E_PROP_ID_UNSUPPORTED));
        return nullptr;
    }
    return reinterpret_cast<HTHEME>(CHandleTable::Insert(std::make_shared<CThemeObject>()));
}

HRESULT CloseThemeData(HTHEME theme) {
    // A handle that is not in the table, such as one closed before, is refused here.
    if (!IsThemeHandle(theme)) return E_HANDLE;
    CHandleTable::Remove(reinterpret_cast<uintptr_t>(theme));
    return S_OK;
}

HRESULT GetThemeMetric(HTHEME theme, HDC, int part, int state, int property, int* value) {
    if (!IsThemeHandle(theme)) return E_HANDLE;
    CPartLook look;
    if (!value || !LookUpPart(part, state, &look)) return E_INVALIDARG;
    if (property == TMT_BORDERSIZE) {
        *value = look.borderWidth;
        return S_OK;
    }
    // Only the glyphs have a fixed size; for a push button these two properties fall through to
    // the unsupported result.
    if ((property == TMT_WIDTH || property == TMT_HEIGHT) && part != BP_PUSHBUTTON) {
        *value = kThemeGlyphSize;
        return S_OK;
    }
    return E_PROP_ID_UNSUPPORTED;
}

HRESULT GetThemePartSize(HTHEME theme, HDC, int part, int state, LPCRECT rect, THEMESIZE size, SIZE* out) {
    if (!IsThemeHandle(theme)) return E_HANDLE;
    CPartLook look;
    if (!out || !LookUpPart(part, state, &look) || size < TS_MIN || size > TS_DRAW) return E_INVALIDARG;
    // Glyphs ignore both rect and size. A push button takes the rectangle's size for TS_DRAW if
    // there is one; otherwise it needs 3 by 3 pixels, or 5 by 5 with the 2 pixel border of the
    // defaulted state.
    if (part != BP_PUSHBUTTON) {
        *out = {kThemeGlyphSize, kThemeGlyphSize};
    } else if (size == TS_DRAW && rect) {
        *out = {rect->right - rect->left, rect->bottom - rect->top};
    } else {
        // The border on either side and one pixel of face.
        *out = {2 * look.borderWidth + 1, 2 * look.borderWidth + 1};
    }
    return S_OK;
}
