// The button creator: its option table, the resolution of its style name, the styled look rendered
// on the caller's thread, and the GUI-side step that makes the window, sizes it, joins its groups
// and shows it.
#include <strings.h>

#include <climits>
#include <cstdint>
#include <cstring>
#include <mutex>

#include "controls/creation/ControlCreation.h"
#include "controls/creation/internal/CreationSupport.h"
#include "core/SmallText.h"
#include "core/TextString.h"
#include "engine/base/EngineMessage.h"
#include "engine/controls/ButtonMove.h"
#include "engine/controls/ControlRecordOps.h"
#include "engine/controls/EngineControls.h"
#include "engine/records/NamedItemList.h"
#include "engine/records/StyleTable.h"
#include "engine/windows/EngineWindow.h"
#include "options/OptionString.h"
#include "platform/win32.h"

namespace Corv::ControlCreation {

using namespace Support;

namespace {

// The drawing kinds of the engine's buttons (ControlPart::style).
constexpr int32_t kDrawPush = 1, kDrawCheckBox = 2, kDrawRadio = 3;
// ControlPart::alignMode and textAlign.
constexpr int32_t kAlignCentred = 0, kAlignRight = 1, kAlignNone = 3;
constexpr int32_t kTextCentred = 0, kTextLeft = 1, kTextRight = 2;
// A button can be in one group of each kind at once; JoinGroups enters it in both.
constexpr int32_t kButtonGroupKind = 0, kRadioGroupKind = 1;
// The registry kind under which button styles are looked up.
constexpr int32_t kStyleKindButton = 1;

// Cuts the name to 100 bytes and always ends it with a zero: 150 characters keep the first 100,
// with the zero at target[100]. Null gives an empty name.
void CopyName(char (&target)[101], const char* text) {
    const size_t length = text != nullptr ? strnlen(text, sizeof target - 1) : 0;
    if (length > 0) std::memcpy(target, text, length);
    target[length] = 0;
}

bool IsRegisteredStyle(CEngineCore& engine, const char* name) {
    return name != nullptr && *name != 0 && engine.StyleRegistry().Find(kStyleKindButton, name) != nullptr;
}

// "transparent[=n[ /hot=m]]": the opacity and the opacity while hot or pressed.
void ReadTransparency(const char* options, ButtonDrawPart& b) {
    // "transparent=60 /hot=90" gives opacity 60 and hotOpacity 90; the word alone gives -1 and 0.
    // Without the word both keep the -1 that CreateButton set.
    const char* at = TextAt(options, "transparent");
    if (at == nullptr) return;
    b.transparent = 1;
    b.opacity = -1;
    b.hotOpacity = 0;
    while (*at == ' ' || *at == '\t') ++at;
    if (*at != '=') return;
    char* end = nullptr;
    b.opacity = static_cast<int32_t>(std::strtol(at + 1, &end, 10));
    // strtol left end at the first character after the number, where the search for "/hot" goes
    // on.
    at = end;
    while (*at == ' ' || *at == '\t') ++at;
    if (*at != '/' || strncasecmp(at + 1, "hot", 3) != 0) return;
    // Steps over the four characters of "/hot".
    at += 4;
    while (*at == ' ' || *at == '\t') ++at;
    if (*at == '=') b.hotOpacity = ToInt(at + 1);
}

// Null when no description was given, so callers can tell a font the options chose from a
// fallback.
HFONT FontOf(CEngineWindow& window, const char* description) {
    return description != nullptr ? window.GetFont(description, nullptr, 1) : nullptr;
}

// The settings of the option table that do not depend on the style.
void ReadButtonWords(CEngineWindow& window, ControlRecord& r, const char* options) {
    // Runs before the other readers: it settles requestedKind, which they test to choose groups,
    // style, colours and alignment.
    ButtonDrawPart& b = *r.button;
    ControlPart& c = r.ctl;
    if (Text(options, "recessed") || Text(options, "depressed")) b.hot = 1;
    b.ownerDrawn = Text(options, "system") ? 0 : 1;
    if (Text(options, "disabled")) b.disabled = 1;
    if (AnyFlag(options, {"hide", "hidden"})) r.keepHidden = 1;
    ReadTransparency(options, b);
    // Only noted here. JoinGroups applies it, and there to check boxes alone.
    if (Flag(options, "Checked") || On(options, "Default")) b.checkedAtCreation = 1;

    HFONT normal = FontOf(window, FirstValue(options, {"Font", "TextFont", "LabelFont"}));
    // Has to be read before the default font is put in, since afterwards a chosen font looks the
    // same as the default.
    b.fontGiven = normal != nullptr;
    if (normal == nullptr) normal = window.GetFont("Arial,13", "DefaultButtonText", 1);
    c.font = normal;
    HFONT high = FontOf(window, Value(options, "FontHigh"));
    HFONT checked = FontOf(window, Value(options, "FontChecked"));
    // Hover and checked fall back to the normal font, and pressed shares the hover font, so
    // FontHigh sets both hover and pressed.
    b.hoverFont = high != nullptr ? high : normal;
    b.pressedFont = b.hoverFont;
    b.checkedFont = checked != nullptr ? checked : normal;

    if (const char* name = FirstValue(options, {"Name", "ButtonName"})) r.name.Assign(name);
    if (AnyFlag(options, {"NoBorder"})) b.noBorder = 1;
    // A caller that asked for a check box or radio button keeps that kind; the words can only turn
    // another kind into one of them.
    if (r.button->requestedKind != kCreateCheckBox && r.button->requestedKind != kCreateRadioButton) {
        if (Text(options, "checkbox"))
            b.requestedKind = kCreateCheckBox;
        else if (Text(options, "radiobutton"))
            b.requestedKind = kCreateRadioButton;
    }
    c.alignMode = kAlignNone;
    if (AnyFlag(options, {"Center", "CenterX", "JustCenter", "JustCenterX"})) c.alignMode = kAlignCentred;
    // Read after the centre words, so JustRight wins when both are given. The bare word gives
    // offset 0, "JustRight=12" gives 12.
    if (Flag(options, "JustRight")) {
        c.alignMode = kAlignRight;
        c.offset = 0;
    } else if (const char* indent = Value(options, "JustRight")) {
        c.alignMode = kAlignRight;
        c.offset = ToInt(indent);
    }
    // Makes CreateButtonWindow send the button a move message once its record exists.
    b.justified = c.alignMode != kAlignNone;
    // Check boxes and radio buttons start themed and push buttons don't. A panel look or styled
    // bitmaps turn theming off again later.
    const bool checkable = b.requestedKind == kCreateCheckBox || b.requestedKind == kCreateRadioButton;
    b.themed = checkable ? 1 : 0;
    if (OptionString::FindAnyText(options != nullptr ? options : "", "oldstyle", "notheme", "nothemes") !=
        nullptr)
        b.themed = 0;
    if (Text(options, "themed") || Text(options, "themes")) b.themed = 1;
}

// Groups named by the options: the button group (kind 0), the validation group, the radio group.
void ReadGroupWords(CEngineWindow& window, ControlRecord& r, const char* options) {
    ButtonDrawPart& b = *r.button;
    // A validation group is taken only when the window already has it; no group is made here. The
    // number is read second, so a group found by it replaces the one found by name.
    if (const char* name = Value(options, "ValidateGroup");
        name != nullptr && window.FindGroup(name) != nullptr)
        CopyName(b.validationGroup, name);
    if (const char* number = Value(options, "ValidateGroupNum")) {
        const ControlGroup* group = window.FindGroupByID(ToInt(number));
        if (group != nullptr) CopyName(b.validationGroup, group->name);
    }
    if (const char* name = Value(options, "Group")) {
        r.ctl.groupName.Assign(name);
        r.ctl.groupId = window.GetGroupID(name, kButtonGroupKind, 0);
    } else if (const char* number = Value(options, "GroupID")) {
        // A group given by number is named by its digits: GroupID=7 asks for the group named "7"
        // with key 7.
        const int32_t key = ToInt(number);
        CTextString name;
        name.AppendInt(key);
        r.ctl.groupName.Assign(name.GetText());
        r.ctl.groupId = window.GetGroupID(name.GetText(), kButtonGroupKind, key);
    }
    if (const char* id = FirstValue(options, {"ControlID", "ID"})) {
        r.userId = ToInt(id);
        r.hasUserId = 1;
        // Tells JoinGroups to store the id as this button's value in its group.
        b.controlIdGiven = 1;
    }
    // The radio words count for radio buttons alone, so the kind must be settled before this
    // point.
    if (b.requestedKind != kCreateRadioButton) return;
    if (const char* name = Value(options, "RadioGroup"))
        b.radioGroupId = window.GetGroupID(name, kRadioGroupKind, 0);
    if (const char* key = FirstValue(options, {"RadioGroupID", "RadioID"})) {
        // Only the key is kept here. JoinGroups looks the group up when the button joins, and a
        // group found then replaces the one RadioGroup named.
        b.radioGroupKey = ToInt(key);
        b.radioIdGiven = 1;
    }
}

// The style name the button takes: "Windows" and the panels are looks of their own; any other name
// is resolved to a registered style for the button's kind. Empty when the button draws itself.
void ResolveButtonStyle(CEngineWindow& window, ControlRecord& r, const char* options,
                        const char* captionStyle) {
    ButtonDrawPart& b = *r.button;
    // The Style option goes before a style named by the caption, and "Default" stands in when both
    // are missing.
    CTextString style(Value(options, "Style") != nullptr ? Value(options, "Style") : captionStyle);
    if (strcasecmp(style.GetText(), "large") == 0) style = "medium";
    if (style.IsEmpty()) style = "Default";
    const char* name = style.GetText();
    // Returns with styleName still empty, so CreateButton renders no bitmaps for this button.
    if (strcasecmp(name, "Windows") == 0) return;
    static const char* const kPanels[] = {"Panel", "Panel2", "Panel3"};
    for (int i = 0; i < 3; ++i)
        if (strcasecmp(name, kPanels[i]) == 0) {
            // Numbered from 1 because 0 means no panel: "Panel2" is found at i = 1 and stored as
            // 2.
            b.panelStyle = i + 1;
            b.ownerDrawn = 1;
            b.noBorder = 1;
            b.themed = 0;
            return;
        }
    // The style groups map each kind on its own: 0 push button, 1 check box, 2 radio button. No
    // built-in group maps radio buttons, so they keep the round look of an unstyled one.
    const int32_t key = b.requestedKind == kCreateCheckBox      ? 1
                        : b.requestedKind == kCreateRadioButton ? 2
                                                                : 0;
    CTextString resolved;
    // When nothing registered matches, styleName stays empty and the button draws itself.
    if (!ResolveStyleName(window, resolved, name, "default", key, true)) return;
    CopyName(b.styleName, resolved.GetText());
    // The item is the part after the first colon: "A:B" gives "B", and a name without a colon
    // gives an empty item.
    const char* item = std::strchr(resolved.GetText(), ':');
    CopyName(b.styleItem, item != nullptr ? item + 1 : "");
}

// Push buttons take the system colours, panels, check boxes and radio buttons the window's; the
// colour options replace them.
void ReadColours(CEngineWindow& window, ControlRecord& r, const char* options) {
    // Works from the general to the particular: defaults, then WinColors, then the named colours.
    // panelStyle is tested, so ResolveButtonStyle has to run first.
    ButtonDrawPart& b = *r.button;
    ControlPart& c = r.ctl;
    const bool checkable = b.requestedKind == kCreateCheckBox || b.requestedKind == kCreateRadioButton;
    if (!checkable && b.panelStyle == 0) {
        c.textColor = GetSysColor(COLOR_BTNTEXT);
        c.bgColor = GetSysColor(COLOR_BTNFACE);
    } else {
        c.textColor = WindowText(window);
        c.bgColor = WindowBackground(window);
    }
    if (Flag(options, "WinColors")) {
        c.textColor = WindowText(window);
        c.bgColor = WindowBackground(window);
    }
    if (Colour(options, {"TextColor", "FgColor"}, &c.textColor)) {
        // Only a text colour named in the options counts as an override; the system and window
        // colours set above don't.
        b.hasTextOverride = 1;
        b.textOverride = c.textColor;
    }
    Colour(options, {"Color", "BgColor", "ButtonColor"}, &c.bgColor);
    // Pressed and checked colours are copied after the plain ones are final, so "Color" alone
    // changes all three states, while bgHigh or bgChecked changes just its own.
    b.pressedBgColor = c.bgColor;
    b.pressedTextColor = c.textColor;
    Colour(options, {"bgHigh"}, &b.pressedBgColor);
    Colour(options, {"fgHigh"}, &b.pressedTextColor);
    b.checkedBgColor = c.bgColor;
    b.checkedTextColor = c.textColor;
    Colour(options, {"bgChecked"}, &b.checkedBgColor);
    Colour(options, {"fgChecked"}, &b.checkedTextColor);
    c.colorChanged = 1;
}

// A positive size is a fixed one. Width -20 leaves fixedWidth alone, stores negativeWidth 20 and
// creates the window with width 0; width 0 stores neither.
void ReadGeometry(ControlRecord& r, int32_t width, int32_t height) {
    ButtonDrawPart& b = *r.button;
    if (width >= 1) r.ctl.fixedWidth = width;
    if (height >= 1) r.ctl.fixedHeight = height;
    // The magnitude of a negative size, held in the int range (the smallest int has none there).
    auto magnitude = [](int32_t size) { return size == INT32_MIN ? INT32_MAX : -size; };
    if (width < 0) b.negativeWidth = magnitude(width);
    if (height < 0) b.negativeHeight = magnitude(height);
    r.width = width > 0 ? width : 0;
    r.height = height > 0 ? height : 0;
}

void ReadTextAlignment(ControlRecord& r, const char* options) {
    // The default depends on kind and panel, so both must be known by now. When several alignment
    // words are given, centre wins over right and right over left.
    const bool leftByDefault = r.button->requestedKind == kCreateCheckBox ||
                               r.button->requestedKind == kCreateRadioButton || r.button->panelStyle != 0;
    if (AnyFlag(options, {"TextCenter", "TextCenterX"}))
        r.ctl.textAlign = kTextCentred;
    else if (Flag(options, "TextRight"))
        r.ctl.textAlign = kTextRight;
    else if (Flag(options, "TextLeft"))
        r.ctl.textAlign = kTextLeft;
    else
        r.ctl.textAlign = leftByDefault ? kTextLeft : kTextCentred;
}

// ---- The GUI-side step ---------------------------------------------------------------------------

DWORD ButtonWindowStyle(ControlRecord& r, bool defaultPush) {
    // Besides returning the window style this sets ctl.style and may clear themed, which OpenTheme
    // and JoinGroups read, so it has to run before them. Later cases override earlier ones, and
    // styled bitmaps have the last word.
    ButtonDrawPart& b = *r.button;
    DWORD ownerDraw = b.ownerDrawn ? BS_OWNERDRAW : 0;
    if (defaultPush && !b.ownerDrawn) ownerDraw = BS_DEFPUSHBUTTON;
    DWORD base = BS_FLAT;
    r.ctl.style = kDrawPush;
    if (b.panelStyle != 0) {
        ownerDraw = BS_OWNERDRAW;
        b.themed = 0;
    } else if (b.requestedKind == kCreateCheckBox || b.requestedKind == kCreateRadioButton) {
        const bool box = b.requestedKind == kCreateCheckBox;
        base = box ? BS_CHECKBOX : BS_RADIOBUTTON;
        r.ctl.style = box ? kDrawCheckBox : kDrawRadio;
        // Without a theme the platform draws the box or circle itself, so the owner-draw style
        // gives way to BS_CHECKBOX or BS_RADIOBUTTON.
        if (!b.themed) ownerDraw = 0;
    }
    if (b.bitmapStyled) {
        ownerDraw = BS_OWNERDRAW;
        base = 0;
        b.themed = 0;
    }
    // Button types are numbers and not flags, so one is chosen instead of joining them:
    // BS_DEFPUSHBUTTON (1) with BS_CHECKBOX (2) would give 3, which is BS_AUTOCHECKBOX. The WS_
    // bits below can be joined freely.
    DWORD style = ownerDraw != 0 ? ownerDraw : base;
    if (b.disabled) style |= WS_DISABLED;
    return style | WS_CHILD | WS_CLIPSIBLINGS;
}

void OpenTheme(CEngineCore& engine, ControlRecord& r, HWND hwnd) {
    ButtonDrawPart& b = *r.button;
    b.useVisualStyle = 0;
    // OpenThemeData is reached through the engine's library table, where it can be null; the
    // button then goes on without a visual style.
    if (!b.themed || b.bitmapStyled || engine.Libraries().OpenThemeData() == nullptr) return;
    HTHEME theme = engine.Libraries().OpenThemeData()(hwnd, L"Button");
    if (theme == nullptr) {
        b.themed = 0;
        return;
    }
    b.theme = theme;
    b.useVisualStyle = 1;
    // The theme's part numbers are 1 push button, 2 radio button and 3 check box, while the
    // drawing kinds have 2 for check box and 3 for radio. Passing ctl.style straight on would swap
    // the two.
    b.partId = r.ctl.style == kDrawCheckBox ? 3 : r.ctl.style == kDrawRadio ? 2 : 1;
    if (r.ctl.style == kDrawCheckBox || r.ctl.style == kDrawRadio) {
        RECT area{0, 0, 200, 200};
        SIZE glyph{};
        // The glyph's width is needed by the time CreateButtonWindow sizes the control, which it
        // does after this call.
        GetThemePartSize(theme, nullptr, b.partId, 1, &area, TS_DRAW, &glyph);
        b.glyphWidth = glyph.cx;
    }
}

// record has to be the engine's stored copy and not the template: the groups are given its
// address, and the template is a local of CreateButton.
void JoinGroups(ControlRecord& record, HWND hwnd) {
    CEngineWindow* window = record.window;
    ButtonDrawPart& b = *record.button;
    if (window == nullptr) return;
    if (record.ctl.groupId != 0) {
        const int32_t count = window->AddToGroup(record.ctl.groupId, &record, kButtonGroupKind);
        // The first radio button to enter a button group becomes the checked one.
        if (count == 1 && record.ctl.style == kDrawRadio) record.ctl.checked = 1;
        if (b.controlIdGiven)
            window->SetGroupMemberValue(record.ctl.groupId, record.id, record.hasUserId ? record.userId : -1);
    }
    if (record.ctl.style == kDrawCheckBox && b.checkedAtCreation) record.ctl.checked = 1;
    // The key wins over a group named by RadioGroup, but only if the window knows it; otherwise
    // radioGroupId stays as it was.
    if (b.radioIdGiven && window->FindGroupByID(b.radioGroupKey) != nullptr)
        b.radioGroupId = window->FindGroupByID(b.radioGroupKey)->firstId;
    if (b.radioGroupId != 0 && window->AddToGroup(b.radioGroupId, &record, kRadioGroupKind) != 0) {
        if (b.radioIdGiven) window->SetGroupMemberValue(b.radioGroupId, record.id, b.radioMemberValue);
        // A button with no button group of its own uses the radio group as its group. One that has
        // both keeps groupId and stays a member of each.
        if (record.ctl.groupId == 0) record.ctl.groupId = b.radioGroupId;
    }
    // Sent once, after each rule above has had its say, so that the window's check state matches
    // the record's.
    if (record.ctl.checked) SendMessageW(hwnd, BM_SETCHECK, BST_CHECKED, 0);
}

}  // namespace

// With group "A" and style "B", neither mapped by the style groups, it tries "B" and then "A:B".
// If neither is registered, out becomes "A" and the result is false, so a caller must test the
// result before using out as a style. Without fallback no name is tried, and the call ends the
// same way.
bool ResolveStyleName(CEngineWindow& window, CTextString& out, const char* style, const char* group,
                      int32_t key, bool fallback) {
    out = "";
    if (style == nullptr || *style == 0 || window.Engine() == nullptr) return false;
    CEngineCore& engine = *window.Engine();
    CTextString groupName(group != nullptr && *group != 0 ? group : "Default");
    CTextString styleName(style);
    {
        CSmallText mapped;
        LookupStyleValue(engine.Styles(), groupName.GetText(), key, mapped);
        // A mapped value that starts with a colon has no group part and is ignored, which keeps
        // the name as given.
        if (mapped.GetText() != nullptr && mapped.GetText()[0] != ':') groupName = mapped.GetText();
    }
    {
        CSmallText mapped;
        LookupStyleValue(engine.Styles(), styleName.GetText(), key, mapped);
        if (mapped.GetText() != nullptr && mapped.GetText()[0] != ':') styleName = mapped.GetText();
    }
    if (fallback) {
        if (IsRegisteredStyle(engine, styleName.GetText())) {
            out = styleName.GetText();
        } else {
            CTextString joined(groupName.GetText());
            joined += ":";
            joined += styleName.GetText();
            if (IsRegisteredStyle(engine, joined.GetText())) out = joined.GetText();
        }
    }
    if (out.IsEmpty()) {
        out = groupName.GetText();
        return false;
    }
    return true;
}

// Fills a template on the caller's thread, then has the window made on the thread that owns the
// parent. The result is the new control's id, or 0 at once when the window has no engine or
// handle.
int32_t CreateButton(CEngineWindow& window, int32_t kind, int32_t x, int32_t y, int32_t width, int32_t height,
                     const wchar_t* caption, const char* options, int32_t /*extra*/, void* extraPointer) {
    CEngineCore* engine = window.Engine();
    if (engine == nullptr || window.Handle() == nullptr) return 0;
    RegisterCreationSteps();
    ControlRecord request{};
    TemplateTexts texts{request};
    BeginTemplate(request, window, kControlButton, x, y, width, height);
    ButtonDrawPart& b = *request.button;

    // A caption that names a registered style is the style, not a caption.
    CTextString captionText;
    captionText.AppendWide(caption != nullptr ? caption : L"");
    const char* captionStyle = nullptr;
    if (IsRegisteredStyle(*engine, captionText.GetText())) {
        // Points into captionText, which therefore has to outlive ResolveButtonStyle below.
        captionStyle = captionText.GetText();
        request.ctl.text.AssignWide(L"");
    } else {
        request.ctl.text.AssignWide(caption != nullptr ? caption : L"");
    }
    // Kind and opacities are set before the readers run: ReadButtonWords may change the kind, and
    // ReadTransparency replaces the -1 values only when its word is present.
    b.requestedKind = kind;
    b.opacity = -1;
    b.hotOpacity = -1;
    request.ctl.bgColor = WindowBackground(window);
    // The order matters: the words settle the kind, the group and style readers use it, and
    // colours and text alignment also need the panel that ResolveButtonStyle chose.
    ReadButtonWords(window, request, options);
    ReadGroupWords(window, request, options);
    ResolveButtonStyle(window, request, options, captionStyle);
    ReadColours(window, request, options);
    ReadTextAlignment(request, options);
    ReadGeometry(request, width, height);
    // Styled bitmaps last, on this thread: the look captures the window's pixels behind the button.
    if (b.styleName[0] != 0 && !RenderButtonStyle(request, &window)) b.styleName[0] = 0;
    // Runs after the rendering, as bitmapStyled tells whether bitmaps were made. If rendering
    // failed, styleName was cleared above and the button goes on without styled bitmaps.
    request.button->lookKind = b.bitmapStyled ? b.lookKind : 0;
    // The pointer is used only as a yes or no: any non-null value asks for a default push button.
    b.defaultPush = extraPointer != nullptr ? 1 : 0;

    // A window made on this thread ("localwindow") gets its button from this thread too.
    int32_t id = 0;
    if (GetWindowThreadProcessId(window.Handle(), nullptr) == GetCurrentThreadId()) {
        request.handle = CreateButtonWindow(*engine, request);
        request.creationFailed = request.handle == nullptr;
        id = ResultOf(request);
    } else {
        id = SendTemplate(*engine, request);
    }
    // Pictures the template still owns were not taken by a record.
    ReleaseButtonPart(*request.button);
    return id;
}

// Runs on the thread that owns the parent window. The window is made without WS_VISIBLE and shown
// at the end, so its sizing, move and group joining happen out of sight.
HWND CreateButtonWindow(CEngineCore& engine, ControlRecord& request) {
    ButtonDrawPart& b = *request.button;
    const DWORD style = ButtonWindowStyle(request, b.defaultPush != 0);
    CEngineWindow* window = request.window;
    HWND parent = window != nullptr ? window->Handle() : request.parentHandle;
    const wchar_t* caption = request.ctl.text.GetWideTextOrNull();
    HWND hwnd =
        CreateWindowExW(0, L"ce_MirButton", caption != nullptr ? caption : L"", style, request.x, request.y,
                        request.width, request.height, parent, nullptr, engine.Instance(), nullptr);
    // Nothing has been copied yet, so the template still owns its pictures and CreateButton
    // releases them.
    if (hwnd == nullptr) return nullptr;
    request.handle = request.ctl.handle = hwnd;
    request.parentHandle = parent;
    HFONT font = request.ctl.font != nullptr ? request.ctl.font
                                             : (window != nullptr ? window->GetCurrentFont() : nullptr);
    SendMessageW(hwnd, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    TRACKMOUSEEVENT track{sizeof(TRACKMOUSEEVENT), TME_LEAVE, hwnd, 0};
    b.leaveTracking = TrackMouseEvent(&track) ? 1 : 0;
    b.theme = nullptr;
    OpenTheme(engine, request, hwnd);
    // Comes after the font and the theme, so that both the text font and the glyph width are in
    // place for the sizing.
    engine.Controls().SizeControlToText(&request, false, nullptr);
    if (b.transparent && request.ctl.style == kDrawRadio) {
        request.ctl.captureBackground = 1;
        b.bgFromParent = CaptureControlBackground(request) ? 1 : 0;
    }
    // Cleared before the copy, so the stored record starts unchecked and JoinGroups alone decides
    // its first check state.
    request.ctl.checked = 0;
    b.pressed = 0;
    b.pressedEvent = 0;

    // From here on the stored record is the live one. Changes to request no longer reach it, so
    // the steps below work on record.
    ControlRecord* record = engine.Windows().AddControlRecord(request, window);
    // Handed back through the template, because the caller sees only request and a window handle.
    request.id = record->id;
    // The template's pictures went to the record with the copy.
    request.button->stateBitmaps = nullptr;
    // Cleared like the state bitmaps, or ReleaseButtonPart in CreateButton would free pictures the
    // record now owns.
    request.ctl.background = nullptr;
    // Ties the window to its record before the move and check messages below are sent to it.
    SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(record));
    if (record->button->justified) {
        ButtonMoveRequest move{0, record->y, 1};
        SendMessageW(hwnd, kEngineMessage, kButtonMoveSubCode, reinterpret_cast<LPARAM>(&move));
    }
    JoinGroups(*record, hwnd);
    // Follows the justifying move, so the stored rectangle is taken at the button's final place.
    record->UpdateRect(true);
    if (!record->keepHidden) ShowWindow(hwnd, SW_SHOW);
    record->hiddenState = record->keepHidden;
    return hwnd;
}

}  // namespace Corv::ControlCreation
