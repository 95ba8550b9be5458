// The keyword constructors: each builds one `ckw` node of a fixed keyword id (KeywordIds.h) holding
// its argument in the layout of the id's value kind (KeywordValues.h). Texts and colour records
// are kept as pointers to the caller's objects, which must live until the callee has read the
// chain (the end of the caller's full expression is enough). Real arguments are stored as floats.
#pragma once

#include <cstdint>

#include "options/Keyword.h"
#include "options/KeywordValues.h"

namespace Corv::kw {

// Drawing: pen, angles, position, opacity, gradients.
ckw PenSize(int32_t size);
ckw PenSize(double size);
ckw PenColor(const RgbColor2& color, int32_t width);
ckw AngleRad(double radians);
ckw AngleDeg(int32_t degrees);
ckw AngleDeg(double degrees);
ckw Angle(double degrees);
ckw Pos(const kwValue::IntPair& position);
ckw Keyword12(double x, double y);
ckw Opacity(int32_t opacity);
ckw GradientAngle(double degrees);
ckw GradientAngleRad(double radians);
ckw PenGradientAngle(double degrees);
ckw PenGradientAngleRad(double radians);
ckw GradientColor(const RgbColor2& color);
ckw PenGradientColor(const RgbColor2& color);
ckw BorderColor(const RgbColor2& color);
ckw WinGradient(double degrees);
ckw WinGradient(const kwValue::Rect& area, double degrees);
ckw WinPenGradient(double degrees);
ckw WinPenGradient(const kwValue::Rect& area, double degrees);
ckw Filled(bool on);
ckw Tension(double tension);
ckw LineCaps(const char* caps);
ckw JoinType(const char* join);
ckw Keyword250(bool on);

// Windows.
ckw AutoCapture(bool on);
ckw DontPromote(bool on);
ckw BoundBox(const kwValue::Rect& box);
ckw Hidden(bool on);
ckw ResizeOk(bool on);
ckw DirectDraw(bool on);
ckw RealTime(bool on);
ckw Title(const char* title);
ckw Name(const char* name);
ckw ID(int32_t id);
ckw NoBorder(bool on);
ckw Child(bool on);
ckw Border(bool on);
ckw Recessed(bool on);
ckw Sunken(bool on);
ckw Transparent(bool on);
ckw At(int32_t x, int32_t y);
ckw At(const kwValue::IntPair& position);
ckw Opts(const char* options);
ckw AsFloat(bool on);
ckw ToolWindow(bool on);
ckw NoTaskbar(bool on);
ckw NoOwner(bool on);
ckw NoSizing(bool on);
ckw NoClose(bool on);
ckw NoAutoUpdate(bool on);
ckw NoTitle(bool on);
ckw NotResizable(bool on);
ckw Keyword84(int32_t value);
ckw PadX(int32_t pad);
ckw PadY(int32_t pad);
ckw CenterXY(bool on);
ckw AllowDrag(bool on);
ckw Popup(bool on);
ckw UsingSysMenu(bool on);
ckw Keyword203(bool on);
ckw Keyword204(bool on);
ckw Size(int32_t width, int32_t height);
ckw Size(const kwValue::IntPair& size);
ckw Maximize(bool on);
ckw FullScreen(bool on);
ckw UpdateNow(bool on);
ckw SetRegion(const kwValue::Rect& area);
ckw ClipRegion(const kwValue::Rect& area);

// Fonts and colours.
ckw Font(int32_t size);
ckw Font(double size);
ckw Font(const char* description);
ckw Font(const FontRecord* font);
ckw bgColor(const RgbColor& color);
ckw bgColor(const RgbColor2& color);  // its first colour
ckw bgColor(const char* colorText);
ckw fgColor(const RgbColor& color);
ckw fgColor(const RgbColor2& color);  // its first colour
ckw fgColor(const char* colorText);
ckw WinColors(bool on);
ckw ValueColor(const RgbColor& color);
ckw ValueColor(const char* colorText);
ckw LabelFont(const char* description);
ckw LabelFont(int32_t size);
ckw LabelFont(double size);
ckw LabelColor(const char* colorText);
ckw LabelColor(const RgbColor& color);

// Values and controls.
ckw MinValue(int32_t value);
ckw MinValue(double value);
ckw MaxValue(int32_t value);
ckw MaxValue(double value);
ckw Default(int32_t value);
ckw Default(double value);  // keeps the double given beside its float (kwValue::GivenReal)
ckw Default(const char* text);
ckw Range(int32_t min, int32_t max);
ckw Range(const kwValue::IntPair& range);
ckw Range(const kwValue::FloatPair& range);
ckw Group(const char* name);
ckw GroupID(int32_t id);
ckw Horz(bool on);
ckw Vert(bool on);
ckw ShowValue(bool on);
ckw Style(const char* style);
ckw Label(const char* label);
ckw AllowRollover(bool on);
ckw Width(int32_t width);
ckw Width(double width);
ckw Height(int32_t height);
ckw Height(double height);
ckw AutoDraw(const char* text);  // a null text is stored as ""
ckw ArrowBox(bool on);
ckw LabelLeft(bool on);
ckw LabelRight(bool on);
ckw LabelTop(bool on);
ckw LabelBottom(bool on);
ckw NoExdent(bool on);
ckw TempEmptyOk(bool on);
ckw MultiLine(bool on);
ckw Password(bool on);
ckw BindToWindow(bool on);
ckw VScroll(bool on);
ckw HScroll(bool on);
ckw ThickBorder(bool on);
ckw ReadOnly(bool on);
ckw FloatsOnly(bool on);
ckw NumbersOnly(bool on);
ckw WantReturn(bool on);
ckw AutoScroll(bool on);
ckw Checked(bool on);
ckw TitleCell(const char* text);
ckw Checkbox(bool on);
ckw RadioButton(bool on);
ckw ValidateGroup(const char* group);
ckw NoBlanks(bool on);

// Dialogs and tools.
ckw CancelOk(bool on);
ckw ProgressBar(bool on);
ckw NoCancel(bool on);
ckw Keyword223(int32_t a, int32_t b);
ckw Keyword225(bool on);
ckw Keyword226(bool on);
ckw WinTitle(const char* title);
ckw IconWarning(bool on);
ckw IconStop(bool on);
ckw IconInfo(bool on);
ckw Keyword232(bool on);
ckw Percent(int32_t percent);
ckw ZoomBox(bool on);
ckw Reversed(bool on);
ckw WaitforClose(bool on);
ckw BeforeTitle(const char* title);
ckw AfterTitle(const char* title);

// Placements: the justification constructors store their placement code into id 254 when given
// true and 0 (no placement) when given false; Just stores a code or a name as given.
ckw Center(bool on);
ckw JustTopLeft(bool on);
ckw JustTopCenter(bool on);
ckw JustTopRight(bool on);
ckw JustBottomRight(bool on);
ckw JustBottomCenter(bool on);
ckw JustBottomLeft(bool on);
ckw CenterX(bool on);
ckw CenterY(bool on);
ckw Just(int32_t placement);
ckw Just(const char* name);
ckw TextCenter(bool on);
ckw TextTopCenter();
ckw TextJust(const char* name);
ckw SetCenter(const char* name);

}  // namespace Corv::kw
