// Every option-text reader on arbitrary text. Input: a keyword (or ";"-list), a newline, the
// option text.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "core/RgbColor.h"
#include "core/TextString.h"
#include "options/OptionReader.h"
#include "options/OptionString.h"

namespace {

// Hands the reader a fixed text that it does not own; the string behind it must outlive the
// reader's calls.
struct Source : Corv::COptionSource {
    const char* text = nullptr;
    const char* GetOptionText() const override { return text; }
    bool IsOptionSourceValid() const override { return true; }
};

void Check(bool condition) {
    if (!condition) __builtin_trap();
}

// Null stands for no value and passes. A value that is returned must be non-empty and no longer
// than kMaxValueLength.
void CheckValue(const char* value) {
    if (value) Check(std::strlen(value) <= Corv::OptionString::kMaxValueLength && *value);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string input(reinterpret_cast<const char*>(data), size);
    const size_t split = input.find('\n');
    // Without a newline the whole input is option text and the keyword is "Title".
    const std::string keyword = split == std::string::npos ? "Title" : input.substr(0, split);
    const std::string text = split == std::string::npos ? input : input.substr(split + 1);
    const char* k = keyword.c_str();
    const char* t = text.c_str();

    using namespace Corv::OptionString;
    CheckValue(GetOptionValue(t, k));
    CheckValue(GetOptionValueAny(t, k));
    // A found value must start before the end of the text, so a pointer to the terminator fails.
    if (const char* at = FindOptionValue(t, k)) Check(at >= t && at < t + text.size());
    HasOption(t, k);
    IsOptionOn(t, k);
    HasOptionAny(t, k);
    GetOptionBool(true, t, k);
    // The bounds differ from those above: the result may point at the terminator but not at the
    // first character.
    if (const char* at = FindAnyText(t, k, "a", nullptr)) Check(at > t && at <= t + text.size());
    int32_t packed = 0;
    // GetOptionValue may return null, so the colour parser has to cope with a null text as well.
    ParseColorValue(GetOptionValue(t, k), packed);
    ParseColorValue(t, packed);

    Source source;
    source.text = t;
    Corv::OptionReader reader(&source);
    bool found = false;
    Corv::RgbColor colour;
    Corv::CTextString out;
    int32_t number = 0;
    reader.GetBool(k, false);
    if (reader.GetColor(k, colour)) Check(colour.isValid());
    reader.GetIntEx(k);
    reader.GetIntEx(k, found);
    reader.GetIntEx(k, number);
    reader.GetIntOr(k, 1);
    reader.GetInt(k, number);
    const Corv::IntPairResult pair = reader.GetPair(k);
    // Only a pair marked valid is held to two non-negative numbers.
    if (pair.valid) Check(pair.a >= 0 && pair.b >= 0);
    reader.GetPair(k, Corv::IntPairResult{1, 2, true});
    // The length limit holds whether or not the keyword was found.
    Check(static_cast<size_t>(reader.GetString(k, &found).Length()) <= kMaxValueLength);
    reader.GetStringOr(k, "d");
    reader.GetText(k, out);
    return 0;
}
