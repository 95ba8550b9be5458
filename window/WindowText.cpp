// Console-style text output of a window: Write with its keyword options (font, colours, position,
// column, placement in the window or a region, clipping), its line and position forms, and the text
// cursor calls. Placed text is laid out by the markup parser (core/ParseText.h) through the window's
// fonts and measure, then each line goes to the engine's writer, which draws the markup.
//
// Runs on the caller's thread. The engine writer takes the window's drawing lock for each step; the
// text lock is held around each handing-over only, never across a send to the GUI thread (the
// background-mode switch is such a send).
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <stdexcept>
#include <string>

#include "core/MemClass.h"
#include "core/ParseText.h"
#include "engine/windows/EngineWindow.h"
#include "engine/windows/EngineWindows.h"
#include "options/FontText.h"
#include "options/KeywordValues.h"
#include "options/Placement.h"
#include "platform/win32.h"
#include "window/ColorChoice.h"
#include "window/Window.h"
#include "window/internal/WindowMarkupMeasure.h"

namespace Corv {

namespace {

constexpr int32_t kLockCursor = 29;

// Write's placement codes from a placement value of kw::Just (with kw::Center).
void PlacementCodes(int32_t placement, int32_t& h, int32_t& v) {
    switch (placement) {
        case Placement::Center:
            h = WriteOptions::kHCenter, v = WriteOptions::kVCenter;
            break;
        case Placement::TopLeft:
            h = WriteOptions::kLeft, v = WriteOptions::kTop;
            break;
        case Placement::TopCenter:
            h = WriteOptions::kHCenter, v = WriteOptions::kTop;
            break;
        case Placement::TopRight:
            h = WriteOptions::kRight, v = WriteOptions::kTop;
            break;
        case Placement::RightCenter:
            h = WriteOptions::kRight, v = WriteOptions::kVNone;
            break;
        case Placement::BottomRight:
            h = WriteOptions::kRight, v = WriteOptions::kBottom;
            break;
        case Placement::BottomCenter:
            h = WriteOptions::kHCenter, v = WriteOptions::kBottom;
            break;
        case Placement::BottomLeft:
            h = WriteOptions::kLeft, v = WriteOptions::kBottom;
            break;
        case Placement::LeftCenter:
            h = WriteOptions::kLeft, v = WriteOptions::kVNone;
            break;
        default:
            h = WriteOptions::kHNone, v = WriteOptions::kVNone;
            break;
    }
}

constexpr double kPi = 3.1415927;

}  // namespace

// ---- Options ---------------------------------------------------------------------------------------

WriteOptions CWindow::GetWriteOptions(const ckw& options) const {
    WriteOptions o;
    if (!Usable()) return o;
    kwTable table;
    kwTable::Fill(options, table);

    if (const auto* bg = table.Get<kwValue::BgColor>(kwId::bgColor)) o.bgColor = bg->first, o.bgSet = true;
    if (const auto* bg = table.Get<kwValue::ColorTextPair>(kwId::bgColorText))
        o.bgColor = ParseColorName(bg->first), o.bgSet = true;
    if (const auto* fg = table.Get<RgbColor>(kwId::fgColor)) o.fgColor = *fg, o.fgSet = true;
    if (const auto* fg = table.Get<const char*>(kwId::fgColorText))
        o.fgColor = ParseColorName(*fg), o.fgSet = true;

    CTextString fontText;
    GetKwFontText(fontText, table);
    if (fontText.GetText()[0] != 0) {
        o.savedFont = m_data->GetCurrentFont();
        o.font = m_data->GetFont(fontText.GetText(), nullptr, 1);
        if (o.font == nullptr) o.font = o.savedFont;
        o.fontSet = true;
    }
    if (const auto* column = table.Get<int32_t>(kwId::Keyword82)) o.column = *column, o.columnSet = true;
    if (const auto* pad = table.Get<int32_t>(kwId::PadX)) o.padX = *pad;
    if (const auto* pad = table.Get<int32_t>(kwId::PadY)) o.padY = *pad;
    if (const auto* x = table.Get<int32_t>(kwId::Keyword84)) o.x = *x, o.xSet = true;
    if (const auto* at = table.Get<kwValue::IntPair>(kwId::At)) {
        o.x = at->x, o.xSet = true;
        o.y = at->y, o.ySet = true;
    }
    if (const auto* region = table.Get<kwValue::Region>(kwId::SetRegion)) {
        if (region->rect.width > 0 && region->rect.height > 0) {
            o.region.x = region->rect.x, o.region.y = region->rect.y;
            o.region.width = region->rect.width, o.region.height = region->rect.height;
            o.region.clip = region->clip;
            o.region.set = true;
        }
    }
    if (const bool* now = table.Get<bool>(kwId::UpdateNow)) o.updateNow = *now;

    const int32_t p1 =
        Placement::FromKeywords(table[kwId::JustText], table[kwId::Just], Placement::None, false);
    const int32_t p2 =
        Placement::FromKeywords(table[kwId::TextJustText], table[kwId::TextJust], Placement::None, false);
    const bool centerXY = table.Get<bool>(kwId::CenterXY) != nullptr && *table.Get<bool>(kwId::CenterXY);
    PlacementCodes(p1, o.hPlace, o.vPlace);
    if (p1 == Placement::CenterX || p2 == Placement::CenterX || centerXY || p1 == Placement::Center)
        o.hPlace = WriteOptions::kHCenter;
    if (p1 == Placement::CenterY || p2 == Placement::CenterY || centerXY || p1 == Placement::Center)
        o.vPlace = WriteOptions::kVCenter;
    o.placed = o.hPlace != WriteOptions::kHNone || o.vPlace != WriteOptions::kVNone;

    if (const float* rad = table.Get<float>(kwId::AngleRad)) o.angle = *rad * 180.0 / kPi, o.angleSet = true;
    if (const int32_t* rad = table.Get<int32_t>(kwId::AngleRadInt))
        o.angle = *rad * 180.0 / kPi, o.angleSet = true;
    if (const float* deg = table.Get<float>(kwId::Angle)) o.angle = *deg, o.angleSet = true;
    if (const int32_t* deg = table.Get<int32_t>(kwId::AngleDeg)) o.angle = *deg, o.angleSet = true;
    if (const int32_t* opacity = table.Get<int32_t>(kwId::Opacity)) o.opacity = *opacity, o.opacitySet = true;
    return o;
}

// ---- The cursor ------------------------------------------------------------------------------------

POINT CWindow::Cursor() const {
    const TextState& t = m_data->Text().State();
    return POINT{t.cursorX, t.cursorY};
}

void CWindow::SetCursor(int32_t x, int32_t y) {
    CDrawLock lock(*m_data, kLockCursor);
    if (lock) m_data->SetWritePos(x, y);
}

PackedPair CWindow::GetWritePos() const {
    if (!Usable()) return PackPair(0, 0);
    const POINT at = Cursor();
    return PackPair(at.x, at.y);
}

bool CWindow::SetWritePos(int32_t x, int32_t y) {
    if (!Usable()) return false;
    SetCursor(x, y);
    return true;
}

bool CWindow::SetWriteIndent(int32_t indent) {
    if (!Usable()) return false;
    // Both kept within the text position limit, as the write position is.
    indent = TextPosition(indent < 0 ? 0 : indent);
    CDrawLock lock(*m_data, kLockCursor);
    if (!lock) return false;
    m_data->Text().State().leftMargin = indent;
    m_data->Text().State().cursorX = indent;
    return true;
}

bool CWindow::SetWritePadding(int32_t padding) {
    if (!Usable()) return false;
    CDrawLock lock(*m_data, kLockCursor);
    if (!lock) return false;
    m_data->Text().State().lineGap = TextPosition(padding < 0 ? 0 : padding);
    return true;
}

bool CWindow::SetNoTextScroll(bool on) {
    if (!Usable()) return false;
    return m_engine->Windows().WindowSetNoScroll(ControlNumber(m_windowNumber).Id(), on);
}

// ---- Writing ---------------------------------------------------------------------------------------

void CWindow::WriteToEngine(const char* text) {
    if (text == nullptr || *text == 0) return;
    CTextLock lock(*m_data);
    m_data->WriteText(text, false);
}

void CWindow::WriteNewline() {
    WriteToEngine("\n");
}

bool CWindow::Write(const char* text, const ckw& options) {
    if (!Usable() || text == nullptr || *text == 0) return false;
    const WriteOptions o = GetWriteOptions(options);
    if (o.angleSet || o.opacitySet) {
        const POINT at = Cursor();
        WriteAA(at.x, at.y, text, options);
        if (m_extras) m_extras->restoreCursorAfterWrite = true;
        return true;
    }
    if (m_extras) m_extras->restoreCursorAfterWrite = false;
    try {
        WriteText(text, o);
    } catch (const std::runtime_error&) {
        // The layout's record array could not be had (the markup parser reported it): nothing more
        // is written.
        return false;
    }
    return true;
}

// Steps 3 to 9 of Write: apply the options, clip, write placed or unplaced, restore.
void CWindow::WriteText(const char* text, const WriteOptions& o) {
    const COLORREF oldText = m_data->Surface().TextColor();
    const COLORREF oldBackground = m_data->Surface().BgColor();
    bool wasOpaque = false;
    if (o.fontSet) m_data->SetFont(o.font);
    if (o.bgSet) {
        wasOpaque = m_data->GetBkMode() == OPAQUE;
        m_data->SetBkColor(static_cast<COLORREF>(ToColorRefOrNone(o.bgColor)));
        m_data->SetOpaqueText(true);
    }
    if (o.fgSet) SetFgColor(o.fgColor);
    if (o.columnSet) SetCursor(o.column * m_data->Text().State().halfCharWidth * 2, kUnsetCoordinate);
    if (o.xSet || o.ySet) SetCursor(o.xSet ? o.x : kUnsetCoordinate, o.ySet ? o.y : kUnsetCoordinate);

    // A clip for this write only; the window's own clip comes back afterwards. Setting a clip
    // moves the engine's cursor to (0, 0), so the cursor is kept across it.
    const TextState& state = m_data->Text().State();
    const bool hadClip = state.clipOn != 0;
    const RECT oldClip = state.clipRect;
    const bool oldScrollInside = state.scrollInside != 0;
    const bool clipping = o.region.set && o.region.clip;
    if (clipping) {
        const POINT at = Cursor();
        if (hadClip) ResetClip();
        ClipWindow(o.region.x, o.region.y, o.region.width, o.region.height, false);
        SetCursor(at.x, at.y);
    }

    bool wrote = false;
    if (o.placed) wrote = WritePlacedLines(text, o);
    if (!wrote) WriteUnplaced(text, o);

    if (o.fgSet) m_data->SetTextColor(oldText);
    if (o.bgSet) {
        m_data->SetBkColor(oldBackground);
        m_data->SetOpaqueText(wasOpaque);
    }
    if (o.fontSet && o.savedFont != nullptr) m_data->SetFont(o.savedFont);
    if (clipping) {
        const POINT at = Cursor();
        ResetClip();
        if (hadClip)
            m_data->SetClipRegion(oldClip.left, oldClip.top, oldClip.right, oldClip.bottom, oldScrollInside);
        SetCursor(at.x, at.y);
    }
    if (o.updateNow) Update(0);
}

// Placed text: parsed into lines, the block placed vertically in its area and each line
// horizontally. False when the parse gave no lines (the text is then written unplaced).
bool CWindow::WritePlacedLines(const char* text, const WriteOptions& o) {
    CMemClass<CParseText::TextData> records;
    CWindowMarkupMeasure measure(*m_data);
    CParseText parser(records, &measure);
    CParseText::ParseResult result = parser.Parse(text);
    parser.LayoutLines(text, result);
    if (result.lineRecords <= 0) return false;

    RECT client{};
    GetClientRect(m_hwnd, &client);
    const int32_t areaWidth = o.region.set ? o.region.width : client.right;
    const int32_t areaHeight = o.region.set ? o.region.height : client.bottom;
    const int32_t baseX = o.padX + (o.region.set ? o.region.x : 0);
    const int32_t baseY = o.padY + (o.region.set ? o.region.y : 0);
    const POINT start = Cursor();
    int32_t y = start.y;
    switch (o.vPlace) {
        case WriteOptions::kBottom:
            y = baseY + areaHeight - result.totalHeight;
            break;
        case WriteOptions::kVCenter:
            y = baseY + (areaHeight - result.totalHeight) / 2;
            break;
        case WriteOptions::kTop:
            y = baseY;
            break;
        default:
            if (baseY != 0) y = baseY;
            break;
    }
    SetCursor(start.x, y);

    const bool severalLines = result.recordCount > 1;
    const HFONT font = m_data->GetCurrentFont();
    const COLORREF colour = m_data->Surface().TextColor();
    const size_t textLength = std::strlen(text);
    std::string line;
    for (int32_t i = 0; i < result.lineRecords; ++i) {
        const CParseText::TextData record = records[i];
        if (record.isBreak) {
            WriteNewline();
            continue;
        }
        if (o.hPlace == WriteOptions::kRight)
            SetCursor(areaWidth + baseX - record.lineWidth, kUnsetCoordinate);
        else if (o.hPlace == WriteOptions::kHCenter)
            SetCursor(baseX + (areaWidth - record.lineWidth) / 2, kUnsetCoordinate);
        else if (o.hPlace == WriteOptions::kLeft)
            SetCursor(baseX, kUnsetCoordinate);
        if (record.lineStart < 0 || record.lineLength <= 0 ||
            static_cast<size_t>(record.lineStart) + static_cast<size_t>(record.lineLength) > textLength)
            continue;
        line.assign(text + record.lineStart, static_cast<size_t>(record.lineLength));
        WriteToEngine(line.c_str());
    }
    if (severalLines) {
        m_data->SetFont(font);
        m_data->SetTextColor(colour);
    }
    return true;
}

// Unplaced text: a given x is the margin for this write, a region without a given position puts the
// cursor at its corner; both come back afterwards.
void CWindow::WriteUnplaced(const char* text, const WriteOptions& o) {
    TextState& state = m_data->Text().State();
    const int32_t oldMargin = state.leftMargin;
    const POINT start = Cursor();
    const bool toCorner = o.region.set && !o.xSet && !o.ySet;
    if (o.xSet) {
        CDrawLock lock(*m_data, kLockCursor);
        if (lock) state.leftMargin = TextPosition(o.x);
    }
    if (toCorner) SetCursor(o.region.x, o.region.y);
    WriteToEngine(text);
    if (o.xSet) {
        CDrawLock lock(*m_data, kLockCursor);
        if (lock) state.leftMargin = oldMargin;
    }
    if (toCorner) SetCursor(start.x, start.y);
}

bool CWindow::Writeln(const char* text, const ckw& options) {
    if (!Usable()) return false;
    Write(text, options);
    WriteNewline();
    return true;
}

bool CWindow::Writeln(const ckw& options) {
    return Writeln(nullptr, options);
}

bool CWindow::WriteXY(int32_t x, int32_t y, const char* text, const ckw& options) {
    if (!Usable()) return false;
    const POINT before = Cursor();
    SetCursor(x, y);
    const bool wrote = Write(text, options);
    if (wrote && m_extras && m_extras->restoreCursorAfterWrite) SetCursor(before.x, before.y);
    return wrote;
}

bool CWindow::WritelnXY(PackedPair position, const char* text, const ckw& options) {
    if (!Usable()) return false;
    SetCursor(PackedLow(position), PackedHigh(position));
    Write(text, options);
    WriteNewline();
    return true;
}

// The text is formatted on the caller's stack (10,240 bytes with the terminator), not in a buffer
// every window would keep for its whole life.
bool CWindow::WriteFormatXY(int32_t x, int32_t y, const char* format, ...) {
    if (!Usable() || format == nullptr) return false;
    SetCursor(x, y);
    char text[10240];
    va_list arguments;
    va_start(arguments, format);
    std::vsnprintf(text, sizeof text, format, arguments);
    va_end(arguments);
    WriteToEngine(text);
    return true;
}

}  // namespace Corv
