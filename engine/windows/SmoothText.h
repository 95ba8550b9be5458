// Smoothed text: a line of text drawn at twice its size into a memory bitmap and reduced 2 x 2 to
// a coverage mask, then blended in the DC's text colour over what the DC already shows. The engine
// windows draw it through CEngineWindow::WriteSmooth, and the text writer draws its pieces with it
// while a smoothed write of the same thread is under way (TextState::smoothWriter).
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/base/Types.h"

namespace Corv {

// The most bytes of one smoothed text; longer texts are cut there, at a character boundary.
constexpr size_t kSmoothTextLimit = 299;

// Draws text[0..length) (cut to kSmoothTextLimit) with its top-left corner at (x, y) of `dc`, in
// `font` at twice its height reduced to coverage, in the DC's text colour; with the DC's background
// mode OPAQUE the text's box is filled with the DC's background colour first. Reads the DC's pixels
// under the box and writes the box back, so the DC's clip holds. Moves no cursor. The caller holds
// the drawing lock of the window the DC belongs to. False when nothing was drawn (empty text, no
// font, or no memory for the bitmaps).
bool DrawSmoothText(HDC dc, HFONT font, int32_t x, int32_t y, const char* text, size_t length);

}  // namespace Corv
