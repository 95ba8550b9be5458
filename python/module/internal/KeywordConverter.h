// The keyword conversion shared by the two keyword families (KeywordArgs.h): normalising keys,
// converting values by their kind, writing the option text, reporting and warning. The family
// (KeywordFamily.h) supplies the map and the adders that turn values into its nodes.
//
// A Family provides:
//   using Info = KwInfo<its node type>;
//   static const KwInfoMap<its node type>& Map();
//   void AddBool(bool, const Info&, const char* keyword);
//   void AddInt(int32_t, ...);  void AddFloat(double, ...);  void AddStr(const char*, ...);
//   void AddColor(const RgbColor&, ...);  void AddSizeRect(const kwValue::Rect&, ...);
//   void AddCPoint(int32_t x, int32_t y, ...);
//   void AddFloatRange(double, double, ...);   // kind Range with floats
//   void AddFloatPoint(double, double, ...);   // kind Point with floats
//   void AddSize(int32_t, int32_t, ...);       // kind Size: the size and its width and height
//   void AddRectWithValue(const kwValue::Rect&, double, ...);  // kind NumberOrRect, fifth value
//   void AddAt(int32_t x, int32_t y);          // x and y given as separate keywords
// where "..." is (const Info&, const char* keyword).
#pragma once

#include "python/module/PythonApi.h"

#include <cctype>
#include <cstdint>
#include <string>
#include <type_traits>

#include "core/TextString.h"
#include "options/KeywordValues.h"
#include "options/NameTables.h"
#include "options/Placement.h"
#include "python/module/CallArgs.h"
#include "python/module/Convert.h"
#include "python/module/DebugOutput.h"
#include "python/module/KeywordMap.h"
#include "python/module/OptionText.h"

namespace Corv::KeywordDetail {

inline constexpr int32_t kUnset = 2147483647;

// Lower case (A-Z), underscores outside quotes removed.
std::string NormaliseKey(const char* key);
// word="text", an embedded double quote doubled.
void AppendQuoted(CTextString& out, const char* word, const char* text);
void AppendIntWord(CTextString& out, const char* word, int32_t value);
void AppendDoubleWord(CTextString& out, const char* word, double value);
// A number of a float pair (a size or a place) as the option text's integer readers take it back:
// its own text where that reads as the number truncated toward zero, else the truncated number
// itself (an exponent, an infinity, a NaN or a last digit rounded up would read as another number).
void AppendPairNumber(CTextString& out, double value);
// The colour as "word=\xBBGGRR " (the packed colour the option readers take).
void AppendColorWord(CTextString& out, const char* word, const RgbColor& color);
// Whether a placement name is in the table (normalised as the placement look-ups do).
bool IsPlacementName(const CNameTable& table, const char* name);

// The option words of an option-text keyword's value: an option object's text, or a str's text
// with underscores outside quotes removed (raw set, even when empty); empty for anything else.
CTextString OptTextWords(PyObject* value, bool& raw);

// The map rows of the keyword objects seen last. Programs pass the same (interned) keyword names
// call after call, so a row is found by the key object's identity before its name is normalised and
// looked up. Each entry holds a reference to its key, so the address cannot come back as another
// text. Used with the interpreter lock held. The references are never dropped: the cache is small
// and must not touch the interpreter from a static destructor after it has finished.
template <class Row>
class CKeywordRowCache {
public:
    const Row* Find(PyObject* key) const {
        for (const Entry& entry : m_entries)
            if (entry.key == key) return entry.row;
        return nullptr;
    }
    void Remember(PyObject* key, const Row* row) {
        Entry& entry = m_entries[m_next];
        m_next = (m_next + 1) % kSize;
        Py_XDECREF(entry.key);
        Py_INCREF(key);
        entry = {key, row};
    }

private:
    static constexpr int kSize = 16;
    struct Entry {
        PyObject* key = nullptr;
        const Row* row = nullptr;
    };
    Entry m_entries[kSize];
    int m_next = 0;
};

template <class Family>
class CKeywordConverter {
    using Info = typename Family::Info;
    using Row = typename std::remove_cvref_t<decltype(Family::Map())>::value_type;

public:
    explicit CKeywordConverter(Family& family) : m_family(family) {}

