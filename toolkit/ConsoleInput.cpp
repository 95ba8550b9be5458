// The console writer's number input: CConsoleOutput::GetFloat and CConsoleOutput::GetInteger.
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <mutex>
#include <optional>
#include <string>

#include "core/FloatNarrowing.h"
#include "engine/controls/FloatEntry.h"
#include "options/KeywordValues.h"
#include "toolkit/ConsoleOutput.h"

namespace Corv {

namespace {

// The input side is shared by every caller of the process. Lock: held for a whole GetFloat or
// GetInteger call, so a prompt and the line it reads belong together. Taken before the writer's lock,
// never while holding it.
std::mutex inputLock;
FILE* inputStream = nullptr;  // null: stdin
bool lineOverflowed = false;  // the last line ran over the limit; its rest is still unread

constexpr size_t kMaxLine = 49;
constexpr int kSkipLimit = 10000;

// Reads one line (without its line feed) of at most kMaxLine characters. A longer line leaves its
// rest in the stream; the next read first skips it, through the next line feed. False at the end of
// the input with nothing read.
bool ReadLine(std::string& line) {
    FILE* in = inputStream != nullptr ? inputStream : stdin;
    line.clear();
    if (lineOverflowed) {
        lineOverflowed = false;
        int c = 0;
        for (int skipped = 0; skipped < kSkipLimit && (c = getc(in)) != EOF && c != '\n'; ++skipped) {
        }
    }
    for (;;) {
        int c = getc(in);
        if (c == EOF) return !line.empty();
        if (c == '\n') break;
        if (line.size() == kMaxLine) {
            ungetc(c, in);
            lineOverflowed = true;
            break;
        }
        line += static_cast<char>(c);
    }
    if (!line.empty() && line.back() == '\r') line.pop_back();  // a line typed with CR LF
    return true;
}

bool OnlyBlanks(const std::string& line) {
    for (char c : line)
        if (static_cast<unsigned char>(c) > 32) return false;
    return true;
}

// An integer as the console accepts it: an optional leading '-', then digits and points only.
bool WellFormed(const std::string& line) {
    if (line.empty()) return false;
    for (size_t i = line[0] == '-' ? 1 : 0; i < line.size(); ++i)
        if ((line[i] < '0' || line[i] > '9') && line[i] != '.') return false;
    return true;
}

const char* SkipBlanks(const char* p) {
    while (*p != 0 && static_cast<unsigned char>(*p) <= 32) ++p;
    return p;
}

// atof without the locale: the leading number, 0 when there is none.
double ToDouble(const std::string& line) {
    const char* p = SkipBlanks(line.c_str());
    if (*p == '+') ++p;
    double value = 0;
    std::from_chars(p, line.c_str() + line.size(), value);
    return value;
}

// A 64-bit atoi: the leading integer, saturated; 0 when there is none.
int64_t ToInt64(const std::string& line) {
    return std::strtoll(SkipBlanks(line.c_str()), nullptr, 10);
}

// A float limit as a 64-bit integer, truncated toward zero and saturated.
int64_t Truncated(float value) {
    if (std::isnan(value)) return 0;
    if (value >= 9.2e18f) return std::numeric_limits<int64_t>::max();
    if (value <= -9.2e18f) return std::numeric_limits<int64_t>::min();
    return static_cast<int64_t>(value);
}

// The bounds in the kind the entry is compared in; the default in the kind the call returns.
template <class Limit, class Value = Limit>
struct NumberLimits {
    std::optional<Limit> min;
    std::optional<Limit> max;
    std::optional<Value> defaultValue;
    bool refuseEmpty = false;
};

// The options of GetFloat: single-precision forms first; the default as given.
NumberLimits<float, double> FloatLimits(const ckw& options) {
    kwTable table;
    kwTable::Fill(options, table);
    auto pick = [&](kwId floatId, kwId intId) -> std::optional<float> {
        if (const float* f = table.Get<float>(floatId)) return *f;
        if (const int32_t* i = table.Get<int32_t>(intId)) return static_cast<float>(*i);
        return std::nullopt;
    };
    NumberLimits<float, double> limits;
    limits.min = pick(kwId::MinValueF, kwId::MinValue);
    limits.max = pick(kwId::MaxValueF, kwId::MaxValue);
    if (const auto* range = table.Get<kwValue::FloatPair>(kwId::RangeF)) {
        limits.min = range->x;
        limits.max = range->y;
    } else if (const auto* range = table.Get<kwValue::IntPair>(kwId::Range)) {
        limits.min = static_cast<float>(range->x);
        limits.max = static_cast<float>(range->y);
    }
    if (const auto* given = table.Get<kwValue::GivenReal>(kwId::DefaultF))
        limits.defaultValue = given->given;
    else if (const int32_t* whole = table.Get<int32_t>(kwId::Default))
        limits.defaultValue = *whole;
    const bool* noBlanks = table.Get<bool>(kwId::NoBlanks);
    limits.refuseEmpty = noBlanks != nullptr && *noBlanks;
    return limits;
}

// The options of GetInteger: integer forms first, single-precision ones truncated.
NumberLimits<int64_t> IntegerLimits(const ckw& options) {
    kwTable table;
    kwTable::Fill(options, table);
    auto pick = [&](kwId intId, kwId floatId) -> std::optional<int64_t> {
        if (const int32_t* i = table.Get<int32_t>(intId)) return *i;
        if (const float* f = table.Get<float>(floatId)) return Truncated(*f);
        return std::nullopt;
    };
    NumberLimits<int64_t> limits;
    limits.min = pick(kwId::MinValue, kwId::MinValueF);
    limits.max = pick(kwId::MaxValue, kwId::MaxValueF);
    if (const auto* range = table.Get<kwValue::IntPair>(kwId::Range)) {
        limits.min = range->x;
        limits.max = range->y;
    } else if (const auto* range = table.Get<kwValue::FloatPair>(kwId::RangeF)) {
        limits.min = Truncated(range->x);
        limits.max = Truncated(range->y);
    }
    limits.defaultValue = pick(kwId::Default, kwId::DefaultF);
    const bool* noBlanks = table.Get<bool>(kwId::NoBlanks);
    const bool* noCancel = table.Get<bool>(kwId::NoCancel);
    limits.refuseEmpty = (noBlanks != nullptr && *noBlanks) || (noCancel != nullptr && *noCancel);
    return limits;
}

// How each operation converts, compares and names its numbers.
struct FloatInput {
    using Value = double;
    using Limit = float;
    static Value Convert(const std::string& line) { return ToDouble(line); }
    static std::optional<Value> Read(const std::string& line) { return ReadFloatEntry(line); }
    // At the precision of the limits: 0.1 typed against a limit of 0.1f is on the limit.
    static bool Below(Value value, Limit limit) { return NarrowToFloat(value) < limit; }
    static bool Above(Value value, Limit limit) { return NarrowToFloat(value) > limit; }
    // The limits named as the dialogs name theirs: "1e-07", not "0.000000".
    static void Hint(CConsoleOutput& out, const NumberLimits<Limit, Value>& limits) {
        if (limits.min && limits.max)
            out.Printf("\nPlease enter a value between {y}%.8g{/} and {y}%.8g{/}\n\n",
                       static_cast<double>(*limits.min), static_cast<double>(*limits.max));
        else if (limits.min)
            out.Printf("\nPlease enter a value of {y}%.8g{/} or greater\n\n",
                       static_cast<double>(*limits.min));
        else if (limits.max)
            out.Printf("\nPlease enter a value of {y}%.8g{/} or less\n\n", static_cast<double>(*limits.max));
        else
            out.Printf("%s", "\n{y}Please Enter a valid number.{/}\n\n");
    }
};

struct IntegerInput {
    using Value = int64_t;
    using Limit = int64_t;
    static Value Convert(const std::string& line) { return ToInt64(line); }
    static std::optional<Value> Read(const std::string& line) {
        if (!WellFormed(line)) return std::nullopt;
        return ToInt64(line);
    }
    static bool Below(Value value, Limit limit) { return value < limit; }
    static bool Above(Value value, Limit limit) { return value > limit; }
    static void Hint(CConsoleOutput& out, const NumberLimits<Limit>& limits) {
        if (limits.min && limits.max)
            out.Printf("\nPlease enter a value between {y}%lld{/} and {y}%lld{/}\n\n",
                       static_cast<long long>(*limits.min), static_cast<long long>(*limits.max));
        else if (limits.min)
            out.Printf("\nPlease enter a value of {y}%lld{/} or greater\n\n",
                       static_cast<long long>(*limits.min));
        else if (limits.max)
            out.Printf("\nPlease enter a value of {y}%lld{/} or less\n\n",
                       static_cast<long long>(*limits.max));
        else
            out.Printf("%s", "\n{y}Please Enter a valid number.{/}\n\n");
    }
};

template <class Input>
typename Input::Value ReadNumber(CConsoleOutput& out, const char* prompt,
                                 const NumberLimits<typename Input::Limit, typename Input::Value>& limits,
                                 bool* cancelled) {
    using Value = typename Input::Value;
    const Value fallback = limits.defaultValue ? static_cast<Value>(*limits.defaultValue) : Value{0};
    if (cancelled != nullptr) *cancelled = false;
    std::lock_guard<std::mutex> guard(inputLock);
    FILE* in = inputStream != nullptr ? inputStream : stdin;
    if (feof(in) || ferror(in)) clearerr(in);  // an end seen by an earlier call, e.g. Ctrl+D
    std::string line;
    for (;;) {
        if (prompt != nullptr && prompt[0] != 0) out.Write(prompt);
        if (!ReadLine(line)) {
            if (cancelled != nullptr) *cancelled = true;
            return fallback;
        }
        if (prompt == nullptr) return line.empty() ? fallback : Input::Convert(line);
        if (const std::optional<Value> value = Input::Read(line)) {
            bool outside = (limits.min && Input::Below(*value, *limits.min)) ||
                           (limits.max && Input::Above(*value, *limits.max));
            if (!outside) return *value;
        } else if (OnlyBlanks(line) && !limits.refuseEmpty) {
            if (!limits.defaultValue && limits.min) return static_cast<Value>(*limits.min);
            return fallback;
        }
        Input::Hint(out, limits);
    }
}

}  // namespace

void CConsoleOutput::SetInputStream(FILE* stream) {
    std::lock_guard<std::mutex> guard(inputLock);
    inputStream = stream;
    lineOverflowed = false;
}

double CConsoleOutput::GetFloat(const char* prompt, const ckw& options, bool* cancelled) {
    return ReadNumber<FloatInput>(*this, prompt, FloatLimits(options), cancelled);
}

int64_t CConsoleOutput::GetInteger(const char* prompt, const ckw& options, bool* cancelled) {
    return ReadNumber<IntegerInput>(*this, prompt, IntegerLimits(options), cancelled);
}

}  // namespace Corv
