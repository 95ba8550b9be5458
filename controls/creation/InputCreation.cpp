// The creators of edit boxes, list boxes, combo boxes and sliders (their option tables), the
// combo box's GUI-side step and the engine front ends of every creator.
#include <strings.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <mutex>

#include "controls/creation/ControlCreation.h"
#include "controls/creation/internal/CreationSupport.h"
#include "core/TextString.h"
#include "engine/controls/EngineControls.h"
#include "engine/records/ControlStyleFlags.h"
#include "engine/windows/EngineWindow.h"
#include "platform/base/Text.h"
#include "platform/win32.h"

namespace Corv::ControlCreation {

using namespace Support;

namespace {

// The cap CreateEditBox puts on the extra height it derives from a negative height. A height of
// -32766 reaches it exactly, and a more negative one gives the same result.
constexpr int64_t kMaxExtraHeight = 32767;

// Turns a yes or no into a term that can be or-ed into a flag word; a missing option contributes 0
// and so leaves the other bits alone.
uint32_t FlagIf(bool on, uint32_t flag) {
    return on ? flag : 0;
}

// ---- Edit boxes ----------------------------------------------------------------------------------

uint32_t EditFlags(const char* o) {
    // The bits are gathered independently and conflicts are not settled here: a text with both
    // TextLeft and TextRight sets both flags.
    uint32_t f = 0;
    f |= FlagIf(Flag(o, "__NoExdent"), kEditNoIndent);
    f |= FlagIf(Flag(o, "multiline"), kEditMultiline);
    f |= FlagIf(Flag(o, "password"), kEditPassword);
    f |= FlagIf(AnyFlag(o, {"autohscroll", "hscroll", "allowscroll", "scroll"}), kEditAutoHScroll);
    f |= FlagIf(Flag(o, "noborder"), kEditNoBorder);
    f |= FlagIf(Flag(o, "ThickBorder"), kEditThickBorder);
    f |= FlagIf(Flag(o, "Recessed"), kEditRecessed);
    f |= FlagIf(AnyFlag(o, {"TextCenter", "TextCenterX"}), kEditTextCenter);
    f |= FlagIf(Flag(o, "TextLeft"), kEditTextLeft);
    f |= FlagIf(Flag(o, "TextRight"), kEditTextRight);
    // Both words give the same flag. What tells floats from whole numbers is floatMode, which
    // ReadEditRange sets for floatsonly.
    f |= FlagIf(AnyFlag(o, {"floatsonly", "numbersonly"}), kEditNumbers);
    f |= FlagIf(Flag(o, "startgroup"), kEditStartGroup);
    f |= FlagIf(Flag(o, "endgroup"), kEditEndGroup);
    f |= FlagIf(Flag(o, "WantReturn"), kEditWantReturn);
    f |= FlagIf(Flag(o, "VScroll"), kEditVScroll);
    // Sets two bits, so HScroll brings kEditAutoHScroll with it even when none of the auto-scroll
    // words is present.
    f |= FlagIf(Flag(o, "HScroll"), kEditHScroll | kEditAutoHScroll);
    f |= FlagIf(AnyFlag(o, {"Hide", "hidden"}), kEditHidden);
    return f;
}

// Stores each bound both as an integer and as a double, so the record can serve either number
// mode. It or-s kEditNumbers into the style flags, so it has to run after CreateEditBox has
// assigned them from EditFlags.
void ReadEditRange(ControlRecord& r, const char* o) {
    EditBoxPart& e = *r.edit;
    // One bound is enough to make the box numeric, without numbersonly. minPresent records that a
    // minimum was given, since 0 is a valid minimum and could not be told from an absent one by
    // its value.
    if (const char* min = Value(o, "MinValue")) {
        e.intMin = ToInt(min);
        e.floatMin = ToDouble(min);
        e.minPresent = 1;
        e.intMode = 1;
        r.ctl.styleFlags |= kEditNumbers;
    }
    if (const char* max = Value(o, "MaxValue")) {
        e.intMax = ToInt(max);
        e.floatMax = ToDouble(max);
        e.maxPresent = 1;
        e.intMode = 1;
        r.ctl.styleFlags |= kEditNumbers;
    }
    // intMode is set for floats as well, so intMode alone does not mean whole numbers; floatMode
    // has to be checked too.
    if (Flag(o, "floatsonly")) e.floatMode = e.intMode = 1;
    if (Flag(o, "numbersonly")) e.intMode = 1;
}

// Ties the box to a button, a group and a user id. The button's name is stored even when no such
// control exists yet; its number and window handle are filled in only when the lookup finds one
// now.
void ReadEditLinks(CEngineWindow& window, ControlRecord& r, const char* o) {
    EditBoxPart& e = *r.edit;
    if (const char* button = FirstValue(o, {"Button", "ButtonName"})) {
        // Copies at most one byte less than the array holds and does not touch the last byte,
        // which has to be zero already for a long, cut name to end properly.
        std::strncpy(e.defaultButtonName, button, sizeof e.defaultButtonName - 1);
        if (window.Engine() != nullptr)
            if (CRecordPin linked = window.Engine()->FindControlByName(button)) {
                // The record's id counts from 0 and the stored number from 1, so id 4 is kept as 5
                // and 0 can mean that no button was found.
                e.defaultButtonNumber = linked->id + 1;
                e.defaultButtonWindow = linked->handle;
            }
    }
    // A group name wins over a GroupID. The number is only a key for finding the group's name
    // here, and an unknown number leaves the template's group name as it was.
    if (const char* name = Value(o, "Group")) {
        r.ctl.groupName.Assign(name);
    } else if (const char* number = Value(o, "GroupID")) {
        const ControlGroup* group = window.FindGroupByID(ToInt(number));
        if (group != nullptr) r.ctl.groupName.Assign(group->name);
    }
    if (const char* id = FirstValue(o, {"ControlID", "ID"})) {
        r.userId = ToInt(id);
        // Needed beside the value because an id of 0 would otherwise look like no id at all.
        r.hasUserId = 1;
        r.ctl.groupValueFlag = 1;
    }
}

// Background and text start as the window's with the default-colours flag set; a window-colour
// option or a colour of its own clears it.
void ReadEditColours(CEngineWindow& window, ControlRecord& r, const char* o) {
    ControlPart& c = r.ctl;
    c.bgColor = WindowBackground(window);
    c.textColor = WindowText(window);
    c.usesWindowColors = 1;
    const char* colours = FirstValue(o, {"color", "colors"});
    // These words only clear the flag: both colours keep the values just taken from the window. In
    // ReadListColours, by contrast, WinColors loads the system colours.
    if ((o != nullptr && OptionString::HasOptionAny(o, ";WinColors;WinColor")) ||
        (colours != nullptr && strcasecmp(colours, "Window") == 0))
        c.usesWindowColors = 0;
    if (Colour(o, {"bgColor", "bkcolor", "bg", "bk"}, &c.bgColor)) c.usesWindowColors = 0;
    if (Colour(o, {"fgColor", "fg", "textcolor"}, &c.textColor)) c.usesWindowColors = 0;
    c.colorChanged = 1;
}

// ---- List and combo boxes ------------------------------------------------------------------------

void ReadListColours(CEngineWindow& window, ControlRecord& r, const char* o) {
    // Later sources override earlier ones: the window's colours, then the system pair for
    // WinColors or ColorsBW, then fgColor and bgColor. With WinColors and a bgColor, the text is
    // the system's and the background the option's own.
    ControlPart& c = r.ctl;
    c.bgColor = WindowBackground(window);
    c.textColor = WindowText(window);
    if (AnyFlag(o, {"WinColors", "ColorsBW"})) {
        c.bgColor = GetSysColor(COLOR_WINDOW);
        c.textColor = GetSysColor(COLOR_WINDOWTEXT);
    }
    Colour(o, {"fgColor"}, &c.textColor);
    Colour(o, {"bgColor"}, &c.bgColor);
    // Made last, because a brush keeps the colour it was created with and has to match the final
    // background. The template holds it from here on, so the creators end with Finish, which deals
    // with a failed creation.
    c.brush = CreateSolidBrush(c.bgColor);
}

// The options list boxes and combo boxes share. It adds to the style flags without replacing them,
// so the creators may set their own flags before calling it.
void ReadListCommon(CEngineWindow& window, ControlRecord& r, const char* o) {
    if (Flag(o, "Hidden")) r.keepHidden = 1;
    if (Flag(o, "noscrollbar")) r.ctl.styleFlags |= kListNoScrollbar;
    // A font option that yields no font falls through to the default on the next line, just as a
    // missing option does.
    HFONT font = Value(o, "font") != nullptr ? window.GetFont(Value(o, "font"), nullptr, 1) : nullptr;
    r.ctl.font = font != nullptr ? font : window.GetFont("Arial,15", "Default", 1);
    if (const char* name = Value(o, "name")) r.name.Assign(name);
    if (const char* id = FirstValue(o, {"ControlID", "ID"})) {
        r.userId = ToInt(id);
        r.hasUserId = 1;
    }
    ReadListColours(window, r, o);
    // Rows count from 0, so -1 stands for no selection; leaving 0 would name the first row.
    r.ctl.selection = -1;
    r.ctl.selected = -1;
}

// A brush the template made stays with the caller when no record took it.
int32_t Finish(CEngineCore& engine, ControlRecord& request) {
    const int32_t id = SendTemplate(engine, request);
    // With a nonzero id the appended record carries the same brush handle, and deleting it here
    // would leave that record with a dead brush.
    if (id == 0 && request.ctl.brush != nullptr) DeleteObject(request.ctl.brush);
    return id;
}

// ---- Sliders -------------------------------------------------------------------------------------

void ReadSliderColours(CEngineWindow& window, ControlRecord& r, const char* o) {
    ControlPart& c = r.ctl;
    c.bgColor = WindowBackground(window);
    c.textColor = WindowText(window);
    const char* colours = Value(o, "Colors");
    if (Flag(o, "WinColors") || (colours != nullptr && (strcasecmp(colours, "Windows") == 0 ||
                                                        strcasecmp(colours, "WinColors") == 0))) {
        c.textColor = GetSysColor(COLOR_BTNTEXT);
        c.bgColor = GetSysColor(COLOR_BTNFACE);
    }
    // Taken before TextColor is read, so that option colours the label but not the value. With
    // TextColor alone, the value keeps the window's or system's text colour; ValueColor changes it
    // separately.
    const COLORREF textBefore = c.textColor;
    Colour(o, {"TextColor", "FgColor"}, &c.textColor);
    // A background colour of its own is painted with the slider's brush: nothing of the window
    // behind it is captured.
    c.captureBackground = Colour(o, {"Color", "BgColor"}, &c.bgColor) ? 0 : 1;
    r.slider->valueColor = textBefore;
    Colour(o, {"ValueColor"}, &r.slider->valueColor);
    r.slider->labelColor = c.textColor;
    c.colorChanged = 1;
}

// Fills an integer range and a float range from the same options. Without options they differ: 0
// to 100 for integers, 0.0 to 1.0 for floats. The slider's resolution is the number of positions
// the float range is divided into.
void ReadSliderRange(ControlRecord& r, const char* o, int32_t resolution) {
    ControlPart& c = r.ctl;
    const char* min = Value(o, "MinValue");
    const char* max = Value(o, "MaxValue");
    const char* start = Value(o, "Default");
    c.intMin = min != nullptr ? ToInt(min) : 0;
    c.intMax = max != nullptr ? ToInt(max) : 100;
    c.min = min != nullptr ? ToDouble(min) : 0.0;
    c.max = max != nullptr ? ToDouble(max) : 1.0;
    // Written as min and max rather than std::clamp, which is undefined when the lower bound
    // exceeds the upper. For a reversed range the result is intMax: bounds 20 and 10 with a start
    // of 15 give 10.
    c.intValue = std::min(c.intMax, std::max(start != nullptr ? ToInt(start) : 0, c.intMin));
    const double value = start != nullptr ? ToDouble(start) : 0.0;
    // The bounds are put in order first, so a float range running from high to low still clamps
    // properly.
    c.value = std::clamp(value, std::min(c.min, c.max), std::max(c.min, c.max));
    c.defaultValue = c.value;
    // At least one step, so that steps - 1 below is never negative; a width of 0 gives one step at
    // position 0.
    c.steps = std::max(resolution, 1);
    const double span = c.max - c.min;
    // The value's share of the range, scaled to the last position and cut to a whole number. Range
    // 10 to 20, value 15 and 101 steps give 0.5 * 100 = 50. A reversed range works too, as both
    // differences change sign; an empty range would divide by zero and takes position 0 instead.
    const double step = span != 0 ? std::trunc((c.value - c.min) / span * (c.steps - 1)) : 0.0;
    c.defaultPosition = static_cast<int32_t>(std::clamp(step, 0.0, static_cast<double>(c.steps - 1)));
}

// Decides the label, the value display, the font and the style. A title or label option replaces
// the title argument entirely, and either source also turns on the value display, even without
// ShowValue.
void ReadSliderTexts(CEngineWindow& window, ControlRecord& r, const char* o, const wchar_t* title) {
    SliderPart& s = *r.slider;
    s.showValue = Flag(o, "ShowValue") ? 1 : 0;
    const char* titleWord = FirstValue(o, {"title", "label"});
    std::wstring text;
    if (titleWord != nullptr) {
        text = Platform::Utf8ToWide(titleWord);
        s.showValue = 1;
    } else if (title != nullptr && *title != 0) {
        text = title;
        s.showValue = 1;
    }
    if (!text.empty()) {
        // Cuts the label to the array's size less one, leaving room for the terminating zero
        // written below.
        const size_t n = std::min(text.size(), sizeof s.label / sizeof s.label[0] - 1);
        std::wmemcpy(s.label, text.c_str(), n);
        s.label[n] = 0;
        s.showLabel = 1;
    }
    s.ownTexts = s.showValue || s.showLabel;
    HFONT font = nullptr;
    if (const char* description = FirstValue(o, {"Font", "TextFont", "ValueFont"}))
        font = window.GetFont(description, nullptr, 1);
    s.font = font != nullptr ? font : window.GetFont("Arial,13", "DefaultSliderText", 1);
    // Matches "small" anywhere in the style text and in any letter case, so "XSmall" counts as
    // well.
    if (const char* style = Value(o, "Style"); style != nullptr && strcasestr(style, "small") != nullptr)
        s.smallStyle = 1;
    s.showFocusRect = Flag(o, "EnableFocusBox") ? 1 : 0;
}

// Finds the engine window behind an id for the front ends. An unknown id, a record of another type
// and a window record without an engine window all give false, and then the output pointer is not
// written.
bool LiveWindowRecord(CEngineCore& engine, RecordId id, CEngineWindow** window) {
    CRecordPin record = engine.FindControl(id.value);
    if (!record || record->type != kControlWindow || record->win.engineWindow == nullptr) return false;
    *window = record->win.engineWindow;
    return true;
}

}  // namespace

// ---- Creators on an engine window ------------------------------------------------------------------

int32_t CreateEditBox(CEngineWindow& window, int32_t x, int32_t y, int32_t width, int32_t height,
                      const char* options, bool createHidden) {
    CEngineCore* engine = window.Engine();
    if (engine == nullptr || window.Handle() == nullptr) return 0;
    ControlRecord request{};
    // Declared after the template, so it is destroyed first, while the record it refers to still
    // exists; keep the two in this order.
    TemplateTexts texts{request};
    BeginTemplate(request, window, kControlEditBox, x, y, width, height);
    const char* o = options;
    // Assigned, not or-ed, so flags set earlier would be lost. ReadEditRange adds to them and the
    // hidden test below reads them, so both have to follow.
    request.ctl.styleFlags = EditFlags(o);
    EditBoxPart& e = *request.edit;
    if (Flag(o, "__TempEmptyOk")) e.blankAllowed = 1;
    if (Flag(o, "__EmptyBlankErr")) e.noBlankMessage = 1;
    if (Flag(o, "readonly")) e.blockTyping = 1;
    ReadEditRange(request, o);
    if (const char* text = Value(o, "default")) request.ctl.text.AssignW(text);
    if (const char* name = Value(o, "name")) request.name.Assign(name);
    if (request.ctl.styleFlags & kEditHidden) request.hiddenState = 1;
    ReadEditLinks(window, request, o);
    if (const char* font = Value(o, "font")) request.ctl.font = window.GetFont(font, nullptr, 1);
    ReadEditColours(window, request, o);
    if (height < 0) {
        // Taller than the font by the height's magnitude; at most kMaxExtraHeight, so the box's
        // height (font, frame and this) stays within the int range.
        request.height = 0;
        // A height of -20 becomes 21. The subtraction is done in 64 bits because negating the
        // smallest int would overflow.
        request.ctl.extraHeight = static_cast<int32_t>(std::min(1 - int64_t{height}, kMaxExtraHeight));
    } else {
        // A height of 25 is kept as -25 and 0 as 0. The sign therefore tells the two cases apart:
        // above zero for a height that follows the font, zero or below for one given outright.
        request.ctl.extraHeight = -height;
    }
    request.keepHidden = createHidden ? 1 : 0;
    const int32_t id = SendTemplate(*engine, request);
    // The handle is read back from the template, which works because the send waits for the
    // creation to finish; a box without a window is not brought forward.
    if (id != 0 && request.handle != nullptr) SetForegroundWindow(request.handle);
    return id;
}

int32_t CreateListBox(CEngineWindow& window, int32_t x, int32_t y, int32_t width, int32_t height,
                      const char* options) {
    CEngineCore* engine = window.Engine();
    if (engine == nullptr || window.Handle() == nullptr) return 0;
    ControlRecord request{};
    TemplateTexts texts{request};
    BeginTemplate(request, window, kControlListBox, x, y, width, height);
    // List boxes accept three words for the recessed edge, whereas CreateComboBox takes AddBorder
    // alone.
    if (AnyFlag(options, {"Recessed", "AddBorder", "Border"})) request.ctl.styleFlags |= kListRecessed;
    if (Flag(options, "noborder")) request.ctl.styleFlags |= kListNoBorder;
    ReadListCommon(window, request, options);
    return Finish(*engine, request);
}

int32_t CreateComboBox(CEngineWindow& window, int32_t x, int32_t y, int32_t width, int32_t height,
                       const char* options) {
    CEngineCore* engine = window.Engine();
    if (engine == nullptr || window.Handle() == nullptr) return 0;
    ControlRecord request{};
    TemplateTexts texts{request};
    BeginTemplate(request, window, kControlComboBox, x, y, width, height);
    if (Flag(options, "AddBorder")) request.ctl.styleFlags |= kListRecessed;
    ReadListCommon(window, request, options);
    // The title travels in the control's text, which CreateComboBoxWindow later shows as the cue
    // banner.
    if (const char* cue = FirstValue(options, {"cbTitleCell", "Title"})) request.ctl.text.AssignW(cue);
    return Finish(*engine, request);
}

int32_t CreateSlider(CEngineWindow& window, int32_t x, int32_t y, int32_t width, int32_t height,
                     const wchar_t* title, const char* options, void* owner) {
    CEngineCore* engine = window.Engine();
    if (engine == nullptr || window.Handle() == nullptr) return 0;
    ControlRecord request{};
    TemplateTexts texts{request};
    BeginTemplate(request, window, kControlSlider, x, y, width, height);
    const char* o = options;
    ReadSliderColours(window, request, o);
    if (const char* name = Value(o, "Name")) request.name.Assign(name);
    if (const char* id = FirstValue(o, {"ControlID", "ID"})) {
        request.userId = ToInt(id);
        request.hasUserId = 1;
    }
    // The width serves as the resolution: a slider 200 wide gets 200 steps, at positions 0 to 199.
    ReadSliderRange(request, o, width);
    if (const char* group = Value(o, "Group")) {
        request.ctl.groupName.Assign(group);
    } else if (const char* number = Value(o, "GroupID")) {
        // The number's own text becomes the group name, unlike in ReadEditLinks, which looks up
        // the group and takes the name found there.
        request.ctl.groupName.Assign(number);
        window.GetGroupID(number, 3, ToInt(number));
    }
    // Horizontal wins when both directions are named, and it is also the result when neither is.
    const bool horizontal = AnyFlag(o, {"Horz", "Horizontal"});
    request.ctl.vertical = !horizontal && AnyFlag(o, {"Vert", "Vertical"}) ? 1 : 0;
    ReadSliderTexts(window, request, o, title);
    if (Flag(o, "WinTooltip")) request.ctl.styleFlags |= kSliderTooltip;
    if (Flag(o, "AsFloat")) request.ctl.asFloat = 1;
    if (!request.ctl.vertical && AnyFlag(o, {"bottom", "right"}))
        request.ctl.styleFlags |= kSliderPlacedBottomRight;
    if (Text(o, "disabled")) request.ctl.styleFlags |= kSliderDisabled;
    if (AnyFlag(o, {"Hide", "Hidden"})) request.keepHidden = 1;
    // Has to be set before the template is sent, since the record is a copy made during the send
    // and would miss a later change.
    request.ownerWrapper = owner;
    const int32_t id = SendTemplate(*engine, request);
    // The slider's record holds the brush the creator made for it, also when its window failed.
    return id;
}

// ---- The combo box's GUI-side step ---------------------------------------------------------------

HWND CreateComboBoxWindow(CEngineCore& engine, ControlRecord& request) {
    // Makes the window, appends the record, links the two and only then shows the control. The
    // order matters: the record needs the handle, and the window's user data needs the record.
    CEngineWindow* window = request.window;
    HWND parent = window != nullptr ? window->Handle() : request.parentHandle;
    // WS_VISIBLE is left out on purpose of the later steps: the box stays unseen until its font,
    // record and cue are in place.
    DWORD style = WS_CHILD | CBS_DROPDOWNLIST;
    if (!(request.ctl.styleFlags & kListNoScrollbar)) style |= WS_VSCROLL;
    const DWORD exStyle = (request.ctl.styleFlags & kListRecessed) ? WS_EX_CLIENTEDGE : 0;
    HWND hwnd = CreateWindowExA(exStyle, "ce_MirComboBox", "", style, request.x, request.y, request.width,
                                std::max(request.height, 1), parent, nullptr, engine.Instance(), nullptr);
    if (hwnd == nullptr) return nullptr;
    // Filled in before AddControlRecord copies the template, so that the record gets the handle
    // and parent as well. The caller also reads them from the template.
    request.handle = request.ctl.handle = hwnd;
    request.parentHandle = parent;
    if (request.ctl.font != nullptr)
        SendMessageW(hwnd, WM_SETFONT, reinterpret_cast<WPARAM>(request.ctl.font), 0);
    // From here on the record is the one that counts; changes to the request no longer reach it.
    // The id is copied back because the caller sees only the request.
    ControlRecord* record = engine.Windows().AddControlRecord(request, window);
    request.id = record->id;
    // The window now holds the record's address, so the record must not move while the window uses
    // it.
    SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(record));
    record->UpdateRect(true);
    // Matches the window, which was created without being visible. With keepHidden set, both stay
    // that way.
    record->hiddenState = 1;
    COMBOBOXINFO info{};
    info.cbSize = sizeof info;
    // The drop-down list is a window of its own, so its handle is stored and paired with the box.
    // If the query fails, the combo box is still kept, without that pairing.
    if (GetComboBoxInfo(hwnd, &info)) {
        engine.AddComboPair(hwnd, info.hwndList);
        record->ctl.listHandle = info.hwndList;
    }
    if (const wchar_t* cue = record->ctl.text.GetWideTextOrNull()) {
        SendMessageW(hwnd, CB_SETCUEBANNER, 0, reinterpret_cast<LPARAM>(cue));
        // The cue banner appears only while nothing is selected, so the selection is cleared with
        // -1.
        SendMessageW(hwnd, CB_SETCURSEL, static_cast<WPARAM>(-1), 0);
    }
    if (!record->keepHidden) {
        ShowWindow(hwnd, record->IsDeleted() ? SW_HIDE : SW_SHOW);
        record->hiddenState = record->IsDeleted() ? 1 : 0;
    }
    return hwnd;
}