    // Step through the keywords, then append the positions and the keyword text to optText.
    void Run(const CallKeywords& keywords, CTextString& optText) {
        keywords.ForEach([&](PyObject* key, PyObject* value) {
            const char* written = PyTextUtf8(key);
            if (written == nullptr) return;
            const Row* row = FindRow(key, written);
            if (row == nullptr) {
                Report(kDebugWarning, "{r}Do not recognize keyword {g}\"%s\"{}", written);
                FuncWarning(PyExc_AttributeError, "Do not recognize keyword \"%s\"", written);
                return;
            }
            Convert(written, row->first.c_str(), row->second, value);
        });
        if (m_locX != kUnset) {
            optText += ",LocX=";
            optText.AppendInt(m_locX);
            optText += ",";
            if (m_locY != kUnset) {
                optText += "LocY=";
                optText.AppendInt(m_locY);
                optText += ",";
                m_family.AddAt(m_locX, m_locY);
            }
        } else if (m_locY != kUnset) {
            optText += ",LocY=";
            optText.AppendInt(m_locY);
            optText += ",";
        }
        optText += ",";
        optText += m_keywordText;
        if (!m_keywordText.IsEmpty()) {
            Report(kDebugTrace, "Keyword output opt string = {c}%s", m_keywordText.GetText());
            Report(kDebugTrace, "Entire opt string = {p}%s", optText.GetText());
        }
    }

    // The map row of a keyword; null when the map has none. Only exact texts are remembered: a
    // subclass may not be immutable.
    static const Row* FindRow(PyObject* key, const char* written) {
        static CKeywordRowCache<Row> cache;
        if (const Row* known = cache.Find(key)) return known;
        const auto& map = Family::Map();
        auto row = map.find(NormaliseKey(written));
        if (row == map.end()) return nullptr;
        if (PyUnicode_CheckExact(key)) cache.Remember(key, &*row);
        return &*row;
    }

private:
    void Convert(const char* written, const char* mapKey, const Info& info, PyObject* value) {
        const char* emit = info.emitName != nullptr ? info.emitName : mapKey;
        CTextString text;
        std::string error;
        switch (info.valueKind) {
            case KwValueKind::Font:
                ConvertFont(emit, info, value, text, error);
                break;
            case KwValueKind::Color:
            case KwValueKind::BoolOrColor:
                ConvertColor(emit, info, value, text, error);
                break;
            case KwValueKind::Range:
                ConvertRange(written, emit, info, value, text, error);
                break;
            case KwValueKind::Int:
                if (const PyNumberArg number = ReadNumber(value); number.IsNumber()) {
                    AppendIntWord(text, emit, number.AsInt());
                    m_family.AddInt(number.AsInt(), info, emit);
                } else {
                    error = NumberError(written);
                }
                break;
            case KwValueKind::Number: {
                const PyNumberValue number = GetPyNumber(value);  // a raising converter ends the call
                if (!number.ok)
                    error = NumberError(written);
                else if (number.hasInt)
                    m_family.AddInt(number.ivalue, info, emit);
                else if (number.hasFloat)
                    m_family.AddFloat(number.fvalue, info, emit);
                else
                    m_family.AddInt(0, info, emit);
                break;
            }
            case KwValueKind::Point:
                ConvertPoint(written, emit, info, value, error);
                break;
            case KwValueKind::OptText:
                ConvertOptText(written, emit, info, value, text, error);
                break;
            case KwValueKind::Text:
                if (const char* utf8 = PyTextUtf8(value)) {
                    AppendQuoted(text, emit, utf8);
                    m_family.AddStr(utf8, info, emit);
                } else {
                    error = Quote("Option keyword \"%s\" should be a text string.", written);
                }
                break;
            case KwValueKind::Flag:
            case KwValueKind::TextOnlyFlag:
            case KwValueKind::ZeroFlag:
                ConvertFlag(written, emit, info, value, text, error);
                break;
            case KwValueKind::Location:
            case KwValueKind::Size:
                ConvertPair(written, emit, info, value, text, error);
                break;
            case KwValueKind::Rect: {
                const PyRectValue rect = GetPyRect(value);
                if (rect.valid)
                    m_family.AddSizeRect(kwValue::Rect{rect.x, rect.y, rect.w, rect.h}, info, emit);
                else
                    error = Quote(
                        "Keyword \"%s\" should be a set of 4 integers (representing x,y,w,h), floats in a "
                        "tuple, "
                        "list or an array, i.e. bound_bpx=(50,10,300,400)",
                        written);
                break;
            }
            case KwValueKind::X:
            case KwValueKind::Y:
                if (const PyNumberArg number = ReadNumber(value); number.IsNumber())
                    (info.valueKind == KwValueKind::X ? m_locX : m_locY) = number.AsInt();
                break;
            case KwValueKind::CenterName:
            case KwValueKind::JustName:
                ConvertPlacement(written, emit, info, value, text, error);
                break;
            case KwValueKind::Any:
                ConvertAny(emit, info, value, text, error);
                break;
            case KwValueKind::NumberOrRect:
                ConvertNumberOrRect(written, emit, info, value, error);
                break;
            default:
                Report(kDebugTrace, "{r}case for keyword \"%s\" not handled yet", emit);
                break;
        }
        if (!error.empty()) {
            Report(kDebugWarning, "{r}%s", error.c_str());
            FuncWarning(PyExc_AttributeError, "%s", error.c_str());
        }
        if (!text.IsEmpty()) {
            m_keywordText += text;
            m_keywordText += ",";
        }
    }

