// The button block of a ControlRecord: what the owner-drawn painting and the button's press and
// hover paths read and keep (the creators and the toolkit's button classes fill the settings).
//
// Plain data, copied with the record from its creation template. The state bitmaps and the
// overlay table (not the overlay pictures) belong to the record once it is built and are freed
// when its window is destroyed (ReleaseButtonPart); the theme handle is borrowed.
#pragma once

#include <cstdint>

#include "engine/records/DataCallback.h"
#include "platform/base/Types.h"

namespace Corv {

class CBitmap;

// The painting states of a button, in the order of a bitmap-styled button's state bitmaps.
enum ButtonDrawState : int32_t {
    kButtonNormal = 0,
    kButtonDown = 1,
    kButtonChecked = 2,
    kButtonCheckedDown = 3,
    kButtonDisabled = 4,
    kButtonDisabledChecked = 5,
    kButtonHotChecked = 6,
    kButtonStateCount = 7,
};

// An overlay picture of a bitmap-styled button; the pictures belong to the button's style.
struct ButtonOverlay {
    CBitmap* normal;
    CBitmap* pressed;  // null: the normal one in every state
    int32_t shiftX, shiftY;
    uint8_t shiftWhenCheckedDown;
};

struct ButtonDrawPart {
    // Kind and how it is painted.
    int32_t styleKind;
    int32_t styleSubKind;
    uint8_t bitmapStyled;
    // A custom painter: (user data, item window, message, wParam, draw request).
    DataCallback<void, HWND, UINT, WPARAM, LPARAM> customDraw;

    // State.
    uint8_t pressed;  // the toggle
    uint8_t disabled;
    uint8_t hot;  // painted pushed
    uint8_t autoRepeat;
    int32_t repeatDelay;  // ms before the first repeat
    uint8_t doubleClick;  // double clicks reach the handler
    uint8_t hoverTracking;
    uint8_t leaveTracking;
    uint8_t pressedEvent;
    uint8_t releaseEvent;
    uint8_t clicked;
    uint8_t painted;
    WPARAM pressWParam;
    LPARAM pressLParam;
    UINT pressMessage;

    // Colours: the normal ones are the control part's background and text colours.
    COLORREF pressedBgColor, pressedTextColor;
    COLORREF checkedBgColor, checkedTextColor;
    uint8_t hasTextOverride;
    COLORREF textOverride;
    COLORREF styledNormalText, styledDownText, styledCheckedText, styledDisabledText;

    // Fonts: the normal one is the control part's font.
    HFONT pressedFont, checkedFont;

    // Hand-painted look.
    int32_t borderStyle;  // 0 nothing for a checkable button; 2 and 3 flat, never sunk
    uint8_t noBorder;
    uint8_t embossed;
    int32_t justify;  // 0 centred, 1 right, 2 left

    // Visual-style look.
    uint8_t useVisualStyle;
    HTHEME theme;
    int32_t partId;
    int32_t glyphWidth;
    int32_t drawWidth;     // 0: the whole button
    int32_t opacity;       // negative: painted directly
    int32_t hotOpacity;    // opacity when hot or pressed; negative: none
    uint8_t bgFromParent;  // the background is the parent's pixels (the control part's background)
    uint8_t bgBrush;

    // Erasing and drawing on the cursor.
    uint8_t transparent;
    uint8_t drawOnCursor;
    int32_t compositeWindow;  // 1-based number of a window drawn behind the button; 0 none
    RECT lastRect;            // in the parent's client coordinates

    // Bitmap style.
    CBitmap* stateBitmaps;  // kButtonStateCount bitmaps (owned); null when none
    uint8_t overlay;
    int32_t overlayX, overlayY;
    int32_t overlayIndex;
    ButtonOverlay* overlays;  // owned
    int32_t overlayCount;
    int32_t clipLeft, clipTop, clipWidth,
        clipHeight;                  // negative width or height count from the right or bottom
    int32_t textShiftX, textShiftY;  // in the pushed states

    // Press path.
    char validationGroup[101];
    uint8_t* boundPressed;
    uint8_t* boundChecked;
    void (*boundCallback)(void* first, void* second);
    void* boundFirst;
    void* boundSecond;
    HWND closeOnPress;
    DataCallback<void> pressCallback;
    uint8_t pressOnThread;    // the press callback runs on a thread of its own
    int32_t pressedByNumber;  // 1-based number of the edit box whose Enter pressed the button; 0 none

    // What the button creator read from the options (controls/creation) and what re-rendering a
    // styled button reads again (ControlRecordOps.h).
    int32_t requestedKind;  // 1 check box, 2 radio button, other push button
    uint8_t ownerDrawn;     // cleared by "system"
    uint8_t themed;         // check boxes and radio buttons draw the themed glyph
    uint8_t justified;      // a justification was given: the button lays itself out
    uint8_t checkedAtCreation;
    uint8_t controlIdGiven;
    uint8_t fontGiven;     // a font option: a styled look uses it in place of the style's font
    uint8_t defaultPush;   // a plain push button is made a default push button
    uint8_t radioIdGiven;  // "RadioGroupID"/"RadioID": join the radio group whose id is the key
    int32_t panelStyle;    // 1, 2, 3 for "Panel", "Panel2", "Panel3"; 0 none
    int32_t radioGroupKey;
    int32_t radioGroupId;  // the radio group (kind 1) the button joined; 0 none
    int32_t radioMemberValue;
    int32_t negativeWidth, negativeHeight;  // a negative requested size, as its magnitude
    HFONT hoverFont;
    // A registered style: its resolved name, the registry entry's item name, the kind of its look
    // (1 plain bitmap style, 2 composite button, 3 composite check box; 0 none) and the size it was
    // rendered at.
    char styleName[101];
    char styleItem[101];
    int32_t lookKind;
    int32_t renderedWidth, renderedHeight;
};

// Frees what the block owns (state bitmaps, overlays) and forgets it.
void ReleaseButtonPart(ButtonDrawPart& part);

}  // namespace Corv
