// OptionReader: reads single options (flags, integers, pairs, colours, texts) out of the option
// text attached to a window. It is the option facet of a window: the window implements
// COptionSource and owns a reader pointed at itself. The text belongs to whoever attached it and
// must outlive the reads.
//
// Readers run on the caller's thread; every value is copied out of the look-up buffer at once.
#pragma once

#include <atomic>
#include <cstdint>

#include "core/TextString.h"

namespace Corv {

struct RgbColor;

// What the reader needs of its window.
class COptionSource {
public:
    // The attached option text; null when none was set.
    virtual const char* GetOptionText() const = 0;
    // Whether the window is usable (engine, engine window and valid flag set).
    virtual bool IsOptionSourceValid() const = 0;

protected:
    ~COptionSource() = default;
};

// While set (the Python module sets it at start), an option whose value is the word none, in any
// letter case, counts as absent for the text readers.
inline std::atomic<bool> NoneMeansAbsent{false};

struct IntPairResult {
    int32_t a = 0;
    int32_t b = 0;
    bool valid = false;
};

class OptionReader {
public:
    explicit OptionReader(const COptionSource* window = nullptr) : m_window(window) {}

    // Names marked "alternatives" may list several keywords: ";WinColors;WinColor".

    // True when the option is on (bare, or a value starting with T, t or 1), else defaultValue
    // (an explicit false value also gives the default). Alternatives.
    bool GetBool(const char* name, bool defaultValue) const;
    // A colour value ("\x" hexadecimal or colour text); out is changed only on success.
    // Alternatives.
    bool GetColor(const char* name, RgbColor& out) const;
    // Integer values, converted from their leading digits (a value without digits is present and
    // 0). Alternatives.
    int32_t GetIntEx(const char* name) const;
    int32_t GetIntEx(const char* name, bool& found) const;
    bool GetIntEx(const char* name, int32_t& out) const;
    int32_t GetIntOr(const char* name, int32_t defaultValue) const;
    // As GetIntEx with out, without alternatives.
    bool GetInt(const char* name, int32_t& out) const;
    // A value "a,b" of two non-negative integers; invalid otherwise.
    IntPairResult GetPair(const char* name) const;
    IntPairResult GetPair(const char* name, IntPairResult defaultValue) const;
    // Text values; an empty value (or none, see NoneMeansAbsent) is absent.
    CTextString GetString(const char* name, bool* found = nullptr) const;
    CTextString GetStringOr(const char* name, const char* defaultText) const;
    CTextString GetTextOr(const char* name, const char* defaultText) const {
        return GetStringOr(name, defaultText);
    }
    // out becomes the value when one is present; false (out unchanged) otherwise.
    bool GetText(const char* name, CTextString& out) const;
    bool ReadText(const char* name, CTextString& out) const { return GetText(name, out); }

private:
    const char* Text() const;
    const char* TextValue(const char* name) const;

    const COptionSource* m_window;
};

}  // namespace Corv