    static std::string Quote(const char* format, const char* name) {
        std::string text = format;
        const size_t marker = text.find("%s");
        text.replace(marker, 2, name);
        return text;
    }
    static std::string NumberError(const char* written) {
        return Quote("Keyword \"%s\" must be a valid number (integer or float).", written);
    }

    void ConvertFont(const char* emit, const Info& info, PyObject* value, CTextString& text,
                     std::string& error) {
        if (const char* utf8 = PyTextUtf8(value)) {
            AppendQuoted(text, emit, utf8);
            m_family.AddStr(utf8, info, emit);
        } else if (const PyNumberArg size = ReadNumber(value); size.IsWhole()) {
            AppendIntWord(text, emit, size.whole);
            m_family.AddInt(size.whole, info, emit);
        } else if (size.IsReal()) {
            AppendDoubleWord(text, emit, size.value);
            m_family.AddFloat(size.value, info, emit);
        } else {
            error = Quote(
                "For keyword \"%s\" a valid font type was not found.  A valid font type is a string name of "
                "the "
                "font or a number specifying the font size.",
                emit);
        }
    }

    void ConvertColor(const char* emit, const Info& info, PyObject* value, CTextString& text,
                      std::string& error) {
        const bool orBool = info.valueKind == KwValueKind::BoolOrColor;
        if (orBool && IsPyBool(value)) {
            const bool on = IsPyTrue(value);
            if (on) text += emit;
            m_family.AddBool(on, info, emit);
            return;
        }
        if (const char* utf8 = PyTextUtf8(value)) {
            m_family.AddStr(utf8, info, emit);
            AppendQuoted(text, emit, utf8);
            return;
        }
        const RgbColor color = GetPyRgbColor(value, RgbColor{});
        if (color.isValid()) {
            AppendColorWord(text, emit, color);
            m_family.AddColor(color, info, emit);
        } else if (orBool) {
            error = Quote(
                "For keyword \"%s\": Could not find True/False or valid color. A color should be a list, "
                "tuple, "
                "array of RGB values or a color name string.",
                emit);
        } else {
            error = Quote(
                "Color value for keyword \"%s\" was not a valid color.  A color should be a list, tuple, "
                "array of "
                "RGB values or a color name string.",
                emit);
        }
    }

