"""What the generator knows of each function of the module: the kinds of its positional arguments,
the group of keywords it reads, and for the calls that wait, what ends the wait.

A row is `Name: kinds | keyword group`. Kinds of ids name what the module made (see KINDS); the
other kinds are the values the generator makes (values.py). A function of the module missing here
is still called, with values of any kind (new functions are covered before anyone writes a row)."""

# Ids of things the module makes: kind -> the prefix of the script's variables holding them.
KINDS = {
    "W": "w", "B": "btn", "S": "sl", "I": "ib", "L": "lb", "K": "co", "T": "tw", "CS": "cs",
    "CW": "cw", "TU": "tu", "R": "rg", "V": "v", "BA": "ba", "BM": "bm", "P": "p", "G": "g",
}

ROWS = """
NewWindow: t | window
BitmapWindow: pic
BitmapWindowR: pic
WindowWrite: W t | text
WindowWriteln: W t | text
WindowWriteXY: W n n t | text
WindowSetFont: W o
WindowUpdate: W
WindowDontUpdate: W
WindowSetAutoUpdate: W mode
WindowClosing: W
WindowCloseButtonPressed: W
WindowCls: W c c b
WindowClsHold: W c c
WindowGetWindowSize: W i
WindowSetWindowSize: W z z b
WindowGetWindowWidth: W b
WindowGetWindowHeight: W b
WindowGetWindowCenter: W
WindowGetWindowPointer: W
WindowSetWriteIndent: W n
WindowSetWritePadding: W n
WindowSetWritePos: W n n
WindowSetBool: W i a
WindowDrawCircle: W n n z c b | draw
WindowDrawEllipse: W n n z z c b | draw
WindowDrawRectangle: W n n z z c b | draw
WindowDrawArc: W n n z z n n c i | draw
WindowDrawTriangle: W p p p c b | draw
WindowDrawQuadrangle: W p p p p c b | draw
WindowDrawBezier: W p p p p c b | draw
WindowDrawQuadBezier: W p p p c b | draw
WindowDrawLine: W n n n n c | draw
WindowDrawLineTo: W n n c | draw
WindowDrawLineToEx: W b n n c | draw
WindowDrawPixel: W n n c
WindowDrawVector: W n n n n z c | vector
WindowDrawGrid: W z
WindowDrawTriangle_Test: ptr p p p c b | draw
WindowDrawPolygon: W pts c i | draw
WindowDrawLineSegments: W arr colours i z c
WindowDrawLineFast: W n n n n c z
WindowDrawLine2: W n n n n c
WindowDrawLineToFast: W n n c z
WindowDrawCircleFast: W n n z c a z
WindowDrawFilledCircleFast: W n n z c c z
WindowDrawRectangleFast: W n n z z c a z
WindowDrawFilledRectangleFast: W n n z z c c z
WindowDrawTriangleFast: W p p p c a z
WindowDrawFilledTriangleFast: W p p p c c z
WindowDrawQuadrangleFast: W p p p p c c z b
WindowDrawEllipseFast: W n n z z c c z b
WindowDisplayBitmap: W pic | picture
WindowDisplayBitmapR: W pic | picture
WindowTransformBitmap: W n n pic n n b
WindowSetClsBitmap: W picpath b
WindowUseWinasCls: W b
DrawSetDrawOpacity: W n
DrawGetDrawOpacity: W
DrawRotateTransform: W n
DrawTranslateTransform: W n n
DrawResetTransform: W
WindowClipWindow: W n n z z
WindowResetClip: W
WindowSetPenSize: W z
WindowSetFgColor: W c
WindowSetBgColor: W c
GetColor: c
FromHSL: n
WindowNewButton: W t n n | control
WindowNewSlider: W t n n z | control
WindowNewInputBox: W n n z z t | control
WindowNewListbox: W n n t | control
WindowNewCombobox: W n n t o
WindowTextWidget: W n n t z z | control
WindowColorSelector: W o | control
WindowColorWheel: W o | control
ColorSelector: o | control
ButtonPressed: B
ButtonUnpressed: B
ButtonChecked: B
ButtonShow: B b
ButtonSetText: B t
ButtonSetLocation: B n n
_ButtonGroupPressed: G pk
_ButtonGroupGetChecked: G
_ButtonGroupGetCheckedText: G
_ButtonGroupGetText: G i
SliderGetPos: S
SliderSetPos: S i
SliderMoved: S
SliderGetPosf: S
SliderSetPosf: S n
InputBoxGetText: I
InputBoxSetText: I t
InputBoxClearText: I
InputBoxGetInteger: I
InputBoxGetFloat: I
InputBoxReturnPressed: I pk
InputBoxAddArrowBox: I
InputBoxSetMouseWheel: I n n n n
InputBoxMouseWheelMoved: I pk
InputBoxGetMouseWheelValue: I
InputBoxSetRange: I n n
InputBoxSetMin: I n
InputBoxSetMax: I n
InputBoxShow: I b
InputBoxHide: I b
InputBoxEnable: I b
InputBoxDisable: I b
ListboxAddItem: L t
ListboxGetSelection: L
ListboxSetSelection: L i
ListboxItemSelected: L pk
ListboxGetNumItems: L
ListboxClearList: L
ListboxSetLocation: L n n
ComboboxAddItem: K t
ComboboxGetSelection: K
ComboboxSetSelection: K i
ComboboxItemSelected: K pk
ComboboxGetNumItems: K
ComboboxClearList: K
ComboboxSetLocation: K n n
TextWidgetWrite: T t | text
ColorSelector_GetRGBValue: CS
ColorSelector_SetRGBValue: CS c
ColorSelector_ValueChanged: CS | peek
ColorSelector_SetLocation: CS o | place
ColorSelector_Show: CS b
ColorSelector_Hide: CS b
ColorSelector_OkPressed: CS | peek
ColorSelector_CancelPressed: CS | peek
ColorSelector_WindowClosed: CS | peek
ColorSelector_DisableClose: CS b
ColorWheel_GetRGBValue: CW
ColorWheel_SetRGBValue: CW c
ColorWheel_ValueChanged: CW | peek
ColorWheel_SetLocation: CW o | place
ColorWheel_Show: CW b
ColorWheel_Hide: CW b
WindowCreateMenuString: W menu
WindowPrintMenuItems: W
WindowGetMenuItemID: W item
WindowMenuItemSelected: W
WindowGetSelectedMenuItem: W
WindowisMenuIDSelected: W item
WindowEnableMenuItem: W item b
WindowDisableMenuItem: W item b
WindowSetMenuItemCheck: W item b
WindowShowMenu: W b
WindowHideMenu: W b
InfoWindow: t t | dialog
YesNoWindow: t | dialog
YesNoCancelWindow: t | dialog
OkCancelWindow: t | dialog
QuickButton: t o
ExitButton: t
WindowExitButton: W t | wait=destroy
GetInteger: t | dialog
GetFloat: t | dialog
GetString: t | dialog
WindowGetInteger: W t | dialog
WindowGetFloat: W t | dialog
GetOpenFile: t
GetSaveFile: t
PleaseWaitWindow: t | dialog
PleaseWaitSetProgress: n
PleaseWaitCanceled:
ClosePleaseWait:
Canceled:
GetEvent: | wait=events
GetEventTrue: | wait=events
WindowGetEvent: W | wait=events
EventPending: pk
WaitPending: | wait=all_closed
WaitCloseAny: | wait=close_any
SetEventCallback: cb
RemoveEventCallback:
TestCallback: cb
VSyncWait:
VSyncReady:
VSyncStartThread:
VSyncEndThread:
WindowVsyncReady: W
WindowVSyncWait: W
WindowGetMousePos: W
WindowMouseMoved: W
WindowMouseClicked: W pk
WindowGetMouseClickPos: W
WindowMouseRClicked: W
WindowMouseButtonDown: W
WindowMouseRButtonDown: W
WindowMouseDragEvent: W b
WindowMouseDragEnded: W pk
WindowMouseDragPrev: W
WindowMouseDragPos: W
WindowMouseWheelMoved: W
WindowGetMouseWheelMove: W
WindowCaptureMouse: W
WindowCaptureRelease: W
WindowCaptureReleased: W pk
WindowGetMouseRegion: W | region
GetMouseRegionWindowControlID: R x
MouseRegionAddPoint: R n n z z b | region
MouseRegionAddPoints: R rects b | region
MouseRegionGetPoint: R i
MouseRegionGetRegion: R i
MouseRegionSetPos: R i n n
MouseRegionSetPoint: R i n n z z b
MouseRegionSetBoundBox: R i n n z z
MouseRegionRemoveBoundBox: R i
MouseRegionSetOptions: R | region
MouseRegionSetAutoDraw: R i style
MouseRegionAutoDraw: R i
MouseRegionUpdatePoints: R x
MouseRegionResetPoints: R x
MouseRegionResetSelected: R x
MouseRegionEventReady: R x
MouseRegionHighlightChanged: R x
MouseRegionSelectionChanged: R x
MouseRegionMouseDragEvent: R x
MouseRegionMouseDragEnded: R x
MouseRegionGetCurrentHighlight: R x
MouseRegionGetCurrentSelection: R x
MouseRegionGetLastHighlight: R x
MouseRegionGetLastSelected: R x
MouseRegionGetNumIndexes: R x
MouseRegionGetDisplayIndex: R i
MouseRegionGetUserIDIndex: R i b
MouseRegionKillPassedEvents: R b
DevButton: t | dev
DevCheckbox: t | dev
DevSlider: t | dev
DevCombobox: t | dev
DevInputBox: t | dev
DevRadioButtons: t | dev
DevText: t n | dev
DevTextWidget: t | dev
DevWindow: t n | dev
DevBitmap: picpath t | dev
NewDevWindow: | dev
DevSetBgColor: c c b
DevSetBgBitmap: picpath b | dev
DevSetLocation: n n
DevSetNextY: n
DevSetConfig: | devconfig
DevAutoClose: b
DevAllowAutoClose: b
DevWindowClosed: b
QuickForm: o | form
DevControlButton: P t | dev
DevControlCheckbox: P t | dev
DevControlSlider: P t | dev
DevControlCombobox: P t | dev
DevControlInputBox: P t | dev
DevControlRadioButtons: P t | dev
DevControlTextWidget: P t | dev
DevControlWindow: P t n | dev
DevControlBitmap: P picpath t | dev
DevControlSetBgColor: P c c b
DevControlSetBgBitmap: P picpath b | dev
DevControlSetNextY: P n
DevControlSetConfig: P | devconfig
DevControlWindowClosed: P b
ImgView: picpath | view
ImgViewR: picpath | view
ImgBeforeAfter: pic pic | view
ImgBeforeAfterR: pic pic | view
ImgViewWaitforClose: V | wait=view
ImgViewWaitforCloseAll: x | wait=views
ImgViewWaitforCloseAny: x | wait=views
ImgViewWindowClosed: V
ImgViewWindowCloseEvent: V
ImgViewCloseWindow: V
ImgViewCloseAll: x
ImgViewWindowWindowCount: x
ImgBeforeAfterWaitforClose: BA | wait=before_after
ImgBeforeAfterWindowClosed: BA
ImgBeforeAfterWindowCloseEvent: BA
ImgBeforeAfterCloseWindow: BA
ShowImgViewInstructions:
WindowNewTurtleShell: W | any
WinTurtleGenBool: TU i
WinTurtleGenMixedValue: TU i n
WinTurtleGenColorValue: TU i c n
WinTurtleSetPos: TU n n
WinTurtleCircle: TU n n i
WinTurtleGetFloat: TU x
WinTurtleGetFloatList: TU x
ConsoleWrite: t
ConsoleBox: t t t
ConsoleSetFgColor: t
ConsoleGetNumber: t | console
ConsoleGetFloat: t | console
WinConsoleGetNumber: W t | console wait=destroy
WinConsoleGetFloat: W t | console wait=destroy
DebugWrite: t
debugwrite: t
DebugShow: b
SetDebugStr: level
SetDebug: i
SetDefaultsFile: path
DisableDefaults:
DisplayDefaultPaths:
SetWinTimerUpdateMs: n
SysSubmitTypes: a a a
SysSetEventCallback: cb
ReadImageFile: path | read
CreateBitmap: z z
CopyBitmap: BM
BitmapGetSize: BM
BitmapWidth: BM
BitmapHeight: BM
BitmapGetMemory: BM
isValid: BM
isEmpty: BM
"""

