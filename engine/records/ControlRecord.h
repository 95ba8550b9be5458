// ControlRecord: the engine's record of one window, control or menu.
//
// Records form one list in creation order (CEngineCore owns it) and are found by their 0-based id;
// toolkit objects hold id + 1 as their number. A record is live while in use and not deleted.
// Removing a control hides it and marks it deleted; the record is unlinked at WM_DESTROY of its
// window and freed once no thread holds a pin on it (CRecordPin, RecordList.h), so a thread that
// found a record may keep using its memory while the GUI thread destroys the window.
//
// A creation request fills a ControlRecord (the creation template) on the caller's stack; the
// creator copies it into the new record, whose text buffers are then its own.
//
// The blocks of one kind of control (a button's, an edit box's, a slider's) are held only by the
// records of that kind, so that windows, list boxes and the records of closed windows do not carry
// all three (about 1.5 KB). Code that may meet a record of another kind checks the block first.
#pragma once

#include <cstdint>
#include <vector>

#include "core/RgbColor.h"
#include "core/TextBuffer.h"
#include "engine/records/ButtonDrawPart.h"
#include "engine/records/ControlType.h"
#include "engine/records/DataCallback.h"
#include "engine/records/EditBoxPart.h"
#include "engine/records/KindPart.h"
#include "engine/records/SliderPart.h"
#include "platform/base/Types.h"

