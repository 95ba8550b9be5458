// Creating controls from option texts: the engine's front ends (a window named by id), the
// creators on an engine window, the GUI-side steps of buttons and combo boxes, and the resolution of
// button style names.
//
// A creation runs in two steps. On the caller's thread a creator fills a creation template (a
// ControlRecord on its own stack, so creations on several threads never share one) from its
// arguments and options; then the thread that owns the window makes the Win32 window and appends a
// copy of the template to the record list: the GUI thread through message 1046 sub-code 0 to the
// engine's status window (the send waits), or the calling thread itself for a button on a window
// it made ("localwindow"). A creator returns the new control's 1-based id, 0 when nothing was made
// (a window id that names no live window, or a Win32 window that could not be created).
//
// Option words are read as the engine's option texts are (options/OptionString.h); words inside
// quoted values never count.
#pragma once

#include <cstdint>

#include "engine/records/ControlIds.h"
#include "platform/base/Types.h"

namespace Corv {

class CEngineWindow;
class CTextString;
class CEngineCore;
struct ControlRecord;

// The kinds of the button creator.
enum ButtonCreationKind : int32_t {
    kCreatePushButton = 0,
    kCreateCheckBox = 1,
    kCreateRadioButton = 2,
};

namespace ControlCreation {

// ---- Front ends: the window is named by id and must be a live window record ----
int32_t CreateButton(CEngineCore& engine, int32_t kind, ControlNumber window, int32_t x, int32_t y,
                     int32_t width, int32_t height, const wchar_t* caption, const char* options);
int32_t CreateComboBox(CEngineCore& engine, RecordId window, int32_t x, int32_t y, int32_t width,
                       int32_t height, const char* options);
int32_t CreateEditBox(CEngineCore& engine, ControlNumber window, int32_t x, int32_t y, int32_t width,
                      int32_t height, const char* options, bool createHidden);
int32_t CreateListBox(CEngineCore& engine, RecordId window, int32_t x, int32_t y, int32_t width,
                      int32_t height, const char* options);

// ---- Creators on an engine window ----
// extraPointer not null makes a plain push button a default push button.
int32_t CreateButton(CEngineWindow& window, int32_t kind, int32_t x, int32_t y, int32_t width, int32_t height,
                     const wchar_t* caption, const char* options, int32_t extra = 0,
                     void* extraPointer = nullptr);
int32_t CreateComboBox(CEngineWindow& window, int32_t x, int32_t y, int32_t width, int32_t height,
                       const char* options);
int32_t CreateEditBox(CEngineWindow& window, int32_t x, int32_t y, int32_t width, int32_t height,
                      const char* options, bool createHidden);
int32_t CreateListBox(CEngineWindow& window, int32_t x, int32_t y, int32_t width, int32_t height,
                      const char* options);
// width is also the float resolution; owner is the slider handle that will own the record.
int32_t CreateSlider(CEngineWindow& window, int32_t x, int32_t y, int32_t width, int32_t height,
                     const wchar_t* title, const char* options, void* owner);

// ---- GUI-side steps (run by the engine for a staged button or combo box) ----
HWND CreateButtonWindow(CEngineCore& engine, ControlRecord& request);
HWND CreateComboBoxWindow(CEngineCore& engine, ControlRecord& request);
// Installs the two steps above as the engine's creators of their types. Idempotent; the front ends
// and creators call it before their first creation.
void RegisterCreationSteps();

// The registered style a style name stands for: the group name (or "Default") and the style are
// mapped through the engine's style table for the button kind (key 0 push buttons, 1 check boxes
// and radio buttons); with fallback, the style itself when it is registered, else "group:style"
// when that is. False, with `out` set to the group name, when nothing registered was found.
bool ResolveStyleName(CEngineWindow& window, CTextString& out, const char* style, const char* group,
                      int32_t key, bool fallback);

}  // namespace ControlCreation

}  // namespace Corv
