// FontRecord: one entry of the engine's font list (the font cache). A record holds a normal font and
// up to three variants made from one font description, the attributes of its normal font and the
// key it is found by: a registered name, or a generated key beginning with "$DF.".
//
// Records are appended to the list under the font lock and never removed or changed afterwards
// while the engine lives, so a record pointer stays valid and readers need no lock; `next` is
// published with release order once the record is complete.
#pragma once

#include <atomic>
#include <cstdint>
#include <string>

#include "platform/base/Types.h"

namespace Corv {

struct FontRecord {
    static constexpr int kTextSize = 200;  // face name and description: 199 bytes and a NUL

    std::atomic<FontRecord*> next{nullptr};
    std::string key;
    HFONT normal = nullptr;
    HFONT bold = nullptr;        // weight 900, not italic
    HFONT italic = nullptr;      // the normal font made italic
    HFONT boldItalic = nullptr;  // weight 900, italic
    uint8_t italicFlag = 0;
    uint8_t underline = 0;
    uint8_t strikeOut = 0;
    char faceName[kTextSize] = {};         // as requested (UTF-8)
    wchar_t wideFaceName[kTextSize] = {};  // the same, wide; the last element is always 0
    char description[kTextSize] = {};
    int32_t weight = 400;  // 400 or 700
    int32_t height = 0;    // the normal font's lfHeight: minus the size, or 0
    int32_t width = 0;     // minus the width, or 0
};

}  // namespace Corv
