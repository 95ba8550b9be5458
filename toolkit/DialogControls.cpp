#include "toolkit/DialogControls.h"

#include <algorithm>
#include <cmath>

#include "controls/kinds/Button.h"
#include "controls/kinds/EditBox.h"
#include "engine/base/EngineMessage.h"
#include "engine/windows/EngineWindows.h"
#include "options/KeywordConstructors.h"
#include "platform/base/Text.h"
#include "platform/win32.h"
#include "window/Window.h"

namespace Corv {

namespace {

// Runs `work` on the GUI thread (at once when called there) and returns when it ran.
template <class F>
void OnGuiThread(CEngineCore* engine, F&& work) {
    if (engine == nullptr) return;
    auto call = [](void* data) { (*static_cast<std::remove_reference_t<F>*>(data))(); };
    engine->Windows().RunFunctionOnGuiThread(call, &work);
}

SIZE SizeOf(PackedPair size) {
    return SIZE{PackedLow(size), PackedHigh(size)};
}

// The dialog comes to the foreground so that the keys typed now reach it.
void BringForward(HWND dialog) {
    if (dialog != nullptr) SendMessageW(dialog, kEngineMessage, kSubSetForeground, 0);
}

// Destroys a control's window on the GUI thread, after its handle removed the control.
void DestroyControlWindow(CEngineCore* engine, HWND hwnd) {
    OnGuiThread(engine, [hwnd] {
        if (hwnd != nullptr && IsWindow(hwnd)) DestroyWindow(hwnd);
    });
}

// A limit the box can compare with: not a number limits nothing.
bool Usable(bool has, double value) {
    return has && !std::isnan(value);
}

int32_t IntLimit(double value) {
    return static_cast<int32_t>(std::clamp(std::trunc(value), -2147483648.0, 2147483647.0));
}

}  // namespace

// ---- Buttons --------------------------------------------------------------------------------------

// The button with the dialog's key handler in front of its own: the handler's answer stands unless
// it is the normal one. GUI thread.
class CDialogButton::CKeyedButton final : public CButton {
public:
    explicit CKeyedButton(CButtonHandler* keys) : keys(keys) {}
    int OnChar(int character) override {
        if (CButtonHandler* handler = keys.load()) {
            const int answer = handler->OnChar(character);
            if (answer != kHandlerNormal) return answer;
        }
        return CButton::OnChar(character);
    }

    std::atomic<CButtonHandler*> keys;
};

CDialogButton::CDialogButton() = default;

CDialogButton::~CDialogButton() {
    Delete();
}

bool CDialogButton::Create(CWindow& dialog, int32_t width, const char* label, HFONT font,
                           const char* validateGroup, CButtonHandler* keys) {
    Delete();
    m_button = std::make_unique<CKeyedButton>(keys);
    m_button->Binding().keptByCaller = true;  // freed by this object, even after its dialog went
    ckwList<3> options;
    options.Add(kw::Hidden(true));
    if (validateGroup != nullptr && *validateGroup != 0) options.Add(kw::ValidateGroup(validateGroup));
    const std::wstring caption = Platform::Utf8ToWide(label != nullptr ? label : "");
    dialog.NewButton(m_button.get(), 0, 0, 0, std::max(width, 1), 0, caption.c_str(), options);
    if (!m_button->IsAttached()) {
        m_button.reset();
        return false;
    }
    if (font != nullptr) m_button->SetFont(font);
    m_dialog = dialog.GetWindowHandle();
    return true;
}

bool CDialogButton::IsMade() const {
    return m_button && m_button->IsAttached();
}

HWND CDialogButton::Handle() const {
    return m_button ? m_button->GetWindowHandle() : nullptr;
}

bool CDialogButton::Pressed(bool peek) {
    return m_button && m_button->Pressed(peek);
}

bool CDialogButton::Press() {
    HWND hwnd = Handle();
    if (hwnd == nullptr) return false;
    SendMessageW(hwnd, WM_LBUTTONDOWN, 0, 0);
    SendMessageW(hwnd, WM_LBUTTONUP, 0, 0);
    return true;
}

SIZE CDialogButton::GetSize() const {
    return m_button ? SizeOf(m_button->GetSize()) : SIZE{0, 0};
}

bool CDialogButton::SetLocation(int32_t x, int32_t y) {
    return m_button && m_button->SetLocation(x, y);
}

bool CDialogButton::SetText(const char* label) {
    return m_button && m_button->SetText(label != nullptr ? label : "");
}

bool CDialogButton::Show(bool show) {
    return m_button && m_button->Show(show);
}

bool CDialogButton::Focus() {
    if (!IsMade()) return false;
    BringForward(m_dialog);
    return m_button->SetFocus();
}

void CDialogButton::DetachKeys() {
    if (m_button) m_button->keys = nullptr;
}

bool CDialogButton::Delete() {
    if (!m_button) return false;
    HWND hwnd = m_button->GetWindowHandle();
    CEngineCore* engine = m_button->Binding().Engine();
    const bool removed = m_button->DeleteControl();
    DestroyControlWindow(engine, hwnd);
    m_button.reset();
    return removed;
}

// ---- Edit boxes -----------------------------------------------------------------------------------

class CDialogEditBox::CKeyedEditBox final : public CEditBox {
public:
    explicit CKeyedEditBox(CEditBoxHandler* keys) : keys(keys) {}
    int OnChar(int character) override {
        if (CEditBoxHandler* handler = keys.load()) {
            const int answer = handler->OnChar(character);
            if (answer != kHandlerNormal) return answer;
        }
        return CEditBox::OnChar(character);
    }

