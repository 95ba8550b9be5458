// Console-style text output into engine windows: CEngineWindow::WriteText and its callers, and the
// drop-shadow text writer.
//
// WriteText runs on the calling thread and holds the engine-wide text-output lock while it draws, so
// writes to all windows are serialised; each piece of text and each escape is drawn under the
// window's drawing lock, taken and released around that step only. The markup is converted before
// the text-output lock is taken, so a font made for a size tag never waits under it.
#include <algorithm>
#include <cstring>
#include <mutex>
#include <string>
#include <vector>

#include "engine/windows/EngineWindow.h"
#include "engine/windows/EngineWindows.h"
#include "engine/windows/MarkupConverter.h"
#include "engine/windows/SmoothText.h"
#include "platform/win32.h"

namespace Corv {

namespace {

// Owner codes of the drawing lock taken by the text writers.
enum TextLockOwner : int32_t {
    kLockText = 1,
    kLockTextColour = 2,
    kLockBackgroundColour = 3,
    kLockLineBackground = 4,
    kLockBold = 5,
    kLockItalic = 6,
    kLockFont = 7,
    kLockShadow = 20,
    kLockClose = 33,
    kLockEndOfText = 34,
};

constexpr int kUndoDepth = 100;
constexpr size_t kWrapLimit = 1000;  // runs this long or longer are drawn unwrapped

// One text output at a time in the process (the writers share the text lock words of the console
// style output). A spin lock: the writes it serialises are short, and it yields when it waits long.
SpinLock& TextOutputLock() {
    static SpinLock lock;
    return lock;
}

// Font tags of the window's text: positions in the engine's font list.
class WindowMarkupFonts : public IMarkupFonts {
public:
    explicit WindowMarkupFonts(CEngineWindow& window) : m_window(window) {}

    int FindFont(const char* name) override {
        if (m_window.Engine() == nullptr) return -1;
        CFontCache& fonts = m_window.Engine()->Fonts();
        return fonts.IndexOf(fonts.FindByKey(name));
    }

    int SizeFont(int size) override {
        if (m_window.Engine() == nullptr) return -1;
        const std::string description = "Arial," + std::to_string(size);
        CFontCache& fonts = m_window.Engine()->Fonts();
        FontRecord* record = fonts.FindByKey(description.c_str());
        if (record == nullptr) {
            m_window.GetFont(description.c_str(), description.c_str(), 1);
            record = fonts.FindByKey(description.c_str());
        }
        return fonts.IndexOf(record);
    }

private:
    CEngineWindow& m_window;
};

// The auto-update step after a write: at once when the window updates immediately, else paced.
void AfterWriting(CEngineWindow& w, bool paced) {
    CUpdateState& u = w.Updates();
    if (u.Immediate()) {
        const bool skip = u.TakeSkip();
        if (skip || !u.CanFlush()) return;
        u.SetLastUpdate(Platform::ClockMs());
        CDrawLock lock(w, kLockUpdate);
        if (lock)
            for (int attempt = 0; attempt < 100 && !w.FlushToWindow(); ++attempt) Sleep(0);
        return;
    }
    if (!u.PacedUpdateDue(Platform::ClockMs())) return;
    if (paced) {
        w.PacedUpdate(0, false, false);
    } else if (u.CanFlush()) {
        u.SetLastUpdate(Platform::ClockMs());
        CDrawLock lock(w, kLockUpdate);
        if (lock)
            for (int attempt = 0; attempt < 100 && !w.FlushToWindow(); ++attempt) Sleep(0);
    }
}

// The drawing-lock owner code of an escape's step.
int32_t EscapeLockOwner(unsigned char code) {
    switch (code) {
        case kEscTextColour:
            return kLockTextColour;
        case kEscLineBackground:
            return kLockLineBackground;
        case kEscBackground:
            return kLockBackgroundColour;
        case kEscBold:
            return kLockBold;
        case kEscItalic:
            return kLockItalic;
        case kEscFont:
            return kLockFont;
        default:
            return kLockText;
    }
}

// One open change of a write, undone by a close escape.
struct OpenChange {
    unsigned char kind;
    COLORREF colour;
    HFONT font;
    int32_t cursorY;
    int32_t lineHeight;
    FontRecord* record;
};

// The state of one WriteText call.
class TextWriter {
public:
    TextWriter(CEngineWindow& window, bool keep)
        : w(window), s(window.Surface()), t(window.Text().State()), keep(keep) {}

