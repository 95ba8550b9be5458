// The panel's push buttons, check boxes and radio-button groups, with the label prefixes that put a
// control on the previous row, pull it closer or lay check boxes out in columns.
#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "controls/kinds/Button.h"
#include "core/PackedPair.h"
#include "options/KeywordConstructors.h"
#include "options/OptionString.h"
#include "toolkit/Corvane.h"
#include "tools/devpanel/DevControls.h"
#include "tools/devpanel/DevPanelKeywords.h"
#include "window/GroupFacet.h"
#include "window/Window.h"

namespace Corv {

namespace {

// Null, the shared empty button and a button that is not attached all count as failure, so the add
// operations record only a control that is really there.
bool Made(const CButton* button) {
    return button != nullptr && button != &EmptyButton() && button->IsAttached();
}

bool StartsWith(const std::string& text, const char* prefix) {
    return text.rfind(prefix, 0) == 0;
}

// Check-box column widths by the number of columns asked for (2 to 5).
int32_t ColumnWidth(int columns) {
    // The index is columns - 2, so only 2 to 5 are valid: 3 columns read kWidths[1], 140 pixels.
    // ReadPlacementPrefix keeps to that range by accepting only the digits '2' to '5'.
    static constexpr int32_t kWidths[] = {200, 140, 100, 78};
    return kWidths[columns - 2];
}

// Where a check box's label prefixes put it.
struct CheckboxPlacement {
    // sameRow, closer, oneColumn and a non-zero columns are set only when the last record is a
    // check box. AddCheckboxOnGui relies on this when it reads the previous record without a null
    // test.
    bool sameRow = false;
    bool closer = false;
    bool oneColumn = false;
    int columns = 0;
    std::optional<int32_t> explicitX;
};

// The placement prefix ("[[", "-", "+", "[-]", "[1]", "[N]"), removed from the label.
void ReadPlacementPrefix(std::string& label, bool previousIsCheckbox, CheckboxPlacement& placement) {
    // A doubled bracket escapes the prefix: "[[2] x" loses one bracket and stays as the text "[2]
    // x", with no placement.
    if (StartsWith(label, "[[")) {
        label.erase(0, 1);
    } else if (StartsWith(label, "-") || StartsWith(label, "+")) {
        const char mark = label[0];
        // A doubled mark is an escape too: "--Fast" becomes the text "-Fast". A single mark is
        // removed even when the previous control is no check box, but then it moves nothing.
        const bool doubled = label.size() > 1 && label[1] == mark;
        label.erase(0, 1);
        if (!doubled && previousIsCheckbox) (mark == '-' ? placement.sameRow : placement.closer) = true;
    } else if (StartsWith(label, "[-]")) {
        label.erase(0, 3);
        placement.sameRow = previousIsCheckbox;
    } else if (StartsWith(label, "[1]")) {
        label.erase(0, 3);
        placement.oneColumn = previousIsCheckbox;
    } else if (label.size() >= 3 && label[0] == '[' && label[1] >= '2' && label[1] <= '5' &&
               label[2] == ']') {
        if (previousIsCheckbox) placement.columns = label[1] - '0';
        label.erase(0, 3);
    }
}

// The position prefix "{x=N}": N becomes the explicit x. Reading stops where the 'x' or the '='
// is missing; what was read is removed.
void ReadPositionPrefix(std::string& label, CheckboxPlacement& placement) {
    if (label.empty() || label[0] != '{' || StartsWith(label, "{{")) return;
    size_t i = 1;
    auto blanks = [&] {
        while (i < label.size() && (label[i] == ' ' || label[i] == '\t')) ++i;
    };
    blanks();
    if (i < label.size() && (label[i] == 'x' || label[i] == 'X')) {
        ++i;
        blanks();
        if (i < label.size() && label[i] == '=') {
            ++i;
            blanks();
            // For "{x=120}Fast", i is 3 here, N is 120, the brace is found at 6 and the label left
            // is "Fast". Without digits N is 0; without a closing brace the whole label goes, and
            // the check box gets a default name.
            placement.explicitX = static_cast<int32_t>(std::strtol(label.c_str() + i, nullptr, 10));
            const size_t close = label.find('}', i);
            i = close == std::string::npos ? label.size() : close + 1;
        }
    }
    label.erase(0, i);
}

}  // namespace

// ---- Push buttons -----------------------------------------------------------------------------------

CButton* CDevControls::AddButton(const char* label, const ckw& keywords) {
    // The cursor is moved first, the button is made at it, and the size the button really has is
    // then recorded. The hold keeps the steps in between off the screen.
    if (!HasWindow()) return &EmptyButton();
    UpdateHold hold(*this);
    // Points into m_records, so it must not be used after AddRecord, whose push_back can move the
    // records.
    const DevControlRecord* previous = Last();
    const bool previousIsButton = previous != nullptr && previous->kind == DevControlKind::Button;
    std::string text = label != nullptr ? label : "";
    bool sameRow = false;
    if (!text.empty() && (text[0] == '+' || text[0] == '-')) {
        text.erase(0, 1);
        // A '-' after the first mark cancels the same-row request: "-Go" joins the previous
        // button's row, while "--Go" and "+-Go" only lose both marks.
        if (!text.empty() && text[0] == '-')
            text.erase(0, 1);
        else
            sameRow = previousIsButton;
    }
    // AddRecord leaves a gap of 10 under a control; taking 5 back puts stacked buttons 5 pixels
    // apart.
    if (previousIsButton) m_layout.nextY -= 5;
    const int32_t savedX = m_layout.x;
    if (sameRow) {
        // A previous button at x 10 with width 80 puts this one at x 100, on the same y.
        m_layout.x = previous->x + previous->width + 10;
        m_layout.nextY = previous->y;
    }
    kwTable table;
    kwTable::Fill(keywords, table);
    const int32_t width = KwIntOrFloat(table, kwId::Width, kwId::WidthF).value_or(0);
    const int32_t dy = KwPlace(table, kwId::PadY).value_or(0);
    // This keyword replaces x, even the same-row one, and PadX then shifts the result: 50 with a
    // PadX of 5 gives 55.
    if (auto x = KwPlace(table, kwId::Keyword84)) m_layout.x = *x;
    m_layout.x += KwPlace(table, kwId::PadX).value_or(0);
    if (text.empty()) text = "Button " + std::to_string(++m_counters.buttons);

    CButton* button = m_window->NewButton(m_layout.x, m_layout.nextY + dy, width, text.c_str(), keywords);
    // AddRecord takes y from the cursor, so the offset has to be in it before the record is made.
    m_layout.nextY += dy;
    if (Made(button)) {
        const PackedPair size = button->GetSize();
        AddRecord(button, DevControlKind::Button, PackedLow(size), PackedHigh(size));
        // Put back only after AddRecord, which stores the cursor's x as the button's x.
        m_layout.x = savedX;
        UpdateLayout();
        // UpdateLayout paints the background from the new row down, so the button has to be drawn
        // again on top of it.
        button->Redraw();
    }
    m_layout.x = savedX;
    return button;
}

// ---- Check boxes ------------------------------------------------------------------------------------

CButton* CDevControls::AddCheckbox(const char* label, const ckw& keywords) {
    if (!HasWindow()) return &EmptyButton();
    UpdateHold hold(*this);
    kwTable table;
    kwTable::Fill(keywords, table);
    // The button pointer travels through the call's integer result. The caller waits, so the
    // locals captured by reference outlive the work.
    return reinterpret_cast<CButton*>(CCorvane::RunOnGuiThread(
        [&] { return reinterpret_cast<int64_t>(AddCheckboxOnGui(label, table, keywords)); }));
}

// Works out a place from the prefixes, makes the box there, and moves it to a new row if its real
// width does not fit. Runs on the GUI thread, inside the hold AddCheckbox took.
CButton* CDevControls::AddCheckboxOnGui(const char* label, const kwTable& table, const ckw& keywords) {
    const DevControlRecord* previous = Last();
    const bool previousIsCheckbox = previous != nullptr && previous->kind == DevControlKind::Checkbox;
    CheckboxPlacement placement;
    // PadX is an absolute x here, not an offset as for push buttons; a "{x=N}" prefix read below
    // replaces it.
    placement.explicitX = KwPlace(table, kwId::PadX);
    const int32_t limit = FitWidth() - m_layout.padX;
    std::string text = label != nullptr ? label : "";
    ReadPlacementPrefix(text, previousIsCheckbox, placement);
    ReadPositionPrefix(text, placement);

    const int32_t x0 = m_layout.x;
    int32_t x = x0;
    if (placement.sameRow) {
        m_layout.nextY = previous->y;
        x = previous->x + 10 + previous->width;
    }
    // Takes back the default gap of AddRecord: after a box at y 50 with height 20 the cursor is at
    // 80, and 70 is that box's bottom edge.
    if (placement.closer) m_layout.nextY -= 10;
    if (placement.columns >= 2) {
        const int n = placement.columns;
        const int32_t w = ColumnWidth(n);
        // With 3 columns, w 140 and x0 10, the columns start at 10, 150 and 290. A previous box at
        // 290 or beyond filled the last one, so a new row starts right under it at x0.
        if (previous->x >= x0 + (n - 1) * w) {
            m_layout.nextY = previous->y + previous->height;
        } else {
            // Searches from the right for the column the previous box stands in and takes the next
            // one: previous x 150 matches j = 1 and gives x 290. At j = -1 the previous box stands
            // left of x0, by up to one column, and the new box takes the first column of that row.
            for (int j = n - 2; j >= -1; --j)
                if (previous->x >= x0 + j * w) {
                    m_layout.nextY = previous->y;
                    x = x0 + (j + 1) * w;
                    break;
                }
        }
    }
    if (placement.explicitX) x = *placement.explicitX;
    if (text.empty()) text = "Checkbox " + std::to_string(++m_counters.checkboxes);

    ckwList<2> words;
    words.Add(kw::Font("Arial,12")).Add(keywords);
    CButton* box = m_window->NewCheckbox(x, m_layout.nextY, 0, text.c_str(), words);
    if (!Made(box)) return box;
    // The width is known only once the box exists, so wrapping means moving it. With a limit of
    // 400, a box at x 330 that is 80 wide reaches 410 and goes to x0 under the previous one;
    // reaching exactly 400 wraps as well.
    if (placement.sameRow || placement.oneColumn) {
        const int32_t width = PackedLow(box->GetSize());
        if (placement.oneColumn || x + width >= limit) {
            x = x0;
            m_layout.nextY = previous->y + previous->height;
            box->SetLocation(x, m_layout.nextY);
        }
    }
    const PackedPair size = box->GetSize();
    // AddRecord reads x from the cursor, so the cursor takes the box's x for the record and gets
    // the column's x back right after.
    m_layout.x = x;
    AddRecord(box, DevControlKind::Checkbox, PackedLow(size), PackedHigh(size));
    m_layout.x = x0;
    UpdateLayout();
    box->Redraw();
    return box;
}

// ---- Radio-button groups ----------------------------------------------------------------------------

ButtonGroup CDevControls::AddRadioButtons(const char* labels, const ckw& keywords) {
    if (!HasWindow() || labels == nullptr || *labels == 0) return ButtonGroup();
    UpdateHold hold(*this);
    kwTable table;
    kwTable::Fill(keywords, table);
    ButtonGroup group;
    // The group is handed back through the captured reference; the returned 1 carries no
    // information.
    CCorvane::RunOnGuiThread([&] {
        group = AddRadioButtonsOnGui(labels, table);
        return int64_t{1};
    });
    return group;
}

ButtonGroup CDevControls::AddRadioButtonsOnGui(const char* labels, const kwTable& table) {
    // The Title keyword wins over Label, and a numbered default stands in when both are missing or
    // empty.
    std::string title = KwText(table, kwId::Label) != nullptr ? KwText(table, kwId::Label) : "";
    if (const char* given = KwText(table, kwId::Title)) title = given;
    const int32_t defaultValue = KwInt(table, kwId::Default).value_or(0);
    const int32_t columnsAsked = KwInt(table, kwId::Keyword157).value_or(0);
    const bool horizontal = KwFlag(table, kwId::Horz);
    const int32_t pad = KwPlace(table, kwId::PadY).value_or(0);
    if (title.empty()) title = "Button Group " + std::to_string(++m_counters.groups);

    RadioItemVector items = SplitRadioItems(CleanListText(labels));
    if (items.empty()) return ButtonGroup();
    const char* options = m_window->GetOptionText();
    const bool checkboxStyle = options != nullptr && OptionString::GetOptionBool(false, options, "Checkbox");
    // The number goes up even if making the group fails, so a name is not used twice on one panel.
    const std::string name = "__Corv_DevControls__" + std::to_string(m_counters.groupNumber++);
    // These pointers borrow the items' strings, so items must not change before NewButtonGroup has
    // returned.
    std::vector<const char*> texts;
    for (const RadioItem& item : items) texts.push_back(item.label.c_str());
    const int32_t count = static_cast<int32_t>(items.size());
    const int32_t columns = horizontal ? count : (columnsAsked == 0 ? 1 : columnsAsked);
    // Made hidden at the cursor, because the buttons are moved into the frame below and shown only
    // then.
    const bool made = m_window->NewButtonGroup(name.c_str(), count, texts.data(),
                                               PackPair(m_layout.x, m_layout.nextY), columns,
                                               (checkboxStyle ? kw::Checkbox(true) : kw::RadioButton(true)) +
                                                   kw::Transparent(true) + kw::Hidden(true));
    const int32_t topPad = pad + (m_records.empty() ? 5 : 10);
    if (!made) return ButtonGroup();

    GroupFacet groups = m_window->Groups();
    int32_t left = INT32_MAX, top = INT32_MAX, right = INT32_MIN, bottom = INT32_MIN;
    for (int32_t k = 0; k < count; ++k) {
        CButton* button = groups.GetButtonByName(name.c_str(), k);
        items[k].control = button != nullptr && button != &EmptyButton() ? button : nullptr;
        if (items[k].control == nullptr) continue;
        const PackedPair at = button->GetLocation(), size = button->GetSize();
        left = std::min(left, PackedLow(at)), top = std::min(top, PackedHigh(at));
        right = std::max(right, PackedLow(at) + PackedLow(size));
        bottom = std::max(bottom, PackedHigh(at) + PackedHigh(size));
    }
    // If no button was found, the limits still hold their start values; collapsing them to the
    // cursor keeps right - left from overflowing.
    if (left > right) left = right = m_layout.x, top = bottom = m_layout.nextY;
    const PackedPair metrics = m_window->GetTextMetrics(m_window->GetCurrentFont());
    // Room for the frame and its title: metrics of 8 by 16 give indents of 20 and 11.
    const int32_t indentX = PackedLow(metrics) * 5 / 2, indentY = PackedHigh(metrics) * 5 / 7;
    for (RadioItem& item : items) {
        if (item.control == nullptr) continue;
        const PackedPair at = item.control->GetLocation();
        item.control->SetLocation(PackedLow(at) + indentX, PackedHigh(at) + topPad + indentY);
        item.control->Show(true);
    }
    ButtonGroup group = m_window->GetButtonGroup(name.c_str());
    if (!checkboxStyle) group.SetChecked(defaultValue);

    // The limits date from before the move, which is why the indents are added. Buttons spanning
    // 100 by 60 with indents 20 and 11 give a box of 140 by 76.
    int32_t boxWidth = (right - left) + 2 * indentX;
    const int32_t boxHeight = (bottom - top) + indentY + 5;
    AddRecord(nullptr, DevControlKind::RadioGroup, boxWidth, topPad + boxHeight);
    UpdateLayout();
    const int32_t titleWidth = PackedLow(m_window->GetTextSize("Arial,12", title.c_str()));
    // The title's gap in the frame takes 12 pixels more than the title, so 16 leaves a 3-pixel
    // stub of the top line at its right.
    if (boxWidth - titleWidth < 16) boxWidth = titleWidth + 16;
    DrawGroupBox(left, top + topPad, boxWidth, boxHeight, title.c_str());
    // The background painted by UpdateLayout covered the buttons' row, so they are drawn last.
    for (RadioItem& item : items)
        if (item.control != nullptr) item.control->Redraw();
    return group;
}

// An etched frame whose top edge carries the title in the accent colour.
void CDevControls::DrawGroupBox(int32_t x, int32_t y, int32_t width, int32_t height, const char* title) {
    const PackedPair titleSize = m_window->GetTextSize("Arial,12", title);
    // The top line runs through the middle of the title: with y 100 and a title 16 high it is at
    // 108.
    const int32_t titleWidth = PackedLow(titleSize), lineY = y + PackedHigh(titleSize) / 2;
    const RgbColor2 shadow = RgbColor2::Init(18, 18, 18), light = RgbColor2::Init(112, 112, 112);
    const RgbColor2 none;
    const int32_t gapLeft = x + 6, gapRight = x + 6 + titleWidth + 6;
    const int32_t frameHeight = y + height - lineY;
    for (int32_t d = 0; d < 2; ++d) {  // the dark line, then the light one a pixel inside
        const RgbColor2& colour = d == 0 ? shadow : light;
        m_window->FillRectangleFast(x + d, lineY + d, gapLeft - x - d, 1, colour, none);
        m_window->FillRectangleFast(gapRight, lineY + d, x + width - gapRight - 1, 1, colour, none);
        m_window->FillRectangleFast(x + d, lineY + d, 1, frameHeight - 1, colour, none);
        m_window->FillRectangleFast(x + width - 2 + d, lineY, 1, frameHeight, colour, none);
        m_window->FillRectangleFast(x, y + height - 2 + d, width, 1, colour, none);
    }
    // The gap is 6 pixels wider than the title, so 3 centres the text in it.
    m_window->WriteXY(gapLeft + 3, y, title, kw::Font("Arial,12") + kw::fgColor(m_accent));
    // Does nothing while the hold of AddRadioButtons is in force; the end of that hold makes the
    // update.
    Refresh();
}

}  // namespace Corv
