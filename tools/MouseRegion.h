// CMouseRegion: areas of one window as mouse targets. Up to 1000 entries, each a rectangle (top-left
// corner and size) or a point (centre and half-size), follow the mouse over the window: the entry
// under the mouse is highlighted, a press selects it and starts dragging it (kept inside a bound box
// or the window when asked), and a pressed entry comes to the front of the front-to-back order that
// decides both the hit test and the drawing order. Draw paints the entries in their styles
// (MouseRegionStyle.h). Results are polled through read-and-clear queries with a peek flag.
//
// The region has no thread and no window of its own: its state moves only in Update, which compares
// the engine's process-wide mouse counts with the ones it saw last. The engine calls Update after an
// event of the window and the toolkit's GetEvent after each wait (both on the GUI thread); adding or
// moving an entry calls it on the caller's thread.
//
// A window has at most one region: CWindow::GetMouseRegion makes it with the first options (and
// applies later options again); FindMouseRegion looks it up without applying anything. The window
// owns it.
//
// Threads: one lock guards the region's state. No window call is made with it held: Update reads the
// window first and captures the mouse or clears the window's flags afterwards, and drawing paints
// from a copy of what to draw.
#pragma once

#include <cstdint>
#include <mutex>
#include <optional>
#include <vector>

#include "core/Point.h"
#include "options/Keyword.h"
#include "options/KeywordValues.h"
#include "platform/base/Types.h"
#include "tools/MouseRegionStyle.h"
#include "window/WindowServices.h"

namespace Corv {

class CWindow;

struct MouseRegionEntry {
    bool dontPromote = false;  // a press never brings it to the front
    bool boundBoxActive = false;
    bool bindToWindow = false;
    kwValue::Rect boundBox{0, 0, 0, 0};
    CfPointf position;           // top-left corner
    bool clamped = false;        // the last drag step was limited
    CfPointf requestedPosition;  // where that step would have put it without the limit
    CfPointf dragStartPosition;  // where the next drag is measured from
    float width = 0, height = 0;
    int32_t userValue = 0;  // kw::ID
    bool centred = false;   // a point entry
    int32_t newer = -1;     // the neighbour nearer the front; -1 none
    int32_t older = -1;     // the neighbour nearer the back; -1 none
    int32_t index = 0;
    bool drawnClipped = false;  // the last drawing pulled it into the window at drawnPosition
    CfPointf drawnPosition;
    MouseRegionStyle style;
};

// A drag as the queries report it: points as ints (truncated) and floats; a point entry's points
// are its centre.
struct MouseDragInfo {
    int32_t index = -1;
    POINT points[4]{};
    CfPointf fpoints[4]{};
    bool valid = false;
};

class CMouseRegion final : public IMouseRegion {
public:
    static constexpr int32_t kMaxEntries = 1000;

    // Counts the mouse events from now on and reads the options (SetOptions).
    CMouseRegion(CWindow* window, const ckw& options);
    ~CMouseRegion() override = default;
    CMouseRegion(const CMouseRegion&) = delete;
    CMouseRegion& operator=(const CMouseRegion&) = delete;

    // Keyword 28 promote on press (when given), 250 lighten fills (absent: off), kw::BoundBox the
    // default bound box (absent: none), kw::BindToWindow the default (when given); a kw::AutoDraw
    // style text over the built-in style becomes the working default style and every entry's.
    void SetOptions(const ckw& options) override;
    // Empty: the working default becomes the built-in style; else the text over it. Either way
    // every entry takes it.
    bool SetDefaultOptions(const char* text);
    // A text over the entry's own style; empty gives it the working default style.
    bool SetEntryOptions(int32_t index, const char* text);

    // The new index, or -1 once kMaxEntries entries are held. Entry options: kw::ID, kw::DontPromote,
    // kw::BoundBox, kw::BindToWindow, kw::AutoDraw.
    int32_t AddPoint(int32_t x, int32_t y, int32_t halfWidth, int32_t halfHeight,
                     const ckw& options = kwNone);
    int32_t AddRegion(int32_t x, int32_t y, int32_t width, int32_t height, const ckw& options = kwNone);
    // A point entry's centre goes to (x, y), any other's top-left.
    bool SetPos(int32_t index, int32_t x, int32_t y);
    bool SetRegion(int32_t index, const kwValue::Rect& rect);
    bool SetPoint(int32_t index, POINT centre, SIZE halfSize);
    bool SetEntry(int32_t index, int32_t x, int32_t y, int32_t width, int32_t height, bool centred);
    bool SetBoundBox(int32_t index, const kwValue::Rect& rect);
    bool RemoveBoundBox(int32_t index);
    // Removes every entry (a drag in progress ends); the next entry gets index 0.
    bool ResetPoints();
    void FreeEntries() { ResetPoints(); }
    bool ResetSelected();
    // On: the window does not also report the clicks and moves the region takes.
    bool KillPassedEvents(bool on);

