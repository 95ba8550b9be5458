// Types of the GDI+ flat interface: status codes, enumerations with their documented values, the
// small value structures, and the opaque object types the flat functions hand out.
//
// Object pointers (GpGraphics*, GpPen*, ...) are opaque: they are checked handles of the platform
// layer's handle table, never dereferenced by callers. A deleted or foreign pointer makes a call
// fail with InvalidParameter instead of crashing.
#pragma once

#include "platform/base/Types.h"

namespace Gdiplus {

using REAL = float;
using ARGB = DWORD;
using GraphicsContainer = UINT;
using LANGID = WORD;

// Every enumeration has int as its fixed type: any number a caller passes is a value the flat
// functions can check and refuse, never an out-of-range enumeration value.
enum Status : int {
    Ok = 0,
    GenericError = 1,
    InvalidParameter = 2,
    OutOfMemory = 3,
    ObjectBusy = 4,
    InsufficientBuffer = 5,
    NotImplemented = 6,
    Win32Error = 7,
    WrongState = 8,
    Aborted = 9,
    FileNotFound = 10,
    ValueOverflow = 11,
    AccessDenied = 12,
    UnknownImageFormat = 13,
    FontFamilyNotFound = 14,
    FontStyleNotFound = 15,
    NotTrueTypeFont = 16,
    UnsupportedGdiplusVersion = 17,
    GdiplusNotInitialized = 18,
    PropertyNotFound = 19,
    PropertyNotSupported = 20,
};

enum Unit : int {
    UnitWorld = 0,
    UnitDisplay = 1,
    UnitPixel = 2,
    UnitPoint = 3,
    UnitInch = 4,
    UnitDocument = 5,
    UnitMillimeter = 6,
};

enum FillMode : int { FillModeAlternate = 0, FillModeWinding = 1 };

enum SmoothingMode : int {
    SmoothingModeInvalid = -1,
    SmoothingModeDefault = 0,
    SmoothingModeHighSpeed = 1,
    SmoothingModeHighQuality = 2,
    SmoothingModeNone = 3,
    SmoothingModeAntiAlias = 4,
    SmoothingModeAntiAlias8x4 = SmoothingModeAntiAlias,
    SmoothingModeAntiAlias8x8 = 5,
};

enum TextRenderingHint : int {
    TextRenderingHintSystemDefault = 0,
    TextRenderingHintSingleBitPerPixelGridFit = 1,
    TextRenderingHintSingleBitPerPixel = 2,
    TextRenderingHintAntiAliasGridFit = 3,
    TextRenderingHintAntiAlias = 4,
    TextRenderingHintClearTypeGridFit = 5,
};

enum MatrixOrder : int { MatrixOrderPrepend = 0, MatrixOrderAppend = 1 };

enum CombineMode : int {
    CombineModeReplace = 0,
    CombineModeIntersect = 1,
    CombineModeUnion = 2,
    CombineModeXor = 3,
    CombineModeExclude = 4,
    CombineModeComplement = 5,
};

enum LineCap : int {
    LineCapFlat = 0,
    LineCapSquare = 1,
    LineCapRound = 2,
    LineCapTriangle = 3,
    LineCapNoAnchor = 0x10,
    LineCapSquareAnchor = 0x11,
    LineCapRoundAnchor = 0x12,
    LineCapDiamondAnchor = 0x13,
    LineCapArrowAnchor = 0x14,
    LineCapCustom = 0xff,
    LineCapAnchorMask = 0xf0,
};

enum DashCap : int { DashCapFlat = 0, DashCapRound = 2, DashCapTriangle = 3 };

enum LineJoin : int { LineJoinMiter = 0, LineJoinBevel = 1, LineJoinRound = 2, LineJoinMiterClipped = 3 };

enum WrapMode : int {
    WrapModeTile = 0,
    WrapModeTileFlipX = 1,
    WrapModeTileFlipY = 2,
    WrapModeTileFlipXY = 3,
    WrapModeClamp = 4,
};

enum StringFormatFlags : int {
    StringFormatFlagsDirectionRightToLeft = 0x0001,
    StringFormatFlagsDirectionVertical = 0x0002,
    StringFormatFlagsNoFitBlackBox = 0x0004,
    StringFormatFlagsDisplayFormatControl = 0x0020,
    StringFormatFlagsNoFontFallback = 0x0400,
    StringFormatFlagsMeasureTrailingSpaces = 0x0800,
    StringFormatFlagsNoWrap = 0x1000,
    StringFormatFlagsLineLimit = 0x2000,
    StringFormatFlagsNoClip = 0x4000,
};

enum FontStyle : int {
    FontStyleRegular = 0,
    FontStyleBold = 1,
    FontStyleItalic = 2,
    FontStyleBoldItalic = 3,
    FontStyleUnderline = 4,
    FontStyleStrikeout = 8,
};

struct PointF {
    REAL X;
    REAL Y;
};

struct Point {
    INT X;
    INT Y;
};

struct RectF {
    REAL X;
    REAL Y;
    REAL Width;
    REAL Height;
};

struct Rect {
    INT X;
    INT Y;
    INT Width;
    INT Height;
};

enum DebugEventLevel : int { DebugEventLevelFatal = 0, DebugEventLevelWarning = 1 };
using DebugEventProc = void (*)(DebugEventLevel level, CHAR* message);
using NotificationHookProc = Status (*)(ULONG_PTR* token);
using NotificationUnhookProc = void (*)(ULONG_PTR token);

struct GdiplusStartupInput {
    UINT GdiplusVersion = 1;
    DebugEventProc DebugEventCallback = nullptr;
    BOOL SuppressBackgroundThread = FALSE;
    BOOL SuppressExternalCodecs = FALSE;
};

struct GdiplusStartupOutput {
    NotificationHookProc NotificationHook;
    NotificationUnhookProc NotificationUnhook;
};

}  // namespace Gdiplus

// The flat interface names its types with the Gp prefix.
using GpStatus = Gdiplus::Status;
using GpUnit = Gdiplus::Unit;
using GpFillMode = Gdiplus::FillMode;
using GpMatrixOrder = Gdiplus::MatrixOrder;
using GpLineCap = Gdiplus::LineCap;
using GpDashCap = Gdiplus::DashCap;
using GpLineJoin = Gdiplus::LineJoin;
using GpWrapMode = Gdiplus::WrapMode;
using GpPointF = Gdiplus::PointF;
using GpPoint = Gdiplus::Point;
using GpRectF = Gdiplus::RectF;
using GpRect = Gdiplus::Rect;

// Opaque object types. Never instantiated: pointers to them are handle values.
struct GpGraphics {
    GpGraphics() = delete;
};
struct GpPen {
    GpPen() = delete;
};
struct GpBrush {
    GpBrush() = delete;
};
struct GpSolidFill : GpBrush {};
struct GpLineGradient : GpBrush {};
struct GpPathGradient : GpBrush {};
struct GpPath {
    GpPath() = delete;
};
struct GpFont {
    GpFont() = delete;
};
struct GpStringFormat {
    GpStringFormat() = delete;
};
struct GpCustomLineCap {
    GpCustomLineCap() = delete;
};
struct GpAdjustableArrowCap : GpCustomLineCap {};
