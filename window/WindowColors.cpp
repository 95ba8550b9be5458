// A window's colours and window-wide drawing defaults: text and background colour, the colour
// stack, named and option colours, the draw opacity, the pen width and the default gradient areas.
//
// Runs on the caller's thread; colour changes reach the DCs under the window data's drawing lock.
#include "engine/host/EngineCore.h"
#include "engine/start/WinEngineHost.h"
#include "engine/windows/EngineWindow.h"
#include "platform/win32.h"
#include "window/ColorChoice.h"
#include "window/Window.h"

namespace Corv {

namespace {

// A colour the stack keeps as it is (not valid) or none (all negative) is -1 for the engine.
int32_t StackColour(const RgbColor& colour) {
    return colour.isValid() ? ToColorRefOrNone(colour) : -1;
}

}  // namespace

// Asks the drawing DC itself, under the drawing lock. Black is also the answer when the window is
// unusable or the lock is not taken, so a caller can't tell that case from a real black
// background.
RgbColor CWindow::GetBkColor() const {
    if (!Usable()) return RgbColor{0, 0, 0};
    CDrawLock lock(*m_data, kLockBgColor);
    if (!lock) return RgbColor{0, 0, 0};
    // The leading :: picks the Win32 function; without it the name would resolve to this member.
    return RgbColor::FromColorRef(::GetBkColor(m_data->GetDrawingDc()));
}

RgbColor CWindow::GetFgColor() const {
    if (!Usable()) return RgbColor{0, 0, 0};
    CDrawLock lock(*m_data, kLockTextColor);
    if (!lock) return RgbColor{0, 0, 0};
    return RgbColor::FromColorRef(::GetTextColor(m_data->GetDrawingDc()));
}

// Has no isValid() test, unlike SetFgColor: the colour goes through ToColorRefOrNone, and the cast
// keeps the bits of its result, so a -1 reaches the window data as 0xFFFFFFFF.
bool CWindow::SetBgColor(const RgbColor& colour) {
    if (!Usable()) return false;
    return m_data->SetBkColor(static_cast<COLORREF>(ToColorRefOrNone(colour)));
}

// An invalid colour is refused and the current text colour stays. The overload taking a name
// relies on this test, because it passes on whatever GetNamedColor returns.
bool CWindow::SetFgColor(const RgbColor& colour) {
    if (!Usable() || !colour.isValid()) return false;
    return m_data->SetTextColor(colour.ToColorRef());
}

bool CWindow::SetFgColor(const char* name) {
    return SetFgColor(GetNamedColor(name));
}

// Takes the packed value as it is, with no validity test; a negative number keeps its bits through
// the cast.
bool CWindow::SetTextColorRef(int32_t colour) {
    if (!Usable()) return false;
    return m_data->SetTextColor(static_cast<COLORREF>(colour));
}

bool CWindow::PushColors(const RgbColor& text, const RgbColor& background) {
    if (!Usable()) return false;
    return CEngineWindow::PushColors(m_data, StackColour(text), StackColour(background));
}

bool CWindow::PopColors(int32_t count) {
    if (!Usable()) return false;
    return CEngineWindow::PopColors(m_data, count);
}

bool CWindow::SetBkOpaque(bool opaque) {
    if (!Usable()) return false;
    m_data->SetOpaqueText(opaque);
    return true;
}

// Has two different failure colours: black when the window is unusable or has no host, a
// default-constructed RgbColor when the name is null or unknown. Pass found to tell a failure from
// a real colour; it is cleared first, so the early return leaves it false.
RgbColor CWindow::GetNamedColor(const char* name, bool* found) const {
    if (found != nullptr) *found = false;
    if (!Usable() || m_host == nullptr) return RgbColor{0, 0, 0};
    bool known = false;
    const COLORREF colour = name != nullptr ? m_host->GetNamedColor(name, &known) : 0;
    if (found != nullptr) *found = known;
    return known ? RgbColor::FromColorRef(colour) : RgbColor{};
}

// Gives the default-constructed colour for an unusable window, where GetNamedColor would give
// black.
RgbColor CWindow::LookupColor(const char* name) const {
    if (!Usable() || name == nullptr || *name == 0) return RgbColor{};
    return GetNamedColor(name);
}

RgbColor CWindow::GetDefaultBgColor() const {
    return GetNamedColor("DefaultBgColor");
}

RgbColor CWindow::GetDefaultFgColor() const {
    return GetNamedColor("DefaultFgColor");
}

// Looks the name up in the window's option text. The text is held through a pointer to a pointer,
// so both levels are tested. A missing option and a value that doesn't parse both return with
// found still false.
OptionalColor CWindow::FindOptionColor(const char* name) const {
    OptionalColor result;
    if (!Usable() || name == nullptr || *name == 0 || m_optionText == nullptr || *m_optionText == nullptr)
        return result;
    const char* value = CEngineWindow::GetOptionValueAny(*m_optionText, name);
    int32_t packed = 0;
    if (value == nullptr || !CEngineWindow::ParseColorValue(value, &packed)) return result;
    result.color = RgbColor::FromColorRef(static_cast<uint32_t>(packed));
    result.found = true;
    return result;
}

// The default also replaces an option that is present but can't be parsed as a colour.
RgbColor CWindow::GetOptionColor(const char* name, const RgbColor& defaultColor) const {
    const OptionalColor found = FindOptionColor(name);
    return found.found ? found.color : defaultColor;
}

RgbColor CWindow::GetDrawColor() const {
    if (!Usable()) return RgbColor{};
    return RgbColor::FromColorRef(CEngineWindow::GetDrawColor(m_data));
}

// A negative value is refused and the stored opacity stays; a value above 255 is capped, so 300 is
// stored as 255.
bool CWindow::SetDrawOpacity(int32_t opacity) {
    if (!Usable() || opacity < 0) return false;
    m_drawOpacity = opacity > 255 ? 255 : opacity;
    return true;
}

bool CWindow::SetDrawOpacity(double opacity) {
    // Written as a negated >= so that NaN is refused too; a plain opacity < 0 would let it through
    // to the cast.
    if (!Usable() || !(opacity >= 0)) return false;
    // The cap comes before the cast because converting a double outside the int32 range is
    // undefined. Fractions are cut off: 127.9 becomes 127.
    return SetDrawOpacity(opacity > 255 ? 255 : static_cast<int32_t>(opacity));
}

int32_t CWindow::GetDrawOpacity() const {
    return Usable() ? m_drawOpacity : 255;
}

// Widths below 1 are raised to 1. The answer is the width read back from the engine, and 0 stands
// for an unusable window.
int32_t CWindow::SetPenSize(int32_t width) {
    if (!Usable()) return 0;
    CEngineWindow::SetPenSize(m_data, width < 1 ? 1 : width);
    return CEngineWindow::GetPenSize(m_data);
}

namespace {

// Only x tells whether the area is set. In an 800 by 600 client area the first call stores 0, 0,
// 800, 600; later calls find x set and change just the angle, so the area doesn't follow a later
// resize.
bool SetAreaFromAngle(UnsetRect& area, int32_t& storedAngle, int32_t angle, HWND window) {
    if (area.x == kUnsetCoordinate) {
        RECT client{};
        GetClientRect(window, &client);
        area = UnsetRect{0, 0, client.right, client.bottom};
    }
    storedAngle = angle;
    return true;
}

}  // namespace

bool CWindow::SetWinGradientAngle(int32_t angle) {
    if (!Usable() || !m_extras) return false;
    return SetAreaFromAngle(m_extras->fillGradient, m_extras->fillGradientAngle, angle, m_hwnd);
}

bool CWindow::SetWinPenGradientAngle(int32_t angle) {
    if (!Usable() || !m_extras) return false;
    return SetAreaFromAngle(m_extras->penGradient, m_extras->penGradientAngle, angle, m_hwnd);
}

// Replaces area and angle without checking them. SetWinGradientAngle then keeps this area, unless
// x equals kUnsetCoordinate, which still counts as unset.
bool CWindow::SetWinGradient(int32_t x, int32_t y, int32_t width, int32_t height, int32_t angle) {
    if (!Usable() || !m_extras) return false;
    m_extras->fillGradient = UnsetRect{x, y, width, height};
    m_extras->fillGradientAngle = angle;
    return true;
}

bool CWindow::SetWinPenGradient(int32_t x, int32_t y, int32_t width, int32_t height, int32_t angle) {
    if (!Usable() || !m_extras) return false;
    m_extras->penGradient = UnsetRect{x, y, width, height};
    m_extras->penGradientAngle = angle;
    return true;
}

}  // namespace Corv