    bool EventReady(bool peek = false);
    std::optional<int32_t> HighlightChanged(bool peek = false);
    std::optional<int32_t> SelectionChanged(bool peek = false);
    MouseDragInfo MouseDragEvent(bool peek = false);
    MouseDragInfo MouseDragEnded(bool peek = false);
    int32_t GetUserValue(int32_t index) const;
    int32_t FindUserValue(int32_t value) const;
    // Steps through the drawing order, back to front (see the region's documentation of the walk).
    bool GetDisplayIndex(int32_t& index) const;
    int32_t Count() const;
    int32_t Highlight() const;
    int32_t Selection() const;
    int32_t LastHighlight() const;
    int32_t LastSelection() const;
    // A copy of an entry; nothing for an invalid index.
    std::optional<MouseRegionEntry> Entry(int32_t index) const;

    bool Draw() { return DrawRegions(-1); }
    // Every entry (negative index) or only that one; the drawing calls update as the window's
    // auto-update asks.
    bool DrawRegions(int32_t index);

    void Update() override;

private:
    // What a step does to the window once the lock is released.
    struct WindowEffects {
        bool capture = false;
        bool takeWindowFlags = false;
    };
    struct DrawJob;

    bool Valid(int32_t index) const { return index >= 0 && index < static_cast<int32_t>(m_entries.size()); }
    int32_t AddEntry(float x, float y, float width, float height, bool centred, const ckw& options);
    bool MoveEntry(int32_t index, float x, float y, float width, float height, bool centred);
    void UpdateLocked(POINT mouse, bool buttonDown, SIZE client, int32_t downs, int32_t moves, int32_t ups,
                      WindowEffects& effects);
    void HitTest(POINT mouse, bool downChanged, bool upChanged, WindowEffects& effects);
    void DragStep(POINT mouse, SIZE client);
    void ClampToBox(MouseRegionEntry& entry, const kwValue::Rect& box);
    void EndDrag();
    void Unlink(int32_t index);
    void LinkFront(int32_t index);
    int32_t BackMost() const;
    MouseDragInfo DragInfo(bool ended, bool peek);
    void ApplyEffects(const WindowEffects& effects);

    CWindow* m_window;
    mutable std::mutex m_lock;
    // Lock: everything below.
    std::vector<MouseRegionEntry> m_entries;  // room for kMaxEntries reserved at construction
    int32_t m_front = -1;
    int32_t m_seenDowns = 0, m_seenMoves = 0, m_seenUps = 0;
    bool m_buttonHeld = false;
    bool m_firstUpdate = true;
    int32_t m_highlight = -1, m_lastHighlight = -1;
    int32_t m_selection = -1, m_lastSelection = -1;
    int32_t m_dragIndex = -1;
    int32_t m_dragEntry = -1;
    CfPointf m_dragPosition, m_previousDragPosition, m_pressPosition;
    bool m_clampedDuringDrag = false;
    CfPointf m_clampedPosition;
    bool m_eventReady = false, m_highlightChanged = false, m_selectionChanged = false;
    bool m_dragEvent = false, m_dragEnded = false;
    bool m_passThroughFilter = true;
    bool m_promoteOnPress = true;
    bool m_lightenFills = false;
    bool m_defaultBindToWindow = false;
    bool m_hasDefaultBoundBox = false;
    kwValue::Rect m_defaultBoundBox{0, 0, 0, 0};
};

// The window's region as the window made it (no options applied again); null when it has none.
CMouseRegion* FindMouseRegion(CWindow& window);
// The window's region, made with the options on the first call (later calls apply them again);
// null for a window that cannot have one.
CMouseRegion* GetMouseRegion(CWindow& window, const ckw& options = kwNone);

}  // namespace Corv