namespace Corv {

class CBitmap;
class CEngineCore;
class CEngineWindow;
class CWindowHandler;
class CButtonHandler;
class CEditBoxHandler;
class CSliderHandler;
class CListBoxHandler;
class CComboBoxHandler;
class CWinEngineHost;
struct ControlRecord;

// The window part of a record (and of the creation template): what the window's option text asked
// for. Option-word flags are plain bytes; the creator reads them once.
struct WindowCreationPart {
    CEngineWindow* engineWindow;  // the window's own engine window
    ControlRecord* self;
    HWND handle;
    CTextBuffer title;
    CTextBuffer options;
    CTextBuffer fontText;
    RgbColor bgColor;
    RgbColor bgColor2;
    RgbColor textColor;
    int32_t autoUpdate;    // requested update mode: 0 off, 1 drawing-driven, 2 timer, 3 on without timer
    int32_t parentNumber;  // 1-based; 0 for none
    ControlRecord* parentRecord;
    HWND parentHandle;
    int32_t borderStyle;  // 1 border, 2 raised, 3 recessed, 4 sunken, 5 no border, 6 no border variant 2
    int32_t titled;
    uint8_t notitleOrChild;
    uint8_t innerSize;
    uint8_t child;
    uint8_t hidden;
    uint8_t useDefaultColors;
    uint8_t useDefaultFont;
    uint8_t autoCapture;
    uint8_t noSysMenu;
    uint8_t noCaption;
    uint8_t toolWindow;
    uint8_t doubleClick;
    uint8_t notTaskbar;
    uint8_t noOwner;
    uint8_t noCursor;
    uint8_t maximize;
    uint8_t resizable;
    uint8_t noSizing;
    uint8_t noClose;
    uint8_t layered;
    uint8_t dropShadow;
    uint8_t noAutoUpdate;
    uint8_t transparent;
    uint8_t usingSysMenu;
    uint8_t notitle;
    uint8_t localWindow;
    uint8_t noScrollbar;
    uint8_t asDialog;
    uint8_t initial;
    uint8_t noborderWord;  // the whole word "noborder"
    int32_t insetTop;
    int32_t insetLeft;
    int32_t canvasWidth;  // requested back-buffer size; 0 means the client size
    int32_t canvasHeight;
    uint8_t outOfMemory;       // creation failed for want of memory (the caller raises it)
    uint8_t redrawSuppressed;  // a move by id does not invalidate the window
    POINT movePoint;           // the point of the last move by id (sub-code 24)
};

// The control part of a record: settings and state of a button, label, edit box, slider, list box
// or combo box (the control creators and event paths fill and read it).
struct ControlPart {
    HWND handle;
    HWND labelWindow;
    HFONT font;
    CTextBuffer text;        // wide
    CTextBuffer narrowText;  // 8-bit copy handed out by GetButtonText
    CTextBuffer groupName;
    COLORREF bgColor;
    COLORREF textColor;
    HBRUSH brush;
    uint8_t colorChanged;
    uint8_t checked;
    uint8_t fixedSize;
    uint8_t noCheckMark;
    uint8_t noRedraw;
    uint8_t grayBackground;
    uint8_t usesWindowColors;
    uint8_t hasStyleBitmaps;
    int32_t style;      // button style: 1 push, 2 check box, 3 radio button
    int32_t alignMode;  // 0 centred, 1 right, 2 left at offset, 3 none
    int32_t textAlign;  // 0 centred, 1 left, 2 right
    int32_t offset;
    int32_t fixedWidth;
    int32_t fixedHeight;
    int32_t marginX;
    int32_t marginY;
    int32_t extraMargin;
    int32_t extraHeight;
    int32_t textX;
    int32_t textY;
    int32_t sizedWidth;
    int32_t sizedHeight;
    int32_t groupKind;
    int32_t groupId;
    uint8_t groupValueFlag;
    // Slider state.
    uint8_t asFloat;
    uint8_t vertical;
    uint8_t endTracked;
    uint8_t moved;
    int32_t steps;
    int32_t position;
    int32_t defaultPosition;
    int32_t intMin;
    int32_t intMax;
    int32_t intValue;
    double min;
    double max;
    double value;
    double defaultValue;
    // The bound state buffers: the toolkit slider's mirror, cleared when its link is released.
    uint8_t* boundFlag;
    int32_t* boundInt;
    DataCallback<void> boundChanged;  // after a bound flag or value was written
    // List and combo boxes.
    int32_t selection;
    int32_t selected;
    uint8_t selectionChanged;
    uint8_t selectedFlag;
    HWND listHandle;
    // Creation options (ControlStyleFlags.h), frame insets measured by the edit-box creator, and the
    // background captured behind a control (owned by the record).
    uint32_t styleFlags;
    RECT borderInsets;
    RECT clientEdgeInsets;
    uint8_t captureBackground;
    // Owned: freed when the record is removed, the capture is redone or the window the control lies
    // in closes (captured again when it is shown).
    CBitmap* background;
};

// A record's geometry as UpdateRect leaves it: the corner and the client size.
struct ControlBox {
    int32_t x, y, width, height;
};

// A menu record's part.
struct MenuPart {
    HMENU menu;
    HWND window;
    int32_t zero;
};

// A plain or function-object call run on the GUI thread for a caller that waits (message 1046
// sub-codes 3 and 46). Staged on the caller's stack, so two threads never share one block.
struct CrossThreadCall {
    void (*function)(void* object, void* data);
    void* object;
    void* data;
    int64_t (*valueFunction)(void* data);  // preferred over voidFunction when set
    void (*voidFunction)(void* data);
    HANDLE callerThread;
    int32_t done;  // written by the GUI thread through std::atomic_ref
    LRESULT result;
};

// Event link of a child window that shares its parent's drawing.
struct EventLink {
    ControlRecord* linked;
    int32_t kind;  // 2 linked, 0 none
};

// Hover text of a control (shown in the host's hover window).
struct HoverCallback {
    DataCallback<void, bool, const char*> show;  // (host, hide, text)
    CTextBuffer text;
    int32_t state;
    LPARAM pressPoint;  // where the hover capture started (controls/ControlEventPaths.cpp)
};

struct ControlRecord {
    uint8_t keepHidden;
    uint8_t hiddenState;
    uint8_t beingBuilt;
    ControlRecord* next;
    ControlRecord* previous;
    HoverCallback hover;
    CTextBuffer name;
    int32_t inUse;
    uint8_t clearedByAdd;
    int32_t id;
    int32_t clearedByCreator;
    CEngineWindow* window;  // the engine window the record belongs to (a control: the one it sits in)
    HWND handle;
    HWND parentHandle;
    int32_t headerWord;  // 4096 for windows
    int32_t type;        // ControlType
    int32_t x, y, width, height;
    int32_t creationFailed;
    CEngineCore* engine;
    // Called with its data (the owner of the record) when the record's window is destroyed. An owner
    // that stopped it (CEngineWindows::StopDestroyCallback) keeps the data without a function.
    DataCallback<void> destroyCallback;
    uint8_t deleted;
    WindowCreationPart win;
    ControlPart ctl;
    // The part of the record's own kind, null for the others (SetType makes it for a template):
    CKindPart<ButtonDrawPart> button;  // buttons (controls/OwnerDrawButton.cpp, controls/ButtonProc.cpp)
    CKindPart<EditBoxPart> edit;       // edit boxes (controls/EditBoxProc.cpp)
    CKindPart<SliderPart> slider;      // sliders (controls/SliderProc.cpp)
    MenuPart menu;
    CWindowHandler* primaryHandler;
    CWindowHandler* secondaryHandler;
    CButtonHandler* buttonHandler;
    CEditBoxHandler* editHandler;
    // The handler of a slider, list box or combo box: only the slot of the record's own type is set.
    CSliderHandler* sliderHandler;
    CListBoxHandler* listBoxHandler;
    CComboBoxHandler* comboBoxHandler;
    EventLink eventLink;
    int32_t userId;
    uint8_t hasUserId;
    void* ownerWrapper;
    // Pins held by threads that found the record (used through std::atomic_ref, so the record stays
    // a copyable value); the last unpin frees a removed record.
    int32_t pins;
    uint8_t removed;

