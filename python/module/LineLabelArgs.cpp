// The line-label family of keyword arguments: the vector drawing call's caps, cap colours and sizes,
// label font, justification, padding, opacity and angle, and its centre point and mark.
#include "python/module/KeywordArgs.h"

#include <optional>

#include "python/module/internal/KeywordConverter.h"

namespace Corv {

int LineLabelArgs::Count() const {
    int count = 0;
    while (count < kKeywordNodeCapacity && !nodes[count].IsEmpty()) ++count;
    return count;
}

namespace {

using namespace KeywordDetail;
using vkwNode = vkwType::ckw;

void Trace(const char* format, const char* keyword) {
    if (WouldReport(kDebugTrace)) Report(kDebugTrace, format, keyword);
}

bool CheckKeyword(const char* adder, const char* keyword) {
    if (keyword != nullptr && keyword[0] != 0) return true;
    if (WouldReport(kDebugTrace))
        Report(kDebugTrace, "%s() called with invalid Keyword (null or empty string)", adder);
    return false;
}

constexpr RgbColor kCenterMarkColor{0, 255, 255};

class LineLabelFamily {
public:
    explicit LineLabelFamily(LineLabelArgs& out) : m_out(out) {}

    static const KwInfoMap& Map() { return LineLabelKeywordMap(); }

