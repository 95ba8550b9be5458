/*
 * Drives list boxes and combo boxes by sending Win32 messages to the window handle that Attach
 * stores, and by reading the selection and its change flag from the control's record. Added text
 * is trimmed and split into lines, sent to the box in one visit to the control's thread, and a
 * marked line then becomes the selection. The combo box also writes its selection into the record
 * itself and keeps its cue banner there, because the banner decides whether a first item is
 * selected by itself.
 */
#include "controls/kinds/ListBoxes.h"

#include <cstring>
#include <string>
#include <vector>

#include "core/TextHelpers.h"
#include "core/TextString.h"
#include "engine/controls/ControlRecordOps.h"
#include "engine/controls/EngineControls.h"
#include "options/StaticObjects.h"
#include "platform/base/Text.h"
#include "platform/win32.h"

namespace Corv {

namespace {

[[maybe_unused]] const bool g_registeredList =
    (RegisterStaticObject(StaticObjectRank::EmptyListBox, [] { EmptyListBox(); }), true);
[[maybe_unused]] const bool g_registeredCombo =
    (RegisterStaticObject(StaticObjectRank::EmptyComboBox, [] { EmptyComboBox(); }), true);

// The items of an item text: the whole text trimmed (leading control characters, trailing blanks), then split
// into its non-empty lines with their markers.
std::vector<TextItem> ItemsOf(const char* items) {
    // The lower bound stops the loop at the closing zero and, where char is signed, at the bytes
    // of non-ASCII UTF-8 text. Spaces are not skipped, so an indented first line keeps its indent.
    const char* start = items;
    while (*start > 0 && *start < ' ') ++start;
    // The test against `start` ends the loop for a text of blanks only; it leaves an empty text.
    // For example, a line break, "One", a line break, "Two" and two spaces are cut down to "One",
    // a line break and "Two".
    const char* end = start + std::strlen(start);
    while (end > start && (end[-1] == ' ' || end[-1] == '\t' || end[-1] == '\r' || end[-1] == '\n')) --end;
    CTextString text;
    if (end > start) text.AppendN(start, static_cast<int>(end - start));
    return SplitLines(text);
}

// The last line whose marker selects it; -1 when none does.
int32_t LastMarked(const std::vector<TextItem>& items) {
    int32_t marked = -1;
    for (size_t i = 0; i < items.size(); ++i)
        if (items[i].marked) marked = static_cast<int32_t>(i);
    return marked;
}

// A null text is sent as an empty one. The wide copy is a local, which is enough because
// SendMessageW returns only after the window has handled the message.
LRESULT SendWide(HWND window, UINT message, const char* text) {
    const std::wstring wide = Platform::Utf8ToWide(text != nullptr ? text : "");
    return SendMessageW(window, message, 0, reinterpret_cast<LPARAM>(wide.c_str()));
}

// Every line as an item, in one visit to the control's thread: a send per item from another thread
// is a thread round trip each, which made a list of 10,000 items take over a second to fill.
// Returns the place in the box of the last marked line (-1 when no line is marked): the box may
// hold items already, so the line's place in the added text is not the item's place in the box.
int32_t SendLines(ControlRecord& record, HWND window, UINT message, const std::vector<TextItem>& lines) {
    struct Batch {
        HWND window;
        UINT message;
        std::vector<std::wstring> texts;
        int32_t markedLine;
        int32_t markedPlace;
    } batch{window, message, {}, LastMarked(lines), -1};
    batch.texts.reserve(lines.size());
    // The conversion is done here, on the caller's thread, so that the control's thread has only
    // the sending to do.
    for (const TextItem& item : lines) batch.texts.push_back(Platform::Utf8ToWide(item.text.GetText()));
    RunOnControlThread(
        record,
        [](void* data) {
            auto* b = static_cast<Batch*>(data);
            for (size_t i = 0; i < b->texts.size(); ++i) {
                // The box answers with the place of the new item, or with a negative value on
                // failure. In an unsorted box that holds 3 items, a marked second line gets place
                // 4, although its index among the lines is 1. A marked line that could not be
                // added leaves the place at -1.
                const LRESULT place =
                    SendMessageW(b->window, b->message, 0, reinterpret_cast<LPARAM>(b->texts[i].c_str()));
                if (static_cast<int32_t>(i) == b->markedLine && place >= 0)
                    b->markedPlace = static_cast<int32_t>(place);
            }
        },
        &batch);
    return batch.markedPlace;
}

bool RepaintWindow(HWND window, bool erase) {
    // With 1 as its first parameter WM_NCPAINT asks for the whole frame; InvalidateRect covers
    // only the client area, so both are needed for a full repaint.
    SendMessageW(window, WM_NCPAINT, 1, 0);
    InvalidateRect(window, nullptr, erase ? TRUE : FALSE);
    return true;
}

}  // namespace

CListBox& EmptyListBox() {
    static CListBox box;
    return box;
}

CComboBox& EmptyComboBox() {
    static CComboBox box;
    return box;
}

// ---- List box --------------------------------------------------------------------------------

CListBox::~CListBox() {
    m_binding.StopDeleteCallback(this);  // the window may be going on the GUI thread meanwhile
    if (m_binding.Attached()) {
        m_binding.Engine()->Controls().ListBoxAttachHandler(m_binding.Id() - 1, nullptr, nullptr);
        m_binding.DestroyControl(this);
    }
    // This step stands outside the attachment test, so it also runs for a handle that was never
    // attached or has forgotten its control.
    RetireHandler<CListBoxHandler>(this, info, [](CEngineCore& e, const CListBoxHandler* handler) {
        e.Windows().DetachListBoxHandler(handler);
    });
    m_binding.alive->store(false);
}

void CListBox::DeleteCallback(void* handle) {
    FreeOrForget<CListBox>(handle);  // the window handle stays: the caller thread reads it
}

void CListBox::Attach(int32_t id, CWindow* parent, CEngineCore* engine) {
    // Clearing the handle first means that a failed attachment does not leave the window of an
    // earlier one behind.
    m_window = nullptr;
    if (!m_binding.Find(id, parent, engine, kAnyControlType, this, DeleteCallback)) return;
    engine->Controls().ListBoxAttachHandler(id - 1, this, this);
    m_window = m_binding.Record()->handle;
}

bool CListBox::IsValid() const {
    return m_binding.IsLive();
}

bool CListBox::AddString(const char* text) {
    if (!IsValid()) return false;
    // LB_ADDSTRING answers the new item's index, and a negative value on an error or for lack of
    // space.
    return SendWide(m_window, LB_ADDSTRING, text) >= 0;
}

bool CListBox::AddItem(const char* items) {
    if (!m_binding.Usable() || items == nullptr || *items == 0) return false;
    const std::vector<TextItem> lines = ItemsOf(items);
    // From here on the answer is true even if the control has gone or the text held no lines; it
    // tells that the handle and the text were accepted, not that items were added.
    if (!IsValid()) return true;
    const int32_t marked = SendLines(*m_binding.Record(), m_window, LB_ADDSTRING, lines);
    // The control may go away while the lines are being sent, so it is checked again before the
    // selection is set.
    if (marked >= 0 && IsValid()) SendMessageW(m_window, LB_SETCURSEL, static_cast<WPARAM>(marked), 0);
    return true;
}

int32_t CListBox::GetSelection() {
    return IsValid() ? m_binding.Record()->ctl.selected : 0;
}

bool CListBox::ItemSelected(bool peek) {
    if (!m_binding.Usable()) return false;
    ControlPart& c = m_binding.Record()->ctl;
    const bool chosen = c.selectedFlag != 0;
    // The flag is read before it is cleared, so one choice is reported once; with peek it stays
    // for the next call.
    if (!peek) c.selectedFlag = 0;
    return chosen;
}

bool CListBox::SetSelection(int32_t index) {
    if (!IsValid()) return false;
    // An index of -1 removes the selection. LB_SETCURSEL answers LB_ERR in that case even though
    // it worked, so its result would not tell success from failure.
    SendMessageW(m_window, LB_SETCURSEL, static_cast<WPARAM>(index), 0);
    return true;
}

int32_t CListBox::GetNumItems() {
    return IsValid() ? static_cast<int32_t>(SendMessageW(m_window, LB_GETCOUNT, 0, 0)) : 0;
}

bool CListBox::SetLocation(int32_t x, int32_t y) {
    return IsValid() && SetControlRecordLocation(*m_binding.Record(), x, y);
}

bool CListBox::Show(bool show) {
    return m_binding.IsLive(true) && ShowControlRecord(*m_binding.Record(), show);
}

bool CListBox::Repaint(bool erase) {
    return IsValid() && RepaintWindow(m_window, erase);
}

// ---- Combo box -------------------------------------------------------------------------------

CComboBox::~CComboBox() {
    m_binding.StopDeleteCallback(this);  // the window may be going on the GUI thread meanwhile
    if (m_binding.Attached()) {
        m_binding.Engine()->Controls().ComboBoxAttachHandler(m_binding.Id() - 1, nullptr, nullptr);
        m_binding.DestroyControl(this);
    }
    RetireHandler<CComboBoxHandler>(this, info, [](CEngineCore& e, const CComboBoxHandler* handler) {
        e.Windows().DetachComboBoxHandler(handler);
    });
    m_binding.alive->store(false);
}

void CComboBox::DeleteCallback(void* handle) {
    FreeOrForget<CComboBox>(handle);  // the window handle stays: the caller thread reads it
}

void CComboBox::Attach(int32_t id, CWindow* parent, CEngineCore* engine) {
    m_window = nullptr;
    // Ids start at 1 here and at 0 in the engine, so 0 and negative ids are kept away from the
    // lookup. The window is taken before Find has accepted the control, and is cleared again if
    // Find refuses.
    if (engine != nullptr && id > 0)
        if (CRecordPin record = engine->FindControl(id - 1)) m_window = record->handle;
    if (!m_binding.Find(id, parent, engine, kAnyControlType, this, DeleteCallback)) {
        m_window = nullptr;
        return;
    }
    engine->Controls().ComboBoxAttachHandler(id - 1, this, this);
}

bool CComboBox::AddString(const char* text) {
    if (!IsValid()) return false;
    if (SendWide(m_window, CB_ADDSTRING, text) < 0) return false;
    const wchar_t* cue = m_binding.Record()->ctl.text.GetWideTextOrNull();
    // A count of 1 after the addition means the box was empty before. With a cue banner nothing is
    // selected, since the banner shows only while there is no selection.
    if (GetNumItems() == 1 && cue == nullptr) SetSelection(0);
    return true;
}

bool CComboBox::AddItem(const char* items) {
    if (!m_binding.Usable() || items == nullptr || *items == 0) return false;
    const std::vector<TextItem> lines = ItemsOf(items);
    if (lines.empty()) return false;
    if (!IsValid()) return true;
    // As AddString: the first item of a box without a cue banner becomes its selection.
    const bool wasEmpty = GetNumItems() == 0;
    const int32_t marked = SendLines(*m_binding.Record(), m_window, CB_ADDSTRING, lines);
    // GetNumItems answers 0 for a control that is no longer live, so this test also keeps the
    // record from being read if the control went away during the sends.
    if (wasEmpty && GetNumItems() > 0 && m_binding.Record()->ctl.text.GetWideTextOrNull() == nullptr)
        SetSelection(0);
    // A marked line wins over the automatic first selection, and counts with a cue banner too. If
    // the third of three lines added to an empty, unsorted box is marked, place 0 is selected
    // first and then place 2.
    if (marked >= 0) SetSelection(marked);
    return true;
}

bool CComboBox::SetSelection(int32_t index) {
    if (!IsValid()) return false;
    const int32_t count = GetNumItems();
    if (index > count) index = count;
    // -1 passes through and means no selection; anything lower, such as -5, becomes 0.
    if (index < -1) index = 0;
    ControlPart& c = m_binding.Record()->ctl;
    // Windows sends no CBN_SELCHANGE for CB_SETCURSEL, so the record is brought up to date here,
    // and GetSelection depends on it. The change flag is left alone, as it is what ItemSelected
    // reports from.
    c.selection = index;
    c.selected = index;
    SendMessageW(m_window, CB_SETCURSEL, static_cast<WPARAM>(index), 0);
    return true;
}

int32_t CComboBox::GetSelection() {
    return m_binding.Usable() ? m_binding.Record()->ctl.selection : 0;
}

// The optional keeps "nothing new" apart from a selection of 0, which is a real place. Unless peek
// is set, reading the change also uses it up.
std::optional<int32_t> CComboBox::ItemSelected(bool peek) {
    if (!m_binding.Usable()) return std::nullopt;
    ControlPart& c = m_binding.Record()->ctl;
    if (!c.selectionChanged) return std::nullopt;
    if (!peek) c.selectionChanged = 0;
    return c.selection;
}

bool CComboBox::SetCueBanner(const char* text) {
    if (!IsValid()) return false;
    const std::wstring wide = Platform::Utf8ToWide(text != nullptr ? text : "");
    ControlRecord& record = *m_binding.Record();
    struct Cue {
        ControlRecord* record;
        const wchar_t* text;
    } cue{&record, wide.c_str()};
    // The record's text is written on the control's own thread, and `wide` must live until the
    // visit and the message after it are done. AddString and AddItem look at this text later to
    // decide whether to select a first item.
    RunOnControlThread(
        record,
        [](void* data) {
            auto* c = static_cast<Cue*>(data);
            c->record->ctl.text.AssignWide(c->text);
        },
        &cue);
    SendMessageW(m_window, CB_SETCUEBANNER, 0, reinterpret_cast<LPARAM>(wide.c_str()));
    // The banner is visible only while nothing is selected, so an existing selection is removed.
    SetSelection(-1);
    return Redraw();
}

bool CComboBox::ClearList() {
    if (!IsValid()) return false;
    // The box is empty after this, so the next AddItem treats its first line as the first item
    // again.
    SendMessageW(m_window, CB_RESETCONTENT, 0, 0);
    return true;
}

int32_t CComboBox::GetNumItems() {
    return IsValid() ? static_cast<int32_t>(SendMessageW(m_window, CB_GETCOUNT, 0, 0)) : 0;
}

bool CComboBox::SetLocation(int32_t x, int32_t y) {
    return IsValid() && SetControlRecordLocation(*m_binding.Record(), x, y);
}

PackedPair CComboBox::GetLocation() {
    if (!IsValid()) return PackedPair{};
    const POINT p = m_binding.Record()->GetPosition();
    return PackPair(p.x, p.y);
}

PackedPair CComboBox::GetSize(bool frame) {
    if (!IsValid()) return PackedPair{};
    const SIZE s = m_binding.Record()->GetSize(frame);
    return PackPair(s.cx, s.cy);
}

bool CComboBox::Show(bool show) {
    return m_binding.IsLive(true) && ShowControlRecord(*m_binding.Record(), show);
}

bool CComboBox::Redraw() {
    if (!IsValid()) return false;
    m_binding.Record()->Redraw();
    return true;
}

bool CComboBox::Repaint(bool erase) {
    // Unlike Redraw, which goes through the record, this needs only a usable handle and the stored
    // window, and it repaints the frame as well.
    return m_binding.Usable() && m_window != nullptr && RepaintWindow(m_window, erase);
}

}  // namespace Corv