    bool IsLive() const { return InUse() && !IsDeleted(); }
    // The in-use and deleted flags change under the record lock, on the program's thread (a control
    // removed through its handle) and on the GUI thread (its window destroyed), while the window and
    // control procedures and pinned holders read them without the lock: writes and unlocked reads
    // go through these.
    bool InUse() const { return __atomic_load_n(&inUse, __ATOMIC_ACQUIRE) != 0; }
    void SetInUse(bool on) { __atomic_store_n(&inUse, on ? 1 : 0, __ATOMIC_RELEASE); }
    bool IsDeleted() const { return __atomic_load_n(&deleted, __ATOMIC_ACQUIRE) != 0; }
    void MarkDeleted(bool on) {
        __atomic_store_n(&deleted, static_cast<uint8_t>(on ? 1 : 0), __ATOMIC_RELEASE);
    }
    // A slider's track position and value change on the thread that owns the slider (its steps, and
    // the setters by id, which run there) while the program reads them on its own thread: the
    // changes and the program's reads go through these.
    int32_t SliderPosition() const { return __atomic_load_n(&ctl.position, __ATOMIC_RELAXED); }
    double SliderValue() const {
        double value;
        __atomic_load(&ctl.value, &value, __ATOMIC_RELAXED);
        return value;
    }
    void SetSliderPosition(int32_t position) { __atomic_store_n(&ctl.position, position, __ATOMIC_RELAXED); }
    void SetSliderValue(double value) { __atomic_store(&ctl.value, &value, __ATOMIC_RELAXED); }
    bool IsWindow() const { return type == kControlWindow; }
    // Sets the type of a creation template and gives it the part of that kind (FitKindPart).
    void SetType(int32_t kind) {
        type = kind;
        FitKindPart();
    }
    // Keeps the part of the record's kind, made when missing, and drops the parts of other kinds
    // (ControlRecord.cpp).
    void FitKindPart();
    bool IsMenu() const { return (type & kMenuTypeBit) != 0; }

    // Window handlers (windows/WindowHandler.cpp). Calls the record's handler objects for one window
    // event (codes of the window procedure); returns the last answer, 1 when no slot was called.
    int DispatchEvent(int code, intptr_t a = 0, intptr_t b = 0, intptr_t c = 0, intptr_t d = 0);
    // The primary handler's raw hook; 0 without one.
    int CallMessageHook(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result);
    void PrepareWindowHandler();
    void PrepareSecondaryHandler();
    // Before an event: the handlers of a live record learn its control id (the user id, else -1),
    // name and owner, and their second-call flag is cleared (a window's primary and secondary
    // handler, a control's handler of its kind).
    void PrepareHandler();
    // Sets the primary handler's second-call flag before an event is delivered again; false when
    // the record has no primary handler.
    bool SetPrimarySecondCall();

