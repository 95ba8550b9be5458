// CQuickDialog: adding items, the first layout (controls made and measured, the Ok/Cancel row, the
// window sized and cleared, the items placed) and the items' values.
#include <algorithm>
#include <string>
#include <vector>

#include "controls/kinds/Button.h"
#include "controls/kinds/EditBox.h"
#include "controls/kinds/ListBoxes.h"
#include "controls/kinds/Slider.h"
#include "engine/controls/ControlRecordOps.h"
#include "engine/controls/EngineControls.h"
#include "options/KeywordConstructors.h"
#include "toolkit/QuickDialog.h"
#include "toolkit/internal/QuickDialogItem.h"
#include "window/GroupFacet.h"
#include "window/Window.h"

namespace Corv {

namespace {

// Records the items a caller adds and, on the first Show, turns them into one centred column above
// the Ok/Cancel row. Measuring comes first: the widest item and the summed heights, then the
// button row, fix the window's size, and only then are the items placed, each one moving y down by
// the height measured for it. The measured sizes in each Item are therefore shared by both passes
// and must match what is drawn. Afterwards no more items are accepted, and values are read back
// from the controls by item index.
constexpr int32_t kMargin = 20;
constexpr int32_t kTop = 10;
constexpr int32_t kControlPad = 8;

std::string FontOf(int32_t pointSize) {
    return "Arial," + std::to_string(pointSize);
}

// Splits at newlines and drops empty lines: "A\n\nB\n" gives A and B, and an empty text gives an
// empty list. When no newline is left, end becomes the text's size, so start passes it and the
// loop stops.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    size_t start = 0;
    while (start <= text.size()) {
        const size_t end = std::min(text.find('\n', start), text.size());
        if (end > start) lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}

}  // namespace

// Items get their controls only in Layout, which Show runs once; one added later would never
// appear, so it is refused.
bool CQuickDialog::CanAdd() const {
    return Window() != nullptr && m_needsLayout;
}

bool CQuickDialog::AddText(const char* text, int32_t pointSize, const RgbColor& colour, int32_t x) {
    if (!CanAdd() || text == nullptr) return false;
    auto item = std::make_unique<Item>();
    item->kind = kText;
    item->text = text;
    item->pointSize = std::clamp(pointSize, 4, 200);
    item->colour = colour;
    item->x = x;
    m_items.push_back(std::move(item));
    return true;
}

bool CQuickDialog::AddInputBox(const char* label, int32_t width, const char* startText, const ckw& options) {
    if (!CanAdd()) return false;
    auto item = std::make_unique<Item>();
    item->kind = kInputBox;
    item->text = label != nullptr ? label : "";
    item->extra = startText != nullptr ? startText : "";
    item->controlWidth = width > 0 ? width : 200;
    item->options.Add(options);
    m_items.push_back(std::move(item));
    return true;
}

bool CQuickDialog::AddSlider(const char* title, int32_t width, const ckw& options) {
    if (!CanAdd()) return false;
    auto item = std::make_unique<Item>();
    item->kind = kSlider;
    item->text = title != nullptr ? title : "";
    item->controlWidth = width > 0 ? width : 250;
    item->options.Add(options);
    m_items.push_back(std::move(item));
    return true;
}

// Text without a single non-empty line is refused, so a stored group has at least one button.
bool CQuickDialog::AddButtonGroup(const char* labels, const ckw& options) {
    if (!CanAdd() || labels == nullptr || Lines(labels).empty()) return false;
    auto item = std::make_unique<Item>();
    item->kind = kButtonGroup;
    item->extra = labels;
    item->options.Add(options);
    m_items.push_back(std::move(item));
    return true;
}

bool CQuickDialog::AddListBox(const char* title, const char* items, int32_t width, int32_t height) {
    if (!CanAdd()) return false;
    auto item = std::make_unique<Item>();
    item->kind = kListBox;
    item->text = title != nullptr ? title : "";
    item->extra = items != nullptr ? items : "";
    item->controlWidth = width > 0 ? width : 250;
    item->controlHeight = height > 0 ? height : 120;
    m_items.push_back(std::move(item));
    return true;
}

// The height is not asked for; it is read from the finished control in MakeItem. No handler is
// attached to a combo box, so a choice in it does not end the dialog, even in list mode.
bool CQuickDialog::AddComboBox(const char* title, const char* items, int32_t width) {
    if (!CanAdd()) return false;
    auto item = std::make_unique<Item>();
    item->kind = kComboBox;
    item->text = title != nullptr ? title : "";
    item->extra = items != nullptr ? items : "";
    item->controlWidth = width > 0 ? width : 250;
    m_items.push_back(std::move(item));
    return true;
}

// ---- Layout --------------------------------------------------------------------------------------

// Makes an item's controls (hidden, at the origin) and measures it.
static void MakeItem(CWindow& window, CQuickDialog::Item& item, const std::string& validateGroup) {
    // PlaceItems measures the title again with the same call; the two must agree, or a list or
    // combo box would not fit the height reserved here.
    const int32_t titleHeight = item.text.empty() ? 0 : PackedHigh(window.GetTextSize("", item.text.c_str()));
    const int32_t titleWidth = item.text.empty() ? 0 : PackedLow(window.GetTextSize("", item.text.c_str()));
    switch (item.kind) {
        case CQuickDialog::kInputBox: {
            ckwList<4> options;
            options.Add(kw::Hidden(true)).Add(kw::Label(item.text.c_str())).Add(item.options);
            if (!validateGroup.empty()) options.Add(kw::Group(validateGroup.c_str()));
            item.editBox =
                window.NewInputBox(nullptr, 0, 0, item.controlWidth, 0, item.extra.c_str(), options);
            item.width = item.editBox != nullptr ? item.editBox->GetTotalWidth() : 0;
            // If the box could not be made, the item has width 0 and keeps only the 8 of padding
            // as height.
            item.height = (item.editBox != nullptr ? PackedHigh(item.editBox->GetSize()) : 0) + kControlPad;
            break;
        }
        case CQuickDialog::kSlider: {
            ckwList<3> options;
            options.Add(kw::Hidden(true)).Add(item.options);
            item.slider = window.NewSlider(0, 0, item.controlWidth, item.text.c_str(), options);
            const PackedPair size = item.slider != nullptr ? item.slider->GetSize() : PackedPair{};
            item.width = PackedLow(size);
            item.height = PackedHigh(size) + kControlPad;
            break;
        }
        case CQuickDialog::kButtonGroup: {
            // The group is only estimated here; PlaceItems creates it at its final position. Three
            // labels, the widest 80, with a font height of 16 give a width of 80 + 30 = 110 and a
            // height of 3 * 26 + 8 = 86.
            int32_t widest = 0, count = 0;
            for (const std::string& label : Lines(item.extra)) {
                widest = std::max(widest, PackedLow(window.GetTextSize("", label.c_str())));
                ++count;
            }
            item.width = widest + 30;
            item.height = count * (window.GetFontHeight() + 10) + kControlPad;
            break;
        }
        case CQuickDialog::kListBox:
            item.listBox = window.NewListBox(0, 0, item.controlWidth, item.controlHeight, item.extra.c_str(),
                                             kw::Hidden(true));
            item.width = std::max(titleWidth, item.controlWidth);
            // The title stands above the box: a title 16 high over a box of 120 gives 16 + 120 + 8
            // = 144.
            item.height = titleHeight + item.controlHeight + kControlPad;
            break;
        case CQuickDialog::kComboBox:
            item.comboBox = window.NewComboBox(0, 0, item.controlWidth, item.extra.c_str(), kw::Hidden(true));
            item.width = std::max(titleWidth, item.controlWidth);
            item.height = titleHeight +
                          (item.comboBox != nullptr ? PackedHigh(item.comboBox->GetSize()) : 0) + kControlPad;
            break;
        default: {
            const PackedPair size = window.GetTextSize(FontOf(item.pointSize).c_str(), item.text.c_str());
            // The offset counts towards the width so that the window grows enough for shifted
            // text: 200 wide at x 50 needs 250. The two special x values are large negative
            // numbers and must be tested before the max, which would turn them into 0.
            const int32_t offset = item.x == CQuickDialog::kCentred ? 0
                                   : item.x == CQuickDialog::kLeft  ? kMargin
                                                                    : std::max(0, item.x);
            item.width = PackedLow(size) + offset;
            item.height = PackedHigh(size) + 4;
            break;
        }
    }
}

void CQuickDialog::Layout() {
    CWindow* window = Window();
    if (window == nullptr) return;
    // Empty when validation is off, and MakeItem then adds no group. Otherwise the input boxes and
    // the Ok button must be given this same name.
    const std::string validateGroup = m_validate ? "__Qdialog_validate_" + std::to_string(Count()) : "";
    // Step 1: the widest item and the sum of the heights.
    m_width = m_height = 0;
    // Items of 200 by 24 and 260 by 86 give a width of 260 and a height of 110; the 40 added below
    // makes the width 300.
    for (const auto& item : m_items) {
        MakeItem(*window, *item, validateGroup);
        m_width = std::max(m_width, item->width);
        m_height += item->height;
    }
    m_width += 40;
    // Has to run before PlaceItems, since the button row can still widen the window and the items
    // are centred on m_width.
    MakeButtons();
    // Step 3: Ok validates the dialog's edit group.
    if (m_validate && m_okButton != nullptr) m_okButton->SetValidateGroup(validateGroup.c_str());
    // Step 4: the window's size and background.
    m_height += 5;
    window->SetWindowSize(m_width, m_height, true);
    // Cleared before PlaceItems, which writes text lines and titles straight onto the window; a
    // later clear would wipe them out.
    if (m_flatBackground)
        window->Cls(m_gradientTop);
    else
        window->Cls(m_gradientTop, m_gradientBottom);
    PlaceItems();
    // Step 6.
    if (m_okButton != nullptr) m_okButton->Show(true);
    if (m_cancelButton != nullptr) m_cancelButton->Show(true);
    window->Update();
    // From here on CanAdd refuses new items and Show skips the layout.
    m_needsLayout = false;
}

// Step 2: Cancel, then Ok, centred under the items.
void CQuickDialog::MakeButtons() {
    CWindow* window = Window();
    m_buttonCount = m_noCancel ? 1 : 2;
    if (m_okButton == nullptr) {
        m_okButton = window->NewButton(0, 0, m_buttonWidth, "Ok", kw::Hidden(true));
        if (m_okButton != nullptr) m_okButton->SetHandler(&m_okHandler, this);
    }
    if (!m_noCancel && m_cancelButton == nullptr) {
        m_cancelButton = window->NewButton(0, 0, m_buttonWidth, "Cancel", kw::Hidden(true));
        if (m_cancelButton != nullptr) {
            m_cancelButton->SetHandler(&m_cancelHandler, this);
            // Cancel, not Ok, is made the default button; with NoCancel none is set here.
            window->SetDefaultButton(*m_cancelButton);
        }
    }
    m_height += m_gapBeforeButtons;
    // Two buttons take 2 * 125 + 20 = 270, so the window is at least 310 wide; Cancel then starts
    // at x 20 and Ok at 165. Ok alone needs 125 + 40 = 165.
    const int32_t rowWidth = m_buttonCount * m_buttonWidth + (m_buttonCount - 1) * m_buttonGap;
    m_width = std::max(m_width, rowWidth + 2 * m_sideMargin);
    int32_t x = (m_width - rowWidth) / 2;
    for (CButton* button : {m_cancelButton, m_okButton}) {
        // A button that does not exist is skipped without moving x, so the next one takes its
        // place.
        if (button == nullptr) continue;
        button->SetLocation(x, m_height);
        x += m_buttonWidth + m_buttonGap;
    }
    CButton* any = m_okButton != nullptr ? m_okButton : m_cancelButton;
    m_height += any != nullptr ? PackedHigh(any->GetSize()) : 0;
}

// Step 5: the items from y = 10 down; text lines in white unless coloured, controls centred.
void CQuickDialog::PlaceItems() {
    CWindow* window = Window();
    // This starting offset is not part of the summed heights; it comes out of the 15 left before
    // the buttons, so kTop must stay below m_gapBeforeButtons or the last item can run into the
    // row.
    int32_t y = kTop;
    for (const auto& owned : m_items) {
        Item& item = *owned;
        const int32_t centred = (m_width - item.width) / 2;
        const int32_t titleHeight =
            item.text.empty() ? 0 : PackedHigh(window->GetTextSize("", item.text.c_str()));
        switch (item.kind) {
            case kInputBox:
                if (item.editBox != nullptr) {
                    item.editBox->SetLocation(centred, y);
                    // The box was made at the origin, so its background is updated after the move
                    // and before it is shown.
                    item.editBox->UpdateBg();
                    item.editBox->Show(true);
                }
                break;
            case kSlider:
                if (item.slider != nullptr) {
                    item.slider->SetLocation(centred, y);
                    item.slider->Show(true);
                }
                break;
            case kButtonGroup: {
                const std::vector<std::string> labels = Lines(item.extra);
                // The pointers refer into labels, which must stay unchanged until NewButtonGroup
                // has returned.
                std::vector<const char*> pointers;
                for (const std::string& label : labels) pointers.push_back(label.c_str());
                // The item's address makes the name distinct among live items, and it stays fixed
                // because the vector holds the items by pointer. ItemValue finds the group by this
                // name.
                item.groupName = "__Qdialog_group_" + std::to_string(reinterpret_cast<uintptr_t>(&item));
                ckwList<3> options;
                options.Add(kw::RadioButton(true)).Add(item.options);
                window->NewButtonGroup(item.groupName.c_str(), static_cast<int32_t>(pointers.size()),
                                       pointers.data(), PackPair(centred, y), 1, options);
                break;
            }
            case kListBox:
            case kComboBox:
                if (!item.text.empty())
                    window->WriteXY(centred, y, item.text.c_str(), kw::fgColor(RgbColor{255, 255, 255}));
                if (item.listBox != nullptr) {
                    item.listBox->SetLocation(centred, y + titleHeight);
                    // Attached whatever the list mode is; the handler checks m_listMode at each
                    // choice, so the mode can still be changed after the layout.
                    m_parent->GetEngine()->Controls().ListBoxAttachHandler(item.listBox->Binding().Id() - 1,
                                                                           &m_listHandler, this);
                    item.listBox->Show(true);
                }
                if (item.comboBox != nullptr) {
                    // A combo box's record moves the way a list box's does.
                    if (item.comboBox->IsValid())
                        SetControlRecordLocation(*item.comboBox->Binding().Record(), centred,
                                                 y + titleHeight);
                    item.comboBox->Show(true);
                }
                break;
            default: {
                const RgbColor white{255, 255, 255};
                // For centred text item.width holds no offset, so the text itself ends up in the
                // middle.
                const int32_t x = item.x == kCentred ? centred : item.x == kLeft ? kMargin : item.x;
                // The keyword keeps only the pointer: the font text must outlive the write.
                const std::string font = FontOf(item.pointSize);
                ckwList<2> options;
                options.Add(kw::Font(font.c_str()))
                    .Add(kw::fgColor(item.colour.isValid() ? item.colour : white));
                window->WriteXY(x, y, item.text.c_str(), options);
                break;
            }
        }
        // Advances even when a control could not be made, keeping the column in step with the
        // heights Layout added up.
        y += item.height;
    }
}

// ---- Values ----------------------------------------------------------------------------------------

std::string CQuickDialog::ItemText(size_t index) const {
    // The window is checked before any control is touched, since the controls were made by it.
    // Other kinds of item, and an input box not yet laid out, give an empty text.
    if (index >= m_items.size() || Window() == nullptr) return "";
    const Item& item = *m_items[index];
    return item.editBox != nullptr ? item.editBox->GetText() : "";
}

// An item has at most one of these controls, so the order of the tests does not matter. Text
// lines, input boxes, a bad index, a closed window and items not yet laid out all give -1.
int32_t CQuickDialog::ItemValue(size_t index) const {
    CWindow* window = Window();
    if (index >= m_items.size() || window == nullptr) return -1;
    const Item& item = *m_items[index];
    if (item.slider != nullptr) return item.slider->GetPos();
    if (item.listBox != nullptr) return item.listBox->GetSelection();
    if (item.comboBox != nullptr) return item.comboBox->GetSelection();
    if (!item.groupName.empty()) return window->GetButtonGroup(item.groupName.c_str()).GetChecked();
    return -1;
}

}  // namespace Corv
