#include "python/module/KeywordArgs.h"

#include <cstdio>
#include <new>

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

int LineLabelArgs::Count() const {
    int count = 0;
    while (count < kKeywordNodeCapacity && !nodes[count].IsEmpty()) ++count;
    return count;
}

namespace {

using namespace KeywordDetail;

// The positional option objects, then the keywords of the family whose nodes Args holds.
template <class Args>
CWindow* ConvertKeywords(PyObject* const* args, Args& out, PyObject* kwargs) {
    CWindow* mainWindow = CollectPositionalOptions(args, out.optText);
    if (kwargs != nullptr && PyDict_Check(kwargs)) {
        CKeywordFamily<Args> family(out);
        CKeywordConverter<CKeywordFamily<Args>> converter(family);
        converter.Run(kwargs, out.optText);
    }
    return out.optText.IsEmpty() ? nullptr : mainWindow;
}

}  // namespace

CWindow* ProcessKeywords(PyObject* const* args, KeywordArgs& out, PyObject* kwargs) {
    return ConvertKeywords(args, out, kwargs);
}

// The line-label family: the vector drawing call's caps, cap colours and sizes, label font,
// justification, padding, opacity and angle, and its centre point and mark.
CWindow* ProcessVectorKeywords(PyObject* const* args, LineLabelArgs& out, PyObject* kwargs) {
    return ConvertKeywords(args, out, kwargs);
}

}  // namespace Corv
