// Operations on one control record that the by-id operations (CEngineControls' "controls by id" block)
// and the toolkit's control handles share: showing and moving a control, the caption and the style
// bitmaps of a button, the hover text, and a slider's value text and repainting.
//
// Threads: the caller's thread, on a record it holds pinned (or on the GUI thread inside a control's
// procedure). They call Win32 on the control's window, whose thread handles what is sent; a send to
// the GUI thread is never made with a drawing lock held. Rendering a styled button captures the
// window's pixels under its drawing lock, so the caller must not hold that lock.
#pragma once

#include <cstdint>

#include "platform/base/Types.h"

namespace Corv {

class CEngineWindow;
struct ControlRecord;
struct StyledButtonLook;

// Runs the function on the thread that owns the control's window: at once when that is this thread
// (or the record has no window), else on the GUI thread while this thread waits.
void RunOnControlThread(ControlRecord& record, void (*function)(void* data), void* data);

// "Redraw": unless the control's redraws are suppressed, refresh its geometry (copied to the window
// it sits in) and invalidate it with erasing.
void RedrawControl(ControlRecord& record);

// Needs an in-use record with a window; a deleted record is always hidden. The hidden state follows.
bool ShowControlRecord(ControlRecord& record, bool show);
// A live record with a window: moved (no size or z-order change), geometry refreshed with copy,
// invalidated with erasing.
bool SetControlRecordLocation(ControlRecord& record, int32_t x, int32_t y);

// ---- Buttons ----
// Renders the button's registered style (its style name) into state bitmaps for the window, at the
// button's position, caption, font and requested size, and moves them into the record; true when
// the bitmaps were made (never for a record that is no button). The record's previous bitmaps are
// freed only on success.
bool RenderButtonStyle(ControlRecord& record, CEngineWindow* window);
// Moves a rendered look into a button's record: its state bitmaps become the record's (laid out for the
// painting states), its size the button's fixed size. The look is emptied.
void TakeButtonLook(ControlRecord& record, StyledButtonLook& look);
// Re-renders a button that has styled bitmaps (others are left alone); a failed render keeps the
// old bitmaps. Always true.
bool RebuildButtonBitmaps(ControlRecord& record);
// The caption (narrow text, else the wide one): re-renders, re-lays out a justified button on its
// own thread, sizes the button to its text and redraws once. True.
bool SetButtonCaption(ControlRecord& record, const char* narrow, const wchar_t* wide);
// Whether the background under the button was captured at creation and is usable.
bool ButtonHasBackground(const ControlRecord& record);
// The window the button lies in closed: a look that can be rendered again (from its style) lets go
// of its state bitmaps, which hold the window's pixels behind the button; RestoreButtonLook renders
// it anew, and sizes the button to it, once the window has its pixels again. While the window is
// closed a re-render makes no look. On the button's thread.
void ReleaseButtonLook(ControlRecord& record);
void RestoreButtonLook(ControlRecord& record);

// ---- Hover text ----
// Both stored; either null makes the hover text count as not set.
bool SetHoverCallback(ControlRecord& record, void* data,
                      void (*callback)(void* data, bool hide, const char* text));
// Needs a callback and its data; the text counts as set when it is not empty.
bool SetHoverText(ControlRecord& record, const char* text);

// ---- Sliders ----
// The number shown beside the thumb becomes prefix + (position x scale + offset) + suffix; empty
// texts are dropped, the previous ones replaced (a record that is no slider keeps none). Redraws.
bool SetSliderValueText(ControlRecord& record, const char* prefix, const char* suffix, double offset,
                        double scale, bool floatDisplay);
// With recapture, the background under the slider is captured again; then the trackbar repaints.
bool RefreshSlider(ControlRecord& record, bool recapture);
// Redraw as above; true.
bool RedrawSlider(ControlRecord& record);

}  // namespace Corv
