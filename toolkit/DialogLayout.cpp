// CDialogLayout: items, the two layout passes and the preset choice. Painting and the modal run are
// in DialogLayoutRun.cpp.
#include "toolkit/DialogLayout.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <mutex>
#include <string_view>

#include "controls/styles/StyleRegistry.h"
#include "engine/controls/ButtonProc.h"
#include "engine/controls/EditBoxProc.h"
#include "engine/records/NameCompare.h"
#include "engine/start/WinEngineHost.h"
#include "engine/windows/EngineWindows.h"
#include "options/KeywordConstructors.h"
#include "options/KeywordValues.h"
#include "platform/win32.h"
#include "toolkit/DialogResponder.h"
#include "toolkit/internal/DialogDc.h"
#include "window/Window.h"

namespace Corv {

namespace {

// Collects the items of a dialog, computes their positions for several preset widths and keeps the
// best one. Open takes a window from a small pool or makes one, the Add methods append items, and
// Layout runs LayoutPass once per preset, chooses, and runs it again at the chosen width. The
// first pass also creates the edit boxes and buttons, so controls and positions exist after Layout
// and not before. Free detaches and destroys the controls, then hands the hidden window back to
// the pool or closes it. The pool is shared by the layouts and guarded by one mutex.
constexpr int32_t kMeasureHeight = 1000;

// Codes 0 to 32 are blank. The unsigned cast keeps UTF-8 bytes of 128 and above from turning
// negative and being taken for blanks.
bool IsBlankChar(char c) {
    return static_cast<unsigned char>(c) <= 32;
}

// The text with every word that is wider than maxWidth broken into pieces that fit, so that no line
// of the dialog runs past its margins. The text itself is left alone when every word fits.
std::string BreakLongWords(HDC dc, const std::string& text, int32_t maxWidth) {
    // With no room at all, no piece could fit, so the text is returned as it is.
    if (maxWidth <= 0) return text;
    std::string out;
    out.reserve(text.size() + 8);
    size_t i = 0;
    while (i < text.size()) {
        if (IsBlankChar(text[i])) {
            out += text[i++];
            continue;
        }
        size_t end = i;
        while (end < text.size() && !IsBlankChar(text[end])) ++end;
        const std::string_view word(text.data() + i, end - i);
        SIZE size{};
        GetTextExtentPoint32A(dc, word.data(), static_cast<int>(word.size()), &size);
        if (size.cx <= maxWidth) {
            out.append(word);
        } else {
            // Greedy pieces; a piece never splits a UTF-8 sequence and holds at least one character.
            size_t start = 0;
            // With characters 8 pixels wide and maxWidth 30, "ABCDEFGH" becomes "ABC", "DEF" and
            // "GH": three characters take 24 pixels, a fourth would make 32.
            while (start < word.size()) {
                size_t fit = start;
                size_t next = start;
                do {
                    next = fit + 1;
                    while (next < word.size() && (static_cast<unsigned char>(word[next]) & 0xC0) == 0x80)
                        ++next;
                    GetTextExtentPoint32A(dc, word.data() + start, static_cast<int>(next - start), &size);
                    // `fit > start` lets the first character through even when it alone is too
                    // wide; otherwise the piece would be empty and the outer loop would not
                    // advance.
                    if (size.cx > maxWidth && fit > start) break;
                    fit = next;
                } while (fit < word.size());
                // A line break goes between pieces, not before the first, so the word still
                // follows the blank in front of it and the normal word wrap decides where it
                // starts.
                if (!out.empty() && start > 0) out += '\n';
                out.append(word.substr(start, fit - start));
                start = fit;
            }
        }
        i = end;
    }
    return out;
}

// 0 is left, 2 is centred, and any other value is right.
UINT AlignmentFlag(int32_t alignment) {
    if (alignment == 0) return DT_LEFT;
    if (alignment == 2) return DT_CENTER;
    return DT_RIGHT;
}

// What an edit box's options ask of it: the range (the floating-point and int forms; a range pair
// replaces the two limits), centred text and automatic horizontal scrolling.
DialogEditRules ReadEditRules(int32_t kind, const ckw& options) {
    DialogEditRules rules;
    rules.kind = kind;
    kwTable table;
    kwTable::Fill(options, table);
    // The int form is looked up first, and the float form counts only when the int form is absent.
    // `has` stays as it was when neither is given, so a side without a limit is not checked
    // against 0.
    auto limit = [&](kwId intId, kwId floatId, bool& has, double& value) {
        if (const int32_t* v = table.Get<int32_t>(intId)) {
            has = true;
            value = *v;
        } else if (const float* f = table.Get<float>(floatId)) {
            has = true;
            value = *f;
        }
    };
    limit(kwId::MinValue, kwId::MinValueF, rules.hasMin, rules.min);
    limit(kwId::MaxValue, kwId::MaxValueF, rules.hasMax, rules.max);
    // Runs after the single limits and overwrites both: MinValue 5 together with a range of 1 to
    // 10 ends as 1 to 10. A float range wins over an int range.
    if (const auto* range = table.Get<kwValue::FloatPair>(kwId::RangeF)) {
        rules.hasMin = rules.hasMax = true;
        rules.min = range->x;
        rules.max = range->y;
    } else if (const auto* pair = table.Get<kwValue::IntPair>(kwId::Range)) {
        rules.hasMin = rules.hasMax = true;
        rules.min = static_cast<float>(pair->x);
        rules.max = static_cast<float>(pair->y);
    }
    if (const int32_t* placement = table.Get<int32_t>(kwId::Just)) rules.centred = *placement == 1;
    if (const bool* scroll = table.Get<bool>(kwId::AutoScroll)) rules.autoScroll = *scroll;
    return rules;
}

// Idle dialog windows. Making a dialog window means making its 800 x 500 surfaces, which costs
// more than everything else a dialog does; so a freed dialog's window is hidden and kept for the
// next dialog of the same parent (at most kPooledWindows of them; more are closed). A kept window
// whose object the engine released meanwhile is dropped when met.
constexpr size_t kPooledWindows = 2;

struct PooledWindow {
    CWindow* window;
    // The plain pointers beside the tokens may be dangling; Prune tests the token before it
    // touches the window.
    std::shared_ptr<const std::atomic<bool>> alive;
    CWindow* parent;
    std::shared_ptr<const std::atomic<bool>> parentAlive;
    // The size the window was made with, not the size of its last dialog. It is what a later
    // dialog must ask for to get this window.
    int32_t createWidth, createHeight;
};

std::mutex poolLock;
std::vector<PooledWindow>& pool =
    *new std::vector<PooledWindow>;  // pool lock; never destroyed: used during exit

// A missing token counts as dead.
bool Alive(const std::shared_ptr<const std::atomic<bool>>& token) {
    return token && token->load();
}

// Drops the kept windows that went, or whose parent went (those are closed); pool lock held.
void Prune(std::vector<CWindow*>& toClose) {
    // An entry stays only while its window lives and is valid and its parent lives. A window that
    // is still alive but fails the other tests is handed to the caller for closing, as nothing
    // would reuse it.
    std::erase_if(pool, [&toClose](const PooledWindow& entry) {
        if (Alive(entry.alive) && entry.window->isValid() && Alive(entry.parentAlive)) return false;
        if (Alive(entry.alive)) toClose.push_back(entry.window);
        return true;
    });
}

// Called after the pool lock is released: closing runs window code, and if that came back to the
// pool on the same thread, the non-recursive mutex would block.
void CloseAll(const std::vector<CWindow*>& windows) {
    for (CWindow* window : windows) window->CloseWindow();
}

// A kept window made for the parent at that size, taken out of the pool; null when none.
PooledWindow TakePooledWindow(CWindow* parent, int32_t width, int32_t height) {
    std::vector<CWindow*> toClose;
    PooledWindow found{};
    {
        std::lock_guard<std::mutex> guard(poolLock);
        // Pruning before the search also drops entries of dead parents, so the pointer comparison
        // below cannot match a new parent that happens to lie at an old one's address.
        Prune(toClose);
        for (auto it = pool.begin(); it != pool.end(); ++it)
            if (it->parent == parent && it->createWidth == width && it->createHeight == height) {
                found = *it;
                // Taken out under the lock, so two dialogs opening at once on different threads
                // cannot get the same window.
                pool.erase(it);
                break;
            }
    }
    CloseAll(toClose);
    return found;
}

// Keeps the hidden window for a later dialog; false when the pool is full (the caller closes it).
bool PoolWindow(const PooledWindow& entry) {
    std::vector<CWindow*> toClose;
    bool kept = false;
    {
        std::lock_guard<std::mutex> guard(poolLock);
        Prune(toClose);
        // The limit counts the windows of all parents together: with two already kept, a third is
        // refused and Free closes it. Dead entries were pruned first and take no place.
        if (pool.size() < kPooledWindows) {
            pool.push_back(entry);
            kept = true;
        }
    }
    CloseAll(toClose);
    return kept;
}

}  // namespace

// ---- The keys of the dialog's controls ---------------------------------------------------------------

// Escape and Tab on a button. GUI thread (the button's procedure).
class CDialogLayout::CButtonKeys final : public CButtonHandler {
public:
    explicit CButtonKeys(CDialogLayout* layout) : m_layout(layout) {}
    int OnChar(int character) override {
        if (character == 27) {
            m_layout->OnEscape();
            return kHandlerHandled;
        }
        if (character == '\t') {
            // GetKeyState is negative while the key is down, so the second argument is true for
            // Shift+Tab. The focused control is the starting point of the move.
            m_layout->OnTab(GetFocus(), GetKeyState(VK_SHIFT) < 0);
            return kHandlerHandled;
        }
        return kHandlerNormal;
    }

private:
    CDialogLayout* m_layout;
};

// Escape in an edit box ends the dialog as on a button (rather than emptying the box). GUI thread.
class CDialogLayout::CEditKeys final : public CEditBoxHandler {
public:
    explicit CEditKeys(CDialogLayout* layout) : m_layout(layout) {}
    int OnChar(int character) override {
        // Characters other than Escape are left to the box's own handling.
        if (character != 27) return kHandlerNormal;
        m_layout->OnEscape();
        return kHandlerSkip;
    }

private:
    CDialogLayout* m_layout;
};

// ---- The template ---------------------------------------------------------------------------------

void DialogLayoutSettings::SetDefaults() {
    // Provisional position and size: Layout replaces all four once the items are measured.
    // createWidth and createHeight, in contrast, are what the window is made with and what the
    // pool matches.
    x = y = 150;
    width = 330, height = 125;
    createWidth = 800, createHeight = 500;
    topMargin = 15;
    stripColour = RgbColor{240, 240, 240};
    backgroundTop = RgbColor();
    for (RgbColor& colour : textColour) colour = RgbColor{0, 0, 0};
    captionColour = RgbColor{0, 0, 0};
    for (HFONT& font : fontClass) font = nullptr;
    captionFont = nullptr;
    editFont = nullptr;
}

// Returned by value, so a dialog can change its margins, widths and fonts without touching the
// host's look. Without a host the default settings are returned.
DialogLayoutSettings CDialogLayout::Template(const CWinEngineHost* host) {
    DialogLayoutSettings settings;
    if (host == nullptr) return settings;
    const DialogLook& look = host->GetDialogLayout();
    settings.createWidth = look.createWidth;
    settings.createHeight = look.createHeight;
    settings.topMargin = look.topMargin;
    settings.stripColour = look.stripColour;
    settings.backgroundTop = look.backgroundTop;
    settings.backgroundBottom = look.backgroundBottom;
    for (int i = 0; i < 4; ++i) settings.textColour[i] = look.textColour[i];
    settings.captionColour = look.captionColour;
    for (int i = 0; i < 4; ++i) settings.fontClass[i] = host->dialogFonts[i];
    settings.captionFont = host->dialogFonts[4];
    // Also the font of the buttons, which LayoutButton creates with it.
    settings.editFont = host->dialogFonts[5];
    return settings;
}

const char* CDialogLayout::DefaultButtonLabel(int32_t id) {
    static const char* const kLabels[] = {"Ok", "Cancel", "Yes", "No", "Retry"};
    // The id is the index: 2 gives "Yes". An id outside 0 to 4 gets the placeholder instead of
    // reading past the table.
    return id >= 0 && id < 5 ? kLabels[id] : "<<NoText>>";
}

CDialogLayout::CDialogLayout() : CDialogLayout(DialogLayoutSettings()) {}

// The key handlers store `this`, so they belong to this one object; they are made once and handed
// to each control that LayoutEditBox and LayoutButton create.
CDialogLayout::CDialogLayout(const DialogLayoutSettings& settings)
    : m_settings(settings),
      m_buttonKeys(std::make_unique<CButtonKeys>(this)),
      m_editKeys(std::make_unique<CEditKeys>(this)) {}

// Free runs in the body, while the key handlers still exist; the members, handlers among them, are
// destroyed after it.
CDialogLayout::~CDialogLayout() {
    Free();
}

// The way to reach the window: m_window keeps its value when the window is destroyed elsewhere,
// and the token turns this result to null.
CWindow* CDialogLayout::Window() const {
    return m_windowAlive && m_windowAlive->load() ? m_window : nullptr;
}

// ---- Opening and items ------------------------------------------------------------------------------

bool CDialogLayout::Open(CWindow* parent, bool disableParent) {
    ClearItems();
    // A living window is used again with its old parent, and both arguments are then ignored. This
    // is how the please-wait window reopens in place.
    if (Window() == nullptr) {
        m_window = nullptr;
        m_windowAlive.reset();
        if (parent == nullptr || !parent->isValid()) return false;
        m_parent = parent;
        m_settings.disableParent = disableParent;
        const PooledWindow kept = TakePooledWindow(parent, m_settings.createWidth, m_settings.createHeight);
        CWindow* window = kept.window;
        // A kept window still carries the state of its last dialog: Info, for one, makes its
        // window topmost. It is reset here before the next dialog uses it.
        if (window != nullptr) {
            window->ClearCloseRequest();
            window->CloseButtonPressed(false);
            window->SetTopMost(false);
        } else {
            window = parent->NewChildWindow(m_settings.x, m_settings.y, m_settings.createWidth,
                                            m_settings.createHeight, "", kw::Opts(kOpenOptions));
            if (window == nullptr || !window->isValid()) return false;
            window->SetClientDrag(true);
        }
        m_window = window;
        m_windowAlive = window->GetLiveToken();
    }
    m_dialogEngine = m_window->GetEngine();
    // The icon belongs to the items just cleared; left set, it would make LayoutCaption leave room
    // for an icon that is no longer there.
    m_iconShown = false;
    m_iconWidth = m_iconHeight = 0;
    m_window->SetBkOpaque(false);
    return true;
}

bool CDialogLayout::AddItem(DialogItem&& item) {
    // A full layout refuses the item and stays as it is; the Add methods pass this false on to
    // their caller.
    if (static_cast<int32_t>(m_items.size()) >= kMaxItems) return false;
    // One allocation for the dialog's life: the items never move while the key handlers read them.
    if (m_items.capacity() == 0) m_items.reserve(kMaxItems + 1);
    m_items.push_back(std::move(item));
    return true;
}

bool CDialogLayout::AddText(int32_t sizeClass, const char* text, int32_t alignment) {
    if (text == nullptr || *text == 0 || sizeClass < 0) return false;
    DialogItem item;
    // The size class is stored as the item's kind, so larger values are capped at the last text
    // kind; otherwise the item would be taken for another kind of item.
    item.kind = std::min(sizeClass, static_cast<int32_t>(kDialogText4));
    item.text = text;
    item.alignment = alignment;
    return AddItem(std::move(item));
}

bool CDialogLayout::AddCaption(const char* text) {
    if (text == nullptr || *text == 0) return false;
    DialogItem item;
    item.kind = kDialogCaption;
    item.text = text;
    return AddItem(std::move(item));
}

bool CDialogLayout::AddIcon(int32_t kind) {
    static const char* const kNames[] = {"IconInfoSmall",    "IconEnterDataSmall", "IconQuestionSmall",
                                         "IconWarningSmall", "IconStopSmall",      "IconUserSmall"};
    // A kind outside 1 to 5 falls back to the info icon at index 0.
    const char* name = kind >= 1 && kind <= 5 ? kNames[kind] : kNames[0];
    if (m_dialogEngine == nullptr || static_cast<int32_t>(m_items.size()) >= kMaxItems) return false;
    const CStaticBitmapSkin* skin = StaticBitmapStyleOf(m_dialogEngine->FindStyle(kBitmapStyleKind, name));
    if (skin == nullptr) return false;
    m_iconWidth = skin->graphic.width;
    m_iconHeight = skin->graphic.height;
    if (m_iconWidth <= 0 || m_iconHeight <= 0 || skin->graphic.pixels == nullptr) return false;
    DialogItem item;
    item.kind = kDialogIcon;
    item.name = name;
    item.icon = skin;
    item.width = m_iconWidth;
    item.height = m_iconHeight;
    if (!AddItem(std::move(item))) return false;
    // Set last, after the style was found and the item accepted, because LayoutCaption shifts the
    // caption right when it is true.
    m_iconShown = true;
    return true;
}

bool CDialogLayout::AddEditBox(int32_t inputKind, const char* name, const char* defaultText,
                               const ckw& options) {
    DialogItem item;
    item.kind = kDialogEditBox;
    item.inputKind = inputKind;
    item.name = name != nullptr ? name : "";
    item.text = defaultText != nullptr ? defaultText : "";
    item.rules = ReadEditRules(inputKind, options);
    return AddItem(std::move(item));
}

bool CDialogLayout::AddButton(int32_t id, const char* label) {
    DialogItem item;
    item.kind = kDialogButton;
    item.buttonId = id;
    // A null or empty label falls back to the standard one for the id.
    item.text = label != nullptr && *label != 0 ? label : DefaultButtonLabel(id);
    return AddItem(std::move(item));
}

// Reserves empty height at this place in the flow. The name lets the caller find the place with
// GetSpacerPos after Layout and put its own control there, as the please-wait window does with its
// bar.
bool CDialogLayout::AddSpacer(int32_t height, const char* name) {
    if (height <= 0) return false;
    DialogItem item;
    item.kind = kDialogSpacer;
    item.height = height;
    item.name = name != nullptr ? name : "";
    return AddItem(std::move(item));
}

// ---- Queries --------------------------------------------------------------------------------------

bool CDialogLayout::ButtonPressed(int32_t id) const {
    for (const DialogItem& item : m_items)
        if (item.kind == kDialogButton && item.buttonId == id && item.button && item.button->Pressed(true))
            return true;
    return false;
}

// The layout keeps ownership. Before Layout the item exists without its control, so the result is
// null even for a button that was added.
CDialogButton* CDialogLayout::FindButton(int32_t id) const {
    for (const DialogItem& item : m_items)
        if (item.kind == kDialogButton && item.buttonId == id) return item.button.get();
    return nullptr;
}

DialogItem* CDialogLayout::FindEditItem(const char* name) {
    if (name == nullptr) return nullptr;
    for (DialogItem& item : m_items)
        if (item.kind == kDialogEditBox && NamesEqualNoCase(item.name.c_str(), name)) return &item;
    return nullptr;
}

std::string CDialogLayout::GetEditText(const char* name) {
    if (name == nullptr) return std::string();
    for (DialogItem& item : m_items)
        if (item.kind == kDialogEditBox && item.edit && NamesEqualNoCase(item.name.c_str(), name)) {
            // The text is read from the control at each call and a copy is kept in the item. Names
            // compare without case, and the first box of that name that has a control wins.
            item.resultText = item.edit->GetText();
            return item.resultText;
        }
    return std::string();
}

POINT CDialogLayout::GetSpacerPos(const char* name) const {
    if (name == nullptr) return POINT{0, 0};
    // x is 0, as a spacer spans the whole width, and y comes from the latest layout pass. An
    // unknown name gives 0, 0.
    for (const DialogItem& item : m_items)
        if (item.kind == kDialogSpacer && NamesEqualNoCase(item.name.c_str(), name)) return POINT{0, item.y};
    return POINT{0, 0};
}

std::vector<std::string> CDialogLayout::Texts() const {
    std::vector<std::string> texts;
    for (const DialogItem& item : m_items)
        if (item.IsText()) texts.push_back(item.text);
    return texts;
}

bool CDialogLayout::Hide() {
    if (m_recordId != 0) CDialogResponder::DialogClosed(m_recordId);
    // Clearing the id also keeps Free from reporting the same dialog as closed a second time.
    m_recordId = 0;  // shown again, it is another dialog
    CWindow* window = Window();
    return window != nullptr && window->Show(false);
}

void CDialogLayout::ClearItems() {
    // The key handlers read the items on the GUI thread: they are detached first, and a round trip
    // to the GUI thread lets a call already running end before any item goes.
    bool anyControl = false;
    for (DialogItem& item : m_items) {
        if (item.button) item.button->DetachKeys(), anyControl = true;
        if (item.edit) item.edit->DetachKeys(), anyControl = true;
    }
    if (anyControl && m_dialogEngine != nullptr)
        m_dialogEngine->Windows().RunFunctionOnGuiThread([](void*) {}, nullptr);
    // Each control is deleted only while its record lives; one destroyed with its window is just
    // forgotten.
    for (DialogItem& item : m_items) {
        item.button.reset();
        item.edit.reset();
    }
    // Assigning a new vector releases the storage too, so the next AddItem finds capacity 0 and
    // reserves the full size again.
    m_items = std::vector<DialogItem>();
}

void CDialogLayout::Free() {
    // The controls go first, while the window they sit in still exists and before it can reach the
    // pool, where another dialog could take it.
    ClearItems();
    if (CWindow* window = Window()) {
        // A window closed by its user (or the program's end) has been through the engine's close:
        // hidden, its pixels handed back. Reused, it would show the next dialog without the texts
        // drawn into it before it was shown; it goes instead.
        const bool closed = m_closed || window->WindowClosing() || window->CloseButtonPressed(true);
        std::shared_ptr<const std::atomic<bool>> parentAlive =
            m_parent != nullptr ? m_parent->GetLiveToken() : std::shared_ptr<const std::atomic<bool>>();
        if (!closed) window->Show(false);
        // For a closed window the test stops before PoolWindow; otherwise the window is closed
        // only if the pool refuses it.
        if (closed || !PoolWindow({window, m_windowAlive, m_parent, std::move(parentAlive),
                                   m_settings.createWidth, m_settings.createHeight}))
            window->CloseWindow();
    }
    // With the pointer, token and record id cleared, a second Free, such as the one from the
    // destructor, finds nothing left to do.
    m_window = nullptr;
    m_windowAlive.reset();
    if (m_recordId != 0) CDialogResponder::DialogClosed(m_recordId);
    m_recordId = 0;
}

// ---- Layout ---------------------------------------------------------------------------------------

void CDialogLayout::LayoutText(DialogItem& item, int32_t width, int32_t& y, int32_t& previous) {
    const int32_t sizeClass = item.kind;
    const int32_t fontClass = sizeClass >= 4 ? 1 : sizeClass;
    HFONT font = item.font != nullptr ? item.font : m_settings.fontClass[fontClass];
    CDialogDc dc(Window(), font);
    const int32_t h = dc.LineHeight();
    // The first text stands half its own line height below the top margin, a later one half the
    // previous line height below the text before it, and class 3 follows at a fixed 3 pixels. From
    // y = 15, a first text with lines of 18 starts at 24; if it is one line it ends at 42, and the
    // next text starts at 51.
    y += previous == 0 ? h / 2 : sizeClass == 3 ? 3 : previous / 2;
    const int32_t boxWidth = width - 2 * m_settings.textSideMargin;
    item.shownText = dc.Get() != nullptr ? BreakLongWords(dc.Get(), item.text, boxWidth) : item.text;
    // DT_CALCRECT draws nothing and shrinks the box to the text, so the height of 1000 is just a
    // starting value.
    RECT box{0, 0, boxWidth, kMeasureHeight};
    if (dc.Get() != nullptr)
        DrawTextA(dc.Get(), item.shownText.c_str(), -1, &box,
                  DT_CALCRECT | DT_WORDBREAK | DT_NOPREFIX | AlignmentFlag(item.alignment));
    else
        box = RECT{0, 0, 0, 0};
    const int32_t measuredWidth = box.right - box.left;
    const int32_t measuredHeight = box.bottom - box.top;
    item.lineHeight = h;
    // The block is centred by its measured width whatever its alignment, which acts on the lines
    // inside it: 200 pixels of text in a width of 300 start at 50.
    item.x = (width - measuredWidth) / 2;
    item.y = y;
    item.width = measuredWidth;
    item.height = measuredHeight;
    y += measuredHeight;
    previous = h;
}

void CDialogLayout::LayoutCaption(DialogItem& item) {
    CDialogDc dc(Window(), m_settings.captionFont);
    RECT box{0, 0, 0, 0};
    if (dc.Get() != nullptr)
        DrawTextA(dc.Get(), item.text.c_str(), -1, &box, DT_CALCRECT | DT_SINGLELINE | DT_NOPREFIX);
    item.width = box.right - box.left;
    item.height = box.bottom - box.top;
    // The caption is centred in the strip above topMargin and does not move y, so it takes no room
    // from the items below: with a margin of 15 and a height of 13 it sits at 1.
    item.y = (m_settings.topMargin - item.height) / 2;
    item.x = m_iconShown ? m_settings.captionIconGap + m_iconWidth : 5;
}

void CDialogLayout::LayoutEditBox(DialogItem& item, int32_t width, int32_t& y, int32_t& previous) {
    y += previous != 0 ? previous : 15;
    // Layout runs several passes over the same items, so the control is created in the first and
    // reused by the later ones. If creation fails the item has size 0, and the next pass tries
    // again.
    if (!item.edit && Window() != nullptr) {
        item.edit = std::make_unique<CDialogEditBox>();
        if (!item.edit->Create(*Window(), m_settings.editWidth, m_settings.editFont, item.text.c_str(),
                               m_settings.editGroupName.c_str(), item.rules, m_editKeys.get()))
            item.edit.reset();
    }
    const SIZE size = item.edit ? item.edit->GetSize() : SIZE{0, 0};
    item.width = size.cx;
    item.height = size.cy;
    item.x = (width - size.cx) / 2;
    item.y = y;
    y += size.cy;
    previous = 10;
}

void CDialogLayout::LayoutButton(DialogItem& item, int32_t& y, int32_t& previous, int32_t& buttons) {
    // The buttons form one row, so the first alone adds the gap above it.
    if (buttons == 0) y += previous != 0 ? previous : 15;
    if (!item.button && Window() != nullptr) {
        item.button = std::make_unique<CDialogButton>();
        // Ok is accepted only while the dialog's edit boxes accept their texts.
        const char* group = item.buttonId == kDialogOk ? m_settings.editGroupName.c_str() : nullptr;
        if (!item.button->Create(*Window(), m_settings.buttonWidth, item.text.c_str(), m_settings.editFont,
                                 group, m_buttonKeys.get()))
            item.button.reset();
    }
    const SIZE size = item.button ? item.button->GetSize() : SIZE{0, 0};
    item.width = size.cx;
    item.height = size.cy;
    m_buttonRowWidth += size.cx;
    if (buttons == 0) {
        item.y = y;
        y += size.cy;
    } else {
        // y already lies below the first button: if that is 25 high at 100, y is 125, and a second
        // one 30 high starts at 95.
        item.y = y - size.cy;  // bottom-aligned with the first button of the row
    }
    ++buttons;
}

// Places the items from top to bottom for one width and returns the height the dialog needs. It
// overwrites the positions of the previous pass, and button x values are left to PlaceButtons.
// Icon items match no branch and take no room in the flow.
int32_t CDialogLayout::LayoutPass(int32_t width) {
    m_buttonRowWidth = 0;
    int32_t y = m_settings.topMargin;
    int32_t previous = 0;
    int32_t buttons = 0;
    for (DialogItem& item : m_items) {
        if (item.IsText()) {
            LayoutText(item, width, y, previous);
        } else if (item.kind == kDialogCaption) {
            LayoutCaption(item);
        } else if (item.kind == kDialogEditBox) {
            LayoutEditBox(item, width, y, previous);
        } else if (item.kind == kDialogButton) {
            LayoutButton(item, y, previous, buttons);
        } else if (item.kind == kDialogSpacer) {
            item.y = y;
            y += item.height;
        }
    }
    // Counts one gap per button, not one between two; PlaceButtons makes up for it by starting
    // half a gap in.
    m_buttonRowWidth += m_settings.buttonGap * buttons;
    // A button row needs 5 pixels below it; a dialog that ends without buttons gets 20.
    return buttons > 0 ? y + 5 : y + 20;
}

// The narrowest preset, unless a wider one is shorter than the preset before it and nearer the
// target shape than every earlier choice.
int32_t CDialogLayout::ChoosePreset() const {
    double best = 10000;
    int32_t lastHeight = 10000;
    int32_t chosen = 0;
    // The same clamp as in Layout, so only results that Layout has just filled in are compared.
    const int32_t count = std::clamp(m_settings.presetCount, 1, 4);
    for (int32_t k = 0; k < count; ++k) {
        const SIZE result = m_presetResult[k];
        // A height of 0 would divide by zero, so it counts as a ratio of 1.
        const double ratio = result.cy == 0 ? 1.0 : static_cast<double>(result.cx) / result.cy;
        const double distance = std::fabs(ratio - m_settings.targetAspect);
        // With a target of 3, 300 x 200 has distance 1.5 and is taken first; 600 x 150 has
        // distance 1 and is shorter, so it replaces it; 700 x 150 is no shorter and is passed
        // over.
        if (distance < best && result.cy < lastHeight) {
            chosen = k;
            best = distance;
        }
        lastHeight = result.cy;
    }
    return chosen;
}

void CDialogLayout::PlaceButtons() {
    const int32_t gap = m_settings.buttonGap;
    // Two buttons of 80 with a gap of 10 give a row of 180. In a width of 300 the first starts at
    // 60 + 5 = 65 and the second at 155, ending at 235, which leaves 65 on both sides.
    int32_t x = (m_settings.width - m_buttonRowWidth) / 2 + gap / 2;
    for (DialogItem& item : m_items) {
        if (item.kind != kDialogButton) continue;
        item.x = x;
        x += item.width + gap;
    }
}

bool CDialogLayout::Layout() {
    CWindow* window = Window();
    if (window == nullptr) return false;
    const int32_t count = std::clamp(m_settings.presetCount, 1, 4);
    for (int32_t k = 0; k < count; ++k) {
        const int32_t width = m_settings.presetWidth[k];
        m_presetResult[k] = SIZE{width, LayoutPass(width)};
    }
    m_settings.width = m_settings.presetWidth[ChoosePreset()];
    // The trial passes left the items placed for the last preset, so the chosen width needs a pass
    // of its own, and PlaceButtons needs the row width from it.
    m_settings.height = LayoutPass(m_settings.width);
    PlaceButtons();

    window->SetWindowSize(m_settings.width, m_settings.height, true);
    const PackedPair desktop = window->GetDesktopSize();
    m_settings.x = (PackedLow(desktop) - m_settings.width) / 2;
    // Two fifths of the free height go above the window: 125 high on a 1080 desktop gives 955 * 4
    // / 10 = 382. Info starts from this position when it places its window.
    m_settings.y = (PackedHigh(desktop) - m_settings.height) * 4 / 10;
    window->SetPos(m_settings.x, m_settings.y);
    return true;
}

}  // namespace Corv
