// The edit-box block of a ControlRecord: ranges, wheel stepping, the bound value buffer, the
// default button and the flags the key and wheel paths set for the program to read.
//
// Plain data, copied with the record from its creation template. The text copies and the
// validation message and title are heap texts owned by the record (ReleaseEditBoxPart frees
// them); the bound buffer belongs to the program that bound it. The flags are single bytes set on
// the GUI thread and read and cleared by the program's thread.
#pragma once

#include <cstdint>

#include "platform/base/Types.h"

namespace Corv {

struct EditBoxPart {
    uint8_t autoRedrawOff;
    uint8_t blockTyping;  // "readonly": every character is consumed

    // Ranges and number modes (floatMode implies intMode). The float bounds are the bounds as the
    // program gave them; the int bounds, which the whole-number check and wheel keep to, are the
    // whole numbers inside them (1.5..8.5 gives 2..8).
    int32_t intMin, intMax;
    double floatMin, floatMax;
    uint8_t minPresent, maxPresent;
    uint8_t intMode, floatMode;
    uint8_t blankAllowed;    // "__TempEmptyOk"
    uint8_t noBlankMessage;  // "__EmptyBlankErr"

    // Wheel stepping: the steps of a notch each way; a step stops at the box's bounds above, as
    // they stand when the wheel turns.
    uint8_t floatWheelOn, intWheelOn;
    double fAdd, fSub;
    int32_t iAdd, iSub;
    uint8_t wheelMoved;
    int32_t lastWheelSteps;

    // What the key path reports.
    uint8_t eventFlag;
    uint8_t returnPressed;
    uint8_t lastChar;
    uint16_t lastChar16;

    // The program's bound value buffer: a flag byte and a text area of `boundCapacity` bytes.
    uint8_t* boundFlag;
    char* boundText;
    int32_t boundCapacity;

    // The button Enter presses: named at creation, found on the first Enter.
    char defaultButtonName[100];
    int32_t defaultButtonNumber;  // 1-based; 0 not found yet
    HWND defaultButtonWindow;

    // Heap texts owned by the record.
    char* narrowText;
    wchar_t* wideText;
    char* message;
    char* title;
};

// Frees the block's heap texts.
void ReleaseEditBoxPart(EditBoxPart& part);

}  // namespace Corv
