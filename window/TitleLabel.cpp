// A window's title label: a text widget in the window's parent, centred above or below the window.
//
// The window's extras own the label through a small holder. The label is also a bound window of its
// own, which the engine frees when its Win32 window is destroyed (with the common parent, say), and
// that may happen before the window's own extras go; the holder watches the label's live token, so
// it never touches or frees a label that is gone. Both happen on the GUI thread.
#include <algorithm>
#include <memory>
#include <utility>

#include "core/RgbColor.h"
#include "options/FontText.h"
#include "options/KeywordConstructors.h"
#include "options/KeywordValues.h"
#include "options/Placement.h"
#include "platform/win32.h"
#include "window/ClampedPosition.h"
#include "window/TextWidget.h"
#include "window/Window.h"
#include "window/WindowExtras.h"

namespace Corv {

namespace {

class CTitleLabelHolder final : public CTitleLabel {
public:
    explicit CTitleLabelHolder(CTextWidget* label) : m_label(label), m_alive(label->GetLiveToken()) {}
    ~CTitleLabelHolder() override {
        if (Alive()) delete m_label;
    }
    void ShowLabel(bool show) override {
        if (Alive()) m_label->Show(show);
    }
    CTextWidget* Label() const { return Alive() ? m_label : nullptr; }

    // Where the label was last placed: above the window (else below) and the extra gap.
    bool above = false;
    int32_t gapExtra = 0;

private:
    bool Alive() const { return m_label != nullptr && m_alive && m_alive->load(); }

    CTextWidget* m_label;
    std::shared_ptr<const std::atomic<bool>> m_alive;
};

constexpr int32_t kMaxLabelWidth = 500;

// Sizes the label to the window's outer width (at most 500) and centres it above or below the window.
void PlaceLabel(CTextWidget& label, HWND window, PackedPair position, bool above, int32_t gapExtra) {
    RECT frame{};
    GetWindowRect(window, &frame);
    const int32_t outerWidth = frame.right - frame.left, outerHeight = frame.bottom - frame.top;
    const int32_t px = PackedLow(position), py = PackedHigh(position);
    const int32_t labelHeight = PackedHigh(label.GetSize());
    const int64_t gap = int64_t{std::max(labelHeight / 3, 7)} + gapExtra;
    const int32_t width = std::max(std::min(outerWidth, kMaxLabelWidth), 1);
    label.SetSize(PackPair(width, labelHeight));
    label.Move(ClampedPosition(px, (int64_t{outerWidth} - width) / 2),
               above ? ClampedPosition(py, -gap - labelHeight) : ClampedPosition(py, outerHeight + gap));
}

}  // namespace

bool CWindow::SetTitleLabel(const char* text, const ckw& options) {
    if (!Usable() || !m_extras) return false;
    kwTable table;
    kwTable::Fill(options, table);
    const bool above =
        Placement::FromKeywords(table[kwId::JustText], table[kwId::Just], 0, false) == Placement::TopCenter ||
        Placement::FromKeywords(table[kwId::TextJustText], table[kwId::TextJust], 0, false) ==
            Placement::TopCenter;
    const bool* hiddenValue = table.Get<bool>(kwId::Hidden);
    const bool hidden = hiddenValue != nullptr && *hiddenValue;
    const int32_t* padY = table.Get<int32_t>(kwId::PadY);
    const int32_t gapExtra = padY != nullptr ? *padY : 0;
    CTextString font;
    GetKwFontText(font, table, "17");
    RgbColor colour{-1, -1, -1};
    if (const RgbColor* record = table.Get<RgbColor>(kwId::fgColor)) {
        colour = *record;
    } else if (const char* const* name = table.Get<const char*>(kwId::fgColorText);
               name != nullptr && *name) {
        bool found = false;
        const RgbColor named = GetNamedColor(*name, &found);
        if (found && named.isValid()) colour = named;
    }

    ckwList<10> labelOptions;
    if (colour.isValid()) labelOptions.Add(kw::fgColor(colour));
    labelOptions.Add(kw::Font(font.GetText()));
    labelOptions.Add(kw::TextCenter(true));
    labelOptions.Add(kw::Transparent(true));
    labelOptions.Add(kw::Hidden(true));

    RECT frame{};
    GetWindowRect(m_hwnd, &frame);
    const PackedPair position = GetWindowPos();
    CWindow* parent = GetParentWindow();

    auto* holder = dynamic_cast<CTitleLabelHolder*>(m_extras->label.get());
    CTextWidget* label = holder != nullptr ? holder->Label() : nullptr;
    if ((text == nullptr && label == nullptr) || parent == nullptr) return true;
    if (label == nullptr) {
        label =
            parent->TextWidget(PackedLow(position),
                               ClampedPosition(PackedHigh(position), int64_t{frame.bottom} - frame.top + 10),
                               kMaxLabelWidth, 0, text, labelOptions);
        auto made = std::make_unique<CTitleLabelHolder>(label);
        holder = made.get();
        m_extras->label = std::move(made);
    }
    holder->above = above;
    holder->gapExtra = gapExtra;
    PlaceLabel(*label, m_hwnd, position, above, gapExtra);
    if (text != nullptr)
        label->Write(text);
    else
        label->UpdateBg(true);
    if (!hidden) label->Show(true);
    return true;
}

bool CWindow::RefreshLabel() {
    if (!Usable() || !m_extras) return false;
    auto* holder = dynamic_cast<CTitleLabelHolder*>(m_extras->label.get());
    CTextWidget* label = holder != nullptr ? holder->Label() : nullptr;
    if (label == nullptr) return false;
    PlaceLabel(*label, m_hwnd, GetWindowPos(), holder->above, holder->gapExtra);
    label->UpdateBg(true);
    return true;
}

}  // namespace Corv
