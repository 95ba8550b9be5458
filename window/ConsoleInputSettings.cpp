/*
 * Fills a console input record from a keyword table, laying the given keywords over values the
 * caller has already put there. GetConsoleInputOptions drives the small readers for colours, range
 * and placement, and each reader passes the record's present value along as the fallback. Numeric
 * limits are kept twice, as double and as int, and SetMin and SetMax keep the two forms and their
 * flag in step. The record owns its label bytes, so copying and cutting the label are handled here
 * as well.
 */
#include "window/ConsoleInputSettings.h"

#include <cmath>
#include <cstring>

#include "core/RgbColor.h"
#include "options/KeywordValues.h"
#include "options/Placement.h"
#include "window/ColorChoice.h"

namespace Corv {

namespace {

// A float limit as an int: truncated, NaN as 0, out-of-range values saturated.
int32_t ToInt(double value) {
    // NaN must be caught first: it fails both comparisons below and would reach the cast, which is
    // undefined for it. Otherwise 3e9 gives INT32_MAX and -2.7 gives -2.
    if (std::isnan(value)) return 0;
    if (value >= 2147483647.0) return INT32_MAX;
    if (value <= -2147483648.0) return INT32_MIN;
    return static_cast<int32_t>(value);
}

// A keyword given as false still overrides a current true; only an absent one keeps it.
bool FlagOf(const kwTable& table, kwId id, bool current) {
    const bool* value = table.Get<bool>(id);
    return value != nullptr ? *value : current;
}

// A valid colour of the record or the text, as 0x00BBGGRR; the current value otherwise.
int32_t ColourOf(const RgbColor* record, const char* text, int32_t current) {
    // GetColorOrName takes the address of a text pointer, so the parameter needs a named local to
    // point at.
    const char* const holder = text;
    RgbColor colour;
    if (!GetColorOrName(record != nullptr && record->isValid() ? record : nullptr,
                        holder != nullptr ? &holder : nullptr, colour))
        return current;
    return colour.isValid() ? static_cast<int32_t>(colour.ToColorRef()) : current;
}

void ReadColours(ConsoleInputSettings& s, const kwTable& table) {
    // Only the first entry of each background pair is used.
    const auto* bg = table.Get<kwValue::BgColor>(kwId::bgColor);
    const auto* bgText = table.Get<kwValue::ColorTextPair>(kwId::bgColorText);
    s.background = ColourOf(bg != nullptr ? &bg->first : nullptr, bgText != nullptr ? bgText->first : nullptr,
                            s.background);
    const char* const* fgText = table.Get<const char*>(kwId::fgColorText);
    s.text = ColourOf(table.Get<RgbColor>(kwId::fgColor), fgText != nullptr ? *fgText : nullptr, s.text);
}

// Both forms are stored, so a minimum of 2.5 leaves floatMin at 2.5 and intMin at 2.
void SetMin(ConsoleInputSettings& s, double value) {
    s.floatMin = value;
    s.intMin = ToInt(value);
    s.minSet = true;
}

void SetMax(ConsoleInputSettings& s, double value) {
    s.floatMax = value;
    s.intMax = ToInt(value);
    s.maxSet = true;
}

// The range group in its order; a later keyword overwrites an earlier one.
void ReadRange(ConsoleInputSettings& s, const kwTable& table) {
    // The flags are cleared so that afterwards they show only what this table gave. A minimum from
    // the caller's defaults therefore does not pair with a lone MaxValue: that counts as half a
    // range. Range 1 to 10 together with MaxValue 20 ends as 1 to 20.
    const bool hadMin = s.minSet, hadMax = s.maxSet;
    s.minSet = s.maxSet = false;
    if (const auto* range = table.Get<kwValue::IntPair>(kwId::Range))
        SetMin(s, range->x), SetMax(s, range->y);
    if (const auto* range = table.Get<kwValue::FloatPair>(kwId::RangeF))
        SetMin(s, range->x), SetMax(s, range->y);
    if (const int32_t* value = table.Get<int32_t>(kwId::MinValue)) SetMin(s, *value);
    if (const float* value = table.Get<float>(kwId::MinValueF)) SetMin(s, *value);
    if (const int32_t* value = table.Get<int32_t>(kwId::MaxValue)) SetMax(s, *value);
    if (const float* value = table.Get<float>(kwId::MaxValueF)) SetMax(s, *value);
    const bool anyGiven = s.minSet || s.maxSet;
    // Without a range keyword no limit was written, so putting the two flags back restores the
    // earlier range whole.
    if (!anyGiven) {
        s.minSet = hadMin;
        s.maxSet = hadMax;
        return;
    }
    // Half a range, a reversed one or one that is no number is no range at all.
    if (s.minSet != s.maxSet || !(s.floatMin <= s.floatMax)) s.minSet = s.maxSet = false;
}

void ReadPlacement(ConsoleInputSettings& s, const kwTable& table) {
    // All three flags come from one placement value, so any other placement, or none, clears flags
    // set earlier.
    const int32_t placement =
        Placement::FromKeywords(table[kwId::JustText], table[kwId::Just], Placement::None, false);
    s.centreX = placement == Placement::Center;
    s.centreX2 = placement == Placement::CenterX;
    s.atBottom = placement == Placement::BottomCenter;
}

}  // namespace

// Fields are copied one by one: a field added to the struct must be added here too, or the target
// keeps its old value.
void ConsoleInputSettings::CopyFrom(const ConsoleInputSettings& other) {
    if (this == &other) return;
    std::memcpy(label, other.label, sizeof label);
    column = other.column;
    xPixels = other.xPixels;
    useColours = other.useColours;
    widthChars = other.widthChars;
    lineFeeds = other.lineFeeds;
    lineFeedsSet = other.lineFeedsSet;
    background = other.background;
    text = other.text;
    autoScroll = other.autoScroll;
    minSet = other.minSet;
    maxSet = other.maxSet;
    extraLine = other.extraLine;
    intMin = other.intMin;
    intMax = other.intMax;
    floatMin = other.floatMin;
    floatMax = other.floatMax;
    width = other.width;
    borderStyle1 = other.borderStyle1;
    borderStyle2 = other.borderStyle2;
    useStored = other.useStored;
    whiteOnBlack = other.whiteOnBlack;
    allowEmpty = other.allowEmpty;
    noBlanks = other.noBlanks;
    centreX = other.centreX;
    centreX2 = other.centreX2;
    atBottom = other.atBottom;
    style = other.style;
}

// The source must not point into this record's own label, whose first byte is cleared before the
// source is read.
void ConsoleInputSettings::SetLabel(const char* source) {
    label[0] = 0;
    if (source == nullptr) return;
    size_t n = std::strlen(source);
    if (n > kLabelLimit) {
        // source[n] is the first byte cut off; while it is a UTF-8 continuation byte the cut moves
        // back. A three-byte character at offsets 398 to 400 moves it from 399 to 398, dropping
        // that character whole.
        n = kLabelLimit;
        while (n > 0 && (static_cast<unsigned char>(source[n]) & 0xC0) == 0x80) --n;  // a whole character
    }
    std::memcpy(label, source, n);
    label[n] = 0;
}

void GetConsoleInputOptions(ConsoleInputSettings& s, const kwTable& table) {
    const char* const* labelText = table.Get<const char*>(kwId::Label);
    s.SetLabel(labelText != nullptr ? *labelText : nullptr);
    ReadColours(s, table);
    // A negative x becomes 0, which means no pixel position is set.
    if (const int32_t* x = table.Get<int32_t>(kwId::Keyword84)) s.xPixels = *x < 0 ? 0 : *x;
    if (const char* const* style = table.Get<const char*>(kwId::Style)) s.style = *style;
    // Width wins when both keywords are present; WidthF is truncated, so 7.9 gives 7.
    if (const int32_t* width = table.Get<int32_t>(kwId::Width)) {
        s.width = *width;
    } else if (const float* widthF = table.Get<float>(kwId::WidthF)) {
        s.width = ToInt(*widthF);
    }
    // The minimum applies only to a width given here: 3 becomes 5, while a smaller default from
    // the caller stays.
    if ((table.Has(kwId::Width) || table.Has(kwId::WidthF)) && s.width < ConsoleInputSettings::kMinimumWidth)
        s.width = ConsoleInputSettings::kMinimumWidth;
    ReadRange(s, table);
    s.autoScroll = FlagOf(table, kwId::AutoScroll, s.autoScroll);
    s.borderStyle1 = FlagOf(table, kwId::Border, s.borderStyle1);
    s.borderStyle2 = FlagOf(table, kwId::ThickBorder, s.borderStyle2);
    s.noBlanks = FlagOf(table, kwId::NoBlanks, s.noBlanks);
    s.useColours = FlagOf(table, kwId::WinColors, s.useColours);
    ReadPlacement(s, table);
    // No keyword sets lineFeeds, so this flag follows the count the caller filled in.
    s.lineFeedsSet = s.lineFeeds > 0;
}

}  // namespace Corv