    void ConvertRange(const char* written, const char* emit, const Info& info, PyObject* value,
                      CTextString& text, std::string& error) {
        const PyNumberPairValue pair = GetPyNumberPair(value);
        if (pair.valid && pair.hasInt) {
            text += "MinValue=";
            text.AppendInt(pair.ix);
            text += ",MaxValue=";
            text.AppendInt(pair.iy);
            m_family.AddCPoint(pair.ix, pair.iy, info, emit);
        } else if (pair.valid && pair.hasDouble) {
            text += "MinValue=";
            text.AppendDouble(pair.dx);
            text += ",MaxValue=";
            text.AppendDouble(pair.dy);
            m_family.AddFloatRange(pair.dx, pair.dy, info, emit);
        } else {
            error = Quote(
                "Keyword \"%s\" should be a range pair of integers, floats in a tuple, list or an array, "
                "i.e. "
                "range=(50,10)",
                written);
        }
    }

    void ConvertPoint(const char* written, const char* emit, const Info& info, PyObject* value,
                      std::string& error) {
        const PyNumberPairValue pair = GetPyNumberPair(value);
        if (pair.valid && pair.hasInt)
            m_family.AddCPoint(pair.ix, pair.iy, info, emit);
        else if (pair.valid && pair.hasDouble)
            m_family.AddFloatPoint(pair.dx, pair.dy, info, emit);
        else
            error = Quote(
                "Keyword \"%s\" should be a range pair of integers, floats in a tuple, list or an array.",
                written);
    }

    void ConvertOptText(const char* written, const char* emit, const Info& info, PyObject* value,
                        CTextString& text, std::string& error) {
        bool raw = false;
        text = OptTextWords(value, raw);
        if (raw) m_family.AddStr(text.GetText(), info, emit);
        if (text.IsEmpty()) error = Quote("Option keyword \"%s\" should be a text string.", written);
    }

    void ConvertFlag(const char* written, const char* emit, const Info& info, PyObject* value,
                     CTextString& text, std::string& error) {
        if (!IsPyBool(value)) {
            error = Quote("Keyword \"%s\" should be a boolean value (True or False).", written);
            return;
        }
        const bool on = IsPyTrue(value);
        if (info.valueKind == KwValueKind::ZeroFlag) {
            if (on) {
                text += emit;
                text += "=0";
            }
            return;
        }
        if (on) text += emit;
        if (info.valueKind == KwValueKind::Flag) m_family.AddBool(on, info, emit);
    }

    void ConvertPair(const char* written, const char* emit, const Info& info, PyObject* value,
                     CTextString& text, std::string& error) {
        const bool size = info.valueKind == KwValueKind::Size;
        const PyNumberPairValue pair = GetPyNumberPair(value);
        if (!pair.valid || (!pair.hasInt && !pair.hasDouble)) {
            error = Quote(
                size ? "Keyword \"%s\" should be a  pair of integers, floats in a tuple, list or an array, "
                       "i.e. size=(50,10)"
                     : "Keyword \"%s\" should be a  pair of integers, floats in a tuple, list or an array, "
                       "i.e. at=(50,10)",
                written);
            return;
        }
        const char* first = size ? (pair.hasInt ? "SizeX=" : "SizeX =") : "LocX=";
        const char* second = size ? ",SizeY=" : ",LocY=";
        int32_t x = pair.ix;
        int32_t y = pair.iy;
        text += first;
        if (pair.hasInt) {
            text.AppendInt(x);
            text += second;
            text.AppendInt(y);
        } else {
            AppendPairNumber(text, pair.dx);
            text += second;
            AppendPairNumber(text, pair.dy);
            x = TruncateToInt(pair.dx);
            y = TruncateToInt(pair.dy);
        }
        if (size)
            m_family.AddSize(x, y, info, emit);
        else
            m_family.AddCPoint(x, y, info, emit);
    }

