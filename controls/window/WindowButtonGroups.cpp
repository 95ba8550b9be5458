// Auto-laid-out button groups: a row-by-row grid of push buttons, check boxes or radio buttons that
// share one named group, sized to their labels unless the caller gives a size.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "controls/creation/ControlCreation.h"
#include "controls/kinds/Button.h"
#include "core/TextString.h"
#include "engine/windows/EngineWindow.h"
#include "engine/windows/EngineWindows.h"
#include "options/FontText.h"
#include "options/KeywordConstructors.h"
#include "options/KeywordValues.h"
#include "platform/base/Text.h"
#include "window/Window.h"

namespace Corv {

namespace {

// Larger counts are cut to this without an error, so buttons past it are simply not made.
constexpr int32_t kMaxButtons = 1000;
constexpr const char* kGroupFont = "arial,13";

// An option that is absent counts as false.
bool TrueIn(const kwTable& table, kwId id) {
    const bool* value = table.Get<bool>(id);
    return value != nullptr && *value;
}

// The integer default wins over the floating-point one, which is truncated toward zero (2.9 gives
// 2). Limiting it to ±2.0e9 first keeps the cast within 32 bits. -1 means no default.
int32_t CheckedIndex(const kwTable& table) {
    if (const int32_t* value = table.Get<int32_t>(kwId::Default)) return *value;
    if (const float* value = table.Get<float>(kwId::DefaultF); value != nullptr && std::isfinite(*value))
        return static_cast<int32_t>(std::trunc(std::fmax(std::fmin(*value, 2.0e9f), -2.0e9f)));
    return -1;
}

// How the group is laid out, worked out before its buttons are made.
struct GroupLayout {
    int32_t kind = kCreatePushButton;
    bool widthGiven = false, heightGiven = false;
    int32_t width = 0, height = 0;
    // Text widths without padding, by label index. An empty or null label stays 0, and so do all
    // of them when the caller gives both sizes, since nothing is measured then.
    std::vector<int32_t> labelWidths;
    int32_t padding = 0;
    int32_t naturalHeight = 0;
    int32_t gapX = 0, gapY = 0;
    int32_t columns = 1, rows = 1;
    // Each button gets its own label's width instead of a shared one.
    bool ownWidths = false;
};

}  // namespace

// Measures the labels, takes the padding from a sample button, then places the buttons row by row.
// A non-empty name takes precedence over the group ID, and one of the two is required. True means
// the layout ran, even if a single button could not be made.
bool CWindow::NewButtonGroupAuto(const char* name, int32_t groupId, int32_t count, int32_t x, int32_t y,
                                 int32_t width, int32_t height, const wchar_t* const* labels, int32_t columns,
                                 PackedPair spacing, const ckw& options) {
    const bool named = name != nullptr && *name != 0;
    if (!Usable() || count <= 0 || (groupId == 0 && !named)) return false;
    kwTable table;
    kwTable::Fill(options, table);
    GroupLayout g;
    if (TrueIn(table, kwId::Checkbox)) g.kind = kCreateCheckBox;
    // Tested second, so radio buttons win when both options are set.
    if (TrueIn(table, kwId::RadioButton)) g.kind = kCreateRadioButton;
    const int32_t checkedIndex = g.kind == kCreateRadioButton ? CheckedIndex(table) : -1;

    // Label measuring needs the group's font selected in the window. The PopFont at the end pairs
    // with this push, so no return may be added between them.
    m_data->PushFont(m_data->GetCurrentFont());
    CTextString fontText;
    GetKwFontText(fontText, table, kGroupFont);
    SetFont(fontText.GetText());
    count = std::min(count, kMaxButtons);

    g.widthGiven = width > 0;
    g.heightGiven = height > 0;
    g.width = width;
    g.height = height;
    g.labelWidths.assign(static_cast<size_t>(count), 0);
    const RecordId self(m_windowNumber - 1);
    if (!g.widthGiven || !g.heightGiven) {
        int32_t widest = 0, tallest = 0;
        for (int32_t i = 0; i < count; ++i) {
            if (labels == nullptr || labels[i] == nullptr || *labels[i] == 0) continue;
            SIZE extent{};
            m_engine->Windows().WindowGetTextExtent(self, labels[i], &extent);
            g.labelWidths[static_cast<size_t>(i)] = extent.cx;
            widest = std::max(widest, static_cast<int32_t>(extent.cx));
            tallest = std::max(tallest, static_cast<int32_t>(extent.cy));
        }
        if (!g.widthGiven) g.width = widest;
        if (!g.heightGiven) g.height = tallest + 4;
    }
    const bool push = g.kind == kCreatePushButton;
    const int32_t spacingX = PackedLow(spacing), spacingY = PackedHigh(spacing);
    // The caller's spacing counts only along a dimension whose size was also given; otherwise, or
    // for -1, the default gap applies.
    g.gapX = spacingX == -1 || !g.widthGiven ? (push ? 5 : 15) : spacingX;
    g.gapY = spacingY == -1 || !g.heightGiven ? (push ? 3 : 2) : spacingY;

    // A hidden sample button tells what a button adds around its text.
    SIZE sampleText{};
    m_engine->Windows().WindowGetTextExtent(self, L"abcde", &sampleText);
    ckwList<2> sampleOptions;
    sampleOptions.Add(kw::Hidden(true));
    sampleOptions.Add(kw::Font(kGroupFont));
    CButton* sample = NewButton(nullptr, g.kind, 0, 0, 0, 0, L"abcde", sampleOptions);
    const PackedPair sampleSize = sample != nullptr ? sample->GetSize() : PackedPair{};
    // A sample 60 wide around text 40 wide gives a padding of 20, so a label of 55 needs a button
    // of 75.
    g.padding = PackedLow(sampleSize) - sampleText.cx;
    g.naturalHeight = std::max(PackedHigh(sampleSize), static_cast<int32_t>(sampleText.cy)) +
                      (g.kind == kCreateRadioButton ? 4 : 0);
    // Must follow the padding: until here the width is that of the widest bare label.
    if (!g.widthGiven) g.width += g.padding;

    g.columns = std::max(columns, 1);
    // Rounds up: 7 buttons in 3 columns make 3 rows, the last with one button. The minimum of one
    // column also prevents a division by zero.
    g.rows = (count + g.columns - 1) / g.columns;
    // With several rows, buttons fit their own labels while columns advance by the widest, so
    // columns stay aligned. A single row needs no alignment and advances by each button's real
    // size.
    g.ownWidths = !g.widthGiven && g.rows > 1;
    const bool hasFont = table.Has(kwId::Font) || table.Has(kwId::FontText) || table.Has(kwId::FontF);

    int32_t index = 0;
    int32_t rowY = y;
    int32_t columnStep = 0;
    for (int32_t row = 0; row < g.rows; ++row) {
        int32_t columnX = x;
        int32_t rowStep = 0;
        for (int32_t column = 0; column < g.columns; ++column, ++index) {
            // A null label leaves a gap as wide as the last step, which carries over between rows
            // and is 0 before the first button. The index still advances, so later buttons keep
            // the IDs of their labels.
            if (index >= count || labels == nullptr || labels[index] == nullptr) {
                columnX += columnStep;
                continue;
            }
            ckwList<4> words;
            if (named)
                words.Add(kw::Group(name));
            else
                words.Add(kw::GroupID(groupId));
            words.Add(kw::ID(index));
            // Added only when the options name no font in any of the three forms.
            if (!hasFont) words.Add(kw::Font(kGroupFont));
            words.Add(options);
            const int32_t buttonWidth = g.ownWidths ? g.labelWidths[static_cast<size_t>(index)] + g.padding
                                                    : (g.widthGiven ? g.width : 0);
            const int32_t buttonHeight = g.heightGiven ? g.height : g.naturalHeight;
            CButton* button =
                NewButton(nullptr, g.kind, columnX, rowY, buttonWidth, buttonHeight, labels[index], words);
            const PackedPair size = button != nullptr ? button->GetSize() : PackedPair{};
            // A row in which no button is made keeps a step of 0, so the next row takes its place.
            rowStep = (g.heightGiven ? PackedHigh(size) : buttonHeight) + g.gapY;
            columnStep = (g.ownWidths ? g.width : PackedLow(size)) + g.gapX;
            columnX += columnStep;
        }
        rowY += rowStep;
    }

    // Done last because the group is looked up through the buttons just made. The index is the
    // button's 0-based ID within the group; one outside the count checks nothing.
    if (checkedIndex >= 0 && checkedIndex < count) {
        const int32_t id =
            named ? m_data->FindGroupID(name)
                  : (m_data->FindGroupByID(groupId) != nullptr ? m_data->FindGroupByID(groupId)->firstId : 0);
        ButtonGroup(id, this, m_host).SetChecked(checkedIndex);
    }
    m_data->PopFont(1);
    return true;
}

// Converts the UTF-8 labels to wide text and passes them on; null labels stay null and so leave
// gaps.
bool CWindow::NewButtonGroup(const char* name, int32_t groupId, int32_t count, int32_t x, int32_t y,
                             int32_t width, int32_t height, const char* const* labels, int32_t columns,
                             PackedPair spacing, const ckw& options) {
    // Handled before the vectors, where a negative count would turn into a huge size.
    if (count <= 0)
        return NewButtonGroupAuto(name, groupId, count, x, y, width, height, nullptr, columns, spacing,
                                  options);
    count = std::min(count, kMaxButtons);
    // Sized once and never resized, since the pointers refer into these strings until the call
    // below returns.
    std::vector<std::wstring> wide(static_cast<size_t>(count));
    std::vector<const wchar_t*> pointers(static_cast<size_t>(count), nullptr);
    for (int32_t i = 0; i < count; ++i) {
        if (labels == nullptr || labels[i] == nullptr) continue;
        wide[static_cast<size_t>(i)] = Platform::Utf8ToWide(labels[i]);
        pointers[static_cast<size_t>(i)] = wide[static_cast<size_t>(i)].c_str();
    }
    return NewButtonGroupAuto(name, groupId, count, x, y, width, height, pointers.data(), columns, spacing,
                              options);
}

// Passes group ID 0, so a non-empty name is required. Zero sizes and -1 spacings select
// label-fitted buttons with default gaps.
bool CWindow::NewButtonGroup(const char* name, int32_t count, const char* const* labels, PackedPair position,
                             int32_t columns, const ckw& options) {
    return NewButtonGroup(name, 0, count, PackedLow(position), PackedHigh(position), 0, 0, labels, columns,
                          PackPair(-1, -1), options);
}

}  // namespace Corv