// call_once lets one thread do the registration while others arriving at the same time wait for
// it, so none goes on with the creators half installed. The creators are set on the class, not on
// one engine, so once is enough.
void RegisterCreationSteps() {
    static std::once_flag once;
    std::call_once(once, [] {
        CEngineCore::SetControlCreator(
            kControlButton, [](CEngineCore* e, ControlRecord& r) { return e->Controls().BuildButton(r); });
        CEngineCore::SetControlCreator(kControlComboBox, [](CEngineCore* e, ControlRecord& r) {
            return e->Controls().BuildComboBox(r);
        });
    });
}

// ---- Front ends ----------------------------------------------------------------------------------

int32_t CreateButton(CEngineCore& engine, int32_t kind, ControlNumber window, int32_t x, int32_t y,
                     int32_t width, int32_t height, const wchar_t* caption, const char* options) {
    CEngineWindow* w = nullptr;
    // Overloads tell the two layers apart: this front end takes the engine and an id, and the call
    // below picks the creator by its window reference, so it does not call itself.
    if (!LiveWindowRecord(engine, window.Id(), &w)) return 0;
    return CreateButton(*w, kind, x, y, width, height, caption, options, 0, nullptr);
}

int32_t CreateComboBox(CEngineCore& engine, RecordId window, int32_t x, int32_t y, int32_t width,
                       int32_t height, const char* options) {
    CEngineWindow* w = nullptr;
    return LiveWindowRecord(engine, window, &w) ? CreateComboBox(*w, x, y, width, height, options) : 0;
}

