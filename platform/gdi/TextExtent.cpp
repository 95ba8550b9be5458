/*
 * Measures text without drawing it: check the count, resolve the DC's font, lay out the run, then
 * read the results from its cumulative extents. The "A" variant decodes UTF-8 first and maps
 * per-character results back to bytes. The GetTextExtentPoint32 calls only insist on a size
 * pointer and leave the rest to the fuller calls.
 */
#include <algorithm>
#include <string_view>

#include "platform/base/LastError.h"
#include "platform/gdi/TextDc.h"
#include "platform/gdi/TextLayout.h"
#include "platform/gdi/TextOut.h"

using namespace Corv::Platform;

namespace {

// Null text is accepted with a zero count, which is why the callers substitute an empty string
// before building a view.
bool CountOk(const void* text, int count) {
    if (count < 0 || count > kMaxTextCount || (count > 0 && !text)) {
        SetLastErrorCode(ERROR_INVALID_PARAMETER);
        return false;
    }
    return true;
}

// How many characters of the run fit within maxExtent (none within a negative one).
size_t FitCount(const CTextRun& run, int maxExtent) {
    // The binary search relies on extents that never decrease. With extents 5, 10, 15 and a limit
    // of 10 the answer is 2: an extent equal to the limit fits, as do zero-width characters right
    // after it.
    return static_cast<size_t>(std::upper_bound(run.extents.begin(), run.extents.end(), maxExtent) -
                               run.extents.begin());
}

}  // namespace

BOOL GetTextExtentExPointW(HDC dc, LPCWSTR text, int count, int maxExtent, LPINT fit, LPINT partial,
                           LPSIZE size) {
    if (!CountOk(text, count)) return FALSE;
    CTextDc tdc;
    if (!OpenTextDc(dc, &tdc)) return FALSE;
    CTextRun run;
    LayOutRun(*tdc.font, std::wstring_view(text ? text : L"", static_cast<size_t>(count)), &run);
    if (fit) *fit = static_cast<int>(FitCount(run, maxExtent));
    if (partial) std::copy(run.extents.begin(), run.extents.end(), partial);
    if (size) *size = {run.Width(), tdc.font->Metrics().tmHeight};
    return TRUE;
}

BOOL GetTextExtentExPointA(HDC dc, LPCSTR text, int count, int maxExtent, LPINT fit, LPINT partial,
                           LPSIZE size) {
    if (!CountOk(text, count)) return FALSE;
    CTextDc tdc;
    if (!OpenTextDc(dc, &tdc)) return FALSE;
    CNarrowText narrow;
    DecodeNarrow(text ? text : "", static_cast<size_t>(count), &narrow);
    CTextRun run;
    LayOutRun(*tdc.font, narrow.Wide(), &run);
    if (fit) {
        // The character count becomes a byte count through the end of the last fitting character.
        // If a two-byte character is followed by "a", byteEnds is 2, 3, and one fitting character
        // gives a fit of 2.
        size_t chars = FitCount(run, maxExtent);
        *fit = chars == 0 ? 0 : static_cast<int>(narrow.byteEnds[chars - 1]);
    }
    if (partial) {
        // The byte index carries on across characters, so each byte gets its own character's
        // extent. In the same example, advances of 5 and 6 fill partial with 5, 5, 11.
        size_t byte = 0;
        for (size_t c = 0; c < narrow.byteEnds.size(); ++c)
            for (; byte < narrow.byteEnds[c]; ++byte) partial[byte] = run.extents[c];
    }
    if (size) *size = {run.Width(), tdc.font->Metrics().tmHeight};
    return TRUE;
}

BOOL GetTextExtentPoint32W(HDC dc, LPCWSTR text, int count, LPSIZE size) {
    if (!size) {
        SetLastErrorCode(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    // The zero limit has no effect, because no fit is requested.
    return GetTextExtentExPointW(dc, text, count, 0, nullptr, nullptr, size);
}

BOOL GetTextExtentPoint32A(HDC dc, LPCSTR text, int count, LPSIZE size) {
    if (!size) {
        SetLastErrorCode(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    return GetTextExtentExPointA(dc, text, count, 0, nullptr, nullptr, size);
}
