/*
 * Writes words of option text into a slot the caller supplies and returns that slot. Helpers at
 * the top, one per value form, do the formatting, and the macros below tie public functions in opt
 * to a literal and one helper. The formatting helpers start through Begin, which empties the slot,
 * so a slot carries the result of one builder call and longer texts come from adding slots
 * together. The functions at the end pack colours and take their own slots from the pool.
 */
#include "options/OptionWords.h"

#include <cstdio>
#include <cstring>

#include "core/NumberText.h"
#include "core/RgbColor.h"
#include "core/TextString.h"

namespace Corv {

namespace {

// Every builder empties its slot first; a slot from the pool is empty already, but a caller may
// hand in any option text.
COptionText& Begin(COptionText& slot, const char* literal) {
    slot.Empty();
    slot.Append(literal);
    return slot;
}

COptionText& Bare(COptionText& slot, const char* literal) {
    Begin(slot, literal);
    slot.Append(",", 1);
    return slot;
}

// With on false an empty quoted word is written in place of the literal, so the call yields a word
// either way.
COptionText& Flag(COptionText& slot, const char* literal, bool on) {
    return on ? Bare(slot, literal) : Bare(slot, " \"\"");
}

COptionText& Integer(COptionText& slot, const char* literal, int32_t value) {
    char digits[16];
    const int n = std::snprintf(digits, sizeof digits, "%d,", value);
    Begin(slot, literal);
    slot.Append(digits, static_cast<size_t>(n));
    return slot;
}

// The trip through float shows in the digits: 12.6 is written as 12.60000038. The largest float
// has 39 digits before the point, which still fits in 64 characters.
COptionText& Real(COptionText& slot, const char* literal, double value) {
    char digits[64];
    const int n =
        std::snprintf(digits, sizeof digits, "%.8f,", static_cast<double>(static_cast<float>(value)));
    Begin(slot, literal);
    // A negative n means an error and an n of 64 or more a truncated text; neither is a usable
    // length for digits.
    slot.Append(digits, n > 0 && static_cast<size_t>(n) < sizeof digits ? static_cast<size_t>(n) : 0);
    return slot;
}

COptionText& GivenReal(COptionText& slot, const char* literal, double value) {
    Begin(slot, literal);
    slot.Append(FixedNumberText(value, 8).c_str());
    slot.Append(",", 1);
    return slot;
}

// Appends text between double quotes, doubling every double quote inside it.
void AppendQuoted(COptionText& slot, const char* text) {
    slot.Append("\"", 1);
    // Each pass copies up to and including the next quote, then adds a second one. For a"b the
    // first pass writes a"" and the second finds no quote, writes b and stops.
    for (const char* p = text ? text : ""; *p;) {
        const char* quote = std::strchr(p, '"');
        if (!quote) {
            slot.Append(p);
            break;
        }
        slot.Append(p, static_cast<size_t>(quote - p) + 1);
        slot.Append("\"", 1);
        p = quote + 1;
    }
    slot.Append("\"", 1);
}

COptionText& Text(COptionText& slot, const char* literal, const char* text) {
    Begin(slot, literal);
    AppendQuoted(slot, text);
    slot.Append(",", 1);
    return slot;
}

COptionText& Colour(COptionText& slot, const char* literal, PackedColor color) {
    char digits[16];
    // The cast lets %x print the bits of a negative value, so -1 gives \xffffffff. There is no
    // zero padding: red 255, green 128, blue 0 packs to 80ff and is written \x80ff.
    const int n = std::snprintf(digits, sizeof digits, "\\x%x,", static_cast<uint32_t>(color.value));
    Begin(slot, literal);
    slot.Append(digits, static_cast<size_t>(n));
    return slot;
}

}  // namespace

namespace opt {

// Name and literal are separate because they can differ: NonPrimary writes _NonPrimary. The
// literal must bring its own leading blank, and for words with a value the equals sign, as the
// helpers add neither.
#define CORV_BARE_WORD(name, literal)      \
    COptionText& name(COptionText& slot) { \
        return Bare(slot, literal);        \
    }
#define CORV_FLAG_WORD(name, literal)               \
    COptionText& name(COptionText& slot, bool on) { \
        return Flag(slot, literal, on);             \
    }
// Default, MaxValue and MinValue also exist for double, so the argument type picks the format: 5
// gives 5, but 5.0 gives 5.00000000.
#define CORV_INT_WORD(name, literal)                      \
    COptionText& name(COptionText& slot, int32_t value) { \
        return Integer(slot, literal, value);             \
    }
#define CORV_REAL_WORD(name, literal)                    \
    COptionText& name(COptionText& slot, double value) { \
        return Real(slot, literal, value);               \
    }
#define CORV_TEXT_WORD(name, literal)                        \
    COptionText& name(COptionText& slot, const char* text) { \
        return Text(slot, literal, text);                    \
    }
#define CORV_COLOUR_WORD(name, literal)                       \
    COptionText& name(COptionText& slot, PackedColor color) { \
        return Colour(slot, literal, color);                  \
    }

CORV_BARE_WORD(AllowDrag, " AllowDrag")
CORV_BARE_WORD(AsFloat, " AsFloat")
CORV_BARE_WORD(Border, " Border")
CORV_BARE_WORD(CenterX, " CenterX")
CORV_BARE_WORD(DebugMode, " DebugMode")
CORV_BARE_WORD(DirectDraw, " DirectDraw")
CORV_BARE_WORD(Disabled, " Disabled")
CORV_BARE_WORD(FloatsOnly, " FloatsOnly")
CORV_BARE_WORD(Hidden, " Hidden")
CORV_BARE_WORD(Horz, " Horz")
CORV_BARE_WORD(NoAutoUpdate, " NoAutoUpdate")
CORV_BARE_WORD(NoBorder, " NoBorder")
CORV_BARE_WORD(NoClose, " NoClose")
CORV_BARE_WORD(NonPrimary, " _NonPrimary")
CORV_BARE_WORD(NoScrollbar, " NoScrollbar")
CORV_BARE_WORD(NoSizing, " NoSizing")
CORV_BARE_WORD(NoSysMenu, " NoSysMenu")
CORV_BARE_WORD(NumbersOnly, " NumbersOnly")
CORV_BARE_WORD(ReadOnly, " ReadOnly")
CORV_BARE_WORD(RealTime, " RealTime")
CORV_BARE_WORD(Recessed, " Recessed")
CORV_BARE_WORD(Resizeable, " Resizeable")
CORV_BARE_WORD(ResizeOk, " ResizeOk")
CORV_BARE_WORD(ShowValue, " ShowValue")
CORV_BARE_WORD(TextCenterX, " TextCenterX")
CORV_BARE_WORD(TextLeft, " TextLeft")
CORV_BARE_WORD(TextRight, " TextRight")
CORV_BARE_WORD(ThickBorder, " ThickBorder")
CORV_BARE_WORD(Transparent, " Transparent")
CORV_BARE_WORD(Vert, " Vert")
CORV_BARE_WORD(Vertical, " Vertical")

CORV_FLAG_WORD(AllowRollover, " AllowRollover")
CORV_FLAG_WORD(Checked, " Checked")
CORV_FLAG_WORD(HScroll, " HScroll")
CORV_FLAG_WORD(MultiLine, " MultiLine")
CORV_FLAG_WORD(VScroll, " VScroll")
CORV_FLAG_WORD(WantReturn, " WantReturn")
CORV_FLAG_WORD(WinColors, " WinColors")

CORV_INT_WORD(AutoUpdate, " AutoUpdate=")
CORV_INT_WORD(ControlID, " ControlID=")
CORV_INT_WORD(Default, " Default=")
CORV_INT_WORD(GroupID, " GroupID=")
CORV_INT_WORD(MaxValue, " MaxValue=")
CORV_INT_WORD(MinValue, " MinValue=")
CORV_INT_WORD(Opacity, " Opacity=")

CORV_REAL_WORD(Default, " Default=")
CORV_REAL_WORD(MaxValue, " MaxValue=")
CORV_REAL_WORD(MinValue, " MinValue=")

CORV_TEXT_WORD(Default, " Default=")
CORV_TEXT_WORD(Font, " Font=")
CORV_TEXT_WORD(FontChecked, " FontChecked=")
CORV_TEXT_WORD(FontHigh, " FontHigh=")
CORV_TEXT_WORD(Group, " Group=")
CORV_TEXT_WORD(Name, " Name=")
CORV_TEXT_WORD(Style, " Style=")
CORV_TEXT_WORD(Title, " Title=")
CORV_TEXT_WORD(ValidateGroup, " ValidateGroup=")
CORV_TEXT_WORD(ValueColor, " ValueColor=")
CORV_TEXT_WORD(ValueFont, " ValueFont=")
CORV_TEXT_WORD(bgChecked, " bgChecked=")
CORV_TEXT_WORD(bgColor, " bgColor=")
CORV_TEXT_WORD(bgHigh, " bgHigh=")
CORV_TEXT_WORD(cbTitleCell, " cbTitleCell=")
CORV_TEXT_WORD(fgChecked, " fgChecked=")
CORV_TEXT_WORD(fgColor, " fgColor=")
CORV_TEXT_WORD(fgHigh, " fgHigh=")

CORV_COLOUR_WORD(ValueColor, " ValueColor=")
CORV_COLOUR_WORD(bgChecked, " bgChecked=")
CORV_COLOUR_WORD(bgColor, " bgColor=")
CORV_COLOUR_WORD(bgColor2, " bgColor2=")
CORV_COLOUR_WORD(bgHigh, " bgHigh=")
CORV_COLOUR_WORD(fgChecked, " fgChecked=")
CORV_COLOUR_WORD(fgColor, " fgColor=")
CORV_COLOUR_WORD(fgHigh, " fgHigh=")

#undef CORV_BARE_WORD
#undef CORV_FLAG_WORD
#undef CORV_INT_WORD
#undef CORV_REAL_WORD
#undef CORV_TEXT_WORD
#undef CORV_COLOUR_WORD

COptionText& GivenDefault(COptionText& slot, double value) {
    // Shares its literal with Default but skips the route through float, so 12.6 keeps the digits
    // 12.60000000.
    return GivenReal(slot, " Default=", value);
}

COptionText& Label(COptionText& slot, const char* text, int32_t justification) {
    // Text has to come first because it empties the slot; _Just is then appended right behind its
    // comma, with no blank between.
    Text(slot, " Label=", text);
    char digits[24];
    const int n = std::snprintf(digits, sizeof digits, "_Just=%d,", justification);
    slot.Append(digits, static_cast<size_t>(n));
    return slot;
}

// A name of exactly 250 characters is still written as given. A null value leaves out the equals
// sign, while an empty one writes ="" after the name.
COptionText& Raw(COptionText& slot, const char* name, const char* value) {
    slot.Empty();
    if (!name || !*name)
        name = "<EmptyString>";
    else if (std::strlen(name) > 250)
        name = "<StringTooLong>";
    slot.Append(name);
    if (value) {
        slot.Append("=", 1);
        AppendQuoted(slot, value);
    }
    slot.Append(",", 1);
    return slot;
}

}  // namespace opt

PackedColor PackColor(const RgbColor& color) {
    // One negative component is not enough for no colour: -1, 0, 0 is masked and packs to 255.
    // Packed colours use only the low 24 bits, so they can never equal -1.
    if (color.r < 0 && color.g < 0 && color.b < 0) return {-1};
    const uint32_t packed = static_cast<uint32_t>(color.r & 255) | static_cast<uint32_t>(color.g & 255) << 8 |
                            static_cast<uint32_t>(color.b & 255) << 16;
    return {static_cast<int32_t>(packed)};
}

COptionText& BgColorTextPair(const char* first, const char* second) {
    COptionText& slot = COptionTextPool::Next();
    // Only a null second drops the comma. Otherwise both texts share one pair of quotes, so red
    // and blue give bgColor="red,blue".
    if (!second) return opt::bgColor(slot, first);
    CTextString joined(first);
    joined += ",";
    joined += second;
    return opt::bgColor(slot, joined.GetText());
}

COptionText& BgColorPair(const RgbColor& first, const RgbColor& second) {
    COptionText& slot = opt::bgColor(COptionTextPool::Next(), PackColor(first));
    // The second word needs its own slot, since bgColor2 would empty the first one. The first
    // colour is written even when it packs to -1.
    if (second.isValid()) slot.Add(opt::bgColor2(COptionTextPool::Next(), PackColor(second)));
    return slot;
}

}  // namespace Corv
