#include "python/module/KeywordArgs.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <optional>
#include <string>

#include "core/NumberText.h"
#include "python/module/CallFrame.h"
#include "python/module/internal/KeywordConverter.h"
#include "python/module/internal/KeywordFamily.h"
#include "toolkit/Corvane.h"

namespace Corv {

// ---- Shared pieces of the two families ----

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
    // The value is quoted whole, then appended in pieces the string accepts (each append recounts
    // the text once, so a character at a time would cost the square of the length).
    std::string quoted;
    quoted.reserve(std::strlen(text) + 16);
    for (const char* p = text; *p != 0; ++p) {
        if (*p == '"') quoted += '"';
        quoted += *p;
    }
    for (size_t at = 0; at < quoted.size(); at += CTextString::kMaxAppend) {
        const size_t piece = std::min(quoted.size() - at, static_cast<size_t>(CTextString::kMaxAppend));
        out.AppendN(quoted.data() + at, static_cast<int>(piece));
    }
    out += "\"";
}

void AppendIntWord(CTextString& out, const char* word, int32_t value) {
    out += word;
    out += "=";
    out.AppendInt(value);
}

// The number as given, so a reader of the text (a dialog's default) gets it back whole.
void AppendDoubleWord(CTextString& out, const char* word, double value) {
    out += word;
    out += "=";
    out += ShortestNumberText(value).c_str();
}

void AppendPairNumber(CTextString& out, double value) {
    const int32_t truncated = TruncateToInt(value);
    CTextString written;
    written.AppendDouble(value);
    const char* text = written.GetText();
    if (std::isfinite(value) && text != nullptr && std::strtoll(text, nullptr, 10) == truncated)
        out += text;
    else
        out.AppendInt(truncated);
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

CTextString OptTextWords(PyObject* value, bool& raw) {
    PyObject* single[1] = {value};
    CTextString words = CollectOptText(single, 1);
    raw = false;
    if (!words.IsEmpty()) return words;
    if (const char* utf8 = PyTextUtf8(value)) {
        words = RemoveUnderscores(utf8).c_str();
        raw = true;
    }
    return words;
}

}  // namespace KeywordDetail

int LineLabelArgs::Count() const {
    int count = 0;
    while (count < kKeywordNodeCapacity && !nodes[count].IsEmpty()) ++count;
    return count;
}

namespace {

using namespace KeywordDetail;

// The positional option objects, then the keywords of the family whose nodes Args holds.
template <class Args>
CWindow* ConvertKeywords(PyObject* const* args, Args& out, const CallKeywords& keywords) {
    CWindow* mainWindow = CollectPositionalOptions(args, out.optText);
    if (keywords.names != nullptr || (keywords.dict != nullptr && PyDict_Check(keywords.dict))) {
        CKeywordFamily<Args> family(out);
        CKeywordConverter<CKeywordFamily<Args>> converter(family);
        converter.Run(keywords, out.optText);
    }
    return out.optText.IsEmpty() ? nullptr : mainWindow;
}

}  // namespace

CWindow* ProcessKeywords(PyObject* const* args, KeywordArgs& out, const CallKeywords& keywords) {
    return ConvertKeywords(args, out, keywords);
}

CTextString WrittenOptText(PyObject* const* args, const CallKeywords& keywords) {
    CTextString text;
    CollectPositionalOptions(args, text);
    using Converter = CKeywordConverter<CKeywordFamily<KeywordArgs>>;
    keywords.ForEach([&](PyObject* key, PyObject* value) {
        const char* written = PyTextUtf8(key);
        const auto* row = written != nullptr ? Converter::FindRow(key, written) : nullptr;
        if (row == nullptr || row->second.valueKind != KwValueKind::OptText) return;
        bool raw = false;
        const CTextString words = OptTextWords(value, raw);
        text += ",";
        text += words.GetText();
    });
    return text;
}

bool SingleNumberKeyword(PyObject* key, PyObject* value, ckw& node) {
    if (!PyLong_CheckExact(value) && !PyFloat_CheckExact(value)) return false;
    const char* written = PyTextUtf8(key);
    if (written == nullptr) return false;
    using Converter = CKeywordConverter<CKeywordFamily<KeywordArgs>>;
    const auto* row = Converter::FindRow(key, written);
    if (row == nullptr || row->second.valueKind != KwValueKind::Number) return false;
    const MainNodes& nodes = *row->second.nodes;
    // As the conversion reads a number keyword: the int or the float (narrowed) form of the value.
    const PyNumberValue number = GetPyNumber(value);
    if (!number.ok) return false;
    KeywordTextSlots unused;  // a number's node points at nothing of the call's
    std::optional<ckw> made;
    if (number.hasInt && nodes.onInt != nullptr)
        made = nodes.onInt(number.ivalue, unused);
    else if (number.hasFloat && nodes.onFloat != nullptr)
        made = nodes.onFloat(static_cast<double>(NarrowToFloat(number.fvalue)), unused);
    if (!made) return false;
    node = *made;
    return true;
}

// The line-label family: the vector drawing call's caps, cap colours and sizes, label font,
// justification, padding, opacity and angle, and its centre point and mark.
CWindow* ProcessVectorKeywords(PyObject* const* args, LineLabelArgs& out, const CallKeywords& keywords) {
    return ConvertKeywords(args, out, keywords);
}

}  // namespace Corv
