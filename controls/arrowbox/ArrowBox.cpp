// The arrow box: masks from the built-in container, the composed button images, the child window
// with its two styled buttons, and the handlers that turn presses into wheel notches.
#include "controls/arrowbox/ArrowBox.h"

#include <algorithm>

#include "controls/kinds/Button.h"
#include "controls/kinds/EditBox.h"
#include "controls/resources/BuiltinContainers.h"
#include "controls/resources/PgrHandle.h"
#include "controls/styles/SkinRecords.h"
#include "options/KeywordConstructors.h"
#include "platform/win32.h"
#include "window/ClampedPosition.h"
#include "window/Window.h"

namespace Corv {
namespace {

constexpr const char* kMaskKeys[] = {"Bitmaps:UpMask", "Bitmaps:DnMask", "Bitmaps:UpPressedMask",
                                     "Bitmaps:DnPressedMask"};

bool Usable(const CBitmap& bitmap) {
    return bitmap.isValid() && !bitmap.isInvalid();
}

// The mask of each pixel is the brightest of the mask bitmap's three channels there (rows in the
// same memory order as the image's).
void MaskFrom(CBitmap& image, const CBitmap& maskBitmap) {
    if (!Usable(image) || !Usable(maskBitmap) || image.width != maskBitmap.width ||
        image.height != maskBitmap.height || !image.AllocMask())
        return;
    for (int32_t y = 0; y < image.height; ++y) {
        const uint8_t* row = maskBitmap.pixels + static_cast<size_t>(y) * maskBitmap.stride;
        uint8_t* out = image.mask + static_cast<size_t>(y) * image.width;
        for (int32_t x = 0; x < image.width; ++x)
            out[x] = std::max({row[3 * x], row[3 * x + 1], row[3 * x + 2]});
    }
}

}  // namespace

int CArrowBox::CArrowHandler::OnPressed() {
    if (m_target != nullptr && IsWindowEnabled(m_target)) {
        const int32_t delta = m_direction == 0 ? kNotch : -kNotch;
        const WPARAM wParam = static_cast<uint32_t>(delta) << 16;
        SendMessageW(m_target, WM_MOUSEWHEEL, wParam, 0);
    }
    return 1;
}

CArrowBox::CArrowBox(CWindow* window, CEditBox* target) {
    Create(window, target);
}

// The handlers detach from their buttons as they go; the child window and the buttons stay.
CArrowBox::~CArrowBox() = default;

void CArrowBox::Create(CWindow* window, CEditBox* target) {
    m_owner = window;
    m_target = target;
    if (window == nullptr || target == nullptr) return;
    m_failed = false;
    LoadMasks();
    ComposeBitmaps();
    RegisterStyles();
    PlaceFromTarget();
    m_child = window->ChildWindow(m_x, m_y, m_width, m_height, kw::Hidden(true) + kw::Transparent(true));
    MakeButtons();
    m_child->ShareData(nullptr);
}

void CArrowBox::LoadMasks() {
    PgrHandle handle;
    if (const BuiltinContainer* container = FindBuiltinContainer("ArrowBox"))
        handle.Open(container->data, container->hasHeader ? 0 : container->size);
    for (int i = 0; i < kImageCount; ++i) {
        m_masks[i].Free();
        if (handle.isOpen()) handle.GetBitmap(m_masks[i], kMaskKeys[i]);
    }
    const bool up = Usable(m_masks[kUp]);
    m_arrowWidth = up ? m_masks[kUp].width : 0;
    m_arrowHeight = up ? m_masks[kUp].height : 0;
}

void CArrowBox::ComposeBitmaps() {
    if (m_failed) return;
    for (int i = 0; i < kImageCount; ++i) {
        m_images[i].Free();
        if (!CBitmap::Alloc(m_arrowWidth, m_arrowHeight, m_images[i])) continue;
        m_images[i].Fill(RgbColor{255, 255, 255});
        MaskFrom(m_images[i], m_masks[i]);
    }
}

// A style of either name registered before (by another arrow box) is kept as it was.
void CArrowBox::RegisterStyles() {
    ButtonStyleImages up;
    up.normal = &m_images[kUp];
    up.pressed = &m_images[kUpPressed];
    m_owner->AddButtonStyle(kUpStyle, &up);
    ButtonStyleImages down;
    down.normal = &m_images[kDown];
    down.pressed = &m_images[kDownPressed];
    m_owner->AddButtonStyle(kDownStyle, &down);
}

// Right of the box, the pair centred on its middle line; an odd height leaves a one-pixel gap.
void CArrowBox::PlaceFromTarget() {
    const int32_t h = m_target->GetTotalHeight();
    const int32_t w = m_target->GetTotalWidth();
    const PackedPair at = m_target->GetLocation(false);
    m_x = ClampedPosition(PackedLow(at), w);
    m_y = ClampedPosition(PackedHigh(at), int64_t{h / 2} - m_arrowHeight);
    m_parity = h & 1;
    m_width = m_arrowWidth;
    m_height = 2 * m_arrowHeight + m_parity;
}

void CArrowBox::MakeButtons() {
    m_upButton = m_child->NewButton(0, 0, kUpStyle, kw::Transparent(true));
    m_downButton = m_child->NewButton(0, m_arrowHeight + m_parity, kDownStyle, kw::Transparent(true));
    HWND target = m_target->GetWindowHandle();
    m_upHandler = std::make_unique<CArrowHandler>(0, target);
    m_downHandler = std::make_unique<CArrowHandler>(1, target);
    if (m_upButton != nullptr) {
        m_upButton->SetHoverTracking(0, 0);
        m_upButton->SetHandler(m_upHandler.get(), nullptr);
    }
    if (m_downButton != nullptr) {
        m_downButton->SetHoverTracking(0, 0);
        m_downButton->SetHandler(m_downHandler.get(), nullptr);
    }
}

bool CArrowBox::Show() {
    return !m_failed && m_child != nullptr && m_child->Show(true);
}

bool CArrowBox::Redraw() {
    if (m_child == nullptr) return false;
    m_child->UpdateBgFromParent(true);
    if (m_downButton != nullptr) m_downButton->UpdateBg();
    if (m_upButton != nullptr) m_upButton->UpdateBg();
    return true;
}

PackedPair CArrowBox::GetLocation() const {
    if (m_failed || m_child == nullptr) return PackPair(0, 0);
    return PackPair(m_x, m_y);
}

PackedPair CArrowBox::GetSize() const {
    return PackPair(m_width, m_height);
}

}  // namespace Corv