    // Control handlers (each in its control's unit, controls/*Proc.cpp). The dispatchers call one
    // event slot of a live record's handler with its in-use count raised and answer 1 without one;
    // the hooks call the raw message slot and answer 0 without one. The edit-box hook serves sliders
    // too (their handlers keep the raw slot at the same place).
    int DispatchButtonEvent(int code, int value = 0);
    int DispatchEditBoxEvent(int code, int value);
    int DispatchSliderEvent(int code, void* request);
    // The slider handler's OnEndTrack (endTrack) or OnMoved slot with (position, previous).
    int DispatchSliderTrack(bool endTrack, int position, int previous);
    int DispatchListBoxEvent(int code, int value);
    int DispatchComboBoxEvent(int code, int value);
    int CallButtonMessageHook(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result);
    int CallEditBoxMessageHook(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result);
    int CallSliderMessageHook(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result);
    int CallListBoxMessageHook(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result);
    int CallComboBoxMessageHook(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result);
    // Tells the control's handler its id, name and owner and clears its second-call flag
    // (controls/ControlEventPaths.cpp, through the record's kind).
    void PrepareControlHandler();
    // 0 when the edit box's text is accepted, else the verdict (controls/EditBoxProc.cpp).
    int ValidateEditBox(bool showMessage);

    // Subsystem 6's names for two of the slots above: the primary handler's raw hook (0 without a
    // live record or handler; the in-use count is raised around the call), and a slider handler's
    // custom drawing (code 8; 1 for other codes or without a handler).
    int ForwardMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
        return CallMessageHook(message, wParam, lParam, result);
    }
    int CallCustomDraw(int code, void* request) { return DispatchSliderEvent(code, request); }

    // Geometry and redrawing (controls/ControlOps.cpp). UpdateRect refreshes x and y (the window
    // rectangle's corner, in the parent's client coordinates unless the parent is the engine's root
    // window or its first window, which keep screen coordinates) and width and height (the client
    // size), and returns them; a record without a parent window stays as it is. With copyToOwner
    // the control's box is also noted in the engine window it sits in (CEngineWindow::LastControlBox).
    // The fields are written on the thread that owns the record's window, which paints from them:
    // elsewhere the refresh runs on that thread while the caller waits, and a caller there reads
    // the returned box, not the fields. RefreshRectHere is the refresh itself, on that thread.
    ControlBox UpdateRect(bool copyToOwner = false);
    void RefreshRectHere(bool copyToOwner);
    // (x, y) after a refresh; (0, 0) unless live with a window.
    POINT GetPosition();
    // (width, height) of the window rectangle (windowRect) or of the client rectangle.
    SIZE GetSize(bool windowRect) const;
    // What the window object that keeps a record reads: the record's (x, y) after a refresh (no
    // copy), and the screen corner of its window rectangle; (0, 0) for a null record.
    static POINT PositionOf(ControlRecord* record);
    static POINT ScreenPositionOf(const ControlRecord* record);
    // Invalidates the control (erasing) after a refresh; RedrawPart does so unless the control's
    // no-redraw flag is set; MoveButton moves a button (realign: from its alignment mode).
    void Redraw();
    void RedrawPart();
    bool MoveButton(int32_t x, int32_t y, bool realign);
    // Copies the captured background into dc (the columns of rect when its top is above its bottom,
    // else the whole bitmap); whether it drew.
    bool DrawBackgroundBitmap(HDC dc, const RECT& rect) const;

    // Frees the record's own text buffers.
    void FreeTexts();
    // Gives a byte-for-byte copy its own text buffers, each just large enough for its text.
    void UnshareTexts();
};

// Sets a floating-point slider's value from a track position; always true (controls/ControlOps.cpp).
bool SliderValueFromPosition(ControlRecord& slider, int32_t position);
// Captures the pixels under a control whose capture flag is set, freeing the previous capture; none
// while the window the control lies in has given its pixels back (windows/DrawPrimitives.cpp).
bool CaptureControlBackground(ControlRecord& control);

// A named control group of a window (button or radio group, edit-box tab group, slider group).
struct ControlGroupMember {
    int32_t controlId;
    int32_t index;
    int32_t value;
};

struct ControlGroup {
    int32_t kind;  // 0 button group, 1 radio group, 2 edit box, 3 slider, 4 not yet fixed
    char name[101];
    int32_t firstId;    // -10000 for the window's first group, then -10001, ...
    int32_t secondId;   // the caller's number, INT32_MIN for none
    int32_t lastValue;  // the value of the member pressed last (GroupPressed)
    std::vector<ControlGroupMember> members;
    ControlGroup* next;
};

}  // namespace Corv
