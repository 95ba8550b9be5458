// The panel's text rows, text widgets, labelled child windows and bitmaps.
#include <algorithm>
#include <atomic>
#include <memory>
#include <mutex>
#include <string>

#include "core/ColorSpaces.h"
#include "core/PackedPair.h"
#include "options/FontText.h"
#include "options/KeywordConstructors.h"
#include "options/KeywordValues.h"
#include "options/OptionString.h"
#include "options/Placement.h"
#include "platform/win32.h"
#include "toolkit/Corvane.h"
#include "tools/devpanel/DevControls.h"
#include "tools/devpanel/DevPanelKeywords.h"
#include "window/ColorChoice.h"
#include "window/TextWidget.h"
#include "window/Window.h"

namespace Corv {

namespace {

// The widest a measured text row or a child window may be, in pixels. Text widgets are given
// exactly this width.
constexpr int32_t kRowWidthMax = 380;

// The hidden window text rows are written into to find their height: made on first use and kept for
// the process. Shared by every panel; one thread at a time adds controls. Made on the GUI thread,
// which makes one at a time: the lock guards the pointer only, never the sends that make the window
// (a caller waiting for those under the lock would stop the GUI thread, or a thread taking back the
// interpreter lock, when either asked for the lock meanwhile).
CWindow* MeasuringWindow() {
    static std::mutex lock;
    static CWindow* window = nullptr;  // lock
    auto usable = [] {
        std::lock_guard<std::mutex> guard(lock);
        return window != nullptr && window->isValid() ? window : nullptr;
    };
    // This first look spares callers the trip to the GUI thread once the window exists.
    if (CWindow* made = usable()) return made;
    CCorvane::RunOnGuiThread([&]() -> int64_t {
        // Looked up again because another caller may have had the window made while this one
        // waited for the GUI thread.
        if (usable() != nullptr) return 1;
        CWindow* made = CCorvane::NewWindow(0, 0, 1500, 400, kw::Hidden(true));
        std::lock_guard<std::mutex> guard(lock);
        // A window that could not be made is stored as null, so the next call tries again.
        window = made != nullptr && made->isValid() ? made : nullptr;
        return 1;
    });
    return usable();
}

// The text widget returned without a panel window: never bound.
CTextWidget& EmptyDevTextWidget() {
    // Callers get the address of this one static object, so it must not be deleted.
    static CTextWidget empty(nullptr, 0, 0, 0, 0, nullptr);
    return empty;
}

RgbColor KeywordColour(const kwTable& table, kwId colourId, kwId textId, const RgbColor& fallback) {
    // The fallback is loaded first and the call's result is not looked at, so the fallback stands
    // whenever GetColorOrName writes nothing.
    RgbColor colour = fallback;
    GetColorOrName(table.Get<RgbColor>(colourId), table.Get<const char*>(textId), colour);
    return colour;
}

// The hue and saturation of the background with the lightness of the grey.
RgbColor WithLightnessOf(const RgbColor& background, const RgbColor& grey) {
    double h = 0, s = 0, l = 0, greyH = 0, greyS = 0, greyL = 0;
    RgbToHsl(background.r, background.g, background.b, h, s, l);
    RgbToHsl(grey.r, grey.g, grey.b, greyH, greyS, greyL);
    RgbColor out;
    HslToRgb(h, s, greyL, out.r, out.g, out.b);
    return out;
}

bool Usable(const CBitmap& bitmap) {
    return bitmap.isValid() && !bitmap.isInvalid() && bitmap.pixels != nullptr;
}

}  // namespace

// ---- Text rows --------------------------------------------------------------------------------------

int32_t CDevControls::MeasureTextRow(const char* text, const char* fontText) {
    // The text is written on the hidden window at the width the row will have; the distance the
    // write position has moved down, plus 4, is the row's height. The text must not be empty, as
    // line.back() below is undefined for an empty string; AddText makes sure of it with hasText.
    CWindow* measure = MeasuringWindow();
    if (measure == nullptr) return 50;
    // The same sum as in AddWindow, so the text is measured at the width it is shown in. With x at
    // 20 a fit width of 300 gives 260, and one of 1000 gives the cap of 380. A negative x counts
    // as 0.
    const int32_t width = std::clamp(FitWidth() - 2 * std::max(m_layout.x, 0), 10, kRowWidthMax);
    if (PackedLow(measure->GetWindowSize()) != width) measure->SetWindowSize(width, 400, true);
    measure->SetWritePos(0, 0);
    std::string line(text);
    // Without a final newline the write position would still stand on the last line, and that
    // line's height would be missing from the result.
    if (line.back() != '\n') line.push_back('\n');
    if (fontText != nullptr && *fontText != 0)
        measure->Write(line.c_str(), kw::Font(fontText));
    else
        measure->Write(line.c_str());
    return PackedHigh(measure->GetWritePos()) + 4;
}

CWindow* CDevControls::AddText(int32_t height, const char* text, const ckw& keywords) {
    if (!HasWindow()) return &EmptyWindow();
    UpdateHold hold(*this);
    kwTable table;
    kwTable::Fill(keywords, table);
    // The Height keyword comes first, then HeightF, then the argument. A value of 0 or less is
    // passed over, not obeyed: kw::Height(0) with an argument of 30 gives 30.
    int32_t h = 0;
    if (auto given = KwInt(table, kwId::Height); given && *given > 0)
        h = *given;
    else if (auto real = KwIntOrFloat(table, kwId::HeightF, kwId::HeightF); real && *real > 0)
        h = *real;
    else if (height > 0)
        h = height;
    const bool hasText = text != nullptr && *text != 0;
    // Decided before the default of 50 goes in, since h is never below 1 after that. The 50
    // therefore lasts only for a row without text.
    const bool measure = hasText && h < 1;
    if (h < 1) h = 50;
    const int32_t pad = std::clamp(KwInt(table, kwId::PadY).value_or(0), -kMaxRowHeight, kMaxRowHeight);
    CTextString fontText;
    GetKwFontText(fontText, table);
    if (measure) h = MeasureTextRow(text, fontText.GetText());
    h = RowHeight(h);

    ckwList<3> textWords;
    if (!fontText.IsEmpty()) textWords.Add(kw::Font(fontText.GetText()));
    // JustText and Just are tried first, TextJustText and TextJust only when those name no
    // placement. If neither pair does, no placement word is passed to the write.
    int32_t placement =
        Placement::FromKeywords(table[kwId::JustText], table[kwId::Just], Placement::None, false);
    if (placement == Placement::None)
        placement =
            Placement::FromKeywords(table[kwId::TextJustText], table[kwId::TextJust], Placement::None, false);
    if (placement != Placement::None) textWords.Add(kw::Just(placement));
    RgbColor colour;
    if (GetColorOrName(table.Get<RgbColor>(kwId::fgColor), table.Get<const char*>(kwId::fgColorText), colour))
        textWords.Add(kw::fgColor(colour));

    // The empty Title keeps AddWindow from drawing its numbered label: the null title passed below
    // asks for that label, but a Title keyword that is present replaces it. The window counter
    // still goes up, so a text row uses up a number.
    ckwList<5> windowWords;
    windowWords.Add(kw::NoBorder(true))
        .Add(kw::Transparent(true))
        .Add(kw::Title(""))
        .Add(kw::Height(RowHeight(int64_t{h} + pad)));
    windowWords.Add(keywords);
    // AddWindow turns 0 lines into 10, but a Height keyword above 0 overrides the height worked
    // out from lines.
    CWindow* window = AddWindow(nullptr, 0, windowWords);
    if (window == &EmptyWindow() || window == nullptr) return window;
    if (hasText) window->Write(text, textWords);
    // Takes back 10 pixels below the row, so that the next control stands closer to it.
    m_layout.nextY -= 10;
    window->SetClsMarksRedraw(true);
    return window;
}

// ---- Text widgets -----------------------------------------------------------------------------------

CTextWidget* CDevControls::AddTextWidgetEx(const char* text, int32_t height, const ckw& keywords) {
    if (!HasWindow()) return &EmptyDevTextWidget();
    UpdateHold hold(*this);
    // Read before the new widget is recorded, while Last() still means the control above it.
    const DevControlRecord* previous = Last();
    const bool previousIsWidget = previous != nullptr && previous->kind == DevControlKind::TextWidget;
    std::string s = text != nullptr ? text : "";
    bool merge = false;
    // A leading mark asks for the widget to be drawn up to the one above. "{+1.5}Hello" has its
    // closing brace at index 5, so six characters go and "Hello" is left; the number is skipped
    // and not used. "-Name" becomes "Name" in the same way. Text that starts with "{{" is left as
    // it is.
    if (text != nullptr && s.rfind("{{", 0) != 0) {
        if (!s.empty() && s[0] == '{') {
            size_t i = 1;
            while (i < s.size() && (s[i] == ' ' || s[i] == '\t')) ++i;
            if (i < s.size() && s[i] == '+') {
                // Merging happens only below another text widget. After any other control, or as
                // the first one, the mark is removed and the spacing stays.
                merge = previousIsWidget;
                ++i;
                while (i < s.size() && (std::isdigit(static_cast<unsigned char>(s[i])) || s[i] == '.')) ++i;
                const size_t close = s.find('}', i);
                // Without a closing brace only the mark and its digits go: "{+2Hi" leaves "Hi".
                s.erase(0, close == std::string::npos ? i : close + 1);
            }
        } else if (s.rfind("--", 0) == 0) {
            // A doubled dash stands for a real one: "--Name" shows "-Name" and does not merge. It
            // has to be tested before the single dash, which would match it too.
            s.erase(0, 1);
        } else if (!s.empty() && s[0] == '-') {
            s.erase(0, 1);
            merge = previousIsWidget;
        }
    }
    if (merge) m_layout.nextY -= 10;

    kwTable table;
    kwTable::Fill(keywords, table);
    const int32_t pad = KwPlace(table, kwId::PadY).value_or(0);
    // Counts newlines plus one, so "a\nb" is 2 lines, and a newline at the very end adds a line as
    // well.
    const int32_t lines = 1 + static_cast<int32_t>(std::count(s.begin(), s.end(), '\n'));
    CTextString fontText;
    GetKwFontText(fontText, table, "Arial,12");
    ckwList<4> words;
    if (Placement::FromKeywords(table[kwId::JustText], table[kwId::Just], Placement::None, false) ==
            Placement::TopCenter ||
        lines > 1)
        words.Add(kw::TextTopCenter());
    words.Add(kw::Font(fontText.GetText())).Add(kw::Transparent(true)).Add(keywords);
    // Only text of several lines with no height given is sized here: 3 lines in a font 18 high ask
    // for 54. The product is taken in 64 bits before RowHeight gets it.
    if (height == 0 && lines > 1) {
        CTextString metricsFont;
        GetKwFontText(metricsFont, table, "Arial 12");
        height = RowHeight(int64_t{lines} *
                           PackedHigh(m_window->GetTextMetrics(m_window->GetFont(metricsFont.GetText()))));
    }
    height = RowHeight(height);
    // The widget stands its own padY below the place it is given; the row follows it there, so the
    // next row starts below the widget.
    CTextWidget* widget =
        m_window->TextWidget(m_layout.x, m_layout.nextY, kRowWidthMax, height, s.c_str(), words);
    if (widget == nullptr) return nullptr;
    // An unbound widget has no owner yet, so it is deleted here. Callers therefore see null for a
    // failed widget but the shared empty widget for a panel without a window.
    if (!widget->IsBound()) {
        delete widget;
        return nullptr;
    }
    m_layout.nextY = LayoutY(int64_t{m_layout.nextY} + pad);
    // The record takes the size the widget really has, which may differ from the width and height
    // asked for.
    const PackedPair size = widget->GetSize();
    AddRecord(widget, DevControlKind::TextWidget, PackedLow(size), PackedHigh(size));
    UpdateLayout();
    InvalidateRect(widget->GetWindowHandle(), nullptr, TRUE);
    return widget;
}

// ---- Child windows ----------------------------------------------------------------------------------

CWindow* CDevControls::AddWindow(const char* title, int32_t lines, const ckw& keywords) {
    if (!HasWindow() || lines < 0) return &EmptyWindow();
    UpdateHold hold(*this);
    if (lines == 0) lines = 10;
    kwTable table;
    kwTable::Fill(keywords, table);
    const char* kwTitle = KwText(table, kwId::Title);
    std::string label;
    // A null title gives the numbered label unless a Title keyword is present, and the counter
    // goes up either way. An empty title uses the Title keyword if there is one and otherwise
    // means no label. Other text is used as it stands, whatever the keyword says.
    if (title == nullptr) {
        label = "Dev Window " + std::to_string(++m_counters.windows);
        if (table.Has(kwId::Title)) label = kwTitle != nullptr ? kwTitle : "";
    } else if (*title != 0) {
        label = title;
    } else if (table.Has(kwId::Title) && kwTitle != nullptr) {
        label = kwTitle;
    }

    // Without a usable colour keyword the child takes the panel's tint at the lightness of
    // m_windowGrey. A valid colour record beats a colour name, and a name that gives no valid
    // colour leaves the default in place.
    RgbColor background = WithLightnessOf(m_window->GetBkColor(), m_windowGrey);
    if (const auto* record = table.Get<kwValue::BgColor>(kwId::bgColor);
        record != nullptr && record->first.isValid())
        background = record->first;
    else if (const auto* text = table.Get<kwValue::ColorTextPair>(kwId::bgColorText);
             text != nullptr && text->first)
        if (RgbColor named = CCorvane::GetColor(text->first); named.isValid()) background = named;
    const RgbColor textColour =
        KeywordColour(table, kwId::fgColor, kwId::fgColorText, m_window->GetFgColor());
    const RgbColor labelColour =
        KeywordColour(table, kwId::LabelColor, kwId::LabelColorText, m_window->GetFgColor());

    CTextString fontText, labelFont;
    GetKwFontText(fontText, table, "12");
    GetKwLabelFontText(labelFont, table, "12");
    const int32_t ch = PackedHigh(m_window->GetTextMetrics(m_window->GetFont(fontText.GetText())));
    int32_t labelHeight = 0;
    if (!label.empty()) {
        const int32_t lh = PackedHigh(m_window->GetTextMetrics(m_window->GetFont(labelFont.GetText())));
        // A fifth of the font height is added as a gap, but at least 2 pixels: 16 gives 16 + 3 =
        // 19, and 8 gives 8 + 2 = 10. Without a label the height stays 0 and the child starts at
        // the row's top.
        labelHeight = lh + std::max(static_cast<int32_t>(lh * 0.2), 2);
    }
    const int32_t width = std::clamp(FitWidth() - 2 * std::max(m_layout.x, 0), 10, kRowWidthMax);
    // The line count sets the height only when no keyword does: 10 lines of a font 16 high ask for
    // 160, while a Height or HeightF above 0 replaces that.
    int32_t height = RowHeight(int64_t{ch} * lines);
    if (auto given = KwIntOrFloat(table, kwId::Height, kwId::HeightF); given && *given > 0)
        height = RowHeight(*given);
    const bool transparent = KwFlag(table, kwId::Transparent);

    ckwList<7> words;
    if (transparent) words.Add(kw::Transparent(true));
    words.Add(kw::Font(fontText.GetText())).Add(kw::bgColor(background)).Add(kw::Border(true));
    // The child is made hidden so that its font, colours and cleared background are in place
    // before Show below.
    words.Add(kw::Hidden(true)).Add(kw::Keyword203(true)).Add(keywords);
    // Kept because the label is drawn at this position after AddRecord and UpdateLayout have
    // worked on the layout.
    const int32_t top = m_layout.nextY;
    CWindow* child = m_window->ChildWindow(m_layout.x, top + labelHeight, width, height, words);
    // On failure nothing has been recorded and nextY has not moved, so the next control takes this
    // place. The caller gets the null or invalid child as it is.
    if (child == nullptr || !child->isValid()) return child;
    child->SetWindowSize(width, height, true);
    const PackedPair outer = child->GetWindowSize(true);
    // The record covers the child's outer size and the label above it: an outer height of 164 with
    // a label height of 19 counts as 183.
    AddRecord(child, DevControlKind::Window, PackedLow(outer), PackedHigh(outer) + labelHeight);
    UpdateLayout();
    child->SetFont(fontText.GetText());
    child->SetFgColor(textColour);
    InvalidateRect(child->GetWindowHandle(), nullptr, TRUE);
    if (transparent) child->SetNoTextScroll(true);
    if (!label.empty())
        m_window->WriteXY(m_layout.x, top, label.c_str(),
                          kw::Font(labelFont.GetText()) + kw::fgColor(labelColour));
    child->SetAutoUpdate(3);
    child->SetBkOpaque(!transparent);
    // Cleared only after the colours and the opaque setting are in place, so that the clear works
    // with them.
    child->Cls(-1, -1);
    child->Show(true);
    Refresh();
    // A region value of 1 asks for the whole frame to be painted. The message is sent, not posted,
    // so the border has been handled before the child is returned.
    SendMessageW(child->GetWindowHandle(), WM_NCPAINT, 1, 0);
    return child;
}

// ---- Bitmaps ----------------------------------------------------------------------------------------

bool CDevControls::AddBitmap(const CBitmap& bitmap, const char* title, const ckw& keywords) {
    if (!HasWindow()) return false;
    // Either part is enough: a title alone makes a text-only record, and a bitmap alone gets no
    // text.
    if (!Usable(bitmap) && (title == nullptr || *title == 0)) return false;
    UpdateHold hold(*this);
    kwTable table;
    kwTable::Fill(keywords, table);
    // Text measuring, drawing and the layout changes all run as one step on the GUI thread. The
    // result is dropped, so the method returns true even if the bitmap could not be copied.
    CCorvane::RunOnGuiThread([&] { return int64_t{AddBitmapOnGui(bitmap, title, table)}; });
    return true;
}

// A bitmap with a mask is blended over what the panel shows under it.
static void DisplayMasked(CWindow& window, int32_t x, int32_t y, const CBitmap& bitmap) {
    if (bitmap.mask == nullptr) {
        window.DisplayBitmap(x, y, bitmap);
        return;
    }
    CBitmap under = window.GetWindowBitmap(PackPair(x, y), PackPair(bitmap.width, bitmap.height));
    CBitmap blended;
    // If the captured patch is not the bitmap's size, or the blend fails, the bitmap is drawn
    // without blending rather than left out.
    if (under.width == bitmap.width && under.height == bitmap.height && bitmap.BlendOver(under, blended))
        window.DisplayBitmap(x, y, blended);
    else
        window.DisplayBitmap(x, y, bitmap);
}

bool CDevControls::AddBitmapOnGui(const CBitmap& bitmap, const char* title, const kwTable& table) {
    CBitmap* copy = nullptr;
    if (Usable(bitmap)) {
        // The panel keeps its own copy, so the caller's bitmap may go away afterwards. The record
        // holds the plain pointer, which stays good when the vector grows because only the
        // unique_ptr moves. If copying fails, width and height are 0 and the title is still drawn.
        auto owned = std::make_unique<CBitmap>();
        if (bitmap.mask != nullptr ? bitmap.CopyWithMask(*owned) : owned->CopyFrom(bitmap)) {
            copy = owned.get();
            m_bitmapCopies.push_back(std::move(owned));
        }
    }
    const int32_t width = copy != nullptr ? copy->width : 0, height = copy != nullptr ? copy->height : 0;
    const int32_t savedX = m_layout.x;
    const std::optional<int32_t> padX = KwPlace(table, kwId::PadX), padY = KwPlace(table, kwId::PadY);
    // PadY and PadX set the position outright instead of adding to it: a PadY of 30 puts the
    // bitmap at 30, or at 30 plus the icon height when there is a bar. PadY is added once more
    // below the bitmap at the end, and the old x is restored there.
    if (padY) m_layout.nextY = *padY + (BarOffset() ? m_iconHeight : 0);
    if (padX) m_layout.x = *padX;
    // Taken before AddRecord, so the bitmap and its title are drawn at this place whatever the
    // layout does next.
    const int32_t bx = m_layout.x, by = m_layout.nextY;
    AddRecord(copy, DevControlKind::Bitmap, width, height, 0);
    UpdateLayout();
    if (copy != nullptr) DisplayMasked(*m_window, bx, by, *copy);

    if (title != nullptr && *title != 0) {
        const char* options = m_window->GetOptionText();
        const char* fontValue = options != nullptr ? OptionString::GetOptionValue(options, "Font") : nullptr;
        const std::string font = fontValue != nullptr && *fontValue != 0 ? fontValue : "14";
        const OptionalColor colour = m_window->FindOptionColor(";TextColor;fgColor");
        const PackedPair size = m_window->GetTextSize(font.c_str(), title);
        const int32_t th = PackedHigh(size);
        const int32_t reference = copy != nullptr ? height : th;
        // A title alone was recorded with a height of 0, so its own height is added here to make
        // room.
        if (copy == nullptr) m_layout.nextY += th;
        // PadX counts again as the gap between bitmap and title: a PadX of 10 and a width of 64
        // put the text at 84. The title is centred on the bitmap's height: 100 against 20 starts
        // it 40 down.
        const int32_t tx = bx + padX.value_or(0) + width, ty = by + (reference - th) / 2;
        if (colour.found)
            m_window->WriteXY(tx, ty, title, kw::Font(font.c_str()) + kw::fgColor(colour.color));
        else
            m_window->WriteXY(tx, ty, title, kw::Font(font.c_str()));
        // A title taller than its bitmap sticks out above and below: 24 against 16 starts 4
        // higher, and nextY moves on by 8 + 10 = 18.
        if (th > reference) m_layout.nextY += th - reference + 10;
    }
    Refresh();
    m_layout.nextY += padY.value_or(0);
    m_layout.x = savedX;
    return true;
}

}  // namespace Corv
