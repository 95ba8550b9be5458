#include "python/module/KeywordArgs.h"

#include <cstdio>
#include <new>
#include <optional>

#include "options/KeywordConstructors.h"
#include "python/module/CallFrame.h"
#include "python/module/internal/KeywordConverter.h"
#include "toolkit/Corvane.h"

namespace Corv {

// ---- Shared pieces of the two families ----

KeywordTextSlots::~KeywordTextSlots() {
    for (int i = 0; i < m_textCount; ++i) m_texts[i].text.~CTextString();
}

const char* KeywordTextSlots::KeepText(const char* text) {
    if (TextsFull()) return nullptr;
    CTextString* slot = new (&m_texts[m_textCount++].text) CTextString();
    *slot = text;
    return slot->GetText();
}

const RgbColor2* KeywordTextSlots::KeepColor(const RgbColor2& color) {
    if (m_colorCount >= kKeywordNodeCapacity) return nullptr;
    return new (&m_colors[m_colorCount++].color) RgbColor2(color);
}

namespace KeywordDetail {

std::string NormaliseKey(const char* key) {
    std::string lowered = key;
    for (char& c : lowered)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return RemoveUnderscores(lowered.c_str());
}

void AppendQuoted(CTextString& out, const char* word, const char* text) {
    out += word;
    out += "=\"";
    for (const char* p = text; *p != 0; ++p) {
        if (*p == '"') out.AppendChar('"');
        out.AppendChar(*p);
    }
    out += "\"";
}

void AppendIntWord(CTextString& out, const char* word, int32_t value) {
    out += word;
    out += "=";
    out.AppendInt(value);
}

void AppendDoubleWord(CTextString& out, const char* word, double value) {
    out += word;
    out += "=";
    out.AppendDouble(value);
}

void AppendColorWord(CTextString& out, const char* word, const RgbColor& color) {
    char digits[16];
    std::snprintf(digits, sizeof digits, "=\\x%.2x%.2x%.2x ", color.b & 0xFF, color.g & 0xFF, color.r & 0xFF);
    out += word;
    out += digits;
}

bool IsPlacementName(const CNameTable& table, const char* name) {
    int32_t value = 0;
    return FindPlacementName(table, name, value);
}

CWindow* CollectPositionalOptions(PyObject* const* args, CTextString& optText) {
    optText = "";
    CCorvane* corvane = CCorvane::Current();
    if (corvane == nullptr || !CCorvane::IsReady()) return nullptr;
    if (args != nullptr) optText = CollectOptText(args, kArgumentSlots);
    return corvane->mainWindow;
}

}  // namespace KeywordDetail

namespace {

using namespace KeywordDetail;

// Reports at the _debug level, as every adder does.
void Trace(const char* format, const char* keyword) {
    if (WouldReport(kDebugTrace)) Report(kDebugTrace, format, keyword);
}

bool CheckKeyword(const char* adder, const char* keyword) {
    if (keyword != nullptr && keyword[0] != 0) return true;
    if (WouldReport(kDebugTrace))
        Report(kDebugTrace, "%s() called with invalid Keyword (null or empty string)", adder);
    return false;
}

// The main family: the keyword options of every function except the vector drawing call.
class MainFamily {
public:
    explicit MainFamily(KeywordArgs& out) : m_out(out) {}

    static const KwInfoMap& Map() { return MainKeywordMap(); }

