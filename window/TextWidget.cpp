/*
 * Shows a line of text in a borderless child window, over a solid colour or over pixels captured
 * from the parent so that it seems transparent. Create reads the options, makes and sizes the
 * window, then places and draws it. CalcPosition settles the place and captures the background
 * there; DrawText paints background, text and fade in that order. Operations on the finished
 * widget are gated by Live(). The captured pixels are shared with the window's pixels listener
 * under m_backgroundLock, and the nested CWidget forwards calls to its owner.
 */
#include "window/TextWidget.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/host/EngineCore.h"
#include "engine/start/WinEngineHost.h"
#include "engine/windows/EngineWindow.h"
#include "options/FontText.h"
#include "options/KeywordConstructors.h"
#include "options/KeywordValues.h"
#include "options/Placement.h"
#include "platform/win32.h"
#include "window/ClampedPosition.h"

namespace Corv {

namespace {

constexpr const char* kWindowOptions = "nosizing,child,nosysmenu,notaskbar,innersize,nocaption,hidden";
constexpr int32_t kMaxExtraWidth = 5000;
constexpr int32_t kMaxExtraHeight = 200;

// A missing option reads as false.
bool TrueIn(const kwTable& table, kwId id) {
    const bool* value = table.Get<bool>(id);
    return value != nullptr && *value;
}

int32_t IntIn(const kwTable& table, kwId id, int32_t fallback = 0) {
    const int32_t* value = table.Get<int32_t>(id);
    return value != nullptr ? *value : fallback;
}

// A colour given as a record (taken when valid) or, without a record, as a colour text the window
// knows. An invalid record is ignored without looking at a text.
bool ColourIn(CWindow& window, const kwTable& table, kwId recordId, kwId textId, RgbColor* colour) {
    if (const RgbColor* record = table.Get<RgbColor>(recordId)) {
        if (!record->isValid()) return false;
        *colour = *record;
        return true;
    }
    const char* const* text = table.Get<const char*>(textId);
    if (text == nullptr || *text == nullptr || **text == 0) return false;
    bool found = false;
    const RgbColor named = window.GetNamedColor(*text, &found);
    if (!found || !named.isValid()) return false;
    *colour = named;
    return true;
}

// Pixels take 3 bytes and rows are stride bytes apart: with a stride of 604, pixel 5 of row 2
// starts at byte 2 x 604 + 15 = 1223.
uint8_t* PixelAt(const CBitmap& bitmap, int x, int row) {
    return bitmap.pixels + static_cast<size_t>(row) * static_cast<size_t>(bitmap.stride) +
           static_cast<size_t>(x) * 3;
}

bool HasPixels(const CBitmap& bitmap) {
    return bitmap.pixels != nullptr && bitmap.width > 0 && bitmap.height > 0 && !bitmap.isInvalid();
}

}  // namespace

CTextWidget::CTextWidget(CWindow* parent, int32_t x, int32_t y, int32_t width, int32_t height,
                         const char* text, const ckw& options) {
    // Without a parent Create does not run, so no child window is made.
    if (parent == nullptr) return;
    m_parentWindow = parent;
    m_parentLink = WindowLink(parent);
    m_x = x;
    m_y = y;
    m_width = width;
    m_height = height;
    Create(text, options);
}

CTextWidget::~CTextWidget() {
    m_face.reset();
    if (m_created) {
        // The listener holds a bare pointer to this widget, so it must be removed before the
        // members it uses are destroyed.
        if (m_pixelsSource != nullptr) m_pixelsSource->SetPixelsListener({});
        if (m_host != nullptr) m_host->RemoveCleanup(this);
        m_text.Free();
    }
}

void CTextWidget::Create(const char* text, const ckw& options) {
    kwTable table;
    kwTable::Fill(options, table);
    m_face = std::make_unique<CWidget>(this);
    m_created = true;
    m_allowDrag = false;

    // The sizes as given are kept because a negative one does double duty: it asks for an
    // automatic size and says how much to add to it.
    const int32_t givenWidth = m_width, givenHeight = m_height;
    const bool autoHeight = m_height < 1, autoWidth = m_width < 1;
    if (autoHeight) m_height = 10;
    if (autoWidth) m_width = 200;
    // The window is made before the text can be measured, so an automatic size starts as 200 wide
    // or 10 high and is corrected below.
    HoldToParent(m_width, m_height);

    const char* const* name = table.Get<const char*>(kwId::Name);
    ckwList<2> windowOptions;
    windowOptions.Add(kw::Name(name != nullptr && *name != nullptr ? *name : ""));
    windowOptions.Add(kw::Opts(kWindowOptions));
    m_widgetWindow = m_parentWindow->NewChildWindow(this, m_x, m_y, m_width, m_height, "", windowOptions);

    SetFontRunCentering(true);
    SetUpdateMode(false);
    SetNoTextScroll(true);
    m_host = GetEngineHost();
    SetBkOpaque(false);

    // The parent's colours are the defaults: ColourIn writes its result on success alone, so a
    // missing or invalid option leaves them in place.
    m_bgColor = m_parentWindow->GetBkColor();
    m_fgColor = m_parentWindow->GetFgColor();
    m_hidden = TrueIn(table, kwId::Hidden);
    m_opacity = std::clamp(IntIn(table, kwId::Opacity), 0, 100);  // above 100 would give weights past 255
    m_padX = IntIn(table, kwId::PadX);
    m_padY = IntIn(table, kwId::PadY);
    m_allowDrag = TrueIn(table, kwId::AllowDrag);
    const bool backgroundGiven =
        ColourIn(*m_parentWindow, table, kwId::bgColor, kwId::bgColorText, &m_bgColor);
    ColourIn(*m_parentWindow, table, kwId::fgColor, kwId::fgColorText, &m_fgColor);

    CTextString font;
    GetKwFontText(font, table);
    // The font has to be set before the automatic width and height are measured below.
    if (!font.IsEmpty()) SetFont(font.GetText());
    ReadPlacement(table);
    // Without a valid background colour the widget is transparent, even when the option was not
    // given.
    m_transparent = TrueIn(table, kwId::Transparent) || !backgroundGiven;
    SetFgColor(m_fgColor);

    if (autoWidth && text != nullptr && *text != 0) {
        // A given width of -20 with a text 130 wide makes 150; -9000 adds no more than 5000.
        // Negating in 64 bits keeps INT32_MIN from overflowing.
        const auto extra = static_cast<int32_t>(
            givenWidth < 0 ? std::min(-static_cast<int64_t>(givenWidth), int64_t{kMaxExtraWidth}) : 0);
        m_width = PackedLow(GetTextSize(static_cast<HFONT>(nullptr), text)) + extra;
        HoldToParent(m_width, m_height);  // a text no window could show
        SetWindowSize(m_width, m_height, true);
    }
    if (autoHeight) {
        const auto extra = static_cast<int32_t>(
            givenHeight < 0 ? std::min(-static_cast<int64_t>(givenHeight), int64_t{kMaxExtraHeight}) : 0);
        // The same for the height: -4 with a font 16 high makes 20.
        m_height = GetFontHeight() + extra;
        SetWindowSize(m_width, m_height, true);
    }
    // Live() needs this flag, and CalcPosition and DrawText return at once without it, so it is
    // set before them.
    m_bound = true;
    m_pixelsSource = GetWindowData();
    // Registered before the first capture, so that a release of the window's pixels from then on
    // also drops the background.
    if (m_pixelsSource != nullptr) m_pixelsSource->SetPixelsListener({&CTextWidget::OnPixels, this});
    // The place asked for is kept apart from m_x and m_y, because CalcPosition falls back to it on
    // an axis that has no mode.
    m_requestedX = m_x;
    m_requestedY = m_y;
    CalcPosition();
    DrawBackground();
    if (text != nullptr && *text != 0) DrawText(text);
    // The notification carries this widget and code 0, the pair that OnNotify answers with an
    // update.
    SendNotifyHwnd(GetWindowHandle(), this, 0);
    SetClientDrag(m_allowDrag);
    if (!m_hidden) CWindow::Show(true);
}

namespace {

// The modes of CTextWidget (kPlaceNone aside) and a table cell's "leave this one as it is".
constexpr int32_t kStart = 0, kEnd = 1, kMiddle = 2, kKeep = -1;

// Where a widget placement puts the widget across and down in its parent, and its text across.
struct WidgetPlace {
    int32_t place, across, down, textAcross;
};
// Center and CenterX set the place across and leave the one down alone, CenterY does the reverse,
// and the corner and edge rows set both. Each row also sets the text across.
constexpr WidgetPlace kWidgetPlaces[] = {
    {Placement::Center, kMiddle, kKeep, kMiddle},     {Placement::CenterX, kMiddle, kKeep, kMiddle},
    {Placement::CenterY, kKeep, kMiddle, kMiddle},    {Placement::TopLeft, kStart, kStart, kStart},
    {Placement::TopCenter, kMiddle, kStart, kMiddle}, {Placement::TopRight, kEnd, kStart, kEnd},
    {Placement::BottomRight, kEnd, kEnd, kEnd},       {Placement::BottomCenter, kMiddle, kEnd, kMiddle},
    {Placement::BottomLeft, kStart, kEnd, kStart},
};

// Where a text placement puts the text inside the widget: across or down.
struct TextPlace {
    int32_t place, across, down;
};
// Each row moves the text along one axis and keeps the other.
constexpr TextPlace kTextPlaces[] = {
    {Placement::Center, kMiddle, kKeep},   {Placement::CenterX, kMiddle, kKeep},
    {Placement::RightCenter, kEnd, kKeep}, {Placement::LeftCenter, kStart, kKeep},
    {Placement::TopCenter, kKeep, kStart}, {Placement::BottomCenter, kKeep, kEnd},
    {Placement::CenterY, kKeep, kMiddle},
};

void SetUnlessKept(int32_t& mode, int32_t value) {
    if (value != kKeep) mode = value;
}

}  // namespace

// CenterXY centres the widget; a widget placement given as well wins where it says something.
void CTextWidget::ReadPlacement(const kwTable& table) {
    const int32_t place = Placement::FromKeywords(table[kwId::JustText], table[kwId::Just], 0, false);
    const int32_t text = Placement::FromKeywords(table[kwId::TextJustText], table[kwId::TextJust], 0, false);
    // This comes before the tables so that their rows can overwrite it: CenterXY with TopCenter
    // ends centred across and at the top.
    if (table.Has(kwId::CenterXY)) m_hMode = m_vMode = m_textJustH = kMiddle;
    for (const WidgetPlace& row : kWidgetPlaces)
        if (row.place == place) {
            SetUnlessKept(m_hMode, row.across);
            SetUnlessKept(m_vMode, row.down);
            SetUnlessKept(m_textJustH, row.textAcross);
        }
    // The text placement is applied last, so it wins over the text alignment implied by the
    // widget's: a TopRight widget with LeftCenter text has its text at the start.
    for (const TextPlace& row : kTextPlaces)
        if (row.place == text) {
            SetUnlessKept(m_textJustH, row.across);
            SetUnlessKept(m_textJustV, row.down);
        }
}

// ---- Placement and drawing --------------------------------------------------------------------

bool CTextWidget::CalcPosition() {
    if (!Live()) return false;
    if (m_hMode != kPlaceNone || m_vMode != kPlaceNone) {
        const PackedPair canvas = m_parentWindow->GetWindowSize(false);
        const int32_t w = PackedLow(canvas), h = PackedHigh(canvas);
        // In a parent 800 wide, a widget 200 wide goes to 0 for start, 600 for end and 300 for
        // middle.
        m_x = m_hMode == 0 ? 0 : m_hMode == 1 ? w - m_width : m_hMode == 2 ? (w - m_width) / 2 : m_requestedX;
        m_y = m_vMode == 0   ? 0
              : m_vMode == 1 ? h - m_height
              : m_vMode == 2 ? (h - m_height) / 2
                             : m_requestedY;
    }
    const int32_t fontHeight = GetFontHeight();
    // With a height of 40 and a font 16 high the text starts at 0, 24 or 12; a mode other than 0
    // and 1 centres it.
    m_textOffsetY = m_textJustV == 0   ? 0
                    : m_textJustV == 1 ? m_height - fontHeight
                                       : (m_height - fontHeight) / 2;
    // The pads go onto a computed place every time, onto a kept place once.
    const bool kept = m_hMode == kPlaceNone && m_vMode == kPlaceNone;
    // Without m_padsApplied, each Redraw of a widget with a kept place would push it further by
    // the pads.
    if (!kept || !m_padsApplied) {
        m_x = ClampedPosition(m_x, m_padX);
        m_y = ClampedPosition(m_y, m_padY);
        m_padsApplied = true;
    }
    // The capture reads the parent at m_x, m_y, so it has to wait until the place is final.
    CaptureBackground();
    if (m_x != m_requestedX || m_y != m_requestedY) SetPos(m_x, m_y);
    return true;
}

void CTextWidget::CaptureBackground() {
    // An opaque widget needs no capture, and once the window's pixels are released a new one would
    // just hold memory.
    if (!m_transparent || m_parentWindow == nullptr || PixelsGone()) return;
    CBitmap pixels = m_parentWindow->GetWindowBitmap(PackPair(m_x, m_y), PackPair(m_width, m_height));
    // A capture that yields no pixels leaves the earlier background in place.
    if (HasPixels(pixels)) KeepBackground(std::move(pixels));
}

void CTextWidget::DrawBackground() {
    // This shared pointer keeps the pixels alive while they are painted, even if OnPixels drops
    // the member meanwhile.
    const std::shared_ptr<const CBitmap> background = Background();
    if (m_transparent && background != nullptr && HasPixels(*background))
        DisplayBitmap(0, 0, *background);
    else
        Cls(m_bgColor);
}

// ---- The captured background ------------------------------------------------------------------

std::shared_ptr<const CBitmap> CTextWidget::Background() const {
    std::lock_guard<std::mutex> lock(m_backgroundLock);
    return m_background;
}

// The pixels went before the listener is called, and the listener takes the same lock: a capture
// made just before the release is either dropped here or by the listener after.
void CTextWidget::KeepBackground(CBitmap&& pixels) {
    // The shared copy is made before the lock is taken, which keeps the allocation out of the
    // locked part.
    auto kept = std::make_shared<const CBitmap>(std::move(pixels));
    std::lock_guard<std::mutex> lock(m_backgroundLock);
    if (PixelsGone()) return;
    m_background = std::move(kept);
    m_backgroundReleased = false;
}

bool CTextWidget::PixelsGone() const {
    const CEngineWindow* own = GetWindowData();
    // A widget without window data counts as not released.
    return own != nullptr && own->PixelsReleased();
}

// Under the widget window's drawing lock, on the thread that closes or shows the window.
void CTextWidget::OnPixels(void* widget, bool released) {
    if (!released) return;  // captured again by the next drawing
    auto* self = static_cast<CTextWidget*>(widget);
    // Declared before the lock, so it is destroyed after the lock is released and the pixels are
    // freed outside it.
    std::shared_ptr<const CBitmap> gone;
    std::lock_guard<std::mutex> lock(self->m_backgroundLock);
    gone = std::exchange(self->m_background, nullptr);
    // Set when there was a background to lose; DrawText reads it and captures again.
    if (gone != nullptr) self->m_backgroundReleased = true;
}

// Each channel becomes (channel x d + the background's channel x e) / 255 with d = opacity x 255 / 100
// and e = 255 - d: the text fades into the background colour or the captured pixels.
void CTextWidget::Fade(const CBitmap* background) {
    // Opacity 40 gives d = 102 and e = 153, so a channel of 200 over 50 becomes (200 x 102 + 50 x
    // 153) / 255 = 110. At 100, d is 255 and the text is unchanged.
    const int d = static_cast<int>(m_opacity) * 255 / 100, e = 255 - d;
    CBitmap canvas = GetWindowBitmap();
    if (!HasPixels(canvas)) return;
    // The background is read with the canvas's coordinates, so a size that differs would read the
    // wrong pixels or run past its end; the text then stays unfaded.
    if (background != nullptr && (background->width != canvas.width || background->height != canvas.height))
        return;
    // The channels are in the bitmap's byte order: blue, green, red.
    const uint8_t solid[3] = {static_cast<uint8_t>(m_bgColor.b), static_cast<uint8_t>(m_bgColor.g),
                              static_cast<uint8_t>(m_bgColor.r)};
    for (int row = 0; row < canvas.height; ++row)
        for (int x = 0; x < canvas.width; ++x) {
            uint8_t* pixel = PixelAt(canvas, x, row);
            const uint8_t* under = background != nullptr ? PixelAt(*background, x, row) : solid;
            // Where the canvas still shows the background, both values are equal and the weights
            // add up to 255, so the pixel keeps its value.
            for (int k = 0; k < 3; ++k) pixel[k] = static_cast<uint8_t>((pixel[k] * d + under[k] * e) / 255);
        }
    DisplayBitmap(0, 0, canvas);
}

void CTextWidget::DrawText(const char* text) {
    if (!Live()) return;
    // Redraws pass the widget's own stored text; the pointer comparison keeps m_text from being
    // assigned from its own buffer. A null text empties it.
    if (text != m_text.GetText()) m_text.Assign(text != nullptr ? text : "");
    Lock();
    if (m_backgroundReleased) CaptureBackground();  // the window was closed and is shown again
    // Painting the whole background first erases the previous text.
    DrawBackground();
    if (!m_text.IsEmpty()) {
        const CTextString line(m_text.GetText());
        const int32_t width = PackedLow(GetTextSize(static_cast<HFONT>(nullptr), line.GetText()));
        // In a widget 200 wide, a text 80 wide starts at 0, at 60 when centred, or at 115 at the
        // end, which leaves 5 pixels on the right. A centred text wider than the widget starts at
        // a negative x and loses both ends.
        const int32_t x = m_textJustH == 0   ? 0
                          : m_textJustH == 2 ? (m_width - width) / 2
                                             : m_width - width - 5;
        SetWritePos(x, m_textOffsetY);
        // The qualified call matters: this class's own Write calls DrawText and would recurse.
        CWindow::Write(line.GetText());
        // Opacity 0 means no fading, so the text shows at full strength, while 1 gives it a weight
        // of just 2 in 255.
        if (static_cast<int>(m_opacity) > 0) {
            const std::shared_ptr<const CBitmap> background = Background();
            if (!m_transparent)
                Fade(nullptr);
            else if (background != nullptr && HasPixels(*background))
                Fade(background.get());
        }
    }
    // During a drag OnMoving sends a notification instead of updating here.
    if (!m_movingDraw) Update(0);
    Unlock();
}

// ---- Operations -------------------------------------------------------------------------------

// A size no window could show is held to the parent window, as its child window is made: its
// pixels (and the background captured for it) are then those of a window.
void CTextWidget::HoldToParent(int32_t& width, int32_t& height) const {
    const CEngineWindow* parent = m_parentWindow != nullptr ? m_parentWindow->GetWindowData() : nullptr;
    // Without the parent's window data the size passes through unchanged.
    if (parent == nullptr) return;
    const SIZE held = parent->Size().HeldInside(width, height);
    width = held.cx;
    height = held.cy;
}

bool CTextWidget::Live() const {
    // Once the parent has closed, the link reports it and the operations do nothing, although
    // m_parentWindow still holds the old pointer.
    return m_bound && m_parentLink.IsOpen();
}

void CTextWidget::Write(const char* text) {
    if (Live()) DrawText(text);
}

void CTextWidget::Move(int32_t x, int32_t y) {
    if (!Live()) return;
    // An explicit place is meant exactly, so the pads are dropped and a later CalcPosition adds
    // nothing to it.
    m_padX = m_padY = 0;
    m_x = x;
    m_y = y;
    // The pixels under the new place are captured and drawn before the window goes there, so it
    // does not arrive with the old place's background.
    CaptureBackground();
    DrawText(m_text.GetText());
    SetPos(x, y);
}

// Nothing is redrawn or captured here; Redraw or UpdateBg does that for the new size.
bool CTextWidget::SetSize(PackedPair size) {
    if (m_widgetWindow == nullptr || !CWindow::isValid() || !Live()) return false;
    int32_t width = PackedLow(size), height = PackedHigh(size);
    HoldToParent(width, height);
    SetWindowSize(width, height, true);
    m_width = width;
    m_height = height;
    const PackedPair canvas = GetCanvasSize();
    // The canvas is resized when it is too small in either dimension and is kept when it already
    // covers the size.
    if (PackedLow(canvas) < width || PackedHigh(canvas) < height) SetCanvasSize(width, height, false);
    return true;
}

bool CTextWidget::Show(bool show) {
    return Live() && CWindow::Show(show);
}

bool CTextWidget::Hide(bool hide) {
    return Live() && CWindow::Hide(hide);
}

bool CTextWidget::UpdateBg(bool updateNow) {
    if (!Live()) return false;
    // The place stays as it is; this picks up what the parent has drawn beneath the widget since
    // the last capture.
    CaptureBackground();
    DrawText(m_text.GetText());
    if (updateNow) SendNotifyHwnd(GetWindowHandle(), this, 0);
    return true;
}

int CTextWidget::OnNotify(CWindow* sender, int code) {
    // Other senders and codes are ignored, with the same result of 1.
    if (sender == this && code == 0) Update(0);
    return 1;
}

int CTextWidget::OnMoving(int x, int y) {
    // Place and capture change together under the lock, which is released before DrawText takes it
    // for itself.
    Lock();
    m_x = x;
    m_y = y;
    CaptureBackground();
    Unlock();
    // Holds back the update inside DrawText; the notification after it asks for one instead.
    m_movingDraw = true;
    DrawText(m_text.GetText());
    m_movingDraw = false;
    SendNotifyHwnd(GetWindowHandle(), this, 0);
    return 1;
}

// ---- The widget face --------------------------------------------------------------------------

CWindow* CTextWidget::CWidget::GetWindow() {
    return m_owner != nullptr ? m_owner->m_widgetWindow : nullptr;
}

bool CTextWidget::CWidget::SetLocation(int32_t x, int32_t y) {
    if (m_owner == nullptr || !m_owner->Live()) return false;
    // True says that the call reached a live owner; the results of the move, and of showing and
    // hiding below, are not passed on.
    m_owner->Move(x, y);
    return true;
}

bool CTextWidget::CWidget::isValid() {
    return m_owner != nullptr && m_owner->Live() && m_owner->m_widgetWindow != nullptr &&
           m_owner->m_widgetWindow->isValid();
}

bool CTextWidget::CWidget::Show(bool show) {
    if (m_owner == nullptr || !m_owner->Live()) return false;
    m_owner->Show(show);
    return true;
}

bool CTextWidget::CWidget::Hide(bool hide) {
    if (m_owner == nullptr || !m_owner->Live()) return false;
    m_owner->Hide(hide);
    return true;
}

int32_t CTextWidget::CWidget::GetID() {
    // -1 stands for no widget window.
    return m_owner != nullptr && m_owner->m_widgetWindow != nullptr ? m_owner->m_widgetWindow->GetControlID()
                                                                    : -1;
}

const char* CTextWidget::CWidget::GetName() {
    return m_owner != nullptr && m_owner->m_widgetWindow != nullptr ? m_owner->m_widgetWindow->GetName()
                                                                    : nullptr;
}

bool CTextWidget::CWidget::Redraw() {
    // The place is computed again first, so a widget with a placement mode follows a parent whose
    // size has changed.
    if (m_owner == nullptr || !m_owner->CalcPosition()) return false;
    m_owner->DrawText(m_owner->m_text.GetText());
    return true;
}

bool CTextWidget::CWidget::UpdateBg(bool updateNow) {
    return m_owner != nullptr && m_owner->UpdateBg(updateNow);
}

}  // namespace Corv
