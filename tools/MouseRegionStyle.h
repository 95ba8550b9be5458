// MouseRegionStyle: how a mouse-region entry is drawn, and the reader of style texts.
//
// A style holds a shape and, for each of the states normal, highlighted and selected, a fill colour,
// an outline colour and an outline width. A style text changes a base style item by item, items
// separated by ';' (or by ',' before a letter once an item's values are read), without case:
//   shape=circle | circle | square | rectangle     the shape ("shape=none": none, drawn as a rectangle)
//   color=red,green  | red,green | {255,0,0}        fill colours: one for all states; two: normal, then
//                                                  highlighted and selected; three: one each
//   pencolor=white (bordercolor)                    outline colours; outline widths of 0 become 1
//   pensize=2,3 (bordersize)                        outline widths
//   hide / hidden / disabled / disable / off        not drawn (still hit-tested); enable / on: drawn
//   size, sizes, default, none                      accepted, no effect
// A colour value is colour text, "none" (not drawn in that state) or "default" (the state keeps its
// colour). What cannot be read is ignored without a message.
//
// Two process-wide styles: the fixed built-in style and the working default style that new entries
// receive. The working default is guarded by a lock and handed out as copies.
#pragma once

#include <cstdint>
#include <string>

#include "core/RgbColor.h"

namespace Corv {

struct MouseRegionStyle {
    enum Shape : int32_t { kRectangle = 0, kCircle = 1, kNone = 2 };
    enum State { kNormal = 0, kHighlighted = 1, kSelected = 2 };

    int32_t shape = kRectangle;
    RgbaColor fill[3];  // a colour of opacity 0 or less is not drawn
    RgbaColor outline[3];
    float outlineWidth[3] = {0, 0, 0};  // 0 or less: no outline
    bool hidden = false;

    // Rectangle; fills (0,255,255) at 170, (40,100,255) at 212 twice; white outlines at 200, width 0.
    static const MouseRegionStyle& BuiltIn();
};

// The style that new entries receive; starts as the built-in style.
MouseRegionStyle GetWorkingDefaultStyle();
void SetWorkingDefaultStyle(const MouseRegionStyle& style);

// The style described by text, applied over base (over the working default style when base is null).
// A null or empty text gives the base unchanged.
MouseRegionStyle ParseStyle(const char* text, const MouseRegionStyle* base = nullptr);

// The next token of an option text: skips characters below '!', reads up to separator (or the end)
// without stopping inside "..", '..', (..), [..] or {..}, and trims it. The cursor is left on the
// separator (or the end).
std::string ReadOptionToken(const char*& cursor, char separator);

}  // namespace Corv
