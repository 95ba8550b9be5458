/*
 * Runs the mouse areas of a window: it keeps their entries, turns the engine's mouse counts into
 * highlight, selection and drag state, and paints the result. Update is the one way in for mouse
 * input; it goes on to HitTest, DragStep or EndDrag, which raise flags that the queries later read
 * and clear. Entries sit in a vector whose positions are the public indices, while a separate
 * chain of newer and older links gives the stacking order used by both HitTest and DrawRegions.
 * Drawing feeds back into hit testing, because an entry pulled into the window is hit where it was
 * drawn. The private helpers that touch entries expect m_lock to be held already, and since the
 * mutex is not recursive, Update may only be called after it is released.
 */
#include "tools/MouseRegion.h"

#include <cmath>

#include "engine/windows/MouseState.h"
#include "options/KeywordConstructors.h"
#include "toolkit/ToolServices.h"
#include "window/Window.h"
#include "window/WindowExtras.h"
#include "window/WindowServices.h"

namespace Corv {

namespace {

constexpr int32_t kPullInMargin = 5;  // an entry is drawn at least this far inside the window

// Hands back a pointer so that callers can tell an option that was not given (null) from one given
// as false.
const bool* BoolOption(const kwTable& table, kwId id) {
    return table.Get<bool>(id);
}

// An absent option and a null text both come out as null, so callers need one test.
const char* TextOption(const kwTable& table, kwId id) {
    const char* const* text = table.Get<const char*>(id);
    return text != nullptr ? *text : nullptr;
}

bool SameColour(const RgbaColor& a, const RgbaColor& b) {
    return a.r == b.r && a.g == b.g && a.b == b.b && a.opacity == b.opacity;
}

// Drops the fraction towards zero (-3.7 gives -3) and holds values beyond the int range at its
// ends, because casting such a float is undefined. The tests are written negated so that a NaN,
// which fails every comparison, also returns early.
int32_t Trunc(float value) {
    if (!(value > -2147483648.0f)) return INT32_MIN;  // also a NaN
    if (!(value < 2147483647.0f)) return INT32_MAX;
    return static_cast<int32_t>(value);
}

}  // namespace

// One entry as Draw paints it, copied under the lock and painted without it.
struct CMouseRegion::DrawJob {
    bool ellipse;
    float x, y, width, height;
    RgbaColor fill, outline;
    float outlineWidth;
};

// Starting from the current counts keeps earlier mouse events from looking new. m_firstUpdate
// still makes the first Update run in full, so an entry already under the mouse can be highlighted
// without a move.
CMouseRegion::CMouseRegion(CWindow* window, const ckw& options) : m_window(window) {
    m_entries.reserve(kMaxEntries);
    const MouseCounters& counters = GetMouseCounters();
    m_seenDowns = counters.leftPresses.load();
    m_seenMoves = counters.moves.load();
    m_seenUps = counters.leftReleases.load();
    SetOptions(options);
}

// ---- Options and styles -----------------------------------------------------------------------------

void CMouseRegion::SetOptions(const ckw& options) {
    // Later calls matter too: promotion and window binding keep their value when not given, while
    // lightening and the default bound box are switched off. Entries copy the bound box and the
    // binding when they are added, so a change here reaches only entries added afterwards.
    kwTable table;
    kwTable::Fill(options, table);
    const char* styleText = TextOption(table, kwId::AutoDraw);
    std::lock_guard<std::mutex> guard(m_lock);
    if (const bool* promote = BoolOption(table, kwId::Keyword28)) m_promoteOnPress = *promote;
    const bool* lighten = BoolOption(table, kwId::Keyword250);
    m_lightenFills = lighten != nullptr && *lighten;
    const auto* box = table.Get<kwValue::Rect>(kwId::BoundBox);
    m_hasDefaultBoundBox = box != nullptr;
    if (box != nullptr) m_defaultBoundBox = *box;
    if (const bool* bind = BoolOption(table, kwId::BindToWindow)) m_defaultBindToWindow = *bind;
    if (styleText != nullptr && *styleText != 0) {
        // Parsed over the built-in style, so what an earlier SetDefaultOptions built up is
        // dropped.
        const MouseRegionStyle style = ParseStyle(styleText, &MouseRegionStyle::BuiltIn());
        SetWorkingDefaultStyle(style);
        for (MouseRegionEntry& entry : m_entries) entry.style = style;
    }
}

bool CMouseRegion::SetDefaultOptions(const char* text) {
    MouseRegionStyle style = MouseRegionStyle::BuiltIn();
    if (text != nullptr && *text != 0) {
        // Starts from the current working default, so texts from successive calls add up until an
        // empty one resets them.
        const MouseRegionStyle current = GetWorkingDefaultStyle();
        style = ParseStyle(text, &current);
    }
    SetWorkingDefaultStyle(style);
    std::lock_guard<std::mutex> guard(m_lock);
    for (MouseRegionEntry& entry : m_entries) entry.style = style;
    return true;
}

bool CMouseRegion::SetEntryOptions(int32_t index, const char* text) {
    // Fetched before the lock, and used only when the text is empty.
    const MouseRegionStyle working = GetWorkingDefaultStyle();
    std::lock_guard<std::mutex> guard(m_lock);
    if (!Valid(index)) return false;
    MouseRegionEntry& entry = m_entries[static_cast<size_t>(index)];
    entry.style = text != nullptr && *text != 0 ? ParseStyle(text, &entry.style) : working;
    return true;
}

// ---- Adding and changing entries -----------------------------------------------------------------

int32_t CMouseRegion::AddEntry(float x, float y, float width, float height, bool centred,
                               const ckw& options) {
    kwTable table;
    kwTable::Fill(options, table);
    // A style text given here shapes this entry alone; the working default stays as it was.
    MouseRegionStyle style = GetWorkingDefaultStyle();
    if (const char* text = TextOption(table, kwId::AutoDraw); text != nullptr && *text != 0)
        style = ParseStyle(text, &style);
    int32_t index;
    {
        std::lock_guard<std::mutex> guard(m_lock);
        // A refused entry returns before EndDrag, so a full region leaves a drag in progress
        // alone.
        if (static_cast<int32_t>(m_entries.size()) >= kMaxEntries) return -1;
        // Adding an entry ends a drag in progress: the dragged entry stays where it is and the
        // drag-ended flag is raised.
        EndDrag();
        MouseRegionEntry entry;
        const int32_t* id = table.Get<int32_t>(kwId::ID);
        entry.userValue = id != nullptr ? *id : 0;
        const bool* dontPromote = BoolOption(table, kwId::DontPromote);
        entry.dontPromote = dontPromote != nullptr && *dontPromote;
        const bool* bind = BoolOption(table, kwId::BindToWindow);
        entry.bindToWindow = bind != nullptr ? *bind : m_defaultBindToWindow;
        entry.position = CfPointf{x, y};
        entry.width = width;
        entry.height = height;
        entry.centred = centred;
        entry.dragStartPosition = entry.requestedPosition = entry.position;
        // The index is the place in the vector. Entries are only ever removed all together, in
        // ResetPoints, so indices and the links built on them stay valid until then.
        index = static_cast<int32_t>(m_entries.size());
        entry.index = index;
        entry.style = style;
        // The entry's own box goes before the region's default. A box with no width or height is
        // stored but inactive, so giving {0, 0, 0, 0} frees this entry from the default box.
        const auto* box = table.Get<kwValue::Rect>(kwId::BoundBox);
        if (box == nullptr && m_hasDefaultBoundBox) box = &m_defaultBoundBox;
        if (box != nullptr) {
            entry.boundBox = *box;
            entry.boundBoxActive = box->width != 0 && box->height != 0;
        }
        // The entry must be in the vector before LinkFront, which reaches it by index.
        m_entries.push_back(entry);
        LinkFront(index);
    }
    // Outside the block above because Update takes the lock itself.
    Update();
    return index;
}

int32_t CMouseRegion::AddPoint(int32_t x, int32_t y, int32_t halfWidth, int32_t halfHeight,
                               const ckw& options) {
    // Doubled in 64 bits, since twice a large half-size can overflow an int32_t. Centre (100, 50)
    // with half-size 10 by 5 is stored as top-left (90, 45), size 20 by 10.
    const float size = static_cast<float>(2 * static_cast<int64_t>(halfWidth));
    const float sizeY = static_cast<float>(2 * static_cast<int64_t>(halfHeight));
    return AddEntry(static_cast<float>(x) - static_cast<float>(halfWidth),
                    static_cast<float>(y) - static_cast<float>(halfHeight), size, sizeY, true, options);
}

int32_t CMouseRegion::AddRegion(int32_t x, int32_t y, int32_t width, int32_t height, const ckw& options) {
    return AddEntry(static_cast<float>(x), static_cast<float>(y), static_cast<float>(width),
                    static_cast<float>(height), false, options);
}

// The common end of SetPos, SetRegion and SetEntry: the entry at its new place, the drag measured
// from there unless it is the one being dragged.
bool CMouseRegion::MoveEntry(int32_t index, float x, float y, float width, float height, bool centred) {
    {
        std::lock_guard<std::mutex> guard(m_lock);
        if (!Valid(index)) return false;
        MouseRegionEntry& entry = m_entries[static_cast<size_t>(index)];
        entry.position = CfPointf{x, y};
        entry.width = width;
        entry.height = height;
        entry.centred = centred;
        // The entry being dragged keeps its old starting point, so the next DragStep places it
        // from there and the mouse again, replacing the position set here.
        if (index != m_dragIndex) entry.dragStartPosition = entry.position;
        entry.requestedPosition = entry.position;
        // The last drawn place no longer applies; until the next drawing HitTest uses the new
        // position.
        entry.drawnClipped = false;
        entry.clamped = false;
    }
    // Without a new mouse event this does no hit test, so an entry moved under a resting mouse is
    // highlighted only at the next event.
    Update();
    return true;
}

bool CMouseRegion::SetPos(int32_t index, int32_t x, int32_t y) {
    float width, height;
    bool centred;
    {
        // The size is copied out and the lock released because MoveEntry locks again. It also
        // checks the index again, as another thread may have emptied the region in between.
        std::lock_guard<std::mutex> guard(m_lock);
        if (!Valid(index)) return false;
        const MouseRegionEntry& entry = m_entries[static_cast<size_t>(index)];
        width = entry.width;
        height = entry.height;
        centred = entry.centred;
    }
    // For a point entry 20 wide, x = 100 gives a left edge of 90.
    const float left = centred ? static_cast<float>(x) - width / 2 : static_cast<float>(x);
    const float top = centred ? static_cast<float>(y) - height / 2 : static_cast<float>(y);
    return MoveEntry(index, left, top, width, height, centred);
}

bool CMouseRegion::SetRegion(int32_t index, const kwValue::Rect& rect) {
    // Passing false for centred turns a point entry into a plain rectangle.
    return MoveEntry(index, static_cast<float>(rect.x), static_cast<float>(rect.y),
                     static_cast<float>(rect.width), static_cast<float>(rect.height), false);
}

bool CMouseRegion::SetPoint(int32_t index, POINT centre, SIZE halfSize) {
    return SetEntry(index, centre.x, centre.y, halfSize.cx, halfSize.cy, true);
}

bool CMouseRegion::SetEntry(int32_t index, int32_t x, int32_t y, int32_t width, int32_t height,
                            bool centred) {
    // For a point entry width and height are half-sizes, which is how SetPoint passes them: (100,
    // 50) with 10 by 5 becomes top-left (90, 45), size 20 by 10.
    if (centred)
        return MoveEntry(index, static_cast<float>(x) - static_cast<float>(width),
                         static_cast<float>(y) - static_cast<float>(height),
                         static_cast<float>(2 * static_cast<int64_t>(width)),
                         static_cast<float>(2 * static_cast<int64_t>(height)), true);
    return MoveEntry(index, static_cast<float>(x), static_cast<float>(y), static_cast<float>(width),
                     static_cast<float>(height), false);
}

bool CMouseRegion::SetBoundBox(int32_t index, const kwValue::Rect& rect) {
    std::lock_guard<std::mutex> guard(m_lock);
    if (!Valid(index)) return false;
    MouseRegionEntry& entry = m_entries[static_cast<size_t>(index)];
    // The entry is not moved now; the box is applied from the next drag step on. A zero width or
    // height switches the limit off.
    entry.boundBox = rect;
    entry.boundBoxActive = rect.width != 0 && rect.height != 0;
    return true;
}

bool CMouseRegion::RemoveBoundBox(int32_t index) {
    std::lock_guard<std::mutex> guard(m_lock);
    if (!Valid(index)) return false;
    // An entry bound to the window is still limited after this, to the client area, because
    // DragStep falls back to that when no box is active.
    m_entries[static_cast<size_t>(index)].boundBoxActive = false;
    return true;
}

bool CMouseRegion::ResetPoints() {
    std::lock_guard<std::mutex> guard(m_lock);
    // A drag, highlight or selection names no entry any more.
    m_dragIndex = m_dragEntry = -1;
    // No event is raised for what is dropped here, and flags already set stay set. DragInfo
    // reports nothing until a new press names an entry.
    m_highlight = m_selection = -1;
    m_clampedDuringDrag = false;
    // Clearing a vector keeps its capacity, so the room reserved by the constructor is still there
    // for new entries.
    m_entries.clear();
    m_front = -1;
    m_lastSelection = m_lastHighlight = -1;
    return true;
}

bool CMouseRegion::ResetSelected() {
    std::lock_guard<std::mutex> guard(m_lock);
    // Affects drawing: the entry selected last no longer keeps its selected look. A selection
    // still in force is left alone, and the next DrawRegions records it again.
    m_lastSelection = -1;
    return true;
}

bool CMouseRegion::KillPassedEvents(bool on) {
    std::lock_guard<std::mutex> guard(m_lock);
    m_passThroughFilter = on;
    return true;
}

// ---- The front-to-back order ------------------------------------------------------------------------

void CMouseRegion::Unlink(int32_t index) {
    // Joins the two neighbours to each other. With the order 2, 1, 0 from the front, unlinking 1
    // makes 0 the older of 2 and 2 the newer of 0; unlinking the front entry moves m_front to the
    // next older one.
    MouseRegionEntry& entry = m_entries[static_cast<size_t>(index)];
    if (entry.newer >= 0) m_entries[static_cast<size_t>(entry.newer)].older = entry.older;
    if (entry.older >= 0) m_entries[static_cast<size_t>(entry.older)].newer = entry.newer;
    if (m_front == index) m_front = entry.older;
    entry.newer = entry.older = -1;
}

void CMouseRegion::LinkFront(int32_t index) {
    // The entry must be new or just unlinked: its links are overwritten here without mending old
    // neighbours.
    MouseRegionEntry& entry = m_entries[static_cast<size_t>(index)];
    entry.newer = -1;
    entry.older = m_front;
    if (m_front >= 0) m_entries[static_cast<size_t>(m_front)].newer = index;
    m_front = index;
}

int32_t CMouseRegion::BackMost() const {
    // Gives -1 for an empty region, as m_front is then -1.
    int32_t index = m_front;
    while (index >= 0 && m_entries[static_cast<size_t>(index)].older >= 0)
        index = m_entries[static_cast<size_t>(index)].older;
    return index;
}

// ---- Queries ----------------------------------------------------------------------------------------

bool CMouseRegion::EventReady(bool peek) {
    std::lock_guard<std::mutex> guard(m_lock);
    // One flag shared by the highlight, selection and drag events. Clearing it leaves their own
    // flags set, so each can still be polled.
    const bool set = m_eventReady;
    if (!peek) m_eventReady = false;
    return set;
}

std::optional<int32_t> CMouseRegion::HighlightChanged(bool peek) {
    std::lock_guard<std::mutex> guard(m_lock);
    // No value means no change, while a value of -1 means the highlight has gone. Changes between
    // two polls merge into one, reported with the highlight as it is now.
    if (!m_highlightChanged) return std::nullopt;
    if (!peek) m_highlightChanged = false;
    return m_highlight;
}

std::optional<int32_t> CMouseRegion::SelectionChanged(bool peek) {
    std::lock_guard<std::mutex> guard(m_lock);
    // Only a press raises this flag. If the button is let go before the poll, the value is already
    // -1, and LastSelection still names the entry.
    if (!m_selectionChanged) return std::nullopt;
    if (!peek) m_selectionChanged = false;
    return m_selection;
}

MouseDragInfo CMouseRegion::DragInfo(bool ended, bool peek) {
    std::lock_guard<std::mutex> guard(m_lock);
    MouseDragInfo info;
    // m_dragEntry, unlike m_dragIndex, outlives the drag, so its end can still be reported after
    // the release.
    if (m_entries.empty() || !Valid(m_dragEntry)) return info;
    bool& flag = ended ? m_dragEnded : m_dragEvent;
    if (!flag) return info;
    if (!peek) flag = false;
    const MouseRegionEntry& entry = m_entries[static_cast<size_t>(m_dragEntry)];
    // The slots differ between the two reports. A running drag gives the limited position, the one
    // asked for without the limit, the previous one and the press; an ended drag gives the last
    // position, the previous one, the press and the last position again.
    if (ended) {
        info.fpoints[0] = m_dragPosition;
        info.fpoints[1] = m_previousDragPosition;
        info.fpoints[2] = m_pressPosition;
        info.fpoints[3] = m_dragPosition;
    } else {
        info.fpoints[0] = m_dragPosition;
        info.fpoints[1] = entry.requestedPosition;
        info.fpoints[2] = m_previousDragPosition;
        info.fpoints[3] = m_pressPosition;
    }
    for (int i = 0; i < 4; ++i) {
        // Drag positions are kept as top-left corners; half the size turns them into the centre,
        // so 90 with a width of 20 is reported as 100.
        if (entry.centred) {
            info.fpoints[i].x += entry.width / 2;
            info.fpoints[i].y += entry.height / 2;
        }
        info.points[i] = POINT{Trunc(info.fpoints[i].x), Trunc(info.fpoints[i].y)};
    }
    info.index = m_dragEntry;
    info.valid = true;
    return info;
}

MouseDragInfo CMouseRegion::MouseDragEvent(bool peek) {
    return DragInfo(false, peek);
}

MouseDragInfo CMouseRegion::MouseDragEnded(bool peek) {
    return DragInfo(true, peek);
}

int32_t CMouseRegion::GetUserValue(int32_t index) const {
    std::lock_guard<std::mutex> guard(m_lock);
    // A stored value of -1 cannot be told from an invalid index.
    return Valid(index) ? m_entries[static_cast<size_t>(index)].userValue : -1;
}

int32_t CMouseRegion::FindUserValue(int32_t value) const {
    std::lock_guard<std::mutex> guard(m_lock);
    // Goes by index, so among duplicates the entry added first wins. Entries added without an ID
    // hold 0 and match a search for 0.
    for (const MouseRegionEntry& entry : m_entries)
        if (entry.userValue == value) return entry.index;
    return -1;
}

bool CMouseRegion::GetDisplayIndex(int32_t& index) const {
    std::lock_guard<std::mutex> guard(m_lock);
    if (index >= static_cast<int32_t>(m_entries.size())) return false;
    // A walk starts with -1 and passes each result back in. Three entries added in turn and never
    // promoted give 0, 1, 2, then false with the index back at -1. The lock is held per call only,
    // so a promotion between calls changes the rest of the walk.
    if (index < 0) {
        index = BackMost();
        return index >= 0;
    }
    index = m_entries[static_cast<size_t>(index)].newer;
    return index >= 0;
}

int32_t CMouseRegion::Count() const {
    std::lock_guard<std::mutex> guard(m_lock);
    return static_cast<int32_t>(m_entries.size());
}

int32_t CMouseRegion::Highlight() const {
    std::lock_guard<std::mutex> guard(m_lock);
    // A press sets this to -1, since the pressed entry counts as selected instead; LastHighlight
    // keeps the index.
    return m_highlight;
}

int32_t CMouseRegion::Selection() const {
    std::lock_guard<std::mutex> guard(m_lock);
    return m_selection;
}

int32_t CMouseRegion::LastHighlight() const {
    std::lock_guard<std::mutex> guard(m_lock);
    return m_lastHighlight;
}

int32_t CMouseRegion::LastSelection() const {
    std::lock_guard<std::mutex> guard(m_lock);
    return m_lastSelection;
}

std::optional<MouseRegionEntry> CMouseRegion::Entry(int32_t index) const {
    std::lock_guard<std::mutex> guard(m_lock);
    if (!Valid(index)) return std::nullopt;
    return m_entries[static_cast<size_t>(index)];
}

// ---- The per-event step ------------------------------------------------------------------------------

void CMouseRegion::Update() {
    // The engine's counts of left presses, moves and left releases in any window.
    const MouseCounters& counters = GetMouseCounters();
    // The counts are read before the window's mouse state, so an event arriving during this step
    // leaves them different and is taken up by the next one.
    const int32_t downs = counters.leftPresses.load();
    const int32_t moves = counters.moves.load();
    const int32_t ups = counters.leftReleases.load();
    WindowEffects effects;
    bool quiet;
    {
        // Without a mouse event since the last step only the pass-through filter has work to do,
        // and the window's mouse state is not read.
        std::lock_guard<std::mutex> guard(m_lock);
        quiet = !m_firstUpdate && downs == m_seenDowns && moves == m_seenMoves && ups == m_seenUps;
        if (quiet) effects.takeWindowFlags = (m_highlight >= 0 || m_selection >= 0) && m_passThroughFilter;
    }
    // An entry under the mouse still needs the window's flags taken on a quiet step, hence the
    // effects are applied before leaving.
    if (quiet) {
        ApplyEffects(effects);
        return;
    }
    POINT mouse{0, 0};
    bool buttonDown = false;
    SIZE client{0, 0};
    if (m_window != nullptr) {
        const PackedPair position = m_window->GetMousePos();
        mouse = POINT{PackedLow(position), PackedHigh(position)};
        buttonDown = m_window->MouseButtonDown();
        const PackedPair size = m_window->GetLastClientSize();
        client = SIZE{PackedLow(size), PackedHigh(size)};
    }
    {
        std::lock_guard<std::mutex> guard(m_lock);
        UpdateLocked(mouse, buttonDown, client, downs, moves, ups, effects);
    }
    ApplyEffects(effects);
}

void CMouseRegion::ApplyEffects(const WindowEffects& effects) {
    if (m_window == nullptr) return;
    // Called with the lock free, after the step has decided what it needs.
    if (effects.capture) m_window->CaptureMouse();
    if (effects.takeWindowFlags) {
        // The results are dropped; the calls are made to use up the window's own click and move
        // flags, so a program polling the window does not see input the region has taken.
        m_window->MouseClicked(0);
        m_window->MouseMoved(0);
    }
}

void CMouseRegion::UpdateLocked(POINT mouse, bool buttonDown, SIZE client, int32_t downs, int32_t moves,
                                int32_t ups, WindowEffects& effects) {
    // The release is taken in before the press, so when both counts have moved m_buttonHeld ends
    // as the window reports the button now.
    const bool upChanged = ups != m_seenUps;
    if (upChanged) {
        m_buttonHeld = false;
        m_seenUps = ups;
    }
    const bool downChanged = downs != m_seenDowns;
    if (downChanged) {
        m_buttonHeld = buttonDown;
        m_seenDowns = downs;
    }
    const bool moveChanged = moves != m_seenMoves;
    if (moveChanged) m_seenMoves = moves;
    // Can be false even here: between the two locks in Update another thread's step may have taken
    // in the same counts.
    const bool active = downChanged || moveChanged || upChanged || m_firstUpdate;
    const bool dragging = active && moveChanged && m_dragIndex >= 0 && m_buttonHeld;

    bool hitTest = true;
    if (upChanged || !m_buttonHeld) {
        if (dragging) {
            m_dragEvent = false;
            m_dragEnded = m_eventReady = true;
        }
        EndDrag();
        // After a release there is no hit test, so the highlight returns with the next mouse
        // event. With the button simply up, this is plain hovering and the test goes ahead.
        hitTest = !upChanged;
    } else if (dragging) {
        // The dragged entry follows the mouse without a hit test, so passing over other entries
        // does not highlight them.
        DragStep(mouse, client);
        hitTest = false;
    }
    if (hitTest && active) HitTest(mouse, downChanged, upChanged, effects);

    m_firstUpdate = false;
    effects.takeWindowFlags = (m_highlight >= 0 || m_selection >= 0) && m_passThroughFilter;
}

void CMouseRegion::HitTest(POINT mouse, bool downChanged, bool upChanged, WindowEffects& effects) {
    int32_t hit = -1;
    // Front to back, so the topmost of overlapping entries wins. A hidden style only stops the
    // drawing; such an entry is still hit.
    for (int32_t index = m_front; index >= 0; index = m_entries[static_cast<size_t>(index)].older) {
        const MouseRegionEntry& entry = m_entries[static_cast<size_t>(index)];
        const CfPointf& at = entry.drawnClipped ? entry.drawnPosition : entry.position;
        // Held in 64 bits because position plus size can pass the int32_t range. The right and
        // bottom edges are outside: left 90 and width 20 cover 90 to 109.
        const int64_t x0 = Trunc(at.x), y0 = Trunc(at.y);
        const int64_t w = Trunc(entry.width), h = Trunc(entry.height);
        if (mouse.x >= x0 && mouse.x < x0 + w && mouse.y >= y0 && mouse.y < y0 + h) {
            hit = index;
            break;
        }
    }
    if (hit < 0) {
        if ((downChanged || upChanged) && m_dragIndex >= 0) {
            m_dragEvent = false;
            m_dragEnded = m_eventReady = true;
            m_dragIndex = -1;
        }
        // The highlight reports its loss, but the selection is cleared without raising its flag.
        if (m_highlight >= 0) m_highlightChanged = m_eventReady = true;
        m_highlight = m_selection = -1;
        return;
    }
    if (m_highlight != hit) {
        m_highlight = m_lastHighlight = hit;
        m_highlightChanged = m_eventReady = true;
    }
    if (!downChanged) return;

    // A press: the entry is selected and its drag starts.
    effects.capture = true;
    MouseRegionEntry& entry = m_entries[static_cast<size_t>(hit)];
    // A drag starts from where the entry is seen; measured from its stored position it would jump
    // at the first move.
    if (entry.drawnClipped) entry.position = entry.dragStartPosition = entry.drawnPosition;
    entry.requestedPosition = entry.position;
    entry.clamped = false;
    entry.drawnClipped = false;
    // m_dragIndex is cleared when the drag ends, m_dragEntry stays for the queries.
    m_dragIndex = m_dragEntry = hit;
    m_dragPosition = m_previousDragPosition = entry.position;
    m_pressPosition = CfPointf{static_cast<float>(mouse.x), static_cast<float>(mouse.y)};
    m_highlight = -1;
    m_selection = m_lastSelection = hit;
    // The drag event is raised by the press itself, before any movement, with the entry's starting
    // position.
    m_highlightChanged = m_dragEvent = m_selectionChanged = m_eventReady = true;
    // Only the links change, so the caller's index for the entry stays the same.
    if (m_promoteOnPress && !entry.dontPromote && m_front != hit) {
        Unlink(hit);
        LinkFront(hit);
    }
}

void CMouseRegion::EndDrag() {
    // Called on steps with no drag too, where it must raise no event.
    if (m_dragIndex < 0 || !Valid(m_dragIndex)) {
        m_dragIndex = -1;
        return;
    }
    MouseRegionEntry& entry = m_entries[static_cast<size_t>(m_dragIndex)];
    entry.dragStartPosition = entry.position;
    m_dragIndex = -1;
    // Cleared without raising the selection flag; m_lastSelection keeps the entry for drawing and
    // LastSelection.
    m_selection = -1;
    m_dragEnded = m_eventReady = true;
    if (m_clampedDuringDrag) {
        entry.position = entry.dragStartPosition = m_clampedPosition;
        m_clampedDuringDrag = false;
    }
}

void CMouseRegion::DragStep(POINT mouse, SIZE client) {
    MouseRegionEntry& entry = m_entries[static_cast<size_t>(m_dragIndex)];
    m_previousDragPosition = m_dragPosition;
    // Measured from the press, not from the last step: an entry at 90 pressed at mouse 95 is at
    // 115 when the mouse reaches 120. An entry held back by its box therefore leaves the edge only
    // once the mouse has come back far enough.
    m_dragPosition = CfPointf{static_cast<float>(mouse.x) + entry.dragStartPosition.x - m_pressPosition.x,
                              static_cast<float>(mouse.y) + entry.dragStartPosition.y - m_pressPosition.y};
    m_dragEvent = m_eventReady = true;
    entry.position = m_dragPosition;
    m_clampedDuringDrag = false;
    // Taken before the limit is applied, so the drag report can show both places.
    entry.requestedPosition = entry.position;
    entry.clamped = false;
    if (entry.boundBoxActive) {
        ClampToBox(entry, entry.boundBox);
    } else if (entry.bindToWindow) {
        // Written afresh at each step so that a resized window counts at once. boundBoxActive
        // stays false, otherwise this rectangle would be taken for a box of the entry's own.
        entry.boundBox = kwValue::Rect{0, 0, client.cx, client.cy};
        ClampToBox(entry, entry.boundBox);
    }
}

// The entry kept inside the box: one pixel inside the right and bottom edges, a point entry's
// centre inside the box. The right and bottom tests use the unlimited position and win.
void CMouseRegion::ClampToBox(MouseRegionEntry& entry, const kwValue::Rect& box) {
    float bx = static_cast<float>(box.x), by = static_cast<float>(box.y);
    float bw = static_cast<float>(box.width), bh = static_cast<float>(box.height);
    const float w = entry.width, h = entry.height;
    // The box grows by half the entry on each side, which limits the centre instead of the edges.
    // In a box from 0 to 200, a 20 wide point entry with its centre dragged to 250 ends with it at
    // 199.
    if (entry.centred) {
        bx -= w / 2;
        by -= h / 2;
        bw += w;
        bh += h;
    }
    const float x = entry.position.x, y = entry.position.y;
    float nx = x, ny = y;
    bool limited = false;
    if (x < bx) nx = bx, limited = true;
    if (y < by) ny = by, limited = true;
    // In a box from 0 to 200, a 20 wide entry dragged to 190 would reach 210 and is put at 179.
    if (x + w > bx + bw) nx = bx + bw - w - 1, limited = true;
    if (y + h > by + bh) ny = by + bh - h - 1, limited = true;
    if (limited) {
        // The drag position is limited as well, so the queries report where the entry really is;
        // EndDrag settles it at m_clampedPosition.
        m_dragPosition = entry.position = m_clampedPosition = CfPointf{nx, ny};
        m_clampedDuringDrag = true;
    }
    entry.clamped = limited;
}

// ---- Drawing ------------------------------------------------------------------------------------------

bool CMouseRegion::DrawRegions(int32_t index) {
    if (m_window == nullptr) return false;
    const PackedPair size = m_window->GetLastClientSize();
    const float W = static_cast<float>(PackedLow(size)), H = static_cast<float>(PackedHigh(size));
    std::vector<DrawJob> jobs;
    bool lighten;
    {
        std::lock_guard<std::mutex> guard(m_lock);
        lighten = m_lightenFills;
        // Remembered at drawing time as well, which brings back a selection still in force after
        // ResetSelected.
        if (m_selection >= 0) m_lastSelection = m_selection;
        std::vector<int32_t> order;
        // Collected from the front and painted in reverse, so the front entry is painted last and
        // lies on top.
        for (int32_t i = m_front; i >= 0; i = m_entries[static_cast<size_t>(i)].older) order.push_back(i);
        for (auto it = order.rbegin(); it != order.rend(); ++it) {
            MouseRegionEntry& entry = m_entries[static_cast<size_t>(*it)];
            if ((index >= 0 && *it != index) || entry.style.hidden) continue;
            const MouseRegionStyle& style = entry.style;
            // The highlight goes before the selection. The entry selected last keeps the selected
            // look after its release only if that fill differs from the highlighted one.
            int state = MouseRegionStyle::kNormal;
            if (*it == m_highlight)
                state = MouseRegionStyle::kHighlighted;
            else if (*it == m_selection ||
                     (*it == m_lastSelection && !SameColour(style.fill[MouseRegionStyle::kSelected],
                                                            style.fill[MouseRegionStyle::kHighlighted])))
                state = MouseRegionStyle::kSelected;
            float x = entry.position.x, y = entry.position.y;
            const float w = entry.width, h = entry.height;
            bool pulled = false;
            // Keeps a strip of the entry in view: in a window 300 wide, x = 400 is drawn at 295,
            // and a 20 wide entry at -50 is drawn at -15, its right edge at 5.
            if (Trunc(x) > W - kPullInMargin) x = W - kPullInMargin, pulled = true;
            if (Trunc(y) > H - kPullInMargin) y = H - kPullInMargin, pulled = true;
            if (x + w < kPullInMargin) x = kPullInMargin - w, pulled = true;
            if (y + h < kPullInMargin) y = kPullInMargin - h, pulled = true;
            // Only the drawn place is recorded; the entry's own position is untouched, and HitTest
            // uses this one while drawnClipped is set.
            entry.drawnPosition = CfPointf{x, y};
            entry.drawnClipped = pulled;
            // A circle that had to be pulled in is painted as a rectangle.
            jobs.push_back(DrawJob{style.shape == MouseRegionStyle::kCircle && !pulled, x, y, w, h,
                                   style.fill[state], style.outline[state], style.outlineWidth[state]});
        }
    }
    // The lock is free from here on, so other threads may change entries meanwhile; the copies
    // keep this drawing consistent.
    for (const DrawJob& job : jobs) {
        const RgbColor2 fill = RgbColor2::FromRgba(job.fill);
        const RgbColor2 outline = RgbColor2::FromRgba(job.outline);
        const bool drawOutline = job.outlineWidth > 0 && job.outline.opacity > 0;
        if (job.ellipse) {
            // The ellipse calls take a centre and radii: left 90 and width 20 give centre 100 and
            // radius 10.
            const float rx = job.width / 2, ry = job.height / 2;
            if (job.fill.opacity > 0)
                m_window->FillEllipse(job.x + rx, job.y + ry, rx, ry, fill, kw::Keyword250(lighten));
            if (drawOutline)
                m_window->DrawEllipse(job.x + rx, job.y + ry, rx, ry, outline,
                                      kw::PenSize(double{job.outlineWidth}));
        } else {
            if (job.fill.opacity > 0)
                m_window->FillRectangle(job.x, job.y, job.width, job.height, fill, kw::Keyword250(lighten));
            if (drawOutline)
                m_window->DrawRectangle(job.x, job.y, job.width, job.height, outline,
                                        kw::PenSize(double{job.outlineWidth}));
        }
    }
    return true;
}

// ---- Looking regions up ---------------------------------------------------------------------------

CMouseRegion* FindMouseRegion(CWindow& window) {
    WindowExtras* extras = window.isValid() ? window.GetExtras() : nullptr;
    // The cast of a null pointer gives null, so a window without a region needs no test of its
    // own.
    return extras != nullptr ? dynamic_cast<CMouseRegion*>(extras->mouseRegion.get()) : nullptr;
}

CMouseRegion* GetMouseRegion(CWindow& window, const ckw& options) {
    // Unlike FindMouseRegion this can create the region, and it passes the options on.
    return dynamic_cast<CMouseRegion*>(&window.GetMouseRegion(options));
}

void InstallMouseRegionService() {
    // Windows create regions through this hook and know them only as IMouseRegion, which is why
    // the lookups above cast back. The new object passes to the window, which owns it.
    GetWindowServices().newMouseRegion = [](CWindow* owner, const ckw& options) -> IMouseRegion* {
        return new CMouseRegion(owner, options);
    };
}

}  // namespace Corv
