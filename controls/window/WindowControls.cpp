// The controls a window creates: buttons, check boxes, combo and list boxes, input boxes, sliders and
// text widgets, each created by the engine from the translated keywords and bound to its toolkit
// handle; the window's group facet; the default button.
#include <charconv>
#include <cmath>
#include <memory>

#include "controls/creation/ControlCreation.h"
#include "controls/kinds/Button.h"
#include "controls/kinds/EditBox.h"
#include "controls/kinds/ListBoxes.h"
#include "controls/kinds/Slider.h"
#include "engine/host/EngineCore.h"
#include "engine/start/WinEngineHost.h"
#include "engine/windows/EngineWindow.h"
#include "options/FontText.h"
#include "options/KeywordConstructors.h"
#include "options/KeywordValues.h"
#include "options/OptionText.h"
#include "options/OptionWords.h"
#include "platform/base/Text.h"
#include "window/GroupFacet.h"
#include "window/TextWidget.h"
#include "window/Window.h"

namespace Corv {

namespace {

// The font word every combo and input box gets after the caller's words (the first one counts).
void AppendFontThirteen(COptionText& words) {
    words.Add(opt::Font(COptionTextPool::Next(), "13"));
}

bool TrueIn(const kwTable& table, kwId id) {
    const bool* value = table.Get<bool>(id);
    return value != nullptr && *value;
}

// kw::Default as an int, else as a float truncated; none when neither is given.
bool DefaultIndex(const kwTable& table, int32_t* index) {
    if (const int32_t* value = table.Get<int32_t>(kwId::Default)) {
        *index = *value;
        return true;
    }
    if (const float* value = table.Get<float>(kwId::DefaultF); value != nullptr && std::isfinite(*value)) {
        *index = static_cast<int32_t>(std::trunc(std::fmax(std::fmin(*value, 2.0e9f), -2.0e9f)));
        return true;
    }
    return false;
}

// Binds a handle of the kind to a new control: the caller's object, or a new one; either way the
// engine frees it with the control's window. Null when the engine refused, or when binding failed
// for a new object (which is then freed).
template <typename Handle>
Handle* Bind(Handle* existing, int32_t id, CWindow* window, CEngineCore* engine) {
    if (id == 0) return nullptr;
    std::unique_ptr<Handle> made;
    Handle* handle = existing;
    if (handle == nullptr) {
        made = std::make_unique<Handle>();
        handle = made.get();
    }
    handle->Attach(id, window, engine);
    if (made) {
        if (handle->Binding().Engine() == nullptr) return nullptr;
        made.release();
    }
    return handle;
}

}  // namespace

// ---- Buttons ------------------------------------------------------------------------------------

CButton* CWindow::NewButton(CButton* existing, int32_t kind, int32_t x, int32_t y, int32_t width,
                            int32_t height, const wchar_t* text, const ckw& options) {
    if (!Usable()) return &EmptyButton();
    kwTable table;
    kwTable::Fill(options, table);
    COptionText words;
    table.ButtonOptions(words);
    const int32_t id = ControlCreation::CreateButton(*m_engine, kind, ControlNumber(m_windowNumber), x, y,
                                                     width, height, text, words.GetText());
    return Bind(existing, id, this, m_engine);
}

CButton* CWindow::NewButton(int32_t x, int32_t y, int32_t width, int32_t height, const char* text,
                            const ckw& options) {
    const std::wstring wide = Platform::Utf8ToWide(text != nullptr ? text : "");
    return NewButton(nullptr, kCreatePushButton, x, y, width, height, wide.c_str(), options);
}

CButton* CWindow::NewButton(int32_t x, int32_t y, int32_t width, const char* text, const ckw& options) {
    return NewButton(x, y, width, 0, text, options);
}

CButton* CWindow::NewButton(int32_t x, int32_t y, const char* text, const ckw& options) {
    return NewButton(x, y, 0, 0, text, options);
}

CButton* CWindow::NewCheckbox(int32_t x, int32_t y, int32_t width, const char* text, const ckw& options) {
    const std::wstring wide = Platform::Utf8ToWide(text != nullptr ? text : "");
    return NewButton(nullptr, kCreateCheckBox, x, y, width, 0, wide.c_str(), options);
}

// ---- Combo and list boxes ---------------------------------------------------------------------

CComboBox* CWindow::NewComboBox(CComboBox* existing, int32_t x, int32_t y, int32_t width,
                                const ckw& options) {
    if (!Usable()) return &EmptyComboBox();
    kwTable table;
    kwTable::Fill(options, table);
    COptionText words;
    table.InputBoxOptions(words);
    AppendFontThirteen(words);
    const int32_t id = ControlCreation::CreateComboBox(*m_engine, RecordId(m_windowNumber - 1), x, y, width,
                                                       20, words.GetText());
    return Bind(existing, id, this, m_engine);
}

CComboBox* CWindow::NewComboBox(int32_t x, int32_t y, int32_t width, const ckw& options) {
    return NewComboBox(nullptr, x, y, width, options);
}

CComboBox* CWindow::NewComboBox(int32_t x, int32_t y, int32_t width, const char* items, const ckw& options) {
    if (!Usable()) return &EmptyComboBox();
    ckwList<2> hidden;
    hidden.Add(kw::Hidden(true));
    hidden.Add(options);
    CComboBox* box = NewComboBox(nullptr, x, y, width, hidden);
    if (box == nullptr) return nullptr;
    kwTable table;
    kwTable::Fill(options, table);
    if (items != nullptr && *items != 0) box->AddItem(items);
    if (int32_t index = 0; DefaultIndex(table, &index)) box->SetSelection(index);
    if (!TrueIn(table, kwId::Hidden)) box->Show(true);
    return box;
}

CListBox* CWindow::NewListBox(CListBox* existing, int32_t x, int32_t y, int32_t width, int32_t height,
                              const ckw& options) {
    if (!Usable()) return &EmptyListBox();
    kwTable table;
    kwTable::Fill(options, table);
    COptionText words;
    table.InputBoxOptions(words);
    const int32_t id = ControlCreation::CreateListBox(*m_engine, RecordId(m_windowNumber - 1), x, y, width,
                                                      height, words.GetText());
    return Bind(existing, id, this, m_engine);
}

CListBox* CWindow::NewListBox(int32_t x, int32_t y, int32_t width, int32_t height, const char* items,
                              const ckw& options) {
    if (!Usable()) return &EmptyListBox();
    ckwList<2> hidden;
    hidden.Add(kw::Hidden(true));
    hidden.Add(options);
    CListBox* box = NewListBox(nullptr, x, y, width, height, hidden);
    if (box == nullptr) return nullptr;
    kwTable table;
    kwTable::Fill(options, table);
    if (items != nullptr && *items != 0 && box->IsValid()) {
        box->AddItem(items);
        if (int32_t index = 0; DefaultIndex(table, &index) && index >= 0) box->SetSelection(index);
    }
    if (!TrueIn(table, kwId::Hidden)) box->Show(true);
    return box;
}

// ---- Input boxes --------------------------------------------------------------------------------

namespace {

// A bound carried in single precision, as the decimal it was written as: the shortest decimal that
// reads back as the same float (0.1, where the float itself is a little above 0.1 and would refuse
// 0.1 typed at the minimum).
double WrittenValue(float value) {
    char digits[64];
    const std::to_chars_result written = std::to_chars(digits, digits + sizeof digits, value);
    double result = value;
    if (written.ec == std::errc()) std::from_chars(digits, written.ptr, result);
    return result;
}

// A range given only in floating-point keywords makes the box compare floating-point values: the
// creation options put it in integer mode, where 7.9 passes a maximum of 7.5. A range pair replaces
// the two single bounds; a bound that is no number limits nothing.
void UseFloatRange(CEditBox& box, const kwTable& table) {
    if (table[kwId::Range] || table[kwId::MinValue] || table[kwId::MaxValue]) return;
    const auto* range = table.Get<kwValue::FloatPair>(kwId::RangeF);
    const float* min = range != nullptr ? &range->x : table.Get<float>(kwId::MinValueF);
    const float* max = range != nullptr ? &range->y : table.Get<float>(kwId::MaxValueF);
    if (min != nullptr && !std::isnan(*min)) box.SetMinf(WrittenValue(*min));
    if (max != nullptr && !std::isnan(*max)) box.SetMaxf(WrittenValue(*max));
}

// 3 right by default; when several are given, bottom wins over top, top over right, right over
// left.
int32_t LabelPlacement(const kwTable& table) {
    int32_t placement = 3;
    if (TrueIn(table, kwId::LabelLeft)) placement = 4;
    if (TrueIn(table, kwId::LabelRight)) placement = 3;
    if (TrueIn(table, kwId::LabelTop)) placement = 1;
    if (TrueIn(table, kwId::LabelBottom)) placement = 2;
    return placement;
}

}  // namespace

CEditBox* CWindow::NewInputBox(CEditBox* existing, int32_t x, int32_t y, int32_t width, int32_t height,
                               const char* text, const ckw& options) {
    std::unique_ptr<CEditBox> made;
    CEditBox* box = existing;
    if (box == nullptr) {
        made = std::make_unique<CEditBox>();
        box = made.get();
    }
    if (!Usable()) return existing != nullptr ? existing : &EmptyEditBox();
    if (width <= 0) width = 200;
    kwTable table;
    kwTable::Fill(options, table);
    const char* const* label = table.Get<const char*>(kwId::Label);
    CTextString labelFont;
    GetKwLabelFontText(labelFont, table);
    RgbColor labelColour{-1, -1, -1};
    if (const RgbColor* colour = table.Get<RgbColor>(kwId::LabelColor)) {
        labelColour = *colour;
    } else if (const char* const* name = table.Get<const char*>(kwId::LabelColorText);
               name != nullptr && *name) {
        bool found = false;
        const RgbColor named = GetNamedColor(*name, &found);
        if (found) labelColour = named;
    }
    if (!labelColour.isValid()) labelColour = RgbColor{-1, -1, -1};

    COptionText words;
    table.InputBoxOptions(words);
    AppendFontThirteen(words);
    const int32_t id = ControlCreation::CreateEditBox(*m_engine, ControlNumber(m_windowNumber), x, y, width,
                                                      height, words.GetText(), true);
    box->Attach(id, this, m_engine);
    // A new object the engine refused is still handed back, unattached; the caller frees it.
    made.release();
    UseFloatRange(*box, table);
    if (text != nullptr && *text != 0) box->SetText(text);
    // The arrows of a hidden box wait for the box's Show.
    const bool hidden = TrueIn(table, kwId::Hidden);
    if (TrueIn(table, kwId::ArrowBox)) box->AddArrowBox(this, !hidden);
    if (label != nullptr && *label != nullptr && **label != 0)
        box->SetLabel(LabelPlacement(table), CEditBox::kNoLabelOffset, *label, labelFont.GetText(),
                      labelColour.isValid() ? &labelColour : nullptr);
    if (box->IsAttached() && !hidden) box->Show(true);
    box->SetFocus();
    return box;
}

CEditBox* CWindow::NewInputBox(int32_t x, int32_t y, int32_t width, int32_t height, const ckw& options) {
    if (!Usable()) return &EmptyEditBox();
    return NewInputBox(nullptr, x, y, width, height, nullptr, options);
}

// ---- Sliders ------------------------------------------------------------------------------------

namespace {

// kw::Horz and kw::Vert write their bare words whenever they are given, and a bare word turns its
// orientation on: a false value would make kw::Vert(false) a vertical slider. A false value asks
// for nothing, so its keyword is dropped before the words are written.
void DropFalseOrientation(kwTable& table) {
    for (kwId id : {kwId::Horz, kwId::Vert})
        if (table.Has(id) && !TrueIn(table, id)) table.Remove(static_cast<int>(id));
}

}  // namespace

CSlider* CWindow::NewSlider(CSlider* existing, int32_t x, int32_t y, int32_t width, const wchar_t* title,
                            const ckw& options) {
    if (!Usable()) return &EmptySlider();
    kwTable table;
    kwTable::Fill(options, table);
    DropFalseOrientation(table);
    COptionText words;
    table.SliderOptions(words);
    std::unique_ptr<CSlider> made;
    CSlider* slider = existing;
    if (slider == nullptr) {
        made = std::make_unique<CSlider>();
        slider = made.get();
    }
    const int32_t id =
        ControlCreation::CreateSlider(*m_data, x, y, width, width, title, words.GetText(), slider);
    if (id == 0) return nullptr;
    slider->Attach(id, this, m_engine);
    if (!slider->IsAttached()) return nullptr;
    made.release();
    slider->SetWrap(TrueIn(table, kwId::AllowRollover));
    if (!TrueIn(table, kwId::Hidden)) {
        slider->Redraw();
        slider->Show(true);
    }
    return slider;
}

CSlider* CWindow::NewSlider(int32_t x, int32_t y, int32_t width, const ckw& options) {
    return NewSlider(nullptr, x, y, width, nullptr, options);
}

CSlider* CWindow::NewSlider(int32_t x, int32_t y, int32_t width, const char* title, const ckw& options) {
    const std::wstring wide = Platform::Utf8ToWide(title != nullptr ? title : "");
    return NewSlider(nullptr, x, y, width, title != nullptr ? wide.c_str() : nullptr, options);
}

// ---- Styles, widgets, the default button -------------------------------------------------------

bool CWindow::AddButtonStyle(const char* name, const void* definition) {
    return Usable() && m_host != nullptr && m_host->AddButtonStyle(name, definition);
}

CTextWidget* CWindow::TextWidget(int32_t x, int32_t y, int32_t width, int32_t height, const char* text,
                                 const ckw& options) {
    return new CTextWidget(this, x, y, width, height, text, options);
}

bool CWindow::SetDefaultButton(CButton& button) {
    if (!Usable()) return false;
    CEngineWindow* target = m_data;
    if (m_extras && m_extras->kind == WindowExtras::kInQuickForm) {
        target = CloseTargetData();
        if (target == nullptr) return true;
    }
    CEngineWindow::SetDefaultButton(target, button.GetRecord());
    return true;
}

bool CWindow::SetFontRunCentering(bool on) {
    if (!Usable()) return false;
    m_data->Text().State().centerOnFontChange = on ? 1 : 0;
    return true;
}

// ---- The group facet ---------------------------------------------------------------------------

GroupFacet CWindow::Groups() {
    return GroupFacet(this);
}

ButtonGroup CWindow::GetButtonGroup(const char* name) {
    return Groups().GetGroup(name);
}

namespace {

CButton* OwnerButton(CRecordPin record) {
    if (!record) return &EmptyButton();
    return static_cast<CButton*>(record->ownerWrapper);
}

}  // namespace

CButton* GroupFacet::GetButton(int32_t key, int32_t index) const {
    CEngineWindow* window = m_window != nullptr ? m_window->GetWindowData() : nullptr;
    return window != nullptr ? OwnerButton(window->GetGroupButton(key, index)) : &EmptyButton();
}

CButton* GroupFacet::GetButtonByName(const char* name, int32_t index) const {
    CEngineWindow* window = m_window != nullptr ? m_window->GetWindowData() : nullptr;
    if (window == nullptr || name == nullptr || *name == 0) return &EmptyButton();
    return OwnerButton(window->GetGroupButtonByName(name, index));
}

ButtonGroup GroupFacet::GetGroup(const char* name) const {
    CEngineWindow* window = m_window != nullptr ? m_window->GetWindowData() : nullptr;
    if (window == nullptr) return ButtonGroup();
    return ButtonGroup(window->FindGroupID(name), m_window, m_window->GetEngineHost());
}

int32_t GroupFacet::GetChecked(int32_t key) const {
    CEngineWindow* window = m_window != nullptr ? m_window->GetWindowData() : nullptr;
    if (window == nullptr) return 0;
    const ControlGroup* group = window->FindGroupByID(key);
    return group != nullptr ? window->GetGroupCheckedValue(group) : 0;
}

bool GroupFacet::SetChecked(int32_t key, int32_t value) const {
    CEngineWindow* window = m_window != nullptr ? m_window->GetWindowData() : nullptr;
    return window != nullptr && window->SetGroupChecked(value, window->FindGroupByID(key));
}

bool GroupFacet::Pressed(int32_t key, bool peek, int32_t* value) const {
    CEngineWindow* window = m_window != nullptr ? m_window->GetWindowData() : nullptr;
    return window != nullptr && window->GroupPressed(key, peek, value);
}

}  // namespace Corv