    void ConvertPlacement(const char* written, const char* emit, const Info& info, PyObject* value,
                          CTextString& text, std::string& error) {
        const char* utf8 = PyTextUtf8(value);
        if (utf8 == nullptr) {
            error = Quote("Option keyword for \"%s\" should be a text string.", written);
            return;
        }
        AppendQuoted(text, emit, utf8);
        const bool center = info.valueKind == KwValueKind::CenterName;
        if (IsPlacementName(center ? JustificationNames() : PlacementNames(), utf8)) {
            m_family.AddStr(utf8, info, emit);
            return;
        }
        error = Quote(center ? "keyword: \"%s\" --> String for keyword SetCenter should be something like "
                               "\"bottom\",\"top\",\"topcenter\",\"center\",\"bottom_left\", etc."
                             : "keyword: \"%s\" --> String for keyword should be something like "
                               "\"bottom\",\"top\",\"topcenter\",\"center\",\"bottom_left\", etc.",
                      text.GetText());
    }

    void ConvertAny(const char* emit, const Info& info, PyObject* value, CTextString& text,
                    std::string& error) {
        const PyNumberArg number = ReadNumber(value);
        if (IsPyBool(value)) {
            const bool on = IsPyTrue(value);
            text += emit;
            text += on ? "=T" : "=F";
            m_family.AddBool(on, info, emit);
        } else if (const char* utf8 = PyTextUtf8(value)) {
            AppendQuoted(text, emit, utf8);
            m_family.AddStr(utf8, info, emit);
        } else if (number.IsWhole()) {
            AppendIntWord(text, emit, number.whole);
            m_family.AddFloat(number.whole, info, emit);
        } else if (number.IsReal()) {
            AppendDoubleWord(text, emit, number.value);
            m_family.AddFloat(number.value, info, emit);
        } else {
            error = Quote("Keyword \"%s\" should be an integer or float value.", emit);
        }
    }

    void ConvertNumberOrRect(const char* written, const char* emit, const Info& info, PyObject* value,
                             std::string& error) {
        if (const PyNumberArg number = ReadNumber(value); number.IsNumber()) {
            m_family.AddFloat(number.AsDouble(), info, emit);
            return;
        }
        bool fourNumbers = (PyList_Check(value) || PyTuple_Check(value)) && PySequence_Size(value) >= 4;
        for (Py_ssize_t i = 0; fourNumbers && i < 4; ++i)
            fourNumbers = ReadNumber(PySequence_Fast_GET_ITEM(value, i)).IsNumber();
        if (!fourNumbers) {
            error = Quote(
                "Keyword \"%s\" should be a either a int/float value, or a set of 4 integers (representing "
                "x,y,w,h), "
                "floats in a tuple, list or an array, i.e. bound_bpx=(50,10,300,400)",
                written);
            return;
        }
        bool extraGiven = false;
        const PyRectExValue rect = GetPyRectEx(value, extraGiven);
        const kwValue::Rect area{rect.x, rect.y, rect.w, rect.h};
        if (extraGiven)
            m_family.AddRectWithValue(area, static_cast<double>(rect.extra), info, emit);
        else
            m_family.AddSizeRect(area, info, emit);
    }

    Family& m_family;
    CTextString m_keywordText;
    int32_t m_locX = kUnset;
    int32_t m_locY = kUnset;
};

// The option-object text of the positional arguments (while the toolkit is ready); the main
// window when it has one and the text is not empty.
CWindow* CollectPositionalOptions(PyObject* const* args, CTextString& optText);

}  // namespace Corv::KeywordDetail
