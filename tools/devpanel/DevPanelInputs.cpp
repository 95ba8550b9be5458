// The panel's labelled combo boxes, input boxes and sliders, fitted to the panel's column.
#include <algorithm>
#include <cctype>
#include <string>

#include "controls/kinds/EditBox.h"
#include "controls/kinds/ListBoxes.h"
#include "controls/kinds/Slider.h"
#include "core/PackedPair.h"
#include "engine/controls/ControlRecordOps.h"
#include "options/KeywordConstructors.h"
#include "toolkit/Corvane.h"
#include "tools/devpanel/DevControls.h"
#include "tools/devpanel/DevPanelKeywords.h"
#include "window/Window.h"

namespace Corv {

namespace {

// Only the text is lowered, so the word must be given in lower case, as the callers in AddSlider
// do. The lambda takes an unsigned char because tolower is undefined for negative char values.
bool ContainsNoCase(const std::string& text, const char* word) {
    std::string lower(text);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return std::tolower(c); });
    return lower.find(word) != std::string::npos;
}

}  // namespace

// ---- Combo boxes ------------------------------------------------------------------------------------

CComboBox* CDevControls::AddComboBox(const char* items, const ckw& keywords) {
    if (!HasWindow()) return &EmptyComboBox();
    UpdateHold hold(*this);
    // The keywords are flattened here, and the lambda below takes the table and items by reference
    // from this stack frame. The GUI-thread call carries its result as an int64_t, so the pointer
    // is cast to an integer and back.
    kwTable table;
    kwTable::Fill(keywords, table);
    return reinterpret_cast<CComboBox*>(
        CCorvane::RunOnGuiThread([&] { return reinterpret_cast<int64_t>(AddComboBoxOnGui(items, table)); }));
}

// The title goes right of the box, or above it when it does not fit there.
CComboBox* CDevControls::AddComboBoxOnGui(const char* items, const kwTable& table) {
    const char* given = KwText(table, kwId::Title);
    const std::string title = given != nullptr ? given : "";
    // An absent default becomes -1, which leaves the box without a selection below. A float
    // default is truncated, so 2.9 selects item 2.
    const int32_t selection = KwIntOrFloat(table, kwId::Default, kwId::DefaultF).value_or(-1);
    const PackedPair titleSize = m_window->GetTextSize("Arial,12", title.c_str());
    const int32_t tw = PackedLow(titleSize), th = PackedHigh(titleSize);
    const int32_t client = FitWidth();
    // With padX 10, a client width of 300 leaves 280 and is cut to 225, while a width of 100
    // leaves 80 and is raised to 100.
    const int32_t width = std::clamp(client - 2 * m_layout.padX, 100, 225);

    CComboBox* box = m_window->NewComboBox(m_layout.x, m_layout.nextY, width);
    if (box == nullptr || box == &EmptyComboBox() || !box->IsValid()) return box;
    if (items != nullptr && *items != 0) box->AddItem(items);
    if (selection >= 0) box->SetSelection(selection);
    box->Redraw();

    const PackedPair at = box->GetLocation(), size = box->GetSize(false);
    const int32_t bx = PackedLow(at), by = PackedHigh(at), bw = PackedLow(size), bh = PackedHigh(size);
    const int32_t ch = PackedHigh(m_window->GetTextMetrics(m_window->GetFont("Arial,12")));
    // Beside the box, the title is centred on it: a box 24 high with text 16 high puts the title 4
    // pixels below the box's top.
    int32_t titleX = bx + bw + 10, titleY = by + (bh - ch) / 2;
    RgbColor colour = m_window->GetFgColor();
    if (const RgbColor* fg = table.Get<RgbColor>(kwId::fgColor); fg != nullptr && fg->isValid()) colour = *fg;
    // With the box at x 10 and 225 wide, a title 80 wide would end at 325; if the limit is 290,
    // the title takes the box's old place and the box moves down by the title's height plus 5. The
    // layout's nextY is advanced last because both places are worked out from its old value.
    if (tw + bx + bw + 10 > client - m_layout.rightMargin) {
        SetControlRecordLocation(*box->Binding().Record(), bx, m_layout.nextY + th + 5);
        titleX = m_layout.x, titleY = m_layout.nextY;
        m_layout.nextY += th + 5;
    }
    AddRecord(box, DevControlKind::ComboBox, bw, bh);
    UpdateLayout();
    if (!title.empty())
        m_window->WriteXY(titleX, titleY, title.c_str(), kw::Font("Arial,12") + kw::fgColor(colour));
    Refresh();
    return box;
}

// ---- Input boxes ------------------------------------------------------------------------------------