    std::atomic<CEditBoxHandler*> keys;
};

CDialogEditBox::CDialogEditBox() = default;

CDialogEditBox::~CDialogEditBox() {
    Delete();
}

bool CDialogEditBox::Create(CWindow& dialog, int32_t width, HFONT font, const char* text, const char* group,
                            const DialogEditRules& rules, CEditBoxHandler* keys) {
    Delete();
    m_box = std::make_unique<CKeyedEditBox>(keys);
    m_box->Binding().keptByCaller = true;  // freed by this object, even after its dialog went
    ckwList<12> options;
    options.Add(kw::Hidden(true)).Add(kw::fgColor("black")).Add(kw::bgColor("White")).Add(kw::Border(true));
    // An empty entry is the dialog's to judge: the box accepts it and says nothing.
    options.Add(kw::TempEmptyOk(true));
    if (group != nullptr && *group != 0) options.Add(kw::Group(group));
    if (rules.centred) options.Add(kw::TextCenter(true));  // the text centred in the box
    if (rules.autoScroll || rules.kind == 0) options.Add(kw::AutoScroll(true));
    // A floating-point box gets its bounds once made: as options they put a box in integer mode.
    // It is made a number box all the same, so that its value stands at the right as an integer
    // box's with a range does.
    const bool bounded = Usable(rules.hasMin, rules.min) || Usable(rules.hasMax, rules.max);
    if (rules.kind == 1) {
        if (Usable(rules.hasMin, rules.min)) options.Add(kw::MinValue(IntLimit(rules.min)));
        if (Usable(rules.hasMax, rules.max)) options.Add(kw::MaxValue(IntLimit(rules.max)));
    } else if (rules.kind == 2 && bounded) {
        options.Add(kw::FloatsOnly(true));
    }
    if (font != nullptr) dialog.SelectFont(font);
    dialog.NewInputBox(m_box.get(), 0, 0, std::max(width, 1), 0, text, options);
    if (!m_box->IsAttached()) {
        m_box.reset();
        return false;
    }
    if (font != nullptr) m_box->SetFont(font);
    if (rules.kind == 2) {
        // Compared with the typed value as floating-point numbers (2.1 is below 2.5), and named so.
        if (Usable(rules.hasMin, rules.min)) m_box->SetMinf(rules.min);
        if (Usable(rules.hasMax, rules.max)) m_box->SetMaxf(rules.max);
    }
    m_dialog = dialog.GetWindowHandle();
    return true;
}

bool CDialogEditBox::IsMade() const {
    return m_box && m_box->IsAttached();
}

HWND CDialogEditBox::Handle() const {
    return m_box ? m_box->GetWindowHandle() : nullptr;
}

std::string CDialogEditBox::GetText() const {
    if (!m_box) return std::string();
    const char* text = m_box->GetText();
    return text != nullptr ? std::string(text) : std::string();
}

bool CDialogEditBox::SetText(const char* text) {
    if (!m_box) return false;
    if (text == nullptr || *text == 0) return m_box->ClearText();
    return m_box->SetText(text);
}

bool CDialogEditBox::ReturnPressed(bool peek) {
    return m_box && m_box->ReturnPressed(peek);
}

bool CDialogEditBox::Enter() {
    HWND hwnd = Handle();
    if (hwnd == nullptr) return false;
    SendMessageW(hwnd, WM_CHAR, '\r', 0);
    return true;
}

SIZE CDialogEditBox::GetSize() const {
    return m_box ? SizeOf(m_box->GetSize()) : SIZE{0, 0};
}

bool CDialogEditBox::SetLocation(int32_t x, int32_t y) {
    return m_box && m_box->SetLocation(x, y);
}

bool CDialogEditBox::Show(bool show) {
    return m_box && m_box->Show(show);
}

bool CDialogEditBox::Focus() {
    if (!IsMade()) return false;
    BringForward(m_dialog);
    return m_box->SetFocus();
}

bool CDialogEditBox::SelectAll() {
    HWND hwnd = Handle();
    if (hwnd == nullptr) return false;
    SendMessageW(hwnd, EM_SETSEL, 0, -1);
    return true;
}

void CDialogEditBox::DetachKeys() {
    if (m_box) m_box->keys = nullptr;
}

bool CDialogEditBox::Delete() {
    if (!m_box) return false;
    HWND hwnd = m_box->GetWindowHandle();
    CEngineCore* engine = m_box->Binding().Engine();
    const bool removed = m_box->DeleteControl();
    DestroyControlWindow(engine, hwnd);
    m_box.reset();
    return removed;
}

}  // namespace Corv
