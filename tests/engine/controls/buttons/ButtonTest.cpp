/*
 * Checks how engine buttons look and react, by two routes. The painting tests fill a button's
 * record, hand a made-up draw request to the parent window and read the resulting pixels from a
 * memory bitmap. The others drive the real window with mouse, keyboard and messages, wait until
 * the GUI is idle, and then compare the record, the parent's event count and what an attached
 * recorder heard. Where a button outlives the recorder's use, the recorder is detached before it
 * goes out of scope, because the engine holds only a pointer to it.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <mutex>
#include <string>
#include <vector>

#include "ControlFixture.h"
#include "core/Bitmap.h"
#include "engine/controls/EngineControls.h"
#include "engine/controls/OwnerDrawButton.h"

using namespace CorvTest;

namespace {

// One size for the canvas, the buttons painted into it and their state bitmaps, so a button's
// client pixel (x, y) is the canvas pixel (x, y). On the parent such a button takes {10, 10, 70,
// 40}.
constexpr int kW = 60, kH = 30;

// Counts what the engine asks of a button's handler. The engine's calls and the test's reads can
// come from different threads, hence the atomics and the mutex around the vector.
class CButtonRecorder : public CButtonHandler {
public:
    // What OnPressed returns. A test that wants another answer must set it before the press, since
    // it is read during the call.
    std::atomic<int> pressedAnswer{kHandlerNormal};
    std::atomic<int> ups{0}, chars{0};
    std::mutex lock;
    // One clock reading in milliseconds for each press, in order and guarded by lock. Its length
    // is also the press count, so the two can't disagree.
    std::vector<int32_t> pressTimes;

    int Pressed() {
        std::lock_guard guard(lock);
        return static_cast<int>(pressTimes.size());
    }
    int OnPressed() override {
        std::lock_guard guard(lock);
        // The press is recorded whatever the answer is, so Pressed() also counts presses that the
        // engine then ignores or keeps silent.
        pressTimes.push_back(Platform::ClockMs());
        return pressedAnswer.load();
    }
    int OnButtonUp() override {
        ups.fetch_add(1);
        return kHandlerNormal;
    }
    int OnChar(int) override {
        chars.fetch_add(1);
        return kHandlerNormal;
    }
};

// A 32-bit top-down memory picture to paint a draw request into.
struct Canvas {
    HDC dc = nullptr;
    HBITMAP bitmap = nullptr;
    HGDIOBJ old = nullptr;
    // Points into the bitmap's own memory, so it is valid only until the bitmap is deleted. 32-bit
    // rows need no padding: a row is exactly kW values long.
    uint32_t* bits = nullptr;  // 0x00RRGGBB

    Canvas() {
        BITMAPINFO info{};
        info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
        info.bmiHeader.biWidth = kW;
        // The negative height puts the top row first in memory. With a positive one, y * kW + x
        // would address the picture upside down.
        info.bmiHeader.biHeight = -kH;
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        info.bmiHeader.biCompression = BI_RGB;
        void* memory = nullptr;
        bitmap = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &memory, nullptr, 0);
        bits = static_cast<uint32_t*>(memory);
        dc = CreateCompatibleDC(nullptr);
        old = SelectObject(dc, bitmap);
        // Magenta reads the same in the bits' order and as a COLORREF, so a test can pass the same
        // 0xFF00FF to Count to find untouched pixels.
        Clear(0xFF00FF);
    }
    ~Canvas() {
        // A bitmap can't be deleted while it is selected into a device context, so the old one
        // goes back in first.
        SelectObject(dc, old);
        DeleteDC(dc);
        DeleteObject(bitmap);
    }
    // Takes the colour in the order of the bits, red in the high byte, while At and Count speak
    // COLORREF, red in the low byte.
    void Clear(uint32_t rgb) { std::fill_n(bits, kW * kH, rgb); }
    // COLORREF of a pixel.
    COLORREF At(int x, int y) const {
        // GDI may batch drawing calls, so they are flushed before the memory is read directly.
        GdiFlush();
        uint32_t v = bits[y * kW + x];
        // Swaps red and blue and leaves green in place: bits 0x112233 give the COLORREF 0x332211.
        return ((v >> 16) & 0xFF) | (v & 0xFF00) | ((v & 0xFF) << 16);
    }
    // Counts exact matches from column fromX to the right edge. Pixels of a smoothed letter edge
    // have a mixed colour and don't count, so tests ask for more than 0 pixels of a text colour,
    // not for a fixed number.
    int Count(COLORREF colour, int fromX = 0) const {
        int n = 0;
        for (int y = 0; y < kH; ++y)
            for (int x = fromX; x < kW; ++x) n += At(x, y) == colour;
        return n;
    }
};

// Paints the button's draw request into the canvas as the parent's WM_DRAWITEM would.
bool Paint(ParentWindow& parent, int32_t number, Canvas& canvas, UINT itemState,
           UINT action = ODA_DRAWENTIRE) {
    DRAWITEMSTRUCT request{};
    request.CtlType = ODT_BUTTON;
    request.itemAction = action;
    request.itemState = itemState;
    request.hwndItem = HandleOf(number);
    request.hDC = canvas.dc;
    // The request starts at 0, 0 and not at the button's place on the parent, because the canvas
    // stands for the button alone.
    request.rcItem = {0, 0, kW, kH};
    LRESULT result = 0;
    bool done = parent.window->DrawControlItem(WM_DRAWITEM, 0, &request, &result);
    GdiFlush();
    // True only if the window took the request and also answered 1. Tests about a button that is
    // left to default painting ignore this and look at the canvas instead.
    return done && result == 1;
}

HFONT TestFont() {
    // Created once and shared by the tests' buttons. The strokes are large and bold so that they
    // contain pixels of the pure text colour, which Count needs.
    static HFONT font = CreateFontW(-22, 0, 0, 0, FW_BOLD, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, 0, L"Arial");
    return font;
}

// State bitmaps: state i is solid (10 + 30 i, 40, 60).
COLORREF StateColour(int state) {
    // Only red differs between states: state 2 gives (70, 40, 60). Up to state 8 (red 250) the
    // value fits its byte; a larger one would spill into green.
    return static_cast<COLORREF>((10 + 30 * state) | 40 << 8 | 60 << 16);
}
// In COLORREF order these are red, green, blue and yellow. Their green part is 0 or 255 while the
// state bitmaps have 40, so counting a text colour never picks up background.
constexpr COLORREF kNormalText = 0x0000FF, kDownText = 0x00FF00, kCheckedText = 0xFF0000,
                   kDisabledText = 0x00FFFF;

// Setup for a button drawn from bitmaps, one solid picture per state, with a separate text colour
// for each look. It leaves ctl.style alone, so a test that depends on push, check or radio
// behaviour sets that itself.
void StyledButton(ControlRecord& t) {
    t.button->bitmapStyled = 1;
    t.button->stateBitmaps = new CBitmap[kButtonStateCount];
    for (int i = 0; i < kButtonStateCount; ++i) {
        t.button->stateBitmaps[i] = CBitmap::Create(kW, kH);
        t.button->stateBitmaps[i].FillRect(StateColour(i));
    }
    // The text may only show from x = 20 to 20 + 40 = 60, the right edge. That keeps the left part
    // of the button free for reading the bare state bitmap.
    t.button->clipLeft = 20;
    t.button->clipWidth = 40;
    t.button->clipHeight = kH;
    t.button->styledNormalText = kNormalText;
    t.button->styledDownText = kDownText;
    t.button->styledCheckedText = kCheckedText;
    t.button->styledDisabledText = kDisabledText;
    t.ctl.font = TestFont();
}

// The framework builds a new fixture for each test, so each one gets its own parent window. As a
// member, the parent outlives the locals of the test body.
class ButtonTest : public ::testing::Test {
protected:
    ParentWindow parent;
};

// Runs one button through a table of record flags and item states. The background pixel tells
// which bitmap was chosen, and the text colour is checked separately because several bitmaps share
// one colour.
TEST_F(ButtonTest, StyledButtonsPaintTheStateBitmapAndTextColourOfEachState) {
    int32_t number = AddControl(parent, kControlButton, L"ce_MirButton", BS_OWNERDRAW,
                                {10, 10, 10 + kW, 10 + kH}, L"W", StyledButton);
    struct Case {
        const char* what;
        int style;  // 1 push, 2 check box, 3 radio button
        bool pressed, checked, hot, disabled;
        UINT itemState;
        int state;
        COLORREF text;
    };
    // The rows pin the precedence. Held needs both ODS_SELECTED and ODS_FOCUS: a held push button
    // shows the checked look and a held check box the checked-down look, while selected alone
    // changes nothing. Disabled wins over held, as in the last row, where only the checked flag
    // still picks between the two disabled bitmaps.
    const Case cases[] = {
        {"normal", 1, false, false, false, false, 0, kButtonNormal, kNormalText},
        {"toggled down", 1, true, false, false, false, 0, kButtonDown, kDownText},
        {"checked", 2, false, true, false, false, 0, kButtonChecked, kCheckedText},
        {"checked and down", 2, true, true, false, false, 0, kButtonCheckedDown, kDownText},
        {"push held", 1, false, false, false, false, ODS_SELECTED | ODS_FOCUS, kButtonChecked, kCheckedText},
        {"check box held", 2, false, false, false, false, ODS_SELECTED | ODS_FOCUS, kButtonCheckedDown,
         kDownText},
        {"selected without focus", 2, false, true, false, false, ODS_SELECTED, kButtonChecked, kCheckedText},
        {"hot flag", 1, false, false, true, false, 0, kButtonChecked, kCheckedText},
        {"hot light", 1, false, false, false, false, ODS_HOTLIGHT, kButtonDown, kDownText},
        {"hot light checked", 3, false, true, false, false, ODS_HOTLIGHT, kButtonHotChecked, kDownText},
        {"disabled item", 1, false, false, false, false, ODS_DISABLED, kButtonDisabled, kDisabledText},
        {"disabled record checked", 2, false, true, false, true, ODS_SELECTED | ODS_FOCUS,
         kButtonDisabledChecked, kDisabledText},
    };
    Canvas canvas;
    for (const Case& c : cases) {
        {
            CRecordPin r = Record(number);
            r->ctl.style = c.style;
            r->button->pressed = c.pressed;
            r->ctl.checked = c.checked;
            r->button->hot = c.hot;
            r->button->disabled = c.disabled;
        }
        // Wipes the previous case, so that a paint that draws nothing can't pass on old pixels.
        canvas.Clear(0xFF00FF);
        ASSERT_TRUE(Paint(parent, number, canvas, c.itemState)) << c.what;
        // Column 2 lies left of the text clip at 20, so no letter can cover this pixel.
        EXPECT_EQ(canvas.At(2, 2), StateColour(c.state)) << c.what;
        EXPECT_GT(canvas.Count(c.text), 0) << c.what;
        // The label must be drawn in one colour only; a second pass in another state's colour
        // would leave pixels here.
        for (COLORREF other : {kNormalText, kDownText, kCheckedText, kDisabledText})
            if (other != c.text) {
                EXPECT_EQ(canvas.Count(other), 0) << c.what;
            }
    }
    // The text colour override replaces every colour but the disabled one.
    {
        CRecordPin r = Record(number);
        r->ctl.style = 1;
        // The last table row left the record checked and disabled. Were disabled still set, its
        // colour would hide the override.
        r->ctl.checked = r->button->pressed = r->button->hot = r->button->disabled = 0;
        r->button->hasTextOverride = 1;
        r->button->textOverride = 0xFFFFFF;
    }
    Paint(parent, number, canvas, 0);
    EXPECT_GT(canvas.Count(0xFFFFFF), 0);
    // The canvas isn't cleared here: the state bitmap covers the full 60 by 30 pixels, so the
    // white letters of the paint before must be gone.
    Paint(parent, number, canvas, ODS_DISABLED);
    EXPECT_GT(canvas.Count(kDisabledText), 0);
    EXPECT_EQ(canvas.Count(0xFFFFFF), 0);
}

TEST_F(ButtonTest, ADegenerateTextClipShowsBadClipAcrossTheWholeButton) {
    int32_t number = AddControl(parent, kControlButton, L"ce_MirButton", BS_OWNERDRAW,
                                {10, 10, 10 + kW, 10 + kH}, L"W", StyledButton);
    Canvas canvas;
    Paint(parent, number, canvas, 0);
    int insideClip = canvas.Count(kNormalText, 20);
    EXPECT_EQ(canvas.Count(kNormalText), insideClip);  // a good clip keeps the text right of x = 20
    // Too narrow to hold the text, so the clip is dropped altogether rather than cutting the label
    // down to five columns.
    Record(number)->button->clipWidth = 5;
    canvas.Clear(0xFF00FF);
    Paint(parent, number, canvas, 0);
    // The whole count less the count from column 20 on leaves the letters' pixels in columns 0 to
    // 19, where the good clip allowed none.
    EXPECT_GT(canvas.Count(kNormalText) - canvas.Count(kNormalText, 20), 0);  // now also left of the clip
}

TEST_F(ButtonTest, HandPaintedButtonsRaiseSinkAndGreyTheirText) {
    int32_t number = AddControl(parent, kControlButton, L"ce_MirButton", BS_OWNERDRAW,
                                {10, 10, 10 + kW, 10 + kH}, L"WW", [](ControlRecord& t) {
                                    t.ctl.style = 1;
                                    t.ctl.bgColor = 0x336699;
                                    t.ctl.textColor = 0x000000;
                                    t.button->borderStyle = 1;
                                    t.ctl.textX = 12;
                                    t.ctl.textY = 4;
                                    t.ctl.font = TestFont();
                                });
    Canvas canvas;
    Paint(parent, number, canvas, 0);
    // Row 15 + 12 = 27 lies below the letters and above the bottom edge, so only the face colour
    // can be there.
    EXPECT_EQ(canvas.At(kW / 2, kH / 2 + 12), 0x336699u);  // the face
    EXPECT_EQ(canvas.At(kW / 2, 0), 0xFFFFFFu);            // raised: white on top and left
    EXPECT_EQ(canvas.At(0, kH / 2), 0xFFFFFFu);
    EXPECT_EQ(canvas.At(kW / 2, kH - 1), 0x404040u);  // dark grey at the bottom and right
    EXPECT_EQ(canvas.At(kW - 1, kH / 2), 0x404040u);
    EXPECT_EQ(canvas.At(kW - 2, kH / 2), 0x808080u);  // grey inside them
    EXPECT_GT(canvas.Count(0x000000), 0);

    // Selected without focus is enough to sink this look, unlike the bitmap look, which also wants
    // the focus. Light and dark change sides: the left column turns from white to dark grey and
    // the right one from dark grey to white.
    Paint(parent, number, canvas, ODS_SELECTED);  // pushed: the edge sinks
    EXPECT_EQ(canvas.At(0, kH / 2), 0x404040u);
    EXPECT_EQ(canvas.At(1, kH / 2), 0x808080u);
    EXPECT_EQ(canvas.At(kW - 1, kH / 2), 0xFFFFFFu);

    // The count of black below must be 0, so no letter of the earlier paints may be left on the
    // canvas.
    canvas.Clear(0xFF00FF);
    Paint(parent, number, canvas, ODS_DISABLED);
    EXPECT_GT(canvas.Count(0xC0C0C0), 0);
    EXPECT_EQ(canvas.Count(0x000000), 0);

    // A check box with border style 0 is left to the default painting.
    {
        CRecordPin r = Record(number);
        r->ctl.style = 2;
        r->button->borderStyle = 0;
    }
    canvas.Clear(0xFF00FF);
    Paint(parent, number, canvas, 0);
    // All 60 * 30 = 1800 pixels are still magenta, so neither face, edge nor text was drawn.
    EXPECT_EQ(canvas.Count(0xFF00FF), kW * kH);
}

TEST_F(ButtonTest, ThemedButtonsGreyADisabledTextAndBlendWithTheirOpacity) {
    int32_t number = AddControl(parent, kControlButton, L"ce_MirButton", BS_OWNERDRAW,
                                {10, 10, 10 + kW, 10 + kH}, L"WW", [](ControlRecord& t) {
                                    t.ctl.style = 1;
                                    t.ctl.textColor = 0x102030;
                                    t.button->useVisualStyle = 1;
                                    t.button->partId = BP_PUSHBUTTON;
                                    // Minus one turns blending off, so the first half of the test
                                    // sees the plain themed look.
                                    t.button->opacity = -1;
                                    t.ctl.font = TestFont();
                                });
    // The theme is opened only now because it needs the button's window, which AddControl has to
    // create first.
    Record(number)->button->theme = Engine()->Libraries().OpenThemeData()(HandleOf(number), L"Button");
    Canvas canvas;
    Paint(parent, number, canvas, 0);
    EXPECT_GT(canvas.Count(0x102030), 0);
    EXPECT_EQ(canvas.Count(0x808080), 0);
    Record(number)->button->disabled = 1;
    Paint(parent, number, canvas, 0);
    EXPECT_GT(canvas.Count(0x808080), 0);
    EXPECT_EQ(canvas.Count(0x102030), 0);

    // With an opacity the button is painted over the parent's pixels under it (red here) and blended
    // into them: half opacity lies halfway between the opaque look and the red.
    HBRUSH red = CreateSolidBrush(0x0000FF);
    RECT all{0, 0, 400, 300};
    // Fills the parent's back buffer, from which the blend takes the pixels under the button. The
    // rectangle is much larger than the button, so its exact place doesn't matter.
    FillRect(parent.window->Surface().MemoryDc(), &all, red);
    DeleteObject(red);
    {
        CRecordPin r = Record(number);
        r->button->disabled = 0;
        r->button->opacity = 255;
    }
    Paint(parent, number, canvas, 0);
    // Opacity 255 gives the look without any red showing through; the same pixel is then read
    // again at 128 and compared with this one.
    COLORREF opaque = canvas.At(4, kH / 2);
    Record(number)->button->opacity = 128;
    Paint(parent, number, canvas, 0);
    COLORREF blended = canvas.At(4, kH / 2);
    // Walks red, green and blue of the COLORREF; the red backdrop adds 255 to the first and 0 to
    // the others. An opaque value of 200 should give (200 * 128 + 255 * 127) / 255 = 227 in red
    // and 100 in green or blue, with 2 of slack for rounding.
    for (int shift : {0, 8, 16}) {
        int under = shift == 0 ? 255 : 0, over = static_cast<int>((opaque >> shift) & 0xFF);
        EXPECT_NEAR(static_cast<int>((blended >> shift) & 0xFF), (over * 128 + under * 127) / 255, 2)
            << shift;
    }
    // If the opaque pixel were already pure red, the sums above would hold at any opacity and
    // prove nothing.
    EXPECT_NE(blended, opaque);
}

// A radio button's redraw for a new state or focus restores only its mark's area (from the parent's
// pixels or its colour) and repaints the mark there, blended over the parent's pixels or not: the
// caption of the last whole draw stays.
TEST_F(ButtonTest, ARadioButtonsMarkRedrawKeepsItsCaption) {
    constexpr COLORREF kUnder = 0x305070, kCaption = 0x10E010;
    constexpr COLORREF kStale = 0x070707;  // grey: the same in the canvas bits and as a COLORREF
    constexpr int kGlyph = 13;             // the theme's mark width; its area is one pixel wider
    struct Case {
        const char* name;
        bool fromParent;
        int opacity;
        UINT action;
    };
    for (const Case& c : {Case{"parent's pixels, select", true, -1, ODA_SELECT},
                          Case{"parent's pixels, focus", true, -1, ODA_FOCUS},
                          Case{"background colour, select", false, -1, ODA_SELECT},
                          Case{"blended over the parent, select", true, 255, ODA_SELECT}}) {
        int32_t number = AddControl(parent, kControlButton, L"ce_MirButton", BS_OWNERDRAW,
                                    {10, 10, 10 + kW, 10 + kH}, L"WW", [&](ControlRecord& t) {
                                        t.ctl.style = 3;
                                        t.ctl.textColor = kCaption;
                                        t.ctl.bgColor = kUnder;
                                        t.ctl.font = TestFont();
                                        t.button->useVisualStyle = 1;
                                        t.button->partId = BP_RADIOBUTTON;
                                        t.button->glyphWidth = kGlyph;
                                        t.button->opacity = c.opacity;
                                        t.button->bgFromParent = c.fromParent;
                                        t.button->bgBrush = !c.fromParent;
                                        // Only the cases that restore from the parent's pixels
                                        // need a saved background picture; the other one fills
                                        // with the brush and colour set above.
                                        if (!c.fromParent) return;
                                        t.ctl.background = new CBitmap(CBitmap::Create(kW, kH));
                                        t.ctl.background->FillRect(kUnder);
                                    });
        HBRUSH under = CreateSolidBrush(kUnder);
        RECT all{0, 0, 400, 300};
        FillRect(parent.window->Surface().MemoryDc(), &all, under);
        DeleteObject(under);
        Record(number)->button->theme = Engine()->Libraries().OpenThemeData()(HandleOf(number), L"Button");
        Canvas canvas;
        ASSERT_TRUE(Paint(parent, number, canvas, 0));
        // Makes sure there is a caption right of the mark, for otherwise the later check that it
        // didn't change would pass on an empty area.
        ASSERT_GT(canvas.Count(kCaption, kGlyph + 1), 20) << c.name;
        // A copy of the first draw, row by row, so pixel (x, y) is found at y * kW + x.
        std::vector<COLORREF> whole;
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x) whole.push_back(canvas.At(x, y));
        // Spoils columns 0 to 13 of each row, the 13 of the mark and the one more its area covers.
        // This writes the bits directly, so it needs a colour that reads the same in both orders.
        for (int y = 0; y < kH; ++y) std::fill_n(canvas.bits + y * kW, kGlyph + 1, kStale);

        Record(number)->ctl.checked = 1;
        // The action is what makes this a partial redraw; Paint's default, ODA_DRAWENTIRE, would
        // draw the caption again too.
        ASSERT_TRUE(Paint(parent, number, canvas, 0, c.action));
        int changed = 0;
        for (int y = 0; y < kH; ++y)
            for (int x = kGlyph + 1; x < kW; ++x) changed += canvas.At(x, y) != whole[y * kW + x];
        EXPECT_EQ(changed, 0) << c.name << ": the caption's side was painted over";
        EXPECT_EQ(canvas.Count(kStale), 0) << c.name << ": the mark's area was not painted";
        // The top left and bottom right corners of the mark's area lie outside the round mark, so
        // the restored background must show there.
        EXPECT_EQ(canvas.At(0, 0), kUnder) << c.name;
        EXPECT_EQ(canvas.At(kGlyph, kH - 1), kUnder) << c.name;
        // Column 6 of row 15 is the middle of the mark. It was empty in the first draw and must
        // differ now that the button is checked.
        EXPECT_NE(canvas.At(kGlyph / 2, kH / 2), whole[kH / 2 * kW + kGlyph / 2])
            << c.name << ": no dot drawn";
        // A window can only be destroyed by the thread that created it. Removing the button also
        // frees its place for the next case, which uses the same rectangle.
        OnGui([&] { DestroyWindow(HandleOf(number)); });
    }
}

// The same bitmaps, but through the system's own draw requests and a real mouse press, which shows
// that the item states made up in the table test match what a held button really gets.
TEST_F(ButtonTest, StyledButtonsShowTheirStateOnScreen) {
    int32_t number = AddControl(parent, kControlButton, L"ce_MirButton", BS_OWNERDRAW,
                                {10, 10, 10 + kW, 10 + kH}, L"W", [](ControlRecord& t) {
                                    StyledButton(t);
                                    t.ctl.style = 1;
                                });
    HWND button = HandleOf(number);
    InvalidateRect(button, nullptr, TRUE);
    CTestDriver::WaitIdle();
    EXPECT_EQ(CTestDriver::WindowPixel(button, 2, 2), StateColour(kButtonNormal));
    CTestDriver::MoveMouseTo(button, 30, 15);
    CTestDriver::MouseDown();
    CTestDriver::WaitIdle();
    EXPECT_EQ(CTestDriver::WindowPixel(button, 2, 2),
              StateColour(kButtonChecked));  // held: focus and selected
    // The button is let go so that the pressed mouse isn't carried over into the next test.
    CTestDriver::MouseUp();
    CTestDriver::WaitIdle();
}

TEST_F(ButtonTest, CheckBoxesToggleOnEachPressAndFillTheBoundBytes) {
    // Static, because the record keeps their addresses and the callback has no captures through
    // which to reach locals.
    static uint8_t pressed = 0, checked = 0;
    static int callbacks = 0;
    int32_t number = AddControl(parent, kControlButton, L"ce_MirButton", BS_OWNERDRAW, {10, 10, 90, 40},
                                L"check", [](ControlRecord& t) {
                                    t.ctl.style = 2;
                                    t.button->boundPressed = &pressed;
                                    t.button->boundChecked = &checked;
                                    t.button->boundCallback = [](void*, void*) { ++callbacks; };
                                });
    CButtonRecorder recorder;
    Engine()->Controls().ButtonAttachHandler(number - 1, &recorder, nullptr);
    HWND box = HandleOf(number);
    for (int round = 1; round <= 2; ++round) {
        int events = parent.Events();
        // Cleared before each click, so that a 1 afterwards proves a new write and not the one of
        // the round before.
        pressed = 0;
        CTestDriver::Click(box, 20, 15);
        CTestDriver::WaitIdle();
        bool on = round == 1;
        EXPECT_EQ(Record(number)->ctl.checked != 0, on) << round;
        EXPECT_EQ(pressed, 1);
        EXPECT_EQ(checked, on ? 1 : 0);
        EXPECT_EQ(callbacks, round);
        EXPECT_EQ(recorder.Pressed(), round);
        EXPECT_EQ(recorder.ups.load(), round);
        // A click raises two events on the parent. In round 1 the box goes on and the checked byte
        // is 1; in round 2 it goes off and that byte is 0, while the pressed byte is 1 both times.
        EXPECT_EQ(parent.Events(), events + 2);  // the press and the release
    }
    EXPECT_TRUE(Record(number)->button->pressedEvent);
    EXPECT_TRUE(Record(number)->button->releaseEvent);
    Engine()->Controls().ButtonAttachHandler(number - 1, nullptr, nullptr);
}

// Pressing a radio button that is already on asks the handler but leaves the state, the pressed
// flag and the parent's events as they were. Pressing another of the group moves the check.
TEST_F(ButtonTest, ACheckedRadioButtonStaysCheckedAndRaisesNothing) {
    auto radio = [](uint8_t on) {
        return [on](ControlRecord& t) {
            t.ctl.style = 3;
            t.ctl.checked = on;
        };
    };
    int32_t first =
        AddControl(parent, kControlButton, L"ce_MirButton", BS_OWNERDRAW, {10, 10, 90, 40}, L"one", radio(1));
    int32_t second =
        AddControl(parent, kControlButton, L"ce_MirButton", BS_OWNERDRAW, {10, 50, 90, 80}, L"two", radio(0));
    // Groups list their members by 0-based index while AddControl returns 1-based numbers, hence
    // the - 1. The membership is also written into each record below, since the group is what lets
    // one button uncheck the other.
    int32_t group = AddGroup(parent, "radios", 5, {first - 1, second - 1});
    Record(first)->ctl.groupId = group;
    Record(second)->ctl.groupId = group;
    CButtonRecorder recorder;
    Engine()->Controls().ButtonAttachHandler(first - 1, &recorder, nullptr);

    int events = parent.Events();
    CTestDriver::MoveMouseTo(HandleOf(first), 20, 15);
    // Press and release are separate here so that the event count can be read between them, with
    // only the press in it.
    CTestDriver::MouseDown();
    CTestDriver::WaitIdle();
    EXPECT_EQ(recorder.Pressed(), 1);  // the handler is asked
    EXPECT_TRUE(Record(first)->ctl.checked);
    EXPECT_FALSE(Record(first)->button->pressedEvent);
    EXPECT_EQ(parent.Events(), events);
    CTestDriver::MouseUp();
    CTestDriver::WaitIdle();

    // Pressing the other one checks it and unchecks the first.
    CTestDriver::Click(HandleOf(second), 20, 15);
    CTestDriver::WaitIdle();
    EXPECT_TRUE(Record(second)->ctl.checked);
    EXPECT_FALSE(Record(first)->ctl.checked);
    Engine()->Controls().ButtonAttachHandler(first - 1, nullptr, nullptr);
}

// With kHandlerHandled the box still changes its state, but the pressed flag, the bound byte and
// the parent's event are all skipped.
TEST_F(ButtonTest, AnswerTwoTogglesSilently) {
    static uint8_t pressed = 0;
    int32_t number = AddControl(parent, kControlButton, L"ce_MirButton", BS_OWNERDRAW, {10, 10, 90, 40},
                                L"check", [](ControlRecord& t) {
                                    t.ctl.style = 2;
                                    t.button->boundPressed = &pressed;
                                });
    CButtonRecorder recorder;
    recorder.pressedAnswer = kHandlerHandled;
    Engine()->Controls().ButtonAttachHandler(number - 1, &recorder, nullptr);
    int events = parent.Events();
    CTestDriver::MoveMouseTo(HandleOf(number), 20, 15);
    CTestDriver::MouseDown();
    CTestDriver::WaitIdle();
    EXPECT_TRUE(Record(number)->ctl.checked);
    EXPECT_FALSE(Record(number)->button->pressedEvent);
    EXPECT_EQ(pressed, 0);
    EXPECT_EQ(parent.Events(), events);
    CTestDriver::MouseUp();
    CTestDriver::WaitIdle();
    Engine()->Controls().ButtonAttachHandler(number - 1, nullptr, nullptr);
}

// A button that names a validation group checks the group's edit boxes before anything else
// happens: with 50 outside 1 to 10, not even the handler is asked.
TEST_F(ButtonTest, AFailingEditBoxOfTheValidationGroupRefusesThePress) {
    int32_t edit = AddControl(parent, kControlEditBox, L"ce_MirEditBox", WS_BORDER, {10, 100, 110, 124},
                              L"50", [](ControlRecord& t) {
                                  t.edit->intMode = 1;
                                  t.edit->minPresent = t.edit->maxPresent = 1;
                                  t.edit->intMin = 1;
                                  t.edit->intMax = 10;
                              });
    AddGroup(parent, "Form", 2, {edit - 1});
    int32_t number = AddControl(parent, kControlButton, L"ce_MirButton", BS_OWNERDRAW, {10, 10, 90, 40},
                                L"OK", [](ControlRecord& t) {
                                    t.ctl.style = 1;
                                    // Lower case against the group's "Form", so the test also
                                    // covers that the name is matched without regard to case.
                                    std::strcpy(t.button->validationGroup, "form");
                                });
    CButtonRecorder recorder;
    Engine()->Controls().ButtonAttachHandler(number - 1, &recorder, nullptr);
    CTestDriver::ResetMessageBoxes();
    // The answer is queued before the press because the message box opens during it and has to be
    // answered for the press to end.
    CTestDriver::ScriptMessageBoxAnswers({IDOK});
    int events = parent.Events();
    CTestDriver::MoveMouseTo(HandleOf(number), 20, 15);
    CTestDriver::MouseDown();
    CTestDriver::WaitIdle();
    EXPECT_EQ(recorder.Pressed(), 0);
    EXPECT_EQ(parent.Events(), events);
    auto boxes = CTestDriver::MessageBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].caption, L"Value out of Range");
    EXPECT_EQ(boxes[0].text, L"Please enter a value between 1 and 10 on selected Edit Box.");
    EXPECT_EQ(GuiFocus(), HandleOf(edit));  // the box takes the focus back
    CTestDriver::MouseUp();
    CTestDriver::WaitIdle();

    // 5 lies within the range, so the same button now goes through. The count of message boxes
    // stays at 1 because the list isn't reset in between.
    SetWindowTextW(HandleOf(edit), L"5");
    CTestDriver::Click(HandleOf(number), 20, 15);
    CTestDriver::WaitIdle();
    EXPECT_EQ(recorder.Pressed(), 1);
    EXPECT_EQ(CTestDriver::MessageBoxes().size(), 1u);
    Engine()->Controls().ButtonAttachHandler(number - 1, nullptr, nullptr);
}

// Holding for 450 ms gives a press at once, one after the 150 ms delay, then about (450 - 150) /
// 25 = 12 more, 14 in all. The bounds of 4 and 16 leave room for a slow or uneven machine.
TEST_F(ButtonTest, HeldAutoRepeatButtonPressesAgainAfterTheDelayThenEvery25Ms) {
    int32_t number = AddControl(parent, kControlButton, L"ce_MirButton", BS_OWNERDRAW, {10, 10, 90, 40},
                                L"more", [](ControlRecord& t) {
                                    t.ctl.style = 1;
                                    t.button->autoRepeat = 1;
                                    t.button->repeatDelay = 150;
                                });
    CButtonRecorder recorder;
    Engine()->Controls().ButtonAttachHandler(number - 1, &recorder, nullptr);
    CTestDriver::MoveMouseTo(HandleOf(number), 20, 15);
    CTestDriver::WaitIdle();
    // Taken after the mouse has moved onto the button, so that only the events of the press, its
    // repeats and the release are counted.
    int events = parent.Events();
    CTestDriver::MouseDown();
    for (int32_t start = Platform::ClockMs(); Platform::ClockMs() - start < 450;) Sleep(5);
    CTestDriver::MouseUp();
    CTestDriver::WaitIdle();
    std::vector<int32_t> times;
    {
        std::lock_guard guard(recorder.lock);
        times = recorder.pressTimes;
    }
    ASSERT_GE(times.size(), 4u);
    EXPECT_LE(times.size(), 16u);
    // The lower limits, 140 for 150 and 20 for 25, allow for clock and timer granularity. There
    // are no upper ones, since a busy machine can delay a repeat by any amount.
    EXPECT_GE(times[1] - times[0], 140);  // the repeat delay
    for (size_t i = 2; i < times.size(); ++i) EXPECT_GE(times[i] - times[i - 1], 20) << i;
    // Each press raised an event; the release one more.
    EXPECT_EQ(parent.Events(), events + static_cast<int>(times.size()) + 1);
    // Long enough for four more repeats of 25 ms, had the release not stopped them.
    Sleep(100);
    CTestDriver::WaitIdle();
    EXPECT_EQ(recorder.Pressed(), static_cast<int>(times.size()));  // nothing after the release
    Engine()->Controls().ButtonAttachHandler(number - 1, nullptr, nullptr);
}

TEST_F(ButtonTest, SpaceOrReturnTypedOnAButtonPressesIt) {
    int32_t number = AddControl(parent, kControlButton, L"ce_MirButton", BS_OWNERDRAW, {10, 10, 90, 40},
                                L"key", [](ControlRecord& t) { t.ctl.style = 2; });
    CButtonRecorder recorder;
    Engine()->Controls().ButtonAttachHandler(number - 1, &recorder, nullptr);
    SendMessageW(HandleOf(number), kEngineMessage, kSubSetFocus, 0);
    CTestDriver::WaitIdle();
    // Typed characters go to the window with the focus, so without it the rest would test nothing.
    ASSERT_EQ(GuiFocus(), HandleOf(number));
    CTestDriver::TypeText(L" ");
    CTestDriver::WaitIdle();
    EXPECT_EQ(recorder.chars.load(), 1);
    EXPECT_EQ(recorder.Pressed(), 1);
    EXPECT_TRUE(Record(number)->ctl.checked);
    // An ordinary letter must not press the button; the count stays at the one press of the space.
    CTestDriver::TypeText(L"x");
    CTestDriver::WaitIdle();
    EXPECT_EQ(recorder.Pressed(), 1);
    Engine()->Controls().ButtonAttachHandler(number - 1, nullptr, nullptr);
}

// Destroying the window is enough to free the record, and the delete callback gets the pointer it
// was registered with, here the counter.
TEST_F(ButtonTest, TheRecordGoesWithItsWindowAndTheDeleteCallbackRuns) {
    static int deleted = 0;
    int32_t number = AddControl(parent, kControlButton, L"ce_MirButton", BS_OWNERDRAW, {10, 10, 90, 40},
                                L"gone", StyledButton);
    {
        CRecordPin r = Record(number);
        Engine()->Windows().SetControlCallback(r.get(), &deleted,
                                               [](void* counter) { ++*static_cast<int*>(counter); });
    }
    HWND button = HandleOf(number);
    // The counter is read straight after this, without waiting for idle: the record is released
    // during the destruction, not by a later message.
    OnGui([button] { DestroyWindow(button); });
    EXPECT_EQ(deleted, 1);
    EXPECT_FALSE(Record(number));
}

// A deleted button is left to the standard procedure (a click presses nothing and calls no handler)
// until its window goes: WM_DESTROY still reaches the engine, which frees the record and calls its
// delete callback.
TEST_F(ButtonTest, ADeletedButtonHearsOnlyItsDestructionThroughTheEngine) {
    static int deleted = 0;
    int32_t number = AddControl(parent, kControlButton, L"ce_MirButton", BS_OWNERDRAW, {10, 10, 90, 40},
                                L"gone", [](ControlRecord& t) { t.ctl.style = 1; });
    CButtonRecorder recorder;
    Engine()->Controls().ButtonAttachHandler(number - 1, &recorder, nullptr);
    {
        CRecordPin r = Record(number);
        Engine()->Windows().SetControlCallback(r.get(), &deleted,
                                               [](void* counter) { ++*static_cast<int*>(counter); });
        // Marks the control as deleted but leaves its window and record in place until the window
        // is destroyed.
        ASSERT_TRUE(Engine()->Windows().DeleteControl(r.get()));
    }
    HWND button = nullptr;
    {
        // Looks the record up by its 0-based index, and still finds it although it was deleted.
        // The handle is copied out so that no pin is held over the click and the destruction.
        CRecordPin kept = Engine()->FindRecordInUse(number - 1);
        ASSERT_TRUE(kept);
        button = kept->handle;
    }
    CTestDriver::Click(button, 20, 15);
    CTestDriver::WaitIdle();
    EXPECT_EQ(recorder.Pressed(), 0);
    EXPECT_EQ(recorder.ups.load(), 0);
    EXPECT_FALSE(Engine()->FindRecordInUse(number - 1)->button->pressedEvent);
    OnGui([button] { DestroyWindow(button); });
    // Exactly 1 also shows that DeleteControl itself didn't run the callback beforehand.
    EXPECT_EQ(deleted, 1);
    EXPECT_FALSE(Engine()->FindRecordInUse(number - 1));
}

// With a default button set, a request to close becomes a press of that button, and the window
// stays open for the button's handler to decide.
TEST_F(ButtonTest, AWindowsCloseRequestPressesItsDefaultButton) {
    int32_t number = AddControl(parent, kControlButton, L"ce_MirButton", BS_OWNERDRAW, {10, 10, 90, 40},
                                L"OK", [](ControlRecord& t) { t.ctl.style = 1; });
    CButtonRecorder recorder;
    Engine()->Controls().ButtonAttachHandler(number - 1, &recorder, nullptr);
    ASSERT_TRUE(CEngineWindow::SetDefaultButton(parent.window, Record(number).get()));
    SendMessageW(parent.hwnd, WM_CLOSE, 0, 0);
    CTestDriver::WaitIdle();
    EXPECT_EQ(recorder.Pressed(), 1);
    EXPECT_TRUE(IsWindowVisible(parent.hwnd));
    // Takes back the default button and the pending request, so that a later close of the parent
    // isn't turned into another press.
    CEngineWindow::SetDefaultButton(parent.window, nullptr);
    parent.window->ClearCloseRequest();
    Engine()->Controls().ButtonAttachHandler(number - 1, nullptr, nullptr);
}

TEST_F(ButtonTest, TransparentButtonsEraseToTheParentsPixelsOrTheirColour) {
    // The parent's back buffer is blue; the buttons paint nothing themselves, so what shows is their
    // erased background.
    HBRUSH blue = CreateSolidBrush(0xFF0000);
    RECT all{0, 0, 400, 300};
    FillRect(parent.window->Surface().MemoryDc(), &all, blue);
    DeleteObject(blue);
    auto transparent = [](bool fromParent) {
        return [fromParent](ControlRecord& t) {
            t.ctl.style = 1;
            // Both buttons carry the same green, so the one that takes the parent's pixels must
            // ignore it to come out blue.
            t.ctl.bgColor = 0x00C000;
            t.button->transparent = 1;
            t.button->bgFromParent = fromParent;
            // A custom draw function that does nothing takes the place of the normal painting,
            // which would otherwise cover the erased background.
            t.button->customDraw.function = [](void*, HWND, UINT, WPARAM, LPARAM) {};
        };
    };
    int32_t fromParent = AddControl(parent, kControlButton, L"ce_MirButton", BS_OWNERDRAW, {10, 10, 90, 40},
                                    L"", transparent(true));
    int32_t coloured = AddControl(parent, kControlButton, L"ce_MirButton", BS_OWNERDRAW, {10, 50, 90, 80},
                                  L"", transparent(false));
    for (int32_t number : {fromParent, coloured}) InvalidateRect(HandleOf(number), nullptr, TRUE);
    CTestDriver::WaitIdle();
    EXPECT_EQ(CTestDriver::WindowPixel(HandleOf(fromParent), 5, 5), 0xFF0000u);
    EXPECT_TRUE(Record(fromParent)->ctl.background != nullptr);  // kept for the themed look
    EXPECT_EQ(CTestDriver::WindowPixel(HandleOf(coloured), 5, 5), 0x00C000u);
}

}  // namespace
