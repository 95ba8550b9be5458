// The option-word builders: each writes one word of option text into a slot (always a fresh slot
// from COptionTextPool::Next) and returns the slot, so the call goes straight into
// COptionText::Add:
//
//     text.Add(opt::Title(COptionTextPool::Next(), title));
//
// Every word starts with a blank and ends with a comma. Value forms: integers in decimal; reals
// rounded to single precision and written with eight decimals (GivenDefault: the double itself);
// texts between double quotes, an embedded double quote written twice (so a caller's text can never
// end the value early and add words of its own; a null text is empty); colours as a backslash, x
// and the packed colour in lower-case hexadecimal.
#pragma once

#include <cstdint>

#include "options/OptionText.h"

namespace Corv {

struct RgbColor;

// A colour packed as r | g << 8 | b << 16; -1 (written ffffffff) means no colour.
struct PackedColor {
    int32_t value;
};

// The packing of the option words: -1 when all three components are negative, else the low eight
// bits of each.
PackedColor PackColor(const RgbColor& color);

namespace opt {

// Words without a value.
COptionText& AllowDrag(COptionText& slot);
COptionText& AsFloat(COptionText& slot);
COptionText& Border(COptionText& slot);
COptionText& CenterX(COptionText& slot);
COptionText& DebugMode(COptionText& slot);
COptionText& DirectDraw(COptionText& slot);
COptionText& Disabled(COptionText& slot);
COptionText& FloatsOnly(COptionText& slot);
COptionText& Hidden(COptionText& slot);
COptionText& Horz(COptionText& slot);
COptionText& NoAutoUpdate(COptionText& slot);
COptionText& NoBorder(COptionText& slot);
COptionText& NoClose(COptionText& slot);
COptionText& NonPrimary(COptionText& slot);
COptionText& NoScrollbar(COptionText& slot);
COptionText& NoSizing(COptionText& slot);
COptionText& NoSysMenu(COptionText& slot);
COptionText& NumbersOnly(COptionText& slot);
COptionText& ReadOnly(COptionText& slot);
COptionText& RealTime(COptionText& slot);
COptionText& Recessed(COptionText& slot);
COptionText& Resizeable(COptionText& slot);
COptionText& ResizeOk(COptionText& slot);
COptionText& ShowValue(COptionText& slot);
COptionText& TextCenterX(COptionText& slot);
COptionText& TextLeft(COptionText& slot);
COptionText& TextRight(COptionText& slot);
COptionText& ThickBorder(COptionText& slot);
COptionText& Transparent(COptionText& slot);
COptionText& Vert(COptionText& slot);
COptionText& Vertical(COptionText& slot);

// Flag words: with false, an empty quoted word (` "",`) instead.
COptionText& AllowRollover(COptionText& slot, bool on);
COptionText& Checked(COptionText& slot, bool on);
COptionText& HScroll(COptionText& slot, bool on);
COptionText& MultiLine(COptionText& slot, bool on);
COptionText& VScroll(COptionText& slot, bool on);
COptionText& WantReturn(COptionText& slot, bool on);
COptionText& WinColors(COptionText& slot, bool on);

// Integer words.
COptionText& AutoUpdate(COptionText& slot, int32_t value);
COptionText& ControlID(COptionText& slot, int32_t value);
COptionText& Default(COptionText& slot, int32_t value);
COptionText& GroupID(COptionText& slot, int32_t value);
COptionText& MaxValue(COptionText& slot, int32_t value);
COptionText& MinValue(COptionText& slot, int32_t value);
COptionText& Opacity(COptionText& slot, int32_t value);

// Real words.
COptionText& Default(COptionText& slot, double value);
COptionText& MaxValue(COptionText& slot, double value);
COptionText& MinValue(COptionText& slot, double value);
// A default written as the double given, not rounded to single precision: eight decimals, more
// where the number needs them to read back as itself (12.6 as "12.60000000", 1e-9 as
// "0.000000001").
COptionText& GivenDefault(COptionText& slot, double value);

// Text words.
COptionText& Default(COptionText& slot, const char* text);
COptionText& Font(COptionText& slot, const char* text);
COptionText& FontChecked(COptionText& slot, const char* text);
COptionText& FontHigh(COptionText& slot, const char* text);
COptionText& Group(COptionText& slot, const char* text);
COptionText& Name(COptionText& slot, const char* text);
COptionText& Style(COptionText& slot, const char* text);
COptionText& Title(COptionText& slot, const char* text);
COptionText& ValidateGroup(COptionText& slot, const char* text);
COptionText& ValueColor(COptionText& slot, const char* text);
COptionText& ValueFont(COptionText& slot, const char* text);
COptionText& bgChecked(COptionText& slot, const char* text);
COptionText& bgColor(COptionText& slot, const char* text);
COptionText& bgHigh(COptionText& slot, const char* text);
COptionText& cbTitleCell(COptionText& slot, const char* text);
COptionText& fgChecked(COptionText& slot, const char* text);
COptionText& fgColor(COptionText& slot, const char* text);
COptionText& fgHigh(COptionText& slot, const char* text);

// Colour words.
COptionText& ValueColor(COptionText& slot, PackedColor color);
COptionText& bgChecked(COptionText& slot, PackedColor color);
COptionText& bgColor(COptionText& slot, PackedColor color);
COptionText& bgColor2(COptionText& slot, PackedColor color);
COptionText& bgHigh(COptionText& slot, PackedColor color);
COptionText& fgChecked(COptionText& slot, PackedColor color);
COptionText& fgColor(COptionText& slot, PackedColor color);
COptionText& fgHigh(COptionText& slot, PackedColor color);

// ` Label="text",_Just=<justification>,`
COptionText& Label(COptionText& slot, const char* text, int32_t justification);

// A word given as text, without the leading blank: the name, then `="value"` when a value is
// given, then a comma. A null or empty name becomes "<EmptyString>", a name longer than 250
// characters "<StringTooLong>". The name is written as it stands (raw option text stays raw).
COptionText& Raw(COptionText& slot, const char* name, const char* value = nullptr);

}  // namespace opt

// A pool slot holding the background colour word for colour text, with a second colour text
// joined by a comma when given.
COptionText& BgColorTextPair(const char* first, const char* second);
// A pool slot holding the background colour word and, when the second colour is a colour, the
// second background colour word.
COptionText& BgColorPair(const RgbColor& first, const RgbColor& second);

}  // namespace Corv
