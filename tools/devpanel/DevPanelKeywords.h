// Small readers of a flattened keyword table shared by the panel's add operations (internal to
// tools/devpanel).
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>

#include "options/Keyword.h"
#include "options/KeywordIds.h"

namespace Corv {

inline bool KwFlag(const kwTable& table, kwId id) {
    const bool* value = table.Get<bool>(id);
    return value != nullptr && *value;
}

inline std::optional<int32_t> KwInt(const kwTable& table, kwId id) {
    const int32_t* value = table.Get<int32_t>(id);
    return value != nullptr ? std::optional<int32_t>(*value) : std::nullopt;
}

// A float truncated toward zero; NaN gives 0 and values out of range saturate.
inline int32_t TruncateToInt(double value) {
    if (std::isnan(value)) return 0;
    if (value >= static_cast<double>(std::numeric_limits<int32_t>::max()))
        return std::numeric_limits<int32_t>::max();
    if (value <= static_cast<double>(std::numeric_limits<int32_t>::min()))
        return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(value);
}

// A place or pad (PadX, PadY, the left place), kept within the range of the panel's layout, so
// that adding it to a place of the layout stays within the int range.
inline constexpr int32_t kPanelPlaceLimit = 32767;
inline std::optional<int32_t> KwPlace(const kwTable& table, kwId id) {
    if (auto value = KwInt(table, id)) return std::clamp(*value, -kPanelPlaceLimit, kPanelPlaceLimit);
    return std::nullopt;
}

// The int form of a keyword, else its floating-point form truncated.
inline std::optional<int32_t> KwIntOrFloat(const kwTable& table, kwId intId, kwId floatId) {
    if (auto value = KwInt(table, intId)) return value;
    if (const float* value = table.Get<float>(floatId)) return TruncateToInt(*value);
    return std::nullopt;
}

// A text keyword; null when absent (a null text given counts as absent too).
inline const char* KwText(const kwTable& table, kwId id) {
    const char* const* value = table.Get<const char*>(id);
    return value != nullptr ? *value : nullptr;
}

}  // namespace Corv
