/*
 * Gives a program's calls on one edit box their way to the engine: almost every operation first
 * asks Usable, then passes the box's id or number to the engine's controls object. Attach binds
 * the handle to a record and makes it the box's handler, and the destructor undoes both. Reading
 * the text, alone or with a silent validation, is done in a visit to the control's own thread,
 * which copies the result back to the caller. The label is state of the handle itself: SetLabel
 * stores it and marks it pending, the next showing draws it, and moving the box draws it again
 * beside the new place.
 */
#include "controls/kinds/EditBox.h"

#include <algorithm>
#include <cstdlib>
#include <string>

#include "controls/arrowbox/ArrowBox.h"
#include "engine/controls/ControlRecordOps.h"
#include "engine/controls/EngineControls.h"
#include "options/Keyword.h"
#include "options/KeywordConstructors.h"
#include "options/StaticObjects.h"
#include "platform/win32.h"
#include "window/Window.h"

namespace Corv {

namespace {

[[maybe_unused]] const bool g_registered =
    (RegisterStaticObject(StaticObjectRank::EmptyEditBox, [] { EmptyEditBox(); }), true);

// A silent validation of the live edit box, on the box's own thread (it refreshes the box's text
// copies, which that thread also writes); the text read is copied into `text`.
int ValidateSilently(ControlRecord& record, std::string& text) {
    // This lives on the caller's stack and is read right after RunOnControlThread, so the visit
    // must be over when that call returns. If the callback did not run, the verdict would stay 0;
    // the text, still empty, then makes ReadValidText answer false.
    struct Check {
        ControlRecord* record;
        std::string* text;
        int verdict;
    } check{&record, &text, 0};
    RunOnControlThread(
        record,
        [](void* data) {
            auto* c = static_cast<Check*>(data);
            // Validation comes first because it refreshes the text copies. Reading in the same
            // visit keeps the verdict and the text together, with no edit handled on that thread
            // between them.
            c->verdict = c->record->ValidateEditBox(false);
            *c->text = ReadEditText(*c->record);
        },
        &check);
    return check.verdict;
}

// The text of the edit box with the 0-based id, when the box is live, validates and is not empty.
bool ReadValidText(CEngineCore& engine, int32_t id, std::string& text) {
    CRecordPin record = engine.FindControl(id);
    if (!record || record->type != kControlEditBox) return false;
    // The order matters: the validation fills `text`, and only then can the emptiness test mean
    // anything.
    return ValidateSilently(*record, text) == 0 && !text.empty();
}

// The box's text, read and copied on its own thread.
void ReadTextCopy(ControlRecord& record, std::string& text) {
    struct Read {
        ControlRecord* record;
        std::string* text;
    } read{&record, &text};
    RunOnControlThread(
        record,
        [](void* data) {
            auto* r = static_cast<Read*>(data);
            *r->text = ReadEditText(*r->record);
        },
        &read);
}

// The rectangle a label is placed beside: the box's place and cached size, widened by the arrow box
// beside it, so that a label at the right starts after the arrows.
kwValue::Rect LabelledRect(PackedPair at, SIZE size, const CArrowBox* arrows) {
    // A box at (10, 20) of 100 by 24 with arrows 16 wide gives a width of 116; the height stays
    // 24. Arrows whose height is 0 count as not there.
    kwValue::Rect box{PackedLow(at), PackedHigh(at), size.cx, size.cy};
    if (arrows != nullptr && PackedHigh(arrows->GetSize()) != 0) box.width += PackedLow(arrows->GetSize());
    return box;
}

}  // namespace

CEditBox& EmptyEditBox() {
    static CEditBox box;
    return box;
}

// Defined here, where the arrow box type is complete.
CEditBox::CEditBox() = default;

// The handler is detached while the binding still knows the id, and the control is destroyed after
// that. RetireHandler also runs for a handle that was never attached. The arrow box was given a
// pointer to this handle; as the last member declared it is destroyed first, while the binding
// still exists.
CEditBox::~CEditBox() {
    m_binding.StopDeleteCallback(this);  // the window may be going on the GUI thread meanwhile
    if (m_binding.Attached()) {
        m_binding.Engine()->Controls().EditBoxAttachHandler(m_binding.Id() - 1, nullptr, nullptr);
        m_binding.DestroyControl(this);
    }
    RetireHandler<CEditBoxHandler>(this, info, [](CEngineCore& e, const CEditBoxHandler* handler) {
        e.Windows().DetachEditBoxHandler(handler);
    });
    // Holders of the token from GetLiveToken share this flag and can see from it that the handle
    // is gone, even after its memory is freed.
    m_binding.alive->store(false);
}

void CEditBox::DeleteCallback(void* handle) {
    FreeOrForget<CEditBox>(handle);
}

void CEditBox::Attach(int32_t id, CWindow* parent, CEngineCore* engine) {
    // Records of other control types are accepted here too, which is why GetText and ReadValidText
    // check the type themselves.
    if (!m_binding.Find(id, parent, engine, kAnyControlType, this, DeleteCallback)) return;
    CEngineCore* windowEngine =
        parent != nullptr && parent->GetEngine() != nullptr ? parent->GetEngine() : engine;
    // Ids given to Attach start at 1 and the engine's at 0, so id 5 is the engine's control 4. The
    // parent window's engine is preferred to the one passed in.
    windowEngine->Controls().EditBoxAttachHandler(id - 1, this, this);
}

const char* CEditBox::GetText() {
    if (!Usable()) return "";
    CRecordPin record = m_binding.Engine()->FindControl(Id().value);
    if (!record || record->type != kControlEditBox) return "";
    ReadTextCopy(*record, m_text);
    return m_text.c_str();
}

bool CEditBox::SetText(const char* text) {
    return Usable() && m_binding.Engine()->Controls().EditBoxSetText(Id(), text);
}

bool CEditBox::SetTextInt(int32_t value) {
    return SetText(std::to_string(value).c_str());
}

bool CEditBox::ClearText() {
    return Usable() && m_binding.Engine()->Controls().EditBoxClearText(Id());
}

// The result is 0 both for a failure and for a box that holds 0; only `ok` tells them apart. It is
// set to false first, so that the early return needs no care of its own.
int32_t CEditBox::GetInteger(bool* ok) {
    if (ok != nullptr) *ok = false;
    std::string text;
    if (!Usable() || !ReadValidText(*m_binding.Engine(), Id().value, text)) return 0;
    if (ok != nullptr) *ok = true;
    const long long value = std::strtoll(text.c_str(), nullptr, 10);
    // strtoll stops at the first character that is not part of a whole number and saturates at its
    // own limits. The value is then clamped: 3000000000 becomes 2147483647 instead of wrapping to
    // a negative number.
    return static_cast<int32_t>(value > INT32_MAX ? INT32_MAX : value < INT32_MIN ? INT32_MIN : value);
}

double CEditBox::GetFloat(bool* ok) {
    if (ok != nullptr) *ok = false;
    std::string text;
    if (!Usable() || !ReadValidText(*m_binding.Engine(), Id().value, text)) return 0;
    if (ok != nullptr) *ok = true;
    // strtod takes its decimal point from the current C locale. Unlike GetInteger, nothing is
    // clamped here.
    return std::strtod(text.c_str(), nullptr);
}

bool CEditBox::SetMin(int32_t value) {
    return Usable() && m_binding.Engine()->Controls().EditBoxSetMin(Id(), value);
}

bool CEditBox::SetMax(int32_t value) {
    return Usable() && m_binding.Engine()->Controls().EditBoxSetMax(Id(), value);
}

bool CEditBox::SetMinf(double value) {
    return Usable() && m_binding.Engine()->Controls().EditBoxSetMinf(Id(), value);
}

bool CEditBox::SetMaxf(double value) {
    return Usable() && m_binding.Engine()->Controls().EditBoxSetMaxf(Id(), value);
}

bool CEditBox::SetMouseWheel(int32_t add, int32_t sub, int32_t min, int32_t max) {
    return Usable() && m_binding.Engine()->Controls().EditBoxSetMouseWheel(Id(), add, sub, min, max);
}

bool CEditBox::SetMouseWheelf(double add, double sub, double min, double max) {
    return Usable() && m_binding.Engine()->Controls().EditBoxSetMouseWheelf(Id(), add, sub, min, max);
}

bool CEditBox::MouseWheelMoved(bool peek) {
    return Usable() && m_binding.Engine()->Controls().EditBoxWheelMoved(Id(), peek);
}

bool CEditBox::ReturnPressed(bool peek) {
    return Usable() && m_binding.Engine()->Controls().EditBoxReturnPressed(Id(), peek);
}

// ---- The label -------------------------------------------------------------------------------

ckwList<20> CEditBox::BuildLabelOptions() const {
    ckwList<20> options;
    if (!m_labelValid) return options;
    if (!m_labelFont.empty()) options.Add(kw::Font(m_labelFont.c_str()));
    if (m_labelColor.isValid()) options.Add(kw::fgColor(m_labelColor));
    // The sentinel is INT32_MIN and not 0, so an offset of 0 is a real one and is passed on.
    if (m_labelOffset != kNoLabelOffset) options.Add(kw::Keyword84(m_labelOffset));
    return options;
}

bool CEditBox::SetLabel(int32_t placement, int32_t offset, const char* text, const char* font,
                        const RgbColor* colour) {
    if (!Usable()) return false;
    // A refused call only cancels the waiting draw; the data of a label set earlier stays as it
    // was.
    if (placement == 0 || text == nullptr || *text == 0) {
        m_labelPending = false;
        return false;
    }
    m_labelPending = m_labelValid = true;
    m_labelText = text;
    m_labelFont = font != nullptr ? font : "";
    m_labelPlacement = placement;
    m_labelOffset = offset;
    m_labelColor = colour != nullptr ? *colour : RgbColor{-1, -1, -1};
    m_labelRect = ControlLabel{};
    CWindow* parent = m_binding.Parent();
    if (parent == nullptr) return true;
    // The location is asked for the box alone. With arrows that start higher, the plain
    // GetLocation would answer their top, and the label would no longer line up with the box.
    const kwValue::Rect box = LabelledRect(
        GetLocation(true), m_binding.Engine()->Controls().EditBoxGetCachedSize(Id()), m_arrowBox.get());
    const ckwList<20> options = BuildLabelOptions();
    m_labelRect = parent->PlaceControlLabel(box, m_labelText.c_str(), m_labelPlacement, false, options);
    return true;
}

// The rectangle is worked out anew for each draw, so the label follows a box that was moved or
// resized. The pending flag is neither read nor changed here; that is left to the callers.
void CEditBox::DrawLabel() {
    CWindow* parent = m_binding.Parent();
    if (!m_labelValid || parent == nullptr || !Usable()) return;
    m_labelRect = ControlLabel{};
    const kwValue::Rect box = LabelledRect(
        GetLocation(true), m_binding.Engine()->Controls().EditBoxGetCachedSize(Id()), m_arrowBox.get());
    const ckwList<20> options = BuildLabelOptions();
    m_labelRect = parent->WriteControlLabel(box, m_labelText.c_str(), m_labelPlacement, true, options);
}

// Draws a label once after SetLabel, however often the box is shown afterwards. Without a parent
// window the flag is kept, and the label goes on waiting.
void CEditBox::DrawPendingLabel() {
    if (!m_labelPending || m_binding.Parent() == nullptr) return;
    DrawLabel();
    m_labelPending = false;
}

bool CEditBox::RedrawLabel() {
    if (!m_labelValid || m_labelPending || m_binding.Parent() == nullptr || !Usable()) return false;
    DrawLabel();
    return true;
}

// ---- Showing, geometry, colours --------------------------------------------------------------

bool CEditBox::Show(bool show) {
    if (!Usable()) return false;
    // Here true asks the engine to hide the window, as it does in DeleteControl. The engine's
    // answer is returned, while showing a usable box answers true.
    if (!show) return m_binding.Engine()->Controls().EditBoxShowWindow(m_binding.Number(), true);
    if (m_arrowBox) m_arrowBox->Show();
    m_binding.Engine()->Controls().EditBoxShow(m_binding.Number(), true);
    // The label goes last, since its place depends on the size the arrows have at that moment.
    DrawPendingLabel();
    return true;
}

bool CEditBox::Hide(bool hide) {
    return Show(!hide);
}

bool CEditBox::UpdateBg(bool) {
    if (!Usable()) return false;
    if (m_arrowBox) m_arrowBox->Redraw();
    HWND window = GetWindowHandle();
    // A hidden box is not brought up by a background update, and its pending label keeps waiting.
    // The answer is true all the same.
    if (window != nullptr && IsWindowVisible(window)) {
        if (m_arrowBox) m_arrowBox->Show();
        m_binding.Engine()->Controls().EditBoxShow(m_binding.Number(), true);
        DrawPendingLabel();
    }
    return true;
}

bool CEditBox::Enable(bool enable) {
    return Usable() && m_binding.Engine()->Controls().EditBoxEnable(Id(), enable);
}

bool CEditBox::Disable(bool disable) {
    return Enable(!disable);
}

void CEditBox::SetAutoUpdate(bool on, bool redrawNow) {
    if (Usable()) m_binding.Engine()->Controls().EditBoxSetAutoUpdate(Id(), on, redrawNow);
}

bool CEditBox::SetLocation(int32_t x, int32_t y) {
    if (!Usable() || !m_binding.Engine()->Controls().EditBoxSetLocation(Id(), x, y)) return false;
    if (m_labelValid) DrawLabel();
    return true;
}

void CEditBox::SetSize(int32_t width, int32_t height) {
    if (Usable()) m_binding.Engine()->Controls().EditBoxSetSize(Id(), width, height);
}

PackedPair CEditBox::GetLocation(bool boxOnly) {
    if (!Usable()) return PackedPair{};
    const POINT p = m_binding.Engine()->Controls().EditBoxGetLocation(Id());
    // For a box at (50, 100) with arrows whose top is at 96 the answer is (50, 96). The x is the
    // box's own in both cases, and arrows that failed are ignored.
    if (!boxOnly && m_arrowBox && !m_arrowBox->Failed()) {
        const int32_t arrowY = PackedHigh(m_arrowBox->GetLocation());
        if (arrowY < p.y) return PackPair(p.x, arrowY);
    }
    return PackPair(p.x, p.y);
}

PackedPair CEditBox::GetSize() {
    if (!Usable()) return PackedPair{};
    const SIZE s = m_binding.Engine()->Controls().EditBoxGetSize(Id());
    return PackPair(s.cx, s.cy);
}

// The arrows stand beside the box, so widths add up while GetTotalHeight takes the larger height:
// a box of 120 by 24 with arrows of 18 by 30 measures 138 by 30.
int32_t CEditBox::GetTotalWidth() {
    if (!Usable()) return 0;
    const int32_t arrows = m_arrowBox ? PackedLow(m_arrowBox->GetSize()) : 0;
    return m_binding.Engine()->Controls().EditBoxGetWidth(Id()) + arrows;
}

int32_t CEditBox::GetTotalHeight() {
    if (!Usable()) return 0;
    const int32_t arrows = m_arrowBox ? PackedHigh(m_arrowBox->GetSize()) : 0;
    return std::max(m_binding.Engine()->Controls().EditBoxGetHeight(Id()), arrows);
}

void CEditBox::SetBgColor(COLORREF colour) {
    if (Usable()) m_binding.Engine()->Controls().EditBoxSetBgColor(Id(), colour);
}

void CEditBox::SetTextColor(COLORREF colour) {
    if (Usable()) m_binding.Engine()->Controls().EditBoxSetTextColor(Id(), colour);
}

void CEditBox::UseWindowColors(int32_t* background, int32_t* text) {
    if (Usable()) m_binding.Engine()->Controls().EditBoxUseWindowColors(Id(), background, text);
}

bool CEditBox::SetFont(HFONT font) {
    return Usable() && m_binding.Engine()->Controls().EditBoxSetFont(m_binding.Number(), font);
}

bool CEditBox::SetFocus() {
    return Usable() && m_binding.Engine()->Controls().SetFocusById(Id());
}

bool CEditBox::Redraw() {
    HWND window = GetWindowHandle();
    // This only marks the whole client area, background included, as needing paint; the painting
    // follows with the window's next WM_PAINT.
    return window != nullptr && InvalidateRect(window, nullptr, TRUE);
}

HWND CEditBox::GetWindowHandle() {
    return Usable() && m_binding.IsLive() ? m_binding.Record()->handle : nullptr;
}

int32_t CEditBox::GetID() {
    return Usable() ? m_binding.Engine()->Controls().EditBoxGetID(Id()) : 0;
}

bool CEditBox::BindValueBuffer(char* buffer) {
    // The capacity counts the text with its closing zero but not the flag byte before it, so the
    // caller's buffer needs 41 bytes.
    return Usable() &&
           m_binding.Engine()->Controls().EditBoxBindValueBuffer(Id(), buffer, kBoundTextCapacity);
}

bool CEditBox::DeleteControl() {
    // Attachment is enough here; Usable is not asked, so a closed parent window does not refuse
    // the call.
    if (!m_binding.Attached()) return false;
    CEngineCore* engine = m_binding.Engine();
    engine->Controls().EditBoxAttachHandler(m_binding.Id() - 1, nullptr, nullptr);
    engine->Controls().EditBoxShowWindow(m_binding.Number(), true);
    // The id may by now lead to another record, so the record found is deleted only if it is the
    // very one this handle was bound to. If it is not, the answer is still true.
    if (CRecordPin record = engine->FindControl(m_binding.Id() - 1);
        record && record.get() == m_binding.Record())
        engine->Windows().DeleteControl(record.get());
    return true;
}

bool CEditBox::AddArrowBox(CWindow* window, bool show) {
    if (!Usable()) return false;
    if (window == nullptr) window = m_binding.Parent();
    // The arrows are made once and owned by this handle; a later call with another window keeps
    // the existing ones and can only show them.
    if (!m_arrowBox && window != nullptr) m_arrowBox = std::make_unique<CArrowBox>(window, this);
    if (!m_arrowBox) return false;
    if (show) m_arrowBox->Show();
    return true;
}

}  // namespace Corv
