// CWindowText: the text writer's side of an engine window: the text state (cursor, line metrics,
// clip), the line buffer, the scratch buffer of converted markup, the text lock the toolkit's
// writers take around a write, and the shadow-text lock. A part of CEngineWindow.
//
// Threads: the text state is changed by the write steps under the window's drawing lock; the text
// lock and the shadow-text lock are spin locks (base/SpinLock.h), not re-entrant.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/TextString.h"
#include "engine/base/SpinLock.h"
#include "platform/base/Types.h"

namespace Corv {

// The text cursor, the left margin and the line gap are kept within this distance of the origin,
// far past any surface, so the writer's sums (cursor plus extents, line steps and margins) stay
// inside int32 whatever a program asks for.
inline constexpr int32_t kTextPositionLimit = 1 << 24;

inline int32_t TextPosition(int64_t value) {
    return static_cast<int32_t>(value < -kTextPositionLimit  ? -kTextPositionLimit
                                : value > kTextPositionLimit ? kTextPositionLimit
                                                             : value);
}

// The text writer's state of a window (cursor, line metrics, clip).
struct TextState {
    HRGN clipRegion;
    uint8_t scrollInside;
    uint8_t clipOn;
    RECT clipRect;
    RECT textArea;
    int32_t noScroll;
    int32_t cursorX;
    int32_t cursorY;
    int32_t lineGap;
    int32_t lineHeight;
    int32_t currentLineHeight;
    int32_t currentLineY;  // the cursor y of the line currentLineHeight was carried on
    int32_t halfCharWidth;
    int32_t rows;
    int32_t remainder;
    int32_t pendingText;
    int32_t leftMargin;
    uint8_t wrapOption;          // the wrap option given at creation
    uint8_t wrapSwitch;          // the run-time wrap switch
    uint8_t centerOnFontChange;  // a font escape moves the cursor by half the height difference
    DWORD smoothWriter;          // the thread whose writes draw their pieces smoothed (0: none)
};

class CWindowText {
public:
    CWindowText();
    ~CWindowText();
    CWindowText(const CWindowText&) = delete;
    CWindowText& operator=(const CWindowText&) = delete;

    TextState& State() { return m_state; }
    const TextState& State() const { return m_state; }
    // The line buffer of the text written on the current line.
    CTextString& Line() { return m_line; }
    // Copies text into the scratch buffer (grown as needed, NUL-terminated) and returns it.
    const char* ToScratch(const std::string& text);

    // The text lock (TryLockText, LockText, UnlockText of CEngineWindow).
    bool TryLock() { return m_lock.TryLock(); }
    void Lock() { m_lock.Lock(); }
    void Unlock() { m_lock.Unlock(); }
    // One shadow text at a time; taken before the drawing lock.
    SpinLock& ShadowLock() { return m_shadowLock; }

private:
    TextState m_state{};
    CTextString m_line;
    std::vector<char> m_scratch;  // converted markup text
    alignas(128) SpinLock m_lock;
    alignas(128) SpinLock m_shadowLock;
};

}  // namespace Corv