# Keyword groups: the names a group of functions reads, each with the kind of its value.
KEYWORDS = {
    "window": {"width": "z", "height": "z", "size": "pair", "at": "pair", "x": "n", "y": "n",
               "bgcolor": "c", "fgcolor": "c", "textcolor": "c", "color": "c", "font": "font",
               "fullscreen": "b", "hidden": "b", "resizeok": "b", "noborder": "b", "maximize": "b",
               "noclose": "b", "noautoupdate": "b", "realtime": "b", "title": "t", "opts": "o"},
    "text": {"font": "font", "at": "pair", "fgcolor": "c", "color": "c", "bgcolor": "c", "angle": "n",
             "opacity": "n", "centerx": "b", "centery": "b", "center": "b", "just": "just"},
    "draw": {"pensize": "z", "opacity": "n", "angle": "n", "pencolor": "c", "bordercolor": "c",
             "gradientcolor": "c", "gradientangle": "n", "pengradientcolor": "c", "wingradient": "rect",
             "winpengradient": "rect", "linecaps": "caps", "jointype": "join", "bordersize": "z"},
    "vector": {"begcap": "caps", "endcap": "caps", "capsize": "n", "begcapsize": "n", "endcapsize": "n",
               "begcapcolor": "c", "endcapcolor": "c", "linecolor": "c", "opacity": "n", "angle": "n",
               "anglerad": "n", "setcenter": "pair", "showcenter": "c", "title": "t", "labelcolor": "c",
               "labelopacity": "n", "labelfont": "font", "textsize": "t", "labelup": "b",
               "labeljust": "just", "labelpad": "n", "labelpady": "n", "labelangle": "t",
               "linecaps": "caps"},
    "picture": {"at": "pair", "size": "pair", "percent": "n", "reversed": "b", "opts": "o"},
    "control": {"width": "z", "height": "z", "font": "font", "bgcolor": "c", "textcolor": "c",
                "valuecolor": "c", "labelcolor": "c", "opts": "o", "hidden": "b", "at": "pair",
                "range": "pair", "default": "a", "asfloat": "b", "arrowbox": "b", "numbersonly": "b",
                "password": "b", "readonly": "b", "multiline": "b", "wantreturn": "b", "popup": "b",
                "noclose": "b", "peek": "b"},
    "peek": {"peek": "b"},
    "place": {"at": "pair"},
    "dialog": {"title": "t", "default": "a", "range": "pair", "iconinfo": "b", "iconwarning": "b",
               "iconstop": "b", "nocancel": "b", "cancelok": "b", "noblanks": "b", "progressbar": "b",
               "opts": "o"},
    "region": {"autodraw": "style", "boundbox": "rect", "bindtowindow": "b", "dontpromote": "b", "id": "i"},
    "dev": {"default": "a", "range": "pair", "title": "t", "label": "t", "posvalue": "list",
            "font": "font", "textcolor": "c", "padx": "n", "pady": "n", "hidden": "b", "height": "z",
            "at": "pair", "opts": "o"},
    "devconfig": {"loc": "pair", "bgcolor": "c", "bgbitmap": "picpath", "ypos": "n", "autoclose": "b",
                  "autoclosex": "b", "closeable": "b", "topbar": "b"},
    "form": {"label": "t", "size": "pair", "nopadding": "b", "title": "t", "opts": "o"},
    "view": {"title": "t", "label": "t", "labelfont": "font", "at": "pair", "size": "pair",
             "percent": "n", "maximize": "b", "zoombox": "b", "noclose": "b", "beforetitle": "t",
             "aftertitle": "t", "opts": "o", "waitforclose": "never"},
    "console": {"default": "a", "range": "pair", "noblanks": "b", "width": "z", "bgcolor": "c",
                "textcolor": "c", "wincolors": "b"},
    "read": {"noerror": "b", "opts": "o"},
    "any": {},
}

