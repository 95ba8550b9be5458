/*
 * Carries slider operations to the engine record that Attach finds, each after a check that the
 * handle is still usable. Attach also installs the slider as the record's handler and starts the
 * state link; the destructor undoes both. Positions are set through the engine and read back from
 * the trackbar or the record, while moves and thumb double clicks arrive as flags that a read
 * consumes. The nested widget class forwards to its owning slider.
 */
#include "controls/kinds/Slider.h"

#include <cmath>

#include "engine/controls/ControlRecordOps.h"
#include "engine/controls/EngineControls.h"
#include "engine/start/WinEngineHost.h"
#include "options/StaticObjects.h"
#include "platform/win32.h"
#include "window/Window.h"

namespace Corv {

namespace {

// The comma expression turns the registration into a bool so that it runs during static
// initialization; the lambda delays building the slider until it is called.
[[maybe_unused]] const bool g_registered =
    (RegisterStaticObject(StaticObjectRank::EmptySlider, [] { EmptySlider(); }), true);

// The wrap fold: the value comes back in from the other end of rangeMin..rangeMax.
int32_t Fold(int32_t value, int32_t low, int32_t high) {
    if (low >= high) return value;
    const int64_t span = static_cast<int64_t>(high) - low + 1;
    // With 0..9 the span is 10: 12 gives 2 and -1 gives 9, but -12 ends at -2, because only one
    // span is added and % keeps the sign. The 64-bit arithmetic keeps the differences from
    // overflowing.
    int64_t d = static_cast<int64_t>(value) - low;
    if (d < 0) d += span;
    return static_cast<int32_t>(low + d % span);
}

}  // namespace

CSlider& EmptySlider() {
    static CSlider slider;
    return slider;
}

CSlider::CSlider() : m_widget(new CWidget(this)) {}

CSlider::~CSlider() {
    m_binding.StopDeleteCallback(this);  // the window may be going on the GUI thread meanwhile
    delete m_widget;
    m_widget = nullptr;
    if (m_binding.Attached()) {
        // The null handler goes in before the control is destroyed, so the engine does not keep a
        // pointer to an object that is going away.
        m_binding.Engine()->Controls().SliderAttachHandler(m_binding.Id() - 1, nullptr, nullptr);
        m_binding.DestroyControl(this);
    }
    m_link.Release();
    RetireHandler<CSliderHandler>(this, info, [](CEngineCore& e, const CSliderHandler* handler) {
        e.Windows().DetachSliderHandler(handler);
    });
    // Holders of GetLiveToken share this flag and may outlive the slider; it is how they learn
    // that the handle is gone.
    m_binding.alive->store(false);
}

void CSlider::DeleteCallback(void* handle) {
    FreeOrForget<CSlider>(handle);
}

void CSlider::Attach(int32_t id, CWindow* parent, CEngineCore* engine) {
    if (!m_binding.Find(id, parent, engine, kControlSlider, this, DeleteCallback)) return;
    ControlRecord* record = m_binding.Record();
    engine->Controls().SliderAttachHandler(id - 1, this, this);
    if (parent != nullptr && parent->GetEngineHost() != nullptr)
        parent->GetEngineHost()->AttachHoverWindow(record);
    RefreshSlider(*record, true);
    RedrawSlider(*record);
    // Comes last because the link takes the window handle and the starting position, which read as
    // null and 0 until Find has bound the record.
    m_link.AttachSlider(this, GetWindowHandle(), engine, m_binding.RecordIdOf(), GetPos());
}

bool CSlider::Usable() const {
    return m_binding.Usable();
}

int32_t CSlider::GetPos() {
    if (!Usable()) return 0;
    const ControlRecord* record = m_binding.Record();
    // The trackbar is asked only for integer sliders; a floating 2.9 gives 2 and -2.9 gives -2.
    if (record->ctl.asFloat) return static_cast<int32_t>(std::trunc(record->SliderValue()));
    return m_binding.Engine()->Controls().SliderGetPos(record->handle);
}

double CSlider::GetPosf() {
    if (!Usable()) return 0.0;
    const ControlRecord* record = m_binding.Record();
    return record->ctl.asFloat ? record->SliderValue() : static_cast<double>(record->SliderPosition());
}

bool CSlider::SetPos(int32_t value) {
    if (!Usable()) return false;
    const ControlRecord* record = m_binding.Record();
    // Folding happens only here, on the integer range; SetPosf passes its value on as it is.
    if (m_wrap) value = Fold(value, record->ctl.intMin, record->ctl.intMax);
    return m_binding.Engine()->Controls().SliderSetPos(m_binding.RecordIdOf(), value);
}

bool CSlider::SetPosf(double value) {
    return Usable() && m_binding.Engine()->Controls().SliderSetPosf(m_binding.RecordIdOf(), value);
}

bool CSlider::SetWrap(bool on) {
    if (!Usable()) return false;
    // The mode is kept twice: m_wrap drives the fold in SetPos, the record's flag is the engine's
    // copy.
    m_wrap = on;
    m_binding.Record()->slider->wrap = on ? 1 : 0;
    return true;
}

std::optional<int32_t> CSlider::Moved(bool peek) {
    if (!Usable() || !m_binding.Engine()->Controls().SliderMoved(m_binding.Record(), peek))
        return std::nullopt;
    return GetPos();
}

bool CSlider::MovedPos(int32_t* position, bool peek) {
    std::optional<int32_t> moved = Moved(peek);
    if (!moved) return false;
    // A null position still consumes the move unless peek is set.
    if (position != nullptr) *position = *moved;
    return true;
}

bool CSlider::HandleDoubleClicked(bool peek) {
    if (!Usable()) return false;
    SliderPart& s = *m_binding.Record()->slider;
    if (!s.thumbDoubleClicked) return false;
    if (!peek) s.thumbDoubleClicked = 0;
    return true;
}

bool CSlider::SetValueText(const char* prefix, const char* suffix) {
    if (!Usable() || !Live()) return false;
    ControlRecord& record = *m_binding.Record();
    return SetSliderValueText(record, prefix, suffix, 0.0, 1.0, record.slider->transformFloat != 0);
}

bool CSlider::SetHoverMessage(const char* text) {
    if (!Usable() || text == nullptr || *text == 0) return false;
    return SetHoverText(*m_binding.Record(), text);
}

bool CSlider::BindValueBuffer(void* buffer) {
    if (!Usable()) return false;
    auto* bytes = static_cast<uint8_t*>(buffer);
    // The buffer needs at least 8 bytes, the value filling bytes 4 to 7; a null buffer passes two
    // null pointers, not an address of 4.
    return m_binding.Engine()->Controls().SliderBindValueBuffer(
        m_binding.RecordIdOf(), bytes, bytes != nullptr ? reinterpret_cast<int32_t*>(bytes + 4) : nullptr);
}

bool CSlider::SetLocation(int32_t x, int32_t y) {
    if (!Usable() || !m_binding.Record()->inUse) return false;
    return m_binding.Engine()->Controls().SliderSetLocation(m_binding.RecordIdOf(), x, y);
}

PackedPair CSlider::GetSize() {
    if (!Usable()) return PackedPair{};
    const SIZE s = m_binding.Engine()->SliderGetSize(m_binding.Id() - 1);
    return s.cx == CEngineCore::kNoPair ? PackedPair{} : PackPair(s.cx, s.cy);
}

HWND CSlider::GetWindowHandle() {
    return Usable() && Live() ? m_binding.Record()->handle : nullptr;
}

bool CSlider::Show(bool show) {
    return Usable() && m_binding.Engine()->Controls().ControlShowWindow(m_binding.Number(),
                                                                        show ? SW_SHOWNORMAL : SW_HIDE);
}

bool CSlider::UpdateBg() {
    return Usable() && Live() && RefreshSlider(*m_binding.Record(), true);
}

bool CSlider::Redraw() {
    return Usable() && Live() && RedrawSlider(*m_binding.Record());
}

// ---- The widget face -------------------------------------------------------------------------

bool CSlider::CWidget::SetLocation(int32_t x, int32_t y) {
    if (m_owner == nullptr) return false;
    // The result tells only whether there is an owner: an unusable slider is not moved, yet the
    // answer is still true.
    if (m_owner->Usable()) m_owner->SetLocation(x, y);
    return true;
}

bool CSlider::CWidget::isValid() {
    return m_owner != nullptr && m_owner->Usable();
}

bool CSlider::CWidget::Show(bool show) {
    if (m_owner == nullptr) return false;
    m_owner->Show(show);
    return true;
}

bool CSlider::CWidget::Hide(bool hide) {
    if (m_owner == nullptr) return false;
    m_owner->Show(!hide);
    return true;
}

int32_t CSlider::CWidget::GetID() {
    if (m_owner == nullptr) return -1;
    if (!m_owner->Usable()) return 0;
    return m_owner->m_binding.UserId();
}

const char* CSlider::CWidget::GetName() {
    if (m_owner == nullptr) return nullptr;
    if (!m_owner->Usable()) return "";
    const char* name = m_owner->m_binding.Record()->name.GetTextOrNull();
    // Null is left for a missing owner alone; an unusable slider or an unnamed record gives an
    // empty text.
    return name != nullptr ? name : "";
}

}  // namespace Corv