    void AddBool(bool on, const KwInfo& info, const char* keyword) {
        if (!CheckKeyword("AddBoolKeyword", keyword)) return;
        if (info.optionId == 116) return;  // noerror, interactive, peek: read by the functions themselves
        Add(BoolNode(info.optionId, on), "Could not find keyword function in AddBoolKeyword(): keyword = %s",
            keyword);
    }
    void AddInt(int32_t value, const KwInfo& info, const char* keyword) {
        if (!CheckKeyword("AddIntKeyword", keyword)) return;
        Add(IntNode(info.optionId, value), "Could not find keyword function in AddIntKeyWord(): keyword = %s",
            keyword);
    }
    void AddFloat(double value, const KwInfo& info, const char* keyword) {
        if (!CheckKeyword("AddFloatKeyword", keyword)) return;
        Add(FloatNode(info.optionId, static_cast<float>(NarrowToFloat(value))),
            "Could not find keyword function in AddFloatKeyword(): keyword = %s", keyword);
    }
    void AddStr(const char* text, const KwInfo& info, const char* keyword) {
        if (m_out.slots.TextsFull()) return;
        if (!CheckKeyword("AddStrKeyword", keyword)) return;
        if (text == nullptr || text[0] == 0) {
            Trace("AddStrKeyword() called with invalid input string: keyword = %s", keyword);
            return;
        }
        const char* kept = m_out.slots.KeepText(text);
        Add(TextNode(info.optionId, kept), "Could not find keyword function in AddStrKeyword(): keyword = %s",
            keyword);
    }
    void AddColor(const RgbColor& color, const KwInfo& info, const char* keyword) {
        if (!CheckKeyword("AddColorKeyword", keyword)) return;
        Add(ColorNode(info.optionId, color),
            "Could not find keyword function in AddColorKeyword(): keyword = %s", keyword);
    }
    void AddSizeRect(const kwValue::Rect& rect, const KwInfo& info, const char* keyword) {
        if (!CheckKeyword("AddSizeRectKeyword", keyword)) return;
        std::optional<ckw> node;
        switch (info.optionId) {
            case 104:
                node = kw::BoundBox(rect);
                break;
            case 105:
                node = kw::SetRegion(rect);
                break;
            case 106:
                node = kw::ClipRegion(rect);
                break;
            case 107:
                node = kw::WinGradient(rect, 0.0);
                break;
            case 108:
                node = kw::WinPenGradient(rect, 0.0);
                break;
            default:
                break;
        }
        Add(node, "Could not find keyword function in AddSizeRectKeyword(): keyword = %s", keyword);
    }
    void AddCPoint(int32_t x, int32_t y, const KwInfo& info, const char* keyword) {
        if (!CheckKeyword("AddCPointKeyword", keyword)) return;
        std::optional<ckw> node;
        switch (info.optionId) {
            case 30:
                node = kw::Range(kwValue::IntPair{x, y});
                break;
            case 74:
                node = kw::Size(kwValue::IntPair{x, y});
                break;
            case 75:
                node = kw::At(kwValue::IntPair{x, y});
                break;
            default:
                break;
        }
        Add(node, "Could not find keyword function in AddCPointKeyword(): keyword = %s", keyword);
    }
    void AddFloatRange(double low, double high, const KwInfo& info, const char* keyword) {
        if (info.optionId == 30)
            m_out.list.Add(kw::Range(kwValue::FloatPair{NarrowToFloat(low), NarrowToFloat(high)}));
        else
            Trace("Could not find keyword function in AddCfPoinftKeyword(): keyword = %s", keyword);
    }
    void AddFloatPoint(double, double, const KwInfo&, const char* keyword) {
        Trace("Could not find keyword function in AddCfPointKeyword(): keyword = %s", keyword);
    }
    void AddSize(int32_t width, int32_t height, const KwInfo& info, const char* keyword) {
        AddCPoint(width, height, info, keyword);
        m_out.list.Add(kw::Width(width));
        m_out.list.Add(kw::Height(height));
    }
    void AddRectWithValue(const kwValue::Rect& rect, double value, const KwInfo& info, const char*) {
        if (info.optionId == 107) m_out.list.Add(kw::WinGradient(rect, value));
        if (info.optionId == 108) m_out.list.Add(kw::WinPenGradient(rect, value));
    }
    void AddAt(int32_t x, int32_t y) { m_out.list.Add(kw::At(x, y)); }

private:
    void Add(const std::optional<ckw>& node, const char* missingFormat, const char* keyword) {
        if (node)
            m_out.list.Add(*node);
        else
            Trace(missingFormat, keyword);
    }

