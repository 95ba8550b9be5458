/*
 * Lists font families to a caller's callback. The requested name is turned into a list of names
 * first: all installed families for an empty name, otherwise the one name if it can be matched.
 * DescribeFamily then opens a real font for each and fills the two structures the callback gets.
 */
#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "platform/base/HandleTable.h"
#include "platform/base/LastError.h"
#include "platform/base/Text.h"
#include "platform/gdi/Font.h"
#include "platform/gdi/FontInstance.h"
#include "platform/gdi/FontMatch.h"

using namespace Corv::Platform;

namespace {

// The callback's view of one family: the name the caller knows it by, measured at a 16-pixel cell.
bool DescribeFamily(const std::wstring& name, ENUMLOGFONTEXW* elf, NEWTEXTMETRICEXW* ntm) {
    *elf = {};
    *ntm = {};
    // lf is both request and answer: name, height and weight must be set before the font is looked
    // up, and the fields below are filled from the result.
    LOGFONTW& lf = elf->elfLogFont;
    // At most 31 characters are copied; the zeroed structure supplies the terminator.
    std::copy_n(name.begin(), std::min<size_t>(name.size(), LF_FACESIZE - 1), lf.lfFaceName);
    lf.lfHeight = 16;
    lf.lfWeight = FW_NORMAL;
    auto font = CFontInstance::ForLogFont(lf);
    if (!font) return false;
    const TEXTMETRICW& tm = font->Metrics();
    lf.lfWidth = tm.tmAveCharWidth;
    lf.lfCharSet = ANSI_CHARSET;
    lf.lfOutPrecision = OUT_STROKE_PRECIS;
    lf.lfClipPrecision = CLIP_STROKE_PRECIS;
    lf.lfQuality = DRAFT_QUALITY;
    lf.lfPitchAndFamily = font->LogPitchAndFamily();
    std::copy_n(lf.lfFaceName, LF_FACESIZE, elf->elfFullName);
    // Eight characters include the terminating null, here and in the next line.
    std::copy_n(L"Regular", 8, elf->elfStyle);
    std::copy_n(L"Western", 8, elf->elfScript);

    NEWTEXTMETRICW& n = ntm->ntmTm;
    n.tmHeight = tm.tmHeight;
    n.tmAscent = tm.tmAscent;
    n.tmDescent = tm.tmDescent;
    n.tmInternalLeading = tm.tmInternalLeading;
    n.tmExternalLeading = tm.tmExternalLeading;
    n.tmAveCharWidth = tm.tmAveCharWidth;
    n.tmMaxCharWidth = tm.tmMaxCharWidth;
    n.tmWeight = tm.tmWeight;
    n.tmDigitizedAspectX = tm.tmDigitizedAspectX;
    n.tmDigitizedAspectY = tm.tmDigitizedAspectY;
    n.tmFirstChar = tm.tmFirstChar;
    n.tmLastChar = tm.tmLastChar;
    n.tmDefaultChar = tm.tmDefaultChar;
    n.tmBreakChar = tm.tmBreakChar;
    n.tmPitchAndFamily = tm.tmPitchAndFamily;
    n.tmCharSet = tm.tmCharSet;
    n.ntmFlags = 0x40;  // NTM_REGULAR
    // The em is the cell without its internal leading, in pixels of the 16-pixel sample and not in
    // font design units.
    n.ntmSizeEM = static_cast<UINT>(tm.tmHeight - tm.tmInternalLeading);
    n.ntmCellHeight = static_cast<UINT>(tm.tmHeight);
    n.ntmAvgWidth = static_cast<UINT>(tm.tmAveCharWidth);
    return true;
}

}  // namespace

int EnumFontFamiliesExW(HDC dc, LPLOGFONTW logFont, FONTENUMPROCW proc, LPARAM param, DWORD) {
    // The DC only has to be a valid handle; nothing else is read from it.
    if (!CHandleTable::Find(CHandleTable::ToValue(dc), HandleKind::DC)) {
        SetLastErrorCode(ERROR_INVALID_HANDLE);
        return 0;
    }
    if (!logFont || !proc) {
        SetLastErrorCode(ERROR_INVALID_PARAMETER);
        return 0;
    }
    // A name that fills all 32 characters has no terminator, so the scan is bounded by the array.
    size_t length = 0;
    while (length < LF_FACESIZE && logFont->lfFaceName[length] != 0) ++length;
    std::wstring face(logFont->lfFaceName, length);

    std::vector<std::wstring> names;
    if (face.empty()) {
        for (const std::string& family : InstalledFamilies()) names.push_back(Utf8ToWide(family));
    } else if (!InstalledFamilyFor(face).empty()) {
        // The family is reported under the name the caller asked for, not the installed one it was
        // matched to.
        names.push_back(face);
    }
    int result = 1;
    for (const std::wstring& name : names) {
        ENUMLOGFONTEXW elf;
        NEWTEXTMETRICEXW ntm;
        // A family whose font cannot be opened is skipped and leaves the result as it was.
        if (!DescribeFamily(name, &elf, &ntm)) continue;
        // The callback may be the caller's code doing anything; no lock is held here.
        result = proc(&elf.elfLogFont, reinterpret_cast<const TEXTMETRICW*>(&ntm), TRUETYPE_FONTTYPE, param);
        if (result == 0) break;
    }
    return result;
}
