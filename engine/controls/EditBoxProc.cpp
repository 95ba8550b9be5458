/*
 * Carries the messages of an edit box between its handler, the engine's own rules and the standard
 * edit control. A message enters at EditBoxSubclassProc and reaches EditBoxProc, where the
 * handler's raw hook comes first; characters and wheel turns then go to EditBoxChar and
 * EditBoxWheel, which ask the handler through DispatchEditBoxEvent before acting. The outcome is
 * left as flags in the record's EditBoxPart, and the owner is told with event 18. Enter has to
 * pass ValidateEditBox before the bound buffer is filled or the default button is pressed. The
 * text, message and title copies in EditBoxPart are malloc blocks, so they are released with free.
 */
#include "engine/controls/EditBoxProc.h"

#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "core/TextString.h"
#include "engine/controls/ControlEventPaths.h"
#include "engine/controls/EngineControls.h"
#include "engine/controls/FloatEntry.h"
#include "engine/host/HandlerCall.h"
#include "engine/records/ControlKind.h"
#include "platform/win32.h"

namespace Corv {

namespace {

// One flag for all edit boxes, set and cleared by the Ctrl key messages that reach EditBoxProc.
std::atomic<bool> ctrlHeld{false};

// The type check keeps a record of another kind from being treated as one with an edit-box
// handler.
CEditBoxHandler* HandlerOf(ControlRecord& record) {
    return record.type == kControlEditBox ? record.editHandler : nullptr;
}

constexpr WPARAM kNumberCode = 295;  // passes the number-only filter as well
// The fallback when no message was stored, as for an empty box that is in neither number mode.
constexpr const char* kBlankMessage =
    "Blank Entry\n\nPlease input a valid entry into the Input Window\n(or press Cancel if available).";

// Empty text becomes null, not an empty string; ValidateEditBox relies on that to choose its
// fallback message and title.
char* CopyText(const std::string& text) {
    if (text.empty()) return nullptr;
    auto* copy = static_cast<char*>(std::malloc(text.size() + 1));
    if (copy != nullptr) std::memcpy(copy, text.c_str(), text.size() + 1);
    return copy;
}

void ReplaceText(char*& stored, const std::string& text) {
    std::free(stored);
    // At most 1199 characters are kept, so a stored text with its terminator never exceeds 1200
    // bytes.
    stored = CopyText(text.substr(0, 1199));
}

std::string Number(int value) {
    return std::to_string(value);
}

std::string Number(double value) {
    char text[64];
    // Eight significant digits: 0.1 gives "0.1", while 123456789 gives "1.2345679e+08".
    std::snprintf(text, sizeof text, "%.8g", value);
    return text;
}

// The range message for the bounds that are present.
template <typename Value>
std::string RangeMessage(bool minPresent, bool maxPresent, Value min, Value max) {
    if (minPresent && maxPresent)
        return "Please enter a value between " + Number(min) + " and " + Number(max) +
               " on selected Edit Box.";
    if (minPresent)
        return "Please enter a value greater than or equal to " + Number(min) + " on selected Edit Box";
    if (maxPresent)
        return "Please enter a value less than or equal to" + Number(max) + " on selected Edit Box";
    return "Please enter a value.";
}

HWND NextInGroup(HWND control, bool previous) {
    return GetNextDlgGroupItem(GetParent(control), control, previous ? TRUE : FALSE);
}

// Tab: the focus goes to the next control of the group that is a tab stop.
void MoveToNextTabStop(HWND control, bool previous) {
    HWND first = NextInGroup(control, previous);
    // The group is walked as a ring. The walk ends at the starting control or, if that one never
    // turns up, on coming round to the first candidate again, so a group without another tab stop
    // leaves the focus where it is.
    for (HWND candidate = first; candidate != nullptr && candidate != control;) {
        if (GetWindowLongW(candidate, GWL_STYLE) & WS_TABSTOP) {
            SetFocus(candidate);
            return;
        }
        candidate = NextInGroup(candidate, previous);
        if (candidate == first) break;
    }
}

// The typed-character filter of a number box. A floating-point box also takes what an exponent
// needs ("e", "E" and "+"), so that 5e9 or 1e-3 can be typed.
bool IsNumberCharacter(int character, WPARAM wParam, bool floatMode) {
    // The full wParam is compared because the caller cuts the character to 8 bits, where 295 would
    // arrive as 39. Return and Backspace must pass, or Enter and correcting would stop working in
    // a number box. The filter judges single characters, not their order, so "1-2" can be typed
    // and is left to validation.
    if (character == '\r' || character == '\b' || wParam == kNumberCode) return true;
    if (floatMode) return IsFloatEntryCharacter(character);
    return (character >= '0' && character <= '9') || character == '-' || character == '.';
}

// The second dispatch's answer is dropped, so a handler that keeps asking to be called again gets
// one repeat per event, not a loop.
void Repeat(ControlRecord& record, int answer, int code, int value) {
    if (answer != kHandlerCallAgain) return;
    SetControlSecondCall(record);
    record.DispatchEditBoxEvent(code, value);
}

// The handler's own verdict on the text (with its in-use count raised); no verdict without one.
int AskValidateText(ControlRecord& record, const char* text) {
    return CallRecordHandler<CEditBoxHandler>(
        record, static_cast<int>(CEditBoxHandler::kNoVerdict), [](ControlRecord& r) { return r.editHandler; },
        [text](CEditBoxHandler& h) { return h.ValidateText(text); });
}

void FillBoundBuffer(ControlRecord& record) {
    EditBoxPart& e = *record.edit;
    // The flag is raised even when no text buffer is bound. The copy below is cut to the capacity,
    // terminator included: a capacity of 8 holds 7 characters.
    if (e.boundFlag != nullptr) *e.boundFlag = 1;
    if (e.boundText != nullptr && e.boundCapacity > 0)
        GetWindowTextA(record.handle, e.boundText, e.boundCapacity);
}

// Enter in a box that names a default button presses that button (once, with a plain press).
int PressDefaultButton(ControlRecord& record) {
    EditBoxPart& e = *record.edit;
    // The number is the button's id plus 1, so 0 can mean "not looked up yet": id 4 is kept as 5
    // and found again as 5 - 1. A name that matches nothing leaves the 0, and the next Enter looks
    // again.
    if (e.defaultButtonNumber == 0 && e.defaultButtonName[0] != '\0' && record.engine != nullptr) {
        if (CRecordPin button = record.engine->FindControlByName(e.defaultButtonName)) {
            e.defaultButtonNumber = button->id + 1;
            e.defaultButtonWindow = button->handle;
        }
    }
    if (e.defaultButtonNumber == 0 || record.engine == nullptr) return 0;
    CRecordPin button = record.engine->FindControl(e.defaultButtonNumber - 1);
    if (!button) return 0;
    // Set before the click is sent, so that the button's handling of the press can already tell
    // which box caused it.
    if (button->button) button->button->pressedByNumber = record.id + 1;
    // A whole click: a press alone would leave the button holding the mouse capture.
    SendMessageW(button->handle, WM_LBUTTONDOWN, 0, 0);
    SendMessageW(button->handle, WM_LBUTTONUP, 0, 0);
    return 0;
}

}  // namespace

const char* ReadEditText(ControlRecord& record) {
    EditBoxPart& e = *record.edit;
    int length = GetWindowTextLengthW(record.handle);
    // Four bytes are reserved for each UTF-16 unit, since a character may take several bytes in
    // the ANSI code page. A text of length 3 gets 16 bytes, terminator included.
    size_t bytes = static_cast<size_t>(length + 1) * 4;
    auto* narrow = static_cast<char*>(std::realloc(e.narrowText, bytes));
    // A failed realloc leaves the old block alive and still owned by the part, which is why the
    // field is assigned only after this check.
    if (narrow == nullptr) return "";
    e.narrowText = narrow;
    auto* wide =
        static_cast<wchar_t*>(std::realloc(e.wideText, static_cast<size_t>(length + 1) * sizeof(wchar_t)));
    // Without memory for the wide copy its old content stays, and the narrow text is still read
    // and returned.
    if (wide != nullptr) {
        e.wideText = wide;
        GetWindowTextW(record.handle, wide, length + 1);
    }
    narrow[0] = '\0';
    GetWindowTextA(record.handle, narrow, static_cast<int>(bytes));
    return narrow;
}

bool CEngineControls::BreakRequest(HWND window) {
    if (m_breakDisabled.load()) return false;
    SendMessageW(window, WM_SYSCOMMAND, 32, 0);
    return true;
}

// The pointers are nulled after the free, so a second release does nothing.
void ReleaseEditBoxPart(EditBoxPart& part) {
    std::free(part.narrowText);
    std::free(part.wideText);
    std::free(part.message);
    std::free(part.title);
    part.narrowText = nullptr;
    part.wideText = nullptr;
    part.message = nullptr;
    part.title = nullptr;
}

// Pointers obtained earlier from ReadEditText are dead after this call. The stored validation
// message and title are kept.
bool ClearEditBox(ControlRecord& record) {
    SetWindowTextW(record.handle, L"");
    std::free(record.edit->narrowText);
    std::free(record.edit->wideText);
    record.edit->narrowText = nullptr;
    record.edit->wideText = nullptr;
    if (!record.edit->autoRedrawOff) InvalidateRect(record.handle, nullptr, TRUE);
    return true;
}

// Returns 0 for an accepted text, otherwise a code: 2 or 3 for a whole number below or above its
// bounds, 4 or 5 for the same with floats, 6 for a blank, or the handler's own value. The message
// and title are stored even when showMessage is false.
int ControlRecord::ValidateEditBox(bool showMessage) {
    EditBoxPart& e = *edit;
    // Copied into a string because the pointer lasts only until the next read of the box, and the
    // handler called below may cause one.
    const std::string text = ReadEditText(*this);
    std::free(e.message);
    std::free(e.title);
    e.message = e.title = nullptr;

    int verdict = CEditBoxHandler::kNoVerdict;
    verdict = AskValidateText(*this, text.c_str());
    // A handler's 0 accepts the text outright and skips the engine's checks. Any other verdict,
    // not just kNoVerdict, runs them, and a failed check replaces it.
    if (verdict != 0) {
        if (text.empty()) {
            verdict = 6;
        } else if (e.floatMode) {
            // A text that is no number (or not-a-number) lies in no range.
            const std::optional<double> x = ReadFloatEntry(text);
            if (e.minPresent && (!x || e.floatMin > *x)) verdict = 4;
            if (e.maxPresent && (!x || *x > e.floatMax)) verdict = 5;
        } else if (e.intMode) {
            // atol reads the leading whole number and gives 0 without one: "3.9" counts as 3 and
            // "abc" as 0. With bounds 1 to 10, "15" gives verdict 3 and the message "Please enter
            // a value between 1 and 10 on selected Edit Box."
            long n = std::atol(text.c_str());
            if (e.minPresent && n < e.intMin) verdict = 2;
            if (e.maxPresent && n > e.intMax) verdict = 3;
        }
        std::string message, title;
        if (verdict == 2 || verdict == 3) {
            title = "Value out of Range";
            message = RangeMessage(e.minPresent, e.maxPresent, e.intMin, e.intMax);
        } else if (verdict == 4 || verdict == 5) {
            title = "Value out of Range";
            message = RangeMessage(e.minPresent, e.maxPresent, e.floatMin, e.floatMax);
        } else if (verdict == 6) {
            title = "Entry Blank";
            if (e.intMode) message = RangeMessage(e.minPresent, e.maxPresent, e.intMin, e.intMax);
            if (e.floatMode) message = RangeMessage(e.minPresent, e.maxPresent, e.floatMin, e.floatMax);
        }
        ReplaceText(e.message, message);
        ReplaceText(e.title, title);
    }
    // kNoVerdict still standing here means that no check objected, so it turns into 0.
    int result = verdict == CEditBoxHandler::kNoVerdict ? 0 : verdict;
    if (showMessage && result != 0) {
        // noBlankMessage silences only the box for a blank; the focus and the selection below
        // still happen.
        if (!(result == 6 && e.noBlankMessage))
            MessageBoxA(handle, e.message != nullptr ? e.message : kBlankMessage,
                        e.title != nullptr ? e.title : "Error", MB_ICONINFORMATION);
        SetFocus(handle);
        // The refused text is selected whole, so that what is typed next replaces it.
        SendMessageW(handle, EM_SETSEL, 0, -1);
    }
    // The allowance changes only the answer. It comes after the message step, so a blank that
    // should pass quietly needs noBlankMessage too.
    if (result == 6 && e.blankAllowed) return 0;
    return result;
}

int EditBoxChar(ControlContext& context, ControlRecord& record) {
    EditBoxPart& e = *record.edit;
    context.result = 0;
    // Blocked typing ends here, before the handler hears of the character.
    if (e.blockTyping) return 0;
    const int character = static_cast<int>(context.wParam & 0xFF);
    int answer = record.DispatchEditBoxEvent(3, character);
    // A skip bypasses all of the engine's steps below, the number filter and validation included,
    // but does not consume the character.
    if (answer == kHandlerSkip) return 1;
    if (character == '\t') {
        MoveToNextTabStop(context.hwnd, GetKeyState(VK_SHIFT) < 0);
        return 0;
    }
    if (character == 27) {
        ClearEditBox(record);
        return 0;
    }
    // The filter applies only with intMode set; floatMode merely widens what it accepts. A refused
    // character raises no event.
    if (e.intMode && !IsNumberCharacter(character, context.wParam, e.floatMode)) return 0;

    LONG style = GetWindowLongW(context.hwnd, GWL_STYLE);
    // In a multiline box without ES_WANTRETURN, Return counts as an ordinary character: no
    // validation, no bound buffer, no default button.
    const bool enter = character == '\r' && (!(style & ES_MULTILINE) || (style & ES_WANTRETURN));
    if (enter) {
        // Validation comes first, so a refused text never reaches the bound buffer, raises no
        // owner event and presses no button.
        if (record.ValidateEditBox(true) != 0) return 0;
        FillBoundBuffer(record);
    }
    // A handler that reports the character as handled suppresses only these flags and the owner
    // event; Enter still goes on to the default button. The flags are set before the raise so that
    // the owner finds them current.
    if (answer != kHandlerHandled) {
        e.eventFlag = 1;
        e.returnPressed = enter ? 1 : 0;
        e.lastChar = static_cast<uint8_t>(character);
        e.lastChar16 = static_cast<uint16_t>(context.wParam & 0xFFFF);
        context.RaiseOnOwner(18);
    }
    if (!enter) {
        Repeat(record, answer, 3, character);
        return 1;
    }
    return PressDefaultButton(record);
}

int EditBoxWheel(ControlContext& context, ControlRecord& record) {
    EditBoxPart& e = *record.edit;
    // The turn is the signed high word of wParam, so it has to pass through int16_t to keep its
    // sign.
    const int delta = static_cast<int16_t>((context.wParam >> 16) & 0xFFFF);
    // The sign is reversed and the division truncates: a delta of 240 gives -2 steps, -120 gives
    // 1, and a part turn of 60 gives 0.
    const int steps = delta / -120;
    int answer = record.DispatchEditBoxEvent(16, steps);
    if (answer == kHandlerSkip || answer == kHandlerHandled) return 1;
    e.lastWheelSteps = steps;
    char text[49] = {};
    GetWindowTextA(context.hwnd, text, sizeof text);
    bool inRange = false;
    // A step stops at the box's bounds as the last bound or wheel setter left them.
    if (e.floatWheelOn) {
        // Negative steps add fSub per step and positive ones add fAdd, both as stored. With fAdd
        // 1, one positive step takes "9.5" to 10.5, which a maximum of 10 pulls back to 10 and
        // marks as not in range.
        double x = std::atof(text) + (steps < 0 ? std::abs(steps) * e.fSub : steps * e.fAdd);
        inRange = true;
        if (e.minPresent && x < e.floatMin) {
            x = e.floatMin;
            inRange = false;
        }
        if (e.maxPresent && x > e.floatMax) {
            x = e.floatMax;
            inRange = false;
        }
        CTextString value;
        value.AppendDouble(x);
        SetWindowTextA(context.hwnd, value.GetText());
    } else if (e.intWheelOn) {
        // The whole-number bounds are the whole numbers inside the box's bounds, floats included.
        // Bounds with none between them (2.2..2.8) leave the text as it is: no number written
        // could pass the box's check.
        if (e.minPresent && e.maxPresent && e.intMin > e.intMax) {
            inRange = false;
        } else {
            // The same rule in whole numbers: "10" with -2 steps and an iSub of 5 becomes 10 + 2 *
            // 5 = 20.
            long n = std::atol(text) + (steps < 0 ? std::abs(steps) * e.iSub : steps * e.iAdd);
            inRange = true;
            if (e.minPresent && n < e.intMin) {
                n = e.intMin;
                inRange = false;
            }
            if (e.maxPresent && n > e.intMax) {
                n = e.intMax;
                inRange = false;
            }
            SetWindowTextA(context.hwnd, std::to_string(n).c_str());
        }
    }
    // A step that needed no clamping counts as an entered value, with the Return flag and bound
    // buffer set as after Enter. A clamped step, bounds with no whole number between them, or a
    // box without wheel stepping sets wheelMoved instead.
    if (inRange) {
        e.returnPressed = 1;
        FillBoundBuffer(record);
    } else {
        e.wheelMoved = 1;
    }
    context.RaiseOnOwner(18);
    Repeat(record, answer, 16, steps);
    return 1;
}

LRESULT EditBoxProc(ControlContext& context, ControlRecord& record, HWND hwnd, UINT message, WPARAM wParam,
                    LPARAM lParam) {
    // The handler's raw hook runs before the switch and can end the message with its own result.
    if (context.BeginStep(&ControlRecord::CallEditBoxMessageHook, kStandardEdit)) return context.result;
    switch (message) {
        case WM_CHAR:
            if (EditBoxChar(context, record) == 0) return context.result;
            break;
        case WM_MOUSEWHEEL:
            if (EditBoxWheel(context, record) == 0) return context.result;
            break;
        case WM_KEYDOWN:
            // Ctrl+C is the program break (while the break is on), not a copy.
            if ((wParam == 'C' || wParam == 'c') && (ctrlHeld.load() || GetKeyState(VK_CONTROL) < 0) &&
                context.engine != nullptr)
                context.engine->Controls().BreakRequest(context.OwnerWindow());
            if (wParam == VK_CONTROL) ctrlHeld = true;
            // A real key press carries a repeat count in lParam, so it is never 0 there; such a
            // Delete goes straight to the standard control without EndStep.
            if (wParam == VK_DELETE && lParam != 0) return context.CallStandard(kStandardEdit);
            break;
        case WM_KEYUP:
            if (wParam == VK_CONTROL) ctrlHeld = false;
            break;
        case EM_SETSEL:
            SetFocus(hwnd);
            break;
        case WM_DESTROY:
            // The record is given up here, so the message goes straight to the standard control
            // and not through EndStep.
            CEngineWindows::ReleaseRecord(*context.record);
            return context.CallStandard(kStandardEdit);
        case WM_NCDESTROY:
            return context.CallStandard(kStandardEdit);
        default:
            break;
    }
    return context.EndStep(kStandardEdit);
}

// ---- The handler and the kind ------------------------------------------------------------------

CEditBoxHandler::CEditBoxHandler() {
    CHandlerRegistry::Add(info);
}

// A derived handler's own part is already destroyed when this runs, so its overrides can no longer
// be reached. The callback takes the handler out of the engine's records.
CEditBoxHandler::~CEditBoxHandler() {
    RetireHandler<CEditBoxHandler>(this, info, [](CEngineCore& engine, const CEditBoxHandler* handler) {
        engine.Windows().DetachEditBoxHandler(handler);
    });
}

bool CEngineControls::EditBoxAttachHandler(int32_t id, CEditBoxHandler* handler, void* userData) {
    return AttachRecordHandler(*this, id, kControlEditBox, &ControlRecord::editHandler, handler, userData);
}

// Code 3 is a character and 16 a wheel turn; other codes answer kHandlerNormal without reaching
// the handler.
int ControlRecord::DispatchEditBoxEvent(int code, int value) {
    return CallRecordHandler<CEditBoxHandler>(*this, static_cast<int>(kHandlerNormal), HandlerOf,
                                              [code, value](CEditBoxHandler& h) {
                                                  if (code == 3) return h.OnChar(value & 0xFF);
                                                  if (code == 16)
                                                      return h.OnMouseWheel(static_cast<int8_t>(value));
                                                  return static_cast<int>(kHandlerNormal);
                                              });
}

// Sliders keep their handler's raw hook at the same place (CallSliderMessageHook).
int ControlRecord::CallEditBoxMessageHook(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
    if (type == kControlSlider) return CallSliderMessageHook(message, wParam, lParam, result);
    return CallMessageSlot<CEditBoxHandler>(*this, HandlerOf, message, wParam, lParam, result);
}

LRESULT EditBoxSubclassProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    return RunControlStep(kStandardEdit, EditBoxProc, false, hwnd, message, wParam, lParam);
}

const ControlKind& EditBoxKind() {
    // Built on the first call and shared from then on, so the returned reference stays valid until
    // the program ends.
    static const ControlKind kind{
        kControlEditBox,
        L"edit",
        L"ce_MirEditBox",
        EditBoxSubclassProc,
        0,
        0,
        kStandardEdit,
        [](ControlRecord& r) -> HandlerInfo* {
            return r.editHandler != nullptr ? &r.editHandler->info : nullptr;
        },
        [](ControlRecord& r) { ReleaseEditBoxPart(*r.edit); },
        nullptr,
        nullptr,
        nullptr,
    };
    return kind;
}

}  // namespace Corv