    static std::optional<ckw> BoolNode(int32_t id, bool on) {
        switch (id) {
            case 2:
                return kw::ResizeOk(on);
            case 7:
                return kw::Center(on);
            case 8:
                return kw::CenterX(on);
            case 9:
                return kw::CenterY(on);
            case 10:
                return kw::CenterXY(on);
            case 11:
                return kw::TextCenter(on);
            case 12:
                return kw::Horz(on);
            case 13:
                return kw::Vert(on);
            case 18:
                return kw::WinColors(on);
            case 19:
                return kw::Password(on);
            case 20:
                return kw::ReadOnly(on);
            case 21:
                return kw::MultiLine(on);
            case 22:
                return kw::NumbersOnly(on);
            case 23:
                return kw::WantReturn(on);
            case 26:
                return kw::RealTime(on);
            case 27:
                return kw::DirectDraw(on);
            case 38:
                return kw::LabelLeft(on);
            case 39:
                return kw::LabelRight(on);
            case 40:
                return kw::LabelTop(on);
            case 41:
                return kw::LabelBottom(on);
            case 42:
                return kw::JustBottomCenter(on);
            case 43:
                return kw::JustBottomLeft(on);
            case 44:
                return kw::JustBottomRight(on);
            case 45:
                return kw::JustTopCenter(on);
            case 46:
                return kw::JustTopLeft(on);
            case 47:
                return kw::JustTopRight(on);
            case 50:
                return kw::Reversed(on);
            case 51:
                return kw::NoCancel(on);
            case 52:
                return kw::NoClose(on);
            case 55:
                return kw::NoAutoUpdate(on);
            case 56:
                return kw::ProgressBar(on);
            case 58:
                return kw::WaitforClose(on);
            case 59:
                return kw::Border(on);
            case 60:
                return kw::NoBorder(on);
            case 61:
                return kw::ThickBorder(on);
            case 62:
                return kw::Recessed(on);
            case 63:
                return kw::VScroll(on);
            case 64:
                return kw::HScroll(on);
            case 65:
                return kw::IconInfo(on);
            case 66:
                return kw::IconStop(on);
            case 67:
                return kw::IconWarning(on);
            case 69:
                return kw::ZoomBox(on);
            case 70:
                return kw::ArrowBox(on);
            case 71:
                return kw::NoBlanks(on);
            case 72:
                return kw::CancelOk(on);
            case 73:
                return kw::Maximize(on);
            case 76:
                return kw::Hidden(on);
            case 79:
                return kw::FullScreen(on);
            case 80:
                return kw::AutoCapture(on);
            case 81:
                return kw::Popup(on);
            case 83:
                return kw::AsFloat(on);
            case 97:
                return kw::AllowRollover(on);
            case 98:
                return kw::UpdateNow(on);
            case 99:
                return kw::Filled(on);
            case 102:
                return kw::BindToWindow(on);
            case 103:
                return kw::DontPromote(on);
            default:
                return std::nullopt;
        }
    }

    static std::optional<ckw> IntNode(int32_t id, int32_t value) {
        switch (id) {
            case 5:
            case 28:
                return kw::PadX(value);
            case 6:
            case 29:
                return kw::PadY(value);
            case 35:
                return kw::Font(value);
            case 36:
                return kw::LabelFont(value);
            case 68:
                return kw::Percent(value);
            case 77:
                return kw::Width(value);
            case 78:
                return kw::Height(value);
            case 84:
                return kw::PenSize(value);
            case 91:
                return kw::AngleDeg(value);
            case 92:
                return kw::Angle(static_cast<double>(value));
            case 93:
                return kw::Opacity(value);
            case 109:
                return kw::GradientAngle(static_cast<double>(value));
            case 110:
                return kw::PenGradientAngle(static_cast<double>(value));
            case 112:
                return kw::PenGradientAngleRad(static_cast<double>(value));
            case 114:
                return kw::Tension(static_cast<double>(value));
            case 115:
                return kw::ID(value);
            default:
                return std::nullopt;
        }
    }

