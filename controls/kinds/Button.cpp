/*
 * Puts a button handle in front of an engine control, with a widget face and a view of button
 * groups. Attach binds the handle to its record, makes it the control's handler and links its
 * state mirror; after that the operations check the binding and pass the call to the engine by id.
 * Checked, SetText and GetWindowHandle work on the record itself and so ask for LiveButton first.
 * The destructor takes the steps of Attach back, and its order matters because the GUI thread may
 * be using the same handle.
 */
#include "controls/kinds/Button.h"

#include <cstring>
#include <mutex>

#include "engine/controls/ControlRecordOps.h"
#include "engine/controls/EngineControls.h"
#include "engine/start/WinEngineHost.h"
#include "engine/windows/EngineWindow.h"
#include "options/StaticObjects.h"
#include "platform/win32.h"
#include "window/Window.h"

namespace Corv {

namespace {

// Nothing reads this flag; its initialiser exists to register the lambda, whose call builds the
// static button. The comma expression supplies the value true.
[[maybe_unused]] const bool g_registered =
    (RegisterStaticObject(StaticObjectRank::EmptyButton, [] { EmptyButton(); }), true);

// Counted without the terminator: a name of 200 bytes is accepted, one of 201 refused.
constexpr size_t kValidateGroupLimit = 200;

}  // namespace

// One shared button that stands in where no real one is found. While unattached it is not Usable,
// so its operations return false or empty values.
CButton& EmptyButton() {
    static CButton button;
    return button;
}

CButton::CButton() : m_widget(new CWidget(this)) {}

CButton::~CButton() {
    m_binding.StopDeleteCallback(this);  // the window may be going on the GUI thread meanwhile
    delete m_widget;
    m_widget = nullptr;
    CEngineCore* engine = m_binding.Engine();
    // False for a kept handle whose control already went (Forget), so there is no handler to
    // detach and no control to destroy.
    if (m_binding.Attached()) {
        engine->Controls().ButtonAttachHandler(m_binding.Id() - 1, nullptr, nullptr);
        m_binding.DestroyControl(this);
    }
    m_link.Release();
    // No slot of this object may run once its own members go: detached above, waited for here.
    RetireHandler<CButtonHandler>(this, info, [](CEngineCore& e, const CButtonHandler* handler) {
        e.Windows().DetachButtonHandler(handler);
    });
    m_binding.alive->store(false);
}

void CButton::DeleteCallback(void* handle) {
    // Only a kept handle comes back non-null; a freed one must not be touched again. m_part points
    // into the record of the control that went, so it is dropped.
    if (CButton* kept = FreeOrForget<CButton>(handle)) kept->m_part = nullptr;
}

void CButton::Attach(int32_t id, CWindow* parent, CEngineCore* engine) {
    m_part = nullptr;
    // Comes first because the steps below read the engine and record it stores. On failure m_part
    // stays null and nothing is registered.
    if (!m_binding.Find(id, parent, engine, kControlButton, this, DeleteCallback)) return;
    ControlRecord* record = m_binding.Record();
    m_part = record->button.get();
    // The button is its own handler and its own user data until SetHandler names another.
    engine->Controls().ButtonAttachHandler(id - 1, this, this);
    if (parent != nullptr && parent->GetEngineHost() != nullptr)
        parent->GetEngineHost()->AttachHoverWindow(record);
    // Last, since the window handle and both states are read through the finished binding and
    // would be null or false before it.
    m_link.AttachButton(this, GetWindowHandle(), engine, m_binding.RecordIdOf(), Pressed(true), Checked());
}

bool CButton::Usable() const {
    return m_binding.Usable();
}

// Stricter than Usable, which looks only at what the handle itself stores: this also asks the
// engine whether the record is still live, and checks its type.
bool CButton::LiveButton() const {
    return Usable() && m_binding.IsLive() && m_binding.Record()->type == kControlButton;
}

bool CButton::Pressed(bool peek) {
    return Usable() && m_binding.Engine()->Controls().ButtonPressed(m_binding.RecordIdOf(), peek);
}

bool CButton::SetPressed() {
    return Usable() && m_binding.Engine()->Controls().ButtonSetPressed(m_binding.RecordIdOf());
}

bool CButton::Unpressed(bool peek) {
    return Usable() && m_binding.Engine()->Controls().ButtonUnpressed(m_binding.RecordIdOf(), peek);
}

bool CButton::Checked() {
    return LiveButton() && m_binding.Record()->ctl.checked != 0;
}

// Gives "" for an unusable button but null when the engine has no text. Otherwise the text is
// copied into m_text, so the pointer holds until the next GetText on this button or its end.
const char* CButton::GetText() {
    if (!Usable()) return "";
    // Takes the 1-based id, as the colour and redraw calls do; calls given RecordIdOf take the
    // 0-based one. For button 5 these are 5 and 4.
    const char* text = m_binding.Engine()->Controls().GetButtonText(m_binding.Id());
    if (text == nullptr) return nullptr;
    m_text = text;
    return m_text.c_str();
}

bool CButton::SetText(const char* text) {
    if (!LiveButton()) return false;
    return SetButtonCaption(*m_binding.Record(), text != nullptr ? text : "", nullptr);
}

bool CButton::Show(bool show) {
    return Usable() && m_binding.Engine()->Controls().ButtonShowWindow(m_binding.RecordIdOf(), show);
}

bool CButton::Hide(bool hide) {
    return Show(!hide);
}

bool CButton::SetLocation(int32_t x, int32_t y) {
    return Usable() && m_binding.Engine()->Controls().ButtonSetLocation(m_binding.RecordIdOf(), x, y);
}

PackedPair CButton::GetLocation() {
    if (!Usable()) return PackedPair{};
    const POINT p = m_binding.Engine()->ButtonGetLocation(m_binding.Id() - 1);
    // The engine reports a missing position by this marker in x alone; it becomes an empty pair,
    // so it is never packed as a coordinate.
    if (p.x == CEngineCore::kNoPair) return PackedPair{};
    return PackPair(p.x, p.y);
}

PackedPair CButton::GetSize() {
    if (!Usable()) return PackedPair{};
    const SIZE s = m_binding.Engine()->ButtonGetSize(m_binding.Id() - 1);
    if (s.cx == CEngineCore::kNoPair) return PackedPair{};
    return PackPair(s.cx, s.cy);
}

bool CButton::SetSize(int32_t width, int32_t height) {
    return Usable() && m_binding.Engine()->Controls().ButtonSetSize(m_binding.RecordIdOf(), width, height);
}

bool CButton::SetFont(HFONT font) {
    return Usable() && m_binding.Engine()->Controls().ButtonSetFont(m_binding.RecordIdOf(), font);
}

bool CButton::SetTextColor(COLORREF colour) {
    return Usable() && m_binding.Engine()->Controls().SetButtonTextColor(m_binding.Id(), colour);
}

bool CButton::SetBgColor(COLORREF colour) {
    return Usable() && m_binding.Engine()->Controls().SetButtonBgColor(m_binding.Id(), colour);
}

bool CButton::SetFocus() {
    return Usable() && m_binding.Engine()->Controls().SetFocusById(m_binding.RecordIdOf());
}

// The first argument is ignored; only the hover time reaches the engine.
bool CButton::SetHoverTracking(int32_t, int32_t hoverTime) {
    return Usable() &&
           m_binding.Engine()->Controls().ButtonSetHoverTracking(m_binding.RecordIdOf(), hoverTime);
}

bool CButton::Redraw() {
    return Usable() && m_binding.Engine()->Controls().RedrawButton(m_binding.Id());
}

void CButton::UpdateBg(int32_t) {
    if (Usable()) m_binding.Engine()->Controls().ButtonRebuild(m_binding.RecordIdOf());
}

bool CButton::SetHandler(CButtonHandler* handler, void* userData) {
    return Usable() &&
           m_binding.Engine()->Controls().ButtonAttachHandler(m_binding.Id() - 1, handler, userData);
}

bool CButton::BindStateBuffer(char* buffer) {
    if (!Usable()) return false;
    auto* bytes = reinterpret_cast<uint8_t*>(buffer);
    // The buffer needs two bytes, the pressed flag and then the checked flag, and must stay
    // allocated while bound. Null is passed on as two null pointers, with no offset added to it.
    return m_binding.Engine()->Controls().ButtonBindStateBuffer(m_binding.RecordIdOf(), bytes,
                                                                bytes != nullptr ? bytes + 1 : nullptr);
}

bool CButton::SetValidateGroup(const char* groupName) {
    if (groupName == nullptr || *groupName == 0 || std::strlen(groupName) > kValidateGroupLimit) return false;
    return LiveButton() && m_binding.Engine()->Windows().SetValidateGroup(m_binding.Record(), groupName);
}

HWND CButton::GetWindowHandle() {
    return LiveButton() ? m_binding.Record()->handle : nullptr;
}

bool CButton::DeleteControl() {
    // Attached rather than Usable, so a control can still be removed after its window was closed
    // by the toolkit.
    if (!m_binding.Attached()) return false;
    CEngineCore* engine = m_binding.Engine();
    // Detached first, so that hiding and deleting the control do not call back into this handle.
    engine->Controls().ButtonAttachHandler(m_binding.Id() - 1, nullptr, nullptr);
    CWindow* parent = m_binding.Parent();
    if (parent == nullptr || parent->GetWindowData() != nullptr)
        engine->Controls().ButtonShowWindow(m_binding.RecordIdOf(), false);
    // Looked up again and compared, so a different record now found under this id is left alone.
    // The pin keeps the record allocated during the deletion, and the result is true even when
    // nothing was found.
    if (CRecordPin record = engine->FindControl(m_binding.Id() - 1);
        record && record.get() == m_binding.Record())
        engine->Windows().DeleteControl(record.get());
    return true;
}

// ---- The widget face -------------------------------------------------------------------------

bool CButton::CWidget::SetLocation(int32_t x, int32_t y) {
    // False means only that there is no owner; a move the button could not make still returns
    // true. Show and Hide answer the same way.
    if (m_owner == nullptr) return false;
    if (m_owner->Usable()) m_owner->SetLocation(x, y);
    return true;
}

bool CButton::CWidget::isValid() {
    return m_owner != nullptr && m_owner->Usable();
}

bool CButton::CWidget::Show(bool show) {
    if (m_owner == nullptr) return false;
    m_owner->Show(show);
    return true;
}

bool CButton::CWidget::Hide(bool hide) {
    if (m_owner == nullptr) return false;
    m_owner->Hide(hide);
    return true;
}

// Three answers besides a real id: -1 without an owner, 0 when the button is not live, and -1
// again from UserId when the control has no user id.
int32_t CButton::CWidget::GetID() {
    if (m_owner == nullptr) return -1;
    if (!m_owner->LiveButton()) return 0;
    return m_owner->m_binding.UserId();
}

const char* CButton::CWidget::GetName() {
    if (m_owner == nullptr) return nullptr;
    if (!m_owner->LiveButton()) return "";
    const char* name = m_owner->m_binding.Record()->name.GetTextOrNull();
    return name != nullptr ? name : "";
}

// ---- Button groups ---------------------------------------------------------------------------

namespace {

CEngineWindow* GroupWindow(CWindow* window) {
    return window != nullptr ? window->GetWindowData() : nullptr;
}

}  // namespace

void ButtonGroup::Clear() {
    m_groupId = 0;
    m_window = nullptr;
    m_host = nullptr;
}

CButton* ButtonGroup::GetButton(int32_t index) const {
    CEngineWindow* window = GroupWindow(m_window);
    // Callers get the shared button here, so they must not delete what this returns.
    if (window == nullptr) return &EmptyButton();
    CRecordPin record = window->GetGroupButton(m_groupId, index);
    if (!record) return &EmptyButton();
    // The cast relies on Attach having stored a CButton pointer as the record's owner.
    return static_cast<CButton*>(record->ownerWrapper);
}

int32_t ButtonGroup::GetChecked() const {
    CEngineWindow* window = GroupWindow(m_window);
    if (window == nullptr) return 0;
    return window->GetGroupCheckedValue(window->FindGroupByID(m_groupId));
}

// An empty result means no press, which keeps it apart from a pressed button whose value is 0.
std::optional<int32_t> ButtonGroup::Pressed(bool peek) const {
    CEngineWindow* window = GroupWindow(m_window);
    int32_t value = 0;
    if (window == nullptr || !window->GroupPressed(m_groupId, peek, &value)) return std::nullopt;
    return value;
}

bool ButtonGroup::SetChecked(int32_t value) const {
    CEngineWindow* window = GroupWindow(m_window);
    return window != nullptr && window->SetGroupChecked(value, window->FindGroupByID(m_groupId));
}

}  // namespace Corv