CEditBox* CDevControls::AddInputBox(const char* label, const ckw& keywords) {
    if (!HasWindow()) return &EmptyEditBox();
    UpdateHold hold(*this);
    std::string text = label != nullptr ? label : "";
    if (text.empty()) text = "Input box " + std::to_string(++m_counters.inputBoxes);
    // Paired with the PopFont at the end, which runs whether or not the box was made; a return
    // added in between would leave this font on the window.
    m_window->PushFont("Arial,13");
    const PackedPair labelSize = m_window->GetTextSize("Arial,13", text.c_str());
    const int32_t lw = PackedLow(labelSize), lh = PackedHigh(labelSize);
    // Input boxes and checkboxes stack closely; after any other kind of control, or as the first
    // one, an input box gets 10 pixels more room above.
    const DevControlRecord* previous = Last();
    if (previous == nullptr ||
        (previous->kind != DevControlKind::InputBox && previous->kind != DevControlKind::Checkbox))
        m_layout.nextY += 10;

    ckwList<2> words;
    words.Add(kw::Font("Arial,13")).Add(keywords);
    CEditBox* box = m_window->NewInputBox(m_layout.x + lw + 5, m_layout.nextY, 150, 0, words);
    if (box != nullptr && box != &EmptyEditBox() && box->IsAttached()) {
        const PackedPair size = box->GetSize();
        AddRecord(box, DevControlKind::InputBox, PackedLow(size), PackedHigh(size));
        UpdateLayout();
        box->Redraw();
        const PackedPair at = box->GetLocation(true);
        const int32_t bx = PackedLow(at), by = PackedHigh(at), bw = PackedLow(size), bh = PackedHigh(size);
        const int32_t limit = FitWidth() - m_layout.rightMargin;
        // A box at x 180 and 150 wide would end at 330; with a limit of 290 it is narrowed to 110.
        // The width never goes below 10, even when the label leaves no room.
        if (bx + bw > limit) box->SetSize(std::max(limit - bx, 10), bh);
        m_window->PushColors(RgbColor{}, RgbColor{});
        m_window->SetFgColor(RgbColor{220, 220, 220});
        m_window->WriteXY(m_layout.x, by + (bh - lh) / 2, text.c_str());
        m_window->PopColors();
        Refresh();
    }
    m_window->PopFont();
    return box;
}

// ---- Sliders ----------------------------------------------------------------------------------------

CSlider* CDevControls::AddSlider(const char* label, const ckw& keywords) {
    if (!HasWindow()) return &EmptySlider();
    UpdateHold hold(*this);
    std::string text = label != nullptr ? label : "";
    if (text.empty()) text = "Slider " + std::to_string(++m_counters.sliders);
    kwTable table;
    kwTable::Fill(keywords, table);
    int32_t width = KwIntOrFloat(table, kwId::Width, kwId::WidthF).value_or(250);
    const int32_t avail = FitWidth() - 2 * m_layout.padX;
    // With padX 10 this is 380, the width the "longest" style asks for.
    const int32_t maximum = (200 - m_layout.padX) * 2;
    int32_t minimum = 250;
    bool small = false;
    const char* styleText = KwText(table, kwId::Style);
    const std::string style = styleText != nullptr ? styleText : "";
    // A narrow column makes the slider small whatever its style. With 180 available, both width
    // and minimum become 180, replacing a width given by keyword.
    if (avail < 260 || (!style.empty() && ContainsNoCase(style, "short"))) {
        small = true;
        width = std::max(avail, 100);
        minimum = width;
    }
    if (!(avail >= 260 && style.empty())) {
        if (ContainsNoCase(style, "small")) small = true;
        // "longest" also contains "long", so it has to be tested second or its width would be
        // overwritten with 300.
        if (ContainsNoCase(style, "long")) width = 300;
        if (ContainsNoCase(style, "longest")) width = maximum;
    }
    // The minimum is applied last and wins. It can exceed the maximum: "short" with 400 available
    // sets it to 400 against 380, a case where std::clamp would be undefined.
    width = std::max(std::min(width, maximum), minimum);

    ckwList<5> words;
    if (!table.Has(kwId::Title) && !table.Has(kwId::Label)) words.Add(kw::Title(text.c_str()));
    if (avail < 260) words.Add(kw::Style("small"));
    if (!KwFlag(table, kwId::ShowValue)) words.Add(kw::ShowValue(true));
    words.Add(kw::Font("Arial,12")).Add(keywords);
    // Read before AddRecord appends the new slider, which would otherwise be the last record. A
    // small slider following another small one moves up 5 pixels, on top of the 5 taken off after
    // every slider.
    const DevControlRecord* previous = Last();
    if (small && previous != nullptr && previous->kind == DevControlKind::Slider && previous->small)
        m_layout.nextY -= 5;

    CSlider* slider = m_window->NewSlider(m_layout.x, m_layout.nextY, width, words);
    if (slider == nullptr || slider == &EmptySlider() || !slider->IsAttached()) return slider;
    const PackedPair size = slider->GetSize();
    AddRecord(slider, DevControlKind::Slider, PackedLow(size), PackedHigh(size));
    UpdateLayout();
    m_layout.nextY -= 5;  // sliders sit 5 pixels closer
    // AddRecord has just appended this slider's record, so back() is the right one. The next
    // AddSlider reads this flag to decide on the closer spacing.
    m_records.back().small = small;
    slider->Redraw();
    return slider;
}

}  // namespace Corv