    static std::optional<ckw> FloatNode(int32_t id, float value) {
        switch (id) {
            case 35:
                return kw::Font(static_cast<double>(value));
            case 36:
                return kw::LabelFont(static_cast<double>(value));
            case 48:
                return kw::Default(static_cast<double>(value));
            case 84:
                return kw::PenSize(static_cast<double>(value));
            case 91:
                return kw::AngleDeg(static_cast<double>(value));
            case 92:
                return kw::Angle(static_cast<double>(value));
            case 93:
                return kw::Opacity(TruncateToInt(value));
            case 107:
                return kw::WinGradient(static_cast<double>(value));
            case 108:
                return kw::WinPenGradient(static_cast<double>(value));
            case 109:
                return kw::GradientAngle(static_cast<double>(value));
            case 110:
                return kw::PenGradientAngle(static_cast<double>(value));
            case 112:
                return kw::PenGradientAngleRad(static_cast<double>(value));
            case 114:
                return kw::Tension(static_cast<double>(value));
            case 115:
                return kw::ID(TruncateToInt(value));
            default:
                return std::nullopt;
        }
    }

    std::optional<ckw> TextNode(int32_t id, const char* text) {
        switch (id) {
            case 0:
            case 1:
                return kw::Opts(text);
            case 3:
                return kw::AfterTitle(text);
            case 4:
                return kw::BeforeTitle(text);
            case 14:
                return kw::LabelColor(text);
            case 15:
                return kw::ValueColor(text);
            case 24:
                return kw::TitleCell(text);
            case 25:
                return kw::Title(text);
            case 31:
            case 33:
            case 34:
                return kw::fgColor(text);
            case 32:
                return kw::bgColor(text);
            case 35:
                return kw::Font(text);
            case 36:
                return kw::LabelFont(text);
            case 37:
                return kw::Label(text);
            case 48:
                return kw::Default(text);
            case 49:
                return kw::Style(text);
            case 85:
                return kw::PenColor(RgbColor2::FromText(text), -1);
            case 86:
                return KeptColorNode(kw::BorderColor, RgbColor2::FromText(text));
            case 94:
                return kw::SetCenter(text);
            case 95:
                return kw::Just(text);
            case 96:
                return kw::TextJust(text);
            case 100:
                return kw::LineCaps(text);
            case 101:
                return kw::AutoDraw(text);
            case 113:
                return kw::JoinType(text);
            default:
                return std::nullopt;
        }
    }

    std::optional<ckw> ColorNode(int32_t id, const RgbColor& color) {
        switch (id) {
            case 14:
                return kw::LabelColor(color);
            case 15:
                return kw::ValueColor(color);
            case 31:
            case 33:
            case 34:
                return kw::fgColor(color);
            case 32:
                return kw::bgColor(color);
            case 85:
                return kw::PenColor(RgbColor2::FromRgb(color), -1);
            case 86:
                return KeptColorNode(kw::BorderColor, RgbColor2::FromRgb(color));
            case 87:
                return KeptColorNode(kw::GradientColor, RgbColor2::FromRgb(color));
            case 88:
                return KeptColorNode(kw::PenGradientColor, RgbColor2::FromRgb(color));
            default:
                return std::nullopt;
        }
    }

    // The constructors of the border and gradient colours keep a pointer to their record.
    std::optional<ckw> KeptColorNode(ckw (*constructor)(const RgbColor2&), const RgbColor2& color) {
        const RgbColor2* kept = m_out.slots.KeepColor(color);
        if (kept == nullptr) return std::nullopt;
        return constructor(*kept);
    }

    KeywordArgs& m_out;
};

}  // namespace

CWindow* ProcessKeywords(PyObject* const* args, KeywordArgs& out, PyObject* kwargs) {
    CWindow* mainWindow = CollectPositionalOptions(args, out.optText);
    if (kwargs != nullptr && PyDict_Check(kwargs)) {
        MainFamily family(out);
        CKeywordConverter<MainFamily> converter(family);
        converter.Run(kwargs, out.optText);
    }
    return out.optText.IsEmpty() ? nullptr : mainWindow;
}

}  // namespace Corv
