// Bitmap windows: a bitmap shown in a pop-up window of its own that belongs to this window, placed
// in a cascade when no position is given; and the continue dialog, which the toolkit's dialog
// helper shows for the window.
#include <cstdlib>
#include <string>

#include "engine/host/EngineCore.h"
#include "engine/start/WinEngineHost.h"
#include "engine/windows/EngineWindow.h"
#include "options/KeywordConstructors.h"
#include "options/KeywordValues.h"
#include "options/Placement.h"
#include "window/ColorChoice.h"
#include "window/Window.h"
#include "window/WindowServices.h"

namespace Corv {
namespace {

// Turns a bitmap and a set of keywords into a finished child window. ReadLook gathers the keywords
// into one BitmapWindowLook, which then decides the window's size, its title, the bitmap's offset
// and whether the window is shown. BitmapWindow brings the picture to a positive height, takes a
// cascade slot, creates the window and has ShowBitmap draw into it; BitmapWindowR only negates the
// height and follows the same path. The cascade position is kept in the parent window and moves on
// from call to call. ContinueDialog stands apart and just hands a message to the dialog helper.
bool Flag(const kwTable& table, kwId id) {
    const bool* value = table.Get<bool>(id);
    return value != nullptr && *value;
}

int32_t IntOr(const kwTable& table, kwId id, int32_t fallback) {
    const int32_t* value = table.Get<int32_t>(id);
    return value != nullptr ? *value : fallback;
}

// What the keywords ask of a bitmap window.
struct BitmapWindowLook {
    bool hidden = false;
    int32_t padX = 0;
    int32_t padY = 0;
    int32_t placement = Placement::None;
    // Wins over placement: BitmapOffset tests it first.
    bool centred = false;
    // Negative in all three parts means that no background was asked for; ShowBitmap then clears
    // with the plain Cls().
    RgbColor background{-1, -1, -1};
    RgbColor text{-1, -1, -1};
    bool hasText = false;
    std::string title;
};

BitmapWindowLook ReadLook(const ckw& options) {
    kwTable table;
    kwTable::Fill(options, table);
    BitmapWindowLook look;
    look.hidden = Flag(table, kwId::Hidden);
    look.padX = IntOr(table, kwId::PadX, 0);
    look.padY = IntOr(table, kwId::PadY, 0);
    look.placement =
        Placement::FromKeywords(table[kwId::JustText], table[kwId::Just], Placement::None, false);
    look.centred = Flag(table, kwId::CenterXY);
    const auto* bgRecord = table.Get<kwValue::BgColor>(kwId::bgColor);
    const auto* bgText = table.Get<kwValue::ColorTextPair>(kwId::bgColorText);
    // Both sources are passed, the colour record and the colour text, with null for whichever
    // keyword is absent. When neither is given, the look is expected to keep its -1 default.
    GetColorOrName(bgRecord != nullptr ? &bgRecord->first : nullptr,
                   bgText != nullptr ? &bgText->first : nullptr, look.background);
    look.hasText = GetColorOrName(table.Get<RgbColor>(kwId::fgColor),
                                  table.Get<const char*>(kwId::fgColorText), look.text);
    const char* const* title = table.Get<const char*>(kwId::Title);
    if (title != nullptr && *title != nullptr) look.title = *title;
    return look;
}

// Where the bitmap sits in a window of its size plus the padding.
POINT BitmapOffset(const BitmapWindowLook& look) {
    // The padding is the spare room around the bitmap, so an offset of 0 puts it against the left
    // or top edge and the full padding against the right or bottom one. With padX 21 the half is
    // 10, and the odd pixel falls on the right.
    const int32_t halfX = look.padX / 2, halfY = look.padY / 2;
    if (look.centred) return {halfX, halfY};
    switch (look.placement) {
        case Placement::LeftCenter:
            return {0, halfY};
        case Placement::RightCenter:
            return {look.padX, halfY};
        case Placement::TopCenter:
            return {halfX, 0};
        case Placement::BottomCenter:
            return {halfX, look.padY};
        // Placement::None and the placements without a case of their own are centred both ways.
        default:
            return {halfX, halfY};
    }
}

std::string BitmapWindowTitle(const BitmapWindowLook& look, CWinEngineHost* host) {
    // An empty title counts as none. For a program named demo the fallback is "Bitmap Window -
    // demo".
    if (!look.title.empty()) return look.title;
    const char* program = host != nullptr ? host->programName.GetTextOrNull() : nullptr;
    if (program != nullptr && program[0] != 0) return std::string("Bitmap Window - ") + program;
    return "Bitmap Window";
}

// Step 7 of a bitmap window: cleared, the bitmap drawn at its offset, copied to the screen and on top.
void ShowBitmap(CWindow& window, const CBitmap& bitmap, bool reversed, const BitmapWindowLook& look) {
    const bool noBackground = look.background.r < 0 && look.background.g < 0 && look.background.b < 0;
    if (noBackground)
        window.Cls();
    else
        window.Cls(look.background);
    // Nothing is written here; the colour is set for text written to the window later.
    if (look.hasText && look.text.isValid()) window.SetFgColor(look.text);
    // Switched off before the bitmap is drawn, so that the explicit update below copies the
    // finished picture.
    window.SetAutoUpdate(0);
    const POINT offset = BitmapOffset(look);
    if (reversed) {
        CBitmap upright;
        // The flip is done on a copy because the bitmap received here can share its pixels with
        // the caller's. If the copy or the flip fails, the window shows just its cleared
        // background.
        if (bitmap.CopyTo(upright) && upright.FlipVertical())
            window.DisplayBitmap(offset.x, offset.y, upright);
    } else {
        window.DisplayBitmap(offset.x, offset.y, bitmap);
    }
    window.GetWindowData()->PacedUpdate(0, false, false);
    window.BringToTop();
}

}  // namespace

CWindow* CWindow::BitmapWindow(int32_t x, int32_t y, const CBitmap& bitmap, const ckw& options) {
    if (!Usable() || !bitmap.isValid()) return &EmptyWindow();
    // A negative height stands for the same rows in reverse order.
    CBitmap flipped;
    // The sign is remembered because the view made next has a positive height, which gives a
    // usable window size but no longer tells ShowBitmap to turn the rows round. The view is
    // declared outside the branch since `shown` refers to it until the end.
    const bool reversed = bitmap.height < 0;
    if (reversed) bitmap.FlipCopy(flipped);
    const CBitmap& shown = reversed ? flipped : bitmap;
    if (shown.isInvalid()) return &EmptyWindow();

    // The slot is read before the cascade moves on. The move happens even when the caller gives
    // both coordinates, or when the size check below fails, so such calls use up a slot too.
    const POINT next{m_cascade.nextX, m_cascade.nextY};
    m_cascade.nextX += m_cascade.stepX;
    m_cascade.nextY += m_cascade.stepY;
    // Past the limit a new column starts one stepX to the right of the last column's start, back
    // at the top. With steps of 20, a limit of 60 and a start at (0, 0), the slots are (0, 0),
    // (20, 20), (40, 40), then (20, 0).
    if (m_cascade.nextY >= m_cascade.limitY) {
        ++m_cascade.columns;
        m_cascade.columnX += m_cascade.stepX;
        m_cascade.nextX = m_cascade.columnX;
        m_cascade.nextY = m_cascade.columnY;
    }
    // Each coordinate is replaced on its own, so a caller can fix x and leave y to the cascade.
    if (x == kCascadePosition) x = next.x;
    if (y == kCascadePosition) y = next.y;

    const BitmapWindowLook look = ReadLook(options);
    const std::string title = BitmapWindowTitle(look, m_host);
    // Added in 64 bits so that a huge padding cannot overflow before the range check. Negative
    // padding is accepted while at least one pixel remains: width 100 with padX -99 passes, -100
    // does not.
    const int64_t width = int64_t{shown.width} + look.padX, height = int64_t{shown.height} + look.padY;
    if (width < 1 || height < 1 || width > INT32_MAX || height > INT32_MAX) return &EmptyWindow();
    CWindow* window = NewChildWindow(x, y, static_cast<int32_t>(width), static_cast<int32_t>(height),
                                     title.c_str(), kw::NoTaskbar(true) + kw::Hidden(look.hidden));
    // A window that could not be set up is returned as it is, so callers test Usable() on the
    // result.
    if (!window->Usable()) return window;
    window->SetClientDrag(true);
    window->SetPos(x, y);
    window->SetWindowHandler(&window->m_bitmapWindowHandler, window);
    if (window->m_extras) window->m_extras->clsStored = false;
    ShowBitmap(*window, shown, reversed, look);
    // Shown only after ShowBitmap has drawn the content. A hidden window is drawn just the same
    // and can be shown later by the caller.
    if (!look.hidden) window->Show(true);
    return window;
}

CWindow* CWindow::BitmapWindowR(const CBitmap& bitmap, const ckw& options) {
    if (!Usable() || !bitmap.isValid() || bitmap.isInvalid()) return &EmptyWindow();
    CBitmap view;
    bitmap.FlipCopy(view);  // the same memory with the height negated
    return BitmapWindow(kCascadePosition, kCascadePosition, view, options);
}

// Does nothing when no dialog helper is installed. A null text is replaced by the default prompt
// and a null title by an empty one; the caller's options are added after the title.
void CWindow::ContinueDialog(const char* text, const char* title, const ckw& options) {
    if (!Usable()) return;
    auto info = GetWindowServices().infoDialog;
    if (info == nullptr) return;
    const std::string message = std::string("\n") + (text != nullptr ? text : "  Press to Continue  ");
    ckwList<2> words;
    words.Add(kw::Title(title != nullptr ? title : "")).Add(options);
    info(this, message.c_str(), words);
}

}  // namespace Corv
