// The adders of the two keyword families (KeywordConverter.h): each turns a converted value into
// the node its table row makes (KeywordMap.h) and appends it to the call's result, KeywordArgs for
// the main family or LineLabelArgs for the vector drawing call. A row with no maker for the value's
// shape makes no node; that, like an empty keyword, is traced at the _debug level.
//
// Args provides: using Node; the slots its texts and colours live in; Append(const Node&).
#pragma once

#include <cstdint>
#include <optional>
#include <type_traits>

#include "core/RgbColor.h"
#include "options/KeywordConstructors.h"
#include "python/module/Convert.h"
#include "python/module/DebugOutput.h"
#include "python/module/KeywordMap.h"

namespace Corv::KeywordDetail {

// Reports at the _debug level, as every adder does.
inline void Trace(const char* format, const char* keyword) {
    if (WouldReport(kDebugTrace)) Report(kDebugTrace, format, keyword);
}

inline bool CheckKeyword(const char* adder, const char* keyword) {
    if (keyword != nullptr && keyword[0] != 0) return true;
    if (WouldReport(kDebugTrace))
        Report(kDebugTrace, "%s() called with invalid Keyword (null or empty string)", adder);
    return false;
}

// True for a colour-or-flag keyword marks in this colour; False marks nothing.
inline constexpr RgbColor kFlagMarkColor{0, 255, 255};

template <class Args>
class CKeywordFamily {
public:
    using Node = typename Args::Node;
    using Info = KwInfo<Node>;
    using Nodes = KeywordNodes<Node>;
    static constexpr bool kMain = std::is_same_v<Node, ckw>;

    explicit CKeywordFamily(Args& out) : m_out(out) {}

    static const KwInfoMap<Node>& Map() {
        if constexpr (kMain)
            return MainKeywordMap();
        else
            return LineLabelKeywordMap();
    }

    void AddBool(bool on, const Info& info, const char* keyword) {
        if (!CheckKeyword("AddBoolKeyword", keyword)) return;
        if (info.valueKind == KwValueKind::BoolOrColor) {
            if (on)
                Add(info.nodes->onColor, kFlagMarkColor, keyword,
                    "Could not find keyword function in AddBoolKeyword(): keyword = %s");
            return;
        }
        Add(info.nodes->onBool, on, keyword,
            "Could not find keyword function in AddBoolKeyword(): keyword = %s");
    }
    void AddInt(int32_t value, const Info& info, const char* keyword) {
        if (!CheckKeyword("AddIntKeyword", keyword)) return;
        Add(info.nodes->onInt, value, keyword,
            "Could not find keyword function in AddIntKeyWord(): keyword = %s");
    }
    // The value as given: the row's maker narrows it to single precision where its node holds that.
    void AddFloat(double value, const Info& info, const char* keyword) {
        if (!CheckKeyword("AddFloatKeyword", keyword)) return;
        Add(info.nodes->onFloat, value, keyword,
            "Could not find keyword function in AddFloatKeyword(): keyword = %s");
    }
    void AddStr(const char* text, const Info& info, const char* keyword) {
        if (m_out.slots.TextsFull()) return;
        if (!CheckKeyword("AddStrKeyword", keyword)) return;
        if (text == nullptr || text[0] == 0) {
            Trace("AddStrKeyword() called with invalid input string: keyword = %s", keyword);
            return;
        }
        const char* kept = m_out.slots.KeepText(text);
        Add(info.nodes->onText, kept, keyword,
            "Could not find keyword function in AddStrKeyword(): keyword = %s");
    }
    void AddColor(const RgbColor& color, const Info& info, const char* keyword) {
        if (!CheckKeyword("AddColorKeyword", keyword)) return;
        Add(info.nodes->onColor, color, keyword,
            "Could not find keyword function in AddColorKeyword(): keyword = %s");
    }
    void AddSizeRect(const kwValue::Rect& rect, const Info& info, const char* keyword) {
        if (!CheckKeyword("AddSizeRectKeyword", keyword)) return;
        Add(info.nodes->onRect, rect, keyword,
            "Could not find keyword function in AddSizeRectKeyword(): keyword = %s");
    }
    void AddCPoint(int32_t x, int32_t y, const Info& info, const char* keyword) {
        if (!CheckKeyword("AddCPointKeyword", keyword)) return;
        Made node = info.nodes->onPair ? info.nodes->onPair(x, y, m_out.slots) : std::nullopt;
        AddMade(node, keyword, "Could not find keyword function in AddCPointKeyword(): keyword = %s");
    }
    void AddFloatRange(double low, double high, const Info& info, const char* keyword) {
        Made node = info.nodes->onFloatRange
                        ? info.nodes->onFloatRange(NarrowToFloat(low), NarrowToFloat(high), m_out.slots)
                        : std::nullopt;
        AddMade(node, keyword, "Could not find keyword function in AddCfPoinftKeyword(): keyword = %s");
    }
    void AddFloatPoint(double x, double y, const Info& info, const char* keyword) {
        if (!CheckKeyword("AddCfPointKeyword", keyword)) return;
        Made node = info.nodes->onFloatPoint ? info.nodes->onFloatPoint(x, y, m_out.slots) : std::nullopt;
        AddMade(node, keyword, "Could not find keyword function in AddCfPointKeyword(): xxx keyword = %s");
    }
    // A size is also given as its width and height.
    void AddSize(int32_t width, int32_t height, const Info& info, const char* keyword) {
        AddCPoint(width, height, info, keyword);
        if constexpr (kMain) {
            m_out.Append(kw::Width(width));
            m_out.Append(kw::Height(height));
        }
    }
    // Only the rows that take a fifth value make a node of it; the others make none, silently.
    void AddRectWithValue(const kwValue::Rect& rect, double value, const Info& info, const char*) {
        if (info.nodes->onRectValue)
            if (Made node = info.nodes->onRectValue(rect, value, m_out.slots)) m_out.Append(*node);
    }
    void AddAt(int32_t x, int32_t y) {
        if constexpr (kMain)
            m_out.Append(kw::At(x, y));
        else
            Trace("Could not find keyword function in AddCPointKeyword(): keyword = %s", "at");
    }

private:
    using Made = std::optional<Node>;

    template <class Value>
    void Add(Made (*make)(Value, KeywordTextSlots&), Value value, const char* keyword,
             const char* missingFormat) {
        AddMade(make ? make(value, m_out.slots) : std::nullopt, keyword, missingFormat);
    }
    template <class Value>
    void Add(Made (*make)(const Value&, KeywordTextSlots&), const Value& value, const char* keyword,
             const char* missingFormat) {
        AddMade(make ? make(value, m_out.slots) : std::nullopt, keyword, missingFormat);
    }
    void AddMade(const Made& node, const char* keyword, const char* missingFormat) {
        if (node)
            m_out.Append(*node);
        else
            Trace(missingFormat, keyword);
    }

    Args& m_out;
};

}  // namespace Corv::KeywordDetail
