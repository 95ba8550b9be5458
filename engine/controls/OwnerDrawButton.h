// Painting of owner-drawn buttons, check boxes and radio buttons when their parent engine window
// gets WM_DRAWITEM: bitmap-styled buttons, buttons painted with the visual style, and buttons
// painted by hand with 3-D edges. GUI thread only.
#pragma once

#include "engine/records/ButtonDrawPart.h"
#include "platform/base/Types.h"

struct DRAWITEMSTRUCT;

namespace Corv {

class CEngineWindow;
struct ControlRecord;

// The painting state of a button for a draw request's item state; `pushed` says whether the text
// counts as pushed.
ButtonDrawState ButtonStateFor(const ControlRecord& record, UINT itemState, bool* pushed);
// A bitmap-styled button; always 1.
int DrawStyledButton(CEngineWindow* window, ControlRecord& record, const DRAWITEMSTRUCT& request);
// The plain variant (one bitmap per state, no text) of style kind 1, sub-kinds 2 and 3.
int DrawStyledButtonPlain(CEngineWindow* window, ControlRecord& record, const DRAWITEMSTRUCT& request);

}  // namespace Corv