    void Write(const std::string& text);

private:
    bool Begin();
    // Whether a step that holds the drawing lock may draw; false (and the write stops) when the
    // window was destroyed meanwhile or has no drawing DC.
    bool Live(const CDrawLock& lock) {
        if (!lock || s.CurrentDc() == nullptr) stopped = true;
        return !stopped;
    }
    // Within the text position limit: a program's line gap may be any int.
    int32_t LineStep() const {
        return TextPosition(int64_t{std::max(carriedTallest, writeTallest)} + t.lineGap);
    }
    void AdvanceLine();
    void MakeRoom();
    void DrawRun(const char* run, size_t length);
    size_t Escape(const std::string& text, size_t at);
    void SelectFont(HFONT font);
    int32_t MeasureLineHeight();
    void Push(const OpenChange& change);
    void Close();
    void Finish();

    CEngineWindow& w;
    CDrawingSurface& s;
    TextState& t;
    bool keep;
    bool stopped = false;  // the window was destroyed during the write
    bool wrap = false;
    bool bold = false;
    bool italic = false;
    bool drewOnLine = false;     // this write left text on the line the cursor is on
    int32_t carriedTallest = 0;  // the tallest of the line from earlier writes (and font changes)
    int32_t writeTallest = 0;    // the tallest this write drew with on the line
    HFONT selected = nullptr;    // the font selected now
    COLORREF textColour = 0;
    COLORREF backgroundColour = 0;
    int32_t savedLineHeight = 0;
    FontRecord* savedRecord = nullptr;
    std::vector<OpenChange> undo;
    std::vector<int> partial;
};

void TextWriter::Write(const std::string& text) {
    if (!Begin()) return;
    size_t runStart = 0;
    size_t i = 0;
    while (i < text.size() && !stopped) {
        const char c = text[i];
        if (c != '\n' && c != '\r' && c != static_cast<char>(kEscapeByte)) {
            ++i;
            continue;
        }
        DrawRun(text.data() + runStart, i - runStart);
        if (c == static_cast<char>(kEscapeByte)) {
            i = Escape(text, i);
        } else {
            CDrawLock lock(w, kLockText);
            if (!Live(lock)) return;
            if (c == '\r') {
                t.cursorX = TextPosition(t.leftMargin);
            } else {
                AdvanceLine();
            }
            ++i;
        }
        runStart = i;
    }
    if (stopped) return;
    DrawRun(text.data() + runStart, text.size() - runStart);
    Finish();
}

// Takes the window's text state and colours for this write.
bool TextWriter::Begin() {
    CDrawLock lock(w, kLockText);
    if (!Live(lock)) return false;
    // The carried height restarts where a line starts, the top line included. It also belongs to
    // the line it was written on: a write placed on another line (at a position of its own) starts
    // afresh, so it makes room for its own text only and never scrolls away pixels below it for a
    // taller line written elsewhere.
    if (t.cursorX <= t.leftMargin || t.cursorY != t.currentLineY) t.currentLineHeight = 0;
    wrap = t.wrapOption || t.wrapSwitch;
    savedLineHeight = t.lineHeight;
    savedRecord = w.Fonts().Record();
    selected = w.Fonts().Current();
    textColour = s.TextColor();
    backgroundColour = s.BgColor();
    writeTallest = t.lineHeight;
    carriedTallest = t.currentLineHeight;
    if (carriedTallest == 0 || !t.pendingText) carriedTallest = t.lineHeight;
    return true;
}

void TextWriter::AdvanceLine() {
    t.cursorY = TextPosition(int64_t{t.cursorY} + LineStep());
    t.cursorX = TextPosition(t.leftMargin);
    carriedTallest = writeTallest = t.lineHeight;
    t.pendingText = 0;
    drewOnLine = false;
}

// Scrolls the text area up when the line at the cursor would pass its bottom.
void TextWriter::MakeRoom() {
    if ((t.clipRegion != nullptr && !t.scrollInside) || t.noScroll) return;
    const int32_t h = LineStep();
    const RECT& area = t.textArea;
    // 64-bit: the cursor may stand anywhere a program put it.
    const int64_t lineBottom = int64_t{s.OriginY()} + t.cursorY + h;
    if (lineBottom <= area.bottom) return;
    const int32_t shift = static_cast<int32_t>(std::min<int64_t>(lineBottom - area.bottom, h));
    ScrollDC(s.CurrentDc(), 0, -shift, &area, &area, nullptr, nullptr);
    t.cursorY = TextPosition(int64_t{area.bottom} - s.OriginY() - h);
    if (t.clipRegion == nullptr) t.cursorY = std::min(t.cursorY, TextPosition(int64_t{area.bottom} - h));
    RECT strip{0, TextPosition(int64_t{s.OriginY()} + t.cursorY), area.right, area.bottom};
    FillRect(s.CurrentDc(), &strip, s.Brush());
    t.pendingText = 0;
}

// Draws a run of characters piece by piece, wrapping at the last character that fits.
void TextWriter::DrawRun(const char* run, size_t length) {
    while (length > 0) {
        CDrawLock lock(w, kLockText);
        if (!Live(lock)) return;
        size_t piece = length;
        SIZE extent{};
        const bool areaHasWidth =
            int64_t{t.textArea.right} - s.OriginX() - t.leftMargin > 0;  // 64-bit: margins may be extreme
        if (wrap && length < kWrapLimit && areaHasWidth) {
            int fit = 0;
            auto roomLeft = [&] { return int64_t{t.textArea.right} - s.OriginX() - t.cursorX; };
            auto measure = [&] {
                const int room = TextPosition(roomLeft());
                partial.resize(length);
                fit = 0;
                if (room > 0)
                    GetTextExtentExPointA(s.CurrentDc(), run, static_cast<int>(length), room, &fit,
                                          partial.data(), &extent);
            };
            if (roomLeft() <= 0) {
                AdvanceLine();
                MakeRoom();
            }
            measure();
            if (fit == 0) {
                AdvanceLine();
                MakeRoom();
                measure();
            }
            if (fit > 0) {
                piece = static_cast<size_t>(fit);
                extent.cx = partial[piece - 1];
            } else {
                GetTextExtentPoint32A(s.CurrentDc(), run, static_cast<int>(length), &extent);
            }
        } else {
            GetTextExtentPoint32A(s.CurrentDc(), run, static_cast<int>(length), &extent);
        }
        MakeRoom();
        const int32_t x = TextPosition(int64_t{t.cursorX} + s.OriginX());
        const int32_t y = TextPosition(int64_t{t.cursorY} + s.OriginY());
        // Italics and smoothing lean a little past the measured box.
        w.CoverDrawing(CEngineWindow::ReachBetween(x, y, int64_t{x} + extent.cx,
                                                   int64_t{y} + std::max(extent.cy, LineStep()), 4));
        // A smoothed write of this thread (CWindow::WriteSmoothXY) draws its pieces smoothed, in the
        // font selected now and the DC's colours, so markup changes reach them.
        if (t.smoothWriter != 0 && t.smoothWriter == GetCurrentThreadId())
            DrawSmoothText(s.CurrentDc(), selected, x, y, run, piece);
        else
            TextOutA(s.CurrentDc(), x, y, run, static_cast<int>(piece));
        t.pendingText = 1;
        if (piece > 0) drewOnLine = true;
        t.cursorX = TextPosition(int64_t{t.cursorX} + extent.cx);
        run += piece;
        length -= piece;
    }
}

void TextWriter::SelectFont(HFONT font) {
    if (font == nullptr) return;
    SelectObject(s.CurrentDc(), font);
    selected = font;
}

int32_t TextWriter::MeasureLineHeight() {
    SIZE extent{};
    GetTextExtentPoint32W(s.CurrentDc(), L"gH", 2, &extent);
    return extent.cy;
}

void TextWriter::Push(const OpenChange& change) {
    if (undo.size() < static_cast<size_t>(kUndoDepth)) undo.push_back(change);
}

// Applies the escape at `at`; returns the position after it. Operands cut off by the end of the text
// end the escape there.
size_t TextWriter::Escape(const std::string& text, size_t at) {
    if (at + 1 >= text.size()) return text.size();
    const auto code = static_cast<unsigned char>(text[at + 1]);
    const size_t operands = static_cast<size_t>(EscapeOperandSize(code));
    const size_t next = at + 2 + operands;
    if (next > text.size()) return text.size();
    auto byte = [&](size_t k) { return static_cast<uint32_t>(static_cast<unsigned char>(text[at + 2 + k])); };
    auto colour = [&] { return static_cast<COLORREF>(byte(0) | byte(1) << 8 | byte(2) << 16); };
    if (code == kEscClose) {
        Close();
        return next;
    }
    // The font is looked up before the drawing lock is taken: the font lock comes first.
    FontRecord* font = nullptr;
    if (code == kEscFont) {
        const int32_t position = static_cast<int32_t>(byte(4) | byte(5) << 8 | byte(6) << 16 | byte(7) << 24);
        if (byte(0) == 0 && byte(1) == 0 && byte(2) == 0 && byte(3) == 0 && w.Engine() != nullptr)
            font = w.Engine()->Fonts().At(position);
        if (font == nullptr || font->normal == nullptr) return next;
    }
    CDrawLock lock(w, EscapeLockOwner(code));
    if (!Live(lock)) return next;
    switch (code) {
        case kEscTextColour:
            Push({kEscTextColour, textColour, nullptr, 0, 0, nullptr});
            textColour = colour();
            ::SetTextColor(s.CurrentDc(), textColour);
            break;
        case kEscLineBackground: {
            MakeRoom();
            const int32_t top = TextPosition(int64_t{s.OriginY()} + t.cursorY);
            RECT band{0, top, w.Size().ClientWidth(), TextPosition(int64_t{top} + MeasureLineHeight())};
            HBRUSH brush = CreateSolidBrush(colour());
            FillRect(s.CurrentDc(), &band, brush);
            DeleteObject(brush);
            backgroundColour = colour();
            ::SetBkColor(s.CurrentDc(), backgroundColour);
            w.Updates().MarkDrawn();
            break;
        }
        case kEscBackground:
            Push({kEscBackground, backgroundColour, nullptr, 0, 0, nullptr});
            backgroundColour = colour();
            ::SetBkColor(s.CurrentDc(), backgroundColour);
            break;
        case kEscItalic:
        case kEscBold: {
            const bool isBold = code == kEscBold;
            // A style the record lacks changes nothing, but the close that follows still pairs with it.
            Push({code, 0, selected, 0, 0, nullptr});
            if (const FontRecord* r = w.Fonts().Record()) {
                HFONT variant = isBold ? r->bold : r->italic;
                const bool other = isBold ? italic : bold;
                if (variant != nullptr) {
                    SelectFont(other && r->boldItalic != nullptr ? r->boldItalic : variant);
                    (isBold ? bold : italic) = true;
                }
            }
            break;
        }
        case kEscCursorX:
            t.cursorX = static_cast<int32_t>(byte(0) | byte(1) << 8);
            break;
        case kEscFont: {
            Push({kEscFont, 0, selected, t.cursorY, t.lineHeight, w.Fonts().Record()});
            const int32_t previousHeight = t.lineHeight;
            SelectFont(font->normal);
            w.Fonts().SetRecord(font);
            t.lineHeight = MeasureLineHeight();
            carriedTallest = writeTallest = std::max(t.lineHeight, writeTallest);
            if (t.centerOnFontChange)
                t.cursorY = TextPosition(int64_t{t.cursorY} + (int64_t{previousHeight} - t.lineHeight) / 2);
            break;
        }
        default:  // 7 and unknown codes: skipped with the escape byte
            break;
    }
    return next;
}

void TextWriter::Close() {
    if (undo.empty()) return;
    const OpenChange change = undo.back();
    undo.pop_back();
    const int32_t owner = change.kind == kEscBold     ? kLockBold
                          : change.kind == kEscItalic ? kLockItalic
                          : change.kind == kEscFont   ? kLockFont
                                                      : kLockClose;
    CDrawLock lock(w, owner);
    if (!Live(lock)) return;
    switch (change.kind) {
        case kEscTextColour:
            textColour = change.colour;
            ::SetTextColor(s.CurrentDc(), textColour);
            break;
        case kEscBackground:
            backgroundColour = change.colour;
            ::SetBkColor(s.CurrentDc(), backgroundColour);
            break;
        case kEscItalic:
        case kEscBold:
            (change.kind == kEscBold ? bold : italic) = false;
            if (w.Fonts().Record() != nullptr) SelectFont(change.font);
            break;
        case kEscFont:
            w.Fonts().SetRecord(change.record);
            t.cursorY = change.cursorY;
            t.lineHeight = change.lineHeight;
            carriedTallest = writeTallest = std::max(t.lineHeight, writeTallest);
            SelectFont(change.font);
            break;
        default:
            break;
    }
}

void TextWriter::Finish() {
    CDrawLock lock(w, kLockEndOfText);
    if (!Live(lock)) return;
    CWindowFonts& fonts = w.Fonts();
    if (selected != fonts.Current()) {
        if (keep) {
            t.lineHeight = carriedTallest;
            fonts.KeepCurrent(selected);
        } else {
            SelectObject(s.CurrentDc(), fonts.Current());
            fonts.SetRecord(savedRecord);
            t.lineHeight = savedLineHeight;
        }
    } else if (!keep) {
        fonts.SetRecord(savedRecord);
        t.lineHeight = savedLineHeight;
    }
    if (textColour != s.TextColor()) {
        if (keep) {
            s.SetTextColor(textColour);
        } else {
            ::SetTextColor(s.CurrentDc(), s.TextColor());
        }
    }
    if (backgroundColour != s.BgColor()) ::SetBkColor(s.CurrentDc(), s.BgColor());
    // The line carries the tallest text on it, whatever gave its size (a font tag, or a font the
    // caller selected for this write only), so the line feed of a later write clears it.
    t.currentLineHeight = drewOnLine ? std::max(carriedTallest, writeTallest) : carriedTallest;
    t.currentLineY = t.cursorY;
}

}  // namespace

const char* CEngineWindow::ConvertMarkup(const char* source, int* length) {
    if (source == nullptr) {
        if (length != nullptr) *length = 0;
        return nullptr;
    }
    WindowMarkupFonts fonts(*this);
    std::string converted;
    ConvertMarkupText(source, std::strlen(source), &fonts, converted);
    if (length != nullptr) *length = static_cast<int>(converted.size());
    return m_text.ToScratch(converted);
}

MarkupTag CEngineWindow::ReadMarkupTag(std::string_view tag) {
    WindowMarkupFonts fonts(*this);
    return Corv::ReadMarkupTag(tag, &fonts);
}

void CEngineWindow::WriteText(const char* source, bool keep) {
    if (source == nullptr || *source == 0 || IsDestroyed()) return;
    // Converted before the text-output lock is taken: a size tag may make a font, and the font lock
    // comes before the text lock.
    WindowMarkupFonts fonts(*this);
    std::string converted;
    ConvertMarkupText(source, std::strlen(source), &fonts, converted);
    CSpinLockGuard outputLock(TextOutputLock());
    {
        // Waited for, not just set: an update or paint-finishing step of another thread may hold it.
        CUpdateBusy busy(*this, CUpdateState::kBusyWritingText);
        TextWriter(*this, keep).Write(converted);
    }
    if (IsDestroyed()) return;
    m_updates.MarkDrawn();
    AfterWriting(*this, true);
}

int CEngineWindow::Write(const char* source, bool keep) {
    // The caller took the text lock; it is released whatever the text.
    if (source != nullptr && *source != 0) WriteText(source, keep);
    UnlockText();
    return 0;
}

int CEngineWindows::WriteToWindow(int32_t windowNumber, const char* source) {
    if (source == nullptr || *source == 0 || windowNumber < 1) return 0;
    CRecordPin record = FindControl(windowNumber - 1);
    if (!record || record->type != kControlWindow || record->win.engineWindow == nullptr) return 0;
    CEngineWindow* w = record->win.engineWindow;
    CTextLock lock(*w, std::try_to_lock);
    if (!lock) return 1;
    if (record->win.parentNumber != 6) w->WriteText(source, false);
    return 0;
}

void CEngineWindows::WriteShadowText(int32_t windowId, int32_t x, int32_t y, const char* source) {
    CRecordPin record = FindControl(windowId);
    if (!record || record->type != kControlWindow || record->win.engineWindow == nullptr) return;
    record->win.engineWindow->WriteShadowText(x, y, source);
}

}  // namespace Corv