ALL_KEYWORDS = sorted({name for group in KEYWORDS.values() for name in group})


def _parse():
    table = {}
    for line in ROWS.strip().splitlines():
        name, rest = line.split(":", 1)
        kinds, _, extra = rest.partition("|")
        words = extra.split()
        group = next((w for w in words if not w.startswith("wait=")), None)
        wake = next((w[5:] for w in words if w.startswith("wait=")), None)
        table[name.strip()] = (kinds.split(), group, wake)
    return table


TABLE = _parse()

# The creators of each kind of id, and the calls that close or destroy one.
CREATORS = {
    "W": ["NewWindow", "BitmapWindow", "BitmapWindowR", "DevWindow", "DevText", "DevControlWindow"],
    "B": ["WindowNewButton", "DevButton", "DevCheckbox", "DevControlButton", "DevControlCheckbox"],
    "S": ["WindowNewSlider", "DevSlider", "DevControlSlider"],
    "I": ["WindowNewInputBox", "DevInputBox", "DevControlInputBox"],
    "L": ["WindowNewListbox"],
    "K": ["WindowNewCombobox", "DevCombobox", "DevControlCombobox"],
    "T": ["WindowTextWidget", "DevTextWidget", "DevControlTextWidget"],
    "CS": ["WindowColorSelector", "ColorSelector"],
    "CW": ["WindowColorWheel"],
    "TU": ["WindowNewTurtleShell"],
    "R": ["WindowGetMouseRegion"],
    "V": ["ImgView", "ImgViewR"],
    "BA": ["ImgBeforeAfter", "ImgBeforeAfterR"],
    "BM": ["CreateBitmap", "ReadImageFile", "CopyBitmap"],
    "P": ["NewDevWindow"],
    "G": ["DevRadioButtons", "DevControlRadioButtons"],
}
CREATED_KIND = {name: kind for kind, names in CREATORS.items() for name in names}
CLOSERS = {"ImgViewCloseWindow": "V", "ImgBeforeAfterCloseWindow": "BA"}