int32_t CreateEditBox(CEngineCore& engine, ControlNumber window, int32_t x, int32_t y, int32_t width,
                      int32_t height, const char* options, bool createHidden) {
    CEngineWindow* w = nullptr;
    return LiveWindowRecord(engine, window.Id(), &w)
               ? CreateEditBox(*w, x, y, width, height, options, createHidden)
               : 0;
}

int32_t CreateListBox(CEngineCore& engine, RecordId window, int32_t x, int32_t y, int32_t width,
                      int32_t height, const char* options) {
    CEngineWindow* w = nullptr;
    return LiveWindowRecord(engine, window, &w) ? CreateListBox(*w, x, y, width, height, options) : 0;
}

}  // namespace Corv::ControlCreation

namespace Corv {

// Reached through the creator installed by RegisterCreationSteps, which calls it on the engine's
// Controls(). It hands itself on as the engine core the creation step expects.
HWND CEngineControls::BuildButton(ControlRecord& request) {
    return ControlCreation::CreateButtonWindow(*this, request);
}

// Takes the same route for combo boxes; a null result means that no window was made and no record
// was added.
HWND CEngineControls::BuildComboBox(ControlRecord& request) {
    return ControlCreation::CreateComboBoxWindow(*this, request);
}

}  // namespace Corv