    void AddBool(bool on, const KwInfo& info, const char* keyword) {
        if (!CheckKeyword("AddBoolKeyword", keyword)) return;
        if (info.optionId == 22) {  // showcenter: True marks the centre in cyan, False marks nothing
            if (on) Append(vkw::ShowCenter(kCenterMarkColor));
            return;
        }
        std::optional<vkwNode> node;
        if (info.optionId == 0) node = vkw::LabelUp(on);
        Add(node, "Could not find keyword function in AddBoolKeyword(): keyword = %s", keyword);
    }
    void AddInt(int32_t value, const KwInfo& info, const char* keyword) {
        if (!CheckKeyword("AddIntKeyword", keyword)) return;
        std::optional<vkwNode> node;
        switch (info.optionId) {
            case 7:
                node = vkw::BegCapSize(value);
                break;
            case 8:
                node = vkw::EndCapSize(value);
                break;
            case 9:
                node = vkw::CapSize(value);
                break;
            case 10:
                node = vkw::Opacity(value);
                break;
            case 12:
                node = vkw::Angle(value);
                break;
            case 13:
                node = vkw::AngleRad(static_cast<double>(value));
                break;
            case 14:
                node = vkw::LabelFont(value);
                break;
            case 15:
                node = vkw::LabelPadX(value);
                break;
            case 16:
                node = vkw::LabelPadY(value);
                break;
            case 19:
                node = vkw::LabelOpacity(value);
                break;
            default:
                break;
        }
        Add(node, "Could not find keyword function in AddIntKeyWord(): keyword = %s", keyword);
    }
    void AddFloat(double value, const KwInfo& info, const char* keyword) {
        if (!CheckKeyword("AddFloatKeyword", keyword)) return;
        const double narrowed = NarrowToFloat(value);
        std::optional<vkwNode> node;
        switch (info.optionId) {
            case 7:
                node = vkw::BegCapSize(narrowed);
                break;
            case 8:
                node = vkw::EndCapSize(narrowed);
                break;
            case 9:
                node = vkw::CapSize(narrowed);
                break;
            case 12:
                node = vkw::Angle(narrowed);
                break;
            case 13:
                node = vkw::AngleRad(narrowed);
                break;
            case 14:
                node = vkw::LabelFont(TruncateToInt(narrowed));
                break;
            default:
                break;
        }
        Add(node, "Could not find keyword function in AddFloatKeyword(): keyword = %s", keyword);
    }
    void AddStr(const char* text, const KwInfo& info, const char* keyword) {
        if (m_out.slots.TextsFull()) return;
        if (!CheckKeyword("AddStrKeyword", keyword)) return;
        if (text == nullptr || text[0] == 0) {
            Trace("AddStrKeyword() called with invalid input string: keyword = %s", keyword);
            return;
        }
        const char* kept = m_out.slots.KeepText(text);
        std::optional<vkwNode> node;
        switch (info.optionId) {
            case 1:
                node = vkw::Color(kept);
                break;
            case 2:
                node = vkw::LabelColor(kept);
                break;
            case 3:
                node = vkw::BegCapColor(kept);
                break;
            case 4:
                node = vkw::EndCapColor(kept);
                break;
            case 5:
                node = vkw::BegCap(kept);
                break;
            case 6:
                node = vkw::EndCap(kept);
                break;
            case 11:
                node = vkw::Title(kept);
                break;
            case 14:
                node = vkw::LabelFont(kept);
                break;
            case 17:
                node = vkw::LabelJust(kept);
                break;
            case 18:
                node = vkw::TextSize(kept);
                break;
            case 20:
                node = vkw::LabelAngle(kept);
                break;
            case 22:
                node = vkw::ShowCenter(kept);
                break;
            case 23:
                node = vkw::LineCaps(kept);
                break;
            default:
                break;
        }
        Add(node, "Could not find keyword function in AddStrKeyword(): keyword = %s", keyword);
    }
    void AddColor(const RgbColor& color, const KwInfo& info, const char* keyword) {
        if (!CheckKeyword("AddColorKeyword", keyword)) return;
        std::optional<vkwNode> node;
        switch (info.optionId) {
            case 1:
                node = vkw::Color(color);
                break;
            case 2:
                node = vkw::LabelColor(color);
                break;
            case 3:
                node = vkw::BegCapColor(color);
                break;
            case 4:
                node = vkw::EndCapColor(color);
                break;
            case 22:
                node = vkw::ShowCenter(color);
                break;
            default:
                break;
        }
        Add(node, "Could not find keyword function in AddColorKeyword(): keyword = %s", keyword);
    }
    void AddSizeRect(const kwValue::Rect&, const KwInfo&, const char* keyword) {
        if (CheckKeyword("AddSizeRectKeyword", keyword))
            Trace("Could not find keyword function in AddSizeRectKeyword(): keyword = %s", keyword);
    }
    void AddCPoint(int32_t x, int32_t y, const KwInfo& info, const char* keyword) {
        if (!CheckKeyword("AddCPointKeyword", keyword)) return;
        std::optional<vkwNode> node;
        if (info.optionId == 21) node = vkw::SetCenter(vkwValue::IntPoint{x, y});
        Add(node, "Could not find keyword function in AddCPointKeyword(): keyword = %s", keyword);
    }
    void AddFloatRange(double, double, const KwInfo&, const char* keyword) {
        Trace("Could not find keyword function in AddCfPoinftKeyword(): keyword = %s", keyword);
    }
    void AddFloatPoint(double x, double y, const KwInfo& info, const char* keyword) {
        if (!CheckKeyword("AddCfPointKeyword", keyword)) return;
        std::optional<vkwNode> node;
        if (info.optionId == 21) node = vkw::SetCenter(vkwValue::CenterPoint{x, y});
        Add(node, "Could not find keyword function in AddCfPointKeyword(): xxx keyword = %s", keyword);
    }
    void AddSize(int32_t x, int32_t y, const KwInfo& info, const char* keyword) {
        AddCPoint(x, y, info, keyword);
    }
    void AddRectWithValue(const kwValue::Rect& rect, double, const KwInfo& info, const char* keyword) {
        AddSizeRect(rect, info, keyword);
    }
    // The line-label map has no x and y keywords: nothing reaches this.
    void AddAt(int32_t, int32_t) {
        Trace("Could not find keyword function in AddCPointKeyword(): keyword = %s", "at");
    }

private:
    void Add(const std::optional<vkwNode>& node, const char* missingFormat, const char* keyword) {
        if (node)
            Append(*node);
        else
            Trace(missingFormat, keyword);
    }
    // Copies the node into the next free place and links it behind the first; a full list drops it.
    void Append(const vkwNode& node) { AppendKeyword(m_out.nodes, node); }

    LineLabelArgs& m_out;
};

}  // namespace

CWindow* ProcessVectorKeywords(PyObject* const* args, LineLabelArgs& out, PyObject* kwargs) {
    CWindow* mainWindow = CollectPositionalOptions(args, out.optText);
    if (kwargs != nullptr && PyDict_Check(kwargs)) {
        LineLabelFamily family(out);
        CKeywordConverter<LineLabelFamily> converter(family);
        converter.Run(kwargs, out.optText);
    }
    return out.optText.IsEmpty() ? nullptr : mainWindow;
}

}  // namespace Corv
